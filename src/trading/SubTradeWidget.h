#pragma once
// The order-entry panel: account and symbol lines, the net position with its
// profit and loss, Reverse and Close All, and the order pages (Flash, and
// the Normal page slot). It owns the account, symbol and trade data both
// pages use, checks and completes every request a page builds, and runs
// Close All and Reverse itself.
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <memory>

#include "MarketRecords.h"
#include "NormalOrderWidget.h"
#include "OrderPressGate.h"
#include "TradeBaseWidget.h"
#include "TradeColumnHooks.h"
#include "UIAccountDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMarketCallbacks.h"

class AccountLineView;
class CLightOrderWidget;
class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SymbolLineView;
class UiMarketDataManage;
struct STAddOrderRequest;

class CSubTradeWidget : public CSubTradeWidgetBase,
                        public CNormalOrderHost,
                        public IAccountListObserver,
                        public UiTradeDataCallback,
                        public UiOrderDataCallback
{
    Q_OBJECT
public:
    // The bridges the panel talks to. A null field takes the process-wide
    // manager; tests put their own in for the panels they build.
    struct Bridges
    {
        UiMarketDataManage* market = nullptr;
        CUIOrderDataManage* orders = nullptr;
        CUIAccountDataManage* accounts = nullptr;
    };
    static void setBridges(const Bridges& bridges);
    // The bridges in force, for every trade panel of this library.
    static CUIOrderDataManage* orderBridge();
    static CUIAccountDataManage* accountBridge();

    enum PendingPositionOperation { Reverse = 3, CloseAll = 4 };

    explicit CSubTradeWidget(QWidget* parent = nullptr);
    ~CSubTradeWidget() override;

    // ---- the embedding views ----
    bool setSymbol(const QString& symbol) override;
    void setSymbolLineShown(bool shown) override;
    QString getCurSymbol() const override { return m_symbol; }
    QString getCurAccount() const override;
    bool setAccount(const QString& account);
    void setSymbolLockEnabled(int enabled);
    void getViewParam(QJsonObject& params) const override;
    void setViewParam(const QJsonObject& params) override;
    void updateQuotation(const QuotationDisplayData& record) override;
    void onUpdatePositionList(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePosition(const UIShowStruct::STPositionInfo& position) override;
    void onNotify(const QVariant& notice) override;
    void onHotkeyTrigger(uint id) override;
    bool hasMarketInfo() const override { return m_tradeDataReady; }
    int marketSecurityType() const override { return m_tradeData.securityInfo.prod_type; }
    double marketBoardLot() const override { return m_tradeData.securityInfo.lot_size; }
    static void registerCreator();

    // ---- bridge callbacks ----
    void onUpdateAccountList(const QStringList& accounts) override;
    void updateTradeData(QString viewId, const market_quote::TradeDataItem& item) override;
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override;
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override;
    void onOrderDataByCache(const QString&, int, const UIShowStruct::STOrderData&) override {}

    // ---- services for the pages ----
    // One order at a time over every road of the panel (its pages, hot
    // keys, Close All/Reverse), through the panel's OrderPressGate: null
    // when the gate ignores the press. `isPress` false is an answer an
    // earlier press asked for (no double-click time).
    class OrderGuard;
    using OrderInProgress = std::shared_ptr<OrderGuard>;
    OrderInProgress holdOrder(const QString& road, bool isPress = true);
    bool orderInProgress() const { return m_press.busy(); }
    // The same guard for the Normal page, held until endOrder().
    bool beginOrder(const QString& road) override;
    void endOrder() override;

    bool isTradeConnected() const;
    // The tip "Trade server is not  connected".
    void notifyTradeServerDown();
    // First checks of every order; fills account, client, runner and symbol
    // and snapshots the symbol, account and trade data the order is built on.
    bool checkAndFillRequest(STAddOrderRequest& request) override;
    // The trade data of the order being built (the snapshot), else the
    // current one.
    const market_quote::TradeDataItem& orderTradeData() const;
    uint32_t getAfterHoursFlag() override;
    QCheckBox* getAHFTCheckBox() override;
    // Confirmation and hand-over; whether the order was sent. Nothing is
    // sent when the symbol or account changed since checkAndFillRequest.
    bool submitOrder(const STAddOrderRequest& request, QWidget* sender) override;
    bool submitOrder(const STAddOrderRequest& request, const market_quote::TradeDataItem& tradeData,
                     QWidget* sender) override;
    double parsePriceText(const QString& text) const override;
    double netPosition() const override { return m_netPosition; }
    bool tradeDataReady() const override { return m_tradeDataReady; }
    const market_quote::TradeDataItem& tradeData() const override { return orderTradeData(); }
    QString viewId() const { return m_viewId; }

    // ---- what the pages read ----
    double m_netPosition = 0;
    bool m_tradeDataReady = false;
    market_quote::TradeDataItem m_tradeData;

    // ---- parts tests and grabs reach ----
    CLightOrderWidget* lightPage() const { return m_lightPage; }
    CNormalOrderWidget* normalPage() const { return m_normalPage; }
    QWidget* currentPage() const { return m_currentPage; }
    QPushButton* reverseButton() const { return m_btnRevPosition; }
    QPushButton* closeAllButton() const { return m_btnClearPosition; }
    QPushButton* lightPageButton() const { return m_btnLightOrder; }
    QPushButton* normalPageButton() const { return m_btnNormalOrder; }
    QLabel* positionLabel() const { return m_lblTotalProfit; }
    QLabel* pnlLabel() const { return m_lblTotalPNL; }
    AccountLineView* accountLine() const { return m_widgetAccount; }
    SymbolLineView* symbolLine() const { return m_widgetSymbol; }
    TradeBaseWidget* chain() const { return m_chain; }
    bool positionOperationPending() const { return m_pending.active; }
    // The single-shot timer to the next T+1 boundary (08:45, 16:30 UTC+8).
    const QTimer& dayBoundaryTimer() const { return m_dayBoundaryTimer; }
    static qint64 msecsToNextDayBoundary(const QDateTime& now);

signals:
    void notifySignal(const QVariant& payload);
    void changeTradeBtnStateSignal();

public slots:
    void symbolChangeSlot(const QString& symbol);
    void accountChangeSlot(const QString& account);
    void onUpdateSecurityInfoSlot();
    void onBtnLightClickedSlot();
    void onBtnNormalClickedSlot();
    void onBtnRevPositionClickedSlot();
    void onBtnClosePositionClickedSlot();
    void slotWheelChangePrice();
    void setCkbAHFT(int state);
    void doJobSlot(QWidget* widget);
    void onDayBoundary();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Pending
    {
        bool active = false;
        int operation = 0;
        QString symbol;
        QString account;
        quint64 requestId = 0;
    };
    struct Snapshot
    {
        bool valid = false;
        QString symbol;
        QString account;
        market_quote::TradeDataItem tradeData;
    };

    void buildForm();
    void retranslate();
    void initStyleNames();
    void connectSignals();
    void setSelectedPageButton(QPushButton* button);
    void switchPage(QWidget* page);
    void updateFocusChain();
    void updateAHFTCheckBox();
    void armDayBoundaryTimer();
    void resetPosition();
    void updatePositionItemData(const UIShowStruct::STPositionInfo& position);
    void updatePositionButtons();
    // `road`: the button or hot key pressed, each an input of its own.
    void startPositionOperation(int operation, const char* road);
    void clearPending(const QString& why);
    void handleCachedOrders(const QList<UIShowStruct::STOrderData>& orders);
    void afterSymbolSet();
    bool symbolLocked() const;
    void setSymbolLocked(bool locked);
    QString positionKey() const;
    bool snapshotStillCurrent(const char* road) const;

    UiMarketDataManage* market() const;
    CUIOrderDataManage* orders() const;
    CUIAccountDataManage* accounts() const;

    QString m_symbol;
    QString m_viewId;
    QString m_account;
    QTimer m_refreshTimer;
    QTimer m_pendingTimer;
    QTimer m_dayBoundaryTimer;
    QPushButton* m_selectedPageButton = nullptr;
    QWidget* m_currentPage = nullptr;
    CLightOrderWidget* m_lightPage = nullptr;
    CNormalOrderWidget* m_normalPage = nullptr;
    OrderInProgress m_pageOrder;  // the guard the Normal page holds
    Pending m_pending;
    OrderCacheQuery m_pendingQuery{this};
    quint64 m_nextRequestId = 0;
    Snapshot m_snapshot;
    OrderPressGate m_press{"CSubTradeWidget"};
    bool m_symbolChangedHere = false;
    int m_symbolLockEnabled = 1;
    bool m_callbacksRegistered = false;

    TradeBaseWidget* m_chain = nullptr;
    QLabel* m_titlelabel = nullptr;
    AccountLineView* m_widgetAccount = nullptr;
    SymbolLineView* m_widgetSymbol = nullptr;
    QLabel* m_lblTotalProfitTip = nullptr;
    QLabel* m_lblTotalProfit = nullptr;
    QLabel* m_lblPositionProfitTip = nullptr;
    QLabel* m_lblTotalPNL = nullptr;
    QPushButton* m_btnRevPosition = nullptr;
    QPushButton* m_btnClearPosition = nullptr;
    QPushButton* m_btnLightOrder = nullptr;
    QPushButton* m_btnNormalOrder = nullptr;
    QVBoxLayout* m_centerVLayout = nullptr;
};
