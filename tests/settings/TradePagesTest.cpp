// The trade settings pages and the transaction alert page against a real
// staging file in a temporary user folder and the real settings store.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "SettingsPagesSupport.h"
#include "TradeAlertSet.h"
#include "TradeSetView.h"
#include "TestUi.h"

using namespace pagestest;

namespace {

// Adds nothing to the fixture; it gives the tests below their suite name, and each of them gets
// the temporary folder and the restored store from the base class.
class TradePages : public StagedPagesFixture
{
};

// One check box and what is expected of it: the page that holds it, the view parameter it shows,
// the key it stages and the log text of a change.
struct FlagRow
{
    const char* page;
    // Builds a new page without a parent, so the caller owns the result and has to delete it.
    std::function<QWidget*()> make;
    const char* box;  // object name after construction
    int viewParam;
    const char* key;
    const char* log;
};

// The rows cover view parameters 12 to 23, one box each. Object names, keys and log texts are
// compared letter by letter with what the pages use, so their spelling has to stay as it is here.
QList<FlagRow> flagRows()
{
    auto general = [] { return new TradeComfirmSet; };
    auto oneClick = [] { return new OneClickOrderConfimSet; };
    auto input = [] { return new TradeInputSet; };
    return {
        {"general", general, "subOrderConfirm", 12, "Trade/OrderConfrim",
         "[TradeComfirmSet] SubOrderConfirmChanegd clicked"},
        {"general", general, "cancelOrderComfirm", 13, "Trade/CancelOrderConfrim",
         "[TradeComfirmSet] CancelOrderConfirmChanegd clicked"},
        {"general", general, "m_activeOrder", 14, "Trade/ActiveOrderConfirm",
         "[TradeComfirmSet] Active OrderConfirmChanegd clicked"},
        {"general", general, "m_inactiveOrder", 15, "Trade/InativeOrderConfirm",
         "[TradeComfirmSet] Inactive OrderConfirmChanegd clicked"},
        {"general", general, "m_activeAllOrder", 16, "Trade/ActiveAllOrderConfirm",
         "[TradeComfirmSet] Active All OrderConfirmChanegd clicked"},
        {"general", general, "m_inactiveAllOrder", 17, "Trade/InativeAllOrderConfirm",
         "[TradeComfirmSet] Inactive All OrderConfirmChanegd clicked"},
        {"general", general, "cancelAllOrder", 18, "Trade/CancelAllOrderConfrim",
         "[TradeComfirmSet] CancelAllOrderConfirmChanegd clicked"},
        {"general", general, "m_comboTrade", 19, "Trade/ComboTradeOrderConfirm",
         "[TradeComfirmSet] ComboTrade OrderConfirmChanegd clicked"},
        {"one click", oneClick, "m_subOrder", 20, "OneClick/OrderConfrim",
         "[OneClickOrderConfimSet] SubOrderConfirmChanegd clicked"},
        {"one click", oneClick, "m_orderCancel", 21, "OneClick/CancelOrderConfrim",
         "[OneClickOrderConfimSet] CancelOrderConfirmChanegd clicked"},
        {"one click", oneClick, "m_cancelAllOrder", 22, "OneClick/CancelAllOrderConfrim",
         "[OneClickOrderConfimSet] CancelAllOrderConfirmChanegd clicked"},
        {"input", input, "tradeInputClear", 23, "Trade/TradeInputClear",
         "[TradeInputSet] TradeinputClearSetButton clicked"},
    };
}

} // namespace

