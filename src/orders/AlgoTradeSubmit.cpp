// Long and Short of the algorithmic order input: the checks, the requests
// (two for BBO), the confirmation, and the owners' send of a press.
//
// Every refusal comes before the first question: the lines are read and
// checked first, then the warnings and the confirmation are asked, so no
// answer is ever followed by a refusal, and a quote or clicked price arriving
// while a box is open changes nothing that is sent.
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>

#include "AccountLineView.h"
#include "AlgoTradeView.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "OrderConversion.h"
#include "OrderMsgAnalysisManage.h"
#include "OrderSelectors.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "Rights.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UIOrderDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"

namespace {

constexpr uint32_t kAfterHoursBit = 0x200;  // instruction2: T+1; instruction: AO
// The bits belong to separate words of the request: GTC, inactive and SEHK go into instruction,
// algo and position close into instruction1, SLO, SMO and the pre/post bit into instruction2. That
// is why kGtcBit and kPrePostBit can share the value 0x100000; setting one in the other's word
// would change its meaning.
constexpr uint32_t kGtcBit = 0x100000;
constexpr uint32_t kInactiveBit = 0x20;
constexpr uint32_t kSehkBit = 0x400;
constexpr uint32_t kAlgoBit = 0x8000000;
constexpr uint32_t kPosCloseBit = 0x4000000;
constexpr uint32_t kSloBit = 0x40000000;
constexpr uint32_t kSmoBit = 0x20000000;
constexpr uint32_t kPrePostBit = 0x100000;  // instruction2: outside regular hours allowed
constexpr int kT1Authority = Rights::OE_AHFT;
// Prices and positions are doubles, so a value within this distance of 0 counts as 0 in most
// checks below.
constexpr double kEps = 1e-9;

// The values are compared with what the duration box returns from getDuration(), so the numbers
// must stay in step with that box.
enum Duration { Day = 0, GTC = 1, GTD = 2, FAK = 3, FOK = 4 };

// Gives the JSON text on one line. QJsonObject keeps its keys sorted, so the order of the insert
// calls has no effect on the text sent.
QString compact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// What a press reads of the lines, once, before any check or question.
struct CAlgoTradeView::PressInputs
{
    int code = 0;
    // 1 for Long, 0 for Short; the request's orderType uses the opposite numbering.
    int side = 0;
    QString symbol;   // the symbol line's symbol at the press
    QString resolved; // its main contract resolved
    QString account;
    int quantity = 0;
    double trigger = 0, price = 0, profit = 0, loss = 0, toler = 0, step = 0;
    // The texts feed the confirmation as typed, while the numbers above go into the requests and
    // the checks.
    QString triggerText, priceText, profitText, lossText, tolerText, stepText;
    int duration = Day;
    QString durationText;
    QDate date;
    QString styleText;
    bool t1 = false;          // visible and checked
    bool t1Visible = false;
    bool inactiveVisible = false, inactive = false;
    bool shortSell = false;   // visible and checked
    bool prePostVisible = false, prePost = false;
    bool openCloseVisible = false;
    // 0 auto, 1 open, 2 close, 4 close today, as the confirmation's row names them.
    int openClose = 0;
    double last = 0;
    // Signed: above 0 is a long position, below 0 a short one.
    double position = 0;
};

void CAlgoTradeView::on_m_buyBtn_clicked()
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] Buy button clicked"));
    press(1);
}

void CAlgoTradeView::on_m_sellBtn_clicked()
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] Sell button clicked"));
    press(0);
}

// Goes through the same slots as a mouse click, so both ways of pressing share the log line and
// the press gate.
void CAlgoTradeView::doJobSlot(QWidget* widget)
{
    // Enter acts as a click, and a disabled button takes none.
    if (!widget || !widget->isEnabled())
        return;
    if (widget == m_buyBtn)
        on_m_buyBtn_clicked();
    else if (widget == m_sellBtn)
        on_m_sellBtn_clicked();
}

