#pragma once
// The login dialog: five pages (main, reset password, verification code,
// change password, logging in) and every decision of the login
// conversation. It talks to the back end only through the login bridge and
// is accepted once the new session is verified.
#include <QDialog>
#include <QPointer>

#include "FramelessDrag.h"
#include "UIConnectServerManage.h"
#include "UILoginManage.h"

class CCheckTokenWidget;
class CLoggingInWidget;
class CMainLoginWidget;
class CModifyPasswordWidget;
class CResetPwdWidget;
class QPushButton;
class QTimer;
class UiMsgNotifyManage;

class CLoginDialog : public QDialog, public ILoginProcessObserver, public IConnectStatusObserver
{
    Q_OBJECT
public:
    // How long a session verification may stay unanswered.
    static constexpr int kVerifyTimeoutMs = 15000;
    // The instance text of the session verification.
    static constexpr const char* kInstance = "JYW0";

    // The managers it talks to; the registry's and the process-wide
    // notification manager when null.
    struct Links
    {
        CUILoginManage* login = nullptr;
        CUIConnectServerManage* connection = nullptr;
        UiMsgNotifyManage* notify = nullptr;
        int verifyTimeoutMs = kVerifyTimeoutMs;
    };

    explicit CLoginDialog(QWidget* parent = nullptr);
    explicit CLoginDialog(const Links& links, QWidget* parent = nullptr);
    ~CLoginDialog() override;

    void showPage(int index);
    void autoLogin();

    void onLoginInfo(const STLoginInfo& info) override;
    void onLoginProcessResult(int type, const STErrResponse& err) override;
    void onConnectCustomerCenter(bool connected) override;

    // Read by tests and the start sequence.
    int currentPageIndex() const;
    int loginRequestState() const { return m_loginRequestState; }
    int sessionState() const { return m_sessionState; }
    // The code check, password change or reset under way (its message
    // type), 0 when none: presses wait for its answer.
    int pendingRequest() const { return m_pendingRequest; }
    CMainLoginWidget* mainPage() const { return m_mainLoginWidget; }

public slots:
    void OnBtnCloseClicked();
    void OnBtnMinClicked();
    void onShowResetPwd(const QString& text);
    void onResetPwdClicked(const QString& account, const QString& checkMsg, int checkType);
    void onRetrunLogin();
    void onVerifyToken(const QString& token);
    void OnLoginClicked(const QString& account, const QString& password);
    void onModifyPassword(const QString& oldPwd, const QString& newPwd, const QString& CheckNewPwd);
    void onCancelLogin();
    void onLinkActived();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showMessage(const QString& text, QWidget* parent);
    void verifySession(const QString& clientId, const QString& sessionId);
    // The verification went unanswered or was cancelled: end that session.
    void abandonVerification(bool timedOut);
    // One press, one request: false while another is under way.
    bool beginRequest(int type);
    void endRequest();

    Links m_links;
    QWidget* m_titleWidget = nullptr;
    QPushButton* m_btnMin = nullptr;
    QPushButton* m_btnQuit = nullptr;
    FramelessDrag m_drag;

    CMainLoginWidget* m_mainLoginWidget = nullptr;
    CResetPwdWidget* m_resetPwdWidget = nullptr;
    CCheckTokenWidget* m_checkTokenWidget = nullptr;
    CModifyPasswordWidget* m_modifyPasswordWidget = nullptr;
    CLoggingInWidget* m_loggingInWidget = nullptr;
    QWidget* m_currentWidget = nullptr;

    QString m_clientId;
    bool m_autoLoginTried = false;
    int m_sessionState = 0;       // 0 none verified, 1 verification asked, 2 logged in
    int m_loginRequestState = 0;  // 0 idle, 1 sent, 2 cancelled before the reply, 3 logged out
    QTimer* m_verifyTimer = nullptr;
    int m_pendingRequest = 0;
    QTimer* m_pendingTimer = nullptr;
};
