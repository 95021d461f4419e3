// The grid model itself (its slots, its order conversion, its page answers
// on the hub) against the reference model of the grid rules, fed by the same
// conversion and formatting late by the rule of the page query:
// random pushes and batches of orders and trades with every status and
// instruction bit, sorts on every column both ways, account conditions and
// status groups through the filter slot, deletes and page queries, with the
// securities in the store (names, fractions) and one symbol that becomes
// known half way, so late formatting changes price texts that rows sort by.
// Whole row lists and every page must be equal after every step.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "GridOrderDataModel.h"
#include "GridOrderReference.h"
#include "LoginDataManager.h"
#include "OrderDataModelControl.h"
#include "SecurityBaseInfoManage.h"

using UIShowStruct::STGridOrderData;
using UIShowStruct::STGridTransData;
using UIShowStruct::STOrderData;

namespace {

// The three names differ in their suffix, so a row's text shows which language it was formatted
// in. Only fraction securities get a price multiplier and a decimal; the others keep 0 for both.
market_quote::SecurityInfo security(const QString& symbol, bool fraction)
{
    market_quote::SecurityInfo info;
    info.symbol = symbol;
    info.gb_name = symbol + QStringLiteral("简");
    info.chi_name = symbol + QStringLiteral("繁");
    info.eng_name = symbol + QStringLiteral(" Ltd");
    info.exchange = QStringLiteral("HKEX");
    info.is_product_master_init = true;
    info.is_quote_init = true;
    info.is_converted_score = fraction;
    info.price_multiplier = fraction ? 32 : 0;
    info.price_decimal = fraction ? 1 : 0;
    return info;
}

// Joins the compared fields into one line, so a mismatch prints as readable text. A field that is
// not listed here, such as statusColor, can differ without failing the sequence; add new row
// fields here to have them compared.
QString describe(const STGridOrderData& r)
{
    return QStringList{r.account,      r.orderNo,      r.symbolName,   r.directionText,     r.quantityText,
                       r.priceText,    r.statusText,   r.avgPriceText, r.filledQtyText,     r.createdDateTimeText,
                       r.updatedDateTimeText, r.orderTypeText, r.durationText, r.message,
                       QString::number(r.cancelDisabled) + QString::number(r.activeDisabled)
                           + QString::number(r.inactiveDisabled) + QString::number(r.modifyDisabled)
                           + QString::number(r.securityInfoReady)}
        .join('|');
}
QString describe(const STGridTransData& r)
{
    return QStringList{r.account,   r.tradeNo,    r.orderNo,      r.symbolName,
                       r.priceText, r.quantityText, r.statusText, r.dateTimeText,
                       r.directionText, QString::number(r.securityInfoReady)}
        .join('|');
}

// Keeps the order of the rows, so comparing two lists checks sorting as well as content.
template <class Row>
QStringList describeAll(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows)
        out << describe(r);
    return out;
}

// Puts the map key in front of each row, so the right rows under wrong keys still differ. The map
// runs in ascending key order, which makes the lists comparable.
template <class Row>
QStringList describePage(const QMap<int, Row>& page)
{
    QStringList out;
    for (auto it = page.cbegin(); it != page.cend(); ++it)
        out << QString::number(it.key()) + ":" + describe(it.value());
    return out;
}

// Draws all random choices of a run from one seeded stream, operations as well as row contents. An
// added or removed draw shifts everything after it, so a known seed then plays a different
// sequence.
struct Generator
{
    QRandomGenerator rng;
    bool trades;
    int tradeSerial = 0;
    Generator(quint32 seed, bool t) : rng(seed), trades(t) {}
    // Gives 0 to n - 1; n must be positive.
    int pick(int n) { return int(rng.bounded(n)); }

