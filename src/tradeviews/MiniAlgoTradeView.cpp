/*
 * Connects an algo order input with market data, positions and the link group. init() builds the
 * input and the title and has to run before the view is of use. A symbol change ends in
 * takeSymbol, which asks for trade data anew, and an account change empties the cached positions
 * and subscribes again. Changes made in the input are passed on to the group. Trade data is polled
 * by a timer and positions are pushed, both for a visible view only.
 */
#include "MiniAlgoTradeView.h"

#include "AlgoTradeView.h"
#include "BaseConfig.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMsgAnalysisManage.h"
#include "PriceLines.h"
#include "SecurityBaseInfoManage.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TitleBars.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace {

// The setting read after an order was sent; any value other than 0 empties the inputs.
constexpr int kInputClearSetting = 23;

UiMarketDataManage* market()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

CUIPositionDataManage* positionBridge()
{
    return CUIDataManage::instance()->getUIPositionDataManage();
}

CUIAccountDataManage* accounts()
{
    return CUIDataManage::instance()->getUIAccountDataManage();
}

} // namespace

CMiniAlgoTradeView::CMiniAlgoTradeView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    // Carries the view id, because the market manager knows this view's callback and queries by
    // the key alone.
    m_key = QStringLiteral("CMiniAlgoTradeView%1").arg(getViewId());
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &CMiniAlgoTradeView::onUpdateSecurityInfo);
}

CMiniAlgoTradeView::~CMiniAlgoTradeView()
{
    // A hide caused by the base destructor no longer reaches this class's hideEvent, so polling,
    // the callback and the position subscription are ended here as well.
    m_timer.stop();
    market()->removeTradeDataCallback(m_key);
    positionBridge()->unsubscribePosition(this);
    // Without init() the view was never registered, so there is nothing to remove.
    if (m_observing)
        accounts()->removeAccountListObserver(this);
}

bool CMiniAlgoTradeView::init()
{
    m_input = new CAlgoTradeView();
    m_title = new ToolTittleView();
    m_title->resize(0, 0);
    m_title->setModBtnHidden(true);
    setTitleWidget(m_title);
    m_title->setTitle(tr("Algo Order"));
    setContentWidget(m_input);
    setFixedSize(BaseConfig::instance()->getSizeConfigValue(QStringLiteral("trade_algo")), 380);
    setVResizeEnabled(true);
    connect(m_title, &ToolTittleView::groupIdChangeSignal, this, &MiniCustomView::setGroupId);
    connect(m_input, &CAlgoTradeView::accountChangeSignal, this, &CMiniAlgoTradeView::onAccountChange);
    connect(m_input, &CAlgoTradeView::symbolChangeSignal, this, &CMiniAlgoTradeView::onSymbolChange);
    connect(m_input, &CAlgoTradeView::addOrderSignal, this, &CMiniAlgoTradeView::onAddOrderSlot);
    // The input has to exist by now, because onUpdateAccountList ignores a list that arrives
    // without one.
    m_observing = true;
    accounts()->addAccountListObserver(this);
    // The input may start with a symbol of its own. Taking it over here lets updateTradeData
    // accept the records for it.
    m_symbol = m_input->getSymbol();
    m_tradeDataReceived = false;
    if (!m_symbol.isEmpty())
        startTradeDataQuery();
    m_input->setMsgNotification(COrderMsgAnalysisManage::instance()->notifier());
    return true;
}

// Sends one request at once, because the first tick comes only after the 500 ms interval. A
// running timer is left alone: its next tick reads the m_symbol of that moment, so a symbol change
// waits about half a second at most.
void CMiniAlgoTradeView::startTradeDataQuery()
{
    if (m_timer.isActive() || !isVisible())
        return;
    m_timer.start();
    market()->queryTradeData(m_key, m_symbol, true);
}

void CMiniAlgoTradeView::onUpdateSecurityInfo()
{
    market()->queryTradeData(m_key, m_symbol, true);
}

void CMiniAlgoTradeView::subscribePositions()
{
    // The bridge keeps one list per observer: the new account replaces the
    // old one, so its pushes stop once the centre is told.
    if (isVisible())
        positionBridge()->subscribePosition({m_account}, this);
}

