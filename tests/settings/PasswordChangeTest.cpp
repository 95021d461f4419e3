// The password change of the settings window: the rules in their order, the
// Security page's in-memory fields and blank check, and the request and its
// answers against the sandbox customer centre and gateway over the real
// login bridge (success, the two wrong-old-password codes, another code, no
// route). No password ever reaches the staging file.
#include <QFile>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include "BaseConfig.h"
#include "CentreRig.h"
#include "ConfirmView.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "FakeDialogRunner.h"
#include "PasswordChangeStep.h"
#include "SecuirtySetView.h"
#include "ScriptedUsers.h"
#include "SessionInfo.h"
#include "SettingsRoadTest.h"
#include "SettingWidget.h"
#include "SymbolInputs.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "TempSystemSet.h"
#include "ThreadStateRegistry.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"
#include "UserLoginInfo.h"

namespace {

// Ten characters with upper case, lower case and digits, so it passes the password rules and the
// tests that use it get as far as sending. The sandbox peers are later expected to hold exactly
// this text after a success.
constexpr const char* kNewPassword = "NewPass123";

// Sets all three present flags even for empty texts. present("", "", x) is therefore a form whose
// fields were finished and left empty, which differs from a default PasswordFields, where nothing
// is present.
PasswordFields present(const QString& oldPwd, const QString& newPwd, const QString& confirm)
{
    PasswordFields f;
    f.oldPresent = f.newPresent = f.confirmPresent = true;
    f.oldPassword = oldPwd;
    f.newPassword = newPwd;
    f.confirmPassword = confirm;
    return f;
}

// The runner's record grows for the whole test, so the result is the full history of box texts,
// oldest first. Callers compare it whole, which also catches an extra box, or cut off the earlier
// part with mid().
QStringList seenTexts(const testui::FakeDialogRunner& runner)
{
    QStringList out;
    for (const auto& seen : runner.seen())
        out << seen.content;
    return out;
}

// Types a text into a field and finishes the edit as Return does.
void finish(QLineEdit* input, const QString& text)
{
    input->setText(text);
    // setText() does not emit editingFinished, and the page takes a text over into its fields on
    // that signal. Without this line passwordFields() would still report the field as absent.
    emit input->editingFinished();
}

// Runs the Security page by itself, without the settings window or a login bridge. Its messages go
// through a notifier whose dialog runner records the boxes, so a test can click a button and then
// read what was shown.
struct SecurityPageTest : UserFolderTest
{
    std::shared_ptr<testui::FakeDialogRunner> runner = std::make_shared<testui::FakeDialogRunner>();
    std::unique_ptr<UiMsgNotifyManage> notify;
    std::unique_ptr<SecuirtySetView> page;

    void SetUp() override
    {
        // The base fixture has to come first because the store it provides is used on the next
        // line and then handed to the notifier.
        UserFolderTest::SetUp();
        store->setViewParam(3, 2);
        UiMsgNotifyManage::Sources sources;
        sources.store = store.get();
        notify = std::make_unique<UiMsgNotifyManage>(sources);
        notify->setDialogRunner(runner);
        page = std::make_unique<SecuirtySetView>();
        page->setNotifier(notify.get());
    }
    void TearDown() override
    {
        // The page holds a plain pointer to the notifier, and the notifier one to the store. They
        // are taken down in the reverse of the order in which they were built, so neither outlives
        // what it points to.
        page.reset();
        notify.reset();
        UserFolderTest::TearDown();
    }
    // Returns the raw bytes of the file, so a search finds a text under whatever key it might have
    // been written.
    QByteArray stagingBytes() const { return readFile(BaseConfig::instance()->getTempSystemSetPath()); }
};

} // namespace