void CAlgoTradeView::onTCheckBoxClicked(bool)
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] TCheckBox clicked"));
    if (CSessionInfo::instance()->hasAuthority(kT1Authority))
        return;
    // Never left on for a user without the right.
    m_T1CheckBox->setChecked(false);
    showError(tr("NO T+1 permission!"));
}

bool CAlgoTradeView::visible(const QWidget* widget) const
{
    // isVisibleTo answers for the widget within this view, so a box counts as visible even while
    // the view itself sits on a hidden page.
    return widget->isVisibleTo(this);
}

int CAlgoTradeView::execBox(QDialog& box)
{
    return TradeBaseWidget::execQuestion(box, font().pixelSize());
}

void CAlgoTradeView::showError(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] refused: %1").arg(text));
    CommonMessageBox box(1, tr("Error"), text, this);
    TradeBaseWidget::execQuestion(box, 0);
}

void CAlgoTradeView::showTip(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] refused: %1").arg(text));
    CommonMessageBox box(1, tr("Tip"), text, this);
    execBox(box);
}

bool CAlgoTradeView::askWarning(const QString& text)
{
    CommonMessageBox box(2, tr("Warning"), text, nullptr);
    // Closing the box without accepting counts as a no, and the press ends there.
    return execBox(box) == QDialog::Accepted;
}

void CAlgoTradeView::notifyTip(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CAlgoTradeView] refused: %1").arg(text));
    // Without a notification interface the refusal is still in the log, though no tip is shown.
    if (m_notification)
        m_notification->notify(14, text, QVariant());
}

bool CAlgoTradeView::isHoliday(const QDate& date) const
{
    UiMarketDataManage* market = CUIDataManage::instance()->getUiMarketDataManage();
    // With no market data manager the answer is false, so the date is not refused as a holiday.
    return market && market->isHoliday(m_tradeData.securityInfo.exchange, date);
}

// Shows the first refusal it meets and stops. The order matters: the exchange is read from
// m_tradeData only after m_tradeDataReady has been tested, and baseRequest later reads the login
// again without testing the result because it was found here.
bool CAlgoTradeView::entryChecks()
{
    CUIConnectServerManage* links = CUIDataManage::instance()->getUIConnectServerManage();
    if (!links || !links->m_duvConnected) {
        notifyTip(tr("Trade server is not  connected"));
        return false;
    }
    if (m_symbol.isEmpty()) {
        showError(tr("The securities code is empty!"));
        return false;
    }
    if (!m_tradeDataReady) {
        showError(tr("Failed to obtain market information, unable to trade!"));
        return false;
    }
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        notifyTip(tr("Failed to obtain user information"));
        return false;
    }
    QString refusal;
    // The verdict is taken from the text: an empty refusal means the user may trade on this
    // exchange.
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, m_tradeData.securityInfo.exchange);
    if (!refusal.isEmpty()) {
        showError(refusal);
        return false;
    }
    return true;
}

void CAlgoTradeView::readInputs(int side, PressInputs& in)
{
    in.code = currentStyle();
    in.side = side;
    in.symbol = m_symbol;
    // The resolved contract goes into the request, while the symbol as it stood is kept to detect
    // a change of symbol during the questions.
    in.resolved = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    in.account = getAccount();
    in.quantity = m_quantityLine->getQuantity();
    in.trigger = m_stopPrice->getPrice();
    in.price = m_limitPrice->getPrice();
    in.profit = m_takeProfit->getPrice();
    in.loss = m_stopLoss->getPrice();
    in.toler = m_tolerPrice->getPrice();
    in.step = m_stepPrice->getPrice();
    in.triggerText = m_stopPrice->getPriceText();
    in.priceText = m_limitPrice->getPriceText();
    in.profitText = m_takeProfit->getPriceText();
    in.lossText = m_stopLoss->getPriceText();
    in.tolerText = m_tolerPrice->getPriceText();
    in.stepText = m_stepPrice->getPriceText();
    in.duration = m_duraCombo->getDuration();
    in.durationText = m_duraCombo->comboBox()->currentText();
    in.date = m_dateEdit->getDate();
    in.styleText = m_styleCombo->currentText();
    in.t1Visible = visible(m_T1CheckBox);
    in.t1 = in.t1Visible && m_T1CheckBox->isChecked();
    in.inactiveVisible = visible(m_prepareCheckBox);
    in.inactive = in.inactiveVisible && m_prepareCheckBox->isChecked();
    in.shortSell = visible(m_shortSellCheckBox) && m_shortSellCheckBox->isChecked();
    in.prePostVisible = visible(m_prePostCheckBox);
    // Unlike the boxes above, this one is read without regard to its visibility; lastRows tests
    // prePostVisible before using it.
    in.prePost = m_prePostCheckBox->isChecked();
    in.openCloseVisible = visible(m_openClose);
    in.openClose = m_openClose->getOpenCloseType();
    in.last = m_lastPrice;
    in.position = m_position;
}

