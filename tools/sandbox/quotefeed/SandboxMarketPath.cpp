#include "SandboxMarketPath.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <cmath>
#include <ctime>
#include <functional>

namespace sandbox {
namespace {

struct Octave
{
    int64_t periodSecs;
    double share;  // of the base price, at most
};

// From a few seconds (the tick-to-tick moves) to days (the history's drift):
// together at most about 1.5 % away from the base.
constexpr Octave kOctaves[] = {
    {4, 0.00015}, {37, 0.0004}, {300, 0.001}, {2400, 0.0025}, {5 * 3600, 0.004}, {3 * 86400, 0.007},
};

// The last of the eight cells is a follower's own noise.
static_assert(sizeof kOctaves / sizeof kOctaves[0] <= 7, "SandboxMarketPath::Cells holds eight periods");

// A follower's swing: 20 ticks either side, there and back in two minutes.
constexpr double kSwingTicks = 20;
constexpr int64_t kSwingPeriodSecs = 120;

// Options: the rate money earns, and the smile of the volatility over the
// strike's distance from the underlying (m = ln(strike / price)): a floor
// at the money, dearer wings, puts below dearer than calls above.
constexpr double kRate = 0.03;
constexpr double kAtTheMoneyVolatility = 0.21;
constexpr double kSmileCurve = 0.8;
constexpr double kSmileSkew = -0.15;
// Options expire at the close of their expiry day, local time.
constexpr int kExpiryHour = 16;

double normalCdf(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

double normalPdf(double x)
{
    return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI);
}

// Seconds since the epoch of a local "yyyy-MM-dd" at the expiry hour; 0 when
// the text is none.
int64_t expiryOf(const std::string& day)
{
    std::tm local{};
    if (day.size() < 10 || std::sscanf(day.c_str(), "%d-%d-%d", &local.tm_year, &local.tm_mon, &local.tm_mday) != 3)
        return 0;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_hour = kExpiryHour;
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}

uint32_t volumeSeed(const std::string& contract)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : contract)
        h = (h ^ c) * 16777619u;
    return h;
}

inline int64_t volumeFrom(uint32_t seed, int64_t secs)
{
    uint32_t h = seed ^ (static_cast<uint32_t>(secs) * 2654435761u);
    h ^= h >> 15;
    return 1 + static_cast<int64_t>(h % 20);
}

// Stretches of a bar shorter than this are read second by second.
constexpr int64_t kLeafSecs = 32;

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

// The whole periods before a second (rounded down, also before 1970).
inline int64_t cellOf(int64_t secs, int64_t periodSecs)
{
    const int64_t n = secs / periodSecs;
    return n * periodSecs > secs ? n - 1 : n;
}

// Smooth noise in [-1, 1]: hashed values at whole periods, eased between;
// the values of the cell reused from `cell`, `a` and `b` when they are its.
// In whole numbers up to the fraction: a month of bars reads millions of
// seconds.
__attribute__((always_inline)) inline double noise(uint32_t seed, uint32_t octave, int64_t periodSecs, int64_t secs, int64_t* cell = nullptr,
                    double* a = nullptr, double* b = nullptr)
{
    // Seconds read one after another mostly stay in the cell held: no
    // division then.
    const bool held = cell && secs - *cell * periodSecs >= 0 && secs - *cell * periodSecs < periodSecs;
    const int64_t n = held ? *cell : cellOf(secs, periodSecs);
    const double f = double(secs - n * periodSecs) * (1.0 / double(periodSecs));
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
    // Each band's upper bound a whole number of both ticks around it: a
    // price just below it and one at it round to it.
    for (size_t i = 0; i + 1 < s.bands.size(); ++i) {
        const double upper = s.bands[i].first;
        for (double tick : {s.bands[i].second, s.bands[i + 1].second})
            if (tick <= 0 || std::abs(upper / tick - std::round(upper / tick)) > 1e-9)
                s.monotone = false;
    }
    m_symbols[symbol] = s;
    link();
}

