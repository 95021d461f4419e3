#pragma once
// Page 0 of the login dialog: the client-id box with the saved users, the
// password, "Remember me", "Auto Login", the tip box, "Log in", "Reset
// password" and the agreement line. Typing or picking a client id loads that
// user's settings and appearance at once.
#include <QWidget>

#include <functional>

class CCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

// One row of the saved-user list: the id with a delete button.
class CUserItemWidget : public QWidget
{
    Q_OBJECT
public:
    CUserItemWidget(const QString& clientId, QWidget* parent = nullptr);

signals:
    void deleteUser(QString clientId);

public slots:
    void onDeleteButtonClicked();

private:
    QPushButton* m_deleteButton = nullptr;
    QString m_clientId;
};

class CMainLoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMainLoginWidget(QWidget* parent = nullptr);
    ~CMainLoginWidget() override;

    // The typed client id upper-cased without blanks; the password without blanks.
    QString getAccount() const;
    QString getPassword() const;
    bool isRememberPwd() const;
    void clearPassword();
    void clearAccount();
    // After a verified session: the remembered password and the two flags.
    void saveLoginInfo();

    // Web pages of the agreement links; the desktop browser by default.
    using PageOpener = std::function<void(const QString& url, const QString& title)>;
    static void setPageOpener(PageOpener opener);
    static void openPage(const QString& url, const QString& title);

signals:
    void loginSignal(QString account, QString password);
    void showResetPwdSignal(QString text);

public slots:
    void onUserEditTextChanged(const QString& text);
    void onDeleteUser(const QString& user);
    void onUserChanged(const QString& text);
    void onResetButtonClicked();
    void onLoginButtonClicked();
    void onPrivacyPolicyButtonClicked();
    void onServiceAgreementButtonClicked();
    void onLinkActived(const QString& url);
    void setPwdShowClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void loadUserSettings();
    void updateAgreementText();
    void initUserList();
    void loadSavedUser(const QString& clientId);
    void retranslate();

    QWidget* m_idWidget = nullptr;
    QComboBox* m_cmbUserName = nullptr;
    QLineEdit* m_edtPwd = nullptr;
    QPushButton* m_pwdbtn = nullptr;
    CCheckBox* m_ckbRememberPwd = nullptr;
    CCheckBox* m_ckbAutoLogin = nullptr;
    QTextEdit* m_tipTextEdit = nullptr;
    QPushButton* m_btnLogin = nullptr;
    QPushButton* m_btnResetPwd = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    CCheckBox* m_checkBox = nullptr;
    QLabel* m_agreementLabel = nullptr;

    QListWidget* m_userList = nullptr;
    QString m_lastUserText;
    int m_languageType = 0;
    bool m_keepAppearance = false;  // while clearAccount empties the box
    QLabel* m_secondAgreementLabel = nullptr;  // owned, no parent while unused
};