// Each box shows its view parameter (0 off, 1 on, anything else off) without
// staging it, and stages "1"/"0" under its own key on every change; a
// partial state stages nothing.
TEST_F(TradePages, EachConfirmationBoxShowsItsParameterAndStagesItsKey)
{
    LogCapture log(3);
    for (const FlagRow& row : flagRows()) {
        SCOPED_TRACE(std::string(row.page) + " " + row.box);
        // 5 stands for the values that are neither 0 nor 1 and must leave the box unchecked. A new
        // page is built for each value, after the parameter is set, so the box is judged on what
        // it shows when constructed.
        for (int stored : {0, 1, 5}) {
            setParam(row.viewParam, stored);
            std::unique_ptr<QWidget> page(row.make());
            auto* box = named<QCheckBox>(page.get(), QString::fromLatin1(row.box));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), stored == 1) << stored;
            EXPECT_FALSE(box->isTristate());
            EXPECT_TRUE(staged().isEmpty()) << stored;
        }
        // Starting from 0 makes the single click below a change to checked, which has to stage
        // "1".
        setParam(row.viewParam, 0);
        std::unique_ptr<QWidget> page(row.make());
        auto* box = named<QCheckBox>(page.get(), QString::fromLatin1(row.box));
        box->click();
        EXPECT_EQ(staged(), (QMap<QString, QString>{{row.key, "1"}}));
        // The key keeps the "1" of the click before it, which shows that the partial state wrote
        // neither "0" nor a third value.
        box->setCheckState(Qt::PartiallyChecked);
        EXPECT_EQ(staged().value(row.key), "1");
        box->setCheckState(Qt::Unchecked);
        // The whole map is compared, so a box that also staged a neighbour's key would fail here.
        EXPECT_EQ(staged(), (QMap<QString, QString>{{row.key, "0"}}));
        // Only this box's key, and the store untouched until a commit.
        EXPECT_EQ(CLoginDataManager::instance()->getViewParam(row.viewParam), 0);
        // The click, the partial state and the unchecking are three changes, and the partial one
        // has to be logged although it stages nothing.
        EXPECT_GE(log.count(QString::fromLatin1(row.log), "ui"), 3);
        // The next row expects an empty staging file as soon as its page is built, so this row's
        // key must not remain.
        QFile::remove(BaseConfig::instance()->getTempSystemSetPath());
    }
    // The last page was destroyed after its staging file was removed, so this also shows that
    // closing a page writes nothing.
    EXPECT_TRUE(stagedBytes().isEmpty());
}

// View parameter 25 selects the button: 0 checks "Double Click", 1 checks "Single Click", and
// another value such as 2 checks neither. A click stages "1" for single and "0" for double, the
// same coding the parameter uses.
TEST_F(TradePages, DefaultFillRadioButtons)
{
    struct Case
    {
        int stored;
        bool single;
        bool dbl;
        const char* click;
        const char* written;
    };
    const Case cases[] = {
        {0, false, true, "Single Click", "1"},
        {1, true, false, "Single Click", "1"},  // the checked choice writes again
        {0, false, true, "Double Click", "0"},
        {2, false, false, "Double Click", "0"},
        {2, false, false, "Single Click", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.click);
        // The previous case left its key in the file, which would break the check that building
        // the page stages nothing.
        QFile::remove(BaseConfig::instance()->getTempSystemSetPath());
        setParam(25, c.stored);
        TradeDefaultFill page;
        page.show();
        auto* single = qobject_cast<QRadioButton*>(buttonByText(&page, "Single Click"));
        auto* dbl = qobject_cast<QRadioButton*>(buttonByText(&page, "Double Click"));
        // buttonByText() gives null for a missing or repeated text, and the cast keeps that null,
        // so this stops the case before the pointers are used.
        ASSERT_TRUE(single && dbl);
        EXPECT_EQ(single->isChecked(), c.single);
        EXPECT_EQ(dbl->isChecked(), c.dbl);
        EXPECT_TRUE(staged().isEmpty());
        buttonByText(&page, c.click)->click();
        EXPECT_EQ(staged(), (QMap<QString, QString>{{"Trade/TradeDefaultFill", c.written}}));
        // After a click exactly one button is checked, also in the cases that start at 2 with
        // neither.
        EXPECT_NE(single->isChecked(), dbl->isChecked());
    }
}

