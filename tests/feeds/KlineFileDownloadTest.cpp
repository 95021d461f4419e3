// The k-line file client against the sandbox k-line service (ROUTER on
// 127.0.0.1): a month archive over several frames, skipped frames of another
// id, failures that must not poison the next query, the data version, the
// refresh configuration, and queries before the connect.
#include "KlineFileDownload.h"
#include "KlineTestSupport.h"
#include "SandboxKline.h"
#include "SandboxKlineService.h"

#include "LogCapture.h"

#include "market.pb.h"

#include <gtest/gtest.h>

#include <QDateTime>

using sandbox::SandboxKlineService;
using Script = sandbox::SandboxKlineService::Script;

namespace {

MarketPROTO::QueryKLineFileRequest monthOf(const char* symbol, int resolution, const char* date)
{
    MarketPROTO::QueryKLineFileRequest r;
    r.set_symbol(symbol);
    r.set_resolution(resolution);
    r.set_datetime(date);
    r.set_instruction("downData");
    return r;
}

// The file parts of the service's own reply, joined.
QByteArray serviceArchive(const SandboxKlineService& service, const MarketPROTO::QueryKLineFileRequest& request,
                          std::vector<int> frames = {})
{
    MarketPROTO::MarketRequest envelope;
    envelope.set_cmdid(50014);
    envelope.set_businessproto(request.SerializeAsString());
    const std::vector<std::string> reply = service.replyFrames(envelope.SerializeAsString());
    QByteArray out;
    for (std::size_t i = 0; i < reply.size(); ++i) {
        if (!frames.empty() && std::find(frames.begin(), frames.end(), static_cast<int>(i)) == frames.end())
            continue;
        MarketPROTO::Response r;
        r.ParseFromString(reply[i]);
        MarketPROTO::FileData f;
        f.ParseFromString(r.errormsg());
        out.append(QByteArray::fromStdString(f.filedata()));
    }
    return out;
}

// The text of the one stored entry of a service archive, and its name.
QByteArray entryText(const QByteArray& archive, QByteArray* name = nullptr)
{
    const auto le = [&](int at, int n) {
        quint32 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<uchar>(archive.at(at + i));
        return static_cast<int>(v);
    };
    if (!archive.startsWith("PK\x03\x04"))
        return {};
    const int nameLength = le(26, 2);
    if (name)
        *name = archive.mid(30, nameLength);
    return archive.mid(30 + nameLength, le(18, 4));
}

class KlineFileDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        ASSERT_TRUE(service.start());
        client.setClientId(QStringLiteral("InfcQA_ObghwUklk"));
        client.setTimeoutMs(300);
        ASSERT_TRUE(client.init(QStringLiteral("127.0.0.1"), service.port()));
    }

    klinetest::ScopedTimeZone tz{"Asia/Hong_Kong"};
    LogCapture log;
    SandboxKlineService service;
    CKlineFileDownload client;
};

TEST_F(KlineFileDownloadTest, AMonthArchiveOverThreeFramesIsJoinedInFrameOrder)
{
    const auto request = monthOf("HSImain", MarketPROTO::Day, "2024-02-15");
    QString name;
    QByteArray data("kept:");
    ASSERT_TRUE(client.QryKLineDataFile(request, name, data));
    EXPECT_EQ(name, QStringLiteral("HSImain.zip"));
    const QByteArray archive = serviceArchive(service, request);
    EXPECT_EQ(data, QByteArray("kept:") + archive);
    // A real ZIP whose one entry is base.txt with the day lines of February.
    ASSERT_TRUE(archive.startsWith("PK\x03\x04"));
    QByteArray entry;
    const QList<QByteArray> lines = entryText(archive, &entry).split('\n');
    EXPECT_EQ(entry, QByteArray("HSImain.txt"));
    ASSERT_EQ(lines.size(), 22); // weekdays of February 2024, then the final break
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines.first().split(',').size(), 8);
    EXPECT_TRUE(lines.first().endsWith(",2024-02-01"));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].cmdId, 50014);
    EXPECT_EQ(requests[0].clientId, "InfcQA_ObghwUklk");
    EXPECT_EQ(requests[0].business, request.SerializeAsString());
}

