/*
 * Converts the gateway's order and trade structs into one STOrderData record, kind 1 for orders
 * and 2 for trades, and turns such records into grid rows. Queried orders are first copied into an
 * STOrderInfo, so they pass through the same decoding as pushed ones and get the same derived
 * texts. The grid functions work out status, colours, prices and permitted actions when called,
 * but prefer the order-type text stored at decoding. Symbol names and price formats come from the
 * shared security and spread-table stores, and converting a record of an unknown symbol also asks
 * the market data centre for it.
 */
#include "OrderConversion.h"

#include <QColor>

#include "BaseConfig.h"
#include "DataCenterManage.h"
#include "LoginDataManager.h"
#include "MarketDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "Rights.h"
#include "SecurityNames.h"
#include "SessionInfo.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

namespace {

// Both masks belong to instruction1, not to instruction. Where both bits are set the algo bit
// wins, as statusText and orderTypeText test it first.
constexpr uint32_t kAlgoBit = 0x8000000;
constexpr uint32_t kPendingSubmitBit = 0x1000000;

// Empty text or text in another layout gives an invalid QDateTime, which timeOfDay later shows as
// an empty cell.
QDateTime wireDateTime(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The 'f' format avoids exponents: 1500000 stays 1500000, where the default format would give
// 1.5e+06. A fraction is rounded away.
QString wholeNumber(double value)
{
    return QString::number(value, 'f', 0);
}

QString timeOfDay(const QDateTime& dt)
{
    return dt.isValid() ? formatTime(dt.time()) : QString();
}

// Any direction other than 0 takes the second colour, in step with the Long/Short texts of the
// grid rows.
QColor directionColour(int direction)
{
    return QColor(direction == 0 ? QStringLiteral("#E24C65") : QStringLiteral("#18B894"));
}

// Appends a name, comma-separated, with no blank after the comma.
void appendName(QString& text, const QString& name)
{
    if (!text.isEmpty())
        text += QLatin1Char(',');
    text += name;
}

} // namespace

QColor COrderConversion::statusColour(int status)
{
    switch (status) {
    case -1:
    case 5:
        return QColor(245, 66, 96);
    case 0:
        return QColor(255, 250, 250);
    case 1:
        return QColor(12, 190, 250);
    case 2:
        return QColor(0, 120, 255);
    case 3:
        return QColor(255, 154, 38);
    case 4:
        return QColor(8, 197, 155);
    case 6:
        return QColor(87, 107, 255);
    case 7:
        return QColor(9, 176, 101);
    // Statuses outside -1 to 7 end here. statusText has no text for them, nor for 0 and 7, which
    // do have colours of their own.
    default:
        return QColor(255, 191, 26);
    }
}

int userLanguage()
{
    return CLoginDataManager::instance()->getViewParam(3);
}

// Several values are stored twice, such as direction and side, or filledQty and filledQuantity.
// The grid functions read direction, filledQty, avgPrice and createdTime, so a change to one of a
// pair must be made to its twin as well.
UIShowStruct::STOrderData COrderConversion::decodingOrderInfo(const STOrderInfo& info)
{
    UIShowStruct::STOrderData o;
    o.kind = 1;
    o.account = info.account;
    o.orderNo = info.orderNo;
    o.symbol = info.symbol;
    o.direction = info.orderType;
    o.side = info.orderType;
    o.price = info.price;
    o.quantity = info.quantity;
    o.filledQty = info.filled;
    o.filledQuantity = info.filled;
    o.avgPrice = info.avgPrice;
    o.filledPrice = info.avgPrice;
    // 300 filled at an average of 10.2 gives 3060; an order without fills gives 0.
    o.filledAmount = info.filled * info.avgPrice;
    o.exchange = info.exchange;
    o.status = info.status;
    o.createdTime = wireDateTime(info.datetimeCreated);
    o.updatedTime = wireDateTime(info.datetimeModified);
    o.createTime = o.createdTime;
    o.updateTime = o.updatedTime;
    o.freetext = info.freetext;
    o.runner = info.runner;
    o.expiryDate = info.expiryDate;
    o.algocommand = info.algocommand;
    o.orderInstruction = info.orderInstruction;
    // A type 3 order may carry its group in algoParam instead. It is taken only when the
    // instruction has none, so a group already present wins; the order centre's look-up by group
    // compares this field.
    if (o.orderInstruction.type == 3 && o.orderInstruction.group.empty() && !info.algoParam.isEmpty())
        o.orderInstruction.group = info.algoParam.toStdString();
    o.instruction = uint32_t(info.instruction);
    o.instruction1 = uint32_t(info.instruction1);
    o.instruction2 = uint32_t(info.instruction2);
    o.errcode = info.errcode;
    o.orderflag = info.orderflag;
    o.shortSell = info.shortSell;
    o.clientRef = info.clientref;
    // Both texts are built from o, so the instruction words, expiry date, order flag and
    // short-sell value must be assigned before this point.
    o.durationText = durationText(o.instruction, o.expiryDate);
    o.orderTypeText = orderTypeText(o);
    o.message = messageText(o.errcode, QString(), o.freetext);
    // Called for its side effect, with the result dropped: an unknown symbol is requested as soon
    // as its order arrives, not first when a row is shown.
    isSecurityInfoReady(o.symbol);
    return o;
}

// Goes through STOrderInfo so that derived fields are computed in one place. Some names differ on
// the way: algoInstruction becomes orderInstruction, errCode becomes errcode. What is not copied
// here stays at the STOrderInfo default.
UIShowStruct::STOrderData COrderConversion::decodingOrder(const STOrderItem& item)
{
    STOrderInfo info;
    info.account = item.account;
    info.orderNo = item.orderNo;
    info.symbol = item.symbol;
    info.exchange = item.exchange;
    info.orderType = item.orderType;
    info.quantity = item.quantity;
    info.price = item.price;
    info.status = item.status;
    info.filled = item.filled;
    info.avgPrice = item.avgPrice;
    info.datetimeCreated = item.datetimeCreated;
    info.datetimeModified = item.datetimeModified;
    info.instruction = item.instruction;
    info.instruction1 = item.instruction1;
    info.instruction2 = item.instruction2;
    info.errcode = item.errCode;
    info.freetext = item.freetext;
    info.runner = item.runner;
    info.expiryDate = item.expiryDate;
    info.algocommand = item.algocommand;
    info.orderInstruction = item.algoInstruction;
    info.orderflag = item.orderFlag;
    info.shortSell = item.shortSell;
    return decodingOrderInfo(info);
}

// A trade's price goes into avgPrice and filledPrice while price itself stays untouched, which is
// why the trade rows read avgPrice. The instruction words also keep their defaults.
UIShowStruct::STOrderData COrderConversion::decodingTrans(const STTransItem& item)
{
    UIShowStruct::STOrderData t;
    t.kind = 2;
    t.account = item.account;
    t.orderNo = item.orderNo;
    t.tradeNo = item.tradeNo;
    t.symbol = item.symbol;
    t.direction = item.orderType;
    t.side = item.orderType;
    t.filledQty = item.quantity;
    t.filledQuantity = item.quantity;
    t.quantity = item.quantity;
    t.avgPrice = item.price;
    t.filledPrice = item.price;
    t.filledAmount = item.quantity * item.price;
    t.exchange = item.exchange;
    t.status = item.status;
    t.createdTime = wireDateTime(item.datetimeCreated);
    t.createTime = t.createdTime;
    t.shortSell = item.shortSell;
    isSecurityInfoReady(t.symbol);
    return t;
}

bool COrderConversion::isSecurityInfoReady(const QString& symbol)
{
    market_quote::SecurityInfo info;
    // The request is repeated on each call for as long as the symbol stays unknown. Without a
    // manager or a market data centre it is skipped and the answer is still false.
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, info)) {
        CDataCenterManage* manage = CDataCenterManage::instance();
        if (MarketDataCenter* market = manage ? manage->getMarketDataCenter() : nullptr)
            emit market->subMarketDataSignal(symbol);
        return false;
    }
    // A stored symbol can still be incomplete, so both parts must have arrived; this path sends no
    // request.
    return info.is_product_master_init && info.is_quote_init;
}

