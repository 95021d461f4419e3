#pragma once
// The workspace's watch-list view: the user's watch-list page (common
// table style) under a key of its own. A picked symbol goes to the link
// group and to the front of the recent symbols; hot keys 17 and 18 reach
// the page.
#include "MiniCustomView.h"

class CcustomizeQuote;
class ToolTittleView;
class UiMarketDataManage;

class CMiniOptionalView : public MiniCustomView
{
    Q_OBJECT
public:
    static constexpr int kViewType = 21;

    // manager: the market bridge (null: the process-wide one).
    explicit CMiniOptionalView(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void retranslate() override;
    void onHotkeyTrigger(uint hotkey) override;

    CcustomizeQuote* page() const { return m_page; }
    ToolTittleView* title() const { return m_title; }

public slots:
    void onSymbolChangedSlot(const QString& symbol);

private:
    CcustomizeQuote* m_page = nullptr;
    ToolTittleView* m_title = nullptr;
};
