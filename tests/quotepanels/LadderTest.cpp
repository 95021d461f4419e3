// The one-click price ladder: rows from the book, own orders, clicks,
// cancels, the price tip and keep-centre, over stepped, empty and fraction
// spread tables.
#include "LadderTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "PanelsTestSupport.h"
#include "SecurityBaseInfoManage.h"
#include "CommonToolTip.h"
#include "ProducMasterRecords.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace laddertest;

namespace {

bool rowVisible(const LevelQuoteViewC& view, int row)
{
    const QRect r = view.tableView()->visualRect(view.model()->index(row, 2));
    return r.isValid() && view.tableView()->viewport()->rect().contains(r.center());
}

} // namespace

// The book's edge cases, each from a new ladder on a tick-1 table.
TEST(Ladder, RowsFollowTheUsableLevelsOfTheBook)
{
    struct Case
    {
        const char* name;
        Levels asks;
        Levels bids;
        QStringList prices;
        QStringList bidColumn;
        QStringList askColumn;
        double bestAsk;
    };
    const QList<Case> cases{
        {"both sides", {{101, 5}, {102, 6}, {103, 7}}, {{100, 8}, {99, 9}},
         {"103", "102", "101", "100", "99"}, {"", "", "", "8", "9"}, {"7", "6", "5", "", ""}, 101},
        {"asks only, deepest first", {{101, 5}, {102, 6}}, {}, {"102", "101"}, {"", ""}, {"6", "5"}, 101},
        {"bids only, level 1 first", {}, {{100, 8}, {99, 9}}, {"100", "99"}, {"8", "9"}, {"", ""}, 0},
        {"zero volume and off-grid levels get no row", {{101, 0}, {101.5, 4}, {102, 2}}, {{100, 3}, {99.25, 1}},
         {"102", "100"}, {"", "3"}, {"2", ""}, 0},
        {"crossed book keeps both sides", {{99, 1}}, {{100, 2}}, {"100", "99"}, {"2", ""}, {"", "1"}, 99},
        {"volumes abbreviated", {{101, 1500}}, {{100, 2000000}}, {"101", "100"}, {"", "2M"}, {"1.50K", ""}, 101},
    };
    for (const Case& c : cases) {
        Ladder ladder(unitTable(), QStringLiteral("HSIZ6"), false, false);
        ASSERT_TRUE(ladder.quote(c.asks, c.bids)) << c.name;
        EXPECT_EQ(column(ladder.view, 2), c.prices) << c.name;
        EXPECT_EQ(column(ladder.view, 1), c.bidColumn) << c.name;
        EXPECT_EQ(column(ladder.view, 3), c.askColumn) << c.name;
        EXPECT_DOUBLE_EQ(ladder.view.bestAsk(), c.bestAsk) << c.name;
    }
}

// Ours works on recorded prices: an empty table (quotes before the spread
// table arrives) makes rows and never walks; text order is not price order;
// a fraction ladder shows fractions but merges by price; a bid-only book
// keeps the best ask.
TEST(Ladder, SpreadTablesWithoutStepsStepsAndFractions)
{
    {
        Ladder ladder(CSpreadTable(), QStringLiteral("HSIZ6"), false, false);
        ASSERT_TRUE(ladder.quote({{100.5, 1}, {101, 1}}, {{99.5, 2}, {99, 3}}));
        ASSERT_TRUE(ladder.quote({{100.5, 4}, {101, 1}}, {{99.5, 2}, {98, 3}}));
        EXPECT_EQ(column(ladder.view, 2), QStringList({"101", "100.5", "99.5", "98"}));
        // A book that spans the whole range is one row per level, not a walk.
        ASSERT_TRUE(ladder.quote({{999999, 1}}, {{0.001, 1}}));
        EXPECT_EQ(column(ladder.view, 2), QStringList({"999999", "0.001"}));
    }
    {
        Ladder ladder(steppedTable(), QStringLiteral("00700"), false, false);
        ASSERT_TRUE(ladder.quote({{100.1, 2}, {100.2, 3}}, {{100, 4}, {99.95, 5}, {99.5, 6}}));
        EXPECT_EQ(column(ladder.view, 2), QStringList({"100.2", "100.1", "100.00", "99.95", "99.50"}));
        // A bid-only book: no crash, the reference row stays where it was.
        ASSERT_TRUE(ladder.quote({}, {{100, 4}}));
        EXPECT_EQ(column(ladder.view, 2), QStringList({"100.00"}));
        EXPECT_DOUBLE_EQ(ladder.view.bestAsk(), 100.1);
        // An unusable ask level 1 does not move it either.
        ASSERT_TRUE(ladder.quote({{100.13, 9}, {100.3, 1}}, {{100, 4}}));
        EXPECT_DOUBLE_EQ(ladder.view.bestAsk(), 100.1);
    }
    {
        Ladder ladder(fractionTable(), QStringLiteral("ZNH7"), true);
        const double tick = 0.0078125;
        Levels asks, bids;
        for (int i = 0; i < 10; ++i) {
            asks.push_back({120.5 + tick * (i + 1), 10 + i});
            bids.push_back({120.5 - tick * i, 20 + i});
        }
        ASSERT_TRUE(ladder.quote(asks, bids, 120.5));
        asks.erase(asks.begin() + 3);
        bids.push_back({120.5 - tick * 12, 1});
        ASSERT_TRUE(ladder.quote(asks, bids, 120.5));
        const QMap<int, double> rows = ladder.view.rowPrices();
        ASSERT_EQ(rows.size(), 20);
        for (int r = 1; r < rows.size(); ++r)
            EXPECT_GT(rows.value(r - 1), rows.value(r));
        EXPECT_EQ(ladder.view.model()->index(0, 2).data().toString(), QStringLiteral("120'074"));
        EXPECT_TRUE(ladder.view.priceTip()->text().endsWith(QStringLiteral("120'064")));
        // Keep-centre finds the best-ask row by price at once.
        ladder.view.tableView()->scrollToTop();
        ladder.view.setKeepCenter(true);
        EXPECT_TRUE(rowVisible(ladder.view, ladder.view.rowOfPrice(ladder.view.bestAsk())));
    }
}

