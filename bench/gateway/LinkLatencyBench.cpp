// Request latency over a loop-back link to the sandbox gateway, which (like a
// server that does not ask for it) leaves Nagle's delay on for its sockets:
//  - BM_RequestRoundTrip: verify session (200004) of a session the gateway
//    holds, from the request to its reply leaving the parse worker;
//  - BM_RequestRoundTripRefused: the same request for a session the gateway
//    does not know: the reply takes the failure road (an error record and
//    its log line);
//  - BM_AddOrderFirstPush: add order (300001) from the request to the first
//    order push (400000) leaving the parse worker.
// Each runs 1,000 requests one after the other (after one untimed request),
// so p99 is not the maximum, reported as p50/p99/max in microseconds, for two
// ways of writing a request:
//  - "one write": the real client, each frame written whole by the send
//    worker on a socket with TCP_NODELAY;
//  - "two writes": header, then body, as two sends on a socket without
//    TCP_NODELAY (the writes of the same packed request are made on the
//    benchmark's thread). The body then waits for the gateway's delayed
//    acknowledgement of the header.
// and two ways of handing a received frame to the parser (queuedParse):
//  - 0: decoded on the receive worker's thread, as CDuvSession wires it;
//  - 1: the former road, one queued call per frame to the parse thread.
// Each baseline row (two writes, or the queued parse) prints ratio_p50, its
// p50 over ours (one write, decoded on the receive thread) of the same road.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

#include "BenchLog.h"
#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvPkg.h"
#include "DuvRecvSession.h"
#include "DuvSendSession.h"
#include "LoginRecords.h"
#include "OrderRecords.h"
#include "SandboxGateway.h"
#include "SocketClient.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Writes { OneWrite = 0, TwoWrites = 1 };
enum Road { RoundTrip = 0, RoundTripRefused = 1, FirstPush = 2 };

constexpr int kRequests = 1000;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_gateway";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

STAddOrderRequest addOrder()
{
    STAddOrderRequest r;
    r.account = QStringLiteral("ACC-01");
    r.clientId = r.runner = QStringLiteral("C1001");
    r.symbol = QStringLiteral("HSIH6");
    r.exchange = QStringLiteral("HKFE");
    r.quantity = 1;
    r.price = 20000;
    return r;
}

// The client side of one link: the real send, receive and parse workers on
// one socket, and the moment each awaited result left the parse worker.
struct Link
{
    sandbox::SandboxGateway gateway;
    CSocketClient socket;
    CDuvSendSession send{&socket};
    CDuvRecvSession recv{&socket};
    CDuvParseMsg parse;
    std::mutex mutex;
    std::condition_variable arrived;
    int results = 0;
    Clock::time_point at;
    Road road;
    std::atomic<int> wrongReplies{0};
    // The session verified: one the gateway holds, or one it never issued.
    QString sessionId = QStringLiteral("S-UNKNOWN");

    Link(Road r, bool queuedParse)
        : road(r)
    {
        recv.setLinkGuard(send.linkGuard());
        QObject::connect(&recv, &CDuvRecvSession::outDuvMsgSignal, &parse, &CDuvParseMsg::inDuvMsgSlot,
                         queuedParse ? Qt::QueuedConnection : Qt::DirectConnection);
        const auto done = [this] {
            std::lock_guard<std::mutex> lock(mutex);
            at = Clock::now();
            ++results;
            arrived.notify_all();
        };
        if (road != FirstPush) {
            QObject::connect(
                &parse, &CDuvParseMsg::outLoginProcessSignal, &parse,
                [this, done](uint msgType, QVariant reply) {
                    if (msgType != DuvMsgId::MSG_ID_VERIFY_SESSION)
                        return;
                    // Each reply takes the road the benchmark names, or the figures mean nothing.
                    if (reply.value<STErrResponse>().result != (road == RoundTrip))
                        wrongReplies.fetch_add(1);
                    done();
                },
                Qt::DirectConnection);
        } else {
            QObject::connect(
                &parse, &CDuvParseMsg::outAddOrderSignal, &parse,
                [done](uint msgType, QVariant) {
                    if (msgType == DuvMsgId::MSG_ID_PUSH_ORDER)
                        done();
                },
                Qt::DirectConnection);
        }
    }
    ~Link()
    {
        send.shutDown();
        recv.shutDown();
        parse.shutDown();
        gateway.stop();
    }
    bool open()
    {
        gateway.setAutoFill(false);  // one push per order
        if (!gateway.start() || !socket.connectServer(gateway.host(), gateway.port())
            || !gateway.peer().waitForOpenConnections(1))
            return false;
        if (road == RoundTrip)
            sessionId = QString::fromStdString(gateway.sessionTable()->open("SBX-SESSION-", "C1001"));
        parse.startUp();
        send.startUp();
        recv.startUp();
        return true;
    }
    // Waits for result number n; its time, or nothing after 5 s.
    bool waitFor(int n, Clock::time_point& when)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!arrived.wait_for(lock, std::chrono::seconds(5), [&] { return results >= n; }))
            return false;
        when = at;
        return true;
    }
    // The request through the send worker: packed and written there, whole.
    void requestThroughClient()
    {
        if (road != FirstPush) {
            QMetaObject::invokeMethod(&send, "inVerifySessionSlot", Qt::QueuedConnection,
                                      Q_ARG(QString, QStringLiteral("C1001")), Q_ARG(QString, sessionId),
                                      Q_ARG(QString, QStringLiteral("DUV1")));
        } else {
            QMetaObject::invokeMethod(&send, "inAddOrderSlot", Qt::QueuedConnection,
                                      Q_ARG(QVariant, QVariant::fromValue(addOrder())));
        }
    }
    // The same request packed here and written as header, then body.
    bool requestInTwoWrites()
    {
        STMsgPkg pkg;
        uint32_t id = 0;
        const bool packed = road != FirstPush
                                ? CDuvPkg::CreateVerifySessionPkg(QStringLiteral("C1001"), sessionId,
                                                                  QStringLiteral("DUV1"), &pkg, &id)
                                : CDuvPkg::PkgAddOrder(addOrder(), &pkg, &id);
        const std::string bytes = frameBytes(pkg);
        const int body = static_cast<int>(bytes.size()) - kCommHeadSize;
        return packed && socket.sendData(bytes.data(), kCommHeadSize) == kCommHeadSize
               && socket.sendData(bytes.data() + kCommHeadSize, body) == body;
    }
};

