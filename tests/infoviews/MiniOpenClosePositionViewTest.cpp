// The close-position view ("Close Position", ViewType 25): the rows it asks
// for, the pages it keeps, the filter it sends on each account change and
// the symbol of a clicked row.
#include <QJsonObject>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "InfoViewRig.h"
#include "LinkMsgs.h"
#include "MiniOpenClosePositionView.h"
#include "SymbolMsg.h"
#include "TestSupport.h"
#include "TitleBars.h"

using namespace infotest;

namespace {

ClosePositionInfo closed(const QString& account, const QString& symbol, const QString& tradeNo)
{
    ClosePositionInfo r;
    r.account = account;
    r.symbol = symbol;
    r.tradeNo = tradeNo;
    r.directionText = "Buy";
    r.quantityText = "2";
    r.openPriceText = "100";
    r.closePriceText = "110";
    r.pnlText = "20.00";
    r.currency = "HKD";
    r.closeTimeText = "10:00:00";
    return r;
}

QString cell(const OpenClosePositionModel& m, int row, int column)
{
    return m.index(row, column).data().toString();
}

struct ClosePositionViewTest : ::testing::Test
{
    InfoViewRig rig;
    std::unique_ptr<MiniOpenClosePositionView> view;
    std::unique_ptr<QSignalSpy> filters;  // setClostPositionFillterSignal(key, filter)

