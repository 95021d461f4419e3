// The login dialog's pages: what they emit, how they normalise, the saved
// users on the main page and the validators of the password fields.
#include "BaseConfig.h"
#include "CheckBox.h"
#include "LoginDataManager.h"
#include "LoginPages.h"
#include "MainLoginWidget.h"
#include "ShellTestSupport.h"
#include "TestUi.h"
#include "UserLoginInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSettings>
#include <QTest>
#include <QKeyEvent>
#include <QTextEdit>

namespace {

// The page's boxes all share the object name "chkBox", so the agreement box is told apart by its
// empty text. Without such a box the result is null, and the login test uses it unchecked.
CCheckBox* agreementBox(QWidget* page)
{
    for (CCheckBox* box : page->findChildren<CCheckBox*>(QStringLiteral("chkBox")))
        if (box->text().isEmpty())
            return box;
    return nullptr;
}

// "Remember me": the first of the page's three boxes (its text is translated).
CCheckBox* rememberBox(QWidget* page)
{
    // This rests on the order in which the page creates its children. value(0) yields a null
    // pointer on an empty list, where at(0) would assert.
    return page->findChildren<CCheckBox*>(QStringLiteral("chkBox")).value(0);
}

// The tests address fields by position in this list, so moving a field on a page changes which one
// an index such as m.at(1) means.
QList<QLineEdit*> edits(QWidget* page, const char* name)
{
    return page->findChildren<QLineEdit*>(QLatin1String(name));
}

using PagesFixture = ShellFixture;

// Types each character as a key press carrying its text (QTest maps ASCII only).
void typeText(QWidget* widget, const QString& text)
{
    // The events go straight to the widget, so it needs neither focus nor a visible window. Each
    // character is judged alone: a refused one is lost and the next still arrives.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test carries on without the saved user.
void saveUser(const QString& id, bool remember, const QString& pwd)
{
    CUserLoginInfo info(id);
    info.setRememberPwd(remember);
    info.setPassword(pwd);
    ASSERT_TRUE(info.saveLoginInfo());
}

} // namespace

TEST_F(PagesFixture, TypedIdIsNormalisedAndLooksUpSavedUsers)
{
    // The user must exist before the page is built, because the first checks look at the page
    // before anything is typed.
    saveUser("DEMO", true, "demo123");
    CMainLoginWidget page;
    useEnglish();
    auto* combo = page.findChild<QComboBox*>("cmbUserName");
    auto* pwd = page.findChild<QLineEdit*>("edtPwd");
    ASSERT_TRUE(combo && pwd);
    // The only saved user is preselected with its remembered password.
    EXPECT_EQ(combo->currentText(), "DEMO");
    EXPECT_EQ(pwd->text(), "demo123");
    EXPECT_TRUE(rememberBox(&page)->isChecked());

    // Emptying the id also drops the password loaded for DEMO, so it cannot be left standing
    // beside another id.
    combo->lineEdit()->clear();
    EXPECT_TRUE(pwd->text().isEmpty());
    // Five key presses leave three letters in the box. Upper case is applied only by getAccount(),
    // so the box shows "oth" while the account reads "OTH".
    QTest::keyClicks(combo->lineEdit(), "o t h");
    EXPECT_EQ(combo->currentText(), "oth");  // blanks gone at once, case kept
    EXPECT_EQ(page.getAccount(), "OTH");
    EXPECT_TRUE(pwd->text().isEmpty());

    // The saved id typed in lower case finds the saved user.
    combo->lineEdit()->clear();
    // The password field is empty at this point, so "demo123" can only come from the lookup of the
    // saved user.
    QTest::keyClicks(combo->lineEdit(), "de mo");
    EXPECT_EQ(page.getAccount(), "DEMO");
    EXPECT_EQ(pwd->text(), "demo123");
    // Another letter case of the same id does not clear the page again.
    pwd->setText("typed");
    // "typed" differs from both the saved password and an empty field, so a reload as well as a
    // clearing would show up in the next check.
    combo->lineEdit()->setText("DEMO");
    EXPECT_EQ(pwd->text(), "typed");
}

TEST_F(PagesFixture, LoginNeedsTheAgreementAndSendsNormalisedTexts)
{
    CMainLoginWidget page;
    QSignalSpy logins(&page, &CMainLoginWidget::loginSignal);
    auto* combo = page.findChild<QComboBox*>("cmbUserName");
    QTest::keyClicks(combo->lineEdit(), "demo");
    page.findChild<QLineEdit*>("edtPwd")->setText("de mo123");
    auto* login = page.findChild<QPushButton*>("btnLogin");
    // Id and password are already filled in, which leaves the unticked agreement as the one thing
    // holding the signal back.
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_EQ(logins.count(), 0);
    agreementBox(&page)->setChecked(true);
    QTest::mouseClick(login, Qt::LeftButton);
    ASSERT_EQ(logins.count(), 1);
    // Both texts lose their blanks, but only the id is put in upper case: "de mo123" goes out as
    // "demo123".
    EXPECT_EQ(logins.at(0).at(0).toString(), "DEMO");
    EXPECT_EQ(logins.at(0).at(1).toString(), "demo123");
}

TEST_F(PagesFixture, SaveRememberAndDeleteUsers)
{
    {
        // The inner scope destroys this page before the second one is built, so the later checks
        // see what was saved and not this page's widgets.
        CMainLoginWidget page;
        QTest::keyClicks(page.findChild<QComboBox*>("cmbUserName")->lineEdit(), "alpha");
        page.findChild<QLineEdit*>("edtPwd")->setText("pw-a");
        rememberBox(&page)->setChecked(false);
        page.saveLoginInfo();
    }
    // The first login's flags reach the user's new settings file.
    QSettings alpha(usersDir() + "/ALPHA/UserInfo.cfg", QSettings::IniFormat);
    // Only the presence of the keys is checked, not their values. QSettings treats "General"
    // specially in INI files: the plain [General] section is read without a prefix, so the prefix
    // here matches keys written under an explicit group of that name.
    EXPECT_TRUE(alpha.contains("General/AutoLoginEnable"));
    EXPECT_TRUE(alpha.contains("General/haveReadEnable"));
    saveUser("BETA", true, "pw-b");
    // Empties the user list held in memory before the next page is built, so entries left from the
    // first page cannot make up the count of two.
    CUserLoginInfo::getUserList().clear();
    CMainLoginWidget page;
    useEnglish();
    auto* combo = page.findChild<QComboBox*>("cmbUserName");
    ASSERT_EQ(combo->count(), 2);
    // ALPHA saved without "Remember me": the id comes back, the password not.
    combo->setCurrentIndex(combo->findText("ALPHA"));
    EXPECT_EQ(combo->currentText(), "ALPHA");
    EXPECT_TRUE(page.findChild<QLineEdit*>("edtPwd")->text().isEmpty());
    EXPECT_FALSE(rememberBox(&page)->isChecked());

    // Deleting the selected user selects the other one and loads it.
    page.onDeleteUser("ALPHA");
    // Deleting removes the user's folder from disk as well as the entry in the box.
    EXPECT_FALSE(QFileInfo::exists(usersDir() + "/ALPHA"));
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), "BETA");
    EXPECT_EQ(page.findChild<QLineEdit*>("edtPwd")->text(), "pw-b");
}

