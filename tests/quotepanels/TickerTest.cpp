// The ticker: its table model, the arrow delegate, the arrow drawings and
// the frame's history button.
#include "ArrowCellDelegate.h"
#include "IconCheck.h"
#include "LadderTestSupport.h"
#include "LogCapture.h"
#include "PanelsTestSupport.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"
#include "TickDetailedDialogHook.h"
#include "TickerDataModel.h"
#include "TickerWidget.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using Rows = QMap<int, Quotation::TradeTickerItem>;

// Builds one ticker line from the few values a test varies; the volume is fixed at "3". The price
// colour follows the direction, the volume colour follows the side. UiData is asked while the row
// is built, so a theme or setting scope has to be open before the call, not after it.
Quotation::TradeTickerItem tick(const QString& symbol, const QString& time, const QString& price, int side,
                                int direction, const QColor& background = QColor())
{
    Quotation::TradeTickerItem t;
    t.symbol = symbol;
    t.time = time;
    t.price = price;
    t.volume = QStringLiteral("3");
    t.tradeSide = side;
    t.upDown = direction;
    t.priceColor = UiData::instance()->getUpDownColor(direction);
    t.sideColor = UiData::instance()->getUpDownColor(side);
    // One colour fills the four backgrounds; without a valid argument it is theme colour 0.
    t.background1 = t.background2 = t.background3 = t.background4 =
        background.isValid() ? background : UiData::instance()->getThemeColor(0);
    return t;
}

// Reads a colour role as upper-case text, the form the expected literals have. A missing value
// becomes an invalid QColor, whose name is "#000000", so absent data fails as black instead of
// crashing.
QString colourAt(const QAbstractItemModel& model, int row, int column, int role)
{
    return model.data(model.index(row, column), role).value<QColor>().name().toUpper();
}

// A bare table over the ticker model with the arrow column drawn by the
// ticker's delegate (the caller deletes it), 25-pixel rows.
CArrowCellDelegate* arrowTable(QTableView& view, CTickerDataModel& model)
{
    // Mode 1 is the mode in which the delegate uses the last visible row's own background, as
    // RowsBackgroundsSymbolAndDoubleClick checks.
    auto* delegate = new CArrowCellDelegate(nullptr, 1);
    view.setModel(&model);
    view.setItemDelegateForColumn(3, delegate);
    // Without headers and grid lines the first cell starts at the viewport's corner and has its
    // full size, which the pixel samples further down count on.
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.verticalHeader()->setDefaultSectionSize(25);
    return delegate;
}

// Counts the ticker's own change notices (roles, cells).
struct ChangeCount
{
    int notices = 0;
    int cells = 0;
};

} // namespace