void CMiniAlgoTradeView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // The callback is in place before the first query, so that the answer finds a receiver.
    market()->addTradeDataCallback(m_key, this);
    startTradeDataQuery();
    subscribePositions();
}

void CMiniAlgoTradeView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    // A timer left running would keep asking for a hidden view, and startTradeDataQuery would then
    // send no immediate request at the next show.
    m_timer.stop();
    market()->removeTradeDataCallback(m_key);
    positionBridge()->unsubscribePosition(this);
}

void CMiniAlgoTradeView::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    // An answer for the former symbol can still arrive after a change and is dropped here.
    if (!m_input || item.symbol != m_symbol)
        return;
    // The first matching record fills the input in full; later ones bring only the last price,
    // until takeSymbol clears the flag.
    if (!m_tradeDataReceived) {
        m_tradeDataReceived = true;
        m_input->setTradeData(item);
        CLoginDataManager::instance()->addSymbolHistory(m_symbol, m_symbolChosenHere);
    }
    m_input->setLastPrice(item.lastPrice);
}

double CMiniAlgoTradeView::positionOfSymbol() const
{
    // Looked up under the main contract of the symbol; a contract without an entry counts as 0.
    return m_positions.value(SecurityBaseInfoManage::instance()->getMainContract(m_symbol), 0.0);
}

void CMiniAlgoTradeView::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    if (info.account != m_account)
        return;
    // Rows take the same path as a single push, so their account is checked and their quantity
    // converted there.
    for (const UIShowStruct::STPositionInfo& row : info.positions)
        onUpdatePositionData(row);
}

void CMiniAlgoTradeView::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    // A push racing an account change would show another account's
    // quantity for an order of this one.
    if (position.account != m_account) {
        LOG_INFO("ui", QStringLiteral("[CMiniAlgoTradeView] position of another account ignored:%1")
                           .arg(position.account));
        return;
    }
    QString quantity = position.netPosition;
    m_positions.insert(position.symbol, quantity.remove(QLatin1Char(',')).toDouble());
    const QString contract = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    // A push for another symbol gets here too. The input is then given the value already held for
    // its own contract, or nothing if none is held.
    if (m_positions.contains(contract))
        m_input->setPosition(m_positions.value(contract));
}

void CMiniAlgoTradeView::onUpdateAccountList(const QStringList& list)
{
    if (!m_input)
        return;
    tradeviews::selectKeptAccount(m_input, list, m_savedAccount);
    // The list may leave the selection as it was, and then the cached positions and the
    // subscription are kept.
    if (m_input->getAccount() != m_account) {
        m_positions.clear();
        m_account = m_input->getAccount();
        subscribePositions();
    }
}

void CMiniAlgoTradeView::takeSymbol(const QString& symbol)
{
    // Set first, because both the query and the position lookup below go by m_symbol. The input
    // then shows the quantity already cached for the new symbol, or 0.
    m_symbol = symbol;
    m_tradeDataReceived = false;
    startTradeDataQuery();
    m_input->setPosition(positionOfSymbol());
}

void CMiniAlgoTradeView::takeAccount(const QString& account)
{
    // The map is keyed by symbol alone, so old entries would pass as positions of the new account.
    // The input shows 0 until a push for that account arrives.
    m_positions.clear();
    m_account = account;
    subscribePositions();
    m_input->setPosition(0);
}

void CMiniAlgoTradeView::applySymbol(const QString& symbol)
{
    // What came from the group or a template is taken, never sent back,
    // whatever form the input's line writes it in.
    m_applyingSymbol = true;
    m_input->setSymbol(symbol);
    m_applyingSymbol = false;
    // The input's own form is kept, so that a later report of the same symbol equals m_symbol and
    // counts as no change. The given text serves when the input returns nothing.
    const QString taken = m_input->getSymbol();
    takeSymbol(taken.isEmpty() ? symbol : taken);
}

void CMiniAlgoTradeView::onSymbolChange(const QString& symbol)
{
    if (symbol == m_symbol || m_applyingSymbol)
        return;
    m_symbolChosenHere = true;
    takeSymbol(symbol);
    tradeviews::notifyGroupSymbol(this, symbol);
}