// p50 of ours by road, for the baselines' ratios (ours runs first).
std::map<Road, double>& oursP50()
{
    static std::map<Road, double> p50;
    return p50;
}

void runLatency(benchmark::State& state, Road road)
{
    benchlog::use(benchlog::levelFor(LogLevel::Error));
    ensureApplication();
    const auto writes = static_cast<Writes>(state.range(0));
    const bool queuedParse = state.range(1) != 0;
    std::vector<double> us;
    us.reserve(kRequests);
    int wrongReplies = 0;
    {
        Link link(road, queuedParse);
        if (!link.open()) {
            state.SkipWithError("no link to the sandbox gateway");
            return;
        }
        if (writes == TwoWrites && !link.socket.setNoDelay(false)) {
            state.SkipWithError("cannot switch Nagle's delay on");
            return;
        }
        // One request before the clock runs: the workers' first pass is not timed.
        if (writes == OneWrite)
            link.requestThroughClient();
        else
            link.requestInTwoWrites();
        Clock::time_point warm;
        if (!link.waitFor(1, warm)) {
            state.SkipWithError("no answer within 5 s");
            return;
        }
        for (auto _ : state) {
            for (int i = 2; i <= kRequests + 1; ++i) {
                const Clock::time_point start = Clock::now();
                if (writes == OneWrite) {
                    link.requestThroughClient();
                } else if (!link.requestInTwoWrites()) {
                    state.SkipWithError("a write failed");
                    return;
                }
                Clock::time_point end;
                if (!link.waitFor(i, end)) {
                    state.SkipWithError("no answer within 5 s");
                    return;
                }
                us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
        wrongReplies = link.wrongReplies.load();
    }
    if (wrongReplies > 0) {
        state.SkipWithError(road == RoundTrip ? "the gateway refused a session it holds"
                                              : "the gateway accepted a session it never issued");
        return;
    }
    std::sort(us.begin(), us.end());
    const double p50 = us[us.size() / 2];
    if (writes == OneWrite && !queuedParse)
        oursP50()[road] = p50;
    else if (const auto ours = oursP50().find(road); ours != oursP50().end() && ours->second > 0)
        state.counters["ratio_p50"] = p50 / ours->second;  // baseline / ours
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["requests"] = static_cast<double>(us.size());
    state.SetLabel(std::string(writes == OneWrite ? "one write, TCP_NODELAY" : "two writes, Nagle on")
                   + (queuedParse ? ", queued to the parse thread" : ", decoded on the receive thread") + ", "
                   + benchlog::label());
}

void BM_RequestRoundTrip(benchmark::State& state)
{
    runLatency(state, RoundTrip);
}

void BM_RequestRoundTripRefused(benchmark::State& state)
{
    runLatency(state, RoundTripRefused);
}

void BM_AddOrderFirstPush(benchmark::State& state)
{
    runLatency(state, FirstPush);
}

BENCHMARK(BM_RequestRoundTrip)
    ->ArgNames({"twoWrites", "queuedParse"})
    ->Args({OneWrite, 0})
    ->Args({OneWrite, 1})
    ->Args({TwoWrites, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestRoundTripRefused)
    ->ArgNames({"twoWrites", "queuedParse"})
    ->Args({OneWrite, 0})
    ->Args({OneWrite, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOrderFirstPush)
    ->ArgNames({"twoWrites", "queuedParse"})
    ->Args({OneWrite, 0})
    ->Args({OneWrite, 1})
    ->Args({TwoWrites, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
