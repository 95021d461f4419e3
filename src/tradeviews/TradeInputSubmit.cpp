// Long and Short of the order input panel: the checks with their messages,
// the add request by exchange class and order type, the warnings and the
// confirmation, then the hand-over to the view.
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include "AccountLineView.h"
#include "CheckBox.h"
#include "CommonComboBox.h"
#include "CommonDateEdit.h"
#include "CommonMessageBox.h"
#include "ExchangeRules.h"
#include "LogThread.h"
#include "OrderConversion.h"
#include "OrderNoticeRecords.h"
#include "OrderSelectors.h"
#include "PositionOperate.h"
#include "PriceLines.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "SymbolInputs.h"
#include "TradeInputView2.h"
#include "UIConnectServerManage.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotification.h"
#include "ValueFormat.h"
#include "WidgetHelpers.h"

using namespace orderrules;

namespace {

// Goes into instruction2 when the Pre/Post box is shown but unticked; a ticked box adds nothing.
// kAfterHoursBit shares that field, so both are joined with OR and neither may overwrite the
// other.
constexpr uint32_t kNoPrePostBit = 0x100000;

void uiLog(const QString& text)
{
    LOG_INFO("ui", QStringLiteral("[CTradeInputView2] ") + text);
}

} // namespace

void CTradeInputView2::on_m_pushbuttonBuy_clicked()
{
    uiLog(QStringLiteral("Buy button clicked"));
    placeOrder(true);
}

void CTradeInputView2::on_m_pushbuttonSell_clicked()
{
    uiLog(QStringLiteral("Sell button clicked"));
    placeOrder(false);
}

void CTradeInputView2::showError(const QString& text)
{
    CommonMessageBox box(1, tr("Error"), text, this);
    box.exec();
}

// Only Accepted counts as yes. The panel can change while the question is open, so each caller
// goes on to pressStillCurrent before it uses the values read at the press.
bool CTradeInputView2::askWarning(const QString& text)
{
    CommonMessageBox box(0, tr("Warning"), text);
    return execQuestion(box, font().pixelSize()) == QDialog::Accepted;
}

void CTradeInputView2::tip(const QString& text)
{
    if (m_notify)
        m_notify->notify(14, text, QVariant());
}

// Compares the symbol and account stored by placeOrder with what the two lines hold now, so it has
// a meaning only after that snapshot. A false result must end the press without an order; step
// names the question just answered.
bool CTradeInputView2::pressStillCurrent(const char* step) const
{
    return PositionOperate::sameTargetAfterQuestion("CTradeInputView2", step, m_pressSymbol, m_pressAccount,
                                                    m_widgetSymbol->getSymbol(), m_widgetAccount->getAccount(),
                                                    m_notify);
}

