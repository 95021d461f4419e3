// The history view (ViewType 5) against the sandbox trade gateway holding
// 40 days of history for two accounts of one user: when it queries, what
// a late answer may still show, what a language change re-sends, what is
// left registered when it goes, and its view parameters.
#include <QFile>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include "CommonComboBox.h"
#include "CommonMessageBox.h"
#include "CommonDateEdit.h"
#include "GridRig.h"
#include "HisGridorderview.h"
#include "HistoryOrderView.h"
#include "HistoryQueryCondit.h"
#include "InfoMiniViews.h"
#include "LinkMsgs.h"
#include "MiniViewCreators.h"
#include "OrderDialogSupport.h"
#include "OmsOrderModle.h"
#include "SymbolInputs.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TransactionModle.h"

using namespace gridtest;

namespace {

// Clicks through the query bar of the history view and checks both ends: which order and trade
// requests reach the sandbox gateway, and which rows the view's models then hold. The fixture
// seeds the gateway, sets the bridges and builds the view; the tests choose conditions, press the
// button and wait for answers. The view's request id ties this together: a new id means a new
// query, and the order centre's id list tells who is still registered for an answer.
constexpr uint32_t kHisOrdersCmd = 300203;
constexpr uint32_t kHisTradesCmd = 300204;
// Handed to the view as its today. The default range runs from seven days before to one day
// before, 7 to 13 December, so two orders a day give the 14 rows the tests wait for.
const QDate kToday(2026, 12, 14);

// The gateway and the order centre come from the base, so the base is set up first and torn down
// last.
struct HistoryViewTest : dialogtest::DialogTest
{
    std::unique_ptr<CUIAccountDataManage> accounts;
    std::unique_ptr<HistoryOrderView> view;

    void SetUp() override
    {
        DialogTest::SetUp();
        // A failed ASSERT in the base leaves only the base's SetUp, so the failure has to be asked
        // for here before the rig is used.
        if (HasFatalFailure())
            return;
        for (const char* account : {kAccountA, kAccountB}) {
            std::vector<sandbox::SandboxOrder> orders;
            std::vector<sandbox::SandboxTrade> trades;
            // Compares addresses, not text. This holds because the loop takes its values from
            // these same constants; an equal name stored elsewhere would get HB.
            sandbox::SandboxGateway::makeHistory(account, account == kAccountA ? "HA" : "HB", "2026-12-13", 40, 2,
                                                 orders, trades);
            rig->gateway.setHistoryOrders(account, orders);
            rig->gateway.setHistoryTrades(account, trades);
        }
        accounts = std::make_unique<CUIAccountDataManage>();
        orderdialogs::setBridges({market.get(), orders.get(), accounts.get()});
        view = std::make_unique<HistoryOrderView>(nullptr, kToday);
        view->onUpdateAccountList({kAccountA, kAccountB});
    }
    void TearDown() override
    {
        // Runs even when SetUp stopped early, and reset() accepts null pointers. The view goes
        // first, while the bridges still point at live objects; then the bridges are emptied, and
        // only then are the accounts they pointed at freed.
        view.reset();
        orderdialogs::setBridges({});
        accounts.reset();
        DialogTest::TearDown();
    }
    CHistoryQueryCondit& bar() { return *view->queryBar(); }
    void press() { QTest::mouseClick(bar().queryButton(), Qt::LeftButton); }
    // Sets the two edits and asks nothing until press(). Both days are included, so the request
    // carries the day after the end: 6 to 14 December ends at 2026-12-15 00:00:00.
    void range(QDate begin, QDate end)
    {
        bar().beginDateEdit()->setDate(begin);
        bar().endDateEdit()->setDate(end);
    }
    // "account begin end" of each history request of a kind at the gateway.
    QStringList asked(uint32_t cmd) const
    {
        QStringList out;
        for (const auto& r : requests(cmd))
            out << QString::fromStdString(r.account + " " + r.beginTime + " " + r.endTime);
        return out;
    }
    // The accounts of the orders and fills on show.
    std::set<QString> shownAccounts()
    {
        std::set<QString> out;
        COmsOrderModle* o = view->grid()->orderModel();
        for (const QString& n : o->getOrderList())
            out.insert(o->getOrder(n).account);
        return out;
    }
};

} // namespace