TEST(PasswordRules, TheFirstFailedRuleGivesItsMessageInOrder)
{
    struct Case
    {
        const char* oldPwd;
        const char* newPwd;
        const char* confirm;
        const char* message;  // empty: the change may be sent
    };
    // Rows meant for a later rule satisfy the earlier ones, so the message identifies the rule.
    // "Same1234x" three times is well formed and fails only for equalling the old password. "ab
    // cdefg" has eight characters, so the length passes, but it would also fail the pattern. The
    // length limits are tried from both sides: 7 and 17 characters are refused, 8 ("Abcdefg1") and
    // 16 ("Ab1#defghijklmno") are accepted.
    const QList<Case> cases = {
        {"", "NewPass123", "NewPass123", "Please enter the old password!"},
        {"Old12345", "", "NewPass123", "Please enter the new password!"},
        {"Old12345", "NewPass123", "", "Please enter the confirmation password!"},
        {"Old12345", "NewPass123", "NewPass124", "The two inputed passwords are inconsistent!"},
        {"Same1234x", "Same1234x", "Same1234x", "The new password cannot match the old password."},
        {"Old12345", "Ab1cdef", "Ab1cdef", "Password should be 8-16 digits!"},
        {"Old12345", "Ab1cdefghijklmnop", "Ab1cdefghijklmnop", "Password should be 8-16 digits!"},
        // The blank is named before the pattern is tried.
        {"Old12345", "ab cdefg", "ab cdefg", "Spaces not allowed in Password!"},
        {"Old12345", "abc12345", "abc12345",
         "The password must contains both numbers and uppercase and lowercase letters, and special characters are "
         "optional!"},
        {"Old12345", "ABCDEFGH1", "ABCDEFGH1",
         "The password must contains both numbers and uppercase and lowercase letters, and special characters are "
         "optional!"},
        {"Old12345", "Abcdefgh", "Abcdefgh",
         "The password must contains both numbers and uppercase and lowercase letters, and special characters are "
         "optional!"},
        {"Old12345", "Abcdefg1", "Abcdefg1", ""},
        {"Old12345", "Ab1#defghijklmno", "Ab1#defghijklmno", ""},
    };
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    PasswordChangeStep::Links links;
    links.runner = runner;
    PasswordChangeStep step(nullptr, links);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newPwd) + " / " + c.oldPwd);
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(message, PasswordChangeStep::firstError(c.oldPwd, c.newPwd, c.confirm));
        // An accepted row ends here, because check() would go on to send the change and this step
        // was given no login bridge.
        if (message.isEmpty())
            continue;
        // The window's check shows it in an error box and stops the commit.
        const int before = runner->seen().size();
        EXPECT_EQ(PasswordChangeStep::Outcome::Refused, step.check(present(c.oldPwd, c.newPwd, c.confirm), nullptr));
        // One runner serves all rows, so the count is compared with the one taken just before the
        // call. It is an ASSERT because last() below needs a box to be there.
        ASSERT_EQ(before + 1, runner->seen().size());
        EXPECT_EQ(message, runner->seen().last().content);
        EXPECT_EQ(QStringList({"OKBtn"}), runner->seen().last().visibleButtons);
    }
}

TEST(PasswordRules, NoChangeIsRequestedWhenOldAndNewAreAbsentOrEmpty)
{
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    PasswordChangeStep::Links links;
    links.runner = runner;
    PasswordChangeStep step(nullptr, links);
    PasswordFields absent;
    PasswordFields onlyConfirm;
    onlyConfirm.confirmPresent = true;
    onlyConfirm.confirmPassword = "Abcdefg1";
    PasswordFields emptied = present("", "", "Abcdefg1");
    PasswordFields oldCleared;
    oldCleared.oldPresent = true;
    // In all four forms the old and the new text are both empty: nothing finished, a confirmation
    // alone, old and new finished empty beside a filled confirmation, and an old field finished
    // empty. Neither a present flag nor the confirmation text counts as a request, so the step
    // lets the commit go on without a box.
    for (const PasswordFields& f : {absent, onlyConfirm, emptied, oldCleared})
        EXPECT_EQ(PasswordChangeStep::Outcome::NothingToDo, step.check(f, nullptr));
    EXPECT_TRUE(runner->seen().isEmpty());
    // An absent new password next to a given old one is an empty one.
    PasswordFields onlyOld;
    onlyOld.oldPresent = true;
    onlyOld.oldPassword = "Old12345";
    EXPECT_EQ(PasswordChangeStep::Outcome::Refused, step.check(onlyOld, nullptr));
    EXPECT_EQ(QStringList({"Please enter the new password!"}), seenTexts(*runner));
}