TEST(TickerModel, SymbolFilterPagesAndRowCounts)
{
    CTickerDataModel model;
    // Eight columns are two pages of four: columns 0 to 3 show the left page, columns 4 to 7 the
    // right one.
    model.setColumnCount(8);
    model.setRowCount(5);
    model.setSymbol(QStringLiteral("HSIZ6"));
    // Another symbol is refused; padding rows without a symbol are not.
    model.setLeftRows({{4, tick(QStringLiteral("HHIZ6"), "10:00:01", "1", 1, 1)}});
    // The one row offered carries HHIZ6 while the filter is HSIZ6, so nothing is taken over.
    EXPECT_TRUE(model.leftPage().isEmpty());
    // The map key is the table row. Key 0 is a padding item with no symbol, key 4 is the bottom
    // row of five.
    Rows padded{{0, Quotation::TradeTickerItem()}, {4, tick(QStringLiteral("HSIZ6"), "10:00:02", "24000", 2, 2)}};
    model.setLeftRows(padded);
    // The padding item counts as an entry of the page, so the size is 2 and not 1.
    EXPECT_EQ(model.leftPage().size(), 2);
    EXPECT_EQ(model.data(model.index(4, 0)).toString(), QStringLiteral("10:00:02"));
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), QStringLiteral("24000"));
    // Empty rows leave the page as it was.
    model.setLeftRows({});
    EXPECT_EQ(model.leftPage().size(), 2);

    // A row only the right page has shows nothing.
    model.setRightRows({{2, tick(QStringLiteral("HSIZ6"), "10:00:00", "23999", 1, 1)},
                        {4, tick(QStringLiteral("HSIZ6"), "09:59:59", "23998", 1, 1)}});
    // The left page has keys 0 and 4, the right page 2 and 4. Row 2 is therefore blank in column 4
    // although the right page holds it, while row 4 is in both pages and shows 23998.
    EXPECT_FALSE(model.data(model.index(2, 4)).isValid());
    // The text colour of such a blank cell falls back to gray instead of a theme colour.
    EXPECT_EQ(model.data(model.index(2, 4), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(model.data(model.index(4, 5)).toString(), QStringLiteral("23998"));
    // Another symbol's right page is refused as the left one is: the rows
    // shown stay this symbol's.
    model.setRightRows({{4, tick(QStringLiteral("HHIZ6"), "10:00:03", "9000", 1, 1)}});
    // The two entries are still keys 2 and 4 of the accepted page; a refused map replaces nothing,
    // not even the row whose key it shares.
    EXPECT_EQ(model.rightPage().size(), 2);
    EXPECT_EQ(model.data(model.index(4, 5)).toString(), QStringLiteral("23998"));
    // An empty right page empties at once without a notice.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The two setters differ on an empty map: the left one ignores it, the right one takes it as
    // its new content. As no dataChanged is sent, a view that repaints on that signal learns
    // nothing from this call.
    model.setRightRows({});
    EXPECT_TRUE(model.rightPage().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.data(model.index(4, 5)).isValid());

    // The same row count keeps the rows; another empties both pages.
    model.setRowCount(5);
    // The pages survive a repeated row count, so a caller may set the count before every update
    // without losing rows.
    EXPECT_EQ(model.leftPage().size(), 2);
    // Going from 5 to 6 moves the bottom row, so the old keys no longer name the right rows and
    // the pages start again empty.
    model.setRowCount(6);
    EXPECT_TRUE(model.leftPage().isEmpty());
    EXPECT_EQ(model.rowCount(), 6);
    // Clearing takes the rows away but leaves the eight columns in place.
    model.clearRows();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 8);

    // Without a symbol filter any rows are taken.
    CTickerDataModel open;
    open.setRowCount(2);
    open.setLeftRows({{1, tick(QStringLiteral("HHIZ6"), "10:00:01", "1", 1, 1)}});
    EXPECT_EQ(open.leftPage().size(), 1);
    // The vertical header has no text; the horizontal one answers with an alignment, here for the
    // volume column.
    EXPECT_FALSE(open.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_EQ(open.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

// A whole page shift is one ranged notice per page, not one per cell.
TEST(TickerModel, OnePageChangeIsOneRangedNotice)
{
    CTickerDataModel model;
    model.setColumnCount(8);
    model.setRowCount(10);
    Rows left, right;
    // The rows have no symbol and the model has no filter, so both pages are taken whole.
    for (int r = 0; r < 10; ++r) {
        left.insert(r, tick(QString(), "10:00:00", "1", 1, 1));
        right.insert(r, tick(QString(), "09:00:00", "2", 2, 2));
    }
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setLeftRows(left);
    model.setRightRows(right);
    // Two calls give three notices: two for the left page, one for the right. The ranges of the
    // first and the last are checked below, each covering ten rows of its own four columns.
    ASSERT_EQ(changed.count(), 3);
    const QModelIndex topLeft = changed.at(0).at(0).toModelIndex();
    const QModelIndex bottomRight = changed.at(0).at(1).toModelIndex();
    EXPECT_EQ(topLeft, model.index(0, 0));
    EXPECT_EQ(bottomRight, model.index(9, 3));
    EXPECT_EQ(changed.at(2).at(0).toModelIndex(), model.index(0, 4));
    EXPECT_EQ(changed.at(2).at(1).toModelIndex(), model.index(9, 7));
    // The views poll four times a second: the same pages repaint nothing,
    // a new trade on either page repaints as before.
    changed.clear();
    // The model compares the new page with the one it holds, by content: the same maps passed
    // again send nothing.
    model.setLeftRows(left);
    model.setRightRows(right);
    EXPECT_EQ(changed.count(), 0);
    // One changed line, the time, price and codes of row 0, is enough to make the page differ; the
    // cost is again two notices.
    left.insert(0, tick(QString(), "10:00:01", "3", 2, 2));
    model.setLeftRows(left);
    EXPECT_EQ(changed.count(), 2);
    // A change on the right page adds a single notice, which brings the total since clear() to
    // three.
    right.insert(9, tick(QString(), "08:59:59", "4", 1, 1));
    model.setRightRows(right);
    EXPECT_EQ(changed.count(), 3);
}

// Text colours over theme x stored colour x direction (price) and side
// (volume), with green for rises.
TEST(TickerModel, TextColoursFollowThemeStoredColourAndCode)
{
    // Setting 11 at 1 makes rises green and falls red. Code 2 is the rise and code 1 the fall, so
    // 2 gives #18B894 and 1 gives #E24C65.
    panelstest::SettingScope greenUp(11, 1);
    struct Case
    {
        int theme;
        const char* stored;
        int code;
        const char* expected;
    };
    // The stored colour matters only when it is the plain text colour of the other kind of theme:
    // white under theme 3 turns navy, navy under themes 0 to 2 turns white. Otherwise the code
    // decides: a stored red with code 2 still comes out green, and code 0 gives the theme's plain
    // text colour. White under theme 0 is not swapped, so code 2 makes it green.
    const QList<Case> cases{
        {3, "#FFFFFF", 2, "#121C32"}, {3, "#E24C65", 2, "#18B894"}, {3, "", 0, "#121C32"},
        {3, "#121C32", 1, "#E24C65"}, {0, "#121C32", 1, "#FFFFFF"}, {1, "#121C32", 2, "#FFFFFF"},
        {2, "#121C32", 0, "#FFFFFF"}, {0, "#FFFFFF", 2, "#18B894"}, {0, "", 1, "#E24C65"},
        {1, "", 0, "#FFFFFF"},
    };
    for (const Case& c : cases) {
        // The scope is opened inside the loop, before the row is built and read, so each case sees
        // its own theme.
        panelstest::ThemeScope theme(c.theme);
        CTickerDataModel model;
        model.setRowCount(1);
        // Direction and side get the same code, so one expected colour serves the price in column
        // 1 and the volume in column 2.
        Quotation::TradeTickerItem t = tick(QString(), "10:00:00", "1", c.code, c.code);
        t.priceColor = t.sideColor = QColor(QString::fromLatin1(c.stored));
        model.setLeftRows({{0, t}});
        EXPECT_EQ(colourAt(model, 0, 1, Qt::ForegroundRole), QString::fromLatin1(c.expected))
            << "price, theme " << c.theme << " stored " << c.stored << " code " << c.code;
        EXPECT_EQ(colourAt(model, 0, 2, Qt::ForegroundRole), QString::fromLatin1(c.expected))
            << "volume, theme " << c.theme << " stored " << c.stored << " code " << c.code;
        // The time column ignores stored colour and code: navy under theme 3, white under the
        // others.
        EXPECT_EQ(colourAt(model, 0, 0, Qt::ForegroundRole), QString::fromLatin1(c.theme == 3 ? "#121C32" : "#FFFFFF"));
    }
    // Falls are red when rises are green, and the other way round.
    panelstest::SettingScope redUp(11, 0);
    CTickerDataModel model;
    model.setRowCount(1);
    Quotation::TradeTickerItem t = tick(QString(), "10:00:00", "1", 2, 2);
    // With no valid stored colour the answer has to come from the code. Code 2 was #18B894 under
    // setting 1 and is #E24C65 here.
    t.priceColor = t.sideColor = QColor();
    model.setLeftRows({{0, t}});
    EXPECT_EQ(colourAt(model, 0, 1, Qt::ForegroundRole), QStringLiteral("#E24C65"));
}

// A line that stands for trades merged when the feed outran the terminal:
// its mark fits where the type letter goes, and its tool tip says how many
// trades it is; a plain line has no tool tip.
TEST(TickerModel, AMergedLineIsMarkedAndItsToolTipCountsItsTrades)
{
    CTickerDataModel model;
    model.setRowCount(2);
    // The "*" is part of the time text handed to the model, which shows it unchanged.
    Quotation::TradeTickerItem merged = tick(QStringLiteral("HSIZ6"), QStringLiteral("10:00:01 *"), "1", 1, 1);
    // The field counts the trades folded into the line besides the line's own trade, so 57 is
    // announced as 58 and the 60 further down as 61.
    merged.merged = 57;
    model.setLeftRows({{0, merged}, {1, tick(QStringLiteral("HSIZ6"), "10:00:00 U", "1", 1, 1)}});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("10:00:01 *"));
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::ToolTipRole).toString().startsWith(QStringLiteral("58 trades")));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::ToolTipRole).isValid());
    // The tool tip sits on the time column alone; the price cell of the same merged line has none.
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    // The same line with another count is a change of the page.
    merged.merged = 60;
    // Time, price and volume are the same as before, so the new tool tip shows that the count
    // takes part in the comparison of pages. If it were left out, the tool tip would stay at 58.
    model.setLeftRows({{0, merged}, {1, tick(QStringLiteral("HSIZ6"), "10:00:00 U", "1", 1, 1)}});
    EXPECT_TRUE(model.data(model.index(0, 0), Qt::ToolTipRole).toString().startsWith(QStringLiteral("61 trades")));
    // The time column is as wide as "00:00:00 U".
    const QFontMetrics metrics(QApplication::font());
    // A mark wider than the letter would not fit a column sized for the letter.
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("23:59:59 *")),
              metrics.horizontalAdvance(QStringLiteral("00:00:00 U")));
}

