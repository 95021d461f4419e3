/*
 * Builds the text lines of a quote feed: a kind, a topic, then id|value pairs. A request for a
 * symbol's image, update, ticker or depth looks the symbol up through info() and takes one of two
 * roads. If the market path has the symbol, its prices come from the path; otherwise they are made
 * up around the base price. Both roads draw from one generator state, so a line depends on the
 * seed and on the draws before it. The made-up road shares one volume counter and clock among its
 * symbols, while walks and day totals are kept per symbol. Nothing here locks that state, so calls
 * on one object must not overlap.
 */
#include "QuoteFeedLines.h"

#include "SandboxMarketPath.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <charconv>
#include <system_error>
#include <utility>
#include <cstdio>

namespace sandbox {
namespace {

// Takes the digits in pairs, so an odd last digit is dropped and an empty text gives an empty
// string. A pair that does not start with a hex digit makes std::stoi throw.
std::string hexBytes(const char* hex)
{
    std::string out;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        out += char(std::stoi(std::string(p, 2), nullptr, 16));
    return out;
}

// Appends to a line that already ends in '|', which is why each line starts with a closed topic.
// The value goes in unescaped: a 0x7C byte inside a double-byte name looks like the separator to a
// reader that splits byte by byte.
void field(std::string& line, int id, const std::string& value)
{
    line += std::to_string(id);
    line += '|';
    line += value;
    line += '|';
}

// The image's fixed ratios (and a warrant's figures), the same on every
// road of the feed.
void ratioFields(std::string& line, const QuoteFeedSymbol& s)
{
    field(line, 171, "0.215");
    field(line, 511, "0.52");
    field(line, 516, "0.013");
    field(line, 517, "-0.8");
    field(line, 515, "12.4");
    field(line, 518, "3.1");
    field(line, 3202, s.securityType == 4 ? "1500000" : "0");
    field(line, 701, s.securityType == 4 ? "0.125" : "0");
    field(line, 600, s.securityType == 4 ? "0.45" : "0");
}

// Local wall-clock seconds of the day at an instant.
int secondOfDay(int64_t secs)
{
    // Uses the time zone of the process, so the same instant gives another clock text on a machine
    // set to another zone.
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::string clockText(int64_t secs)
{
    const int s = secondOfDay(secs);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

} // namespace

// A xorshift state of zero stays zero for ever, so seed 0 is replaced by 1 and gives the same
// lines as seed 1.
QuoteFeedLines::QuoteFeedLines(uint32_t seed) : m_state(seed ? seed : 1) {}

// Built once, on the first call, and kept until the program ends, so references into the list stay
// valid; nextMixed() holds one while it builds a line.
const std::vector<QuoteFeedSymbol>& QuoteFeedLines::knownSymbols()
{
    static const std::vector<QuoteFeedSymbol> symbols = {
        {"00700", "SEHK", 1, "TENCENT", hexBytes("c4cbb054b1b1aad1"), hexBytes("ccdad1b6bfd8b9c9"), 320.2, 1},
        {"00001", "SEHK", 1, "CKH HOLDINGS", hexBytes("aaf8a94d"), hexBytes("b3a4bacd"), 38.5, 1},
        {"00005", "SEHK", 1, "HSBC HOLDINGS", hexBytes("b6d7c2d7b1b1aad1"), hexBytes("bbe3b7e1bfd8b9c9"), 61.25, 1},
        {"00011", "SEHK", 1, "HANG SENG BANK", hexBytes("abeda5cdbbc8a6e6"), hexBytes("bae3c9fad2f8d0d0"), 98.6, 1},
        // Big5 and GBK names whose second bytes are 0x7C.
        {"08120", "SEHK", 4, "S4F WARRANT", hexBytes("a57ca67c"), hexBytes("837c827c"), 0.235, 1},
        {"HSIZ6", "HKFE", 2, "HSI DEC26", "", "", 24150, 1},
        {"MHIZ6", "HKFE", 2, "MINI HSI DEC26", "", "", 24151, 1},
        {"CLZ6", "NYMEX", 2, "CRUDE OIL DEC26", "", "", 71.42, 1},
        {"GCZ6", "COMEX", 2, "GOLD DEC26", "", "", 2451.3, 1},
        {"HSIZ6-F7", "HKFE", 2, "HSI SPREAD", "", "", -12, 2},
    };
    return symbols;
}

// Falls back to an invented entry, so an unknown symbol still gets lines. The first character
// decides the market: "00002" becomes a SEHK symbol of type 1, while "ABC" or an empty symbol
// becomes HKFE, type 2. The price is 10 plus the length, so "00002" is based at 15.
QuoteFeedSymbol QuoteFeedLines::symbolInfo(const std::string& symbol)
{
    for (const QuoteFeedSymbol& s : knownSymbols())
        if (s.symbol == symbol)
            return s;
    QuoteFeedSymbol s;
    s.symbol = symbol;
    const bool digits = !symbol.empty() && symbol[0] >= '0' && symbol[0] <= '9';
    s.exchange = digits ? "SEHK" : "HKFE";
    s.securityType = digits ? 1 : 2;
    s.name = symbol;
    s.basePrice = 10 + double(symbol.size());
    return s;
}

// Replaces the whole list rather than adding to it. Walks already started are left as they are.
void QuoteFeedLines::setSymbols(std::vector<QuoteFeedSymbol> symbols)
{
    m_symbols = std::move(symbols);
}

void QuoteFeedLines::setMarketPath(std::shared_ptr<const SandboxMarketPath> path)
{
    m_path = std::move(path);
    // The cached highs, lows and volumes were computed from the previous path, so they must go
    // with it; dayOf() fills them again when next asked.
    m_days.clear();
}

// The set symbols come before the built-in ones, so an entry with the same code overrides the
// known one. Where a code appears twice in the list, the first wins.
QuoteFeedSymbol QuoteFeedLines::info(const std::string& symbol) const
{
    for (const QuoteFeedSymbol& s : m_symbols)
        if (s.symbol == symbol)
            return s;
    return symbolInfo(symbol);
}

double QuoteFeedLines::ladderTick(const std::string& spreadTable, double price)
{
    // "upper,tick,upper,tick,...": the tick of the first band reaching the price.
    std::vector<double> values;
    size_t from = 0;
    // The test is <= so that the empty piece after a trailing comma is looked at too. That piece,
    // like an empty table, does not parse and makes the whole result 0.
    while (from <= spreadTable.size()) {
        size_t comma = spreadTable.find(',', from);
        if (comma == std::string::npos)
            comma = spreadTable.size();
        double v = 0;
        const auto r = std::from_chars(spreadTable.data() + from, spreadTable.data() + comma, v);
        if (r.ec != std::errc())
            return 0;
        values.push_back(v);
        from = comma + 1;
    }
    double tick = 0;
    // Reads the values in pairs; an upper bound left without a tick at the end is ignored.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        tick = values[i + 1];
        if (price < values[i])
            break;
    }
    return tick;
}

// Finds how many decimals the tick needs, never fewer than `least`. A tick of 0.0005 with least 3
// scales to 0.5, which is not whole, then to 5, so the answer is 4. Without a usable ladder the
// tick is 0 and `least` is returned.
int QuoteFeedLines::priceDecimals(const QuoteFeedSymbol& s, int least)
{
    const double tick = s.scripted ? ladderTick(s.spreadTable, s.basePrice) : 0;
    int decimals = least;
    // The tolerance absorbs binary rounding, since a decimal tick times a power of ten is seldom
    // exactly whole. The limit of 8 ends the search for a tick that never becomes whole.
    for (double scaled = tick * std::pow(10.0, decimals); tick > 0 && decimals < 8
                                                          && std::abs(scaled - std::round(scaled)) > 1e-6;
         scaled *= 10)
        ++decimals;
    return decimals;
}

// Each call moves the shared state, so adding, removing or reordering a draw anywhere changes the
// random values that follow for the same seed.
uint32_t QuoteFeedLines::next()
{
    // xorshift32: cheap and the same on every machine.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

double QuoteFeedLines::jitter(double base, double spread)
{
    // The draw is one of 2001 steps from -1 to 1, so the result lies within `spread` on either
    // side of `base`, both ends included.
    return base + spread * (double(next() % 2001) / 1000.0 - 1.0);
}

std::string QuoteFeedLines::number(double value, int decimals)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal separator is a point whatever the process has
    // set.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

std::string QuoteFeedLines::image(const std::string& symbol)
{
    const QuoteFeedSymbol s = info(symbol);
    // Decided before anything is drawn here, so the two roads do not mix within one line.
    if (m_path && m_path->has(symbol))
        return pathImage(s);
    // The step when no ladder gives one: 24150 moves by 1, 320.2 by 0.05 and 0.235 by 0.001. A
    // scripted symbol with a readable spread table replaces it below.
    double tick = s.basePrice > 1000 ? 1 : s.basePrice > 10 ? 0.05 : 0.001;
    if (s.scripted && ladderTick(s.spreadTable, s.basePrice) > 0)
        tick = ladderTick(s.spreadTable, s.basePrice);
    const bool futures = s.securityType == 2;
    const int decimals = priceDecimals(s, 3);
    std::string line = "image|" + symbol + "|";
    field(line, 20, s.exchange);
    field(line, 21, s.name);
    field(line, 22, std::to_string(s.securityType));
    field(line, 23, s.scripted ? s.series : futures ? symbol.substr(0, 3) : "");
    field(line, 24, s.scripted ? std::to_string(s.lotSize) : futures ? "1" : "100");
    if (s.scripted) {
        field(line, 27, number(s.strike, 2));
        field(line, 28, s.putCall);
        field(line, 29, s.expiry);
    } else {
        field(line, 27, s.securityType == 3 ? number(s.basePrice, 2) : "0");
        field(line, 28, s.securityType == 3 ? "C" : "");
        field(line, 29, "2026-12-30");
    }
    field(line, 31, number(s.basePrice, decimals));
    if (!s.nameBig5.empty())
        field(line, 36, s.nameBig5);
    if (!s.nameGb.empty())
        field(line, 505, s.nameGb);
    field(line, 73, s.scripted ? s.spreadCode : futures ? "FUT1" : "SEHK1");
    field(line, 133, number(s.basePrice - tick, decimals));
    field(line, 137, number(s.basePrice + tick, decimals));
    field(line, 141, s.scripted ? s.currency : s.exchange == "SEHK" || s.exchange == "HKFE" ? "HKD" : "USD");
    field(line, 327, futures ? "120000" : "0");
    const std::string contractSize = number(s.contractSize, 0);
    field(line, 504, s.scripted ? contractSize : futures ? "50" : "100");
    // Without a multiplier of its own a symbol uses its contract size; a scripted symbol of type 1
    // sends 0 in either case.
    const std::string multiplier = s.contractMultiplier > 0 ? number(s.contractMultiplier, 0) : contractSize;
    field(line, 560, s.scripted ? (s.securityType == 1 ? "0" : multiplier) : futures ? "50" : "0");
    field(line, 542, std::to_string(s.legs));
    field(line, 3, number(s.basePrice, decimals));
    field(line, 37, number(s.basePrice + 5 * tick, decimals));
    field(line, 32, number(s.basePrice - 5 * tick, decimals));
    // Reports the running total that update() raises for whichever symbol it serves. An image does
    // not move it, so asking for images leaves the volume unchanged.
    field(line, 17, std::to_string(m_volume));
    field(line, 38, number(double(m_volume) * s.basePrice, 2));
    field(line, 18, s.securityType == 2 ? "121000" : "0");
    field(line, 3225, s.securityType == 2 ? "1000" : "0");
    // Field ids by level, best price first. They do not run on evenly, so they are listed rather
    // than computed; pathLevels() holds the same tables, and a change here belongs there as well.
    static const int bidPrice[10] = {1, 81, 82, 83, 84, 3180, 3181, 3182, 3183, 3184};
    static const int askPrice[10] = {2, 91, 92, 93, 94, 3190, 3191, 3192, 3193, 3194};
    static const int bidVolume[10] = {16, 51, 52, 53, 54, 3155, 3156, 3157, 3158, 3159};
    static const int askVolume[10] = {19, 61, 62, 63, 64, 3165, 3166, 3167, 3168, 3169};
    static const int bidCount[10] = {55, 56, 57, 58, 59, 3136, 3137, 3138, 3139, 3140};
    static const int askCount[10] = {65, 66, 67, 68, 69, 3146, 3147, 3148, 3149, 3150};
    for (int i = 0; i < 10; ++i) {
        // zeroPriceLevel counts from 1, so 3 sends a price of 0 for the third bid. Only the bid
        // price is affected; the level keeps its volume and count.
        field(line, bidPrice[i], s.zeroPriceLevel == i + 1 ? number(0, decimals) : number(s.basePrice - (i + 1) * tick, decimals));
        field(line, askPrice[i], number(s.basePrice + (i + 1) * tick, decimals));
        // The ranges of the levels do not overlap: level 1 has 100 to 199, level 3 has 300 to 399.
        field(line, bidVolume[i], std::to_string(100 * (i + 1) + next() % 100));
        field(line, askVolume[i], std::to_string(100 * (i + 1) + next() % 100));
        field(line, bidCount[i], std::to_string(1 + i));
        field(line, askCount[i], std::to_string(2 + i));
    }
    field(line, 33, "09:30:00");
    if (s.scripted) {
        field(line, 120, s.bidBrokers);
        field(line, 121, s.askBrokers);
    } else {
        field(line, 120, s.exchange == "SEHK" ? "1234,5678,,9012" : "");
        field(line, 121, s.exchange == "SEHK" ? "4321,8765" : "");
    }
    ratioFields(line, s);
    return line;
}

std::string QuoteFeedLines::update(const std::string& symbol)
{
    const QuoteFeedSymbol s = info(symbol);
    if (m_path && m_path->has(symbol))
        return pathUpdate(s);
    // Stays 0 for a symbol that is not scripted or whose table does not parse; that also rules out
    // the walk, which counts in ticks.
    const double ladder = s.scripted ? ladderTick(s.spreadTable, s.basePrice) : 0;
    // A scripted symbol trades on its spread table's ladder.
    const double spreadWidth = ladder > 0 ? ladder : s.basePrice * 0.002 + 0.001;
    // Three sources for the price: a walk that remembers where it was, a fresh pick within 5 ticks
    // of the base, or a jitter of up to 5 spread widths around it. The draw is cast to int before
    // 5 is taken off, because an unsigned value would wrap round instead of going negative.
    const double last = s.walk && ladder > 0 ? walkStep(s, ladder)
                        : ladder > 0         ? s.basePrice + ladder * (int(next() % 11) - 5)
                                             : jitter(s.basePrice, spreadWidth * 5);
    m_volume += 1 + next() % 500;
    ++m_clock;
    const int decimals = priceDecimals(s, 3);
    std::string line = "update|" + symbol + "|";
    field(line, 3, number(last, decimals));
    field(line, 17, std::to_string(m_volume));
    field(line, 38, number(double(m_volume) * s.basePrice, 2));
    field(line, 1, number(last - spreadWidth, decimals));
    field(line, 2, number(last + spreadWidth, decimals));
    field(line, 16, std::to_string(100 + next() % 900));
    field(line, 19, std::to_string(100 + next() % 900));
    // Adds a changing part to the common fields: the second level, the high and low, or the bid
    // brokers. Kind 3, and kind 2 outside SEHK, add nothing, so a reader also meets updates with
    // the common fields alone.
    const int kind = int(next() % 4);
    if (kind == 0) {
        field(line, 81, number(last - 2 * spreadWidth, decimals));
        field(line, 91, number(last + 2 * spreadWidth, decimals));
        field(line, 51, std::to_string(next() % 5000));
        field(line, 61, std::to_string(next() % 5000));
    } else if (kind == 1) {
        field(line, 37, number(s.basePrice + 6 * spreadWidth, decimals));
        field(line, 32, number(s.basePrice - 6 * spreadWidth, decimals));
    } else if (kind == 2 && s.exchange == "SEHK") {
        field(line, 120, s.scripted ? s.bidBrokers : "1234,5678,9012");
    }
    char clock[16];
    // The clock starts from 09:30:00 (34200 seconds) and goes on one second per update of any
    // symbol. It reaches 15:03:19 at 19999 and then begins again at 09:30:00.
    const int secs = 9 * 3600 + 1800 + m_clock % 20000;
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
    field(line, 33, clock);
    return line;
}

// Starts the walk at the symbol's base price on first use and afterwards returns it as it stands,
// without moving it.
QuoteFeedLines::Walk& QuoteFeedLines::walkOf(const std::string& symbol)
{
    Walk& w = m_walks[symbol];
    if (!w.started) {
        w.started = true;
        w.price = info(symbol).basePrice;
    }
    return w;
}

// Moves the symbol's walk by one update and returns the new price. A symbol that follows another
// is placed a number of ticks from that one's price; a symbol on its own wanders around its base.
double QuoteFeedLines::walkStep(const QuoteFeedSymbol& s, double tick)
{
    constexpr int kRangeTicks = 200;
    constexpr int kSwingTicks = 20;
    // Must be read before walkOf(), which marks the walk as started.
    const bool first = !m_walks[s.symbol].started;
    // This reference is still used after walkOf(s.follows) may have added an entry, so m_walks
    // must be a container that keeps references valid on insertion.
    Walk& w = walkOf(s.symbol);
    if (!s.follows.empty()) {
        // Only reads the followed price; that symbol moves by its own updates. If it has had none,
        // its walk starts here at its base price.
        const double followed = walkOf(s.follows).price;
        // The distance starts from the two base prices, in whole ticks: 24151 following 24150 with
        // a tick of 1 starts at 1.
        if (first)
            w.spread = std::round((s.basePrice - info(s.follows).basePrice) / tick);
        // Mostly towards the far side, sometimes back: random, yet it crosses
        // the followed price every few dozen updates.
        w.spread += w.direction * (int(next() % 5) - 1);  // -1 .. 3 ticks
        // Only the direction turns here; the distance is not clamped. From 19 a step of 3 gives
        // 22, that price is sent, and later calls bring it back. Between the limits the direction
        // stays as it was.
        if (w.spread >= kSwingTicks)
            w.direction = -1;
        else if (w.spread <= -kSwingTicks)
            w.direction = 1;
        w.price = followed + w.spread * tick;
        return w.price;
    }
    double moved = w.price + tick * (int(next() % 7) - 3);
    // Mirrors the step instead of cutting it off, so the price does not stick at the edge. With
    // base 24150 and tick 1, a step of +3 from 24349 would end 202 ticks away, so the price goes
    // to 24346.
    if (std::abs(moved - s.basePrice) > kRangeTicks * tick)
        moved = w.price - (moved - w.price);  // turned back at the edge
    w.price = moved;
    return w.price;
}

std::string QuoteFeedLines::ticker(const std::string& symbol)
{
    const QuoteFeedSymbol s = info(symbol);
    if (m_path && m_path->has(symbol))
        return pathTicker(s, m_path->now());
    // At most half a percent from the base: 320.2 gives 318.599 to 321.801.
    const std::string price = number(jitter(s.basePrice, s.basePrice * 0.005), 3);
    // The scripted time draws after the volume and the number, as it always did.
    return tickerLine(symbol, price, [this] { return "10:15:" + std::to_string(10 + next() % 50); });
}

// Shared by both roads. A quantity above 0 is sent as given, anything else is replaced by a drawn
// multiple of 100. The time is a callback because producing it may itself draw a number, and that
// draw has to fall at its own place in the sequence.
std::string QuoteFeedLines::tickerLine(const std::string& symbol, const std::string& price,
                                       const std::function<std::string()>& time, int64_t quantity)
{
    // The first character selects the closing fields: "08120" ends with 43, "HSIZ6" with 457 and
    // the fixed ones after it.
    const bool numeric = !symbol.empty() && symbol[0] >= '0' && symbol[0] <= '9';
    std::string line = "image|TICKER_" + symbol + "|";
    field(line, 3, price);
    // Drawn either way: the scripted symbols' lines stay as they were.
    const int64_t drawn = 100 * (1 + next() % 50);
    field(line, 4, std::to_string(quantity > 0 ? quantity : drawn));
    field(line, 8, std::to_string(next() % 100000));
    field(line, 33, time());
    if (numeric) {
        field(line, 43, next() % 2 ? "U" : "D");
    } else {
        field(line, 457, std::to_string(next() % 10));
        field(line, 11, "1");
        field(line, 22, "2");
        field(line, 40, "3");
        field(line, 25, "4");
        field(line, 74, "5");
    }
    return line;
}

std::string QuoteFeedLines::depth(const std::string& symbol, int levels)
{
    const QuoteFeedSymbol s = info(symbol);
    if (m_path && m_path->has(symbol))
        return pathDepth(s, levels);
    // A scripted book is sent as written: `levels` is ignored and nothing is drawn. One side is
    // enough, and the other is then sent empty.
    if (!s.depthBids.empty() || !s.depthAsks.empty()) {
        std::string line = "image|ORDDP_" + symbol + "|";
        field(line, 0, symbol);
        field(line, 416, s.depthBids);
        field(line, 417, s.depthAsks);
        return line;
    }
    double tick = s.basePrice > 1000 ? 1 : 0.05;
    if (s.scripted && ladderTick(s.spreadTable, s.basePrice) > 0)
        tick = ladderTick(s.spreadTable, s.basePrice);
    const int decimals = priceDecimals(s, 2);
    std::string bids;
    std::string asks;
    // Each level is "level:volume:price:count,", with the comma after the last one too. For a base
    // of 320.2 with a step of 0.05 the first bid price is 320.15. With `levels` at 0 both sides
    // are sent empty.
    for (int i = 0; i < levels; ++i) {
        bids += std::to_string(i + 1) + ":" + std::to_string(100 + next() % 900) + ":"
                + number(s.basePrice - (i + 1) * tick, decimals) + ":" + std::to_string(1 + next() % 9) + ",";
        asks += std::to_string(i + 1) + ":" + std::to_string(100 + next() % 900) + ":"
                + number(s.basePrice + (i + 1) * tick, decimals) + ":" + std::to_string(1 + next() % 9) + ",";
    }
    std::string line = "image|ORDDP_" + symbol + "|";
    field(line, 0, symbol);
    field(line, 416, bids);
    field(line, 417, asks);
    return line;
}

// Keeps a symbol's day totals so that the day is not summed again for each line. Needs a market
// path that has the symbol, which the callers have checked.
QuoteFeedLines::Day& QuoteFeedLines::dayOf(const std::string& symbol, int64_t now, double last)
{
    const int64_t start = SandboxMarketPath::dayStart(now);
    Day& d = m_days[symbol];
    // Starts over on a new day, and also when the clock has gone back, since seconds already
    // counted cannot be taken out of the totals.
    if (d.start != start || now < d.volumeTo) {
        // Today's extremes so far, of every second's price as the day's
        // bars hold them, then every price the feed sends; its volume,
        // every trade so far.
        const SandboxMarketPath::Range r = m_path->range(symbol, start, now);
        d.start = start;
        d.high = r.high;
        d.low = r.low;
        d.volume = m_path->dayVolume(symbol, now);
        d.volumeTo = now;
    } else if (now > d.volumeTo) {
        // volumeTo is the last second already counted, so the sum begins one later: counted to 100
        // and asked at 103, it adds 101 to 103. A second call within the same second adds nothing.
        d.volume += m_path->volumeOf(symbol, d.volumeTo + 1, now);
        d.volumeTo = now;
    }
    d.high = std::max(d.high, last);
    d.low = std::min(d.low, last);
    return d;
}

void QuoteFeedLines::pathLevels(std::string& line, const QuoteFeedSymbol& s, int64_t now, int decimals)
{
    static const int bidPrice[10] = {1, 81, 82, 83, 84, 3180, 3181, 3182, 3183, 3184};
    static const int askPrice[10] = {2, 91, 92, 93, 94, 3190, 3191, 3192, 3193, 3194};
    static const int bidVolume[10] = {16, 51, 52, 53, 54, 3155, 3156, 3157, 3158, 3159};
    static const int askVolume[10] = {19, 61, 62, 63, 64, 3165, 3166, 3167, 3168, 3169};
    static const int bidCount[10] = {55, 56, 57, 58, 59, 3136, 3137, 3138, 3139, 3140};
    static const int askCount[10] = {65, 66, 67, 68, 69, 3146, 3147, 3148, 3149, 3150};
    // Every level steps away from the best prices on its ladder, so the
    // whole book moves with the price and a bid never reaches an ask.
    const SandboxMarketPath::Touch touch = m_path->touchAt(s.symbol, now);
    double bid = touch.bid;
    double ask = touch.ask;
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            // Looks just below the bid, so that a bid on a band edge steps down by the lower
            // band's tick. With bands as in ladderTick(), 0.001 below 0.25 and 0.005 from there, a
            // bid of 0.25 goes to 0.249 while an ask of 0.25 goes to 0.255.
            bid -= m_path->tickAt(s.symbol, bid - 1e-9);
            ask += m_path->tickAt(s.symbol, ask);
        }
        // A bid that has run down to 0 or less is sent as 0, not left out, so the line still
        // carries ten levels. The ladder itself goes on from `bid`, so a scripted zero does not
        // shift the levels below it.
        const bool zero = s.zeroPriceLevel == i + 1 || bid <= 0;
        field(line, bidPrice[i], number(zero ? 0 : bid, decimals));
        field(line, askPrice[i], number(ask, decimals));
        field(line, bidVolume[i], std::to_string(100 * (i + 1) + next() % 100));
        field(line, askVolume[i], std::to_string(100 * (i + 1) + next() % 100));
        field(line, bidCount[i], std::to_string(1 + i));
        field(line, askCount[i], std::to_string(2 + i));
    }
}

void QuoteFeedLines::pathRatios(std::string& line, const QuoteFeedSymbol& s, int64_t now)
{
    SandboxMarketPath::Greeks g;
    // Without greeks for the symbol the fixed ratios are sent instead. Only that branch sends
    // 3202, 701 and 600.
    if (!m_path->greeksAt(s.symbol, now, g)) {
        ratioFields(line, s);
        return;
    }
    field(line, 171, number(g.volatility, 4));
    field(line, 511, number(g.delta, 4));
    field(line, 516, number(g.gamma, 6));
    field(line, 517, number(g.theta, 4));
    field(line, 515, number(g.vega, 4));
    field(line, 518, number(g.rho, 4));
}

std::string QuoteFeedLines::pathImage(const QuoteFeedSymbol& s)
{
    // Read once and passed on, so that price, day totals, levels and clock all describe the same
    // second even if the path's clock moves meanwhile.
    const int64_t now = m_path->now();
    const double last = m_path->priceAt(s.symbol, now);
    const Day& day = dayOf(s.symbol, now, last);
    const double previousClose = m_path->previousSettlement(s.symbol, now);
    const bool futures = s.securityType == 2;
    const int decimals = priceDecimals(s, 3);
    std::string line = "image|" + s.symbol + "|";
    field(line, 20, s.exchange);
    field(line, 21, s.name);
    field(line, 22, std::to_string(s.securityType));
    field(line, 23, s.scripted ? s.series : futures ? s.symbol.substr(0, 3) : "");
    field(line, 24, s.scripted ? std::to_string(s.lotSize) : futures ? "1" : "100");
    field(line, 27, number(s.strike, 2));
    field(line, 28, s.putCall);
    field(line, 29, s.expiry);
    field(line, 31, number(previousClose, decimals));
    if (!s.nameBig5.empty())
        field(line, 36, s.nameBig5);
    if (!s.nameGb.empty())
        field(line, 505, s.nameGb);
    field(line, 73, s.spreadCode);
    // The day's open and the last day's settlement: the same all day.
    field(line, 133, number(m_path->dayOpen(s.symbol, now), decimals));
    field(line, 137, number(previousClose, decimals));
    field(line, 141, s.currency);
    field(line, 327, futures ? "120000" : "0");
    const std::string contractSize = number(s.contractSize, 0);
    field(line, 504, contractSize);
    const std::string multiplier = s.contractMultiplier > 0 ? number(s.contractMultiplier, 0) : contractSize;
    field(line, 560, s.securityType == 1 ? "0" : multiplier);
    field(line, 542, std::to_string(s.legs));
    field(line, 3, number(last, decimals));
    field(line, 37, number(day.high, decimals));
    field(line, 32, number(day.low, decimals));
    field(line, 17, std::to_string(day.volume));
    // The day's volume valued at the current price, not a sum over its trades, so it can fall when
    // the price falls.
    field(line, 38, number(double(day.volume) * last, 2));
    field(line, 18, futures ? "121000" : "0");
    field(line, 3225, futures ? "1000" : "0");
    pathLevels(line, s, now, decimals);
    field(line, 33, clockText(now));
    field(line, 120, s.bidBrokers);
    field(line, 121, s.askBrokers);
    pathRatios(line, s, now);
    return line;
}

// Unlike the made-up update, this sends the high, the low and all ten levels each time, so no part
// depends on a drawn kind.
std::string QuoteFeedLines::pathUpdate(const QuoteFeedSymbol& s)
{
    const int64_t now = m_path->now();
    const double last = m_path->priceAt(s.symbol, now);
    const Day& day = dayOf(s.symbol, now, last);
    const int decimals = priceDecimals(s, 3);
    std::string line = "update|" + s.symbol + "|";
    field(line, 3, number(last, decimals));
    field(line, 17, std::to_string(day.volume));
    field(line, 38, number(double(day.volume) * last, 2));
    field(line, 37, number(day.high, decimals));
    field(line, 32, number(day.low, decimals));
    pathLevels(line, s, now, decimals);
    if (s.exchange == "SEHK")
        field(line, 120, s.bidBrokers);
    // Ratios are repeated in updates for type 3 only; other types get them with the image.
    if (s.securityType == 3)
        pathRatios(line, s, now);
    field(line, 33, clockText(now));
    return line;
}

std::string QuoteFeedLines::pathTicker(const QuoteFeedSymbol& s, int64_t secs)
{
    // The trade of the second, as the tick history tells it.
    return tickerLine(s.symbol, number(m_path->priceAt(s.symbol, secs), priceDecimals(s, 3)),
                      [secs] { return clockText(secs); }, m_path->volumeAt(s.symbol, secs));
}

// Appends one ticker line, ended by a newline, for each second since `lastSent`, and moves
// `lastSent` to now. The caller keeps `lastSent` per symbol; 0 means nothing sent yet and gives
// the current second alone. Without a path for the symbol it returns false and leaves both
// arguments untouched.
bool QuoteFeedLines::trades(const std::string& symbol, int64_t& lastSent, std::string& lines)
{
    if (!m_path || !m_path->has(symbol))
        return false;
    const QuoteFeedSymbol s = info(symbol);
    const int64_t now = m_path->now();
    // Each second's trade once; a stalled writer catches up a minute at most.
    int64_t from = lastSent > 0 ? std::max(lastSent + 1, now - kTradeCatchUpSecs + 1) : now;
    if (lastSent > now)
        from = now;  // the clock was set back (tests)
    // When `lastSent` is already now, `from` is one second ahead and no line is added, so calling
    // more than once a second does not repeat a trade.
    for (int64_t t = from; t <= now; ++t) {
        lines += pathTicker(s, t);
        lines += '\n';
    }
    lastSent = now;
    return true;
}

std::string QuoteFeedLines::pathDepth(const QuoteFeedSymbol& s, int levels)
{
    const SandboxMarketPath::Touch touch = m_path->touchAt(s.symbol, m_path->now());
    const int decimals = priceDecimals(s, 2);
    std::string bids;
    std::string asks;
    double bid = touch.bid;
    double ask = touch.ask;
    for (int i = 0; i < levels; ++i) {
        if (i > 0) {
            bid -= m_path->tickAt(s.symbol, bid - 1e-9);
            ask += m_path->tickAt(s.symbol, ask);
        }
        // Bids at 0 or below are left out here, whereas pathLevels() sends them as 0, so the bid
        // side can be shorter than the ask side.
        if (bid > 0)
            bids += std::to_string(i + 1) + ":" + std::to_string(100 + next() % 900) + ":" + number(bid, decimals)
                    + ":" + std::to_string(1 + next() % 9) + ",";
        asks += std::to_string(i + 1) + ":" + std::to_string(100 + next() % 900) + ":" + number(ask, decimals) + ":"
                + std::to_string(1 + next() % 9) + ",";
    }
    std::string line = "image|ORDDP_" + s.symbol + "|";
    field(line, 0, s.symbol);
    field(line, 416, bids);
    field(line, 417, asks);
    return line;
}

// The code appears only in the topic; the table is the same for any code. Its "from-to:tick" form
// is not the one ladderTick() reads.
std::string QuoteFeedLines::spread(const std::string& code)
{
    std::string line = "image|SPREAD" + code + "|";
    field(line, 72, "x");
    field(line, 73, "0-0.25:0.001,0.25-0.5:0.005,0.5-10:0.01,10-20:0.02,20-100:0.05");
    return line;
}

// Picks from the built-in symbols, not from those given to setSymbols(), though info() still lets
// a set entry with the same code replace the details.
std::string QuoteFeedLines::nextMixed()
{
    const auto& symbols = knownSymbols();
    const std::string& symbol = symbols[next() % symbols.size()].symbol;
    // The limits are shares of a thousand: 62% updates, 26% tickers, 5% depths, 4.5% images, 1%
    // spread tables and 0.5% for each of the last three kinds.
    const uint32_t pick = next() % 1000;
    if (pick < 620)
        return update(symbol);
    if (pick < 880)
        return ticker(symbol);
    if (pick < 930)
        return depth(symbol, 5 + int(next() % 20));
    if (pick < 975)
        return image(symbol);
    if (pick < 985)
        return spread("SEHK1");
    if (pick < 990)
        return "listsetup|" + symbol + "|";
    if (pick < 995)
        return "update|NEWS_" + symbol + "|1|headline|";
    return "onerror|" + symbol + "|";
}

// Adds whole lines until the target is reached, so the result is usually a little longer than
// asked, and empty for 0. A second call goes on from the current generator state and does not
// repeat the first text.
std::string QuoteFeedLines::corpus(size_t targetBytes)
{
    std::string out;
    out.reserve(targetBytes + 4096);
    while (out.size() < targetBytes) {
        out += nextMixed();
        out += '\n';
    }
    return out;
}

} // namespace sandbox
