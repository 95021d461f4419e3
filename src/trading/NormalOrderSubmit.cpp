// Long and Short of the normal order page: the inputs become one add
// request (or the two legs of the special pair), checked, asked about and
// handed to the panel.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "BaseConfig.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "NormalOrderWidget.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SpreadTableManage.h"
#include "TradeBaseWidget.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "ValueFormat.h"

namespace {

// Must equal the flag periodFlagOf gives for GTC and GTD in NormalOrderWidget.cpp, since
// submitOrder compares m_periodFlag with it.
constexpr uint32_t kGtcFlag = 0x100000;
// This bit and the next three are set in request.instruction. kAlgoBit goes into instruction1, and
// kSmoBit and kSloBit go into instruction2, so the fields must not be mixed up.
constexpr uint32_t kBiddingBit = 0x200;
constexpr uint32_t kInactiveBit = 0x20;
constexpr uint32_t kMarketBit = 0x1;
constexpr uint32_t kSehkAlgoBit = 0x400;
constexpr uint32_t kAlgoBit = 0x8000000;
constexpr uint32_t kSmoBit = 0x20000000;
constexpr uint32_t kSloBit = 0x40000000;

// Gives back the dialog code, which askWarning compares with QDialog::Accepted.
int execBox(CommonMessageBox& box, int pixelSize)
{
    return TradeBaseWidget::execQuestion(box, pixelSize);
}

// Releases the host's order-in-progress guard however the press ends.
struct OrderGuard
{
    // Not owned and must not be null: press tests m_host before it builds the guard.
    CNormalOrderHost* host;
    // Runs on every way out of press, refusals included, so each beginOrder that returned true is
    // matched by one endOrder.
    ~OrderGuard() { host->endOrder(); }
};

} // namespace

// A connection manager that does not exist yet counts as not connected.
bool CNormalOrderWidget::tradeServerConnected() const
{
    CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    return links && links->m_duvConnected;
}

// The refusal is logged before the box opens, so the log has it even while the user leaves the box
// standing. An empty title becomes the translated "Error".
void CNormalOrderWidget::showError(const QString& text, int type, const QString& title)
{
    LOG_INFO("ui", QStringLiteral("[CNormalOrderWidget] refused: %1").arg(text));
    CommonMessageBox box(type, title.isEmpty() ? tr("Error") : title, text, this);
    execBox(box, font().pixelSize());
}

// Only Accepted counts as yes; a box ended in any other way stops the order.
bool CNormalOrderWidget::askWarning(const QString& text)
{
    CommonMessageBox box(2, tr("Warning"), text, this);
    return execBox(box, font().pixelSize()) == QDialog::Accepted;
}

// A question box runs its own event loop, so the panel can move to another symbol or account while
// it is open. The values noted at the press are compared here with the host's current ones.
bool CNormalOrderWidget::stillSameTarget(const QString& symbol, const QString& account) const
{
    return PositionOperate::sameTargetAfterQuestion("CNormalOrderWidget", "question", symbol, account,
                                                    m_host->getCurSymbol(), m_host->getCurAccount());
}

void CNormalOrderWidget::onBtnBuyClickedSlot()
{
    LOG_INFO("ui", QStringLiteral("[CNormalOrderWidget] Btn buy clicked"));
    // Side 0 is buying and 1 is selling, here and in request.orderType and checkAdvancedOrder.
    press(0);
}

void CNormalOrderWidget::onBtnSellClickedSlot()
{
    LOG_INFO("ui", QStringLiteral("[CNormalOrderWidget] Btn sell clicked"));
    press(1);
}

// Passes the host's gate first, then picks the single order or the pair. Everything below runs
// synchronously, questions included, so the gate stays closed until the press is finished.
void CNormalOrderWidget::press(int side)
{
    if (!m_host)
        return;
    // One press, one request: a press while this or another road's question
    // is open is dropped by the host. Long and Short are inputs of their
    // own: only a second press on the same button within the double-click
    // time is the same order.
    if (!m_host->beginOrder(side == 0 ? QStringLiteral("Long") : QStringLiteral("Short")))
        return;
    // Built only after beginOrder returned true. Built earlier, it would end an order that another
    // press had begun.
    OrderGuard guard{m_host};
    // A flag given through setSpecialOrderFlag replaces the configured one, even when it is empty.
    const QString flag = m_specialFlagSet ? m_specialFlag : BaseConfig::instance()->getSpecialOrderFlag().flag;
    // Both the flag and this symbol are needed for the pair; any other combination is an ordinary
    // order.
    if (flag == QLatin1String("1") && m_host->getCurSymbol() == QLatin1String("H12main"))
        submitPairOrder(side);
    else
        submitOrder(side);
}

