// Level tables A and B: rows per side, the ratio bar, click-to-fill, hover
// ranges and level numbers.
#include "CommonTableView.h"
#include "LadderTestSupport.h"
#include "LevelQuoteModel.h"
#include "LevelQuoteViewA.h"
#include "LevelQuoteViewB.h"
#include "LevelWidgets.h"
#include "PanelsTestSupport.h"
#include "SymbolPriceMsg.h"
#include "TestSupport.h"

#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Without a volume colour the row holds an invalid QColor, which stands for "no colour of its
// own"; the price always gets a green one.
LevelRow level(const QString& price, const QString& volume, const QString& orders = QString(),
               const QColor& volumeColor = QColor())
{
    LevelRow row;
    row.price = price;
    row.volume = volume;
    row.orders = orders;
    row.priceColor = QColor(QStringLiteral("#18B894"));
    row.volumeColor = volumeColor;
    return row;
}

// The lot size of 100 matters to the click tests, where a click on a price fills it as the
// quantity.
QuotationDisplayData record(const QString& symbol, const QVector<LevelRow>& bids, const QVector<LevelRow>& asks)
{
    QuotationDisplayData r;
    r.symbol = r.quoteSymbol = symbol;
    r.bidLevels = bids;
    r.askLevels = asks;
    r.lotSize = QStringLiteral("100");
    return r;
}

// Volumes grow by ten and order counts by one per level: side(5, 100, -1) gives 100.0 to 96.0,
// volumes 10 to 50 and orders (1) to (5).
QVector<LevelRow> side(int n, double first, double step)
{
    QVector<LevelRow> rows;
    for (int i = 0; i < n; ++i)
        rows.append(level(QString::number(first + i * step, 'f', 1), QString::number((i + 1) * 10),
                          QStringLiteral("(%1)").arg(i + 1)));
    return rows;
}

// An invalid value also reads as an empty text here, so a test that must tell the two apart asks
// the model directly.
QString text(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

} // namespace

TEST(LevelTableA, SidesShowTheirOwnLevelsAndRefuseOnlyAnEmptyBook)
{
    LevelQuoteViewA view(nullptr, 5);
    CLevelQuoteViewAModel& m = *view.model();
    // Five bids, four asks: taken; the fifth ask row shows "-- ".
    ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", side(5, 100, -1), side(4, 101, 1))));
    // Columns 0 to 3 hold the bid's number, price, volume and orders, and columns 4 to 7 the same
    // for the ask. The fifth bid is 100 - 4 = 96.0.
    EXPECT_EQ(text(m, 4, 1), QStringLiteral("96.0"));
    EXPECT_EQ(text(m, 4, 5), QStringLiteral("-- "));
    EXPECT_EQ(text(m, 3, 5), QStringLiteral("104.0"));
    // Empty texts and a volume of "0" show "-- "; the level-number columns nothing.
    QVector<LevelRow> bids{level(QString(), QStringLiteral("0")), level(QStringLiteral("99"), QStringLiteral("5"))};
    ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", bids, {})));
    EXPECT_EQ(text(m, 0, 1), QStringLiteral("-- "));
    EXPECT_EQ(text(m, 0, 2), QStringLiteral("-- "));
    EXPECT_EQ(text(m, 0, 3), QStringLiteral("-- "));
    EXPECT_EQ(text(m, 1, 2), QStringLiteral("5"));
    EXPECT_EQ(text(m, 0, 5), QStringLiteral("-- "));
    // The number columns give no data at all, because their numbers are drawn by widgets set on
    // the cells.
    EXPECT_FALSE(m.data(m.index(0, 0)).isValid());
    // 130 is Qt's AlignRight (2) plus AlignVCenter (128).
    EXPECT_EQ(m.data(m.index(0, 2), Qt::TextAlignmentRole).toInt(), 130);
    // A missing level 1 counts as 0 in the bar.
    EXPECT_EQ(view.ratioBar()->value(), 50);
    // 5/5 levels while the table shows 10 rows: taken, rows past them "-- ".
    view.setLevelCount(10);
    ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", side(5, 100, -1), side(5, 101, 1))));
    EXPECT_EQ(text(m, 9, 1), QStringLiteral("-- "));
    // No level at all: refused, the table keeps what it shows.
    EXPECT_FALSE(view.updateLevelQuot(record("HSIZ6", {}, {})));
    // 100.0 comes from the book accepted before the refused one.
    EXPECT_EQ(text(m, 0, 1), QStringLiteral("100.0"));
}

