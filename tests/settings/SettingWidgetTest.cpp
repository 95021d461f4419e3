// The settings window over the real store, login bridge and notifier against
// the sandbox customer centre and gateway: what OK and Apply do with every
// staged key (stored value, "UserInfo.cfg" line, signal, and the one upload
// of the client configuration when a counted key changed), Cancel, Reset,
// reopening, the font restart, the live language and theme, the password
// change's place in the commit, and the page switch.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>

#include <gtest/gtest.h>

#include "AppContext.h"
#include "BaseConfig.h"
#include "BasicSetView.h"
#include "CentreRig.h"
#include "CheckBox.h"
#include "ConfirmView.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "HotKeysSetView.h"
#include "LogCapture.h"
#include "SecuirtySetView.h"
#include "SessionInfo.h"
#include "IconCheck.h"
#include "SettingWidget.h"
#include "SettingsRoadTest.h"
#include "TempSystemSet.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "ThreadStateRegistry.h"
#include "TitleBars.h"
#include "TradeAlertSet.h"
#include "TradeSetView.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"

namespace {

// Stands in for the main window: the font restart closes it.
class MainWindowStandIn : public QWidget
{
public:
    // Runs at the start of the close event, before QWidget handles it. The font case uses it to
    // put the moment of closing into the list of recorded events; when it is empty the window just
    // closes.
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (onClose)
            onClose();
        QWidget::closeEvent(event);
    }
};