TEST(TickerModel, UnformattedPriceIsWrittenOnceAndKept)
{
    CTickerDataModel model;
    model.setRowCount(2);
    Quotation::TradeTickerItem raw = tick(QStringLiteral("NOPE1"), "10:00:00", "123.40000", 1, 1);
    // A false flag tells the model that the price text has not been formatted yet.
    raw.flag = false;
    Quotation::TradeTickerItem junk = raw;
    junk.price = QStringLiteral("abc");
    model.setLeftRows({{0, raw}, {1, junk}});
    // The result is read from the stored page, not only through data(): the text is rewritten when
    // the page is taken, 123.40000 becoming 123.4, and the flag is then set so that the work is
    // not repeated.
    EXPECT_EQ(model.leftPage().value(0).price, QStringLiteral("123.4"));
    EXPECT_TRUE(model.leftPage().value(0).flag);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("123.4"));
    // A text that is no number stays as it came.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("abc"));
    // The flag stays false for a text that could not be converted, so it still tells formatted
    // prices from others.
    EXPECT_FALSE(model.leftPage().value(1).flag);
}

TEST(TickerArrows, FourDrawingsLoadUnderEverySpelling)
{
    // The arguments are side and setting. Side 2 points up and side 1 down; the setting swaps
    // which of them is red.
    const QStringList paths{
        CArrowCellDelegate::iconPath(1, 1), CArrowCellDelegate::iconPath(2, 1),
        CArrowCellDelegate::iconPath(1, 0), CArrowCellDelegate::iconPath(2, 0)};
    // Two paths begin with ":/" and two with "://"; both spellings have to reach the resource.
    EXPECT_EQ(paths, QStringList({":/Resources/Dark_icons/icon_module/arrowred_trick_down.svg",
                                  ":/Resources/Dark_icons/icon_module/arrowgreen_trick_up.svg",
                                  "://Resources/Dark_icons/icon_module/arrowgreen_trick.svg",
                                  "://Resources/Dark_icons/icon_module/arrowred_trick.svg"}));
    // Three ways of loading are tried, as a path can exist and still fail to decode. The pixmap
    // and the image need SVG support in Qt, not just the file.
    for (const QString& path : paths) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_FALSE(QIcon(path).pixmap(13, 13).isNull()) << path.toStdString();
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    // A side other than 1 or 2, or a setting other than 0 or 1, yields an empty path rather than a
    // default drawing.
    EXPECT_TRUE(CArrowCellDelegate::iconPath(0, 1).isEmpty());
    EXPECT_TRUE(CArrowCellDelegate::iconPath(3, 0).isEmpty());
    EXPECT_TRUE(CArrowCellDelegate::iconPath(1, 2).isEmpty());
}