void CMiniAlgoTradeView::onAccountChange(const QString& account)
{
    if (account == m_account)
        return;
    takeAccount(account);
    tradeviews::notifyGroupAccount(this, account);
}

void CMiniAlgoTradeView::onNotify(const QVariant& info)
{
    if (!m_input) {
        MiniCustomView::onNotify(info);
        return;
    }
    if (info.userType() == qMetaTypeId<SymbolPriceMsg>()) {
        m_input->setPriceInfo(info.value<SymbolPriceMsg>());
    } else if (info.userType() == qMetaTypeId<SymbolMsg>()) {
        const QString symbol = info.value<SymbolMsg>().symbol;
        if (symbol == m_symbol || m_input->isSymbolLocked())
            return;
        LOG_INFO("ui", QStringLiteral("[CMiniAlgoTradeView] %1 change to %2").arg(m_symbol, symbol));
        applySymbol(symbol);
    } else if (info.userType() == qMetaTypeId<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        // setAccount stands last because it changes the input: it runs only for a different
        // account on an unlocked line, and a refusal leaves the positions and the subscription
        // alone.
        if (account != m_account && !m_input->isAccountLocked() && m_input->setAccount(account))
            takeAccount(account);
    } else {
        MiniCustomView::onNotify(info);
    }
}

void CMiniAlgoTradeView::resetInputs()
{
    // Only the quantity and the six price lines are emptied; the symbol, the account and their
    // locks stay for the next order.
    m_input->quantityLine()->clearQuantity();
    for (SymbolPriceLineView* line : {m_input->triggerLine(), m_input->priceLine(), m_input->profitLine(),
                                      m_input->lossLine(), m_input->tolerLine(), m_input->stepLine()})
        line->clearPrice();
}

void CMiniAlgoTradeView::onAddOrderSlot(QVariant requests)
{
    // Clearing follows only a press whose every request went out.
    if (!CAlgoTradeView::sendOrderRequests(requests, m_input))
        return;
    if (CLoginDataManager::instance()->getViewParam(kInputClearSetting) != 0)
        resetInputs();
}

bool CMiniAlgoTradeView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (m_input) {
        // getViewParam leaves the key out for the default symbol, so a missing key means the
        // default in force now, not the one at the time of saving.
        const QString symbol = json.contains(QStringLiteral("symbol")) ? json.value(QStringLiteral("symbol")).toString()
                                                                       : BaseConfig::instance()->getDefaultSymbol();
        const QString account = json.value(QStringLiteral("account")).toString();
        const bool symbolLock = json.value(QStringLiteral("SymbolLock")).toBool(false);
        const bool accountLock = json.value(QStringLiteral("AccountLock")).toBool(false);
        // Kept even if the input refuses the account below, so that onUpdateAccountList can offer
        // it again with the next list.
        m_savedAccount = account;
        if (symbol != m_symbol && !m_input->isSymbolLocked())
            applySymbol(symbol);
        if (account != m_account && m_input->setAccount(account)) {
            m_positions.clear();
            m_account = account;
            subscribePositions();
        }
        // The locks come last, since a symbol lock set earlier would make the test above skip the
        // symbol being restored. Here a missing key unlocks.
        m_input->setSymbolLock(symbolLock);
        m_input->setAccountLock(accountLock);
    }
    tradeviews::applyGroupParam(this, m_title, json);
    return true;
}

QJsonObject CMiniAlgoTradeView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    if (m_input) {
        const QString symbol = m_input->getSymbol();
        if (symbol != BaseConfig::instance()->getDefaultSymbol())
            json.insert(QStringLiteral("symbol"), symbol);
        const QString account = m_input->getAccount();
        if (!account.isEmpty())
            json.insert(QStringLiteral("account"), account);
        if (m_input->isSymbolLocked())
            json.insert(QStringLiteral("SymbolLock"), true);
        if (m_input->isAccountLocked())
            json.insert(QStringLiteral("AccountLock"), true);
    }
    return json;
}

void CMiniAlgoTradeView::retranslate()
{
    if (m_title)
        m_title->setTitle(tr("Algo Order"));
    if (m_input)
        m_input->retranslate();
}
