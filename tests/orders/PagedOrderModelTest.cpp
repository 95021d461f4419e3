// The paged models of today's order and fill grids: rows by absolute row
// number under a total count, blank rows until their page arrives, resets
// only on a count change, and the rows of kept order numbers.
#include <gtest/gtest.h>

#include <QColor>
#include <QSignalSpy>
#include <QTableView>

#include <functional>

#include "HeaderTitles.h"
#include "OrderModel.h"
#include "TransOrderModel.h"

using UIShowStruct::STGridOrderData;
using UIShowStruct::STGridTransData;

namespace {

STGridOrderData orderRow(const QString& orderNo)
{
    STGridOrderData r;
    r.orderNo = orderNo;
    r.symbol = orderNo + "-sym";
    r.symbolName = orderNo + "-name";
    r.directionText = "Long";
    r.quantityText = "100";
    r.priceText = "12.50";
    r.statusText = "Queue";
    r.avgPriceText = "12.500";
    r.filledQtyText = "0";
    r.exchange = "SEHK";
    r.createdTimeText = "09:30:01";
    r.updatedTimeText = "09:31:02";
    r.createdDateTimeText = "2024-05-03 09:30:01";
    r.updatedDateTimeText = "2024-05-03 09:31:02";
    r.durationText = "Day";
    r.expiryDate = "2024-05-10";
    r.runner = "runner";
    r.orderTypeText = "LO";
    r.message = "msg";
    r.directionColor = QColor("#E24C65");
    r.statusColor = QColor(0, 120, 255);
    return r;
}

QMap<int, STGridOrderData> page(int first, int end, const QString& prefix = "O")
{
    QMap<int, STGridOrderData> rows;
    for (int i = first; i < end; ++i)
        rows.insert(i, orderRow(prefix + QString::number(i)));
    return rows;
}

} // namespace

