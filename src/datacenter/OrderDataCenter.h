#pragma once
// Home of the client's orders and trades on its own thread "Order Data
// Center Thread": today's orders and trades per account (arrival order plus
// an index by order or trade number), the paged order grids, history pages
// by request id, grid commands, and the relay of order requests to the
// trade gateway.
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>

#include "CentreThread.h"
#include "GatewayRecords.h"
#include "GridOrderCore.h"
#include "OrderConversion.h"
#include "STOrderData.h"
#include "SessionReQuery.h"

class CDuvSession;
class CDuvSendSession;
class CPositionDataCenter;
class GridOrderDataModel;
class OpenAndColsePosition;
class QThread;

class COrderDataCenter : public QObject
{
    Q_OBJECT
public:
    struct Links
    {
        CDuvSession* duv = nullptr;                 // the session manager's when null
        CPositionDataCenter* position = nullptr;    // the data-centre manager's when null
    };

    COrderDataCenter();
    ~COrderDataCenter() override;

    void setLinks(const Links& links);
    bool startUp();
    // Bounded: false when the thread did not end in time (it is then left running).
    bool shutDown(int waitMs = datacenter::kCentreShutDownMs);
    QThread* workerThread() const { return m_thread; }

    // Position results taken in so far (any thread).
    int positionResultCount() const { return m_positionResults.load(); }

