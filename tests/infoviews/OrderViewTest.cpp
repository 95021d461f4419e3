// The current-orders view ("Day Orders", ViewType 4) against the sandbox
// trade gateway: the account it shows through restore, the account list and
// the link group, its view parameters, the symbol it sends, and its place
// in the view registry.
#include <algorithm>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "CurrentOrderViewB.h"
#include "Gridorderview.h"
#include "GridRig.h"
#include "InfoMiniViews.h"
#include "LinkMsgs.h"
#include "LoginDataManager.h"
#include "MiniViewCreators.h"
#include "OrderDataModelControl.h"
#include "OrderModel.h"
#include "OrderFormUpWidget.h"
#include "OrderView.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TitleBars.h"

using namespace gridtest;

namespace {

// Drives a shown COrderView through its title bar, parameters, group messages, mouse and hot keys,
// and judges it by what comes out: the current account, the rows in its grid and the messages on
// notifySignal. The fixture takes the seeded orders and the gateway from CurrentOrdersFixture and
// adds the view and a spy, which the tests clear when only later messages count. The registry
// tests need neither; they create the view by its type number from the process-wide creator table,
// which they empty before and after.
struct OrderViewTest : CurrentOrdersFixture
{
    std::unique_ptr<COrderView> view;
    std::unique_ptr<QSignalSpy> notices;

