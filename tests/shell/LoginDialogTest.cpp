// The login dialog's conversation over the real login bridge: the request
// state table, verification code, password expiry and must-change, the
// failure codes, the password rules, reset, auto login and the time-out of
// a session verification.
#include "BaseConfig.h"
#include "CheckBox.h"
#include "LoginDialog.h"
#include "LoginDataManager.h"
#include "MainLoginWidget.h"
#include "SessionInfo.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "TestUi.h"
#include "UserLoginInfo.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include "UiData.h"

namespace {

using testsupport::waitUntil;

// A text as the dialog shows it in the language now installed.
QString L(const char* source)
{
    // The translation is made at the moment of the call. Tables filled with L() therefore keep the
    // language of that moment, and the dialog must speak the same one when its boxes are compared
    // with them.
    return QCoreApplication::translate("CLoginDialog", source);
}

// Drives one dialog per test or per case. What the dialog sends turns up as strings in requests,
// what the server would answer is fed in with deliver() or deliverLogin(), and message boxes go to
// the fake runner instead of the screen.
struct LoginDialogFixture : ShellFixture
{
    std::unique_ptr<CLoginDialog> dialog;

    // Makes a dialog that is ready to log in. The time-out limits how long the dialog waits for an
    // answer, so tests pass a small value to see it run out and a large one to keep it out of the
    // way.
    void open(int verifyTimeoutMs = 15000)
    {
        dialog = makeDialog(verifyTimeoutMs);
        // Several boxes share this object name. The agreement is the one whose own text is empty;
        // the others are left as the dialog set them.
        for (CCheckBox* box : dialog->findChildren<CCheckBox*>(QStringLiteral("chkBox")))
            if (box->text().isEmpty())
                box->setChecked(true);  // the agreement
    }
    void typeAndLogIn(const QString& id = "demo", const QString& pwd = "demo123")
    {
        auto* combo = dialog->findChild<QComboBox*>("cmbUserName");
        combo->lineEdit()->clear();
        // Typed key by key, because setText() on a line edit does not emit textEdited() and would
        // pass by whatever reacts to typing.
        QTest::keyClicks(combo->lineEdit(), id);
        useEnglish();  // the typed user's settings chose the language
        // The password follows the id, since taking over a saved id also puts that user's
        // remembered password in this box.
        dialog->findChild<QLineEdit*>("edtPwd")->setText(pwd);
        clickLogin();
    }
    void clickLogin() { QTest::mouseClick(dialog->findChild<QPushButton*>("btnLogin"), Qt::LeftButton); }
    // Logged in and verifying: page 4, then the reply.
    void toVerification()
    {
        typeAndLogIn();
        deliverLogin(loginInfo());
    }
    void TearDown() override
    {
        // The dialog goes before the base class cleans up, while the objects it was made with are
        // still there.
        dialog.reset();
        ShellFixture::TearDown();
    }
};

TEST_F(LoginDialogFixture, LoginVerifiesTheSessionAndAccepts)
{
    open();
    EXPECT_EQ(dialog->currentPageIndex(), 0);
    typeAndLogIn();
    // The id typed as "demo" is sent as "DEMO"; the password goes out exactly as typed.
    EXPECT_EQ(requests, QStringList({"login:DEMO|demo123"}));
    // State 1 means a login is under way and its reply is awaited; page 4 is the waiting page
    // shown meanwhile.
    EXPECT_EQ(dialog->loginRequestState(), 1);
    EXPECT_EQ(dialog->currentPageIndex(), 4);
    // A second click while the request is under way sends nothing.
    dialog->mainPage()->onLoginButtonClicked();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(boxTexts().isEmpty());

    deliverLogin(loginInfo());
    // The login reply alone sets off the verification, with the client id and the session id S1
    // taken from that reply; the user does nothing in between.
    EXPECT_EQ(requests.last(), "verify:DEMO|S1|JYW0");
    EXPECT_EQ(dialog->sessionState(), 1);
    // The login request is finished and back at 0. From here the session state carries the
    // progress: 1 while verifying, 2 once verified.
    EXPECT_EQ(dialog->loginRequestState(), 0);
    // A cancel during the verification does nothing once it has succeeded.
    deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(outcome(true)));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->sessionState(), 2);
    EXPECT_TRUE(QFileInfo(usersDir() + "/DEMO/UserInfo.cfg").isFile());
    dialog->onCancelLogin();
    EXPECT_EQ(boxTexts(), QStringList({L("You have successfully logged in, you cannot cancel.")}));
    // The dialog has been accepted and so is hidden by now; the box is expected to come up without
    // a parent.
    EXPECT_EQ(runner->seen().last().parent, nullptr);
}

