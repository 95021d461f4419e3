#pragma once
// The sandbox program's one market: the price of every symbol as a function
// of the clock, so the quote feed, the tick peers, the k-line services and
// the gateway all read the same price at the same second, and history ends
// where the live quote is. Deterministic: a symbol's price at a second
// depends only on the symbol, its base price, its ladder and that second
// (smooth noise of a few periods, from seconds to days, within about 1.5 %
// of the base), rounded to the tick of its spread table's ladder.
//
// A main symbol ("HSImain") is an alias of the contract it stands for: both
// quote the same price. A follower (a futures contract on an index the
// market quotes, or a symbol told to follow) trades at the followed symbol's
// price plus their base prices' distance, swinging 20 ticks above and below
// it every two minutes or so, so it crosses it.
//
// An option of an underlying the market quotes is priced from it: Black and
// Scholes on the underlying's price of the second, the option's strike,
// type and expiry, at a volatility with a smile.
//
// Built once before the peers start, then only read: safe to share
// between their threads.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QuoteFeedLines.h"

namespace sandbox {

class SandboxMarketPath
{
public:
    struct Range
    {
        double open = 0;
        double high = 0;
        double low = 0;
        double close = 0;
    };

    // Every symbol of the market, its main symbols aliased to their contracts
    // (QuoteFeedSymbol::contract), a main's `follows` carried to its contract.
    void setSymbols(const std::vector<QuoteFeedSymbol>& symbols);
    // One symbol on a spread table's ladder ("upper,tick,..."; empty: a
    // hundredth), following another symbol when `follows` is set.
    void add(const std::string& symbol, double basePrice, const std::string& spreadTable,
             const std::string& follows = std::string());
    void alias(const std::string& alias, const std::string& symbol);

    bool has(const std::string& symbol) const;
    // The symbol whose price an alias quotes (the symbol itself otherwise).
    std::string resolve(const std::string& symbol) const;
    // The price at a second (seconds since the epoch), on the ladder.
    double priceAt(const std::string& symbol, int64_t secs) const;
    // The tick of the symbol's ladder at a price.
    double tickAt(const std::string& symbol, double price) const;
    // The size of the trade at a second (1 to 20), the same for an alias
    // and its contract: the feed's ticker and the tick history tell the
    // same trade alike.
    int64_t volumeAt(const std::string& symbol, int64_t secs) const;
    // The sizes of the trades of the seconds [from, to] added up: the
    // volume a bar or a day holds.
    int64_t volumeOf(const std::string& symbol, int64_t from, int64_t to) const;
    // The day's volume up to a second: every trade since the local midnight
    // before it.
    int64_t dayVolume(const std::string& symbol, int64_t secs) const;
    // The local midnight the trading day of a second began at (the market
    // trades around the clock).
    static int64_t dayStart(int64_t secs);
    // The day's open, the price at its start (the day bar's open, its first
    // tick), and the previous settlement, the last day's close (the day
    // bar's before): the same at every second of the day.
    double dayOpen(const std::string& symbol, int64_t secs) const;
    double previousSettlement(const std::string& symbol, int64_t secs) const;

    // The best bid and ask after the trade of a second: a trade above the
    // second before took the ask (and prints at it), one below hit the bid,
    // one at the same price lies between them.
    struct Touch
    {
        double bid = 0;
        double ask = 0;
        // As the tick services send it: 0 rise, 1 fall, 2 unchanged.
        int direction = 2;
    };
    Touch touchAt(const std::string& symbol, int64_t secs) const;

    // An option's volatility and sensitivities at a second: theta per day,
    // vega and rho per point of volatility or rate. False for a symbol
    // that is no option of the market.
    struct Greeks
    {
        double volatility = 0;
        double delta = 0;
        double gamma = 0;
        double theta = 0;
        double vega = 0;
        double rho = 0;
    };
    bool greeksAt(const std::string& symbol, int64_t secs, Greeks& out) const;
    // Open (at `from`), close (at `to`), high and low of [from, to]: the
    // extremes of the prices of every second in it, as the feed quotes them.
    Range range(const std::string& symbol, int64_t from, int64_t to) const;

    // The market's clock, seconds since the epoch: the system's unless
    // fixed (tests); 0 unfixes it.
    int64_t now() const;
    void setNow(int64_t secs);

private:
    struct Instrument
    {
        double base = 0;
        // The ladder's bands (upper bound, tick), parsed once: prices are
        // asked for by the million.
        std::vector<std::pair<double, double>> bands;
        std::string follows;
        // The followed symbol's instrument, linked as symbols are added.
        const Instrument* followed = nullptr;
        uint32_t seed = 0;
        // A higher price never rounds to a lower one on the ladder.
        bool monotone = true;
        // An option: its underlying's instrument (linked as symbols are
        // added), strike, type and expiry.
        std::string underlying;
        const Instrument* underlyingOf = nullptr;
        double strike = 0;
        bool put = false;
        int64_t expiry = 0;
    };
    // Black and Scholes at the underlying's price `spot` and a second.
    double optionValue(const Instrument& s, double spot, int64_t secs, Greeks* greeks = nullptr) const;
    void link();
    // The smooth noise's values at the ends of each period's current cell,
    // kept while a range walks through them.
    struct Cells
    {
        int64_t cell[8];
        double a[8];
        double b[8];
        // The followed symbol's, for a follower.
        Cells* followed = nullptr;
        Cells();
    };
    const Instrument* find(const std::string& symbol) const;
    double rawAt(const Instrument& s, int64_t secs, int depth, Cells* cells = nullptr) const;
    // Bounds of rawAt over the seconds [a, b].
    void rawBounds(const Instrument& s, int64_t a, int64_t b, int depth, double& lo, double& hi) const;
    // Bounds of raw prices made bounds of their prices on the ladder.
    void ladderBounds(const Instrument& s, double& lo, double& hi) const;
    double onLadder(const Instrument& s, double price) const;
    static double tickOf(const Instrument& s, double price);

    std::map<std::string, Instrument> m_symbols;
    std::map<std::string, std::string> m_aliases;
    std::atomic<int64_t> m_fixedNow{0};
};

} // namespace sandbox
