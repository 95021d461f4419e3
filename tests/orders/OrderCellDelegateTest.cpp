// The two cell delegates of today's order grid: which buttons a row draws,
// what a press, move or release over each square sends, the tips and the
// cursor, and the price cell's tick zones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QToolTip>
#include <QTranslator>

#include "ControlDelegate.h"
#include "OrderModel.h"
#include "OrderPriceDelegate.h"

using UIShowStruct::STGridOrderData;

namespace {

// squareCentre relies on this height: a square's side is the row height less 8 and the squares are
// one row height less 4 apart, so 24 gives 16-pixel squares at 4, 24 and 44.
constexpr int kRowHeight = 24;

// Filled by position in the tables below, so the order of the fields is part of every row literal.
// The five-value rows leave priceStep false; the price cell test passes the sixth value.
struct Flags
{
    bool modifyDisabled;
    bool changeShown;
    bool cancelDisabled;
    bool activeDisabled;
    bool inactiveDisabled;
    bool priceStep = false;
};

STGridOrderData row(const QString& orderNo, const Flags& f)
{
    STGridOrderData r;
    r.orderNo = orderNo;
    r.priceText = "12.50";
    r.modifyDisabled = f.modifyDisabled;
    r.priceStepAllowed = f.changeShown; // the change-shown flag of the row
    r.cancelDisabled = f.cancelDisabled;
    r.activeDisabled = f.activeDisabled;
    r.inactiveDisabled = f.inactiveDisabled;
    // The two price names cross over: the priceStep flag travels in simpleOrder, while
    // priceStepAllowed above carries changeShown. Setting the wrong one would alter the drawn
    // change button instead of the tick zones.
    r.simpleOrder = f.priceStep;
    return r;
}

// Places the cell at the y of its row, so painting and the later events share one coordinate
// system. Row 2 at the default height covers y 48 to 71.
QStyleOptionViewItem cellOption(int row, int width = 200, int height = kRowHeight)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, row * height, width, height);
    option.state = QStyle::State_Enabled;
    option.palette = QApplication::palette();
    return option;
}

// Hands one mouse event straight to the delegate for column 7, without a view. It also expects
// editorEvent to return true, so each call checks that the event is taken, whatever row or point
// it names.
void send(QAbstractItemDelegate& delegate, QAbstractItemModel& model, QEvent::Type type, int row, QPoint point)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // On a release the left button is what caused the event but is no longer among those held, so
    // button and buttons differ.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton);
    // The global position lies 500 pixels off the local one in both directions. A hit test made
    // with the global point would miss every square and fail the tests.
    QMouseEvent event(type, QPointF(point), QPointF(point + QPoint(500, 500)), button, buttons, Qt::NoModifier);
    const QModelIndex index = model.index(row, 7);
    EXPECT_TRUE(delegate.editorEvent(&event, &model, cellOption(row), index));
}

// Square centres of a 24-pixel row: 16-pixel squares at 4, 24 and 44.
QPoint squareCentre(int row, int square)
{
    // Row 2, square 1 gives x = 24 + 8 = 32 and y = 2 * 24 + 12 = 60, in the same coordinates as
    // the rectangle from cellOption.
    const int left[] = {4, kRowHeight, 2 * kRowHeight - 4};
    return QPoint(left[square] + 8, row * kRowHeight + 12);
}

// The theme gives each reference button its look; plain colours show
// which one a square was drawn with.
class ThemedButtons
{
public:
    ThemedButtons()
    {
        // The style sheet belongs to the whole application, so the old one is kept and put back by
        // the destructor, even when an assertion leaves the test early.
        m_old = qApp->styleSheet();
        qApp->setStyleSheet(
            "#ControlCellModifyOrderButton { background: #ff0000; border: none; }"
            "#ControlCellCancelOrderButton { background: #00ff00; border: none; }"
            "#ControlCellInValidOrderButton { background: #0000ff; border: none; }"
            "#ControlCellValidOrderButton { background: #ffff00; border: none; }");
    }
    ~ThemedButtons() { qApp->setStyleSheet(m_old); }

private:
    QString m_old;
};

