#include "SandboxMarketPath.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <charconv>
#include <system_error>
#include <cmath>

namespace sandbox {
namespace {

struct Octave
{
    double periodSecs;
    double share;  // of the base price, at most
};

// From a few seconds (the tick-to-tick moves) to days (the history's drift):
// together at most about 1.5 % away from the base.
constexpr Octave kOctaves[] = {
    {4, 0.00015}, {37, 0.0004}, {300, 0.001}, {2400, 0.0025}, {5 * 3600, 0.004}, {3 * 86400, 0.007},
};

static_assert(sizeof kOctaves / sizeof kOctaves[0] <= 8, "SandboxMarketPath::Cells holds eight periods");

// A follower's swing: 20 ticks either side, there and back in two minutes.
constexpr double kSwingTicks = 20;
constexpr int64_t kSwingPeriodSecs = 120;

uint32_t hash(uint32_t seed, uint32_t octave, int64_t n)
{
    uint32_t h = seed ^ (octave * 0x9e3779b9u);
    for (uint32_t part : {uint32_t(n), uint32_t(uint64_t(n) >> 32)}) {
        h ^= part + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
    }
    return h;
}

double cellValue(uint32_t seed, uint32_t octave, int64_t n)
{
    return double(hash(seed, octave, n) % 20001) / 10000.0 - 1.0;
}

// Smooth noise in [-1, 1]: hashed values at whole periods, eased between;
// the values of the cell reused from `cell`, `a` and `b` when they are its.
double noise(uint32_t seed, uint32_t octave, double periodSecs, int64_t secs, int64_t* cell = nullptr,
             double* a = nullptr, double* b = nullptr)
{
    const double t = double(secs) / periodSecs;
    const double whole = std::floor(t);
    const double f = t - whole;
    const int64_t n = int64_t(whole);
    double va;
    double vb;
    if (cell && *cell == n) {
        va = *a;
        vb = *b;
    } else {
        va = cellValue(seed, octave, n);
        vb = cellValue(seed, octave, n + 1);
        if (cell) {
            *cell = n;
            *a = va;
            *b = vb;
        }
    }
    const double s = f * f * (3 - 2 * f);
    return va + (vb - va) * s;
}

std::vector<std::pair<double, double>> bandsOf(const std::string& ladder)
{
    // "upper,tick,upper,tick,...", as QuoteFeedLines::ladderTick reads it.
    std::vector<std::pair<double, double>> bands;
    std::vector<double> values;
    size_t from = 0;
    while (from <= ladder.size() && !ladder.empty()) {
        size_t comma = ladder.find(',', from);
        if (comma == std::string::npos)
            comma = ladder.size();
        double v = 0;
        // Without the locale: a Qt program's locale may read "0.25" as 0.
        const auto r = std::from_chars(ladder.data() + from, ladder.data() + comma, v);
        if (r.ec != std::errc())
            return {};
        values.push_back(v);
        from = comma + 1;
    }
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        bands.emplace_back(values[i], values[i + 1]);
    return bands;
}

uint32_t seedOf(const std::string& symbol)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : symbol)
        h = (h ^ c) * 16777619u;
    return h;
}

} // namespace

void SandboxMarketPath::add(const std::string& symbol, double basePrice, const std::string& spreadTable,
                            const std::string& follows)
{
    Instrument s;
    s.base = basePrice;
    s.bands = bandsOf(spreadTable);
    s.follows = follows == symbol ? std::string() : follows;
    s.seed = seedOf(symbol);
    m_symbols[symbol] = s;
    link();
}

void SandboxMarketPath::link()
{
    for (auto& entry : m_symbols) {
        Instrument& s = entry.second;
        const Instrument* followed = s.follows.empty() ? nullptr : find(s.follows);
        s.followed = followed == &s ? nullptr : followed;
    }
}

void SandboxMarketPath::alias(const std::string& alias, const std::string& symbol)
{
    if (alias != symbol)
        m_aliases[alias] = symbol;
    link();
}

void SandboxMarketPath::setSymbols(const std::vector<QuoteFeedSymbol>& symbols)
{
    for (const QuoteFeedSymbol& s : symbols)
        add(s.symbol, s.basePrice, s.spreadTable, s.follows);
    for (const QuoteFeedSymbol& s : symbols) {
        if (s.contract.empty() || m_symbols.find(s.contract) == m_symbols.end())
            continue;
        alias(s.symbol, s.contract);
        // The main symbol's walk is its contract's.
        if (!s.follows.empty() && m_symbols[s.contract].follows.empty())
            m_symbols[s.contract].follows = s.follows;
    }
    // A futures contract on an index the market quotes trades around it
    // (its base's distance from the index's, and the swing).
    for (const QuoteFeedSymbol& index : symbols) {
        if (index.securityType != 5)
            continue;
        for (const QuoteFeedSymbol& s : symbols) {
            if (s.securityType == 2 && s.contract.empty() && s.series == index.symbol
                && m_symbols[s.symbol].follows.empty())
                m_symbols[s.symbol].follows = index.symbol;
        }
    }
    link();
}