    void SetUp() override
    {
        rig.accountList({kAccountA, kAccountB});
        view = std::make_unique<MiniOpenClosePositionView>();
        filters = std::make_unique<QSignalSpy>(&rig.orderCentre, &COrderDataCenter::setClostPositionFillterSignal);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    OpenClosePositionModel& model() { return *view->table()->model(); }
    // The accounts of the filters sent since the last call.
    QStringList sentFilters()
    {
        QStringList out;
        for (const QList<QVariant>& f : *filters) {
            EXPECT_EQ(f.at(0).toString(), view->dataKey());
            out << f.at(1).value<PositionFilter>().account;
        }
        filters->clear();
        return out;
    }
};

} // namespace

TEST_F(ClosePositionViewTest, NewViewAsksForTheRowsItShows)
{
    EXPECT_EQ(view->size(), QSize(1000, 300));
    EXPECT_EQ(view->filter().account, kAccountA);
    EXPECT_TRUE(view->filter().symbol.isEmpty());
    EXPECT_TRUE(view->filter().isShowClosedPosition);
    EXPECT_EQ(view->dataKey(), QString::number(view->getViewId()));

    struct Case
    {
        int rows;
        int page;
        int scrolled;
        int first;
        int count;
    };
    // The row cut by the bottom edge is asked for while rows follow it.
    const QList<Case> cases = {{0, 15, 0, 0, 0}, {40, 15, 30, 30, 15}, {40, 15, 10, 10, 16}, {40, 15, 25, 25, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows at %2").arg(c.rows).arg(c.scrolled).toStdString());
        model().setRowCount(c.rows);
        QCoreApplication::processEvents();
        QScrollBar* bar = view->table()->tableView()->verticalScrollBar();
        bar->setRange(0, c.rows);
        bar->setPageStep(c.page);
        bar->setValue(c.scrolled);
        int first = -1;
        int count = -1;
        view->table()->getVisibleRows(first, count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(count, c.count);
    }

    // Every 200 ms while shown, for the view's own key; nothing once hidden.
    QSignalSpy queries(&rig.orderCentre, &COrderDataCenter::queryOpenClosePositionDataSignal);
    ASSERT_TRUE(testsupport::waitUntil([&] { return queries.count() >= 2; }));
    EXPECT_EQ(queries.last().at(0).toString(), view->dataKey());
    view->hide();
    queries.clear();
    view->onUpdatePositionSlot();
    EXPECT_TRUE(queries.isEmpty());
    EXPECT_FALSE(view->refreshTimer()->isActive());
}

TEST_F(ClosePositionViewTest, PagesPastTheRowCountAreDropped)
{
    rig.closedPage(view->dataKey(), {{0, closed(kAccountA, "HSIZ6", "T1")}, {1, closed(kAccountA, "MHIZ6", "T2")}}, 2);
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_EQ(cell(model(), 1, 2), "MHIZ6");
    // Columns show the record's fields: account, trade number, symbol, ...
    const QStringList expected = {"C1001-A", "T1", "HSIZ6", "Buy", "2", "100", "110", "20.00", "HKD", "10:00:00"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(cell(model(), 0, c), expected.at(c)) << c;
    EXPECT_EQ(model().index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model().index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

    // A page of a longer list arriving after the count shrank: its rows past
    // the end are not kept, so they cannot come back when the list grows.
    model().setRowCount(1);
    model().setRows({{0, closed(kAccountA, "HSIZ6", "T3")}, {1, closed(kAccountA, "OLD", "T4")},
                     {5, closed(kAccountA, "OLD", "T5")}});
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(cell(model(), 0, 1), "T3");
    model().setRowCount(6);
    EXPECT_TRUE(cell(model(), 1, 2).isEmpty());
    EXPECT_TRUE(cell(model(), 5, 2).isEmpty());

    // A page for another view's key reaches nothing here.
    rig.closedPage("999999", {{0, closed(kAccountB, "X", "T9")}}, 1);
    EXPECT_EQ(model().rowCount(), 6);
}

TEST_F(ClosePositionViewTest, EveryAccountChangeClearsTheRowsAndSendsTheFilter)
{
    QSignalSpy notices(view.get(), &MiniCustomView::notifySignal);
    auto load = [&] {
        rig.closedPage(view->dataKey(), {{0, closed(view->filter().account, "HSIZ6", "T1")}}, 1);
        ASSERT_EQ(model().rowCount(), 1);
    };

    // A new list that keeps the account keeps its rows.
    load();
    rig.accountList({kAccountA, kAccountB, "C1001-C"});
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(sentFilters(), QStringList{kAccountA});

    // The list road: another account first.
    rig.accountList({kAccountB, kAccountA});
    EXPECT_EQ(view->filter().account, kAccountB);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(sentFilters(), QStringList{kAccountB});

    // The group road, followed unless locked, never echoed.
    load();
    view->onNotify(QVariant::fromValue(AccountMsg{{}, kAccountA}));
    EXPECT_EQ(view->filter().account, kAccountA);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(sentFilters(), QStringList{kAccountA});
    EXPECT_TRUE(notices.isEmpty());
    view->titleView()->setLockStatus(true);
    view->onNotify(QVariant::fromValue(AccountMsg{{}, kAccountB}));
    EXPECT_EQ(view->filter().account, kAccountA);
    EXPECT_TRUE(sentFilters().isEmpty());
    view->titleView()->setLockStatus(false);

    // The user road tells the group.
    load();
    view->titleView()->accountComboBox()->setCurrentText(kAccountB);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(sentFilters(), QStringList{kAccountB});
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(1).value<AccountMsg>().account, kAccountB);

    // A click sends the row's symbol.
    load();
    notices.clear();
    view->table()->clickedSlot(model().index(0, 7));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(1).value<SymbolMsg>().symbol, "HSIZ6");
}

TEST_F(ClosePositionViewTest, RestoredFilterWaitsForItsAccount)
{
    const QJsonObject json{{"accountFilterAccount", "C1001-C"}, {"filterSymbol", "HSIZ6"},
                           {"isShowClosedPosition", false}, {"accountisLock", true}, {"groupId", 4}};
    view->setViewParam(json);
    EXPECT_EQ(view->filter().account, kAccountA);
    EXPECT_TRUE(view->filter().symbol.isEmpty());
    EXPECT_TRUE(view->titleView()->isLocked());
    EXPECT_EQ(view->getGroupId(), 4u);
    rig.accountList({kAccountA, "C1001-C"});
    EXPECT_EQ(view->filter().account, "C1001-C");
    EXPECT_TRUE(view->titleView()->isLocked());

    const QJsonObject saved = view->getViewParam();
    EXPECT_EQ(saved.value("ViewType").toInt(), 25);
    EXPECT_EQ(saved.value("accountFilterAccount").toString(), "C1001-C");
    EXPECT_EQ(saved.value("accountisLock"), QJsonValue(true));
    EXPECT_EQ(saved.value("isShowClosedPosition"), QJsonValue(true));
}
