// The position view ("Position", ViewType 9): the accounts it subscribes to
// on each change, shown and hidden, the records it lets through, the link
// messages it sends and the restore before the account list.
#include <QApplication>
#include <QCoreApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "InfoViewRig.h"
#include "LinkMsgs.h"
#include "MiniPositionView.h"
#include "PositionViewA.h"
#include "SymbolMsg.h"
#include "TitleBars.h"

using namespace infotest;

namespace {

UIShowStruct::STPositionInfo position(const QString& account, const QString& symbol, const QString& net)
{
    UIShowStruct::STPositionInfo p;
    p.account = account;
    p.symbol = symbol;
    p.netPosition = net;
    return p;
}

UIShowStruct::STAccountPositionInfo list(const QString& account, const QList<UIShowStruct::STPositionInfo>& rows)
{
    return {account, rows};
}

// "account:symbol" of each row of the table.
QStringList rows(MiniPositionView& view)
{
    QStringList out;
    CPositionViewModel* m = view.table()->model();
    for (int i = 0; i < m->rowsHeld(); ++i)
        out << m->row(i).account + ":" + m->row(i).symbol;
    out.sort();
    return out;
}

// Link messages as "S:symbol" and "A:account", in order.
QStringList sent(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& n : spy) {
        const QVariant v = n.at(1);
        if (v.userType() == qMetaTypeId<AccountMsg>())
            out << "A:" + v.value<AccountMsg>().account;
        else if (v.userType() == qMetaTypeId<SymbolMsg>())
            out << "S:" + v.value<SymbolMsg>().symbol;
    }
    return out;
}

struct PositionViewTest : ::testing::Test
{
    InfoViewRig rig;
    std::unique_ptr<MiniPositionView> view;

    void SetUp() override
    {
        rig.accountList({kAccountA, kAccountB});
        view = std::make_unique<MiniPositionView>();
    }
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QStringList watched() { return rig.positions.subscribedAccounts(view.get()); }
};

} // namespace

TEST_F(PositionViewTest, SubscribesWhileShownAndOnlyItsAccountsReachTheTable)
{
    EXPECT_EQ(view->currentAccount(), kAccountA);
    EXPECT_TRUE(watched().isEmpty());
    show();
    EXPECT_EQ(watched(), QStringList{kAccountA});
    rig.positionList(list(kAccountA, {position(kAccountA, "HSIZ6", "5")}));
    EXPECT_EQ(rows(*view), QStringList{"C1001-A:HSIZ6"});

    // To B: A's rows go; a list and a push of A still on their way to the
    // view do not come back under B.
    view->titleView()->accountComboBox()->setCurrentText(kAccountB);
    EXPECT_EQ(view->currentAccount(), kAccountB);
    EXPECT_EQ(watched(), QStringList{kAccountB});
    EXPECT_TRUE(rows(*view).isEmpty());
    view->onUpdatePositionAllData(list(kAccountA, {position(kAccountA, "HSIZ6", "5")}));
    view->onUpdatePositionData(position(kAccountA, "MHIZ6", "1"));
    EXPECT_TRUE(rows(*view).isEmpty());
    rig.positionPush(position(kAccountB, "MHIZ6", "-2"));
    EXPECT_EQ(rows(*view), QStringList{"C1001-B:MHIZ6"});

    // "All" takes every account's positions.
    view->titleView()->accountComboBox()->setCurrentText(QCoreApplication::translate("AccountTittleView", "All"));
    EXPECT_EQ(watched(), (QStringList{kAccountA, kAccountB}));
    rig.positionList(list(kAccountA, {position(kAccountA, "HSIZ6", "5")}));
    rig.positionList(list(kAccountB, {position(kAccountB, "MHIZ6", "-2")}));
    EXPECT_EQ(rows(*view), (QStringList{"C1001-A:HSIZ6", "C1001-B:MHIZ6"}));

    // Hidden: nothing watched. An account change while hidden is watched
    // only once shown again.
    view->hide();
    EXPECT_TRUE(watched().isEmpty());
    view->onNotify(QVariant::fromValue(AccountMsg{{}, kAccountB}));
    EXPECT_EQ(view->currentAccount(), kAccountB);
    EXPECT_TRUE(watched().isEmpty());
    show();
    EXPECT_EQ(watched(), QStringList{kAccountB});

    view.reset();
    EXPECT_FALSE(rig.positions.isRefreshing());
}

