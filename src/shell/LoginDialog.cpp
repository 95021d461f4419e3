/*
 * Drives a login from typed account to verified session by swapping pages inside one fixed-size
 * frameless dialog. A login press records the account, sends the request and shows the waiting
 * page. The bridge answers through onLoginInfo, which picks the code check, the password change or
 * direct verification, and through onLoginProcessResult, which finishes or fails a step. Two state
 * numbers decide which answers still count after a cancel or timeout, while a separate pending
 * type lets one code check, password change or reset run at a time. Bridge callbacks depend on the
 * dialog having been shown, since showEvent registers it as an observer.
 */
#include "LoginDialog.h"

#include "BaseConfig.h"
#include "LogModule.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginPages.h"
#include "MainLoginWidget.h"
#include "SessionInfo.h"
#include "UIDataManage.h"
#include "UiMsgNotifyManage.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QTimer>

namespace {
// Failures after which the typed password is cleared.
bool clearsPassword(int code)
{
    // Codes outside this list leave the typed password in its field, so the user can try again
    // without retyping it.
    switch (code) {
    case 101004:
    case 101203:
    case 101301:
    case 200011:
    case 200015:
    case 200023:
        return true;
    default:
        return false;
    }
}

// Days from now within which an expiring password must be changed first.
constexpr qint64 kExpiryWarningDays = 3;
// Notice type of the information box with the purchase link.
constexpr int kPurchaseNotice = 16;
// Result code whose text goes out as the purchase notice rather than through showMessage.
constexpr int kPurchaseCode = 600001;
// Result code that opens the change-password page, ahead of the other failure handling.
constexpr int kExpiredCode = 200020;
} // namespace

// Empty links make the constructor below fill in the default for each manager.
CLoginDialog::CLoginDialog(QWidget* parent)
    : CLoginDialog(Links(), parent)
{
}