// The painted arrow column: colour and direction by side and setting, "-"
// for a trade without a side, nothing for a missing row.
TEST(TickerArrows, PaintedCellsBySideAndSetting)
{
    panelstest::ThemeScope theme(0);
    struct Case
    {
        int side;
        int setting;
        bool red;
        bool up;
    };
    // Direction depends on the side alone, colour on side and setting together: side 2 is up in
    // both settings, red at 0 and green at 1.
    const QList<Case> cases{{2, 0, true, true}, {2, 1, false, true}, {1, 0, false, false}, {1, 1, true, false}};
    for (const Case& c : cases) {
        panelstest::SettingScope setting(11, c.setting);
        CTickerDataModel model;
        model.setRowCount(3);
        QTableView view;
        auto* delegate = arrowTable(view, model);
        // Within this loop c is the column number and hides the case of the same name.
        for (int c = 0; c < 3; ++c)
            view.setColumnWidth(c, 40);
        // Three columns of 40 put the arrow cell at x 120 to 144, so the centre of row 0 is (132,
        // 12).
        view.setColumnWidth(3, 25);
        view.resize(300, 100);
        // Row 0 has the side under test, row 1 has side 0 for the dash, and row 2 is left out on
        // purpose.
        Rows rows{{0, tick(QString(), "10:00:00", "1", c.side, 0)},
                  {1, tick(QString(), "10:00:00", "1", 0, 0)}};
        // A known colour for the dash, so that the search below can recognise it.
        rows[1].sideColor = QColor(QStringLiteral("#18B894"));
        model.setLeftRows(rows);
        // The delegate keeps its own map of rows beside the model's, so a test that paints has to
        // feed both.
        delegate->setTickerRows(rows);
        const QImage image = view.viewport()->grab().toImage();
        const QPoint centre = view.visualRect(model.index(0, 3)).center();
        // A point inside the arrow's head only when the arrow points up.
        const QColor head = image.pixelColor(centre.x() - 3, centre.y() - 1);
        const QColor shaft = image.pixelColor(centre.x(), centre.y() + 4);
        // The green of the arrow drawings, #0ACCA0, is not the #18B894 used for text.
        const QColor expected(c.red ? QStringLiteral("#E24C65") : QStringLiteral("#0ACCA0"));
        EXPECT_EQ(shaft.name(), expected.name()) << c.side << "/" << c.setting;
        EXPECT_EQ(head.name() == expected.name(), c.up) << c.side << "/" << c.setting;
        // The "-" of a side-less trade in its volume colour.
        const QRect dashCell = view.visualRect(model.index(1, 3));
        bool green = false;
        // The whole cell is searched because the dash's place depends on the font. The limits
        // leave room for smoothed edges: #18B894 has green 184 and red 24, well inside them.
        for (int x = dashCell.left(); x <= dashCell.right() && !green; ++x)
            for (int y = dashCell.top(); y <= dashCell.bottom() && !green; ++y)
                green = image.pixelColor(x, y).green() > 150 && image.pixelColor(x, y).red() < 80;
        EXPECT_TRUE(green) << "dash";
        // A missing row stays the table's own background.
        const QRect empty = view.visualRect(model.index(2, 3));
        // Centre and corner agree when nothing has been drawn in the middle of the cell.
        EXPECT_EQ(image.pixelColor(empty.center()), image.pixelColor(empty.topLeft()));
        // The delegate has no parent and a view does not own its delegates, so it is deleted by
        // hand after the last paint.
        delete delegate;
    }
}

