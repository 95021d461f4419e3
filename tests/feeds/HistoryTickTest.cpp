// The history-tick session against the sandbox history ticker on 127.0.0.1,
// through the tick facade.
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include "FeedsTestSupport.h"
#include "QueryTickSession.h"
#include "SandboxHistoryTicker.h"
#include "TestSupport.h"
#include "TickDataSession.h"

using sandbox::SandboxHistoryTicker;
using sandbox::SandboxTick;
using testsupport::waitUntil;

namespace {

// Asks for the newest ticks by count. The sequence bounds are left alone and go out as 0, as the
// "send query" log line checked further down shows.
queryHisTickRequest latest(const QString& symbol, int size = 500)
{
    queryHisTickRequest r;
    r.symbol = symbol;
    r.dataSize = size;
    return r;
}

// Asks for a span of sequence numbers, both ends included: 200 to 210 gives 11 ticks. The size is
// left at its default.
queryHisTickRequest range(const QString& symbol, int begin, int end)
{
    queryHisTickRequest r;
    r.symbol = symbol;
    r.beginSeq = begin;
    r.endSeq = end;
    return r;
}

SandboxTick tickOf(int seq, double price = 100.0)
{
    SandboxTick t;
    t.seq = seq;
    t.price = price;
    t.volume = 1;
    t.strTime = "10:00:00";
    return t;
}

// Both ends are included, and the price follows the sequence, so tick 4 costs 104. A first above
// last gives an empty book.
std::vector<SandboxTick> bookOf(int first, int last)
{
    std::vector<SandboxTick> book;
    for (int seq = first; seq <= last; ++seq)
        book.push_back(tickOf(seq, 100.0 + seq));
    return book;
}

// Keeps the order of the answer, so a comparison with the result also checks the order of the
// ticks.
QList<qint64> seqsOf(const market_quote::TradeTickerList& items)
{
    QList<qint64> seqs;
    for (const auto& i : items)
        seqs.append(i.sequence);
    return seqs;
}

class HistoryTicks : public ::testing::Test
{
protected:
    // The recorder is connected before the session starts, so no signal can be missed. No address
    // is given here: tests first fill the book or change the timing, and one needs a session
    // without any address.
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        ticks = std::make_unique<CTickDataSession>();
        got = std::make_unique<TickRecorder>(ticks.get());
        ticks->startUp();
        ASSERT_TRUE(waitUntil([&] { return ticks->queryTickSession()->isReady(); }));
    }
    void TearDown() override
    {
        // The session goes before the service stops, so it never sees its server disappear.
        got.reset();
        ticks.reset();
        service.stop();
    }
    // The session again, with a longer receive limit: for a case that counts
    // connections or failed attempts but is not about the limit. On a loaded
    // machine an exchange can take longer than the usual second, and the
    // session then asks again on a new connection, as it should.
    void restartWithReceiveLimit(int ms)
    {
        ticks.reset();
        got.reset();
        ticks = std::make_unique<CTickDataSession>();
        got = std::make_unique<TickRecorder>(ticks.get());
        // The timing is set before startUp so that the session runs with it from the start. The
        // new session knows no address, so connectService must come after this call.
        CQueryTickSession::Timing timing;
        timing.recvTimeoutMs = ms;
        ticks->queryTickSession()->setTiming(timing);
        ticks->startUp();
        ASSERT_TRUE(waitUntil([&] { return ticks->queryTickSession()->isReady(); }));
    }
    void connectService() { ticks->connectQueryServer(QStringLiteral("127.0.0.1"), service.port()); }
    // Queries and waits for its answer.
    HisAnswer ask(const QString& viewId, const queryHisTickRequest& r)
    {
        // The answer is found by position, the first one after those already there. This holds
        // only while no other query is waiting for its answer.
        const int before = got->answers.size();
        ticks->queryHisTick(viewId, r);
        // The wait is longer than the 20 seconds some tests set as receive limit. EXPECT is used
        // because a fatal assertion cannot stand in a function that returns a value.
        EXPECT_TRUE(got->waitAnswers(before + 1, 25000)) << viewId.toStdString();
        // When the wait runs out, an empty answer is returned, so the test goes on to fail on its
        // own checks without reading past the end of the list.
        return got->answers.size() > before ? got->answers.at(before) : HisAnswer{};
    }

