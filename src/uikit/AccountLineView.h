#pragma once
// The account line: a label, a combo of the user's trading accounts, a lock
// button, and under them the "Inactive" marker of a dormant login.
#include <QWidget>

class CCommonComboBox;
class QLabel;
class QPushButton;

class AccountLineView : public QWidget
{
    Q_OBJECT
public:
    explicit AccountLineView(QWidget* parent = nullptr);
    ~AccountLineView() override;

    QString getAccount() const;
    QWidget* getAccountComboBox() const;
    void setAccountList(const QStringList& accounts, bool withAll);
    bool setAccount(const QString& account);
    bool isLocked() const;
    void setLockStatus(bool locked);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void accountChangeSignal(QString account);
    void lockStatusChangedSignal(bool locked);

public slots:
    void onBtnLockAccountClicked();
    void onComboBoxAccountIndexChanged(int index);
    void changeEvent(QEvent* event) override;

private:
    void retranslateForm();
    QString dormantMarker() const;
    void applyLock(bool locked);

    QLabel* m_labelAccount = nullptr;
    CCommonComboBox* m_comboBoxAccount = nullptr;
    QPushButton* m_btnLockAccount = nullptr;
    QLabel* m_filler = nullptr;
    QLabel* m_labelAccountName = nullptr;
    QString m_account;
    bool m_withAll = false;
};