    STOrderData next()
    {
        static const char* accounts[] = {"", "A1", "B2"};
        // "LATE" is unknown until the sequence makes it known.
        static const char* symbols[] = {"00700", "00005", "ZBH7", "LATE"};
        static const int statuses[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
        STOrderData r;
        r.kind = trades ? 2 : 1;
        r.account = accounts[pick(3)];
        // Numbers run from 100 to 139 only, so over a run many pushes hit an existing order and
        // test replacing a row, not just adding one. Trade numbers T0 to T59 do the same for
        // trades.
        r.orderNo = QString::number(100 + pick(40));
        r.tradeNo = trades ? QStringLiteral("T%1").arg(pick(60)) : QString();
        r.symbol = symbols[pick(4)];
        r.direction = pick(2);
        r.side = r.direction;
        r.quantity = 1 + pick(12);
        // Steps of an eighth from 0 to 249.875, which a double holds exactly, so rounding cannot
        // blur equal prices.
        r.price = pick(2000) / 8.0;
        // A third of the rows have no average. The others lie 0, 1 or 2 sixteenths above the
        // price: 10.5 gives 10.5, 10.5625 or 10.625.
        r.avgPrice = pick(3) == 0 ? 0.0 : r.price + pick(3) / 16.0;
        r.filledQty = trades ? 1 + pick(9) : pick(4);
        r.exchange = pick(2) ? "HKEX" : "HKFE";
        r.status = statuses[pick(9)];
        r.instruction = (pick(4) == 0 ? 0x4000000 : 0) | (pick(4) == 0 ? 0x202000 : 0) | (pick(5) == 0 ? 0x202 : 0);
        // Values 0 to 3 cover neither bit, each bit alone and both together.
        const int bits = pick(4);
        r.instruction1 = (bits & 1 ? 0x8000000 : 0) | (bits & 2 ? 0x1000000 : 0);
        const QDateTime base(QDate(2026, 12, 14), QTime(9, 30, 0));
        // Both times fall within the same eight seconds and are drawn independently, so many rows
        // tie on a time column and an update may precede the creation.
        r.createdTime = base.addSecs(pick(8));
        r.updatedTime = base.addSecs(pick(8));
        r.expiryDate = pick(3) == 0 ? "20261231" : "";
        r.runner = pick(2) ? "U1" : "U2";
        r.errcode = pick(6) == 0 ? 30001 : 0;
        r.freetext = pick(3) == 0 ? "  free  text " : "";
        return r;
    }
};

// Late formatting as the page query states it: the name in the user's
// language, the price texts of the symbol (orders: the price with no extra
// decimals, or the average fill price for an order without a price; the
// average with two; trades: the price with none, as the first text), then
// the ready flag.
void formatOrderRowLate(STGridOrderData& row)
{
    const int language = CLoginDataManager::instance()->getViewParam(3);
    row.symbolName = getSecurityNameBySymbol(row.symbol, language);
    // An order with price 0 and average 0.125 shows 0.125; with both at 0 it shows the formatted
    // 0.
    row.priceText = formatPriceBySymbol(row.symbol, row.price == 0 && row.avgPrice > 0 ? row.avgPrice : row.price, 0);
    row.avgPriceText = formatPriceBySymbol(row.symbol, row.avgPrice, 2);
    row.securityInfoReady = COrderConversion::isSecurityInfoReady(row.symbol);
}

void formatTransRowLate(STGridTransData& row)
{
    const int language = CLoginDataManager::instance()->getViewParam(3);
    row.symbolName = getSecurityNameBySymbol(row.symbol, language);
    row.priceText = formatPriceBySymbol(row.symbol, row.price, 0);
    row.securityInfoReady = COrderConversion::isSecurityInfoReady(row.symbol);
}

// The model's answers on the hub, caught synchronously (same thread).
struct HubPages
{
    // Receiver of all four connections, which end with it, so the hub, which outlives a run, stops
    // calling into this object afterwards.
    QObject context;
    // Holds order and trade totals together, so the keys carry an "o" or "t" before the view name.
    QMap<QString, int> totals;
    QMap<QString, QMap<int, STGridOrderData>> orderPages;
    QMap<QString, QMap<int, STGridTransData>> transPages;
    HubPages()
    {
        COrderDataModelControl* hub = COrderDataModelControl::instance();
        QObject::connect(hub, &COrderDataModelControl::updateOrderTotalRowSignal, &context,
                         [this](QString v, int n) { totals["o" + v] = n; });
        QObject::connect(hub, &COrderDataModelControl::updateTransTotalRowSignal, &context,
                         [this](QString v, int n) { totals["t" + v] = n; });
        QObject::connect(hub, &COrderDataModelControl::outQueryOrderDataSignal, &context,
                         [this](QString v, QVariant p) { orderPages[v] = p.value<QMap<int, STGridOrderData>>(); });
        QObject::connect(hub, &COrderDataModelControl::outQueryTransDataSignal, &context,
                         [this](QString v, QVariant p) { transPages[v] = p.value<QMap<int, STGridTransData>>(); });
    }
};

// Applies each random step to the model and to the reference, then compares all three views,
// including those not created yet. Only one of the two grids is exercised per run, chosen by
// trades.
void runSequence(quint32 seed, bool trades, const QList<int>& columns, int steps)
{
    // The store is shared between runs, and the previous one made LATE known; clearing it makes
    // the symbol unknown again at the start.
    SecurityBaseInfoManage::instance()->clear();
    SecurityBaseInfoManage::instance()->updateSecurityInfo(security("00700", false));
    SecurityBaseInfoManage::instance()->updateSecurityInfo(security("00005", false));
    SecurityBaseInfoManage::instance()->updateSecurityInfo(security("ZBH7", true));

    // Stand for the day's data that the model reads through the two getters. They are captured by
    // reference, so later merges are visible to the model, and they are declared first so that
    // they outlive it.
    ThatDayTable orderTable;
    ThatDayTable transTable;
    ThatDayTable& table = trades ? transTable : orderTable;
    GridOrderDataModel model([&orderTable]() -> const ThatDayTable& { return orderTable; },
                             [&transTable]() -> const ThatDayTable& { return transTable; });
    COrderConversion conversion;
    // Given to both reference grids and edited in place by the filter and delete steps below.
    gridref::Filters filters;
    gridref::Grid<gridref::Orders> refOrders(
        filters, [&conversion](const STOrderData& r) { return conversion.toGridOrderData(r); }, &formatOrderRowLate);
    gridref::Grid<gridref::Trades> refTrades(
        filters, [&conversion](const STOrderData& r) { return conversion.toGridTransData(r); }, &formatTransRowLate);
    HubPages hub;
    Generator gen(seed, trades);
    const QStringList views = {"v1", "v2", "v3"};

    // Keeps one row per number within an account: a second push of A1/105 overwrites the first in
    // its place, while B2/105 is a row of its own.
    auto merge = [&table, trades](const STOrderData& r) {
        QList<STOrderData>& list = table[r.account];
        for (auto& old : list)
            if (trades ? old.tradeNo == r.tradeNo : old.orderNo == r.orderNo) {
                old = r;
                return;
            }
        list.append(r);
    };
    auto check = [&](int step, const QString& what) {
        for (const QString& view : views) {
            if (trades)
                ASSERT_EQ(describeAll(refTrades.rowsOf(view)), describeAll(model.getGridTransList(view)))
                    << "seed " << seed << " step " << step << " after " << what.toStdString();
            else
                ASSERT_EQ(describeAll(refOrders.rowsOf(view)), describeAll(model.getGridOrderList(view)))
                    << "seed " << seed << " step " << step << " after " << what.toStdString();
        }
    };

    for (int step = 0; step < steps; ++step) {
        // In a run of 800 this happens at step 400. Only the store is told, not the model, so rows
        // converted earlier can pick up the name and price format only through late formatting.
        if (step == steps / 2)
            SecurityBaseInfoManage::instance()->updateSecurityInfo(security("LATE", false));
        // Out of 100 draws about 50 push a row, 5 send a batch, 15 sort, 6 filter, 2 delete a view
        // and 22 query a page.
        const int op = gen.pick(100);
        QString what;
        if (op < 50) {
            const STOrderData r = gen.next();
            what = "push " + r.account + "/" + r.orderNo + "/" + r.tradeNo;
            if (trades) {
                model.updateGridTransData(QVariant::fromValue(r));
                refTrades.updateOne(r);
            } else {
                model.updateGridOrderData(QVariant::fromValue(r));
                refOrders.updateOne(r);
            }
            // The slot ran while the table still lacked this row. Views created later are filled
            // from the table, so a push left out here would be missing from them.
            merge(r);
        } else if (op < 55) {
            QList<STOrderData> batch;
            // Sends 0 to 29 rows, so an empty batch occurs and a number may repeat within one. The
            // batch replaces the reference rows but is not merged into the day table.
            for (int i = gen.pick(30); i > 0; --i)
                batch.append(gen.next());
            what = "batch";
            if (trades) {
                model.updateGridTransData(QVariant::fromValue(batch));
                refTrades.rebuildAll(batch);
            } else {
                model.updateGridOrderData(QVariant::fromValue(batch));
                refOrders.rebuildAll(batch);
            }
        } else if (op < 70) {
            const QString view = views[gen.pick(3)];
            const int column = columns[gen.pick(int(columns.size()))];
            // Value 1 comes up in two thirds of the sorts, 0 and 2 in a sixth each.
            const int sort = gen.pick(2) ? 1 : gen.pick(3);
            what = QStringLiteral("sort %1 %2 %3").arg(view).arg(column).arg(sort);
            if (trades) {
                model.updateTransSortSlot(view, column, sort);
                refTrades.setSort(view, column, sort);
            } else {
                model.updateOmsOrderSortSlot(view, column, sort);
                refOrders.setSort(view, column, sort);
            }
        } else if (op < 76) {
            const QString view = views[gen.pick(3)];
            if (gen.pick(2)) {
                QList<OrderFiltering> list;
                QMap<int, OrderFiltering> byType;
                for (int i = gen.pick(3); i > 0; --i) {
                    OrderFiltering f;
                    f.type = gen.pick(2) ? 3 : 1;
                    f.text2 = QStringList{"", "A1", "B2"}[gen.pick(3)];
                    list.append(f);
                    // A later condition of the same type replaces the earlier one: type 3 with A1
                    // and then type 3 with B2 leaves B2. The model gets the full list and must
                    // come to the same result. An empty list clears the conditions.
                    byType.insert(f.type, f);
                }
                filters.conditions.insert(view, byType);
                model.updateOrderFilteringSlot(view, QVariant::fromValue(list));
            } else {
                QList<OrderFilterType> list;
                QSet<int> groups;
                // Each of the nine groups is chosen with a chance of one in four. The new set
                // replaces the old one whole, so an empty draw lifts the status filter.
                for (int g = 1; g <= 9; ++g)
                    if (gen.pick(4) == 0) {
                        list.append(OrderFilterType(g));
                        groups.insert(g);
                    }
                filters.hiddenGroups.insert(view, groups);
                model.updateOrderFilteringSlot(view, QVariant::fromValue(list));
            }
            what = "filter " + view;
            // Must follow the change to filters, since the views are filled anew under it. Both
            // grids are rebuilt because the model has a single filter slot for orders and trades.
            refOrders.createView(view, orderTable);
            refTrades.createView(view, transTable);
        } else if (op < 78) {
            const QString view = views[gen.pick(3)];
            what = "delete " + view;
            if (trades) {
                model.deleteTransDataSlot(view);
                refTrades.removeView(view);
            } else {
                model.deleteOrderDataSlot(view);
                refOrders.removeView(view);
            }
            // Only the account conditions go with the view; its hidden status groups stay and
            // apply again when the view comes back.
            filters.conditions.remove(view);
        } else {
            const QString view = views[gen.pick(3)];
            // Starts between -3 and 36 and spans up to 25 rows, so pages reach before the first
            // row and past the last one.
            const int first = gen.pick(40) - 3;
            const int last = first + gen.pick(25);
            what = QStringLiteral("page %1 %2 %3").arg(view).arg(first).arg(last);
            // Drops earlier answers, so that finding the view in the map later proves this query
            // sent a page.
            hub.orderPages.remove(view);
            hub.transPages.remove(view);
            int n = 0;
            bool ok = false;
            if (trades) {
                model.queryTransDataSlot(view, first, last);
                // The model creates an unknown view when it is queried; the reference has to be
                // told to, from the same table.
                if (!refTrades.hasView(view))
                    refTrades.createView(view, transTable);
                QMap<int, STGridTransData> want;
                // When this returns false, the hub must have received no page at all, yet the
                // total is still expected.
                ok = refTrades.page(view, first, last, n, want);
                ASSERT_EQ(n, hub.totals.value("t" + view, -1)) << what.toStdString();
                ASSERT_EQ(ok, hub.transPages.contains(view)) << what.toStdString();
                ASSERT_EQ(describePage(want), describePage(hub.transPages.value(view)))
                    << "seed " << seed << " step " << step << " " << what.toStdString();
            } else {
                model.queryOmsOrderDataSlot(view, first, last);
                if (!refOrders.hasView(view))
                    refOrders.createView(view, orderTable);
                QMap<int, STGridOrderData> want;
                ok = refOrders.page(view, first, last, n, want);
                ASSERT_EQ(n, hub.totals.value("o" + view, -1)) << what.toStdString();
                ASSERT_EQ(ok, hub.orderPages.contains(view)) << what.toStdString();
                ASSERT_EQ(describePage(want), describePage(hub.orderPages.value(view)))
                    << "seed " << seed << " step " << step << " " << what.toStdString();
            }
        }
        // Runs after page queries too, because their late formatting may change texts that rows
        // are sorted by.
        check(step, what);
        // A failed ASSERT inside the check lambda leaves only the lambda, so the loop has to stop
        // itself here.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace

TEST(OrderGridConversionDifferential, OrderRowsOfTheModelEqualTheReference)
{
    const QList<int> columns = {0, 1, 4, 5, 8, 9, 10, 11, 12, 14, 15, 3, 99};
    // Every seed starts with new grids. The fatal failure flag belongs to the whole test, so once
    // one seed has failed, the runs after it end by their first step.
    for (quint32 seed : {11u, 12u, 2026u})
        runSequence(seed, false, columns, 800);
}

TEST(OrderGridConversionDifferential, TradeRowsOfTheModelEqualTheReference)
{
    // Trades are sorted by their own column numbers, so this list is separate from the one for
    // orders.
    const QList<int> columns = {0, 1, 4, 5, 7, 8, 2, 99};
    for (quint32 seed : {21u, 22u})
        runSequence(seed, true, columns, 800);
}
