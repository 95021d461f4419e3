// Price, quantity, duration and open/close inputs of order entry, driven
// through their buttons, keys, wheel and the calls the hosts make.
#include "CommonComboBox.h"
#include "ExchangeCodes.h"
#include "OrderSelectors.h"
#include "PriceLines.h"
#include "TestSupport.h"
#include "WidgetsTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Takes pairs of upper bound and step. A text that does not parse is reported with its content,
// and the table is returned all the same: an ASSERT cannot stand in a function that returns a
// value.
CSpreadTable ladder(const char* text, double minimum = 0)
{
    CSpreadTable table;
    EXPECT_TRUE(table.parse(QLatin1String(text), minimum, -1)) << text;
    return table;
}

// The SEHK stock ladder: 0.01 to 10, 0.05 to 100, 0.1 to 1000.
CSpreadTable stockLadder()
{
    return ladder("10,0.01,100,0.05,1000,0.1");
}

// SEHK with prod_type 1 is the same pair that ofClass() builds for class 'A' in the duration
// tests.
market_quote::SecurityInfo stock()
{
    market_quote::SecurityInfo s;
    s.symbol = QStringLiteral("00700");
    s.exchange = QStringLiteral("SEHK");
    s.prod_type = 1;
    s.lot_size = 100;
    return s;
}

// A future in 32nds: unit 3.125, three digits, quarter or eighth sub-ticks.
market_quote::SecurityInfo fractionFuture(double divisor)
{
    market_quote::SecurityInfo s;
    s.symbol = QStringLiteral("ZN");
    s.exchange = QStringLiteral("CBOT");
    s.prod_type = 2;
    s.is_converted_score = true;
    // 3.125 is 100/32, which turns a decimal part into 32nds: 0.5 is 50 hundredths, and 50 / 3.125
    // = 16. Of the three digits two hold the 32nds and the last one the sub-tick, so 120.5 reads
    // "120'160".
    s.price_multiplier = 3.125;
    s.price_decimal = 3;
    s.prcice_multiplier2 = divisor;
    return s;
}

// Shows the widget in an active window so that focus and the wheel work.
void showActive(QWidget& w)
{
    // A failed ASSERT leaves this helper only; the test that called it goes on.
    ASSERT_TRUE(testsupport::showActive(&w));
}

