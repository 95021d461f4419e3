/*
 * Joins a chart page, a title bar and a trade dialog made on request into one view with a common
 * symbol, account and lock state. A change reported by one of them reaches a slot that uses
 * sender() to find out whom else to tell, and then informs the link group. m_symbol and m_account
 * hold the current choice, and market, account and position records are matched against them.
 * showEvent registers the callback, starts the trade data timer and subscribes the account;
 * hideEvent takes all three back.
 */
#include "MiniChartTradeView.h"

#include <QMoveEvent>
#include <QScopedValueRollback>

#include "BaseConfig.h"
#include "BuySellWidget.h"
#include "CandlestickChartWidget.h"
#include "GroupSetView.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "RightsHelpers.h"
#include "SecurityNames.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TitleBars.h"
#include "TradeDialog.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UpQuoteMainPage.h"

namespace {

// The language of security names (user setting 3).
constexpr int kNameLanguageSetting = 3;

} // namespace

CMiniChartTradeView::CMiniChartTradeView(QWidget* parent) : CMiniChartTradeView(parent, Bridges())
{
}

CMiniChartTradeView::CMiniChartTradeView(QWidget* parent, const Bridges& bridges)
    : MiniCustomView(parent), m_bridges(bridges)
{
    setViewType(kViewType);
    m_title = new ChartTradeTitleView(this, bridges.sessions);
    m_title->hideCustomizeBtn();
    m_title->updateTipLabelText(tr("Chart Trade"));
    m_title->resize(0, 0);
    m_page = new CUpQuoteMainPage(this, bridges.sessions);
    setTitleWidget(m_title);
    setContentWidget(m_page);
    resize(1856, 540);
    // The market manager finds this view's callback and queries by this key, so adding, querying
    // and removing must use the same one.
    m_key = QStringLiteral("MiniChartTradeView%1").arg(getViewId());
    m_timer.setInterval(kTradeDataMs);

    connect(m_title, &ChartTradeTitleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_title, &ChartTradeTitleView::updateSymbolSignal, this, &CMiniChartTradeView::onSymbolChange);
    connect(m_title, &ChartTradeTitleView::lockStatusChangedSignal, this,
            &CMiniChartTradeView::onSymbolLockStatusChanged);
    connect(m_page, &CUpQuoteMainPage::symbolChangedSignal, this, &CMiniChartTradeView::onSymbolChange);
    connect(m_page, &CUpQuoteMainPage::accountChangedSignal, this, &CMiniChartTradeView::onAccountChange);
    connect(m_page, &CUpQuoteMainPage::lockStatusChangedSignal, this,
            &CMiniChartTradeView::onSymbolLockStatusChanged);
    connect(m_page, &CUpQuoteMainPage::accountLockChangedSignal, this,
            &CMiniChartTradeView::onAccountLockStatusChanged);
    connect(m_page, &CUpQuoteMainPage::showTradeDialogSignal, this, &CMiniChartTradeView::onShowTradeDialog);
    connect(m_page, &CUpQuoteMainPage::updateTipLabelText, m_title, &ChartTradeTitleView::updateTipLabelText);
    connect(&m_timer, &QTimer::timeout, this, &CMiniChartTradeView::onUpdateSecurityInfo);
}

CMiniChartTradeView::~CMiniChartTradeView()
{
    LOG_INFO("ui", QStringLiteral("[CChartTradeServerWidget] delete CMiniChartTradeView"));
    // A hide caused by the base destructor no longer reaches this class's hideEvent, so the timer
    // and the subscriptions are ended here too.
    m_timer.stop();
    unsubscribeAll();
    // A dialog moved to another window would outlive the view.
    delete m_tradeDialog.data();
}

// This and the three accessors below prefer the bridge given to the constructor and fall back to
// the process-wide one. The result may be null, and the callers test it.
UiMarketDataManage* CMiniChartTradeView::market() const
{
    return m_bridges.market ? m_bridges.market : CUIDataManage::instance()->getUiMarketDataManage();
}

CUIAccountDataManage* CMiniChartTradeView::accounts() const
{
    return m_bridges.accounts ? m_bridges.accounts : CUIDataManage::instance()->getUIAccountDataManage();
}

CUIOrderDataManage* CMiniChartTradeView::orders() const
{
    return m_bridges.orders ? m_bridges.orders : CUIDataManage::instance()->getUIOrderDataManage();
}

CUIPositionDataManage* CMiniChartTradeView::positions() const
{
    return m_bridges.positions ? m_bridges.positions : CUIDataManage::instance()->getUIPositionDataManage();
}

// ---- trade data ----

void CMiniChartTradeView::startTradeDataQuery()
{
    // A hidden view asks for nothing; showing it starts the queries.
    if (m_timer.isActive() || !isVisible())
        return;
    // The first tick comes only after a full interval, so one request is sent right away.
    m_timer.start();
    if (UiMarketDataManage* m = market())
        m->queryTradeData(m_key, m_symbol, true);
}