// Works as a chain of refusals: session and market data first, then a snapshot of symbol and
// account, the input checks, the request, and last the questions. Each failed step returns at
// once, so addOrderSignal is reached only when all have passed. The questions come after the
// request is filled, because edits made while one is open must not leak into the order.
void CTradeInputView2::placeOrder(bool isBuy)
{
    const OrderPressGate::Press press = m_press.press(isBuy ? "Buy" : "Sell");
    if (!press)
        return;

    CUIConnectServerManage* connection = CUIDataManage::instance()->getUIConnectServerManage();
    if (!connection || !connection->m_duvConnected) {
        tip(tr("Trade server is not  connected"));
        return;
    }
    if (m_symbol.isEmpty()) {
        showError(tr("The securities code is empty!"));
        return;
    }
    // symbolChangeSlot clears this flag but leaves m_tradeData as it was, so until setTradeData
    // runs the record still describes the former symbol and must not price or route an order.
    if (!m_tradeDataReady) {
        showError(tr("Failed to obtain market information, unable to trade!"));
        return;
    }
    STLoginInfo login;
    if (!CSessionInfo::instance()->getLoginInfo(login)) {
        tip(tr("Failed to obtain user information"));
        return;
    }
    const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
    QString refusal;
    hasTradeRightForExchange(*CSessionInfo::instance(), refusal, security.exchange);
    if (!refusal.isEmpty()) {
        showError(refusal);
        return;
    }
    // The T+1 rule follows the clock of the press, not of the last change.
    updateT1CheckBox();

    // Everything the request carries is read here, before any question.
    m_pressSymbol = m_widgetSymbol->getSymbol();
    m_pressAccount = m_widgetAccount->getAccount();
    // The request carries the contract getMainContract gives, while m_pressSymbol holds the symbol
    // line's own value. pressStillCurrent compares that line again, so it needs the latter.
    const QString symbol = SecurityBaseInfoManage::instance()->getMainContract(m_symbol);
    const int style = currentStyle();

    if (style == OddLot) {
        if (!m_widgetQuantity->isOddLot()) {
            showError(tr("The number of broken stock order must be less than number of shares each hand"));
            return;
        }
    } else {
        if (m_widgetQuantity->getQuantity() <= 0) {
            showError(tr("The quantity is empty!"));
            return;
        }
        if (!m_widgetQuantity->isMultipleOfStep()) {
            showError(tr("The number must be an integral multiple of the number of shares per hand!"));
            return;
        }
    }

    STAddOrderRequest request;
    // orderType holds the side, 0 for Long and 1 for Short. The type chosen in the combo reaches
    // the request through the price, the instruction bits and, for triggers, algocommand.
    request.orderType = isBuy ? 0 : 1;
    request.quantity = m_widgetQuantity->getQuantity();
    request.symbol = symbol;
    request.account = m_pressAccount;
    request.exchange = security.exchange;
    request.runner = login.clientId;
    request.clientId = login.clientId;

    // These types need a limit price. Writing the test as not greater than kZero also refuses NaN,
    // for which a greater-than test is false. AO has no price, and the trigger types are checked
    // in conditionOrderCheck.
    if (style == LO || style == ELO || style == OddLot || style == ALO) {
        if (!m_widgetPrice->checkPrice() || !(m_widgetPrice->getPrice() > kZero)) {
            showError(tr("Price invalid!"));
            return;
        }
    }
    if (!fillOrderRequest(request, isBuy))
        return;
    // A type the class has no row for (a list kept from the previous
    // symbol) would otherwise go out at price 0.
    if (style != AO && style != TriggerByRaise && style != TriggerByFall && !(request.price > kZero)) {
        // An example is a US symbol whose combo still lists ELO: the price passed the check above,
        // but the USSecurity case copies it for LO alone.
        LOG_WARN("ui", QStringLiteral("[CTradeInputView2] type %1 of %2 has no price after filling, refused")
                           .arg(style)
                           .arg(symbol));
        showError(tr("Price invalid!"));
        return;
    }

    OrderConfirmInfo info;
    fillConfirmInfo(request, isBuy, info);
    const QString typeText = m_styleCombo->currentText();
    const bool deviationAsked = style == LO && m_duraWidget->getDuration() == Day;

    QString text;
    // The comparison uses m_tradeData.lastPrice, which setCurrentPrice keeps moving, so a limit
    // typed long ago is measured against the latest price received. Only LO orders for the day are
    // asked.
    if (deviationAsked &&
        checkPriceDeviation(symbol.toUtf8(), request.price, m_tradeData.lastPrice, security, text)) {
        if (!askWarning(text) || !pressStillCurrent("price warning"))
            return;
    }
    text.clear();
    if (checkQuantityWarning(symbol.toUtf8(), request.quantity, text)) {
        if (!askWarning(text) || !pressStillCurrent("quantity warning"))
            return;
    }
    // Only the GTD case of checkValidity fills expirydate, so other durations pass by. The text is
    // parsed as an ISO date, yyyy-MM-dd; formatDate has to keep to that form or the date comes out
    // invalid.
    if (!request.expirydate.isEmpty()) {
        UiMarketDataManage* market = CUIDataManage::instance()->getUiMarketDataManage();
        if (market && market->isHoliday(security.exchange, QDate::fromString(request.expirydate, Qt::ISODate))) {
            showError(tr("Vaild date is holiday!"));
            return;
        }
    }
    const bool confirmed = m_notify && m_notify->notify(1, typeText, QVariant::fromValue(info));
    // Cleared whether or not the user confirmed, so the mark has to be ticked again for the next
    // order. This request is unaffected, as its shortSell was filled earlier. A declined warning
    // returns before this line and keeps the tick.
    m_shortSell->setChecked(false);
    if (!confirmed || !pressStillCurrent("confirmation"))
        return;
    emit addOrderSignal(QVariant::fromValue(request));
}

