// The account data bridge: subscriptions and the refresh timer, answers to
// the observers of their account, the account list, payload errors, and the
// whole road over the account centre and the sandbox gateway.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "AccountDataCenter.h"
#include "CentreRig.h"
#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "OrderDataCenter.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UIAccountDataManage.h"

namespace {

// Plays both kinds of observer and writes each call as one line that starts with its own name.
// Recorders that share a log therefore show who was told, what they were told and in which order,
// for example "one:A:1,000.00".
struct AccountRecorder : IAccountDataObserver, IAccountListObserver
{
    explicit AccountRecorder(QString n) : name(std::move(n)) {}
    void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) override
    {
        (*log) << name + ":" + info.account + ":" + info.cashBalance;
    }
    void onUpdateCCYAccountInfo(const QList<UIShowStruct::STPushAccountInfo>& infos) override
    {
        // Only the currencies are kept, in the order of the records, so a list with HKD and USD
        // becomes "two:ccy:HKD,USD".
        QStringList currencies;
        for (const auto& i : infos)
            currencies << i.currency;
        (*log) << name + ":ccy:" + currencies.join(',');
    }
    void onUpdateAccountList(const QStringList& accounts) override
    {
        (*log) << name + ":list:" + accounts.join(',');
    }
    QString name;
    // Not owned, and used without a null check: it must point to a living list before the first
    // callback arrives.
    QStringList* log = nullptr;
};

UIShowStruct::STPushAccountInfo record(const QString& account, const QString& cash, const QString& ccy = "HKD")
{
    UIShowStruct::STPushAccountInfo r;
    r.account = account;
    r.cashBalance = cash;
    r.currency = ccy;
    return r;
}

// Takes the first argument of each recorded emission, here the account asked for, in the order of
// emission. Repeats are kept, so the result shows how often an account was asked for as well as
// which.
QStringList strings(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& call : spy)
        out << call.at(0).toString();
    return out;
}

// The centre is declared before the manager and the spies that refer to it, so it is destroyed
// after them. Tests raise the centre's outgoing signals by hand and read what the manager asks for
// from the two spies.
struct AccountDataManageTest : ::testing::Test
{
    CAccountDataCenter centre;  // not started: the test plays its answers
    CUIAccountDataManage manager;
    QSignalSpy requests{&centre, &CAccountDataCenter::inUIUpdateAccountInfoSignal};
    QSignalSpy ccyRequests{&centre, &CAccountDataCenter::inUIUpdateCCYAccountInfoSignal};
    QStringList heard;
    AccountRecorder one{"one"};
    AccountRecorder two{"two"};
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with a manager that is not
        // connected.
        ASSERT_TRUE(manager.init(&centre));
        one.log = two.log = &heard;
    }
};

} // namespace

// The rows form one running story: each starts from the subscriptions the row before it left, so a
// row can't be moved or removed without checking those after it. An observer follows one account
// at a time for plain figures, but may follow several for figures per currency.
TEST_F(AccountDataManageTest, SubscriptionsAskOnceMoveObserversAndDropEmptiedAccounts)
{
    struct Step
    {
        const char* op;  // sub, unsub, unsubAll, ccy, unccy
        const char* account;
        AccountRecorder* observer;
        QStringList asked;     // account requests this step
        QStringList ccyAsked;  // per-currency requests this step
        // Both entry lists are the full state after the step, not just what it changed.
        QStringList entries;
        QStringList ccyEntries;
        bool refreshing;
    };
    const QList<Step> steps = {
        {"sub", "A", &one, {"A"}, {}, {"A"}, {}, true},
        {"sub", "A", &one, {}, {}, {"A"}, {}, true},  // already following A
        {"sub", "", &two, {}, {}, {"A"}, {}, true},   // no account
        {"sub", "B", &one, {"B"}, {}, {"B"}, {}, true},  // moved: A's emptied entry goes
        {"sub", "B", &two, {"B"}, {}, {"B"}, {}, true},
        {"unsub", "A", &two, {}, {}, {"B"}, {}, true},  // A has no entry: leaves B
        {"unsub", "B", &two, {}, {}, {"B"}, {}, true},  // not in B's list any more
        {"ccy", "A", &one, {}, {"A"}, {"B"}, {"A"}, true},
        {"ccy", "C", &one, {}, {"C"}, {"B"}, {"A", "C"}, true},  // several accounts per currency
        {"ccy", "C", &one, {}, {}, {"B"}, {"A", "C"}, true},
        {"unsubAll", "", &one, {}, {}, {}, {"A", "C"}, true},
        {"unccy", "A", &one, {}, {}, {}, {"C"}, true},
        {"unccy", "C", &one, {}, {}, {}, {}, false},  // none left: the timer stops
        {"sub", "D", &two, {"D"}, {}, {"D"}, {}, true},
        {"unsub", "D", &two, {}, {}, {}, {}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(s.op, s.account).toStdString());
        // Drops the requests of earlier steps, so that the comparison below sees this step's
        // alone.
        requests.clear();
        ccyRequests.clear();
        const QString op = QString::fromLatin1(s.op);
        const QString account = QString::fromLatin1(s.account);
        if (op == "sub")
            manager.subscribeAccountInfo(account, s.observer);
        else if (op == "unsub")
            manager.unsubscribeAccountInfo(account, s.observer);
        else if (op == "unsubAll")
            manager.unsubscribeAccountInfo(account, s.observer, true);
        else if (op == "ccy")
            manager.subscribeCCYAccountInfo(account, s.observer);
        else
            manager.unsubscribeCCYAccountInfo(account, s.observer);
        EXPECT_EQ(s.asked, strings(requests));
        EXPECT_EQ(s.ccyAsked, strings(ccyRequests));
        EXPECT_EQ(s.entries, manager.accountEntries());
        EXPECT_EQ(s.ccyEntries, manager.ccyAccountEntries());
        // Both kinds of subscription keep the timer going: after unsubAll no plain entry is left,
        // yet it runs on for A and C until the last per-currency one is dropped.
        EXPECT_EQ(s.refreshing, manager.isRefreshing());
    }
}

