#pragma once
// The small pages of the login dialog: verification code, logging in,
// change password and reset password. They strip blanks and emit signals;
// the dialog takes every decision.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRegularExpressionValidator;

class CCheckTokenWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCheckTokenWidget(QWidget* parent = nullptr);
    ~CCheckTokenWidget() override;

signals:
    void verifyTokenSignal(QString token);
    void returnLoginSignal();

public slots:
    void onVerifyButtonClicked();
    void onReturnLoginClicked();

private:
    QLineEdit* m_tokenEdit = nullptr;
    QPushButton* m_verifyButton = nullptr;
    QPushButton* m_returnButton = nullptr;
};

class CLoggingInWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLoggingInWidget(QWidget* parent = nullptr);
    ~CLoggingInWidget() override;

    void setAccountText(const QString& account);

signals:
    void logoutSignal();

public slots:
    void canceLoginSlot();

private:
    QLabel* m_accountLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
    QPushButton* m_logoutButton = nullptr;
};

class CModifyPasswordWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CModifyPasswordWidget(QWidget* parent = nullptr);
    ~CModifyPasswordWidget() override;

    void clearAll();
    void setOldPassword(const QString& password);

signals:
    void returnLoginSignal();
    void modifyPwdSignal(QString oldPwd, QString newPwd, QString CheckNewPwd);

public slots:
    void on_resetPwdBtn_clicked();
    void onReturnLoginClicked();

private:
    QLineEdit* m_oldPwdEdit = nullptr;
    QLineEdit* m_newPwdEdit = nullptr;
    QLineEdit* m_CheckNewPwdEdit = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_returnButton = nullptr;
    QRegularExpressionValidator* m_validator = nullptr;
};

class CResetPwdWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CResetPwdWidget(QWidget* parent = nullptr);
    ~CResetPwdWidget() override;

    void setAccount(const QString& account);
    void focusCheckMsg();
    int checkType() const { return m_checkType; }

signals:
    void resetPwdSignal(QString account, QString checkMsg, int checkType);
    void returnLoginSignal();

public slots:
    void onMethodButtonClicked();
    void onResetButtonClicked();
    void onReturnLoginClicked();

private:
    void retranslate();

    int m_checkType = 2;  // 1 e-mail, 2 phone
    QLineEdit* m_accountEdit = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QPushButton* m_methodButton = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_returnButton = nullptr;
};

// Every blank (white space) removed.
QString removeBlanks(const QString& text);

// A client id as the user's folder names it and the user typed it: no
// blanks, upper case. The server may answer the id in its own letter case.
QString userIdOf(const QString& clientId);
