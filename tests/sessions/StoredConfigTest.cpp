// The stored configuration and the hot symbols on the sandbox customer
// centre's HTTP service: the round trip, the failures of the fetch, the
// periodic save and what the logs may show.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

#include <atomic>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "BytesReply.h"
#include "CustomerConfPayload.h"
#include "MsgPkg.h"
#include "SocketClient.h"

#include "SessionInfo.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"

namespace {

using testsupport::waitUntil;
using Failure = sandbox::SandboxCustomerCenter::HttpFailure;
using Sandbox = sandbox::SandboxCustomerCenter;

// These request names serve twice: they choose which answer the sandbox spoils, and they select
// the recorded requests to count or inspect.
const QString kReq = QString::fromLatin1(Sandbox::kOwnDataReq);
const QString kHot = QString::fromLatin1(Sandbox::kHotSymbolReq);
const QString kUpdate = QString::fromLatin1(Sandbox::kOwnDataUpdate);

// The client and session ids must match the session that SetUp() registers with the sandbox.
STLoginInfo loggedIn()
{
    STLoginInfo login;
    login.result = true;
    login.clientId = QStringLiteral("C1001");
    login.sessionId = QStringLiteral("SID-HTTP-1");
    return login;
}

// Nested objects, an array, a number and a boolean make the round trip compare more than flat
// text. The log checks look for the symbols and for the trade password, so both values must stay
// distinctive.
QJsonObject sampleConfig()
{
    return QJsonObject{
        {QStringLiteral("UpdateTime"), QStringLiteral("2026-03-20 09:30:00")},
        {QStringLiteral("watchGroups"), QJsonArray{QJsonObject{{QStringLiteral("groupId"), 0},
                                                              {QStringLiteral("symbols"), QStringLiteral("HSI2412,MHI2412")}}}},
        {QStringLiteral("trade"), QJsonObject{{QStringLiteral("tradePassword"), QStringLiteral("hunter2")},
                                              {QStringLiteral("confirmOrder"), true}}},
    };
}

struct ConfFixture : ::testing::Test
{
    // Declared before the link and so destroyed after it: the capture also covers what is logged
    // while the link is torn down.
    LogCapture log;
    CcsLink link;

