#pragma once
// The Flash Order view of the workspace (ViewType 27): the order-entry panel
// with its Flash and Normal pages, fed with the quotation of its symbol and
// the positions of the panel's account while shown, linked with the view's
// colour group, and given the flash hot keys.
#include <QJsonObject>
#include <QTimer>

#include "MiniCustomView.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class CSubTradeWidget;
class ToolTittleView;
class UiMarketDataManage;

class miniFlashOrderView : public MiniCustomView, public UiQuotationDataCallBack, public IPositionDataObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 27;

    explicit miniFlashOrderView(QWidget* parent = nullptr);
    ~miniFlashOrderView() override;

    bool init();

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    void onHotkeyTrigger(uint hotkey) override;
    QString getCurAccount() override;

    void updateQuotationData(const QuotationDisplayData& record) override;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;

    CSubTradeWidget* panel() const { return m_tradeWidget; }
    ToolTittleView* titleView() const { return m_title; }
    QString account() const { return m_account; }
    QString symbol() const { return m_symbol; }
    QString dataKey() const { return m_dataKey; }
    bool isPolling() const { return m_timer.isActive(); }

public slots:
    void onSymbolChangeSlot(const QString& symbol);
    void onAccountChangeSlot(const QString& account);
    void onUpdateQuotationDataSlot();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    UiMarketDataManage* market() const;
    CUIPositionDataManage* positions() const;
    // m_account follows the panel: what it refused is never the view's.
    void followPanelAccount();
    void subscribePositions();

    CSubTradeWidget* m_tradeWidget = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_account;
    QString m_symbol;
    QTimer m_timer;
    QString m_dataKey;
    bool m_applyingGroup = false;
};
