// The order road of the packet codec: order requests, order and trade
// pushes with their instruction JSON, account and position queries and
// pushes, today's and history order and trade queries.
#include "DuvPkg.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <initializer_list>

#include "DuvMsgId.h"
#include "DuvText.h"
#include "LogThread.h"
#include "ProtoText.h"
#include "duv_msg.pb.h"

#include <google/protobuf/arena.h>

namespace {

// Formats for the log lines with six significant digits, so 1234567.0 prints as 1.23457e+06. The
// message bodies take the double itself and lose nothing by this.
QString num(double value)
{
    return QString::number(value, 'g', 6);
}

// Replaces %1..%99 in one pass, so a value that itself holds "%2" is never
// substituted again (chained arg() would).
QString fmt(const QString& pattern, std::initializer_list<QString> args)
{
    const QString* values = args.begin();
    const int count = static_cast<int>(args.size());
    QString out;
    out.reserve(pattern.size() + 64);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A placeholder needs a digit right after the "%". A "%" at the end of the pattern or
        // before another character is copied as plain text.
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            // Two digits win when they make a number the list can serve. With 21 values "%12" is
            // the twelfth; with 7 values 12 is too high, so "%1" is filled in and the "2" stays as
            // text.
            int n = pattern.at(i + 1).digitValue();
            qsizetype used = 1;
            if (i + 2 < pattern.size() && pattern.at(i + 2).isDigit()) {
                const int two = n * 10 + pattern.at(i + 2).digitValue();
                if (two >= 1 && two <= count) {
                    n = two;
                    used = 2;
                }
            }
            // A number outside 1..count, such as "%0" followed by a non-digit, falls through: the
            // "%" is copied and the digits follow on the next turns of the loop.
            if (n >= 1 && n <= count) {
                out += values[n - 1];
                // Skips the digits; the loop's own ++i steps over the "%". The inserted value goes
                // straight into out and is not scanned, which is what keeps a "%2" inside it
                // intact.
                i += used;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Taking long long lets signed fields and uint32_t ids share one helper without a sign change.
// Flag words come out in decimal: 0x08000000 prints as 134217728.
QString dec(long long value)
{
    return QString::number(value);
}

// Long replies (thousands of items) are parsed on an arena: one block
// instead of an allocation per item and text field.
template <class Message>
Message* onArena(google::protobuf::Arena& arena)
{
    // The arena owns the message and frees it when it is destroyed, so the result must not be
    // deleted or used after the arena goes out of scope.
    return google::protobuf::Arena::CreateMessage<Message>(&arena);
}

// Takes the id instead of drawing one, so that the history queries can go out under their caller's
// id. pPkg is dereferenced without a test: each public packer checks it for null before it gets
// here.
bool packBody(uint32_t cmd, const google::protobuf::Message& msg, uint32_t requestId, STMsgPkg* pPkg)
{
    std::string body;
    msg.SerializeToString(&body);  // a proto3 message of plain fields always serializes
    return fillMsgPkg(cmd, body, requestId, *pPkg);
}

// The account queries carry the same two fields; the request id is drawn
// here and handed back.
template <class Request>
uint32_t packAccountQuery(uint32_t cmd, const QString& account, const QString& clientId, STMsgPkg* pPkg,
                          uint32_t* pRequestId)
{
    // Request can be any generated type with account and clientid setters; the cmd passed in has
    // to belong to that type, as nothing here ties the two together.
    Request msg;
    msg.set_account(DuvText::toUtf8(account));
    msg.set_clientid(DuvText::toUtf8(clientId));
    // Drawn here, after the caller's null check on pPkg, so a refused call uses up no number.
    const uint32_t id = CDuvPkg::nextRequestId();
    packBody(cmd, msg, id, pPkg);
    // The caller may pass null when it has no use for the id; the packet carries it in any case.
    if (pRequestId)
        *pRequestId = id;
    return id;
}

// Cancel, activate and deactivate carry the same four fields of their records.
template <class Message, class Request>
uint32_t packOrderAction(uint32_t cmd, const Request& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    // Works on any record with clientId, orderNo, runner and operFlag members. The id goes into
    // the frame and not into the body; it is returned so that the callers can print it as
    // clientRef in their log lines.
    const uint32_t id = CDuvPkg::nextRequestId();
    Message msg;
    msg.set_clientid(DuvText::toUtf8(req.clientId));
    msg.set_orderno(DuvText::toUtf8(req.orderNo));
    msg.set_runner(DuvText::toUtf8(req.runner));
    msg.set_operatorflag(DuvText::toUtf8(req.operFlag));
    packBody(cmd, msg, id, pPkg);
    if (pRequestId)
        *pRequestId = id;
    return id;
}

// ---- Instruction JSON ----

enum class AlgoResult { Ok, NotJson, UnknownType };

// One bit for each JSON key that decodeAlgo knows how to read. An entry of kAlgoTypes combines the
// bits of the keys its type uses. A new key needs a bit here, a reading step in decodeAlgo and the
// bit in the entries concerned.
enum AlgoKey : unsigned {
    kMode = 1u << 0,
    kStopPrice = 1u << 1,
    kToler = 1u << 2,
    kPriceStep = 1u << 3,
    kGroup = 1u << 4,
    kTrigger = 1u << 5,
    kStopGain = 1u << 6,
    kStopLoss = 1u << 7,
    kTrailAmount = 1u << 8,
};

// Ties the "Type" text of an instruction to the number stored in STOrderInstruction::type and to
// the set of keys that are read for it.
struct AlgoType
{
    const char* name;
    int32_t type;
    unsigned keys;
};

// For TSO the mask is 2 | 8 | 4 = 14: StopPrice, PriceStep and Toler are read and the other keys
// ignored even if present. MO has no keys, so just its type is stored. The numbers matter outside
// this table: UnpkgOrderRsp tests for 3, the BBO entry, so they can't be renumbered freely.
constexpr AlgoType kAlgoTypes[] = {
    {"MO", 0, 0},
    {"SO", 1, kMode | kStopPrice | kToler},
    {"TSO", 2, kStopPrice | kPriceStep | kToler},
    {"BBO", 3, kGroup | kTrigger | kStopGain | kStopLoss | kToler},
    {"SLO", 4, kStopPrice},
    {"SMO", 5, kStopPrice},
    {"OCO", 6, kStopGain | kStopLoss | kToler},
    {"MIT", 7, kStopPrice},
    {"LIT", 8, kStopPrice},
    {"TSTP", 9, kStopPrice | kTrailAmount},
    {"TSTL", 10, kStopPrice | kTrailAmount},
};

// Logs what went wrong, once and with the text itself (the text that is not
// JSON, or the unknown type with the text); callers add no line of their own.
AlgoResult decodeAlgo(const std::string& text, STOrderInstruction& out)
{
    // An order without an instruction is the normal case and no error. out stays as it was, so a
    // caller that wants a clean result passes a fresh record.
    if (text.empty())
        return AlgoResult::Ok;
    QJsonParseError err;
    // A text of blanks gets past the empty test above and fails here, since the parser finds no
    // value in it; it ends as NotJson.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &err);
    if (err.error != QJsonParseError::NoError) {
        // The text says more than the parser's description of it.
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CDuvPkg] String2AlgoCmd error:%1").arg(DuvText::fromUtf8(text)));
        return AlgoResult::NotJson;
    }
    const QJsonObject obj = doc.object();  // not an object: an empty one
    const QString type = obj.value(QLatin1String("Type")).toString();
    // Covers a missing "Type", one that is not a string and a document that is an array: each
    // reads as an empty text. They count as "no instruction", with out unchanged, and not as an
    // error.
    if (type.isEmpty())
        return AlgoResult::Ok;
    // The comparison is exact and case-sensitive: "SLO" gives type 4, while "slo" matches no entry
    // and ends as UnknownType.
    for (const AlgoType& t : kAlgoTypes) {
        if (type != QLatin1String(t.name))
            continue;
        // A missing key or one of the wrong kind reads 0 / empty; whole
        // numbers with a fraction read 0 as well.
        out.type = t.type;
        // The fields whose bit is not in the mask are not touched, so they keep whatever out held
        // before the call.
        if (t.keys & kMode)
            out.mode = obj.value(QLatin1String("Mode")).toInt(0);
        if (t.keys & kStopPrice)
            out.stopPrice = obj.value(QLatin1String("StopPrice")).toDouble(0);
        if (t.keys & kToler)
            out.toler = obj.value(QLatin1String("Toler")).toDouble(0);
        if (t.keys & kPriceStep)
            out.priceStep = obj.value(QLatin1String("PriceStep")).toDouble(0);
        if (t.keys & kGroup)
            out.group = DuvText::toUtf8(obj.value(QLatin1String("Group")).toString());
        if (t.keys & kTrigger)
            out.trigger = obj.value(QLatin1String("Trigger")).toInt(0);
        if (t.keys & kStopGain)
            out.stopGain = obj.value(QLatin1String("StopGain")).toDouble(0);
        if (t.keys & kStopLoss)
            out.stopLoss = obj.value(QLatin1String("StopLoss")).toDouble(0);
        if (t.keys & kTrailAmount)
            out.trailAmount = obj.value(QLatin1String("TrailAmount")).toDouble(0);
        return AlgoResult::Ok;
    }
    // Reached when "Type" holds a text that matches no entry. Nothing has been written to out by
    // then, because the fields are filled after a match.
    LOG_ERROR(LogModule::SESSION,
              QStringLiteral("[CDuvPkg] AlgoCmdType Error:%1:%2").arg(type, DuvText::fromUtf8(text)));
    return AlgoResult::UnknownType;
}

// The instruction text of a received order: up to its first NUL, trailing
// blanks removed; a text of blanks only stays as it is.
std::string algoText(const std::string& raw)
{
    // Without a NUL find gives npos and substr takes the whole text. With one, the rest is dropped
    // before blanks are trimmed, so blanks that stood in front of the NUL go as well.
    std::string text = raw.substr(0, raw.find('\0'));
    // Looks for the space character alone; a trailing tab or line break stays in the text, where
    // the JSON parser skips it.
    const size_t last = text.find_last_not_of(' ');
    // npos means that the text is empty or all blanks. Without this test last + 1 would wrap to 0
    // and erase everything; decodeAlgo would then take a blank instruction for an absent one and
    // report Ok instead of NotJson.
    if (last != std::string::npos)
        text.erase(last + 1);
    return text;
}

// Reads a received order's instruction. A text that cannot be read leaves
// the instruction empty (decodeAlgo has logged it); the order itself is kept
// by every caller.
bool readAlgo(const std::string& text, STOrderInstruction& out)
{
    // An absent instruction is Ok too, so true does not mean that out was filled.
    if (decodeAlgo(text, out) == AlgoResult::Ok)
        return true;
    // decodeAlgo leaves out untouched on failure. The reset clears what the record held before, so
    // an old instruction can't be shown as that of the new order state.
    out = STOrderInstruction();
    return false;
}

// The client reference split at its first "_": the part before it, and
// whether the part after it is exactly "SLO".
QString splitClientRef(const QString& ref, int32_t& orderFlag)
{
    // Reads back what clientRefOf writes: "20000000_SLO" gives "20000000" and flag 3. The first
    // "_" counts, so "A_B_SLO" gives "A" and -1, because the rest is "B_SLO".
    const qsizetype cut = ref.indexOf(QLatin1Char('_'));
    if (cut < 0) {
        // A plain reference comes back whole. -1 stands for "no SLO suffix"; the other order flags
        // are not in the text and can't be told apart here.
        orderFlag = -1;
        return ref;
    }
    // A reference with some other suffix is cut all the same and gets -1.
    orderFlag = ref.mid(cut + 1) == QLatin1String("SLO") ? 3 : -1;
    return ref.left(cut);
}

// Tests the raw field for an exact, case-sensitive match, so the filters can drop an item before
// any of it is converted.
bool isManual(const std::string& exchange)
{
    return exchange == CDuvPkg::kManualExchange;
}

// The list decoders ask this once before their loop. With debug off, a reply of thousands of items
// then skips the text conversion of each one; a level changed during a loop takes effect with the
// next reply.
bool debugEnabled()
{
    return LOG_ENABLED(LogModule::SESSION, LogLevel::Debug);
}

// ---- Accounts and positions ----

STPushAccountInfo accountOf(const corvu::duv::AcctInfoResponse& m)
{
    // Shared by the account push and both account queries, so a field added here reaches all
    // three. bValid can be set outright because the callers get here after a successful parse.
    STPushAccountInfo r;
    r.bValid = true;
    r.strClientId = DuvText::upToNul(m.clientid());
    r.strAccount = DuvText::upToNul(m.account());
    r.dBodTradeLimit = m.bodtradelimit();
    r.dBodCashBalance = m.bodcashbalance();
    r.dTradeLimit = m.tradelimit();
    r.dCashBalance = m.cashbalance();
    r.dWithdrawBalance = m.withdrawbalance();
    r.dRequiredMargin = m.requiredmargin();
    // maintenancemagrin is how the generated accessor is spelled; it follows the field name in the
    // protobuf definition and has to change together with it.
    r.dMaintenanceMargin = m.maintenancemagrin();
    r.dPNL = m.pnl();
    r.dUnrealizedPNL = m.unrealizedpnl();
    r.dMarginCall = m.margincall();
    r.dMarginableValue = m.marginablevalue();
    r.dMarketValue = m.marketvalue();
    r.dCharges = m.charges();
    r.dEquity = m.equity();
    r.dCreditLimit = m.creditlimit();
    r.strCurrency = DuvText::upToNul(m.currency());
    r.dExchangeRate = m.exchangerate();
    r.dDepositCashAmt = m.depositcashamt();
    r.dWithdrawCashAmt = m.withdrawcashamt();
    r.dHoldFundAmt = m.holdfundamt();
    return r;
}

STPushAccountPosition positionOf(const corvu::duv::PositionInfoResponse& m)
{
    // Shared by the position query and the push. Long and short quantities are handed over side by
    // side, not netted, and idle positions are converted like others: leaving them out is up to
    // the caller.
    STPushAccountPosition r;
    r.bValid = true;
    r.strClientId = DuvText::upToNul(m.clientid());
    r.strAccount = DuvText::upToNul(m.account());
    r.strSymbol = DuvText::upToNul(m.symbol());
    r.dQuantity = m.quantity();
    r.dAvgPrice = m.avgprice();
    r.dShortQuantity = m.shortquantity();
    r.dAvgShortPrice = m.avgshortprice();
    r.dPendBuyQty = m.pendbuyqty();
    r.dPendSellQty = m.pendsellqty();
    r.dPendBuyValue = m.pendbuyvalue();
    r.dPendSellValue = m.pendsellvalue();
    r.dTodayBuyValue = m.todaybuyvalue();
    r.dTodaySellValue = m.todaysellvalue();
    r.dTodayBuyQty = m.todaybuyqty();
    r.dTodaySellQty = m.todaysellqty();
    r.dDepositQty = m.depositqty();
    r.dWithdrawQty = m.withdrawqty();
    r.dBodTradableQty = m.bodtradableqty();
    r.dTradableQty = m.tradableqty();
    r.dBodWithdrawableQty = m.bodwithdrawableqty();
    r.dWithdrawableQty = m.withdrawableqty();
    r.dPNL = m.pnl();
    r.dUnrealizedPNL = m.unrealizedpnl();
    r.dMarketValue = m.marketvalue();
    r.strCurrency = DuvText::upToNul(m.currency());
    r.dExchangeRate = m.exchangerate();
    return r;
}

// A live position that holds nothing and saw no trade today is left out of
// the query reply. The second difference is of the two value fields.
bool isIdlePosition(const corvu::duv::PositionInfoResponse& m)
{
    // The fields are doubles, so "zero" means closer to 0 than this and not an exact match.
    constexpr double kEps = 1e-9;
    // All three conditions must hold. A position with every field 0 is idle. One bought and sold
    // for 100 each today is kept although it holds nothing any more, because its buy quantity of
    // 100 fails the second test.
    return std::abs((m.quantity() - m.shortquantity()) - (m.todaybuyvalue() - m.todaysellvalue())) < kEps
           && std::abs(m.todaybuyqty()) < kEps && std::abs(m.todaysellqty()) < kEps;
}

// ---- Orders and trades ----

template <bool History, class Item>
STOrderItem orderItemOf(const Item& m, bool& algoOk)
{
    // One body serves two generated item types. History picks the differences at compile time, and
    // algoOk is overwritten on each call with the result for this order alone.
    STOrderItem r;
    r.account = DuvText::upToNul(m.account());
    r.orderNo = DuvText::upToNul(m.orderno());
    r.symbol = DuvText::upToNul(m.symbol());
    r.exchange = DuvText::upToNul(m.exchange());
    r.orderType = m.type();
    r.quantity = m.quantity();
    r.price = m.price();
    // Read through the same function as the history filter in orderItemsOf, so the stored number
    // and the one that decided over the item agree.
    r.status = CDuvPkg::statusFromText(m.status());
    r.filled = m.filled();
    r.avgPrice = m.avgprice();
    r.datetimeCreated = DuvText::upToNul(m.datetimecreated());
    r.datetimeModified = DuvText::upToNul(m.datetimemodified());
    r.instruction = m.instruction();
    r.instruction1 = m.instruction1();
    r.instruction2 = m.instruction2();
    // if constexpr drops the block for the history instance, so the three members keep the
    // defaults of STOrderItem there.
    if constexpr (!History) {
        // The history reply's error code, free text and runner are not taken over.
        r.errCode = m.errcode();
        r.freetext = DuvText::upToNul(m.freetext());
        r.runner = DuvText::upToNul(m.runner());
    }
    r.expiryDate = DuvText::upToNul(m.expirydate());
    // Called for the flag alone: the returned reference is dropped, as the list item takes none.
    // The order push keeps it.
    splitClientRef(DuvText::upToNul(m.clientref()), r.orderFlag);
    // The text is trimmed once and used twice. algocommand gets it even when it can't be read, so
    // the user of the item still sees what was sent while algoInstruction is empty.
    const std::string algo = algoText(m.algocommand());
    r.algocommand = DuvText::fromUtf8(algo);
    algoOk = readAlgo(algo, r.algoInstruction);
    return r;
}

template <bool History, class Items>
bool orderItemsOf(const Items& items, STOrderItems& out, const char* logName)
{
    // out is added to and not cleared, so orders it already holds stay in front of the new ones.
    const bool debug = debugEnabled();
    // Starts true, so a reply that is empty or filtered down to nothing counts as readable. Each
    // kept order overwrites it: an unreadable instruction followed by a good one gives true.
    bool lastAlgoOk = true;
    for (const auto& m : items) {
        if (isManual(m.exchange()))
            continue;
        // Both conditions are needed: a cancelled order without the bit stays in the list, and so
        // does an order with the bit in another state. Today's orders are not subject to this, as
        // History is false for them.
        if (History && (m.instruction() & CDuvPkg::kHisSkipInstructionBit)
            && CDuvPkg::statusFromText(m.status()) == CDuvPkg::kStatusCancelled)
            continue;
        STOrderItem item = orderItemOf<History>(m, lastAlgoOk);
        // The list takes its account from the first kept order that has one. An account already in
        // out is not replaced.
        if (out.account.isEmpty())
            out.account = item.account;
        // The item is moved away here, so its account has to be copied before this step, and the
        // log line below prints the received message m instead of item.
        out.orderItems.append(std::move(item));
        if (debug)
            LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] %1:%2").arg(QLatin1String(logName),
                                                                                ProtoText::toLogQString(m)));
    }
    return lastAlgoOk;
}

