/*
 * Test doubles that turn callbacks into data a test can compare afterwards. The views append a
 * short string to calls for the data they receive, so one list comparison checks kind, arguments
 * and order together; some also keep the payload. The notifier does more than record: it returns a
 * scripted answer to whoever raised the notice. GateScope ties such a notifier to the singleton
 * gate by lifetime, so it has to outlive the code that may notify through it.
 */
#pragma once
// Helpers of the order-bridge tests: a notifier that records every notice
// and answers from a script, and recording views for each interface of the
// order and position bridges.
#include <QList>
#include <functional>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "UIOrderDataManage.h"
#include "UIPositionDataManage.h"
#include "UiMsgNotification.h"

struct Notice
{
    // Notice stays an aggregate, which lets notify append one as a braced list in this member
    // order.
    int type = -1;
    QString text;
    QVariant data;
};

class RecordingNotifier : public KyMsgNotification::IUiMsgNotification
{
public:
    QList<Notice> notices;
    QList<bool> answers;   // taken in order; true when exhausted
    // Runs inside notify before the answer, as events run while a real
    // confirmation dialog is open.
    std::function<void(const Notice&)> during;
    // Records first, then runs during, then picks the answer, so during already finds its own
    // notice in notices and can still change answers before one is taken.
    bool notify(int type, const QString& text, const QVariant& data) override
    {
        notices.append({type, text, data});
        if (during)
            during(notices.last());
        // With answers {true, false, true} a fourth notice gets true. The check also keeps
        // takeFirst from being called on an empty list.
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QStringList tips() const
    {
        QStringList out;
        for (const Notice& n : notices)
            if (n.type == 14)
                out << n.text;
        return out;
    }
};

// Installs a recording notifier in the order gate and an order manager for
// the gate to hand requests to, and takes both out again.
struct GateScope
{
    // The gate receives the address of this member, so the scope must stay where it was built; the
    // fixture holds it through a unique_ptr.
    RecordingNotifier notifier;
    explicit GateScope(CUIOrderDataManage* manage);
    ~GateScope();
};

struct TodayObserver : IThatDayOrderDataObserver
{
    QStringList calls;  // "orders:<n>", "trades:<n>", "push:<orderNo>", "pushTrade:<tradeNo>"
    // One entry per delivery, so a subscriber served twice holds the same list twice.
    QList<QList<UIShowStruct::STOrderData>> orderLists;
    QList<QList<UIShowStruct::STOrderData>> tradeLists;
    QList<UIShowStruct::STOrderData> pushes;
    QList<UIShowStruct::STOrderData> tradePushes;
    void onDistributionOrderData(const QList<UIShowStruct::STOrderData>& orders) override
    {
        calls << QStringLiteral("orders:%1").arg(orders.size());
        orderLists << orders;
    }
    void onDistributionTransData(const QList<UIShowStruct::STOrderData>& trades) override
    {
        calls << QStringLiteral("trades:%1").arg(trades.size());
        tradeLists << trades;
    }
    void onPushOrderData(const UIShowStruct::STOrderData& order) override
    {
        calls << QStringLiteral("push:") + order.orderNo;
        pushes << order;
    }
    void onPushTransData(const UIShowStruct::STOrderData& trade) override
    {
        calls << QStringLiteral("pushTrade:") + trade.tradeNo;
        tradePushes << trade;
    }
};

struct CacheView : UiOrderDataCallback
{
    QStringList calls;
    // The prefixes one, list and empty tell apart which of the three callbacks ran, for example
    // "one:v1:1:O2" for a single order of type 1.
    void onOrderDataByCache(const QString& viewId, int type, const UIShowStruct::STOrderData& order) override
    {
        calls << QStringLiteral("one:%1:%2:%3").arg(viewId).arg(type).arg(order.orderNo);
    }
    void onOrderListByCache(const QString& viewId, int type, const QList<UIShowStruct::STOrderData>& orders) override
    {
        calls << QStringLiteral("list:%1:%2:%3").arg(viewId).arg(type).arg(orders.size());
    }
    void onOrderDataByCacheEmpty(const QString& viewId, int type) override
    {
        calls << QStringLiteral("empty:%1:%2").arg(viewId).arg(type);
    }
};

struct HistoryView : IHisOrderDataObserver
{
    QStringList calls;
    void onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>& orders) override
    {
        // Only the size is kept; "orders:0" therefore proves that an empty page was delivered, not
        // skipped.
        calls << QStringLiteral("orders:%1").arg(orders.size());
    }
    void onUpdateHisTransData(const QList<UIShowStruct::STOrderData>& trades) override
    {
        calls << QStringLiteral("trades:%1").arg(trades.size());
    }
};

struct GridView : UiGridOrderDataCallback
{
    int firstRow = 0;
    int lastRow = 20;
    // Counted by both range getters together, so 0 means the grid was asked for neither orders nor
    // trades.
    int rangeAsked = 0;
    QStringList calls;
    QMap<int, UIShowStruct::STGridOrderData> orderRows;
    QMap<int, UIShowStruct::STGridTransData> transRows;
    // Starts at -1 so that a reported total of 0 differs from no report.
    int orderTotal = -1;
    int transTotal = -1;
    void updateOrderData(const QMap<int, UIShowStruct::STGridOrderData>& rows) override
    {
        calls << QStringLiteral("orderRows:%1").arg(rows.size());
        // Replaces the earlier page; rows are not merged.
        orderRows = rows;
    }
    void updateOrderTotalRow(int totalRow) override
    {
        calls << QStringLiteral("orderTotal:%1").arg(totalRow);
        orderTotal = totalRow;
    }
    void updateTransData(const QMap<int, UIShowStruct::STGridTransData>& rows) override
    {
        calls << QStringLiteral("transRows:%1").arg(rows.size());
        transRows = rows;
    }
    void updateTransTotalRow(int totalRow) override
    {
        calls << QStringLiteral("transTotal:%1").arg(totalRow);
        transTotal = totalRow;
    }
    void getOrderQueryRange(int& first, int& last) override
    {
        ++rangeAsked;
        first = firstRow;
        last = lastRow;
    }
    void getTransQueryRange(int& first, int& last) override
    {
        ++rangeAsked;
        first = firstRow;
        last = lastRow;
    }
};

struct OpenCloseView : UiOpenClosePositionDataCallback
{
    QStringList calls;
    QMap<int, ClosePositionInfo> rows;
    void updateClosePositionRowCount(uint rowCount) override { calls << QStringLiteral("count:%1").arg(rowCount); }
    void updateClosePositionData(const QMap<int, ClosePositionInfo>& r) override
    {
        calls << QStringLiteral("rows:%1").arg(r.size());
        rows = r;
    }
};

struct PositionView : IPositionDataObserver
{
    QStringList calls;
    QList<UIShowStruct::STPositionInfo> positions;
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override
    {
        calls << QStringLiteral("all:%1:%2").arg(info.account).arg(info.positions.size());
    }
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override
    {
        calls << QStringLiteral("one:%1:%2").arg(position.account, position.symbol);
        positions << position;
    }
};

// The tests pass kind 2 when the result serves as a trade. The trade number is not set here, so a
// caller that needs one fills it in.
UIShowStruct::STOrderData makeOrder(const QString& account, const QString& orderNo, int status = 2, int kind = 1);
