// Cutting the received byte stream into frames: pieces, several frames in one
// read, and headers that no frame can have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuvRecvSession.h"
#include "FramedPeer.h"
#include "GatewayTestSupport.h"
#include "SocketClient.h"

namespace {

// One delivered frame, copied out of the signal with its header fields already in host order.
struct Cut
{
    uint32_t cmd;
    uint32_t requestId;
    std::string body;
};

// Feeds the reads one after the other through ParseMsg, as the receive loop does.
struct Cutter
{
    // Declared ahead of the session, which is given its address.
    CSocketClient socket;
    CDuvRecvSession session{&socket};
    std::vector<char> cache = std::vector<char>(CDuvRecvSession::kCacheSize);
    // Number of valid bytes at the front of the cache. ParseMsg gets its address and lowers it as
    // frames are taken out, so it carries the unfinished rest from one read to the next.
    int cached = 0;
    std::vector<Cut> cuts;

    Cutter()
    {
        // The connection is direct, so cuts is complete by the time ParseMsg returns and can be
        // checked right after each read.
        QObject::connect(&session, &CDuvRecvSession::outDuvMsgSignal, &session,
                         [this](QVariant head, QByteArray msg) {
                             ASSERT_TRUE(head.canConvert<STCommHead>());
                             // The header travels in host order.
                             const HeadFields host = headFields(head.value<STCommHead>());
                             // msgLen covers header and body: for "alpha" it is 21 + 5 = 26.
                             EXPECT_EQ(host.msgLen, uint32_t(kCommHeadSize + msg.size()));
                             cuts.push_back(Cut{host.cmd, host.requestId, msg.toStdString()});
                         },
                         Qt::DirectConnection);
    }
    bool read(const std::string& bytes)
    {
        // Appends behind the unfinished rest. Nothing limits the copy, so a test must keep cached
        // plus the new bytes within kCacheSize.
        std::copy(bytes.begin(), bytes.end(), cache.begin() + cached);
        cached += static_cast<int>(bytes.size());
        // False means that a header was rejected, not that a frame is still incomplete.
        return session.ParseMsg(cache.data(), &cached);
    }
};

std::string frame(uint32_t cmd, uint32_t requestId, const std::string& body)
{
    return sandbox::encodeFrame(sandbox::makeFrame(cmd, requestId, 'Y', body));
}

// A header with no body behind it, so msgLen can be a length that no real frame has, such as 20.
std::string header(uint32_t msgLen)
{
    STCommHead h;
    h.msgLen = msgLen;
    h.cmd = 300103;
    return sandbox::encodeHeader(h);
}

TEST(FrameCutting, PiecesAndCoalescedReadsDeliverEachFrameOnceWhenComplete)
{
    const std::string a = frame(200000, 1, "alpha");
    const std::string b = frame(200004, 2, std::string(300, 'b'));
    const std::string c = frame(300103, 3, "gamma-body");
    // Frame c has 31 bytes, so half is 15 and the cut falls inside its 21-byte header. The first
    // read is then 26 + 321 + 15 = 362 bytes, of which 347 are delivered and 15 wait.
    const std::string half = c.substr(0, c.size() / 2);

    struct Case
    {
        const char* name;
        std::vector<std::string> reads;
        std::vector<size_t> deliveredAfterRead;  // total frames cut after each read
        int cachedAtEnd;
    } cases[] = {
        {"two and a half frames, then the rest", {a + b + half, c.substr(half.size())}, {2, 3}, 0},
        {"header and body as two reads", {a.substr(0, 21), a.substr(21)}, {0, 1}, 0},
        {"one byte at a time", {}, {}, 0},
        {"a frame of exactly 21 bytes", {frame(200001, 9, "")}, {1}, 0},
        {"fewer than 21 bytes", {a.substr(0, 20)}, {0}, 20},
        {"a whole frame and a header piece", {a + b.substr(0, 10)}, {1}, 10},
    };
    for (auto& c2 : cases) {
        // Filled in here because the number of reads depends on the frame: 26 single bytes, with 0
        // frames expected after the first 25 and 1 after the last.
        if (std::string(c2.name) == "one byte at a time") {
            for (char ch : a) {
                c2.reads.emplace_back(1, ch);
                c2.deliveredAfterRead.push_back(0);
            }
            c2.deliveredAfterRead.back() = 1;
        }
        // A fresh one for each case, so bytes left over from one cannot complete a frame in the
        // next.
        Cutter cutter;
        for (size_t i = 0; i < c2.reads.size(); ++i) {
            cutter.read(c2.reads[i]);
            ASSERT_EQ(cutter.cuts.size(), c2.deliveredAfterRead[i]) << c2.name << " read " << i;
        }
        EXPECT_EQ(cutter.cached, c2.cachedAtEnd) << c2.name;
    }

    // The table above checks counts; this repeats its first case to check ids, bodies and order.
    Cutter cutter;
    cutter.read(a + b + half);
    cutter.read(c.substr(half.size()));
    ASSERT_EQ(cutter.cuts.size(), 3u);
    EXPECT_EQ(cutter.cuts[0].cmd, 200000u);
    EXPECT_EQ(cutter.cuts[0].requestId, 1u);
    EXPECT_EQ(cutter.cuts[0].body, "alpha");
    EXPECT_EQ(cutter.cuts[1].body, std::string(300, 'b'));
    EXPECT_EQ(cutter.cuts[2].cmd, 300103u);
    EXPECT_EQ(cutter.cuts[2].body, "gamma-body");
}

TEST(FrameCutting, ImpossibleHeadersAreNeverDeliveredAndDropTheCache)
{
    LogCapture log;
    const std::string before = frame(200004, 6, "before");
    struct Case
    {
        const char* name;
        std::string bad;
        // Either 1, the start byte alone, or 5, the start byte and the four bytes of msgLen. A bad
        // length is thus refused before the rest of the header has come.
        size_t judgedAt;  // bytes of the bad header needed to judge it
        QString logLine;
    } cases[] = {
        {"above the cache size", sandbox::encodeBadHeader(sandbox::BadHeader::TooLong, 300103), 5,
         QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(4096001) cacheLen(4096000)")},
        {"exactly the cache size", sandbox::encodeBadHeader(sandbox::BadHeader::CacheSize, 300103), 5,
         QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(4096000)")},
        {"top bit set", sandbox::encodeBadHeader(sandbox::BadHeader::Negative, 300103), 5,
         QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(-2147483632)")},
        {"shorter than a header", sandbox::encodeBadHeader(sandbox::BadHeader::ShortLength, 300103), 5,
         QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(5)")},
        {"length 20", header(20), 5, QStringLiteral("[CDuvRecvSession] DUV data abnormal msgLen(20)")},
        {"start byte 0x00", sandbox::encodeBadHeader(sandbox::BadHeader::StartByte, 300103), 1,
         QStringLiteral("[CDuvRecvSession] DUV data abnormal startFlag(0x00)")},
    };
    for (const auto& c : cases) {
        // One byte short of judging it: kept, as any unfinished header.
        Cutter cutter;
        // For judgedAt 5 this adds four bytes of the bad header, for judgedAt 1 none.
        EXPECT_TRUE(cutter.read(before + c.bad.substr(0, c.judgedAt - 1))) << c.name;
        EXPECT_EQ(cutter.cuts.size(), 1u) << c.name;
        // The frame before it was delivered; the bad one and what follows
        // it in the same read are not, and nothing is kept.
        EXPECT_FALSE(cutter.read(c.bad.substr(c.judgedAt - 1) + frame(200004, 7, "after"))) << c.name;
        // Still one: the well-formed frame "after" is lost with the bad header, as no search for a
        // next start byte takes place.
        EXPECT_EQ(cutter.cuts.size(), 1u) << c.name;
        EXPECT_EQ(cutter.cuts[0].requestId, 6u) << c.name;
        EXPECT_EQ(cutter.cached, 0) << c.name;
        // One capture serves all cases, which works because each expects a different line. The
        // top-bit case shows the length read as signed: 0x80000010 prints as -2147483632.
        EXPECT_EQ(log.count(c.logLine), 1) << c.name;
    }
}

TEST(FrameCutting, LargestFrameFitsAndIsDeliveredWhole)
{
    // 4095999 bytes in all is the longest frame the cache holds.
    const std::string body(CDuvRecvSession::kCacheSize - 1 - kCommHeadSize, 'x');
    const std::string big = frame(300103, 5, body);
    Cutter cutter;
    // The header is complete in this first million bytes and announces 4095999, so the session has
    // to accept the length and wait.
    cutter.read(big.substr(0, 1000000));
    EXPECT_TRUE(cutter.cuts.empty());
    cutter.read(big.substr(1000000));
    ASSERT_EQ(cutter.cuts.size(), 1u);
    EXPECT_EQ(cutter.cuts[0].body.size(), body.size());
    EXPECT_EQ(cutter.cached, 0);
}

} // namespace
