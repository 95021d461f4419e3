#pragma once
// GUI-thread end of the order data: today's orders and trades per account,
// history pages by request id, the paged grids (every 300 ms), open/close
// rows, cached look-ups and the grid actions. It never owns the views it
// calls; a view removes itself before it is destroyed.
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "GridOrderRecords.h"
#include "OrderNoticeRecords.h"
#include "OrderRecords.h"
#include "STOrderData.h"

class COrderDataCenter;
class COrderDataModelControl;
class QTimer;
class QWidget;

class IThatDayOrderDataObserver
{
public:
    virtual ~IThatDayOrderDataObserver() = default;
    virtual void onDistributionOrderData(const QList<UIShowStruct::STOrderData>& orders) = 0;
    virtual void onDistributionTransData(const QList<UIShowStruct::STOrderData>& trades) = 0;
    virtual void onPushOrderData(const UIShowStruct::STOrderData& order) = 0;
    virtual void onPushTransData(const UIShowStruct::STOrderData& trade) = 0;
};

class UiOrderDataCallback
{
public:
    virtual void onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order) = 0;
    virtual void onOrderListByCache(const QString& viewId, int type,
                                    const QList<UIShowStruct::STOrderData>& orders) = 0;
    virtual void onOrderDataByCacheEmpty(const QString& viewId, int type) = 0;
};

class IHisOrderDataObserver
{
public:
    virtual ~IHisOrderDataObserver() = default;
    virtual void onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>& orders) { (void)orders; }
    virtual void onUpdateHisTransData(const QList<UIShowStruct::STOrderData>& trades) { (void)trades; }
    // The query was refused (or not sent or not read): no list comes for
    // it. The bridge has told the user; `message` is the prompt's text.
    virtual void onHisQueryFailed(const QString& message) { (void)message; }
};

class UiGridOrderDataCallback
{
public:
    virtual void updateOrderData(const QMap<int, UIShowStruct::STGridOrderData>& rows) = 0;
    virtual void updateOrderTotalRow(int totalRow) = 0;
    virtual void updateTransData(const QMap<int, UIShowStruct::STGridTransData>& rows) = 0;
    virtual void updateTransTotalRow(int totalRow) = 0;
    virtual void getOrderQueryRange(int& firstRow, int& lastRow) = 0;
    virtual void getTransQueryRange(int& firstRow, int& lastRow) = 0;
};

class UiOpenClosePositionDataCallback
{
public:
    virtual void updateClosePositionRowCount(uint rowCount) = 0;
    virtual void updateClosePositionData(const QMap<int, ClosePositionInfo>& rows) = 0;
};

// A request of an order of several requests (a bracket's entry or its
// attached order) refused by the gateway while another request of the
// order went out and stands.
struct OrderPartRefusal
{
    STAddOrderRequest sent;      // the request of the order that stands
    QString sentOrderNo;         // its order number, when its push came before the box
    STAddOrderRequest refused;
    int code = 0;
    QString message;             // the gateway's text, translated where a translation is known
};
using OrderPartRefusalHandler = std::function<void(const OrderPartRefusal&)>;

// What the order bridge made of an order error.
enum class OrderRefusalTake
{
    Plain,   // no refusal of a watched request: the caller shows the error as usual
    Named,   // the order's own box named the request that stands (its handler ran)
    Held,    // kept until another request of the order is answered; shown then
    Repeat,  // a request already refused: nothing more is shown
};