TEST_F(SecurityPageTest, FieldsArePresentOnceFinishedAndNeverReachTheStagingFile)
{
    ModifyPassword* sub = page->modifyPassword();
    EXPECT_EQ(QLineEdit::Password, sub->oldInput()->echoMode());
    EXPECT_EQ(QStringLiteral("oldPWInput"), sub->oldInput()->objectName());
    EXPECT_EQ(QStringLiteral("true"), sub->newInput()->property("IndependentWidget").toString());

    PasswordFields f = page->passwordFields();
    EXPECT_FALSE(f.oldPresent || f.newPresent || f.confirmPresent);
    // Typed but not finished: still absent.
    sub->newInput()->setText("Typed1234");
    EXPECT_FALSE(page->passwordFields().newPresent);
    finish(sub->oldInput(), "pw-1001");
    finish(sub->newInput(), kNewPassword);
    finish(sub->newInput(), "NewPass456");  // the last text counts
    finish(sub->confirmInput(), "");
    f = page->passwordFields();
    // The confirmation was finished with an empty text, so it counts as present although it holds
    // nothing. Presence records that an edit was finished, not that there is content.
    EXPECT_TRUE(f.oldPresent && f.newPresent && f.confirmPresent);
    EXPECT_EQ("pw-1001", f.oldPassword);
    EXPECT_EQ("NewPass456", f.newPassword);
    EXPECT_EQ("", f.confirmPassword);
    // Neither the texts nor their Base64 form are written anywhere in the
    // staging file.
    const QByteArray staged = stagingBytes();
    // The word "Security" is searched for as well, so a group or key carrying it fails the test
    // even if its value is stored in some other form.
    for (const QByteArray& secret : {QByteArray("pw-1001"), QByteArray("NewPass456"), QByteArray("pw-1001").toBase64(),
                                     QByteArray("NewPass456").toBase64(), QByteArray("Security")})
        EXPECT_FALSE(staged.contains(secret)) << secret.toStdString();

    // Clearing resets the present flags along with the texts. If the flags stayed, the page would
    // look like one whose fields the user had emptied.
    page->clearPasswords();
    f = page->passwordFields();
    EXPECT_FALSE(f.oldPresent || f.newPresent || f.confirmPresent);
    EXPECT_TRUE(f.oldPassword.isEmpty() && f.newPassword.isEmpty());
}

TEST_F(SecurityPageTest, ApplyRefusesThreeBlankFieldsAndRelaysOtherwise)
{
    // The spies listen on the shared ConfirmView instance while the clicks go to the page's own
    // bar. What they count is therefore the page's relaying of a click, not the click itself.
    QSignalSpy applied(ConfirmView::instance(), &ConfirmView::btApplyClickedSignal);
    QSignalSpy confirmed(ConfirmView::instance(), &ConfirmView::btOkClickedSignal);
    QSignalSpy cancelled(ConfirmView::instance(), &ConfirmView::btCancellClickedSignal);
    ConfirmView* bar = page->confirmView();
    QTest::mouseClick(bar->applyButton(), Qt::LeftButton);
    EXPECT_EQ(0, applied.size());
    EXPECT_EQ(QStringList({"The password is blank!"}), seenTexts(*runner));
    // OK is relayed whatever the fields hold; so is Cancel.
    QTest::mouseClick(bar->okButton(), Qt::LeftButton);
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(1, confirmed.size());
    EXPECT_EQ(1, cancelled.size());
    // One filled field is enough, even the confirmation alone.
    page->modifyPassword()->confirmInput()->setText("x");
    QTest::mouseClick(bar->applyButton(), Qt::LeftButton);
    EXPECT_EQ(1, applied.size());
    EXPECT_EQ(1, runner->seen().size());
}

TEST_F(SecurityPageTest, ReviewGrabs)
{
    // Produces pictures instead of checking behaviour, so it is skipped unless the environment
    // names a directory for them.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "grabs only for review";
    PasswordChangeStep::Links links;
    links.runner = runner;
    for (int theme : testui::reviewThemes()) {
        testui::UiThemeScope scope(theme);
        page->resize(570, 375);
        testui::grabForReview(page.get(), "settings", "security_modify_password", theme);
        PasswordChangeStep step(page.get(), links);
        // Queued before check() because that call opens the box the grab needs. The lambda
        // captures theme by reference, so it has to run within this pass of the loop. "abc12345"
        // has no upper-case letter, which is what brings up the error box.
        runner->queue({"OKBtn", false, [&] { testui::grabOpenBoxes("settings", "security_password_error", theme); }});
        step.check(present("Old12345", "abc12345", "abc12345"), nullptr);
    }
}

