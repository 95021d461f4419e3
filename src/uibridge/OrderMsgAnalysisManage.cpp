/*
 * Checks order requests before they go out and turns order records into display rows. A request
 * arrives as a QVariant, is matched by its exact type, passes the check for that type and is then
 * handed unchanged to the registered order data manager. The first failed check normally shows one
 * notice through refuse and stops the request. The display side shares the status texts held here,
 * which are rebuilt when the language changes.
 */
#include "OrderMsgAnalysisManage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "LogThread.h"
#include "OrderConversion.h"
#include "OrderRecords.h"
#include "SecurityBaseInfoManage.h"
#include "UIOrderDataManage.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"

namespace {

// Tested in instruction1: together with status 6 it selects the algo text, and checkAdd demands it
// whenever an algo command is present.
constexpr uint32_t kAlgoBit = 0x8000000;
constexpr uint32_t kPendingSubmitBit = 0x1000000;
// Two bits, 0x200000 and 0x2000, which count only together.
constexpr uint32_t kLockedBits = 0x202000;
constexpr int kTipNotice = 14;

// Compares the stored type itself, where QVariant's canConvert would also accept a type that
// merely converts to T.
template <class T>
bool holds(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<T>();
}

// "I" exactly; "II", "i" and empty fail.
bool isOperatorFlag(const QString& flag, const char* wanted)
{
    return flag == QLatin1String(wanted);
}

// A price the gateway can carry: finite, and not below 0 unless the contract
// has two or more legs (a spread may trade at a negative price). 0 stays for
// orders without a limit.
bool isOrderPrice(double price, const QString& symbol)
{
    // Needed before the comparisons: NaN would fail the test against 0 and then pass as a negative
    // price on a spread, and positive infinity would pass at once.
    if (!std::isfinite(price))
        return false;
    if (price >= 0)
        return true;
    market_quote::SecurityInfo security;
    // A symbol without a record counts as having one leg: a price of -2.5 passes with leg_count 2
    // and fails with leg_count 1 or an unknown symbol.
    return SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security) && security.leg_count >= 2;
}

// The continuous main-contract symbols ("HSImain"), as the security store
// resolves them (case-sensitive).
bool isContinuousSymbol(const QString& symbol)
{
    return symbol.contains(QLatin1String("main"));
}

// An invalid time gives an empty text. The parts are padded with zeros, as in "09:07:03", so texts
// of the same form also sort in time order.
QString timeText(const QDateTime& dt, bool withDate)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QString time = QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    if (!withDate)
        return time;
    return QString::asprintf("%04d-%02d-%02d ", d.year(), d.month(), d.day()) + time;
}

} // namespace

// The instruction2 value picks the pair of words and the direction picks the word within it; the
// colour depends on the direction alone. With instruction2 at 5, direction 1 gives "Release" and
// direction 0 gives "Hold". Any direction other than 0 counts as the second side.
void COrderAnalysisAssist::directionText(const UIShowStruct::STOrderData& order, QString& text, QColor& color) const
{
    const bool notZero = order.direction != 0;
    switch (order.instruction2) {
    case 1:
        text = notZero ? tr("Deposit") : tr("Withdraw");
        break;
    case 5:
        text = notZero ? tr("Release") : tr("Hold");
        break;
    default:
        text = notZero ? tr("Short") : tr("Long");
        break;
    }
    color = QColor(notZero ? QStringLiteral("#18B894") : QStringLiteral("#E24C65"));
}

// The table lookup comes first, so a status missing from it gives an empty text for every kind.
// Kind 1 can then replace the text of status 6, kind 2 uses the table as it is, and other kinds
// stay empty. With both instruction bits set the algo text wins, being tested first.
QString COrderAnalysisAssist::statusText(const UIShowStruct::STOrderData& order,
                                         const QMap<int, QString>& statusTexts) const
{
    const auto it = statusTexts.constFind(order.status);
    if (it == statusTexts.constEnd())
        return QString();
    if (order.kind == 1) {
        if ((order.instruction1 & kAlgoBit) && order.status == 6)
            return tr("Inative-algo");
        if ((order.instruction1 & kPendingSubmitBit) && order.status == 6)
            return tr("Pending Submit");
        return it.value();
    }
    if (order.kind == 2)
        return it.value();
    return QString();
}