template <bool History, class Item>
STTransItem transItemOf(const Item& m)
{
    // The list items name some fields differently from the trade push: the trade number is tranno
    // and the price tranprice here, tradeno and price in UnpkgPushTransInfo.
    STTransItem r;
    r.orderNo = DuvText::upToNul(m.orderno());
    r.transeq = m.transeq();
    r.exchno = DuvText::upToNul(m.exchno());
    r.tradeNo = DuvText::upToNul(m.tranno());
    r.account = DuvText::upToNul(m.account());
    r.symbol = DuvText::upToNul(m.symbol());
    r.orderType = m.ordertype();
    r.quantity = m.quantity();
    r.price = m.tranprice();
    r.status = CDuvPkg::statusFromText(m.status());
    r.datetimeCreated = DuvText::upToNul(m.datetimecreated());
    r.datetimeTran = DuvText::upToNul(m.datetimetran());
    r.userNo = DuvText::upToNul(m.userno());
    r.amount = m.amount();
    r.origin = m.origin();
    r.hedge = m.hedge();
    r.tradeType = m.tradetype();
    r.shortSell = m.shortsell();
    r.brokerId = DuvText::upToNul(m.brokerid());
    r.accruedInterest = m.accruedinterest();
    r.settlementDate = DuvText::upToNul(m.settlementdate());
    r.executionId = DuvText::upToNul(m.executionid());
    r.systemRef = DuvText::upToNul(m.systemref());
    // Not compiled for the history instance, whose exchange member stays at its default. Code that
    // gets a history trade can't tell the market from it.
    if constexpr (!History)
        r.exchange = DuvText::upToNul(m.exchange());  // the history item's exchange is only tested for "MANU"
    return r;
}

