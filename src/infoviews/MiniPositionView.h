#pragma once
// The position view of the workspace (ViewType 9, "Position"): the position
// table of one account, or of all accounts under "All", below an account
// title bar. It follows the link group's account unless its title is locked
// and tells the group the symbol and account of a double-clicked row.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "MiniCustomView.h"
#include "ShownSubscription.h"
#include "UIAccountDataManage.h"
#include "UIPositionDataManage.h"

class AccountTittleView;
class PositionViewA;

class MiniPositionView : public MiniCustomView, public IPositionDataObserver, public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 9;

    explicit MiniPositionView(QWidget* parent = nullptr);
    ~MiniPositionView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    QString getCurAccount() override;

    void onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info) override;
    void onUpdatePositionData(const UIShowStruct::STPositionInfo& position) override;
    void onUpdateAccountList(const QStringList& accounts) override;

    PositionViewA* table() const { return m_table; }
    AccountTittleView* titleView() const { return m_title; }
    QString currentAccount() const { return m_account; }
    // The accounts whose positions the view takes now; empty while hidden.
    QStringList subscribedAccounts() const { return m_subscription.held(); }

public slots:
    void onAccountChangeSlot(const QString& account);
    void onAddOrderSlot(QVariant request);
    void onTableViewDoubleClickedSlot(const QString& symbol, const QString& account);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString titleAccount() const;
    void subscribe();
    void unsubscribe();

    PositionViewA* m_table = nullptr;
    AccountTittleView* m_title = nullptr;
    QString m_account;
    QString m_savedAccount;
    ShownSubscription<QStringList> m_subscription;
    bool m_shown = false;
};