    // Declared first and so destroyed last: the capture outlives the session and the service that
    // may still write to the log.
    LogCapture log{5};
    SandboxHistoryTicker service;
    std::unique_ptr<CTickDataSession> ticks;
    std::unique_ptr<TickRecorder> got;
};

TEST_F(HistoryTicks, RequestCarriesTheQueryInsideTheEnvelopeWithoutSession)
{
    connectService();
    struct Row
    {
        queryHisTickRequest query;
        std::vector<int> fields;  // inner field numbers on the wire, in order
    };
    queryHisTickRequest older = range(QStringLiteral("HSIZ6"), 1, 500);
    older.tradeDate = QStringLiteral("20261213");
    // Only what the query sets is expected on the wire, with field 7 in both. The first row sets
    // the symbol and the size and gives 1, 5, 7; the second sets the symbol, the date and both
    // bounds and gives 1, 2, 3, 4, 7.
    const Row rows[] = {
        {latest(QStringLiteral("HSIZ6")), {1, 5, 7}},
        {older, {1, 2, 3, 4, 7}},
    };
    for (const Row& row : rows) {
        ask(QStringLiteral("view"), row.query);
        // The last request belongs to this row, because ask has already waited for its answer.
        const sandbox::HisTickRequest r = service.requests().back();
        SCOPED_TRACE(r.symbol);
        EXPECT_TRUE(r.parsed);
        EXPECT_TRUE(r.innerParsed);
        EXPECT_EQ(r.cmdId, 50005);
        EXPECT_EQ(r.clientId, "queryHisTick");
        EXPECT_EQ(r.instruction, "queryHisTick");
        EXPECT_EQ(r.symbol, row.query.symbol.toStdString());
        EXPECT_EQ(r.tradeDate, row.query.tradeDate.toStdString());
        EXPECT_EQ(r.beginPos, row.query.beginSeq);
        EXPECT_EQ(r.endPos, row.query.endSeq);
        EXPECT_EQ(r.dataSize, row.query.dataSize);
        EXPECT_EQ(r.innerFields, row.fields);  // field 6 (session) never sent
    }
}