template <bool History, class Items>
void transItemsOf(const Items& items, STTransItems& out, const char* logName)
{
    // Works like orderItemsOf but returns nothing: a trade carries no instruction, so no step in
    // here can fail.
    const bool debug = debugEnabled();
    for (const auto& m : items) {
        if (isManual(m.exchange()))
            continue;
        // A cancelled trade is dropped from history on its status alone; orders need the
        // instruction bit as well. Today's trades keep their cancelled ones.
        if (History && CDuvPkg::statusFromText(m.status()) == CDuvPkg::kStatusCancelled)
            continue;
        STTransItem item = transItemOf<History>(m);
        if (out.account.isEmpty())
            out.account = item.account;
        // The account above must be taken before this move.
        out.transItems.append(std::move(item));
        if (debug)
            LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] %1:%2").arg(QLatin1String(logName),
                                                                                ProtoText::toLogQString(m)));
    }
}

template <class Request>
void setHisRequest(Request& msg, const QString& account, const QString& clientId, const QString& beginTime,
                   const QString& endTime, int beginIndex, int counts)
{
    // Serves the order and the trade history request, whose generated types share these setters.
    // The values are passed on as given: period texts, start index and page size are not checked
    // here.
    msg.set_account(DuvText::toUtf8(account));
    msg.set_clientid(DuvText::toUtf8(clientId));
    msg.set_begintime(DuvText::toUtf8(beginTime));
    msg.set_endtime(DuvText::toUtf8(endTime));
    msg.set_beginindex(beginIndex);
    msg.set_counts(counts);
}

