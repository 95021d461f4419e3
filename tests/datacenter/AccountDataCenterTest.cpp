// The account data centre: display records, the road of the first account
// reply (list, order-centre queries, beginning-of-day queries), unknown
// accounts with and without a login, and payloads it cannot read.
#include <QRegularExpression>
#include <QThread>

#include "AccountDataCenter.h"
#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "OrderDataCenter.h"
#include "SessionInfo.h"
#include "TestSupport.h"

namespace {

// Puts the base into one field and its negative into another, so a small base such as 0.004 tests
// rounding to zero from both sides. Equity 150 plus credit 50 over a required margin of 100 makes
// the expected ratio 200.00%.
STPushAccountInfo figures(double base)
{
    STPushAccountInfo info;
    info.bValid = true;
    info.strClientId = "C1001";
    info.strAccount = "C1001-A";
    info.dBodTradeLimit = base;
    info.dBodCashBalance = -base;
    info.dTradeLimit = 1234567.891;
    info.dCashBalance = -0.004;
    // Rounds up across the thousands boundary, to "1,000.00".
    info.dWithdrawBalance = 999.995;
    info.dRequiredMargin = 100;
    info.dMaintenanceMargin = 0;
    info.dPNL = -1234.5;
    info.dEquity = 150;
    info.dCreditLimit = 50;
    info.strCurrency = "HKD";
    info.dExchangeRate = 7.8;
    info.dHoldFundAmt = 1000000;
    return info;
}

// Flattens a display record in field-index order, so that a test can compare the whole record with
// one list and see the position of a wrong field.
QStringList texts(const UIShowStruct::STPushAccountInfo& r)
{
    QStringList out;
    for (int i = 0; i < UIShowStruct::STPushAccountInfo::kFieldCount; ++i)
        out << r.fieldText(i);
    return out;
}

// Joins an account centre to the rig's gateway session and to an order centre, and collects what
// they emit in lists the tests inspect. The centre works on a thread of its own, so a test emits a
// signal and then waits for a list or a gateway frame count to change.
struct AccountCentreTest : UserFolderTest
{
    std::unique_ptr<CentreRig> rig;
    std::unique_ptr<COrderDataCenter> orders;
    std::unique_ptr<CAccountDataCenter> centre;
    // Receiver for the recording lambdas. It lives on the test's thread, so signals emitted on
    // other threads are queued to it and the lists are changed on the test's thread only, while
    // that thread processes events.
    QObject context;
    QList<QPair<QString, UIShowStruct::STPushAccountInfo>> records;
    QList<QPair<QString, QList<UIShowStruct::STPushAccountInfo>>> ccyRecords;
    QList<QStringList> lists;
    // Each entry is the kind, the subscribed accounts, a slash and the unsubscribed ones, such as
    // "orders C1001-A,C1001-B/".
    QStringList orderQueries;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        rig = std::make_unique<CentreRig>();
        rig->start();
        orders = std::make_unique<COrderDataCenter>();
        centre = std::make_unique<CAccountDataCenter>();
        // The links are set before startUp(), so the centre has its gateway session and order
        // centre when its thread begins to work.
        centre->setLinks({rig->duv.get(), orders.get()});
        bool ran = false;
        QObject::connect(centre.get(), &CAccountDataCenter::initFinishedSignal, &context, [&ran] { ran = true; });
        QObject::connect(centre.get(), &CAccountDataCenter::outUIUpdateAccountInfoSignal, &context,
                         [this](QString account, QVariant v) {
                             records.append({account, v.value<UIShowStruct::STPushAccountInfo>()});
                         });
        QObject::connect(centre.get(), &CAccountDataCenter::outUIUpdateCCYAccountInfoSignal, &context,
                         [this](QString account, QVariant v) {
                             ccyRecords.append({account, v.value<QList<UIShowStruct::STPushAccountInfo>>()});
                         });
        QObject::connect(centre.get(), &CAccountDataCenter::outAccountListSignal, &context,
                         [this](QStringList l) { lists << l; });
        QObject::connect(orders.get(), &COrderDataCenter::inQueryOrderItemSignal, &context,
                         [this](QStringList sub, QStringList unsub) {
                             orderQueries << "orders " + sub.join(',') + "/" + unsub.join(',');
                         });
        QObject::connect(orders.get(), &COrderDataCenter::inQueryTodayTransItemSignal, &context,
                         [this](QStringList sub, QStringList unsub) {
                             orderQueries << "trades " + sub.join(',') + "/" + unsub.join(',');
                         });
        ASSERT_TRUE(centre->startUp());
        ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
        ASSERT_TRUE(rig->connectGateway());
        // Added as B, A, C, which is not the sorted order the tests expect back. Equity 500 over a
        // required margin of 250 gives the 200.00% they look for.
        for (const char* account : {"C1001-B", "C1001-A", "C1001-C"}) {
            sandbox::SandboxAccountFigures f;
            f.clientId = "C1001";
            f.account = account;
            f.cashBalance = 1000;
            f.equity = 500;
            f.requiredMargin = 250;
            rig->gateway.addTradingAccount(f);
            // The same account is added again in a second currency. The equity and margin carry
            // over from the first entry; only the currency and cash differ, which is what the
            // per-currency test reads.
            f.currency = "USD";
            f.cashBalance = 10;
            rig->gateway.addTradingAccount(f);
        }
    }
    void TearDown() override
    {
        // The centre goes first because it was given pointers to the order centre and to the rig's
        // session; the rig goes last.
        centre.reset();
        orders.reset();
        rig.reset();
        UserFolderTest::TearDown();
    }
    // Sets only the process-wide session record and sends nothing to the gateway. A test that does
    // not call it sees the centre's logged-out behaviour.
    void logIn()
    {
        STLoginInfo login;
        login.result = true;
        login.clientId = "C1001";
        CSessionInfo::instance()->setLoginInfo(login);
    }
    // A marker sent from the centre's thread after everything it emitted so
    // far: when it reaches the gateway, every earlier request has too.
    void drain()
    {
        // The count is taken before the marker goes out, so the wait is for this marker and not an
        // earlier 300211. Each drain therefore adds one 300211 frame, which tests counting those
        // frames must allow for.
        const size_t n = rig->gateway.peer().framesOf(300211).size();
        emit centre->inQueryAccountInfoSignal("C1001", true);
        ASSERT_TRUE(rig->gateway.peer().waitForFramesOf(300211, n + 1));
        ASSERT_TRUE(testsupport::waitUntil([&] { return true; }, 50) || true);
    }
};

} // namespace