// The service keeps the archives it built: a month of one-minute bars asked
// again is the same file, and what is kept follows the clock (this month
// grows by the bars since) and the symbol's price level.
TEST_F(KlineFileDownloadTest, AKeptArchiveFollowsTheClockAndThePriceLevel)
{
    const auto request = monthOf("HSImain", MarketPROTO::Min1, "2024-03-05");
    const auto lastLine = [&] {
        const QList<QByteArray> lines = entryText(serviceArchive(service, request)).trimmed().split('\n');
        return lines.last();
    };
    const QByteArray first = serviceArchive(service, request);
    const QByteArray atHalfPast = lastLine();
    EXPECT_TRUE(atHalfPast.startsWith("2024-03-05 10:30:00,")) << atHalfPast.constData();
    EXPECT_EQ(serviceArchive(service, request), first);
    // Over the wire with the client's own timeout, the same file.
    CKlineFileDownload fresh;
    ASSERT_TRUE(fresh.init(QStringLiteral("127.0.0.1"), service.port()));
    QString name;
    QByteArray data;
    ASSERT_TRUE(fresh.QryKLineDataFile(request, name, data));
    EXPECT_EQ(data, first);

    service.setNow(QDateTime(QDate(2024, 3, 5), QTime(10, 31, 20)));
    const QByteArray aMinuteOn = lastLine();
    EXPECT_TRUE(aMinuteOn.startsWith("2024-03-05 10:31:00,")) << aMinuteOn.constData();

    service.setBasePrices({{"HSImain", 3.5}});
    const QByteArray repriced = lastLine();
    EXPECT_TRUE(repriced.startsWith("2024-03-05 10:31:00,3.")) << repriced.constData();
    // Last month is whole and does not move with the clock.
    const auto february = monthOf("HSImain", MarketPROTO::Min1, "2024-02-15");
    EXPECT_EQ(entryText(serviceArchive(service, february)).count('\n'), 21 * 420);
}

TEST_F(KlineFileDownloadTest, AFrameOfAnotherIdIsSkipped)
{
    service.pushScript({Script::WrongCmdId, 1, 50016});
    const auto request = monthOf("HSImain", MarketPROTO::Min60, "2024-02-01");
    QString name;
    QByteArray data;
    ASSERT_TRUE(client.QryKLineDataFile(request, name, data));
    EXPECT_EQ(data, serviceArchive(service, request, {0, 2}));
    EXPECT_EQ(log.count("[CKlineFileDownload] cmdId(50014) != 50016 error", "klinedownload"), 1);
}

TEST_F(KlineFileDownloadTest, AFailedQueryDoesNotPoisonTheNext)
{
    struct Row
    {
        const char* what;
        Script script;
        const char* line;
        const char* module;
    };
    const Row rows[] = {
        {"error in the first frame", {Script::ErrorFrame, 0, 0},
         "[CKlineFileDownload] Request data error: errorcode(5) errormsg(no data)", "klinedownload"},
        {"error in a middle frame", {Script::ErrorFrame, 1, 0},
         "[CKlineFileDownload] Request data error: errorcode(5) errormsg(no data)", "klinedownload"},
        {"no reply", {Script::Silence, 0, 0}, "[CKlineFileDownload] cmdId(50014) request command, reply failed",
         "klinedownload"},
        {"every frame of another id", {Script::WrongCmdId, 0, 1}, nullptr, nullptr},
    };
    const auto request = monthOf("CLmain", MarketPROTO::Week, "2024-01-10");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        service.setArchiveFrames(row.script.kind == Script::WrongCmdId ? 1 : 3);
        // A service that stays silent stays so for every attempt.
        for (int i = 0; i < (row.script.kind == Script::Silence ? CKlineFileDownload::kAttempts : 1); ++i)
            service.pushScript(row.script);
        QString name = QStringLiteral("untouched");
        QByteArray data;
        EXPECT_FALSE(client.QryKLineDataFile(request, name, data));
        EXPECT_EQ(name, QStringLiteral("untouched"));
        EXPECT_TRUE(data.isEmpty());
        if (row.line)
            EXPECT_GE(log.count(row.line, row.module), 1);
        EXPECT_GE(log.count("[CKlineFileDownload] Failed to send 50014 request, symbol: \"CLmain\" resolution: 3 "
                            "dateTime: \"2024-01-10\" instruction: \"downData\"",
                            "klinedownload"),
                  1);
        // The next query works at once.
        service.setArchiveFrames(3);
        ASSERT_TRUE(client.QryKLineDataFile(request, name, data));
        EXPECT_EQ(data, serviceArchive(service, request));
    }
    EXPECT_EQ(log.count("[CKlineFileDownload] K-line file is empty, cmdId(50014)", "klinedownload"), 1);
}

