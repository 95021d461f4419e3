// The account line, the date edit, the common combo box, the remark line and
// the language locale.
#include "AccountLineView.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonLineView.h"
#include "LanguageLocale.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestUi.h"
#include "UiData.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Puts the login record and the settings touched here back as found.
struct SessionAndSettings
{
    // Default member initialisers run in declaration order, so this record must stay declared
    // before hadLogin, whose initialiser fills it through getLoginInfo(). With the order swapped,
    // the call would write into an object not yet constructed.
    STLoginInfo saved;
    bool hadLogin = CSessionInfo::instance()->getLoginInfo(saved);
    // View parameter 4 switches the combo box's hot key forwarding and 10 is the theme that the
    // date edit reads. The destructor writes both back.
    int hotkeys = CLoginDataManager::instance()->getViewParam(4);
    int theme = CLoginDataManager::instance()->getViewParam(10);
    HotkeyCodeMap keys = CLoginDataManager::instance()->getShotcutKey();
    ~SessionAndSettings()
    {
        // Without a login at the start the record is cleared again. Writing the
        // default-constructed one back instead would leave later tests with a login that was not
        // there before.
        if (hadLogin)
            CSessionInfo::instance()->setLoginInfo(saved);
        else
            CSessionInfo::instance()->clearLoginInfo();
        CLoginDataManager::instance()->setViewParam(4, hotkeys);
        CLoginDataManager::instance()->setViewParam(10, theme);
        CLoginDataManager::instance()->setShotcutKey(keys);
    }
    // Replaces the whole login record by a fresh one in which just the dormancy flag is filled in.
    // Other login fields are lost until the destructor runs.
    void setDormant(bool dormant)
    {
        STLoginInfo login;
        login.isDormancy = dormant ? "Y" : "N";
        CSessionInfo::instance()->setLoginInfo(login);
    }
};

// Imitates a pick by the user. setCurrentIndex() alone does not emit activated(), which Qt keeps
// for user interaction, so the helper emits it itself. It does so even when the index is already
// current, as Qt does when the same entry is picked twice.
void activate(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TEST(AccountLineViewTest, ListSelectionSignalsAndMarker)
{
    // Declared outside the loop, so the original login comes back once, after both dormancy
    // rounds.
    SessionAndSettings restore;
    for (bool dormant : {false, true}) {
        SCOPED_TRACE(dormant);
        // The record is in place before the line is built and filled, so whichever of those steps
        // reads the flag sees this round's value.
        restore.setDormant(dormant);
        const QString marker = dormant ? "Inactive" : "";
        AccountLineView line;
        auto* combo = line.findChild<QComboBox*>("comboBoxAccount");
        auto* name = line.findChild<QLabel*>("labelAccountName");
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(name, nullptr);
        for (const char* n : {"labelAccount", "btnLockAccount"})
            EXPECT_NE(line.findChild<QWidget*>(n), nullptr) << n;
        // Attached before the list is filled, so a signal sent by setAccountList() itself would be
        // counted and fail the zero check below.
        QSignalSpy changes(&line, &AccountLineView::accountChangeSignal);
        // The true adds an "All" entry at index 0, so two accounts give three entries and "A" sits
        // at index 1. The first real account is preselected, not "All".
        line.setAccountList({"A", "B"}, true);
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), "All");
        EXPECT_EQ(line.getAccount(), "A");
        EXPECT_EQ(name->text(), marker);
        EXPECT_EQ(changes.count(), 0);

        activate(combo, 1);  // already current
        EXPECT_EQ(changes.count(), 0);
        activate(combo, 0);
        ASSERT_EQ(changes.count(), 1);
        // takeFirst() also empties the spy. From here to the end of the round its count must stay
        // at 0, which covers the selections made from code.
        EXPECT_EQ(changes.takeFirst().first().toString(), "All");
        EXPECT_EQ(name->text(), marker);

        // Programmatic selection: refused cases change nothing.
        EXPECT_FALSE(line.setAccount("All"));  // the current one
        // "C" is not in the list, and the lower-case "b" on the next line shows that the match is
        // case-sensitive.
        EXPECT_FALSE(line.setAccount("C"));
        EXPECT_FALSE(line.setAccount("b"));
        // "B" is in the list and is not the current account, so the refusal that follows can come
        // from the lock alone.
        line.setLockStatus(true);
        EXPECT_TRUE(line.isLocked());
        EXPECT_FALSE(line.setAccount("B"));
        line.setLockStatus(false);
        EXPECT_EQ(line.getAccount(), "All");
        // The same call that was refused under the lock now succeeds. It emits no
        // accountChangeSignal, since the spy is still empty afterwards.
        EXPECT_TRUE(line.setAccount("B"));
        EXPECT_EQ(line.getAccount(), "B");
        EXPECT_EQ(name->text(), marker);
        // Index 2 is "B", because "All" takes index 0. A pick by the user is announced only if it
        // differs from the account already set, even when that one was set from code.
        activate(combo, 2);  // the same account again by the user
        EXPECT_EQ(changes.count(), 0);

        // sendEvent() delivers at once, so the texts can be read straight after it. No translator
        // is installed, so setting the texts anew must give the same "All" entry and must not drop
        // the marker.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&line, &change);
        EXPECT_EQ(combo->itemText(0), "All");
        EXPECT_EQ(name->text(), marker);
    }
}

