// The position data centre against the sandbox gateway: subscriptions and
// queries account by account, display rows for subscribed accounts and raw
// tables for everyone, the first arrival time kept across pushes, pushes
// before replies and before the first subscription, failed queries asked
// again, close orders and the beginning-of-day reply.
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "DuvParseMsg.h"
#include "DuvSendSession.h"
#include "LogCapture.h"
#include "PositionDataCenter.h"
#include "SessionInfo.h"
#include "TestSupport.h"

using UIShowStruct::STAccountPositionInfo;
using UIShowStruct::STPositionInfo;

namespace {

using PositionTable = QMap<QString, QMap<QString, STPushAccountPosition>>;

sandbox::SandboxPosition sandboxPosition(const std::string& account, const std::string& symbol, double qty)
{
    sandbox::SandboxPosition p;
    p.clientId = "C1001";
    p.account = account;
    p.symbol = symbol;
    p.quantity = qty;
    p.avgPrice = 350.25;
    p.shortQuantity = 100;
    p.todayBuyQty = 300;
    p.todaySellQty = 50;
    return p;
}

QString row(const STPositionInfo& r)
{
    return QStringList{r.account, r.symbol, r.netPosition, r.dayLong, r.dayShort, r.dayNet, r.bodPosition,
                       r.currency, r.stopLoss, r.stopProfit, r.closeOrderNo}
        .join(' ');
}

struct PositionCentreTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<CPositionDataCenter> centre;
    QObject context;
    QList<STAccountPositionInfo> allRows;
    QList<STPositionInfo> oneRows;
    QList<STPushAccountPosition> raw;
    QList<PositionTable> rawAll;
    int bodTables = 0;
    // What a view merging every row it is sent shows: account -> symbol -> net.
    QMap<QString, QMap<QString, QString>> shown;
    static constexpr int kRetryMs = 250;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        rig = std::make_unique<CentreRig>();
        rig->start();
        centre = std::make_unique<CPositionDataCenter>();
        centre->setLinks({rig->duv.get(), kRetryMs});
        bool ran = false;
        QObject::connect(centre.get(), &CPositionDataCenter::initFinishedSignal, &context, [&ran] { ran = true; });
        QObject::connect(centre.get(), &CPositionDataCenter::outUpdatePositionAllDataSignal, &context,
                         [this](QVariant v) {
                             allRows << v.value<STAccountPositionInfo>();
                             for (const STPositionInfo& r : allRows.last().positions)
                                 shown[r.account][r.symbol] = r.netPosition;
                         });
        QObject::connect(centre.get(), &CPositionDataCenter::outUpdatePositionDataSignal, &context,
                         [this](QVariant v) {
                             oneRows << v.value<STPositionInfo>();
                             shown[oneRows.last().account][oneRows.last().symbol] = oneRows.last().netPosition;
                         });
        QObject::connect(centre.get(), &CPositionDataCenter::outUpdateAccountPositionDataSignal, &context,
                         [this](QVariant v) { raw << v.value<STPushAccountPosition>(); });
        QObject::connect(centre.get(), &CPositionDataCenter::outUpdateAccountAllPositionDataSignal, &context,
                         [this](QVariant v) { rawAll << v.value<PositionTable>(); });
        QObject::connect(centre.get(), &CPositionDataCenter::outUpdateBodPositionSignal, &context,
                         [this](QVariant) { ++bodTables; });
        ASSERT_TRUE(centre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
        ASSERT_TRUE(rig->connectGateway());
        CentreRig::markLoggedIn();
    }
    void TearDown() override
    {
        centre.reset();
        rig.reset();
        UserFolderTest::TearDown();
    }
    // "symbol net" per row the view shows, in symbol order.
    QString shownText(const QString& account) const
    {
        QStringList rows;
        const QMap<QString, QString> symbols = shown.value(account);
        for (auto it = symbols.cbegin(); it != symbols.cend(); ++it)
            rows << it.key() + " " + it.value();
        return rows.join(", ");
    }
    void invoke(uint msgType, const QVariant& v)
    {
        QMetaObject::invokeMethod(centre.get(), "outQueryPositionSlot", Q_ARG(uint, msgType), Q_ARG(QVariant, v));
    }
};

} // namespace