void CMiniChartTradeView::onUpdateSecurityInfo()
{
    // The timer keeps running without a symbol; its ticks ask for nothing until one is set.
    if (m_symbol.isEmpty())
        return;
    if (UiMarketDataManage* m = market())
        m->queryTradeData(m_key, m_symbol, true);
}

void CMiniChartTradeView::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    // An answer to a query for the former symbol can arrive after a change and must not reach the
    // page.
    if (item.symbol != m_symbol)
        return;
    m_page->updateTradeData(item);
    // The page gets each matching record, but the name, the delay tag and the symbol history are
    // handled once per symbol, until a change clears the flag.
    if (m_tradeDataReceived)
        return;
    const QString name = getSecurityName(item.securityInfo, CLoginDataManager::instance()->getViewParam(kNameLanguageSetting));
    m_title->setSymbolName(name);
    m_title->setSymbolNameToolTip(name);
    m_title->setDelayTagVisible(isDelayedQuote(item.securityInfo));
    m_tradeDataReceived = true;
    CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_symbolChosenHere);
}

// ---- symbol, account, locks ----

void CMiniChartTradeView::resetTip()
{
    m_title->updateTipLabelText(tr("Chart Trade"));
}

void CMiniChartTradeView::onSymbolChange(const QString& symbol)
{
    // The lock of the title holds for the whole view, so a symbol reported by the page or the
    // dialog is refused as well.
    if (symbol == m_symbol || m_title->isLocked())
        return;
    // Set before the others are told, so that a report of the same symbol coming back from them
    // ends at the test above. No query is started here: the running timer asks for m_symbol at its
    // next tick.
    m_symbol = symbol;
    m_tradeDataReceived = false;
    m_symbolChosenHere = true;
    // sender() is the object whose signal is being handled, and it has the symbol already. From
    // the title, the page and the dialog are told; from the page, the title and the dialog; from
    // the dialog, the page and the title.
    QObject* from = sender();
    if (from == m_title) {
        m_page->setSymbol(symbol);
        if (m_tradeDialog)
            m_tradeDialog->setSymbol(symbol);
    } else if (from == m_page) {
        m_title->setSymbol(symbol);
        if (m_tradeDialog)
            m_tradeDialog->setSymbol(symbol);
    } else {
        m_page->setSymbol(symbol);
        m_title->setSymbol(symbol);
    }
    resetTip();
    tradeviews::notifyGroupSymbol(this, symbol);
}

// Takes orders, account figures and positions for m_account, and does nothing while that is empty.
// It does not test visibility itself; its callers run it only for a view that is shown.
void CMiniChartTradeView::subscribeAccount()
{
    if (m_account.isEmpty())
        return;
    if (CUIOrderDataManage* o = orders())
        o->subscribeThatDayOrder({m_account}, this);
    if (CUIAccountDataManage* a = accounts())
        a->subscribeAccountInfo(m_account, this);
    if (CUIPositionDataManage* p = positions())
        p->subscribePosition({m_account}, this);
}

// Leaves m_account in place, so that showEvent can take up the same account again. The account
// manager has to be told which account to leave, while positions and orders are dropped by
// observer alone.
void CMiniChartTradeView::unsubscribeAll()
{
    if (UiMarketDataManage* m = market())
        m->removeTradeDataCallback(m_key);
    if (CUIPositionDataManage* p = positions())
        p->unsubscribePosition(this);
    if (CUIAccountDataManage* a = accounts())
        a->unsubscribeAccountInfo(m_account, this);
    if (CUIOrderDataManage* o = orders())
        o->unsubscribeThatDayOrder(this);
}

void CMiniChartTradeView::onAccountChange(const QString& account)
{
    if (account == m_account)
        return;
    LOG_INFO("ui", QStringLiteral("[CMiniChartTradeView] account %1 change to %2").arg(m_account, account));
    // Has to come before m_account is overwritten, because the call names the account to leave.
    if (CUIAccountDataManage* a = accounts())
        a->unsubscribeAccountInfo(m_account, this);
    m_account = account;
    // A hidden view only remembers the account; showEvent subscribes it.
    if (isVisible())
        subscribeAccount();
    // The page is told only when the dialog made the change. In the other calls here the account
    // came from the page itself, through its signal or from getCurAccount() in showEvent and
    // setViewParam.
    if (m_tradeDialog && sender() == m_tradeDialog)
        m_page->setAccount(account);
    else if (m_tradeDialog)
        m_tradeDialog->onAccountChange(account);
    tradeviews::notifyGroupAccount(this, account);
}