// Without a table each price keeps its own decimals: prices finer than
// three decimals are rows of their own, and a click trades the row's price.
TEST(Ladder, WithoutATableFinePricesKeepTheirOwnRows)
{
    const QString s = QStringLiteral("EURUSD");
    Ladder ladder(CSpreadTable(), s);
    ASSERT_TRUE(ladder.quote({{1.0852, 5}, {1.0853, 6}}, {{1.0851, 7}, {1.085, 8}}));
    EXPECT_EQ(column(ladder.view, 2), QStringList({"1.0853", "1.0852", "1.0851", "1.085"}));
    EXPECT_EQ(column(ladder.view, 3), QStringList({"6", "5", "", ""}));
    EXPECT_EQ(column(ladder.view, 1), QStringList({"", "", "7", "8"}));
    ASSERT_TRUE(ladder.view.updateOrders({order("B1", s, 0, 1.0851, 2)}));
    EXPECT_EQ(column(ladder.view, 0), QStringList({"", "", "2", ""}));

    QSignalSpy placed(&ladder.view, &LevelQuoteViewC::PriceClickedSignal);
    doubleClick(ladder.view.tableView()->viewport(), ladder.cellCentre(2, 1));
    ASSERT_EQ(placed.count(), 1);
    EXPECT_EQ(placed.at(0), QVariantList({0, 1.0851, 0.0}));
}

TEST(Ladder, VolumeOnlyQuotesKeepEveryRow)
{
    Ladder ladder(steppedTable(), QStringLiteral("00700"), false, false);
    ASSERT_TRUE(ladder.quote({{100.1, 2}, {100.2, 3}}, {{100, 4}, {99.95, 5}}));
    QSignalSpy inserted(ladder.view.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(ladder.view.model(), &QAbstractItemModel::rowsRemoved);
    ASSERT_TRUE(ladder.quote({{100.1, 7}, {100.2, 1}}, {{100, 9}, {99.95, 12}}));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(column(ladder.view, 3), QStringList({"1", "7", "", ""}));
    EXPECT_EQ(column(ladder.view, 1), QStringList({"", "", "9", "12"}));
}

// Columns 1 to 3 fit their widest text and the header title, grow for a
// wide volume and shrink back when it goes; a cell's text is drawn whole.
TEST(Ladder, ContentColumnsFitTheirWidestText)
{
    Ladder ladder(unitTable());
    QHeaderView* header = ladder.view.tableView()->horizontalHeader();
    const QFontMetrics metrics(ladder.view.tableView()->font());
    auto fits = [&](int column) {
        int widest = header->sectionSizeHint(column);
        for (const QString& text : laddertest::column(ladder.view, column))
            widest = qMax(widest, metrics.horizontalAdvance(text));
        return header->sectionSize(column) >= widest;
    };
    ASSERT_TRUE(ladder.quote({{101, 2}}, {{100, 4}}));
    const int narrow = header->sectionSize(1);
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(fits(c)) << "column " << c;
    ASSERT_TRUE(ladder.quote({{101, 2}}, {{100, 888888888}}));
    EXPECT_GT(header->sectionSize(1), narrow);
    EXPECT_TRUE(fits(1));
    // What is painted is the whole text, not an elided one: its ink spans
    // most of the text's advance.
    const QString wide = laddertest::column(ladder.view, 1).at(1);
    const QRect cell = ladder.view.tableView()->visualRect(ladder.view.model()->index(1, 1));
    const QImage image = ladder.view.tableView()->viewport()->grab(cell).toImage();
    const QRgb background = image.pixel(0, 0);
    int inkLeft = image.width();
    int inkRight = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
            }
        }
    }
    EXPECT_GT(inkRight - inkLeft + 1, metrics.horizontalAdvance(wide) * 3 / 4) << wide.toStdString();
    ASSERT_TRUE(ladder.quote({{101, 2}}, {{100, 4}}));
    EXPECT_EQ(header->sectionSize(1), narrow);
}