TEST_F(AccountDataManageTest, TheTimerAsksForEveryFollowedAccountInKeyOrder)
{
    // B is followed before A on purpose, so that the order A, B in the requests can't come from
    // the order of subscribing.
    manager.subscribeAccountInfo("B", &one);
    manager.subscribeAccountInfo("A", &two);
    manager.subscribeCCYAccountInfo("C", &one);
    // Forgets the requests made by subscribing itself; what is counted from here on comes from the
    // timer.
    requests.clear();
    ccyRequests.clear();
    // Waits for two full rounds: two plain accounts make four requests and one per-currency
    // account makes two. More may have arrived by then, so the checks below look at the first ones
    // only.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests.size() >= 4 && ccyRequests.size() >= 2; }, 3000));
    EXPECT_EQ((QStringList{"A", "B", "A", "B"}), strings(requests).mid(0, 4));
    EXPECT_EQ((QStringList{"C", "C"}), strings(ccyRequests).mid(0, 2));

    manager.unsubscribeAccountInfo("B", &one);
    manager.unsubscribeAccountInfo("A", &two);
    manager.unsubscribeCCYAccountInfo("C", &one);
    EXPECT_FALSE(manager.isRefreshing());
}

TEST_F(AccountDataManageTest, AnswersReachTheObserversOfTheirAccountOnly)
{
    LogCapture log;
    manager.subscribeAccountInfo("A", &one);
    manager.subscribeAccountInfo("A", &two);
    manager.subscribeCCYAccountInfo("A", &two);
    const QList<UIShowStruct::STPushAccountInfo> list = {record("A", "1.00", "HKD"), record("A", "2.00", "USD")};
    emit centre.outUIUpdateAccountInfoSignal("A", QVariant::fromValue(record("A", "1,000.00")));
    emit centre.outUIUpdateAccountInfoSignal("Z", QVariant::fromValue(record("Z", "9.00")));  // nobody follows Z
    emit centre.outUIUpdateCCYAccountInfoSignal("A", QVariant::fromValue(list));
    // The records in this list name A, but the signal names Z. Nothing is delivered, which shows
    // that the account in the signal picks the observers, not the one in the records.
    emit centre.outUIUpdateCCYAccountInfoSignal("Z", QVariant::fromValue(list));
    EXPECT_EQ((QStringList{"one:A:1,000.00", "two:A:1,000.00", "two:ccy:HKD,USD"}), heard);
    // An answer for an account without followers is dropped silently, without a log line.
    EXPECT_EQ(QString(), log.text("ui"));

    heard.clear();
    // The payloads are swapped: a list where one record is expected, then one record where a list
    // is expected, then an empty variant. None reaches an observer, and each logs an error of its
    // own kind, hence two plain errors and one per-currency error.
    emit centre.outUIUpdateAccountInfoSignal("A", QVariant::fromValue(list));
    emit centre.outUIUpdateCCYAccountInfoSignal("A", QVariant::fromValue(record("A", "1.00")));
    emit centre.outUIUpdateAccountInfoSignal("A", QVariant());
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(2, log.count("[CUIAccountDataManage] STPushAccountInfo Data parsing error", "ui"));
    EXPECT_EQ(1, log.count("[CUIAccountDataManage] STPushCCYAccountInfo Data parsing error", "ui"));
    manager.unsubscribeAccountInfo("A", &one, true);
    manager.unsubscribeAccountInfo("A", &two, true);
    manager.unsubscribeCCYAccountInfo("A", &two);
}

