// The whole set against the sandbox program: sandbox_server runs as a child
// with a port offset, an enciphered server configuration points at it, and a
// second child (this executable again, one test) does what the terminal
// does: start every session through the process-wide manager, log in
// through the customer centre and then the gateway, use each service, ask
// for a quote change, shut down, and return from main.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "BaseConfig.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "CustomerReceiveSession.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "DuvSession.h"
#include "InnerMessage.h"
#include "KlineBars.h"
#include "KlineQueryClient.h"
#include "LoginRecords.h"
#include "MarketDataThread.h"
#include "ProducMasterSession.h"
#include "ServerConfigCipher.h"
#include "SessionManagement.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"
#include "TickDataSession.h"
#include "TickRecords.h"
#include "market.pb.h"

namespace {

using testsupport::waitUntil;

// The presence of this variable decides which of the two tests below does its work. When unset,
// the parent test runs and Child skips itself; when set, Child runs and the parent test skips, so
// the child never starts a further child. Its value is the directory whose conf folder the parent
// has filled, and a second variable carries the port offset, so both processes work out the same
// ports.
constexpr const char* kChildEnv = "TERMINAL_E2E_APP_DIR";

// Names our session threads carry (as the system shows them, 15 bytes).
const char* const kSessionThreadNames[] = {
    "CustomerCenter ", "CCustomerReceiv", "LoadBalance Ses", "Duv Send Sessio", "Duv Recv Sessio", "Duv Parse Msg T",
    "MarketDataThrea", "NnsMdSocket", "query his tick ", "SubTick Session", "Produc Master S", "CKlineFileDownl",
    "HttpClientThrea",
};

// Lists this process's threads by reading the comm file of each task, and keeps the names that
// begin with one of those above. The caller needs only to know whether the list is empty, and
// prints it when it is not.
QStringList sessionThreadsRunning()
{
    QStringList found;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        // A thread can end between the directory listing and this open; it is then simply not
        // running.
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        for (const char* prefix : kSessionThreadNames) {
            // Both sides are trimmed: comm ends in a newline, and a name cut at 15 bytes may end
            // in a space, as "CustomerCenter " does.
            if (name.startsWith(QString::fromLatin1(prefix).trimmed()))
                found.append(name);
        }
    }
    return found;
}

// Established TCP connections of this process to a port in [low, high].
int connectionsTo(int low, int high)
{
    // The inodes of this process's own sockets are gathered first, because the TCP table read
    // below covers the whole network namespace, the sandbox's ends of the same connections
    // included.
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // A socket's entry here is a link to a target that is no real path; the System filter is what
    // makes QDir list such links.
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // symLinkTarget gives an absolute path, so the directory put in front of "socket:[...]"
        // has to come off again.
        const QString name = QFileInfo(target).fileName();
        // The prefix is 8 characters and the closing bracket one more: "socket:[12345]" has 14, so
        // mid(8, 5) gives "12345".
        if (name.startsWith(QStringLiteral("socket:[")))
            inodes.insert(name.mid(8, name.size() - 9));
    }
    QFile tcp(QStringLiteral("/proc/self/net/tcp"));
    // An unreadable table gives -1, not 0, so the caller's check for no connections cannot pass by
    // mistake.
    if (!tcp.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    const QList<QByteArray> lines = tcp.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        // The columns are padded with spaces, so they are collapsed before the split. Field 2 is
        // the remote address, 3 the state and 9 the inode; the empty piece after the last newline
        // falls to the size check.
        const QList<QByteArray> f = lines.at(i).simplified().split(' ');
        if (f.size() < 10)
            continue;
        // The port is hexadecimal after the colon: "0100007F:4269" gives 0x4269, which is 17001.
        const int remotePort = f.at(2).split(':').value(1).toInt(nullptr, 16);
        // State 01 is an established connection, so one that is merely waiting out its close is
        // not counted.
        const bool established = f.at(3) == "01";
        if (established && remotePort >= low && remotePort <= high && inodes.contains(QString::fromLatin1(f.at(9))))
            ++n;
    }
    return n;
}