TEST(AccountLineViewTest, LockButtonAndWheel)
{
    AccountLineView line;
    line.setAccountList({"A", "B"}, false);
    auto* button = line.findChild<QPushButton*>("btnLockAccount");
    auto* combo = line.findChild<QComboBox*>("comboBoxAccount");
    QSignalSpy locks(&line, &AccountLineView::lockStatusChangedSignal);
    // The property mirrors the lock state and has to follow it in both directions. toString()
    // gives "true" or "false" whether the value is held as a bool or as text.
    EXPECT_EQ(button->property("SelectedWidget").toString(), "false");
    button->click();
    EXPECT_TRUE(line.isLocked());
    EXPECT_EQ(button->property("SelectedWidget").toString(), "true");
    button->click();
    EXPECT_FALSE(line.isLocked());
    EXPECT_EQ(button->property("SelectedWidget").toString(), "false");
    ASSERT_EQ(locks.count(), 2);
    // The signal carries the new state: the first click locks and sends true, the second unlocks
    // and sends false.
    EXPECT_TRUE(locks.at(0).first().toBool());
    EXPECT_FALSE(locks.at(1).first().toBool());
    // Locking from code changes the state silently, so the count stays at the two clicks.
    line.setLockStatus(true);
    EXPECT_EQ(locks.count(), 2);
    // Unlocked again before the wheel is tried, so that an index that stays put cannot be put down
    // to the lock.
    line.setLockStatus(false);

    // The wheel never changes a combo, in the line or alone.
    CCommonComboBox alone;
    alone.addItems({"x", "y", "z"});
    // The cast gives both elements the type QComboBox*, since a braced list in a range-for must
    // deduce one single element type.
    for (QComboBox* c : {combo, static_cast<QComboBox*>(&alone)}) {
        c->setCurrentIndex(0);
        // An angle delta of -120 is one notch downwards, which moves a plain QComboBox from entry
        // 0 to entry 1. Starting at 0 matters: an upward notch would have nowhere to go and prove
        // nothing.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(c, &wheel);
        EXPECT_EQ(c->currentIndex(), 0);
    }
}

