/*
 * Makes trade ticks and turns them into protobuf bytes for the tick services. A tick comes either
 * from a random walk, which steps on from the tick and random state the caller keeps, or from the
 * market path, where symbol and second alone decide it. Both kinds are plain SandboxTick values,
 * and one copying helper fills the message for a single tick as well as for a list. Nothing is
 * remembered here between calls. The loopback bind for ZeroMQ sockets is here too.
 */
#include "SandboxTicks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <ctime>

#include <zmq.h>

#include "SandboxMarketPath.h"
#include "tick.pb.h"

namespace sandbox {

namespace {

uint16_t boundPort(void* socket)
{
    char endpoint[256] = {0};
    size_t size = sizeof endpoint;
    if (zmq_getsockopt(socket, ZMQ_LAST_ENDPOINT, endpoint, &size) != 0)
        return 0;
    const char* colon = std::strrchr(endpoint, ':');
    return colon ? static_cast<uint16_t>(std::atoi(colon + 1)) : 0;
}

void fill(Tick::TickData* out, const SandboxTick& tick)
{
    out->set_strtime(tick.strTime);
    out->set_ntime(tick.nTime);
    out->set_volume(tick.volume);
    out->set_tickprice(tick.price);
    out->set_bidprice(tick.bid);
    out->set_askprice(tick.ask);
    // The enum is open: values outside Rise/Fall/Middle travel as they are.
    out->set_badir(static_cast<Tick::TickBADir>(tick.baDir));
    out->set_seq(tick.seq);
    out->set_type(tick.type);
}

// The state must not be 0: shifts and xors of 0 stay 0 for good.
uint32_t nextRandom(uint32_t& state)
{
    // xorshift32: reproducible, no library state.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

std::string serializeTick(const SandboxTick& tick)
{
    Tick::TickData data;
    fill(&data, tick);
    return data.SerializeAsString();
}

std::string serializeTickList(const std::string& symbol, const std::vector<SandboxTick>& ticks)
{
    Tick::ListTickData list;
    list.set_symbol(symbol);
    list.set_datasize(static_cast<int32_t>(ticks.size()));
    for (const SandboxTick& tick : ticks)
        fill(list.add_tickdata(), tick);
    return list.SerializeAsString();
}

std::string tickTopic(const std::string& symbol)
{
    return "Tick_" + symbol + "_0";
}

SandboxTick nextWalkTick(const SandboxTick& last, uint32_t& randomState, double step)
{
    // A zero state would give r = 0 on every call, so each move would be -1 and the price would
    // only fall.
    if (randomState == 0)
        randomState = 2463534242u;
    SandboxTick tick = last;
    const uint32_t r = nextRandom(randomState);
    const int move = static_cast<int>(r % 3) - 1;  // -1, 0, +1 steps
    tick.price = last.price + move * step;
    // The price never goes below one step, so the bid never goes below 0: from 0.5 with step 0.5,
    // a move down stays at 0.5 with bid 0 and ask 1.
    if (tick.price < step)
        tick.price = step;
    tick.bid = tick.price - step;
    tick.ask = tick.price + step;
    tick.baDir = move > 0 ? 0 : (move < 0 ? 1 : 2);
    // Drops the low eight bits, then gives 1 to 20, so a volume is never 0.
    tick.volume = 1 + static_cast<int64_t>((r >> 8) % 20);
    tick.seq = last.seq + 1;
    tick.type = 32;
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    tick.strTime = text;
    // Milliseconds, but of the same whole second as the time text, so the two agree.
    tick.nTime = static_cast<int64_t>(secs) * 1000;
    return tick;
}

namespace {

// Reads the local wall clock: 09:30:00 gives 34200. The text is written only when a pointer is
// given.
int secondOfDay(int64_t secs, std::string* text)
{
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm local{};
    localtime_r(&t, &local);
    if (text) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        *text = buffer;
    }
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

} // namespace

SandboxTick marketTick(const SandboxMarketPath& path, const std::string& symbol, int64_t secs)
{
    SandboxTick tick;
    tick.price = path.priceAt(symbol, secs);
    // The book the feed quotes after the trade, and the side it took.
    const SandboxMarketPath::Touch touch = path.touchAt(symbol, secs);
    tick.bid = touch.bid;
    tick.ask = touch.ask;
    tick.baDir = touch.direction;
    tick.volume = path.volumeAt(symbol, secs);
    // The call also fills the time text. Midnight is number 1, and 09:30:00 is 34201.
    tick.seq = secondOfDay(secs, &tick.strTime) + 1;
    tick.type = 32;
    tick.nTime = secs * 1000;
    return tick;
}

std::vector<SandboxTick> marketTicks(const SandboxMarketPath& path, const std::string& symbol, int64_t secs,
                                     int count)
{
    const int64_t dayStart = secs - secondOfDay(secs, nullptr);
    // Cut at local midnight: with count 3 at 00:00:01 the start would be 23:59:59, so it moves to
    // 00:00:00 and two ticks come back. A count below 1 is taken as 1, so the tick at `secs` is
    // there in any case.
    const int64_t from = std::max<int64_t>(dayStart, secs - std::max(count, 1) + 1);
    std::vector<SandboxTick> ticks;
    ticks.reserve(static_cast<std::size_t>(secs - from + 1));
    for (int64_t t = from; t <= secs; ++t)
        ticks.push_back(marketTick(path, symbol, t));
    return ticks;
}

bool bindLoopback(void*& context, void*& socket, uint16_t port, uint16_t& bound)
{
    const std::string endpoint =
        "tcp://127.0.0.1:" + (port == 0 ? std::string("*") : std::to_string(port));
    if (zmq_bind(socket, endpoint.c_str()) != 0) {
        // The socket must be closed first: zmq_ctx_term blocks while a socket of the context is
        // open.
        zmq_close(socket);
        zmq_ctx_term(context);
        socket = context = nullptr;
        return false;
    }
    bound = boundPort(socket);
    return true;
}

} // namespace sandbox