TEST(AccountDisplayRecord, FiguresAsTexts)
{
    const QStringList filled = texts(CAccountDataCenter::toDisplay(figures(0.004)));
    const QStringList expected = {"C1001", "C1001-A", "0.00", "0.00", "1,234,567.89", "0.00", "1,000.00", "100.00",
                                  "0.00", "-1,234.50", "0.00", "0.00", "0.00", "0.00", "0.00", "150.00", "50.00",
                                  "HKD", "7.80", "0.00", "0.00", "1,000,000.00", "200.00%"};
    // The 24th field is a time of day that changes from run to run, so it is left out here and
    // checked by its pattern below.
    EXPECT_EQ(expected, filled.mid(0, 23));
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(filled[23]).hasMatch()) << filled[23].toStdString();

    struct Ratio
    {
        double equity, credit, required;
        const char* text;
    };
    // The ratio is (equity + credit) / required margin: 1 over 3 gives 33.33%, and -10 over 4
    // gives -250.00%. A zero or negative margin gives 0.00% instead of a division.
    for (const Ratio& r : {Ratio{150, 50, 100, "200.00%"}, Ratio{1, 0, 3, "33.33%"}, Ratio{150, 50, 0, "0.00%"},
                           Ratio{150, 50, -5, "0.00%"}, Ratio{-10, 0, 4, "-250.00%"}}) {
        STPushAccountInfo info = figures(1);
        info.dEquity = r.equity;
        info.dCreditLimit = r.credit;
        info.dRequiredMargin = r.required;
        EXPECT_EQ(QString(r.text), CAccountDataCenter::toDisplay(info).marginRatio);
    }
    STPushAccountInfo invalid = figures(5);
    // An invalid record shows "--" in all 24 fields, the ids and the time included, even though
    // the figures are filled in.
    invalid.bValid = false;
    EXPECT_EQ(QStringList(QVector<QString>(24, "--").toList()), texts(CAccountDataCenter::toDisplay(invalid)));
}