TEST(TickerArrows, RowsBackgroundsSymbolAndDoubleClick)
{
    const QColor flash(QStringLiteral("#483042"));
    for (int mode : {1, 0}) {
        CArrowCellDelegate delegate(nullptr, mode);
        // With 12 visible rows the last one is row 11, the row that mode 1 treats differently.
        delegate.setVisibleRows(12);
        Rows rows;
        for (int r = 0; r < 12; ++r)
            rows.insert(r, tick(QStringLiteral("HSIZ6"), "10:00:00", "1", 2, 2, flash));
        // The symbol is set before the rows, so the filter already applies to the first map.
        delegate.setSymbol(QStringLiteral("HSIZ6"));
        delegate.setTickerRows(rows);
        for (int r = 0; r < 12; ++r) {
            // Only the bottom row in mode 1 gives back its own flash colour; other rows, and mode
            // 0 throughout, answer with something else.
            const bool own = mode == 1 && r == 11;
            EXPECT_EQ(delegate.arrowBackground(r) == flash, own) << "mode " << mode << " row " << r;
        }
        // Another symbol's rows keep the previous ones; an empty map too.
        delegate.setTickerRows({{0, tick(QStringLiteral("HHIZ6"), "10:00:00", "1", 1, 1)}});
        EXPECT_EQ(delegate.tickerRows().size(), 12);
        delegate.setTickerRows({});
        EXPECT_EQ(delegate.tickerRows().size(), 12);
        // An empty map is ignored, so clearData is what empties the delegate.
        delegate.clearData();
        EXPECT_TRUE(delegate.tickerRows().isEmpty());
        // An empty symbol lifts the filter: the HHIZ6 row refused above is now taken.
        delegate.setSymbol(QString());
        delegate.setTickerRows({{0, tick(QStringLiteral("HHIZ6"), "10:00:00", "1", 1, 1)}});
        EXPECT_EQ(delegate.tickerRows().size(), 1);
    }
    CArrowCellDelegate delegate;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    CTickerDataModel model;
    // Returning true tells the view that the event is used up, so a double click does not go on to
    // open an editor. This holds even for an invalid index.
    EXPECT_TRUE(delegate.editorEvent(&dbl, &model, QStyleOptionViewItem(), QModelIndex()));
    // The "-" colour flips white and navy with the theme.
    {
        panelstest::ThemeScope light(3);
        EXPECT_EQ(CArrowCellDelegate::dashColor(QColor(QStringLiteral("#FFFFFF"))).name().toUpper(),
                  QStringLiteral("#121C32"));
    }
    for (int dark : {0, 1, 2}) {
        panelstest::ThemeScope theme(dark);
        EXPECT_EQ(CArrowCellDelegate::dashColor(QColor(QStringLiteral("#121C32"))).name().toUpper(),
                  QStringLiteral("#FFFFFF"));
    }
}

