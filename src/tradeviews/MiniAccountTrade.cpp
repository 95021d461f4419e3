/*
 * Keeps one account in step across a title bar, a funds table and a tabbed position widget, and
 * feeds the last two from the account and position managers. A change of account from the title,
 * the tabs, the link group, a new account list or setViewParam runs through onAccountChangeSlot,
 * which drops the old subscriptions, moves m_account and subscribes again. Pushed records are
 * compared with m_account before they reach a widget. Showing the view takes the subscriptions and
 * hiding it gives them back.
 */
#include "MiniAccountTrade.h"

#include <QVBoxLayout>

#include "AccountDataView.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "PositionWidget.h"
#include "TitleBars.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"

namespace {

QString titleAccount(const AccountTittleView* title)
{
    // value(0) yields an empty string when nothing is selected, where plain indexing would run off
    // the list.
    return title->getSelectedAccounts().value(0);
}

} // namespace

CMiniAccountTrade::CMiniAccountTrade(QWidget* parent, CUIAccountDataManage* accounts,
                                     CUIPositionDataManage* positions)
    : MiniCustomView(parent)
    , m_accounts(accounts ? accounts : CUIDataManage::instance()->getUIAccountDataManage())
    , m_positions(positions ? positions : CUIDataManage::instance()->getUIPositionDataManage())
    , m_accountSubscription(
          [this](const QString& account) {
              if (CUIAccountDataManage* a = m_accounts)
                  a->subscribeAccountInfo(account, this);
          },
          [this](const QString& account) {
              if (CUIAccountDataManage* a = m_accounts)
                  a->unsubscribeAccountInfo(account, this);
          })
    , m_positionSubscription(
          [this](const QStringList& accounts) {
              if (CUIPositionDataManage* p = m_positions)
                  p->subscribePosition(accounts, this);
          },
          [this](const QStringList&) {
              // Positions are dropped by observer alone, so the account list is not needed here;
              // the account side has to name its account.
              if (CUIPositionDataManage* p = m_positions)
                  p->unsubscribePosition(this);
          })
{
    setViewType(kViewType);
    m_accountTable = new CAccountDataView(this);
    m_accountWidget = new CPositionWidget(this);
    m_accountWidget->init(0);
    // Without the subscription the position pushes stop: the list is stale
    // until the full list of the next subscription has merged.
    m_positionSubscription.setOnDropped([this] { m_accountWidget->markPositionsStale(); });
    connect(m_accountWidget, &CPositionWidget::notifySignal, this, &CMiniAccountTrade::onNotifySlot);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_accountTable);
    layout->addWidget(m_accountWidget);
    setContentLayout(layout);

    m_title = new AccountTittleView();
    m_title->setTitle(tr("Account Trade"));
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    resize(1110, 480);
    setHResizeEnabled(true);
    setVResizeEnabled(true);
    connect(m_title, &AccountTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_title, &AccountTittleView::accountChangeSignal, this, &CMiniAccountTrade::onAccountChangeSlot);
    connect(m_title, &AccountTittleView::lockStatusChangedSignal, this, &CMiniAccountTrade::onAccountLockChangedSlot);

    // Registered only after the title and both widgets exist, because onUpdateAccountList reaches
    // them without a null test.
    if (CUIAccountDataManage* a = m_accounts)
        a->addAccountListObserver(this);

    const QJsonObject stored = CLoginDataManager::instance()->getLightTradeConfig();
    if (!stored.isEmpty()) {
        m_accountWidget->setViewParam(stored);
        const QString account = stored.value(QStringLiteral("account")).toString();
        if (account != m_account) {
            // If the title refuses the account, it is only remembered, and onUpdateAccountList
            // selects it once a list contains it.
            if (m_title->setAccount(account)) {
                m_account = account;
                m_accountWidget->setAccount(account);
            } else {
                m_savedAccount = account;
            }
        }
    }
}

// Destroying a visible view does not reach this class's hideEvent, because the base destructor
// hides the widget after this part is gone. The managers are therefore told here to forget the
// observer; otherwise they would keep a pointer to a dead object.
CMiniAccountTrade::~CMiniAccountTrade()
{
    if (CUIPositionDataManage* p = m_positions)
        p->unsubscribePosition(this);
    if (CUIAccountDataManage* a = m_accounts) {
        a->unsubscribeAccountInfo(QString(), this, true);
        a->removeAccountListObserver(this);
    }
}

void CMiniAccountTrade::subscribe()
{
    // A hidden view asks for nothing: showing it subscribes its account.
    if (!isVisible() || m_account.isEmpty())
        return;
    m_accountSubscription.follow(m_account);
    // Asked again even for the same account: the full list comes anew.
    if (m_positionSubscription.held() == QStringList{m_account})
        m_positionSubscription.renew();
    else
        m_positionSubscription.follow({m_account});
}

void CMiniAccountTrade::unsubscribe()
{
    // Exactly what was subscribed: the account may have moved on meanwhile.
    m_accountSubscription.drop();
    m_positionSubscription.drop();
}

