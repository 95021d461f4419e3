// The open/close model against the reference model of the matching rules on
// random days: trades pushed (new, repeated, of book-trade orders, of unknown
// orders, of other accounts, in and out of time order), positions and beginning-of-day
// tables replaced, filter changes, rebuilds and pages. Records, positions
// and pages must be equal after every step.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "OpenAndColsePosition.h"
#include "OpenCloseReference.h"
#include "SecurityBaseInfoManage.h"

using UIShowStruct::STOrderData;

namespace {

// Compares the text fields and the cached-position flag only. A difference in the raw side,
// quantities or prices fails a step only once it reaches one of these texts.
QString describe(const ClosePositionInfo& r)
{
    return QStringList{r.account,       r.symbol,        r.tradeNo, r.directionText, r.quantityText,
                       r.openPriceText, r.closePriceText, r.pnlText, r.currency,      r.closeTimeText,
                       QString::number(r.hasPosition)}
        .join(' ');
}

QStringList describeAll(const QVector<ClosePositionInfo>& records)
{
    QStringList out;
    for (const auto& r : records)
        out << describe(r);
    return out;
}

// Each row keeps its index, so the right rows under wrong row numbers still count as a difference.
QStringList describePage(const QMap<int, ClosePositionInfo>& rows)
{
    QStringList out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        out << QString::number(it.key()) + ":" + describe(it.value());
    return out;
}

// The one set of tables both models read in place. An edit is visible to both at once, and a day
// must outlive them.
struct Day
{
    ThatDayTable orders;
    ThatDayTable trades;
    OpenAndColsePosition::PositionTable positions;
    openclose::ReferenceModel::BodTable bod;
    // Has to rise with each change to bod: the reference compares this number, not the table's
    // contents, to decide on a new start.
    int bodVersion = 0;
};

// The seed fixes the whole sequence of draws, so a failure repeats from the seed and step in its
// message. Adding or moving a pick changes everything drawn after it.
void runDay(quint32 seed, int steps)
{
    SecurityBaseInfoManage::instance()->clear();
    // UNK gets no entry, so its closing records keep an empty profit text. Closing 2 with a gain
    // of 10 gives 1000.00 on HSI and 200.00 on MHI.
    for (const auto& [symbol, multiplier] : {std::pair<const char*, double>{"HSI", 50}, {"MHI", 10}}) {
        market_quote::SecurityInfo info;
        info.symbol = symbol;
        info.contract_multiplier = multiplier;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    }
    QRandomGenerator rng(seed);
    auto pick = [&rng](int n) { return int(rng.bounded(n)); };
    const QStringList accounts = {"A", "B"};
    const QStringList symbols = {"HSI", "MHI", "UNK"};

    Day day;
    for (const QString& account : accounts)
        for (int i = 0; i < 20; ++i) {
            STOrderData o;
            o.kind = 1;
            o.account = account;
            o.orderNo = QStringLiteral("O%1").arg(i);
            // Status 5 bars a trade only together with the book flag on the next line, so both are
            // drawn independently.
            o.status = pick(4) == 0 ? 5 : 4;
            o.instruction = pick(8) == 0 ? 0x4000000 : 0;
            // Two of the five values, 1 and 5, keep an order's trades out of matching.
            o.instruction2 = QList<uint32_t>{0, 0, 0, 1, 5}[pick(5)];
            day.orders[account].append(o);
        }

    OpenAndColsePosition::Sources sources;
    sources.trades = [&day]() -> const ThatDayTable& { return day.trades; };
    sources.positions = [&day]() -> const OpenAndColsePosition::PositionTable& { return day.positions; };
    // The pointer leads into day.bod and holds only until that table is next edited, which happens
    // between model calls.
    sources.bod = [&day](const QString& a, const QString& s) -> const STPositionItem* {
        auto it = day.bod.constFind(a);
        return it != day.bod.cend() && it->contains(s) ? &it->find(s).value() : nullptr;
    };
    // Separates an account without any orders from a missing order: O20 on account A returns false
    // with known set to true.
    sources.order = [&day](const QString& a, const QString& no, STOrderData& out, bool& known) {
        known = day.orders.contains(a);
        for (const auto& o : day.orders.value(a))
            if (o.orderNo == no) {
                out = o;
                return true;
            }
        return false;
    };
    sources.bodVersion = [&day]() { return day.bodVersion; };
    PositionFilter filter;
    filter.account = "A";
    OpenAndColsePosition ours(filter, sources);
    openclose::ReferenceModel reference(filter, {&day.orders, &day.trades, &day.positions, &day.bod, &day.bodVersion});

    const QDateTime base(QDate(2026, 12, 14), QTime(10, 0, 0));
    int serial = 0;
    for (int step = 0; step < steps; ++step) {
        const int op = pick(100);
        QString what;
        if (op < 50) {
            STOrderData t;
            // The emptiness test also protects the pick below, which needs a range above zero. A
            // repeat is pushed again but not stored twice.
            const bool again = pick(8) == 0 && !day.trades.value("A").isEmpty();
            if (again) {
                t = day.trades["A"][pick(int(day.trades["A"].size()))];
            } else {
                t.kind = 2;
                t.account = pick(5) == 0 ? "B" : "A";
                t.orderNo = QStringLiteral("O%1").arg(pick(22));  // O20, O21 are unknown
                // Padding to four digits makes text order follow creation order, which settles
                // trades of equal time; unpadded, T10 would sort before T9.
                t.tradeNo = QStringLiteral("T%1").arg(serial++, 4, 10, QLatin1Char('0'));
                t.symbol = symbols[pick(3)];
                // Direction 2 is neither buy nor sell: the reference creates the position entry
                // but leaves its quantity alone.
                t.direction = pick(7) == 0 ? 2 : pick(2);
                t.filledQty = pick(6) == 0 ? 0.5 : 1 + pick(5);
                t.avgPrice = 90 + pick(40) / 2.0;
                // Only 40 distinct seconds for some 300 trades, so equal times and late arrivals
                // are common.
                t.createdTime = base.addSecs(pick(40));
                // Stored before the push, so that later replays find it.
                day.trades[t.account].append(t);
            }
            what = "trade " + t.tradeNo;
            ours.updateTranOrder(t);
            reference.updateTranOrder(t);
        } else if (op < 60) {
            // Neither model is told of this edit. The reference notices it at the next page if the
            // number of positions changed; a replaced value waits for another cause to replay.
            const QString account = accounts[pick(2)];
            const QString symbol = symbols[pick(3)];
            what = "position " + account + symbol;
            if (pick(4) == 0) {
                day.positions[account].remove(symbol);
            } else {
                STPushAccountPosition p;
                p.strAccount = account;
                p.strSymbol = symbol;
                // Long 5, short 2, bought 1 and sold 2 today give a start of (5 - 2) - (1 - 2) =
                // 4.
                p.dQuantity = pick(6);
                p.dShortQuantity = pick(3);
                p.dTodayBuyQty = pick(3);
                p.dTodaySellQty = pick(3);
                p.strCurrency = pick(2) ? "HKD" : "USD";
                day.positions[account][symbol] = p;
            }
        } else if (op < 68) {
            STPositionItem b;
            b.dAvgPrice = 95 + pick(10);
            day.bod[accounts[pick(2)]][symbols[pick(3)]] = b;
            ++day.bodVersion;
            what = "bod";
        } else if (op < 72) {
            // C has neither orders nor trades, so its record list must come out empty.
            filter.account = QStringList{"A", "B", "C"}[pick(3)];
            what = "filter " + filter.account;
            ours.setFilter(filter);
            reference.setFilter(filter);
        } else if (op < 76) {
            what = "rebuild";
            ours.rebuildPositionInfo();
            reference.rebuildPositionInfo();
        } else {
            // Small ranges that include a count of zero and starts beyond the last record.
            const uint begin = uint(pick(12));
            const uint count = uint(pick(10));
            what = QStringLiteral("page %1 %2").arg(begin).arg(count);
            QMap<int, ClosePositionInfo> got, want;
            // Unequal initial values, so two counts left unwritten cannot pass as equal.
            uint n1 = 99, n2 = 98;
            ours.getPosition(begin, count, got, n1);
            reference.getPosition(begin, count, want, n2);
            ASSERT_EQ(n2, n1) << "seed " << seed << " step " << step;
            ASSERT_EQ(describePage(want), describePage(got)) << "seed " << seed << " step " << step;
        }
        // Reading the records starts no replay in the reference, so after a table edit the old
        // records must still stand until something triggers one.
        ASSERT_EQ(describeAll(reference.records()), describeAll(ours.records()))
            << "seed " << seed << " step " << step << " after " << what.toStdString();
        for (const QString& account : {"A", "B", "C"})
            for (const QString& symbol : symbols) {
                OpenAndColsePosition::SymbolPosition p1;
                openclose::ReferenceModel::SymbolPosition p2;
                const bool has1 = ours.position(account, symbol, p1);
                ASSERT_EQ(reference.position(account, symbol, p2), has1) << "seed " << seed << " step " << step;
                if (has1) {
                    // Exact equality, without tolerance: even a reordered average calculation that
                    // rounds differently can fail here.
                    ASSERT_EQ(p2.netQuantity, p1.netQuantity) << "seed " << seed << " step " << step;
                    ASSERT_EQ(p2.avgPrice, p1.avgPrice) << "seed " << seed << " step " << step;
                }
            }
    }
}

} // namespace

TEST(OpenCloseDifferential, RecordsPositionsAndPagesEqualTheReference)
{
    // A failed ASSERT leaves only runDay, so the remaining seeds still run.
    for (quint32 seed : {1u, 7u, 31u, 2026u})
        runDay(seed, 600);
}