// Joins a model of prepared rows with a delegate that points at it. The model is declared first
// and therefore destroyed last, so the delegate does not outlive the model it was given.
class OrderCellDelegate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows of the operation-cell table, then one row never painted.
        model.setRowCount(8);
        // The five values are modifyDisabled, changeShown, cancelDisabled, activeDisabled and
        // inactiveDisabled. R0 has activeDisabled true and inactiveDisabled false, so its third
        // square offers inactivation; R1 swaps the two and offers activation. Rows 6 and 7 are
        // counted by setRowCount but get no data here.
        model.updateRows({
            {0, row("R0", {false, true, false, true, false})},   // change, cancel, inactivate
            {1, row("R1", {false, true, false, false, true})},   // change, cancel, activate
            {2, row("R2", {false, false, false, true, true})},   // cancel only, change square empty
            {3, row("R3", {true, true, false, true, true})},     // cancel only
            {4, row("R4", {true, true, true, true, true})},      // none
            {5, row("R5", {false, true, false, true, false})},   // loaded, never painted
        });
        delegate.setModel(&model);
    }

    QImage paintRows(std::initializer_list<int> rows) { return paintRows(delegate, rows); }
    // Painting does more than make a picture: it records the button rectangles under the order
    // number, and the mouse tests depend on that record. A row left out of the list stays without
    // squares to hit.
    QImage paintRows(ControlDelegate& painted, std::initializer_list<int> rows)
    {
        QImage image(200, 8 * kRowHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int r : rows)
            painted.paint(&painter, cellOption(r), model.index(r, 7));
        return image;
    }

    // The headers' text does not matter, but there must be enough of them for column 7 to exist,
    // since index() gives an invalid index beyond the last column.
    COrderModel model{QStringList(18, QStringLiteral("T"))};
    ControlDelegate delegate;
};

} // namespace

TEST_F(OrderCellDelegate, ButtonsDrawnByTheRowFlags)
{
    // The program sets its theme before any grid exists.
    ThemedButtons theme;
    // The fixture's delegate was built before the style sheet was set, so a second one is made
    // under the theme to draw with its colours.
    ControlDelegate themed;
    themed.setModel(&model);
    const QImage image = paintRows(themed, {0, 1, 2, 3, 4, 6});
    const QColor white(Qt::white);
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
    const struct
    {
        int row;
        // White means that nothing was drawn. The third square's look is the reverse of its
        // action: row 0, which offers inactivation, shows the yellow of the Valid button, and row
        // 1, which offers activation, the blue of the InValid one.
        QColor squares[3];
    } want[] = {
        {0, {red, green, yellow}}, {1, {red, green, blue}},     {2, {white, green, white}},
        {3, {white, green, white}}, {4, {white, white, white}}, {6, {white, white, white}}, // not loaded
    };
    for (const auto& w : want)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(w.squares[s], image.pixelColor(squareCentre(w.row, s))) << "row " << w.row << " square " << s;
    EXPECT_EQ(nullptr, themed.cellButtons("")); // the unloaded row made no entry
}