TEST_F(PositionViewTest, LinkMessagesSentAndFollowed)
{
    show();
    QSignalSpy notices(view.get(), &MiniCustomView::notifySignal);
    // The group's account is followed, not echoed; a locked title ignores it.
    view->onNotify(QVariant::fromValue(AccountMsg{{}, kAccountB}));
    EXPECT_EQ(view->currentAccount(), kAccountB);
    view->titleView()->setLockStatus(true);
    view->onNotify(QVariant::fromValue(AccountMsg{{}, kAccountA}));
    EXPECT_EQ(view->currentAccount(), kAccountB);
    EXPECT_TRUE(sent(notices).isEmpty());
    view->titleView()->setLockStatus(false);

    // A double click sends the row's symbol, then its account; the view
    // stays on its own account.
    view->titleView()->accountComboBox()->setCurrentText(QCoreApplication::translate("AccountTittleView", "All"));
    rig.positionList(list(kAccountA, {position(kAccountA, "HSIZ6", "5")}));
    notices.clear();
    CCommonTableView* table = view->table()->tableView();
    view->table()->tableViewDoubleClicked(table->model()->index(0, 1));
    EXPECT_EQ(sent(notices), (QStringList{"S:HSIZ6", "A:C1001-A"}));
    EXPECT_EQ(view->currentAccount(), QCoreApplication::translate("AccountTittleView", "All"));

    // A pick in the title bar is told to the group, "All" is not.
    notices.clear();
    view->titleView()->accountComboBox()->setCurrentText(kAccountB);
    view->titleView()->accountComboBox()->setCurrentText(QCoreApplication::translate("AccountTittleView", "All"));
    EXPECT_EQ(sent(notices), QStringList{"A:C1001-B"});
}

TEST_F(PositionViewTest, RestoredAccountWaitsForAListThatNamesIt)
{
    show();
    view->setViewParam({{"account", "C1001-C"}, {"accountisLock", true}, {"groupId", 3}});
    EXPECT_EQ(view->currentAccount(), kAccountA);
    EXPECT_TRUE(view->titleView()->isLocked());
    EXPECT_EQ(view->getGroupId(), 3u);

    rig.accountList({kAccountB, kAccountA});
    EXPECT_EQ(view->currentAccount(), kAccountB);
    rig.accountList({kAccountA, kAccountB, "C1001-C"});
    EXPECT_EQ(view->currentAccount(), "C1001-C");
    EXPECT_TRUE(view->titleView()->isLocked());
    EXPECT_EQ(watched(), QStringList{"C1001-C"});

    const QJsonObject saved = view->getViewParam();
    EXPECT_EQ(saved.value("ViewType").toInt(), 9);
    EXPECT_EQ(saved.value("account").toString(), "C1001-C");
    EXPECT_EQ(saved.value("accountisLock"), QJsonValue(true));

    // A saved "All" is selected by the next list.
    MiniPositionView all;
    all.setViewParam({{"account", QCoreApplication::translate("AccountTittleView", "All")}});
    rig.accountList({kAccountA, kAccountB});
    EXPECT_EQ(all.currentAccount(), QCoreApplication::translate("AccountTittleView", "All"));
}

// The positions are asked for three times a second and mostly come back as
// they were: a list that changes nothing announces nothing and repaints
// nothing; a profit that moved repaints its own row.
TEST_F(PositionViewTest, AListThatComesBackUnchangedAnnouncesAndRepaintsNothing)
{
    show();
    QList<UIShowStruct::STPositionInfo> held;
    for (const char* symbol : {"HSIZ6", "MHIZ6", "HHIZ6", "HSIF7"}) {
        UIShowStruct::STPositionInfo p = position(kAccountA, symbol, "3");
        p.dayLong = "3";
        p.dayShort = "0";
        p.avgPrice = "20,100";
        p.unrealizedPnl = "150.00";
        held << p;
    }
    rig.positionList(list(kAccountA, held));
    ASSERT_EQ(rows(*view).size(), 4);
    QApplication::processEvents();

    CPositionViewModel* model = view->table()->model();
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
    struct Paints : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            count += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    view->table()->tableView()->viewport()->installEventFilter(&paints);
    std::vector<int> painted;
    for (int round = 0; round < 6; ++round) {
        rig.positionList(list(kAccountA, held));
        QApplication::processEvents();
        painted.push_back(paints.count);
    }
    EXPECT_EQ(changes.count() + resets.count() + layouts.count(), 0);
    // The rows' first paint may still be on its way in the first round.
    EXPECT_EQ(painted.back(), painted.front()) << painted.front();

    held[2].unrealizedPnl = "175.00";
    rig.positionList(list(kAccountA, held));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(model->row(changes.at(0).at(0).toModelIndex().row()).symbol, "HHIZ6");
    EXPECT_EQ(resets.count() + layouts.count(), 0);
}