TEST(LevelTableA, AnUnchangedBookRepaintsNothing)
{
    // The views ask four times a second; a notice repaints every cell and
    // level number it covers, so only rows whose look changed get one.
    LevelQuoteViewA view(nullptr, 5);
    CLevelQuoteViewAModel& m = *view.model();
    // The spy exists before the first quote, so that the quote which fills the table is counted as
    // well.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    const QuotationDisplayData book = record("HSIZ6", side(5, 100, -1), side(4, 101, 1));
    ASSERT_TRUE(view.updateLevelQuot(book));
    ASSERT_EQ(changed.count(), 1);
    changed.clear();
    // The return value tells whether the book was accepted, not whether anything changed, so a
    // repeated book still gives true.
    ASSERT_TRUE(view.updateLevelQuot(book));
    EXPECT_EQ(changed.count(), 0);
    const struct
    {
        const char* name;
        std::function<void(QuotationDisplayData&)> change;
        int first;
        int last;
    } cases[] = {
        {"third bid's volume", [](QuotationDisplayData& r) { r.bidLevels[2].volume = QStringLiteral("31"); }, 2, 2},
        {"first ask's colour", [](QuotationDisplayData& r) { r.askLevels[0].priceColor = QColor(Qt::red); }, 0, 0},
        {"fifth ask arrives", [](QuotationDisplayData& r) { r.askLevels.append(level("105", "1")); }, 4, 4},
        {"second and fourth bids", [](QuotationDisplayData& r) {
             // Two separate rows changed, yet one notice is expected: it spans rows 1 to 3 and
             // takes in the untouched row 2.
             r.bidLevels[1].orders = QStringLiteral("(9)");
             r.bidLevels[3].price = QStringLiteral("95.5");
         }, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to the base book undoes the previous case; the spy is cleared afterwards so
        // that this step's own notice isn't counted.
        ASSERT_TRUE(view.updateLevelQuot(book));
        changed.clear();
        QuotationDisplayData next = book;
        c.change(next);
        ASSERT_TRUE(view.updateLevelQuot(next));
        ASSERT_EQ(changed.count(), 1);
        const QModelIndex from = changed.at(0).at(0).toModelIndex();
        const QModelIndex to = changed.at(0).at(1).toModelIndex();
        EXPECT_EQ(from.row(), c.first);
        EXPECT_EQ(to.row(), c.last);
        // A notice covers the full width of its rows, even when a single cell differs.
        EXPECT_EQ(from.column(), 0);
        EXPECT_EQ(to.column(), m.columnCount() - 1);
        changed.clear();
        // The changed book has become the one to compare with, so sending it again must stay
        // silent.
        ASSERT_TRUE(view.updateLevelQuot(next));
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(LevelTableA, PricesWithoutAColourTakeTheThemesText)
{
    // Dark themes write white, the light theme navy; never black.
    const struct
    {
        int theme;
        const char* text;
    } cases[] = {{0, "#ffffff"}, {1, "#ffffff"}, {3, "#121c32"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // The theme is set before the view is built, and the scope ends with each case, so the
        // themes don't mix.
        panelstest::ThemeScope scope(c.theme);
        LevelQuoteViewA view;
        CLevelQuoteViewAModel& m = *view.model();
        LevelRow plain = level(QStringLiteral("100"), QStringLiteral("5"));
        // level() gives every price a green colour; an invalid QColor takes it away and leaves the
        // choice to the model.
        plain.priceColor = QColor();
        LevelRow red = level(QStringLiteral("101"), QStringLiteral("6"));
        red.priceColor = QColor(QStringLiteral("#E24C65"));
        ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", {plain}, {red})));
        const QColor bidPrice = m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>();
        // An invalid QColor is named "#000000", so this check separates "no colour given" from a
        // wrong colour.
        ASSERT_TRUE(bidPrice.isValid());
        // name() writes lower-case hex, hence the lower-case texts in the table and below.
        EXPECT_EQ(bidPrice.name(), QString::fromLatin1(c.text));
        // A colour of its own stays.
        EXPECT_EQ(m.data(m.index(0, 5), Qt::ForegroundRole).value<QColor>().name(), QStringLiteral("#e24c65"));
    }
}

TEST(LevelTableA, RatioBarFromTheFirstLevels)
{
    struct Case
    {
        const char* bid;
        const char* ask;
        int value;
        const char* left;
        const char* right;
    };
    // The share is bid / (bid + ask). 1.5K against 500 is 1500 / 2000 = 75%; 1K against 600 is
    // 62.5%, where the text keeps the fraction and the bar's value drops it to 62. Two zeros, or
    // texts that aren't numbers, have no share to compute and give an even 50.
    const QList<Case> cases{{"0", "0", 50, "50.00%", "50.00%"},     {"--", "--", 50, "50.00%", "50.00%"},
                            {"1.5K", "500", 75, "75.00%", "25.00%"}, {"1K", "600", 62, "62.50%", "37.50%"},
                            {"1", "2", 33, "33.33%", "66.67%"}};
    for (const Case& c : cases) {
        LevelQuoteViewA view;
        ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", {level("100", c.bid)}, {level("101", c.ask)})));
        EXPECT_EQ(view.ratioBar()->value(), c.value) << c.bid << "/" << c.ask;
        EXPECT_EQ(view.ratioBar()->bidText(), QString::fromLatin1(c.left));
        EXPECT_EQ(view.ratioBar()->askText(), QString::fromLatin1(c.right));
    }
    // The painted bar carries the texts in white over blue and orange.
    CCorvuProgressBar bar;
    bar.resize(200, 20);
    bar.setBidAsk(1000, 600);
    const QImage image = bar.grab().toImage();
    int white = 0;
    // Only the left 60 of the 200 pixels are scanned, so it is the bid's text that is looked for.
    // The lightness limit lets the softened edges of the letters differ from pure white.
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 20; ++y)
            white += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    EXPECT_GT(white, 10);
    EXPECT_EQ(bar.bidText(), QStringLiteral("62.50%"));
}

TEST(LevelTableA, SymbolFilterGuardsTheBarToo)
{
    LevelQuoteViewA view;
    view.setSymbol(QStringLiteral("HSIZ6"));
    ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", {level("100", "1K")}, {level("101", "600")})));
    // Had this book reached the bar, 1 against 9K would have pushed the bid's share close to zero;
    // 62.50% shows that the bar is filtered together with the table.
    EXPECT_FALSE(view.updateLevelQuot(record("HHIZ6", {level("9", "1")}, {level("10", "9K")})));
    EXPECT_EQ(view.ratioBar()->bidText(), QStringLiteral("62.50%"));
    EXPECT_EQ(text(*view.model(), 0, 1), QStringLiteral("100"));
    ASSERT_TRUE(view.clearData());
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_EQ(view.ratioBar()->value(), 50);
    view.setLevelCount(5);
    // The symbol refused above is accepted now, so the filter doesn't outlast clearData() and
    // setLevelCount().
    EXPECT_TRUE(view.updateLevelQuot(record("HHIZ6", {level("9", "1")}, {level("10", "9K")})));
}

// A click on a cell fills a price and a quantity; a cell without a usable
// price fills nothing.
TEST(LevelTableA, ClicksFillPriceAndQuantity)
{
    // With the value 1 for setting 25 a single click fills; the view is built after it because the
    // mode is taken up at construction.
    panelstest::SettingScope fill(25, 1);
    LevelQuoteViewA view;
    view.resize(494, 200);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    // The second bid has a price that isn't a number, and there is no second ask, which gives two
    // kinds of cell that must stay silent.
    QuotationDisplayData r = record("HSIZ6", {level("100", "1.5K", "(3)"), level("AO", "7")},
                                    {level("101", "2K", "(4)")});
    view.setQuotationData(r, QStringLiteral("100"));
    ASSERT_TRUE(view.updateLevelQuot(r));
    struct Case
    {
        int row;
        int column;
        bool emits;
        int bidSide;
        double price;
        double quantity;
        int kind;
    };
    // A click on a price fills the lot size of 100 with kind 0. A click on the volume or the
    // orders fills the level's whole volume with kind 1, so "1.5K" becomes 1500. The number
    // columns 0 and 4 fill nothing, nor does row 1, whose bid price can't be read and whose ask is
    // absent.
    const QList<Case> cases{
        {0, 1, true, 1, 100, 100, 0},   {0, 2, true, 1, 100, 1500, 1}, {0, 3, true, 1, 100, 1500, 1},
        {0, 5, true, 0, 101, 100, 0},   {0, 6, true, 0, 101, 2000, 1}, {0, 7, true, 0, 101, 2000, 1},
        {0, 0, false, 0, 0, 0, 0},      {0, 4, false, 0, 0, 0, 0},     {1, 1, false, 0, 0, 0, 0},
        {1, 5, false, 0, 0, 0, 0},      {1, 6, false, 0, 0, 0, 0},
    };
    QSignalSpy spy(&view, &LevelQuoteViewA::PriceClickedSignal);
    QWidget* viewport = view.tableView()->viewport();
    for (const Case& c : cases) {
        spy.clear();
        const QPoint pos = view.tableView()->visualRect(view.model()->index(c.row, c.column)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
        // The count is asserted before the message is read, since at(0) on an empty spy would be
        // out of range.
        ASSERT_EQ(spy.count(), c.emits ? 1 : 0) << c.row << "," << c.column;
        if (!c.emits)
            continue;
        // The signal's argument is a QVariant that itself holds the message, hence the two
        // conversions.
        const SymbolPriceMsg msg = spy.at(0).at(0).value<QVariant>().value<SymbolPriceMsg>();
        // The message names no security; it carries just the side, price, quantity and kind of
        // click.
        EXPECT_TRUE(msg.symbol.isEmpty());
        EXPECT_EQ(msg.securityType, 0);
        EXPECT_EQ(msg.bidSide, c.bidSide) << c.column;
        EXPECT_DOUBLE_EQ(msg.price, c.price) << c.column;
        EXPECT_DOUBLE_EQ(msg.quantity, c.quantity) << c.column;
        EXPECT_EQ(msg.clickKind, c.kind) << c.column;
    }
    // Without a lot size a price click fills quantity 0; a fraction price reads.
    r.lotSize = QStringLiteral("--");
    r.isConvertedScore = true;
    r.priceMultiplier = 3.125;
    r.priceDecimal = 3;
    // The part after the apostrophe is scaled by the multiplier and read with three decimals: 160
    // * 3.125 = 500, so the price is 120 + 0.500 = 120.5.
    r.bidLevels[0].price = QStringLiteral("120'160");
    view.setQuotationData(r, QStringLiteral("120'160"));
    ASSERT_TRUE(view.updateLevelQuot(r));
    spy.clear();
    // The slot is called directly, so this part depends on neither the mouse nor the fill mode.
    view.tableWidgetLevelQuot_cellClicked(view.model()->index(0, 1));
    ASSERT_EQ(spy.count(), 1);
    const SymbolPriceMsg msg = spy.at(0).at(0).value<QVariant>().value<SymbolPriceMsg>();
    EXPECT_DOUBLE_EQ(msg.price, 120.5);
    EXPECT_DOUBLE_EQ(msg.quantity, 0);
}

TEST(LevelTableA, FillModesConnectClickOrDoubleClick)
{
    struct Case
    {
        int initial;
        int change;
        int onClick;
        int onDoubleClick;
    };
    // Double click in the platform order gives a click first, then the double click.
    const QList<Case> cases{{0, -1, 0, 1}, {1, -1, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 1}, {1, 7, 1, 1}, {0, 7, 0, 1}};
    for (const Case& c : cases) {
        // The view reads the initial mode when it is built, so the setting has to be in place
        // first.
        panelstest::SettingScope fill(25, c.initial);
        LevelQuoteViewA view;
        view.show();
        QTest::qWaitForWindowExposed(&view);
        if (c.change >= 0)
            view.defaultFillChangeSlot(static_cast<BaseConfig::DefaultFill>(c.change));
        ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", {level("100", "5")}, {level("101", "6")})));
        QSignalSpy spy(&view, &LevelQuoteViewA::PriceClickedSignal);
        QWidget* viewport = view.tableView()->viewport();
        // Row 0, column 6 is the first ask's volume, a cell that can fill, so the count depends on
        // the mode alone.
        const QPoint pos = view.tableView()->visualRect(view.model()->index(0, 6)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
        EXPECT_EQ(spy.count(), c.onClick) << c.initial << "->" << c.change;
        // The single click's signal is dropped here, so the next count belongs to the double click
        // alone.
        spy.clear();
        laddertest::doubleClick(viewport, pos);
        EXPECT_EQ(spy.count(), c.onDoubleClick) << c.initial << "->" << c.change;
    }
}

TEST(LevelTableA, HoverRangesAndCursor)
{
    LevelQuoteViewA view;
    struct Case
    {
        int column;
        int begin;
        int end;
        Qt::CursorShape cursor;
    };
    // Each case gives the hovered column, the range to highlight and the cursor. A price lights up
    // alone, while volume and orders light up the whole side, columns 1 to 3 or 5 to 7. The number
    // columns answer -2 and keep the arrow, so the hand appears just where a click can fill.
    const QList<Case> cases{{-1, -1, -1, Qt::ArrowCursor}, {0, -2, -2, Qt::ArrowCursor},
                            {1, 1, 1, Qt::PointingHandCursor}, {2, 1, 3, Qt::PointingHandCursor},
                            {3, 1, 3, Qt::PointingHandCursor}, {4, -2, -2, Qt::ArrowCursor},
                            {5, 5, 5, Qt::PointingHandCursor}, {6, 5, 7, Qt::PointingHandCursor},
                            {7, 5, 7, Qt::PointingHandCursor}};
    for (const Case& c : cases) {
        int begin = -1;
        int end = -1;
        // begin and end are filled in through references, which works because the connected slot
        // runs directly inside the emit.
        emit view.tableView()->hoverRepaintColSignal(c.column, begin, end);
        EXPECT_EQ(begin, c.begin) << c.column;
        EXPECT_EQ(end, c.end) << c.column;
        EXPECT_EQ(view.tableView()->cursor().shape(), c.cursor) << c.column;
    }
    // The last case left the pointing hand, so the arrow below has to come from the leave signal.
    emit view.tableView()->hoverLeaveSignal();
    EXPECT_EQ(view.tableView()->cursor().shape(), Qt::ArrowCursor);
    // Table B: halves of two columns, the cursor never changes.
    LevelQuoteViewB b;
    const Qt::CursorShape before = b.tableView()->cursor().shape();
    // Table B has four columns, two per side, and both columns of a side light up together; column
    // 4 lies past the last one and gives no range.
    const QList<std::tuple<int, int, int>> halves{{-1, -1, -1}, {0, 0, 1}, {1, 0, 1}, {2, 2, 3}, {3, 2, 3}, {4, -1, -1}};
    for (const auto& h : halves) {
        int begin = -1;
        int end = -1;
        emit b.tableView()->hoverRepaintColSignal(std::get<0>(h), begin, end);
        EXPECT_EQ(begin, std::get<1>(h));
        EXPECT_EQ(end, std::get<2>(h));
    }
    EXPECT_EQ(b.tableView()->cursor().shape(), before);
}

TEST(LevelTableA, LevelNumbersBidReusedAskRecreated)
{
    LevelQuoteViewA view(nullptr, 5);
    // The cast gives null when a cell has no widget or one of another type, so the checks below
    // also prove the type.
    auto widgetAt = [&](int row, int column) {
        return qobject_cast<LevelNumber*>(view.tableView()->indexWidget(view.model()->index(row, column)));
    };
    // A QPointer turns null when its widget is deleted, so replacing widgets can't leave a
    // dangling pointer in the test.
    QPointer<LevelNumber> bid = widgetAt(2, 0);
    QPointer<LevelNumber> ask = widgetAt(2, 4);
    ASSERT_TRUE(bid && ask);
    EXPECT_EQ(bid->label()->text(), QStringLiteral("3"));
    EXPECT_TRUE(bid->label()->styleSheet().contains(QStringLiteral("#277BFF")));
    EXPECT_TRUE(ask->label()->styleSheet().contains(QStringLiteral("#FFA800")));
    // Setting the same count again is a refresh and must work; the next call grows the table, and
    // new rows need numbers on both sides.
    view.setLevelCount(5);
    view.setLevelCount(10);
    EXPECT_EQ(widgetAt(9, 0)->label()->text(), QStringLiteral("10"));
    EXPECT_EQ(widgetAt(9, 4)->label()->text(), QStringLiteral("10"));
    // The view reports its current level count under "quoteLevel", which has to follow
    // setLevelCount().
    QJsonObject params;
    view.getViewParam(params);
    EXPECT_EQ(params.value(QStringLiteral("quoteLevel")).toInt(), 10);
    // A refresh keeps the bid widget of a row and replaces the ask one.
    QPointer<LevelNumber> bid9 = widgetAt(9, 0);
    QPointer<LevelNumber> ask9 = widgetAt(9, 4);
    view.setLevelCount(10);
    view.setLevelCount(10);
    EXPECT_EQ(widgetAt(9, 0), bid9.data());
    // This check has to accompany the next one: once the old widget is deleted its QPointer is
    // null, and a cell without a widget would fail to differ from it for the wrong reason.
    EXPECT_NE(widgetAt(9, 4), nullptr);
    EXPECT_NE(widgetAt(9, 4), ask9.data());
}

TEST(LevelTableB, PricesRatioAndFiveRows)
{
    LevelQuoteViewB view;
    QTableWidget* prices = view.priceTable();
    // Before any quote the price cells show "0", unlike the empty text after clearData() and the
    // "-- " of a side without levels.
    EXPECT_EQ(prices->item(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(view.model()->columnCount(), 4);
    // Nine characters switch both price cells to 12 px, eight keep 16 px.
    struct Case
    {
        const char* ask;
        int pixels;
    };
    // "123456.78" has nine characters and "12345.78" eight. The bid stays at the short "100.0" in
    // both cases, so a long ask alone shrinks the bid as well, and the second case shows that the
    // font grows back.
    for (const Case& c : QList<Case>{{"123456.78", 12}, {"12345.78", 16}}) {
        ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", side(5, 100, -1),
                                                {level(QString::fromLatin1(c.ask), "1K", "(2)")})));
        EXPECT_EQ(prices->item(0, 0)->font().pixelSize(), c.pixels);
        EXPECT_EQ(prices->item(0, 1)->font().pixelSize(), c.pixels);
        EXPECT_EQ(prices->item(0, 1)->text(), QString::fromLatin1(c.ask));
    }
    const CLevelQuoteViewAModel& m = *view.model();
    // The columns are bid volume, bid orders, ask volume and ask orders; the prices of the first
    // level stand in their own table. The texts come from the last case of the loop.
    EXPECT_EQ(text(m, 0, 0), QStringLiteral("10"));
    EXPECT_EQ(text(m, 0, 1), QStringLiteral("(1)"));
    EXPECT_EQ(text(m, 0, 2), QStringLiteral("1K"));
    EXPECT_EQ(text(m, 1, 2), QStringLiteral("-- "));
    // 130 is right and 129 left, each with vertical centring, so the headers of the two inner
    // columns lean towards the middle.
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    // clearData: empty prices, no rows; the next accepted quote brings 5 rows.
    ASSERT_TRUE(view.clearData());
    EXPECT_TRUE(prices->item(0, 0)->text().isEmpty());
    EXPECT_EQ(m.rowCount(), 0);
    // An empty book is refused even while the table is empty, so it can't bring the rows back.
    EXPECT_FALSE(view.updateLevelQuot(record("HSIZ6", {}, {})));
    EXPECT_EQ(m.rowCount(), 0);
    ASSERT_TRUE(view.updateLevelQuot(record("HSIZ6", {}, {level("101", "3")})));
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(prices->item(0, 0)->text(), QStringLiteral("-- "));
    // No bid against a volume of 3 gives 0 / 3 = 0, not the even 50 kept for two empty sides.
    EXPECT_EQ(view.ratioBar()->value(), 0);
    // Another symbol moves neither the bar nor the rows.
    view.setSymbol(QStringLiteral("HSIZ6"));
    // If it got through, 9 against 1 would move the bar to 90.
    EXPECT_FALSE(view.updateLevelQuot(record("HHIZ6", {level("9", "9")}, {level("10", "1")})));
    EXPECT_EQ(view.ratioBar()->value(), 0);
}

TEST(LevelTables, ReviewGrabs)
{
    // The pictures are written on request: without the variable, or with an empty one, the test is
    // skipped.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    for (int theme : panelstest::grabThemes()) {
        panelstest::ThemeScope scope(theme);
        LevelQuoteViewA a;
        QVector<LevelRow> bids = side(5, 24000, -1);
        QVector<LevelRow> asks = side(5, 24001, 1);
        // Theme colours are looked up inside the scope, so each picture gets those of its own
        // theme.
        bids[0].volumeColor = UiData::instance()->getThemeColor(1);
        asks[1].ordersColor = UiData::instance()->getThemeColor(2);
        asks[0].priceColor = QColor(QStringLiteral("#E24C65"));
        a.updateLevelQuot(record("HSIZ6", bids, asks));
        panelstest::grab(&a, QStringLiteral("level_table_a"), theme);
        // One ask price on each side of the eight-character limit: 7 characters keep the large
        // font, 10 switch to the small one.
        for (const char* ask : {"24001.0", "123456.789"}) {
            LevelQuoteViewB b;
            QVector<LevelRow> bAsks = asks;
            bAsks[0].price = QString::fromLatin1(ask);
            b.updateLevelQuot(record("HSIZ6", bids, bAsks));
            // The file name repeats the limit of eight characters, so it has to change together
            // with the view's rule or the pictures carry the wrong size.
            panelstest::grab(&b, QStringLiteral("level_table_b_%1px").arg(qstrlen(ask) > 8 ? 12 : 16), theme);
        }
    }
}
