#pragma once
// Lines of the quote feed as its server writes them (without the LF): images
// and updates of quote topics, trade tickers of both kinds, order depth,
// spread values and the odd line of another type. Deterministic for a seed;
// numbers are written without the locale. Names come in Latin-1, Big5 and
// GB2312 (GBK) bytes, some with a second byte of 0x7C ("|").
#include <cstdint>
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
};

class QuoteFeedLines
{
public:
    explicit QuoteFeedLines(uint32_t seed = 1);

    // Securities the generator knows; other symbols get a made-up definition.
    static const std::vector<QuoteFeedSymbol>& knownSymbols();
    static QuoteFeedSymbol symbolInfo(const std::string& symbol);

    std::string image(const std::string& symbol);
    std::string update(const std::string& symbol);
    // "image|TICKER_<symbol>|..." in the numeric or the alphanumeric form,
    // by the symbol's first character.
    std::string ticker(const std::string& symbol);
    std::string depth(const std::string& symbol, int levels = 20);
    std::string spread(const std::string& code);

    // One line of a recorded-like mix of every kind.
    std::string nextMixed();
    // Whole lines of the mix, each ending in LF, at least targetBytes long.
    std::string corpus(size_t targetBytes);

    static std::string number(double value, int decimals);

private:
    uint32_t next();
    double jitter(double base, double spread);

    uint32_t m_state;
    int64_t m_volume = 1000;
    int m_clock = 0;
};

} // namespace sandbox