TEST_F(LoginDialogFixture, CancelBeforeTheReplyLogsTheLateSessionOut)
{
    open();
    typeAndLogIn();
    dialog->onCancelLogin();
    // State 2 means cancelled with the reply still to come. The session that reply will bring
    // cannot be logged out yet, as its id is not known.
    EXPECT_EQ(dialog->loginRequestState(), 2);
    EXPECT_EQ(dialog->currentPageIndex(), 0);
    // Held until the late reply's session is logged out.
    clickLogin();
    // Still only the first login: the click made in state 2 sent nothing.
    EXPECT_EQ(requests, QStringList({"login:DEMO|demo123"}));

    deliverLogin(loginInfo("DEMO", "LATE"));
    // State 3 means the cancelled session has been dealt with. The late reply supplied its id,
    // LATE, and the logout was sent for exactly that session.
    EXPECT_EQ(dialog->loginRequestState(), 3);
    EXPECT_EQ(requests.last(), "logout:DEMO|LATE");
    // Anything after that is ignored until the next login.
    deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(outcome(false, 101004, "x")));
    deliverLogin(loginInfo("DEMO", "LATER"));
    // The two requests are the login and the logout. Neither the failed verification nor a second
    // login reply may add a request, open a box or change the page.
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(dialog->currentPageIndex(), 0);
    EXPECT_TRUE(boxTexts().isEmpty());

    clickLogin();
    EXPECT_EQ(requests.last(), "login:DEMO|demo123");
    // State 3 does not block a new attempt: the click sends a fresh login and the state returns to
    // 1.
    EXPECT_EQ(dialog->loginRequestState(), 1);
}

TEST_F(LoginDialogFixture, CancelWithAStoredLoginLogsItOutAtOnce)
{
    open();
    typeAndLogIn();
    // Puts a login in the session store while the reply is still outstanding, so the session id is
    // already known when the user cancels.
    CSessionInfo::instance()->setLoginInfo(loginInfo("DEMO", "STORED"));
    dialog->onCancelLogin();
    // The state goes from 1 straight to 3. State 2 exists only to wait for a session id, and here
    // the stored one can be logged out immediately.
    EXPECT_EQ(dialog->loginRequestState(), 3);
    EXPECT_EQ(requests.last(), "logout:DEMO|STORED");
}