TEST_F(HistoryTicks, TicksConvertInTheOrderSent)
{
    struct Row
    {
        int baDir, type, seq;
        int64_t volume;
        const char* time;
        double price;
        int tradeSide;
        char tickType;
    };
    // Direction 0 becomes side 2, 1 stays 1, and other values such as 2 and 7 become 0. Types 66
    // and 83 are the characters B and S, while 32 and 0 both give no type. The sequences are out
    // of order to show that nothing is sorted, the last volume does not fit 32 bits, and the times
    // must come through as text, even when short or empty.
    const Row rows[] = {
        {0, 66, 5, 1500, "09:15:00", 101.5, 2, 'B'},
        {1, 32, 3, 1, "09:15:01.250", 101.0, 1, 0},
        {2, 0, 9, 7, "9:15", 100.5, 0, 0},
        {7, 83, -1, 3000000000LL, "", 99.75, 0, 'S'},
    };
    std::vector<SandboxTick> book;
    for (const Row& row : rows) {
        SandboxTick t;
        t.baDir = row.baDir;
        t.type = row.type;
        t.seq = row.seq;
        t.volume = row.volume;
        t.strTime = row.time;
        t.price = row.price;
        // Bid and ask differ from the price, so taking either one for it would show.
        t.bid = row.price - 1;
        t.ask = row.price + 1;
        book.push_back(t);
    }
    service.setTicks("CONV", book);
    connectService();

    const HisAnswer a = ask(QStringLiteral("conv-view"), latest(QStringLiteral("CONV")));
    EXPECT_EQ(a.viewId, QStringLiteral("conv-view"));
    EXPECT_EQ(a.symbol, QStringLiteral("CONV"));
    // Fatal, because the loop below reads the items by index.
    ASSERT_EQ(a.items.size(), static_cast<qsizetype>(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const market_quote::TradeTickerItem& item = a.items.at(static_cast<qsizetype>(i));
        SCOPED_TRACE(row.seq);
        EXPECT_EQ(item.symbol, QStringLiteral("CONV"));
        EXPECT_EQ(item.timeText, QString::fromLatin1(row.time));
        EXPECT_DOUBLE_EQ(item.price, row.price);
        // No direction is worked out for history ticks, although the prices here fall from row to
        // row.
        EXPECT_EQ(item.changeDirection, 0);
        EXPECT_DOUBLE_EQ(item.volume, static_cast<double>(row.volume));
        EXPECT_EQ(item.tradeSide, row.tradeSide);
        EXPECT_EQ(item.tickType, row.tickType);
        EXPECT_EQ(item.sequence, row.seq);
    }
    // First and last as received, not the smallest and largest.
    EXPECT_EQ(log.count(QStringLiteral("recv query tick res:symbol(CONV) beginSeq(5) endSeq(-1) dataSize(4)")), 1);
}

TEST_F(HistoryTicks, LatestAndOlderPageForms)
{
    service.setTicks("PAGE", bookOf(1, 1000));
    connectService();
    struct Row
    {
        queryHisTickRequest query;
        qint64 first, last;
        int count;
    };
    // The latest 500 of 1000 ticks are 501 to 1000. The span 1 to 501 gives 501 ticks, one more
    // than that page, so a span is not cut to 500.
    const Row rows[] = {
        {latest(QStringLiteral("PAGE")), 501, 1000, 500},
        {range(QStringLiteral("PAGE"), 1, 501), 1, 501, 501},
        {range(QStringLiteral("PAGE"), 200, 210), 200, 210, 11},
    };
    for (const Row& row : rows) {
        const HisAnswer a = ask(QStringLiteral("page"), row.query);
        SCOPED_TRACE(row.count);
        ASSERT_EQ(a.items.size(), row.count);
        EXPECT_EQ(a.items.first().sequence, row.first);
        EXPECT_EQ(a.items.last().sequence, row.last);
    }
}

TEST_F(HistoryTicks, BackToBackQueriesFromAnotherThreadAreAnsweredInOrder)
{
    // The two books share no sequence number, so an answer given to the wrong view would be
    // noticed.
    service.setTicks("FIRST", bookOf(1, 3));
    service.setTicks("SECOND", bookOf(10, 12));
    connectService();
    // The first answer is slow: the second must still come after it.
    service.pushScript(SandboxHistoryTicker::Script::Delay, 300);
    CTickDataSession* facade = ticks.get();
    // Both queries are made from a thread that owns neither the session nor the recorder, and
    // without waiting in between, so the session itself has to keep them in order.
    std::unique_ptr<QThread> caller(QThread::create([facade] {
        facade->queryHisTick(QStringLiteral("view-1"), latest(QStringLiteral("FIRST")));
        facade->queryHisTick(QStringLiteral("view-2"), latest(QStringLiteral("SECOND")));
    }));
    caller->start();
    // The thread has to finish before its QThread object is destroyed at the end of the test.
    ASSERT_TRUE(caller->wait(5000));
    ASSERT_TRUE(got->waitAnswers(2));
    EXPECT_EQ(got->answers.at(0).viewId, QStringLiteral("view-1"));
    EXPECT_EQ(seqsOf(got->answers.at(0).items), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(got->answers.at(1).viewId, QStringLiteral("view-2"));
    EXPECT_EQ(seqsOf(got->answers.at(1).items), (QList<qint64>{10, 11, 12}));
}

// Each failure answers the empty list once; the next query on the same
// session is answered from the book. Only a failed exchange makes a new
// connection.
TEST_F(HistoryTicks, FailuresAnswerEmptyAndTheNextQueryWorks)
{
    using Script = SandboxHistoryTicker::Script;
    struct Row
    {
        const char* symbol;
        Script script;
        int value;
        const char* logLine;
        bool newConnection;
    };
    const Row rows[] = {
        {"FERR", Script::ErrorCode, 3, "[CQueryTickSession] query FERR his tick data fail: error(3)", false},
        {"FNONE", Script::NoTicks, 0, "[CQueryTickSession] FNONE his tick is empty", false},
        {"FBODY", Script::BadResponse, 0, "[CQueryTickSession] query FBODY his tick reply undecodable", false},
        {"FLIST", Script::BadTickList, 0, "[CQueryTickSession] query FLIST his tick reply undecodable", false},
        {"FQUIET", Script::Silence, 0, "[CQueryTickSession] recv query FQUIET his tick fail", true},
    };
    // The session repeats a query only after silence, so only that script has to be queued once
    // for each attempt. With fewer, a later attempt would be answered from the book and the query
    // would not fail.
    const auto attempts = [](const Row& row) { return row.script == Script::Silence ? CQueryTickSession::kAttempts : 1; };
    for (const Row& row : rows)
        service.setTicks(row.symbol, bookOf(1, 5));
    connectService();
    // No script is queued yet, so this query is answered normally. It makes the connection, which
    // gives the counts below a known start of 1.
    ask(QStringLiteral("warm-up"), latest(QStringLiteral("FERR")));
    ASSERT_EQ(service.connectionCount(), 1);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbol);
        const QString symbol = QString::fromLatin1(row.symbol);
        const int connections = service.connectionCount();
        // A silent service stays silent for every attempt.
        for (int i = 0; i < attempts(row); ++i)
            service.pushScript(row.script, row.value);
        const HisAnswer failed = ask(QStringLiteral("fail-view"), latest(symbol));
        EXPECT_EQ(failed.viewId, QStringLiteral("fail-view"));
        EXPECT_EQ(failed.symbol, symbol);
        EXPECT_TRUE(failed.items.isEmpty());
        // Every attempt writes its own line, so the silent row has as many lines as attempts but
        // still only one answer.
        EXPECT_EQ(log.count(QString::fromLatin1(row.logLine)), attempts(row));

        const HisAnswer next = ask(QStringLiteral("next-view"), latest(symbol));
        EXPECT_EQ(seqsOf(next.items), (QList<qint64>{1, 2, 3, 4, 5}));
        // Each silent attempt costs its connection. With three attempts the first uses the
        // existing one, the other two open one each, and the query after them needs a third, so
        // the count rises by 3. A reply that is merely bad leaves the connection in use.
        EXPECT_EQ(service.connectionCount(), connections + (row.newConnection ? attempts(row) : 0));
    }
    // One answer for the warm-up and two for each of the five rows make 11. An answer given for
    // every silent attempt would make it more.
    EXPECT_EQ(got->answers.size(), 1 + 2 * static_cast<int>(std::size(rows)));
}