COrderMsgAnalysisManage* COrderMsgAnalysisManage::instance()
{
    static COrderMsgAnalysisManage* manage = new COrderMsgAnalysisManage();
    return manage;
}

COrderMsgAnalysisManage::COrderMsgAnalysisManage()
{
    retranslate();
    // The map holds finished translations, so it would keep the old language without this rebuild.
    connect(UiData::instance(), &UiData::languageChangedSignal, this, [this](int) { retranslate(); });
}

void COrderMsgAnalysisManage::retranslate()
{
    m_statusTexts.clear();
    m_statusTexts.insert(-1, tr("Reject"));
    m_statusTexts.insert(0, QString());
    m_statusTexts.insert(1, tr("Pending"));
    m_statusTexts.insert(2, tr("Queue"));
    m_statusTexts.insert(3, tr("Part Fill"));
    m_statusTexts.insert(4, tr("Filled"));
    m_statusTexts.insert(5, tr("Canceled"));
    m_statusTexts.insert(6, tr("Inactive"));
    m_statusTexts.insert(7, tr("Approval"));
}

KyMsgNotification::IUiMsgNotification* COrderMsgAnalysisManage::notifier() const
{
    if (m_notifier)
        return m_notifier;
    return UiMsgNotifyManage::instance();
}

// Reports and fails in one statement. Callers wrap their text in QT_TR_NOOP because tr() gets a
// variable here, and the translation tools can only collect literal texts.
bool COrderMsgAnalysisManage::refuse(const char* text)
{
    notifier()->notify(kTipNotice, tr(text), QVariant());
    return false;
}

// Sends nothing, so it can serve as a check alone. A type not listed, or an empty variant, returns
// false without a notice.
bool COrderMsgAnalysisManage::verifyOrderRequest(const QVariant& request)
{
    // Generic, so the cancel, activate and deactivate requests share one check through their
    // equally named fields.
    const auto checkThreeTexts = [this](const auto& r) {
        return checkOrderNoRunnerFlag(r.orderNo, r.runner, r.operFlag);
    };
    // Exact types only: a request never passes as another request type.
    if (holds<STChangeOrderRequest>(request))
        return checkChange(request);
    if (holds<STAddOrderRequest>(request))
        return checkAdd(request);
    if (holds<STCancelOrderRequest>(request))
        return checkThreeTexts(request.value<STCancelOrderRequest>());
    if (holds<STBulkCancelRequest>(request))
        return checkBulkCancel(request);
    if (holds<STActiveOrderRequest>(request))
        return checkThreeTexts(request.value<STActiveOrderRequest>());
    if (holds<STInActiveOrderRequest>(request))
        return checkThreeTexts(request.value<STInActiveOrderRequest>());
    if (holds<STQuoteRequest>(request))
        return checkQuote(request);
    return false;
}

// True means that the request passed and was handed over; no result of the manager's calls is
// read, so it says nothing about the order's fate.
bool COrderMsgAnalysisManage::checkOrderRequest(const QVariant& request, bool unused)
{
    Q_UNUSED(unused);
    if (!verifyOrderRequest(request))
        return false;
    // Tested after the checks, so a bad request still shows its notice. A good one without a
    // manager is just logged.
    if (!m_orderDataManage) {
        LOG_ERROR("ui", QStringLiteral("[COrderMsgAnalysisManage] No order data manager registered"));
        return false;
    }
    // This chain must name each type that verifyOrderRequest accepts, except the quote request:
    // the final else treats whatever is left as a quote, so a type added only there would be sent
    // as one.
    if (holds<STChangeOrderRequest>(request))
        m_orderDataManage->changeOrder(request);
    else if (holds<STAddOrderRequest>(request))
        m_orderDataManage->addOrder(request);
    else if (holds<STCancelOrderRequest>(request))
        m_orderDataManage->cancelOrder(request);
    else if (holds<STBulkCancelRequest>(request))
        m_orderDataManage->bulkCancelOrder(request);
    else if (holds<STActiveOrderRequest>(request))
        m_orderDataManage->activeOrder(request);
    else if (holds<STInActiveOrderRequest>(request))
        m_orderDataManage->inActiveOrder(request);
    else
        m_orderDataManage->quoteRequest(request);
    return true;
}