// Fills the fields that depend on exchange class and type, and returns false once a check has
// refused and shown its message. A type without a case for its class returns true with the price
// untouched; the price test in placeOrder catches that.
bool CTradeInputView2::fillOrderRequest(STAddOrderRequest& request, bool isBuy)
{
    const int style = currentStyle();
    const bool trigger = style == TriggerByRaise || style == TriggerByFall;
    // Shared by the futures classes. The price stays unset, since stop price and tolerance travel
    // in the JSON. The argument tells whether the chosen duration is sent: CNFutures passes false,
    // so its triggers carry no duration bits or expiry date.
    auto triggerOrder = [&](bool validity) {
        if (!conditionOrderCheck(style))
            return false;
        const QString json = triggerJson(style);
        request.instruction1 = kAlgoBit;
        if (validity && !checkValidity(request))
            return false;
        applyT1Flag(request);
        request.algocommand = json;
        return true;
    };
    switch (classOf(m_tradeData.securityInfo)) {
    case SEHK:
        switch (style) {
        case LO:
            request.price = m_widgetPrice->getPrice();
            applyShortSellFlag(request, isBuy);
            applyInactiveFlag(request);
            break;
        case ELO:
            request.price = m_widgetPrice->getPrice();
            request.instruction |= kEnhancedBit;
            if (!checkValidity(request))
                return false;
            applyInactiveFlag(request);
            break;
        case AO:
            request.instruction |= kAuctionBit;
            applyShortSellFlag(request, isBuy);
            break;
        case ALO:
            request.price = m_widgetPrice->getPrice();
            request.instruction |= kAuctionBit;
            applyShortSellFlag(request, isBuy);
            break;
        case OddLot:
            request.price = m_widgetPrice->getPrice();
            request.instruction |= kOddLotBits;
            break;
        default:
            break;
        }
        return true;
    case USSecurity:
        applyShortSellFlag(request, isBuy);
        // isVisibleTo asks whether the box is shown inside the panel, so the answer stays right
        // when the panel itself is hidden, where isVisible would say no.
        if (m_prePostCheckBox->isVisibleTo(this) && !m_prePostCheckBox->isChecked())
            request.instruction2 |= kNoPrePostBit;
        if (style == LO) {
            request.price = m_widgetPrice->getPrice();
            if (!checkValidity(request))
                return false;
            applyInactiveFlag(request);
        }
        return true;
    case HKFE:
        if (style == LO) {
            request.price = m_widgetPrice->getPrice();
            if (!checkValidity(request))
                return false;
            applyT1Flag(request);
            applyInactiveFlag(request);
        } else if (style == AO) {
            request.instruction |= kAuctionBit;
            applyT1Flag(request);
        } else if (trigger) {
            return triggerOrder(true);
        }
        return true;
    case CNFutures:
        if (style == LO) {
            request.price = m_widgetPrice->getPrice();
            if (!checkValidity(request))
                return false;
            applyInactiveFlag(request);
            request.openClose = m_openClose->getOpenCloseType();
        } else if (trigger) {
            return triggerOrder(false);
        }
        return true;
    case SGXFutures:
    case USFutures:
    case ICEFutures:
        if (style == LO) {
            request.price = m_widgetPrice->getPrice();
            if (!checkValidity(request))
                return false;
            applyInactiveFlag(request);
        } else if (trigger) {
            return triggerOrder(true);
        }
        return true;
    case Other:
        // The one row of the class is LO: its price must not be left out.
        if (style == LO)
            request.price = m_widgetPrice->getPrice();
        return true;
    }
    return true;
}

bool CTradeInputView2::conditionOrderCheck(int style)
{
    if (!m_widgetStopPrice->checkPrice() || !(m_widgetStopPrice->getPrice() > kZero)) {
        showError(tr("Trigger price invalid!"));
        return false;
    }
    // The gate refuses a stop order whose tolerance is not above 0: say so
    // before any question rather than after the confirmation.
    if (!(m_widgetTolerPrice->getPrice() > kZero)) {
        showError(tr("TolerPrice must be greater than 0!"));
        return false;
    }
    if (!m_widgetTolerPrice->checkPrice()) {
        showError(tr("Toler price invalid!"));
        return false;
    }
    if (isSkipCheckICE(m_tradeData.securityInfo))
        return true;
    const double trigger = m_widgetStopPrice->getPrice();
    const double current = m_tradeData.lastPrice;
    // Equality is refused in both directions, as the condition would already be met: at a current
    // price of 100, a raise trigger of 100 fails and 100.5 passes, while a fall trigger of 99.5
    // passes.
    if (style == TriggerByRaise && !(trigger > current)) {
        showError(tr("Rise triggered, trigger price must be higher than current price!"));
        LOG_DEBUG("ui", QStringLiteral("[CTradeInputView2] Rise triggered, trigger price %1 must be higher than "
                                       "current price %2")
                            .arg(trigger)
                            .arg(current));
        return false;
    }
    if (style == TriggerByFall && !(trigger < current)) {
        showError(tr("Fall triggered, trigger price must be lower than current price!"));
        LOG_DEBUG("ui", QStringLiteral("[CTradeInputView2] Fall triggered, trigger price %1 must be lower than "
                                       "current price %2")
                            .arg(trigger)
                            .arg(current));
        return false;
    }
    return true;
}

