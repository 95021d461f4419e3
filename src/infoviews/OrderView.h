#pragma once
// The current-orders view of the workspace (ViewType 4, "Day Orders"):
// today's orders and fills of one account under an account title bar. It
// follows the link group's account unless its title is locked, and sends
// the symbol of a clicked row to the group.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "MiniCustomView.h"
#include "UIAccountDataManage.h"

class AccountTittleView;
class Currentorderviewb;
class QVBoxLayout;

class COrderView : public MiniCustomView, public IAccountListObserver
{
    Q_OBJECT
public:
    static constexpr int kViewType = 4;

    explicit COrderView(QWidget* parent = nullptr);
    ~COrderView() override;

    QJsonObject getViewParam() override;
    bool setViewParam(const QJsonObject& json) override;
    void onNotify(const QVariant& info) override;
    void retranslate() override;
    void onHotkeyTrigger(uint hotkey) override;

    void onUpdateAccountList(const QStringList& accounts) override;

    Currentorderviewb* panel() const { return m_panel; }
    AccountTittleView* titleView() const { return m_title; }
    QString currentAccount() const { return m_account; }

public slots:
    void changeSymbol(QVariant info);
    void onAccountChangeSlot(const QString& account);

private:
    Currentorderviewb* m_panel = nullptr;
    AccountTittleView* m_title = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QString m_account;
    QString m_savedAccount;
};
