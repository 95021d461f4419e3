#pragma once
// The 21-byte frame header of the trade-gateway and customer-centre links
// and one whole packet (header + protobuf body).
//
// Wire layout, numbers big-endian:
//   0 startFlag 0xA8 | 1 msgLen (whole frame) | 5 reserved[2] | 7 cmd |
//   11 requestId | 15 result 'Y'/'N' | 16 fixedByte 2 | 17 reserved2[4]

#include <QMetaType>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#pragma pack(push, 1)
struct STCommHead
{
    uint8_t startFlag = 0xA8;
    uint32_t msgLen = 0;
    uint8_t reserved[2] = {0, 0};
    uint32_t cmd = 0;
    uint32_t requestId = 0;
    char result = 'N';
    uint8_t fixedByte = 2;
    uint8_t reserved2[4] = {0, 0, 0, 0};
};
#pragma pack(pop)
static_assert(sizeof(STCommHead) == 21, "the frame header is 21 bytes on the wire");

inline constexpr int kCommHeadSize = sizeof(STCommHead);
inline constexpr uint8_t kCommHeadStartFlag = 0xA8;

struct STMsgPkg
{
    STCommHead head;
    std::string pkgbuf;
};
using STMsgPkgPtr = std::shared_ptr<STMsgPkg>;

// Fills a packet to send: start flag, msgLen = 21 + body length, cmd and
// requestId, fixed byte 2; the other header bytes stay as constructed. The
// header stays in host order: writeCommHead gives its wire bytes. Keeps no
// counter: the caller allocates the request id.
bool fillMsgPkg(uint32_t cmd, const std::string& body, uint32_t requestId, STMsgPkg& pkg);

// Reads 21 wire bytes into a header whose numbers are in host order.
STCommHead readCommHead(const char* wire);

// The 21 wire bytes of a header whose numbers are in host order.
void writeCommHead(const STCommHead& hostOrder, char* wire);

// The whole frame as it goes on the wire: header bytes, then the body.
std::string frameBytes(const STMsgPkg& pkg);

inline uint32_t readBigEndian32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

inline void writeBigEndian32(uint32_t v, char* p)
{
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

// What made a header impossible: the length it announced and its start byte.
struct FrameFault
{
    int32_t length = 0;
    uint8_t startFlag = kCommHeadStartFlag;
};

// Cuts the whole frames off the front of a receive cache holding `cached`
// bytes: onFrame(frame, length) for each, in order; the bytes of an
// unfinished frame move to the front and `cached` becomes their count.
// A header whose start byte is not 0xA8 or whose length is below 21 or at
// least cacheSize leaves no boundary that can be trusted: the cache is
// dropped (`cached` = 0), *fault tells what was wrong and the result is
// false. The start byte is judged as soon as it arrives, the length once its
// four bytes are there.
template <class OnFrame>
bool cutFrames(char* cache, int& cached, int cacheSize, OnFrame&& onFrame, FrameFault* fault = nullptr)
{
    int offset = 0;
    int left = cached;
    while (left > 0) {
        const char* frame = cache + offset;
        const auto start = static_cast<uint8_t>(frame[0]);
        int32_t total = 0;
        if (left >= 5)
            total = static_cast<int32_t>(readBigEndian32(frame + 1));
        if (start != kCommHeadStartFlag || (left >= 5 && (total < kCommHeadSize || total >= cacheSize))) {
            if (fault)
                *fault = FrameFault{total, start};
            cached = 0;
            return false;
        }
        if (left < kCommHeadSize || total > left)
            break; // unfinished: wait for the rest
        onFrame(frame, static_cast<int>(total));
        offset += total;
        left -= total;
    }
    if (offset > 0 && left > 0)
        std::memmove(cache, cache + offset, static_cast<size_t>(left));
    cached = left;
    return true;
}

QT_DECL_METATYPE_EXTERN_TAGGED(STCommHead, STCommHead, )