TEST_F(SecurityPageTest, ALanguageChangeRetranslatesLabelsAndPlaceholders)
{
    ModifyPassword* sub = page->modifyPassword();
    auto* label = sub->findChild<QLabel*>(QStringLiteral("labelOldPW"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QStringLiteral("     Old Password:"), label->text());
    const QString oldLabel = QString::fromUtf8("     \xE6\x97\xA7\xE5\xAF\x86\xE7\xA0\x81\xEF\xBC\x9A");
    {
        // Entries are matched by context and exact source text, leading blanks included; a key
        // that differs by one space would leave the label in English. The inner block limits the
        // translator's lifetime, so the way back can be tested after it.
        TableTranslator chinese({{{"ModifyPassword", "     Old Password:"}, oldLabel},
                                 {{"ModifyPassword", " Current login password"}, QStringLiteral(" zh-current")},
                                 {{"SecuirtySetView", "Modify Password"}, QStringLiteral("zh-modify")}});
        // QApplication passes a language change on to top-level widgets as a posted event. No
        // event loop is running here, so the queue is flushed by hand before the texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(oldLabel, label->text());
        EXPECT_EQ(QStringLiteral(" zh-current"), sub->oldInput()->placeholderText());
        EXPECT_EQ(QStringLiteral("true"), sub->oldInput()->property("IndependentWidget").toString());
        auto* button = page->findChild<QPushButton*>(QStringLiteral("toolbtMPassword"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(QStringLiteral("zh-modify"), button->text());
    }
    // The translator went out of scope with the block above, so this second flush has to bring
    // back the source texts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(QStringLiteral("     Old Password:"), label->text());
    EXPECT_EQ(QStringLiteral(" Current login password"), sub->oldInput()->placeholderText());
}

namespace {

// The sandbox peers behind the real gateway centre, connection-state manager
// and login bridge; the user C1001 logged in.
struct PasswordRoadTest : SettingsRoadTest
{
    std::unique_ptr<PasswordChangeStep> step;

    // Stands in for the settings window's observer part.
    struct Window : ILoginProcessObserver
    {
        // A plain pointer to the fixture's step, set at the end of SetUp(). The observer must be
        // removed from the login bridge before the step is destroyed, or a late answer would go
        // through a dangling pointer.
        PasswordChangeStep* step = nullptr;
        QList<PasswordChangeStep::Result> results;
        void onLoginInfo(const STLoginInfo&) override {}
        void onLoginProcessResult(int type, const STErrResponse& r) override
        {
            // handleResult() shows the message and does the follow-up work itself. Keeping its
            // verdict lets a test wait for an answer and count how many have come.
            results << step->handleResult(type, r);
        }
    } window;

    void SetUp() override
    {
        UserFolderTest::SetUp();
        startRoad();
        // A failed ASSERT inside startRoad() returns from that function alone. Setup has to stop
        // here by itself, since the objects used below may not have been created.
        if (HasFatalFailure())
            return;

        STLoginInfo info;
        info.result = true;
        info.clientId = kClient;
        info.sessionId = "S-1";
        // The process-wide session and the store receive the same login, so code that asks either
        // of them finds the same client.
        CSessionInfo::instance()->setLoginInfo(info);
        store->setLoginInfo(info);

        PasswordChangeStep::Links stepLinks;
        stepLinks.login = login.get();
        stepLinks.store = store.get();
        stepLinks.notify = notify.get();
        stepLinks.runner = runner;
        step = std::make_unique<PasswordChangeStep>(nullptr, stepLinks);
        window.step = step.get();
    }
    void TearDown() override
    {
        // The bridge may be missing if SetUp() stopped early. The observer goes first because it
        // points to the step, and the step goes before stopRoad() because its links are plain
        // pointers into what the road set up.
        if (login)
            login->removeObserver(&window);
        step.reset();
        stopRoad();
        UserFolderTest::TearDown();
    }
    QString userInfoPath() const { return userDir + QStringLiteral("/UserInfo.cfg"); }
};

} // namespace

TEST_F(PasswordRoadTest, AnswersOfTheCustomerCentreAndTheGateway)
{
    enum class Peer { Ccs, Gateway };
    struct Case
    {
        const char* name;
        Peer peer;
        const char* oldPwd;
        int scriptedCode;  // non-zero: the peer answers this error code
        PasswordChangeStep::Result result;
        const char* message;  // empty: nothing shown
        const char* passwordAfter;
    };
    using R = PasswordChangeStep::Result;
    const char* wrong = "Old password input error, modification failed.";
    // The rows share the same peers, so their order matters. Success comes last because it changes
    // the gateway's password, after which "pw-1001" would be refused as wrong. The "not-it" rows
    // rely on the peer's own comparison (code 0), while the scripted rows send the correct old
    // password, so their error can come only from the script.
    const QList<Case> cases = {
        {"wrong old password at the customer centre", Peer::Ccs, "not-it", 0, R::WrongOldPassword, wrong, "pw-1001"},
        {"wrong old password at the gateway", Peer::Gateway, "not-it", 0, R::WrongOldPassword, wrong, "pw-1001"},
        {"another code", Peer::Ccs, "pw-1001", 300123, R::Ignored, "", "pw-1001"},
        {"scripted 200041 at the customer centre", Peer::Ccs, "pw-1001", 200041, R::WrongOldPassword, wrong,
         "pw-1001"},
        {"scripted 200008 at the gateway", Peer::Gateway, "pw-1001", 200008, R::WrongOldPassword, wrong, "pw-1001"},
        {"another code at the gateway", Peer::Gateway, "pw-1001", 101004, R::Ignored, "", "pw-1001"},
        {"success at the gateway", Peer::Gateway, "pw-1001", 0, R::Succeeded, "Password modified successfully.",
         kNewPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chooses where the bridge sends the request: 1 leads to the gateway, 0 to the customer
        // centre. The frame counts below confirm that the chosen peer got one request and the
        // other none.
        connection.m_gatewayRoute = c.peer == Peer::Gateway ? 1 : 0;
        // Scripted as on the sandbox program's standard input.
        QString printed;
        QTextStream out(&printed);
        // "normal" is sent for code 0 as well, because a reply scripted by an earlier row would
        // otherwise stay in force. Code 300123 gives "password-reply 300123", which split() turns
        // into command and argument.
        const QByteArray command = "password-reply " + (c.scriptedCode ? QByteArray::number(c.scriptedCode) : "normal");
        ASSERT_TRUE(sandbox::runSessionCommand(command.split(' '), rig->gateway, rig->ccs, out));
        // Frames and boxes pile up over the rows, so the counts are taken before the request and
        // only the growth is compared.
        const size_t ccsBefore = rig->ccs.peer().framesOf(200009).size();
        const size_t gatewayBefore = rig->gateway.peer().framesOf(200009).size();
        window.results.clear();
        const int boxesBefore = runner->seen().size();

        EXPECT_EQ(PasswordChangeStep::Outcome::Sent,
                  step->check(present(c.oldPwd, kNewPassword, kNewPassword), &window));
        // The answer arrives asynchronously. A result is stored after handleResult() has returned,
        // so once one is here the request has reached the peer and the box, if there is one, has
        // been recorded.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !window.results.isEmpty(); }));
        EXPECT_EQ(QList<R>{c.result}, window.results);
        EXPECT_EQ(ccsBefore + (c.peer == Peer::Ccs ? 1 : 0), rig->ccs.peer().framesOf(200009).size());
        EXPECT_EQ(gatewayBefore + (c.peer == Peer::Gateway ? 1 : 0), rig->gateway.peer().framesOf(200009).size());
        const QStringList shown = seenTexts(*runner).mid(boxesBefore);
        EXPECT_EQ(*c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList(), shown);
        const std::string& after = c.passwordAfter;
        // The two peers keep separate passwords, so the one that was asked has to be looked at.
        // After a refused change it must still hold "pw-1001".
        EXPECT_EQ(after, c.peer == Peer::Ccs ? rig->ccs.passwordOf(kClient) : rig->gateway.passwordOf(kClient));
    }
}

TEST_F(PasswordRoadTest, SuccessForgetsTheSavedPassword)
{
    // The saved login remembers the old password.
    {
        CUserLoginInfo saved(kClient);
        saved.setRememberPwd(true);
        saved.setPassword("pw-1001");
        ASSERT_TRUE(saved.saveLoginInfo());
    }
    ASSERT_EQ(PasswordChangeStep::Outcome::Sent, step->check(present("pw-1001", kNewPassword, kNewPassword), &window));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window.results.isEmpty(); }));
    EXPECT_EQ(QList<PasswordChangeStep::Result>{PasswordChangeStep::Result::Succeeded}, window.results);
    EXPECT_EQ(kNewPassword, rig->ccs.passwordOf(kClient));
    // A new object reads the login back from disk, so the values written through the earlier one
    // cannot answer for it.
    CUserLoginInfo saved(kClient);
    ASSERT_TRUE(saved.readLoginInfo());
    EXPECT_FALSE(saved.isRememberPwd());
    EXPECT_TRUE(saved.getPassword().isEmpty());
    // The file is also read as plain INI, past the class's own getters. "0" requires the flag to
    // be written, while the password check accepts an empty entry as well as a removed one.
    QSettings file(userInfoPath(), QSettings::IniFormat);
    EXPECT_EQ("0", file.value("LoginInfo/isRememberPwd").toString());
    EXPECT_EQ("", file.value("LoginInfo/pwd").toString());
}

// A second OK while the change waits for its answer sends nothing; the
// answer, or the time-out of a silent peer, lets the next one go.
TEST_F(PasswordRoadTest, APendingChangeIsSentOnceUntilItsAnswerOrItsTimeOut)
{
    using O = PasswordChangeStep::Outcome;
    EXPECT_EQ(O::Sent, step->check(present("pw-1001", kNewPassword, kNewPassword), &window));
    EXPECT_TRUE(step->isPending());
    // The same change again, before the answer has been handled. The step reports Pending instead
    // of sending, and the frame count further down shows that nothing slipped out.
    EXPECT_EQ(O::Pending, step->check(present("pw-1001", kNewPassword, kNewPassword), &window));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window.results.isEmpty(); }));
    EXPECT_FALSE(step->isPending());
    // Answered: the next change goes, and once its answer is here the
    // peer has seen every request sent before it.
    EXPECT_EQ(O::Sent, step->check(present(kNewPassword, "Another123", "Another123"), &window));
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.results.size() == 2; }));
    // Two frames from three calls: the first change and the one after its answer. A request sent
    // by the Pending call would have made it three.
    EXPECT_EQ(2u, rig->ccs.peer().framesOf(200009).size());
    EXPECT_EQ(QList<PasswordChangeStep::Result>(
                  {PasswordChangeStep::Result::Succeeded, PasswordChangeStep::Result::Succeeded}),
              window.results);
    EXPECT_EQ(QStringList({"Password modified successfully.", "Password modified successfully."}),
              seenTexts(*runner));

    // A gateway that never answers: pending until the time-out, then free.
    connection.m_gatewayRoute = 1;
    // The gateway still receives requests but gives no reply, so the time-out alone can end the
    // pending state.
    rig->gateway.setReply(200009, sandbox::SandboxGateway::Reply::Silent);
    PasswordChangeStep::Links links;
    links.login = login.get();
    links.store = store.get();
    links.notify = notify.get();
    links.runner = runner;
    // A short time-out for this second step keeps the wait brief; the fixture's own step keeps its
    // setting.
    links.answerTimeoutMs = 300;
    PasswordChangeStep quick(nullptr, links);
    QElapsedTimer since;
    // Started before check(), so the measured time includes the step's whole wait and cannot come
    // out under 300 ms merely because the clock started late.
    since.start();
    EXPECT_EQ(O::Sent, quick.check(present("Another123", kNewPassword, kNewPassword), nullptr));
    EXPECT_EQ(O::Pending, quick.check(present("Another123", kNewPassword, kNewPassword), nullptr));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig->gateway.peer().framesOf(200009).size() == 1; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !quick.isPending(); }));
    EXPECT_GE(since.elapsed(), 300);
    EXPECT_EQ(O::Sent, quick.check(present("Another123", kNewPassword, kNewPassword), nullptr));
    // The second frame shows that the step really sends again after its time-out. The Pending call
    // above added none, or this count would be reached too early or passed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig->gateway.peer().framesOf(200009).size() == 2; }));
    rig->gateway.setReply(200009, sandbox::SandboxGateway::Reply::Normal);
}