// Works in a fixed order: read the fields, refuse invalid input, ask the warnings, check that the
// target is unchanged, send. A return at any step leaves nothing sent.
void CNormalOrderWidget::submitOrder(int side)
{
    if (!tradeServerConnected()) {
        UiMsgNotifyManage::instance()->notify(14, tr("Trade server is not  connected"), QVariant());
        return;
    }
    // Noted before any box can open, as the reference for stillSameTarget at the end.
    const QString symbolAtPress = m_host->getCurSymbol();
    const QString accountAtPress = m_host->getCurAccount();
    STAddOrderRequest request;
    if (!m_host->checkAndFillRequest(request))
        return;
    // Every field is read here, before the first question: quotes and
    // clicked prices that arrive while a box is open do not change it.
    request.orderType = side;
    // Read from this line even when m_marketQuantity is the one on screen: slotChangeQuantity and
    // slotQuantityTextChange copy the visible quantity into the hidden line.
    request.quantity = m_widgetQuantity->getQuantity();
    request.openClose = 0;
    // Only a first value: bidding and the advanced types set it to 0 below, and SLO and OCO then
    // put a price back.
    request.price = m_spbOrderPrice->getPrice();
    request.exchange = m_security.exchange;
    request.instruction2 = m_host->getAfterHoursFlag();
    // Taken together with the inputs, so the deviation check compares the order price with the
    // last price of the same moment.
    const double lastPrice = m_host->tradeData().lastPrice;
    const bool advanced = isAdvanced();
    const bool bidding = m_ckbBidding->isChecked();
    const int period = currentCode(1);

    if (period == GTD) {
        if (isICEProduct()) {
            showError(tr("Securities on the ICE market cannot select GTD/GTC!"));
            return;
        }
        // The row 6 date may be the one shown, but slotDataTimeChange keeps both dates equal.
        const QDate date = m_expiryDate->getDate();
        UiMarketDataManage* market = CUIDataManage::instance()->getUiMarketDataManage();
        // Without a market data manager the holiday test is skipped and the date is accepted.
        if (market && market->isHoliday(m_security.exchange, date)) {
            showError(tr("Vaild date is holiday!"));
            return;
        }
        request.expirydate = formatDate(date);
    }
    // GTD carries the same flag, but an ICE order with GTD has already returned above, so this
    // catches GTC.
    if (isICEProduct() && m_periodFlag == kGtcFlag) {
        showError(tr("Securities on the ICE market cannot select GTD/GTC!"));
        return;
    }
    // 0x80 is FAK and 0x100 is FOK, as periodFlagOf sets them. Day has flag 0 and adds nothing.
    if (m_periodFlag == 0x80 || m_periodFlag == 0x100 || m_periodFlag == kGtcFlag)
        request.instruction |= m_periodFlag;
    // A bidding order carries no limit price. updatePeriodList offers only Day while Bidding is
    // checked, so no period flag joins the bit.
    if (bidding) {
        request.price = 0;
        request.instruction |= kBiddingBit;
    }
    bool askDeviation = false;
    if (advanced) {
        // Most of the price line is irrelevant to an advanced order, so the price starts from 0
        // and only the cases below that need one set it.
        request.price = 0;
        request.instruction1 |= kAlgoBit;
        switch (m_advancedType) {
        case MO: request.instruction |= kMarketBit; break;
        case SMO: request.instruction2 |= kSmoBit; break;
        // OCO carries its profit price as the order price; the loss price travels only in the
        // instruction and the JSON.
        case OCO: request.price = m_spbProfitPirce->getPrice(); break;
        case SLO:
            request.price = m_spbOrderPrice->getPrice();
            request.instruction2 |= kSloBit;
            break;
        default: break;
        }
        if (isSEHKSecurity(m_security.exchange, m_security.prod_type))
            request.instruction |= kSehkAlgoBit;
        // checkAdvancedOrder has already told the user why when it returns false.
        if (!checkAdvancedOrder(side, request.orderInstruction, request.algocommand))
            return;
    } else if (!bidding) {
        // isVisibleTo ignores whether the page itself is on screen. A hidden Inactive box does not
        // count, even if it is checked.
        if (m_prepareCheckBox->isVisibleTo(this) && m_prepareCheckBox->isChecked())
            request.instruction |= kInactiveBit;
        // Only a plain limit order for the day is asked about its distance from the last price.
        askDeviation = period == Day;
    }

    // Validity before the warnings: a price or quantity the order cannot
    // carry is refused before the user is asked to confirm it.
    const bool limitWithoutPrice = request.instruction != kBiddingBit && !advanced &&
                                   !request.symbol.contains(QLatin1Char('/')) && request.price < 1e-8;
    // SLO is the advanced type that takes its limit from the order price line, so it needs a test
    // of its own. The exemption for symbols with a slash, whose price may be 0 or negative, covers
    // plain orders only.
    const bool stopLimitWithoutPrice = advanced && m_advancedType == SLO && request.price < 1e-8;
    if (limitWithoutPrice || stopLimitWithoutPrice) {
        showError(tr("Invalid price. Please re-enter"));
        m_spbOrderPrice->setEditFocus();
        return;
    }
    // The focus goes to whichever quantity line the user can see.
    if (request.quantity < 1e-9) {
        showError(tr("The quantity is empty!"));
        (m_marketQuantity->isVisibleTo(this) ? m_marketQuantity : m_widgetQuantity)->getLineEdit()->setFocus();
        return;
    }

    // The check fills this text through its reference, and the question is asked only when the
    // check returns true.
    QString text;
    if (askDeviation &&
        checkPriceDeviation(request.symbol.toUtf8(), request.price, lastPrice, m_security, text) &&
        !askWarning(text))
        return;
    // Emptied so that nothing of the price question can appear in the quantity question.
    text.clear();
    if (checkQuantityWarning(request.symbol.toUtf8(), request.quantity, text) && !askWarning(text))
        return;
    // Has to follow the last question, because each open box gives the panel time to change.
    if (!stillSameTarget(symbolAtPress, accountAtPress))
        return;
    m_host->submitOrder(request, this);
}

