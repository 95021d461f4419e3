#include "SpreadTable.h"

#include "ValueFormat.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double EPS = 1e-9;
// Grid arithmetic runs in whole units of 1e-8, the finest tick a ladder has.
constexpr double UNITS_PER_PRICE = 1e8;
// Largest magnitude (price or tick) taken into units: 4e18 units, so a sum or
// difference of two such values still fits 64 bits. Beyond it a price is not
// put through an integer at all.
constexpr double MAX_UNIT_PRICE = 4e10;

bool fitsUnits(double price)
{
    return std::isfinite(price) && std::fabs(price) <= MAX_UNIT_PRICE;
}

// Callers check fitsUnits first.
qint64 toUnits(double price)
{
    return qint64(std::llround(price * UNITS_PER_PRICE));
}

double fromUnits(qint64 units)
{
    return double(units) / UNITS_PER_PRICE;
}

// Repeated additions of ticks such as 0.001 drift off the grid in binary; a
// moved price is put back onto the 1e-8 grid after every tick.
double onUnitGrid(double price)
{
    if (!fitsUnits(price))
        return price; // no 1e-8 resolution left up there anyway
    return std::round(price * UNITS_PER_PRICE) / UNITS_PER_PRICE;
}

// Prices up to this are moved many ticks at once in integers: there a
// double resolves far below EPS and a unit.
constexpr double kJumpPrice = 1e6;

// The value in units when it lies exactly on the 1e-8 grid within
// kJumpPrice.
bool exactUnits(double value, qint64& units)
{
    if (!(std::fabs(value) <= kJumpPrice))
        return false;
    units = toUnits(value);
    return fromUnits(units) == value;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool CSpreadTable::parse(const QString& text, double minimumPrice, int decimals)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (text.isEmpty() || parts.size() < 2 || parts.size() % 2 != 0)
        return false;
    // Refused as a whole, the table left as it was: a minimum that is no
    // number or lies above the maximum, or a text with "nan" or "inf" in it
    // (a NaN step would make every price valid and every move NaN).
    if (!std::isfinite(minimumPrice) || minimumPrice > m_maxPrice)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        if (ok && !std::isfinite(value))
            return false;
    }
    m_minPrice = minimumPrice;
    // A parse replaces the ladder; a bad pair ends it with the steps read so
    // far, which the store keeps like any other table.
    m_steps.clear();
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        bool upperOk = false;
        bool tickOk = false;
        const double upper = parts.at(i).trimmed().toDouble(&upperOk);
        const double tick = parts.at(i + 1).trimmed().toDouble(&tickOk);
        if (!upperOk || !tickOk || upper < EPS || tick < EPS) {
            deriveUnits();
            return false;
        }
        m_steps.append(Step{upper, tick, decimals == -1 ? getValueDecimals(tick) : decimals});
    }
    deriveUnits();
    return true;
}

void CSpreadTable::deriveUnits()
{
    m_rising = true;
    for (qsizetype i = 1; i < m_steps.size() && m_rising; ++i)
        m_rising = m_steps.at(i - 1).upper < m_steps.at(i).upper;
    // Written only where they differ: a new minimum on a copy that shares
    // its ladder leaves the ladder shared.
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const Step& s = m_steps.at(i);
        qint64 upper = 0;
        qint64 tick = 0;
        if (!exactUnits(s.upper, upper))
            upper = 0;
        if (!exactUnits(s.tick, tick))
            tick = 0;
        if (s.upperUnits != upper || s.tickUnits != tick) {
            Step& own = m_steps[i];
            own.upperUnits = upper;
            own.tickUnits = tick;
        }
    }
    // A limit off the grid is met by no grid price; a limit beyond
    // kJumpPrice stands in as kJumpPrice and a unit: no integer move lands
    // past kJumpPrice anyway. Both limits are finite (parse and setMinPrice
    // refuse others).
    const auto limitUnits = [](double limit, bool lower) {
        if (limit > kJumpPrice)
            return qint64(std::llround(kJumpPrice * UNITS_PER_PRICE)) + 1;
        if (limit < -kJumpPrice)
            return -qint64(std::llround(kJumpPrice * UNITS_PER_PRICE)) - 1;
        const double units = limit * UNITS_PER_PRICE;
        return qint64(lower ? std::ceil(units) : std::floor(units));
    };
    m_minUnits = limitUnits(m_minPrice, true);
    m_maxUnits = limitUnits(m_maxPrice, false);
}

// The step that holds a price: the first whose upper bound is not below the
// price (2e-9 slack), else the last. formatPrice, getDecimals, isValidPrice
// and adjustToValidPrice all use this one rule, so a price on a boundary
// belongs to the lower step everywhere.
const CSpreadTable::Step* CSpreadTable::stepHolding(double price) const
{
    if (m_steps.isEmpty())
        return nullptr;
    for (const Step& s : m_steps) {
        if (s.upper >= price - 2e-9)
            return &s;
    }
    return &m_steps.constLast();
}