std::string SandboxMarketPath::resolve(const std::string& symbol) const
{
    const auto it = m_aliases.find(symbol);
    return it == m_aliases.end() ? symbol : it->second;
}

const SandboxMarketPath::Instrument* SandboxMarketPath::find(const std::string& symbol) const
{
    const auto it = m_symbols.find(resolve(symbol));
    return it == m_symbols.end() ? nullptr : &it->second;
}

bool SandboxMarketPath::has(const std::string& symbol) const
{
    return find(symbol) != nullptr;
}

SandboxMarketPath::Cells::Cells()
{
    for (int64_t& c : cell)
        c = INT64_MIN;
}

double SandboxMarketPath::tickOf(const Instrument& s, double price)
{
    double tick = 0;
    for (const auto& band : s.bands) {
        tick = band.second;
        if (price < band.first)
            break;
    }
    return tick > 0 ? tick : 0.01;
}

double SandboxMarketPath::onLadder(const Instrument& s, double price) const
{
    const double tick = tickOf(s, price);
    const double on = std::max(tick, std::round(price / tick) * tick);
    // Whole ticks without the binary fraction's tail.
    return std::round(on * 1e8) / 1e8;
}

double SandboxMarketPath::rawAt(const Instrument& s, int64_t secs, int depth, Cells* cells) const
{
    if (s.followed && depth < 4) {
        const Instrument& followed = *s.followed;
        const double there = onLadder(followed, rawAt(followed, secs, depth + 1, cells ? cells->followed : nullptr));
        const double tick = tickOf(s, there);
        // A triangle from +20 ticks to -20 and back, shifted per symbol.
        const int64_t phase = int64_t(s.seed % kSwingPeriodSecs);
        const double cycle = double((secs + phase) % kSwingPeriodSecs) / double(kSwingPeriodSecs);
        const double swing = kSwingTicks * (cycle < 0.5 ? 1 - 4 * cycle : -3 + 4 * cycle);
        const double basis = (s.base - followed.base) / tick;
        return there + std::round(basis + swing + 2 * noise(s.seed, 99, 7, secs)) * tick;
    }
    double move = 0;
    uint32_t octave = 0;
    for (const Octave& o : kOctaves) {
        move += cells ? o.share * noise(s.seed, octave, o.periodSecs, secs, &cells->cell[octave], &cells->a[octave],
                                        &cells->b[octave])
                      : o.share * noise(s.seed, octave, o.periodSecs, secs);
        ++octave;
    }
    return s.base * (1 + move);
}

double SandboxMarketPath::priceAt(const std::string& symbol, int64_t secs) const
{
    const Instrument* s = find(symbol);
    return s ? onLadder(*s, rawAt(*s, secs, 0)) : 0;
}

double SandboxMarketPath::tickAt(const std::string& symbol, double price) const
{
    const Instrument* s = find(symbol);
    return s ? tickOf(*s, price) : 0.01;
}

SandboxMarketPath::Range SandboxMarketPath::range(const std::string& symbol, int64_t from, int64_t to,
                                                  int64_t sampleSecs) const
{
    Range r;
    const Instrument* s = find(symbol);
    if (!s)
        return r;
    if (to < from)
        to = from;
    // The symbol looked up once: a month of one-minute bars asks for
    // millions of prices.
    Cells cells;
    Cells followedCells;
    cells.followed = &followedCells;
    const auto at = [&](int64_t t) { return onLadder(*s, rawAt(*s, t, 0, &cells)); };
    r.open = at(from);
    r.close = at(to);
    r.high = std::max(r.open, r.close);
    r.low = std::min(r.open, r.close);
    const int64_t step = std::max<int64_t>(1, sampleSecs);
    for (int64_t t = from + step; t < to; t += step) {
        const double p = at(t);
        r.high = std::max(r.high, p);
        r.low = std::min(r.low, p);
    }
    return r;
}

int64_t SandboxMarketPath::now() const
{
    const int64_t fixed = m_fixedNow.load();
    if (fixed > 0)
        return fixed;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SandboxMarketPath::setNow(int64_t secs)
{
    m_fixedNow = secs;
}

} // namespace sandbox
