#include "NnsMdNumber.h"

#include <charconv>
#include <limits>

namespace nnsmd {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool lowerIs(char c, char lower)
{
    return c == lower || c == lower - ('a' - 'A');
}

// Moves p past leading white space and one sign; true for a minus.
bool skipSpaceAndSign(const char*& p, const char* end)
{
    while (p < end && isSpace(*p))
        ++p;
    if (p < end && (*p == '+' || *p == '-'))
        return *p++ == '-';
    return false;
}

template <typename T>
T toInteger(const char* p, int length)
{
    const char* end = p + length;
    const bool negative = skipSpaceAndSign(p, end);
    constexpr T kMin = std::numeric_limits<T>::min();
    constexpr T kMax = std::numeric_limits<T>::max();
    const uint64_t limit = negative ? uint64_t(kMax) + 1 : uint64_t(kMax);
    uint64_t value = 0;
    bool over = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        over = over || __builtin_mul_overflow(value, uint64_t(10), &value)
               || __builtin_add_overflow(value, uint64_t(*p - '0'), &value);
    }
    if (over || value > limit)
        return negative ? kMin : kMax;
    if (!negative)
        return T(value);
    return value == uint64_t(kMax) + 1 ? kMin : T(-T(value));
}

} // namespace

// Plain decimals of at most 15 digits without exponent: the digits as an
// exact integer divided by an exact power of ten is one correctly rounded
// operation, so the result equals the full conversion's. NaN when the text
// is not of that form.
inline double shortDecimal(const char* p, const char* end)
{
    static const double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = -1;  // digits after the point, -1 without a point
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + uint64_t(c - '0');
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else {
            break;
        }
    }
    if (digits == 0 || digits > 15 || (p < end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')))
        return std::numeric_limits<double>::quiet_NaN();
    return fraction > 0 ? double(mantissa) / kPow10[fraction] : double(mantissa);
}

double toDouble(const char* p, int length)
{
    const char* end = p + length;
    const bool negative = skipSpaceAndSign(p, end);
    const double quick = shortDecimal(p, end);
    if (quick == quick)
        return negative ? -quick : quick;
    double value = 0;
    if (end - p >= 2 && p[0] == '0' && lowerIs(p[1], 'x')) {
        // strtod reads hexadecimal too; "0x" without hex digits is the 0 before it.
        const auto r = std::from_chars(p + 2, end, value, std::chars_format::hex);
        if (r.ec == std::errc::invalid_argument)
            value = 0;
        else if (r.ec == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::infinity();
    } else if (p < end && (*p == '+' || *p == '-')) {
        value = 0;  // a second sign: no digits
    } else {
        const auto r = std::from_chars(p, end, value, std::chars_format::general);
        if (r.ec == std::errc::invalid_argument) {
            value = 0;
        } else if (r.ec == std::errc::result_out_of_range) {
            // strtod gives HUGE_VAL on overflow and 0 on underflow.
            bool tiny = false;
            for (const char* e = p; e < r.ptr; ++e)
                if (lowerIs(*e, 'e')) {
                    tiny = e + 1 < r.ptr && e[1] == '-';
                    break;
                }
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        }
    }
    return negative ? -value : value;
}

int32_t toInt32(const char* text, int length)
{
    return toInteger<int32_t>(text, length);
}

int64_t toInt64(const char* text, int length)
{
    return toInteger<int64_t>(text, length);
}

} // namespace nnsmd