void SandboxMarketPath::link()
{
    for (auto& entry : m_symbols) {
        Instrument& s = entry.second;
        const Instrument* followed = s.follows.empty() ? nullptr : find(s.follows);
        s.followed = followed == &s ? nullptr : followed;
        const Instrument* underlying = s.underlying.empty() ? nullptr : find(s.underlying);
        // Priced from a walk of its own kind only: no option of an option.
        s.underlyingOf = underlying == &s || (underlying && underlying->underlyingOf) ? nullptr : underlying;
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
    // An option of a series the market quotes (the index named as the
    // series) is priced from it.
    for (const QuoteFeedSymbol& s : symbols) {
        if (s.securityType != 3 || s.strike <= 0 || (s.putCall != "C" && s.putCall != "P"))
            continue;
        const std::string& underlying = s.underlier.empty() ? s.series : s.underlier;
        if (m_symbols.find(resolve(underlying)) == m_symbols.end())
            continue;
        Instrument& option = m_symbols[s.symbol];
        option.underlying = underlying;
        option.strike = s.strike;
        option.put = s.putCall == "P";
        option.expiry = expiryOf(s.expiry);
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
    // No cell of any second (and no overflow when multiplied by a period).
    for (int64_t& c : cell)
        c = -(int64_t(1) << 40);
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

double SandboxMarketPath::optionValue(const Instrument& s, double spot, int64_t secs, Greeks* greeks) const
{
    const double k = s.strike;
    const double years = double(s.expiry - secs) / (365.0 * 86400.0);
    const double m = std::log(k / spot);
    const double vol = std::clamp(kAtTheMoneyVolatility + kSmileCurve * m * m + kSmileSkew * m, 0.08, 1.5);
    if (greeks)
        *greeks = Greeks{vol, 0, 0, 0, 0, 0};
    if (years <= 0 || spot <= 0 || k <= 0) {
        // Expired: what exercise is worth.
        const double intrinsic = std::max(0.0, s.put ? k - spot : spot - k);
        if (greeks && intrinsic > 0)
            greeks->delta = s.put ? -1 : 1;
        return intrinsic;
    }
    const double root = vol * std::sqrt(years);
    const double d1 = (std::log(spot / k) + (kRate + vol * vol / 2) * years) / root;
    const double d2 = d1 - root;
    const double discounted = k * std::exp(-kRate * years);
    const double value = s.put ? discounted * normalCdf(-d2) - spot * normalCdf(-d1)
                               : spot * normalCdf(d1) - discounted * normalCdf(d2);
    if (greeks) {
        const double decay = -spot * normalPdf(d1) * vol / (2 * std::sqrt(years));
        greeks->delta = s.put ? normalCdf(d1) - 1 : normalCdf(d1);
        greeks->gamma = normalPdf(d1) / (spot * root);
        greeks->vega = spot * normalPdf(d1) * std::sqrt(years) / 100;
        greeks->theta = (s.put ? decay + kRate * discounted * normalCdf(-d2) : decay - kRate * discounted * normalCdf(d2))
                        / 365;
        greeks->rho = (s.put ? -discounted * years * normalCdf(-d2) : discounted * years * normalCdf(d2)) / 100;
    }
    return std::max(0.0, value);
}

bool SandboxMarketPath::greeksAt(const std::string& symbol, int64_t secs, Greeks& out) const
{
    const Instrument* s = find(symbol);
    if (!s || !s->underlyingOf)
        return false;
    optionValue(*s, onLadder(*s->underlyingOf, rawAt(*s->underlyingOf, secs, 1)), secs, &out);
    return true;
}

double SandboxMarketPath::rawAt(const Instrument& s, int64_t secs, int depth, Cells* cells) const
{
    if (s.underlyingOf && depth < 4) {
        const Instrument& u = *s.underlyingOf;
        return optionValue(s, onLadder(u, rawAt(u, secs, depth + 1, cells ? cells->followed : nullptr)), secs);
    }
    if (s.followed && depth < 4) {
        const Instrument& followed = *s.followed;
        const double there = onLadder(followed, rawAt(followed, secs, depth + 1, cells ? cells->followed : nullptr));
        const double tick = tickOf(s, there);
        // A triangle from +20 ticks to -20 and back, shifted per symbol.
        const int64_t phase = int64_t(s.seed % kSwingPeriodSecs);
        const double cycle = double((secs + phase) % kSwingPeriodSecs) / double(kSwingPeriodSecs);
        const double swing = kSwingTicks * (cycle < 0.5 ? 1 - 4 * cycle : -3 + 4 * cycle);
        const double basis = (s.base - followed.base) / tick;
        const double own = cells ? noise(s.seed, 99, 7, secs, &cells->cell[7], &cells->a[7], &cells->b[7])
                                 : noise(s.seed, 99, 7, secs);
        return there + std::round(basis + swing + 2 * own) * tick;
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

namespace {

// The bounds of an octave's noise over the seconds [a, b]: within a cell it
// runs from one whole period's value to the next's, so its ends and the
// whole periods between them bound it; over very many cells, [-1, 1].
void noiseBounds(uint32_t seed, uint32_t octave, int64_t periodSecs, int64_t a, int64_t b, double& lo, double& hi)
{
    const int64_t na = cellOf(a, periodSecs);
    const int64_t nb = cellOf(b, periodSecs);
    if (nb - na > 64) {
        lo = -1;
        hi = 1;
        return;
    }
    const double va = noise(seed, octave, periodSecs, a);
    const double vb = noise(seed, octave, periodSecs, b);
    lo = std::min(va, vb);
    hi = std::max(va, vb);
    for (int64_t n = na + 1; n <= nb; ++n) {
        const double v = cellValue(seed, octave, n);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

} // namespace

void SandboxMarketPath::ladderBounds(const Instrument& s, double& lo, double& hi) const
{
    if (s.monotone) {
        lo = onLadder(s, lo);
        hi = onLadder(s, hi);
        return;
    }
    // Half a tick either way at most (the tick grows with the price), and
    // a margin for the binary fraction.
    const double halfTick = tickOf(s, hi) / 2 + 1e-6;
    lo -= halfTick;
    hi += halfTick;
}

void SandboxMarketPath::rawBounds(const Instrument& s, int64_t a, int64_t b, int depth, double& lo, double& hi) const
{
    if (s.underlyingOf && depth < 4) {
        // The value moves with the underlying one way (the smile bends it
        // a little) and with time: its corners, with room to spare.
        const Instrument& u = *s.underlyingOf;
        double spotLo = 0;
        double spotHi = 0;
        rawBounds(u, a, b, depth + 1, spotLo, spotHi);
        ladderBounds(u, spotLo, spotHi);
        lo = 1e300;
        hi = -1e300;
        for (double spot : {spotLo, spotHi})
            for (int64_t t : {a, b}) {
                const double v = optionValue(s, spot, t);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        const double room = 0.05 * hi + tickOf(s, hi);
        lo = std::max(0.0, lo - room);
        hi += room;
        return;
    }
    if (s.followed && depth < 4) {
        const Instrument& followed = *s.followed;
        double thereLo = 0;
        double thereHi = 0;
        rawBounds(followed, a, b, depth + 1, thereLo, thereHi);
        ladderBounds(followed, thereLo, thereHi);
        const double tickLo = tickOf(s, thereLo);
        const double tickHi = tickOf(s, thereHi);
        // The swing's triangle is monotone between its corners: +20 ticks
        // where (t + phase) is a whole cycle, -20 half a cycle later.
        const int64_t phase = int64_t(s.seed % kSwingPeriodSecs);
        const auto swingAt = [&](int64_t t) {
            const double cycle = double((t + phase) % kSwingPeriodSecs) / double(kSwingPeriodSecs);
            return kSwingTicks * (cycle < 0.5 ? 1 - 4 * cycle : -3 + 4 * cycle);
        };
        double swingLo = std::min(swingAt(a), swingAt(b));
        double swingHi = std::max(swingAt(a), swingAt(b));
        const auto reaches = [&](int64_t corner) {
            const int64_t at = a + ((corner - (a + phase)) % kSwingPeriodSecs + kSwingPeriodSecs) % kSwingPeriodSecs;
            return at <= b;
        };
        if (reaches(0))
            swingHi = kSwingTicks;
        if (reaches(kSwingPeriodSecs / 2))
            swingLo = -kSwingTicks;
        double noiseLo = 0;
        double noiseHi = 0;
        noiseBounds(s.seed, 99, 7, a, b, noiseLo, noiseHi);
        const double basisLo = (s.base - followed.base) / tickHi;
        const double basisHi = (s.base - followed.base) / tickLo;
        const double ticksLo = std::round(std::min(basisLo, basisHi) + swingLo + 2 * noiseLo);
        const double ticksHi = std::round(std::max(basisLo, basisHi) + swingHi + 2 * noiseHi);
        lo = thereLo + std::min(ticksLo * tickLo, ticksLo * tickHi);
        hi = thereHi + std::max(ticksHi * tickLo, ticksHi * tickHi);
        return;
    }
    double moveLo = 0;
    double moveHi = 0;
    uint32_t octave = 0;
    for (const Octave& o : kOctaves) {
        double nLo = 0;
        double nHi = 0;
        noiseBounds(s.seed, octave, o.periodSecs, a, b, nLo, nHi);
        moveLo += o.share * nLo;
        moveHi += o.share * nHi;
        ++octave;
    }
    lo = s.base * (1 + moveLo);
    hi = s.base * (1 + moveHi);
}

int64_t SandboxMarketPath::volumeAt(const std::string& symbol, int64_t secs) const
{
    return volumeFrom(volumeSeed(resolve(symbol)), secs);
}

int64_t SandboxMarketPath::volumeOf(const std::string& symbol, int64_t from, int64_t to) const
{
    const uint32_t seed = volumeSeed(resolve(symbol));
    int64_t sum = 0;
    for (int64_t t = from; t <= to; ++t)
        sum += volumeFrom(seed, t);
    return sum;
}

int64_t SandboxMarketPath::dayVolume(const std::string& symbol, int64_t secs) const
{
    return volumeOf(symbol, dayStart(secs), secs);
}

int64_t SandboxMarketPath::dayStart(int64_t secs)
{
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm local{};
    localtime_r(&t, &local);
    return secs - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

double SandboxMarketPath::dayOpen(const std::string& symbol, int64_t secs) const
{
    return priceAt(symbol, dayStart(secs));
}

double SandboxMarketPath::previousSettlement(const std::string& symbol, int64_t secs) const
{
    return priceAt(symbol, dayStart(secs) - 1);
}

SandboxMarketPath::Touch SandboxMarketPath::touchAt(const std::string& symbol, int64_t secs) const
{
    Touch touch;
    const Instrument* s = find(symbol);
    if (!s)
        return touch;
    const double price = onLadder(*s, rawAt(*s, secs, 0));
    const double before = onLadder(*s, rawAt(*s, secs - 1, 0));
    touch.direction = price > before ? 0 : (price < before ? 1 : 2);
    touch.bid = touch.direction == 1 ? price : price - tickOf(*s, price - 1e-9);
    touch.ask = touch.direction == 0 ? price : price + tickOf(*s, price);
    // Whole ticks without the binary fraction's tail.
    touch.bid = std::round(touch.bid * 1e8) / 1e8;
    touch.ask = std::round(touch.ask * 1e8) / 1e8;
    return touch;
}

SandboxMarketPath::Range SandboxMarketPath::range(const std::string& symbol, int64_t from, int64_t to) const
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
    // Every second's price counts, as the feed may quote any of them. A
    // stretch of seconds whose bounds lie within the extremes found so far
    // is passed over; the others are halved down to half a minute, read
    // second by second (where bounding costs more than reading): a day's
    // or a week's bar costs a fraction of its seconds.
    const std::function<void(int64_t, int64_t)> scan = [&](int64_t a, int64_t b) {
        if (a > b)
            return;
        if (b - a < kLeafSecs) {
            for (int64_t t = a; t <= b; ++t) {
                const double p = at(t);
                r.high = std::max(r.high, p);
                r.low = std::min(r.low, p);
            }
            return;
        }
        double lo = 0;
        double hi = 0;
        rawBounds(*s, a, b, 0, lo, hi);
        ladderBounds(*s, lo, hi);
        if (hi <= r.high && lo >= r.low)
            return;
        const int64_t mid = a + (b - a) / 2;
        scan(a, mid);
        scan(mid + 1, b);
    };
    scan(from + 1, to - 1);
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
