/*
 * Feeds an algo order input with quotes, positions and accounts, keeping its own copy of the shown
 * symbol and account to filter what comes back. Showing the dialog registers the trade-data
 * callback, starts the query timer and subscribes positions; hiding undoes these, while the
 * account-list observer stays from construction to destruction. Changes reach the copy from the
 * input's signals, from the owner's setters and from a new account list. Quantities are cached by
 * symbol alone, so the cache is emptied whenever the account changes.
 */
#include "TradeDialog.h"

#include <QEvent>
#include <QTimer>

#include "AlgoTradeView.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "WindowId.h"

namespace {

constexpr int kQuoteIntervalMs = 500;
constexpr int kSwitchToChartTrade = 100;

UiMarketDataManage* market()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

CUIPositionDataManage* positionBridge()
{
    return CUIDataManage::instance()->getUIPositionDataManage();
}

} // namespace

CTradeDiaolog::CTradeDiaolog(int fromChartTrade, QWidget* parent)
    : CommonDialog(parent), m_fromChartTrade(fromChartTrade)
{
    setObjectName(QStringLiteral("CTradeDiaolog"));
    m_input = new CAlgoTradeView(this);
    setContentWidget(m_input);
    setTitle(tr("Algo"));
    m_input->setMsgNotification(UiMsgNotifyManage::instance());
    // This id tags the dialog's queries; updateTradeData drops answers that carry another one.
    m_viewId = QStringLiteral("TradeDialog%1").arg(nextWindowId());
    m_timer = new QTimer(this);
    m_timer->setInterval(kQuoteIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CTradeDiaolog::onUpdateSecurityInfo);
    connect(m_input, &CAlgoTradeView::symbolChangeSignal, this, &CTradeDiaolog::onSymbolChange);
    connect(m_input, &CAlgoTradeView::accountChangeSignal, this, &CTradeDiaolog::onAccountChange);
    connect(m_input, &CAlgoTradeView::lockStatusChangedSignal, this, &CTradeDiaolog::lockStatusChangedSignal);
    connect(m_input, &CAlgoTradeView::accountLockChangedSignal, this, &CTradeDiaolog::accountLockChangedSignal);
    connect(m_input, &CAlgoTradeView::addOrderSignal, this, &CTradeDiaolog::onAddOrderSlot);
    // The observer callback uses m_input, so registration comes after the input exists.
    if (CUIAccountDataManage* accounts = CUIDataManage::instance()->getUIAccountDataManage())
        accounts->addAccountListObserver(this);
}

CTradeDiaolog::~CTradeDiaolog()
{
    // When the base destructors run, this class's hideEvent can no longer be reached, so what it
    // undoes is undone here as well.
    m_timer->stop();
    if (UiMarketDataManage* m = market())
        m->removeTradeDataCallback(m_viewId);
    if (CUIPositionDataManage* positions = positionBridge())
        positions->unsubscribePosition(this);
    if (CUIAccountDataManage* accounts = CUIDataManage::instance()->getUIAccountDataManage())
        accounts->removeAccountListObserver(this);
    // Receivers run while the dialog is being destroyed: they may drop their pointer but must not
    // go on using it.
    emit closeSignal();
}

void CTradeDiaolog::retranslate()
{
    setTitle(tr("Algo"));
    m_input->retranslate();
}

void CTradeDiaolog::startQuotes()
{
    // A hidden dialog asks for nothing; showing it starts the quotes.
    if (!isVisible() || m_symbol.isEmpty() || m_timer->isActive())
        return;
    m_timer->start();
    // The timer first fires after a full interval, so one query goes out at once.
    if (UiMarketDataManage* m = market())
        m->queryTradeData(m_viewId, m_symbol, true);
}

void CTradeDiaolog::subscribePositions()
{
    // One account per dialog: the bridge replaces the previous list, so a
    // push of the old account no longer reaches this dialog once the centre
    // has been told.
    if (!isVisible())
        return;
    if (CUIPositionDataManage* positions = positionBridge(); positions && !m_account.isEmpty())
        positions->subscribePosition({m_account}, this);
}

void CTradeDiaolog::setTradeParam(const QJsonObject& params)
{
    const QString symbol = params.value(QStringLiteral("symbol")).toString();
    const QString account = params.value(QStringLiteral("account")).toString();
    // toString() on a JSON number gives an empty string; going through QVariant accepts both 5 and
    // "5".
    const QString quantity = params.value(QStringLiteral("quantity")).toVariant().toString();
    const QString tradeType = params.value(QStringLiteral("tradeType")).toString();
    // Without the key the input keeps its present close mode.
    if (params.contains(QStringLiteral("isPosClose")))
        m_input->setPosClose(params.value(QStringLiteral("isPosClose")).toBool());
    if (account != m_account) {
        m_positions.clear();
        // Stored before the input is told, so an account signal it raises in reply finds an equal
        // account in onAccountChange and stops there.
        m_account = account;
        subscribePositions();
    }
    m_input->setAccount(account);
    m_input->setSymbol(symbol);
    m_input->setQuantity(quantity);
    m_input->setStyleText(tradeType);
    m_symbol = symbol;
    startQuotes();
}

void CTradeDiaolog::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_input->setSymbol(symbol);
    // Needed in case the input raises no signal for a symbol set by code; if it did, m_symbol
    // already matches and this call returns at once.
    onSymbolChange(symbol);
}

void CTradeDiaolog::setAccountLock(bool locked)
{
    m_input->setAccountLock(locked);
}