TEST_F(PositionCentreTest, SubscribedAccountsGetRowsEveryoneGetsRawRecords)
{
    rig->gateway.setPosition(sandboxPosition("C1001-A", "00700", 400));
    rig->gateway.setPosition(sandboxPosition("C1001-B", "00005", 20));
    emit centre->inQueryAccountPositionSignal({"C1001-A"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return allRows.size() == 1 && rawAll.size() == 1; }));
    EXPECT_EQ("C1001-A", allRows[0].account);
    ASSERT_EQ(1, allRows[0].positions.size());
    // BOD = (400 - 100) - (300 - 50) = 50: the short side counts.
    EXPECT_EQ("C1001-A 00700 400 300 50 250 50 HKD -- -- --", row(allRows[0].positions[0]));
    EXPECT_EQ(QStringList({"C1001-A"}), rawAll[0].keys());
    const qint64 first = rawAll[0]["C1001-A"]["00700"].nCreateTime;
    EXPECT_GT(first, 0);

    // An account subscribed after the first reply is still asked, once.
    emit centre->inQueryAccountPositionSignal({"C1001-B"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return allRows.size() == 2; }));
    EXPECT_EQ("C1001-B", allRows[1].account);
    emit centre->inQueryAccountPositionSignal({"C1001-B"}, {});  // known: re-emitted, not asked
    ASSERT_TRUE(testsupport::waitUntil([&] { return allRows.size() == 3; }));
    EXPECT_EQ(2u, rig->gateway.peer().framesOf(300201).size());

    // A push keeps the first arrival time; subscribed views see it.
    ASSERT_TRUE(rig->gateway.pushPosition(sandboxPosition("C1001-A", "00700", 500)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return oneRows.size() == 1 && raw.size() == 1; }));
    EXPECT_EQ(first, oneRows[0].time);
    EXPECT_EQ("500", oneRows[0].netPosition);
    // Unsubscribed: the raw record still goes out, the row does not.
    emit centre->inQueryAccountPositionSignal({}, {"C1001-A"});
    ASSERT_TRUE(rig->gateway.pushPosition(sandboxPosition("C1001-A", "00700", 600)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return raw.size() == 2; }));
    EXPECT_EQ(1, oneRows.size());
}

TEST_F(PositionCentreTest, PushBeforeReplyCloseOrdersAndBeginningOfDay)
{
    LogCapture log;
    emit centre->inQueryAccountPositionSignal({"A"}, {});
    ASSERT_TRUE(rig->gateway.peer().waitForFramesOf(300201, 1));
    STPushAccountPosition pushed;
    pushed.strAccount = "A";
    pushed.strSymbol = "X";
    pushed.dQuantity = 7;
    invoke(490001, QVariant::fromValue(pushed));
    STPushAccountPositions reply;
    reply.bValid = true;
    STPushAccountPosition stale = pushed;
    stale.dQuantity = 1;
    STPushAccountPosition other = pushed;
    other.strSymbol = "Y";
    reply.mapAccountPosition["A"]["X"] = stale;
    reply.mapAccountPosition["A"]["Y"] = other;
    invoke(300201, QVariant::fromValue(reply));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const auto& r : allRows)
            if (r.positions.size() == 1 && r.positions[0].symbol == "Y")
                return true;
        return false;
    }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rawAll.isEmpty() && rawAll.last()["A"].size() == 2; }));
    EXPECT_DOUBLE_EQ(7, rawAll.last()["A"]["X"].dQuantity);

    // Close orders: a working one shows its prices, an older one does not
    // displace it, a finished one with the same number removes them.
    struct Step
    {
        const char* orderNo;
        int status;
        int second;
        double stopLoss;
        const char* expected; // stop loss, stop profit, order number
    };
    const Step steps[] = {
        {"C1", 2, 10, 90, "90 110 C1"},
        {"C0", 1, 5, 80, "90 110 C1"},
        {"C9", 4, 20, 70, "90 110 C1"},
        {"C1", 4, 10, 90, "-- -- --"},
    };
    for (const Step& s : steps) {
        UIShowStruct::STOrderData o;
        o.kind = 1;
        o.account = "A";
        o.symbol = "X";
        o.orderNo = s.orderNo;
        o.status = s.status;
        o.createdTime = QDateTime(QDate(2026, 12, 14), QTime(10, 0, s.second));
        o.orderInstruction.stopLoss = s.stopLoss;
        o.orderInstruction.stopGain = 110;
        emit centre->inPosCloseOrderSignal(QVariant::fromValue(o));
        const int before = oneRows.size();
        invoke(490001, QVariant::fromValue(pushed));
        ASSERT_TRUE(testsupport::waitUntil([&] { return oneRows.size() == before + 1; }));
        const STPositionInfo& r = oneRows.last();
        EXPECT_EQ(QString(s.expected), QStringList({r.stopLoss, r.stopProfit, r.closeOrderNo}).join(' '))
            << s.orderNo << " " << s.status;
    }

    STPositionItems bad;
    invoke(300202, QVariant::fromValue(bad));
    STPositionItems good;
    good.bValid = true;
    STPositionItem item;
    item.strAccount = "A";
    item.strSymbol = "X";
    good.listPositionItem << item;
    invoke(300202, QVariant::fromValue(good));
    ASSERT_TRUE(testsupport::waitUntil([&] { return bodTables == 1; }));
    EXPECT_TRUE(log.text("center").contains("[CPositionDataCenter] STPositionItems message error"));
}

