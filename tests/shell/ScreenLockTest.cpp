// The screen lock: the local password check, its notices, the back-off
// after repeated wrong passwords, and the idle filter released on success.
#include "BaseConfig.h"
#include "CommonMessageBox.h"
#include "GlobalFilter.h"
#include "LogCapture.h"
#include "ScreemLockWidget.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "TestUi.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The configuration read from a program folder of the test's own: a copy of
// the shipped "conf" with the version given; missing=true leaves out the
// server configuration. The folder in use before is put back afterwards.
class ProgramFolder
{
public:
    // The temporary folder is filled completely before BaseConfig is pointed at it, so the
    // configuration is not read from a half-copied conf. The files left out by missingServerConfig
    // are those whose names start with "serverConfig".
    explicit ProgramFolder(const QString& version, bool missingServerConfig = false)
    {
        const QDir source(testsupport::sourcePath(QStringLiteral("resources/conf")));
        QDir(m_dir.path()).mkpath(QStringLiteral("conf"));
        for (const QString& name : source.entryList(QDir::Files)) {
            if (missingServerConfig && name.startsWith(QLatin1String("serverConfig")))
                continue;
            QFile::copy(source.filePath(name), m_dir.filePath(QStringLiteral("conf/") + name));
        }
        QFile file(m_dir.filePath(QStringLiteral("conf/version.cfg")));
        // The copied version.cfg is removed before it is written anew: QFile::copy takes over the
        // source's permissions, so a read-only source would otherwise make the open for writing
        // fail.
        file.remove();
        file.open(QIODevice::WriteOnly);
        // An empty version still writes the key, as "vesion=" with nothing after it. The "no
        // version" case below depends on that line.
        file.write(QStringLiteral("[vesion_info]\nvesion=%1\n[Application_suffix]\nsuffix=Test\n")
                       .arg(version)
                       .toUtf8());
        file.close();
        BaseConfig::instance()->setApplicationDir(m_dir.path());
        BaseConfig::instance()->setUserId(QStringLiteral("C123"));
    }
    // The destructor body runs before m_dir is destroyed, so BaseConfig has let go of the
    // temporary path by the time the folder is deleted.
    ~ProgramFolder()
    {
        BaseConfig::instance()->setUserId(QString());
        BaseConfig::instance()->setApplicationDir(QString());
    }

private:
    QTemporaryDir m_dir;
};

// Reads the child named "contentLabel" of the last message box found below the lock. With no box,
// or a box without that label, the result is a null string, so a comparison with an expected
// notice fails instead of crashing.
QString lastNotice(ScreemLockWidget& lock)
{
    const QList<CommonMessageBox*> boxes = lock.findChildren<CommonMessageBox*>();
    if (boxes.isEmpty())
        return QString();
    const auto* label = boxes.last()->findChild<QLabel*>(QStringLiteral("contentLabel"));
    return label ? label->text() : QString();
}

struct LockRig
{
    LockRig()
    {
        CSessionInfo::instance()->setPassword(QStringLiteral("Secret12"));
        // The five minutes are not waited for. The timeout slot is called by name, and because the
        // filter lives in this thread it has run before the constructor returns.
        filter.setScreemLockMinute(5);
        // The idle timer fired: the filter is locked.
        QMetaObject::invokeMethod(&filter, "onScreemLockTimeout");
    }
    ~LockRig() { CSessionInfo::instance()->reset(); }
    // Declared before the filter, so the capture is in place when the filter is built and is still
    // there when it is destroyed.
    LogCapture log;
    GlobalFilter filter;
    // The clock of the back-off test in milliseconds; time passes there when the test adds to it.
    qint64 nowMs = 1000;
};