QString COrderConversion::statusText(int status, uint32_t instruction1)
{
    switch (status) {
    case 1:
        return tr("Pending");
    case 2:
        return tr("Queue");
    case 3:
        return tr("Partial Filled");
    case 4:
        return tr("Filled");
    case 5:
        return tr("Canceled");
    // The one status whose text depends on instruction1: 0x9000000, with both bits set, gives the
    // algo text.
    case 6:
        if (instruction1 & kAlgoBit)
            return tr("Inative-algo");
        if (instruction1 & kPendingSubmitBit)
            return tr("Pending Submit");
        return tr("Inactive");
    case -1:
        return tr("Reject");
    default:
        return QString();
    }
}

// The first match wins. The expiry date counts only when bit 0x100000 is set and neither FAK nor
// FOK is: 0x100000 gives GTD with a date and GTC without one, while a date on instruction 0 is
// ignored and gives Day.
QString COrderConversion::durationText(uint32_t instruction, const QString& expiryDate)
{
    if (instruction & 0x80)
        return tr("FAK");
    if (instruction & 0x100)
        return tr("FOK");
    if (!(instruction & 0x100000))
        return tr("Day");
    return expiryDate.isEmpty() ? tr("GTC") : tr("GTD");
}

QString COrderConversion::orderTypeText(const UIShowStruct::STOrderData& order)
{
    QString text;
    if (order.instruction1 & kAlgoBit) {
        // Indexed by the instruction type, so the order of entries and the upper bound of 10 below
        // belong together. Slot 1 is null because type 1 has its own branch. QT_TR_NOOP only marks
        // the names; tr translates them at the call, in the language then in force.
        static const char* const names[] = {QT_TR_NOOP("MO"),  nullptr,           QT_TR_NOOP("TSO"), QT_TR_NOOP("BBO"),
                                            QT_TR_NOOP("SLO"), QT_TR_NOOP("SMO"), QT_TR_NOOP("OCO"), QT_TR_NOOP("MIT"),
                                            QT_TR_NOOP("LIT"), QT_TR_NOOP("TSTP"), QT_TR_NOOP("TSTL")};
        const int type = order.orderInstruction.type;
        if (type == 1) {
            // Order flag 3 decides before the mode is looked at; a mode other than 0 or 1 leaves
            // the text empty.
            if (order.orderflag == 3)
                text = tr("SLO");
            else if (order.orderInstruction.mode == 0)
                text = tr("Trigger By Raise");
            else if (order.orderInstruction.mode == 1)
                text = tr("Trigger By Fall");
        } else if (type >= 0 && type <= 10) {
            text = tr(names[type]);
        }
    } else if (order.instruction & 0x20) {
        text = tr("LO");
        // The blank after the comma comes from the name itself, giving "LO, Inactive" before
        // translation.
        if (!(order.instruction1 & kPendingSubmitBit))
            appendName(text, tr(" Inactive"));
    } else {
        if (order.instruction & 0x200)
            appendName(text, tr("AO"));
        else if (order.instruction & 0x2)
            appendName(text, tr("Odd Lot"));
        else if (order.instruction & 0x400)
            appendName(text, tr("LO(Enhanced)"));
        else if (order.instruction & 0x4000000)
            appendName(text, tr("Book Trade"));
        // LO is added for a plain order and for one with a FAK, FOK or long-duration bit, after a
        // name already there: 0x300 holds 0x200 and 0x100 and gives "AO,LO", while 0x2 alone gives
        // just "Odd Lot".
        if (order.instruction == 0 || (order.instruction & 0x100180))
            appendName(text, tr("LO"));
    }
    // These suffixes apply to all three branches above, algo orders included, and are not
    // translated.
    if (order.instruction2 & 0x200)
        appendName(text, QStringLiteral("T+1"));
    if (order.shortSell == 1)
        appendName(text, QStringLiteral("ShortSell"));
    else if (order.shortSell == 3)
        appendName(text, QStringLiteral("LongSell"));
    return text;
}

