// The quote feed bursting while the market data centre is held up: what the
// hand-over keeps is bounded by the symbols and the trade allowance, the
// trades beyond it reach the store merged (and say so), and the memory is
// given back once the centre has caught up.
#include <gtest/gtest.h>

#include <QFile>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <vector>

#include "AsanBuild.h"
#ifdef TERMINAL_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#endif
#include "CentreTestSupport.h"
#include "LogCapture.h"
#include "MarketDataManage.h"
#include "QuoteMailbox.h"

using namespace markettest;
using sandbox::SandboxQuoteFeed;
using testsupport::waitUntil;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Resident memory after handing freed heap back to the system. Under the
// address sanitizer freed memory waits in its quarantine (256 MiB) and is
// still resident: there the heap's live bytes are what is measured.
qint64 residentBytes()
{
#ifdef TERMINAL_TEST_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
#endif
}

// The feed's records as its parser hands them over: a trade line, then the
// symbol's snapshot with ten levels a side; each with texts of its own.
struct Burst
{
    std::vector<QString> symbols;
    explicit Burst(int count)
    {
        for (int i = 0; i < count; ++i)
            symbols.push_back(QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')));
    }
    void post(MarketDataThread* worker, int trades, qint64& sequence, bool snapshots = true) const
    {
        for (int i = 0; i < trades; ++i) {
            const QString& symbol = symbols[static_cast<size_t>(i) % symbols.size()];
            market_quote::TradeTickerItem t;
            t.symbol = symbol;
            t.sequence = ++sequence;
            t.price = 100 + i % 50;
            t.volume = 1 + i % 7;
            t.tradeSide = 1 + i % 2;
            t.timeText = QStringLiteral("10:%1:%2").arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            worker->deliverTicker(QStringLiteral("sub"), symbol, QVariant::fromValue(t));
            if (i % 256 == 255)
                worker->handOver();
            if (!snapshots)
                continue;
            market_quote::BaseQuotData q;
            q.symbol = symbol;
            q.lastPrice = t.price;
            q.hasPrice = true;
            q.volume = sequence;
            q.quoteText = QStringLiteral("Q%1").arg(i);
            for (int level = 0; level < 10; ++level) {
                q.levelQuot.bidLevels.append({t.price - level, 10 + level, 1});
                q.levelQuot.askLevels.append({t.price + 1 + level, 10 + level, 1});
            }
            worker->deliverSnapshot(symbol, q);
        }
        worker->handOver();
    }
};

} // namespace

// 10,000 symbols, 200,000 trades each followed by a snapshot, while the
// centre's thread is held: the hand-over used to keep a record of 1.3 KB for
// every trade and withdrawn snapshot and both sides kept the peak's room for
// good (+660 MiB at the peak, +500 MiB after). Now the peak is the
// allowance's trades and one snapshot per symbol, and the room goes after.
TEST(CentreBurst, AStalledCentreKeepsBoundedMemoryAndGivesItBack)
{
    LogCapture log(3);
    SandboxQuoteFeed feed;
    ASSERT_TRUE(feed.start());
    FeedWorker worker(feed.port());
    ASSERT_TRUE(worker.connected);
    // The rig's own copies of every record would be the test's memory.
    QObject::disconnect(worker.worker.data(), &MarketDataThread::securityData_signal, nullptr, nullptr);
    QObject::disconnect(worker.worker.data(), &MarketDataThread::ticker_signal, nullptr, nullptr);
    FeedOwner owner(worker.worker.data());
    Centre c({}, [&](MarketDataCenter& m) { m.setFeedAccess(owner.access()); });
    MarketDataCenter* centre = c.centre.get();
    const std::shared_ptr<QuoteMailbox> mailbox = worker.worker->mailbox();
    constexpr int kSymbols = 10000;
    constexpr int kTrades = 200000;
    const Burst burst(kSymbols);
    qint64 sequence = 0;
    const auto caughtUp = [&] {
        if (!waitUntil([&] { return mailbox->pending() == 0; }, 60000))
            return false;
        c.sync();
        return mailbox->pending() == 0;
    };

    // Every snapshot stored and every symbol's trade list in the store full
    // (it keeps the latest 50): what the burst adds to the store is then
    // only written over in place.
    burst.post(worker.worker.data(), kSymbols, sequence);
    ASSERT_TRUE(caughtUp());
    for (int round = 0; round < MarketDataManage::kMaxTrades / 10; ++round) {
        burst.post(worker.worker.data(), kSymbols * 10, sequence, false);
        ASSERT_TRUE(caughtUp());
    }
    const QString warning = QStringLiteral("trades merged into others of their symbol");
    const int warnedBefore = log.count(warning, "center");
    const qint64 before = residentBytes();

    // Held (without running its events) until released; the burst comes
    // meanwhile.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held{false};
    QMetaObject::invokeMethod(centre, [&held, released] {
        held = true;
        released.wait_for(std::chrono::minutes(2));
    });
    ASSERT_TRUE(waitUntil([&] { return held.load(); }));
    burst.post(worker.worker.data(), kTrades, sequence);
    const int waiting = mailbox->pending();
    const qint64 peak = residentBytes();
    release.set_value();
    ASSERT_TRUE(caughtUp());
    const qint64 after = residentBytes();
    std::cout << "[ MEMORY   ] before " << before / kMiB << " MiB, peak " << peak / kMiB << " MiB, after "
              << after / kMiB << " MiB, " << waiting << " records waited" << std::endl;

    // One snapshot per symbol and the allowance's trades, plus at most one
    // merged trade per symbol.
    EXPECT_LE(waiting, kSymbols + int(QuoteMailbox::kAllowance) + kSymbols);
    EXPECT_GE(waiting, kSymbols);
#ifdef TERMINAL_TEST_ASAN
    // Live bytes without the allocator's own overhead and pages.
    const qint64 peakBound = 96 * kMiB, afterBound = 24 * kMiB;
#else
    const qint64 peakBound = 64 * kMiB, afterBound = 16 * kMiB;
#endif
    EXPECT_LT(peak - before, peakBound) << "before " << before / kMiB << " MiB, peak " << peak / kMiB << " MiB";
    EXPECT_LT(after - before, afterBound) << "before " << before / kMiB << " MiB, after " << after / kMiB << " MiB";

    // Every trade is in the store, merged ones as one line that says how
    // many it stands for; the volumes add up.
    double volume = 0;
    int lines = 0;
    int mergedLines = 0;
    qint64 standsFor = 0;
    onThreadOf(centre, [&] {
        for (const QString& symbol : burst.symbols) {
            const MarketDataManage::TradeList* list = centre->store()->getMarketData(symbol);
            if (!list)
                continue;
            // The burst's lines: numbers above the warm-up's.
            for (const market_quote::TradeTickerItem* t : *list) {
                if (t->sequence <= sequence - kTrades)
                    break;
                ++lines;
                volume += t->volume;
                standsFor += 1 + t->merged;
                mergedLines += t->merged > 0 ? 1 : 0;
            }
        }
    });
    double sent = 0;
    for (int i = 0; i < kTrades; ++i)
        sent += 1 + i % 7;
    EXPECT_EQ(standsFor, kTrades);
    EXPECT_EQ(volume, sent);
    EXPECT_GT(mergedLines, 0);
    EXPECT_LE(lines, int(QuoteMailbox::kAllowance) + kSymbols);
    // One line for the take that merged.
    EXPECT_EQ(log.count(warning, "center"), warnedBefore + 1);
    EXPECT_EQ(log.levelOf(warning, "center"), QStringLiteral("WARN"));
    c.centre.reset();
}