// A busy service answers after the client stopped waiting: the request is
// sent again on a new connection and the archive arrives, with a warning
// and no error. The hold lies between one and two waits, so the second or
// the third attempt is answered.
TEST_F(KlineFileDownloadTest, AnAnswerLaterThanTheWaitIsAskedAgainAndArrives)
{
    const auto request = monthOf("HSImain", MarketPROTO::Min1, "2024-03-05");
    service.holdNextAnswers(1, 450);
    QString name;
    QByteArray data;
    ASSERT_TRUE(client.QryKLineDataFile(request, name, data));
    EXPECT_EQ(name, QStringLiteral("HSImain.zip"));
    EXPECT_EQ(data, serviceArchive(service, request));
    const auto requests = service.requests();
    ASSERT_GE(requests.size(), 2u);
    for (const auto& r : requests)
        EXPECT_EQ(r.business, request.SerializeAsString());
    const QString first = QStringLiteral("[CKlineFileDownload] cmdId(50014) request command, reply failed, error(11), "
                                         "errormsg(Resource temporarily unavailable), attempt 1 of 3");
    EXPECT_EQ(log.count(first, "klinedownload"), 1);
    // The late answer is the channel's to tell: one warning that the
    // service stopped answering and one that it is back, the try at Debug.
    EXPECT_EQ(log.levelOf(first, "klinedownload"), QStringLiteral("DEBUG"));
    EXPECT_EQ(log.levelOf(QStringLiteral("[CKlineFileDownload] ip(127.0.0.1) port(%1) not answering").arg(service.port())),
              QStringLiteral("WARN"));
    EXPECT_EQ(log.count(QStringLiteral("[CKlineFileDownload] connect success ip(127.0.0.1) port(%1): back after")
                            .arg(service.port())),
              1);
    EXPECT_FALSE(log.allText().contains(QStringLiteral(" ERROR "))) << qPrintable(log.allText());
}

// An owner that shuts down while its query waits gives the query up after
// that attempt: a normal end, told at INFO, no ERROR line (an operator
// would chase one at every close of a program mid-download).
TEST_F(KlineFileDownloadTest, AQueryCutShortByTheOwnersStopIsNoError)
{
    const auto request = monthOf("HSImain", MarketPROTO::Min1, "2024-03-05");
    bool stopped = false;
    client.setStopped([&] { return stopped; });
    service.holdNextAnswers(1, 450);
    stopped = true;
    QString name;
    QByteArray data;
    EXPECT_FALSE(client.QryKLineDataFile(request, name, data));
    EXPECT_EQ(service.requests().size(), 1u) << "no second attempt once stopping";
    const QString first = QStringLiteral("[CKlineFileDownload] cmdId(50014) request command, reply failed, error(11), "
                                         "errormsg(Resource temporarily unavailable), attempt 1 of 3, stopping");
    EXPECT_EQ(log.levelOf(first, "klinedownload"), QStringLiteral("INFO"));
    EXPECT_FALSE(log.allText().contains(QStringLiteral(" ERROR "))) << qPrintable(log.allText());
    client.setStopped({});
}

TEST_F(KlineFileDownloadTest, VersionAndRefreshConfiguration)
{
    service.setVersion(12);
    int version = 0;
    ASSERT_TRUE(client.QryKlineVesion(version));
    EXPECT_EQ(version, 12);
    EXPECT_EQ(service.requests().back().cmdId, 50016);
    EXPECT_TRUE(service.requests().back().business.empty());

    // A reply without a frame of the version's id is no version.
    service.pushScript({Script::WrongCmdId, 0, 50017});
    version = -1;
    EXPECT_FALSE(client.QryKlineVesion(version));
    EXPECT_EQ(version, -1);
    EXPECT_EQ(log.count("[CKlineFileDownload] Failed to recv 50016 request", "klinedownload"), 1);

    QByteArray ini;
    ASSERT_TRUE(client.QryRefreshConfig(0, ini));
    EXPECT_EQ(ini, QByteArray("[SerialNumber]\nlasterNumber=12\n[Number_12]\nsymbol=HSImain,HHImain\nresolution=2\n"
                              "time=2024-03-05\n"));
    MarketPROTO::QueryRefreshConfig sent;
    ASSERT_TRUE(sent.ParseFromString(service.requests().back().business));
    EXPECT_EQ(sent.ntype(), MarketPROTO::Future);
}

TEST(KlineFileDownloadBeforeInit, QueriesFailWithTheirLines)
{
    LogCapture log;
    CKlineFileDownload client;
    client.setTimeoutMs(200);
    QString name;
    QByteArray data;
    EXPECT_FALSE(client.QryKLineDataFile(monthOf("HSImain", 2, "2024-01-01"), name, data));
    EXPECT_EQ(log.count("[CKlineFileDownload] m_pSockQuery is null", "klinedownload"), 1);
    int version = 7;
    EXPECT_FALSE(client.QryKlineVesion(version));
    EXPECT_EQ(version, 7);
    EXPECT_EQ(log.count("[CKlineFileDownload] Re-establish connection after disconnection"), 1);
    EXPECT_EQ(log.count("[CKlineFileDownload] cmdId(50016) request command, reply failed", "klinedownload"), 1);
    EXPECT_EQ(log.count("[CKlineFileDownload] Failed to recv 50016 request", "klinedownload"), 1);
}

} // namespace