void CTradeDiaolog::setSymbolLock(bool locked)
{
    m_input->setSymbolLock(locked);
}

void CTradeDiaolog::showPositionOfSymbol()
{
    // Positions are cached under their own symbol, so the shown symbol is mapped to its contract
    // before the lookup.
    const QString contract = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    const auto it = m_positions.constFind(contract);
    if (it == m_positions.constEnd()) {
        LOG_INFO("ui", QStringLiteral("[CTradeDiaolog] No position data:%1").arg(contract));
        // Without this the quantity of the previous symbol would stay on display.
        m_input->setPosition(0);
        return;
    }
    m_input->setPosition(it.value());
}

void CTradeDiaolog::onSymbolChange(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // Makes the next answer count as the first one for the new symbol.
    m_firstTradeData = false;
    // With the timer already running this does nothing; the next tick, at most 500 ms away,
    // queries the new symbol.
    startQuotes();
    showPositionOfSymbol();
    // A direct call, as from setSymbol, does not have the input as its sender, so it is not
    // announced from here.
    if (sender() == m_input)
        emit symbolChangeSignal(symbol);
}

void CTradeDiaolog::onAccountChange(const QString& account)
{
    if (account == m_account)
        return;
    m_positions.clear();
    m_account = account;
    subscribePositions();
    // Shows 0 until the new account's positions are pushed.
    m_input->setPosition(0);
    // A change from the input is announced; one from elsewhere still has to be written into the
    // input.
    if (sender() == m_input)
        emit accountChangeSignal(account);
    else
        m_input->setAccount(account);
}

void CTradeDiaolog::onUpdateAccountList(const QStringList& accounts)
{
    m_input->setAccountList(accounts);
    if (accounts.contains(m_account)) {
        // The lock is lifted only for the re-selection and put back, so its state ends as it
        // began.
        const bool locked = m_input->isAccountLocked();
        if (locked)
            m_input->setAccountLock(false);
        m_input->setAccount(m_account);
        if (locked)
            m_input->setAccountLock(true);
    }
    // The input may have settled on another account, for instance when the shown one left the
    // list; the dialog then follows it.
    if (m_input->getAccount() != m_account) {
        m_positions.clear();
        m_account = m_input->getAccount();
        subscribePositions();
    }
}

void CTradeDiaolog::onUpdatePositionAllData(const UIShowStruct::STAccountPositionInfo& info)
{
    if (info.account != m_account)
        return;
    for (const UIShowStruct::STPositionInfo& position : info.positions)
        onUpdatePositionData(position);
}

void CTradeDiaolog::onUpdatePositionData(const UIShowStruct::STPositionInfo& position)
{
    // A push of another account (one racing an account change) would show
    // that account's quantity for an order of this one.
    if (position.account != m_account) {
        LOG_INFO("ui", QStringLiteral("[CTradeDiaolog] position of another account ignored:%1").arg(position.account));
        return;
    }
    // The text may carry thousands separators: "1,200" is stored as 1200. remove() edits in place,
    // hence the local copy.
    QString quantity = position.netPosition;
    m_positions.insert(position.symbol, quantity.remove(QLatin1Char(',')).toDouble());
    const QString contract = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    const auto it = m_positions.constFind(contract);
    // With no entry for the shown contract the field is left alone, so a push for another symbol
    // does not change it.
    if (it != m_positions.constEnd())
        m_input->setPosition(it.value());
}

void CTradeDiaolog::updateTradeData(QString viewId, const market_quote::TradeDataItem& data)
{
    // An answer to a query sent before a symbol change can still arrive; it is dropped here.
    if (viewId != m_viewId || data.symbol != m_symbol)
        return;
    // The full record and the history entry are handled once per symbol; later answers only
    // refresh the last price.
    if (!m_firstTradeData) {
        m_firstTradeData = true;
        m_input->setTradeData(data);
        CLoginDataManager::instance()->addSymbolHistory(m_symbol, true);
    }
    if (hasQuoteDisplayRight(data.securityInfo))
        m_input->setLastPrice(data.lastPrice);
}

void CTradeDiaolog::onUpdateSecurityInfo()
{
    if (UiMarketDataManage* m = market(); m && !m_symbol.isEmpty())
        m->queryTradeData(m_viewId, m_symbol, true);
}

void CTradeDiaolog::onAddOrderSlot(QVariant requests)
{
    // The dialog closes only when every request of the press went out.
    if (!CAlgoTradeView::sendOrderRequests(requests, m_input))
        return;
    if (m_fromChartTrade == 1)
        emit UiData::instance()->switchWidgetSignal(kSwitchToChartTrade);
    // Reached only after a successful send, so a failed one leaves the dialog open.
    close();
}

void CTradeDiaolog::showEvent(QShowEvent* event)
{
    CommonDialog::showEvent(event);
    // Registered before the first query, so its answer finds the callback. Qt marks the widget
    // visible before sending this event, so the isVisible() tests in the two calls below pass.
    if (UiMarketDataManage* m = market())
        m->addTradeDataCallback(m_viewId, this);
    startQuotes();
    subscribePositions();
}

void CTradeDiaolog::hideEvent(QHideEvent* event)
{
    CommonDialog::hideEvent(event);
    // startQuotes returns early on an active timer, so stopping it here is also what lets the next
    // show query at once. Symbol and account are kept for that.
    m_timer->stop();
    if (UiMarketDataManage* m = market())
        m->removeTradeDataCallback(m_viewId);
    if (CUIPositionDataManage* positions = positionBridge())
        positions->unsubscribePosition(this);
}