// Looks for the button inside the page's own bar, so a button of the same name elsewhere on the
// page is not taken. Returns null when the page has no bar or the bar no such button, which
// click() checks.
QPushButton* barButton(QWidget* page, const char* name)
{
    auto* bar = page->findChild<ConfirmView*>();
    return bar ? bar->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

// Runs a settings window on a store, login bridge and notifier that belong to the test. A case
// writes values straight to the temporary settings file, clicks a button of the bar and compares
// the store, the recorded events and what the sandbox received.
struct SettingWindowTest : SettingsRoadTest
{
    // Held by pointer so that TearDown() can end the theme at a chosen point, after the windows
    // and the road are gone.
    std::unique_ptr<testui::UiThemeScope> theme;
    QFont previousFont;
    QStringList events;  // store and UiData signals, in order
    QList<QJsonObject> uploads;

    // Theme and language are set before the road starts, so everything after that is built under
    // theme 0 and in English, by whose texts the cases check the pages.
    void SetUp() override
    {
        UserFolderTest::SetUp();
        previousFont = QApplication::font();
        theme = std::make_unique<testui::UiThemeScope>(0);
        UiData::instance()->setLanguage(2);
        startRoad();
        // A failed ASSERT inside startRoad() leaves only that function. Without this check the
        // lines below would go on with a rig or store that may not exist.
        if (HasFatalFailure())
            return;

        // The sandbox and the login data get the same client and session id, so an upload made
        // under this login belongs to a session the sandbox knows.
        rig->ccs.addSession(kClient, "S-http");
        STLoginInfo info;
        info.result = true;
        info.clientId = kClient;
        info.sessionId = "S-http";
        info.entitlement = "CORPRO.PREMIUM";
        CSessionInfo::instance()->setLoginInfo(info);
        store->setLoginInfo(info);
        store->setCcsRetCode(0);

        // Connected after the login data is in place, so signals caused by the set-up itself don't
        // end up in the list. All the recorders append to one list, which is how a case can check
        // the order between the store's signals and those of UiData.
        CLoginDataManager* s = store.get();
        QObject::connect(s, &CLoginDataManager::updateLanguageSignal, &context,
                         [this](int v) { events << QStringLiteral("language:%1").arg(v); });
        QObject::connect(s, &CLoginDataManager::screemLockMinuteSetChangeSignal, &context,
                         [this](int v) { events << QStringLiteral("lock:%1").arg(v); });
        QObject::connect(s, &CLoginDataManager::updateCustomerConfSignal, &context, [this](QJsonObject doc) {
            uploads << doc;
            events << QStringLiteral("upload");
        });
        UiData* ui = UiData::instance();
        QObject::connect(ui, &UiData::defaultFillChangeSignal, &context,
                         [this](BaseConfig::DefaultFill v) { events << QStringLiteral("fill:%1").arg(int(v)); });
        QObject::connect(ui, &UiData::quoteColorChangeSignal, &context,
                         [this](BaseConfig::QuoteUpDownColor v) { events << QStringLiteral("colour:%1").arg(int(v)); });
        QObject::connect(ui, &UiData::themeChangedSignal, &context,
                         [this](BaseConfig::ThemesType v) { events << QStringLiteral("theme:%1").arg(int(v)); });
    }

    void TearDown() override
    {
        // Windows that were closed are only marked for deletion, and this deletes them now. What
        // openWindows() still finds was never closed and is deleted directly. Both must happen
        // before stopRoad(), because the windows work with the store, login bridge and notifier of
        // the road.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // login is null when the road did not start, and then no case has opened a window.
        if (login)
            for (SettingWidget* w : openWindows())
                delete w;
        stopRoad();
        UiData::instance()->setLanguage(2);
        theme.reset();
        // An accepted font change sets the font of the whole application, so the earlier one is
        // put back for the suites that follow.
        QApplication::setFont(previousFont);
        UserFolderTest::TearDown();
    }

    // Goes through all top-level widgets, hidden ones included, so a window that was closed but
    // not yet deleted is listed too.
    static QList<SettingWidget*> openWindows()
    {
        QList<SettingWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<SettingWidget*>(w))
                out << window;
        return out;
    }

    // The window has no parent and the fixture keeps no pointer to it. It deletes itself after
    // closing; a case that does not close it deletes it or leaves it to TearDown(). The links tie
    // it to the store and the dialog runner of the fixture and not to the process-wide ones.
    SettingWidget* open()
    {
        SettingWidget::Links links;
        links.store = store.get();
        links.login = login.get();
        links.notify = notify.get();
        links.runner = runner;
        auto* window = new SettingWidget(nullptr, links);
        window->show();
        return window;
    }

    // Clicks a bar button of the page now shown.
    static void click(SettingWidget* window, const char* name)
    {
        // The pages have a bar each, so the button depends on which page is on show. A missing
        // button fails the case but leaves only this helper, and the caller goes on.
        QPushButton* button = barButton(window->currentPage(), name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Writes the value as an edit on a page would leave it, without going through a widget. So
    // also keys whose controls are hidden, such as "Reminders/MessageBus", can be committed.
    static void stage(const QString& key, const QVariant& value) { TempSystemSet::setValue(key, value); }

    static QStringList stagedKeys()
    {
        return QSettings(TempSystemSet::path(), QSettings::IniFormat).allKeys();
    }

    // Gives an invalid QVariant when the line is missing. A caller who has to tell a missing line
    // from a stored 0 must ask isValid(), since toInt() is 0 for both.
    QVariant userInfo(const QString& key) const
    {
        return QSettings(userDir + QStringLiteral("/UserInfo.cfg"), QSettings::IniFormat).value(key);
    }

    // Counts all uploads since the sandbox started. A case therefore notes the number before its
    // click and waits for one more.
    size_t serverUploads() const
    {
        return rig->ccs.http().requestCount(sandbox::SandboxCustomerCenter::kOwnDataUpdate);
    }

    // Waits until the sandbox holds the last upload.
    bool serverHoldsLastUpload() const
    {
        // Without a recorded upload it returns false at once and does not wait. Only the
        // "Settings" part is compared with the document the store last announced.
        return !uploads.isEmpty() && testsupport::waitUntil([&] {
                   return rig->ccs.storedConfig(kClient).value(QStringLiteral("Settings"))
                          == uploads.last().value(QStringLiteral("Settings"));
               });
    }
};

} // namespace

TEST_F(SettingWindowTest, ApplyStoresEveryKeyAndUploadsOnceForCountedKeys)
{
    struct Case
    {
        const char* key;
        // Mostly text, as the pages stage it, but the three check fields are bools. Both kinds are
        // compared as text further down, where true becomes "true".
        QVariant staged;
        int viewParam;            // -1: a trade-limit field
        int expected;
        const char* userInfoKey;  // the "UserInfo.cfg" line, if any
        const char* signal;       // the announcement, if any
        // Whether a change of this key alone makes the window upload the client configuration.
        // Rows with false are settings kept on this computer.
        bool counts;
    };
    // The "SreemLockMinute" row with "5", for example, must set parameter 9 to 5, write 5 to the
    // user file and announce "lock:5", without an upload. The "TradeDefaultFill" row must announce
    // "fill:1" and then upload.
    const Case cases[] = {
        {"General/ShortcutsEnable", "1", 4, 1, nullptr, nullptr, true},
        {"General/AutoLoginEnable", "1", 0, 1, "General/AutoLoginEnable", nullptr, false},
        {"General/AutoRunEnable", "1", 2, 1, nullptr, nullptr, true},
        {"General/ShowClosedPosition", "0", 6, 0, nullptr, nullptr, true},
        {"General/DoubleClickPosition", "0", 7, 0, nullptr, nullptr, true},
        {"General/SreemLockMinute", "5", 9, 5, "General/SreemLockMinute", "lock:5", false},
        {"General/SreemLockMinute", "-1", 9, -1, "General/SreemLockMinute", "lock:-1", false},
        {"General/LanguageType", "1", 3, 1, "Language/LanguageType", "language:1", false},
        {"Reminders/OrderSubmit", "0", 26, 0, nullptr, nullptr, true},
        {"Reminders/OrderFill", "0", 27, 0, nullptr, nullptr, true},
        {"Reminders/OrderError", "0", 28, 0, nullptr, nullptr, true},
        {"Reminders/MessageBus", "0", 31, 0, nullptr, nullptr, true},
        {"Reminders/TradeServer", "0", 29, 0, nullptr, nullptr, true},
        {"Reminders/QuotServer", "0", 30, 0, nullptr, nullptr, true},
        {"Trade/OrderConfrim", "0", 12, 0, nullptr, nullptr, true},
        {"Trade/CancelOrderConfrim", "0", 13, 0, nullptr, nullptr, true},
        {"Trade/CancelAllOrderConfrim", "0", 18, 0, nullptr, nullptr, true},
        {"Trade/ActiveOrderConfirm", "0", 14, 0, nullptr, nullptr, true},
        {"Trade/InativeOrderConfirm", "0", 15, 0, nullptr, nullptr, true},
        {"Trade/ActiveAllOrderConfirm", "0", 16, 0, nullptr, nullptr, true},
        {"Trade/InativeAllOrderConfirm", "0", 17, 0, nullptr, nullptr, true},
        {"Trade/ComboTradeOrderConfirm", "0", 19, 0, nullptr, nullptr, true},
        {"Trade/TradeInputClear", "1", 23, 1, nullptr, nullptr, true},
        {"Trade/TradeDefaultFill", "1", 25, 1, nullptr, "fill:1", true},
        {"OneClick/OrderConfrim", "0", 20, 0, nullptr, nullptr, true},
        {"OneClick/CancelOrderConfrim", "0", 21, 0, nullptr, nullptr, true},
        {"OneClick/CancelAllOrderConfrim", "0", 22, 0, nullptr, nullptr, true},
        {"TradeLimit/WarnPrice", "2.5", -1, 0, nullptr, nullptr, true},
        {"TradeLimit/OptionWarnPrice", "4", -1, 0, nullptr, nullptr, true},
        {"TradeLimit/WarnCount", "50", -1, 0, nullptr, nullptr, true},
        {"TradeLimit/FutureNeedCheck", true, -1, 0, nullptr, nullptr, true},
        {"TradeLimit/OptionNeedCheck", true, -1, 0, nullptr, nullptr, true},
        {"TradeLimit/CountNeedCheck", true, -1, 0, nullptr, nullptr, true},
        {"QuoteColor/UpOrDownColor", "1", 11, 1, nullptr, "colour:1", true},
        {"Skin/ThemsType", "3", 10, 3, nullptr, "theme:3", true},
        // An unreadable number is stored as 0.
        {"Trade/TradeInputClear", "x", 23, 0, nullptr, nullptr, true},
    };
    // One window serves all rows, and stored values carry over from row to row. The last row
    // relies on this: "TradeInputClear" is 1 from an earlier row, so the 0 found after staging "x"
    // really comes from the unreadable text.
    SettingWidget* window = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        events.clear();
        uploads.clear();
        const size_t before = serverUploads();
        stage(QLatin1String(c.key), c.staged);
        click(window, "btApply");
        // Apply takes the keys out of the file as it commits them. The next row then commits its
        // own key alone, which the exact event list below depends on.
        EXPECT_TRUE(stagedKeys().isEmpty());
        if (c.viewParam >= 0) {
            EXPECT_EQ(store->getViewParam(c.viewParam), c.expected);
        } else {
            const STTradeLimit limit = store->getTradeLimit();
            // Cuts the group off the key, so "TradeLimit/WarnPrice" becomes "WarnPrice", the name
            // under which the map below holds the value.
            const QString field = QString::fromLatin1(c.key).section(QLatin1Char('/'), 1);
            const QMap<QString, QString> values{
                {"WarnPrice", limit.WarnPrice},
                {"OptionWarnPrice", limit.OptionWarnPrice},
                {"WarnCount", limit.WarnCount},
                {"FutureNeedCheck", limit.FutureNeedCheck ? "true" : "false"},
                {"OptionNeedCheck", limit.OptionNeedCheck ? "true" : "false"},
                {"CountNeedCheck", limit.CountNeedCheck ? "true" : "false"},
            };
            EXPECT_EQ(values.value(field), c.staged.toString());
        }
        if (c.userInfoKey)
            EXPECT_EQ(userInfo(QLatin1String(c.userInfoKey)).toInt(), c.expected);
        // The announcement stands before the upload, and the lists are compared in order. An
        // upload that went out first, or a second one, fails the row.
        QStringList expected;
        if (c.signal)
            expected << QLatin1String(c.signal);
        if (c.counts)
            expected << QStringLiteral("upload");
        EXPECT_EQ(events, expected);
        if (c.counts) {
            // The upload reaches the sandbox over HTTP some time after the click has returned, so
            // its arrival is waited for before the stored configuration is compared.
            ASSERT_TRUE(rig->ccs.http().waitForRequests(before + 1, sandbox::SandboxCustomerCenter::kOwnDataUpdate));
            EXPECT_TRUE(serverHoldsLastUpload());
        }
    }
    // Lines only the four local keys write.
    EXPECT_FALSE(userInfo(QStringLiteral("General/ShowClosedPosition")).isValid());
    // Apply commits without closing: after all the rows the same window is still there.
    EXPECT_TRUE(openWindows().contains(window));
}