namespace {

// Takes the place of the history dialog, recording the symbol it is given so that the tests can
// see what the frame passes on.
class FakeTickDialog : public CTickDetailedDialogBase
{
public:
    explicit FakeTickDialog(QWidget* parent)
        : CTickDetailedDialogBase(parent)
    {
        // close() also destroys the dialog, but through the event loop, which is why the tests
        // wait before they look for a null pointer.
        setAttribute(Qt::WA_DeleteOnClose);
        // As a window of its own it is not hidden by Qt along with its parent, so the visibility
        // checks below test what the frame does itself.
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
        ++created;
    }
    void setSymbol(const QString& s) override { symbol = s; }
    QString symbol;
    static int created;
};
int FakeTickDialog::created = 0;

// Registers a creator for the fake dialog for as long as the scope lives. The creator holds a
// pointer to the scope, so the scope must stay where it is and outlast every click that could open
// a dialog.
struct CreatorScope
{
    // One entry per dialog built, holding the mode asked for; the size therefore counts the
    // dialogs created.
    QList<int> modes;
    CreatorScope()
    {
        setTickDetailedDialogCreator([this](int mode, QWidget* parent) -> CTickDetailedDialogBase* {
            modes.append(mode);
            return new FakeTickDialog(parent);
        });
    }
    // Unregistering keeps later clicks from reaching a dead scope, and leaves the next test with
    // no creator.
    ~CreatorScope() { setTickDetailedDialogCreator({}); }
};

// Runs the event loop until the frame has let go of its dialog; the result is false if that does
// not happen in time.
bool waitGone(CTickerWidget& frame)
{
    return testsupport::waitUntil([&] { return frame.historyDialog() == nullptr; });
}

} // namespace

