// The reminder and appearance pages, and what every page of this group
// shares: the relay of its OK/Cancel/Apply bar, its sub-pages' lifetime,
// the texts after a language change and the review grabs.
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <memory>

#include "BaseConfig.h"
#include "ConfirmView.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "RemindersSetView.h"
#include "SettingsPagesSupport.h"
#include "StyleSetView.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TradeAlertSet.h"
#include "TradeSetView.h"

using namespace pagestest;

namespace {

// Adds nothing to the shared fixture and only gives these cases a suite name. A case sets the
// stored values with setParam(), builds a page, works its widgets and reads back with staged()
// what the page wrote to the temporary settings file.
class ReminderStylePages : public StagedPagesFixture
{
};

// Deletes the temporary settings file, so that the next staged() shows only what is written from
// then on. The cases loop over several rows in one process, and a key left by one row would break
// the exact map comparison of the next. A missing file is no error, as the result of remove() is
// ignored.
void removeStaged() { QFile::remove(BaseConfig::instance()->getTempSystemSetPath()); }

} // namespace

// Order boxes: 0 off, 1 on, anything else off; connection boxes on for any
// value but 0. A partial state stages nothing on the order boxes and "0" on
// the connection boxes.
TEST_F(ReminderStylePages, EachSoundBoxShowsItsParameterAndStagesItsKey)
{
    struct Row
    {
        // A factory and not a page: the box takes its state from the stored parameter while the
        // page is built, so every stored value needs a page of its own.
        std::function<QWidget*()> make;
        const char* box;
        int viewParam;
        const char* key;
        // Picks the rule for stored values other than 0 and 1. With 5 stored, a connection box
        // (true) is on because 5 is not 0, and an order box (false) is off because 5 is not 1.
        bool onUnlessZero;
        const char* log;
    };
    auto order = [] { return new OrderSoundSetView; };
    auto system = [] { return new SystemSoundSetView; };
    const Row rows[] = {
        {order, "OrderSubmit", 26, "Reminders/OrderSubmit", false, "[OrderSoundSetView] OrderSubEnableChange clicked"},
        {order, "OrderFill", 27, "Reminders/OrderFill", false, "[OrderSoundSetView] rderFillEnableChange clicked"},
        {order, "OrderError", 28, "Reminders/OrderError", false, "[OrderSoundSetView] OrderErrorEnableChange clicked"},
        {system, "m_tradeServerCheckBox", 29, "Reminders/TradeServer", true, "[SymtemSoundSetView] Trade Server clicked"},
        {system, "m_quotServerCheckBox", 30, "Reminders/QuotServer", true, "[SymtemSoundSetView] Quote Server clicked"},
    };
    // One capture serves all rows. That works because each row looks for a log text of its own, so
    // the lines of earlier rows don't enter its count.
    LogCapture log(3);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        removeStaged();
        for (int stored : {0, 1, 5}) {
            setParam(row.viewParam, stored);
            std::unique_ptr<QWidget> page(row.make());
            auto* box = named<QCheckBox>(page.get(), QString::fromLatin1(row.box));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), row.onUnlessZero ? stored != 0 : stored == 1) << stored;
            EXPECT_TRUE(staged().isEmpty()) << stored;
        }
        // Starts from a checked box, so the first click stages "0" and the second "1". Both go to
        // the same key, which is why the map holds one entry each time.
        setParam(row.viewParam, 1);
        std::unique_ptr<QWidget> page(row.make());
        auto* box = named<QCheckBox>(page.get(), QString::fromLatin1(row.box));
        box->click();
        EXPECT_EQ(staged(), (QMap<QString, QString>{{row.key, "0"}}));
        box->click();
        EXPECT_EQ(staged(), (QMap<QString, QString>{{row.key, "1"}}));
        // The file still holds "1" from the second click. An order box writes nothing for the
        // partial state, so that "1" stays; a connection box replaces it with "0".
        box->setCheckState(Qt::PartiallyChecked);
        EXPECT_EQ(staged(), (QMap<QString, QString>{{row.key, row.onUnlessZero ? "0" : "1"}}));
        // Two clicks and the partial state make three lines. The count also covers the four pages
        // built in this row, so showing a stored value logs nothing.
        EXPECT_EQ(log.count(QString::fromLatin1(row.log), "ui"), 3);
        // The edits went to the temporary file alone. A connection row shows it best: its file
        // ends at "0" while the stored parameter is still 1.
        EXPECT_EQ(CLoginDataManager::instance()->getViewParam(row.viewParam), 1);
    }
}

