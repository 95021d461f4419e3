/*
 * Feeds an order-entry panel with the trade data of its symbol and hands its order requests to the
 * order check. A symbol from the panel, the group or a template clears m_tradeDataReceived; while
 * the view is visible a 500 ms timer queries the data, the first matching answer fills the panel,
 * and later ones refresh the price. Panel choices are passed on to the group, while symbols that
 * came from outside are applied under m_applyingSymbol so that they are not sent back. init() must
 * run first to create the panel.
 */
#include "MiniTradingView.h"

#include "BaseConfig.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderRecords.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TitleBars.h"
#include "TradeInputView2.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace {

constexpr int kInputClearSetting = 23;

UiMarketDataManage* market()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

CUIAccountDataManage* accounts()
{
    return CUIDataManage::instance()->getUIAccountDataManage();
}

} // namespace

miniTradingView::miniTradingView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    m_key = QStringLiteral("miniTradingView%1").arg(getViewId());
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &miniTradingView::onUpdateSecurityInfo);
}

miniTradingView::~miniTradingView()
{
    // Also removes the trade data callback when the view is destroyed while shown, as this class's
    // hideEvent() is no longer reached from the base destructor.
    stopTradeData();
    if (m_observing)
        accounts()->removeAccountListObserver(this);
}

bool miniTradingView::init()
{
    m_panel = new CTradeInputView2(this);
    m_title = tradeviews::addLinkedTitleBar(this, tr("Trade"));
    setContentWidget(m_panel);
    setFixedSize(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_commonTrade")), 400);
    connect(m_panel, &CTradeInputView2::symbolChangeSignal, this, &miniTradingView::onSymbolChangeSlot);
    connect(m_panel, &CTradeInputView2::accountChangeSignal, this, &miniTradingView::onAccountChangeSlot);
    connect(m_panel, &CTradeInputView2::addOrderSignal, this, &miniTradingView::onAddOrderSlot);
    m_panel->setNotifyManage(COrderMsgAnalysisManage::instance()->notifier());
    // The observer is registered after the panel is built, because onUpdateAccountList() ignores a
    // list that arrives without one.
    m_observing = true;
    accounts()->addAccountListObserver(this);
    return true;
}

// If the timer already runs, a symbol change returns here and the next tick, at most 500 ms later,
// asks for the new symbol.
void miniTradingView::startTradeDataQuery()
{
    // A hidden view asks for nothing; showing it starts the queries.
    if (m_tradeDataReceived || m_timer.isActive() || !isVisible())
        return;
    m_timer.start();
    market()->queryTradeData(m_key, m_symbol, true);
}

// Ticks go on after the first answer has filled the panel: the same query then keeps the current
// price up to date.
void miniTradingView::onUpdateSecurityInfo()
{
    if (!m_symbol.isEmpty())
        market()->queryTradeData(m_key, m_symbol, true);
}

void miniTradingView::stopTradeData()
{
    // Clearing the flag makes the next show query again and fill the whole panel, not just its
    // price.
    m_tradeDataReceived = false;
    if (m_timer.isActive())
        m_timer.stop();
    market()->removeTradeDataCallback(m_key);
}

void miniTradingView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // The callback must be in place before the first query, or an answer given at once would have
    // no receiver.
    market()->addTradeDataCallback(m_key, this);
    startTradeDataQuery();
}

void miniTradingView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    stopTradeData();
}

void miniTradingView::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    if (!m_panel)
        return;
    // The symbol check keeps a late answer for the previous symbol from filling the panel and from
    // ending the wait for the right one.
    if (!m_tradeDataReceived && item.symbol == m_symbol) {
        m_panel->setTradeData(item);
        m_tradeDataReceived = true;
        CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_symbolChosenHere);
    }
    if (m_tradeDataReceived)
        m_panel->setCurrentPrice(item.lastPrice);
}

// The flag covers only the setSymbol() call, so it relies on symbolChangeSignal arriving during
// that call, as it does with a direct connection in one thread.
void miniTradingView::applySymbol(const QString& symbol)
{
    m_applyingSymbol = true;
    m_panel->setSymbol(symbol);
    m_applyingSymbol = false;
}

void miniTradingView::onSymbolChangeSlot(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    // The line writes a symbol in its own form (case, main contract): what
    // came from the group or a template is taken, never sent back.
    if (m_applyingSymbol) {
        m_symbol = symbol;
        return;
    }
    LOG_INFO("ui", QStringLiteral("[miniTradingView] symbol %1 change to %2").arg(m_symbol, symbol));
    m_symbol = symbol;
    m_tradeDataReceived = false;
    // Set before the query, because updateTradeData() passes it to the symbol history.
    m_symbolChosenHere = true;
    startTradeDataQuery();
    tradeviews::notifyGroupSymbol(this, symbol);
}