class CUIOrderDataManage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kGridRefreshMs = 300;
    // The amend-order dialog lives in the order views, above this library:
    // the application registers its factory at start. It returns the shown
    // dialog, or null when the dialog refused the order (and deletes it).
    using AmendDialogFactory = std::function<QWidget*(int fromGrid, const UIShowStruct::STOrderData& order)>;

    explicit CUIOrderDataManage(QObject* parent = nullptr);
    ~CUIOrderDataManage() override;

    // Connects the centre (the process-wide data-centre manager's when null)
    // and the grid controller. Always true.
    bool init(COrderDataCenter* centre = nullptr);
    COrderDataCenter* orderDataCenter() const { return m_orderDataCenter; }

    // Today's orders and trades.
    void subscribeThatDayOrder(const QStringList& accounts, IThatDayOrderDataObserver* observer);
    void subscribeThatDayTrans(const QStringList& accounts, IThatDayOrderDataObserver* observer);
    void unsubscribeThatDayOrder(IThatDayOrderDataObserver* observer);
    // Ends a trade subscription, so an observer need not outlive the manager.
    void unsubscribeThatDayTrans(IThatDayOrderDataObserver* observer);

    // Order commands: passed on unchanged (the order gate calls them).
    void addOrder(const QVariant& varAddOrderReq);
    void changeOrder(const QVariant& varChangeOrderReq);
    void cancelOrder(const QVariant& varCancelOrderReq);
    void bulkCancelOrder(const QVariant& varBulkCancelOrderReq);
    void activeOrder(const QVariant& varActiveOrderReq);
    void inActiveOrder(const QVariant& varInActiveOrderReq);
    void quoteRequest(const QVariant& quoteRequestReq);

    // Cached look-ups.
    void addOrderDataCallback(const QString& viewId, UiOrderDataCallback* callback);
    void removeOrderDataCallback(const QString& viewId);
    void queryOrderByCache(const QString& viewId, const QString& account, int type, const QVariant& condition);

    // Orders of several requests. The gateway names a refused request by
    // its request id only, so the order's requests are kept by id (drawn
    // here from the codec's counter and written into them) until each is
    // booked (its push) or refused. At most kMaxWatchedOrders are kept, the
    // oldest dropped first.
    //
    // Which answers are this session's own: the gateway's reply to an add
    // comes on this link under the add's request id, so a refusal reply (or
    // an add that could not be sent) is matched by that id alone. Pushes
    // reach every session of the client, the orders of other sessions and
    // of earlier runs with their own references among them, so a push is
    // taken for a watched request only when its reference is the request's
    // id and it echoes the request's account, symbol, side, runner,
    // quantity and price; once a push gave the request an order number, only
    // pushes of that number are.
    //
    // A refused request whose order has a later request not yet answered
    // (a bracket's entry refused before its attached order is booked) is
    // held until that answer: booked, the order's box names it with its
    // number; refused too, each refusal is shown as a plain order error. No
    // answer within kHeldRefusalWaitMs: the box names the later request as
    // sent, without a number.
    static constexpr int kMaxWatchedOrders = 64;
    static constexpr int kHeldRefusalWaitMs = 10000;
    void watchOrderRequests(QList<STAddOrderRequest>& requests, OrderPartRefusalHandler onRefusedPart);
    // Drops the order's requests; a refusal held for it is shown as a plain
    // order error (nothing of the order stands that the box could name).
    void forgetOrderRequests(const QList<STAddOrderRequest>& requests);
    // An order error as it came from the order centre (msgType: the command
    // id of the reply or push that carried it). `message` is the text to
    // show; `showPlain` shows the error as a plain order error and is kept
    // with a held refusal.
    OrderRefusalTake takeOrderRefusal(uint msgType, const STOrderInfo& error, const QString& message,
                                      std::function<void()> showPlain = {});
    int watchedOrderCount() const { return int(m_watchedOrders.size()); }
    // How long a held refusal waits for the order's later requests (tests).
    void setHeldRefusalWaitMs(int ms) { m_heldRefusalWaitMs = ms; }

    // History pages.
    void queryHisOrder(const STQueryHisOrderRequest& request, IHisOrderDataObserver* observer);
    void queryHisTrans(const STQueryHisOrderRequest& request, IHisOrderDataObserver* observer);
    void removeHisDataObserver(int reqId);
    void removeHisTransObserver(int reqId);
    // The request ids that have a history observer of either kind.
    QList<int> hisObserverIds() const;
    // The prompt of a refused history query: the gateway's code and text.
    static QString hisQueryFailedText(int code, const QString& message);

    // Paged grids.
    void addGridOrderCallback(const QString& viewId, UiGridOrderDataCallback* callback);
    void addGridTransCallback(const QString& viewId, UiGridOrderDataCallback* callback);
    void removeGridOrderCallback(const QString& viewId);
    void removeGridTransCallback(const QString& viewId);
    void updateOmsOrderSort(const QString& viewId, int column, int sort);
    void updateTransSort(const QString& viewId, int column, int sort);
    void updateOrderFiltering(const QString& viewId, const QVariant& varfilteringList);
    void deleteOrderData(const QString& viewId);
    void deleteTransData(const QString& viewId);
    void allGridOrderControl(const QString& viewId, int orderControlType);
    void gridOrderControl(int controlType, const QStringList& orderList, bool isShowMessage);
    bool isGridTimerActive() const;

    // Open/close-position views.
    void addOpenClosePositionCallback(const QString& viewId, const PositionFilter& filter,
                                      UiOpenClosePositionDataCallback* callback);
    void setClosePositionFilter(const QString& viewId, const PositionFilter& filter);
    void queryClosePositionData(const QString& viewId, uint beginRow, uint count);
    void removeOpenClosePositionCallback(const QString& viewId);

    static void setAmendDialogFactory(AmendDialogFactory factory);