// The view hears of the cells that changed, from the model itself (rows
// and columns: a notice spanning unchanged cells repaints them all), and
// nothing when a quote or order change leaves every cell as it was.
TEST(Ladder, OnlyChangedCellsAreAnnounced)
{
    Ladder ladder(steppedTable(), QStringLiteral("00700"), false, false);
    const Levels asks{{100.1, 2}, {100.2, 3}};
    const Levels bids{{100, 4}, {99.95, 5}, {99.9, 6}};
    ASSERT_TRUE(ladder.quote(asks, bids, 100, 100));
    QSignalSpy changed(ladder.view.model(), &QAbstractItemModel::dataChanged);
    // Each notice as {first row, last row, first column, last column}.
    auto cellsAnnounced = [&] {
        QList<QList<int>> spans;
        for (const QList<QVariant>& notice : changed) {
            const QModelIndex from = notice.at(0).toModelIndex();
            const QModelIndex to = notice.at(1).toModelIndex();
            spans.append({from.row(), to.row(), from.column(), to.column()});
        }
        changed.clear();
        return spans;
    };
    const int buy = LadderRowModel::BuyOrders;
    const int bid = LadderRowModel::Bid;
    const int ask = LadderRowModel::Ask;
    const struct
    {
        const char* name;
        std::function<void()> change;
        QList<QList<int>> spans;
    } cases[] = {
        {"the same book", [&] { ladder.quote(asks, bids, 100, 100); }, {}},
        {"one volume", [&] { ladder.quote(asks, {{100, 4}, {99.95, 8}, {99.9, 6}}, 100, 100); }, {{3, 3, bid, bid}}},
        {"two volumes apart", [&] { ladder.quote({{100.1, 2}, {100.2, 9}}, {{100, 4}, {99.95, 8}, {99.9, 1}}, 100, 100); },
         {{0, 0, ask, ask}, {4, 4, bid, bid}}},
        {"two adjacent volumes", [&] { ladder.quote({{100.1, 2}, {100.2, 9}}, {{100, 5}, {99.95, 7}, {99.9, 1}}, 100, 100); },
         {{2, 3, bid, bid}}},
        {"an order", [&] { ladder.view.updateOrders({order("B1", ladder.info.symbol, 0, 100, 2)}); }, {{2, 2, buy, buy}}},
        {"the same order", [&] { ladder.view.updateOrders({order("B1", ladder.info.symbol, 0, 100, 2)}); }, {}},
        {"a new top price only", [&] { ladder.quote({{100.1, 2}, {100.2, 9}, {100.3, 1}}, {{100, 5}, {99.95, 7}, {99.9, 1}}, 100, 100); },
         {}},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(cellsAnnounced(), c.spans) << c.name;
    }
    EXPECT_EQ(column(ladder.view, 0), QStringList({"", "", "", "2", "", ""}));
}

// A view learns of changes only through the model's notices. A copy of the
// cells kept up to date from the notices alone, as a view keeps its pixels,
// must show what a ladder built afresh from the same book shows after every
// change: a cell left out of every notice stays stale in the copy.
TEST(Ladder, EveryChangedCellReachesTheViewThroughANotice)
{
    const QString symbol = QStringLiteral("00700");
    Ladder ladder(steppedTable(), symbol, false, false);
    const LadderRowModel* model = ladder.view.model();
    // A cell as the view paints it: text, text colour, background.
    auto cell = [](const QAbstractItemModel* m, int r, int c) {
        const QModelIndex i = m->index(r, c);
        return i.data().toString() + QLatin1Char('|') + i.data(Qt::ForegroundRole).value<QColor>().name()
               + QLatin1Char('|') + i.data(Qt::BackgroundRole).value<QColor>().name(QColor::HexArgb);
    };
    auto readRow = [&](const QAbstractItemModel* m, int r) {
        QStringList cells;
        for (int c = 0; c < LadderRowModel::ColumnCount; ++c)
            cells.append(cell(m, r, c));
        return cells;
    };
    auto readAll = [&](const QAbstractItemModel* m) {
        QList<QStringList> rows;
        for (int r = 0; r < m->rowCount(); ++r)
            rows.append(readRow(m, r));
        return rows;
    };
    // One text a row for readable failures.
    auto flat = [](const QList<QStringList>& rows) {
        std::vector<std::string> lines;
        for (const QStringList& row : rows)
            lines.push_back(row.join(QStringLiteral(" / ")).toStdString());
        return lines;
    };
    QList<QStringList> mirror;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        for (int r = first; r <= last; ++r)
            mirror.insert(r, readRow(model, r));
    });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        mirror.remove(first, last - first + 1);
    });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        for (int r = from.row(); r <= to.row(); ++r)
            for (int c = from.column(); c <= to.column(); ++c)
                mirror[r][c] = cell(model, r, c);
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { mirror = readAll(model); });

    // `asks` and `bids` levels a tick apart below and above 100 (where the
    // tick grows from 0.05 to 0.1) around `middle`; volumes vary with `seed`.
    auto side = [](double first, int count, double tick, int seed) {
        Levels levels;
        for (int k = 0; k < count; ++k)
            levels.push_back({first + tick * k, 1 + (seed * 7 + k * 13) % 50});
        return levels;
    };
    auto join = [](Levels a, const Levels& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Step
    {
        const char* name;
        Levels asks;
        Levels bids;
        double previousClose;
        QList<UIShowStruct::STOrderData> orders;
    };
    const QList<UIShowStruct::STOrderData> orders{order("B1", symbol, 0, 99.8, 3), order("S1", symbol, 1, 100.2, 4)};
    const Step steps[] = {
        {"a first book", join(side(99.95, 1, 0.05, 1), side(100.1, 4, 0.1, 1)), side(99.9, 5, -0.05, 1), 99.9, {}},
        {"up a tick", side(100.1, 5, 0.1, 2), side(99.95, 5, -0.05, 2), 99.9, {}},
        {"down two ticks", join(side(99.9, 2, 0.05, 3), side(100.1, 3, 0.1, 3)), side(99.85, 5, -0.05, 3), 99.9, {}},
        {"up with orders", join(side(99.95, 1, 0.05, 4), side(100.1, 4, 0.1, 4)), side(99.9, 5, -0.05, 4), 99.9, orders},
        {"a level more, moved", side(100.1, 6, 0.1, 5), side(99.95, 5, -0.05, 5), 99.9, orders},
        {"three levels fewer, moved", side(100.2, 4, 0.1, 6), side(100.0, 4, -0.05, 6), 99.9, orders},
        {"no price kept", side(103.0, 5, 0.1, 7), side(102.9, 5, -0.1, 7), 99.9, orders},
        {"back, new close", join(side(99.95, 1, 0.05, 8), side(100.1, 4, 0.1, 8)), side(99.9, 5, -0.05, 8), 100.0,
         {}},
        {"a top price in, the bottom out", join(side(99.95, 1, 0.05, 8), side(100.1, 5, 0.1, 8)),
         side(99.9, 4, -0.05, 8), 100.0, {}},
        {"volumes only", join(side(99.95, 1, 0.05, 9), side(100.1, 5, 0.1, 9)), side(99.9, 4, -0.05, 9), 100.0, {}},
    };
    for (const Step& step : steps) {
        ladder.view.updateOrders(step.orders);
        ASSERT_TRUE(ladder.quote(step.asks, step.bids, 100, step.previousClose)) << step.name;
        Ladder fresh(steppedTable(), symbol, false, false);
        fresh.view.updateOrders(step.orders);
        ASSERT_TRUE(fresh.quote(step.asks, step.bids, 100, step.previousClose)) << step.name;
        const QList<QStringList> expected = readAll(fresh.view.model());
        ASSERT_EQ(int(expected.size()), int(step.asks.size() + step.bids.size())) << step.name;
        EXPECT_EQ(flat(readAll(model)), flat(expected)) << step.name;
        EXPECT_EQ(flat(mirror), flat(expected)) << step.name;
    }
}

