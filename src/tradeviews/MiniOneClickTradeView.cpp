/*
 * Keeps a futures ladder supplied while it is on screen. A new symbol, from the input, the group
 * or a template, resets the security state and starts a 500 ms poll for trade data; the first
 * matching futures answer ends that poll, starts the one-second level-quote poll and asks for the
 * working orders. Positions and orders are subscribed by account and matched against the symbol's
 * main contract. Hiding drops timers, subscriptions and data callbacks and showing sets them up
 * again, while symbol, account and m_securityReady carry over. init() has to run first, because
 * the input exists only from then on.
 */
#include "MiniOneClickTradeView.h"

#include "BaseConfig.h"
#include "LevelQuoteViewC.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OneClickTradeInputView.h"
#include "OrderMsgAnalysisManage.h"
#include "SecurityBaseInfoManage.h"
#include "SymbolMsg.h"
#include "TitleBars.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace {

// Shared by the views of this class and looked up at each call, so setting it also redirects views
// that already exist. These are plain pointers: what is put in must outlive the views, whose
// destructors still use it.
miniOneCliceTradeView::Bridges g_bridges;

constexpr int kInputClearSetting = 23;
// Compared with prod_type; for another type the ladder gets no trade data and asks for no quotes
// or orders.
constexpr int kFutures = 2;

void viewLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[miniOneCliceTradeView] ") + text);
}

} // namespace

void miniOneCliceTradeView::setBridges(const Bridges& bridges)
{
    g_bridges = bridges;
}

UiMarketDataManage* miniOneCliceTradeView::market() const
{
    return g_bridges.market ? g_bridges.market : CUIDataManage::instance()->getUiMarketDataManage();
}

CUIOrderDataManage* miniOneCliceTradeView::orders() const
{
    return g_bridges.orders ? g_bridges.orders : CUIDataManage::instance()->getUIOrderDataManage();
}

CUIPositionDataManage* miniOneCliceTradeView::positions() const
{
    return g_bridges.positions ? g_bridges.positions : CUIDataManage::instance()->getUIPositionDataManage();
}

CUIAccountDataManage* miniOneCliceTradeView::accounts() const
{
    return g_bridges.accounts ? g_bridges.accounts : CUIDataManage::instance()->getUIAccountDataManage();
}

miniOneCliceTradeView::miniOneCliceTradeView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    // Registrations, queries and removals must all use this same key; the view id in it tells this
    // view from others of its type.
    m_key = QStringLiteral("miniOneCliceTradeView%1").arg(getViewId());
    m_baseQuoteTimer.setInterval(1000);
    connect(&m_baseQuoteTimer, &QTimer::timeout, this, &miniOneCliceTradeView::OnUpdateBaseQuot);
    m_securityTimer.setInterval(500);
    connect(&m_securityTimer, &QTimer::timeout, this, &miniOneCliceTradeView::onUpdateSecurityInfo);
}

miniOneCliceTradeView::~miniOneCliceTradeView()
{
    if (m_observingAccounts)
        accounts()->removeAccountListObserver(this);
    // Once the base destructor runs, this class's hideEvent() can no longer be reached, so what
    // showEvent() registered is taken back here.
    market()->removeTradeDataCallback(m_key);
    market()->unsubQuotation(m_key);
    orders()->unsubscribeThatDayOrder(this);
    orders()->removeOrderDataCallback(m_key);
    positions()->unsubscribePosition(this);
}

bool miniOneCliceTradeView::init()
{
    m_input = new COneClickTradeInputView();
    m_title = new ToolTittleView();
    m_title->resize(0, 0);
    setTitleWidget(m_title);
    m_title->setTitle(tr("One Click"));
    setContentWidget(m_input);
    resize(142, 700);
    setContentFixedWidth(270);
    setVResizeEnabled(true);
    setMinimumHeight(380);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_title, &ToolTittleView::updateModSignal, m_input, &COneClickTradeInputView::onChangeMod);
    connect(m_input, &COneClickTradeInputView::updateTitleInfo, this, &miniOneCliceTradeView::onUpdateTitleInfo);
    connect(m_input, &COneClickTradeInputView::symbolChangeSignal, this, &miniOneCliceTradeView::onSymbolChange);
    connect(m_input, &COneClickTradeInputView::accountChangeSignal, this, &miniOneCliceTradeView::onAccountChange);
    connect(m_input, &COneClickTradeInputView::addOrderSignal, this, &miniOneCliceTradeView::onAddOrderSlot);
    connect(m_input, &COneClickTradeInputView::cancelOrderSignal, this, &miniOneCliceTradeView::onCancelOrderSlot);
    m_input->setNotifier(COrderMsgAnalysisManage::instance()->notifier());
    // Registering comes last: a list delivered during the call would need m_input and its
    // connections. The flag tells the destructor that there is an observer to remove.
    m_observingAccounts = true;
    accounts()->addAccountListObserver(this);
    return true;
}