TEST_F(LoginDialogFixture, UnansweredOrCancelledVerificationEndsThatSession)
{
    struct Case { const char* name; bool cancel; QStringList boxes; };
    const Case cases[] = {{"time-out", false, {L("Connecting service, please log in again!")}},
                          {"cancel", true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        // With 50 ms the verification runs out by itself. The cancel case gets 60000 ms, far
        // beyond the 3000 ms wait below, so only the cancel can bring the dialog back to page 0.
        open(c.cancel ? 60000 : 50);
        // A new runner for each case, so that boxTexts() holds only the boxes of that case.
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        toVerification();
        ASSERT_EQ(dialog->sessionState(), 1);
        if (c.cancel)
            dialog->onCancelLogin();
        ASSERT_TRUE(waitUntil([&] { return dialog->currentPageIndex() == 0; }, 3000));
        EXPECT_EQ(dialog->sessionState(), 0);
        EXPECT_EQ(dialog->loginRequestState(), 3);
        EXPECT_EQ(requests.last(), "logout:DEMO|S1");
        // Both ways log the session out, but only the time-out tells the user about it; someone
        // who cancelled gets no box.
        EXPECT_EQ(boxTexts(), c.boxes);
        // The late answer is ignored.
        deliver(CUILoginManage::MsgVerifySession, QVariant::fromValue(outcome(true)));
        // The success arrives after the session has been given up, so it must not accept the
        // dialog.
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // The session store is shared. A login left in it would make the next case start with a
        // stored session.
        CSessionInfo::instance()->reset();
    }
}

TEST_F(LoginDialogFixture, LoginReplyLeadsToVerificationCodeOrPasswordChange)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case { const char* name; int status; int need2FA; QDateTime expiry; int page; QString box; };
    // The expiry decides between pages 4 and 3: 30 days ahead goes on to the verification, 2 days
    // ahead or no date at all asks for a new password, and a date already past goes on as well.
    // Status 2 asks for the change whatever the date, and need2FA leads to the code page.
    const Case cases[] = {
        {"plain", 0, 0, now.addDays(30), 4, ""},
        {"past expiry", 0, 0, now.addDays(-1), 4, ""},
        {"second factor", 0, 1, now.addDays(30), 2, ""},
        {"must change", 2, 0, now.addDays(30), 3, L("Please change the password.")},
        {"expires in 2 days", 0, 0, now.addDays(2), 3, L("The password is about to expire, please change the password.")},
        {"no expiry", 0, 0, QDateTime(), 3, L("The password is about to expire, please change the password.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        requests.clear();
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        typeAndLogIn();
        STLoginInfo info = loginInfo();
        info.status = c.status;
        info.need2FA = c.need2FA;
        info.pwdExpiryTime = c.expiry;
        deliverLogin(info);
        EXPECT_EQ(dialog->currentPageIndex(), c.page);
        EXPECT_EQ(boxTexts(), c.box.isEmpty() ? QStringList() : QStringList({c.box}));
        // Compares two truths, so it checks both directions: the verification is sent in the cases
        // that end on page 4 and in no others.
        EXPECT_EQ(requests.last() == "verify:DEMO|S1|JYW0", c.page == 4);
        if (c.page == 3) {
            // The main page's password is offered as the old one.
            EXPECT_EQ(dialog->findChildren<QLineEdit*>("ModifyPasswordWidget_edit").at(0)->text(), "demo123");
        }
        dialog.reset();
        // Clears the shared session after the dialog is gone, so the next case begins without a
        // login.
        CSessionInfo::instance()->reset();
    }
}

TEST_F(LoginDialogFixture, VerificationCodeThenSession)
{
    open();
    typeAndLogIn();
    STLoginInfo info = loginInfo();
    info.need2FA = 1;
    deliverLogin(info);
    ASSERT_EQ(dialog->currentPageIndex(), 2);
    auto* edit = dialog->findChild<QLineEdit*>("CheckTokenWidget_edit");
    auto* verify = dialog->findChild<QPushButton*>("CheckTokenWidget_OKButton");
    QTest::mouseClick(verify, Qt::LeftButton);
    // An empty code is refused in the dialog itself; the page stays and the code can still be
    // entered.
    EXPECT_EQ(boxTexts(), QStringList({L("Verification code cannot be empty")}));
    edit->setText("123456");
    QTest::mouseClick(verify, Qt::LeftButton);
    // The code travels with the session id from the login reply, which is still unverified at this
    // point.
    EXPECT_EQ(requests.last(), "checkToken:DEMO|123456||S1");
    deliver(CUILoginManage::MsgCheckToken, QVariant::fromValue(outcome(true)));
    // An accepted code continues where a plain login would have gone directly, with the same
    // verification request.
    EXPECT_EQ(requests.last(), "verify:DEMO|S1|JYW0");
    EXPECT_EQ(dialog->sessionState(), 1);
    // The pages are only switched for the pictures; showPage() is used here without any reply
    // being delivered.
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        dialog->showPage(2);
        testui::grabForReview(dialog.get(), "shell", "login_page2_token", theme);
        dialog->showPage(4);
        testui::grabForReview(dialog.get(), "shell", "login_page4_logging_in", theme);
    }
}

// The three pages follow one rule: while a request awaits its answer nothing more is sent, and
// either a refusal or the end of the wait allows the next one. Each case runs through send,
// refusal, send, silence, send.
TEST_F(LoginDialogFixture, CodePasswordChangeAndResetSendOncePerAnswer)
{
    open(400);  // an unanswered request frees the buttons after this wait
    typeAndLogIn();
    STLoginInfo info = loginInfo();
    info.need2FA = 1;
    deliverLogin(info);
    ASSERT_EQ(dialog->currentPageIndex(), 2);
    struct Case
    {
        const char* name;
        int page;
        // The edits of one page share this object name, so they are found as a list, and texts are
        // matched to them by position.
        const char* edits;
        QStringList texts;
        const char* button;
        QString request;
        int type;
    } const cases[] = {
        {"code", 2, "CheckTokenWidget_edit", {"123456"}, "CheckTokenWidget_OKButton", "checkToken:", CUILoginManage::MsgCheckToken},
        {"change", 3, "ModifyPasswordWidget_edit", {"old", "Abcdefgh12", "Abcdefgh12"}, "ModifyPasswordWidge_OKButton",
         "changePwd:", CUILoginManage::MsgChangePwd},
        {"reset", 1, "ResetPwdWidget_Eddit", {"demo", "a@b.c"}, "ResetPwdWidget_OKbutton", "reset:",
         CUILoginManage::MsgRegeneratePwd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->showPage(c.page);
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>(c.edits);
        // fill() indexes texts by the number of edits found, so the two sizes must agree before it
        // runs.
        ASSERT_EQ(edits.size(), c.texts.size());
        const auto fill = [&] {
            for (int i = 0; i < edits.size(); ++i)
                edits.at(i)->setText(c.texts.at(i));
        };
        fill();
        auto* button = dialog->findChild<QPushButton*>(c.button);
        ASSERT_TRUE(button);
        // Counts by the beginning of the request, since the rest depends on the typed values. The
        // list is cleared once per case, so the counts add up to 1, 2 and 3 along the way.
        const auto sent = [&] { return int(std::count_if(requests.begin(), requests.end(), [&](const QString& r) {
                                    return r.startsWith(c.request);
                                })); };
        requests.clear();
        // A double click followed by another click stands for an impatient user; all of it
        // together may send one request.
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(sent(), 1);
        // The pending request is remembered by its message type, the same value the answer arrives
        // under; 0 means none is pending.
        EXPECT_EQ(dialog->pendingRequest(), c.type);
        // Another kind of request waits for the same answer.
        dialog->onResetPwdClicked("DEMO", "a@b.c", 1);
        dialog->onVerifyToken("654321");
        // The total size is checked here, not sent(), because the calls just made would send
        // requests with other beginnings.
        EXPECT_EQ(requests.size(), 1) << requests.join(", ").toStdString();

        // A refusal frees the button at once.
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        deliver(uint(c.type), QVariant::fromValue(outcome(false, 1, "refused")));
        EXPECT_EQ(dialog->pendingRequest(), 0);
        // Brings the page back and fills it again, so that the second attempt does not depend on
        // what the refusal did to the page or its fields.
        dialog->showPage(c.page);
        fill();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(sent(), 2);

        // No answer at all: free again after the wait, not for good.
        EXPECT_TRUE(waitUntil([&] { return dialog->pendingRequest() == 0; }));
        fill();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(sent(), 3);
        // Answers the third request so that the next case does not begin with one still pending.
        deliver(uint(c.type), QVariant::fromValue(outcome(false, 1, "refused")));
    }
}

TEST_F(LoginDialogFixture, FailuresByCode)
{
    struct Case { const char* name; int type; int code; int startPage; int page; bool pwdCleared; };
    // An expired password leads to the change page. Codes 101004 and 101203 go back to the login
    // page and empty the password box, while 999 and 600001 go back but keep what was typed. The
    // last row fails while page 3 is showing, and the dialog stays there.
    const Case cases[] = {
        {"expired", CUILoginManage::MsgLogin, 200020, 4, 3, false},
        {"wrong password", CUILoginManage::MsgLogin, 101004, 4, 0, true},
        {"other", CUILoginManage::MsgLogin, 999, 4, 0, false},
        {"verify failed", CUILoginManage::MsgVerifySession, 101203, 4, 0, true},
        {"purchase", CUILoginManage::MsgLogin, 600001, 4, 0, false},
        {"off the waiting page", CUILoginManage::MsgChangePwd, 999, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        typeAndLogIn();
        // Logging in has already brought up page 4, so only the other start pages need to be set.
        if (c.startPage != 4)
            dialog->showPage(c.startPage);
        deliver(c.type, QVariant::fromValue(outcome(false, c.code, "server says no")));
        EXPECT_EQ(dialog->currentPageIndex(), c.page);
        // Every failure in the table returns the request state to 0; at 1 the next login click
        // would be ignored.
        EXPECT_EQ(dialog->loginRequestState(), 0);
        EXPECT_EQ(dialog->findChild<QLineEdit*>("edtPwd")->text().isEmpty(), c.pwdCleared);
        // Exactly one box per failure, and the check must stop the test here because the next
        // lines read the first entry.
        ASSERT_EQ(runner->seen().size(), 1);
        if (c.code == 200020)
            EXPECT_EQ(boxTexts().at(0), L("The password has expired, please change the password"));
        else
            EXPECT_FALSE(boxTexts().at(0).isEmpty());
        dialog.reset();
    }
}

TEST_F(LoginDialogFixture, LoginChecksAndPasswordRules)
{
    open();
    struct Login { const char* name; QString id; QString pwd; QString box; };
    const Login logins[] = {{"no id", "", "x", L("The clientID is empty, please re-enter")},
                            {"no password", "demo", "", L("The password is empty, please re-enter")}};
    for (const Login& l : logins) {
        SCOPED_TRACE(l.name);
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        typeAndLogIn(l.id, l.pwd);
        EXPECT_EQ(boxTexts(), QStringList({l.box}));
    }
    // Both attempts were stopped by the dialog's own checks, so nothing reached the bridge.
    EXPECT_TRUE(requests.isEmpty());

    const QString weak = L("The password must contains numbers, letters and special characters at the same time!");
    struct Rule { QString next; QString confirm; QString box; };
    // Each refused row breaks one rule. "Abcdef1" has 7 characters and "Abcdefghijklmno12" 17,
    // just outside 8 to 16; "Abcd efg1" has a valid length, so the space is what counts. The three
    // weak ones lack a capital, a small letter and a digit in turn. The accepted one has exactly
    // 16 characters.
    const Rule rules[] = {
        {"", "x", L("New password cannot be empty!")},
        {"Abcdefg1", "", L("confirm password can not be blank!")},
        {"Abcdefg1", "Abcdefg2", L("The two passwords entered are inconsistent!")},
        {"Abcdef1", "Abcdef1", L("Password should be 8-16 digits")},
        {"Abcdefghijklmno12", "Abcdefghijklmno12", L("Password should be 8-16 digits")},
        {"Abcd efg1", "Abcd efg1", L("Spaces not allowed in Password!")},
        {"abcdefgh1", "abcdefgh1", weak},
        {"ABCDEFGH1", "ABCDEFGH1", weak},
        {"Abcdefghi", "Abcdefghi", weak},
        {"Abcdefghijklmn12", "Abcdefghijklmn12", ""},
    };
    // Gives the dialog the account DEMO, which the change request below carries.
    typeAndLogIn();
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.next.toStdString());
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        requests.clear();
        // Called directly, without the page's fields, so only the rules themselves are tested. The
        // accepted pair stands last because its request stays pending until the success delivered
        // after the loop answers it.
        dialog->onModifyPassword("old", r.next, r.confirm);
        EXPECT_EQ(boxTexts(), r.box.isEmpty() ? QStringList() : QStringList({r.box}));
        // In the request the new password comes before the old one, the reverse of the order in
        // which onModifyPassword() takes them.
        EXPECT_EQ(requests, r.box.isEmpty() ? QStringList({"changePwd:DEMO|" + r.next + "|old"}) : QStringList());
    }
    // Page 3 is set first so that the return to page 0 is a change the success has to bring about.
    dialog->showPage(3);
    runner = std::make_shared<testui::FakeDialogRunner>();
    notify->setDialogRunner(runner);
    deliver(CUILoginManage::MsgChangePwd, QVariant::fromValue(outcome(true)));
    EXPECT_EQ(dialog->currentPageIndex(), 0);
    EXPECT_EQ(boxTexts(), QStringList({L("Change password successfully, please login again.")}));
    // The old password no longer fits, so the box is emptied and the user has to type the new one.
    EXPECT_TRUE(dialog->findChild<QLineEdit*>("edtPwd")->text().isEmpty());
}

TEST_F(LoginDialogFixture, ResetPassword)
{
    open();
    auto* combo = dialog->findChild<QComboBox*>("cmbUserName");
    QTest::keyClicks(combo->lineEdit(), "demo");
    useEnglish();
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnResetPwd"), Qt::LeftButton);
    ASSERT_EQ(dialog->currentPageIndex(), 1);
    // The id is carried over from the login page as typed, not in capitals.
    EXPECT_EQ(dialog->findChildren<QLineEdit*>("ResetPwdWidget_Eddit").at(0)->text(), "demo");
    struct Case { QString account; QString msg; int type; QString box; };
    // The type decides which contact is asked for: 1 speaks of an email, 2 of a phone number. The
    // three incomplete rows send nothing; the complete one comes last and leaves its request open
    // for the answer delivered after the pictures.
    const Case cases[] = {{"", "a@b.c", 1, L("ClientID cannot be empty")},
                          {"DEMO", "", 1, L("Email ") + L("cannot be empty")},
                          {"DEMO", "", 2, L("Phone number ") + L("cannot be empty")},
                          {"DEMO", "a@b.c", 1, ""}};
    for (const Case& c : cases) {
        runner = std::make_shared<testui::FakeDialogRunner>();
        notify->setDialogRunner(runner);
        requests.clear();
        dialog->onResetPwdClicked(c.account, c.msg, c.type);
        EXPECT_EQ(boxTexts(), c.box.isEmpty() ? QStringList() : QStringList({c.box}));
        EXPECT_EQ(requests, c.box.isEmpty() ? QStringList({"reset:DEMO|internet|1|a@b.c"}) : QStringList());
    }
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        testui::grabForReview(dialog.get(), "shell", "login_page1_reset", theme);
    }
    deliver(CUILoginManage::MsgRegeneratePwd, QVariant::fromValue(outcome(true)));
    EXPECT_EQ(dialog->currentPageIndex(), 0);
    EXPECT_EQ(boxTexts().last(), L("Reset password successfully, please check."));
}