TEST(Ladder, OwnOrdersPerPriceAndInTheHeaders)
{
    Ladder ladder(unitTable(), QStringLiteral("HSIZ6"), false, false);
    ASSERT_TRUE(ladder.quote({{101, 5}, {102, 6}, {103, 7}}, {{100, 8}, {99, 9}}));
    const QString s = QStringLiteral("HSIZ6");
    const QList<UIShowStruct::STOrderData> orders{
        order("B1", s, 0, 100, 3),
        order("B2", s, 0, 100, 2, 1, 3),
        order("S1", s, 1, 102, 5),
        order("B3", s, 0, 98, 6),               // not in the depth: only in the total
        order("P1", s, 0, 101, 1, 0, 1),        // pending
        order("F1", s, 0, 101, 1, 1, 4),        // filled
        order("C1", s, 1, 101, 1, 0, 5),        // cancelled
        order("I1", s, 1, 101, 1, 0, 6),        // inactive
        order("X1", QStringLiteral("HSIH7"), 1, 101, 1),
        order("Z1", s, 1, 103, 2, 2, 3),        // nothing remains
        order("D1", s, 2, 103, 2),              // no such direction
    };
    ASSERT_TRUE(ladder.view.updateOrders(orders));
    EXPECT_EQ(column(ladder.view, 0), QStringList({"", "", "", "4", ""}));
    EXPECT_EQ(column(ladder.view, 4), QStringList({"", "5", "", "", ""}));
    EXPECT_EQ(headers(ladder.view), QStringList({"buy(10)", "sell(5)"}));
    EXPECT_EQ(ladder.view.rowOfPrice(98), -1);
    EXPECT_FALSE(ladder.view.orderMap().contains(QStringLiteral("103")));

    // An account change forgets the orders; the cells wait for the next refresh.
    ladder.view.clearOrders();
    EXPECT_EQ(headers(ladder.view), QStringList({"buy(10)", "sell(5)"}));
    EXPECT_EQ(column(ladder.view, 0).at(3), QStringLiteral("4"));
    ASSERT_TRUE(ladder.quote({{101, 5}, {102, 6}, {103, 7}}, {{100, 8}, {99, 9}}));
    EXPECT_EQ(headers(ladder.view), QStringList({"buy(0)", "sell(0)"}));
    EXPECT_EQ(column(ladder.view, 0), QStringList({"", "", "", "", ""}));
}