// Resolved anew on each call. Positions and orders are matched by this contract, while trade data
// and quotes are asked for by m_symbol itself.
QString miniOneCliceTradeView::realContract() const
{
    return SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
}

// ------------------------------------------------------------ polling

void miniOneCliceTradeView::onUpdateSecurityInfo()
{
    if (!m_securityReady && !m_symbol.isEmpty())
        market()->queryTradeData(m_key, m_symbol, true);
}

// Asks once right away, so the first answer need not wait 500 ms for a tick. While hidden, ready
// or already polling it does nothing, so callers need not check first.
void miniOneCliceTradeView::startSecurityPolling()
{
    if (!isVisible() || m_securityReady || m_securityTimer.isActive())
        return;
    m_securityTimer.start();
    onUpdateSecurityInfo();
}

void miniOneCliceTradeView::startBaseQuoteTimer()
{
    // Starting a running QTimer restarts its interval, which would put off the next quote; hence
    // the isActive() check.
    if (isVisible() && !m_baseQuoteTimer.isActive())
        m_baseQuoteTimer.start();
}

void miniOneCliceTradeView::OnUpdateBaseQuot()
{
    // takeSymbol() resets both values, so no quotes are requested for a new symbol until it is
    // known to be a future.
    if (m_securityReady && m_securityType == kFutures)
        market()->queryLevelQuot(m_key, m_symbol);
}

void miniOneCliceTradeView::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    if (!m_input)
        return;
    // A late answer for the previous symbol, of any type, changes nothing.
    if (item.symbol != m_symbol) {
        viewLog(QStringLiteral("trade data of %1 while on %2, ignored").arg(item.symbol, m_symbol));
        return;
    }
    if (item.securityInfo.prod_type == kFutures) {
        // Later futures answers for the same symbol stop here, so setup, order query and history
        // entry happen once per symbol change.
        if (m_securityReady)
            return;
        m_securityType = kFutures;
        m_input->applyTradeData(item);
        // Must be true before queryOrders() below, which otherwise returns without asking.
        m_securityReady = true;
        m_securityTimer.stop();
        startBaseQuoteTimer();
        // The position may have arrived before the trade data, so the stored one is handed over
        // again after applyTradeData().
        const auto position = m_positions.constFind(realContract());
        if (position != m_positions.constEnd())
            m_input->updatePosition(*position);
        queryOrders();
        CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_recordHistory);
        return;
    }
    // For other products a default position replaces the shown one and m_securityReady stays
    // false, which keeps quote and order queries off. Trade data is not asked for again until the
    // symbol changes or the view is shown anew.
    m_input->updatePosition(UIShowStruct::STPositionInfo());
    m_securityTimer.stop();
    startBaseQuoteTimer();
    m_input->setSymbolName(tr("Only supports futures!"));
}

void miniOneCliceTradeView::updateLevelQuot(market_quote::LevelQuot quote)
{
    // A quote requested before a symbol change can arrive after it; the comparison keeps it off
    // the ladder.
    if (m_input && quote.symbol == m_symbol)
        m_input->setLevelQuot(quote);
}

// ------------------------------------------------------------ positions

void miniOneCliceTradeView::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    for (const UIShowStruct::STPositionInfo& position : info.positions)
        onUpdatePositionData(position);
}

void miniOneCliceTradeView::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    // Positions of another account (a late list after a switch) are dropped.
    if (!m_input || position.account != m_account)
        return;
    // Stored for other contracts of the account too, so a later symbol change can find its
    // position here.
    m_positions.insert(position.symbol, position);
    if (position.symbol == realContract())
        m_input->updatePosition(position);
}

// ------------------------------------------------------------ orders

void miniOneCliceTradeView::queryOrders()
{
    if (!m_securityReady || m_account.isEmpty())
        return;
    // Counted before the call, so an answer delivered while the call still runs finds its question
    // instead of being ignored as not asked for.
    ++m_queriesInFlight;
    m_queryAccount = m_account;
    m_requery = false;
    orders()->queryOrderByCache(m_key, m_account, 0, QVariant(QString()));
}

// The pushed order itself is not used; it only signals that the list must be read again. Ten
// pushes during one question lead to one further question, not ten.
void miniOneCliceTradeView::onPushOrderData(const UIShowStruct::STOrderData&)
{
    // One question at a time: a change during a question asks again once
    // its answer is in.
    if (m_queriesInFlight > 0) {
        m_requery = true;
        return;
    }
    queryOrders();
}

