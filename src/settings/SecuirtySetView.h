#pragma once
// The "Security" page of the settings window and its password sub-page.
//
// Passwords are never written to the staging file: the sub-page keeps each
// field's finished text in memory. A field is "present" once its
// editingFinished has fired since the last clear; the window reads the three
// values with passwordFields() where it would read the staged keys, and calls
// clearPasswords() when it opens (the page starts clear), on Cancel and after
// a commit. A failed check or a pending change keeps them.
#include <QString>
#include <QWidget>
#include <memory>

class ConfirmView;
class QEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingPageArea;
class SymbolCommLineEdit;
class UiMsgNotifyManage;

// The finished texts of the three password fields; an absent field differs
// from an empty one.
struct PasswordFields
{
    bool oldPresent = false;
    bool newPresent = false;
    bool confirmPresent = false;
    QString oldPassword;
    QString newPassword;
    QString confirmPassword;
};

class ModifyPassword : public QWidget
{
    Q_OBJECT
public:
    explicit ModifyPassword(QWidget* parent = nullptr);
    ~ModifyPassword() override;

    PasswordFields fields() const { return m_fields; }
    // Forgets the finished texts; the inputs keep what they show.
    void clearFields() { m_fields = PasswordFields(); }

    SymbolCommLineEdit* oldInput() const { return m_oldInput; }
    SymbolCommLineEdit* newInput() const { return m_newInput; }
    SymbolCommLineEdit* confirmInput() const { return m_confirmInput; }

public slots:
    void onOldPwdEdit();
    void onNewPwdEdit();
    void onComfirmEdit();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void applyNames();

    PasswordFields m_fields;
    QLabel* m_labelOld = nullptr;
    QLabel* m_labelNew = nullptr;
    QLabel* m_labelConfirm = nullptr;
    SymbolCommLineEdit* m_oldInput = nullptr;
    SymbolCommLineEdit* m_newInput = nullptr;
    SymbolCommLineEdit* m_confirmInput = nullptr;
};

class SecuirtySetView : public QWidget
{
    Q_OBJECT
public:
    explicit SecuirtySetView(QWidget* parent = nullptr);
    ~SecuirtySetView() override;

    // The finished password texts (see the file comment).
    PasswordFields passwordFields() const;
    void clearPasswords();

    ModifyPassword* modifyPassword() const { return m_modifyPassword; }
    ConfirmView* confirmView() const { return m_confirmView; }
    // The manager that shows the blank tip; the process-wide one when unset.
    void setNotifier(UiMsgNotifyManage* notifier);

public slots:
    void onConfirmClicked();
    void onCancelClicked();
    // Refuses three empty fields with a tip; otherwise relays Apply.
    void onApplyClicked();
    void onResetClicked();
    void on_modifyPassWordClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    std::unique_ptr<SettingPageArea> m_pages;
    ModifyPassword* m_modifyPassword = nullptr;
    QWidget* m_barWidget = nullptr;
    QPushButton* m_btModify = nullptr;
    QWidget* m_setWidget = nullptr;
    QWidget* m_pageArea = nullptr;
    ConfirmView* m_confirmView = nullptr;
    UiMsgNotifyManage* m_notifier = nullptr;
};
