#pragma once
// The web chart view of the workspace (ViewType 6): our candlestick page
// (simpleCharts.html, through ChartPage) under a symbol title bar. It
// follows its link group's symbol and account, hands the page the symbol
// once its trade data is known, switches resolutions on hot keys 21-27,
// marks the account's orders of today and draws its position line, and
// keeps the page's layout (chartConf) in the workspace's view parameters.
//
// Page handshakes: "onChartReady" (the page is up; reloaded at most twice
// while it is not), then the symbol is sent until "onSymbolReady" confirms
// it, then the saved layout is handed over. A replaced chart bridge reloads
// the page (ChartPage): symbol and layout go again, the view stays ready.
//
// Orders and position: after "onSymbolReady" five rounds of marks and line,
// 2 s apart; afterwards a change (orders, positions, account, symbol) sends
// what changed once, gathered over 250 ms.
#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QTimer>

#include <functional>

#include "ChartConfigDataManage.h"
#include "ChartMarks.h"
#include "MarketRecords.h"
#include "MiniCustomView.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"
#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"
#include "UiMarketCallbacks.h"

class CSessionManagement;
class ChartPage;
class SymbolTittleView;
class TVCommunicate;

class ChartsView : public MiniCustomView,
                   public UiTradeDataCallback,
                   public CChartConfigDataCallback,
                   public IPositionDataObserver,
                   public IThatDayOrderDataObserver,
                   private ChartOverlayHost
{
    Q_OBJECT
public:
    static constexpr int kViewType = 6;
    static constexpr int kChartReadyMs = 20000;
    static constexpr int kSecurityInfoMs = 1000;
    // The symbol goes to the page again while the page has not confirmed
    // it, each time after twice the wait, up to kSymbolReadyMaxMs: a page
    // that could not load it (a k-line service away) is not made to load it
    // again every 2 s.
    static constexpr int kSymbolReadyMs = 2000;
    static constexpr int kSymbolReadyMaxMs = 64000;
    static constexpr int kLanguageMs = 2000;
    static constexpr int kTradeRefreshMs = ChartOverlay::kRefreshMs;
    static constexpr int kTradeRefreshRounds = ChartOverlay::kRefreshRounds;
    static constexpr int kChangeGatherMs = ChartOverlay::kGatherMs;

    // sessions: the owner of the chart bridge (the process-wide one when null).
    explicit ChartsView(QWidget* parent = nullptr, CSessionManagement* sessions = nullptr);
    ~ChartsView() override;

    // Today's date for the expiry check of a restored symbol (tests pin it;
    // an empty function restores the real clock).
    static void setDateSource(std::function<QDate()> today);
    // The order and position managers later views subscribe to (tests put
    // managers of their own centres here before they create a view; nulls
    // restore the process-wide ones).
    static void setTradeBridges(CUIOrderDataManage* orders, CUIPositionDataManage* positions);

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    void onHotkeyTrigger(uint hotkey) override;

    void updateTradeData(QString key, const market_quote::TradeDataItem& item) override;
    void saveChartConfig() override;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;
    void onDistributionOrderData(const QList<UIShowStruct::STOrderData>& orders) override;
    void onDistributionTransData(const QList<UIShowStruct::STOrderData>&) override {}
    void onPushOrderData(const UIShowStruct::STOrderData& order) override;
    void onPushTransData(const UIShowStruct::STOrderData&) override {}

    // 10^(decimals of the tick at price 1.0) once the trade data is known, else 0.
    double priceScale() const;
    // The price text of an order mark: null before the trade data.
    QString orderPriceText(double price) const;
    // "<avg> long 3 hand" / "<avg> short 0 hand" (quantity read as atoi reads it).
    QString positionText(const UIShowStruct::STPositionInfo& position, bool refresh) const;
    // Whether an order gets a mark: a fill, or a status showing one.
    static bool showsOrder(const UIShowStruct::STOrderData& order);

    QString chartViewId() const { return m_chartViewId; }
    QString symbol() const { return m_symbol; }
    QString chartConf() const { return m_chartConf; }
    QString currentAccount() const { return m_currentAccount; }
    bool isChartReady() const { return m_chartReady; }
    bool isSymbolReady() const { return m_symbolReady; }
    bool isConfigApplied() const { return m_configApplied; }
    int leftCount() const { return m_leftCount; }
    ChartPage* page() const { return m_page; }
    SymbolTittleView* titleView() const { return m_title; }
    QTimer* chartReadyTimer() { return &m_chartReadyTimer; }
    QTimer* symbolReadyTimer() { return &m_symbolReadyTimer; }
    QTimer* tradeRefreshTimer() const { return m_overlay->refreshTimer(); }
    bool tradeChangePending() const { return m_overlay->changePending(); }

public slots:
    void onUpdateSymbol(const QString& symbol);
    void onTVCommunicateMsg(const QJsonObject& message);
    void onThemesChanged();
    void on_timeout();
    void onUpdataSecurityInfo();
    void onSymbolReadySlot();
    void onChartReadySlot();
    void onChartPressTabSlot();
    void on_updateTradeToChartTimeout();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _setSymbol(const QString& symbol);
    void loadChartConfig();
    void requestSecurityInfo();
    void onChartReady();
    void onSymbolReady(const QString& symbol);
    void onSaveUserChartConfigure(const QString& data);
    void onBridgeFollowed();
    void changeAccount(const QString& account);
    // The contract whose orders and position the chart shows.
    QString chartContract() const;
    TVCommunicate* bridge() const;
    TVCommunicate* overlayBridge() const override { return bridge(); }
    bool overlayPageReady() const override { return m_chartReady; }
    QString overlaySymbol() const override { return m_symbol; }
    QString overlayPriceText(double price) const override { return orderPriceText(price); }
    int overlayScale() const override { return int(priceScale()); }
    QString overlayLabel(const UIShowStruct::STPositionInfo& position, bool refresh) const override
    {
        return positionText(position, refresh);
    }

    QString m_symbol;
    QString m_chartViewId;
    QString m_viewName;
    QTimer m_chartReadyTimer;
    int m_leftCount = 3;
    bool m_chartReady = false;
    bool m_symbolReady = false;
    bool m_configApplied = false;
    QTimer* m_languageTimer = nullptr;
    bool m_securityInfoReady = false;
    QTimer m_securityInfoTimer;
    market_quote::TradeDataItem m_tradeData;
    QString m_chartConf;
    ChartPage* m_page = nullptr;
    SymbolTittleView* m_title = nullptr;
    bool m_userChange = false;
    QTimer m_symbolReadyTimer;
    QString m_currentAccount;
    ChartOverlay* m_overlay = nullptr;
};