// A busy service answers after the wait: the query is sent again on a new
// connection and the ticks arrive, with a warning and no error.
TEST_F(HistoryTicks, AnAnswerLaterThanTheWaitIsAskedAgainAndArrives)
{
    service.setTicks("LATE", bookOf(1, 5));
    connectService();
    // The connection is made here, so the one extra connection counted below can only come from
    // the second attempt.
    ask(QStringLiteral("warm-up"), latest(QStringLiteral("LATE")));
    const int connections = service.connectionCount();
    // The delay of 1500 ms is longer than the usual one-second limit. It is queued once, so the
    // repeated query is answered at once from the book.
    service.pushScript(SandboxHistoryTicker::Script::Delay, 1500);
    const HisAnswer late = ask(QStringLiteral("late-view"), latest(QStringLiteral("LATE")));
    EXPECT_EQ(seqsOf(late.items), (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(service.connectionCount(), connections + 1);
    // On Linux, error 11 with this text is EAGAIN, which a receive gives when its time runs out.
    const QString first = QStringLiteral("[CQueryTickSession] recv query LATE his tick fail: error(11) "
                                         "errorstr(Resource temporarily unavailable), attempt 1 of 3");
    EXPECT_EQ(log.count(first), 1);
    EXPECT_EQ(log.levelOf(first), QStringLiteral("WARN"));
    EXPECT_FALSE(log.allText().contains(QStringLiteral(" ERROR "))) << qPrintable(log.allText());
}

// A reply of more frames than the one the query reads is answered from its
// first frame, and the rest is read off: the next query on the same
// connection is answered from the book too.
TEST_F(HistoryTicks, AReplyOfTwoFramesIsReadWholeAndTheNextQueryWorks)
{
    // A fatal failure inside the helper ends only the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(restartWithReceiveLimit(20000));
    service.setTicks("TWO", bookOf(1, 3));
    connectService();
    service.pushScript(SandboxHistoryTicker::Script::ExtraFrame);
    const HisAnswer first = ask(QStringLiteral("two-view"), latest(QStringLiteral("TWO")));
    EXPECT_EQ(seqsOf(first.items), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(log.count(QStringLiteral("[CQueryTickSession] reply of 2 frames where 1 are read: the rest dropped")), 1);

    const HisAnswer next = ask(QStringLiteral("next-view"), latest(QStringLiteral("TWO")));
    EXPECT_EQ(seqsOf(next.items), (QList<qint64>{1, 2, 3}));
    // The session that the restart replaced never had an address, so only the new session's
    // connection is counted. Unread frames left behind must not force another one.
    EXPECT_EQ(service.connectionCount(), 1);
    EXPECT_EQ(log.count(QStringLiteral("his tick fail")), 0);
}

// Symbols come from the server: a "%2" inside one stays text in the lines.
TEST_F(HistoryTicks, ASymbolWithAPercentTwoIsWrittenAsItIs)
{
    service.setTicks("A%2B", bookOf(4, 6));
    connectService();
    const HisAnswer a = ask(QStringLiteral("view"), latest(QStringLiteral("A%2B")));
    EXPECT_EQ(seqsOf(a.items), (QList<qint64>{4, 5, 6}));
    // If the values were filled in one after the other, the "%2" in the symbol would be taken for
    // the second placeholder, and the symbol would read A0B here and A4B in the line below.
    EXPECT_EQ(log.count(QStringLiteral("send query tick req:symbol(A%2B) beginSeq(0) endSeq(0) dataSize(500)")), 1);
    EXPECT_EQ(log.count(QStringLiteral("recv query tick res:symbol(A%2B) beginSeq(4) endSeq(6) dataSize(3)")), 1);
}

// A reply above 10 MiB is received whole (the exchange stays in step) and
// answered with the empty list. The receive limit is lengthened: ten
// megabytes on a loaded machine may take longer than the usual second.
TEST_F(HistoryTicks, ReplyAboveTenMebibytesIsAnsweredEmptyOnTheSameConnection)
{
    ASSERT_NO_FATAL_FAILURE(restartWithReceiveLimit(20000));
    service.setTicks("HUGE", bookOf(1, 5));
    connectService();

    service.pushScript(SandboxHistoryTicker::Script::Oversize);
    const HisAnswer huge = ask(QStringLiteral("huge-view"), latest(QStringLiteral("HUGE")));
    EXPECT_EQ(huge.viewId, QStringLiteral("huge-view"));
    EXPECT_TRUE(huge.items.isEmpty());
    // Only the start of the line is compared, since the size that follows depends on the reply.
    EXPECT_EQ(log.count(QStringLiteral("[CQueryTickSession] recv query HUGE his tick too large: size(")), 1);

    const HisAnswer next = ask(QStringLiteral("next-view"), latest(QStringLiteral("HUGE")));
    EXPECT_EQ(seqsOf(next.items), (QList<qint64>{1, 2, 3, 4, 5}));
    // An answer that is too large is not a failed exchange, so the next query uses the same
    // connection.
    EXPECT_EQ(service.connectionCount(), 1);
}

TEST_F(HistoryTicks, QueryBeforeAnyAddressAnswersEmpty)
{
    // connectService has not been called, so the query fails at sending. It must still be
    // answered, or the view would wait for ever, and the service must see no request.
    const HisAnswer a = ask(QStringLiteral("early"), latest(QStringLiteral("NOADDR")));
    EXPECT_EQ(a.symbol, QStringLiteral("NOADDR"));
    EXPECT_TRUE(a.items.isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[CQueryTickSession] send query NOADDR his tick fail")), 1);
    EXPECT_EQ(service.requestCount(), 0);

    // A request that is no query record is dropped without an answer.
    const int before = got->answers.size();
    // The signal is emitted directly because queryHisTick accepts only a proper query record.
    emit ticks->queryTickSession()->inQueryHisTickSignal(QStringLiteral("bad"), QVariant(42));
    // No answer will come for this request, so the log line is the only sign that it has been
    // handled.
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("[CQueryTickSession] query his tick param fail")) >= 1; }));
    connectService();
    service.setTicks("AFTER", bookOf(1, 2));
    ask(QStringLiteral("after"), latest(QStringLiteral("AFTER")));
    // The valid query is sent after the dropped one, and answers come in order. Exactly one more
    // answer therefore shows that the dropped request gave none.
    EXPECT_EQ(got->answers.size(), before + 1);
}

} // namespace