void CMiniChartTradeView::onSymbolLockStatusChanged(bool locked)
{
    // The parties told below report the lock back: one change, one message.
    if (m_applyingLock)
        return;
    // Restores the flag when the slot is left, which is after the group message went out.
    const QScopedValueRollback<bool> applying(m_applyingLock, true);
    QObject* from = sender();
    const bool fromDialog = m_tradeDialog && from == m_tradeDialog;
    // The tests leave out the party that reported the lock. One set in the title goes to the page
    // and the dialog, one set in the page to the title and the dialog, and one set in the dialog
    // to the page and the title.
    if (from == m_title || fromDialog)
        m_page->setSymbolLock(locked);
    if (from == m_page || fromDialog)
        m_title->setLockStatus(locked);
    if (m_tradeDialog && !fromDialog)
        m_tradeDialog->setSymbolLock(locked);
    emit notifySignal(this, QVariant::fromValue(SymbolLockMsg{locked}));
}

void CMiniChartTradeView::onAccountLockStatusChanged(bool locked)
{
    if (m_applyingLock)
        return;
    // The same flag serves both kinds of lock. The title takes no part here, since the account
    // lock is kept by the page and the dialog.
    const QScopedValueRollback<bool> applying(m_applyingLock, true);
    if (m_tradeDialog && sender() == m_tradeDialog)
        m_page->setAccountLock(locked);
    else if (m_tradeDialog)
        m_tradeDialog->setAccountLock(locked);
    emit notifySignal(this, QVariant::fromValue(AccountLockMsg{locked}));
}

// ---- trade dialog ----

void CMiniChartTradeView::onShowTradeDialog()
{
    // The signals are connected only together with a new dialog; connecting on each request would
    // run the slots several times for one change.
    if (!m_tradeDialog) {
        m_tradeDialog = new CTradeDiaolog(1, this);
        connect(m_tradeDialog, &CTradeDiaolog::closeSignal, this, &CMiniChartTradeView::onTradeDialogClose);
        connect(m_tradeDialog, &CTradeDiaolog::symbolChangeSignal, this, &CMiniChartTradeView::onSymbolChange);
        connect(m_tradeDialog, &CTradeDiaolog::accountChangeSignal, this, &CMiniChartTradeView::onAccountChange);
        connect(m_tradeDialog, &CTradeDiaolog::lockStatusChangedSignal, this,
                &CMiniChartTradeView::onSymbolLockStatusChanged);
        connect(m_tradeDialog, &CTradeDiaolog::accountLockChangedSignal, this,
                &CMiniChartTradeView::onAccountLockStatusChanged);
    }
    // Given on each request, because a dialog just created has seen none of the earlier changes.
    m_tradeDialog->setTradeParam(
        QJsonObject{{QStringLiteral("account"), m_account}, {QStringLiteral("symbol"), m_symbol}});
    // The title holds the symbol lock and the page the account lock, so each is asked for its own.
    m_tradeDialog->setSymbolLock(m_title->isLocked());
    m_tradeDialog->setAccountLock(m_page->isAccountLock());
    m_tradeDialog->show();
}

void CMiniChartTradeView::onTradeDialogClose()
{
    m_tradeDialog = nullptr;
}

// ---- link group ----

void CMiniChartTradeView::onNotify(const QVariant& info)
{
    if (info.userType() == qMetaTypeId<SymbolMsg>()) {
        const QString symbol = info.value<SymbolMsg>().symbol;
        if (symbol == m_symbol || m_title->isLocked())
            return;
        LOG_INFO("ui", QStringLiteral("[CMiniChartTradeView] symbol %1 change to %2").arg(m_symbol, symbol));
        // Moved before the page and the title are told: if they report the symbol back,
        // onSymbolChange finds it unchanged and does not send it to the group again.
        m_symbol = symbol;
        m_page->setSymbol(symbol);
        m_title->setSymbol(symbol);
        if (m_tradeDialog)
            m_tradeDialog->setSymbol(symbol);
        m_tradeDataReceived = false;
        // Has an effect only when the view is visible and the timer stopped. Otherwise the next
        // tick or the next show asks for the new symbol.
        startTradeDataQuery();
        resetTip();
    } else if (info.userType() == qMetaTypeId<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        // The account lock of the page decides here; a symbol lock in the title does not hold the
        // account.
        if (account == m_account || m_page->isAccountLock())
            return;
        LOG_INFO("ui", QStringLiteral("[CMiniChartTradeView] account %1 change to %2").arg(m_account, account));
        m_page->setAccount(account);
        if (CUIAccountDataManage* a = accounts())
            a->unsubscribeAccountInfo(m_account, this);
        m_account = account;
        if (isVisible())
            subscribeAccount();
    } else if (info.userType() == qMetaTypeId<SymbolPriceMsg>()) {
        m_page->setSymbolPrice(info.value<SymbolPriceMsg>());
    } else {
        MiniCustomView::onNotify(info);
    }
}