QString dayStart(const QDate& day)
{
    // An invalid date gives an empty text, which leaves the time field of the request empty
    // instead of sending a made-up day.
    if (!day.isValid())
        return QString();
    // Zero padding keeps the fixed width of the format: 5 March 2024 becomes "2024-03-05
    // 00:00:00".
    return QString::asprintf("%04d-%02d-%02d 00:00:00", day.year(), day.month(), day.day());
}

} // namespace

// ---- Order requests ----

QString CDuvPkg::clientRefOf(const STAddOrderRequest& req, uint32_t requestId)
{
    // With id 20000000, the algo bit set and orderflag 3 the result is "20000000_SLO"; without
    // either of the two conditions it is "20000000". splitClientRef takes the same form apart when
    // the order comes back, so the two must change together.
    QString ref = QString::number(requestId);
    if ((req.instruction1 & kAlgoOrderBit) && req.orderflag == 3)
        ref += QLatin1String(kSloSuffix);
    return ref;
}

bool CDuvPkg::PkgAddOrder(const STAddOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    // Tested before the id is chosen, so a refused order leaves no gap in the numbers.
    if (!pPkg)
        return false;
    // The id first: it is the order's client reference inside the body. A
    // sender that must recognise the answer drew it from the same counter.
    const uint32_t id = req.requestId != 0 ? req.requestId : nextRequestId();
    // The frame and the body carry the same id, one as a number and one as this text. That is how
    // an order push can be matched to the request that placed it.
    const QString clientRef = clientRefOf(req, id);
    corvu::duv::AddOrderRequest msg;
    msg.set_account(DuvText::toUtf8(req.account));
    msg.set_clientid(DuvText::toUtf8(req.clientId));
    msg.set_symbol(DuvText::toUtf8(req.symbol));
    // The record holds a plain number. The cast does not check it, and proto3 keeps enum numbers
    // it has no name for, so an unlisted order type goes out as it is.
    msg.set_ordertype(static_cast<corvu::duv::ORDER_TYPE>(req.orderType));
    msg.set_quantity(req.quantity);
    msg.set_openclose(static_cast<corvu::duv::OPENCLOSE>(req.openClose));
    msg.set_limitprice(req.price);
    msg.set_shortsell(static_cast<uint32_t>(req.shortSell));
    msg.set_instruction(req.instruction);
    msg.set_instruction1(req.instruction1);
    msg.set_instruction2(req.instruction2);
    msg.set_exchange(DuvText::toUtf8(req.exchange));
    msg.set_clientref(DuvText::toUtf8(clientRef));
    msg.set_runner(DuvText::toUtf8(req.runner));
    msg.set_operatorflag(DuvText::toUtf8(req.operFlag));
    msg.set_principaltype(req.principaltype);
    // A plain order goes out with this field empty even when the record has a text in it. The log
    // line below prints the record's text in both cases.
    if (req.instruction1 & kAlgoOrderBit)
        msg.set_algocommand(DuvText::toUtf8(req.algocommand));
    msg.set_expirydate(DuvText::toUtf8(req.expirydate));
    packBody(DuvMsgId::MSG_ID_ADD_ORDER, msg, id, pPkg);
    if (pRequestId)
        *pRequestId = id;
    // The list must match the placeholders in number and order: fmt puts in values by position,
    // and "%10" to "%21" read as two digits because 21 values are given. groupid and orderflag are
    // logged but have no field in the body; orderflag shows there at most through the "_SLO"
    // suffix.
    LOG_INFO(LogModule::SESSION,
             fmt(QStringLiteral("[CDuvPkg] AddOrderMsg: account:%1 clientId:%2 symbol:%3 orderType:%4 quantity:%5 "
                                "openClose:%6 price:%7 shortSell:%8 instruction:%9 instruction1:%10 instruction2:%11 "
                                "exchange:%12 clientRef:%13 runner:%14 operFlag:%15 principaltype:%16 expirydate:%17 "
                                "algocommand:%18,cmd:%19,groupid:%20 orderflag=%21"),
                 {req.account, req.clientId, req.symbol, dec(req.orderType), num(req.quantity), dec(req.openClose),
                  num(req.price), dec(req.shortSell), dec(req.instruction), dec(req.instruction1),
                  dec(req.instruction2), req.exchange, clientRef, req.runner, req.operFlag, dec(req.principaltype),
                  req.expirydate, req.algocommand, dec(DuvMsgId::MSG_ID_ADD_ORDER), req.groupid,
                  dec(req.orderflag)}));
    return true;
}