TEST_F(PasswordRoadTest, WithoutARouteNothingIsSentAndTheUserIsTold)
{
    CUIConnectServerManage offline;  // neither link connected
    login->m_connectServerManage = &offline;
    QSignalSpy toGateway(centre.get(), &CDuvDataCenter::inChangePwdSignal);
    QSignalSpy toCcs(centre.get(), &CDuvDataCenter::inCCSChangePwdSignal);
    // Sent means that the rules passed and the request was handed on, not that a route was found.
    // The missing connection shows up only as the box checked next.
    EXPECT_EQ(PasswordChangeStep::Outcome::Sent,
              step->check(present("pw-1001", kNewPassword, kNewPassword), &window));
    EXPECT_EQ(QStringList({"Connecting service, please log in again!"}), seenTexts(*runner));
    // Nothing went towards either peer, so no answer can come.
    EXPECT_EQ(0, toGateway.size());
    EXPECT_EQ(0, toCcs.size());
    EXPECT_TRUE(window.results.isEmpty());
    // The bridge must get the fixture's connection back before the local one is destroyed at the
    // end of this scope, as teardown still uses the bridge.
    login->m_connectServerManage = &connection;
}

namespace {

// The settings window over the same road: the password check runs first in
// OK and Apply, and the window handles the answer.
struct PasswordWindowTest : PasswordRoadTest
{
    QPointer<SettingWidget> window;
    const QByteArrayList secrets = {"pw-1001", kNewPassword, QByteArray("pw-1001").toBase64(),
                                    QByteArray(kNewPassword).toBase64(), "Security"};