// ---- account, positions, orders ----

void CMiniChartTradeView::onUpdateAccountInfo(const UIShowStruct::STPushAccountInfo& info)
{
    // A record still on its way for the former account would otherwise set that account's limits
    // on the page.
    if (info.account != m_account)
        return;
    m_page->setTradeLimit(info);
}

void CMiniChartTradeView::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    // The account is tested once for the whole list; the rows are then passed on without a test of
    // their own.
    if (info.account != m_account)
        return;
    for (const UIShowStruct::STPositionInfo& position : info.positions)
        m_page->updatePositionItemData(position);
}

void CMiniChartTradeView::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    if (position.account != m_account)
        return;
    m_page->updatePositionItemData(position);
}

void CMiniChartTradeView::onDistributionOrderData(const QList<UIShowStruct::STOrderData>& list)
{
    m_page->setOrderDataList(list);
}

void CMiniChartTradeView::onPushOrderData(const UIShowStruct::STOrderData& order)
{
    m_page->updateOrderData(order);
}

// ---- workspace ----

bool CMiniChartTradeView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    // The page restores itself first, because the symbol and the account used below are read back
    // from it.
    m_page->setViewParam(json);
    // The page may have rolled an expired contract to its main contract.
    m_symbol = m_page->chart()->symbol();
    // Lets the next matching record set the name and the delay tag in the title again.
    m_tradeDataReceived = false;
    m_title->setSymbol(m_symbol);
    // Applied after the symbol, so the title takes the restored symbol before it is locked.
    // Without the key the present lock stays.
    if (json.contains(QStringLiteral("isSymbolLock")))
        m_title->setLockStatus(json.value(QStringLiteral("isSymbolLock")).toBool());
    if (m_tradeDialog)
        m_tradeDialog->setSymbol(m_symbol);
    resetTip();
    const uint32_t group = tradeviews::applyViewGroup(this, json);
    m_title->groupControl()->setGroupId(group);
    // Comes after the group is restored, because a changed account is sent to the group from here.
    // With the account unchanged, nothing happens.
    onAccountChange(m_page->getCurAccount());
    return true;
}

QJsonObject CMiniChartTradeView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    m_page->getViewParam(json);
    return json;
}

void CMiniChartTradeView::retranslate()
{
    m_page->refreshTranslation();
    if (m_tradeDialog)
        m_tradeDialog->retranslate();
}

void CMiniChartTradeView::onHotkeyTrigger(uint hotkey)
{
    m_page->onHotkeyTrigger(int(hotkey));
}

void CMiniChartTradeView::setDialogParent(QWidget* parent)
{
    m_page->setDialogParent(parent);
    if (m_tradeDialog) {
        // setParent() hides the widget, so the visibility is read before it and restored after it.
        // The window flags are passed along because setParent() without them resets them, and the
        // dialog would become an ordinary child widget.
        const bool visible = m_tradeDialog->isVisible();
        m_tradeDialog->setParent(parent, m_tradeDialog->windowFlags());
        if (visible)
            m_tradeDialog->show();
    }
}

void CMiniChartTradeView::moveEvent(QMoveEvent* event)
{
    MiniCustomView::moveEvent(event);
    // Passes the distance moved, not the new place: going from (100, 50) to (130, 45) gives (30,
    // -5).
    if (isVisible())
        m_page->ownerMoved(event->pos() - event->oldPos());
}

void CMiniChartTradeView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    m_page->showBuySellWidget();
    // Closing the dialog only hides it: one the user closed stays closed.
    if (m_tradeDialog && m_dialogHiddenWithView)
        m_tradeDialog->show();
    // Cleared on each show, so that the note serves for one hide only.
    m_dialogHiddenWithView = false;
    // Registered before the first query goes out, so that its answer finds a receiver.
    if (UiMarketDataManage* m = market())
        m->addTradeDataCallback(m_key, this);
    startTradeDataQuery();
    // The page may have changed its account meanwhile. With the same account, onAccountChange
    // would return at once and leave the view without the subscriptions hideEvent dropped, so they
    // are taken directly. With a different one, onAccountChange subscribes by itself, as the view
    // is visible by now.
    const QString account = m_page->getCurAccount();
    if (account == m_account)
        subscribeAccount();
    else
        onAccountChange(account);
}

void CMiniChartTradeView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    m_page->hideBuySellWidget();
    if (m_tradeDialog && m_tradeDialog->isVisible()) {
        // Noted only for a dialog that was open, so that showEvent brings back just the one hidden
        // here.
        m_dialogHiddenWithView = true;
        m_tradeDialog->hide();
    }
    // The timer has to stop, because startTradeDataQuery sends its immediate request at the next
    // show only if it is not running.
    m_timer.stop();
    unsubscribeAll();
}