void COrderConversion::setOrderTypeText(const UIShowStruct::STOrderData& source, UIShowStruct::STOrderData& target)
{
    target.orderTypeText = orderTypeText(source);
}

QString COrderConversion::messageText(int errcode, const QString& serverMessage, const QString& freetext)
{
    // Without an error code the server's message is ignored and only the free text is shown.
    if (errcode == 0)
        return freetext.simplified();
    QString text = serverMessage;
    if (BaseConfig* config = BaseConfig::instance())
        config->getErrorCodeTranslate(errcode, text);
    if (!freetext.isEmpty())
        text += QStringLiteral("; ") + freetext.simplified();
    return text;
}

// The flags start from the defaults of STOrderOperability, under which nothing is allowed, and
// each branch writes only those it decides. An algo order therefore keeps activate and deactivate
// disabled.
STOrderOperability COrderConversion::operability(const UIShowStruct::STOrderData& o)
{
    STOrderOperability r;
    r.order = o;
    if (o.kind != 1 && o.kind != 2)
        return r;
    const bool algo = o.instruction1 & kAlgoBit;
    const bool working = o.status == 2 || o.status == 3 || o.status == 6;
    // A kind 1 order outside statuses 2, 3 and 6 can at most be cancelled, and only while pending
    // (1). Trades skip this branch.
    if (o.kind == 1 && !working) {
        r.cancelDisabled = o.status != 1;
    } else if (algo) {
        r.cancelDisabled = false;
        const STOrderInstruction& ins = o.orderInstruction;
        // Modifiable only while the price still equals stopGain: 10.5 against 10.5 is, 10.5
        // against 11 is not. The comparison is exact. Kind 1 orders are already working here, so
        // that test matters for trades alone.
        if (ins.type == 6 || (ins.type == 3 && ins.trigger != 1))
            r.modifyDisabled = !(o.price == ins.stopGain && working);
        else if (ins.type == 0 || ins.type == 3)
            r.modifyDisabled = true;
        else
            r.modifyDisabled = o.status != 6;
    } else if ((o.instruction & 0x202000) != 0x202000) {
        // Reached unless 0x2000 and 0x200000 are both set; either bit alone still allows changes,
        // both together leave everything disabled.
        r.modifyDisabled = false;
        r.cancelDisabled = false;
        const bool oddOrLocked = o.instruction & 0x202;
        // Bits 0x200 and 0x2, shown as AO and Odd Lot, rule out both activating and deactivating.
        // Otherwise a status 6 order can only be activated, and not while its submission is
        // pending; one in another status can only be deactivated.
        if (oddOrLocked || o.status != 6) {
            r.activeDisabled = true;
            r.inactiveDisabled = oddOrLocked;
        } else {
            r.inactiveDisabled = true;
            r.activeDisabled = o.instruction1 & kPendingSubmitBit;
        }
    }
    return r;
}

