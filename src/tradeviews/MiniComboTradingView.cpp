/*
 * Feeds a two-leg order panel with trade data and keeps its account and symbols in step with the
 * view's colour group. Construction has two steps: init() builds the input widget, and methods
 * that can run earlier test m_input first. A symbol change clears the ready flags and starts a
 * query round. The timer repeats requests until updateTradeData() has filled both legs, and that
 * is where the timer stops. Showing the view registers the data callback; hiding or destroying it
 * withdraws the callback and ends the polling.
 */
#include "MiniComboTradingView.h"

#include "BaseConfig.h"
#include "ComboTradeInputView.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MiniViewCreators.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderRecords.h"
#include "SymbolMsg.h"
#include "SymbolPriceMsg.h"
#include "TitleBars.h"
#include "TradeViewLinks.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"

namespace {

// Index of a login-data view parameter; any value other than zero lets a sent pair clear the
// inputs.
constexpr int kInputClearSetting = 23;

UiMarketDataManage* market()
{
    return CUIDataManage::instance()->getUiMarketDataManage();
}

CUIAccountDataManage* accounts()
{
    return CUIDataManage::instance()->getUIAccountDataManage();
}

void uiLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[MiniComboTradingView] ") + text);
}

} // namespace

// The workspace gets two callbacks: one constructs the view, the other runs init() on it. The
// static_cast holds only because the second callback is paired with the first under the same view
// type.
void MiniComboTradingView::registerCreator()
{
    CMiniViewCreators::registerView(
        kViewType, [](QWidget* parent) -> MiniCustomView* { return new MiniComboTradingView(parent); },
        [](MiniCustomView* view, QWidget*) { static_cast<MiniComboTradingView*>(view)->init(); });
}

MiniComboTradingView::MiniComboTradingView(QWidget* parent) : MiniCustomView(parent)
{
    setViewType(kViewType);
    // The view id makes the key differ from view to view, which lets updateTradeData() tell its
    // own answers from those of another combination view.
    m_dataKey = QStringLiteral("MiniComboTradingView%1").arg(getViewId());
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &MiniComboTradingView::onUpdateSecurityInfo);
}

// The manager was handed this object as its callback, so the key must be withdrawn before the
// object goes. m_observing is set in init(), so a view that was constructed but never initialised
// skips the observer removal.
MiniComboTradingView::~MiniComboTradingView()
{
    stopTradeData();
    if (m_observing)
        accounts()->removeAccountListObserver(this);
}

bool MiniComboTradingView::init()
{
    m_input = new ComboTradeInputView(this);
    m_title = tradeviews::addLinkedTitleBar(this, tr("ComboTrade"));
    setContentWidget(m_input);
    setFixedSize(460, 460);
    connect(m_input, &ComboTradeInputView::symbolChangeSignal, this, &MiniComboTradingView::onSymbolChangeSlot);
    connect(m_input, &ComboTradeInputView::accountChangeSignal, this, &MiniComboTradingView::onAccountChangeSlot);
    connect(m_input, &ComboTradeInputView::addOrderSignal, this, &MiniComboTradingView::onAddOrderSlot);
    // The inputs are cleared only when both requests of a submission went out.
    connect(m_input, &ComboTradeInputView::pairSentSignal, this, [this] {
        if (CLoginDataManager::instance()->getViewParam(kInputClearSetting) != 0)
            m_input->resetInputs();
    });
    m_input->setNotifyManage(COrderMsgAnalysisManage::instance()->notifier());
    m_observing = true;
    // Registration comes after m_input is created, because onUpdateAccountList() drops a list that
    // arrives while there is no input.
    accounts()->addAccountListObserver(this);
    return true;
}

// A running timer means a round is already under way, so nothing is sent here and the next tick
// picks up the current symbols. With both legs missing, the left block starts the timer and the
// right block's test then fails: the left symbol is requested at once, the right one by the first
// tick 500 ms later.
void MiniComboTradingView::queryMissingTradeData()
{
    // A hidden view asks for nothing; showing it asks.
    if (!isVisible())
        return;
    if (!m_leftReady && !m_timer.isActive()) {
        m_timer.start();
        market()->queryTradeData(m_dataKey, m_leftSymbol, true);
    }
    if (!m_rightReady && !m_timer.isActive()) {
        m_timer.start();
        market()->queryTradeData(m_dataKey, m_rightSymbol, true);
    }
}