    void SetUp() override
    {
        CurrentOrdersFixture::SetUp();
        // A failed assertion in the base SetUp() returns only from there, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        view = std::make_unique<COrderView>();
        // Attached before show(), so that messages sent while the view opens are recorded too.
        notices = std::make_unique<QSignalSpy>(view.get(), &MiniCustomView::notifySignal);
        // Tall enough for every seeded order of an account to be paged in.
        view->resize(1250, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The spy goes before the view it watches, and the view before the base fixture is torn
        // down.
        notices.reset();
        view.reset();
        CurrentOrdersFixture::TearDown();
    }
    CGridorderview& grid() { return *view->panel()->grid(); }
    QString titleAccount() const { return view->titleView()->getSelectedAccounts().value(0); }
    // The accounts the view sent to its group, in order.
    QStringList sentAccounts() const
    {
        QStringList out;
        for (const QList<QVariant>& n : *notices) {
            const QVariant v = n.at(1);
            if (v.userType() == qMetaTypeId<AccountMsg>()) {
                EXPECT_TRUE(v.value<AccountMsg>().reserved.isEmpty());
                out << v.value<AccountMsg>().account;
            }
        }
        return out;
    }
};

} // namespace

TEST_F(OrderViewTest, RestoredLockedAccountBeforeTheListIsShownKeptAndSentOnce)
{
    // No account list has come yet, so the account can't be checked against one; it is taken as
    // saved.
    view->setViewParam({{"account", kAccountB}, {"accountisLock", true}});
    EXPECT_EQ(view->currentAccount(), kAccountB);
    EXPECT_TRUE(view->titleView()->isLocked());
    EXPECT_EQ(sentAccounts(), QStringList{kAccountB});
    EXPECT_TRUE(showsOrders(grid(), ordersB));

    // The list arrives with B in second place: the locked title shows B.
    view->onUpdateAccountList({kAccountA, kAccountB});
    EXPECT_EQ(titleAccount(), kAccountB);
    EXPECT_TRUE(view->titleView()->isLocked());
    EXPECT_EQ(view->currentAccount(), kAccountB);
    // The spy is not cleared in this test, so the same single entry means that nothing was sent
    // again.
    EXPECT_EQ(sentAccounts(), QStringList{kAccountB});
    EXPECT_TRUE(showsOrders(grid(), ordersB));

    // A list without B: its first account becomes current, nothing sent.
    view->onUpdateAccountList({kAccountA, "C1001-C"});
    // The title was locked when this list came: the lock does not hold an account that the list
    // lacks.
    EXPECT_EQ(view->currentAccount(), kAccountA);
    EXPECT_EQ(sentAccounts(), QStringList{kAccountB});
    EXPECT_TRUE(showsOrders(grid(), ordersA));
}

TEST_F(OrderViewTest, SettingTheAccountSendsOneAccountConditionThatReplacesTheLast)
{
    // Made before the account list arrives, because that arrival already sends the condition for
    // A.
    QSignalSpy filters(COrderDataModelControl::instance(), &COrderDataModelControl::updateOrderFilteringSignal);
    view->onUpdateAccountList({kAccountA, kAccountB});
    ASSERT_TRUE(showsOrders(grid(), ordersA));
    view->titleView()->accountComboBox()->setCurrentText(kAccountB);
    EXPECT_EQ(view->currentAccount(), kAccountB);
    // Only the choice of B in the title goes to the group; A, taken from the list, was not sent.
    EXPECT_EQ(sentAccounts(), QStringList{kAccountB});
    // B's orders only: the second condition replaced the first.
    EXPECT_TRUE(showsOrders(grid(), ordersB));
    QStringList conditions;
    for (const QList<QVariant>& call : filters) {
        // The control is shared, so the view id shows that the condition belongs to this grid.
        EXPECT_EQ(call.at(0).toString(), grid().getViewId());
        const QList<OrderFiltering> list = call.at(1).value<QList<OrderFiltering>>();
        // A list of two would mean that the new account was added to the old one.
        ASSERT_EQ(list.size(), 1);
        conditions << QStringLiteral("%1:%2").arg(list[0].type).arg(list[0].text2);
    }
    // Type 3 with the account as its text, first for A on the list's arrival, then for B.
    EXPECT_EQ(conditions, (QStringList{"3:" + QString(kAccountA), "3:" + QString(kAccountB)}));
}

TEST_F(OrderViewTest, LinkAccountsAreFollowedUnlessLockedKnownAndNew)
{
    view->onUpdateAccountList({kAccountA, kAccountB});
    ASSERT_EQ(view->currentAccount(), kAccountA);
    notices->clear();
    struct Case
    {
        const char* name;
        QString account;
        bool locked;
        QString current;
    };
    // The order matters: the first three leave A current, and the last one moves to B, which the
    // checks after the loop rely on.
    const QList<Case> cases = {
        {"current account", kAccountA, false, kAccountA},
        {"unknown account", "C9", false, kAccountA},
        {"locked", kAccountB, true, kAccountA},
        {"followed", kAccountB, false, kAccountB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, so the lock of the third is off again for the fourth.
        view->titleView()->setLockStatus(c.locked);
        view->onNotify(QVariant::fromValue(AccountMsg{QString(), c.account}));
        EXPECT_EQ(view->currentAccount(), c.current);
        EXPECT_EQ(titleAccount(), c.current);
    }
    // Following the group sends nothing back.
    EXPECT_TRUE(notices->isEmpty());
    EXPECT_TRUE(showsOrders(grid(), ordersB));
    // Symbol messages change nothing.
    view->onNotify(QVariant::fromValue(SymbolMsg{"HSIZ6", 0}));
    EXPECT_EQ(view->currentAccount(), kAccountB);
}

TEST_F(OrderViewTest, ViewParametersRoundTripTheAccountLockGroupAndFilter)
{
    view->onUpdateAccountList({kAccountA, kAccountB});
    QJsonObject unlocked = view->getViewParam();
    EXPECT_EQ(unlocked.value("ViewType").toInt(), 4);
    EXPECT_EQ(unlocked.value("account").toString(), kAccountA);
    // The key is written only while locked, as the check further down with the lock set shows.
    EXPECT_FALSE(unlocked.contains("accountisLock"));
    // Default layouts write nothing; a widened column is kept.
    EXPECT_FALSE(unlocked.contains("OmsOrder"));
    EXPECT_FALSE(unlocked.contains("TransactionOrder"));
    // Layouts of the current configuration version.
    struct VersionScope
    {
        VersionScope() { CLoginDataManager::instance()->initConfig({{"version", "1.2.3.01"}}); }
        ~VersionScope() { CLoginDataManager::instance()->initConfig({}); }
    } version;
    // Column widths are kept per font type, so one is set before the columns are widened.
    CLoginDataManager::instance()->setViewParam(5, 1);
    grid().orderTable()->setColumnWidth(17, 333);
    grid().transTable()->setColumnWidth(8, 222);
    const QJsonObject widened = view->getViewParam();
    // A second view that knows the widths only from the JSON, so 333 and 222 must have gone
    // through it.
    COrderView restored;
    restored.setViewParam(widened);
    EXPECT_EQ(restored.panel()->grid()->orderTable()->columnWidth(17), 333);
    EXPECT_EQ(restored.panel()->grid()->transTable()->columnWidth(8), 222);

    struct Case
    {
        // Null stands for a missing key, which is then not inserted.
        QJsonValue groupId;
        int restored;
    };
    // Zero, negative and missing ids become group 1; 7 is kept and is still the group when the
    // parameters are read below.
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{QJsonValue(), 1}, Case{7, 7}}) {
        QJsonObject json{{"Reject", false}, {"SelectStatus", true}};
        if (!c.groupId.isNull())
            json.insert("groupId", c.groupId);
        view->setViewParam(json);
        EXPECT_EQ(view->getGroupId(), uint32_t(c.restored));
    }
    view->titleView()->setLockStatus(true);
    const QJsonObject locked = view->getViewParam();
    EXPECT_EQ(locked.value("accountisLock"), QJsonValue(true));
    EXPECT_EQ(locked.value("Reject"), QJsonValue(false));
    EXPECT_EQ(locked.value("SelectStatus"), QJsonValue(true));
    EXPECT_EQ(locked.value("groupId").toInt(), 7);
    // Without "accountisLock" the lock stays as it is.
    view->setViewParam({{"account", kAccountA}});
    EXPECT_TRUE(view->titleView()->isLocked());
}