bool CDuvPkg::PkgChangeOrder(const STChangeOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // The order is named by orderNo. This id marks the change request itself and is not the client
    // reference the order was placed with, although the log prints it as clientRef.
    const uint32_t id = nextRequestId();
    corvu::duv::ChangeOrderRequest msg;
    msg.set_clientid(DuvText::toUtf8(req.clientId));
    msg.set_orderno(DuvText::toUtf8(req.orderNo));
    msg.set_limitprice(req.price);
    msg.set_quantity(req.quantity);
    msg.set_runner(DuvText::toUtf8(req.runner));
    msg.set_operatorflag(DuvText::toUtf8(req.operFlag));
    // Any orderKind with "Algo" somewhere in it counts, in exactly this case. Here the kind
    // decides and not an instruction bit as in PkgAddOrder.
    if (req.orderKind.contains(QLatin1String("Algo")))
        msg.set_algocommand(DuvText::toUtf8(req.algocommand));
    msg.set_expirydate(DuvText::toUtf8(req.expirydate));
    packBody(DuvMsgId::MSG_ID_CHANGE_ORDER, msg, id, pPkg);
    if (pRequestId)
        *pRequestId = id;
    // The instruction is taken from the message and not from the record, so the line shows what
    // was sent: nothing for an order that is not algorithmic.
    LOG_INFO(LogModule::SESSION,
             fmt(QStringLiteral("[CDuvPkg] ChangeOrderMsg: runner:%1 clientId:%2 orderNo:%3 operFlag:%4 price:%5 "
                                "quantity:%6 clientRef:%7,cmd:%8,algocmd:%9"),
                 {req.runner, req.clientId, req.orderNo, req.operFlag, num(req.price), num(req.quantity), dec(id),
                  dec(DuvMsgId::MSG_ID_CHANGE_ORDER), DuvText::fromUtf8(msg.algocommand())}));
    return true;
}

bool CDuvPkg::PkgCancelOrder(const STCancelOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    // The test has to come before packOrderAction, which draws an id and writes to the packet
    // without looking at the pointer.
    if (!pPkg)
        return false;
    // The message type and the command number are given separately and must name the same request;
    // the compiler does not notice a mismatch.
    const uint32_t id =
        packOrderAction<corvu::duv::CancelOrderRequest>(DuvMsgId::MSG_ID_CANCEL_ORDER, req, pPkg, pRequestId);
    LOG_INFO(LogModule::SESSION,
             fmt(QStringLiteral("[CDuvPkg] CancelOrderMsg: runner:%1 clientId:%2 orderNo:%3 operFlag:%4 clientRef:%5,cmd:%6"),
                 {req.runner, req.clientId, req.orderNo, req.operFlag, dec(id), dec(DuvMsgId::MSG_ID_CANCEL_ORDER)}));
    return true;
}

bool CDuvPkg::PkgBulkCancelOrder(const STBulkCancelRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    const uint32_t id = nextRequestId();
    // The body names no single order. It carries criteria, and a field the record leaves empty or
    // 0 goes out the same way as one that was not set, since proto3 does not tell the two apart
    // for plain fields.
    corvu::duv::BulkCancelRequest msg;
    msg.set_symbol(DuvText::toUtf8(req.symbol));
    msg.set_account(DuvText::toUtf8(req.account));
    msg.set_clientid(DuvText::toUtf8(req.clientId));
    msg.set_ordertype(static_cast<corvu::duv::ORDER_TYPE>(req.orderType));
    msg.set_exchange(DuvText::toUtf8(req.exchange));
    msg.set_principaltype(req.principaltype);
    msg.set_runner(DuvText::toUtf8(req.runner));
    msg.set_operatorflag(DuvText::toUtf8(req.operFlag));
    packBody(DuvMsgId::MSG_ID_BULK_CANCEL_ORDER, msg, id, pPkg);
    if (pRequestId)
        *pRequestId = id;
    // Written at debug level, while add, change and cancel use info: a log kept at info level has
    // no line from here for a bulk cancel.
    LOG_DEBUG(LogModule::SESSION,
              fmt(QStringLiteral("[CDuvPkg] BulkCancelOrderMsg: account:%1 runner:%2 clientId:%3 symbol:%4 operFlag:%5 "
                                 "orderType:%6 exchange:%7 clientRef:%8 principaltype:%9,cmd:%10"),
                  {req.account, req.runner, req.clientId, req.symbol, req.operFlag, dec(req.orderType), req.exchange,
                   dec(id), dec(req.principaltype), dec(DuvMsgId::MSG_ID_BULK_CANCEL_ORDER)}));
    return true;
}

bool CDuvPkg::PkgActiveOrder(const STActiveOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // Differs from PkgInActiveOrder in nothing but the message type, the command number and the
    // log text; the record has the same four fields as a cancel.
    const uint32_t id =
        packOrderAction<corvu::duv::ActiveOrderRequest>(DuvMsgId::MSG_ID_ACTIVE_ORDER, req, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION,
              fmt(QStringLiteral("[CDuvPkg] ActiveOrderMsg: runner:%1 clientId:%2 orderNo:%3 operFlag:%4 clientRef:%5, cmd:%6"),
                  {req.runner, req.clientId, req.orderNo, req.operFlag, dec(id), dec(DuvMsgId::MSG_ID_ACTIVE_ORDER)}));
    return true;
}

bool CDuvPkg::PkgInActiveOrder(const STInActiveOrderRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // The generated type is spelled InactiveOrderRequest, unlike the record and the method with
    // their capital A.
    const uint32_t id =
        packOrderAction<corvu::duv::InactiveOrderRequest>(DuvMsgId::MSG_ID_INACTIVE_ORDER, req, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION,
              fmt(QStringLiteral("[CDuvPkg] InActiveOrderMsg: runner:%1 clientId:%2 orderNo:%3 operFlag:%4 clientRef:%5,cmd:%6"),
                  {req.runner, req.clientId, req.orderNo, req.operFlag, dec(id), dec(DuvMsgId::MSG_ID_INACTIVE_ORDER)}));
    return true;
}

bool CDuvPkg::PkgQuoteRequest(const STQuoteRequest& req, STMsgPkg* pPkg, uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // The id is what ties an answer to this request: the body has no account, client or reference
    // in it.
    const uint32_t id = nextRequestId();
    corvu::duv::QuoteRequest msg;
    msg.set_symbol(DuvText::toUtf8(req.symbol));
    // A plain number in this message, where the add and bulk cancel requests use the ORDER_TYPE
    // enum.
    msg.set_ordertype(static_cast<uint32_t>(req.ordertype));
    msg.set_quantity(static_cast<double>(req.quantity));
    msg.set_exchange(DuvText::toUtf8(req.exchange));
    packBody(DuvMsgId::MSG_ID_QUOTE_REQUEST, msg, id, pPkg);
    if (pRequestId)
        *pRequestId = id;
    // The figure printed as cmdId is the request id, not the command number.
    LOG_DEBUG(LogModule::SESSION, fmt(QStringLiteral("[CDuvPkg] QuoteRequest: symbol:%1 quantity:%2 ordertype:%3 cmdId:%4"),
                                      {req.symbol, dec(req.quantity), dec(req.ordertype), dec(id)}));
    return true;
}