TEST(ScreenLockTest, FormAndAccount)
{
    // Comes before the widget because it sets the user id "C123" that the account field is
    // expected to show.
    ProgramFolder folder(QStringLiteral("1.0.0"));
    LockRig rig;
    auto* lock = new ScreemLockWidget(nullptr, &rig.filter);
    QPointer<ScreemLockWidget> guard(lock);
    EXPECT_TRUE(lock->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(lock->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(lock->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(lock->accountEdit()->text(), "C123");
    EXPECT_FALSE(lock->accountEdit()->isEnabled());
    EXPECT_EQ(lock->passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(lock->loginButton()->objectName(), "buttonLogin");
    // Deleted directly, because close() is refused while the filter is locked.
    delete lock;
    EXPECT_EQ(rig.log.count("[ScreemLockWidget] delete ScreemLockWidget", "ui"), 1);
}

TEST(ScreenLockTest, PasswordChecks)
{
    struct Case
    {
        const char* label;
        QString version;
        bool missingServerConfig;
        QString typed;
        QString notice;   // empty: unlocked
    };
    // " Sec ret12 " has to be reduced to "Secret12" before it is compared, and "   " to nothing,
    // which gives the same notice as an empty field. "secret12" differs in one letter's case and
    // is refused. The last two cases type the right password, so their notices come from the
    // configuration.
    const QList<Case> cases = {
        {"spaces around and inside", "1.0.0", false, " Sec ret12 ", QString()},
        {"only spaces", "1.0.0", false, "   ", "The password is empty, please re-enter"},
        {"empty", "1.0.0", false, "", "The password is empty, please re-enter"},
        {"other case", "1.0.0", false, "secret12", "Password error, please re-enter"},
        {"configuration unread", "1.0.0", true, "Secret12", "Configuration read error"},
        {"no version", "", false, "Secret12", "The Version number is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProgramFolder folder(c.version, c.missingServerConfig);
        LockRig rig;
        ASSERT_TRUE(rig.filter.isLocked());
        // On the heap, because a successful login closes the window and WA_DeleteOnClose then
        // deletes it. A refused login leaves it alive, and that branch deletes it by hand.
        auto* lock = new ScreemLockWidget(nullptr, &rig.filter);
        QPointer<ScreemLockWidget> guard(lock);
        lock->show();
        lock->passwordEdit()->setText(c.typed);
        lock->loginButton()->click();
        if (c.notice.isEmpty()) {
            // Deletion on close is deferred to the event loop, so the guard turns null some time
            // after the click and has to be waited for.
            EXPECT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));  // closed and deleted
            EXPECT_FALSE(rig.filter.isLocked());
            EXPECT_TRUE(rig.filter.idleTimer().isActive());  // counting again from the full interval
            EXPECT_EQ(rig.log.count("[ScreemLockWidget] Login Success", "ui"), 1);
        } else {
            EXPECT_FALSE(guard.isNull());
            EXPECT_EQ(lastNotice(*lock), c.notice);
            EXPECT_TRUE(rig.filter.isLocked());
            // A refused attempt leaves the field as typed, spaces included; the reduced text is
            // not written back.
            EXPECT_EQ(lock->passwordEdit()->text(), c.typed);
            delete lock;
        }
    }
}

// Escape, the program's close() and the window system's close request
// (Alt+F4, the window manager's button) all leave the lock up; the right
// password ends it; a lock window that goes anyway releases the filter.
TEST(ScreenLockTest, OnlyThePasswordEndsTheLock)
{
    const QList<std::pair<const char*, std::function<void(ScreemLockWidget*)>>> ways = {
        {"Escape", [](ScreemLockWidget* lock) { QTest::keyClick(lock->passwordEdit(), Qt::Key_Escape); }},
        {"close()", [](ScreemLockWidget* lock) { EXPECT_FALSE(lock->close()); }},
        {"window system close", [](ScreemLockWidget* lock) {
             QCloseEvent request;
             // Sent to the QWindow and not to the widget, the event enters where a request of the
             // platform does. windowHandle() is null until the native window exists, hence the
             // show() before the loop.
             QCoreApplication::sendEvent(lock->windowHandle(), &request);
         }},
    };
    ProgramFolder folder(QStringLiteral("1.0.0"));
    LockRig rig;
    auto* lock = new ScreemLockWidget(nullptr, &rig.filter);
    QPointer<ScreemLockWidget> guard(lock);
    lock->show();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        way.second(lock);
        // Pending deferred deletes are carried out here, so that a close accepted by mistake shows
        // as a null guard in the same round. The check after it is an ASSERT because the following
        // lines use the lock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(guard.isNull());
        EXPECT_TRUE(lock->isVisible());
        EXPECT_TRUE(rig.filter.isLocked());
    }
    // Three ways were tried and two refusals logged: Escape arrives as a key press in the password
    // field, not as a close request.
    EXPECT_EQ(rig.log.count("[ScreemLockWidget] close refused while locked", "ui"), 2);
    lock->passwordEdit()->setText(QStringLiteral("Secret12"));
    lock->loginButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));
    EXPECT_FALSE(rig.filter.isLocked());

    // Destroyed while locked (the main window goes at an exit): released.
    QMetaObject::invokeMethod(&rig.filter, "onScreemLockTimeout");
    ASSERT_TRUE(rig.filter.isLocked());
    // The window is neither shown nor given a password; destroying it is enough to release the
    // filter and start the idle timer again.
    delete new ScreemLockWidget(nullptr, &rig.filter);
    EXPECT_FALSE(rig.filter.isLocked());
    EXPECT_TRUE(rig.filter.idleTimer().isActive());
}