// The steps share one view, so each starts from what the ones before it left. The new range is
// measured against the one last queried, not the one last shown: after 7 to 13 December, 9 to 12
// December lies inside and asks nothing, while a begin on 6 December lies outside and asks again.
TEST_F(HistoryViewTest, QueriesOnlyWhenTheRangeWidensOrTheAccountChanges)
{
    const struct
    {
        const char* step;
        std::function<void(HistoryViewTest&)> change;
        bool queries;
    } steps[] = {
        {"first press, default dates", [](HistoryViewTest&) {}, true},
        {"same range", [](HistoryViewTest&) {}, false},
        {"narrower", [](HistoryViewTest& t) { t.range(kToday.addDays(-5), kToday.addDays(-2)); }, false},
        {"begin a day earlier", [](HistoryViewTest& t) { t.range(kToday.addDays(-8), kToday.addDays(-1)); }, true},
        {"end a day later", [](HistoryViewTest& t) { t.range(kToday.addDays(-8), kToday); }, true},
        {"direction", [](HistoryViewTest& t) { t.bar().directionCombo()->setCurrentIndex(1); }, false},
        {"symbol", [](HistoryViewTest& t) { t.bar().symbolEdit()->setText("HSIH6"); }, false},
        {"order number", [](HistoryViewTest& t) { t.bar().orderNoEdit()->setText("HA00001"); }, false},
        {"account", [](HistoryViewTest& t) { t.bar().setAccount(kAccountB); }, true},
    };
    for (const auto& s : steps) {
        // Read before the change, so an id that moves in the change itself counts as well as one
        // that moves in the press.
        const int before = view->requestId();
        s.change(*this);
        press();
        EXPECT_EQ(view->requestId() != before, s.queries) << s.step;
    }
    EXPECT_EQ(view->request().account, kAccountB);
    EXPECT_EQ(view->request().beginTime, "2026-12-06 00:00:00");
    EXPECT_EQ(view->request().endTime, "2026-12-15 00:00:00");
}

// A query goes stale in three ways here: the account changes, the range widens again, or the view
// is destroyed. Each time its id must leave the order centre's list.
TEST_F(HistoryViewTest, AnAnswerForThePreviousAccountOrRangeShowsNothing)
{
    // Query A, switch to B before the answer: A's answer finds no one.
    bar().setAccount(kAccountA);
    press();
    const int first = view->requestId();
    bar().setAccount(kAccountB);
    EXPECT_TRUE(orders->hisObserverIds().isEmpty());
    // A marker query of our own: its answer comes after the view's.
    struct Marker : IHisOrderDataObserver
    {
        bool answered = false;
        void onUpdateHisTransData(const QList<UIShowStruct::STOrderData>&) override { answered = true; }
    } marker;
    // The probe has an id of its own, and its account, client and range are written out, so it
    // does not depend on what the account switch left in the copied request.
    STQueryHisOrderRequest probe = view->request();
    probe.reqId = 999999;
    probe.account = kAccountA;
    probe.clientId = kClient;
    probe.beginTime = "2026-12-07 00:00:00";
    probe.endTime = "2026-12-14 00:00:00";
    orders->queryHisTrans(probe, &marker);
    // Empty models prove something only once A's answer has had time to come, so the checks wait
    // for the marker. The marker is a local object and is unregistered by hand afterwards.
    ASSERT_TRUE(testsupport::waitUntil([&] { return marker.answered; }));
    orders->removeHisTransObserver(probe.reqId);
    EXPECT_EQ(view->grid()->orderModel()->rowCount(), 0);
    EXPECT_EQ(view->grid()->transModel()->rowCount(), 0);
    press();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->orderModel()->rowCount() == 14; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->transModel()->rowCount() == 14; }));
    EXPECT_EQ(shownAccounts(), std::set<QString>{kAccountB});
    EXPECT_NE(view->requestId(), first);

    // Widen twice quickly: only the last query stays registered.
    range(kToday.addDays(-9), kToday.addDays(-1));
    press();
    const int widened = view->requestId();
    range(kToday.addDays(-10), kToday.addDays(-1));
    press();
    EXPECT_EQ(orders->hisObserverIds(), QList<int>{view->requestId()});
    EXPECT_NE(widened, view->requestId());
    // 4 to 13 December is ten days, so 20 rows; the query replaced before it covered nine days and
    // would give 18.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->orderModel()->rowCount() == 20; }));

    // Going away with a query out leaves nothing under any id used.
    press();
    // The press just before repeats the loaded range and sends nothing. This wider range sends the
    // query that is still out when the view goes.
    range(kToday.addDays(-11), kToday.addDays(-1));
    press();
    view.reset();
    EXPECT_TRUE(orders->hisObserverIds().isEmpty());
    // Five order requests: account A, account B, and the begins 9, 10 and 11 days back. The probe
    // was a trade query and does not count.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(kHisOrdersCmd).size() == 5; }));
}