// Four keys that don't count are committed in one go, to show that they cause no upload together
// either. The automatic login is stored without any signal, so only the lock time and the language
// are in the list.
TEST_F(SettingWindowTest, LocalKeysTogetherStillUploadNothing)
{
    SettingWidget* window = open();
    stage("General/SreemLockMinute", "7");
    stage("General/AutoLoginEnable", "1");
    stage("General/LanguageType", "2");
    stage("Font/FontType", QString::number(store->getViewParam(5)));
    click(window, "btApply");
    EXPECT_EQ(events, (QStringList{"lock:7", "language:2"}));
    EXPECT_EQ(store->getViewParam(9), 7);
    EXPECT_EQ(store->getViewParam(0), 1);
    EXPECT_TRUE(runner->seen().isEmpty());  // the stored font size again: no tip
}

TEST_F(SettingWindowTest, ApplyTwiceCancelResetAndReopen)
{
    SettingWidget* window = open();
    // Apply twice: the second finds an empty file and sends nothing.
    stage("General/ShowClosedPosition", "0");
    click(window, "btApply");
    click(window, "btApply");
    EXPECT_EQ(events, QStringList{"upload"});

    // Reset is hidden and inert even when its signal comes.
    stage("Reminders/OrderFill", "0");
    emit ConfirmView::instance()->btResetClickedSignal();
    EXPECT_EQ(stagedKeys(), QStringList{"Reminders/OrderFill"});
    EXPECT_EQ(store->getViewParam(27), 1);
    EXPECT_TRUE(window->isVisible());

    // Cancel drops the edits and closes.
    QPointer<SettingWidget> guard(window);
    click(window, "btCancel");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(stagedKeys().isEmpty());
    EXPECT_EQ(store->getViewParam(27), 1);
    // Closing only schedules the deletion. This carries it out, so that the guard can be checked
    // right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(events, QStringList{"upload"});

    // A window left with staged keys: the next one starts with an empty,
    // owner-only file, whatever its pages wrote while they were built.
    SettingWidget* second = open();
    stage("Trade/OrderConfrim", "0");
    // Deleting the window skips the cancel that closing it would bring, so the staged key stays in
    // the file for the next window to find.
    delete second;
    ASSERT_FALSE(stagedKeys().isEmpty());
    // Opens the file to group and others on purpose. The window made next has to take these rights
    // away again, which the masked comparison below checks: none of the two read bits may be left.
    QFile::setPermissions(TempSystemSet::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    SettingWidget* third = open();
    EXPECT_TRUE(stagedKeys().isEmpty());
    EXPECT_EQ(QFile::permissions(TempSystemSet::path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // The close button cancels too.
    QPointer<SettingWidget> thirdGuard(third);
    stage("Trade/OrderConfrim", "0");
    QTest::mouseClick(third->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(stagedKeys().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(thirdGuard.isNull());
    EXPECT_EQ(store->getViewParam(12), 1);
}

// The committing counterpart of Cancel: two counted keys staged together are stored, cause one
// upload, and the window closes and is deleted. The upload is still completed after the window has
// gone from the screen.
TEST_F(SettingWindowTest, OkClosesTheWindowAndStillCommits)
{
    SettingWidget* window = open();
    QPointer<SettingWidget> guard(window);
    const size_t before = serverUploads();
    stage("Reminders/OrderError", "0");
    stage("General/DoubleClickPosition", "0");
    window->on_tradeBtClicked();  // OK from another page's bar
    click(window, "btOk");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(store->getViewParam(28), 0);
    EXPECT_EQ(store->getViewParam(7), 0);
    EXPECT_TRUE(stagedKeys().isEmpty());
    EXPECT_EQ(events, QStringList{"upload"});
    ASSERT_TRUE(rig->ccs.http().waitForRequests(before + 1, sandbox::SandboxCustomerCenter::kOwnDataUpdate));
    EXPECT_TRUE(serverHoldsLastUpload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(SettingWindowTest, HotKeyEditsAloneDecideTheUploadOfAnEmptyApply)
{
    SettingWidget* window = open();
    // An Apply with nothing changed sends nothing. This is the base for the steps below, where the
    // one upload can then only come from the hot-key page.
    click(window, "btApply");
    EXPECT_TRUE(events.isEmpty());
    // An edit on the hot-key page (restoring the defaults) is stored by the
    // window's commit and counts.
    HotKeysSetView* hotkeys = window->basicSetView()->hotKeysSetView();
    CCheckBox* enable = hotkeys->enableBox();
    ASSERT_NE(enable, nullptr);
    const int before = store->getViewParam(4);
    enable->click();
    hotkeys->restoreButton()->click();
    click(window, "btApply");
    EXPECT_NE(store->getViewParam(4), before);
    EXPECT_EQ(events, QStringList{"upload"});
    // The edit was used up by the commit before, so a further Apply finds nothing to store and the
    // list stays at one upload.
    click(window, "btApply");
    EXPECT_EQ(events, QStringList{"upload"});
}

TEST_F(SettingWindowTest, FontChange)
{
    const int stored = store->getViewParam(5);
    // Always a size other than the stored one: 3, or 2 when 3 is stored. Staging the stored size
    // again would bring up no question.
    const int other = stored == 3 ? 2 : 3;
    {
        // Declined: stored (and in "UserInfo.cfg") without a restart.
        SettingWidget* window = open();
        stage("Font/FontType", QString::number(other));
        // The answer must be queued before the click, because the question is asked and answered
        // while the click is still being handled.
        runner->queue({"CancelBtn"});
        click(window, "btApply");
        ASSERT_EQ(runner->seen().size(), 1);
        EXPECT_EQ(runner->seen().at(0).content,
                  QStringLiteral("Tips:Font settings need to log out and log in to take effect."));
        EXPECT_EQ(store->getViewParam(5), other);
        EXPECT_EQ(userInfo(QStringLiteral("Font/FontType")).toInt(), other);
        EXPECT_EQ(QApplication::font().pixelSize(), previousFont.pixelSize());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(events.isEmpty());
        delete window;
    }
    // Accepted: the commit is complete (the one upload sent) before the main
    // window closes and the event loop ends with the restart code.
    store->setViewParam(5, stored);
    CAppContext context;
    CAppContext* previousContext = g_appContext;
    g_appContext = &context;
    MainWindowStandIn mainWindow;
    mainWindow.onClose = [this] { events << QStringLiteral("restart"); };
    context.m_mainWindow = &mainWindow;
    SettingWidget* window = open();
    QPointer<SettingWidget> guard(window);
    stage("Font/FontType", QString::number(other));
    stage("Reminders/QuotServer", "0");
    runner->queue({"OKBtn"});
    // The click has to happen inside the running event loop. exit() has no effect on a loop that
    // has not started, so a direct click here would lose the restart code and leave exec() running
    // until the watchdog ends it.
    QTimer::singleShot(0, window, [window] { click(window, "btOk"); });
    QObject watchdog;  // ends the loop should the restart never come
    QTimer::singleShot(10000, &watchdog, [] { QCoreApplication::exit(-1); });
    const int code = QApplication::exec();
    g_appContext = previousContext;
    EXPECT_EQ(code, UiData::kRestartExitCode);
    EXPECT_EQ(events, (QStringList{"upload", "restart"}));
    EXPECT_EQ(store->getViewParam(5), other);
    EXPECT_EQ(QApplication::font().pixelSize(), UiData::getFontSize(other));
    EXPECT_TRUE(stagedKeys().isEmpty());
    // The window may already be deleted when the loop ends or may only be hidden, and both count
    // as closed.
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    UiData::instance()->setFontType(stored);
}

// Switches to simplified Chinese, back to English and then to the white theme, with the window
// open all the time. The texts and the style sheet have to follow without a new window.
TEST_F(SettingWindowTest, LiveLanguageAndTheme)
{
    SettingWidget* window = open();
    auto* basic = window->menuBar()->findChild<QToolButton*>(QStringLiteral("basicSet"));
    auto* title = window->findChild<ToolTittleView*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(basic->text(), QStringLiteral("Basic"));
    stage("General/LanguageType", "0");
    click(window, "btApply");
    // The language change reaches the windows as a posted event.
    EXPECT_TRUE(testsupport::waitUntil([&] { return basic->text() == QStringLiteral("基本"); }));
    EXPECT_FALSE(title->titleLabel()->text().contains(QStringLiteral("System Settings")));
    stage("General/LanguageType", "2");
    click(window, "btApply");
    EXPECT_TRUE(testsupport::waitUntil([&] { return basic->text() == QStringLiteral("Basic"); }));
    EXPECT_EQ(title->titleLabel()->text(), QStringLiteral("System Settings"));

    // Builds the white theme for a moment only to keep its style sheet for comparison. The fixture
    // ends with the block, and the next check makes sure that the white sheet is no longer in
    // force before Apply has to bring it.
    QString whiteSheet;
    {
        testui::ThemeFixture white(3);
        whiteSheet = qApp->styleSheet();
    }
    ASSERT_NE(qApp->styleSheet(), whiteSheet);
    stage("Skin/ThemsType", "3");
    click(window, "btApply");
    EXPECT_EQ(UiData::instance()->getThemesType(), 3);
    EXPECT_EQ(qApp->styleSheet(), whiteSheet);
}

// What the switch rebuilds at once (the order grids' symbol names, from the
// stored language) reads the new language, and what follows the store's
// signal (the daily tables' labels) finds the new translation installed.
TEST_F(SettingWindowTest, TheLanguageSwitchIsStoredBeforeTheTextsAreRebuilt)
{
    SettingWidget* window = open();
    QObject watch;
    // Both lists are filled inside the slots, at the moment of the signal. After the click
    // everything has been switched whatever the order was, so a check made then would show
    // nothing.
    QList<int> storedAtSwitch;
    QStringList translatedAtSignal;
    QObject::connect(UiData::instance(), &UiData::languageChangedSignal, &watch,
                     [&](int) { storedAtSwitch << store->getViewParam(3); });
    QObject::connect(store.get(), &CLoginDataManager::updateLanguageSignal, &watch,
                     [&](int) { translatedAtSignal << QCoreApplication::translate("SetMenuBar", "Basic"); });
    // The case starts in English, so each of the three steps is a real change. Simplified and
    // traditional Chinese have the same word for "Basic", hence the two equal entries expected
    // below.
    for (const char* language : {"0", "1", "2"}) {
        stage("General/LanguageType", language);
        click(window, "btApply");
    }
    EXPECT_EQ(storedAtSwitch, (QList<int>{0, 1, 2}));
    EXPECT_EQ(translatedAtSignal, (QStringList{QString::fromUtf8("基本"), QString::fromUtf8("基本"), "Basic"}));
}

TEST_F(SettingWindowTest, PagesSwitchByTheMenuBar)
{
    SettingWidget* window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("setMainWidget"));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->currentPage(), window->basicSetView());
    SetMenuBar* bar = window->menuBar();
    // The window opens on the basic page, so that page comes last and every first click is a real
    // switch. The cast keeps the address as it is, so the comparison with currentPage() holds only
    // while QWidget is the first base of each page.
    const std::pair<QToolButton*, QWidget*> pages[] = {
        {bar->m_btStyleSetting, reinterpret_cast<QWidget*>(window->styleSetView())},
        {bar->m_btTradeStting, reinterpret_cast<QWidget*>(window->tradeSetView())},
        {bar->m_btNoticSeting, reinterpret_cast<QWidget*>(window->remindersSetView())},
        {bar->m_btSafeSetting, reinterpret_cast<QWidget*>(window->secuirtySetView())},
        {bar->m_btBasicSetting, reinterpret_cast<QWidget*>(window->basicSetView())},
    };
    QStringList texts;
    for (const auto& [button, page] : pages) {
        texts << button->text();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window->currentPage(), page);
        EXPECT_TRUE(page->isVisible());
        // Checks all five buttons after every switch, so a mark left on the previous button is
        // noticed as well.
        for (const auto& other : pages)
            EXPECT_EQ(other.first->property("SelectedWidget").toString(),
                      other.first == button ? QStringLiteral("true") : QStringLiteral("false"));
        // The same button again changes nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(window->currentPage(), page);
    }
    EXPECT_EQ(texts, (QStringList{"Appearance", "Trade", "Warnings", "Security", "Basic"}));
    // Going through all the pages is no edit: neither building nor showing them may leave a key
    // that a later Apply would commit.
    EXPECT_TRUE(stagedKeys().isEmpty());
}

TEST_F(SettingWindowTest, TradePagesShowTheStoreTheWindowCommitsTo)
{
    // The window's store differs from the process-wide one: the pages must
    // show what the window will commit to.
    STTradeLimit limit = store->getTradeLimit();
    limit.WarnPrice = QStringLiteral("7.5");
    limit.FutureNeedCheck = true;
    store->setTradeLimit(limit);
    // Makes sure that the two stores really differ. If both held 7.5, a page reading the wrong one
    // would pass.
    ASSERT_NE(CLoginDataManager::instance()->getTradeLimit().WarnPrice, limit.WarnPrice);

    SettingWidget* window = open();
    QTest::mouseClick(window->menuBar()->m_btTradeStting, Qt::LeftButton);
    window->tradeSetView()->onTradeAlertSetBtClicked();
    auto* alert = window->findChild<TradeAlertSet*>();
    ASSERT_NE(alert, nullptr);
    const QList<QDoubleSpinBox*> prices = alert->findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(prices.size(), 1);
    EXPECT_DOUBLE_EQ(prices.first()->value(), 7.5);
    // Filling the controls from the store must not count as an edit, or the next Apply would
    // commit values nobody changed.
    EXPECT_TRUE(stagedKeys().isEmpty());
}

// The five menu buttons, selected and not, and the title strip's close.
TEST_F(SettingWindowTest, MenuButtonsAndTheCloseShowTheirGlyphsInBothThemes)
{
    for (int themeType : testui::reviewThemes()) {
        SCOPED_TRACE(themeType);
        testui::UiThemeScope scope(themeType);
        SettingWidget* window = open();
        SetMenuBar* bar = window->menuBar();
        for (QToolButton* button : {bar->m_btBasicSetting, bar->m_btStyleSetting, bar->m_btTradeStting,
                                    bar->m_btNoticSeting, bar->m_btSafeSetting}) {
            QTest::mouseClick(button, Qt::LeftButton);
            const testui::IconReport report = testui::checkButtonIcons(window);
            EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(report.checked,
                      (QStringList{"btClose", "basicSet", "styleSet", "tradeSet", "NoticSet", "safeSet"}));
            // The selected button's glyph differs from the others'.
            const QImage selected = button->icon().pixmap(40, 40).toImage();
            // Any button other than the one just clicked will do: the security button, or the
            // basic one when security itself is selected. The two images are compared at the same
            // size.
            QToolButton* other = button == bar->m_btSafeSetting ? bar->m_btBasicSetting : bar->m_btSafeSetting;
            EXPECT_NE(selected, other->icon().pixmap(40, 40).toImage()) << button->objectName().toStdString();
        }
        // Review grabs of the menu's glyphs over their texts in the three languages.
        const std::pair<int, const char*> languages[] = {{0, "zh_CN"}, {1, "zh_TW"}, {2, "en"}};
        // English comes last, so the window of the next theme opens in English again.
        for (const auto& [language, code] : languages) {
            UiData::instance()->setLanguage(language);
            testui::grabForReview(window, QStringLiteral("settings"), QStringLiteral("window_menu_") + code,
                                  themeType);
        }
        window->close();
        // Deletes the closed window while its theme is still in force, before the next round sets
        // another one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingWindowTest, DraggedByTheTitleRowOnly)
{
    SettingWidget* window = open();
    window->move(100, 100);
    const QPoint start = window->pos();
    // A press on the page area does not start a drag.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_FALSE(window->isDragging());
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(200, 300));
    // A point in the middle of the title row, used for the press, the move and the release, so
    // that the distance of the drag is exact.
    const QPoint inTitle = window->titleWidget()->geometry().center();
    QTest::mousePress(window, Qt::LeftButton, {}, inTitle);
    EXPECT_TRUE(window->isDragging());
    EXPECT_EQ(window->property("SelectedWidget").toString(), QStringLiteral("true"));
    // Built by hand because the move must carry the held left button. A move event names no button
    // as its cause, so that field is NoButton and the held one goes into the button state. The
    // shift of (30, 20) must move the window from (100, 100) by just as much.
    QMouseEvent move(QEvent::MouseMove, inTitle + QPoint(30, 20), window->mapToGlobal(inTitle + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inTitle + QPoint(30, 20));
    EXPECT_FALSE(window->isDragging());
    // The mark is set only for the time of the drag, so the release has to clear it along with the
    // dragging state.
    EXPECT_EQ(window->property("SelectedWidget").toString(), QStringLiteral("false"));
}

// Every page shows its texts whole at the window's size, in the three
// languages and both themes (the screen-lock help and the menu buttons'
// texts were cut).
TEST_F(SettingWindowTest, TextFitsOnEveryPage)
{
    testui::forEachThemeAndLanguage([&](int theme, int language) {
        SettingWidget* window = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        BasicSetView* basic = window->basicSetView();
        // Each entry holds the step that opens its page, run in this order on one window. The
        // first does nothing, as the window opens there, and the other basic sub-pages must come
        // before the window leaves the basic page.
        const std::pair<const char*, std::function<void()>> pages[] = {
            {"basic_general", [] {}},
            {"basic_language", [&] { basic->on_languageBtSetClicked(); }},
            {"basic_font", [&] { basic->on_fontBtSetClicked(); }},
            {"basic_hotkeys", [&] { basic->onHotketBtSetViewClicked(); }},
            {"appearance", [&] { window->on_styleBtClicked(); }},
            {"trade", [&] { window->on_tradeBtClicked(); }},
            {"warnings", [&] { window->on_reminderBtClicked(); }},
            {"security", [&] { window->on_securityBtClicked(); }},
        };
        // The password rows included: their names and hints (the new
        // password's placeholder was cut in every language).
        for (const auto& page : pages) {
            page.second();
            testui::expectTextFits(window, QLatin1String(page.first));
            testui::grabForReview(window, QStringLiteral("settings"),
                                  QStringLiteral("page_%1_%2")
                                      .arg(QLatin1String(page.first), testui::LanguageScope::languageName(language)),
                                  theme);
        }
        delete window;
    });
}

// Takes images of all pages and of the font question in each theme. Every round has a window of
// its own, built after its theme is set and deleted before the theme ends.
TEST_F(SettingWindowTest, ReviewGrabs)
{
    testsupport::ReviewGrabFolder grabs;  // a temporary folder unless grabs are asked for
    for (int themeType : testui::reviewThemes()) {
        testui::UiThemeScope scope(themeType);
        SettingWidget* window = open();
        const QString suite = QStringLiteral("settings");
        auto grab = [&](const char* name) {
            testui::grabForReview(window, suite, QStringLiteral("window_") + QLatin1String(name), themeType);
        };
        BasicSetView* basic = window->basicSetView();
        grab("basic_general");
        basic->on_languageBtSetClicked();
        grab("basic_language");
        basic->on_fontBtSetClicked();
        grab("basic_font");
        basic->onHotketBtSetViewClicked();
        grab("basic_hotkeys");
        window->on_styleBtClicked();
        grab("appearance");
        window->on_tradeBtClicked();
        grab("trade");
        window->on_reminderBtClicked();
        grab("warnings");
        window->on_securityBtClicked();
        grab("security");
        // The font question over the window.
        window->on_basicBtClicked();
        // The next size, counted within 0 to 3, so a stored 3 leads to 0. It always differs from
        // the stored one, which is what brings up the question.
        stage("Font/FontType", QString::number((store->getViewParam(5) + 1) % 4));
        // The function given here runs while the question is open, which is the only time an image
        // of it can be taken. The answer is Cancel, so that no restart follows.
        runner->queue({"CancelBtn", false,
                       [&] { testui::grabOpenBoxes(suite, QStringLiteral("window_font_tip"), themeType); }});
        click(window, "btApply");
        EXPECT_EQ(runner->seen().size(), 1);
        // A new runner starts with nothing seen, so the count of one above holds in the next round
        // too. The notifier has to be told, while the next window gets the new runner from open().
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        delete window;
    }
}