// The child: what the terminal does, through the process-wide manager.
TEST(SessionManagerEndToEnd, Child)
{
    const QString appDir = qEnvironmentVariable(kChildEnv);
    if (appDir.isEmpty())
        GTEST_SKIP() << "run by WholeSetAgainstTheSandboxProgram";
    const int offset = qEnvironmentVariableIntValue("TERMINAL_E2E_OFFSET");
    // The directory is set before the manager is first asked for, so that the sessions start with
    // the parent's configuration.
    BaseConfig::instance()->setApplicationDir(appDir);
    ASSERT_TRUE(BaseConfig::instance()->isConfigValid());
    CSessionManagement::setChartBridgeFactory(nullptr);

    QElapsedTimer clock;
    clock.start();
    CSessionManagement* m = CSessionManagement::getInstance();
    m->startUp();
    // A slot reads 0 once its thread has started; all nine must do so before the first connect is
    // asked for.
    ASSERT_TRUE(waitUntil([] {
        for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8})
            if (CThreadStateRegistry::instance()->getState(slot) != 0)
                return false;
        return true;
    }));
    m->connectCustomerCenter();

    // Login through the customer centre: the addresses come with the reply.
    QObject context;
    // The handlers below have context as their receiver, which lives in this thread. Qt queues a
    // signal emitted in another thread over to this one, so these plain lists, flags and counters
    // need no lock.
    QList<bool> ccsLogins;
    QObject::connect(m->getCustomerCenterThread()->getSession(), &CCustomerCenterSession::outLoginProcessSignal,
                     &context, [&](uint type, QVariant v) {
                         // The same signal reports other commands with other record types, so the
                         // command is checked before the value is read as a login.
                         if (type == 200000)
                             ccsLogins.append(v.value<STLoginInfo>().result);
                     });
    // The gateway link starts as soon as the login reply names its address:
    // its report is watched from before the login, or a fast link is missed.
    bool gatewayUp = false;
    // The flag latches: a later false report does not clear it.
    QObject::connect(m->getDuvSession()->getDuvParseMsg(), &CDuvParseMsg::outConnectStatusDuvSignal, &context,
                     [&](bool ok) { gatewayUp = gatewayUp || ok; });
    STLoginReq req;
    req.account = QStringLiteral("demo");
    req.password = QStringLiteral("demo123");
    req.appVersion = QStringLiteral("1.0.0");
    // The receiver runs only once the link is connected, so this wait stands for the result of
    // connectCustomerCenter.
    ASSERT_TRUE(waitUntil([&] {
        return m->getCustomerCenterThread()->getReceiveSession()->isRunning();
    }, 8000));
    QMetaObject::invokeMethod(m->getCustomerCenterThread()->getSession(), "inLoginSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(req)));
    ASSERT_TRUE(waitUntil([&] { return m->connectServiceCount() == 1 && !ccsLogins.isEmpty(); }, 8000));
    EXPECT_TRUE(ccsLogins.front());
    const qint64 loginMs = clock.elapsed();

    // Then the gateway.
    QList<bool> gatewayLogins;
    QObject::connect(m->getDuvSession()->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, &context,
                     [&](uint type, QVariant v) {
                         // Here the record's type, not the command, picks out the login results.
                         if (v.canConvert<STLoginInfo>())
                             gatewayLogins.append(v.value<STLoginInfo>().result);
                         (void)type;
                     });
    ASSERT_TRUE(waitUntil([&] { return m->getDuvSession()->getDuvSendSession() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return gatewayUp; }, 8000));
    QMetaObject::invokeMethod(m->getDuvSession()->getDuvSendSession(), "inLoginSlot", Qt::QueuedConnection,
                              Q_ARG(QVariant, QVariant::fromValue(req)));
    ASSERT_TRUE(waitUntil([&] { return !gatewayLogins.isEmpty(); }, 8000));
    EXPECT_TRUE(gatewayLogins.front());

    // Product master, quotes and history ticks answer.
    int pmsAnswers = 0;
    // Connected before the query, like the handlers further down, so that a quick answer is not
    // missed.
    QObject::connect(m->getProducMasterSession(), &CInnerMessage::outIMsgSignal, &context, [&] { ++pmsAnswers; });
    bool pmsUp = false;
    QObject::connect(m->getProducMasterSession(), &CProducMasterSession::outConnectStatusSignal, &context,
                     [&](bool ok) { pmsUp = pmsUp || ok; });
    emit m->getProducMasterSession()->inConnectnnsSignal();
    ASSERT_TRUE(waitUntil([&] { return pmsUp; }, 8000));
    m->getProducMasterSession()->querySpreadTable();
    EXPECT_TRUE(waitUntil([&] { return pmsAnswers > 0; }, 8000));

    int quotes = 0;
    QObject::connect(m->getMarketDataThread(), &MarketDataThread::securityData_signal, &context, [&] { ++quotes; });
    // The subscription is tried again until it is accepted.
    ASSERT_TRUE(waitUntil([&] { return m->getMarketDataThread()->subMarketData(QStringLiteral("00700")); }, 8000));
    EXPECT_TRUE(waitUntil([&] { return quotes > 0; }, 8000));

    int tickAnswers = 0;
    QObject::connect(m->getTickDataSession(), &CTickDataSession::updateTradeTickerSignal, &context,
                     [&] { ++tickAnswers; });
    queryHisTickRequest tickReq;
    tickReq.symbol = QStringLiteral("HSIZ6");
    tickReq.dataSize = 50;
    m->getTickDataSession()->queryHisTick(QStringLiteral("view-1"), tickReq);
    EXPECT_TRUE(waitUntil([&] { return tickAnswers > 0; }, 8000));

    // The k-line query service the record hands out (the chart bridge's).
    {
        // The address comes from the record the login brought, not from the configuration file.
        const LoadBalanceInfo stored = m->currentRecord();
        KlineQueryClient kline;
        kline.setClientId(QStringLiteral("e2e"));
        kline.setReceiveTimeoutMs(5000);
        ASSERT_TRUE(kline.init(stored.klineFastIp, stored.klineFastPort));
        MarketPROTO::QueryKLineDataRequest r;
        r.set_symbol("HSImain");
        r.set_resolution(MarketPROTO::Min1);
        r.set_endtime(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString());
        r.set_datasize(5);
        r.set_instruction("QryData");
        QVector<Bar> bars;
        EXPECT_EQ(0, kline.QrySymbolKlineData(r, bars));
        EXPECT_FALSE(bars.isEmpty());
        // This client belongs to the test and not to the manager, so shutDown below would not
        // close it.
        kline.disconnect();
    }

    // The quote-change button: the delayed set comes back and every server moves.
    QList<int> types;
    QList<int> finished;
    QObject::connect(m, &CSessionManagement::quoteChangeSignal, &context, [&](int t) { types.append(t); });
    QObject::connect(m, &CSessionManagement::quoteChangeFinishedSignal, &context, [&](int a) { finished.append(a); });
    emit m->getCustomerCenterThread()->getSession()->inSendQuoteChangeReqSignal();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 15000));
    // The order of the four signals is not fixed, so they are sorted; a missing or repeated type
    // still fails the comparison.
    std::sort(types.begin(), types.end());
    EXPECT_EQ((QList<int>{0, 1, 2, 3}), types);
    EXPECT_EQ(QList<int>{1}, finished);
    EXPECT_EQ(1, m->currentRecord().mode);
    EXPECT_EQ(17046 + offset, m->currentRecord().quotePort);

    // A change pushed unasked (the sandbox's "push-quote-change 0", typed by
    // the parent on this cue) brings the real-time set back.
    types.clear();
    // Cleared before the cue: with the first change's entry left in, the wait below would end at
    // once.
    finished.clear();
    std::fprintf(stdout, "e2e: push now\n");
    // Stdout is a pipe here and therefore buffered; without the flush the parent would not see the
    // cue in time, and the wait would run out.
    std::fflush(stdout);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 15000));
    std::sort(types.begin(), types.end());
    EXPECT_EQ((QList<int>{0, 1, 2, 3}), types);
    EXPECT_EQ(0, m->currentRecord().mode);
    EXPECT_EQ(17006 + offset, m->currentRecord().quotePort);

    // Shut-down: bounded, then no session thread and no connection left.
    clock.restart();
    EXPECT_TRUE(m->shutDown());
    const qint64 shutDownMs = clock.elapsed();
    EXPECT_LT(shutDownMs, CSessionManagement::kShutDownDeadlineMs);
    EXPECT_TRUE(waitUntil([] { return sessionThreadsRunning().isEmpty(); }, 3000)) << qPrintable(sessionThreadsRunning().join(','));
    // The range spans the configured ports, 17001 to 17081, and the quote ports checked above,
    // 17006 and 17046, each moved by the offset.
    EXPECT_TRUE(waitUntil([&] { return connectionsTo(17001 + offset, 17081 + offset) == 0; }, 3000))
        << connectionsTo(17001 + offset, 17081 + offset);
    std::fprintf(stderr, "e2e: start to login %lld ms, shut-down %lld ms\n", static_cast<long long>(loginMs),
                 static_cast<long long>(shutDownMs));
}

