/*
 * Turns a frame header between host-order fields and its 21 wire bytes and joins it with a body. A
 * sender runs fillMsgPkg, then frameBytes, which calls writeCommHead; a receiver hands the start
 * of a frame to readCommHead.
 */
#include "MsgPkg.h"

#include <cstring>

bool fillMsgPkg(uint32_t cmd, const std::string& body, uint32_t requestId, STMsgPkg& pkg)
{
    pkg.head.startFlag = kCommHeadStartFlag;
    // The length counts the header too: a 10-byte body gives 21 + 10 = 31.
    pkg.head.msgLen = static_cast<uint32_t>(kCommHeadSize + body.size());
    pkg.head.cmd = cmd;
    pkg.head.requestId = requestId;
    pkg.head.fixedByte = 2;
    pkg.pkgbuf = body;
    return true;
}

// Checks neither start flag nor length; the caller must supply 21 readable bytes.
STCommHead readCommHead(const char* wire)
{
    STCommHead h;
    h.startFlag = static_cast<uint8_t>(wire[0]);
    h.msgLen = readBigEndian32(wire + 1);
    std::memcpy(h.reserved, wire + 5, 2);
    h.cmd = readBigEndian32(wire + 7);
    h.requestId = readBigEndian32(wire + 11);
    h.result = wire[15];
    h.fixedByte = static_cast<uint8_t>(wire[16]);
    std::memcpy(h.reserved2, wire + 17, 4);
    return h;
}

void writeCommHead(const STCommHead& h, char* wire)
{
    wire[0] = static_cast<char>(h.startFlag);
    writeBigEndian32(h.msgLen, wire + 1);
    std::memcpy(wire + 5, h.reserved, 2);
    writeBigEndian32(h.cmd, wire + 7);
    writeBigEndian32(h.requestId, wire + 11);
    wire[15] = h.result;
    wire[16] = static_cast<char>(h.fixedByte);
    std::memcpy(wire + 17, h.reserved2, 4);
}

std::string frameBytes(const STMsgPkg& pkg)
{
    std::string out(kCommHeadSize + pkg.pkgbuf.size(), '\0');
    writeCommHead(pkg.head, out.data());
    // The size comes from pkgbuf, not head.msgLen, so pkgbuf must not change after fillMsgPkg.
    std::memcpy(out.data() + kCommHeadSize, pkg.pkgbuf.data(), pkg.pkgbuf.size());
    return out;
}

// The metatypes declared in the headers (registration code compiled here once,
// not in every file that includes them).
QT_IMPL_METATYPE_EXTERN_TAGGED(STCommHead, STCommHead)