UIShowStruct::STGridOrderData COrderConversion::toGridOrderData(const UIShowStruct::STOrderData& o)
{
    UIShowStruct::STGridOrderData r;
    const int language = userLanguage();
    r.account = o.account;
    r.orderNo = o.orderNo;
    r.symbol = o.symbol;
    r.symbolName = getSecurityNameBySymbol(o.symbol, language);
    r.directionText = o.direction == 0 ? tr("Long") : tr("Short");
    r.quantityText = wholeNumber(o.quantity);
    r.price = o.price;
    // Only the text falls back to the average: a market order with price 0 filled at 10.2 shows
    // 10.2 while r.price stays 0.
    r.priceText = orderPriceText(o.symbol, o.price, o.avgPrice);
    r.statusText = statusText(o.status, o.instruction1);
    r.avgPrice = o.avgPrice;
    // An average can fall between two price steps, hence two decimals more than the price.
    r.avgPriceText = formatPriceBySymbol(o.symbol, o.avgPrice, 2);
    r.filledQtyText = wholeNumber(o.filledQty);
    r.exchange = o.exchange;
    r.createdTimeText = timeOfDay(o.createdTime);
    r.updatedTimeText = timeOfDay(o.updatedTime);
    r.createdDateTimeText = formatDateTime(o.createdTime);
    r.updatedDateTimeText = formatDateTime(o.updatedTime);
    r.durationText = durationText(o.instruction, o.expiryDate);
    r.expiryDate = o.expiryDate;
    r.runner = o.runner;
    // A stored text keeps the language in force when it was decoded until setOrderTypeText
    // rebuilds it; the duration and status texts are made afresh here.
    r.orderTypeText = o.orderTypeText.isEmpty() ? orderTypeText(o) : o.orderTypeText;
    r.message = o.message;
    r.directionColor = directionColour(o.direction);
    r.statusColor = statusColour(o.status);

    const STOrderOperability allowed = operability(o);
    r.modifyDisabled = allowed.modifyDisabled;
    r.cancelDisabled = allowed.cancelDisabled;
    r.activeDisabled = allowed.activeDisabled;
    r.inactiveDisabled = allowed.inactiveDisabled;
    const bool algo = o.instruction1 & kAlgoBit;
    r.simpleOrder = o.instruction == 0 && !algo;
    // The change button: premium users (right 22) may change any conditional
    // order the permissions allow; others only plain orders and simple stops.
    r.priceStepAllowed = CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM) || !algo
                         || (o.orderInstruction.type == 1 && o.orderflag != 3 && o.orderInstruction.mode < 2);
    r.securityInfoReady = isSecurityInfoReady(o.symbol);
    return r;
}