TEST_F(LoginDialogFixture, AutoLoginOnceAndNotAfterASwitch)
{
    {
        // The saving object lives in its own scope and is gone before any dialog is made, so the
        // login must come from what was stored.
        CUserLoginInfo saved("DEMO");
        saved.setRememberPwd(true);
        saved.setPassword("demo123");
        ASSERT_TRUE(saved.saveLoginInfo());
    }
    // Auto login is set up from the settings: a current user with a remembered password, auto
    // login switched on and the agreement marked as read.
    BaseConfig::instance()->setCurrentUser("DEMO");
    BaseConfig::instance()->setAutoLoginEnable(1);
    BaseConfig::instance()->setHaveReadEnable(1);
    BaseConfig::instance()->setLanguageType(2);  // the user chose English
    for (bool switched : {false, true}) {
        SCOPED_TRACE(switched);
        requests.clear();
        // The flag must be set before the dialog is made. The round without it runs first and
        // shows that the same settings do log in.
        BaseConfig::instance()->setSwitchAccountFlag(switched ? 1 : 0);
        // Uses makeDialog() and not open(), which would tick the agreement by hand; here the
        // stored setting has to be enough.
        dialog = makeDialog();
        // The saved account is in the box right after construction in both rounds. After a switch
        // it is emptied only by the connection report further down.
        EXPECT_EQ(dialog->mainPage()->getAccount(), "DEMO");
        connection.m_ccsConnected = true;
        dialog->onConnectCustomerCenter(false);
        dialog->onConnectCustomerCenter(true);
        dialog->onConnectCustomerCenter(true);
        // Three reports give at most one login: the first says not connected, the second sends it
        // and the third must not repeat it. After a switch none is sent at all.
        EXPECT_EQ(requests, switched ? QStringList() : QStringList({"login:DEMO|demo123"}));
        if (switched) {
            // The switch flag is used up by this dialog, so it holds back auto login once and not
            // at every later start.
            EXPECT_EQ(BaseConfig::instance()->getSwitchAccountFlag(), 0);
            EXPECT_TRUE(dialog->mainPage()->getAccount().isEmpty());
            // The emptied box keeps the language the user chose, not the
            // system's: the dialog and its answers speak it.
            EXPECT_EQ(UiData::instance()->languageType(), 2);
            // Delivers the posted language changes now, since no event loop runs here and the
            // button would otherwise still carry its earlier text.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            EXPECT_EQ(dialog->findChild<QPushButton*>("btnLogin")->text(), "Log in");
            EXPECT_EQ(CLoginDataManager::instance()->getViewParam(3), 2);
        }
        dialog.reset();
    }
}