// The list drops below its box whatever item is current (the style would
// lay it over the box, reaching up over the fields above), shortened to the
// screen's room; only when not three rows fit below it opens above.
TEST(CCommonComboBoxTest, TheListDropsBelowTheBoxAndAboveOnlyWithoutRoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char* name;
        int boxTop;  // from the screen's top
        bool below;
    };
    // In the last case the 28 pixel box starts 58 pixels above the bottom edge. On a screen 800
    // high it covers 742 to 769 and leaves 30 pixels below, too little for three rows.
    const Case cases[] = {
        {"at the top", 40, true},
        {"in the middle", screen.height() / 2, true},
        {"a row above the bottom", screen.height() - 28 - 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // The combo fills this window from its top left corner, so boxTop is the top of the combo
        // as well.
        window.setGeometry(screen.x() + 20, screen.y() + c.boxTop, 200, 28);
        auto* combo = new CCommonComboBox(&window);
        combo->setGeometry(0, 0, 200, 28);
        for (int i = 0; i < 12; ++i)
            combo->addItem(QStringLiteral("Item %1").arg(i));
        // The last of twelve entries is the hardest case. A style that lays the current entry over
        // the box would have to push the list up by eleven rows.
        combo->setCurrentIndex(11);
        window.show();
        // The global positions compared below mean something only once the window is really on the
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        // The list lives in a top-level window of its own, so its geometry is in screen
        // coordinates and can be compared with the mapped box.
        QWidget* list = combo->view()->window();
        ASSERT_TRUE(list->isVisible());
        const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        const QRect r = list->geometry();
        EXPECT_FALSE(r.intersects(box));
        EXPECT_TRUE(screen.contains(r)) << r.y() << "+" << r.height();
        // The list does not overlap the box, so comparing the two tops is enough to tell below
        // from above.
        EXPECT_EQ(r.top() > box.top(), c.below);
        // The current item stays in sight in the shortened list.
        EXPECT_TRUE(combo->view()->viewport()->rect().intersects(
            combo->view()->visualRect(combo->model()->index(11, 0))));
        combo->hidePopup();
    }
}

TEST(CCommonComboBoxTest, HotKeysGoToTheApplication)
{
    SessionAndSettings restore;
    // F5 maps to hot key 1 (allowed); F6 to 4 (forbidden without right 22).
    CLoginDataManager::instance()->setShotcutKey({{Qt::Key_F5, 1}, {Qt::Key_F6, 4}});
    // Whether hot key 4 is allowed depends on the rights in force, so the expectation is worked
    // out at run time and holds either way.
    const bool forbidden4 = BaseConfig::isHotkeyForbidden(4);
    struct Case
    {
        int setting;
        Qt::Key key;
        bool toApplication;
    };
    // F5 is tried with forwarding off and on, F6 covers a mapped key that may be forbidden, and F7
    // has no mapping at all. Only a key that is mapped, allowed and switched on goes to the
    // application.
    const QList<Case> cases = {{0, Qt::Key_F5, false}, {1, Qt::Key_F5, true},
                               {1, Qt::Key_F6, !forbidden4}, {1, Qt::Key_F7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.setting).arg(int(c.key)).toStdString());
        CLoginDataManager::instance()->setViewParam(4, c.setting);
        CCommonComboBox combo;
        combo.addItems({"x", "y"});
        // The combo reports hot keys through the UiData singleton, not through a signal of its
        // own. A new spy in each round starts the count at 0.
        QSignalSpy hotkeys(UiData::instance(), &UiData::hotkeyTriggerSignal);
        QTest::keyClick(&combo, c.key);
        EXPECT_EQ(hotkeys.count(), c.toApplication ? 1 : 0);
        // A key that is not a hot key still works the combo.
        if (!c.toApplication) {
            // Filling an empty combo selects entry 0, so one Down must reach entry 1. It would
            // stay at 0 if the filter swallowed ordinary keys too.
            QTest::keyClick(&combo, Qt::Key_Down);
            EXPECT_EQ(combo.currentIndex(), 1);
        }
    }
    // StrongFocus takes the focus by Tab and by click but, unlike WheelFocus, not by the wheel.
    EXPECT_EQ(CCommonComboBox().focusPolicy(), Qt::StrongFocus);
}