void CAlgoTradeView::press(int side)
{
    // The named object lives until the method returns, so it spans the boxes opened below. If the
    // gate gives a false one, this press does nothing.
    const OrderPressGate::Press press = m_press.press(side == 1 ? "Buy" : "Sell");
    if (!press)
        return;
    // The T+1 box of plain orders follows the day session at the press.
    if (currentStyle() <= AO)
        updateT1Box();
    if (!entryChecks())
        return;
    PressInputs in;
    readInputs(side, in);
    QList<STAddOrderRequest> requests;
    OrderConfirmInfo info;
    // The condition groups LO and AO together, as || binds tighter than ?:. Both builders show
    // their own refusal before returning false, so the press just ends.
    const bool built = in.code == LO || in.code == AO ? buildLimitOrder(in, requests, info)
                                                      : buildAlgoOrder(in, requests, info);
    if (!built)
        return;

    // The questions, after every check.
    QString text;
    // The deviation question is asked for day limit orders alone, and compares the price and last
    // price copied at the press, not the current ones.
    if (in.code == LO && in.duration == Day &&
        checkPriceDeviation(in.resolved.toUtf8(), in.price, in.last, m_tradeData.securityInfo, text) &&
        !askWarning(text))
        return;
    // Cleared so that text left by the deviation check cannot turn up in the quantity question.
    text.clear();
    if (checkQuantityWarning(in.resolved.toUtf8(), in.quantity, text) && !askWarning(text))
        return;
    // The confirmation is asked through this interface, so without it the order would go out
    // unconfirmed.
    if (!m_notification) {
        LOG_ERROR("ui", QStringLiteral("[CAlgoTradeView] no notification interface: nothing sent"));
        return;
    }
    if (!m_notification->notify(1, in.styleText, QVariant::fromValue(info)))
        return;
    // The event loop runs while a box is open, so the view may have moved to another symbol or
    // account. The values copied at the press are compared with the current ones, and a difference
    // stops the order.
    if (!PositionOperate::sameTargetAfterQuestion("CAlgoTradeView", "confirmation", in.symbol, in.account, m_symbol,
                                                  getAccount(), m_notification))
        return;
    // The view does not send by itself: it hands the list to its owner, for which
    // sendOrderRequests does the sending.
    emit addOrderSignal(QVariant::fromValue(requests));
}

// Fills what all styles share and leaves price, instructions and algocommand to the builders.
// entryChecks must have passed first, as the login is not tested here.
STAddOrderRequest CAlgoTradeView::baseRequest(const PressInputs& in) const
{
    STLoginInfo login;
    CSessionInfo::instance()->getLoginInfo(login);
    STAddOrderRequest r;
    r.account = in.account;
    r.clientId = login.clientId;
    r.symbol = in.resolved;
    // Turns the side into the request's numbering: Long, side 1, gives 0, and Short, side 0, gives
    // 1.
    r.orderType = 1 - in.side;
    r.quantity = in.quantity;
    r.exchange = m_tradeData.securityInfo.exchange;
    r.runner = login.clientId;
    return r;
}