public slots:
    void outDistributionOrderDataSlot(const QVariant& varOrderList);
    void outDistributionTransDataSlot(const QVariant& varTransList);
    void outDistributionHisOrderDataSlot(int reqId, const QVariant& varOrder);
    void outDistributionHisTransDataSlot(int reqId, const QVariant& varOrder);
    // One prompt per failed query id (the order and trade pages of a view
    // share it); each observer of the id is told.
    void outHistoryQueryFailedSlot(int reqId, bool orders, int code, const QString& message);
    void outPushOrderDataSlot(const QVariant& varOrder);
    void outPushTransDataSlot(const QVariant& varTrans);
    void outDistributionOrderDataByCacheSlot(const QString& viewId, int type, const QVariant& varOrderList);
    void UiGridOrderControlSlot(int orderControlType, const QVariant& orderList, bool isShowMessage);
    void outQueryOrderDataSlot(const QString& viewId, const QVariant& varOrder);
    void updateOrderTotalRowSlot(const QString& viewId, int totalRow);
    void outQueryTransDataSlot(const QString& viewId, const QVariant& varOrder);
    void updateTransTotalRowSlot(const QString& viewId, int totalRow);
    void queryOrderDataSlot();
    void updateClosePositionDataSlot(const QString& viewId, const QVariant& data, uint rowCount);