// Each tick asks again for the legs still without data. The symbols are read at that moment, so
// one changed in the middle of a round is requested under its new name. A leg with no symbol is
// skipped.
void MiniComboTradingView::onUpdateSecurityInfo()
{
    if (!m_leftReady && !m_leftSymbol.isEmpty())
        market()->queryTradeData(m_dataKey, m_leftSymbol, true);
    if (!m_rightReady && !m_rightSymbol.isEmpty())
        market()->queryTradeData(m_dataKey, m_rightSymbol, true);
}

// The ready flags are left as they are: after a hide and a show, a filled leg is not requested
// again, while a missing one starts a new round.
void MiniComboTradingView::stopTradeData()
{
    if (m_timer.isActive())
        m_timer.stop();
    market()->removeTradeDataCallback(m_dataKey);
}

void MiniComboTradingView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    // The callback is registered before the query so that the answer finds its receiver. Qt
    // already reports the widget as visible inside showEvent, so the visibility test in
    // queryMissingTradeData() passes.
    market()->addTradeDataCallback(m_dataKey, this);
    queryMissingTradeData();
}

void MiniComboTradingView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    stopTradeData();
}

void MiniComboTradingView::updateTradeData(QString key, const market_quote::TradeDataItem& item)
{
    // Only answers to this view's own requests count, and a hidden view
    // asks for none.
    if (!m_input || key != m_dataKey || !isVisible())
        return;
    // The legs are tested independently, not as alternatives: with the same symbol on both, one
    // answer fills both. Once a leg is ready, further answers for it are dropped until its flag is
    // cleared.
    if (!m_leftReady && item.symbol == m_leftSymbol) {
        m_input->updateLeftTradeData(item);
        m_leftReady = true;
        // m_addToHistory starts false and turns true the first time onSymbolChangeSlot() runs;
        // nothing here sets it back.
        CLoginDataManager::instance()->addSymbolHistory(m_leftSymbol, m_addToHistory);
    }
    if (!m_rightReady && item.symbol == m_rightSymbol) {
        m_input->updateRightTradeData(item);
        m_rightReady = true;
        CLoginDataManager::instance()->addSymbolHistory(m_rightSymbol, m_addToHistory);
    }
    if (m_leftReady && m_rightReady && m_timer.isActive())
        m_timer.stop();
}

void MiniComboTradingView::onSymbolChangeSlot(const QString& symbol, bool left)
{
    // This is a reference to the member, so the log line must come before the assignment to show
    // the old symbol.
    QString& stored = left ? m_leftSymbol : m_rightSymbol;
    uiLog(QStringLiteral("%1 %2 change to %3").arg(left ? "leftSymbol" : "rightSymbol", stored, symbol));
    stored = symbol;
    // Both flags are cleared although one leg changed, so the other leg is also requested again
    // and refreshed.
    m_leftReady = false;
    m_rightReady = false;
    m_addToHistory = true;
    queryMissingTradeData();
    SymbolMsg msg;
    msg.symbol = symbol;
    msg.reserved = 0;
    emit notifySignal(this, QVariant::fromValue(msg));
}

void MiniComboTradingView::onAccountChangeSlot(const QString& account)
{
    // An unchanged account ends here, so it is not announced to the group again.
    if (account == m_account)
        return;
    uiLog(QStringLiteral("account %1 change to %2").arg(m_account, account));
    m_account = account;
    AccountMsg msg;
    msg.account = account;
    emit notifySignal(this, QVariant::fromValue(msg));
}

void MiniComboTradingView::onUpdateAccountList(const QStringList& list)
{
    if (!m_input)
        return;
    // The template's account is passed along because setViewParam() may have run before this list
    // arrived. m_account is then read back from the input, which holds the final choice.
    tradeviews::selectKeptAccount(m_input, list, m_templateAccount);
    m_account = m_input->getAccount();
}

