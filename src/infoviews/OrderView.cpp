/*
 * Wires an order table to an account title bar and keeps both on the same account. A choice in the
 * title bar goes to onAccountChangeSlot(), which updates title, panel and m_account and tells the
 * link group; a group message goes through onNotify(), which updates the same three but sends
 * nothing on. A saved account may be restored before the account list is known, so m_savedAccount
 * keeps it until onUpdateAccountList() can select it.
 */
#include "OrderView.h"

#include <QVBoxLayout>

#include "CurrentOrderViewB.h"
#include "InfoViewSupport.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "OrderDialogSupport.h"
#include "TitleBars.h"
#include "ViewGroups.h"

COrderView::COrderView(QWidget* parent)
    : MiniCustomView(parent)
{
    setViewType(kViewType);
    m_panel = new Currentorderviewb(this);
    m_layout = new QVBoxLayout();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_panel);
    m_content = m_panel;
    connect(m_panel, &Currentorderviewb::symbolChangedSignal, this, &COrderView::changeSymbol);

    m_title = new AccountTittleView();
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    connect(m_title, &AccountTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_title, &AccountTittleView::accountChangeSignal, this, &COrderView::onAccountChangeSlot);

    setContentLayout(m_layout);
    setHResizeEnabled(true);
    setVResizeEnabled(true);
    resize(1250, 400);
    setMinimumSize(750, 200);
    m_title->setTitle(tr("Day Orders"));
    setObjectName(QStringLiteral("OrderWiget"));

    // Registered last, so a list delivered from here on finds the title bar and the panel built.
    // The destructor takes the view off again, because the account manager would otherwise keep a
    // dangling pointer.
    orderdialogs::accounts()->addAccountListObserver(this);
}

COrderView::~COrderView()
{
    orderdialogs::accounts()->removeAccountListObserver(this);
}

void COrderView::onAccountChangeSlot(const QString& account)
{
    // The guard also ends the loop should the title bar report the account set on it below:
    // m_account already holds the new value by then.
    if (account == m_account)
        return;
    LOG_INFO("ui", QStringLiteral("[COrderView] account %1 change to %2").arg(m_account, account));
    m_account = account;
    m_title->setAccount(account);
    m_panel->setAccount(account);
    emit notifySignal(this, QVariant::fromValue(AccountMsg{QString(), account}));
}

void COrderView::changeSymbol(QVariant info)
{
    emit notifySignal(this, info);
}

void COrderView::onNotify(const QVariant& info)
{
    if (info.userType() == qMetaTypeId<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        // A message for the account already shown, or one that meets a locked title, stops here
        // and does not reach the base class.
        if (account == m_account || m_title->isLocked())
            return;
        if (m_title->setAccount(account)) {
            const QString selected = m_title->getSelectedAccounts().value(0);
            LOG_INFO("ui", QStringLiteral("[COrderView] account %1 change to %2").arg(m_account, selected));
            m_account = selected;
            m_panel->setAccount(m_account);
        }
    }
    MiniCustomView::onNotify(info);
}

void COrderView::onUpdateAccountList(const QStringList& accounts)
{
    m_title->setAccountList(accounts, false);
    if (accounts.contains(m_savedAccount)) {
        infoviews::selectThroughLock(m_title, m_savedAccount);
    }
    // value(0) gives an empty string when the title bar has no selection, and the panel is then
    // set to no account.
    m_account = m_title->getSelectedAccounts().value(0);
    m_panel->setAccount(m_account);
}

QJsonObject COrderView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    m_panel->getViewParam(json);
    json.insert(QStringLiteral("account"), m_title->getSelectedAccounts().value(0));
    if (m_title->isLocked())
        json.insert(QStringLiteral("accountisLock"), true);
    return json;
}

bool COrderView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    m_panel->setViewParam(json);
    if (json.contains(QStringLiteral("account"))) {
        // Kept even when it equals the account shown: a later account list selects it again.
        m_savedAccount = json.value(QStringLiteral("account")).toString();
        if (m_savedAccount != m_account)
            onAccountChangeSlot(m_savedAccount);
    }
    if (json.contains(QStringLiteral("accountisLock")))
        m_title->setLockStatus(json.value(QStringLiteral("accountisLock")).toBool());
    m_title->setGroupId(infoviews::restoreGroup(this, json));
    return true;
}

void COrderView::retranslate()
{
    m_title->setTitle(tr("Day Orders"));
    m_panel->retranslate();
}

void COrderView::onHotkeyTrigger(uint hotkey)
{
    m_panel->onHotkeyTrigger(hotkey);
}