TEST_F(OrderViewTest, ClickedRowSendsItsSymbolAndHotKeysReachThePanel)
{
    view->onUpdateAccountList({kAccountA, kAccountB});
    ASSERT_TRUE(showsOrders(grid(), ordersA));
    notices->clear();
    CCommonTableView* table = grid().orderTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(grid().orderModel()->index(0, 1)).center());
    ASSERT_EQ(notices->size(), 1);
    const QVariant sent = notices->at(0).at(1);
    ASSERT_EQ(sent.userType(), qMetaTypeId<SymbolMsg>());
    EXPECT_EQ(sent.value<SymbolMsg>().symbol, kSymbol);
    EXPECT_EQ(sent.value<SymbolMsg>().reserved, 0);

    // Hot key 16 through the view: the question, then the queued and the
    // part-filled orders of A go inactive.
    boxes->queue({QStringLiteral("OKBtn")});
    // The answer is queued by now, as the question is asked and answered within this call.
    view->onHotkeyTrigger(16);
    ASSERT_EQ(boxes->seen().size(), 1);
    EXPECT_EQ(boxes->seen()[0].content, "Set all order Inactive?");
    // The frames reach the gateway's peer later than the call returns, hence the wait.
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig->gateway.peer().framesOf(kInactiveCmd).size() == 2; }));
}

TEST(OrderViewRegistry, DayOrdersIsViewTypeFour)
{
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    EXPECT_TRUE(CMiniViewCreators::isRegistered(4));
    QWidget page;
    MiniCustomView* view = CMiniViewCreators::createView(4, &page);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(qobject_cast<COrderView*>(view), nullptr);
    EXPECT_EQ(view->objectName(), "OrderWiget");
    // Deleting a child takes it off its parent, so the page does not delete it again.
    delete view;
    CMiniViewCreators::clear();
}

// Day Orders at each width the built-in templates give it (their stored
// geometry, kept to the view's bounds as a restore keeps it): the filter
// bar's texts whole in the three languages and both themes.
TEST(OrderViewRegistry, TheFilterBarShowsItsTextsWholeAtTheBuiltInTemplatesWidths)
{
    QFile file(testsupport::sourcePath(QStringLiteral("resources/conf/DefaultLayout.data")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QJsonArray> geometries;
    const QJsonObject templates = QJsonDocument::fromJson(file.readAll()).object().value("CustomTrade").toObject();
    for (const QJsonValue t : templates)
        for (const char* key : {"templateViewMini", "templateView"})
            for (const QJsonValue v : t.toObject().value(QLatin1String(key)).toArray()) {
                const QJsonArray g = v.toObject().value("geometry").toArray();
                // Element 3 minus element 2 is the width, and only the width counts: 100 to 900
                // and 300 to 1100 are both 800, so one of them is tested.
                const bool seen = std::any_of(geometries.cbegin(), geometries.cend(), [&](const QJsonArray& o) {
                    return o.at(3).toInt() - o.at(2).toInt() == g.at(3).toInt() - g.at(2).toInt();
                });
                if (v.toObject().value("ViewType").toInt() == 4 && !seen)
                    geometries << g;
            }
    // Without a geometry the loops below would check nothing and still pass.
    ASSERT_FALSE(geometries.isEmpty());
    CMiniViewCreators::clear();
    infoviews::registerMiniViews();
    testui::forEachThemeAndLanguage([&](int, int) {
        for (const QJsonArray& geometry : geometries) {
            // Declared before the view, so the view is deleted first and the page finds no child
            // left.
            QWidget page;
            page.resize(1600, 1000);
            std::unique_ptr<MiniCustomView> view(CMiniViewCreators::createView(4, &page));
            ASSERT_NE(view, nullptr);
            view->setViewParam({{"geometry", geometry}});
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            // The cast is unchecked; DayOrdersIsViewTypeFour proves that type 4 is a COrderView.
            auto* panel = static_cast<COrderView*>(view.get())->panel();
            testui::expectTextFits(panel->filterBar(), QStringLiteral("filter bar at %1 px").arg(view->width()));
        }
    });
    CMiniViewCreators::clear();
}