QString CSpreadTable::formatPrice(double price, int extraDecimals) const
{
    if (!std::isfinite(price))
        return QString();
    const Step* s = stepHolding(price);
    if (!s)
        return QString::number(price, 'f', 3);
    // 64-bit sum: the decimals given to parse and the extra ones are any ints.
    const qint64 shown = qint64(s->decimals) + extraDecimals;
    return QString::number(price, 'f', int(std::clamp<qint64>(shown, 0, 8)));
}

int CSpreadTable::getDecimals(double price) const
{
    const Step* s = stepHolding(price);
    return s ? s->decimals : 0;
}

double CSpreadTable::getTickSizeAbove(double price) const
{
    if (m_steps.isEmpty())
        return 0;
    for (const Step& s : m_steps) {
        if (s.upper >= price + EPS)
            return s.tick;
    }
    return m_steps.constLast().tick;
}

double CSpreadTable::getTickSizeBelow(double price) const
{
    if (m_steps.isEmpty())
        return 0;
    for (const Step& s : m_steps) {
        if (s.upper >= price - EPS)
            return s.tick;
    }
    return m_steps.constLast().tick;
}

// Decisions for the moves:
// - a negative n moves the other way (priceUpTicks(p, -2) == priceDownTicks(p, 2));
//   more than 110 ticks either way gives 0;
// - moving stops at the table's range: a tick that would carry the price
//   below the minimum (down) or above the maximum (up) is not taken, so the
//   loss price 100 ticks under a cheap stock stays a positive price on the
//   ladder instead of going negative;
// - a table without steps leaves the price where it is.
double CSpreadTable::moveTicks(double price, int n) const
{
    if (n == 0 || !std::isfinite(price))
        return price;
    if (n > MAX_TICKS || n < -MAX_TICKS)
        return 0;
    if (m_steps.isEmpty())
        return price;
    const bool up = n > 0;
    const int count = up ? n : -n;
    const int steps = int(m_steps.size());
    double p = price;
    if (!m_rising) {
        for (int i = 0; i < count; ++i) {
            const double next = onUnitGrid(up ? p + getTickSizeAbove(p) : p - getTickSizeBelow(p));
            if (up ? next > m_maxPrice : next < m_minPrice)
                break;
            p = next;
        }
        return p;
    }
    // On rising bounds the step whose tick applies (the first bound above the
    // price, below it when moving down) only moves one way as the price walks:
    // it is followed from tick to tick, not searched again for each one. The
    // ticks taken are those of getTickSizeAbove/Below, price for price.
    //
    // Inside a step, a price on the 1e-8 grid walks by a whole number of units
    // per tick: the ticks that provably neither reach the step's bound nor
    // pass the price range (a unit of margin on each) are taken at once in
    // integers, and those near a bound one at a time as before, so the
    // result is the walk's to the unit. Only prices up to kJumpPrice are taken
    // this way (the step and range units of deriveUnits).
    const Step* const ladder = m_steps.constData();
    int j = 0;
    while (j < steps && !(ladder[j].upper >= (up ? p + EPS : p - EPS)))
        ++j;
    for (int i = 0; i < count; ++i) {
        if (up) {
            while (j < steps && !(ladder[j].upper >= p + EPS))
                ++j;
        } else {
            while (j > 0 && ladder[j - 1].upper >= p - EPS)
                --j;
        }
        const Step& step = ladder[j < steps ? j : steps - 1];
        const qint64 t = step.tickUnits;
        qint64 u = 0;
        if (count - i >= 2 && t > 0 && exactUnits(p, u)) {
            // Ticks k such that every start stays a unit inside the step and
            // every landing a unit inside the range.
            qint64 k = count - i;
            if (up) {
                if (j < steps) {
                    const qint64 bound = ladder[j].upperUnits;
                    k = bound == 0 ? 0 : qMin<qint64>(k, (bound - 1 - u) / t + 1);
                }
                k = qMin<qint64>(k, (m_maxUnits - 1 - u) / t);
            } else {
                if (j > 0) {
                    const qint64 bound = ladder[j - 1].upperUnits;
                    k = bound == 0 ? 0 : qMin<qint64>(k, (u - bound - 1) / t + 1);
                }
                k = qMin<qint64>(k, (u - m_minUnits - 1) / t);
            }
            if (k >= 2) {
                p = fromUnits(up ? u + k * t : u - k * t);
                i += int(k) - 1;
                continue;
            }
        }
        const double next = onUnitGrid(up ? p + step.tick : p - step.tick);
        if (up ? next > m_maxPrice : next < m_minPrice)
            break;
        p = next;
    }
    return p;
}