void MiniComboTradingView::onNotify(const QVariant& info)
{
    if (!m_input) {
        MiniCustomView::onNotify(info);
        return;
    }
    if (info.userType() == qMetaTypeId<SymbolPriceMsg>()) {
        m_input->setSymbolPrice(info.value<SymbolPriceMsg>());
    } else if (info.userType() == qMetaTypeId<SymbolMsg>()) {
        const QString symbol = info.value<SymbolMsg>().symbol;
        // A symbol already on either leg changes nothing: with A on the left and B on the right, a
        // message for A leaves B in place.
        if (symbol == m_leftSymbol || symbol == m_rightSymbol)
            return;
        // Both locks are read before either setter runs. With the left leg locked on A and the
        // right one unlocked on B, a message for C gives A and C; with no locks both legs become
        // C.
        const bool leftLocked = m_input->isLeftSymbolLocked();
        const bool rightLocked = m_input->isRightSymbolLocked();
        if (!leftLocked) {
            uiLog(QStringLiteral("symbol %1 change to %2").arg(m_leftSymbol, symbol));
            m_leftSymbol = symbol;
            m_input->setLeftSymbol(symbol);
        }
        if (!rightLocked) {
            uiLog(QStringLiteral("symbol %1 change to %2").arg(m_rightSymbol, symbol));
            m_rightSymbol = symbol;
            m_input->setRightSymbol(symbol);
        }
        if (!leftLocked && !rightLocked)
            queryMissingTradeData();
    } else if (info.userType() == qMetaTypeId<AccountMsg>()) {
        const QString account = info.value<AccountMsg>().account;
        if (account != m_account && !m_input->isAccountLocked()) {
            m_input->setAccount(account);
            m_account = m_input->getAccount();
        }
    } else {
        MiniCustomView::onNotify(info);
    }
}

void MiniComboTradingView::onAddOrderSlot(QVariant request)
{
    // The gate's verdict goes back to the input within the same signal call, so the input knows
    // the result of one request before it continues.
    m_input->setSendResult(COrderMsgAnalysisManage::instance()->checkOrderRequest(request, false));
}

bool MiniComboTradingView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    if (m_input) {
        const QString defaultSymbol = BaseConfig::instance()->getDefaultSymbol();
        // A missing symbol key stands for the default symbol, matching getViewParam(), which
        // leaves the key out in that case.
        const QString left = json.contains(QStringLiteral("symbolLeft"))
                                 ? json.value(QStringLiteral("symbolLeft")).toString()
                                 : defaultSymbol;
        const QString right = json.contains(QStringLiteral("symbolRight"))
                                  ? json.value(QStringLiteral("symbolRight")).toString()
                                  : defaultSymbol;
        const QString account = json.value(QStringLiteral("account")).toString();
        const bool accountLock = json.value(QStringLiteral("AccountisLock")).toBool(false);
        const bool leftLock = json.value(QStringLiteral("LeftSymbolisLock")).toBool(false);
        const bool rightLock = json.value(QStringLiteral("RightSymbolisLock")).toBool(false);
        m_templateAccount = account;
        // A leg that is locked before the template is applied keeps its symbol and its ready flag.
        const bool leftLocked = m_input->isLeftSymbolLocked();
        const bool rightLocked = m_input->isRightSymbolLocked();
        if (!leftLocked) {
            m_leftSymbol = left;
            m_leftReady = false;
            m_input->setLeftSymbol(left);
        }
        if (!rightLocked) {
            m_rightSymbol = right;
            m_rightReady = false;
            m_input->setRightSymbol(right);
        }
        if (!leftLocked && !rightLocked)
            queryMissingTradeData();
        m_input->setAccount(account);
        m_account = m_input->getAccount();
        // The locks go on last. Set before the checks above, a lock from the template would make
        // its own leg look locked and its symbol would be skipped.
        m_input->setAccountLock(accountLock);
        m_input->setSymbolLock(leftLock, true);
        m_input->setSymbolLock(rightLock, false);
    }
    tradeviews::applyGroupParam(this, m_title, json);
    return true;
}

QJsonObject MiniComboTradingView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    if (m_input) {
        const QString defaultSymbol = BaseConfig::instance()->getDefaultSymbol();
        json.insert(QStringLiteral("account"), m_input->getAccount());
        // Only differences from the defaults are written: a leg on the default symbol and an open
        // lock leave no key. A leg saved that way takes whatever the default symbol is when the
        // template is loaded.
        if (m_input->getLeftSymbol() != defaultSymbol)
            json.insert(QStringLiteral("symbolLeft"), m_input->getLeftSymbol());
        if (m_input->getRightSymbol() != defaultSymbol)
            json.insert(QStringLiteral("symbolRight"), m_input->getRightSymbol());
        if (m_input->isAccountLocked())
            json.insert(QStringLiteral("AccountisLock"), true);
        if (m_input->isLeftSymbolLocked())
            json.insert(QStringLiteral("LeftSymbolisLock"), true);
        if (m_input->isRightSymbolLocked())
            json.insert(QStringLiteral("RightSymbolisLock"), true);
    }
    return json;
}

void MiniComboTradingView::retranslate()
{
    // The title text was translated once in init(), so a language change has to set it again.
    if (m_title)
        m_title->setTitle(tr("ComboTrade"));
    if (m_input)
        m_input->retranslate();
}