// ---- Account, position, order and trade queries ----

bool CDuvPkg::PkgQueryAccountInfo(const QString& clientId, STMsgPkg* pPkg, uint32_t* pRequestId, bool bCCYAccount)
{
    if (!pPkg)
        return false;
    // Names the client and no account, so the reply can bring several accounts; its decoders sort
    // them by account.
    corvu::duv::queryAccountInfoRequest msg;
    msg.set_clientid(DuvText::toUtf8(clientId));
    // Both queries send the same body and both replies parse as the same message type, so the
    // command number alone tells them apart. The choice of decoder has to follow it: one keeps a
    // record for each account, the other for each account and currency.
    const uint32_t cmd = bCCYAccount ? DuvMsgId::MSG_ID_QUERY_CCY_ACCOUNT_INFO : DuvMsgId::MSG_ID_QUERY_ACCOUNT_INFO;
    const uint32_t id = nextRequestId();
    packBody(cmd, msg, id, pPkg);
    if (pRequestId)
        *pRequestId = id;
    LOG_DEBUG(LogModule::SESSION, fmt(QStringLiteral("[CDuvPkg] QueryAccountInfo:cmd,%1, clientId:%2"), {dec(cmd), clientId}));
    return true;
}

bool CDuvPkg::PkgQueryAccountPosition(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                      uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // The returned id is not needed: packAccountQuery has stored it in *pRequestId already, and
    // this log line does not print it.
    packAccountQuery<corvu::duv::queryAccountPositionRequest>(
        DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION, account, clientId, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, fmt(QStringLiteral("[CDuvPkg] QueryAccountPositionMsg:cmd:%1, account:%2,  clientId:%3"),
                                      {dec(DuvMsgId::MSG_ID_QUERY_ACCOUNT_POSITION), account, clientId}));
    return true;
}

bool CDuvPkg::CreateQueryBodPositionPkg(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                        uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // Uses its own request type, not that of the live positions, and the reply has its own record
    // too; see UnpkgQueryBodPosition.
    packAccountQuery<corvu::duv::queryBodAccountPositionRequest>(
        DuvMsgId::MSG_ID_QUERY_BOD_POSITION, account, clientId, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, fmt(QStringLiteral("[CDuvPkg] QueryBodPositionMsg: account:%1  clientId:%2, cmd:%3"),
                                      {account, clientId, dec(DuvMsgId::MSG_ID_QUERY_BOD_POSITION)}));
    return true;
}

bool CDuvPkg::PkgQueryOrderItem(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // Fills the packet and stores the id; what is left to do here is the log line. The null test
    // above has to stay in front, as the helper writes to the packet at once.
    packAccountQuery<corvu::duv::queryOrderRequest>(
        DuvMsgId::MSG_ID_QUERY_TODAY_ORDER, account, clientId, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, fmt(QStringLiteral("[CDuvPkg] QueryOrderMsg: account:%1 clientId:%2, cmd:%3"),
                                      {account, clientId, dec(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER)}));
    return true;
}

bool CDuvPkg::PkgQueryTodayTransItem(const QString& account, const QString& clientId, STMsgPkg* pPkg,
                                     uint32_t* pRequestId)
{
    if (!pPkg)
        return false;
    // The same request shape as today's orders, under its own message type and command number.
    packAccountQuery<corvu::duv::queryTransRequest>(
        DuvMsgId::MSG_ID_QUERY_TODAY_TRANS, account, clientId, pPkg, pRequestId);
    LOG_DEBUG(LogModule::SESSION, fmt(QStringLiteral("[CDuvPkg] QueryTodayTransMsg: account:%1 clientId:%2, cmd:%3"),
                                      {account, clientId, dec(DuvMsgId::MSG_ID_QUERY_TODAY_TRANS)}));
    return true;
}

bool CDuvPkg::PkgQueryHisOrderItem(const QString& account, const QString& clientId, const QString& beginTime,
                                   const QString& endTime, int beginIndex, int counts, STMsgPkg* pPkg,
                                   uint32_t requestId)
{
    // Here the null test guards the write to the packet alone: the id was chosen by the caller and
    // no number is at stake.
    if (!pPkg)
        return false;
    corvu::duv::queryAccountOrderHisRequest msg;
    // beginIndex and counts pick one page of the period. The caller moves beginIndex on from page
    // to page and keeps the rest unchanged.
    setHisRequest(msg, account, clientId, beginTime, endTime, beginIndex, counts);
    packBody(DuvMsgId::MSG_ID_QUERY_HIS_ORDER, msg, requestId, pPkg);
    LOG_DEBUG(LogModule::SESSION,
              fmt(QStringLiteral("[CDuvPkg] QueryHisOrderMsg: account:%1 clientId:%2 beginTime:%3 endTime:%4 "
                                 "beginIndex:%5 count:%6,cmd:%7"),
                  {account, clientId, beginTime, endTime, dec(beginIndex), dec(counts),
                   dec(DuvMsgId::MSG_ID_QUERY_HIS_ORDER)}));
    return true;
}

bool CDuvPkg::PkgQueryHisTransItem(const QString& account, const QString& clientId, const QString& beginTime,
                                   const QString& endTime, int beginIndex, int counts, STMsgPkg* pPkg,
                                   uint32_t requestId)
{
    if (!pPkg)
        return false;
    // Not interchangeable with the order history request, although setHisRequest fills both with
    // the same six fields.
    corvu::duv::queryAccountTransHisRequest msg;
    setHisRequest(msg, account, clientId, beginTime, endTime, beginIndex, counts);
    packBody(DuvMsgId::MSG_ID_QUERY_HIS_TRANS, msg, requestId, pPkg);
    LOG_DEBUG(LogModule::SESSION,
              fmt(QStringLiteral("[CDuvPkg] QueryHisTransMsg: account:%1 clientId:%2 beginTime:%3 endTime:%4 "
                                 "beginIndex:%5 count:%6, cmd:%7"),
                  {account, clientId, beginTime, endTime, dec(beginIndex), dec(counts),
                   dec(DuvMsgId::MSG_ID_QUERY_HIS_TRANS)}));
    return true;
}

QString CDuvPkg::hisBeginTime(const QDate& firstDay)
{
    // Midnight at the start of the day, so the first day is covered whole. An invalid date gives
    // an empty text.
    return dayStart(firstDay);
}

