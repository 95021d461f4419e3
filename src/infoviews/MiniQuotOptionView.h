#pragma once
// The workspace's option-chain view: the option T-quote with the option
// page's own pump (series, months, base quote and chain on their timers,
// asked only while shown) under a key of its own. A clicked option goes to
// the views of its link group.
#include "MiniCustomView.h"

class COptionQuote;
class QuotOptionView;
class ToolTittleView;
class UiMarketDataManage;

class MiniQuotOptionView : public MiniCustomView
{
    Q_OBJECT
public:
    static constexpr int kViewType = 13;

    // manager: the market bridge (null: the process-wide one).
    explicit MiniQuotOptionView(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~MiniQuotOptionView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void retranslate() override;

    COptionQuote* pump() const { return m_pump; }
    QuotOptionView* optionView() const;
    ToolTittleView* title() const { return m_title; }

private:
    void onQuoteSelectSymbol(const QVariant& symbol);

    COptionQuote* m_pump = nullptr;
    ToolTittleView* m_title = nullptr;
};
