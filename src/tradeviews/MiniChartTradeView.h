#pragma once
// The Chart Trade view of the workspace (ViewType 26, right 22): the
// chart-trade page (chart with the position tool, order column, quick
// buy/sell window) under a chart-trade title bar. It keeps one symbol and
// one account in step between the title, the page, the trade dialog the
// chart's menu opens, and the view's colour group; while shown it feeds the
// page with the symbol's trade data and the chart with the account's
// figures, positions and today's orders.
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include "MarketRecords.h"
#include "MiniCustomView.h"
#include "TradeDialog.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class CSessionManagement;
class CUpQuoteMainPage;
class ChartTradeTitleView;
class UiMarketDataManage;

class CMiniChartTradeView : public MiniCustomView,
                            public UiTradeDataCallback,
                            public IAccountDataObserver,
                            public IPositionDataObserver,
                            public IThatDayOrderDataObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 26;
    static constexpr int kRight = 22;
    static constexpr int kTradeDataMs = 500;

    // The managers the view subscribes with (the process-wide ones when a
    // member is null; tests bring their own) and the chart bridge's owner.
    struct Bridges
    {
        UiMarketDataManage* market = nullptr;
        CUIAccountDataManage* accounts = nullptr;
        CUIOrderDataManage* orders = nullptr;
        CUIPositionDataManage* positions = nullptr;
        CSessionManagement* sessions = nullptr;
    };

    explicit CMiniChartTradeView(QWidget* parent = nullptr);
    CMiniChartTradeView(QWidget* parent, const Bridges& bridges);
    ~CMiniChartTradeView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    void onHotkeyTrigger(uint hotkey) override;
    void setDialogParent(QWidget* parent) override;
    QString getCurAccount() override { return m_account; }

    void updateTradeData(QString key, const market_quote::TradeDataItem& item) override;
    void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) override;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;
    void onDistributionOrderData(const QList<UIShowStruct::STOrderData>& orders) override;
    void onDistributionTransData(const QList<UIShowStruct::STOrderData>&) override {}
    void onPushOrderData(const UIShowStruct::STOrderData& order) override;
    void onPushTransData(const UIShowStruct::STOrderData&) override {}

    CUpQuoteMainPage* page() const { return m_page; }
    ChartTradeTitleView* titleView() const { return m_title; }
    CTradeDiaolog* tradeDialog() const { return m_tradeDialog; }
    QString symbol() const { return m_symbol; }
    QString tradeDataKey() const { return m_key; }
    bool isPolling() const { return m_timer.isActive(); }

public slots:
    void onAccountChange(const QString& account);
    void onSymbolChange(const QString& symbol);
    void onUpdateSecurityInfo();
    void onSymbolLockStatusChanged(bool locked);
    void onAccountLockStatusChanged(bool locked);
    void onShowTradeDialog();
    void onTradeDialogClose();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The quick window is a window of its own: it goes along with the view.
    void moveEvent(QMoveEvent* event) override;

private:
    void startTradeDataQuery();
    void subscribeAccount();
    void unsubscribeAll();
    void resetTip();
    UiMarketDataManage* market() const;
    CUIAccountDataManage* accounts() const;
    CUIOrderDataManage* orders() const;
    CUIPositionDataManage* positions() const;

    Bridges m_bridges;
    CUpQuoteMainPage* m_page = nullptr;
    ChartTradeTitleView* m_title = nullptr;
    QPointer<CTradeDiaolog> m_tradeDialog;
    QString m_key;
    QString m_symbol;
    QString m_account;
    bool m_tradeDataReceived = false;
    bool m_symbolChosenHere = false;
    bool m_dialogHiddenWithView = false;
    // A lock being handed to the other parties (their echoes are ignored).
    bool m_applyingLock = false;
    QTimer m_timer;
};
