/*
 * Keeps a position table in step with the account chosen in a title bar, whether the choice comes
 * from the user, the link group, the stored settings or a new account list. Each of these ways
 * empties the table, records the account in m_account and calls subscribe(). The bridge then sends
 * full lists and single records, which reach the table only if their account is held by
 * m_subscription. Hiding the view drops the subscription and showing it subscribes again.
 */
#include "MiniPositionView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QShowEvent>

#include "CommonComboBox.h"
#include "InfoBridges.h"
#include "InfoViewSupport.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionViewA.h"
#include "SymbolMsg.h"
#include "TitleBars.h"

namespace {
// The table of a mini view: no context menu.
constexpr int kMiniTableMode = 1;

// The title bar's own "All" entry, in its translation.
QString allEntry()
{
    // The translation context has to be the title bar's, because the result is compared with the
    // text of its entry.
    return QCoreApplication::translate("AccountTittleView", "All");
}
} // namespace

// m_subscription works through the two functions given here. The second ignores its account list,
// because the bridge is asked to unsubscribe the observer as a whole.
MiniPositionView::MiniPositionView(QWidget* parent)
    : MiniCustomView(parent)
    , m_subscription(
          [this](const QStringList& accounts) { infoviews::positionBridge()->subscribePosition(accounts, this); },
          [this](const QStringList&) { infoviews::positionBridge()->unsubscribePosition(this); })
{
    setViewType(kViewType);
    m_table = new PositionViewA(kMiniTableMode);
    setContentWidget(m_table);

    m_title = infoviews::makeAccountTitle(this, tr("Position"));
    connect(m_title, &AccountTittleView::accountChangeSignal, this, &MiniPositionView::onAccountChangeSlot);
    connect(m_table, &PositionViewA::DoubleClickedSignal, this, &MiniPositionView::onTableViewDoubleClickedSlot);
    connect(m_table, &PositionViewA::addOrderSignal, this, &MiniPositionView::onAddOrderSlot);

    resize(900, 400);
    setHResizeEnabled(true);
    setVResizeEnabled(true);

    // Done last: onUpdateAccountList uses both the title and the table, so they must exist before
    // the bridge can call it.
    infoviews::accountBridge()->addAccountListObserver(this);
}

MiniPositionView::~MiniPositionView()
{
    // Both bridges hold this object as an observer, so it signs off from both before it goes.
    infoviews::accountBridge()->removeAccountListObserver(this);
    infoviews::positionBridge()->unsubscribePosition(this);
}

QString MiniPositionView::titleAccount() const
{
    return m_title->accountComboBox()->currentText();
}

void MiniPositionView::subscribe()
{
    // A hidden view wants no accounts, so a change made while hidden sends no request for
    // positions; showEvent catches up.
    QStringList wanted = m_shown ? m_title->getSelectedAccounts() : QStringList();
    // "All" before any account is known selects nothing.
    if (wanted.size() == 1 && wanted.first().isEmpty())
        wanted.clear();
    // The same accounts are asked for anew: the table was just emptied and
    // takes their full list again.
    if (!wanted.isEmpty() && wanted == m_subscription.held())
        m_subscription.renew();
    else
        m_subscription.follow(wanted);
}

void MiniPositionView::unsubscribe()
{
    m_subscription.drop();
}

void MiniPositionView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    m_shown = true;
    subscribe();
}

void MiniPositionView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    m_shown = false;
    unsubscribe();
}

// Only records of the accounts the view takes now reach the table: one
// still queued for the account it just left would show that account's
// positions under the new one.
void MiniPositionView::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    if (!m_subscription.held().contains(info.account))
        return;
    m_table->updatePositionList(info);
}

void MiniPositionView::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    if (!m_subscription.held().contains(position.account))
        return;
    m_table->updatePosition(position);
}

void MiniPositionView::onUpdateAccountList(const QStringList& accounts)
{
    // With "All" first: a restored "All" is selectable and shows every
    // account's positions.
    m_title->setAccountList(accounts, true);
    // "All" is not among the accounts, so it is compared separately. An empty m_savedAccount is
    // kept out of that comparison.
    if (accounts.contains(m_savedAccount) || (!m_savedAccount.isEmpty() && m_savedAccount == allEntry())) {
        infoviews::selectThroughLock(m_title, m_savedAccount);
    }
    m_table->clearPositions();
    // Read back from the title, since the saved account may be missing from the new list and
    // another entry be selected.
    m_account = titleAccount();
    subscribe();
}

void MiniPositionView::onAccountChangeSlot(const QString& account)
{
    if (account == m_account)
        return;
    LOG_INFO("ui", QStringLiteral("[MiniPositionView] %1 change to %2").arg(m_account, account));
    m_account = account;
    m_table->clearPositions();
    subscribe();
    // "All" names no single account the group could switch to, so it is not passed on.
    if (account != allEntry())
        emit notifySignal(this, QVariant::fromValue(AccountMsg{QString(), account}));
}

void MiniPositionView::onNotify(const QVariant& info)
{
    if (info.userType() != qMetaTypeId<AccountMsg>()) {
        MiniCustomView::onNotify(info);
        return;
    }
    const QString account = info.value<AccountMsg>().account;
    // The order matters: setAccount changes the title, so it runs last, and only for a different
    // account with the title unlocked. If it returns false, the table and the subscription stay as
    // they are.
    if (account == m_account || m_title->isLocked() || !m_title->setAccount(account))
        return;
    m_table->clearPositions();
    LOG_INFO("ui", QStringLiteral("[MiniPositionView] %1 change to %2").arg(m_account, account));
    // No notifySignal is emitted here, so this method does not send the group's message back to
    // it.
    m_account = account;
    subscribe();
}

void MiniPositionView::onTableViewDoubleClickedSlot(const QString& symbol, const QString& account)
{
    emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
    emit notifySignal(this, QVariant::fromValue(AccountMsg{QString(), account}));
}

void MiniPositionView::onAddOrderSlot(QVariant request)
{
    COrderMsgAnalysisManage::instance()->checkOrderRequest(request);
}

QJsonObject MiniPositionView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    json.insert(QStringLiteral("account"), titleAccount());
    if (m_title->isLocked())
        json.insert(QStringLiteral("accountisLock"), true);
    m_table->getViewParam(json);
    return json;
}

bool MiniPositionView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    const QString account = json.value(QStringLiteral("account")).toString();
    const bool locked = json.value(QStringLiteral("accountisLock")).toBool(false);
    // Kept even if the title does not take the account now; onUpdateAccountList tries it again
    // when a list arrives.
    m_savedAccount = account;
    if (account != m_account && m_title->setAccount(account)) {
        m_table->clearPositions();
        m_account = account;
        subscribe();
    }
    // Set after the account, so a stored lock is not yet applied when setAccount runs.
    m_title->setLockStatus(locked);
    m_table->setViewParam(json);
    m_title->setGroupId(infoviews::restoreGroup(this, json));
    return true;
}

void MiniPositionView::retranslate()
{
    m_table->refreshTranslation();
    m_title->setTitle(tr("Position"));
}

QString MiniPositionView::getCurAccount()
{
    return titleAccount();
}