void miniTradingView::onAccountChangeSlot(const QString& account)
{
    if (account == m_account)
        return;
    LOG_INFO("ui", QStringLiteral("[miniTradingView] account %1 change to %2").arg(m_account, account));
    m_account = account;
    tradeviews::notifyGroupAccount(this, account);
}

void miniTradingView::onUpdateAccountList(const QStringList& list)
{
    if (!m_panel)
        return;
    tradeviews::selectKeptAccount(m_panel, list, m_savedAccount);
    // Read back from the panel, which may have settled on another account than the saved one.
    m_account = m_panel->getAccount();
}

void miniTradingView::onNotify(const QVariant& info)
{
    if (!m_panel) {
        MiniCustomView::onNotify(info);
        return;
    }
    // A price message goes straight to the panel; the symbol lock is not consulted here, unlike
    // for a symbol message.
    if (info.userType() == qMetaTypeId<SymbolPriceMsg>()) {
        m_panel->setSymbolPrice(info.value<SymbolPriceMsg>());
    } else if (info.userType() == qMetaTypeId<SymbolMsg>()) {
        const QString symbol = info.value<SymbolMsg>().symbol;
        if (symbol == m_symbol || m_panel->isSymbolLocked())
            return;
        LOG_INFO("ui", QStringLiteral("[miniTradingView] symbol %1 change to %2").arg(m_symbol, symbol));
        m_symbol = symbol;
        m_tradeDataReceived = false;
        // Must come before the query: the panel may rewrite the symbol, and onSymbolChangeSlot()
        // then stores that form in m_symbol, which the query uses.
        applySymbol(symbol);
        startTradeDataQuery();
    } else if (info.userType() == qMetaTypeId<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        if (account != m_account && !m_panel->isAccountLocked()) {
            m_panel->setAccount(account);
            // The panel's own answer is stored, not the requested account, so m_account matches
            // what the panel holds even if it did not take the request.
            m_account = m_panel->getAccount();
        }
    } else {
        MiniCustomView::onNotify(info);
    }
}

void miniTradingView::onAddOrderSlot(QVariant request)
{
    const bool sent = COrderMsgAnalysisManage::instance()->checkOrderRequest(request, false);
    // The input is cleared only after checkOrderRequest() returned true and with the setting not
    // 0; otherwise the entries stay for another try.
    if (sent && CLoginDataManager::instance()->getViewParam(kInputClearSetting) != 0)
        m_panel->clearInput();
}

bool miniTradingView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (m_panel) {
        // getViewParam() leaves the default symbol out, so a missing entry stands for the default
        // configured now.
        const QString symbol = json.contains(QStringLiteral("symbol")) ? json.value(QStringLiteral("symbol")).toString()
                                                                       : BaseConfig::instance()->getDefaultSymbol();
        const QString account = json.value(QStringLiteral("account")).toString();
        const bool accountLock = json.value(QStringLiteral("AccountisLock")).toBool(false);
        const bool symbolLock = json.value(QStringLiteral("SymbolisLock")).toBool(false);
        // Remembered because the account list may come later; onUpdateAccountList() then selects
        // with it.
        m_savedAccount = account;
        if (symbol != m_symbol && !m_panel->isSymbolLocked()) {
            m_symbol = symbol;
            m_tradeDataReceived = false;
            applySymbol(symbol);
            startTradeDataQuery();
        }
        m_panel->setAccount(account);
        m_account = m_panel->getAccount();
        // Both locks are applied after symbol and account, so a lock from this template cannot
        // block its own values. A symbol lock that was already on does keep the old symbol.
        m_panel->setAccountLock(accountLock);
        m_panel->setSymbolLock(symbolLock);
    }
    tradeviews::applyGroupParam(this, m_title, json);
    return true;
}

QJsonObject miniTradingView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    if (m_panel) {
        const QString symbol = m_panel->getSymbol();
        if (symbol != BaseConfig::instance()->getDefaultSymbol())
            json.insert(QStringLiteral("symbol"), symbol);
        json.insert(QStringLiteral("account"), m_panel->getAccount());
        // Locks are written only when on; setViewParam() reads a missing entry as off.
        if (m_panel->isAccountLocked())
            json.insert(QStringLiteral("AccountisLock"), true);
        if (m_panel->isSymbolLocked())
            json.insert(QStringLiteral("SymbolisLock"), true);
    }
    return json;
}

void miniTradingView::retranslate()
{
    if (m_title)
        m_title->setTitle(tr("Trade"));
    if (m_panel)
        m_panel->retranslate();
}