// A query the gateway refuses is not an empty history: the user is told
// once, with the gateway's code and text, and the same range asked again
// goes out and fills the lists.
TEST_F(HistoryViewTest, ARefusedQueryIsToldOnceAndTheSameRangeIsAskedAgain)
{
    rig->gateway.setReply(kHisOrdersCmd, sandbox::SandboxGateway::Reply::ErrorWithBody, 30050, "History service busy");
    rig->gateway.setReply(kHisTradesCmd, sandbox::SandboxGateway::Reply::ErrorWithBody, 30050, "History service busy");
    bar().setAccount(kAccountA);
    press();
    const QString told = QStringLiteral("History query failed. error code:30050, error message:History service busy");
    auto toldCount = [&] {
        int n = 0;
        for (const Notice& notice : gate->notifier.notices)
            n += notice.type == 13 && notice.text == told;
        return n;
    };
    // The trade request must have arrived before the replies go back to normal, or it would be
    // answered instead of refused.
    ASSERT_TRUE(testsupport::waitUntil([&] { return toldCount() == 1 && requests(kHisTradesCmd).size() == 1; }));
    // The trade query's refusal (the same query of the view) comes too, in
    // the same prompt: a marker query of the orders answers after it.
    rig->gateway.setReply(kHisOrdersCmd, sandbox::SandboxGateway::Reply::Normal);
    rig->gateway.setReply(kHisTradesCmd, sandbox::SandboxGateway::Reply::Normal);
    struct Marker : IHisOrderDataObserver
    {
        bool answered = false;
        void onUpdateHisOrderData(const QList<UIShowStruct::STOrderData>&) override { answered = true; }
    } marker;
    STQueryHisOrderRequest probe = view->request();
    probe.reqId = 999998;
    orders->queryHisOrder(probe, &marker);
    ASSERT_TRUE(testsupport::waitUntil([&] { return marker.answered; }));
    orders->removeHisDataObserver(probe.reqId);
    EXPECT_EQ(toldCount(), 1);
    EXPECT_EQ(view->grid()->orderModel()->rowCount(), 0);

    // A second press on the same range normally asks nothing. After a refusal it must ask, or the
    // user would have to change the range to try again.
    const int refused = view->requestId();
    press();
    EXPECT_NE(view->requestId(), refused);
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->orderModel()->rowCount() == 14; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->transModel()->rowCount() == 14; }));
    EXPECT_EQ(toldCount(), 1);
}

TEST_F(HistoryViewTest, ALanguageChangeResendsOnlyAQuerySent)
{
    // Nothing queried yet: nothing to re-send, no empty request.
    view->retranslate();
    bar().setAccount(kAccountA);
    press();
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(kHisTradesCmd).size() == 1; }));
    const QStringList first{QString(kAccountA) + " 2026-12-07 00:00:00 2026-12-14 00:00:00"};
    EXPECT_EQ(asked(kHisOrdersCmd), first);

    // Re-sent with the stored account and range, whatever the bar shows now.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->orderModel()->rowCount() == 14; }));
    // The bar now shows 11 to 12 December without a press, so a re-send that read the bar would
    // fail the comparison below.
    range(kToday.addDays(-3), kToday.addDays(-2));
    view->retranslate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(kHisTradesCmd).size() == 2; }));
    EXPECT_EQ(asked(kHisOrdersCmd), first + first);
    EXPECT_EQ(asked(kHisTradesCmd), first + first);
    EXPECT_EQ(orders->hisObserverIds(), QList<int>{view->requestId()});

    // After an account switch there is no query of the new account to repeat.
    bar().setAccount(kAccountB);
    // Must send nothing, as the switch dropped A's query. The press after it makes the third
    // request, and that one is for B.
    view->retranslate();
    press();
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(kHisTradesCmd).size() == 3; }));
    EXPECT_EQ(requests(kHisOrdersCmd).size(), 3u);
    EXPECT_EQ(requests(kHisOrdersCmd).back().account, kAccountB);
}

