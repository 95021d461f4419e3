#pragma once
// What both tick peers share: one trade tick as the services send it, and
// its wire form (a serialized Tick.TickData). Generated headers stay in the
// .cpp files.

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

class SandboxMarketPath;

struct SandboxTick
{
    std::string strTime;      // sent as it is
    int64_t nTime = 0;
    int64_t volume = 0;
    double price = 0;
    double bid = 0;
    double ask = 0;
    int baDir = 0;            // 0 rise, 1 fall, 2 middle; other values are sent too
    int seq = 0;
    int type = 0;
};

// Serialized Tick.TickData.
std::string serializeTick(const SandboxTick& tick);
// Serialized Tick.ListTickData with the ticks in the given order.
std::string serializeTickList(const std::string& symbol, const std::vector<SandboxTick>& ticks);

// "Tick_" + symbol + "_0", the topic of a symbol's real-time ticks.
std::string tickTopic(const std::string& symbol);

// A slow random walk: the next tick after `last` (price moves one step
// at most, seq counts up by one, time text from the local clock).
SandboxTick nextWalkTick(const SandboxTick& last, uint32_t& randomState, double step = 0.5);

// The trade tick of the market path at a second: its price then, the book's
// best bid and ask after it (SandboxMarketPath::touchAt), the direction
// from the second before, a
// volume of the symbol and second, and the number of the second in its
// local day (from 1), so every peer makes the same tick of a second and the
// numbers start over when the day does.
SandboxTick marketTick(const SandboxMarketPath& path, const std::string& symbol, int64_t secs);
// The market path's ticks of the symbol's day so far, one a second, the
// latest `count` at most, ending at `secs`.
std::vector<SandboxTick> marketTicks(const SandboxMarketPath& path, const std::string& symbol, int64_t secs,
                                     int count);

// Binds a ZeroMQ socket of `context` to 127.0.0.1 (port 0: a free port) and
// sets `bound` to the port it got. On failure closes the socket, ends the
// context, sets both to null and returns false.
bool bindLoopback(void*& context, void*& socket, uint16_t port, uint16_t& bound);

} // namespace sandbox