void CAlgoTradeView::baseRows(const PressInputs& in, OrderConfirmInfo& info) const
{
    info.account = in.account;
    info.symbol = in.resolved;
    info.orderType = in.styleText;
    info.direction = in.side == 1 ? tr("Long") : tr("Short");
    info.quantity = formatDouble(in.quantity);
    info.period = in.durationText;
    // The row is filled when the user could see the box, so a style without it shows neither Yes
    // nor No.
    if (in.t1Visible)
        info.tPlusOne = in.t1 ? tr("Yes") : tr("No");
    if (in.duration == GTD)
        info.endDate = formatDate(in.date);
}

// Adds the short-sell and pre/post parts to both kinds of order. It uses |= on instruction2
// because the T+1, SLO or SMO bit may already be set there.
void CAlgoTradeView::lastRows(const PressInputs& in, STAddOrderRequest& r, OrderConfirmInfo& info) const
{
    if (in.shortSell) {
        // The short-sell code depends on the side: 3 when buying, 1 when selling.
        r.shortSell = in.side == 1 ? 3 : 1;
        info.shortSell = in.side == 1 ? tr("Long Sell") : tr("Short Sell");
    }
    // The box works in reverse: checked leaves the bit off and shows "No", unchecked sets the bit
    // that allows trading outside regular hours and shows "Yes". With the box hidden neither the
    // bit nor the row is set.
    if (in.prePostVisible) {
        if (!in.prePost)
            r.instruction2 |= kPrePostBit;
        info.prePost = in.prePost ? tr("No") : tr("Yes");
    }
}

// Both ends count as valid: today and the maturity date itself pass. byType picks how a product
// without an end is recognised, by prod_type 1 for algorithmic orders or by the SEHK and US tests
// for limit orders; for those, or with no valid maturity date, there is no upper end.
bool CAlgoTradeView::checkValidity(const PressInputs& in, bool byType)
{
    const market_quote::SecurityInfo& s = m_tradeData.securityInfo;
    const QDate today = hkToday();
    const bool openEnded = byType ? s.prod_type == 1
                                  : isSEHKSecurity(s.exchange, s.prod_type) || isUSSecurity(s.exchange, s.prod_type);
    bool ok = in.date.isValid() && in.date >= today;
    if (ok && !openEnded && s.maturity_date.isValid())
        ok = in.date <= s.maturity_date;
    if (!ok)
        showError(tr("Term of validity error!"));
    return ok;
}

// Builds the single request of LO and AO. An AO order carries no price and no duration bits; it is
// marked by the after-hours bit in instruction.
bool CAlgoTradeView::buildLimitOrder(const PressInputs& in, QList<STAddOrderRequest>& out, OrderConfirmInfo& info)
{
    if (in.quantity <= 0) {
        showError(tr("The quantity is empty!"));
        return false;
    }
    // Reads the line itself rather than the copy, which is sound because no box has been opened
    // since the copy was taken.
    if (!m_quantityLine->isMultipleOfStep()) {
        showError(tr("The number must be an integral multiple of the number of shares per hand!"));
        return false;
    }
    // AO skips this test. For LO the text must be a valid price and the value above 0.
    if (in.code == LO && !(m_limitPrice->checkPrice() && in.price > kEps)) {
        showError(tr("Price invalid!"));
        return false;
    }
    STAddOrderRequest r = baseRequest(in);
    baseRows(in, info);
    if (in.code == AO) {
        r.instruction |= kAfterHoursBit;
    } else {
        // A day order sets no bit. A GTD order is sent as GTC plus an expiry date, so an inactive
        // GTD order ends up with 0x100000 | 0x20 = 0x100020.
        switch (in.duration) {
        case FAK: r.instruction |= 0x80; break;
        case FOK: r.instruction |= 0x100; break;
        case GTC: r.instruction |= kGtcBit; break;
        case GTD:
            r.instruction |= kGtcBit;
            if (isHoliday(in.date)) {
                showError(tr("Vaild date is holiday!"));
                return false;
            }
            if (!checkValidity(in, false))
                return false;
            r.expirydate = formatDate(in.date);
            break;
        default: break;
        }
        r.price = in.price;
        info.price = in.priceText;
        if (in.inactive)
            r.instruction |= kInactiveBit;
    }
    // An LO order on a holiday has already returned from the switch, so this catches an AO order
    // with a GTD date.
    if (in.duration == GTD && isHoliday(in.date)) {
        showError(tr("Vaild date is holiday!"));
        return false;
    }
    if (in.t1)
        r.instruction2 |= kAfterHoursBit;
    // Read back from the request, so the confirmation shows what is sent: an AO order with the box
    // checked still shows "No".
    if (in.inactiveVisible)
        info.inactive = r.instruction & kInactiveBit ? tr("Yes") : tr("No");
    lastRows(in, r, info);
    out = {r};
    return true;
}