    void SetUp() override
    {
        PasswordRoadTest::SetUp();
        if (HasFatalFailure())
            return;
        SettingWidget::Links links;
        links.store = store.get();
        links.login = login.get();
        links.notify = notify.get();
        links.runner = runner;
        window = new SettingWidget(nullptr, links);
        window->show();
        window->on_securityBtClicked();
    }
    void TearDown() override
    {
        // Outside an event loop a deferred delete has to be flushed explicitly. A window that is
        // still open is then deleted by hand, and deleting null does nothing. Both come before the
        // base teardown, which destroys the objects the window's links point to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete window.data();
        PasswordRoadTest::TearDown();
    }
    // The staging file never holds a password, in any form.
    void expectNoSecretStaged(const char* step) const
    {
        const QByteArray staged = readFile(TempSystemSet::path());
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(staged.contains(secret)) << step << ": " << secret.toStdString();
    }
    void typePasswords(const QString& oldPwd, const QString& newPwd, const QString& confirm)
    {
        // The staging file is searched after each field, so a failure names the edit that wrote
        // the secret instead of just the final state.
        ModifyPassword* sub = window->secuirtySetView()->modifyPassword();
        finish(sub->oldInput(), oldPwd);
        expectNoSecretStaged("old password typed");
        finish(sub->newInput(), newPwd);
        expectNoSecretStaged("new password typed");
        finish(sub->confirmInput(), confirm);
        expectNoSecretStaged("confirmation typed");
    }
    void click(const char* name)
    {
        auto* button = window->secuirtySetView()->confirmView()->findChild<QPushButton*>(QLatin1String(name));
        // This ASSERT returns from click() alone; the test records the failure and carries on with
        // its next line.
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

TEST_F(PasswordWindowTest, APendingOrRefusedChangeKeepsTheOtherEditsUntilACommitWithoutOne)
{
    const int closedBefore = store->getViewParam(6);
    // Stands in for an edit on another page and is the opposite of the stored value, so a commit
    // is bound to show: a stored 0 is staged as "1", anything else as "0".
    TempSystemSet::setValue(QStringLiteral("General/ShowClosedPosition"), closedBefore ? "0" : "1");
    // "not-it" breaks none of the local rules, so the change is really sent and the refusal comes
    // from the customer centre.
    typePasswords("not-it", kNewPassword, kNewPassword);
    click("btApply");
    // The request is at the sandbox; nothing else was committed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig->ccs.peer().framesOf(200009).size() == 1; }));
    expectNoSecretStaged("request sent");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closedBefore, store->getViewParam(6));
    EXPECT_TRUE(TempSystemSet::value(QStringLiteral("General/ShowClosedPosition")).isValid());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !runner->seen().isEmpty(); }));
    EXPECT_EQ(QStringList({"Old password input error, modification failed."}), seenTexts(*runner));
    expectNoSecretStaged("answer shown");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closedBefore, store->getViewParam(6));

    // A rule broken: the box, and still nothing committed.
    typePasswords("pw-1001", "short1A", "short1A");
    click("btApply");
    EXPECT_EQ(QStringLiteral("Password should be 8-16 digits!"), seenTexts(*runner).last());
    EXPECT_EQ(closedBefore, store->getViewParam(6));
    EXPECT_EQ(1u, rig->ccs.peer().framesOf(200009).size());

    // The fields emptied: the next Apply commits the waiting edit.
    typePasswords("", "", "");
    // With the old and new fields empty there is no change to request, so OK commits at once: the
    // staged value reaches the store, its key leaves the staging file and the window closes.
    click("btOk");
    EXPECT_EQ(closedBefore ? 0 : 1, store->getViewParam(6));
    EXPECT_TRUE(TempSystemSet::value(QStringLiteral("General/ShowClosedPosition")).isNull());
    EXPECT_EQ(1u, rig->ccs.peer().framesOf(200009).size());
    // The closed window is still waiting for its deferred delete, so the guarded pointer turns
    // null only after this flush.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PasswordWindowTest, TwoOksWhileTheChangeIsPendingSendItOnce)
{
    typePasswords("not-it", kNewPassword, kNewPassword);
    click("btOk");
    click("btOk");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !runner->seen().isEmpty(); }));
    // Answered: OK sends again; its answer comes after that of any request
    // sent before it.
    typePasswords("pw-1001", kNewPassword, kNewPassword);
    click("btOk");
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return seenTexts(*runner).contains(QStringLiteral("Password modified successfully.")); }));
    // Two frames for three clicks: the first OK and the one after the refusal. The refusal left
    // "pw-1001" in force, which is why the second attempt succeeds.
    EXPECT_EQ(2u, rig->ccs.peer().framesOf(200009).size());
    EXPECT_EQ(QStringList({"Old password input error, modification failed.", "Password modified successfully."}),
              seenTexts(*runner));
}