// A raise trigger at 101.5 with tolerance 0.5 gives
// {"Mode":0,"StopPrice":101.5,"Toler":0.5,"Type":"SO"}; a fall trigger has Mode 1.
QString CTradeInputView2::triggerJson(int style) const
{
    QJsonObject json;
    json.insert(QStringLiteral("Type"), QStringLiteral("SO"));
    json.insert(QStringLiteral("Mode"), style == TriggerByRaise ? 0 : 1);
    json.insert(QStringLiteral("StopPrice"), m_widgetStopPrice->getPrice());
    json.insert(QStringLiteral("Toler"), m_widgetTolerPrice->getPrice());
    // QJsonObject keeps its keys sorted, so the text lists them alphabetically.
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

bool CTradeInputView2::checkValidity(STAddOrderRequest& request)
{
    switch (m_duraWidget->getDuration()) {
    case GTC:
        request.instruction |= kGoodTillBit;
        return true;
    case FAK:
        request.instruction |= kFakBit;
        return true;
    case FOK:
        request.instruction |= kFokBit;
        return true;
    // GTC and GTD set the same bit; the expiry date filled below is what makes it GTD.
    case GTD: {
        request.instruction |= kGoodTillBit;
        const market_quote::SecurityInfo& security = m_tradeData.securityInfo;
        const QDate date = m_dateWidget->getDate();
        UiMarketDataManage* market = CUIDataManage::instance()->getUiMarketDataManage();
        if (market && market->isHoliday(security.exchange, date)) {
            showError(tr("Vaild date is holiday!"));
            return false;
        }
        const QDate today = hongKongToday();
        const ExchangeClass cls = classOf(security);
        bool valid = date >= today;
        // SEHK and US securities have no upper limit here; for the other classes the order may not
        // outlive the contract. With today 10 March and maturity 28 March, 10 to 28 March pass and
        // 29 March fails. A record without a maturity date sets no limit.
        if (cls != SEHK && cls != USSecurity)
            valid = valid && (!security.maturity_date.isValid() || date <= security.maturity_date);
        if (!valid) {
            showError(tr("Term of validity error!"));
            return false;
        }
        request.expirydate = formatDate(date);
        return true;
    }
    default:
        return true;
    }
}

// Only the tick is tested, not whether the box is shown. That works because
// onStyleComboCurrentIndexChanged unticks it at each change of type, so no tick survives from a
// type that had the box.
void CTradeInputView2::applyShortSellFlag(STAddOrderRequest& request, bool isBuy)
{
    if (m_shortSell->isChecked())
        request.shortSell = isBuy ? 3 : 1;
}

// A change of type or class hides this box but keeps its tick, so the tick alone does not show
// that the user chose it for this order.
void CTradeInputView2::applyInactiveFlag(STAddOrderRequest& request)
{
    if (m_prepareCheckBox->isVisibleTo(this) && m_prepareCheckBox->isChecked())
        request.instruction |= kInactiveBit;
}

void CTradeInputView2::applyT1Flag(STAddOrderRequest& request)
{
    if (m_t1CheckBox->isVisibleTo(this) && m_t1CheckBox->isChecked())
        request.instruction2 |= kAfterHoursBit;
}

// L/S Sell, T+1, Inactive and open/close are taken from the filled request rather than from their
// widgets, so the user confirms what will be sent. Fields of hidden rows are left at their initial
// value.
void CTradeInputView2::fillConfirmInfo(const STAddOrderRequest& request, bool isBuy, OrderConfirmInfo& info) const
{
    const int style = currentStyle();
    const bool trigger = style == TriggerByRaise || style == TriggerByFall;
    info.account = request.account;
    info.symbol = request.symbol;
    info.orderType = m_styleCombo->currentText();
    info.direction = isBuy ? tr("Long") : tr("Short");
    info.quantity = formatDouble(request.quantity);
    if (style != AO && !trigger)
        info.price = m_widgetPrice->getPriceText();
    if (trigger) {
        info.triggerPrice = m_widgetStopPrice->getPriceText();
        info.tolerance = m_widgetTolerPrice->getPriceText();
    }
    info.period = m_duraWidget->comboBox()->currentText();
    info.endDate = request.expirydate;
    if (m_shortSell->isVisibleTo(this))
        info.shortSell = request.shortSell == 1 ? tr("Short Sell") : request.shortSell == 3 ? tr("Long Sell") : QString();
    if (m_t1CheckBox->isVisibleTo(this))
        info.tPlusOne = (request.instruction2 & kAfterHoursBit) ? tr("Yes") : tr("No");
    if (m_prepareCheckBox->isVisibleTo(this))
        info.inactive = (request.instruction & kInactiveBit) ? tr("Yes") : tr("No");
    if (m_openClose->isVisibleTo(this))
        info.openClose = OpenClosePositionBox::openCloseText(request.openClose);
    if (m_prePostCheckBox->isVisibleTo(this))
        info.prePost = m_prePostCheckBox->isChecked() ? tr("Yes") : tr("No");
}