TEST(Ladder, MainSymbolCountsTheOrdersOfItsCurrentContract)
{
    auto series = std::make_shared<ProducMaster::SeriesBaseInfo>();
    series->globalSymbol = QStringLiteral("HSIZ6");
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(QStringLiteral("HSImain"), series);
    {
        Ladder ladder(unitTable(), QStringLiteral("HSImain"), false, false);
        ASSERT_TRUE(ladder.quote({{101, 5}}, {{100, 8}}));
        ASSERT_TRUE(ladder.view.updateOrders({order("B1", QStringLiteral("HSIZ6"), 0, 100, 3),
                                              order("B2", QStringLiteral("HSImain"), 0, 100, 1)}));
        EXPECT_EQ(column(ladder.view, 0), QStringList({"", "3"}));
    }
    SecurityBaseInfoManage::instance()->clear();
}

TEST(Ladder, RefusalsAndTheDisplayRight)
{
    Ladder ladder(unitTable(), QStringLiteral("HSIZ6"), false, false);
    EXPECT_FALSE(ladder.view.updateLevelQuot(book(QStringLiteral("HSIH7"), {{101, 1}}, {{100, 1}})));
    EXPECT_EQ(ladder.view.model()->rowCount(), 0);
    ASSERT_TRUE(ladder.quote({{101, 1}}, {{100, 1}}));
    // A quote without levels keeps the depth on screen.
    ASSERT_TRUE(ladder.quote({}, {}));
    EXPECT_EQ(column(ladder.view, 2), QStringList({"101", "100"}));
    // After clearData every quote is refused until the security info returns.
    ASSERT_TRUE(ladder.view.clearData());
    EXPECT_EQ(ladder.view.model()->rowCount(), 0);
    EXPECT_FALSE(ladder.quote({{101, 1}}, {{100, 1}}));
    EXPECT_EQ(ladder.view.model()->rowCount(), 0);
    ladder.view.setSecurityInfo(ladder.info);
    EXPECT_TRUE(ladder.quote({{101, 1}}, {{100, 1}}));

    // An ICE security without right 15: no depth, an empty tip price, no orders.
    Ladder ice(unitTable(), QStringLiteral("BRNZ6"), false, false);
    ice.view.clearData();
    ice.info.exchange = QStringLiteral("ICE");
    ice.view.setSecurityInfo(ice.info);
    ASSERT_TRUE(ice.quote({{101, 1}}, {{100, 1}}, 100.5));
    EXPECT_EQ(ice.view.model()->rowCount(), 0);
    EXPECT_EQ(ice.view.priceTip()->text(), QStringLiteral("Price\n"));
    EXPECT_FALSE(ice.view.updateOrders({order("B1", QStringLiteral("BRNZ6"), 0, 100, 1)}));
    EXPECT_TRUE(ice.view.orderMap().isEmpty());
}

// Clicks in both modes on depth, order and price cells, and on the headers.
TEST(Ladder, ClicksPlaceAndCancelInBothModes)
{
    const QString s = QStringLiteral("HSIZ6");
    for (bool doubleClickMode : {false, true}) {
        Ladder ladder(unitTable());
        ladder.view.setDoubleClickTrade(doubleClickMode);
        ASSERT_TRUE(ladder.quote({{101, 5}, {102, 6}}, {{100, 8}, {99, 9}}));
        ASSERT_TRUE(ladder.view.updateOrders({order("B1", s, 0, 100, 3), order("B2", s, 0, 99, 1),
                                              order("S1", s, 1, 102, 5)}));
        QSignalSpy placed(&ladder.view, &LevelQuoteViewC::PriceClickedSignal);
        QSignalSpy cancelled(&ladder.view, &LevelQuoteViewC::cancellOrderSingal);
        QWidget* viewport = ladder.view.tableView()->viewport();
        auto act = [&](int row, int c) {
            if (doubleClickMode)
                doubleClick(viewport, ladder.cellCentre(row, c));
            else
                click(viewport, ladder.cellCentre(row, c));
        };
        act(2, 1); // buy at 100
        act(1, 3); // sell at 101
        act(2, 2); // price: nothing
        act(1, 0); // no own buy at 101: nothing
        act(2, 0); // cancel the buys at 100
        act(0, 4); // cancel the sells at 102
        ASSERT_EQ(placed.count(), 2) << doubleClickMode;
        EXPECT_EQ(placed.at(0), QVariantList({0, 100.0, 0.0}));
        EXPECT_EQ(placed.at(1), QVariantList({1, 101.0, 0.0}));
        ASSERT_EQ(cancelled.count(), 2);
        EXPECT_EQ(cancelled.at(0), QVariantList({0, QStringList{"B1"}, 1}));
        EXPECT_EQ(cancelled.at(1), QVariantList({1, QStringList{"S1"}, 1}));

        // The other gesture does nothing in each mode.
        placed.clear();
        if (doubleClickMode)
            click(viewport, ladder.cellCentre(2, 1));
        EXPECT_EQ(placed.count(), 0);

        // Headers cancel everything of a side; the price header nothing.
        QHeaderView* header = ladder.view.tableView()->horizontalHeader();
        cancelled.clear();
        for (int c : {0, 2, 4}) {
            if (doubleClickMode)
                emit header->sectionDoubleClicked(c);
            else
                emit header->sectionClicked(c);
        }
        ASSERT_EQ(cancelled.count(), 2);
        EXPECT_EQ(cancelled.at(0), QVariantList({0, QStringList({"B1", "B2"}), 0}));
        EXPECT_EQ(cancelled.at(1), QVariantList({1, QStringList{"S1"}, 0}));
        // Without orders a header sends no empty cancel.
        ladder.view.clearOrders();
        cancelled.clear();
        emit header->sectionClicked(0);
        emit header->sectionDoubleClicked(4);
        EXPECT_EQ(cancelled.count(), 0);
    }
}