TEST_F(AccountDataManageTest, AChangedAccountListReachesTheObserversAndLeavesOnce)
{
    QSignalSpy changed(&manager, &CUIAccountDataManage::accountListChangedSignal);
    QSignalSpy queries(&centre, &CAccountDataCenter::inQueryAccountInfoSignal);
    manager.addAccountListObserver(&one);  // no list yet: not called
    EXPECT_TRUE(heard.isEmpty());
    struct Step
    {
        QStringList list;
        QStringList heard;
        int changes;
    };
    // The comparison minds the order, so B,A after A,B counts as a change. An emptied list is
    // passed on too and is heard as "one:list:" with nothing behind it.
    const QList<Step> steps = {
        {{"A", "B"}, {"one:list:A,B"}, 1},
        {{"A", "B"}, {}, 0},  // the same list: nothing
        {{"B", "A"}, {"one:list:B,A"}, 1},
        {{}, {"one:list:"}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.list.join(',').toStdString());
        heard.clear();
        changed.clear();
        emit centre.outAccountListSignal(s.list);
        EXPECT_EQ(s.heard, heard);
        // Must be fatal, because reading the first emission below needs one to exist.
        ASSERT_EQ(s.changes, changed.size());
        if (s.changes)
            EXPECT_EQ(s.list, changed.first().first().toStringList());
    }
    // Gives the manager a current list again, since the last step emptied it. An observer that
    // registers now can be told at once.
    emit centre.outAccountListSignal({"C"});
    heard.clear();
    manager.addAccountListObserver(&one);  // registered already: told at once, kept once
    manager.addAccountListObserver(&two);
    EXPECT_EQ((QStringList{"one:list:C", "two:list:C"}), heard);
    heard.clear();
    manager.removeAccountListObserver(&two);
    // Shows two things at once: the second registration of "one" did not double its calls, and
    // "two" hears nothing after its removal.
    emit centre.outAccountListSignal({"D"});
    EXPECT_EQ(QStringList{"one:list:D"}, heard);

    manager.queryAccountInfo("C1001", false);
    ASSERT_EQ(1, queries.size());
    // The query is passed on to the centre once, with both arguments unchanged.
    EXPECT_EQ((QList<QVariant>{"C1001", false}), queries.first());
}

TEST_F(UserFolderTest, AccountBridgeOverTheCentreAndTheSandboxGateway)
{
    CentreRig rig;
    rig.start();
    COrderDataCenter orders;
    CAccountDataCenter centre;
    centre.setLinks({rig.duv.get(), &orders});
    bool ran = false;
    // Declared after the flag, so it is destroyed first and takes the connection with it; the
    // lambda can't write to a flag that is gone. The connection is made before the start-up so
    // that the signal can't be missed.
    QObject context;
    QObject::connect(&centre, &CAccountDataCenter::initFinishedSignal, &context, [&ran] { ran = true; });
    ASSERT_TRUE(centre.startUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return ran; }));
    ASSERT_TRUE(rig.connectGateway());
    sandbox::SandboxAccountFigures f;
    f.clientId = kClient;
    f.account = "C1001-A";
    // The number comes back through the whole road as the text "1,234.50", with a thousands
    // separator and two decimals, which the wait near the end looks for.
    f.cashBalance = 1234.5;
    rig.gateway.addTradingAccount(f);
    CentreRig::markLoggedIn();

    CUIAccountDataManage manager;
    ASSERT_TRUE(manager.init(&centre));
    QStringList heard;
    AccountRecorder view("view");
    view.log = &heard;
    // Registered before the query, so that the view is there when the answer brings the account
    // list.
    manager.addAccountListObserver(&view);
    manager.queryAccountInfo(kClient, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return heard.contains("view:list:C1001-A"); }));
    manager.subscribeAccountInfo("C1001-A", &view);
    // The first answer and at least one from the timer.
    ASSERT_TRUE(testsupport::waitUntil([&] { return heard.count("view:C1001-A:1,234.50") >= 2; }));
    // This was the only followed account, so dropping it also stops the timer, as checked below.
    manager.unsubscribeAccountInfo("C1001-A", &view);
    manager.removeAccountListObserver(&view);
    EXPECT_FALSE(manager.isRefreshing());
    // Shut down while the rig and the order centre it was linked to still exist.
    centre.shutDown();
    // The session object is shared by the whole process, so its state could otherwise carry over
    // into the next test.
    CSessionInfo::instance()->reset();
}