QString CDuvPkg::hisEndTime(const QDate& lastDay)
{
    // One day is added because the end is a midnight too: for a last day of 31 December 2023 the
    // text is "2024-01-01 00:00:00", and the whole of the 31st lies before it. With the same date
    // for begin and end a query spans one full day. An invalid date is passed on as it is and
    // gives an empty text.
    return dayStart(lastDay.isValid() ? lastDay.addDays(1) : lastDay);
}

// ---- Decoders ----

int32_t CDuvPkg::statusFromText(const std::string& text)
{
    // The one place where status texts become numbers, for the order push, the order and trade
    // lists and both history filters. A change here also changes which history items are dropped.
    return DuvText::leadingInt(text);
}

bool CDuvPkg::String2AlgoCmd(const std::string& text, STOrderInstruction& out)
{
    // Folds both kinds of failure into false; the log line of decodeAlgo tells them apart. Unlike
    // readAlgo it does not reset out, so a record that is used again keeps its old values after a
    // failure.
    return decodeAlgo(text, out) == AlgoResult::Ok;
}

bool CDuvPkg::UnpkgOrderRsp(const std::string& body, STOrderInfo& out)
{
    // Parsed into a local message first, so a body that does not parse leaves out exactly as the
    // caller passed it.
    corvu::duv::OrderResponse msg;
    if (!msg.ParseFromString(body))
        return false;
    out.account = DuvText::upToNul(msg.account());
    out.orderNo = DuvText::upToNul(msg.orderno());
    out.symbol = DuvText::upToNul(msg.symbol());
    out.orderType = msg.ordertype();
    out.openClose = msg.openclose();
    out.quantity = msg.quantity();
    out.price = msg.price();
    out.avgPrice = msg.avgprice();
    out.filled = msg.filled();
    out.status = statusFromText(msg.status());
    out.datetimeCreated = DuvText::upToNul(msg.datetimecreated());
    out.datetimeModified = DuvText::upToNul(msg.datetimemodified());
    out.shortSell = msg.shortsell();
    out.instruction = msg.instruction();
    out.instruction1 = msg.instruction1();
    out.instruction2 = msg.instruction2();
    out.exchange = DuvText::upToNul(msg.exchange());
    // A reference sent as "20000000_SLO" arrives here as "20000000" with orderflag 3, so clientref
    // can be compared with the request id in decimal for both kinds of order.
    out.clientref = splitClientRef(DuvText::upToNul(msg.clientref()), out.orderflag);
    out.clientId = DuvText::upToNul(msg.clientid());
    out.runner = DuvText::upToNul(msg.runner());
    out.operatorflag = DuvText::upToNul(msg.operatorflag());
    out.errcode = msg.errcode();
    out.freetext = DuvText::upToNul(msg.freetext());
    out.expiryDate = DuvText::upToNul(msg.expirydate());
    // The trimmed text is kept for display even if the JSON in it can't be read.
    const std::string algo = algoText(msg.algocommand());
    out.algocommand = DuvText::fromUtf8(algo);
    // An unreadable instruction is logged and left empty; the order's new
    // state is the user's money and is delivered all the same.
    readAlgo(algo, out.orderInstruction);
    // Type 3 is the BBO entry of kAlgoTypes, the one type whose "Group" is read. This has to
    // follow readAlgo, which sets the type. For other types algoParam keeps what out held before.
    if (out.orderInstruction.type == 3)
        out.algoParam = DuvText::fromUtf8(out.orderInstruction.group);
    // Logged at info level for each push, unlike the list decoders, which print their items at
    // debug level.
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CDuvPkg] UnpkgOrderRsp:%1").arg(ProtoText::toLogQString(msg)));
    return true;
}

bool CDuvPkg::UnpkgQueryAccountInfo(const std::string& body, STPushAccountInfos& out)
{
    corvu::duv::queryCacheAccountInfoResponse msg;
    if (!msg.ParseFromString(body)) {
        out.bValid = false;
        return false;
    }
    // True says that the reply could be read, also when it lists no account. The map is not
    // cleared, so entries from before the call stay in it.
    out.bValid = true;
    const bool debug = debugEnabled();
    for (const auto& m : msg.accounts()) {
        STPushAccountInfo rec = accountOf(m);
        // The key is copied out first because the record that holds it is given away in the next
        // statement.
        const QString key = rec.strAccount;
        out.mapAccountInfo.insert(key, std::move(rec));
        if (debug)
            LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] UnpkgQueryAccountInfo:%1").arg(ProtoText::toLogQString(m)));
    }
    return true;
}

bool CDuvPkg::UnpkgQueryCCYAccountInfo(const std::string& body, STPushCCYAccountInfos& out)
{
    // The same message type as in UnpkgQueryAccountInfo, but expected to repeat an account once
    // for each currency.
    corvu::duv::queryCacheAccountInfoResponse msg;
    if (!msg.ParseFromString(body)) {
        out.bValid = false;
        return false;
    }
    out.bValid = true;
    const bool debug = debugEnabled();
    for (const auto& m : msg.accounts()) {
        STPushAccountInfo rec = accountOf(m);
        const QString account = rec.strAccount;
        const QString currency = rec.strCurrency;
        // operator[] creates the entry of an account when it first turns up. An account with
        // records in HKD and USD ends as one outer entry with two inner ones. Both keys are copied
        // beforehand because rec is moved here.
        out.mapCCYAccountInfo[account].mapCCYInfo.insert(currency, std::move(rec));
        if (debug)
            LOG_DEBUG(LogModule::SESSION,
                      QStringLiteral("[CDuvPkg] UnpkgQueryCCYAccountInfo:%1").arg(ProtoText::toLogQString(m)));
    }
    return true;
}

bool CDuvPkg::UnpkgPushAccountInfo(const std::string& body, STPushAccountInfo& out)
{
    corvu::duv::AcctInfoResponse msg;
    if (!msg.ParseFromString(body)) {
        // The other fields keep their old values after a failed parse, so bValid has to be looked
        // at before any of them is used.
        out.bValid = false;
        return false;
    }
    // Replaces the whole record, bValid included; nothing of an earlier push is left in it.
    out = accountOf(msg);
    return true;
}

bool CDuvPkg::UnpkgQueryAccountPosition(const std::string& body, STPushAccountPositions& out)
{
    corvu::duv::queryCacheAccountPositionResponse msg;
    if (!msg.ParseFromString(body)) {
        out.bValid = false;
        return false;
    }
    // Set before the filter runs: a valid reply with an empty map means that the positions sent,
    // if any, were all idle.
    out.bValid = true;
    const bool debug = debugEnabled();
    for (const auto& m : msg.positions()) {
        // Tested on the received message, so an idle position costs no conversion and leaves no
        // log line.
        if (isIdlePosition(m))
            continue;
        STPushAccountPosition rec = positionOf(m);
        const QString account = rec.strAccount;
        const QString symbol = rec.strSymbol;
        // Two levels, account and then symbol. An account whose positions are all idle gets no
        // entry from here, so a missing account is a normal case for the reader.
        out.mapAccountPosition[account].insert(symbol, std::move(rec));
        if (debug)
            LOG_DEBUG(LogModule::SESSION,
                      QStringLiteral("[CDuvPkg] UnpkgQueryAccountPosition:%1").arg(ProtoText::toLogQString(m)));
    }
    return true;
}