// The angle is in eighths of a degree, so 120 is one notch of a common mouse wheel, and a positive
// y turns away from the user. The event is handled before sendEvent returns, so callers can check
// the text on the next line.
void wheel(QWidget* target, QPoint angle)
{
    QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// The order of the two members matters: edit is taken from line, so line must be declared, and
// thus built, first. The line edit belongs to the view and is not deleted here.
struct PriceLineFixture : ::testing::Test
{
    SymbolPriceLineView line;
    QLineEdit* edit = line.getLineEdit();

    // The reset has to come first. A line that already has a security keeps it, and without the
    // reset a second call in the same test would go on stepping on the old ladder.
    void take(const market_quote::SecurityInfo& s, const CSpreadTable& t)
    {
        line.resetPrice();
        line.setSecurityInfo(s, t);
    }
    // Replaces the text and calls the slot directly, so neither focus nor a shown window is
    // needed, and the result does not depend on what the line held before.
    QString up(const QString& from)
    {
        edit->setText(from);
        line.onBtnPriceUpClicked();
        return edit->text();
    }
    QString down(const QString& from)
    {
        edit->setText(from);
        line.onBtnPriceDownClicked();
        return edit->text();
    }
};

TEST_F(PriceLineFixture, StepsOnTheTickLadderTowardZeroFirst)
{
    take(stock(), stockLadder());
    struct Case
    {
        const char* from;
        bool up;
        const char* expected;
    } cases[] = {
        {"", true, "0.01"},        {"0.01", false, "0.01"}, // the minimum 0 is never reached
        {"10.005", false, "9.95"}, {"10.005", true, "10.05"}, // the step above 10 holds 10.005
        {"9.995", false, "9.98"},  {"9.995", true, "10.00"},
        {"10.00", true, "10.05"},  {"10.00", false, "9.99"}, // boundary belongs to the lower step
        {"10.05", false, "10.00"}, {"99.97", true, "100.00"},
        {"100", true, "100.1"},    {"100.1", false, "100.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.up ? up(c.from) : down(c.from), QLatin1String(c.expected)) << c.from << (c.up ? " up" : " down");

    // The reference price moves the tick lookup: 9.99 with a reference of 5 steps by 0.05.
    ASSERT_TRUE(line.setPrice(9.99, 5));
    // Neither 9.95 nor the reference 5 lies above 10, so each alone would give the step 0.01 and
    // the text 9.96. Their sum, 14.95, lies where the step is 0.05.
    EXPECT_EQ(up(QStringLiteral("9.95")), QStringLiteral("10.00"));
}

// Dividing such a price by 0.01 in floating point can land just under a whole number of ticks.
// Cutting that toward zero would lose a tick, and Up would then return the price it started from.
TEST_F(PriceLineFixture, LargePricesKeepEveryTick)
{
    take(stock(), ladder("1000000,0.01"));
    EXPECT_EQ(up(QStringLiteral("223696.35")), QStringLiteral("223696.36"));
    EXPECT_EQ(down(QStringLiteral("223696.35")), QStringLiteral("223696.34"));
    EXPECT_EQ(up(QStringLiteral("999999.98")), QStringLiteral("999999.99"));
    EXPECT_EQ(down(QStringLiteral("0.02")), QStringLiteral("0.01"));
}

TEST_F(PriceLineFixture, WritingAndCheckingPrices)
{
    // Before any security: true and nothing written.
    EXPECT_TRUE(line.setPrice(12.5, 0));
    EXPECT_TRUE(edit->text().isEmpty());

    take(stock(), ladder("100,0.01"));
    // The same 10.005 as on the stock ladder, but here the step is 0.01 on both sides of 10: it is
    // cut to 10.00 and then goes to 9.99 or 10.01.
    EXPECT_EQ(down(QStringLiteral("10.005")), QStringLiteral("9.99"));
    EXPECT_EQ(up(QStringLiteral("10.005")), QStringLiteral("10.01"));
    EXPECT_FALSE(line.setPrice(0, 0));
    EXPECT_TRUE(line.setPrice(12.5, 0));
    EXPECT_EQ(edit->text(), QStringLiteral("12.50"));
    EXPECT_FALSE(line.setPrice(0, 0)); // not above the minimum: the text stays
    EXPECT_EQ(edit->text(), QStringLiteral("12.50"));
    // NaN compares false with everything, so a mere test against the minimum would let it through.
    // It is tried as price, as reference and as minimum, and each refusal must leave the text
    // alone.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(line.setPrice(bad, 0));
        EXPECT_FALSE(line.setPrice(13, bad));
        EXPECT_FALSE(line.setMinPrice(bad));
        EXPECT_EQ(edit->text(), QStringLiteral("12.50"));
    }

    struct Case
    {
        const char* text;
        bool valid;
    } cases[] = {{"10.01", true}, {"10.005", false}, {"-0", false}, {"0", false}, {"", false}, {"1000000.01", false}};
    // A refused decimal text is emptied, an accepted one stays as typed. 10.005 is refused for
    // lying off the 0.01 grid, although its value is in range. Fraction prices differ: there the
    // refused text is kept.
    for (const Case& c : cases) {
        edit->setText(QLatin1String(c.text));
        EXPECT_EQ(line.checkPrice(), c.valid) << c.text;
        EXPECT_EQ(edit->text(), c.valid ? QLatin1String(c.text) : QLatin1String("")) << c.text;
    }
    ASSERT_TRUE(line.setMinPrice(20));
    // 19.99 lies on the grid and under the top of the ladder, so only the minimum of 20 can refuse
    // it.
    edit->setText(QStringLiteral("19.99"));
    EXPECT_FALSE(line.checkPrice());
    EXPECT_EQ(down(QStringLiteral("10")), QStringLiteral("20.00")); // below the minimum: the minimum

    // A second security without a reset is not taken.
    CSpreadTable other = ladder("100,0.5");
    // True does not mean that the new table was taken. With its step of 0.5 the next line would
    // read 30.5; 30.01 shows that the first ladder still holds.
    EXPECT_TRUE(line.setSecurityInfo(stock(), other));
    EXPECT_EQ(up(QStringLiteral("30")), QStringLiteral("30.01"));
}

TEST_F(PriceLineFixture, TableWithoutStepsLeavesTheLineEmpty)
{
    // The text is set beforehand to show that a failed setSecurityInfo empties it. From then on
    // the arrows change nothing, and setPrice returns false, unlike on a line that has not had a
    // security yet, where it returns true.
    edit->setText(QStringLiteral("5"));
    EXPECT_FALSE(line.setSecurityInfo(stock(), CSpreadTable()));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(up(QString()), QString());
    EXPECT_EQ(down(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_FALSE(line.setPrice(5, 0));
}

TEST_F(PriceLineFixture, FractionPricesStepAndCheckTheirRange)
{
    for (double divisor : {4.0, 8.0}) {
        SCOPED_TRACE(divisor);
        // The smallest step is a 32nd divided by the divisor: 1/128 = 0.0078125 for 4 and 1/256 =
        // 0.00390625 for 8. The ladder texts below must carry the same numbers.
        const double tick = divisor == 4 ? 1.0 / 128 : 1.0 / 256;
        // The second pass needs take() to drop the minimum of 100 that the first pass sets near
        // its end. If it stayed, writing 0.001 further down would be refused.
        take(fractionFuture(divisor), ladder(divisor == 4 ? "100000,0.0078125" : "100000,0.00390625"));
        ASSERT_TRUE(line.setPrice(120.5, 0));
        EXPECT_EQ(edit->text(), QStringLiteral("120'160"));
        EXPECT_DOUBLE_EQ(line.getPrice(), 120.5);
        EXPECT_TRUE(line.checkPrice());
        line.onBtnPriceUpClicked();
        EXPECT_DOUBLE_EQ(line.getPrice(), 120.5 + tick);
        EXPECT_TRUE(line.checkPrice()) << edit->text().toStdString();
        // One step up and two down end one tick under the start, so both directions are checked
        // without writing a new price between them.
        line.onBtnPriceDownClicked();
        line.onBtnPriceDownClicked();
        EXPECT_DOUBLE_EQ(line.getPrice(), 120.5 - tick);
        EXPECT_TRUE(line.checkPrice());

        // A form the validator passes but the price is zero: refused, text kept.
        ASSERT_TRUE(line.setPrice(0.001, 0));
        // 0.001 is above the minimum 0, so setPrice accepts it, but it is smaller than one tick
        // and the written text stands for zero. The text is kept here to compare it after the
        // check.
        const QString zero = edit->text();
        EXPECT_FALSE(line.checkPrice()) << zero.toStdString();
        EXPECT_EQ(edit->text(), zero);
        // Forms the check refuses are refusals, never another price;
        // "110'320" (a whole 32 32nds) would mean 111.
        for (const char* text : {"12", "12'5", "110'320"}) {
            edit->setText(QLatin1String(text));
            EXPECT_FALSE(line.checkPrice()) << text;
            EXPECT_EQ(edit->text(), QLatin1String(text));
        }
        // Below the minimum.
        ASSERT_TRUE(line.setMinPrice(100));
        ASSERT_TRUE(line.setPrice(120.5, 0));
        // 99'160 is 99.5, a well-formed price, so it is the minimum of 100 that refuses it.
        edit->setText(QStringLiteral("99'160"));
        EXPECT_FALSE(line.checkPrice());
        EXPECT_EQ(edit->text(), QStringLiteral("99'160"));
    }
}

TEST_F(PriceLineFixture, TypedTextIsAsciiAndCLocale)
{
    showActive(line);
    take(stock(), stockLadder());
    // A refused key is dropped by itself and typing goes on: "1,5" loses its comma and becomes 15,
    // not 1. After a leading 0 no further digit is taken, so "0123" stays at 0.
    struct Case
    {
        QString typed;
        const char* shown;
    } cases[] = {
        {QStringLiteral("12.50"), "12.50"},
        {QStringLiteral("12.") + QChar(0xFF15) + QChar(0xFF10), "12."}, // full-width digits refused
        {QString(QChar(0x0661)) + QChar(0x0662), ""},                     // Arabic-Indic digits refused
        {QStringLiteral("1,5"), "15"},
        {QStringLiteral("0123"), "0"},
    };
    for (const Case& c : cases) {
        edit->clear();
        edit->setFocus();
        // Key by key with their texts, as an input method delivers them.
        for (QChar ch : c.typed)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed.toStdString();
    }

    // A default QLocale is a copy of the one in force, and the default counts for the whole
    // process, so it is put back at the end. German writes 12,50; the line must still write and
    // read a point.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(line.setPrice(12.5, 0));
    EXPECT_EQ(edit->text(), QStringLiteral("12.50"));
    EXPECT_DOUBLE_EQ(line.getPrice(), 12.5);
    EXPECT_TRUE(line.checkPrice());
    QLocale::setDefault(previous);
}

TEST_F(PriceLineFixture, WheelStepsPerNotchOnlyWithFocus)
{
    showActive(line);
    take(stock(), stockLadder());
    QSignalSpy wheelSpy(&line, &SymbolPriceLineView::signWheelChangePrice);
    edit->setText(QStringLiteral("10.00"));
    edit->clearFocus();
    // The turn without focus must not be stored either. If it were, the first notch with focus
    // would make two steps and show 10.10 instead of 10.05.
    wheel(&line, {0, 120});
    EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
    EXPECT_EQ(wheelSpy.count(), 0);

    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    wheel(&line, {0, 120});
    EXPECT_EQ(edit->text(), QStringLiteral("10.05"));
    EXPECT_EQ(wheelSpy.count(), 1);
    // Small turns add up: three times -30 is -90, short of a notch, so neither text nor signal
    // changes. The fourth one completes -120 and makes a single step.
    for (int i = 0; i < 3; ++i)
        wheel(&line, {0, -30});
    EXPECT_EQ(edit->text(), QStringLiteral("10.05"));
    EXPECT_EQ(wheelSpy.count(), 1);
    wheel(&line, {0, -30});
    EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
    EXPECT_EQ(wheelSpy.count(), 2);
    // Neither a sideways turn nor an empty one has a vertical part, so they add nothing.
    wheel(&line, {120, 0}); // sideways
    wheel(&line, {0, 0});
    EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
    EXPECT_EQ(wheelSpy.count(), 2);

    // Keys Up and Down are the step buttons.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("10.05"));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
}

TEST(PriceLineLockTest, LockKeepsTheTextAcrossSymbolsOnBothClasses)
{
    SymbolPriceLineView plain;
    SymbolTypePriceLineView typed;
    // The cast gives both pointers the base type, and the whole lock sequence then runs through
    // the interface that the two classes share.
    for (SymbolPriceLineView* line : {&plain, static_cast<SymbolPriceLineView*>(&typed)}) {
        SCOPED_TRACE(line->objectName().toStdString());
        QLineEdit* edit = line->getLineEdit();
        line->setSecurityInfo(stock(), stockLadder());
        ASSERT_TRUE(line->setPrice(12.5, 0));
        line->onBtnPriceLockClicked();
        EXPECT_EQ(line->lockButton()->property("SelectedWidget").toString(), QStringLiteral("true"));
        EXPECT_FALSE(edit->isEnabled());
        // While locked, setPrice reports false, the Up slot does nothing, and even a reset
        // followed by a new ladder leaves 12.50 in place.
        EXPECT_FALSE(line->setPrice(13, 0));
        line->onBtnPriceUpClicked();
        EXPECT_EQ(edit->text(), QStringLiteral("12.50"));
        line->resetPrice();
        line->setSecurityInfo(stock(), ladder("100,0.5"));
        EXPECT_EQ(edit->text(), QStringLiteral("12.50"));
        line->onBtnPriceLockClicked();
        EXPECT_EQ(line->lockButton()->property("SelectedWidget").toString(), QStringLiteral("false"));
        EXPECT_TRUE(edit->isEnabled());
        // The same reset and setSecurityInfo as above, now unlocked, empty the line. This shows
        // that it was the lock that kept the text.
        line->resetPrice();
        line->setSecurityInfo(stock(), stockLadder());
        EXPECT_TRUE(edit->text().isEmpty());
    }

    // Disabled by the host, then locked and unlocked: editable again.
    plain.setPriceEnabled(false);
    EXPECT_FALSE(plain.isPriceEnabled());
    EXPECT_TRUE(plain.lockButton()->isEnabled());
    plain.onBtnPriceLockClicked();
    plain.onBtnPriceLockClicked();
    EXPECT_TRUE(plain.isPriceEnabled());
    // The typed line disables its lock button with the price.
    typed.setPriceEnabled(false);
    EXPECT_FALSE(typed.isPriceEnabled());
    EXPECT_FALSE(typed.lockButton()->isEnabled());
    typed.setPriceEnabled(true);
    EXPECT_TRUE(typed.lockButton()->isEnabled());
    QSignalSpy follow(&typed, &SymbolTypePriceLineView::signFollowPriceClicked);
    typed.followPriceButton()->click();
    EXPECT_EQ(follow.count(), 1);
    // The icon test of these inputs looks the button up by this name, so a new name has to be
    // changed there too.
    EXPECT_EQ(typed.followPriceButton()->objectName(), QStringLiteral("btnmore"));
}

TEST(LineEditWithUpDownTest, HoverAndFocusStates)
{
    QWidget window;
    window.resize(300, 100);
    auto* line = new SymbolPriceLineView(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 60);
    showActive(window);
    LineEditWithUpDown* w = line->editWidget();
    auto state = [&] { return w->lineEdit()->property("SelectedState").toString(); };
    // Moves the real cursor as well as sending the event, because sendEvent alone leaves the
    // cursor where it was, and the state after a loss of focus follows the cursor.
    auto enter = [&] {
        QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &e);
    };
    // The cursor goes to a corner of the window that neither the line nor the other edit covers.
    auto leave = [&] {
        QCursor::setPos(window.mapToGlobal(QPoint(290, 90)));
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    };
    // Puts the focus elsewhere first, since the line could otherwise hold it from the start and
    // show "focus" instead of "none".
    other->setFocus();
    EXPECT_EQ(state(), QStringLiteral("none"));
    enter();
    EXPECT_EQ(state(), QStringLiteral("hover"));
    EXPECT_EQ(w->downButton()->property("SelectedState").toString(), QStringLiteral("hover"));
    leave();
    EXPECT_EQ(state(), QStringLiteral("none"));
    enter();
    w->lineEdit()->setFocus();
    EXPECT_EQ(state(), QStringLiteral("focus"));
    leave(); // out while focused: still focus
    EXPECT_EQ(state(), QStringLiteral("focus"));
    other->setFocus(); // left by Tab with the mouse outside
    EXPECT_EQ(state(), QStringLiteral("none"));
    w->lineEdit()->setFocus();
    // Only the cursor is moved here and no enter event is sent. When the focus goes, the line must
    // find out for itself that the mouse is over it.
    QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
    other->setFocus(); // left with the mouse over the line
    EXPECT_EQ(state(), QStringLiteral("hover"));
}

// ------------------------------------------------------------- quantity

struct QuantityFixture : ::testing::Test
{
    SymbolQuantityLineView line;
    QLineEdit* edit = line.getLineEdit();

    // Calls the slot for finished editing directly, so no Return key or change of focus is needed.
    QString finish(const QString& text)
    {
        edit->setText(text);
        line.onLineEditQuantityDitingFinished();
        return edit->text();
    }
};

TEST_F(QuantityFixture, StepsEditsAndChecksByTheLot)
{
    ASSERT_TRUE(line.setLotSize(100));
    enum Op { Finish, Up, Down, Check };
    // Finishing cuts to whole lots, 250 to 200, but lifts 50 to one lot and leaves 0. Up does
    // nothing if the sum would pass 100000000: 99999950 + 100 does, so the text stays, uneven as
    // it is. Check writes its argument into the line and caps it at that limit. It returns false
    // for 50, which it had to raise to 100, yet true for 250, which it cut.
    struct Case
    {
        Op op;
        const char* text;
        int quantity;
        const char* expected;
        bool result;
    } cases[] = {
        {Finish, "250", 0, "200", true},     {Finish, "50", 0, "100", true},
        {Finish, "0", 0, "0", true},
        {Down, "100", 0, "100", true},       {Down, "300", 0, "200", true},
        {Up, "", 0, "100", true},            {Up, "99999950", 0, "99999950", true},
        {Up, "100000000", 0, "100000000", true},
        {Check, "", 100000001, "100000000", true}, {Check, "", 250, "200", true},
        {Check, "", 50, "100", false},
    };
    for (const Case& c : cases) {
        edit->setText(QLatin1String(c.text));
        // Only Check returns a result. The other operations keep this true, which is why their
        // rows carry true as well. The quantity column is likewise read by Check alone.
        bool result = true;
        switch (c.op) {
        case Finish: line.onLineEditQuantityDitingFinished(); break;
        case Up: line.onBtnQuantityUpClicked(); break;
        case Down: line.onBtnQuantityDownClicked(); break;
        case Check: result = line.checkQuantity(c.quantity); break;
        }
        EXPECT_EQ(edit->text(), QLatin1String(c.expected)) << c.op << " " << c.text << " " << c.quantity;
        EXPECT_EQ(result, c.result) << c.op << " " << c.text;
    }

    // Zero and an empty text are neither an odd lot nor a multiple, so one answer cannot be had by
    // negating the other.
    struct OddCase
    {
        const char* text;
        bool oddLot;
        bool multiple;
    } checks[] = {{"50", true, false}, {"0", false, false}, {"100", false, true}, {"", false, false}};
    for (const OddCase& c : checks) {
        edit->setText(QLatin1String(c.text));
        EXPECT_EQ(line.isOddLot(), c.oddLot) << c.text;
        EXPECT_EQ(line.isMultipleOfStep(), c.multiple) << c.text;
    }

    // A lot of 0 is refused. A valid lot also rounds a text that is already there, so 250 becomes
    // 200 without any editing.
    EXPECT_FALSE(line.setLotSize(0));
    edit->setText(QStringLiteral("250"));
    EXPECT_TRUE(line.setLotSize(100));
    EXPECT_EQ(edit->text(), QStringLiteral("200"));

    // After a reset the step is 0: stepping does nothing, finishing empties.
    line.resetQuantity();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    line.onBtnQuantityUpClicked();
    line.onBtnQuantityDownClicked();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    edit->setText(QStringLiteral("7"));
    // Without a step any number passes as a multiple, even 7. Finishing is stricter: it empties
    // the line even for the 1 that the reset itself wrote.
    EXPECT_TRUE(line.isMultipleOfStep());
    EXPECT_EQ(finish(QStringLiteral("1")), QString());
}

TEST_F(QuantityFixture, OddLotsKeepTheirStepAcrossSymbols)
{
    ASSERT_TRUE(line.setLotSize(100));
    line.setOddLotMode(true);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    EXPECT_EQ(finish(QStringLiteral("50")), QStringLiteral("50"));
    edit->setText(QStringLiteral("98"));
    line.onBtnQuantityUpClicked();
    EXPECT_EQ(edit->text(), QStringLiteral("99"));
    // The highest odd lot is one less than the lot of 100. Up stays at 99 once there, and pulls
    // 150 back to 99.
    for (const char* from : {"99", "150"}) {
        edit->setText(QLatin1String(from));
        line.onBtnQuantityUpClicked();
        EXPECT_EQ(edit->text(), QStringLiteral("99")) << from;
    }

    // A new symbol's lot while still in odd-lot mode: the typed 50 stays.
    line.resetQuantity();
    ASSERT_TRUE(line.setLotSize(500));
    // The mode survives the reset, so the step stays 1 although the new lot is 500, and Up goes
    // from 50 to 51 instead of to a whole lot.
    EXPECT_EQ(line.currentStep(), 1);
    EXPECT_EQ(finish(QStringLiteral("50")), QStringLiteral("50"));
    line.onBtnQuantityUpClicked();
    EXPECT_EQ(edit->text(), QStringLiteral("51"));
    EXPECT_TRUE(line.isOddLot());

    // Odd-lot Up right after a reset never writes below the minimum.
    line.resetQuantity();
    line.setOddLotMode(true);
    // With no lot known, a cap of lot minus one would fall below 1, so the lower limit has to win.
    line.onBtnQuantityUpClicked();
    EXPECT_EQ(edit->text(), QStringLiteral("1"));

    // The lot set during odd-lot mode is remembered. Leaving the mode writes one whole lot and
    // makes it the step again.
    line.setLotSize(2000);
    line.setOddLotMode(false);
    EXPECT_EQ(edit->text(), QStringLiteral("2000"));
    EXPECT_EQ(line.currentStep(), 2000);
}

TEST_F(QuantityFixture, TypedTextLockAndWheel)
{
    showActive(line);
    ASSERT_TRUE(line.setLotSize(100));
    QSignalSpy changed(&line, &SymbolQuantityLineView::signQuantityChanged);
    // The marks are refused key by key, whatever the locale makes of them. "1.000" must become
    // 1000 in each locale, not 1 where the point is the decimal sign.
    for (const char* locale : {"C", "en_US", "zh_CN", "de_DE"}) {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        edit->clear();
        edit->setFocus();
        for (const char* typed : {"1,000", "1.000", "1 000"}) {
            edit->clear();
            QTest::keyClicks(edit, QLatin1String(typed));
            EXPECT_EQ(edit->text(), QStringLiteral("1000")) << locale << " " << typed;
            EXPECT_EQ(line.getQuantity(), 1000) << locale << " " << typed;
        }
        QLocale::setDefault(previous);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("1000"));
    // The spy was set before the typing loop and counts from there, so only a lower limit is
    // checked.
    EXPECT_GE(changed.count(), 1);

    QSignalSpy wheelSpy(&line, &SymbolQuantityLineView::signWheelQuantity);
    edit->setText(QStringLiteral("500"));
    wheel(&line, {0, 120});
    EXPECT_EQ(edit->text(), QStringLiteral("600"));
    // Two half notches make one step. With the full notch before them that gives the two signals
    // counted below; the sideways turn adds none. The line still has the focus from the typing
    // loop.
    wheel(&line, {0, -60});
    wheel(&line, {0, -60});
    EXPECT_EQ(edit->text(), QStringLiteral("500"));
    wheel(&line, {120, 0});
    EXPECT_EQ(edit->text(), QStringLiteral("500"));
    EXPECT_EQ(wheelSpy.count(), 2);

    // Set up only now, so that it counts nothing but the calls made under the lock. Wheel, Up,
    // reset, new lot and clear must all leave 500 and stay silent.
    QSignalSpy textChanged(&line, &SymbolQuantityLineView::signQuantityTextChanged);
    line.onBtnQuantityLockClicked();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(line.editWidget()->upButton()->isEnabled());
    EXPECT_EQ(line.lockButton()->property("SelectedWidget").toString(), QStringLiteral("true"));
    wheel(&line, {0, 120});
    line.onBtnQuantityUpClicked();
    line.resetQuantity();
    line.setLotSize(100);
    line.clearQuantity();
    EXPECT_EQ(edit->text(), QStringLiteral("500"));
    EXPECT_EQ(textChanged.count(), 0);
    line.toggleLock();
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(line.editWidget()->downButton()->isEnabled());
    EXPECT_EQ(line.lockButton()->property("SelectedWidget").toString(), QStringLiteral("false"));
}

// ------------------------------------------------------------- durations

market_quote::SecurityInfo ofClass(char cls, int legs = 1)
{
    // The letters are the columns of the table in the next test. A, B and G share the exchange and
    // differ in prod_type; D, E and F share prod_type 2 and differ in the exchange. An unlisted
    // letter gives class G.
    market_quote::SecurityInfo s;
    s.leg_count = legs;
    switch (cls) {
    case 'A': s.exchange = QLatin1String(ExchangeCode::SEHK), s.prod_type = 1; break;
    case 'B': s.exchange = QLatin1String(ExchangeCode::SEHK), s.prod_type = 4; break;
    case 'C': s.exchange = QLatin1String(ExchangeCode::USSE), s.prod_type = 1; break;
    case 'D': s.exchange = QLatin1String(ExchangeCode::HKFE), s.prod_type = 2; break;
    case 'E': s.exchange = QLatin1String(ExchangeCode::SHFE), s.prod_type = 2; break;
    case 'F': s.exchange = QLatin1String(ExchangeCode::ICE), s.prod_type = 2; break;
    default: s.exchange = QLatin1String(ExchangeCode::SEHK), s.prod_type = 5; break;
    }
    return s;
}

QStringList items(const OrderDuraComboBox& box)
{
    QStringList list;
    for (int i = 0; i < box.comboBox()->count(); ++i)
        list << box.comboBox()->itemText(i);
    return list;
}

TEST(OrderDuraComboBoxTest, ItemsPerOrderTypeAndExchangeClass)
{
    // Per order type: the cells of classes A to F ("-" empty, "=" as type 3);
    // '+' enabled, '!' disabled. D's cell gives legs <= 1 then '|' legs > 1.
    const QString all = QStringLiteral("Day,GTC,GTD,FAK,FOK");
    struct Row
    {
        int type;
        const char* cells[6];
    } rows[] = {
        {0, {"Day!", "Day!", "Day,GTC,GTD,FAK+", "Day,GTC,GTD,FAK,FOK+|Day,FAK,FOK+", "Day,FAK,FOK+", "Day,FAK,FOK+"}},
        {1, {"Day!", "-", "-", "Day!", "-", "Day!"}},
        {2, {"Day!", "Day!", "Day!", "Day!", "Day!", "Day!"}},
        {3, {"Day!", "Day!", "Day,GTC,GTD+", "Day,GTC,GTD+|Day+", "Day+", "Day+"}},
        {4, {"=", "=", "=", "=", "=", "="}},
        {5, {"=", "=", "=", "=", "=", "="}},
        {6, {"=", "=", "=", "=", "=", "="}},
        {7, {"-", "-", "-", "Day!", "Day!", "Day!"}},
        {8, {"Day,FAK,FOK+", "Day,FAK,FOK+", "-", "-", "-", "-"}},
        {9, {"Day!", "Day!", "-", "-", "-", "-"}},
        {10, {"Day!", "-", "-", "-", "-", "-"}},
        {11, {"=", "=", "=", "=", "=", "="}},
        {12, {"Day,FAK,FOK+", "Day,FAK,FOK+", "=", "=", "Day,FAK,FOK+", "Day!"}},
        {99, {"-", "-", "-", "-", "-", "-"}},
    };
    // Taken by position, so the row of type 3 must stay fourth in the table; a row put in before
    // it would change the meaning of each "=".
    const Row& three = rows[3];
    for (const Row& row : rows) {
        for (int c = 0; c < 6; ++c) {
            const char cls = char('A' + c);
            QString cell = QLatin1String(row.cells[c]);
            if (cell == QLatin1String("="))
                cell = QLatin1String(three.cells[c]);
            const QStringList perLegs = cell.split(QLatin1Char('|'));
            for (int legs : {1, 2}) {
                // Only a cell with '|' depends on the legs. For type 0 and class D one leg expects
                // five items and two legs expect Day, FAK and FOK; other cells expect the same for
                // both.
                const QString expected = perLegs.size() > 1 && legs > 1 ? perLegs.at(1) : perLegs.at(0);
                // Both starting states are tried because an empty list must leave the state as it
                // was. With one start, a box that always enables or always disables could pass
                // unseen.
                for (bool before : {true, false}) {
                    OrderDuraComboBox box;
                    box.comboBox()->setEnabled(before);
                    QSignalSpy spy(&box, &OrderDuraComboBox::currentIndexChange);
                    box.updateItems(row.type, ofClass(cls, legs), false);
                    const QString trace = QStringLiteral("type %1 class %2 legs %3").arg(row.type).arg(QChar(cls)).arg(legs);
                    if (expected == QLatin1String("-")) {
                        EXPECT_TRUE(items(box).isEmpty()) << trace.toStdString();
                        EXPECT_EQ(box.comboBox()->isEnabled(), before) << trace.toStdString();
                        EXPECT_EQ(box.getDuration(), 0);
                    } else {
                        // The last character is the mark, not part of the items: "Day,GTC,GTD+" is
                        // the list Day, GTC, GTD and an enabled box.
                        EXPECT_EQ(items(box).join(QLatin1Char(',')), expected.chopped(1)) << trace.toStdString();
                        EXPECT_EQ(box.comboBox()->isEnabled(), expected.endsWith(QLatin1Char('+'))) << trace.toStdString();
                        EXPECT_EQ(box.comboBox()->currentIndex(), 0);
                    }
                    // Clearing a combo box makes Qt report index -1. Listeners must not see that
                    // while the items are being replaced, so no signal may carry a negative index.
                    for (const QList<QVariant>& args : spy)
                        EXPECT_GE(args.at(0).toInt(), 0) << trace.toStdString();
                }
            }
        }
        // Class G: Day alone, enabled state untouched.
        OrderDuraComboBox g;
        g.comboBox()->setEnabled(false);
        g.updateItems(row.type, ofClass('G'), false);
        EXPECT_EQ(items(g), QStringList{QStringLiteral("Day")}) << row.type;
        EXPECT_FALSE(g.comboBox()->isEnabled());
    }
    // A new box holds the full list before its first updateItems.
    EXPECT_EQ(all.split(QLatin1Char(',')), items(OrderDuraComboBox()));
}

TEST(OrderDuraComboBoxTest, KeepIndexAndCodes)
{
    OrderDuraComboBox box;
    box.updateItems(0, ofClass('D'), false);
    box.comboBox()->setCurrentIndex(3);
    EXPECT_EQ(box.getDuration(), 3); // FAK
    // With true the row number is kept, not the duration. That works here because the list stays
    // the same; the shorter list of class E below has no row 3, so nothing is selected and the
    // duration is 0.
    box.updateItems(0, ofClass('D'), true);
    EXPECT_EQ(box.comboBox()->currentIndex(), 3);
    box.updateItems(0, ofClass('E'), true); // three items: index 3 is past them
    EXPECT_EQ(box.comboBox()->currentIndex(), -1);
    EXPECT_EQ(box.getDuration(), 0);
    box.updateItems(0, ofClass('E'), false);
    box.comboBox()->setCurrentIndex(2);
    // The code goes with the item and not with its row: FOK is row 4 in the full list and row 2
    // here, and gives 4 in both places.
    EXPECT_EQ(box.getDuration(), 4); // FOK at row 2
    box.updateItems(0, ofClass('D'), false);
    EXPECT_EQ(box.comboBox()->currentIndex(), 0);
}

TEST(OrderSelectorsTest, LanguageChangeKeepsItemsAndSelection)
{
    // A translator of our own: every text of the two selectors gets a prefix.
    class Prefix : public QTranslator
    {
    public:
        // A translator without a loaded file counts as empty, and Qt would then refuse to install
        // it and send no language change.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            // The copy into a QByteArray makes the comparison below one of texts, not of pointers.
            // For other contexts the null string tells Qt that there is no translation, so the
            // source text is used.
            const QByteArray c(context);
            if (c == "OrderDuraComboBox" || c == "OpenClosePositionBox")
                return QStringLiteral("T-") + QLatin1String(source);
            return QString();
        }
    } translator;

    OrderDuraComboBox dura;
    dura.updateItems(0, ofClass('E'), false);
    dura.comboBox()->setCurrentIndex(2);
    OpenClosePositionBox openClose;
    openClose.setCurrentIndex(3);
    EXPECT_EQ(openClose.getOpenCloseType(), 4);
    // An index of -1 is ignored and row 3 stays selected.
    openClose.setCurrentIndex(-1);
    EXPECT_EQ(openClose.comboBox()->currentIndex(), 3);

    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Qt posts the language change to the top-level widgets, so they write their new texts only
    // once events are processed.
    QCoreApplication::processEvents();
    const QStringList translated = items(dura);
    QCoreApplication::removeTranslator(&translator);
    // Read after the translator is removed but before events run again, so both boxes still hold
    // the prefixed texts. Moving processEvents up would bring the plain texts back before these
    // reads.
    const int duraIndex = dura.comboBox()->currentIndex();
    const int duraCode = dura.getDuration();
    const QString openCloseText = openClose.comboBox()->currentText();
    QCoreApplication::processEvents();

    EXPECT_EQ(translated, (QStringList{"T-Day", "T-FAK", "T-FOK"}));
    EXPECT_EQ(duraIndex, 2);
    EXPECT_EQ(duraCode, 4);
    EXPECT_EQ(openCloseText, QStringLiteral("T-Close today position"));
    // The second language change brings back the source texts, again without losing the selected
    // row.
    EXPECT_EQ(items(dura), (QStringList{"Day", "FAK", "FOK"}));
    EXPECT_EQ(openClose.comboBox()->currentIndex(), 3);
    EXPECT_EQ(openClose.getOpenCloseType(), 4);
}

} // namespace