private:
    using Subscriptions = QMap<IThatDayOrderDataObserver*, QStringList>;
    // Stores the list and tells the centre what changed; false when equal.
    static bool resubscribe(Subscriptions& subs, IThatDayOrderDataObserver* observer, const QStringList& accounts,
                            QStringList& unsub);
    void distribute(const QVariant& var, bool orders);
    void push(const QVariant& var, bool orders);
    void distributeHistory(int reqId, const QVariant& var, bool orders);
    void startGridTimer();
    void stopGridTimerWhenIdle();
    void cancelOrders(const QList<UIShowStruct::STOrderData>& orders, bool isShowMessage);
    void switchOrders(const QList<UIShowStruct::STOrderData>& orders, bool isShowMessage, bool activate);
    void stepOrders(const QList<UIShowStruct::STOrderData>& orders, bool up);
    void amendOrders(const QList<UIShowStruct::STOrderData>& orders);

    struct HeldRefusal
    {
        int index = 0;  // the refused request
        int code = 0;
        QString message;
        std::function<void()> showPlain;
    };
    struct WatchedOrder
    {
        QList<STAddOrderRequest> requests;
        QList<int> states;     // per request: 0 waiting, 1 booked, 2 refused
        QStringList orderNos;  // per request, from its first push (booked or refused)
        QList<HeldRefusal> held;
        OrderPartRefusalHandler onRefusedPart;
    };
    using WatchedPtr = std::shared_ptr<WatchedOrder>;
    // What is to be shown once the bridge's state is settled: a box of an
    // order (handler and refusal) or a plain order error.
    struct Report
    {
        OrderPartRefusalHandler handler;
        OrderPartRefusal part;
        std::function<void()> showPlain;
    };
    // What an order push carries of the request that booked it.
    struct PushEcho
    {
        QString orderNo;
        QString account;
        QString symbol;
        int side = 0;
        QString runner;
        double quantity = 0;
        double price = 0;
    };
    // The watched order and request index an answer belongs to, or null.
    // No echo: a reply on this link, matched by its id. A push must match
    // too: by the request's order number once a push gave one, otherwise
    // by echoing the request's account, symbol, side, runner, quantity and
    // price.
    WatchedPtr findWatched(const QString& clientRef, const PushEcho* echo, int& index) const;
    void noteBooked(const UIShowStruct::STOrderData& order);
    // Settles the order's held refusals after an answer; drops the order
    // once every request is answered and nothing is held.
    void settle(const WatchedPtr& order, QList<Report>& reports, bool timedOut = false);
    static Report partReport(const WatchedOrder& order, int standing, int refused, int code, const QString& message);
    static void runReports(const QList<Report>& reports);
    void dropWatched(const WatchedPtr& order, QList<Report>* reports = nullptr);

    COrderDataCenter* m_orderDataCenter = nullptr;
    QMap<uint32_t, WatchedPtr> m_watchedRequests;  // request id -> its order
    QList<WatchedPtr> m_watchedOrders;             // oldest first
    int m_heldRefusalWaitMs = kHeldRefusalWaitMs;
    COrderDataModelControl* m_gridControl = nullptr;
    Subscriptions m_orderSubscriptions;
    Subscriptions m_transSubscriptions;
    QMap<QString, UiGridOrderDataCallback*> m_orderGrids;
    QMap<QString, UiGridOrderDataCallback*> m_transGrids;
    QMap<int, IHisOrderDataObserver*> m_hisOrderObservers;
    QMap<int, IHisOrderDataObserver*> m_hisTransObservers;
    QList<int> m_failedHisIds;  // the latest failed query ids told
    QTimer* m_gridTimer = nullptr;
    QMap<QString, UiOrderDataCallback*> m_cacheCallbacks;
    QMap<QString, UiOpenClosePositionDataCallback*> m_openCloseCallbacks;
};

// One order-cache query of today's orders in flight under an id of its own:
// the answer names the query it belongs to, and the answer of a query
// dropped meanwhile finds no taker (its callback is gone), so it never
// completes a newer one.
class OrderCacheQuery
{
public:
    explicit OrderCacheQuery(UiOrderDataCallback* owner) : m_callback(owner) {}
    ~OrderCacheQuery() { drop(); }
    OrderCacheQuery(const OrderCacheQuery&) = delete;
    OrderCacheQuery& operator=(const OrderCacheQuery&) = delete;

    // Asks for the account's orders in place of any earlier query; the id
    // is the owner's view id and a count.
    void ask(CUIOrderDataManage* bridge, const QString& ownerId, const QString& account)
    {
        drop();
        if (!bridge)
            return;
        m_bridge = bridge;
        m_id = QStringLiteral("%1/orders-%2").arg(ownerId).arg(++m_count);
        bridge->addOrderDataCallback(m_id, m_callback);
        bridge->queryOrderByCache(m_id, account, 0, QVariant(QString()));
    }
    // True for the answer of the query in flight; it is no longer in flight.
    bool takeAnswer(const QString& viewId, int type)
    {
        if (m_id.isEmpty() || viewId != m_id || type != 0)
            return false;
        drop();
        return true;
    }
    void drop()
    {
        if (m_bridge && !m_id.isEmpty())
            m_bridge->removeOrderDataCallback(m_id);
        m_id.clear();
        m_bridge = nullptr;
    }

    bool inFlight() const { return !m_id.isEmpty(); }

private:
    UiOrderDataCallback* m_callback = nullptr;
    CUIOrderDataManage* m_bridge = nullptr;
    QString m_id;
    quint64 m_count = 0;
};
