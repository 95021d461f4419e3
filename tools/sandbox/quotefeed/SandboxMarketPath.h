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
    };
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