// The bar of the Trade page and the bar of the confirmations: each button
// shows its page alone and carries the mark; the page already shown stays.
TEST_F(TradePages, BarsSwitchPagesAndKeepTheirStates)
{
    // Both boxes clicked further down start checked, so one click on each unchecks it and stages
    // "0".
    setParam(12, 1);
    setParam(20, 1);
    LogCapture log(3);
    TradeSetView view;
    view.show();
    // The two lists run in parallel: the button at an index opens the page class at the same
    // index.
    const QStringList pages{"ConfirmSetBarView", "TradeInputSet", "TradeAlertSet", "TradeDefaultFill"};
    const QStringList buttons{"Confirmations", "Order Settings", "Transaction Alert", "Default Fill"};
    EXPECT_EQ(view.findChild<QWidget*>("tradeBarView"), buttonByText(&view, "Confirmations")->parentWidget());
    EXPECT_EQ(buttonByText(&view, "Confirmations")->objectName(), "toolbtComfirm");
    EXPECT_EQ(buttonByText(&view, "Default Fill")->objectName(), "toolbtReminders");
    // The text is empty when no page or more than one is visible, so a comparison with a class
    // name also proves that the other pages are hidden.
    auto shown = [&] {
        QWidget* page = visiblePage(&view, pages);
        return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
    };
    EXPECT_EQ(shown(), "ConfirmSetBarView");
    EXPECT_EQ(buttonByText(&view, "Confirmations")->property("SelectedWidget").toString(), "true");

    // The second 3 clicks the button of the page already shown, which must stay; the 0 at the end
    // returns to the first page for the checks on the confirmations.
    for (int i : {1, 2, 3, 3, 0}) {
        buttonByText(&view, buttons.at(i))->click();
        EXPECT_EQ(shown(), pages.at(i)) << i;
        for (int b = 0; b < buttons.size(); ++b) {
            const QVariant mark = buttonByText(&view, buttons.at(b))->property("SelectedWidget");
            // A button that never had the property gives an empty text and so counts as unmarked,
            // the same as "false".
            EXPECT_EQ(mark.toString() == "true", b == i) << i << " " << b;
        }
        EXPECT_EQ(view.findChild<QWidget*>("tradeSetWidget"), visiblePage(&view, pages)->parentWidget());
    }
    // Index 3 is clicked twice in the loop, and the click that changes no page is logged as well.
    EXPECT_EQ(log.count("[TradeSetView] TradeDefaultFill button clicked", "ui"), 2);

    // General and one-click confirmations keep their boxes across switches.
    auto* general = named<QCheckBox>(&view, "subOrderConfirm");
    ASSERT_NE(general, nullptr);
    general->click();
    buttonByText(&view, "One click order")->click();
    EXPECT_FALSE(general->isVisible());
    auto* oneClick = named<QCheckBox>(&view, "m_subOrder");
    ASSERT_TRUE(oneClick && oneClick->isVisible());
    oneClick->click();
    EXPECT_EQ(buttonByText(&view, "One click order")->property("SelectedWidget").toString(), "true");
    EXPECT_EQ(buttonByText(&view, "General orders")->property("SelectedWidget").toString(), "false");
    buttonByText(&view, "General orders")->click();
    // The pointer was taken before the switch, so the page was only hidden and not built anew, and
    // its box still has the state the user gave it.
    EXPECT_TRUE(general->isVisible());
    EXPECT_FALSE(general->isChecked());
    EXPECT_FALSE(oneClick->isChecked());
    // Two clicks, two keys: switching between the pages has staged nothing of its own.
    EXPECT_EQ(staged(), (QMap<QString, QString>{{"Trade/OrderConfrim", "0"}, {"OneClick/OrderConfrim", "0"}}));
}

// ---------------------------------------------------------------- transaction alert

