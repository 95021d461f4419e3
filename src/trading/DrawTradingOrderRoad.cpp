// Long and Short of the chart-trade panel (a bracket of two requests with
// one group id), and Reverse and Close All with their order-cache answer.
#include <QJsonObject>
#include <QPushButton>
#include <QUuid>
#include <cmath>

#include "AlgoTradeView.h"
#include "CheckBox.h"
#include "CommonMessageBox.h"
#include "DrawTradingTradeWidget.h"
#include "EntryOrderWidget.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "LoginRecords.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderNoticeRecords.h"
#include "PositionOperate.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SubTradeWidget.h"
#include "AccountLineView.h"
#include "UIConnectServerManage.h"
#include "UiMsgNotification.h"
#include "UIDataManage.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

#include <QJsonDocument>

namespace {

constexpr uint32_t kAlgoBit = 0x8000000;
constexpr int kAlgoInstructionType = 3;
// Quantities are doubles, so one below this bound counts as empty instead of being compared with
// exactly 0.
constexpr double kZero = 1e-9;

// QJsonObject keeps its keys sorted, so the text lists them alphabetically whatever the order of
// the inserts.
QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

bool CDrawTradingTradeWdgt::tradeConnected() const
{
    return chartorder::tradeConnected();
}

void CDrawTradingTradeWdgt::tip(const QString& text)
{
    chartorder::tip("CDrawTradingTradeWdgt", text);
}

void CDrawTradingTradeWdgt::errorBox(const QString& text)
{
    chartorder::errorBox(this, "CDrawTradingTradeWdgt", tr("Error"), text);
}

// Reports only the first condition that fails, so the trader gets one message per press.
// m_marketInfo comes last because it has no meaning without a symbol.
bool CDrawTradingTradeWdgt::readyToTrade()
{
    if (!tradeConnected())
        tip(tr("Trade server is not  connected"));
    else if (m_symbol.isEmpty())
        errorBox(tr("The securities code is empty!"));
    else if (!m_marketInfo)
        errorBox(tr("Failed to obtain market information, unable to trade!"));
    else
        return true;
    return false;
}

// Compares the values kept from the press with what the panel shows now. Call it after every step
// that may open a question, as the event loop runs meanwhile and the symbol or account can change.
bool CDrawTradingTradeWdgt::sameTarget(const QString& symbol, const QString& account, const char* road) const
{
    return chartorder::sameTarget("CDrawTradingTradeWdgt", road, symbol, account, m_symbol,
                                  m_accountWidget->getAccount());
}

void CDrawTradingTradeWdgt::OnBtnBuyClicked()
{
    submitOrder(0);
}

void CDrawTradingTradeWdgt::OnBtnSellClicked()
{
    submitOrder(1);
}

// Sends a bracket, with side 0 for long and 1 for short. The steps run from silent checks through
// the quantity warning and price check to the confirmation, and any refusal ends the press with
// nothing sent. The Press object lives until the function returns, so it spans all the questions.
void CDrawTradingTradeWdgt::submitOrder(int side)
{
    const OrderPressGate::Press press = m_press.press(side == 0 ? "Long" : "Short");
    if (!press)
        return;
    const int type = m_tradeData.securityInfo.prod_type;
    if (type != 2 && type != 3)
        return tip(tr("Unsupported symbol"));
    if (!readyToTrade())
        return;
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login))
        return tip(tr("Failed to obtain user information"));
    QString refusal;
    // The refusal text decides, not the return value: an empty text means the exchange may be
    // traded.
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, m_tradeData.securityInfo.exchange);
    if (!refusal.isEmpty())
        return errorBox(refusal);
    // The requests carry this resolved contract, while the target checks compare the symbol as the
    // panel shows it. Mixing the two would make an unchanged panel look changed.
    const QString resolved = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    // Everything the requests carry is read now, before the first question.
    const QString symbolAtPress = m_symbol;
    const QString accountAtPress = getCurAccount();
    const market_quote::TradeDataItem data = m_tradeData;
    const double quantity = m_pWdgtEntryOrder->getQuantity();
    if (quantity < kZero)
        return tip(tr("The quantity is empty!"));
    QString warning;
    if (checkQuantityWarning(resolved.toUtf8(), quantity, warning)) {
        CommonMessageBox box(2, tr("Warning"), warning, nullptr);
        if (execQuestion(box, font().pixelSize()) != QDialog::Accepted)
            return;
    }
    if (!sameTarget(symbolAtPress, accountAtPress, "bracket order"))
        return;

    STAddOrderRequest entry;
    entry.account = accountAtPress;
    entry.clientId = login.clientId;
    entry.runner = login.clientId;
    entry.symbol = resolved;
    entry.orderType = side;
    entry.quantity = quantity;
    entry.openClose = 1;
    entry.instruction1 = kAlgoBit;
    entry.instruction2 = getAfterHoursFlag();
    entry.exchange = data.securityInfo.exchange;
    entry.orderInstruction.type = kAlgoInstructionType;
    if (!m_pWdgtEntryOrder->checkOrderPrices(side))
        return;
    if (!sameTarget(symbolAtPress, accountAtPress, "bracket order"))
        return;
    STAddOrderRequest attached;
    // Both requests are complete before the confirmation opens, so edits made in the price fields
    // while it is open do not reach the orders.
    const OrderConfirmInfo info = buildBracket(side, entry, attached);

    // This notification works as a question: a false answer stops the order before anything is
    // sent.
    if (!COrderMsgAnalysisManage::instance()->notifier()->notify(1, QString(), QVariant::fromValue(info)))
        return;
    if (!sameTarget(symbolAtPress, accountAtPress, "bracket order"))
        return;
    // Both requests pass the gate's checks before the entry leaves; an
    // attached order refused after that names the entry in one box.
    if (!CAlgoTradeView::sendOrderRequests(QVariant::fromValue(QList<STAddOrderRequest>{entry, attached}), this))
        return;
    // Reached only after the requests were accepted for sending, so a refused or cancelled order
    // keeps the trader's input.
    if (CLoginDataManager::instance()->getViewParam(23) != 0)
        m_pWdgtEntryOrder->clearInput();
}

