#pragma once
// Lines of the quote feed as its server writes them (without the LF): images
// and updates of quote topics, trade tickers of both kinds, order depth,
// spread values and the odd line of another type. Deterministic for a seed;
// numbers are written without the locale. Names come in Latin-1, Big5 and
// GB2312 (GBK) bytes, some with a second byte of 0x7C ("|").
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

struct QuoteFeedSymbol
{
    std::string symbol;
    std::string exchange;
    int securityType = 1;
    std::string name;      // Latin-1
    std::string nameBig5;  // Big5 bytes
    std::string nameGb;    // GB2312 / GBK bytes
    double basePrice = 100;
    int legs = 1;
    // Set for the symbols of the scripted market: the image then carries
    // these instead of the generator's own defaults.
    bool scripted = false;
    std::string spreadCode;
    // The spread table's value ("upper,tick,upper,tick,..."): levels step
    // along its ladder.
    std::string spreadTable;
    std::string currency;
    std::string series;
    int lotSize = 0;
    double contractSize = 0;
    // Field 560; 0: the contract size.
    double contractMultiplier = 0;
    std::string expiry;        // yyyy-MM-dd
    double strike = 0;
    std::string putCall;       // "C" or "P" for options
    std::string bidBrokers;    // field 120 as the feed writes it
    std::string askBrokers;    // field 121
    // The underlying stock of a warrant or a callable bull/bear contract.
    std::string underlier;
    // A bid level (1-based) the image writes at price 0 with its volume, as
    // an auction order shows; 0: none.
    int zeroPriceLevel = 0;
    // Fields 416 and 417 of the order-depth topic as the feed writes them
    // ("position:quantity:price:count," per order); empty: made-up levels.
    std::string depthBids;
    std::string depthAsks;
    // Updates walk the price at random on its ladder (within 200 ticks of the
    // base) instead of jumping around the base.
    bool walk = false;
    // With walk: the price walks as a spread over this symbol's walking
    // price, swinging between 20 ticks above and 20 below, so it crosses it.
    std::string follows;
    // A main symbol ("HSImain"): the month contract it stands for, whose
    // quotes it carries; empty otherwise.
    std::string contract;
};

class SandboxMarketPath;

class QuoteFeedLines
{
public:
    explicit QuoteFeedLines(uint32_t seed = 1);

    // Securities the generator knows; other symbols get a made-up definition.
    static const std::vector<QuoteFeedSymbol>& knownSymbols();
    static QuoteFeedSymbol symbolInfo(const std::string& symbol);
    // The scripted market's symbols, looked up before the known ones.
    void setSymbols(std::vector<QuoteFeedSymbol> symbols);
    QuoteFeedSymbol info(const std::string& symbol) const;
    // The sandbox program's one market: the symbols it knows are quoted at
    // its price of the moment, every book level around it (never crossed),
    // stamped with its clock. Without one (tests) the generator's own
    // scripted prices and times.
    void setMarketPath(std::shared_ptr<const SandboxMarketPath> path);
    // The tick at a price on a spread table's ladder; 0 when the text has none.
    static double ladderTick(const std::string& spreadTable, double price);
    // Decimals of a price of the symbol on the wire: `least`, more when its
    // ladder's tick has more (a price in ten-thousandths keeps its last digit).
    static int priceDecimals(const QuoteFeedSymbol& s, int least);

    std::string image(const std::string& symbol);
    std::string update(const std::string& symbol);
    // "image|TICKER_<symbol>|..." in the numeric or the alphanumeric form,
    // by the symbol's first character.
    std::string ticker(const std::string& symbol);
    // The trade lines (each ending in LF) of a symbol of the market path
    // since the second `lastSent` (0: none yet, so this second's only), each
    // second's once, `lastSent` moved on; false for a symbol off the path
    // (its ticker() line is then the one to send).
    bool trades(const std::string& symbol, int64_t& lastSent, std::string& lines);
    static constexpr int64_t kTradeCatchUpSecs = 60;
    std::string depth(const std::string& symbol, int levels = 20);
    std::string spread(const std::string& code);

    // One line of a recorded-like mix of every kind.
    std::string nextMixed();
    // Whole lines of the mix, each ending in LF, at least targetBytes long.
    std::string corpus(size_t targetBytes);

    static std::string number(double value, int decimals);

private:
    struct Walk
    {
        bool started = false;
        double price = 0;
        double spread = 0;   // followers: ticks over the followed price
        int direction = -1;  // followers: the side the spread is heading to
    };

    uint32_t next();
    double jitter(double base, double spread);
    // The next price of a walking symbol (one step per update).
    double walkStep(const QuoteFeedSymbol& s, double tick);
    // The walk of a symbol, started at its base price.
    Walk& walkOf(const std::string& symbol);

    std::map<std::string, Walk> m_walks;

    // Lines of a symbol of the market path, at its clock.
    struct Day
    {
        int64_t start = 0;
        double high = 0;
        double low = 0;
        // Every trade of the day up to the second volumeTo.
        int64_t volume = 0;
        int64_t volumeTo = 0;
    };
    std::string pathImage(const QuoteFeedSymbol& s);
    std::string pathUpdate(const QuoteFeedSymbol& s);
    std::string pathTicker(const QuoteFeedSymbol& s, int64_t secs);
    // A trade line of the symbol at the price, its time text made where the
    // line reaches it; of `quantity` when given, else of a drawn one.
    std::string tickerLine(const std::string& symbol, const std::string& price,
                           const std::function<std::string()>& time, int64_t quantity = 0);
    std::string pathDepth(const QuoteFeedSymbol& s, int levels);
    // Today's high and low so far, the price now taken in.
    Day& dayOf(const std::string& symbol, int64_t now, double last);
    void pathLevels(std::string& line, const QuoteFeedSymbol& s, int64_t now, int decimals);
    // An option's volatility and sensitivities at the second; the fixed
    // ratios of the other kinds.
    void pathRatios(std::string& line, const QuoteFeedSymbol& s, int64_t now);
    std::shared_ptr<const SandboxMarketPath> m_path;
    std::map<std::string, Day> m_days;

    std::vector<QuoteFeedSymbol> m_symbols;
    uint32_t m_state;
    int64_t m_volume = 1000;
    int m_clock = 0;
};

} // namespace sandbox
