// Open/close matching, ours against the plain reference model in the same
// run: a replay of 1k, 10k and 50k trades, and pushed trades into the close
// records those replays leave (mean and worst of a series of pushes, each
// closing quantity).
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "OpenAndColsePosition.h"
#include "OpenCloseReference.h"
#include "SecurityBaseInfoManage.h"

using UIShowStruct::STOrderData;
using Clock = std::chrono::steady_clock;

namespace {

// The trading data one model reads. The callbacks from sources() and the pointers given to the
// reference model lead back into this object, so it must outlive its model and must not be moved.
struct Book
{
    ThatDayTable orders;
    ThatDayTable trades;
    OpenAndColsePosition::PositionTable positions;
    openclose::ReferenceModel::BodTable bod;
    int bodVersion = 0;
    // The centre's index by order number, which our model reads through.
    QHash<QString, int> orderIndex;
    QDateTime base{QDate(2026, 12, 14), QTime(9, 30, 0)};

    void addOrder(const QString& no)
    {
        STOrderData o;
        o.kind = 1;
        o.account = "A";
        o.orderNo = no;
        o.status = 4;
        // The index is taken before the append, when the size of the list is still the position
        // the new order will get: 0 for the first one.
        orderIndex.insert(no, int(orders["A"].size()));
        orders["A"].append(o);
    }
    // Derives the whole trade from i. For i = 25: trade number T0000025, symbol S5, quantity 2,
    // price 104, six seconds after base. The zero padding makes the text order of trade numbers
    // match their numeric order up to seven digits.
    STOrderData trade(int i, int side) const
    {
        STOrderData t;
        t.kind = 2;
        t.account = "A";
        t.orderNo = QString::number(i);
        t.tradeNo = QStringLiteral("T%1").arg(i, 7, 10, QLatin1Char('0'));
        t.symbol = QStringLiteral("S%1").arg(i % 20);
        t.direction = side;
        t.filledQty = 1 + i % 3;
        t.avgPrice = 100 + i % 7;
        t.createdTime = base.addSecs(i / 4);
        return t;
    }
    // The side flips after every 20 trades, one round of the symbols, so the trades of one symbol
    // alternate: S0 gets trade 0 on side 0, trade 20 on side 1 and trade 40 on side 0. Only S0
    // also has a position record.
    explicit Book(int n)
    {
        for (int i = 0; i < n; ++i) {
            addOrder(QString::number(i));
            trades["A"].append(trade(i, (i / 20) % 2));
        }
        STPushAccountPosition p;
        p.strAccount = "A";
        p.strSymbol = "S0";
        p.dQuantity = 10;
        positions["A"]["S0"] = p;
    }
    OpenAndColsePosition::Sources sources()
    {
        OpenAndColsePosition::Sources s;
        s.trades = [this]() -> const ThatDayTable& { return trades; };
        s.positions = [this]() -> const OpenAndColsePosition::PositionTable& { return positions; };
        // No symbol has an item here, which matches the empty bod table that the reference model
        // is given.
        s.bod = [](const QString&, const QString&) -> const STPositionItem* { return nullptr; };
        // Reports two things: `known` says whether the account has any orders, the return value
        // whether this order was found. A known account with an unknown number gives true and
        // false, and `out` is left untouched.
        s.order = [this](const QString& a, const QString& no, STOrderData& out, bool& known) {
            known = orders.contains(a);
            auto it = orderIndex.constFind(no);
            if (!known || it == orderIndex.cend())
                return false;
            out = orders[a][it.value()];
            return true;
        };
        s.bodVersion = [this] { return bodVersion; };
        return s;
    }
};

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct PushFigures
{
    double meanUs = 0;
    double worstUs = 0;
};

// count pushed trades, each closing what the one before opened.
template <class Model>
PushFigures pushSeries(Book& book, Model& model, int n, int first, int count)
{
    PushFigures f;
    double total = 0;
    for (int k = 0; k < count; ++k) {
        // Numbering goes on where the replay stopped, so no pushed order or trade repeats an
        // earlier number.
        const int i = n + first + k;
        book.addOrder(QString::number(i));
        STOrderData t = book.trade(i, k % 2);
        // Replaces the time from trade(), which moves on once in four trades, with one second per
        // push. For n = 1000 the replay ends at 249 s and the pushes come at 250, 251 and so on,
        // so each is later than everything before it.
        t.createdTime = book.base.addSecs(n / 4 + k);
        // The order and the trade are in the book before the model is told, since the models read
        // the book themselves. This bookkeeping stays outside the timed call.
        book.trades["A"].append(t);
        const auto t0 = Clock::now();
        model.updateTranOrder(t);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        total += us;
        f.worstUs = std::max(f.worstUs, us);
    }
    f.meanUs = total / count;
    return f;
}

} // namespace

void runOpenCloseBench()
{
    // Registers the 20 symbols that trade() produces through i % 20. This comes before the first
    // replay, so both models work with the same multiplier of 10.
    for (int k = 0; k < 20; ++k) {
        market_quote::SecurityInfo info;
        info.symbol = QStringLiteral("S%1").arg(k);
        info.contract_multiplier = 10;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    }
    std::printf("%-7s | %-22s | %-9s | %-8s | %-26s | %-26s | %s\n", "trades", "replay ours / ref ms", "ratio",
                "records", "push ours mean/worst us", "push ref mean/worst us", "push ratio");
    for (int n : {1000, 10000, 50000}) {
        PositionFilter filter;
        filter.account = "A";
        // Each model has a book of its own because the push series appends to it; in a shared book
        // the second model would also meet the trades pushed for the first.
        Book ourBook(n);
        OpenAndColsePosition ours(filter, ourBook.sources());
        Book refBook(n);
        openclose::ReferenceModel reference(
            filter, {&refBook.orders, &refBook.trades, &refBook.positions, &refBook.bod, &refBook.bodVersion});

        // Filled by both models in turn and cleared in between, so the second starts with an empty
        // map like the first.
        QMap<int, ClosePositionInfo> rows;
        uint records = 0;
        auto t0 = Clock::now();
        ours.getPosition(0, 20, rows, records);
        const double oursMs = msSince(t0);
        rows.clear();
        uint refRecords = 0;
        t0 = Clock::now();
        reference.getPosition(0, 20, rows, refRecords);
        const double refMs = msSince(t0);

        // Equal records after the replay, then pushes (ours over a longer
        // series: its first push may grow the record vector).
        const bool same = records == refRecords && ours.records().size() == reference.records().size();
        // `same` is settled before this point because the two series differ in length, 2000 pushes
        // here against 200 or 20, and the record counts need not agree afterwards. It compares the
        // numbers of records, not their contents, and a difference marks the printed row without
        // stopping the run.
        const PushFigures oursPush = pushSeries(ourBook, ours, n, 0, 2000);
        const PushFigures refPush = pushSeries(refBook, reference, n, 0, n >= 50000 ? 20 : 200);
        std::printf("%-7d | %9.1f / %-10.1f | %8.0fx | %8u | %10.2f / %-13.2f | %10.1f / %-13.1f | %.0fx%s\n", n,
                    oursMs, refMs, refMs / oursMs, records, oursPush.meanUs, oursPush.worstUs, refPush.meanUs,
                    refPush.worstUs, refPush.meanUs / oursPush.meanUs,
                    same ? "" : "  (records differ!)");
        std::fflush(stdout);
    }
}
