#pragma once
// Text-to-number conversions of the quote feed's decimal values. They follow
// the C locale whatever the process locale is (Qt sets it from the
// environment, and under a decimal-comma locale strtod would stop at the
// "."), with the C library's rules otherwise: leading white space, an
// optional sign, the longest valid prefix, 0 when there are no digits.
// Integers saturate at the range of their width.
#include <cstdint>

namespace nnsmd {

double toDouble(const char* text, int length);
int32_t toInt32(const char* text, int length);
int64_t toInt64(const char* text, int length);

} // namespace nnsmd