TEST_F(OrderCellDelegate, PressMoveAndReleaseOverEachSquare)
{
    paintRows({0, 1, 2, 3, 4});
    const QString none;
    const struct
    {
        int row;
        int square;
        // The codes are 1 change, 2 cancel, 3 activate and 4 inactivate. The third square sends 4
        // in row 0 and 3 in row 1, following the row's flags.
        uint operation; // sent on release, 0 none
        QString tip;    // shown on a move, none with the arrow cursor
    } cases[] = {
        {0, 0, 1, "Change Order"}, {0, 1, 2, "Cancel Order"}, {0, 2, 4, "Inactive Order"},
        {1, 0, 1, "Change Order"}, {1, 1, 2, "Cancel Order"}, {1, 2, 3, "Active Order"},
        // A change square with no button drawn offers nothing at all.
        {2, 0, 0, none},           {2, 1, 2, "Cancel Order"}, {2, 2, 0, none},
        {3, 0, 0, none},           {3, 1, 2, "Cancel Order"}, {3, 2, 0, none},
        {4, 0, 0, none},           {4, 1, 0, none},           {4, 2, 0, none},
    };
    QSignalSpy operations(&delegate, &ControlDelegate::OrderSignal);
    QSignalSpy selections(&delegate, &ControlDelegate::selectRowSignal);
    QSignalSpy cursors(&delegate, &ControlDelegate::changeCursorShape);
    for (const auto& c : cases) {
        const QPoint p = squareCentre(c.row, c.square);
        operations.clear();
        selections.clear();
        cursors.clear();
        // A known tip is put up before each move. Where no button is drawn the text must still be
        // the sentinel afterwards, which tells "no tip shown" from a tip left over by the previous
        // case.
        QToolTip::showText(QPoint(10, 10), QStringLiteral("sentinel"));
        send(delegate, model, QEvent::MouseMove, c.row, p);
        ASSERT_EQ(1, cursors.count());
        EXPECT_EQ(c.tip.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor,
                  cursors.at(0).at(0).value<QCursor>().shape())
            << c.row << "/" << c.square;
        EXPECT_EQ(c.tip.isEmpty() ? QStringLiteral("sentinel") : c.tip, QToolTip::text()) << c.row << "/" << c.square;

        // The press selects the row even over an empty square, as in row 4 where no button is
        // drawn, while the operation waits for the release.
        send(delegate, model, QEvent::MouseButtonPress, c.row, p);
        EXPECT_EQ(0, operations.count()) << "a press sends no operation";
        ASSERT_EQ(1, selections.count());
        EXPECT_EQ(c.row, selections.at(0).at(0).toInt());

        send(delegate, model, QEvent::MouseButtonRelease, c.row, p);
        send(delegate, model, QEvent::MouseButtonDblClick, c.row, p);
        // The event still names the row of the case. For row 0 the point moves from y 12 to 112,
        // inside the strip of row 4, but it must be tested against row 0's own squares and so hits
        // nothing.
        send(delegate, model, QEvent::MouseButtonRelease, c.row, p + QPoint(0, 100)); // outside every square
        if (c.operation) {
            // One operation in total for the two releases and the double click: the release inside
            // the square sends it and the other two events add none.
            ASSERT_EQ(1, operations.count()) << c.row << "/" << c.square;
            EXPECT_EQ(c.operation, operations.at(0).at(0).toUInt());
            EXPECT_EQ(c.row, operations.at(0).at(1).toInt());
        } else {
            EXPECT_EQ(0, operations.count()) << c.row << "/" << c.square;
        }
    }
    // Leaving the squares gives the arrow back.
    cursors.clear();
    // The third square ends before x = 44 + 16 = 60, so 150 is inside the cell but clear of all
    // three.
    send(delegate, model, QEvent::MouseMove, 0, QPoint(150, 12));
    ASSERT_EQ(1, cursors.count());
    EXPECT_EQ(Qt::ArrowCursor, cursors.at(0).at(0).value<QCursor>().shape());
    // The tip is shared by the whole application, so it is taken down before the next test.
    QToolTip::hideText();
}

TEST_F(OrderCellDelegate, TipsFollowTheLanguage)
{
    // The rows are painted once, before a translator is installed, and not again. The tips must
    // still change language, so their text cannot be fixed at paint time.
    paintRows({0, 1});
    const struct
    {
        const char* language;
        const char* tips[4]; // change, cancel, inactivate (row 0), activate (row 1)
    } languages[] = {
        {"zh_CN", {"改单", "撤单", "失效订单", "生效订单"}},
        {"zh_TW", {"改單", "撤單", "失效訂單", "生效訂單"}},
    };
    for (const auto& l : languages) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/terminal_%1.qm").arg(QLatin1String(l.language))));
        // The translator lives for one pass of the loop and is removed before it goes, so the
        // second language is not looked up behind the first.
        QCoreApplication::installTranslator(&translator);
        const struct
        {
            int row;
            int square;
        } at[] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}};
        // Row 0 supplies the first three tips. The fourth needs row 1, because a row shows either
        // inactivation or activation in its third square.
        for (int i = 0; i < 4; ++i) {
            send(delegate, model, QEvent::MouseMove, at[i].row, squareCentre(at[i].row, at[i].square));
            EXPECT_EQ(QString::fromUtf8(l.tips[i]), QToolTip::text()) << l.language << " " << i;
        }
        QCoreApplication::removeTranslator(&translator);
    }
    QToolTip::hideText();
}

