// The order road under load:
//  - BM_DecodeTodayOrders: one 10,000-item today's-orders reply (300206)
//    through the parse worker's handling (decode, instruction JSON, status
//    texts, result record in a QVariant), at "session" level Info unless
//    BENCH_LOG_LEVEL says otherwise (4, Debug: one text form per item); the
//    label shows the level in effect. The log writer drains between
//    iterations, outside the timing.
//  - BM_OrderPushLatency: order pushes (400000) written by the sandbox
//    gateway at a steady 1,000 or 5,000 per second over a loop-back link,
//    timed from just before the write to the decoded record leaving the
//    parse worker (receive thread, frame cutting, queued hand-over,
//    decode). Reported as p50/p99/max in microseconds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchLog.h"
#include "DuvMsgId.h"
#include "DuvParseMsg.h"
#include "DuvRecvSession.h"
#include "LogThread.h"
#include "SandboxGateway.h"
#include "SocketClient.h"
#include "duv_msg.pb.h"

namespace {

using Clock = std::chrono::steady_clock;

STCommHead replyHead(uint32_t cmd, uint32_t requestId, size_t bodySize)
{
    STCommHead head;
    head.cmd = cmd;
    head.requestId = requestId;
    head.result = 'Y';
    head.msgLen = static_cast<uint32_t>(kCommHeadSize + bodySize);
    return head;
}

void BM_DecodeTodayOrders(benchmark::State& state)
{
    benchlog::use(benchlog::levelFor(LogLevel::Info));
    const int n = static_cast<int>(state.range(0));
    // The sandbox gateway's scripted day: several symbols and states, some
    // good-till orders, stop instructions on every seventh, "_SLO" references
    // on every eleventh.
    const QByteArray body = QByteArray::fromStdString(
        sandbox::SandboxGateway::todayOrdersReply(sandbox::SandboxGateway::makeOrders("ACC-01", n)));
    const QVariant head = QVariant::fromValue(replyHead(DuvMsgId::MSG_ID_QUERY_TODAY_ORDER, 1, body.size()));
    CDuvParseMsg parse;  // not started: handled on this thread
    qsizetype items = 0;
    QObject::connect(
        &parse, &CDuvParseMsg::outQueryOrderOrItemSignal, &parse,
        [&items](uint, QVariant v) { items += v.value<STOrderItems>().orderItems.size(); }, Qt::DirectConnection);
    for (auto _ : state) {
        parse.inDuvMsgSlot(head, body);
        state.PauseTiming();
        CLogThread::instance()->flush(120000);
        state.ResumeTiming();
    }
    if (items != qsizetype(n) * qsizetype(state.iterations()))
        state.SkipWithError("not every order was decoded");
    state.SetItemsProcessed(static_cast<int64_t>(items));
    state.SetBytesProcessed(static_cast<int64_t>(body.size()) * state.iterations());
    state.SetLabel(benchlog::label());
}

BENCHMARK(BM_DecodeTodayOrders)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ensureApplication()
{
    // Queued hand-over between the receive and parse threads.
    static int argc = 1;
    static char name[] = "bench_gateway";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void BM_OrderPushLatency(benchmark::State& state)
{
    benchlog::use(benchlog::levelFor(LogLevel::Info));
    ensureApplication();
    const int rate = static_cast<int>(state.range(0));
    const int count = rate * 3;  // three seconds of pushes
    const auto interval = std::chrono::nanoseconds(1000000000LL / rate);

    // The pushes, built before the clock runs: a working order per push.
    std::vector<sandbox::Frame> frames;
    frames.reserve(static_cast<size_t>(count));
    char no[32];
    for (int i = 0; i < count; ++i) {
        sandbox::SandboxOrder o;
        o.account = "ACC-01";
        o.clientId = o.runner = "C1001";
        std::snprintf(no, sizeof no, "L%07d", i);
        o.orderNo = no;
        o.symbol = "HSIH6";
        o.side = i % 2;
        o.quantity = 1 + i % 5;
        o.price = 20000 + (i % 100);
        o.status = "2";
        o.created = o.modified = "2026-03-20 09:30:00";
        o.clientref = std::to_string(i + 1);
        if (i % 7 == 0)
            o.algocommand = R"({"Type":"SLO","StopPrice":19950})";
        frames.push_back(sandbox::makeFrame(DuvMsgId::MSG_ID_PUSH_ORDER, 0, 'Y', sandbox::SandboxGateway::orderPushBody(o)));
    }
    std::vector<Clock::time_point> sent(static_cast<size_t>(count));
    std::vector<Clock::time_point> decoded(static_cast<size_t>(count));
    std::atomic<int> received{0};

    sandbox::SandboxGateway gateway;
    gateway.start();
    CSocketClient socket;
    CDuvRecvSession recv(&socket);
    CDuvParseMsg parse;
    QObject::connect(&recv, &CDuvRecvSession::outDuvMsgSignal, &parse, &CDuvParseMsg::inDuvMsgSlot);
    QObject::connect(
        &parse, &CDuvParseMsg::outAddOrderSignal, &parse,
        [&](uint, QVariant v) {
            const auto* rec = static_cast<const STOrderInfo*>(v.constData());
            const int i = rec->orderNo.mid(1).toInt();
            if (i >= 0 && i < count) {
                decoded[static_cast<size_t>(i)] = Clock::now();
                received.fetch_add(1, std::memory_order_release);
            }
        },
        Qt::DirectConnection);
    if (!socket.connectServer(gateway.host(), gateway.port()) || !gateway.peer().waitForOpenConnections(1)) {
        state.SkipWithError("no link to the sandbox gateway");
        return;
    }
    parse.startUp();
    recv.startUp();

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + interval * i);
            sent[static_cast<size_t>(i)] = Clock::now();
            gateway.pushFrame(frames[static_cast<size_t>(i)]);
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (received.load(std::memory_order_acquire) < count && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    recv.shutDown();
    parse.shutDown();
    gateway.stop();
    if (received.load() != count) {
        state.SkipWithError("not every push was decoded");
        return;
    }
    std::vector<double> us(static_cast<size_t>(count));
    for (size_t i = 0; i < us.size(); ++i)
        us[i] = std::chrono::duration<double, std::micro>(decoded[i] - sent[i]).count();
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["pushes"] = count;
    state.SetLabel(benchlog::label() + ", " + std::to_string(rate) + " pushes/s");
}

BENCHMARK(BM_OrderPushLatency)->Arg(1000)->Arg(5000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