TEST(CCommonDateEditTest, TextTypedDatesAndWeekendColours)
{
    SessionAndSettings restore;
    struct Case
    {
        int theme;
        QColor weekend;  // invalid: the calendar's own
    };
    const QList<Case> cases = {{0, QColor(35, 37, 64)}, {3, QColor(84, 100, 132)}, {1, QColor()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // Set before the edit is built, so the calendar's colours already follow this round's
        // theme.
        CLoginDataManager::instance()->setViewParam(10, c.theme);
        CCommonDateEdit edit;
        auto* dateEdit = qobject_cast<KyDateEdit*>(edit.getDateEdit());
        ASSERT_NE(dateEdit, nullptr);
        QCalendarWidget* calendar = dateEdit->calendarWidget();
        const QColor sunday = calendar->weekdayTextFormat(Qt::Sunday).foreground().color();
        if (c.weekend.isValid()) {
            EXPECT_EQ(sunday, c.weekend);
            EXPECT_EQ(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), c.weekend);
        } else {
            // The calendar's own weekend colour depends on the platform, so it is enough that
            // neither themed colour was applied.
            EXPECT_NE(sunday, QColor(35, 37, 64));
            EXPECT_NE(sunday, QColor(84, 100, 132));
        }
        EXPECT_EQ(calendar->horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);
        EXPECT_EQ(edit.findChild<QLabel*>("label")->text(), "ExpiryDate");
    }
    CCommonDateEdit edit;
    auto* dateEdit = qobject_cast<KyDateEdit*>(edit.getDateEdit());
    QSignalSpy changed(&edit, &CCommonDateEdit::dateTimeChanged);
    edit.setDate(QDate(2024, 1, 5));
    EXPECT_EQ(dateEdit->text(), "2024-01-05");
    EXPECT_EQ(changed.count(), 1);
    // A typed date parses under the display format.
    edit.setDate(QDate(2020, 2, 2));
    auto* line = dateEdit->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText("2024-12-31");
    // setText() only replaces the characters. interpretText() makes the editor parse them now,
    // without waiting for Enter or a loss of focus.
    dateEdit->interpretText();
    EXPECT_EQ(edit.getDate(), QDate(2024, 12, 31));
    EXPECT_EQ(dateEdit->text(), "2024-12-31");
}