TEST_F(PagesFixture, LoggedInElsewhereTipShowsOnce)
{
    saveUser("DEMO", false, "");
    // Current user and tip state live in the shared BaseConfig, so they have to be set before the
    // page is constructed.
    BaseConfig::instance()->setCurrentUser("DEMO");
    BaseConfig::instance()->setLoginTips(1);
    {
        CMainLoginWidget page;
        EXPECT_FALSE(page.findChild<QTextEdit*>("tipTextEdit")->toPlainText().isEmpty());
    }
    // Nothing here resets the tip state between the two pages, so the first page itself must use
    // it up.
    CMainLoginWidget again;
    EXPECT_TRUE(again.findChild<QTextEdit*>("tipTextEdit")->toPlainText().isEmpty());
}

TEST_F(PagesFixture, AgreementLineByLanguage)
{
    CMainLoginWidget page;
    auto* combo = page.findChild<QComboBox*>("cmbUserName");
    saveUser("EN", false, "");
    BaseConfig::instance()->setCurrentUser("EN");
    // The user's settings are loaded before the view parameter is set, so that the write lands
    // with EN.
    CLoginDataManager::instance()->loadUserSettings("EN");
    CLoginDataManager::instance()->setViewParam(3, 2);  // writes the user's language
    QTest::keyClicks(combo->lineEdit(), "en");
    useEnglish();
    // No event loop runs in the test, so queued events are delivered by hand before the label
    // texts are read.
    QCoreApplication::sendPostedEvents();
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    QStringList texts;
    // The page is never shown, so isVisible() would be false for every label. isVisibleTo() tells
    // whether a label would appear if the page were shown.
    for (QLabel* l : labels)
        if (l->isVisibleTo(&page) && l->text().contains("href"))
            texts << l->text();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('\n'));
    EXPECT_TRUE(texts.at(0).contains("<a href=\"1\">"));
    EXPECT_TRUE(texts.at(1).contains("<a href=\"2\">of Service</a>"));

    // Links open the pages by language; other links nothing.
    QStringList opened;
    // The opener is static and captures the local list by reference. It must be reset before the
    // test ends, or a later call would write to a destroyed list.
    CMainLoginWidget::setPageOpener([&](const QString& url, const QString& title) { opened << title + "=" + url; });
    page.onLinkActived("1");
    page.onLinkActived("2");
    // An unknown link id must add no entry, which is why two entries are expected after three
    // calls.
    page.onLinkActived("3");
    CMainLoginWidget::setPageOpener({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), "Privacy Policy=" + BaseConfig::instance()->getPrivacyPolicyUrlTc());
    EXPECT_EQ(opened.at(1), "Terms of Service=" + BaseConfig::instance()->getServiceAgreementUrlTc());
    // The fixture lives for one pass of the loop, so each picture is taken while its theme is in
    // force.
    for (int theme : testui::reviewThemes()) {
        testui::ThemeFixture fixture(theme);
        testui::grabForReview(&page, "shell", "login_page_english", theme);
    }
}