double CSpreadTable::priceUpTicks(double price, int n) const
{
    return moveTicks(price, n);
}

double CSpreadTable::priceDownTicks(double price, int n) const
{
    // -n cannot overflow for the counts that move at all; INT_MIN gives 0.
    return n < -MAX_TICKS ? 0 : moveTicks(price, -n);
}

bool CSpreadTable::isValidPrice(double price) const
{
    if (!std::isfinite(price) || std::fabs(price) <= EPS || price < m_minPrice || price > m_maxPrice)
        return false;
    const Step* s = stepHolding(price);
    // Without a ladder there is no grid to be off.
    if (!s)
        return true;
    if (!fitsUnits(price) || !fitsUnits(s->tick)) {
        // Out of the unit range: the remainder in floating point (exact).
        const double rest = std::fabs(std::fmod(price, s->tick));
        return rest <= s->tick * EPS || s->tick - rest <= s->tick * EPS;
    }
    const qint64 tick = toUnits(s->tick);
    return tick <= 0 || toUnits(price) % tick == 0;
}

// A valid price comes back unchanged whatever n is. Any other price is
// snapped to the nearest grid price (a tie goes up) inside the range; a snap
// onto 0 moves one tick away from it, since 0 is never a valid price. Then
// n - 1 further ticks are moved as priceUpTicks does (n = 1 plain snapping,
// n = 0 one tick below the snapped price). A table without steps leaves the
// price as it is, and so does a price that is no number or infinite. A price
// or tick too large for the unit grid (beyond 4e10) is only clamped into the
// range, never snapped through an integer.
double CSpreadTable::adjustToValidPrice(double price, int n) const
{
    if (m_steps.isEmpty() || !std::isfinite(price) || isValidPrice(price))
        return price;
    if (n < -MAX_TICKS)
        return 0;
    const double inRange = qBound(m_minPrice, price, m_maxPrice);
    const double tickSize = stepHolding(inRange)->tick;
    const bool onGrid = fitsUnits(inRange) && fitsUnits(tickSize);
    const qint64 tick = onGrid ? toUnits(tickSize) : 0;
    double snapped = inRange;
    if (tick > 0) {
        const qint64 p = toUnits(inRange);
        const qint64 lower = floorDiv(p, tick) * tick;
        // Both sides below 8e18: no 64-bit overflow (see MAX_UNIT_PRICE).
        qint64 s = p - lower < tick - (p - lower) ? lower : lower + tick;
        if (fromUnits(s) < m_minPrice)
            s += tick;
        if (fromUnits(s) > m_maxPrice)
            s -= tick;
        if (s == 0)
            s = price < 0 ? -tick : tick;
        snapped = fromUnits(s);
    }
    return n == 1 ? snapped : moveTicks(snapped, n - 1);
}

// In units of 1e-8 as the rest of the grid, unless a value is beyond them
// (a minimum far below zero, say): then in floating point, the grid taken
// with a 1e-9 slack against binary fractions.
bool CSpreadTable::stepTypedPrice(double price, double reference, bool up, double maximum, double& out) const
{
    if (!std::isfinite(price) || !std::isfinite(reference) || !std::isfinite(maximum))
        return false;
    const double tick = up ? getTickSizeAbove(price + reference) : getTickSizeBelow(price + reference);
    if (!(tick >= EPS))
        return false;
    const bool inUnits = fitsUnits(tick) && fitsUnits(maximum) && fitsUnits(m_minPrice);
    if (price > maximum) {
        // Compared before any conversion: a huge text cannot overflow the units.
        const double below = inUnits ? fromUnits(toUnits(maximum) - toUnits(tick)) : maximum - tick;
        if (up || below > m_minPrice) {
            out = up ? maximum : below;
            return true;
        }
        return false;
    }
    double next = 0;
    if (inUnits && fitsUnits(price)) {
        const qint64 t = toUnits(tick);
        const qint64 p = toUnits(price);
        const qint64 base = t > 0 ? p - p % t : p; // toward zero
        const qint64 minimum = toUnits(m_minPrice);
        if (!up && minimum > base) {
            out = m_minPrice;
            return true;
        }
        next = fromUnits(up ? std::max(minimum, base) + t : std::min(toUnits(maximum), base) - t);
    } else {
        const double steps = price / tick;
        const double base = tick * std::trunc(price < 0 ? steps - 1e-9 : steps + 1e-9);
        if (!up && m_minPrice > base) {
            out = m_minPrice;
            return true;
        }
        next = up ? std::max(m_minPrice, base) + tick : std::min(maximum, base) - tick;
    }
    if (up ? !(next < maximum) : !(next > m_minPrice))
        return false;
    out = next;
    return true;
}
