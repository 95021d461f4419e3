#include "GatewayFuzz.h"

#include "DuvParseMsg.h"
#include "DuvRecvSession.h"
#include "MsgPkg.h"

#include <QByteArray>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

void feedStreamInPieces(const uint8_t* data, size_t size, std::vector<char>& cache,
                        const std::function<bool(char* cache, int& cached)>& consume)
{
    const size_t piece = 1 + size_t(data[0]) * 7;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    int cached = 0;
    while (left > 0) {
        const size_t n = std::min({piece, left, cache.size() - size_t(cached)});
        std::memcpy(cache.data() + cached, stream, n);
        stream += n;
        left -= n;
        cached += int(n);
        if (!consume(cache.data(), cached))
            break; // the link would be dropped here: nothing after it is read
        if (cached < 0 || size_t(cached) >= cache.size())
            std::abort();
    }
}

int fuzzGatewayBytes(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One parse worker per process, called on this thread: its own thread
    // is never started.
    static CDuvParseMsg* parse = new CDuvParseMsg;
    static std::vector<char> cache(static_cast<size_t>(CDuvRecvSession::kCacheSize));
    feedStreamInPieces(data, size, cache, [](char* buffer, int& cached) {
        return cutFrames(buffer, cached, CDuvRecvSession::kCacheSize, [](const char* frame, int length) {
            if (length < kCommHeadSize)
                std::abort(); // the cutter never hands out less than a header
            parse->inDuvMsgSlot(QVariant::fromValue(readCommHead(frame)),
                                QByteArray(frame + kCommHeadSize, length - kCommHeadSize));
        });
    });
    return 0;
}
