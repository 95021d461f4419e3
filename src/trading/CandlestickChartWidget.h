#pragma once
// The chart of the chart-trade page: our index.html (through ChartPage)
// with the long/short tool, order marks with their menus and the position
// line. It hands the page its symbol once the trade data is known, keeps the
// page's layout, switches resolutions on hot keys 21-27, and carries the
// tool's entry, stop and target prices to and from the order panel.
//
// Units: the page counts tool levels in units of 1/pricescale, the unit the
// chart server gave it for the symbol (TradingViewInterface::priceScale);
// the widget converts with that same function, never with another step. A
// level change before the trade data is known converts nothing.
//
// Order actions from the page's mark menus act only on orders the widget
// marked last, once the page is ready, and only when the order rules allow
// the action: any local connection that knows a view id could send them.
//
// Marks and line: after "onSymbolReady" five rounds 2 s apart; afterwards a
// change (orders, positions, account) sends what changed once, gathered
// over 250 ms.
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "ChartConfigDataManage.h"
#include "ChartMarks.h"
#include "MarketRecords.h"
#include "PositionDisplayRecords.h"
#include "STOrderData.h"
#include "UIShowRecords.h"

class CSessionManagement;
class ChartPage;
class TVCommunicate;

class CandlestickChartWidget : public QWidget, public CChartConfigDataCallback, private ChartOverlayHost
{
    Q_OBJECT
public:
    static constexpr int kChartReadyMs = 20000;
    static constexpr int kSymbolReadyMs = 2000;
    static constexpr int kLanguageMs = 2000;
    static constexpr int kChangeGatherMs = ChartOverlay::kGatherMs;
    // The right that opens the trade dialog from the page's menu.
    static constexpr int kTradeDialogRight = 22;

    // sessions: the owner of the chart bridge (the process-wide one when null).
    CandlestickChartWidget(QWidget* parent, int showBullBear, int viewType, CSessionManagement* sessions = nullptr);
    ~CandlestickChartWidget() override;

    void updateTradeData(const market_quote::TradeDataItem& item);
    void getViewParam(QJsonObject& json) const;
    void setViewParam(const QJsonObject& json);
    void onThemesChanged();
    void onHotkeyTrigger(int type);
    void saveChartConfig() override;

    // Overlays: today's orders, the account's positions and trading limit.
    void setAccount(const QString& account);
    void setTradeLimit(const UIShowStruct::STPushAccountInfo& account);
    void setOrderDataList(const QList<UIShowStruct::STOrderData>& orders);
    void updateOrderData(const UIShowStruct::STOrderData& order);
    void updatePositionItemData(const UIShowStruct::STPositionInfo& position);

    // The page's price unit for the current trade data; 0 before it.
    double priceScale() const;
    // The label of the position line ("<avg> long 3 hand").
    QString positionText(const UIShowStruct::STPositionInfo& position, bool refresh) const;

    QString viewId() const { return m_viewId; }
    QString symbol() const { return m_symbol; }
    QString chartConf() const { return m_chartConf; }
    double tradeLimit() const { return m_tradeLimit; }
    bool isChartReady() const { return m_chartReady; }
    bool isSymbolReady() const { return m_symbolReady; }
    bool isTradeDataReady() const { return m_tradeDataReady; }
    bool isConfigLoaded() const { return m_configLoaded; }
    int leftCount() const { return m_leftCount; }
    QSet<QString> markedOrders() const { return m_overlay->marked(); }
    ChartPage* page() const { return m_page; }
    QTimer* chartReadyTimer() { return &m_chartReadyTimer; }
    QTimer* symbolReadyTimer() { return &m_symbolReadyTimer; }
    QTimer* tradeRefreshTimer() const { return m_overlay->refreshTimer(); }
    ChartOverlay* overlay() const { return m_overlay; }

signals:
    void updateLongShortDirect(int buySell);
    void UpdateStopLossProfitPriceSignal(double dbLimitPrice, double dbStopLossPrice, double dbStopProfitPrice);
    void showTradeDialogSignal();
    void tabPressSignal();

public slots:
    void setSymbol(const QString& symbol);
    void onUpdateStopLossProfitPrice(double dbLimitPrice, double dbStopLossPrice, double dbStopProfitPrice);

private slots:
    void onTVCommunicateMsg(const QJsonObject& message);
    void on_languageTimeout();
    void onSymbolReadySlot();
    void onChartReadySlot();

protected:
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onChartReady();
    void onSymbolReady(const QString& symbol);
    void onSaveUserChartConfigure(const QString& data);
    void onBridgeFollowed();
    void loadChartConfig();
    void refreshTranslation();
    void initPosition(const QJsonObject& tool);
    void changePosition(const QJsonObject& tools);
    void orderAction(const QString& function, const QString& orderNo);
    TVCommunicate* bridge() const;
    TVCommunicate* overlayBridge() const override { return bridge(); }
    bool overlayPageReady() const override { return m_chartReady; }
    QString overlaySymbol() const override { return m_symbol; }
    QString overlayPriceText(double price) const override;
    int overlayScale() const override { return int(priceScale()); }
    QString overlayLabel(const UIShowStruct::STPositionInfo& position, bool refresh) const override
    {
        return positionText(position, refresh);
    }
    QString logTag() const;

    ChartPage* m_page = nullptr;
    QString m_viewId;
    QString m_symbol;
    QTimer m_chartReadyTimer;
    int m_leftCount = 3;
    bool m_chartReady = false;
    bool m_symbolReady = false;
    bool m_tradeDataReady = false;
    bool m_configLoaded = false;
    ChartOverlay* m_overlay = nullptr;
    QTimer* m_languageTimer = nullptr;
    market_quote::TradeDataItem m_tradeData;
    QString m_positionToolName;
    double m_tradeLimit = 0;
    int m_viewType = 0;
    QString m_chartConf;
    QTimer m_symbolReadyTimer;
    bool m_callbackAdded = false;
};