TEST_F(PagesFixture, PasswordShowButtonAlternates)
{
    CMainLoginWidget page;
    auto* button = page.findChild<QPushButton*>("pwdbtn");
    auto* pwd = page.findChild<QLineEdit*>("edtPwd");
    for (int click = 1; click <= 4; ++click) {
        QTest::mouseClick(button, Qt::LeftButton);
        // Odd clicks show the password and even ones hide it: shown, hidden, shown, hidden. Echo
        // mode and button property must change together.
        const bool shown = click % 2 == 1;
        EXPECT_EQ(pwd->echoMode(), shown ? QLineEdit::Normal : QLineEdit::Password) << click;
        EXPECT_EQ(button->property("SelectedWidget").toString(), shown ? "true" : "false") << click;
    }
}

TEST_F(PagesFixture, PasswordValidatorsRefuseBlanksAndChinese)
{
    CMainLoginWidget main;
    CModifyPasswordWidget modify;
    QLineEdit* mainPwd = main.findChild<QLineEdit*>("edtPwd");
    const QList<QLineEdit*> modifyEdits = edits(&modify, "ModifyPasswordWidget_edit");
    ASSERT_EQ(modifyEdits.size(), 3);
    // Each case holds the typed text and what either page's field keeps. They differ for the
    // blank: the main page lets it stand and strips it only when login is sent, the modify page
    // refuses it at the key press.
    struct Case { const char* name; QString typed; QString mainKeeps; QString modifyKeeps; };
    const Case cases[] = {
        {"plain", "Abc123", "Abc123", "Abc123"},
        {"blank", "Ab c", "Ab c", "Abc"},
        {"chinese", QString::fromUtf8("A密b"), "Ab", "Ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two fields serve every case, so each is cleared before typing.
        for (QLineEdit* edit : {mainPwd, modifyEdits.at(1)}) {
            edit->clear();
            typeText(edit, c.typed);
            EXPECT_EQ(edit->text(), edit == mainPwd ? c.mainKeeps : c.modifyKeeps);
        }
    }
    // A paste holding a blank is refused whole.
    QLineEdit* edit = modifyEdits.at(0);
    edit->clear();
    QApplication::clipboard()->setText("ab cd");
    // A paste reaches the validator as one piece. Typing "ab cd" would lose just the blank, while
    // pasting it leaves the field empty.
    edit->paste();
    EXPECT_TRUE(edit->text().isEmpty());
    QApplication::clipboard()->clear();
}

TEST_F(PagesFixture, ModifyAndResetPagesEmitStrippedTexts)
{
    CModifyPasswordWidget modify;
    QSignalSpy modifies(&modify, &CModifyPasswordWidget::modifyPwdSignal);
    QSignalSpy modifyReturns(&modify, &CModifyPasswordWidget::returnLoginSignal);
    const QList<QLineEdit*> m = edits(&modify, "ModifyPasswordWidget_edit");
    m.at(0)->setText("old 1");  // set directly: the validator guards typing only
    m.at(1)->setText("New1pass");
    m.at(2)->setText("New1pass");
    QTest::mouseClick(modify.findChild<QPushButton*>("ModifyPasswordWidge_OKButton"), Qt::LeftButton);
    ASSERT_EQ(modifies.count(), 1);
    // Comparing the whole argument list pins the order as well: old password, new password,
    // repetition. The blank in "old 1" is gone.
    EXPECT_EQ(modifies.at(0), QVariantList({"old1", "New1pass", "New1pass"}));
    QTest::mouseClick(modify.findChild<QPushButton*>("ModifyPasswordWidget_button"), Qt::LeftButton);
    EXPECT_EQ(modifyReturns.count(), 1);

    CResetPwdWidget reset;
    useEnglish();
    QSignalSpy resets(&reset, &CResetPwdWidget::resetPwdSignal);
    QSignalSpy resetReturns(&reset, &CResetPwdWidget::returnLoginSignal);
    const QList<QLineEdit*> r = edits(&reset, "ResetPwdWidget_Eddit");
    ASSERT_EQ(r.size(), 2);
    QPushButton* method = nullptr;
    // Several buttons share this object name, so the English text picks the right one. The pointer
    // is kept because the text changes with each click.
    for (QPushButton* b : reset.findChildren<QPushButton*>("ResetPwdWidget_button"))
        if (b->text().startsWith("Reset password via"))
            method = b;
    ASSERT_TRUE(method);
    // The button names the method it would switch to, not the active one: with type 2, the phone,
    // it offers email.
    EXPECT_EQ(reset.checkType(), 2);
    EXPECT_EQ(method->text(), "Reset password via email");
    // Each toggle names the other method and empties the field.
    struct Step { int type; const char* placeholder; const char* button; };
    const Step steps[] = {{1, "Input email", "Reset password via phone"},
                          {2, "Input phone number", "Reset password via email"}};
    for (const Step& s : steps) {
        // The field is filled before each click, otherwise the check that the toggle empties it
        // would prove nothing.
        r.at(1)->setText("x");
        QTest::mouseClick(method, Qt::LeftButton);
        EXPECT_EQ(reset.checkType(), s.type);
        EXPECT_EQ(r.at(1)->placeholderText(), s.placeholder);
        EXPECT_EQ(method->text(), s.button);
        EXPECT_TRUE(r.at(1)->text().isEmpty());
    }
    // The two steps ended on type 2, so this third click moves to type 1, the value expected as
    // the signal's last argument.
    QTest::mouseClick(method, Qt::LeftButton);
    r.at(0)->setText("de mo");
    r.at(1)->setText(" a@b.c ");
    QTest::mouseClick(reset.findChild<QPushButton*>("ResetPwdWidget_OKbutton"), Qt::LeftButton);
    ASSERT_EQ(resets.count(), 1);
    EXPECT_EQ(resets.at(0), QVariantList({"DEMO", "a@b.c", 1}));
    // Return keeps the id, empties the e-mail or phone.
    for (QPushButton* b : reset.findChildren<QPushButton*>("ResetPwdWidget_button"))
        if (b->text() == "Return login")
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(resetReturns.count(), 1);
    // Normalising touches only the emitted texts: the signal carried "DEMO" while the field still
    // holds "de mo".
    EXPECT_EQ(r.at(0)->text(), "de mo");
    EXPECT_TRUE(r.at(1)->text().isEmpty());
}

TEST_F(PagesFixture, TokenAndLoggingInPages)
{
    CCheckTokenWidget token;
    QSignalSpy verifies(&token, &CCheckTokenWidget::verifyTokenSignal);
    QSignalSpy returns(&token, &CCheckTokenWidget::returnLoginSignal);
    auto* edit = token.findChild<QLineEdit*>("CheckTokenWidget_edit");
    auto* verify = token.findChild<QPushButton*>("CheckTokenWidget_OKButton");
    QTest::mouseClick(verify, Qt::LeftButton);  // empty still emits
    edit->setText(" 12 34");
    QTest::mouseClick(verify, Qt::LeftButton);
    ASSERT_EQ(verifies.count(), 2);
    EXPECT_EQ(verifies.at(0).at(0).toString(), "");
    // Unlike the ids and passwords on the other pages, the token goes out with its blanks. The
    // field is emptied after the click, yet the spy keeps its own copy of the text.
    EXPECT_EQ(verifies.at(1).at(0).toString(), " 12 34");  // as typed
    EXPECT_TRUE(edit->text().isEmpty());
    // Verifying has already emptied the field, so it is refilled to show that returning empties it
    // too.
    edit->setText("99");
    QTest::mouseClick(token.findChild<QPushButton*>("CheckTokenWidget_button"), Qt::LeftButton);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_TRUE(edit->text().isEmpty());

    CLoggingInWidget logging;
    QSignalSpy cancels(&logging, &CLoggingInWidget::logoutSignal);
    logging.setAccountText("DEMO");
    EXPECT_EQ(logging.findChildren<QLabel*>("LoggingInWidget_label").at(0)->text(), "DEMO");
    // The second click shows that the button still works after the first and emits once per click.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(logging.findChild<QPushButton*>("LoggingInWidget_button"), Qt::LeftButton);
    EXPECT_EQ(cancels.count(), 2);
}