// The parent: the sandbox program and the configuration, then the child.
TEST(SessionManagerEndToEnd, WholeSetAgainstTheSandboxProgram)
{
    if (!qEnvironmentVariable(kChildEnv).isEmpty())
        GTEST_SKIP() << "in the child";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString conf = dir.filePath(QStringLiteral("conf"));
    ASSERT_TRUE(QDir().mkpath(conf));

    // The sandbox program on free ports: offsets tried until one starts.
    QProcess sandbox;
    sandbox.setProcessChannelMode(QProcess::MergedChannels);
    int offset = 0;
    QByteArray sandboxOutput;
    // Sets offset, which every port below is built from. If an assertion returns early, QProcess's
    // destructor kills the program.
    ASSERT_TRUE(testsupport::startSandboxServer(sandbox, offset, &sandboxOutput)) << sandboxOutput.constData();

    // Enciphered server configuration naming the sandbox's ports.
    QByteArray privatePem;
    QByteArray publicPem;
    QString error;
    // The pair is made afresh for each run: the public key enciphers the configuration, and the
    // private key is written beside it for the child.
    ASSERT_TRUE(ServerConfigCipher::generateKeyPair(2048, privatePem, publicPem, &error)) << qPrintable(error);
    // The arguments fill %1 to %6 in that order, so with an offset of 100 the customer centre gets
    // 17102 and the HTTP port 17180. The gateway and quote ports are absent because the child
    // learns them from the login reply.
    const QByteArray ini = QStringLiteral("[LoadBalance_server]\nip=127.0.0.1\nport=%1\n"
                                          "[CustomerCenter_server]\nip=127.0.0.1\nport=%2\nhttpPort=%3\n"
                                          "[KlineFile_server]\nip=127.0.0.1\nport=%4\n"
                                          "[QuertHisTick_server]\nip=127.0.0.1\nport=%5\n"
                                          "[Announcement]\nurl=http://127.0.0.1:%6/api/todo/list\nversion=1\n")
                               .arg(17001 + offset)
                               .arg(17002 + offset)
                               .arg(17080 + offset)
                               .arg(17003 + offset)
                               .arg(17004 + offset)
                               .arg(17081 + offset)
                               .toUtf8();
    QByteArray enciphered;
    ASSERT_TRUE(ServerConfigCipher::encrypt(publicPem, ini, enciphered, &error)) << qPrintable(error);
    QFile enc(conf + QStringLiteral("/serverConfig.enc"));
    ASSERT_TRUE(enc.open(QIODevice::WriteOnly));
    enc.write(enciphered);
    enc.close();
    QFile key(conf + QStringLiteral("/serverConfig_key.pem"));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(privatePem);
    key.close();
    QFile::copy(testsupport::sourcePath(QStringLiteral("resources/conf/version.cfg")), conf + QStringLiteral("/version.cfg"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), dir.path());
    env.insert(QStringLiteral("TERMINAL_E2E_OFFSET"), QString::number(offset));
    // Removed so that a value set in the invoking shell does not reach the child.
    env.remove(QStringLiteral("TERMINAL_SERVER_CONFIG_KEY"));
    child.setProcessEnvironment(env);
    // Merged because the cue comes on stdout and the timing line on stderr, and both are looked
    // for in one buffer.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SessionManagerEndToEnd.Child")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray childOutput;
    bool pushed = false;
    const bool ended = waitUntil([&] {
        childOutput += child.readAll();
        // The output is accumulated, so a cue split over two reads is still found; since it then
        // stays in the buffer, the flag keeps the command from being sent twice.
        if (!pushed && childOutput.contains("e2e: push now")) {
            pushed = true;
            sandbox.write("push-quote-change 0\n");
        }
        return child.state() == QProcess::NotRunning;
    }, 90000);
    // Picks up what the child wrote between the last poll and its end.
    childOutput += child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    // The sandbox is stopped before the child's result is asserted, so its own ending is checked
    // even when the child failed.
    sandbox.terminate();
    EXPECT_TRUE(sandbox.waitForFinished(5000));  // SIGTERM ends it within 5 s
    ASSERT_TRUE(ended) << childOutput.constData();
    EXPECT_EQ(QProcess::NormalExit, child.exitStatus()) << childOutput.constData();
    EXPECT_EQ(0, child.exitCode()) << childOutput.constData();
    // A skipped test also exits with 0, but then the summary counts 0 passed tests; this line
    // proves that Child really ran.
    EXPECT_TRUE(childOutput.contains("[  PASSED  ] 1 test")) << childOutput.constData();
    EXPECT_TRUE(pushed);
    const int at = childOutput.indexOf("e2e: start");
    if (at >= 0)
        std::fprintf(stderr, "%s\n", childOutput.mid(at, childOutput.indexOf('\n', at) - at).constData());
}

} // namespace
