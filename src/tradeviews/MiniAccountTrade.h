#pragma once
// The Account Trade view of the workspace (ViewType 28): one account's funds
// row above its position, order, fill, currency and history tabs, under an
// account title bar with a lock. It follows its link group's account and
// passes the tabs' link messages on to the group. While shown it keeps the
// account data and position subscriptions of exactly its account; hidden,
// it subscribes to nothing.
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "MiniCustomView.h"
#include "ShownSubscription.h"
#include "UIAccountDataManage.h"
#include "UIPositionDataManage.h"

class AccountTittleView;
class CAccountDataView;
class CPositionWidget;

class CMiniAccountTrade : public MiniCustomView,
                          public IAccountListObserver,
                          public IAccountDataObserver,
                          public IPositionDataObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 28;

    // The managers it subscribes with; the process-wide ones when null.
    explicit CMiniAccountTrade(QWidget* parent = nullptr, CUIAccountDataManage* accounts = nullptr,
                               CUIPositionDataManage* positions = nullptr);
    ~CMiniAccountTrade() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    void onHotkeyTrigger(uint hotkey) override;
    void setDialogParent(QWidget*) override {}
    QString getCurAccount() override { return m_account; }
    void onResizeFinished() override {}

    void onUpdateAccountList(const QStringList& accounts) override;
    void onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info) override;
    void onUpdateCCYAccountInfo(const QList<UIShowStruct::STPushAccountInfo>&) override {}
    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;

    AccountTittleView* titleView() const { return m_title; }
    CAccountDataView* accountTable() const { return m_accountTable; }
    CPositionWidget* accountWidget() const { return m_accountWidget; }
    // The account whose data this view is subscribed to; empty when none.
    QString subscribedAccount() const { return m_accountSubscription.held(); }

public slots:
    void onAccountChangeSlot(const QString& account);
    void onAccountLockChangedSlot(bool lock);
    void onNotifySlot(QVariant info);
    void onSymbolChangedSlot(const QString&) {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void subscribe();
    void unsubscribe();
    // Selects the account in the title bar even while it is locked.
    bool selectUnlocked(const QString& account);

    AccountTittleView* m_title = nullptr;
    CAccountDataView* m_accountTable = nullptr;
    CPositionWidget* m_accountWidget = nullptr;
    CUIAccountDataManage* m_accounts = nullptr;
    CUIPositionDataManage* m_positions = nullptr;
    QString m_account;
    QString m_savedAccount;
    // Both taken while shown, for the view's account.
    ShownSubscription<QString> m_accountSubscription;
    ShownSubscription<QStringList> m_positionSubscription;
};