// The account and the finite numbers are tested for each order, the contract fields only for
// orders without the locked bits, and the algo command again for both groups.
bool COrderMsgAnalysisManage::checkAdd(const QVariant& v)
{
    const STAddOrderRequest r = v.value<STAddOrderRequest>();
    if (r.account.isEmpty())
        return refuse(QT_TR_NOOP("Account is empty!"));
    // No order goes out with a number that is NaN or infinite.
    if (!std::isfinite(r.quantity))
        return refuse(QT_TR_NOOP("Quantity invalid!"));
    if (!std::isfinite(r.price))
        return refuse(QT_TR_NOOP("Price invalid!"));
    // Comparing with the mask instead of with 0 demands both bits: an instruction of 0x2000 alone
    // goes through the full field checks.
    if ((r.instruction & kLockedBits) == kLockedBits) {
        // Orders the client may not touch afterwards carry the "S" flag and
        // skip the field checks.
        if (!isOperatorFlag(r.operFlag, "S"))
            return refuse(QT_TR_NOOP("Operatorflag is empty!"));
    } else {
        if (r.symbol.isEmpty())
            return refuse(QT_TR_NOOP("Symbol is empty!"));
        // A continuous symbol is no contract: the inputs send the contract it
        // stands for, and one still named "...main" had none known.
        if (isContinuousSymbol(r.symbol)) {
            LOG_WARN("ui", QStringLiteral("[COrderMsgAnalysisManage] no contract known for %1, order not sent")
                               .arg(r.symbol));
            // Notified directly, since refuse takes a fixed text and the symbol has to be filled
            // in after the translation.
            notifier()->notify(kTipNotice,
                               tr("No current contract is known for %1: the order was not sent.").arg(r.symbol),
                               QVariant());
            return false;
        }
        if (!(r.quantity > 0))
            return refuse(QT_TR_NOOP("Quantity is empty!"));
        if (!isOrderPrice(r.price, r.symbol))
            return refuse(QT_TR_NOOP("Price invalid!"));
        if (!isOperatorFlag(r.operFlag, "I"))
            return refuse(QT_TR_NOOP("Operatorflag is empty!"));
        if (r.runner.isEmpty())
            return refuse(QT_TR_NOOP("Runner is empty!"));
        if (r.exchange.isEmpty())
            return refuse(QT_TR_NOOP("Exchange is empty!"));
        if (r.principaltype != 11)
            return refuse(QT_TR_NOOP("Principaltype is empty!"));
    }
    // Without an algo command nothing more is tested, whatever instruction1 holds.
    if (r.algocommand.isEmpty())
        return true;
    if (!(r.instruction1 & kAlgoBit))
        return refuse(QT_TR_NOOP("instruction1 error!"));
    // Parsed from UTF-8: a local 8-bit form would break non-ASCII group names.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.algocommand.toUtf8(), &error);
    // A top-level array is valid JSON but has no named fields, so it is refused like broken text.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QT_TR_NOOP("AlgoCmd error!"));
    const QJsonObject object = doc.object();
    const QString type = object.value(QStringLiteral("Type")).toString();
    if (type == QLatin1String("SO") || type == QLatin1String("TSO")) {
        const QJsonValue tolerValue = object.value(QStringLiteral("Toler"));
        // The tolerance may come as text or as a number: "0.5" and 0.5 give the same value. A
        // missing field or unreadable text becomes 0 and fails the next test.
        const double toler = tolerValue.isString() ? tolerValue.toString().toDouble() : tolerValue.toDouble();
        // The negated form also refuses NaN, and the small margin treats a rounding remainder as
        // zero.
        if (!(toler > 1e-9))
            return refuse(QT_TR_NOOP("TolerPrice must be greater than 0!"));
    }
    return true;
}

bool COrderMsgAnalysisManage::checkChange(const QVariant& v)
{
    const STChangeOrderRequest r = v.value<STChangeOrderRequest>();
    if (r.orderNo.isEmpty())
        return refuse(QT_TR_NOOP("OrderNo is empty!"));
    if (r.runner.isEmpty())
        return refuse(QT_TR_NOOP("Runner is empty!"));
    if (!isOperatorFlag(r.operFlag, "I"))
        return refuse(QT_TR_NOOP("Operatorflag is empty!"));
    // The comparison alone would already stop NaN, zero and negative values; the finite test is
    // there for positive infinity.
    if (!std::isfinite(r.quantity) || !(r.quantity > 0))
        return refuse(QT_TR_NOOP("Quantity invalid!"));
    // The symbol matters only for a negative price, so a change with an empty symbol still passes
    // at 0 or above.
    if (!isOrderPrice(r.price, r.symbol))
        return refuse(QT_TR_NOOP("Price invalid!"));
    return true;
}