bool CMiniAccountTrade::selectUnlocked(const QString& account)
{
    // The old state is remembered so that a locked title is locked again whether or not the
    // selection worked, and an unlocked one stays unlocked.
    const bool locked = m_title->isLocked();
    if (locked)
        m_title->setLockStatus(false);
    // A false return still counts as success when the title already stands on the account. The
    // result tells whether the account is selected, not whether it changed.
    const bool selected = m_title->setAccount(account) || titleAccount(m_title) == account;
    if (locked)
        m_title->setLockStatus(true);
    return selected;
}

void CMiniAccountTrade::onUpdateAccountList(const QStringList& list)
{
    m_title->setAccountList(list, false);
    if (!m_savedAccount.isEmpty() && (list.contains(m_savedAccount) || m_savedAccount == tr("All")))
        selectUnlocked(m_savedAccount);
    // The title decides what is selected after a new list, so its account is taken over here. If
    // that is still m_account, the slot returns at once and the subscriptions stay untouched.
    onAccountChangeSlot(titleAccount(m_title));
}

void CMiniAccountTrade::onAccountChangeSlot(const QString& account)
{
    // This test also ends a round trip: m_account is set before the title and the tabs are told,
    // so a report of the same account coming back from them stops here.
    if (account == m_account)
        return;
    unsubscribe();
    LOG_INFO("ui", QStringLiteral("[MiniAccountTrade] account %1 change to %2").arg(m_account, account));
    m_account = account;
    // No figure stays under the new account's name until its own record comes.
    m_accountTable->clear();
    m_accountWidget->setAccount(account);
    m_title->setAccount(account);
    subscribe();
    AccountMsg msg;
    msg.account = account;
    // Sent whether or not the view is visible, so the group hears of the change even when
    // subscribe() did nothing.
    emit notifySignal(this, QVariant::fromValue(msg));
}

void CMiniAccountTrade::onAccountLockChangedSlot(bool lock)
{
    m_accountWidget->setAccountLock(lock);
    AccountLockMsg msg;
    msg.locked = lock;
    emit notifySignal(this, QVariant::fromValue(msg));
}

void CMiniAccountTrade::onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info)
{
    // A record queued for the previous account must not show under this one.
    if (info.account != m_account)
        return;
    m_accountTable->updateAccountInfo(info);
}

void CMiniAccountTrade::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    if (info.account == m_account)
        m_accountWidget->onUpdatePositionAllData(info);
}

void CMiniAccountTrade::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    if (position.account == m_account)
        m_accountWidget->onUpdatePositionData(position);
}

void CMiniAccountTrade::onNotify(const QVariant& info)
{
    if (info.userType() == qMetaTypeId<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        // A locked title keeps its account against the group. The last test accepts a title that
        // already shows the account while m_account does not. With m_account "A", an unlocked
        // title and a message for "B", the title goes to "B" and onAccountChangeSlot does the
        // rest; with a locked title the view stays on "A".
        if (account != m_account && !m_title->isLocked()
            && (m_title->setAccount(account) || titleAccount(m_title) == account)) {
            LOG_INFO("ui", QStringLiteral("[MiniAccountTrade] %1 change to %2").arg(m_account, account));
            onAccountChangeSlot(account);
        }
        return;
    }
    MiniCustomView::onNotify(info);
}

void CMiniAccountTrade::onNotifySlot(QVariant info)
{
    if (info.userType() == qMetaTypeId<AccountMsg>())
        onAccountChangeSlot(info.value<AccountMsg>().account);
    else if (info.userType() == qMetaTypeId<AccountLockMsg>())
        m_title->setLockStatus(info.value<AccountLockMsg>().locked);
    emit notifySignal(this, info);
}

void CMiniAccountTrade::onHotkeyTrigger(uint hotkey)
{
    m_accountWidget->onHotkeyTrigger(int(hotkey));
}

void CMiniAccountTrade::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // Qt marks the widget visible before it delivers this event, so the isVisible() test in
    // subscribe() passes here.
    subscribe();
    m_accountWidget->showTradeDialog();
}

void CMiniAccountTrade::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    unsubscribe();
    m_accountWidget->hideTradeDialog();
}

QJsonObject CMiniAccountTrade::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    json.insert(QStringLiteral("account"), titleAccount(m_title));
    // Written only for a locked title; setViewParam leaves the lock as it is when the key is
    // absent.
    if (m_title->isLocked())
        json.insert(QStringLiteral("accountisLock"), true);
    m_accountWidget->getViewParam(json);
    return json;
}

bool CMiniAccountTrade::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (json.contains(QStringLiteral("account"))) {
        // Remembered even though it is applied at once, so that onUpdateAccountList can select it
        // in the title when a later list brings it.
        m_savedAccount = json.value(QStringLiteral("account")).toString();
        if (m_savedAccount != m_account)
            onAccountChangeSlot(m_savedAccount);
    }
    if (json.contains(QStringLiteral("accountisLock"))) {
        const bool lock = json.value(QStringLiteral("accountisLock")).toBool();
        // The lock comes after the account, so that the lock being restored cannot keep the title
        // from taking the restored account.
        m_title->setLockStatus(lock);
        m_accountWidget->setAccountLock(lock);
    }
    m_accountWidget->setViewParam(json);
    m_title->setGroupId(tradeviews::applyViewGroup(this, json));
    return true;
}

void CMiniAccountTrade::retranslate()
{
    m_title->setTitle(tr("Account Trade"));
}