bool CAlgoTradeView::checkStyle(const PressInputs& in)
{
    // A line passes when its text is a price of the security's grid above 0:
    // no trigger, stop, profit, loss or limit of 0 goes out.
    auto valid = [](SymbolPriceLineView* line, double value) { return line->checkPrice() && value > kEps; };
    // With needed set the tolerance must be above 0. Without it 0 passes as "none", and any other
    // value must still be a valid price.
    auto tolerOk = [&](bool needed) {
        if (needed && in.toler <= kEps) {
            showError(tr("TolerPrice must be greater than 0!"));
            return false;
        }
        if (std::fabs(in.toler) > kEps && !m_tolerPrice->checkPrice()) {
            showError(tr("Toler price invalid!"));
            return false;
        }
        return true;
    };
    auto fail = [this](const QString& text) {
        showError(text);
        return false;
    };
    // Waives the comparisons with the last price for the trigger, TSO and OCO styles; their lines
    // must still hold valid prices.
    const bool skip = isSkipCheckICE(m_tradeData.securityInfo);
    const bool isLong = in.position > kEps;
    const bool isShort = in.position < -kEps;
    switch (in.code) {
    case MO: return true;
    case TriggerByRaise:
    case TriggerByFall:
        if (!valid(m_stopPrice, in.trigger))
            return fail(tr("Trigger price invalid!"));
        if (!tolerOk(true))
            return false;
        if (skip)
            return true;
        // The comparison is strict. With a last price of 100, a rise trigger of 100 is refused and
        // 101 passes; a fall trigger has to be below 100.
        if (in.code == TriggerByRaise && !(in.trigger > in.last))
            return fail(tr("Rise triggered, trigger price must be higher than current price!"));
        if (in.code == TriggerByFall && !(in.trigger < in.last))
            return fail(tr("Fall triggered, trigger price must be lower than current price!"));
        return true;
    case SLO:
        if (!valid(m_stopPrice, in.trigger))
            return fail(tr("Trigger price invalid!"));
        if (!valid(m_limitPrice, in.price))
            return fail(tr("Price invalid!"));
        // The trigger is held against the last price when the order works against the position: a
        // long being sold or a short being bought. With a long position and a last price of 100, a
        // sell trigger of 99 passes and 100 is refused; with no position either side passes.
        if (isLong && in.side == 0 && !(in.trigger < in.last))
            return fail(tr("The trigger price must be lower than the current price!"));
        if (isShort && in.side == 1 && !(in.trigger > in.last))
            return fail(tr("The trigger price must be higher than the current price!"));
        return true;
    case TSO:
        if (!valid(m_stopPrice, in.trigger))
            return fail(tr("Trigger price invalid!"));
        if (!tolerOk(true))
            return false;
        if (!m_stepPrice->checkPrice())
            return fail(tr("Step price invalid!"));
        if (in.step < kEps)
            return fail(tr("Step price must be higher than 0!"));
        if (skip)
            return true;
        // A TSO order has to reduce a position. A long must be sold with the trigger below the
        // last price, a short bought with it above; anything else falls through to the position
        // error.
        if (isLong && in.side == 0)
            return in.trigger < in.last ? true : fail(tr("The trigger price must be lower than the current price!"));
        if (isShort && in.side == 1)
            return in.trigger > in.last ? true : fail(tr("The trigger price must be higher than the current price!"));
        return fail(tr("position is 0 or direction error!"));
    case BBO:
        if (!valid(m_limitPrice, in.price))
            return fail(tr("Price invalid!"));
        if (!valid(m_stopLoss, in.loss))
            return fail(tr("Loss price invalid!"));
        if (!valid(m_takeProfit, in.profit))
            return fail(tr("Profit price invalid!"));
        if (!tolerOk(false))
            return false;
        // The legs are compared with the order's own limit price, not the last price. Long at 100
        // needs a profit above and a loss below, such as 110 and 90; Short needs them the other
        // way round.
        if (in.side == 1) {
            if (!(in.profit > in.price))
                return fail(tr("Profit price must be higher than open price!"));
            if (!(in.loss < in.price))
                return fail(tr("Loss price must be lower than open price!"));
        } else {
            if (!(in.profit < in.price))
                return fail(tr("Profit price must be lower than open price!"));
            if (!(in.loss > in.price))
                return fail(tr("Loss price must be higher than open price!"));
        }
        return true;
    case OCO:
        if (!valid(m_stopLoss, in.loss))
            return fail(tr("Loss price invalid!"));
        if (!valid(m_takeProfit, in.profit))
            return fail(tr("Profit price invalid!"));
        if (skip)
            return true;
        // Here the side is that of the closing order, so the directions are the reverse of BBO.
        // With a last price of 100, buying takes its profit at 95 and its loss at 105, and selling
        // takes 105 and 95.
        if (in.side == 1) {
            if (!(in.profit < in.last))
                return fail(tr("The Profit price must be lower than the current price"));
            if (!(in.loss > in.last))
                return fail(tr("The Loss price must be higher than the current price"));
        } else {
            if (!(in.profit > in.last))
                return fail(tr("The Profit price must be higher than the current price"));
            if (!(in.loss < in.last))
                return fail(tr("The Loss price must be lower than the current price"));
        }
        return true;
    case SMO: {
        auto tip = [this](const QString& text) {
            showTip(text);
            return false;
        };
        if (!valid(m_stopPrice, in.trigger))
            return tip(tr("Trigger price invalid!"));
        // An SMO order needs a position and must go against it, so a long can only be sold and a
        // short only bought. Its refusals are shown as tips instead of errors.
        if (in.position > 0) {
            if (in.side == 1)
                return tip(tr("The current position is long and cannot be bought!"));
            // The margin keeps rounding noise from passing as a difference: 99.5 against a last
            // price of 100 gives -0.5 and passes, while an equal price gives 0 and is refused.
            if (!(in.trigger - in.last < -1e-8))
                return tip(tr("The trigger price must be lower than the current price!"));
            return true;
        }
        if (in.position < 0) {
            if (in.side == 0)
                return tip(tr("The current position is short and cannot be sold!"));
            if (!(in.trigger - in.last > 1e-8))
                return tip(tr("The trigger price must be higher than the current price!"));
            return true;
        }
        return tip(tr("No position, no trading!"));
    }
    default: return fail(tr("No trade type!"));
    }
}