// Completes entry and derives attached from it. For a long at 100 with profit 110, loss 95 and
// tolerance 1, entry has orderType 0, price 100 and Trigger 1; attached has orderType 1, price 110
// and Trigger 0, with StopGain 110, StopLoss 95 and Toler 1. A short swaps the two order types.
OrderConfirmInfo CDrawTradingTradeWdgt::buildBracket(int side, STAddOrderRequest& entry,
                                                     STAddOrderRequest& attached) const
{
    const double profit = m_pWdgtEntryOrder->getProfitPrice();
    const double loss = m_pWdgtEntryOrder->getLossPrice();
    const double toler = m_pWdgtEntryOrder->getTolerPrice();
    // Braced, hyphens removed: "{" + 32 hexadecimal digits + "}".
    const QString group = QUuid::createUuid().toString(QUuid::WithBraces).remove(QLatin1Char('-'));
    entry.groupid = group;
    // Copied after the group id is set, so both requests share it along with account, symbol and
    // quantity. Fields set on entry below this line do not reach attached.
    attached = entry;
    attached.orderType = side == 0 ? 1 : 0;
    attached.price = profit;
    entry.price = m_pWdgtEntryOrder->getOrderPrice();
    QJsonObject head;
    head.insert(QStringLiteral("Group"), group);
    head.insert(QStringLiteral("Trigger"), 1);
    head.insert(QStringLiteral("Type"), QStringLiteral("BBO"));
    entry.algocommand = compactJson(head);
    QJsonObject tail;
    tail.insert(QStringLiteral("Group"), group);
    tail.insert(QStringLiteral("StopGain"), profit);
    tail.insert(QStringLiteral("StopLoss"), loss);
    tail.insert(QStringLiteral("Toler"), toler);
    tail.insert(QStringLiteral("Trigger"), 0);
    tail.insert(QStringLiteral("Type"), QStringLiteral("BBO"));
    attached.algocommand = compactJson(tail);

    OrderConfirmInfo info;
    info.account = entry.account;
    info.symbol = entry.symbol;
    info.price = m_pWdgtEntryOrder->getOrderPriceText();
    info.quantity = formatDouble(entry.quantity);
    info.orderType = tr("BBO");
    info.tolerance = m_pWdgtEntryOrder->getTolerPriceText();
    info.profit = m_pWdgtEntryOrder->getProfitPriceText();
    info.loss = m_pWdgtEntryOrder->getLossPriceText();
    info.direction = side == 0 ? tr("Long") : tr("Short");
    // isHidden() tells whether the box itself was hidden, not whether it is on screen now. When it
    // is hidden the field stays unset, so the confirmation gets no yes or no for it.
    if (!m_ckbAHFT->isHidden())
        info.tPlusOne = (entry.instruction2 & 0x200) ? tr("Yes") : tr("No");
    return info;
}

// ---------------------------------------------------------------- position

void CDrawTradingTradeWdgt::OnBtnRevPositionClicked()
{
    startPositionOperation(Reverse, "Reverse");
}

void CDrawTradingTradeWdgt::OnBtnClearPositionClicked()
{
    startPositionOperation(CloseAll, "Close All");
}