TEST_F(OrderCellDelegate, PressedLookStaysUntilAReleaseInsideTheSameSquare)
{
    paintRows({0});
    // Looks the entry up again at each call, so it sees the current state. It reads through the
    // pointer unchecked; the assertion on R0 below must come before its first use.
    auto sunken = [this](int square) {
        const ControlDelegate::ControlCellButtons* b = delegate.cellButtons("R0");
        const QStyleOptionButton& o = square == 0 ? b->change : (square == 1 ? b->cancel : b->activation);
        return bool(o.state & QStyle::State_Sunken);
    };
    ASSERT_NE(nullptr, delegate.cellButtons("R0"));
    EXPECT_TRUE(delegate.cellButtons("R0")->change.state & QStyle::State_Enabled);
    // A move with no button held is enough to sink the cancel square, and moving off to x 150 does
    // not raise it again.
    send(delegate, model, QEvent::MouseMove, 0, squareCentre(0, 1));
    send(delegate, model, QEvent::MouseMove, 0, QPoint(150, 12));
    EXPECT_TRUE(sunken(1));
    send(delegate, model, QEvent::MouseButtonPress, 0, squareCentre(0, 0));
    // Pressed in the change square and released in the third one: the release raises nothing,
    // because the square it falls in was not sunken, and the other two keep their look.
    send(delegate, model, QEvent::MouseButtonRelease, 0, squareCentre(0, 2));
    EXPECT_TRUE(sunken(0));
    EXPECT_TRUE(sunken(1));
    EXPECT_FALSE(sunken(2));
    // The release clears the square it lands in and no other, so the change square stays sunken
    // although cancel is raised.
    send(delegate, model, QEvent::MouseButtonRelease, 0, squareCentre(0, 1));
    EXPECT_FALSE(sunken(1));
    EXPECT_TRUE(sunken(0));
    QToolTip::hideText();
}