// Builds the title strip and the two timers, then opens the main page. The other pages are created
// by showPage when first needed.
CLoginDialog::CLoginDialog(const Links& links, QWidget* parent)
    : QDialog(parent)
    , m_links(links)
{
    // After these three defaults the links are used without null checks. The dialog does not own
    // the managers.
    if (!m_links.login)
        m_links.login = CUIDataManage::instance()->getUILoginManage();
    if (!m_links.connection)
        m_links.connection = CUIDataManage::instance()->getUIConnectServerManage();
    if (!m_links.notify)
        m_links.notify = UiMsgNotifyManage::instance();

    LOG_INFO(LogModule::UI, QStringLiteral("[CLoginDialog] Init CLoginDialog"));
    setObjectName(QStringLiteral("LoginDialog"));
    setFixedSize(660, 410);
    // Without a system frame there is no native title bar, so the strip below supplies the buttons
    // and the mouse handlers do the dragging.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setStyleSheet(QString());
    m_immediateReport = 0;
    setWindowTitle(BaseConfig::instance()->getApplicationSuffix());

    // The strip spans the full 660 pixels of the dialog. Its geometry is also the area where
    // mousePressEvent starts a drag, so resizing it changes where the window can be grabbed.
    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("widget"));
    m_titleWidget->setGeometry(0, 0, 660, 41);
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 9, 10, 0);
    titleLayout->addItem(new QSpacerItem(580, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(8);
    m_btnMin = new QPushButton(m_titleWidget);
    m_btnQuit = new QPushButton(m_titleWidget);
    for (QPushButton* b : {m_btnMin, m_btnQuit}) {
        b->setMaximumSize(20, 20);
        // Keeps Tab and clicks on these buttons from taking the focus out of the page's input
        // fields.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    titleLayout->addLayout(buttons);

    m_verifyTimer = new QTimer(this);
    m_verifyTimer->setSingleShot(true);
    m_verifyTimer->setInterval(m_links.verifyTimeoutMs);
    // Runs out unless the verification's answer or a cancel stops the timer first. With the
    // default of 15000 ms the wait is 15 seconds.
    connect(m_verifyTimer, &QTimer::timeout, this, [this] { abandonVerification(true); });
    // An answer that never comes must not hold the buttons for good.
    m_pendingTimer = new QTimer(this);
    // Single shot, because each beginRequest starts a fresh wait.
    m_pendingTimer->setSingleShot(true);
    m_pendingTimer->setInterval(m_links.verifyTimeoutMs);
    connect(m_pendingTimer, &QTimer::timeout, this, [this] { endRequest(); });

    showPage(0);

    connect(m_btnMin, &QPushButton::clicked, this, &CLoginDialog::OnBtnMinClicked);
    connect(m_btnQuit, &QPushButton::clicked, this, &CLoginDialog::OnBtnCloseClicked);
    m_btnMin->setObjectName(QStringLiteral("btnMin"));
    m_btnQuit->setObjectName(QStringLiteral("btnQuit"));
    // The purchase link is activated in a notice outside this dialog, so the click comes back
    // through the notification manager.
    connect(m_links.notify, &UiMsgNotifyManage::linkActivedSignal, this, &CLoginDialog::onLinkActived);
}

CLoginDialog::~CLoginDialog()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[CLoginDialog] delete CLoginDialog"));
    // Both managers are still called here, so they have to outlive the dialog.
    m_links.login->removeObserver(this);
    m_links.connection->removeObserver(this);
}

int CLoginDialog::currentPageIndex() const
{
    // The order must follow the page numbers in showPage, because the array position is returned
    // as the page index.
    const QWidget* pages[] = {m_mainLoginWidget, m_resetPwdWidget, m_checkTokenWidget, m_modifyPasswordWidget,
                              m_loggingInWidget};
    for (int i = 0; i < 5; ++i) {
        // Pages not yet created are null, so a null current page has to be ruled out first or it
        // would match one of them.
        if (m_currentWidget && pages[i] == m_currentWidget)
            return i;
    }
    return -1;
}

// Switches pages; index must be 0 to 4. Each page is built and connected on first use and
// afterwards only hidden and shown, so its signals are connected once and its fields keep their
// text unless something clears them.
void CLoginDialog::showPage(int index)
{
    if (m_currentWidget)
        m_currentWidget->hide();
    QWidget* target = nullptr;
    switch (index) {
    case 0:
        if (!m_mainLoginWidget) {
            m_mainLoginWidget = new CMainLoginWidget(this);
            m_mainLoginWidget->setGeometry(220, 120, 250, 250);
            connect(m_mainLoginWidget, &CMainLoginWidget::loginSignal, this, &CLoginDialog::OnLoginClicked);
            connect(m_mainLoginWidget, &CMainLoginWidget::showResetPwdSignal, this, &CLoginDialog::onShowResetPwd);
        }
        target = m_mainLoginWidget;
        break;
    case 1:
        if (!m_resetPwdWidget) {
            m_resetPwdWidget = new CResetPwdWidget(this);
            m_resetPwdWidget->setGeometry(230, 120, 220, 240);
            connect(m_resetPwdWidget, &CResetPwdWidget::returnLoginSignal, this, &CLoginDialog::onRetrunLogin);
            connect(m_resetPwdWidget, &CResetPwdWidget::resetPwdSignal, this, &CLoginDialog::onResetPwdClicked);
        }
        m_resetPwdWidget->focusCheckMsg();
        target = m_resetPwdWidget;
        break;
    case 2:
        if (!m_checkTokenWidget) {
            m_checkTokenWidget = new CCheckTokenWidget(this);
            m_checkTokenWidget->setGeometry(230, 120, 220, 200);
            connect(m_checkTokenWidget, &CCheckTokenWidget::returnLoginSignal, this, &CLoginDialog::onRetrunLogin);
            connect(m_checkTokenWidget, &CCheckTokenWidget::verifyTokenSignal, this, &CLoginDialog::onVerifyToken);
        }
        target = m_checkTokenWidget;
        break;
    case 3:
        if (!m_modifyPasswordWidget) {
            m_modifyPasswordWidget = new CModifyPasswordWidget(this);
            m_modifyPasswordWidget->setGeometry(230, 120, 220, 240);
            connect(m_modifyPasswordWidget, &CModifyPasswordWidget::returnLoginSignal, this,
                    &CLoginDialog::onRetrunLogin);
            connect(m_modifyPasswordWidget, &CModifyPasswordWidget::modifyPwdSignal, this,
                    &CLoginDialog::onModifyPassword);
        }
        // Clearing comes first, or it would wipe the old password that is filled in next. That
        // password is taken from the main page, so the user need not type it again.
        m_modifyPasswordWidget->clearAll();
        m_modifyPasswordWidget->setOldPassword(m_mainLoginWidget ? m_mainLoginWidget->getPassword() : QString());
        target = m_modifyPasswordWidget;
        break;
    case 4:
        if (!m_loggingInWidget) {
            m_loggingInWidget = new CLoggingInWidget(this);
            m_loggingInWidget->setGeometry(230, 120, 220, 200);
            connect(m_loggingInWidget, &CLoggingInWidget::logoutSignal, this, &CLoginDialog::onCancelLogin);
        }
        // The page is reused between logins, so the account is set on each showing. OnLoginClicked
        // must have stored it before asking for this page.
        m_loggingInWidget->setAccountText(m_clientId);
        target = m_loggingInWidget;
        break;
    default:
        return;
    }
    target->show();
    m_currentWidget = target;
}

void CLoginDialog::showMessage(const QString& text, QWidget* parent)
{
    m_links.notify->showMessage(text, parent);
}

void CLoginDialog::OnBtnCloseClicked()
{
    // Ends the dialog as rejected, which its caller can tell from the accept() that follows a
    // verified session.
    LOG_INFO(LogModule::UI, QStringLiteral("[CLoginDialog] Close button clicked"));
    close();
    reject();
}

void CLoginDialog::OnBtnMinClicked()
{
    showMinimized();
}

void CLoginDialog::onShowResetPwd(const QString& text)
{
    // showPage has to run first, since it creates the reset page that the next line fills in.
    showPage(1);
    m_resetPwdWidget->setAccount(text);
}

void CLoginDialog::onRetrunLogin()
{
    showPage(0);
}

// Checks the input and sends the login request. The checks stop at the first failure, so one press
// shows one message.
void CLoginDialog::OnLoginClicked(const QString& account, const QString& password)
{
    BaseConfig* config = BaseConfig::instance();
    if (!config->isConfigValid()) {
        showMessage(tr("Configuration read error"), this);
        return;
    }
    if (account.isEmpty()) {
        showMessage(tr("The clientID is empty, please re-enter"), this);
        return;
    }
    if (password.isEmpty()) {
        showMessage(tr("The password is empty, please re-enter"), this);
        return;
    }
    const QString version = config->getVersion();
    if (version.isEmpty()) {
        showMessage(tr("The Version number is empty"), this);
        return;
    }
    CSessionInfo::instance()->setPassword(password);
    STLoginReq request;
    request.account = account;
    request.password = password;
    request.appVersion = version;
    // Page 4 displays this account, and onModifyPassword sends its change for it.
    m_clientId = account;
    // A request under way (or cancelled and not yet logged out) holds the next one.
    if (m_loginRequestState != 0 && m_loginRequestState != 3)
        return;
    // When the bridge refuses the request, state and page stay as they were and the user can press
    // login again.
    if (m_links.login->login(QVariant::fromValue(request))) {
        m_loginRequestState = 1;
        showPage(4);
    }
}

void CLoginDialog::onConnectCustomerCenter(bool connected)
{
    if (!connected || m_autoLoginTried)
        return;
    // Set before the attempt, so a connection that drops and returns does not start another
    // automatic login.
    m_autoLoginTried = true;
    autoLogin();
}

// Takes the same path as a login press, so the checks in OnLoginClicked apply here too. If either
// view parameter is zero or the password is not remembered, nothing is sent and the main page
// waits for the user.
void CLoginDialog::autoLogin()
{
    BaseConfig* config = BaseConfig::instance();
    if (config->getSwitchAccountFlag() != 0) {
        // The restart of an account switch: the user picks the account.
        config->setSwitchAccountFlag(0);
        m_mainLoginWidget->clearAccount();
        return;
    }
    CLoginDataManager* store = CLoginDataManager::instance();
    if (store->getViewParam(0) != 0 && store->getViewParam(1) != 0 && m_mainLoginWidget->isRememberPwd()) {
        OnLoginClicked(m_mainLoginWidget->getAccount(), m_mainLoginWidget->getPassword());
        LOG_INFO(LogModule::UI, QStringLiteral("[CLoginDialog] Auto login"));
    }
}

void CLoginDialog::verifySession(const QString& clientId, const QString& sessionId)
{
    // State and timer are set before the request goes out. An answer delivered during the call
    // would otherwise have its state 2 overwritten and its timer started again.
    m_sessionState = 1;
    m_verifyTimer->start();
    m_links.login->verifySession(clientId, sessionId, QString::fromLatin1(kInstance));
}

// Shared end of a timed-out and a cancelled verification. Both log the session out and return to
// the main page, but only the timeout tells the user why.
void CLoginDialog::abandonVerification(bool timedOut)
{
    m_verifyTimer->stop();
    LOG_INFO(LogModule::UI, timedOut ? QStringLiteral("[CLoginDialog] Session verification timed out")
                                     : QStringLiteral("[CLoginDialog] Click to cancel login"));
    // With the state back at 0, onCancelLogin no longer treats a later login as a verification
    // under way.
    m_sessionState = 0;
    // A late answer belongs to the abandoned session and is ignored.
    m_loginRequestState = 3;
    m_links.login->logoutStoredSession();
    showPage(0);
    if (timedOut)
        showMessage(tr("Connecting service, please log in again!"), this);
}

// Decides the next step after the server's login answer. State 3 drops the answer, state 2 logs
// its session out, and otherwise the status and the password's expiry choose between password
// change, code check and verification.
void CLoginDialog::onLoginInfo(const STLoginInfo& info)
{
    if (m_loginRequestState == 3)
        return;
    // The user cancelled before this answer came. The session it brings already exists, so it is
    // logged out with the ids that arrive only now.
    if (m_loginRequestState == 2) {
        m_loginRequestState = 3;
        m_links.login->logout(info.clientId, info.sessionId);
        return;
    }
    m_loginRequestState = 0;
    // This status forces a password change whatever the expiry date says.
    if (info.status == 2) {
        showMessage(tr("Please change the password."), this);
        showPage(3);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // An invalid expiry counts as 0 days away and not past: expiring soon.
    const bool past = info.pwdExpiryTime.isValid() && info.pwdExpiryTime.toSecsSinceEpoch() < now.toSecsSinceEpoch();
    // daysTo counts calendar days, not full 24-hour spans. An expiry on the 10th is 4 days away on
    // the 6th and the login goes on; on the 7th it is 3 days away and the password must be changed
    // first.
    const qint64 days = info.pwdExpiryTime.isValid() ? now.daysTo(info.pwdExpiryTime) : 0;
    if (days > kExpiryWarningDays || past) {
        if (info.need2FA != 0)
            showPage(2);
        else
            verifySession(info.clientId, info.sessionId);
        return;
    }
    showMessage(tr("The password is about to expire, please change the password."), this);
    showPage(3);
}

// Claims the single request slot and starts its timeout. A caller that gets true must call
// endRequest if the bridge then refuses the request, or the slot stays taken until the timer runs
// out.
bool CLoginDialog::beginRequest(int type)
{
    if (m_pendingRequest != 0)
        return false;
    m_pendingRequest = type;
    m_pendingTimer->start();
    return true;
}

void CLoginDialog::endRequest()
{
    m_pendingRequest = 0;
    m_pendingTimer->stop();
}

void CLoginDialog::onLoginProcessResult(int type, const STErrResponse& err)
{
    // This comes before the state check, so an answer that is otherwise ignored after a cancel
    // still frees the slot. An answer of another type leaves the slot taken.
    if (type == m_pendingRequest)
        endRequest();
    // State 3 means the login was cancelled or abandoned and logged out, so late results must not
    // change the page or accept the dialog.
    if (m_loginRequestState == 3)
        return;
    m_loginRequestState = 0;
    if (err.result) {
        switch (type) {
        case CUILoginManage::MsgCheckToken: {
            // The result carries no session ids here, so they are read back from the stored login
            // info before the accepted code leads on to verification.
            STLoginInfo stored;
            if (CSessionInfo::instance()->getLoginInfo(stored))
                verifySession(stored.clientId, stored.sessionId);
            break;
        }
        case CUILoginManage::MsgVerifySession:
            // Stopping the timer first keeps a timeout from abandoning a session that has just
            // been confirmed.
            m_verifyTimer->stop();
            // Login data is saved at this point, so an attempt that fails earlier does not store
            // its input.
            m_mainLoginWidget->saveLoginInfo();
            m_links.login->setLoginFinished();
            m_sessionState = 2;
            accept();
            break;
        case CUILoginManage::MsgChangePwd:
            if (m_modifyPasswordWidget)
                m_modifyPasswordWidget->clearAll();
            // The old password no longer fits after a change, so the main page opens with its
            // password field emptied.
            showPage(0);
            showMessage(tr("Change password successfully, please login again."), this);
            m_mainLoginWidget->clearPassword();
            break;
        case CUILoginManage::MsgRegeneratePwd:
            showPage(0);
            showMessage(tr("Reset password successfully, please check."), this);
            m_mainLoginWidget->clearPassword();
            break;
        default:
            break;
        }
        return;
    }
    // An expired password skips the steps below: the typed password stays on the main page, where
    // showPage picks it up as the old password.
    if (err.returnCode == kExpiredCode) {
        showPage(3);
        showMessage(tr("The password has expired, please change the password"), this);
        return;
    }
    // Only the waiting page is left on a failure. After a refused code on page 2, for example, the
    // user stays on page 2 and can enter another.
    if (m_currentWidget && m_currentWidget == m_loggingInWidget)
        showPage(0);
    if (clearsPassword(err.returnCode))
        m_mainLoginWidget->clearPassword();
    if (type == CUILoginManage::MsgVerifySession) {
        m_verifyTimer->stop();
        // Without this reset a cancel would still find a verification under way.
        m_sessionState = 0;
    }
    if (err.returnCode == kPurchaseCode)
        m_links.notify->notify(kPurchaseNotice, err.returnMsg, true);
    else
        showMessage(err.returnMsg, this);
}

// Sends the typed code together with the ids of the stored login. While a request is pending the
// press is dropped without a message.
void CLoginDialog::onVerifyToken(const QString& token)
{
    if (m_pendingRequest != 0)
        return;
    if (token.isEmpty()) {
        showMessage(tr("Verification code cannot be empty"), this);
        return;
    }
    STLoginInfo stored;
    // The slot is claimed before the call, so an answer that arrives during it finds its type
    // pending. A refusal by the bridge frees the slot at once instead of after the timeout.
    if (CSessionInfo::instance()->getLoginInfo(stored) && beginRequest(CUILoginManage::MsgCheckToken)
        && !m_links.login->checkToken(stored.clientId, token, QString(), stored.sessionId))
        endRequest();
}

void CLoginDialog::onModifyPassword(const QString& oldPwd, const QString& newPwd, const QString& CheckNewPwd)
{
    if (m_pendingRequest != 0)
        return;
    // At least one digit, one upper-case and one lower-case letter.
    static const QRegularExpression strong(QStringLiteral("^(?=.*[0-9])(?=.*[A-Z])(?=.*[a-z]).{7,16}"));
    QRegularExpressionValidator validator(strong);
    // validate() takes its text by non-const reference, so it works on a copy.
    QString probe = newPwd;
    int pos = 0;
    QString message;
    // The chain keeps the first failure only. "Abcdefg1" passes every test; "abcdefg1" has the
    // right length and no space but lacks an upper-case letter and stops at the last one.
    if (newPwd.isEmpty())
        message = tr("New password cannot be empty!");
    else if (CheckNewPwd.isEmpty())
        message = tr("confirm password can not be blank!");
    else if (newPwd != CheckNewPwd)
        message = tr("The two passwords entered are inconsistent!");
    else if (newPwd.size() < 8 || newPwd.size() > 16)
        message = tr("Password should be 8-16 digits");
    else if (newPwd.contains(QLatin1Char(' ')))
        message = tr("Spaces not allowed in Password!");
    else if (validator.validate(probe, pos) != QValidator::Acceptable)
        message = tr("The password must contains numbers, letters and special characters at the same time!");
    if (!message.isEmpty()) {
        showMessage(message, this);
        return;
    }
    if (beginRequest(CUILoginManage::MsgChangePwd) && !m_links.login->changePwd(m_clientId, newPwd, oldPwd))
        endRequest();
}

void CLoginDialog::onResetPwdClicked(const QString& account, const QString& checkMsg, int checkType)
{
    if (m_pendingRequest != 0)
        return;
    if (account.isEmpty()) {
        showMessage(tr("ClientID cannot be empty"), this);
        return;
    }
    if (checkMsg.isEmpty()) {
        // Type 1 checks an email address; any other type is worded as a phone number.
        showMessage((checkType == 1 ? tr("Email ") : tr("Phone number ")) + tr("cannot be empty"), this);
        return;
    }
    // A login cancelled earlier leaves state 3, in which onLoginProcessResult ignores every
    // result. Without this reset the answer to the password reset would be dropped.
    m_loginRequestState = 0;
    STRegeneratePwdRequest request;
    request.account = account;
    request.device = QStringLiteral("internet");
    request.checkType = checkType;
    request.checkMsg = checkMsg;
    if (beginRequest(CUILoginManage::MsgRegeneratePwd) && !m_links.login->regeneratePwd(request))
        endRequest();
}

// What a cancel does depends on how far the login got: a finished one is refused, a verification
// is abandoned, and an earlier stage is marked or logged out.
void CLoginDialog::onCancelLogin()
{
    if (m_sessionState == 2) {
        showMessage(tr("You have successfully logged in, you cannot cancel."), nullptr);
        return;
    }
    if (m_sessionState == 1) {
        // Cancelling a verification under way ends that session quietly.
        abandonVerification(false);
        return;
    }
    if (m_loginRequestState == 3)
        return;
    // Marks the cancel first; if no session is stored yet, onLoginInfo sees this 2 and logs the
    // session out when it arrives.
    m_loginRequestState = 2;
    STLoginInfo stored;
    // A successful login is already stored, so its session can be ended now without waiting for an
    // answer.
    if (CSessionInfo::instance()->getLoginInfo(stored) && stored.result) {
        m_loginRequestState = 3;
        m_links.login->logout(stored.clientId, stored.sessionId);
    }
    showPage(0);
    LOG_INFO(LogModule::UI, QStringLiteral("[CLoginDialog] Click to cancel login"));
}

void CLoginDialog::onLinkActived()
{
    CMainLoginWidget::openPage(BaseConfig::instance()->getBuyServiceUrl(), tr("buy service"));
}

void CLoginDialog::showEvent(QShowEvent* event)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[CLoginDialog] show CLoginDialog"));
    // Registered before the base class handles the event, so the dialog is already an observer
    // when the rest of the showing runs.
    m_links.login->addObserver(this);
    m_links.connection->addObserver(this);
    QDialog::showEvent(event);
}

void CLoginDialog::mousePressEvent(QMouseEvent* event)
{
    // The strip is a direct child of the dialog, so its geometry and the event position share the
    // same coordinates. Presses elsewhere go to the base class.
    if (event->button() == Qt::LeftButton && m_titleWidget->geometry().contains(event->position().toPoint())) {
        m_drag.press(event);
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CLoginDialog::mouseMoveEvent(QMouseEvent* event)
{
    // The held button is checked as well as the flag, so a move without the left button down does
    // not shift the window.
    if (m_drag.dragging && (event->buttons() & Qt::LeftButton)) {
        m_drag.move(this, event);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CLoginDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Released on any button and at any position, so a drag cannot outlast the press that began
    // it.
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}