TEST_F(AccountCentreTest, ThreeAccountReplyWhileLoggedIn)
{
    EXPECT_EQ("Duv Data Center Thread", centre->workerThread()->objectName());
    logIn();
    emit centre->inQueryAccountInfoSignal("C1001", false);
    // One reply leads to one account list and two order-centre queries, so the test waits for all
    // three before it looks at their contents.
    ASSERT_TRUE(testsupport::waitUntil([&] { return lists.size() == 1 && orderQueries.size() == 2; }));
    EXPECT_EQ(QStringList({"C1001-A", "C1001-B", "C1001-C"}), lists[0]);
    EXPECT_EQ(QStringList({"orders C1001-A,C1001-B,C1001-C/", "trades C1001-A,C1001-B,C1001-C/"}), orderQueries);
    // One 300202 goes out for each of the three accounts. The drain then lets a surplus request
    // arrive, so that the exact count below means something.
    ASSERT_TRUE(rig->gateway.peer().waitForFramesOf(300202, 3));
    drain();
    EXPECT_EQ(3u, rig->gateway.peer().framesOf(300202).size());

    // "All" yields one record per known account, in sorted order.
    emit centre->inUIUpdateAccountInfoSignal("All");
    ASSERT_TRUE(testsupport::waitUntil([&] { return records.size() == 3; }));
    QStringList accounts;
    for (const auto& r : records) {
        accounts << r.first;
        EXPECT_EQ("200.00%", r.second.marginRatio);
    }
    EXPECT_EQ(QStringList({"C1001-A", "C1001-B", "C1001-C"}), accounts);

    // A push replaces one account's figures.
    sandbox::SandboxAccountFigures push;
    push.clientId = "C1001";
    push.account = "C1001-B";
    push.cashBalance = 2500.5;
    // No required margin, so the pushed record's ratio must fall from 200.00% to 0.00%.
    push.requiredMargin = 0;
    ASSERT_TRUE(rig->gateway.pushAccount(push));
    // The push is handled on another thread, so the first answer may still carry the old 1,000.00.
    // The record is asked for again until the new balance shows; the inner wait only gives each
    // request time to be answered. records.last() is valid here because three records have already
    // arrived.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        emit centre->inUIUpdateAccountInfoSignal("C1001-B");
        return testsupport::waitUntil([&] { return records.last().first == "C1001-B"; }, 200)
               && records.last().second.cashBalance == "2,500.50";
    }));
    EXPECT_EQ("0.00%", records.last().second.marginRatio);

    // Per currency: the reply to 300211 (sent by drain) fills both currencies.
    emit centre->inUIUpdateCCYAccountInfoSignal("C1001-A");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !ccyRecords.isEmpty(); }));
    QStringList currencies;
    for (const auto& r : ccyRecords.last().second)
        currencies << r.currency + " " + r.cashBalance;
    EXPECT_EQ(QStringList({"HKD 1,000.00", "USD 10.00"}), currencies);
}

// Without a login the account list and both order-centre queries still come; only the 300202
// requests are held back. The drain comes before the count because a zero proves nothing while a
// request could still be on its way.
TEST_F(AccountCentreTest, ReplyWhileLoggedOutAsksNoBeginningOfDayPositions)
{
    emit centre->inQueryAccountInfoSignal("C1001", false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return lists.size() == 1 && orderQueries.size() == 2; }));
    drain();
    EXPECT_EQ(0u, rig->gateway.peer().framesOf(300202).size());
}