    // Centre's thread only; live members, not copies.
    const ThatDayTable& getThatDayOrderTable() const { return thatDayOrderTable; }
    const ThatDayTable& getThatDayTransTable() const { return thatDayTransTable; }
    const QMap<QString, QMap<QString, STPushAccountPosition>>& getAccountPositionTable() const
    {
        return accountPositionTable;
    }
    const STPositionItem* getBodPositionItem(const QString& account, const QString& symbol) const;
    GridOrderDataModel* gridModel() const { return gridOrderDataModel; }
    // The first cached order with this number, accounts in key order.
    bool findThatDayOrder(const QString& orderNo, UIShowStruct::STOrderData& out) const;
    // The order with this number under this account (index look-up).
    bool findAccountOrder(const QString& account, const QString& orderNo, UIShowStruct::STOrderData& out,
                          bool& accountKnown) const;

signals:
    void inQueryOrderItemSignal(QStringList subAccountList, QStringList unsubAccountList);
    void inQueryTodayTransItemSignal(QStringList subAccountList, QStringList unsubAccountList);
    void inQueryHisOrderItemSignal(QVariant varQueryHisOrderRequest);
    void inQueryHisTransItemSignal(QVariant varQueryHisOrderRequest);
    void inQueryOrderByCacheSignal(QString viewId, QString account, int type, QVariant condition);
    void inAddOrderSignal(QVariant varAddOrderReq);
    void inChangeOrderSignal(QVariant varChangeOrderReq);
    void inCancelOrderSignal(QVariant varCancelOrderReq);
    void inBulkCancelOrderSignal(QVariant varBulkCancelOrderReq);
    void inActiveOrderSignal(QVariant varActiveOrderReq);
    void inInActiveOrderSignal(QVariant varInActiveOrderReq);
    void inQuoteRequestSignal(QVariant quoteRequestReq);
    void outUpdateThatDayOrderSignal(QVariant varOrderList);
    void outUpdateThatDayTransSignal(QVariant varOrderList);
    void outAddOrderSignal(QVariant varOrder);
    void outAddTransSignal(QVariant varOrder);
    void outUpdateHistoryOrderSignal(int reqId, QVariant varOrder);
    void outUpdateHistoryTransSignal(int reqId, QVariant varOrder);
    // A history query the gateway refused (or that could not be sent or
    // read): its id is no longer pending. orders: the order history, else
    // the trade history; code and text: the gateway's (or the link's).
    void outHistoryQueryFailedSignal(int reqId, bool orders, int code, QString message);
    void outOrderErrMsgSignal(uint msgType, QVariant msgInfo);
    void UIGridOrderControlSignal(int orderControlType, QVariant orderList, bool isShowMessage);
    void outQueryOrderByCacheSignal(QString viewId, int type, QVariant varOrder);
    void createOpenClosePositionDataModelSignal(QString viewId, QVariant filterDat);
    void deleteOpenClosePositionModelSignal(QString viewId);
    void setClostPositionFillterSignal(QString viewId, QVariant filterDat);
    void queryOpenClosePositionDataSignal(QString viewId, uint beginRow, uint count);
    void updateClosePositionDataSignal(QString viewId, QVariant data, uint rowCount);
    void initFinishedSignal();

public slots:
    void outUpdateAccountPositionDataSlot(QVariant varAccountPosition);
    void outUpdateAccountAllPositionDataSlot(QVariant varAccountPositionList);
    void outUpdateBodPositionSlot(QVariant val);
    void gridOrderControlSlot(int controlType, QStringList orderList, bool isShowMessage);
    void allGridOrderControlSlot(QString viewId, int orderControlType);
    void outQueryOrderOrItemSlot(uint msgType, QVariant varOrderInfos);
    void outAddOrderSlot(uint msgType, QVariant varOrderInfos);
    void inQueryOrderItemSlot(QStringList subAccountList, QStringList unsubAccountList);
    void inQueryTodayTransItemSlot(QStringList subAccountList, QStringList unsubAccountList);
    void inQueryHisOrderItemSlot(QVariant varQueryHisOrderRequest);
    void inQueryHisTransItemSlot(QVariant varQueryHisOrderRequest);
    void outOrderErrMsgSlot(uint msgType, QVariant errInfo);
    void onLanguageChangedSlot(int language);
    void onQueryOrderByCacheSlot(QString viewId, QString account, int type, QVariant condition);
    void outResendverifySessionSlot();
    void outReQueryOrderItemSlot(uint msgType, QVariant varLoginInfo);
    void createOpenClosePositionDataModelSlot(QString viewId, QVariant filterData);
    void deleteOpenClosePositionModelSlot(QString viewId);
    void setClostPositionFillterSlot(QString viewId, QVariant filterData);
    void queryOpenClosePositionDataSlot(QString viewId, uint beginRow, uint count);

private slots:
    void init();

private:
    // One cache (orders or trades): per account the list in arrival order
    // and an index from key (order or trade number) to list position.
    struct Cache
    {
        ThatDayTable& table;
        QMap<QString, QHash<QString, int>>& index;
    };
    static const QString& keyOf(const UIShowStruct::STOrderData& r) { return r.kind == 1 ? r.orderNo : r.tradeNo; }
    void mergeOrderData(const UIShowStruct::STOrderData& record, Cache cache);
    void forwardPosCloseOrder(const UIShowStruct::STOrderData& record);
    void subscribe(bool orders, const QStringList& sub, const QStringList& unsub);
    void distribute(bool orders, const QStringList& accounts);
    void decodingThatDayOrder(const QVariant& var);
    void decodingThatDayTrans(const QVariant& var);
    void decodingHistory(bool orders, const QVariant& var);
    void queryHistory(bool orders, const QVariant& var);
    QList<UIShowStruct::STOrderData> allOf(const ThatDayTable& table) const;

    QThread* m_thread;
    Links m_links;
    CDuvSession* m_duv = nullptr;
    CDuvSendSession* duvSendSession = nullptr;
    COrderConversion* orderConversion = nullptr;
    GridOrderDataModel* gridOrderDataModel = nullptr;
    ThatDayTable thatDayOrderTable;
    ThatDayTable thatDayTransTable;
    QMap<QString, QHash<QString, int>> m_orderIndex;
    QMap<QString, QHash<QString, int>> m_transIndex;
    QMap<QString, int> orderSubscribedAccounts;
    QMap<QString, int> transSubscribedAccounts;
    QMap<QString, bool> orderQueriedAccounts;
    QMap<QString, bool> transQueriedAccounts;
    QSet<int> pendingHisOrderReqIds;
    QSet<int> pendingHisTransReqIds;
    QMap<QString, QMap<QString, STPushAccountPosition>> accountPositionTable;
    QMap<QString, QMap<QString, STPositionItem>> bodPositionTable;
    QMap<QString, OpenAndColsePosition*> openClosePositionModels;
    int m_bodVersion = 0;
    datacenter::SessionReQuery m_reQuery;
    std::atomic<int> m_positionResults{0};
};
