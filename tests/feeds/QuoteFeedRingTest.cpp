// The byte ring between the socket thread and the parser thread, on a small
// ring so every wrap case is reached: a record ending exactly at the end, a
// body that wraps, a header that does not fit, a 16 KiB line that wraps, and
// a producer running ahead of a stalled consumer (also on a ring large
// enough to go back to its start); and a large ring takes only the memory
// its lines reach.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "NnsMdRing.h"

#include <unistd.h>

namespace {

std::string popOne(NnsMdRing& ring)
{
    std::string out = "<empty>";
    ring.pop([&](const char* p, int n) { out.assign(p, size_t(n)); });
    return out;
}

} // namespace

TEST(QuoteFeedRing, WrapCasesDeliverWholeLinesInOrder)
{
    struct Case
    {
        const char* name;
        int fill;    // payload of the first record, placing the second
        int second;  // payload of the record under test
    };
    // Ring of 64 bytes; a record takes 8 + payload bytes.
    const Case cases[] = {
        {"ends exactly at the end", 20, 28},     // 28 + 36 = 64
        {"body wraps", 20, 40},                  // header at 28, body past 64
        {"header does not fit", 52, 10},         // 60: 4 bytes left
        {"header fits exactly", 48, 10},         // 56: 8 bytes left, body at the start
        {"empty line", 20, 0},
    };
    for (const Case& c : cases) {
        NnsMdRing ring(64);
        ASSERT_EQ(ring.size(), 64u);
        const std::string first(size_t(c.fill), 'a');
        std::string second;
        for (int i = 0; i < c.second; ++i)
            second += char('A' + i % 26);
        ASSERT_TRUE(ring.push(first.data(), int(first.size()))) << c.name;
        EXPECT_EQ(popOne(ring), first) << c.name;
        ASSERT_TRUE(ring.push(second.data(), int(second.size()))) << c.name;
        EXPECT_EQ(popOne(ring), second) << c.name;
        EXPECT_EQ(ring.readCount(), ring.writeCount()) << c.name;
        // The next record lands where the counters say and comes out whole.
        const std::string third = "third|line|";
        ASSERT_TRUE(ring.push(third.data(), int(third.size()))) << c.name;
        EXPECT_EQ(popOne(ring), third) << c.name;
        EXPECT_EQ(popOne(ring), "<empty>") << c.name;
    }
}

TEST(QuoteFeedRing, LongLineWrapsThroughTheScratchBuffer)
{
    NnsMdRing ring(32768);
    const std::string filler(30000, 'f');
    std::string depth = "image|ORDDP_00700|416|";
    while (depth.size() < 16384)
        depth += "1:300:10.5:2,";
    ASSERT_TRUE(ring.push(filler.data(), int(filler.size())));
    EXPECT_EQ(popOne(ring), filler);
    ASSERT_TRUE(ring.push(depth.data(), int(depth.size())));
    EXPECT_EQ(popOne(ring), depth);
}

TEST(QuoteFeedRing, FullRingDropsNewLinesAndKeepsUnreadOnes)
{
    NnsMdRing ring(256);
    std::vector<std::string> pushed;
    int dropped = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string line = "update|" + std::to_string(i) + "|3|" + std::string(size_t(i % 7), 'x') + "|";
        if (ring.push(line.data(), int(line.size())))
            pushed.push_back(line);
        else
            ++dropped;
    }
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(ring.droppedLines(), uint64_t(dropped));
    for (const std::string& line : pushed)
        EXPECT_EQ(popOne(ring), line);
    EXPECT_EQ(popOne(ring), "<empty>");
    const std::string tooLong(300, 'z');
    EXPECT_FALSE(ring.push(tooLong.data(), int(tooLong.size())));
}

TEST(QuoteFeedRing, StalledConsumerNeverSeesACorruptedLine)
{
    // Lines carry their own number and a checksum of it; the consumer stalls
    // now and then while the producer keeps writing, and the producer now
    // and then lets it catch up: into a small ring, and into one large
    // enough that the producer goes back to its start once it is empty.
    for (const uint32_t bytes : {1024u, 4 * NnsMdRing::kRewindAt}) {
        SCOPED_TRACE(bytes);
        NnsMdRing ring(bytes);
        const int kLines = bytes > NnsMdRing::kRewindAt ? 200000 : 20000;
        std::atomic<bool> done{false};
        std::thread producer([&] {
            for (int i = 0; i < kLines; ++i) {
                const std::string n = std::to_string(i);
                const std::string line =
                    "update|" + n + "|" + std::string(size_t(i % 61), char('a' + i % 26)) + "|" + n;
                ring.push(line.data(), int(line.size()));
                if (i % 1000 == 999)  // the consumer catches up now and then
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            done = true;
        });
        int seen = 0;
        int bad = 0;
        int last = -1;
        auto check = [&](const char* p, int n) {
            const std::string line(p, size_t(n));
            const size_t a = line.find('|');
            const size_t b = line.find('|', a + 1);
            const size_t c = line.rfind('|');
            const int i = std::stoi(line.substr(a + 1, b - a - 1));
            const std::string body = line.substr(b + 1, c - b - 1);
            if (line.substr(c + 1) != std::to_string(i) || body != std::string(size_t(i % 61), char('a' + i % 26))
                || i <= last)
                ++bad;
            last = i;
            ++seen;
        };
        for (int round = 0; !done || ring.readCount() < ring.writeCount(); ++round) {
            if (round % 50 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ring.pop(check);
        }
        producer.join();
        while (ring.pop(check)) {
        }
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(uint64_t(seen) + ring.droppedLines(), uint64_t(kLines));
        EXPECT_GT(seen, 0);
    }
}

namespace {

long residentKiB()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    long size = 0;
    long resident = -1;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
            resident = -1;
        std::fclose(f);
    }
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

// A feed's ring is 64 MiB: making one must not write it all (a new feed
// then stalls before its connect, seconds on a loaded machine); only the
// pages its lines reach are taken.
TEST(QuoteFeedRing, ANewRingTakesOnlyThePagesItsLinesReach)
{
    const long before = residentKiB();
    ASSERT_GT(before, 0);
    NnsMdRing ring(64u << 20);
    ASSERT_TRUE(ring.valid());
    ASSERT_EQ(ring.size(), 64u << 20);
    const std::string line(1000, 'q');
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(ring.push(line.data(), int(line.size())));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(popOne(ring), line);
    EXPECT_LT(residentKiB() - before, 8 * 1024) << "KiB taken by a 64 MiB ring holding 100 KB";
    // 48 MB more through it, read as they come: the ring goes back to its
    // start whenever it is empty, so it stays in the pages it has. Read in
    // place: a copy per line would put 48 MB of freed strings in the
    // count wherever freed memory is held back (AddressSanitizer's
    // quarantine).
    for (int i = 0; i < 48000; ++i) {
        ASSERT_TRUE(ring.push(line.data(), int(line.size())));
        bool same = false;
        ASSERT_TRUE(ring.pop([&](const char* p, int n) {
            same = n == int(line.size()) && std::memcmp(p, line.data(), line.size()) == 0;
        }));
        ASSERT_TRUE(same) << "line " << i;
    }
    EXPECT_EQ(popOne(ring), "<empty>");
    EXPECT_LT(residentKiB() - before, 8 * 1024) << "KiB taken by a 64 MiB ring its reader keeps up with";
}