// The message-bus box and the margin button are never shown, so their keys
// are never written, whatever the user does on the page.
TEST_F(ReminderStylePages, HiddenControlsNeverShowNorWrite)
{
    setParam(31, 0);
    RemindersSetView view;
    // The page has to be shown before the checks below, since isVisible() is false for every child
    // of a window that is not shown and the hidden controls would pass without being hidden.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* margin = named<QPushButton>(&view, "btMargin");
    ASSERT_NE(margin, nullptr);
    EXPECT_FALSE(margin->isVisible());
    // Opens the system sub-page before the message-bus box is checked, because a box on a closed
    // sub-page is invisible in any case.
    buttonByText(&view, "System Reminder")->click();
    auto* bus = named<QCheckBox>(&view, "m_messageBusCheckBox");
    ASSERT_NE(bus, nullptr);
    EXPECT_FALSE(bus->isVisible());
    EXPECT_FALSE(bus->isChecked());
    // findChildren() also returns the boxes of the closed sub-page. The visibility test keeps the
    // clicks to what a user could reach, so each sub-page is opened and clicked through in turn.
    for (QCheckBox* box : view.findChildren<QCheckBox*>()) {
        if (box->isVisible())
            box->click();
    }
    buttonByText(&view, "Order Reminder")->click();
    for (QCheckBox* box : view.findChildren<QCheckBox*>()) {
        if (box->isVisible())
            box->click();
    }
    // The keys of a QMap come out in ascending order, so the list is alphabetical although the
    // system boxes were clicked before the order boxes. "Reminders/MessageBus" must not be among
    // them.
    const QStringList keys = staged().keys();
    EXPECT_EQ(keys, (QStringList{"Reminders/OrderError", "Reminders/OrderFill", "Reminders/OrderSubmit",
                                 "Reminders/QuotServer", "Reminders/TradeServer"}));
}

// A change of theme stages the old button's code, then the new one's (both
// toggles run their slot); the already checked button stages nothing.
TEST_F(ReminderStylePages, SkinChoiceWritesOnBothToggles)
{
    struct Case
    {
        int stored;
        const char* click;
        QStringList logs;  // in order
        const char* written;  // nullptr: nothing staged
    };
    const QString dark = "[SkinSetView] DarkThems button clicked";
    const QString darkBlue = "[SkinSetView] DarkBluSThems button clicked";
    const QString lightBlue = "[SkinSetView] LightBlue button clicked";
    const QString white = "[SkinSetView] WhiteThems button clicked";
    // With 0 stored, a click on White first unchecks Dark, which stages "0", and then checks
    // White, which stages "3" under the same key, so only "3" is left. With 7 stored no button is
    // checked, nothing is unchecked, and White alone logs.
    const Case cases[] = {
        {0, "White", {dark, white}, "3"},
        {3, "Dark", {white, dark}, "0"},
        {1, "Dark", {darkBlue, dark}, "0"},   // a stored blue theme checks a hidden button
        {2, "White", {lightBlue, white}, "3"},
        {7, "White", {white}, "3"},
        {0, "Dark", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.click);
        removeStaged();
        setParam(10, c.stored);
        LogCapture log(3);
        SkinSetView page;
        page.show();
        auto* darkBlueButton = named<QRadioButton>(&page, "radioBtDarkBlu");
        auto* lightBlueButton = named<QRadioButton>(&page, "radioBtLightBlue");
        ASSERT_TRUE(darkBlueButton && lightBlueButton);
        EXPECT_FALSE(darkBlueButton->isVisible());
        EXPECT_FALSE(lightBlueButton->isVisible());
        // Counts the hidden blue buttons too: a stored 1 or 2 checks one of them, so the visible
        // buttons are then both off. A value outside 0 to 3, such as 7, leaves the whole group
        // unchecked.
        int checked = 0;
        for (QRadioButton* b : page.findChildren<QRadioButton*>())
            checked += b->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, c.stored >= 0 && c.stored <= 3 ? 1 : 0);
        EXPECT_TRUE(staged().isEmpty());

        buttonByText(&page, c.click)->click();
        if (c.written)
            EXPECT_EQ(staged(), (QMap<QString, QString>{{"Skin/ThemsType", c.written}}));
        else
            EXPECT_TRUE(staged().isEmpty());
        // Each expected line is searched for from just behind the start of the one before, so the
        // same lines in the wrong order fail.
        const QString text = log.text("ui");
        int from = 0;
        for (const QString& line : c.logs) {
            const int at = text.indexOf(line, from);
            EXPECT_GE(at, 0) << line.toStdString();
            from = at + 1;
        }
        // The search above would not notice additional lines. This total does, and since the
        // capture began before the page was built it also shows that building the page logs none
        // of the four texts.
        int lines = 0;
        for (const QString& line : {dark, darkBlue, lightBlue, white})
            lines += log.count(line, "ui");
        EXPECT_EQ(lines, c.logs.size());
    }
}