namespace {

// The pointers belong to the page and are valid only while it lives. One stays null when no widget
// carries its key or the widget has another type, so the tests that depend on it assert the set
// first.
struct AlertInputs
{
    QDoubleSpinBox* price = nullptr;
    QSpinBox* option = nullptr;
    QSpinBox* quantity = nullptr;
    QCheckBox* priceCheck = nullptr;
    QCheckBox* optionCheck = nullptr;
    QCheckBox* quantityCheck = nullptr;
};

// The inputs share their object names: told apart by their "key" property.
AlertInputs alertInputs(QWidget* page)
{
    AlertInputs in;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const QString key = w->property("key").toString();
        if (key == "WarnPrice")
            in.price = qobject_cast<QDoubleSpinBox*>(w);
        else if (key == "OptionWarnPrice")
            in.option = qobject_cast<QSpinBox*>(w);
        else if (key == "WarnCount")
            in.quantity = qobject_cast<QSpinBox*>(w);
        else if (key == "FutureNeedCheck")
            in.priceCheck = qobject_cast<QCheckBox*>(w);
        else if (key == "OptionNeedCheck")
            in.optionCheck = qobject_cast<QCheckBox*>(w);
        else if (key == "CountNeedCheck")
            in.quantityCheck = qobject_cast<QCheckBox*>(w);
    }
    return in;
}

// The limits are passed as text, not numbers, because the record stores them so; that lets a case
// hold "abc". The flags follow in the order of the limits: price, option, quantity.
STTradeLimit limitOf(const char* price, const char* option, const char* count, bool f, bool o, bool c)
{
    STTradeLimit limit;
    limit.WarnPrice = QString::fromLatin1(price);
    limit.OptionWarnPrice = QString::fromLatin1(option);
    limit.WarnCount = QString::fromLatin1(count);
    limit.FutureNeedCheck = f;
    limit.OptionNeedCheck = o;
    limit.CountNeedCheck = c;
    return limit;
}

// Restores the default locale on every path out of a test.
struct DefaultLocaleScope
{
    // A default-constructed QLocale copies the current default. As a member it is initialised
    // before the constructor's body runs, so it holds the old locale and not the new one.
    QLocale previous;
    explicit DefaultLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleScope() { QLocale::setDefault(previous); }
};

} // namespace

// The page shows the store's record, clamped into each range, and stages
// nothing while it is built.
TEST_F(TradePages, AlertShowsTheTradeLimitRecordClamped)
{
    struct Case
    {
        STTradeLimit limit;
        const char* price;
        const char* option;
        const char* quantity;
    };
    // The ranges are 0.01 to 99.99 for the price, 2 to 10 for the option and 1 to 1000 for the
    // quantity. A value outside moves to the nearer end, so "5000" shows 1000 and "-4" shows 1,
    // while a text that is no number shows the lowest value.
    const Case cases[] = {
        {limitOf("1", "3", "1000", false, false, false), "1.00", "3", "1000"},
        {limitOf("2.5", "7", "250", true, true, true), "2.50", "7", "250"},
        {limitOf("0", "0", "5000", true, false, true), "0.01", "2", "1000"},
        {limitOf("abc", "abc", "abc", false, true, false), "0.01", "2", "1"},
        {limitOf("150", "11", "-4", false, false, true), "99.99", "10", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit.WarnPrice.toStdString() + "/" + c.limit.OptionWarnPrice.toStdString() + "/"
                     + c.limit.WarnCount.toStdString());
        setTradeLimit(c.limit);
        TradeAlertSet page;
        const AlertInputs in = alertInputs(&page);
        ASSERT_TRUE(in.price && in.option && in.quantity && in.priceCheck && in.optionCheck && in.quantityCheck);
        // The displayed text is compared, not the value, so the two decimals count: "2.5" in the
        // record has to show as "2.50".
        EXPECT_EQ(in.price->text(), c.price);
        EXPECT_EQ(in.option->text(), c.option);
        EXPECT_EQ(in.quantity->text(), c.quantity);
        EXPECT_EQ(in.priceCheck->isChecked(), c.limit.FutureNeedCheck);
        EXPECT_EQ(in.optionCheck->isChecked(), c.limit.OptionNeedCheck);
        EXPECT_EQ(in.quantityCheck->isChecked(), c.limit.CountNeedCheck);
        EXPECT_TRUE(staged().isEmpty());
        // Reading the record leaves it as stored.
        EXPECT_TRUE(CLoginDataManager::instance()->getTradeLimit() == c.limit);
    }
}

