// Trade-ticker models of the ticker views, driven by messages 26 to 30 on
// channel 3 with history answers and live ticks handed in as the centre does.
#include <gtest/gtest.h>

#include "BusRequests.h"
#include "LogCapture.h"
#include "QuotationModel.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelsATestSupport.h"
#include "UiData.h"

using namespace quotemodelstest;

namespace {

const QString kSym = QStringLiteral("HSIZ6");

struct TickerRig
{
    // Declared before the model, whose ticker models unsubscribe as it ends.
    QList<queryHisTickRequest> queries;
    QStringList subs, unsubs;
    qint64 nowMs = 0;
    SnapshotProvider provider;
    Quotation::CQuotationModel model{&provider};
    ChannelAnswers out{QuotationChannel};

    TickerRig()
    {
        QObject::connect(CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel),
                         &CInnerMessage::inIMsgSignal, &model, &CInnerMessage::onIMsgSlot);
        Quotation::TickServices s;
        s.queryHisTick = [this](const QString&, const queryHisTickRequest& r) { queries.append(r); };
        s.subRealTicker = [this](const QString& sym) { subs.append(sym); };
        s.unsubRealTicker = [this](const QString& sym) { unsubs.append(sym); };
        s.clock = [this] { return nowMs; };
        model.setTickServices(s);
    }
    void post(const IMsgPtr& m)
    {
        emit CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel)->inIMsgSignal(m);
    }
    void create(int kind, const QString& view = QStringLiteral("t1"))
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_CreateTradeTickerModel_In>();
        m->msgType = IMsg_Quotetion_CreateTradeTickerModel;
        m->viewId = view;
        m->tickerMode = kind;
        post(m);
    }
    void viewMsg(int type, const QString& symbol = {}, const QString& view = QStringLiteral("t1"))
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_In>();
        m->msgType = type;
        m->viewId = view;
        m->symbol = symbol;
        post(m);
    }
    void stop(bool on)
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In>();
        m->msgType = IMsg_Quotetion_SetTradeTickerStopUpdate;
        m->viewId = QStringLiteral("t1");
        m->stopUpdate = on ? 1 : 0;
        post(m);
    }
    // Sequence numbers of the rows answered, or empty without an answer.
    QList<qint64> rows(int position, int count, int* first = nullptr, int* last = nullptr)
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
        m->msgType = IMsg_Quotetion_QueryTradeTickerData;
        m->viewId = QStringLiteral("t1");
        m->symbol = kSym;
        m->tickOffset = position;
        m->tickCount = count;
        const int before = out.answers.size();
        post(m);
        QList<qint64> seqs;
        if (out.answers.size() == before)
            return seqs;
        auto a = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(out.answers.last());
        for (const auto& r : a->rows)
            seqs.append(r.seq);
        if (first)
            *first = a->firstRow;
        if (last)
            *last = a->lastRow;
        return seqs;
    }
    static market_quote::TradeTickerItem tick(qint64 seq, double price = 100)
    {
        market_quote::TradeTickerItem t;
        t.symbol = kSym;
        t.sequence = seq;
        t.price = price;
        t.volume = 1;
        t.tradeSide = 2;
        // A trade a second: the feed's and the history's trades are told
        // apart by their times as well.
        const qint64 second = seq % 86400;
        t.timeText = QStringLiteral("%1:%2:%3")
                         .arg(second / 3600, 2, 10, QLatin1Char('0'))
                         .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(second % 60, 2, 10, QLatin1Char('0'));
        return t;
    }
    void live(int kind, qint64 seq)
    {
        if (kind == 1)
            model.distributeZmqTicker(tick(seq));
        else
            model.distributeTicker(tick(seq));
    }
    void history(qint64 from, qint64 to, const QString& symbol = kSym)
    {
        QList<market_quote::TradeTickerItem> list;
        for (qint64 s = to; s >= from; --s) {
            market_quote::TradeTickerItem t = tick(s);
            t.symbol = symbol;
            list.append(t);
        }
        model.updateHistoryTick(QStringLiteral("t1"), symbol, list);
    }
};

QList<qint64> range(qint64 from, qint64 downTo)
{
    QList<qint64> r;
    for (qint64 s = from; s >= downTo; --s)
        r.append(s);
    return r;
}

} // namespace