// The colour page connects before it shows the stored scheme: building it
// stages that scheme (the window empties the file after building its pages).
TEST_F(ReminderStylePages, ColourChoiceIsStagedWhileBuilt)
{
    struct Case
    {
        int stored;
        const char* checked;  // nullptr: none
        const char* builtWrites;
        const char* click;
        const char* written;
    };
    // A stored 4 belongs to neither scheme, so no button gets checked, no toggle runs and nothing
    // is staged while the page is built. The first click then stages as usual.
    const Case cases[] = {
        {1, "Green Up/Red Down", "1", "Red Up/Green Down", "0"},
        {0, "Red Up/Green Down", "0", "Green Up/Red Down", "1"},
        {4, nullptr, nullptr, "Red Up/Green Down", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        removeStaged();
        setParam(11, c.stored);
        ColcorSetView page;
        for (QRadioButton* b : page.findChildren<QRadioButton*>())
            EXPECT_EQ(b->isChecked(), c.checked && b->text() == c.checked) << b->text().toStdString();
        if (c.builtWrites)
            EXPECT_EQ(staged(), (QMap<QString, QString>{{"QuoteColor/UpOrDownColor", c.builtWrites}}));
        else
            EXPECT_TRUE(staged().isEmpty());
        // Drops what the construction wrote. Without this the check after the click could not tell
        // a value staged by the click from one that was already there.
        removeStaged();
        buttonByText(&page, c.click)->click();
        EXPECT_EQ(staged(), (QMap<QString, QString>{{"QuoteColor/UpOrDownColor", c.written}}));
    }
}

// Walks through the buttons of the appearance and warnings pages and checks after each click which
// sub-page shows, which button is marked and what was logged. The warnings page has two bars, and
// its outer "Sound" button leaves the inner choice alone: after "System Reminder" it still shows
// SystemSoundSetView.
TEST_F(ReminderStylePages, BarsSwitchPagesAndMarkTheirButtons)
{
    struct Step
    {
        const char* button;
        const char* page;
        const char* log;
    };
    struct Case
    {
        const char* name;
        std::function<QWidget*()> make;
        QStringList pages;
        const char* first;
        QList<Step> steps;
        int marked;  // buttons marked at the end: one per bar
    };
    const Case cases[] = {
        {"appearance",
         [] { return new StyleSetView; },
         {"SkinSetView", "ColcorSetView"},
         "SkinSetView",
         {{"Color Display", "ColcorSetView", "[StyleSetView] ColorSet button clicked"},
          {"Color Display", "ColcorSetView", "[StyleSetView] ColorSet button clicked"},
          {"Skin Settings", "SkinSetView", "[StyleSetView] Skin button clicked"}},
         1},
        {"warnings",
         [] { return new RemindersSetView; },
         {"OrderSoundSetView", "SystemSoundSetView"},
         "OrderSoundSetView",
         {{"Sound", "OrderSoundSetView", "[RemindersSetView] Sound button clicked"},
          {"System Reminder", "SystemSoundSetView", "[SoundSetBarView] SystemReminder button clicked"},
          {"Sound", "SystemSoundSetView", "[RemindersSetView] Sound button clicked"},
          {"Order Reminder", "OrderSoundSetView", "[SoundSetBarView] OrderReminder button clicked"}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(3);
        std::unique_ptr<QWidget> view(c.make());
        view->show();
        // Names the visible sub-page by its class. With no page visible it gives an empty string,
        // so the comparison fails with a readable message and no null pointer is used.
        auto shown = [&] {
            QWidget* page = visiblePage(view.get(), c.pages);
            return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
        };
        EXPECT_EQ(shown(), c.first);
        // Expected number of lines for each log text, counted up as the steps run. "Color Display"
        // is clicked twice in a row and must log twice, so a click on the button already selected
        // still runs its slot.
        QMap<QString, int> logs;
        for (const Step& step : c.steps) {
            QAbstractButton* button = buttonByText(view.get(), step.button);
            ASSERT_NE(button, nullptr) << step.button;
            button->click();
            ++logs[step.log];
            EXPECT_EQ(shown(), step.page) << step.button;
            // Comparing as text accepts the mark whether the property holds a bool or a string,
            // since a true QVariant converts to "true".
            EXPECT_EQ(button->property("SelectedWidget").toString(), "true") << step.button;
        }
        for (auto it = logs.cbegin(); it != logs.cend(); ++it)
            EXPECT_EQ(log.count(it.key(), "ui"), it.value()) << it.key().toStdString();
        // Exactly one button of each bar carries the mark.
        int marked = 0;
        for (QAbstractButton* b : view->findChildren<QAbstractButton*>())
            marked += b->property("SelectedWidget").toString() == "true" ? 1 : 0;
        EXPECT_EQ(marked, c.marked);
    }
}

// ---------------------------------------------------------------- all four pages

namespace {

struct TopPage
{
    const char* name;
    std::function<QWidget*()> make;
    QStringList barButtons;  // clicked in turn: every sub-page once
};

// Holds factories, so no widget exists until make() is called. For the warnings and appearance
// pages the button of the sub-page shown at the start comes last, which makes the first click a
// real switch.
QList<TopPage> topPages()
{
    return {
        {"trade",
         [] { return new TradeSetView; },
         {"One click order", "Order Settings", "Transaction Alert", "Default Fill", "Confirmations"}},
        {"warnings", [] { return new RemindersSetView; }, {"System Reminder", "Order Reminder"}},
        {"appearance", [] { return new StyleSetView; }, {"Color Display", "Skin Settings"}},
    };
}

} // namespace

// Every page bar's buttons end at the one relay bar, which the window
// listens to; the page bar's Reset is hidden.
TEST_F(ReminderStylePages, PageBarsRelayToTheSharedBar)
{
    // The relay is one object for the whole process, while each page has a bar of its own. The
    // spies therefore listen to the relay and the clicks go to the page's bar.
    ConfirmView* relay = ConfirmView::instance();
    for (const TopPage& top : topPages()) {
        SCOPED_TRACE(top.name);
        std::unique_ptr<QWidget> page(top.make());
        page->show();
        const QList<ConfirmView*> bars = page->findChildren<ConfirmView*>();
        ASSERT_EQ(bars.size(), 1);
        ConfirmView* bar = bars.first();
        EXPECT_FALSE(bar->resetButton()->isVisible());
        // New spies for each page start at zero, so the counts below belong to this page's clicks
        // alone.
        QSignalSpy ok(relay, &ConfirmView::btOkClickedSignal);
        QSignalSpy cancel(relay, &ConfirmView::btCancellClickedSignal);
        QSignalSpy apply(relay, &ConfirmView::btApplyClickedSignal);
        QSignalSpy reset(relay, &ConfirmView::btResetClickedSignal);
        bar->okButton()->click();
        bar->applyButton()->click();
        bar->applyButton()->click();
        bar->cancelButton()->click();
        // click() works on a hidden button as long as it is enabled, so the relay of Reset can be
        // checked although no user can reach the button here.
        bar->resetButton()->click();
        EXPECT_EQ(ok.count(), 1);
        EXPECT_EQ(apply.count(), 2);
        EXPECT_EQ(cancel.count(), 1);
        EXPECT_EQ(reset.count(), 1);
        // The page is still there after OK and Cancel: its bar only passes the click on, and
        // closing is left to whoever listens to the relay.
        EXPECT_TRUE(page->isVisible());
    }
}

// Sub-pages made without a parent die with their page, whether they were
// ever shown or not.
TEST_F(ReminderStylePages, SubPagesGoWithTheirPage)
{
    for (const TopPage& top : topPages()) {
        // Opens none, one and then all of the sub-pages, for the trade page 0, 1 and 5. Sub-pages
        // that were never shown have to go just as those that were.
        for (int shownPages : {0, 1, int(top.barButtons.size())}) {
            SCOPED_TRACE(std::string(top.name) + " " + std::to_string(shownPages));
            // Counts every widget of the application, so a sub-page without a parent is noticed as
            // well. The page dies at the end of the inner scope, and no event loop runs before the
            // second count, so a widget left to deleteLater() would still be counted and fail the
            // case.
            const int before = QApplication::allWidgets().size();
            {
                std::unique_ptr<QWidget> page(top.make());
                page->show();
                for (int i = 0; i < shownPages; ++i)
                    buttonByText(page.get(), top.barButtons.at(i))->click();
                EXPECT_GT(QApplication::allWidgets().size(), before);
            }
            EXPECT_EQ(QApplication::allWidgets().size(), before);
        }
    }
}

// Under a translator every text of the pages follows; object names and the
// marks stay.
TEST_F(ReminderStylePages, TextsFollowTheLanguage)
{
    TradeSetView trade;
    RemindersSetView warnings;
    StyleSetView appearance;
    TradeAlertSet alert;
    for (QWidget* w : {static_cast<QWidget*>(&trade), static_cast<QWidget*>(&warnings),
                       static_cast<QWidget*>(&appearance)})
        w->show();
    buttonByText(&warnings, "System Reminder")->click();
    // The captions join their words with non-breaking spaces, and the comparison is exact. In the
    // first caption the one plain space is the one inside "order placed".
    const QString nbsp = QString(QChar(0x00A0));
    buttonByText(&trade, "Order Settings")->click();
    auto* input = named<QCheckBox>(&trade, "tradeInputClear");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->text(), "Auto" + nbsp + "clear" + nbsp + "order" + nbsp + "containt" + nbsp + "after" + nbsp
                                 + "order placed");
    auto* tradeServer = named<QCheckBox>(&warnings, "m_tradeServerCheckBox");
    EXPECT_EQ(tradeServer->text(), "Trade" + nbsp + "Server" + nbsp + "connect/disconnect" + nbsp + "warning");

    struct Probe
    {
        QWidget* root;
        const char* english;
        const char* context;
    };
    const Probe probes[] = {
        {&trade, "Order Settings", "TradeSetView"},
        {&trade, "General orders", "ConfirmSetBarView"},
        {&warnings, "Sound", "RemindersSetView"},
        {&warnings, "System Reminder", "SoundSetBarView"},
        {&appearance, "Skin Settings", "StyleSetView"},
        {&appearance, "White", "SkinSetView"},
    };
    // The buttons are looked up by their English texts, so this has to happen before the
    // translator is installed. Afterwards the same pointers show the translated texts.
    QList<QAbstractButton*> buttons;
    for (const Probe& p : probes)
        buttons << buttonByText(p.root, p.english);
    const QString selected = buttonByText(&trade, "Order Settings")->property("SelectedWidget").toString();

    QTranslator translator;
    ASSERT_TRUE(translator.load(":/i18n/terminal_zh_CN.qm"));
    QCoreApplication::installTranslator(&translator);
    // Installing a translator gets the language change to the windows as posted events. No event
    // loop runs here, so they are delivered by hand; without this the texts below would still be
    // English.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    for (int i = 0; i < int(std::size(probes)); ++i) {
        ASSERT_NE(buttons.at(i), nullptr) << probes[i].english;
        // The expected text comes from the same translator, so the case needs no Chinese strings.
        // translate() returns its source when there is no entry, which is why the text must also
        // differ from the English.
        const QString chinese = QCoreApplication::translate(probes[i].context, probes[i].english);
        EXPECT_NE(chinese, probes[i].english) << probes[i].english;
        EXPECT_EQ(buttons.at(i)->text(), chinese) << probes[i].english;
    }
    EXPECT_NE(input->text(), "Auto" + nbsp + "clear" + nbsp + "order" + nbsp + "containt" + nbsp + "after" + nbsp
                                 + "order placed");
    EXPECT_NE(tradeServer->text(), "Trade" + nbsp + "Server" + nbsp + "connect/disconnect" + nbsp + "warning");
    const QList<QLabel*> alertLabels = alert.findChildren<QLabel*>("label");
    ASSERT_FALSE(alertLabels.isEmpty());
    EXPECT_EQ(alertLabels.first()->text(), QCoreApplication::translate("TradeAlertSet", "Future Price Alert"));
    EXPECT_EQ(buttons.at(0)->objectName(), "toolbtReminders");
    EXPECT_EQ(buttons.at(0)->property("SelectedWidget").toString(), selected);
    // Removing the translator posts the language change once more, and after its delivery the
    // button must be back at its English source text.
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(buttons.at(0)->text(), "Order Settings");
}

// Takes an image of each sub-page listed below. The two stored values are fixed first, so the
// checked buttons in the images don't depend on what another case has stored.
TEST_F(ReminderStylePages, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    setParam(10, 0);
    setParam(11, 1);
    const QList<QPair<QString, QStringList>> pages = {
        {"trade", {"Confirmations", "One click order", "Order Settings", "Transaction Alert", "Default Fill"}},
        {"warnings", {"Order Reminder", "System Reminder"}},
        {"appearance", {"Skin Settings", "Color Display"}},
    };
    // Every sub-page in English in each theme, and in simplified Chinese in
    // the dark one (the buttons are found by their English texts first).
    auto grabAll = [&](int theme, const QTranslator* chinese) {
        for (const TopPage& top : topPages()) {
            std::unique_ptr<QWidget> page(top.make());
            page->resize(573, 375);
            page->show();
            for (const auto& p : pages) {
                if (p.first != top.name)
                    continue;
                // Collected before the translator goes in, as the lookup needs the English texts.
                // The same order is needed in every round, because each round builds new pages.
                QList<QAbstractButton*> buttons;
                for (const QString& button : p.second)
                    buttons << buttonByText(page.get(), button);
                if (chinese) {
                    QCoreApplication::installTranslator(const_cast<QTranslator*>(chinese));
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
                }
                for (int i = 0; i < buttons.size(); ++i) {
                    ASSERT_NE(buttons.at(i), nullptr) << p.second.at(i).toStdString();
                    buttons.at(i)->click();
                    // The image name is made from the English button text: "trade" and "One click
                    // order" give "trade_one_click_order", with "_zh_CN" added for the Chinese
                    // round.
                    QString name = QStringLiteral("%1_%2").arg(p.first, p.second.at(i).toLower());
                    name.replace(QLatin1Char(' '), QLatin1Char('_'));
                    if (chinese)
                        name += QStringLiteral("_zh_CN");
                    testui::grabForReview(page.get(), "settings", name, theme);
                }
                if (chinese) {
                    QCoreApplication::removeTranslator(const_cast<QTranslator*>(chinese));
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
                }
            }
        }
    };
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        grabAll(theme, nullptr);
    }
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(":/i18n/terminal_zh_CN.qm"));
    testui::UiThemeScope scope(0);
    grabAll(0, &chinese);
}