// Checks the advanced inputs, then writes the same values twice: as fields in out and as JSON
// text. Every refusal comes before the first write, so out and json stay untouched when it returns
// false.
bool CNormalOrderWidget::checkAdvancedOrder(int side, STOrderInstruction& out, QString& json)
{
    const int type = m_advancedType;
    const double S = m_spbStopPrice->getPrice();
    const double T = m_ocoTolerPirce->getPrice();
    const double step = m_spbStepPrice->getPrice();
    // P1 and P2 are used only in the OCO branches, as the profit and the loss price.
    const double P1 = type == OCO ? m_spbProfitPirce->getPrice() : T;
    const double P2 = type == OCO ? m_spbLossPrice->getPrice() : step;
    // 0 when the user has no quote right or no quote has arrived yet.
    const double L = last();
    // Waives the comparisons with the last price only; the zero tests and the position rules still
    // apply.
    const bool skip = isSkipCheckICE(m_security);
    // Always gives false, so a refusal is a single return statement.
    auto refuse = [this](const QString& text) {
        showError(text, 1, tr("Tip"));
        return false;
    };

    // Prices of 0 are refused for every security, not only where the
    // comparisons with the last price are waived.
    if (type == OCO) {
        if (P1 < 1e-9)
            return refuse(tr("The Profit price must be higher than zero!"));
        if (P2 < 1e-9)
            return refuse(tr("The Loss price must be higher than zero!"));
    } else if (type >= TriggerByRaise && type <= SMO) {
        // The range test above relies on the numeric order of the types, so a new type must be
        // given its value with that in mind.
        if (S < 1e-9)
            return refuse(tr("The trigger price must be higher than zero!"));
    }
    if ((type == TriggerByRaise || type == TriggerByFall || type == TSO) && T < 1e-9)
        return refuse(tr("TolerPrice must be greater than 0!"));
    if (type == TSO && step < 1e-9)
        return refuse(tr("Invalid price chase!"));

    // Read at the press and not taken from the button state, which may be older.
    const double position = m_host->netPosition();
    switch (type) {
    case TriggerByRaise:
        // With a last price of 20000, a trigger of 20010 passes and 20000 is refused: equal prices
        // are not enough.
        if (!skip && !(S - L > 1e-8))
            return refuse(tr("The trigger price must be higher than the current price!"));
        break;
    case TriggerByFall:
        if (!skip && !(S - L < -1e-8))
            return refuse(tr("The trigger price must be lower than the current price!"));
        break;
    case SLO:
    case TSO:
    case SMO:
        // These types only reduce a position. With 2 long and a last price of 20000, a sale
        // triggered at 19950 passes, while a buy or a trigger at 20050 is refused. A short
        // position mirrors this.
        if (position > 0) {
            if (side == 0)
                return refuse(tr("The current position is long and cannot be bought!"));
            if (!skip && !(S - L < -1e-8))
                return refuse(tr("The trigger price must be lower than the current price!"));
        } else if (position < 0) {
            if (side == 1)
                return refuse(tr("The current position is short and cannot be sold!"));
            if (!skip && !(S - L > 1e-8))
                return refuse(tr("The trigger price must be higher than the current price!"));
        } else {
            return refuse(type == SLO ? tr("The position is currently closed and cannot be traded!")
                                      : tr("No position, no trading!"));
        }
        break;
    case OCO:
        if (!skip) {
            // The last price must lie strictly between the two. At 20000, a sale passes with
            // profit 20100 and loss 19900, and a buy passes with profit 19900 and loss 20100.
            if (side == 1) {
                if (!(L < P1))
                    return refuse(tr("The Profit price must be higher than the current price!"));
                if (!(P2 < L))
                    return refuse(tr("The Loss price must be lower than the current price!"));
            } else {
                if (!(P1 < L))
                    return refuse(tr("The Profit price must be lower than the current price!"));
                if (!(P2 > L))
                    return refuse(tr("The Loss price must be higher than the current price!"));
            }
        }
        // A tolerance of 0 is allowed; any other must sit on the tick grid.
        if (T != 0 && !m_ocoTolerPirce->checkPrice())
            return refuse(tr("Invalid price chase!"));
        break;
    default: break;
    }

    // Formats the JSON prices with the host's table, while out keeps the plain numbers.
    const CSpreadTable& table = m_host->tradeData().spreadTable;
    auto f = [&table](double p) { return table.formatPrice(p); };
    // Each case must keep out and json describing the same order; changing one means changing the
    // other.
    switch (type) {
    case MO:
        out.type = 0;
        json = QStringLiteral("{\"Type\":\"MO\"}");
        break;
    case TriggerByRaise:
    case TriggerByFall:
        // Both trigger types share type 1 and differ by mode: 0 for a raise, 1 for a fall. A raise
        // gives a JSON text that starts with {"Mode":0 and ends with "Type":"SO"}.
        out.type = 1;
        out.mode = type == TriggerByRaise ? 0 : 1;
        out.stopPrice = S;
        out.toler = T;
        json = QStringLiteral("{\"Mode\":%1,\"StopPrice\":%2,\"Toler\":%3,\"Type\":\"SO\"}")
                   .arg(QString::number(out.mode), f(S), f(T));
        break;
    case SLO:
        out.type = 4;
        out.stopPrice = S;
        json = QStringLiteral("{\"StopPrice\":%1,\"Type\":\"SLO\"}").arg(f(S));
        break;
    case TSO:
        out.type = 2;
        out.stopPrice = S;
        out.toler = T;
        out.priceStep = step;
        json = QStringLiteral("{\"StopPrice\":%1,\"Toler\":%2,\"PriceStep\":%3,\"Type\":\"TSO\"}")
                   .arg(f(S), f(T), f(step));
        break;
    case SMO:
        out.type = 5;
        out.stopPrice = S;
        json = QStringLiteral("{\"StopPrice\":%1,\"Type\":\"SMO\"}").arg(f(S));
        break;
    case OCO:
        out.type = 6;
        out.toler = T;
        out.stopGain = P1;
        out.stopLoss = P2;
        json = QStringLiteral("{\"StopGain\":%1,\"StopLoss\":%2,\"Toler\":%3,\"Type\":\"OCO\"}")
                   .arg(f(P1), f(P2), f(T));
        break;
    default: break;
    }
    return true;
}

