#pragma once
// Account figures and the account list from the account data centre to the
// views on the GUI thread. Subscribed accounts are asked for fresh figures
// every 300 ms; each answer goes to the observers of its account.
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "UIShowRecords.h"

class CAccountDataCenter;
class QTimer;

class IAccountListObserver
{
public:
    virtual ~IAccountListObserver() = default;
    virtual void onUpdateAccountList(const QStringList& accounts) = 0;
};

class IAccountDataObserver
{
public:
    virtual ~IAccountDataObserver() = default;
    virtual void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) { (void)info; }
    virtual void onUpdateCCYAccountInfo(const QList<UIShowStruct::STPushAccountInfo>& infos) { (void)infos; }
};

class CUIAccountDataManage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 300;

    CUIAccountDataManage();
    ~CUIAccountDataManage() override;

    // The process-wide data-centre manager's account centre when null.
    bool init(CAccountDataCenter* centre = nullptr);

    void queryAccountInfo(const QString& clientId, bool ccy);
    void addAccountListObserver(IAccountListObserver* observer);
    void removeAccountListObserver(IAccountListObserver* observer);
    void subscribeAccountInfo(const QString& account, IAccountDataObserver* observer);
    void unsubscribeAccountInfo(const QString& account, IAccountDataObserver* observer, bool fromAll = false);
    void subscribeCCYAccountInfo(const QString& account, IAccountDataObserver* observer);
    void unsubscribeCCYAccountInfo(const QString& account, IAccountDataObserver* observer);

    QStringList accountList() const { return m_accountList; }
    bool isRefreshing() const;
    // Accounts with an entry, in key order.
    QStringList accountEntries() const { return m_accountObservers.keys(); }
    QStringList ccyAccountEntries() const { return m_ccyObservers.keys(); }

signals:
    // A new account list (the mini-view workspace follows it).
    void accountListChangedSignal(QStringList accounts);

private slots:
    void outUIUpdateAccountInfoSlot(QString account, QVariant info);
    void outUIUpdateCCYAccountInfoSlot(QString account, QVariant infos);
    void outRegularUpdateAccountInfoSlot();
    void outAccountListSlot(QStringList accounts);

private:
    void stopWhenIdle();

    QMap<QString, QList<IAccountDataObserver*>> m_accountObservers;
    QMap<QString, QList<IAccountDataObserver*>> m_ccyObservers;
    QList<IAccountListObserver*> m_accountListObservers;
    QTimer* m_timer = nullptr;
    CAccountDataCenter* m_accountDataCenter = nullptr;
    QStringList m_accountList;
};
