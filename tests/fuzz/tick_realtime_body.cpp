#include "TickCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes as a topic and as a tick body.
    const QString symbol =
        TickCodec::symbolOfTopic(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    market_quote::TradeTickerItem item;
    TickCodec::decodeRealTick(reinterpret_cast<const char*>(data), size, symbol, item);
    return 0;
}