// The alert spin boxes show an up and a down arrow at their right in both
// themes (the sheet styled their field alone, and the arrows went).
TEST_F(TradePages, AlertSpinBoxesShowTheirStepArrowsInBothThemes)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        const QColor arrow(theme == 0 ? "#C8CAE6" : "#546484");
        TradeAlertSet page;
        page.show();
        // The arrows are judged from a picture of the box, so the window has to be on screen with
        // its style applied first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const AlertInputs in = alertInputs(&page);
        for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(in.price), static_cast<QAbstractSpinBox*>(in.option),
                                      static_cast<QAbstractSpinBox*>(in.quantity)}) {
            SCOPED_TRACE(testui::ThemeFixture::themeName(theme).toStdString() + " " + box->property("key").toString().toStdString());
            const QImage image = box->grab().toImage();
            // Pixels of the arrow colour in the right 18 pixels, upper and
            // lower half.
            int upper = 0;
            // The halves meet at the integer half of the height: in an image 25 pixels high, rows
            // 0 to 11 are upper and rows 12 to 24 lower.
            int lower = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = qMax(0, image.width() - 18); x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // The three channel differences are added up, so the softened edges of an
                    // arrow still count. Against #C8CAE6, which is 200, 202, 230, a pixel of 190,
                    // 195, 220 is 27 away and counts; one of 180, 190, 210 is 52 away and does
                    // not.
                    if (qAbs(c.red() - arrow.red()) + qAbs(c.green() - arrow.green()) + qAbs(c.blue() - arrow.blue()) < 40)
                        (y < image.height() / 2 ? upper : lower) += 1;
                }
            // A few pixels are enough, since the size of the arrow is not what is tested, but a
            // single stray one is not.
            EXPECT_GE(upper, 3) << "no up arrow";
            EXPECT_GE(lower, 3) << "no down arrow";
        }
        testui::grabForReview(&page, "settings", "trade_alert_spin_arrows", theme);
    }
}

// What the spin boxes stage is their text in the C locale, whatever the
// default locale: stepped, typed (each accepted change) and clamped.
TEST_F(TradePages, AlertSpinBoxesStageTheirTextInEveryLocale)
{
    LogCapture log(3);
    // German and French write a decimal comma, so a box that followed the default locale would
    // stage "2,00" where the test expects "2.00".
    for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Set before the page is built, because a widget without a parent takes its locale from
        // the default. The page is declared later and so is destroyed before the old locale
        // returns.
        DefaultLocaleScope scope(locale);
        QFile::remove(BaseConfig::instance()->getTempSystemSetPath());
        setTradeLimit(limitOf("1", "3", "1000", false, false, false));
        TradeAlertSet page;
        page.show();
        const AlertInputs in = alertInputs(&page);

        // A step adds 1 to 1.00, and the box formats the result itself, hence two decimals in the
        // staged text.
        in.price->stepUp();
        EXPECT_EQ(staged().value("TradeLimit/WarnPrice"), "2.00");
        // With the old text selected, the first key replaces it. The staged text is what has been
        // typed so far, so it ends as "2.5" and not as "2.50".
        in.price->selectAll();
        QTest::keyClicks(in.price, "2.5");
        EXPECT_EQ(staged().value("TradeLimit/WarnPrice"), "2.5");
        EXPECT_DOUBLE_EQ(in.price->value(), 2.5);

        in.option->stepUp();
        EXPECT_EQ(staged().value("TradeLimit/OptionWarnPrice"), "4");
        // From 4, the 1 is raised to 2 and the 11 after it is lowered to 10. Each is a real change
        // of the value, which is what makes the box stage it.
        in.option->setValue(1);
        EXPECT_EQ(staged().value("TradeLimit/OptionWarnPrice"), "2");
        in.option->setValue(11);
        EXPECT_EQ(staged().value("TradeLimit/OptionWarnPrice"), "10");

        // The keys pass through 1, 15 and 150, each within the range and staged in turn, so the
        // last accepted text is the one left in the file.
        in.quantity->selectAll();
        QTest::keyClicks(in.quantity, "1500");
        EXPECT_EQ(in.quantity->value(), 150);  // "1500" is above the range: refused
        EXPECT_EQ(staged().value("TradeLimit/WarnCount"), "150");
        in.quantity->setValue(0);
        EXPECT_EQ(staged().value("TradeLimit/WarnCount"), "1");
        // QMap returns its keys sorted, so the expected list is alphabetical and not in the order
        // of the edits. No flag key may appear, since no check box was touched.
        EXPECT_EQ(staged().keys(), (QStringList{"TradeLimit/OptionWarnPrice", "TradeLimit/WarnCount",
                                                "TradeLimit/WarnPrice"}));
    }
    // The capture spans all three locales, and each of them changes the price at least once.
    EXPECT_GE(log.count("[TradeAlertSet] WarnPrice changed", "ui"), 3);
}