UIShowStruct::STGridTransData COrderConversion::toGridTransData(const UIShowStruct::STOrderData& t)
{
    UIShowStruct::STGridTransData r;
    r.account = t.account;
    r.orderNo = t.orderNo;
    r.tradeNo = t.tradeNo;
    r.symbol = t.symbol;
    r.symbolName = getSecurityNameBySymbol(t.symbol, userLanguage());
    r.directionText = t.direction == 0 ? tr("Long") : tr("Short");
    r.price = t.avgPrice;
    r.priceText = formatPriceBySymbol(t.symbol, t.avgPrice, 0);
    r.quantityText = wholeNumber(t.filledQty);
    r.statusText = statusText(t.status, t.instruction1);
    r.timeText = timeOfDay(t.createdTime);
    r.dateTimeText = formatDateTime(t.createdTime);
    r.directionColor = directionColour(t.direction);
    r.statusColor = statusColour(t.status);
    r.securityInfoReady = isSecurityInfoReady(t.symbol);
    return r;
}

QString formatPriceBySymbol(const QString& symbol, double price, int extraDecimals)
{
    market_quote::SecurityInfo security;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        return formatDouble(price);
    CSpreadTable table;
    CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    return formatPriceBySecurity(security, table, price, qMin(extraDecimals, 8));
}

QString orderPriceText(const QString& symbol, double price, double avgPrice)
{
    // Tested against a tiny tolerance, not exact zero. With no fills either, the zero price itself
    // is shown.
    const bool unpriced = qFuzzyIsNull(price) && avgPrice > 0;
    return formatPriceBySymbol(symbol, unpriced ? avgPrice : price, 0);
}

QString getSecurityNameBySymbol(const QString& symbol, int language)
{
    market_quote::SecurityInfo security;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security))
        return QString();
    return getSecurityName(security, language);
}