TEST(CommonLineViewTest, RefusesChineseAndTheFiftiethCharacter)
{
    CommonLineView view;
    auto* edit = view.findChild<QLineEdit*>("lineEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(view.findChild<QLabel*>("labelName")->text(), "Remark");
    QTest::keyClicks(edit, "ab");
    // insert() runs the validator on the resulting text just as typing does, and it can deliver a
    // character that simulated key clicks cannot.
    edit->insert(QStringLiteral("中"));
    QTest::keyClicks(edit, "c");
    EXPECT_EQ(view.getText(), "abc");
    // validate() takes its text and position by non-const reference, so both need named variables.
    // The result must be Invalid, because a line edit lets Intermediate text in.
    QString chinese = QStringLiteral("x中");
    int pos = 0;
    EXPECT_EQ(edit->validator()->validate(chinese, pos), QValidator::Invalid);
    edit->clear();
    QTest::keyClicks(edit, QString(50, QLatin1Char('x')));
    EXPECT_EQ(view.getText().size(), 49);
    EXPECT_TRUE(view.setLabelText("Note"));
    EXPECT_TRUE(view.setSpacerWidth(40));
    EXPECT_TRUE(view.setLineEditEnabled(false));
    EXPECT_FALSE(edit->isEnabled());
}

TEST(LanguageLocaleTest, OfEachSetting)
{
    struct Case
    {
        int language;
        QLocale::Language lang;
        QLocale::Territory territory;
    };
    // Setting 7 is none of the listed languages and falls back to the same locale as setting 0.
    const QList<Case> cases = {{0, QLocale::Chinese, QLocale::China},
                               {1, QLocale::Chinese, QLocale::HongKong},
                               {2, QLocale::English, QLocale::UnitedStates},
                               {7, QLocale::Chinese, QLocale::China}};
    for (const Case& c : cases) {
        const QLocale locale = getLanguageLocale(c.language);
        EXPECT_EQ(locale.language(), c.lang) << c.language;
        EXPECT_EQ(locale.territory(), c.territory) << c.language;
    }
    // Through the configuration's provider.
    BaseConfig::instance()->setViewParamProvider([](int id) { return id == 3 ? 1 : 0; });
    // The provider answers 1 for parameter 3 and 0 for the rest. Hong Kong therefore shows that
    // parameter 3 was asked for, as any other would give China.
    EXPECT_EQ(getLanguageLocale().territory(), QLocale::HongKong);
    // An empty function takes the lambda out again, so later tests do not read their settings from
    // it.
    BaseConfig::instance()->setViewParamProvider({});
}

TEST(SmallInputGrabs, PerTheme)
{
    // True for a variable that is unset as well as for an empty one. The skip comes before a login
    // or setting is touched.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "review grabs only";
    SessionAndSettings restore;
    restore.setDormant(true);
    for (int theme : testui::reviewThemes()) {
        // Declared before the widgets of the round. Locals are destroyed in reverse order, so the
        // widgets are gone before the theme is taken down.
        testui::ThemeFixture fixture(theme);
        AccountLineView line;
        line.setAccountList({"ACC001", "ACC002"}, true);
        testui::grabForReview(&line, "uikit", "account_line_dormant", theme);
        CommonLineView remark;
        remark.setText("remark text");
        testui::grabForReview(&remark, "uikit", "remark_line", theme);
        CCommonDateEdit date;
        date.setDate(QDate(2024, 1, 5));
        testui::grabForReview(&date, "uikit", "date_edit", theme);
        auto* calendar = qobject_cast<QDateEdit*>(date.getDateEdit())->calendarWidget();
        testui::grabForReview(calendar, "uikit", "date_edit_calendar", theme);
        CCommonComboBox combo;
        combo.addItems({"Day", "GTC", "GTD", "FAK", "FOK"});
        combo.resize(160, 28);
        combo.show();
        combo.showPopup();
        testui::grabForReview(combo.view()->window(), "uikit", "combo_popup", theme);
        combo.hidePopup();
    }
}

} // namespace

// A ticked box shows a tick, not only a filled square, in both themes: the
// middle of the box has the tick's light pixels beside the fill.
TEST(CheckBoxLook, ATickedBoxShowsItsTickInBothThemes)
{
    for (int theme : testui::reviewThemes()) {
        SCOPED_TRACE(theme);
        testui::ThemeFixture sheet(theme);
        // The unticked box is the control: it shows that the blue counted in the ticked one comes
        // from the tick state and not from the sheet in general.
        for (bool ticked : {false, true}) {
            QCheckBox box(QStringLiteral("Enable shortcut keys"));
            box.setChecked(ticked);
            box.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            QStyleOptionButton option;
            option.initFrom(&box);
            const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
            const QImage image = box.grab().toImage();
            int light = 0;
            int blue = 0;
            // Staying two pixels inside the indicator keeps its border out of the counts.
            for (int y = indicator.top() + 2; y <= indicator.bottom() - 2; ++y)
                for (int x = indicator.left() + 2; x <= indicator.right() - 2; ++x) {
                    // The grabbed image can be larger than the widget on a scaled screen. At a
                    // factor of 2, a box 200 wide gives an image 400 wide, and x = 10 is read at
                    // 20.
                    const QColor c = image.pixelColor(x * image.width() / box.width(), y * image.height() / box.height());
                    // Each comparison adds 0 or 1. White has lightness 255 and saturation 0 and
                    // counts as light. A strong blue such as #0078ff has lightness 127 and counts
                    // only as blue.
                    light += c.lightness() > 200 && c.saturation() < 60;
                    blue += c.blue() > 200 && c.red() < 100;
                }
            if (ticked) {
                EXPECT_GT(light, 3) << "no tick in the filled box";
                EXPECT_GT(blue, 3);
            } else {
                // Only the blue is limited here, as the inside of an empty box may itself be
                // light. Up to three stray pixels are tolerated.
                EXPECT_LE(blue, 3) << "an unticked box is filled";
            }
        }
    }
}