// A flag stages its own key as a boolean; the limit beside it stays unstaged.
TEST_F(TradePages, AlertFlagsStageBooleans)
{
    LogCapture log(3);
    setTradeLimit(limitOf("1", "3", "1000", false, true, true));
    TradeAlertSet page;
    const AlertInputs in = alertInputs(&page);
    // The flag starts on, so the click turns it off and "false" is staged. The exact map shows
    // that WarnCount was not written along with it.
    in.quantityCheck->click();
    EXPECT_EQ(staged(), (QMap<QString, QString>{{"TradeLimit/CountNeedCheck", "false"}}));
    // Read from the raw file, because staged() turns values into text and would not show how the
    // flag is written on disk.
    EXPECT_TRUE(stagedBytes().contains("CountNeedCheck=false"));
    in.priceCheck->click();
    in.optionCheck->click();
    // The second click brings the flag back to its stored value, yet the key stays in the file as
    // "true": a change is staged without comparing it with the record.
    in.optionCheck->click();
    EXPECT_EQ(staged(), (QMap<QString, QString>{{"TradeLimit/CountNeedCheck", "false"},
                                                {"TradeLimit/FutureNeedCheck", "true"},
                                                {"TradeLimit/OptionNeedCheck", "true"}}));
    EXPECT_EQ(log.count("[TradeAlertSet] OptionNeedCheck CheckBoxState changed", "ui"), 2);
    // A spin box stays editable while its alert is off.
    EXPECT_TRUE(in.quantity->isEnabled());
}

TEST_F(TradePages, AlertTipsAndPlaceholder)
{
    TradeAlertSet page;
    const AlertInputs in = alertInputs(&page);
    // The line break inside the tip is part of the compared text.
    const QString priceTip = "Show alert msg when order price deviates from \nthe market price more than the set condition";
    EXPECT_EQ(in.priceCheck->toolTip(), priceTip);
    EXPECT_EQ(in.optionCheck->toolTip(), priceTip);
    EXPECT_EQ(in.quantityCheck->toolTip(), "Show alert msg when order quantity is more than \nthe set condition");
    // The option box itself has no placeholder; it sits on the line edit that Qt places inside a
    // spin box. It names the same limits the box clamps to.
    auto* edit = in.option->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placeholderText(), "Between 2 and 10");
    // The check boxes take focus neither by Tab nor by click, so using one leaves the keyboard in
    // the spin box being edited.
    EXPECT_EQ(in.priceCheck->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(in.price->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(page.findChildren<QLabel*>("label").size(), 5);
}