// Builds the request of an algorithmic style, or two for BBO. The style's own values go into a
// JSON text in algocommand, the rest into the plain fields, and info gets the same lines as text.
// Nothing is written to out until all checks have passed.
bool CAlgoTradeView::buildAlgoOrder(const PressInputs& in, QList<STAddOrderRequest>& out, OrderConfirmInfo& info)
{
    if (in.quantity <= 0) {
        showError(tr("The quantity is empty!"));
        return false;
    }
    STAddOrderRequest a = baseRequest(in);
    a.instruction1 = kAlgoBit;
    if (in.t1)
        a.instruction2 = kAfterHoursBit;
    baseRows(in, info);
    if (in.duration == GTD && isHoliday(in.date)) {
        showError(tr("Vaild date is holiday!"));
        return false;
    }
    // Has to come before the switch, which copies the prices into the JSON without testing them
    // again.
    if (!checkStyle(in))
        return false;

    QJsonObject json;
    STAddOrderRequest b;
    switch (in.code) {
    case MO:
        a.instruction = 1;
        json.insert(QStringLiteral("Type"), QStringLiteral("MO"));
        break;
    case TriggerByRaise:
    case TriggerByFall:
        // Both trigger styles go out with Type "SO"; Mode tells them apart, 0 for a rise and 1 for
        // a fall.
        json.insert(QStringLiteral("Mode"), in.code == TriggerByRaise ? 0 : 1);
        json.insert(QStringLiteral("StopPrice"), in.trigger);
        json.insert(QStringLiteral("Toler"), in.toler);
        json.insert(QStringLiteral("Type"), QStringLiteral("SO"));
        info.triggerPrice = in.triggerText;
        info.tolerance = in.tolerText;
        break;
    case SLO:
        json.insert(QStringLiteral("StopPrice"), in.trigger);
        json.insert(QStringLiteral("Type"), QStringLiteral("SLO"));
        // The limit price travels in the request itself and the trigger in the JSON alone.
        a.price = in.price;
        a.instruction2 |= kSloBit;
        info.triggerPrice = in.triggerText;
        info.price = in.priceText;
        break;
    case TSO:
        json.insert(QStringLiteral("PriceStep"), in.step);
        json.insert(QStringLiteral("StopPrice"), in.trigger);
        json.insert(QStringLiteral("Toler"), in.toler);
        json.insert(QStringLiteral("Type"), QStringLiteral("TSO"));
        info.triggerPrice = in.triggerText;
        info.step = in.stepText;
        info.tolerance = in.tolerText;
        break;
    case BBO: {
        // Copied before the price and the command are set, so the attached order shares account,
        // contract, quantity and T+1 with the opening one and then gets its own side, price and
        // command.
        b = a;
        // Braced, hyphens removed: "{" + 32 hexadecimal digits + "}".
        const QString group = QUuid::createUuid().toString(QUuid::WithBraces).remove(QLatin1Char('-'));
        a.price = in.price;
        // The same group text in both commands ties the two requests together; Trigger is 1 in the
        // opening order and 0 in the attached one.
        json.insert(QStringLiteral("Group"), group);
        json.insert(QStringLiteral("Trigger"), 1);
        json.insert(QStringLiteral("Type"), QStringLiteral("BBO"));
        QJsonObject attached;
        attached.insert(QStringLiteral("Group"), group);
        attached.insert(QStringLiteral("StopGain"), in.profit);
        attached.insert(QStringLiteral("StopLoss"), in.loss);
        attached.insert(QStringLiteral("Toler"), in.toler);
        attached.insert(QStringLiteral("Trigger"), 0);
        attached.insert(QStringLiteral("Type"), QStringLiteral("BBO"));
        // The opposite side of the opening order: Long opens with orderType 1 - 1 = 0 and its
        // attached order gets 1.
        b.orderType = in.side;
        b.algocommand = compact(attached);
        b.price = in.profit;
        info.profit = in.profitText;
        info.loss = in.lossText;
        info.tolerance = in.tolerText;
        info.price = in.priceText;
        break;
    }
    case OCO:
        // The profit price serves as the request's price, while the loss price travels in the
        // JSON.
        a.price = in.profit;
        json.insert(QStringLiteral("StopGain"), in.profit);
        json.insert(QStringLiteral("StopLoss"), in.loss);
        json.insert(QStringLiteral("Toler"), in.toler);
        json.insert(QStringLiteral("Type"), QStringLiteral("OCO"));
        info.profit = in.profitText;
        info.loss = in.lossText;
        info.tolerance = in.tolerText;
        if (m_posClose)
            a.instruction1 |= kPosCloseBit;
        break;
    case SMO:
        a.instruction2 |= kSmoBit;
        json.insert(QStringLiteral("StopPrice"), in.trigger);
        json.insert(QStringLiteral("Type"), QStringLiteral("SMO"));
        // An SMO order has no limit price, so the confirmation's price row shows the trigger.
        info.price = in.triggerText;
        break;
    default: return false;  // refused by checkStyle
    }
    a.algocommand = compact(json);

    const market_quote::SecurityInfo& s = m_tradeData.securityInfo;
    if (isSEHKSecurity(s.exchange, s.prod_type))
        a.instruction |= kSehkBit;
    if (in.code != BBO && in.code != MO) {
        if (in.duration == GTC) {
            a.instruction |= kGtcBit;
        } else if (in.duration == GTD) {
            a.instruction |= kGtcBit;
            // A GTD order is again GTC plus a date, here checked by the prod_type rule. An SEHK
            // order with a date carries 0x400 | 0x100000 = 0x100400.
            if (!checkValidity(in, true))
                return false;
            a.expirydate = formatDate(in.date);
        }
    }
    if ((isHKFEFutures(s.exchange, s.prod_type) || isHKFEOption(s.exchange, s.prod_type)) && in.t1) {
        a.instruction2 |= kAfterHoursBit;
        b.instruction2 = a.instruction2;
    }
    // The open/close choice enters the request for CN futures alone, whereas the confirmation row
    // below follows the visibility of the box.
    if (isCNFutures(s.exchange, s.prod_type))
        a.openClose |= in.openClose;
    if (in.openCloseVisible) {
        switch (in.openClose) {
        case 0: info.openClose = tr("Auto"); break;
        case 1: info.openClose = tr("Open position"); break;
        case 2: info.openClose = tr("Close position"); break;
        case 4: info.openClose = tr("Close today position"); break;
        default: break;
        }
    }
    lastRows(in, a, info);
    // The opening order must stay first: sendOrderRequests sends in list order and reports the
    // first request as the one that stands when a later one fails.
    out = {a};
    if (in.code == BBO)
        out.append(b);
    return true;
}