TEST(TickerFrame, HistoryButtonTogglesTheDialog)
{
    // Declared before the frame, so it is destroyed after it.
    CreatorScope creator;
    CTickerWidget frame;
    frame.setSymbol(QStringLiteral("HSIZ6"));
    frame.show();
    QTest::qWaitForWindowExposed(&frame);
    EXPECT_EQ(frame.historyButton()->objectName(), QStringLiteral("btnHistory"));
    EXPECT_EQ(frame.historyButton()->toolTip(), QStringLiteral("History Ticker"));
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        const testui::IconReport report = testui::checkButtonIcons(&frame);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
        // The exact list also proves that the check found the button; an empty list of problems
        // alone could mean that nothing was looked at.
        EXPECT_EQ(report.checked, QStringList{QStringLiteral("btnHistory")});
        // A misspelt picture is reported, not passed over.
        frame.historyButton()->setStyleSheet(QStringLiteral("QPushButton#btnHistory { image: url(:/no/such.svg); }"));
        const testui::IconReport broken = testui::checkButtonIcons(&frame);
        EXPECT_TRUE(broken.problems.join(QLatin1Char('\n')).contains(QStringLiteral(":/no/such.svg does not load")))
            << broken.problems.join(QLatin1Char('\n')).toStdString();
        // Drops the broken style, so the next theme starts with the button's usual picture.
        frame.historyButton()->setStyleSheet(QString());
    }

    QTest::mouseClick(frame.historyButton(), Qt::LeftButton);
    // The cast holds because the creator registered above builds nothing but FakeTickDialog.
    auto* first = static_cast<FakeTickDialog*>(frame.historyDialog());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->symbol, QStringLiteral("HSIZ6"));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(creator.modes, QList<int>{1});
    // The frame's new symbol reaches the open dialog.
    frame.setSymbol(QStringLiteral("HHIZ6"));
    EXPECT_EQ(first->symbol, QStringLiteral("HHIZ6"));
    // Hiding the frame hides the dialog, showing it shows it again.
    frame.hide();
    EXPECT_FALSE(first->isVisible());
    frame.show();
    EXPECT_TRUE(first->isVisible());

    // The dialog deletes itself after this click, so the pointer first must not be used from here
    // on.
    QTest::mouseClick(frame.historyButton(), Qt::LeftButton); // second: closes
    ASSERT_TRUE(waitGone(frame));
    QTest::mouseClick(frame.historyButton(), Qt::LeftButton); // third: a new one
    ASSERT_NE(frame.historyDialog(), nullptr);
    // Closed by its own button, the next click opens a new one.
    frame.historyDialog()->close();
    ASSERT_TRUE(waitGone(frame));
    QTest::mouseClick(frame.historyButton(), Qt::LeftButton);
    EXPECT_NE(frame.historyDialog(), nullptr);
    // Four clicks, three dialogs: the first, third and fourth click opened one, the second only
    // closed.
    EXPECT_EQ(creator.modes.size(), 3);
}