// First half of Reverse and Close All: it checks the press, notes what was asked and requests the
// account's cached orders. handleCachedOrders does the rest when the answer arrives. Only one
// operation can wait at a time.
void CDrawTradingTradeWdgt::startPositionOperation(int operation, const char* road)
{
    if (m_pending.active) {
        LOG_INFO("ui", QStringLiteral("[CDrawTradingTradeWdgt] position operation ignored: one waits for its answer"));
        return;
    }
    const OrderPressGate::Press press = m_press.press(road);
    if (!press)
        return;
    if (!readyToTrade())
        return;
    // Used only for the check here; the answer's handler fills a fresh request, because the wait
    // may have changed what is allowed.
    STAddOrderRequest request;
    if (!PositionOperate::checkLoginAndRight(request, m_tradeData.securityInfo, getCurAccount(), this))
        return;
    // Set before the query goes out, since onOrderListByCache turns away any answer that finds no
    // operation waiting.
    m_pending.active = true;
    m_pending.operation = operation;
    m_pending.symbol = m_symbol;
    m_pending.account = getCurAccount();
    m_pendingTimer.start();
    updatePositionButtons();
    m_pendingQuery.ask(CSubTradeWidget::orderBridge(), m_viewId, m_pending.account);
}

// Ends a waiting operation without sending anything, and does nothing when none waits. Dropping
// the query along with the record keeps a late answer from being taken for the next operation.
void CDrawTradingTradeWdgt::clearPending(const QString& why)
{
    if (!m_pending.active)
        return;
    LOG_INFO("ui", QStringLiteral("[CDrawTradingTradeWdgt] position operation cleared: %1").arg(why));
    m_pendingQuery.drop();
    m_pending = Pending();
    m_pendingTimer.stop();
    updatePositionButtons();
}

void CDrawTradingTradeWdgt::onOrderListByCache(const QString& viewId, int type,
                                               const QList<UIShowStruct::STOrderData>& orders)
{
    // An answer counts only while this view asked for it.
    if (!m_pending.active || !m_pendingQuery.takeAnswer(viewId, type)) {
        LOG_INFO("ui", QStringLiteral("[CDrawTradingTradeWdgt] order-cache answer not asked for, ignored"));
        return;
    }
    handleCachedOrders(orders);
}

void CDrawTradingTradeWdgt::onOrderDataByCacheEmpty(const QString& viewId, int type)
{
    // No cached orders is a valid answer: the empty list takes the same path, so the operation
    // still goes on.
    onOrderListByCache(viewId, type, {});
}

void CDrawTradingTradeWdgt::handleCachedOrders(const QList<UIShowStruct::STOrderData>& orders)
{
    // Works on a copy and clears the member first, so a second answer, or a clearPending call
    // during the questions below, cannot disturb this run.
    const Pending pending = m_pending;
    m_pending = Pending();
    m_pendingTimer.stop();
    // The buttons stay disabled until this answer's questions are over.
    struct Restore
    {
        // Its destructor runs on every return below. Being declared before press, it is destroyed
        // after it, so the buttons are refreshed once the press is over.
        CDrawTradingTradeWdgt* panel;
        ~Restore() { panel->updatePositionButtons(); }
    } restore{this};
    m_btnRevPosition->setEnabled(false);
    m_btnClearPosition->setEnabled(false);
    // The trader could switch symbol or account while the answer was on its way; the orders
    // received would then belong to another target.
    if (!sameTarget(pending.symbol, pending.account, "position operation"))
        return;
    const OrderPressGate::Press press = m_press.resume("order-cache answer");
    if (!press)
        return;
    STAddOrderRequest request;
    if (!PositionOperate::checkLoginAndRight(request, m_tradeData.securityInfo, pending.account, this))
        return;
    // Position and market data are copied before the questions, so the price and the order rest on
    // one state. If fills change the position meanwhile, the check after the question stops the
    // operation: one begun on 3 lots does not go on when 2 remain.
    const double position = m_positionQuantity;
    const market_quote::TradeDataItem data = m_tradeData;
    if (!PositionOperate::confirmOpenOrders(pending.operation, orders, request.symbol, position, this))
        return;
    if (!sameTarget(pending.symbol, pending.account, "position operation"))
        return;
    if (!PositionOperate::samePositionAfterQuestion("CDrawTradingTradeWdgt", request.symbol, position,
                                                    m_positionQuantity))
        return;
    if (!PositionOperate::getClosePrice(pending.operation, request, data, position, getAfterHoursFlag(), this))
        return;
    // The callback lets the target be checked once more around the confirmation. It holds pending
    // by reference, so it may only be called before this function returns.
    PositionOperate::confirmAndSendOrder(request, data, [this, &pending] {
        return sameTarget(pending.symbol, pending.account, "confirmation");
    });
}