// A double click in click mode is one order, not two.
TEST(Ladder, DoubleClickInClickModeSendsOneOrder)
{
    Ladder ladder(unitTable());
    ladder.view.setDoubleClickTrade(false);
    ASSERT_TRUE(ladder.quote({{101, 5}}, {{100, 8}}));
    QSignalSpy placed(&ladder.view, &LevelQuoteViewC::PriceClickedSignal);
    doubleClick(ladder.view.tableView()->viewport(), ladder.cellCentre(1, 1));
    ASSERT_EQ(placed.count(), 1);
    EXPECT_EQ(placed.at(0), QVariantList({0, 100.0, 0.0}));
}

// A quote that moves rows between press and activation must not send the
// price that now lies under the cursor; when the pressed price is still in
// that row the order goes out. The rows hold still under a press for the
// double-click time: here the quote comes after that (a press held long).
TEST(Ladder, RowsMovingUnderTheCursorSendOnlyThePressedPrice)
{
    testui::DoubleClickIntervalScope interval(50);
    for (bool doubleClickMode : {false, true}) {
        Ladder ladder(unitTable());
        ladder.view.setDoubleClickTrade(doubleClickMode);
        QSignalSpy placed(&ladder.view, &LevelQuoteViewC::PriceClickedSignal);
        QWidget* viewport = ladder.view.tableView()->viewport();
        auto gesture = [&](const QPoint& at, const Levels& asksBetween) {
            sendMouse(viewport, QEvent::MouseButtonPress, at);
            if (doubleClickMode)
                sendMouse(viewport, QEvent::MouseButtonRelease, at);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !ladder.view.rowsHeld(); }));
            ASSERT_TRUE(ladder.quote(asksBetween, {{100, 8}}));
            if (doubleClickMode)
                sendMouse(viewport, QEvent::MouseButtonDblClick, at);
            sendMouse(viewport, QEvent::MouseButtonRelease, at);
        };
        ASSERT_TRUE(ladder.quote({{101, 5}, {102, 6}}, {{100, 8}}));
        ASSERT_DOUBLE_EQ(ladder.view.rowPrices().value(2), 100);
        const QPoint pos = ladder.cellCentre(2, 1);
        // A new ask on top pushes 100 one row down: row 2 is now 101.
        gesture(pos, {{101, 5}, {102, 6}, {103, 1}});
        ASSERT_DOUBLE_EQ(ladder.view.rowPrices().value(2), 101);
        EXPECT_EQ(placed.count(), 0) << doubleClickMode;
        // The trader is told, at the cell pressed.
        ASSERT_NE(ladder.view.movedTip(), nullptr);
        EXPECT_TRUE(ladder.view.movedTip()->isVisible());
        EXPECT_EQ(ladder.view.movedTip()->text(), LevelQuoteViewC::tr("The price moved,\nnothing was sent"));
        const QRect tip = ladder.view.movedTip()->geometry();
        const QPoint cell = viewport->mapTo(&ladder.view, pos);
        EXPECT_TRUE(tip.left() <= cell.x() && cell.x() <= tip.right())
            << "the tip stands over another cell: " << tip.left() << ".." << tip.right() << ", cell " << cell.x();
        EXPECT_TRUE(ladder.view.rect().contains(tip)) << tip.top() << " " << tip.bottom() << " " << tip.width();
        // 103 replaced by 104 above: row 3 keeps 100 and is the one sent.
        gesture(ladder.cellCentre(3, 1), {{101, 5}, {102, 6}, {104, 1}});
        ASSERT_DOUBLE_EQ(ladder.view.rowPrices().value(3), 100);
        ASSERT_EQ(placed.count(), 1) << doubleClickMode;
        EXPECT_EQ(placed.at(0), QVariantList({0, 100.0, 0.0}));
        EXPECT_FALSE(ladder.view.movedTip()->isVisible()) << "a new press keeps the old tip";
    }
}