// Positions pushed while the link was down are lost; once the restored
// link's session is verified the queried accounts are asked again, and the
// reply replaces what was stored before it (once per restored link).
TEST_F(PositionCentreTest, RestoredLinkReQueriesTheQueriedAccountsOnceTheSessionIsVerified)
{
    rig->gateway.setPosition(sandboxPosition("C1001-A", "00700", 400));
    emit centre->inQueryAccountPositionSignal({"C1001-A"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return rawAll.size() == 1; }));
    const qint64 first = rawAll[0]["C1001-A"]["00700"].nCreateTime;

    const QString sessionId = rig->logInGateway();
    ASSERT_FALSE(sessionId.isEmpty());
    // While the link is down 00700 grows and 00005 is bought: both pushes are lost.
    rig->gateway.setPosition(sandboxPosition("C1001-A", "00700", 500));
    rig->gateway.setPosition(sandboxPosition("C1001-A", "00005", 20));
    ASSERT_TRUE(rig->dropAndRestoreGateway());
    auto& peer = rig->gateway.peer();
    EXPECT_EQ(1u, peer.framesOf(300201).size());  // nothing asked before the verification

    // Verification answers counted on the centre's thread after the
    // centre's own receiver: a counted one has been handled.
    std::atomic<int> verified{0};
    const QMetaObject::Connection answers =
        QObject::connect(rig->duv->getDuvParseMsg(), &CDuvParseMsg::outLoginProcessSignal, centre.get(),
                         [&verified](uint type, QVariant) { verified += type == 200004 ? 1 : 0; });
    rig->verifySession(sessionId);
    ASSERT_TRUE(peer.waitForFramesOf(300201, 2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rawAll.size() == 2; }));
    ASSERT_EQ(QStringList({"00005", "00700"}), rawAll[1]["C1001-A"].keys());
    EXPECT_DOUBLE_EQ(500, rawAll[1]["C1001-A"]["00700"].dQuantity);
    EXPECT_EQ(first, rawAll[1]["C1001-A"]["00700"].nCreateTime);
    ASSERT_FALSE(allRows.isEmpty());
    QStringList rows;
    for (const STPositionInfo& r : allRows.last().positions)
        rows << r.symbol + " " + r.netPosition;
    EXPECT_EQ(QStringList({"00005 20", "00700 500"}), rows);

    // Another verification without a restored link asks nothing.
    rig->verifySession(sessionId);
    ASSERT_TRUE(testsupport::waitUntil([&] { return verified == 2; }));
    emit centre->inQueryAccountPositionSignal({"C1001-A"}, {});  // known: re-emitted, not asked
    ASSERT_TRUE(testsupport::waitUntil([&] { return allRows.size() == 3; }));
    EXPECT_EQ(2u, peer.framesOf(300201).size());
    QObject::disconnect(answers);
}