bool CDuvPkg::UnpkgQueryBodPosition(const std::string& body, STPositionItems& out)
{
    corvu::duv::queryBodAccountPositionResponse msg;
    if (!msg.ParseFromString(body)) {
        out.bValid = false;
        return false;
    }
    out.bValid = true;
    const bool debug = debugEnabled();
    // No item is dropped in this decoder, so the size of the reply is the number of items that
    // will be added.
    out.listPositionItem.reserve(msg.positions_size());
    for (const auto& m : msg.positions()) {
        // Built by hand and not through positionOf: this message has its own fields, such as
        // longquantity and lastprice, and fills another record type. The items keep the order of
        // the reply.
        STPositionItem item;
        item.strAccount = DuvText::upToNul(m.account());
        item.strSymbol = DuvText::upToNul(m.symbol());
        item.dLongQuantity = m.longquantity();
        item.dShortQuantity = m.shortquantity();
        item.dAvgPrice = m.avgprice();
        item.dLastPrice = m.lastprice();
        item.dAmount = m.amount();
        item.dCValue = m.cvalue();
        item.dShortAmount = m.shortamount();
        out.listPositionItem.append(item);
        if (debug)
            LOG_DEBUG(LogModule::SESSION,
                      QStringLiteral("[CDuvPkg] UnpkgQueryBodPosition:%1").arg(ProtoText::toLogQString(m)));
    }
    return true;
}

bool CDuvPkg::UnpkgPushAccountPosition(const std::string& body, STPushAccountPosition& out)
{
    corvu::duv::PositionInfoResponse msg;
    if (!msg.ParseFromString(body)) {
        out.bValid = false;
        return false;
    }
    // A position that has come down to zero therefore still reaches the caller, with its zeros,
    // where the query reply would leave it out.
    out = positionOf(msg);  // pushes are never filtered
    return true;
}

bool CDuvPkg::UnpkgQueryOrderItem(const std::string& body, STOrderItems& out)
{
    google::protobuf::Arena arena;
    // The arena is declared first because the message lives in it. Both are gone when the method
    // returns, so nothing put into out may point into msg.
    corvu::duv::queryOrderResponse& msg = *onArena<corvu::duv::queryOrderResponse>(arena);
    if (!msg.ParseFromString(body)) {
        out.success = false;
        return false;
    }
    out.success = true;
    // Counted before the manual orders are dropped, so this can be a little more room than is
    // needed.
    out.orderItems.reserve(msg.orders_size());
    // false here does not mean a failed reply: success stays true and the orders are in out. The
    // flag, not the return value, tells an unreadable body from an unreadable instruction.
    return orderItemsOf<false>(msg.orders(), out, "UnpkgQueryOrderItem");
}

bool CDuvPkg::UnpkgQueryHisOrderItem(const std::string& body, STOrderItems& out)
{
    google::protobuf::Arena arena;
    corvu::duv::queryAccountOrderHisResponse& msg = *onArena<corvu::duv::queryAccountOrderHisResponse>(arena);
    if (!msg.ParseFromString(body)) {
        out.success = false;
        return false;
    }
    out.success = true;
    // In this message the orders stand in a field called positions.
    out.orderItems.reserve(msg.positions_size());
    // true switches on the filter for cancelled orders and leaves errCode, freetext and runner at
    // their defaults. The list can be shorter than the page that was received, so its length is no
    // measure of where the next page starts.
    return orderItemsOf<true>(msg.positions(), out, "UnpkgQueryHisOrderItem");
}

bool CDuvPkg::UnpkgQueryTodayTransItem(const std::string& body, STTransItems& out)
{
    google::protobuf::Arena arena;
    corvu::duv::queryTransResponse& msg = *onArena<corvu::duv::queryTransResponse>(arena);
    if (!msg.ParseFromString(body)) {
        out.success = false;
        return false;
    }
    out.success = true;
    out.transItems.reserve(msg.positions_size());
    // Drops the manual trades and keeps cancelled ones, with their status.
    transItemsOf<false>(msg.positions(), out, "UnpkgQueryTodayTransItem");
    // Trades have no instruction that could be unreadable, so here the return value and
    // out.success say the same.
    return true;
}

bool CDuvPkg::UnpkgQueryHisTransItem(const std::string& body, STTransItems& out)
{
    google::protobuf::Arena arena;
    corvu::duv::queryAccountTransHisResponse& msg = *onArena<corvu::duv::queryAccountTransHisResponse>(arena);
    if (!msg.ParseFromString(body)) {
        out.success = false;
        return false;
    }
    out.success = true;
    out.transItems.reserve(msg.positions_size());
    // Cancelled trades are dropped besides the manual ones, so as with the order history the list
    // may hold fewer items than the page had.
    transItemsOf<true>(msg.positions(), out, "UnpkgQueryHisTransItem");
    return true;
}

bool CDuvPkg::UnpkgPushTransInfo(const std::string& body, STTransItem& out)
{
    corvu::duv::TradeInfoResponse msg;
    // out is untouched on failure and has no flag set to show it; the return value is the one
    // sign.
    if (!msg.ParseFromString(body))
        return false;
    out.exchno = DuvText::upToNul(msg.exchno());
    out.tradeNo = DuvText::upToNul(msg.tradeno());
    out.symbol = DuvText::upToNul(msg.symbol());
    out.account = DuvText::upToNul(msg.account());
    // The push has no user number field of its own here: the client id is stored in its place.
    out.userNo = DuvText::upToNul(msg.clientid());
    out.orderType = msg.ordertype();
    out.tradeType = static_cast<int>(msg.tradetype());
    // Assigned directly, where the trade lists read their status from a text through
    // statusFromText.
    out.status = msg.status();
    out.price = msg.price();
    out.quantity = msg.quantity();
    // The manual exchange is not filtered in this method, nor in UnpkgOrderRsp: the text is handed
    // over and a caller that wants such trades out of view has to test it.
    out.exchange = DuvText::upToNul(msg.exchange());
    out.hedge = static_cast<int>(msg.hedgetype());
    out.shortSell = static_cast<int>(msg.shortsell());
    out.brokerId = DuvText::upToNul(msg.brokerid());
    // The one time in the push goes to datetimeCreated. datetimeTran, transeq, amount, executionId
    // and the other members that transItemOf fills but this method does not keep what out held, so
    // a fresh record should be passed for each push.
    out.datetimeCreated = DuvText::upToNul(msg.time());
    out.orderNo = DuvText::upToNul(msg.orderno());
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CDuvPkg] UnpkgPushTransInfo:%1").arg(ProtoText::toLogQString(msg)));
    return true;
}