TEST_F(AccountCentreTest, UnknownAccounts)
{
    LogCapture log;
    // Logged out: an all-"--" record at once, nothing asked.
    emit centre->inUIUpdateAccountInfoSignal("X-1");
    ASSERT_TRUE(testsupport::waitUntil([&] { return records.size() == 1; }));
    EXPECT_EQ(QStringList(QVector<QString>(24, "--").toList()), texts(records[0].second));
    emit centre->inUIUpdateCCYAccountInfoSignal("X-1");
    ASSERT_TRUE(testsupport::waitUntil([&] { return ccyRecords.size() == 1; }));
    // The per-currency answer for an unknown account is an empty list, not a row of "--".
    EXPECT_TRUE(ccyRecords[0].second.isEmpty());
    drain();
    // Checked after the drain, so a request made by either lookup would have been counted by now.
    EXPECT_EQ(0u, rig->gateway.peer().framesOf(300200).size());
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(300211).size());  // drain's own

    // Logged in: one 300200 and no record; the placeholder answers later.
    logIn();
    emit centre->inUIUpdateAccountInfoSignal("X-2");
    ASSERT_TRUE(rig->gateway.peer().waitForFramesOf(300200, 1));
    // The first lookup of X-2 sent the request and left a placeholder, so this second one gets a
    // "--" record and sends nothing. The count of one 300200 after the drain confirms it.
    emit centre->inUIUpdateAccountInfoSignal("X-2");
    ASSERT_TRUE(testsupport::waitUntil([&] { return records.size() == 2; }));
    EXPECT_EQ("X-2", records[1].first);
    EXPECT_EQ("--", records[1].second.cashBalance);
    drain();
    EXPECT_EQ(1u, rig->gateway.peer().framesOf(300200).size());
    emit centre->inUIUpdateCCYAccountInfoSignal("X-3");
    // Three frames: one from each of the two drains above and one for X-3 itself.
    ASSERT_TRUE(rig->gateway.peer().waitForFramesOf(300211, 3));
    EXPECT_EQ(1, log.count("[CAccountDataCenter] No X-1 account information", "center"));
    EXPECT_EQ(1, log.count("[CAccountDataCenter] No X-1 CCYAccount information", "center"));
    // X-2 was looked up twice but is logged once, since the second lookup found the placeholder.
    EXPECT_EQ(1, log.count("[CAccountDataCenter] No X-2 account information", "center"));
    EXPECT_EQ(1, log.count("[CAccountDataCenter] No X-3 CCYAccount information", "center"));
}

TEST_F(AccountCentreTest, PayloadsItCannotRead)
{
    LogCapture log;
    STPushAccountInfos badInfos;
    badInfos.stErrInfo.returnCode = 7;
    badInfos.stErrInfo.returnMsg = "no infos";
    STPushCCYAccountInfos badCcy;
    badCcy.stErrInfo.returnCode = 8;
    badCcy.stErrInfo.returnMsg = "no ccy";
    STPushAccountInfo badPush;
    badPush.stErrInfo.returnCode = 9;
    badPush.stErrInfo.returnMsg = "no push";
    // The first four pair a message type with a payload of another type or an empty one. The next
    // four have the right type but a non-zero return code. The last has a message type the other
    // tests never use, and must leave no account list or record.
    const QList<QPair<uint, QVariant>> inputs = {
        {300200, QVariant(5)},
        {300211, QVariant::fromValue(STPushAccountInfos())},
        {490000, QVariant::fromValue(STPushAccountInfos())},
        {490002, QVariant()},
        {300200, QVariant::fromValue(badInfos)},
        {300211, QVariant::fromValue(badCcy)},
        {490000, QVariant::fromValue(badPush)},
        {490002, QVariant::fromValue(badPush)},
        {123456, QVariant(5)},
    };
    // Queued calls run in the order posted, on the thread the centre lives in, as replies from
    // another thread would.
    for (const auto& in : inputs)
        QMetaObject::invokeMethod(centre.get(), "outQueryAccountInfoSlot", Qt::QueuedConnection,
                                  Q_ARG(uint, in.first), Q_ARG(QVariant, in.second));
    const QStringList lines = {
        "[CAccountDataCenter] msgtype(300200) message error",
        "[CAccountDataCenter] msgtype(300211) message error",
        "[CAccountDataCenter] msgtype(490000) message error",
        "[CAccountDataCenter] msgtype(490002) message error",
        "[CAccountDataCenter] STPushAccountInfos message error: errcode(7) errmsg(no infos)",
        "[CAccountDataCenter] STPushCCYAccountInfos message error: errcode(8) errmsg(no ccy)",
    };
    // Both 490000 and 490002 carry the failed push, so this line is due twice. The second is the
    // last one expected, so once it is there the lines checked below have already been logged.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.count("[CAccountDataCenter] STPushAccountInfo message error: errcode(9) errmsg(no push)", "center") == 2; }));
    for (const QString& line : lines)
        EXPECT_EQ(1, log.count(line, "center")) << qPrintable(line);
    EXPECT_TRUE(lists.isEmpty());
    // With no figures stored, "All" has nothing to report. The drain gives a wrong record time to
    // show up before the check.
    emit centre->inUIUpdateAccountInfoSignal("All");
    drain();
    EXPECT_TRUE(records.isEmpty());
}

