#pragma once
// The byte forms of the tick services, apart from the sockets: the history
// request, the history reply and the real-time tick body. Every decoder takes
// the received bytes and never reads beyond them.

#include <QByteArray>
#include <QString>

#include <cstddef>

#include "QuoteRecords.h"
#include "TickRecords.h"

namespace TickCodec {

inline constexpr int kHisTickCmdId = 50005;
inline constexpr char kHisTickClientId[] = "queryHisTick";

// Serialized MarketPROTO.MarketRequest carrying the Tick.QueryTickDataRequest
// of the query (its session field left unset).
QByteArray buildHisTickRequest(const queryHisTickRequest& request);

struct HisTickReply
{
    enum Status {
        Ok,                // ticks in `items`
        BadResponse,       // the bytes are no MarketPROTO.Response
        ErrorCode,         // errorCode (in `errorCode`) is not 0
        BadTickList,       // errorMsg is no Tick.ListTickData
        NoTicks,           // the list holds no tick
    };
    Status status = BadResponse;
    int errorCode = 0;
    market_quote::TradeTickerList items;
};

// A history reply for `symbol`: every tick in the order received.
HisTickReply decodeHisTickReply(const char* data, std::size_t size, const QString& symbol);

// One real-time tick body (a serialized Tick.TickData); false, and `out`
// untouched, when the bytes do not decode.
bool decodeRealTick(const char* data, std::size_t size, const QString& symbol, market_quote::TradeTickerItem& out);

// "Tick_" + symbol (UTF-8) + "_0".
QByteArray topicOfSymbol(const QString& symbol);
// The symbol a topic names: the text between "Tick_" and the final "_0" when
// the topic has that form (so symbols may contain "_"); otherwise the second
// "_" field, or empty with two fields or fewer.
QString symbolOfTopic(const QByteArray& topic);

// Trade side from the tick's bid/ask direction: rise 2, fall 1, else 0.
int tradeSideOf(int baDir);

} // namespace TickCodec