TEST_F(HistoryViewTest, KeepsItsAccountAndRestoresItsConditions)
{
    bar().setAccount(kAccountA);
    view->onNotify(QVariant::fromValue(AccountMsg{QString(), kAccountB}));
    EXPECT_EQ(view->getCurAccount(), kAccountA);

    QSignalSpy notices(view.get(), &MiniCustomView::notifySignal);
    view->onDoubleClicked("HSIH6");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][1].value<QVariant>().value<SymbolMsg>().symbol, "HSIH6");

    HistoryOrderView restored(nullptr, kToday);
    // The parameters come before the account list, so account B has to be kept until the list
    // containing it arrives.
    restored.setViewParam({{"dir", 1},
                           {"symbol", "HSIH6"},
                           {"orderNo", "HA00003"},
                           {"BeginDate", "2026-12-01"},
                           {"EndDate", "2026-12-05"},
                           {"account", kAccountB}});
    restored.onUpdateAccountList({kAccountA, kAccountB});
    EXPECT_EQ(restored.getCurAccount(), kAccountB);
    EXPECT_EQ(restored.queryBar()->orderNoEdit()->text(), "HA00003");
    EXPECT_EQ(restored.queryBar()->beginDateEdit()->getDate(), QDate(2026, 12, 1));
    const QJsonObject saved = restored.getViewParam();
    EXPECT_EQ(saved.value("dir").toInt(), 1);
    EXPECT_EQ(saved.value("symbol").toString(), "HSIH6");
    // The order number is restored when given but not saved, unlike the other five parameters.
    EXPECT_FALSE(saved.contains("orderNo"));
    EXPECT_EQ(saved.value("BeginDate").toString(), "2026-12-01");
    EXPECT_EQ(saved.value("EndDate").toString(), "2026-12-05");
    EXPECT_EQ(saved.value("account").toString(), kAccountB);

    // A begin date without an end date restores no range.
    HistoryOrderView partial(nullptr, kToday);
    partial.setViewParam({{"BeginDate", "2026-12-01"}});
    EXPECT_EQ(partial.queryBar()->beginDateEdit()->getDate(), kToday.addDays(-7));
}

TEST_F(HistoryViewTest, ExportButtonWritesTheOrdersOnShow)
{
    // The view is not shown in this test, so isVisible() would be false; isVisibleTo() tells
    // whether the button would appear with it.
    ASSERT_TRUE(bar().exportButton()->isVisibleTo(view.get()));
    bar().setAccount(kAccountA);
    press();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->grid()->orderModel()->rowCount() == 14; }));
    // The name as typed in the save dialog, and the file written: the
    // dialog adds no suffix, the export does.
    const struct
    {
        QString typed;
        QString written;
    } names[] = {
        {"history", "history.csv"},
        {"upper.CSV", "upper.CSV"},
        {"orders.txt", "orders.txt.csv"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed.toStdString());
        QString askedTitle;
        // The function captures locals of this pass by reference, so it is replaced in each pass
        // and again after the loop, before the next click.
        bar().setSaveFileNameFunction([&](QWidget*, const QString& title, const QString&, const QString& filter) {
            askedTitle = title;
            EXPECT_EQ(filter, "*.csv");
            return tmp.filePath(n.typed);
        });
        QSignalSpy prompts(CPromptBox::instance(), &CPromptBox::ShowMsg_signal);
        QTest::mouseClick(bar().exportButton(), Qt::LeftButton);
        EXPECT_EQ(askedTitle, "Save Historyorder");
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_EQ(prompts[0][1].toString(), "Success");
        if (n.typed != n.written)
            EXPECT_FALSE(QFile::exists(tmp.filePath(n.typed)));
        QFile file(tmp.filePath(n.written));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count('\n'), 15);  // the header and 14 orders
    }
    // A cancelled dialog writes nothing.
    bar().setSaveFileNameFunction([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    QSignalSpy saves(&bar(), &CHistoryQueryCondit::saveOrderSignal);
    QTest::mouseClick(bar().exportButton(), Qt::LeftButton);
    EXPECT_EQ(saves.size(), 0);
}

TEST(HistoryViewRegistry, PaletteTypeFiveMakesTheHistoryView)
{
    // The creators are registered through static functions and outlast a test, so they are cleared
    // before and after to keep other tests unaffected.
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    std::unique_ptr<MiniCustomView> v(CMiniViewCreators::createView(HistoryOrderView::kViewType, nullptr));
    EXPECT_TRUE(qobject_cast<HistoryOrderView*>(v.get()));
    v.reset();
    CMiniViewCreators::clear();
}