// Turns a product into its current contract and loads what submitting that leg needs. On false the
// user has been told and the leg may be half filled, so the caller must drop it.
bool CNormalOrderWidget::resolveLeg(const QString& product, STAddOrderRequest& leg, market_quote::TradeDataItem& data)
{
    const QString symbol = getCurrentContractSymbol(product);
    leg.symbol = symbol;
    data.symbol = symbol;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, data.securityInfo)) {
        showError(tr("Failed to obtain %1's security info").arg(symbol));
        return false;
    }
    if (!CSpreadTableManage::instance()->getSpreadTable(symbol, data.spreadTable)) {
        showError(tr("Failed to obtain %1's spread table").arg(symbol));
        return false;
    }
    return true;
}

// Sends two market orders in opposite directions, MHI on the pressed side and MCH on the other
// with twice the quantity.
void CNormalOrderWidget::submitPairOrder(int side)
{
    if (!tradeServerConnected()) {
        UiMsgNotifyManage::instance()->notify(14, tr("Trade server is not  connected"), QVariant());
        return;
    }
    const QString symbolAtPress = m_host->getCurSymbol();
    const QString accountAtPress = m_host->getCurAccount();
    STAddOrderRequest request;
    // Without trade data the host cannot fill the request, so the other branch checks the right
    // and takes the identity from the login.
    if (m_host->tradeDataReady()) {
        if (!m_host->checkAndFillRequest(request))
            return;
        request.exchange = m_security.exchange;
    } else {
        QString refusal;
        hasTradeRightForExchange(*CSessionInfo::instance(), refusal, QStringLiteral("HKFE"));
        // The refusal text decides here, not the return value of the call above.
        if (!refusal.isEmpty()) {
            showError(refusal);
            return;
        }
        STLoginInfo login;
        if (!CSessionInfo::instance()->getLoginInfo(login)) {
            showError(tr("Failed to obtain user login info. Please check it."));
            return;
        }
        request.account = accountAtPress;
        request.clientId = login.clientId;
        request.runner = login.clientId;
        request.exchange = QStringLiteral("HKFE");
    }
    request.orderType = side;
    request.quantity = m_widgetQuantity->getQuantity();
    request.openClose = 0;
    request.instruction2 = m_host->getAfterHoursFlag();
    if (request.quantity < 1e-9) {
        showError(tr("The quantity is empty!"));
        (m_marketQuantity->isVisibleTo(this) ? m_marketQuantity : m_widgetQuantity)->getLineEdit()->setFocus();
        return;
    }
    // Assigned, not added as in submitOrder: bits already in instruction or instruction1 are
    // replaced.
    request.instruction = kMarketBit;
    request.price = 0;
    request.instruction1 = kAlgoBit;
    request.orderInstruction.type = 0;
    // Follows the same rule as the flag in press. The level goes into the JSON without quotes: "3"
    // gives {"Type":"MO","Level":3}.
    const QString level = m_specialFlagSet ? m_specialLevel : BaseConfig::instance()->getSpecialOrderFlag().level;
    request.algocommand = level.isEmpty() ? QStringLiteral("{\"Type\":\"MO\"}")
                                          : QStringLiteral("{\"Type\":\"MO\",\"Level\":%1}").arg(level);

    // Both legs are resolved, asked about and checked before the first one
    // is sent: a second leg refused after the first went would leave the
    // first unhedged.
    STAddOrderRequest first = request;
    STAddOrderRequest second = request;
    market_quote::TradeDataItem firstData;
    market_quote::TradeDataItem secondData;
    if (!resolveLeg(QStringLiteral("MHI"), first, firstData) || !resolveLeg(QStringLiteral("MCH"), second, secondData))
        return;
    // Long 3 buys 3 MHI and sells 6 MCH; Short 3 sells 3 MHI and buys 6 MCH.
    second.orderType = side == 0 ? 1 : 0;
    second.quantity = request.quantity * 2;
    if (side == 0) {
        for (const STAddOrderRequest* leg : {&first, &second}) {
            QString text;
            if (checkQuantityWarning(leg->symbol.toUtf8(), leg->quantity, text) && !askWarning(text))
                return;
        }
    }
    COrderMsgAnalysisManage* gate = COrderMsgAnalysisManage::instance();
    if (!gate->verifyOrderRequest(QVariant::fromValue(first)) || !gate->verifyOrderRequest(QVariant::fromValue(second)))
        return;
    // The last test before sending, after every step that may have kept the user waiting.
    if (!stillSameTarget(symbolAtPress, accountAtPress))
        return;

    // While this is set, clearInputs only notes the request in m_clearPending, which starts from
    // false so that just a clear from this pair counts.
    m_holdClear = true;
    m_clearPending = false;
    // The second leg is tried only when the first was taken. If it then fails, the user is told
    // which leg went and which did not.
    if (m_host->submitOrder(first, firstData, this)) {
        if (!m_host->submitOrder(second, secondData, this))
            showPartialSendBox(first, second.symbol);
    }
    // Released before the call below; otherwise clearInputs would just note the request again and
    // clear nothing.
    m_holdClear = false;
    if (m_clearPending) {
        m_clearPending = false;
        clearInputs();
    }
}