// What the trader types stays in the box as typed: a saved id that starts
// with it is offered in the list and taken only when picked there.
TEST_F(LoginDialogFixture, TheTypedIdStaysAsTypedAndASavedOneIsTakenWhenPicked)
{
    {
        // The saved id begins with what is typed below, apart from letter case, so a box that
        // completes by itself would be caught.
        CUserLoginInfo saved("DEMO-EXPIRING");
        saved.setRememberPwd(true);
        saved.setPassword("Newpass123");
        ASSERT_TRUE(saved.saveLoginInfo());
    }
    // The user list is shared between dialogs; emptying it first keeps entries of earlier tests
    // out of this one.
    CUserLoginInfo::getUserList().clear();
    open();
    auto* combo = dialog->findChild<QComboBox*>("cmbUserName");
    auto* password = dialog->findChild<QLineEdit*>("edtPwd");
    // Typed as a trader types: into the box with the keyboard focus.
    dialog->activateWindow();
    // Makes the dialog the active window for Qt directly, because a widget has the keyboard focus
    // only in an active window and activateWindow() is merely a request to the platform.
    QApplication::setActiveWindow(dialog.get());
    combo->lineEdit()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return combo->lineEdit()->hasFocus(); }));
    for (const char* typed : {"d", "demo"}) {
        SCOPED_TRACE(typed);
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), typed);
        EXPECT_EQ(combo->lineEdit()->text(), typed);
        // Inline completion would add the rest of the saved id as selected text, "-EXPIRING" after
        // "demo". Nothing selected means nothing was added.
        EXPECT_EQ(combo->lineEdit()->selectedText(), QString());
        EXPECT_EQ(password->text(), QString()) << "no saved user's password";
    }
    useEnglish();
    password->setText("demo123");
    clickLogin();
    // The login goes out for DEMO, although a longer saved id starts the same way.
    EXPECT_EQ(requests, QStringList({"login:DEMO|demo123"}));
    // The login has brought up the waiting page; the list can be opened only back on page 0.
    dialog->showPage(0);

    // Picked in the list, the saved id and its remembered password come in.
    testui::DoubleClickIntervalScope quick(1);
    // A combo box popup ignores mouse releases for one double-click interval after opening, so
    // that the click which opened it does not also choose. With the interval at 1 ms the click
    // below is not swallowed.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    // findText() returns -1 for an id that is not in the list, which gives an invalid index; the
    // assertion after it stops the test before the click.
    const QModelIndex row = combo->model()->index(combo->findText("DEMO-EXPIRING"), 0);
    ASSERT_TRUE(row.isValid());
    // Item views receive mouse events on their viewport, and visualRect() is in viewport
    // coordinates, so the two belong together.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
    EXPECT_EQ(combo->currentText(), "DEMO-EXPIRING");
    EXPECT_EQ(password->text(), "Newpass123");
}

