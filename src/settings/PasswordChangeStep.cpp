/*
 * Checks a requested password change, sends it through the login manager and interprets the
 * answer. check() and handleResult() share the timer m_pendingSince: a request that found a route
 * starts it, and the answer, or the first check() with filled fields after the time-out, clears
 * it. While it runs, check() sends no further change. The collaborators come from the links given
 * at construction or, where those are null, from the process-wide instances.
 */
#include "PasswordChangeStep.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "CommonMessageBox.h"
#include "DialogRunner.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "SecuirtySetView.h"
#include "SessionInfo.h"
#include "UIDataManage.h"
#include "UILoginManage.h"
#include "UiMsgNotifyManage.h"
#include "UserLoginInfo.h"

namespace {

// The window's texts: translated in its context.
QString windowText(const char* source)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks of firstError(); under another
    // context the lookup finds no entry and returns the English source.
    return QCoreApplication::translate("SettingWidget", source);
}

constexpr int kChangePwd = 200009;

} // namespace

PasswordChangeStep::PasswordChangeStep(QWidget* window) : m_window(window) {}

PasswordChangeStep::PasswordChangeStep(QWidget* window, Links links)
    : m_window(window)
    , m_links(std::move(links))
{
}

// The fallback is looked up on each call, not at construction, so a step can be built before the
// process-wide managers are needed.
CUILoginManage* PasswordChangeStep::login() const
{
    return m_links.login ? m_links.login : CUIDataManage::instance()->getUILoginManage();
}

CLoginDataManager* PasswordChangeStep::store() const
{
    return m_links.store ? m_links.store : CLoginDataManager::instance();
}

UiMsgNotifyManage* PasswordChangeStep::notify() const
{
    return m_links.notify ? m_links.notify : UiMsgNotifyManage::instance();
}

QString PasswordChangeStep::firstError(const QString& oldPwd, const QString& newPwd, const QString& confirm)
{
    if (oldPwd.isEmpty())
        return QT_TRANSLATE_NOOP("SettingWidget", "Please enter the old password!");
    if (newPwd.isEmpty())
        return QT_TRANSLATE_NOOP("SettingWidget", "Please enter the new password!");
    if (confirm.isEmpty())
        return QT_TRANSLATE_NOOP("SettingWidget", "Please enter the confirmation password!");
    if (newPwd != confirm)
        return QT_TRANSLATE_NOOP("SettingWidget", "The two inputed passwords are inconsistent!");
    if (newPwd == oldPwd)
        return QT_TRANSLATE_NOOP("SettingWidget", "The new password cannot match the old password.");
    // Both ends are allowed: 8 and 16 characters pass, 7 and 17 are refused.
    if (newPwd.size() < 8 || newPwd.size() > 16)
        return QT_TRANSLATE_NOOP("SettingWidget", "Password should be 8-16 digits!");
    if (newPwd.contains(QLatin1Char(' ')))
        return QT_TRANSLATE_NOOP("SettingWidget", "Spaces not allowed in Password!");
    // Acceptable means a whole match, as in the login dialog.
    static const QRegularExpression pattern(QStringLiteral("^(?=.*[0-9])(?=.*[A-Z])(?=.*[a-z]).{7,16}"));
    // The lookaheads ask for a digit, an upper-case and a lower-case letter; the length was
    // settled above. "Abcdefg1" is Acceptable, while "abcdefg1" lacks a capital and is refused.
    // validate() takes its text by non-const reference, hence the copy.
    QRegularExpressionValidator validator(pattern);
    QString text = newPwd;
    int pos = 0;
    if (validator.validate(text, pos) != QValidator::Acceptable)
        return QT_TRANSLATE_NOOP("SettingWidget",
                                 "The password must contains both numbers and uppercase and lowercase letters, "
                                 "and special characters are optional!");
    return QString();
}

bool PasswordChangeStep::isPending() const
{
    // An expired timer counts as not pending even though it stays valid until check() or
    // handleResult() clears it.
    return m_pendingSince.isValid() && !m_pendingSince.hasExpired(m_links.answerTimeoutMs);
}

PasswordChangeStep::Outcome PasswordChangeStep::check(const PasswordFields& fields, ILoginProcessObserver* observer)
{
    if (!fields.oldPresent && !fields.newPresent)
        return Outcome::NothingToDo;
    // An absent field reads as empty.
    const QString oldPwd = fields.oldPresent ? fields.oldPassword : QString();
    const QString newPwd = fields.newPresent ? fields.newPassword : QString();
    const QString confirm = fields.confirmPresent ? fields.confirmPassword : QString();
    // A filled confirmation alone is no request. This test comes before the pending test, so with
    // blank fields the window can commit its other settings while a change still waits.
    if (oldPwd.isEmpty() && newPwd.isEmpty())
        return Outcome::NothingToDo;

    // Tested before the rules, so a repeated press shows no error box. With the default 15000 ms,
    // a press after 10 s answers Pending; one after 16 s clears the timer and is checked and sent
    // as a new request.
    if (m_pendingSince.isValid()) {
        if (!m_pendingSince.hasExpired(m_links.answerTimeoutMs)) {
            LOG_INFO(LogModule::UI,
                     QStringLiteral("[PasswordChangeStep] change pending, the press sends nothing"));
            return Outcome::Pending;
        }
        LOG_WARN(LogModule::UI, QStringLiteral("[PasswordChangeStep] change unanswered after %1 ms, released")
                                    .arg(m_links.answerTimeoutMs));
        m_pendingSince.invalidate();
    }

    const QString error = firstError(oldPwd, newPwd, confirm);
    if (!error.isEmpty()) {
        // firstError() returns source text, so it is translated only here, in the language current
        // when the box opens.
        CommonMessageBox box(1, windowText("Error"), windowText(error.toUtf8().constData()), m_window);
        if (m_links.runner)
            m_links.runner->exec(&box);
        else
            box.exec();
        return Outcome::Refused;
    }

    // The client id comes from the session. changePwd() takes the new password before the old one,
    // the reverse of firstError().
    STLoginInfo info;
    CSessionInfo::instance()->getLoginInfo(info);
    // Without a route the manager has told the user; no answer will come.
    if (login()->changePwd(info.clientId, newPwd, oldPwd))
        m_pendingSince.start();
    // The observer is registered with or without a route, and both cases return Sent; only a
    // routed request has started the timer.
    if (observer)
        login()->addObserver(observer);
    return Outcome::Sent;
}

PasswordChangeStep::Result PasswordChangeStep::handleResult(int type, const STErrResponse& result)
{
    // Results of other types leave before the timer is touched, so they cannot release a change
    // that still waits.
    if (type != kChangePwd)
        return Result::Ignored;
    // Every answer ends the wait, a failure or the centre's time-out too.
    m_pendingSince.invalidate();
    if (result.result) {
        notify()->showMessage(windowText("Password modified successfully."), m_window);
        // The saved password is the old one: forget it so the next login
        // asks for the new one.
        CUserLoginInfo saved(store()->getClientId());
        saved.setRememberPwd(false);
        saved.setPassword(QString());
        saved.saveLoginInfo();
        return Result::Succeeded;
    }
    if (result.returnCode == 200008 || result.returnCode == 200041) {
        notify()->showMessage(windowText("Old password input error, modification failed."), m_window);
        return Result::WrongOldPassword;
    }
    // A failure with another code shows no message from here, but the wait has ended and a new
    // attempt can be sent.
    return Result::Ignored;
}