TEST(TradeTickerModel, WindowsOverHistoryAndLiveTicks)
{
    ViewParams params{{11, 0}};
    const qint64 big = (qint64(1) << 31) + 100; // numbers above 2^31
    for (int kind : {0, 1}) {
        for (qint64 base : {qint64(0), big}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " base " << base);
            addSecurity(security(kSym, QStringLiteral("HKFE")));
            TickerRig rig;
            EXPECT_TRUE(rig.rows(0, 5).isEmpty()); // no model yet: no answer
            rig.create(kind);
            rig.create(1 - kind); // a second create keeps the first model and its kind
            rig.viewMsg(IMsg_Quotetion_ChangeTradeTickerSymbol, kSym);
            ASSERT_EQ(rig.queries.size(), 1);
            EXPECT_EQ(rig.queries.at(0).dataSize, 500);
            EXPECT_EQ(rig.subs, (kind == 1 ? QStringList{kSym} : QStringList{}));
            EXPECT_TRUE(rig.rows(0, 50).isEmpty());
            EXPECT_EQ(rig.queries.size(), 1); // waiting: nothing more
            rig.nowMs += 5001;
            rig.rows(0, 50);
            EXPECT_EQ(rig.queries.size(), 2); // an unanswered query stops blocking after 5 s

            rig.history(base + 501, base + 600);
            for (qint64 s = base + 601; s <= base + 610; ++s)
                rig.live(kind, s);
            rig.live(kind, base + 605); // a repeated number is dropped
            int first = -1, last = -1;
            EXPECT_EQ(rig.rows(0, 5, &first, &last), range(base + 610, base + 606));
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, 4);
            EXPECT_EQ(rig.rows(8, 5), (QList<qint64>{base + 602, base + 601, base + 600, base + 599, base + 598}));
            EXPECT_EQ(rig.queries.size(), 2);

            // Paging back below the oldest history asks for the older page.
            rig.rows(100, 20);
            ASSERT_EQ(rig.queries.size(), 3);
            EXPECT_EQ(qint64(rig.queries.last().beginSeq), qMin<qint64>(base + 1, INT_MAX));
            EXPECT_EQ(qint64(rig.queries.last().endSeq), qMin<qint64>(base + 501, INT_MAX));
            EXPECT_EQ(rig.queries.last().dataSize, 0);
            rig.history(base + 1, base + 500);
            rig.rows(600, 20);
            EXPECT_EQ(rig.queries.size(), base == 0 ? 3 : 4); // from 1 nothing older exists

            // The freeze keeps position 0 while live ticks arrive; release shows them.
            rig.stop(true);
            rig.live(kind, base + 611);
            EXPECT_EQ(rig.rows(0, 2), range(base + 610, base + 609));
            rig.stop(false);
            EXPECT_EQ(rig.rows(0, 2), range(base + 611, base + 610));

            // The first row is highlighted once, then plain.
            rig.live(kind, base + 612);
            rig.rows(0, 1);
            auto a = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(rig.out.answers.last());
            EXPECT_EQ(a->rows.first().background1, UiData::instance()->getThemeColor(1));
            rig.rows(0, 1);
            a = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(rig.out.answers.last());
            EXPECT_EQ(a->rows.first().background1, UiData::instance()->getThemeColor(0));

            // Removing the model unsubscribes its symbol, whatever its kind.
            rig.viewMsg(IMsg_Quotetion_RemoveTradeTickerModel);
            EXPECT_EQ(rig.unsubs.last(), kSym);
            EXPECT_TRUE(rig.model.getTradeTickerSymbols().isEmpty());
            SecurityBaseInfoManage::instance()->clear();
        }
    }
}

// A view without a symbol yet (a column before its first symbol) asks the
// tick service nothing: neither its rows, nor a symbol cleared, nor a tick
// query of the history dialog's kind.
TEST(TradeTickerModel, AViewWithoutASymbolAsksNoHistory)
{
    ViewParams params{{11, 0}};
    addSecurity(security(kSym, QStringLiteral("HKFE")));
    for (int kind : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        TickerRig rig;
        rig.create(kind);
        const auto rowsOf = [&rig](const QString& symbol) {
            auto m = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
            m->msgType = IMsg_Quotetion_QueryTradeTickerData;
            m->viewId = QStringLiteral("t1");
            m->symbol = symbol;
            m->tickCount = 50;
            rig.post(m);
        };
        rowsOf(QString());
        rig.nowMs += 5001;
        rowsOf(QString());
        EXPECT_TRUE(rig.queries.isEmpty());
        rig.viewMsg(IMsg_Quotetion_ChangeTradeTickerSymbol, kSym);
        ASSERT_EQ(rig.queries.size(), 1);
        EXPECT_EQ(rig.queries.at(0).symbol, kSym);
        rig.viewMsg(IMsg_Quotetion_ChangeTradeTickerSymbol, QString());
        rig.nowMs += 5001;
        rowsOf(QString());
        EXPECT_EQ(rig.queries.size(), 1);

        auto tick = std::make_shared<ST_IMsg_Quotetion_QueryTick>();
        tick->msgType = IMsg_Quotetion_QueryTick;
        tick->viewId = QStringLiteral("d1");
        rig.post(tick);
        EXPECT_EQ(rig.queries.size(), 1);
        tick = std::make_shared<ST_IMsg_Quotetion_QueryTick>(*tick);
        tick->symbol = kSym;
        rig.post(tick);
        EXPECT_EQ(rig.queries.size(), 2);
    }
}