TEST_F(LoginDialogFixture, ReviewGrabsOfTheMainPage)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        open();
        testui::grabForReview(dialog.get(), "shell", "login_page0_empty", theme);
        typeAndLogIn();
        // Status 2 is the must-change answer, which takes the dialog to page 3 for the second
        // picture.
        deliverLogin([] {
            STLoginInfo info = loginInfo();
            info.status = 2;
            return info;
        }());
        testui::grabForReview(dialog.get(), "shell", "login_page3_change", theme);
        dialog.reset();
        CSessionInfo::instance()->reset();
    }
}

// The change-password page keeps the width of the login pages; its longest
// placeholder must still be read whole, in every language.
TEST_F(LoginDialogFixture, ChangePasswordPageTextsFit)
{
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        for (int language : testui::fitLanguages()) {
            open();
            typeAndLogIn();
            // Comes after typeAndLogIn(), which ends its typing by switching to English and would
            // undo a language set earlier. The scope lasts until the end of the round, so the
            // picture and the fit check see the same language.
            testui::LanguageScope scope(language); // as the typed user's settings chose
            deliverLogin([] {
                STLoginInfo info = loginInfo();
                info.status = 2;
                return info;
            }());
            testui::grabForReview(dialog.get(), "shell",
                                  "login_page3_change_" + testui::LanguageScope::languageName(language), theme);
            testui::expectTextFits(dialog.get(), testui::ThemeFixture::themeName(theme) + " "
                                                     + testui::LanguageScope::languageName(language));
            // The dialog goes while the language scope is still in force; the next round builds
            // its own in the next language.
            dialog.reset();
            CSessionInfo::instance()->reset();
        }
    }
}