TEST_F(PasswordWindowTest, SuccessClosesTheWindowForgetsTheSavedPasswordAndAsksForANewLogin)
{
    {
        CUserLoginInfo saved(kClient);
        saved.setRememberPwd(true);
        saved.setPassword("pw-1001");
        ASSERT_TRUE(saved.saveLoginInfo());
    }
    // The signal is watched because a successful change ends in a request to log in again, which
    // the window emits when it handles the answer and not when OK is clicked.
    QSignalSpy again(window.data(), &SettingWidget::loginAgainSignal);
    const int closedBefore = store->getViewParam(6);
    TempSystemSet::setValue(QStringLiteral("General/ShowClosedPosition"), closedBefore ? "0" : "1");
    typePasswords("pw-1001", kNewPassword, kNewPassword);
    click("btOk");  // OK with a change closes nothing yet
    expectNoSecretStaged("request sent");
    EXPECT_TRUE(window && window->isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return again.size() == 1; }));
    EXPECT_EQ(QStringList({"Password modified successfully."}), seenTexts(*runner));
    EXPECT_EQ(kNewPassword, rig->ccs.passwordOf(kClient));
    QSettings file(userInfoPath(), QSettings::IniFormat);
    EXPECT_EQ("0", file.value("LoginInfo/isRememberPwd").toString());
    EXPECT_EQ("", file.value("LoginInfo/pwd").toString());
    // The restart comes without the other edits.
    EXPECT_EQ(closedBefore, store->getViewParam(6));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}