    void SetUp() override
    {
        useRepositoryVersionFile();
        link.ccs.addSession("C1001", "SID-HTTP-1");
        // Runs once the sandbox knows the session but before the session thread starts, so an
        // override can still set up the session without racing that thread.
        beforeStart();
        link.start();
        ASSERT_TRUE(link.connect());
    }
    // What the application sets up before the session thread runs.
    virtual void beforeStart() {}
    // The login goes into the process-wide session info. An upload depends on it, whereas fetch()
    // passes its login along with the call.
    void storeLogin() { CSessionInfo::instance()->setLoginInfo(loggedIn()); }
    // The slot is queued to the thread the session lives in and this returns at once, so callers
    // wait for a signal, a request or a log line before checking. The slot is found by name at run
    // time: after a rename this still compiles, and the waits time out.
    void fetch(const STLoginInfo& login = loggedIn())
    {
        QMetaObject::invokeMethod(link.session(), "outRequesCustomerConfSlot", Qt::QueuedConnection,
                                  Q_ARG(QVariant, QVariant::fromValue(login)));
    }
    void upload(const QJsonObject& config)
    {
        QMetaObject::invokeMethod(link.session(), "inUpdateCustomerConfSlot", Qt::QueuedConnection,
                                  Q_ARG(QJsonObject, config));
    }
    // Needs at least one recorded event of that name, since the last element of an empty list must
    // not be read. Call it after a successful waitFor().
    LinkEvent last(const char* name) const { return link.got->named(QString::fromLatin1(name)).last(); }
    int count(const char* name) const { return link.got->named(QString::fromLatin1(name)).size(); }
};

TEST_F(ConfFixture, UploadThenFetchRoundTrip)
{
    storeLogin();
    upload(sampleConfig());
    ASSERT_TRUE(link.got->waitFor("UpdateRsq"));
    // The sandbox's decoded copy is compared, so this covers the encoding as well as the transfer.
    EXPECT_EQ(link.ccs.storedConfig("C1001"), sampleConfig());

    // What went over the wire: compact JSON, members by name, the payload.
    const auto requests = link.ccs.http().requestsTo(kUpdate);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    const QByteArray body = requests[0].body;
    // Only the text around the payload is compared literally. The payload itself is decoded below,
    // which keeps the test independent of the exact compressed bytes.
    EXPECT_TRUE(body.startsWith("{\"appName\":\"TradeTerminal\",\"appVersion\":\"1.0.0\",\"data\":\"")) << body.toStdString();
    EXPECT_TRUE(body.endsWith("\",\"id\":\"C1001\",\"sessionId\":\"SID-HTTP-1\",\"type\":1}")) << body.toStdString();
    bool ok = false;
    EXPECT_EQ(Sandbox::decodeConfig(QJsonDocument::fromJson(body).object().value("data").toString(), &ok), sampleConfig());
    EXPECT_TRUE(ok);

    fetch();
    ASSERT_TRUE(link.got->waitFor("CustomerConf"));
    EXPECT_TRUE(last("CustomerConf").ok);
    EXPECT_EQ(last("CustomerConf").value.toJsonObject(), sampleConfig());
    EXPECT_EQ(link.session()->getCcsRetCode(), 0);
    const QByteArray reqBody = link.ccs.http().requestsTo(kReq).front().body;
    EXPECT_EQ(reqBody, "{\"appName\":\"TradeTerminal\",\"appVersion\":\"1.0.0\",\"id\":\"C1001\",\"sessionId\":\"SID-HTTP-1\",\"type\":1}");
    // A configuration came: no hot symbols.
    QTest::qWait(200);
    // An absence proves something only after the wait above, which gives a wrongly sent request
    // time to arrive.
    EXPECT_EQ(link.ccs.http().requestCount(kHot), 0u);

    // From a successful fetch on, the main window is asked to save at each interval.
    EXPECT_TRUE(link.got->waitFor("SaveConfig", 2, 2000));

    // The user's configuration is logged without what may be a secret.
    const QString text = log.text();
    // The lines that must be there are checked first: they show that the configuration was logged
    // at all, so the missing password and session id below are not just the result of an empty
    // log.
    EXPECT_TRUE(text.contains("[CCustomerCenterSession] parse customer config success. data:"));
    EXPECT_TRUE(text.contains("[CCustomerCenterSession] begin to update customer config. data:"));
    EXPECT_TRUE(text.contains("HSI2412,MHI2412"));
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_FALSE(text.contains("SID-HTTP-1"));
}

TEST_F(ConfFixture, NoStoredConfigurationFetchesTheHotSymbols)
{
    storeLogin();
    // The doubled comma yields three entries with an empty one in the middle.
    link.ccs.setHotSymbols("HSI2412,,MHI2412");
    fetch();
    ASSERT_TRUE(link.got->waitFor("CustomerConf"));
    // Having no stored configuration is a success with an empty object, not a failure. The hot
    // symbols are fetched because the object is empty.
    EXPECT_TRUE(last("CustomerConf").ok);
    EXPECT_TRUE(last("CustomerConf").value.toJsonObject().isEmpty());
    ASSERT_TRUE(link.got->waitFor("HotSymbol"));
    EXPECT_TRUE(last("HotSymbol").ok);
    // Empty entries are passed on as they are.
    EXPECT_EQ(last("HotSymbol").value.toStringList(), (QStringList{"HSI2412", "", "MHI2412"}));
    EXPECT_EQ(link.ccs.http().requestsTo(kHot).front().body, "{\"id\":\"C1001\",\"sessionId\":\"SID-HTTP-1\",\"type\":1}");

    // An empty list text is one empty entry, still emitted.
    link.ccs.setHotSymbols("");
    fetch();
    // The count includes the event of the first fetch, hence 2.
    ASSERT_TRUE(link.got->waitFor("HotSymbol", 2));
    EXPECT_EQ(last("HotSymbol").value.toStringList(), QStringList{QString()});
}

// The per-user store registers its result code at start-up, before the
// session thread runs.
struct StoreCodeFixture : ConfFixture
{
    // Atomic because the hooks may run on the session thread while the test reads the value here.
    // It starts at -1, which no case expects, so a code that was never stored shows in the first
    // case.
    std::atomic<int> storeCode{-1};
    void beforeStart() override
    {
        link.session()->setStoreHooks({nullptr, [this] { return storeCode.load(); }, [this](int c) { storeCode = c; }});
    }
};

TEST_F(StoreCodeFixture, FetchFailuresSetTheResultCodeAndFallBackToHotSymbols)
{
    storeLogin();
    // Each expected retCode differs from the one before it (777, -5, -4, 0, -5), so a code left
    // over from the previous case cannot pass. The late answer takes 1500 ms against the link's
    // HTTP time-out of 400 ms, so the client gives up first.
    const struct
    {
        const char* name;
        Failure failure;
        int code;
        int delayMs;
        bool result;
        int retCode;
    } cases[] = {
        {"code not zero", Failure::ErrorCode, 777, 0, false, 777},
        {"not JSON", Failure::InvalidJson, 0, 0, false, -5},
        {"HTTP error", Failure::HttpError, 0, 0, false, -4},
        {"no code counts as 0", Failure::NoCode, 0, 0, true, 0},
        {"answer after the time-out", Failure::Slow, 0, 1500, false, -5},
    };
    int n = 0;
    for (const auto& c : cases) {
        link.ccs.setHttpFailure(kReq, c.failure, c.code, QStringLiteral("scripted"), c.delayMs);
        fetch();
        ++n;
        // One link serves all the cases and the recorder is not emptied, so the n-th case waits
        // for the n-th event. The 4000 ms leave room for the slow answer.
        ASSERT_TRUE(link.got->waitFor("CustomerConf", n, 4000)) << c.name;
        EXPECT_EQ(last("CustomerConf").ok, c.result) << c.name;
        EXPECT_TRUE(last("CustomerConf").value.toJsonObject().isEmpty()) << c.name;
        EXPECT_EQ(storeCode.load(), c.retCode) << c.name;
        EXPECT_EQ(link.session()->getCcsRetCode(), c.retCode) << c.name;
        // Every failed or empty fetch asks for the hot symbols.
        EXPECT_TRUE(link.ccs.http().waitForRequests(size_t(n), kHot, 4000)) << c.name;
    }
    EXPECT_EQ(log.count("[CCustomerCenterSession] Request Customer Config failed:code(777) message(scripted)"), 1);
    // Two lines: the answer that is not JSON and the timed-out one both end as a parse error,
    // which is also why both give -5. The HTTP error has its own line, checked next.
    EXPECT_EQ(log.count("[CCustomerCenterSession] Request Customer Config ParseError error:"), 2);
    EXPECT_EQ(log.count("[CCustomerCenterSession] Request Customer Config failed,reason:errcode("), 1);
}

TEST_F(ConfFixture, PeriodicSaveStopsOnceTheCodeIsNotZero)
{
    storeLogin();
    // Placed in the sandbox directly, so that the fetch succeeds and starts the periodic save
    // without an upload first.
    link.ccs.setStoredConfig("C1001", sampleConfig());
    fetch();
    ASSERT_TRUE(link.got->waitFor("SaveConfig", 1, 2000));

    // The next fetch fails with a code other than zero. The save timer is already running by then
    // and has to notice the code by itself.
    link.ccs.setHttpFailure(kReq, Failure::ErrorCode, 401, QStringLiteral("expired"));
    fetch();
    ASSERT_TRUE(link.got->waitFor("CustomerConf", 2));
    ASSERT_TRUE(waitUntil([&] { return log.count("CcsRetCode=401, so stop regularly update customer config timer.") == 1; },
                          2000));
    // Counted only after the log line has announced the stop, because a save may still be asked
    // for between the failed fetch and that point.
    const int saves = count("SaveConfig");
    // With an update interval of 200 ms, a timer still running would fire about twice in this
    // time.
    QTest::qWait(500);
    EXPECT_EQ(count("SaveConfig"), saves);
    // Still one line after the wait: the timer has really stopped and does not merely skip its
    // work at each interval.
    EXPECT_EQ(log.count("CcsRetCode=401, so stop regularly update customer config timer."), 1);
}

TEST_F(ConfFixture, RequestsThatCannotBePosted)
{
    // No login stored: the upload is refused, and still answered so that a
    // save waiting for it goes on.
    upload(sampleConfig());
    ASSERT_TRUE(link.got->waitFor("UpdateRsq"));
    EXPECT_EQ(log.count("[CCustomerCenterSession] STLoginInfo is empty update Customer Config fail"), 1);

    // Two kinds of bad parameter follow: a login whose result is false, and a value that is no
    // login at all. Each of the two messages is expected once.
    STLoginInfo failed = loggedIn();
    failed.result = false;
    fetch(failed);
    QMetaObject::invokeMethod(link.session(), "outRequesCustomerConfSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant(QStringLiteral("not a login"))));
    ASSERT_TRUE(waitUntil([&] { return log.count("[CCustomerCenterSession] Failed to STLoginInfo parse parameter") == 1; }));
    EXPECT_EQ(log.count("[CCustomerCenterSession] Request Customer Config param error"), 1);
    QTest::qWait(100);
    // Without a name the count covers every request, so neither the upload nor the two fetches
    // reached the HTTP service.
    EXPECT_EQ(link.ccs.http().requestCount(), 0u);
    EXPECT_EQ(count("CustomerConf"), 0);
}

TEST_F(ConfFixture, UploadAndHotSymbolFailures)
{
    storeLogin();
    link.ccs.setHttpFailure(kUpdate, Failure::ErrorCode, 500, QStringLiteral("busy"));
    upload(sampleConfig());
    // The signal marks the end of the upload, not its success: it comes after an error code and
    // after an unreadable answer too. That nothing was stored is checked separately.
    ASSERT_TRUE(link.got->waitFor("UpdateRsq"));
    EXPECT_EQ(log.count("[CCustomerCenterSession] Update Customer Config failed:code(500) message(busy)"), 1);
    EXPECT_TRUE(link.ccs.storedConfig("C1001").isEmpty());

    link.ccs.setHttpFailure(kUpdate, Failure::InvalidJson);
    upload(sampleConfig());
    ASSERT_TRUE(link.got->waitFor("UpdateRsq", 2));

    // A failed hot-symbol fetch emits nothing.
    link.ccs.setHttpFailure(kHot, Failure::ErrorCode, 9, QStringLiteral("none"));
    fetch();
    ASSERT_TRUE(link.ccs.http().waitForRequests(1, kHot));
    // The log line shows that the answer has been handled, and only then does a missing HotSymbol
    // event mean anything.
    ASSERT_TRUE(waitUntil([&] { return log.count("Reques Hot Symbol failed:code(9) message(none)") == 1; }));
    EXPECT_EQ(count("HotSymbol"), 0);
}

// Qt's framing announcing 16 bytes around a zlib stream of `size` zeros.
QString underAnnouncedZeros(size_t size)
{
    // The framing is a four-byte big-endian length followed by the zlib stream. The length here
    // reads 00 00 00 10, that is 16, however large the stream becomes when inflated, so a check of
    // the announced length alone would let it pass.
    QByteArray out(4, '\0');
    writeBigEndian32(16, out.data());
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    const std::vector<unsigned char> zeros(size, 0);
    // deflateBound() gives the largest size the output can take, so a single deflate() call with
    // Z_FINISH must reach the end of the stream.
    std::vector<unsigned char> buffer(deflateBound(&stream, uLong(size)));
    // zlib declares the input pointer without const but does not write through it.
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(size);
    stream.next_out = buffer.data();
    stream.avail_out = uInt(buffer.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer is sized for the worst case. Only the bytes actually produced belong in the
    // payload.
    out.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(stream.total_out));
    deflateEnd(&stream);
    // The payload travels as a string inside JSON, so the binary data has to become Base64 text.
    return QString::fromLatin1(out.toBase64());
}

// The session's reply slot on this thread, the thread itself never started.
TEST(StoredConfigReply, APayloadBeyondTheCapIsRefusedAndNotLoggedAsParsed)
{
    LogCapture log;
    CSocketClient socket;
    CCustomerCenterSession session(&socket);
    QList<QJsonObject> configs;
    // A direct connection fills configs during the slot call, so the list can be checked as soon
    // as the call returns.
    QObject::connect(&session, &CCustomerCenterSession::outCustomerConfRsqSignal, &session,
                     [&configs](bool, QJsonObject config) { configs.append(config); }, Qt::DirectConnection);
    // The answer is nested: the outer "data" is itself JSON text, whose own "data" member holds
    // the encoded payload. Schematically it is
    // {"code":0,"data":"{\"data\":\"...\"}","message":"success"}, so the inner object has to be
    // turned into text before the outer one is built.
    const auto reply = [](const QString& payload) {
        const QByteArray inner = QJsonDocument(QJsonObject{{"data", payload}}).toJson(QJsonDocument::Compact);
        return QJsonDocument(QJsonObject{{"code", 0}, {"message", "success"}, {"data", QString::fromUtf8(inner)}})
            .toJson(QJsonDocument::Compact);
    };
    // All four answers carry code 0, so only the payload decides. An empty object alone does not
    // tell a missing configuration from a refused one; the parsed column does, through the log
    // line it expects.
    const struct
    {
        const char* name;
        QString payload;
        bool parsed;
        QJsonObject config;
    } cases[] = {
        {"a good payload", CustomerConfPayload::encode(sampleConfig()), true, sampleConfig()},
        {"no stored configuration", QString(), true, QJsonObject()},
        {"announcing 16 bytes, inflating past the cap",
         underAnnouncedZeros(size_t(CustomerConfPayload::kMaxDecodedSize) + 4096), false, QJsonObject()},
        {"not a compressed text", QStringLiteral("bm90IHpsaWI="), false, QJsonObject()},
    };
    const QString parsedLine = QStringLiteral("[CCustomerCenterSession] parse customer config success.");
    const QString refusedLine =
        QStringLiteral("[CCustomerCenterSession] Request Customer Config ParseError error:payload refused");
    int n = 0;
    int parsed = 0;
    for (const auto& c : cases) {
        session.outHttpCustomerConfRsqSlot(new BytesReply(reply(c.payload)));
        // An object released with deleteLater() waits for an event loop, and none runs here
        // between the cases. Delivering the deferred deletions explicitly frees the replies case
        // by case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++n;
        parsed += c.parsed ? 1 : 0;
        // One signal per reply, also for a refused payload, so whoever waits for the configuration
        // gets an answer.
        ASSERT_EQ(configs.size(), n) << c.name;
        EXPECT_EQ(configs.last(), c.config) << c.name;
        // Each case must log exactly one of the two lines, so their sum equals the number of cases
        // so far. After the third case it is two parsed plus one refused.
        EXPECT_TRUE(waitUntil([&] { return log.count(parsedLine) + log.count(refusedLine) == n; })) << c.name;
        EXPECT_EQ(log.count(parsedLine), parsed) << c.name;
    }
    // The session info is shared by the whole process, so it is reset for the tests that follow.
    CSessionInfo::instance()->reset();
}

} // namespace