// The next box is drawn over the dialog into a review picture, then closed.
void grabNextBoxOver(testui::FakeDialogRunner& runner, QWidget* dialog, const QString& name, int theme)
{
    testui::FakeDialogRunner::Answer answer;
    // Copies its values, because it runs only when the next box opens, after this function has
    // returned. The dialog pointer must therefore stay valid until then.
    answer.whileOpen = [dialog, name, theme] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The box is recognised as a visible top-level QDialog other than the login dialog
            // itself.
            if (!w->isVisible() || w == dialog || !w->inherits("QDialog"))
                continue;
            QImage picture = dialog->grab().toImage();
            const QImage box = w->grab().toImage();
            QPainter painter(&picture);
            // Centres the box on the dialog's picture: a box 400 pixels wide on a picture 640 wide
            // starts at x 120.
            painter.drawImage((picture.width() - box.width()) / 2, (picture.height() - box.height()) / 2, box);
            painter.end();
            testui::saveReviewImage(picture, "shell", name, theme);
        }
    };
    runner.queue(answer);
}

TEST_F(LoginDialogFixture, ReviewGrabsOfTheBoxesAndOtherLanguages)
{
    // These pictures are made only when a target directory is set in the environment; in an
    // ordinary run the test counts as skipped.
    if (qEnvironmentVariableIsEmpty("TERMINAL_SCREENSHOT_DIR"))
        GTEST_SKIP() << "review grabs only";
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        open();
        // No route to a back end: the bridge's refusal.
        connection.m_ccsConnected = false;
        // Queued before the action that opens the box, since the picture is taken while that box
        // is open. Each call covers one box, so every failure below queues its own.
        grabNextBoxOver(*runner, dialog.get(), "box_refusal", theme);
        typeAndLogIn();
        // Restored at once, so the logins that follow reach the bridge and can be answered with
        // the failures to be pictured.
        connection.m_ccsConnected = true;
        grabNextBoxOver(*runner, dialog.get(), "box_error", theme);
        typeAndLogIn();
        deliver(CUILoginManage::MsgLogin, QVariant::fromValue(outcome(false, 101004, "Wrong password")));
        grabNextBoxOver(*runner, dialog.get(), "box_purchase", theme);
        typeAndLogIn();
        deliver(CUILoginManage::MsgLogin, QVariant::fromValue(outcome(false, 600001, "Service not purchased")));
        dialog->showPage(1);
        testui::grabForReview(dialog.get(), "shell", "login_page1_phone", theme);
        // Page 1 opens in its phone form; the first of these buttons changes it to the email form
        // for the next picture.
        dialog->findChildren<QPushButton*>("ResetPwdWidget_button").at(0)->click();
        testui::grabForReview(dialog.get(), "shell", "login_page1_email", theme);
        // Simplified Chinese: the agreement line and a server error.
        dialog->showPage(0);
        UiData::instance()->setLanguage(0);
        testui::grabForReview(dialog.get(), "shell", "login_page0_zh_CN", theme);
        grabNextBoxOver(*runner, dialog.get(), "box_error_zh_CN", theme);
        typeAndLogIn();
        // Set a second time because typeAndLogIn() has gone back to English; the box text is made
        // when the failure is delivered.
        UiData::instance()->setLanguage(0);
        deliver(CUILoginManage::MsgLogin, QVariant::fromValue(outcome(false, 101004, QString())));
        dialog.reset();
        useEnglish();
    }
    {
        // Saved only after the first loop, so that the earlier pictures show the dialog without
        // this remembered user.
        CUserLoginInfo saved("DEMO");
        saved.setRememberPwd(true);
        saved.setPassword("demo123");
        saved.saveLoginInfo();
    }
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        // Emptied before each dialog so that the list is built again from what is stored and
        // includes the user saved above.
        CUserLoginInfo::getUserList().clear();
        open();
        testui::grabForReview(dialog.get(), "shell", "login_page0_saved_users", theme);
        dialog.reset();
    }
}

} // namespace
