// Received gateway bytes through frame cutting and reply dispatch, for 100-byte
// and 10 KB frames arriving coalesced (reads of about 64 KB holding whole
// frames) or split (header and body in separate reads). Each case runs twice:
// as the receive loop reads ("ours") and with the whole 4 MB cache zero-filled
// before every read that starts on an empty cache ("memset").
//
// The reads are replayed from memory into the receive cache, so the figures
// are those of the client's own work, not of the loop-back socket.
#include <benchmark/benchmark.h>


#include <cstring>
#include <string>
#include <vector>

#include "BenchLog.h"
#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvRecvSession.h"
#include "LogThread.h"
#include "SocketClient.h"

namespace {

enum Mode { Coalesced = 0, Split = 1 };

std::string wireFrame(uint32_t cmd, uint32_t requestId, size_t total)
{
    STCommHead h;
    h.msgLen = static_cast<uint32_t>(total);
    h.cmd = cmd;
    h.requestId = requestId;
    h.result = 'Y';
    std::string out(kCommHeadSize, '\0');
    writeCommHead(h, out.data());
    out.append(total - kCommHeadSize, 'b');
    return out;
}

// The reads of one pass: about 4 MB of frames.
std::vector<std::string> makeReads(size_t frameSize, Mode mode)
{
    constexpr size_t kStream = 4u << 20;
    constexpr size_t kCoalescedRead = 64u << 10;
    const size_t frames = kStream / frameSize;
    std::vector<std::string> reads;
    std::string pending;
    for (size_t i = 0; i < frames; ++i) {
        // A verify-session success: dispatched and passed on, its body not read.
        const std::string f = wireFrame(DuvMsgId::MSG_ID_VERIFY_SESSION, uint32_t(i + 1), frameSize);
        if (mode == Split) {
            reads.push_back(f.substr(0, kCommHeadSize));
            reads.push_back(f.substr(kCommHeadSize));
        } else {
            if (!pending.empty() && pending.size() + f.size() > kCoalescedRead) {
                reads.push_back(pending);
                pending.clear();
            }
            pending += f;
        }
    }
    if (!pending.empty())
        reads.push_back(pending);
    return reads;
}

struct Pipeline
{
    CSocketClient socket;
    CDuvRecvSession recv{&socket};
    CDuvParseMsg parse;
    std::vector<char> cache = std::vector<char>(CDuvRecvSession::kCacheSize);
    int cached = 0;
    size_t results = 0;

    Pipeline()
    {
        QObject::connect(&recv, &CDuvRecvSession::outDuvMsgSignal, &parse, &CDuvParseMsg::inDuvMsgSlot,
                         Qt::DirectConnection);
        QObject::connect(&parse, &CDuvParseMsg::outLoginProcessSignal, &parse,
                         [this](uint, QVariant) { ++results; }, Qt::DirectConnection);
    }
};

void BM_CutAndDispatch(benchmark::State& state)
{
    // Lines below ERROR are off, as in production (unless BENCH_LOG_LEVEL
    // says otherwise): the dispatch's Info line must cost nothing.
    benchlog::use(benchlog::levelFor(LogLevel::Error));
    const size_t frameSize = static_cast<size_t>(state.range(0));
    const Mode mode = static_cast<Mode>(state.range(1));
    const bool memsetPerRead = state.range(2) != 0;
    const auto reads = makeReads(frameSize, mode);
    size_t bytes = 0;
    for (const auto& r : reads)
        bytes += r.size();

    Pipeline p;
    for (auto _ : state) {
        for (const auto& r : reads) {
            if (memsetPerRead && p.cached <= 0)
                std::memset(p.cache.data(), 0, p.cache.size());
            std::memcpy(p.cache.data() + p.cached, r.data(), r.size());
            p.cached += static_cast<int>(r.size());
            p.recv.ParseMsg(p.cache.data(), &p.cached);
        }
        benchmark::ClobberMemory();
    }
    const size_t frames = bytes / frameSize;
    if (p.results != frames * state.iterations())
        state.SkipWithError("not every frame was dispatched");
    state.SetItemsProcessed(static_cast<int64_t>(frames * state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
    state.SetLabel(std::string(mode == Split ? "split" : "coalesced") + (memsetPerRead ? " memset-4MB" : " ours") + ", "
                   + benchlog::label());
}

BENCHMARK(BM_CutAndDispatch)
    ->ArgNames({"frame", "split", "memset"})
    ->ArgsProduct({{100, 10240}, {Coalesced, Split}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