// Example: an account switch while one question is out raises the count to 2. The first answer
// lowers it to 1 and is dropped; the second lowers it to 0 and fills the ladder, provided
// m_queryAccount still equals m_account.
void miniOneCliceTradeView::onOrderListByCache(const QString& viewId, int type,
                                               const QList<UIShowStruct::STOrderData>& list)
{
    if (viewId != m_key || type != 0 || !m_input)
        return;
    if (m_queriesInFlight == 0) {
        viewLog(QStringLiteral("order-cache answer not asked for, ignored"));
        return;
    }
    // Answers come in the order asked: only the latest question's counts,
    // and only while it was about the current account.
    if (--m_queriesInFlight > 0 || m_queryAccount != m_account) {
        viewLog(QStringLiteral("order-cache answer of an earlier question, ignored"));
        return;
    }
    // Cancels carry no account: only this account's orders of this contract
    // may be marked.
    const QString contract = realContract();
    QList<UIShowStruct::STOrderData> own;
    for (const UIShowStruct::STOrderData& order : list) {
        if (order.account == m_account && order.symbol == contract)
            own.append(order);
    }
    m_input->setOrderList(own);
    // A change was pushed while this question was out, so the list just set may already be old.
    // queryOrders() clears the flag, so one more question follows, not a loop.
    if (m_requery)
        queryOrders();
}

void miniOneCliceTradeView::onOrderDataByCacheEmpty(const QString& viewId, int type)
{
    // An empty result must still lower m_queriesInFlight and clear the ladder's orders; otherwise
    // later pushes would only set m_requery and never ask.
    onOrderListByCache(viewId, type, {});
}

void miniOneCliceTradeView::onAddOrderSlot(QVariant request)
{
    const bool sent = COrderMsgAnalysisManage::instance()->checkOrderRequest(request, 0);
    // A request that did not pass keeps its quantity, and so does one that passed while the
    // setting is 0.
    if (sent && CLoginDataManager::instance()->getViewParam(kInputClearSetting) != 0)
        m_input->clearQuantity();
}

void miniOneCliceTradeView::onCancelOrderSlot(QVariant request)
{
    COrderMsgAnalysisManage::instance()->checkOrderRequest(request, 0);
}

// ------------------------------------------------------------ account and symbol

void miniOneCliceTradeView::subscribeAccount()
{
    // While hidden this is left to showEvent(), during which Qt already reports the widget as
    // visible.
    if (!isVisible())
        return;
    positions()->subscribePosition({m_account}, this);
    orders()->subscribeThatDayOrder({m_account}, this);
}

void miniOneCliceTradeView::onUpdateAccountList(const QStringList& list)
{
    if (!m_input)
        return;
    tradeviews::selectKeptAccount(m_input, list, m_savedAccount);
    // The input has the last word on the selection, so the account is read back from it. An
    // unchanged account is still subscribed again.
    const QString account = m_input->getAccount();
    if (account != m_account)
        takeAccount(account);
    else
        subscribeAccount();
}

// m_account must be replaced before subscribing, because incoming positions are filtered by it.
// The old account's positions go first, so none can be found under the new one.
void miniOneCliceTradeView::takeAccount(const QString& account)
{
    viewLog(QStringLiteral("%1 change to %2").arg(m_account, account));
    m_positions.clear();
    m_account = account;
    queryOrders();
    subscribeAccount();
}

void miniOneCliceTradeView::onAccountChange(const QString& account)
{
    if (account == m_account)
        return;
    takeAccount(account);
    tradeviews::notifyGroupAccount(this, account);
}

// The flag and the timer must be reset before startSecurityPolling(), which returns at once if
// either is left over from the previous symbol.
void miniOneCliceTradeView::takeSymbol(const QString& symbol)
{
    viewLog(QStringLiteral("%1 change to %2").arg(m_symbol, symbol));
    m_symbol = symbol;
    m_securityReady = false;
    m_securityType = 0;
    m_baseQuoteTimer.stop();
    m_securityTimer.stop();
    startSecurityPolling();
}

// Handles a choice made at the input and passes it to the group; onNotify() takes the group's
// symbol without sending it on from there.
void miniOneCliceTradeView::onSymbolChange(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_recordHistory = true;
    takeSymbol(symbol);
    tradeviews::notifyGroupSymbol(this, symbol);
}