TEST_F(OrderCellDelegate, UnpaintedAndUnloadedRows)
{
    QSignalSpy operations(&delegate, &ControlDelegate::OrderSignal);
    QSignalSpy selections(&delegate, &ControlDelegate::selectRowSignal);
    QSignalSpy cursors(&delegate, &ControlDelegate::changeCursorShape);
    // Loaded but never painted: a press still selects, nothing else hits.
    for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        send(delegate, model, t, 5, squareCentre(5, 1));
    // The one selection comes from the press; the move and the release ask for none. With no
    // squares recorded, the move does not even send a cursor.
    EXPECT_EQ(1, selections.count());
    EXPECT_EQ(0, operations.count());
    EXPECT_EQ(0, cursors.count());
    // Counted but not loaded: every event is taken and ignored.
    selections.clear();
    for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        send(delegate, model, t, 6, squareCentre(6, 1));
    EXPECT_EQ(0, selections.count() + operations.count() + cursors.count());

    // A row that came without an order number: painted and pressed like
    // any other, it still offers nothing, so no empty number is ever sent.
    model.updateRows({{7, row("", {false, true, false, true, false})}});
    paintRows({7});
    EXPECT_EQ(nullptr, delegate.cellButtons(""));
    for (int square = 0; square < 3; ++square)
        for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            send(delegate, model, t, 7, squareCentre(7, square));
    EXPECT_EQ(0, selections.count() + operations.count() + cursors.count());

    // Without a model nothing is painted and nothing is sent.
    ControlDelegate bare;
    QImage image(200, kRowHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem selected = cellOption(0);
    // A selected cell would normally get a highlight behind it. The white pixel at (2, 2), outside
    // the squares, shows that without a model not even the background is drawn.
    selected.state |= QStyle::State_Selected;
    bare.paint(&painter, selected, model.index(0, 7));
    painter.end();
    EXPECT_EQ(QColor(Qt::white), image.pixelColor(2, 2));
    QSignalSpy bareSelections(&bare, &ControlDelegate::selectRowSignal);
    // The index is valid and belongs to the fixture's model, but the delegate was given none. The
    // press is still taken, as send expects, and selects nothing.
    send(bare, model, QEvent::MouseButtonPress, 0, squareCentre(0, 0));
    EXPECT_EQ(0, bareSelections.count());
}

TEST_F(OrderCellDelegate, SquaresFollowTheRowHeightNotTheColumnWidth)
{
    // The image is neither filled nor read: only the recorded rectangles are checked, so it may be
    // smaller than the area the squares cover.
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem narrow = cellOption(0, 30, 30);
    delegate.paint(&painter, narrow, model.index(0, 7));
    const ControlDelegate::ControlCellButtons* b = delegate.cellButtons("R0");
    ASSERT_NE(nullptr, b);
    // With a height of 30 the side is 30 - 8 = 22 and the step 26, giving 4, 30 and 56. The column
    // is 30 wide, so the second and third squares lie beyond it and are still recorded at full
    // size.
    EXPECT_EQ(QRect(4, 4, 22, 22), b->change.rect);
    EXPECT_EQ(QRect(30, 4, 22, 22), b->cancel.rect);
    EXPECT_EQ(QRect(56, 4, 22, 22), b->activation.rect);
}

TEST_F(OrderCellDelegate, PriceZonesStepOnPressOnly)
{
    COrderModel prices(QStringList(18, QStringLiteral("T")));
    prices.setRowCount(5);
    prices.updateRows({
        {0, row("P0", {false, true, false, true, false, true})},  // steppable with glyphs
        {1, row("P1", {false, true, false, true, false, false})}, // no price-step flag
        {2, row("P2", {true, true, false, true, false, true})},   // not amendable
        {3, row("P3", {false, true, false, true, false, true})},  // steppable, never painted
    });
    // Hides the fixture's delegate of the same name: from here on the test deals with the price
    // cell in column 5.
    OrderPriceDelegate delegate(&prices);
    // The zones are inset by the style's focus margin, which differs between styles, so it is
    // asked for instead of being written as a number.
    const int m = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    QImage image(200, 5 * kRowHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Row 3 is left out on purpose, to have a steppable row without recorded zones. Row 4 is
    // painted but holds no data.
    for (int r : {0, 1, 2, 4})
        delegate.paint(&painter, cellOption(r), prices.index(r, 5));
    painter.end();
    ASSERT_NE(nullptr, delegate.cellButtons("P0"));
    EXPECT_EQ(QRect(m, 0, 10, kRowHeight), delegate.cellButtons("P0")->minus.rect);
    // Measured from the right edge of the 200-pixel cell. With a margin of 2, for instance, minus
    // would start at 2 and plus at 188, each 10 wide and as tall as the row.
    EXPECT_EQ(QRect(200 - m - 10, 0, 10, kRowHeight), delegate.cellButtons("P0")->plus.rect);

    const QPoint minus(m + 5, 12);
    const QPoint plus(200 - m - 5, 12);
    const QPoint middle(100, 12);
    const struct
    {
        int row;
        QEvent::Type type;
        QPoint point;
        int step;     // 7 down, 6 up, 0 none
        // A press selects where the row cannot be stepped, as in rows 1 and 2. On the steppable
        // row 0 even a press between the zones asks for no selection, nor does one on the
        // unpainted row 3.
        bool selects; // the row asked to be selected
    } cases[] = {
        {0, QEvent::MouseButtonPress, minus, 7, false},
        {0, QEvent::MouseButtonPress, plus, 6, false},
        {0, QEvent::MouseButtonPress, middle, 0, false},
        {0, QEvent::MouseButtonRelease, minus, 0, false},
        {0, QEvent::MouseButtonDblClick, minus, 0, false},
        {0, QEvent::MouseMove, plus, 0, false},
        {1, QEvent::MouseButtonPress, minus, 0, true},
        {2, QEvent::MouseButtonPress, plus, 0, true},
        {1, QEvent::MouseButtonRelease, minus, 0, false},
        {3, QEvent::MouseButtonPress, minus, 0, false}, // no zones before the first paint
        {4, QEvent::MouseButtonPress, minus, 0, false}, // not loaded
    };
    QSignalSpy steps(&delegate, &OrderPriceDelegate::changeOrderSignal);
    QSignalSpy selections(&delegate, &OrderPriceDelegate::selectRowSignal);
    for (const auto& c : cases) {
        steps.clear();
        selections.clear();
        const QPoint p = c.point + QPoint(0, c.row * kRowHeight);
        // Built by hand because send is tied to column 7 and expects that cell.
        QMouseEvent event(c.type, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(delegate.editorEvent(&event, &prices, cellOption(c.row), prices.index(c.row, 5)));
        EXPECT_EQ(c.step ? 1 : 0, steps.count()) << "row " << c.row << " event " << c.type;
        // The count is checked again because EXPECT does not stop the test, and reading the first
        // entry of an empty spy would crash it.
        if (c.step && steps.count() == 1) {
            EXPECT_EQ(uint(c.step), steps.at(0).at(0).toUInt());
            EXPECT_EQ(c.row, steps.at(0).at(1).toInt());
        }
        EXPECT_EQ(c.selects ? 1 : 0, selections.count()) << "row " << c.row << " event " << c.type;
    }
}