// A double click is two presses and the ladder's rows hold still under them
// until the double click ends (at most the double-click time): a quote that
// re-centres it between them shows after, and the price pressed is sent,
// whichever way the platform delivers the second press (a double-click event
// after the release, or a press and a double-click event). A quote after
// the hold (a slow second press) sends nothing but a tip. A click in click
// mode holds the same way until its release.
TEST(Ladder, ADoubleClickSendsOnlyWhenBothPressesHitTheSamePrice)
{
    using Step = QEvent::Type;
    enum Quote { None, DuringTheHold, AfterTheHold };
    struct Case
    {
        const char* name;
        bool doubleClickMode;
        std::vector<Step> secondPress;
        Quote quote;
        int orders;
    };
    const std::vector<Step> widgetOrder = {QEvent::MouseButtonDblClick};
    const std::vector<Step> pressOrder = {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick};
    const Case cases[] = {
        {"double-click event, rows kept", true, widgetOrder, None, 1},
        {"press and double-click event, rows kept", true, pressOrder, None, 1},
        {"double-click event, a quote between the presses", true, widgetOrder, DuringTheHold, 1},
        {"press and double-click event, a quote between the presses", true, pressOrder, DuringTheHold, 1},
        {"double-click event after the hold, rows moved", true, widgetOrder, AfterTheHold, 0},
        {"press and double-click event after the hold, rows moved", true, pressOrder, AfterTheHold, 0},
        {"click mode, a quote between press and release", false, {}, DuringTheHold, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testui::DoubleClickIntervalScope interval(c.quote == AfterTheHold ? 50 : 60000);
        Ladder ladder(unitTable());
        ladder.view.setDoubleClickTrade(c.doubleClickMode);
        ASSERT_TRUE(ladder.quote({{101, 5}, {102, 6}}, {{100, 8}}));
        QSignalSpy placed(&ladder.view, &LevelQuoteViewC::PriceClickedSignal);
        QWidget* viewport = ladder.view.tableView()->viewport();
        const QPoint pos = ladder.cellCentre(2, 1);
        sendMouse(viewport, QEvent::MouseButtonPress, pos);
        if (c.doubleClickMode)
            sendMouse(viewport, QEvent::MouseButtonRelease, pos);
        if (c.quote == AfterTheHold)
            ASSERT_TRUE(testsupport::waitUntil([&] { return !ladder.view.rowsHeld(); }));
        if (c.quote != None) {
            // A new best ask on top: row 2 would hold 101.
            ASSERT_TRUE(ladder.quote({{101, 5}, {102, 6}, {103, 1}}, {{100, 8}}));
            ASSERT_DOUBLE_EQ(ladder.view.rowPrices().value(2), c.quote == DuringTheHold ? 100 : 101);
        }
        for (Step step : c.secondPress)
            sendMouse(viewport, step, pos);
        sendMouse(viewport, QEvent::MouseButtonRelease, pos);
        ASSERT_EQ(placed.count(), c.orders);
        if (c.orders)
            EXPECT_EQ(placed.at(0), QVariantList({0, 100.0, 0.0}));
        EXPECT_EQ(ladder.view.movedTip() && ladder.view.movedTip()->isVisible(), c.orders == 0);
        // Once the press ended, the ladder shows the book.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !ladder.view.rowsHeld(); }));
        if (c.quote != None)
            EXPECT_DOUBLE_EQ(ladder.view.rowPrices().value(2), 101);
    }
}

TEST(Ladder, ActivationOfAnEmptyLadderOnlyLogs)
{
    LogCapture log(3);
    Ladder ladder(unitTable(), QStringLiteral("HSIZ6"), false, false);
    QSignalSpy placed(&ladder.view, &LevelQuoteViewC::PriceClickedSignal);
    ladder.view.on_tableWidgetLevelQuot_doubleClicked(ladder.view.model()->index(0, 1));
    EXPECT_EQ(placed.count(), 0);
    EXPECT_EQ(log.count(QStringLiteral("[LevelQuoteViewC] double click, but has not level data."), "ui"), 1);
}

// 30 rows in a 250-px ladder: the tip points up when the best ask is above
// the view, down when below, and hides when it is in view or keep-centre is
// on.
TEST(Ladder, PriceTipAboveBelowAndKeepCentre)
{
    Levels asks, bids;
    for (int i = 0; i < 15; ++i) {
        asks.push_back({101.0 + i, 1 + i});
        bids.push_back({100.0 - i, 1 + i});
    }
    Ladder ladder(unitTable());
    ASSERT_TRUE(ladder.quote(asks, bids, 100.0));
    ASSERT_EQ(ladder.view.model()->rowCount(), 30);
    CCommonToolTip* tip = ladder.view.priceTip();
    ASSERT_NE(tip, nullptr);
    QScrollBar* bar = ladder.view.tableView()->verticalScrollBar();
    // The view lays its new rows out on the next event turn.
    ASSERT_TRUE(testsupport::waitUntil([&] { return bar->pageStep() > 3; }));
    ASSERT_TRUE(ladder.quote(asks, bids, 100.0));
    // At the top the best ask (row 14) lies below the view.
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->geometry(), QRect(95, ladder.view.height() - 55, 100, 60));
    EXPECT_TRUE(tip->text().endsWith(QStringLiteral("100")));

    bar->setValue(bar->maximum());
    ASSERT_TRUE(ladder.quote(asks, bids, 100.0));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->geometry(), QRect(95, 15, 100, 60));

    bar->setValue(10);
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(1, 1));
    EXPECT_FALSE(tip->isVisible());

    // A click on the tip brings the best ask into view.
    bar->setValue(0);
    ASSERT_TRUE(ladder.quote(asks, bids, 100.0));
    ASSERT_TRUE(tip->isVisible());
    emit tip->clickSignal();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(rowVisible(ladder.view, 14));

    // Keep-centre: the best-ask row stays in view and the tip hidden.
    bar->setValue(0);
    ASSERT_TRUE(ladder.quote(asks, bids, 100.0));
    ASSERT_TRUE(tip->isVisible());
    ladder.view.setKeepCenter(true);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(rowVisible(ladder.view, 14));
    bar->setValue(0);
    ASSERT_TRUE(ladder.quote(asks, bids, 100.0));
    EXPECT_TRUE(rowVisible(ladder.view, 14));
    EXPECT_FALSE(tip->isVisible());

    // Keep-centre on at the first quote: no tip at all.
    Ladder centred(unitTable(), QStringLiteral("HSIZ6"));
    centred.view.setKeepCenter(true);
    ASSERT_TRUE(centred.quote(asks, bids, 100.0));
    EXPECT_EQ(centred.view.priceTip(), nullptr);

    // clearData hides the tip and resets its text.
    ladder.view.setKeepCenter(false);
    ASSERT_TRUE(ladder.view.clearData());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->text(), QStringLiteral("Price\n0"));
}