TEST(ScreenLockTest, BackOffAfterRepeatedWrongPasswords)
{
    // The wait starts at the third wrong password with 2 s and doubles: 4 gives 4 s, 6 gives 16 s.
    // The seventh would give 32 s and is cut to 30 s, and a count as large as 40 stays at that
    // limit.
    EXPECT_EQ(ScreemLockWidget::backOffSeconds(2), 0);
    EXPECT_EQ(ScreemLockWidget::backOffSeconds(3), 2);
    EXPECT_EQ(ScreemLockWidget::backOffSeconds(4), 4);
    EXPECT_EQ(ScreemLockWidget::backOffSeconds(6), 16);
    EXPECT_EQ(ScreemLockWidget::backOffSeconds(7), 30);
    EXPECT_EQ(ScreemLockWidget::backOffSeconds(40), 30);

    ProgramFolder folder(QStringLiteral("1.0.0"));
    LockRig rig;
    ScreemLockWidget lock(nullptr, &rig.filter, [&] { return rig.nowMs; });
    // The lock is on the stack, so deletion on close has to be off; otherwise the successful login
    // at the end would delete an object that the scope destroys as well.
    lock.setAttribute(Qt::WA_DeleteOnClose, false);
    lock.show();
    // The slot is called by name because click() does nothing on a disabled button. This way an
    // attempt during the back-off reaches the refusal in the slot itself.
    auto attempt = [&](const QString& password) {
        lock.passwordEdit()->setText(password);
        QMetaObject::invokeMethod(&lock, "onLoginSlot");
    };
    attempt("wrong1");
    attempt("wrong2");
    EXPECT_TRUE(lock.loginButton()->isEnabled());
    attempt("wrong3");
    EXPECT_EQ(lock.wrongInRow(), 3);
    EXPECT_FALSE(lock.loginButton()->isEnabled());
    EXPECT_TRUE(lock.isRefusing());
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        testui::grabForReview(&lock, "shell", "screen_lock_back_off", theme);
    }

    // Refused meanwhile, even the right password.
    attempt("Secret12");
    EXPECT_TRUE(rig.filter.isLocked());
    // A refused attempt is not counted, so the row stays at 3 and the wait is not lengthened.
    EXPECT_EQ(lock.wrongInRow(), 3);
    // The third wrong password came at 1000, so the refusal lasts until 3000. The clock now stands
    // at 2999, one millisecond short.
    rig.nowMs += 1999;
    attempt("Secret12");
    EXPECT_TRUE(rig.filter.isLocked());

    // After 2 s the next wrong one refuses for 4 s.
    rig.nowMs += 1;
    attempt("wrong4");
    EXPECT_EQ(lock.wrongInRow(), 4);
    // The fourth wrong password came at 3000 and its 4 s end at 7000: 6999 is still refused, 7000
    // no longer.
    rig.nowMs += 3999;
    EXPECT_TRUE(lock.isRefusing());
    rig.nowMs += 1;
    EXPECT_FALSE(lock.isRefusing());
    attempt("Secret12");
    EXPECT_FALSE(rig.filter.isLocked());
    EXPECT_EQ(lock.wrongInRow(), 0);
}

TEST(ScreenLockTest, ReviewGrabs)
{
    ProgramFolder folder(QStringLiteral("1.0.0"));
    for (int theme : testui::reviewThemes()) {
        // Set before the rig and the lock are built and, as locals go in reverse order, ended
        // after both are gone.
        testui::ThemeFixture fixture(theme);
        LockRig rig;
        ScreemLockWidget lock(nullptr, &rig.filter);
        lock.setAttribute(Qt::WA_DeleteOnClose, false);
        testui::grabForReview(&lock, "shell", "screen_lock", theme);
        lock.passwordEdit()->setText("nope");
        QMetaObject::invokeMethod(&lock, "onLoginSlot");
        const QList<CommonMessageBox*> boxes = lock.findChildren<CommonMessageBox*>();
        // Stops here on an empty list, because last() needs at least one element.
        ASSERT_FALSE(boxes.isEmpty());
        testui::grabForReview(boxes.last(), "shell", "screen_lock_error_box", theme);
    }
}

} // namespace