TEST(TradeTickerModel, LiveNumberingResetsAndOrderErrors)
{
    ViewParams params{{11, 0}};
    addSecurity(security(kSym, QStringLiteral("HKFE")));
    LogCapture log;
    TickerRig rig;
    rig.create(1);
    rig.viewMsg(IMsg_Quotetion_ChangeTradeTickerSymbol, kSym);
    rig.history(1, 100);
    rig.live(1, 100); // not above the history: dropped
    rig.live(1, 102);
    rig.live(1, 101); // out of order: kept, logged
    EXPECT_EQ(rig.rows(0, 3), (QList<qint64>{102, 101, 100}));
    // below both the last and the first live number: two lines
    EXPECT_EQ(log.count(QStringLiteral("[TradeTickerModel] get zmq ticker seq error."), "session"), 2);
    // A history tick newer than the newest live tick is dropped and logged at Info.
    rig.history(103, 103);
    EXPECT_EQ(log.count(QStringLiteral("[TradeTickerModel] get zmq ticker seq error."), "session"), 3);
    // A live tick numbered 1 empties the model before it is stored.
    const int queries = rig.queries.size();
    rig.live(1, 1);
    EXPECT_EQ(rig.rows(0, 5), (QList<qint64>{1}));
    EXPECT_EQ(rig.queries.size(), queries + 1); // the history is asked for again
    // A quote change resets the models; the symbols of open tickers stay listed.
    rig.model.resetTradeTickers();
    EXPECT_EQ(rig.model.getTradeTickerSymbols(), QStringList{kSym});
    // Rows of another symbol are not answered.
    auto m = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
    m->msgType = IMsg_Quotetion_QueryTradeTickerData;
    m->viewId = QStringLiteral("t1");
    m->symbol = QStringLiteral("OTHER");
    const int before = rig.out.answers.size();
    rig.post(m);
    EXPECT_EQ(rig.out.answers.size(), before);
}

// A line that stands for trades merged when the feed came faster than the
// terminal took it in is marked where the type letter goes (the column is
// as wide as "00:00:00 U") and carries the count for its tool tip; other
// lines are as the source sent them.
TEST(TradeTickerModel, ALineOfMergedTradesIsMarkedAndCarriesItsCount)
{
    const struct
    {
        int merged;
        char tickType;
        const char* time;
    } cases[] = {
        {0, 0, "10:00:01"},
        {0, 'U', "10:00:01 U"},
        {2, 0, "10:00:01 *"},
        {4, 'U', "10:00:01 *"},
    };
    const Quotation::TickerRowContext context(kSym, nullptr);
    for (const auto& c : cases) {
        market_quote::TradeTickerItem t = TickerRig::tick(7);
        t.timeText = QStringLiteral("10:00:01");
        t.merged = c.merged;
        t.tickType = c.tickType;
        const Quotation::TradeTickerItem row = Quotation::makeTickerRow(context, t, 0);
        EXPECT_EQ(row.time, QString::fromUtf8(c.time)) << c.merged;
        EXPECT_EQ(row.merged, c.merged);
    }
}