TEST(Ladder, LanguageChangePutsTheHeadersBack)
{
    Ladder ladder(unitTable(), QStringLiteral("HSIZ6"), false, false);
    ASSERT_TRUE(ladder.quote({{101, 1}}, {{100, 1}}));
    ASSERT_TRUE(ladder.view.updateOrders({order("B1", QStringLiteral("HSIZ6"), 0, 100, 2)}));
    EXPECT_EQ(headers(ladder.view), QStringList({"buy(2)", "sell(0)"}));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&ladder.view, &change);
    EXPECT_EQ(headers(ladder.view), QStringList({"buy(0)", "sell(0)"}));
    EXPECT_EQ(ladder.view.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Price"));
}

TEST(Ladder, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    const QString s = QStringLiteral("HSIZ6");
    Levels asks, bids;
    for (int i = 0; i < 10; ++i) {
        asks.push_back({24001.0 + i, 3 + i * 7});
        bids.push_back({24000.0 - i, 5 + i * 11});
    }
    for (int theme : panelstest::grabThemes()) {
        panelstest::ThemeScope scope(theme);
        for (bool top : {true, false}) {
            Ladder ladder(unitTable(), s);
            // Short enough that the best-ask row lies a full row outside the view.
            ladder.view.resize(413, 220);
            ASSERT_TRUE(ladder.quote(asks, bids, 24000.0, 23990.0));
            ladder.view.updateOrders({order("B1", s, 0, 23998, 3), order("B2", s, 0, 23995, 2),
                                      order("S1", s, 1, 24003, 4)});
            QScrollBar* bar = ladder.view.tableView()->verticalScrollBar();
            ASSERT_TRUE(testsupport::waitUntil([&] { return bar->pageStep() > 3; }));
            bar->setValue(top ? bar->maximum() : 0);
            ladder.quote(asks, bids, 24000.0, 23990.0);
            panelstest::grab(&ladder.view, top ? QStringLiteral("ladder_tip_top") : QStringLiteral("ladder_tip_bottom"), theme);
        }
        // Without a table: prices in their own decimals.
        Ladder fine(CSpreadTable(), QStringLiteral("EURUSD"));
        ASSERT_TRUE(fine.quote({{1.0852, 5}, {1.0853, 6}, {1.086, 2}}, {{1.0851, 7}, {1.085, 8}}, 1.0852, 1.0849));
        fine.view.updateOrders({order("B1", QStringLiteral("EURUSD"), 0, 1.0851, 2)});
        panelstest::grab(&fine.view, QStringLiteral("ladder_no_table"), theme);
    }
}

// The tip of a press whose price moved, in every theme and language: its
// text whole, inside the ladder, at the cell pressed.
TEST(Ladder, ThePriceMovedTipInEveryThemeAndLanguage)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    testui::DoubleClickIntervalScope interval(50);
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        Ladder ladder(unitTable());
        ladder.view.setDoubleClickTrade(false);
        Levels asks, bids;
        for (int i = 0; i < 10; ++i) {
            asks.push_back({24001.0 + i, 3 + i * 7});
            bids.push_back({24000.0 - i, 5 + i * 11});
        }
        ASSERT_TRUE(ladder.quote(asks, bids, 24000.0, 23990.0));
        const int row = ladder.view.rowOfPrice(24000);
        // Every row in view.
        ladder.view.resize(413, 580);
        ASSERT_TRUE(testsupport::waitUntil([&] { return rowVisible(ladder.view, row); }));
        const QPoint pos = ladder.cellCentre(row, 1);
        QWidget* viewport = ladder.view.tableView()->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, pos);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !ladder.view.rowsHeld(); }));
        // The market a tick up: every row relabelled.
        for (auto& level : asks)
            level.first += 1;
        for (auto& level : bids)
            level.first += 1;
        ASSERT_TRUE(ladder.quote(asks, bids, 24001.0, 23990.0));
        ASSERT_DOUBLE_EQ(ladder.view.rowPrices().value(row), 24001);
        ASSERT_EQ(ladder.view.tableView()->indexAt(pos).row(), row);
        sendMouse(viewport, QEvent::MouseButtonRelease, pos);
        ASSERT_NE(ladder.view.movedTip(), nullptr);
        ASSERT_TRUE(ladder.view.movedTip()->isVisible());
        EXPECT_TRUE(ladder.view.rect().contains(ladder.view.movedTip()->geometry()));
        testui::expectTextFits(&ladder.view, QStringLiteral("the ladder's price-moved tip"));
        panelstest::grab(&ladder.view, QStringLiteral("ladder_price_moved_%1").arg(testui::LanguageScope::languageName(language)),
                         theme);
    });
}