void miniOneCliceTradeView::onNotify(const QVariant& info)
{
    if (!m_input) {
        MiniCustomView::onNotify(info);
        return;
    }
    if (info.metaType() == QMetaType::fromType<SymbolMsg>()) {
        const QString symbol = info.value<SymbolMsg>().symbol;
        if (symbol == m_symbol || m_input->isSymbolLocked())
            return;
        m_input->setSymbol(symbol);
        takeSymbol(symbol);
        const auto position = m_positions.constFind(symbol);
        if (position != m_positions.constEnd())
            m_input->updatePosition(*position);
    } else if (info.metaType() == QMetaType::fromType<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        // The input may refuse the account; m_account changes only after setAccount() returned
        // true, so the two stay in step.
        if (account != m_account && m_input->setAccount(account))
            takeAccount(account);
    } else {
        MiniCustomView::onNotify(info);
    }
}

// ------------------------------------------------------------ show and hide

void miniOneCliceTradeView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // Subscriptions and callbacks come before the queries below, so an answer given at once has a
    // receiver. If the security is not ready yet, queryOrders() does nothing here and
    // updateTradeData() calls it later.
    subscribeAccount();
    orders()->addOrderDataCallback(m_key, this);
    market()->addTradeDataCallback(m_key, this);
    market()->addQuotationCallback(m_key, this);
    if (m_securityReady)
        startBaseQuoteTimer();
    startSecurityPolling();
    queryOrders();
}

// The count must return to 0: if one unanswered question stayed counted, the query on the next
// show would make it 2, and its only answer would be dropped as an earlier one.
void miniOneCliceTradeView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    m_baseQuoteTimer.stop();
    m_securityTimer.stop();
    positions()->unsubscribePosition(this);
    orders()->unsubscribeThatDayOrder(this);
    orders()->removeOrderDataCallback(m_key);
    market()->removeTradeDataCallback(m_key);
    market()->unsubQuotation(m_key);
    // Answers to questions of the shown view no longer come here.
    m_queriesInFlight = 0;
    m_requery = false;
}

// ------------------------------------------------------------ title and templates

void miniOneCliceTradeView::onUpdateTitleInfo(const QString& title)
{
    if (title.isEmpty()) {
        resize(257, height() + 100);
        m_title->setTitle(tr("One Click"));
    } else {
        resize(257, height() - 100);
        m_title->setTitle(title);
    }
}

QJsonObject miniOneCliceTradeView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    if (m_input) {
        const QString symbol = m_input->getSymbol();
        // The default symbol is left out, so a template saved with it follows whatever default is
        // configured when it is loaded.
        if (symbol != BaseConfig::instance()->getDefaultSymbol())
            json.insert(QStringLiteral("symbol"), symbol);
        json.insert(QStringLiteral("account"), m_input->getAccount());
        if (m_input->isSymbolLocked())
            json.insert(QStringLiteral("SymbolLock"), true);
        if (m_input->isAccountLocked())
            json.insert(QStringLiteral("AccountLock"), true);
        if (!m_input->isDoubleClick())
            json.insert(QStringLiteral("DoubleClick"), false);
        if (m_input->isKeepCenter())
            json.insert(QStringLiteral("Center"), true);
    }
    return json;
}

bool miniOneCliceTradeView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (m_input) {
        const QString symbol = json.contains(QStringLiteral("symbol")) ? json.value(QStringLiteral("symbol")).toString()
                                                                       : BaseConfig::instance()->getDefaultSymbol();
        // Kept for onUpdateAccountList(), since the account list may arrive after the template.
        m_savedAccount = json.value(QStringLiteral("account")).toString();
        const bool symbolLock = json.value(QStringLiteral("SymbolLock")).toBool(false);
        const bool accountLock = json.value(QStringLiteral("AccountLock")).toBool(false);
        // A missing DoubleClick leaves the input as it is, whereas a missing Center or lock entry
        // means off.
        if (json.contains(QStringLiteral("DoubleClick")))
            m_input->setDoubleClick(json.value(QStringLiteral("DoubleClick")).toBool());
        m_input->setKeepCenter(json.value(QStringLiteral("Center")).toBool(false));
        if (symbol != m_symbol && !m_input->isSymbolLocked()) {
            m_input->setSymbol(symbol);
            takeSymbol(symbol);
        }
        // Locks come last; a symbol lock set earlier would make the check above skip the
        // template's own symbol.
        m_input->setSymbolLock(symbolLock);
        m_input->setAccountLock(accountLock);
    }
    tradeviews::applyGroupParam(this, m_title, json);
    return true;
}

void miniOneCliceTradeView::retranslate()
{
    if (m_title)
        m_title->setTitle(tr("One Click"));
    if (m_input)
        m_input->retranslate();
}
