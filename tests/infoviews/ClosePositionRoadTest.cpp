// The close-position view on the real order centre against the sandbox
// trade gateway: two accounts of one user each open and close a position,
// the centre matches the fills, and the view lists only the rows of the
// account it shows, before and after an account change.
#include <QTest>

#include <gtest/gtest.h>

#include "AccountDataCenter.h"
#include "CommonComboBox.h"
#include "InfoBridges.h"
#include "MiniOpenClosePositionView.h"
#include "OrderDialogRig.h"
#include "TestSupport.h"
#include "TitleBars.h"
#include "UIAccountDataManage.h"

using namespace dialogtest;

namespace {

constexpr const char* kAccountB = "C1001-B";

struct ClosePositionRoadTest : DialogTest
{
    CAccountDataCenter accountCentre;  // not started: the test gives the list
    CUIAccountDataManage accounts;

    void SetUp() override
    {
        DialogTest::SetUp();
        if (HasFatalFailure())
            return;
        accounts.init(&accountCentre);
        infoviews::setInfoBridges({&accounts, nullptr, orders.get()});
        emit accountCentre.outAccountListSignal({kAccount, kAccountB});
    }
    void TearDown() override
    {
        infoviews::setInfoBridges({});
        DialogTest::TearDown();
    }
    // Opens with a buy and closes with a sell of `closed` lots.
    void roundTrip(const QString& account, double opened, double closed, double openPrice, double closePrice)
    {
        sandbox::SandboxOrder buy = bookOrder(0, openPrice);
        buy.account = account.toStdString();
        buy.quantity = opened;
        sandbox::SandboxOrder sell = bookOrder(1, closePrice);
        sell.account = account.toStdString();
        sell.quantity = closed;
        const std::string buyNo = rig->gateway.seedBookOrder(buy);
        const std::string sellNo = rig->gateway.seedBookOrder(sell);
        ASSERT_TRUE(rig->gateway.fillOrder(buyNo, opened));
        ASSERT_TRUE(rig->gateway.fillOrder(sellNo, closed));
    }
};

// "account:quantity" of every row the table holds.
QStringList rows(MiniOpenClosePositionView& view)
{
    QStringList out;
    const OpenClosePositionModel* m = view.table()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + ":" + m->index(r, 4).data().toString();
    return out;
}

} // namespace

TEST_F(ClosePositionRoadTest, EachAccountShowsItsOwnClosedPositions)
{
    orders->subscribeThatDayOrder({kAccount, kAccountB}, &today);
    roundTrip(kAccount, 2, 2, 20000, 20010);
    roundTrip(kAccountB, 3, 1, 20000, 19990);

    MiniOpenClosePositionView view;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.filter().account, kAccount);
    ASSERT_TRUE(testsupport::waitUntil([&] { return rows(view) == QStringList{"C1001-A:2"}; }))
        << rows(view).join(' ').toStdString();

    // Another account: A's row goes at once, and only B's closed lot comes.
    view.titleView()->accountComboBox()->setCurrentText(kAccountB);
    EXPECT_TRUE(rows(view).isEmpty());
    ASSERT_TRUE(testsupport::waitUntil([&] { return rows(view) == QStringList{"C1001-B:1"}; }))
        << rows(view).join(' ').toStdString();
}