// The gateway marks a client's positions as soon as its session is verified,
// before any view asks: the pushed row is merged into the account's answer,
// never taken for the account. Later views and the refreshes ask nothing.
TEST_F(PositionCentreTest, APushBeforeTheFirstSubscriptionIsMergedIntoTheAccountsAnswer)
{
    rig->gateway.setPosition(sandboxPosition("C1001-A", "HSI24200L6", 3));
    rig->gateway.setPosition(sandboxPosition("C1001-A", "HSI24200X6", 2));
    rig->gateway.setPosition(sandboxPosition("C1001-A", "HSIZ6", 1));
    ASSERT_TRUE(rig->gateway.pushPosition(sandboxPosition("C1001-A", "HSIZ6", 1)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return raw.size() == 1; }));
    EXPECT_TRUE(oneRows.isEmpty());  // nobody shows the account yet

    emit centre->inQueryAccountPositionSignal({"C1001-A"}, {});
    auto& peer = rig->gateway.peer();
    ASSERT_TRUE(peer.waitForFramesOf(300201, 1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rawAll.isEmpty(); }));
    EXPECT_EQ(QStringList({"HSI24200L6", "HSI24200X6", "HSIZ6"}), rawAll.last()["C1001-A"].keys());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return shownText("C1001-A") == "HSI24200L6 3, HSI24200X6 2, HSIZ6 1"; }))
        << shownText("C1001-A").toStdString();

    // A second view and a refresh re-send what is stored; nothing is asked.
    const int sent = allRows.size();
    emit centre->inQueryAccountPositionSignal({"C1001-A"}, {});
    emit centre->inRefreshAccountPositionSignal({"C1001-A"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return allRows.size() == sent + 2; }));
    EXPECT_EQ(3, allRows.last().positions.size());
    EXPECT_EQ(1u, peer.framesOf(300201).size());
}

// A failed answer is a failure, not an empty account: the account is asked
// again, each wait twice the one before, until an answer comes; then nothing
// more is asked. A failure while no view shows the account waits for one.
TEST_F(PositionCentreTest, AFailedQueryIsAskedAgainWithGrowingWaitsUntilAnswered)
{
    LogCapture log;
    rig->gateway.setPosition(sandboxPosition("C1001-A", "00700", 400));
    rig->gateway.setReply(300201, sandbox::SandboxGateway::Reply::ErrorWithBody, 30001, "busy");
    auto& peer = rig->gateway.peer();
    QElapsedTimer clock;
    clock.start();
    QList<qint64> asked;
    const auto waitForAsk = [&](size_t n) {
        const bool ok = testsupport::waitUntil([&] { return peer.framesOf(300201).size() >= n; });
        asked << clock.elapsed();
        return ok;
    };
    emit centre->inQueryAccountPositionSignal({"C1001-A"}, {});
    ASSERT_TRUE(waitForAsk(1));
    ASSERT_TRUE(waitForAsk(2));
    ASSERT_TRUE(waitForAsk(3));
    // Lower bounds only: a busy machine stretches the waits, never shortens them.
    EXPECT_GE(asked[1] - asked[0], kRetryMs * 9 / 10);
    EXPECT_GE(asked[2] - asked[1], 2 * kRetryMs * 9 / 10);
    EXPECT_TRUE(shown.isEmpty());

    rig->gateway.setReply(300201, sandbox::SandboxGateway::Reply::Normal);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownText("C1001-A") == "00700 400"; }));
    const size_t answeredAfter = peer.framesOf(300201).size();
    const int sent = allRows.size();
    emit centre->inRefreshAccountPositionSignal({"C1001-A"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return allRows.size() == sent + 1; }));
    EXPECT_EQ(answeredAfter, peer.framesOf(300201).size());
    EXPECT_TRUE(log.text("center").contains("position query of C1001-A failed (2 in a row), asked again in 500 ms"))
        << log.text("center").toStdString();

    // B fails while its only view leaves: it is asked again once a view shows it.
    rig->gateway.setReply(300201, sandbox::SandboxGateway::Reply::ErrorWithBody, 30001, "busy");
    emit centre->inQueryAccountPositionSignal({"C1001-B"}, {});
    ASSERT_TRUE(peer.waitForFramesOf(300201, answeredAfter + 1));
    emit centre->inQueryAccountPositionSignal({}, {"C1001-B"});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.text("center").contains("position query of C1001-B failed (1 in a row)"); }));
    rig->gateway.setReply(300201, sandbox::SandboxGateway::Reply::Normal);
    rig->gateway.setPosition(sandboxPosition("C1001-B", "00005", 20));
    EXPECT_FALSE(testsupport::waitUntil([&] { return peer.framesOf(300201).size() > answeredAfter + 1; },
                                        4 * kRetryMs));
    emit centre->inQueryAccountPositionSignal({"C1001-B"}, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return shownText("C1001-B") == "00005 20"; }));
}
