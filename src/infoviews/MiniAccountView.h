#pragma once
// The account view of the workspace (ViewType 8, "AccountInfo"): the money
// figures of one trading account in a label / value table under an account
// line. It follows the link group's account unless its line is locked.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "BaseConfig.h"
#include "MiniCustomView.h"
#include "ShownSubscription.h"
#include "UIAccountDataManage.h"

class AccountLineView;
class QTableWidget;
class ToolTittleView;

class AccountViewA : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 17;

    explicit AccountViewA(QWidget* parent = nullptr);
    ~AccountViewA() override;

    void updateAccountInfo(const UIShowStruct::STPushAccountInfo& info);
    bool clearValues();
    QString getAccount() const;
    void setAccountList(const QStringList& accounts);
    bool setAccount(const QString& account);
    bool isAccountLocked() const;
    void setAccountLocked(bool locked);
    void retranslate();

    // The record field each row shows.
    static int fieldOfRow(int row);
    QTableWidget* table() const { return m_table; }
    AccountLineView* accountLine() const { return m_accountLine; }

signals:
    void accountChangeSignal(const QString& account);

public slots:
    void accountChangeSlot(const QString& account);
    void on_themeChanged(BaseConfig::ThemesType theme);

private:
    QStringList rowLabels() const;
    void colourLabels();

    AccountLineView* m_accountLine = nullptr;
    QTableWidget* m_table = nullptr;
};

class MiniAccountView : public MiniCustomView, public IAccountDataObserver, public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 8;

    explicit MiniAccountView(QWidget* parent = nullptr);
    ~MiniAccountView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override;

    void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) override;
    void onUpdateAccountList(const QStringList& accounts) override;

    AccountViewA* content() const { return m_content; }
    ToolTittleView* titleView() const { return m_title; }
    QString currentAccount() const { return m_account; }
    // The account the view's figures are subscribed to; empty when none.
    QString subscribedAccount() const { return m_subscription.held(); }

public slots:
    void onAccountChange(const QString& account);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Makes the account current: the old figures go at once, so no figure
    // of one account is ever shown under another's name.
    void switchTo(const QString& account);
    // Subscribes the current account while shown, nothing while hidden;
    // gives back exactly the account it took.
    void resubscribe();

    AccountViewA* m_content = nullptr;
    ToolTittleView* m_title = nullptr;
    QString m_account;
    QString m_savedAccount;
    ShownSubscription<QString> m_subscription;
    bool m_shown = false;
};
