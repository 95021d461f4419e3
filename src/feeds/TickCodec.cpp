/*
 * Translates between the tick services' protobuf messages and the program's own records, and
 * between symbols and topics. A history query is serialised as one message inside another, and its
 * reply is unpacked in the same two layers, with a status telling which step failed. A real-time
 * tick is a single bare message. Both decoders share one field-filling helper, and no state is
 * kept between calls.
 */
#include "TickCodec.h"

#include <limits>

#include "market.pb.h"
#include "tick.pb.h"

namespace TickCodec {

namespace {

bool parse(google::protobuf::MessageLite& message, const char* data, std::size_t size)
{
    // ParseFromArray takes an int length: a larger size is refused before the cast could make it
    // negative or cut it short.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    return message.ParseFromArray(data, static_cast<int>(size));
}

// Sets tickType to 0, so a caller that wants the type must set it after this call, as the history
// decoder does.
void fillCommon(market_quote::TradeTickerItem& item, const Tick::TickData& tick, const QString& symbol)
{
    item.symbol = symbol;
    item.timeText = QString::fromStdString(tick.strtime());
    item.price = tick.tickprice();
    item.changeDirection = 0;
    item.volume = static_cast<double>(tick.volume());
    item.tradeSide = tradeSideOf(tick.badir());
    item.tickType = 0;
    item.sequence = static_cast<qint64>(tick.seq());
}

} // namespace

QByteArray buildHisTickRequest(const queryHisTickRequest& request)
{
    Tick::QueryTickDataRequest inner;
    inner.set_symbol(request.symbol.toStdString());
    inner.set_tradedate(request.tradeDate.toStdString());
    inner.set_beginpos(request.beginSeq);
    inner.set_endpos(request.endSeq);
    inner.set_datasize(request.dataSize);
    inner.set_instruction(kHisTickClientId);

    MarketPROTO::MarketRequest outer;
    outer.set_cmdid(kHisTickCmdId);
    outer.set_clientid(kHisTickClientId);
    outer.set_businessproto(inner.SerializeAsString());
    const std::string bytes = outer.SerializeAsString();
    // The length is passed explicitly because serialised protobuf may contain zero bytes.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

HisTickReply decodeHisTickReply(const char* data, std::size_t size, const QString& symbol)
{
    HisTickReply reply;
    MarketPROTO::Response response;
    if (!parse(response, data, size)) {
        reply.status = HisTickReply::BadResponse;
        return reply;
    }
    if (response.errorcode() != 0) {
        reply.status = HisTickReply::ErrorCode;
        reply.errorCode = response.errorcode();
        return reply;
    }
    // In spite of its name, errorMsg carries the payload.
    Tick::ListTickData list;
    if (!list.ParseFromString(response.errormsg())) {
        reply.status = HisTickReply::BadTickList;
        return reply;
    }
    // An empty list has its own status, so Ok comes with at least one item.
    if (list.tickdata_size() == 0) {
        reply.status = HisTickReply::NoTicks;
        return reply;
    }
    reply.items.reserve(list.tickdata_size());
    for (const Tick::TickData& tick : list.tickdata()) {
        market_quote::TradeTickerItem item;
        fillCommon(item, tick, symbol);
        // A blank type means none.
        const char type = static_cast<char>(tick.type() & 0xFF);
        // Only the low byte counts: 0x20 gives 0, 0x44 gives 68.
        item.tickType = type == ' ' ? 0 : type;
        reply.items.append(item);
    }
    reply.status = HisTickReply::Ok;
    return reply;
}

bool decodeRealTick(const char* data, std::size_t size, const QString& symbol, market_quote::TradeTickerItem& out)
{
    Tick::TickData tick;
    if (!parse(tick, data, size))
        return false;
    // The real-time type is not shown.
    fillCommon(out, tick, symbol);
    return true;
}

QByteArray topicOfSymbol(const QString& symbol)
{
    return QByteArrayLiteral("Tick_") + symbol.toUtf8() + QByteArrayLiteral("_0");
}

QString symbolOfTopic(const QByteArray& topic)
{
    static const QByteArray prefix = QByteArrayLiteral("Tick_");
    static const QByteArray suffix = QByteArrayLiteral("_0");
    // The length test keeps prefix and suffix from sharing an underscore: "Tick_0" matches both
    // but has 6 bytes, not 7, and ends up empty below. "Tick_A_B_0" gives "A_B".
    if (topic.size() >= prefix.size() + suffix.size() && topic.startsWith(prefix) && topic.endsWith(suffix))
        return QString::fromUtf8(topic.mid(prefix.size(), topic.size() - prefix.size() - suffix.size()));
    const QList<QByteArray> fields = topic.split('_');
    // "Tick_A_B_1" lacks the suffix and gives "A".
    return fields.size() > 2 ? QString::fromUtf8(fields.at(1)) : QString();
}

int tradeSideOf(int baDir)
{
    switch (baDir) {
    case Tick::Rise:
        return 2;
    case Tick::Fall:
        return 1;
    default:
        return 0;
    }
}

} // namespace TickCodec