// Accepts a list or a single request, so owners can pass on either form. Anything else gives an
// empty list, which sendOrderRequests answers with false.
QList<STAddOrderRequest> CAlgoTradeView::requestsOf(const QVariant& requests)
{
    if (requests.canConvert<QList<STAddOrderRequest>>())
        return requests.value<QList<STAddOrderRequest>>();
    if (requests.canConvert<STAddOrderRequest>())
        return {requests.value<STAddOrderRequest>()};
    return {};
}

// Returns true when every request has passed checkOrderRequest. False can also mean that an
// earlier request of the list has gone out; the user is then told by a box if there is an owner
// for it.
bool CAlgoTradeView::sendOrderRequests(const QVariant& requests, TradeBaseWidget* boxOwner)
{
    QList<STAddOrderRequest> list = requestsOf(requests);
    if (list.isEmpty())
        return false;
    COrderMsgAnalysisManage* gate = COrderMsgAnalysisManage::instance();
    // Several requests are one order: each passes the gate's checks before
    // the first goes out.
    if (list.size() > 1) {
        // A single request skips this pass and is checked once, in the loop below.
        for (const STAddOrderRequest& r : list) {
            if (!gate->verifyOrderRequest(QVariant::fromValue(r)))
                return false;
        }
    }
    // The gateway may still refuse a later request after booking the first,
    // and names it by its request id only: the order bridge keeps the
    // requests by id and calls back here with the one that stands.
    CUIOrderDataManage* bridge = list.size() > 1 ? gate->orderDataManage() : nullptr;
    if (bridge) {
        // Registered before the first send, so a refusal that comes back quickly already finds the
        // requests. The callback can run long after this method returns, and the QPointer turns
        // null if the owner has been destroyed by then.
        bridge->watchOrderRequests(list, [owner = QPointer<TradeBaseWidget>(boxOwner)](const OrderPartRefusal& r) {
            TradeBaseWidget::showRefusedPartBox(owner, r);
        });
    }
    for (int i = 0; i < list.size(); ++i) {
        if (gate->checkOrderRequest(QVariant::fromValue(list.at(i))))
            continue;
        // The watch ends here because this failure is reported directly below, and the remaining
        // requests will not be sent.
        if (bridge)
            bridge->forgetOrderRequests(list);
        // At index 0 nothing has gone out, so false alone is enough. From index 1 on the first
        // order stands without its partner, and the box names it together with the symbol that
        // failed.
        if (i > 0 && boxOwner)
            boxOwner->showPartialSendBox(list.at(0), list.at(i).symbol);
        return false;
    }
    return true;
}