// The quote feed's trades carry the program's numbers (from 1000000), the
// history's the service's (the second of the day + 1): they meet by what
// both tell of a trade, its time, price and size. Whichever comes first,
// each trade shows once and in order; a trade of the history's last second
// that the history does not hold (another price) stays; and after the
// feed's reconnect the history is asked again and fills the outage.
TEST(TradeTickerModel, FeedTradesMeetTheHistoryByTheirTrades)
{
    ViewParams params{{11, 0}};
    addSecurity(security(kSym, QStringLiteral("HKFE")));
    // A trade a second at 10:00:00 + n (service number 36001 + n), its price by n.
    const auto trade = [](int n, double price = 0) {
        market_quote::TradeTickerItem t = TickerRig::tick(36001 + n, price > 0 ? price : 24000 + n % 7);
        t.timeText = QStringLiteral("10:%1:%2").arg(n / 60, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'));
        return t;
    };
    const struct
    {
        const char* name;
        int historyTo;      // the history answer's newest trade
        int liveFrom;       // the feed's first trade
        bool liveFirst;     // the feed's trades come before the answer
        double extraPrice;  // a second trade in the history's last second, live only
        QStringList top;    // the newest rows' times
    } cases[] = {
        {"the answer ends in the second of the first live trade", 20, 20, false, 0,
         {"10:00:23", "10:00:22", "10:00:21", "10:00:20", "10:00:19"}},
        {"the same, the live trades first", 20, 20, true, 0,
         {"10:00:23", "10:00:22", "10:00:21", "10:00:20", "10:00:19"}},
        {"live trades older than the answer's end", 20, 17, true, 0,
         {"10:00:23", "10:00:22", "10:00:21", "10:00:20", "10:00:19"}},
        {"no overlap", 20, 21, false, 0, {"10:00:23", "10:00:22", "10:00:21", "10:00:20", "10:00:19"}},
        {"another trade of the last second stays", 20, 20, false, 99999,
         {"10:00:23", "10:00:22", "10:00:21", "10:00:20", "10:00:20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TickerRig rig;
        rig.create(0);
        rig.viewMsg(IMsg_Quotetion_ChangeTradeTickerSymbol, kSym);
        qint64 liveSeq = 1000000;
        const auto live = [&](const market_quote::TradeTickerItem& t) {
            market_quote::TradeTickerItem l = t;
            l.sequence = liveSeq++;
            rig.model.distributeTicker(l);
        };
        const auto answer = [&](int from, int to) {
            QList<market_quote::TradeTickerItem> list;
            for (int n = from; n <= to; ++n)
                list.append(trade(n));
            rig.model.updateHistoryTick(QStringLiteral("t1"), kSym, list);
        };
        const auto feed = [&](int from, int to) {
            for (int n = from; n <= to; ++n) {
                live(trade(n));
                if (n == c.historyTo && c.extraPrice > 0)
                    live(trade(n, c.extraPrice));
            }
        };
        if (c.liveFirst) {
            feed(c.liveFrom, c.historyTo);
            answer(0, c.historyTo);
            feed(c.historyTo + 1, 23);
        } else {
            answer(0, c.historyTo);
            feed(c.liveFrom, 23);
        }
        const auto times = [&](int count) {
            QStringList out;
            auto m = std::make_shared<ST_IMsg_Quotetion_QueryTradeTickerData_In>();
            m->msgType = IMsg_Quotetion_QueryTradeTickerData;
            m->viewId = QStringLiteral("t1");
            m->symbol = kSym;
            m->tickOffset = 0;
            m->tickCount = count;
            const int before = rig.out.answers.size();
            rig.post(m);
            if (rig.out.answers.size() > before)
                for (const auto& r : imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(rig.out.answers.last())->rows)
                    out.append(r.time);
            return out;
        };
        EXPECT_EQ(times(5), c.top);
        // The whole run: every second once (the extra trade aside).
        const QStringList all = times(30);
        EXPECT_EQ(all.size(), 24 + (c.extraPrice > 0 ? 1 : 0));
        EXPECT_EQ(all.last(), QStringLiteral("10:00:00"));

        // The feed away for 10:00:24 to :28, back at :29: the history is asked
        // again and holds the outage.
        // Paging back asked the older trades: the newest are asked once
        // that answer is in.
        const int asked = rig.queries.size();
        rig.model.refreshTradeTickers();
        EXPECT_EQ(rig.queries.size(), asked);
        rig.model.updateHistoryTick(QStringLiteral("t1"), kSym, {});
        ASSERT_EQ(rig.queries.size(), asked + 1);
        EXPECT_EQ(rig.queries.last().dataSize, 500);
        live(trade(29));
        answer(0, 29);
        live(trade(30));
        EXPECT_EQ(times(8), (QStringList{"10:00:30", "10:00:29", "10:00:28", "10:00:27", "10:00:26", "10:00:25",
                                         "10:00:24", "10:00:23"}));
    }
}
