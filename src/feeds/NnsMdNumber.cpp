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

template <typename T>
T toInteger(const char* p, int length)
{
    const char* end = p + length;
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Accumulate as a negative number so the minimum fits.
    constexpr T kMin = std::numeric_limits<T>::min();
    T value = 0;
    bool saturated = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (saturated)
            continue;
        const int digit = *p - '0';
        if (value < (kMin + digit) / 10) {
            saturated = true;
            continue;
        }
        value = T(value * 10 - digit);
    }
    if (saturated)
        return negative ? kMin : std::numeric_limits<T>::max();
    if (negative)
        return value;
    return value == kMin ? std::numeric_limits<T>::max() : T(-value);
}

} // namespace

double toDouble(const char* p, int length)
{
    const char* end = p + length;
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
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