TEST(TickerFrame, NoRightOrNoDialogRegisteredOpensNothing)
{
    {
        // A creator is registered here, so a dialog that stays away is due to the missing right
        // for ICE and not to a missing creator.
        CreatorScope creator;
        market_quote::SecurityInfo ice;
        ice.symbol = QStringLiteral("BRNZ6");
        ice.exchange = QStringLiteral("ICE");
        SecurityBaseInfoManage::instance()->updateSecurityInfo(ice);
        CTickerWidget frame;
        frame.setSymbol(QStringLiteral("BRNZ6"));
        frame.onHistoryButtonClicked();
        EXPECT_EQ(frame.historyDialog(), nullptr);
        // The refusal comes before the creator is asked, so no dialog is built and thrown away.
        EXPECT_TRUE(creator.modes.isEmpty());
        // The manager is shared by the whole process; the entry would otherwise reach later tests.
        SecurityBaseInfoManage::instance()->clear();
    }
    // The creator's scope has ended, so this half runs with none registered.
    LogCapture log(3);
    CTickerWidget frame;
    frame.setSymbol(QStringLiteral("HSIZ6"));
    frame.onHistoryButtonClicked();
    EXPECT_EQ(frame.historyDialog(), nullptr);
    // This message shows that HSIZ6 got past the check that stopped BRNZ6 and failed only at the
    // creator.
    EXPECT_EQ(log.count(QStringLiteral("[CTickerWidget] No history ticker dialog registered"), "ui"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[CTickerWidget] History Button Clicked"), "ui"), 1);
}

TEST(TickerModel, ReviewGrabs)
{
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    for (int theme : panelstest::grabThemes()) {
        panelstest::ThemeScope scope(theme);
        for (int setting : {0, 1}) {
            panelstest::SettingScope colours(11, setting);
            CTickerDataModel model;
            model.setRowCount(20);
            QTableView view;
            auto* delegate = arrowTable(view, model);
            view.setColumnWidth(0, 80);
            view.setColumnWidth(1, 70);
            view.setColumnWidth(2, 60);
            view.setColumnWidth(3, 15);
            // Twenty rows of 25 pixels need 500; the 4 more leave room for the frame. The columns
            // take 225 of the 240.
            view.resize(240, 20 * 25 + 4);
            delegate->setVisibleRows(20);
            Rows rows;
            for (int r = 0; r < 20; ++r) {
                // Every fifth row (4, 9, 14, 19) has no side and shows the dash. For the rest, 7
                // is odd, so even rows get side 1 and odd rows side 2.
                const int side = r % 5 == 4 ? 0 : 1 + (r * 7) % 2;
                rows.insert(r, tick(QStringLiteral("HSIZ6"), QStringLiteral("10:%1:00").arg(r, 2, 10, QLatin1Char('0')),
                                    QString::number(24000 + r % 7), side, 1 + r % 3));
            }
            // Row 19 is the last visible row, whose own background the delegate paints in mode 1.
            // It has side 0 by the formula above (19 % 5 is 4), so theme colour 1 is chosen.
            rows[19].background1 = rows[19].background2 = rows[19].background3 = rows[19].background4 =
                UiData::instance()->getThemeColor(rows[19].tradeSide == 1 ? 2 : 1);
            model.setLeftRows(rows);
            delegate->setTickerRows(rows);
            panelstest::grab(&view, QStringLiteral("ticker_20_rows_setting%1").arg(setting), theme);
            delete delegate;
        }
    }
}