// Figures pushed while the gateway link was down are lost: once the
// restored link's session is verified they are asked again (and the
// per-currency ones, asked before), once per restored link, without the
// account list, its order queries or its beginning-of-day queries again.
TEST_F(AccountCentreTest, RestoredLinkReQueriesTheFiguresOnceTheSessionIsVerified)
{
    auto& peer = rig->gateway.peer();
    // A real gateway login is needed here, because the later verification has to name a session
    // the gateway issued.
    const QString sessionId = rig->logInGateway();
    ASSERT_FALSE(sessionId.isEmpty());
    emit centre->inQueryAccountInfoSignal("C1001", false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return lists.size() == 1 && orderQueries.size() == 2; }));
    drain();  // the per-currency figures too
    // Kept as a baseline: the test claims only that restoring the link adds none, not how many
    // there were.
    const size_t bodQueries = peer.framesOf(300202).size();

    // While the link is down a fill moves A's cash; its push is lost.
    sandbox::SandboxAccountFigures moved;
    moved.clientId = "C1001";
    moved.account = "C1001-A";
    moved.cashBalance = 777;
    moved.equity = 500;
    moved.requiredMargin = 250;
    // Changes the figures held by the gateway without pushing them, so the centre can learn of 777
    // only by asking again.
    rig->gateway.addTradingAccount(moved);
    ASSERT_TRUE(rig->dropAndRestoreGateway());
    EXPECT_EQ(1u, peer.framesOf(300200).size());  // nothing asked before the verification

    rig->verifySession(sessionId);
    // The second 300200 follows the first query above, and the second 300211 follows the drain's.
    ASSERT_TRUE(peer.waitForFramesOf(300200, 2));
    ASSERT_TRUE(peer.waitForFramesOf(300211, 2));
    // The frames show that the questions arrived, not that the replies were stored, so the record
    // is requested until it shows 777.00. No record has been collected yet in this test, hence the
    // isEmpty() check.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        emit centre->inUIUpdateAccountInfoSignal("C1001-A");
        return testsupport::waitUntil([&] { return !records.isEmpty() && records.last().first == "C1001-A"; }, 200)
               && records.last().second.cashBalance == "777.00";
    }));

    // Another verification without a restored link asks nothing.
    rig->verifySession(sessionId);
    // One 200004 frame per verifySession() call; the second shows that this verification reached
    // the gateway. The drain then flushes out any query it might have caused.
    ASSERT_TRUE(peer.waitForFramesOf(200004, 2));
    drain();
    EXPECT_EQ(2u, peer.framesOf(300200).size());
    EXPECT_EQ(1, lists.size());
    EXPECT_EQ(2, orderQueries.size());
    EXPECT_EQ(bodQueries, peer.framesOf(300202).size());
}