TEST(PagedOrderModel, ColumnsTooltipsAndColoursOfALoadedRow)
{
    COrderModel model(headerTitles(18));
    model.setRowCount(1);
    model.updateRows({{0, orderRow("A1")}});
    const QStringList want = {"A1",    "A1-sym", "A1-name", "Long",  "100",     "12.50",
                              "Queue", "",       "12.500",  "0",     "SEHK",    "09:30:01",
                              "09:31:02", "Day", "2024-05-10", "runner", "LO", "msg"};
    for (int c = 0; c < 18; ++c) {
        EXPECT_EQ(want[c], model.index(0, c).data(Qt::DisplayRole).toString()) << c;
        EXPECT_EQ(want[c], model.index(0, c).data(Qt::EditRole).toString()) << c;
        const QVariant tip = model.index(0, c).data(Qt::ToolTipRole);
        const QVariant fg = model.index(0, c).data(Qt::ForegroundRole);
        EXPECT_EQ(c == 11 || c == 12, tip.isValid()) << c;
        EXPECT_EQ(c == 3 || c == 6, fg.isValid()) << c;
    }
    EXPECT_EQ("2024-05-03 09:30:01", model.index(0, 11).data(Qt::ToolTipRole).toString());
    EXPECT_EQ("2024-05-03 09:31:02", model.index(0, 12).data(Qt::ToolTipRole).toString());
    EXPECT_EQ(QColor("#E24C65"), model.index(0, 3).data(Qt::ForegroundRole).value<QColor>());
    EXPECT_EQ(QColor(0, 120, 255), model.index(0, 6).data(Qt::ForegroundRole).value<QColor>());
    EXPECT_FALSE(model.index(0, 0).data(Qt::FontRole).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST(PagedOrderModel, HeaderAlignmentAndFirstClickDescending)
{
    COrderModel orders(headerTitles(18));
    CTransOrderModel fills(headerTitles(9));
    for (OrderListModelBase* model : {static_cast<OrderListModelBase*>(&orders),
                                      static_cast<OrderListModelBase*>(&fills)}) {
        model->setColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(0x81, model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(0x82, model->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(Qt::DescendingOrder,
                  model->headerData(2, Qt::Horizontal, Qt::InitialSortOrderRole).value<Qt::SortOrder>());
        EXPECT_EQ("T1", model->headerData(1, Qt::Horizontal).toString());
        EXPECT_FALSE(model->headerData(model->columnCount(), Qt::Horizontal).isValid());
        EXPECT_FALSE(model->headerData(-1, Qt::Horizontal).isValid());
        EXPECT_FALSE(model->headerData(1, Qt::Vertical).isValid());
        EXPECT_FALSE(model->headerData(1, Qt::Vertical, Qt::TextAlignmentRole).isValid());
    }
    EXPECT_EQ(18, orders.columnCount());
    EXPECT_EQ(9, fills.columnCount());
}

TEST(PagedOrderModel, CountedRowsStayBlankUntilTheirPageArrives)
{
    COrderModel model(headerTitles(18));
    model.setColumnAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    model.setRowCount(100);
    model.updateRows(page(0, 20));
    model.updateRows(page(40, 60)); // a second page keeps the first
    EXPECT_EQ(100, model.rowCount());
    for (int row : {0, 19, 40, 59})
        EXPECT_EQ(QStringLiteral("O%1").arg(row), model.index(row, 0).data().toString()) << row;
    for (int row : {20, 39, 60, 99}) {
        EXPECT_FALSE(model.index(row, 1).data(Qt::DisplayRole).isValid()) << row;
        EXPECT_FALSE(model.index(row, 11).data(Qt::ToolTipRole).isValid()) << row;
        EXPECT_FALSE(model.index(row, 6).data(Qt::ForegroundRole).isValid()) << row;
        STGridOrderData kept = orderRow("untouched");
        EXPECT_FALSE(model.getRowData(row, kept)) << row;
        EXPECT_EQ("untouched", kept.orderNo);
        EXPECT_TRUE(model.orderNoAt(row).isEmpty());
    }
    // The alignment of a column does not depend on its row being loaded.
    EXPECT_EQ(0x82, model.index(30, 5).data(Qt::TextAlignmentRole).toInt());
    STGridOrderData got;
    ASSERT_TRUE(model.getRowData(45, got));
    EXPECT_EQ("O45", got.orderNo);

    CTransOrderModel fills(headerTitles(9));
    fills.setRowCount(50);
    EXPECT_EQ(50, fills.rowCount());
    EXPECT_FALSE(fills.index(10, 7).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(fills.index(10, 0).data().isValid());
    STGridTransData fill;
    fill.tradeNo = "T1";
    fill.orderNo = "O1";
    fill.timeText = "09:30:00";
    fill.dateTimeText = "2024-05-03 09:30:00";
    fills.updateRows({{10, fill}});
    EXPECT_EQ("T1", fills.index(10, 0).data().toString());
    EXPECT_EQ("O1", fills.index(10, 8).data().toString());
    EXPECT_EQ("09:30:00", fills.index(10, 7).data().toString());
    EXPECT_EQ("2024-05-03 09:30:00", fills.index(10, 7).data(Qt::ToolTipRole).toString());
    EXPECT_FALSE(fills.index(10, 0).data(Qt::EditRole).isValid()); // no edit role, even loaded
}

TEST(PagedOrderModel, OnlyACountChangeResetsAndPagesAnnounceTheirRows)
{
    COrderModel model(headerTitles(18));
    QTableView view;
    view.setModel(&model);
    model.setRowCount(30);
    model.updateRows(page(0, 10));
    view.selectRow(3);
    ASSERT_TRUE(view.selectionModel()->isRowSelected(3, QModelIndex()));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setRowCount(30);
    model.updateRows(page(0, 10, "N"));
    EXPECT_EQ(0, resets.count());
    EXPECT_TRUE(view.selectionModel()->isRowSelected(3, QModelIndex())); // equal count: selection survives
    ASSERT_EQ(10, changes.count());
    const auto first = changes.at(0);
    EXPECT_EQ(0, first.at(0).toModelIndex().row());
    EXPECT_EQ(0, first.at(0).toModelIndex().column());
    EXPECT_EQ(2, first.at(1).toModelIndex().column());  // number, symbol and name changed
    const auto roles = first.at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(Qt::DisplayRole) && roles.contains(Qt::EditRole));

    model.setRowCount(31);
    EXPECT_EQ(1, resets.count());
    EXPECT_FALSE(view.selectionModel()->hasSelection()); // why the grid keeps numbers, not rows

    model.clear();
    EXPECT_EQ(0, model.rowCount());
    model.setRowCount(5);
    EXPECT_FALSE(model.index(0, 0).data().isValid()); // clear dropped the pages too
}

// A count change resets the view and a page rewrites rows by position: the
// grid keeps the selected order numbers and asks for their rows again.
TEST(PagedOrderModel, RowsOfKeptOrderNumbersAfterACountChangeAndAPage)
{
    COrderModel model(headerTitles(18));
    model.setRowCount(10);
    model.updateRows(page(0, 10));
    const QSet<QString> kept = {"O3", "O7"};
    EXPECT_EQ((QList<int>{3, 7}), model.rowsOfOrders(kept));

    // A new order at the top moves every row one down.
    model.setRowCount(11);
    QMap<int, STGridOrderData> shifted;
    shifted.insert(0, orderRow("NEW"));
    for (int i = 0; i < 10; ++i)
        shifted.insert(i + 1, orderRow(QStringLiteral("O%1").arg(i)));
    model.updateRows(shifted);
    EXPECT_EQ((QList<int>{4, 8}), model.rowsOfOrders(kept));

    // Rows past a shrunken count are not offered, nor are unknown numbers.
    model.setRowCount(6);
    EXPECT_EQ((QList<int>{4}), model.rowsOfOrders(kept));
    EXPECT_TRUE(model.rowsOfOrders({"gone"}).isEmpty());
    EXPECT_TRUE(model.rowsOfOrders({}).isEmpty());
}

// A row that came without an order number is no order: nothing is shown
// for it and nothing can be done with it.
TEST(PagedOrderModel, ARowWithoutAnOrderNumberCountsAsNotLoaded)
{
    COrderModel model(headerTitles(18));
    model.setRowCount(2);
    STGridOrderData blank = orderRow("");
    blank.modifyDisabled = blank.cancelDisabled = false;
    model.updateRows({{0, blank}, {1, orderRow("B1")}});
    STGridOrderData got;
    EXPECT_FALSE(model.getRowData(0, got));
    EXPECT_TRUE(model.orderNoAt(0).isEmpty());
    EXPECT_FALSE(model.index(0, 1).data().isValid());
    EXPECT_TRUE(model.rowsOfOrders({""}).isEmpty());
    EXPECT_EQ("B1", model.orderNoAt(1));
}

// The centre sends the rows in view again three times a second, mostly as
// they were: a row is announced only when what it shows (or what a cell
// delegate draws from) changed, over the cells that changed; rows come and
// go with the count's reset.
TEST(PagedOrderModel, AnnouncesOnlyTheRowsAndCellsWhoseShownDataChanged)
{
    struct Change
    {
        int row;
        int firstColumn;
        int lastColumn;
        bool operator==(const Change& o) const
        {
            return row == o.row && firstColumn == o.firstColumn && lastColumn == o.lastColumn;
        }
    };
    const auto with = [](int row, const std::function<void(STGridOrderData&)>& edit) {
        QMap<int, STGridOrderData> rows = page(0, 10);
        edit(rows[row]);
        return rows;
    };
    const struct
    {
        const char* name;
        int count;  // the count delivered before the page
        QMap<int, STGridOrderData> page;
        int resets;
        QList<Change> changes;
    } cases[] = {
        {"the same page again", 10, page(0, 10), 0, {}},
        {"one status text", 10, with(4, [](STGridOrderData& r) { r.statusText = "Filled"; }), 0, {{4, 6, 6}}},
        {"quantity and status", 10,
         with(7,
              [](STGridOrderData& r) {
                  r.quantityText = "200";
                  r.statusText = "Part Fill";
              }),
         0, {{7, 4, 6}}},
        {"the status colour alone", 10, with(2, [](STGridOrderData& r) { r.statusColor = QColor(Qt::red); }), 0,
         {{2, 6, 6}}},
        {"only what the buttons draw from", 10, with(5, [](STGridOrderData& r) { r.cancelDisabled = false; }), 0,
         {{5, 0, 17}}},
        {"texts and what the price stepper draws from", 10,
         with(3,
              [](STGridOrderData& r) {
                  r.statusText = "Part Fill";
                  r.filledQtyText = "50";
                  r.simpleOrder = true;
              }),
         0, {{3, 0, 17}}},
        {"a row past the count", 10, page(0, 12), 0, {}},
        {"a row added", 11, page(0, 11), 1, {{10, 0, 17}}},
        {"a row removed", 9, page(0, 9), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COrderModel model(headerTitles(18));
        model.setRowCount(10);
        model.updateRows(page(0, 10));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRowCount(c.count);
        model.updateRows(c.page);
        EXPECT_EQ(c.resets, resets.count());
        QList<Change> seen;
        for (const QList<QVariant>& signal : changes) {
            const QModelIndex from = signal.at(0).toModelIndex();
            const QModelIndex to = signal.at(1).toModelIndex();
            EXPECT_EQ(from.row(), to.row());
            seen.append({from.row(), from.column(), to.column()});
        }
        EXPECT_EQ(seen, c.changes);
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.index(row, 6).data().toString(), c.page.value(row).statusText) << row;
    }

    // The fill grid alike.
    CTransOrderModel fills(headerTitles(9));
    STGridTransData fill;
    fill.tradeNo = "T1";
    fill.quantityText = "1";
    fills.setRowCount(1);
    fills.updateRows({{0, fill}});
    QSignalSpy changes(&fills, &QAbstractItemModel::dataChanged);
    fills.updateRows({{0, fill}});
    EXPECT_EQ(0, changes.count());
    fill.quantityText = "2";
    fills.updateRows({{0, fill}});
    ASSERT_EQ(1, changes.count());
    EXPECT_EQ(4, changes.at(0).at(0).toModelIndex().column());
    EXPECT_EQ(4, changes.at(0).at(1).toModelIndex().column());
}

// Rows are kept by position: when a fill comes in above loaded rows, or the
// rows move under an equal count, a page rewrites only its own rows and the
// other loaded positions no longer hold what they showed. Each fill is shown
// once, at its own row, or its row stays blank until its page comes.
TEST(PagedOrderModel, RowsThatMovedAreShownOnceOrBlankUntilTheirPage)
{
    // Newest first: T8 at the top, T1 at the bottom.
    const auto fills = [](const QStringList& numbers, int first) {
        QMap<int, STGridTransData> rows;
        for (int i = 0; i < numbers.size(); ++i) {
            STGridTransData r;
            r.tradeNo = numbers[i];
            r.orderNo = "O" + numbers[i];
            rows.insert(first + i, r);
        }
        return rows;
    };
    const struct
    {
        const char* name;
        int count;
        QMap<int, STGridTransData> page;
        QStringList shown;  // column 0 of every row, "" for a blank one
        QList<int> blanked; // loaded rows announced blank
    } cases[] = {
        {"a fill above, the top in view", 9, fills({"T9", "T8", "T7", "T6"}, 0),
         {"T9", "T8", "T7", "T6", "", "", "", "", ""}, {}},
        {"a fill above, the bottom in view", 9, fills({"T4", "T3", "T2", "T1"}, 5),
         {"", "", "", "", "", "T4", "T3", "T2", "T1"}, {}},
        {"one fill gone, one new, an equal count", 8, fills({"T9", "T8", "T7", "T6"}, 0),
         {"T9", "T8", "T7", "T6", "", "", "", ""}, {4, 5, 6, 7}},
        {"the same rows again", 8, fills({"T8", "T7", "T6", "T5"}, 0),
         {"T8", "T7", "T6", "T5", "T4", "T3", "T2", "T1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTransOrderModel model(headerTitles(9));
        model.setRowCount(8);
        model.updateRows(fills({"T8", "T7", "T6", "T5"}, 0));
        model.updateRows(fills({"T4", "T3", "T2", "T1"}, 4));  // scrolled down and back
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRowCount(c.count);
        model.updateRows(c.page);
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.index(row, 0).data().toString();
        EXPECT_EQ(shown, c.shown);
        QList<int> blanked;
        for (const QList<QVariant>& signal : changes) {
            const int row = signal.at(0).toModelIndex().row();
            if (!c.page.contains(row))
                blanked << row;
        }
        EXPECT_EQ(blanked, c.blanked);
    }
}