bool COrderMsgAnalysisManage::checkOrderNoRunnerFlag(const QString& orderNo, const QString& runner,
                                                     const QString& flag)
{
    if (orderNo.isEmpty())
        return refuse(QT_TR_NOOP("OrderNo is empty!"));
    if (runner.isEmpty())
        return refuse(QT_TR_NOOP("Runner is empty!"));
    if (!isOperatorFlag(flag, "I"))
        return refuse(QT_TR_NOOP("Operatorflag is empty!"));
    return true;
}

bool COrderMsgAnalysisManage::checkBulkCancel(const QVariant& v)
{
    const STBulkCancelRequest r = v.value<STBulkCancelRequest>();
    if (r.runner.isEmpty())
        return refuse(QT_TR_NOOP("Runner is empty!"));
    if (!isOperatorFlag(r.operFlag, "I"))
        return refuse(QT_TR_NOOP("Operatorflag is empty!"));
    return true;
}

// These texts lack the exclamation mark used in the add check, so they need translation entries of
// their own.
bool COrderMsgAnalysisManage::checkQuote(const QVariant& v)
{
    const STQuoteRequest r = v.value<STQuoteRequest>();
    if (r.symbol.isEmpty())
        return refuse(QT_TR_NOOP("Symbol is empty"));
    if (r.exchange.isEmpty())
        return refuse(QT_TR_NOOP("Exchange is empty"));
    if (!(r.quantity > 0))
        return refuse(QT_TR_NOOP("Quantity is empty"));
    return true;
}

// Fills the caller's row in place. The content of dateMode is not read: any non-empty text puts
// the date before both times.
void COrderMsgAnalysisManage::orderDataToGridRow(const UIShowStruct::STOrderData& order, STOrderDisplayRow& row,
                                                 QString dateMode)
{
    const bool withDate = !dateMode.isEmpty();
    row.account = order.account;
    row.orderNo = order.orderNo;
    row.tradeNo = order.tradeNo;
    row.symbol = order.symbol;
    // Taken in the language of the moment, so a row filled before a language change keeps its old
    // name until it is filled again.
    row.symbolName = getSecurityNameBySymbol(order.symbol, userLanguage());
    m_assist.directionText(order, row.directionText, row.directionColor);
    // A trade row keeps the price and quantity texts the caller passed.
    if (order.kind == 1) {
        row.priceText = formatPriceBySymbol(order.symbol, order.price, 0);
        // Rounded to whole units without an exponent: 2.6 shows as "3".
        row.quantityText = QString::number(order.quantity, 'f', 0);
    }
    row.filledQtyText = QString::number(order.filledQty, 'f', 0);
    row.avgPriceText = formatPriceBySymbol(order.symbol, order.avgPrice, 2);
    row.exchange = order.exchange;
    row.statusText = m_assist.statusText(order, m_statusTexts);
    row.createdTimeText = timeText(order.createdTime, withDate);
    row.updatedTimeText = timeText(order.updatedTime, withDate);
    row.orderTypeText = order.orderTypeText;
    row.message = order.message;
    row.spare1 = order.spare1;
    row.runner = order.runner;
    row.spare3 = order.spare3;
    row.expiryDate = order.expiryDate;
    row.durationText = order.durationText;
    row.statusColor = COrderConversion::statusColour(order.status);
}

STOrderOperability COrderMsgAnalysisManage::getOrderOperability(const UIShowStruct::STOrderData& order)
{
    return COrderConversion::operability(order);
}

// Works on a copy and leaves the argument as it was. A flag of 1 means the action is barred: an
// order that can be cancelled but not modified gets modifyFlag 1 and cancelFlag 0.
UIShowStruct::STOrderData COrderMsgAnalysisManage::withOperabilityFlags(const UIShowStruct::STOrderData& order)
{
    const STOrderOperability allowed = COrderConversion::operability(order);
    UIShowStruct::STOrderData out = order;
    out.modifyFlag = allowed.modifyDisabled ? 1 : 0;
    out.cancelFlag = allowed.cancelDisabled ? 1 : 0;
    out.activeFlag = allowed.activeDisabled ? 1 : 0;
    out.inactiveFlag = allowed.inactiveDisabled ? 1 : 0;
    return out;
}
