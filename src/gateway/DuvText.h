#pragma once
// Texts between QString and the string fields of the gateway's and the
// customer centre's protobuf messages, which hold UTF-8. A protobuf string
// is counted, not NUL-terminated, so it may carry NUL bytes; which reading a
// received text gets depends on what it becomes:
// - fromUtf8: the whole text. Session ids, tokens, login and address texts,
//   error texts: some are sent back to the peer as they came, and a cut
//   would change them.
// - upToNul: up to the first NUL byte. The texts of order, trade, account
//   and position records, pushes and query replies alike, so an order's
//   number, account and symbol compare equal whichever of them brought it.

#include <QString>

#include <climits>
#include <cstddef>
#include <string>

namespace DuvText {

// A text to send, as UTF-8.
inline std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

// A received text, whole.
inline QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A received record text: UTF-8 up to its first NUL byte.
inline QString upToNul(const std::string& text)
{
    const size_t end = text.find('\0');
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(end == std::string::npos ? text.size() : end));
}

// The integer at the front of a text, read the way atoi reads it: leading
// white space, an optional sign, digits up to the first other byte; 0 when
// there is none. Clamped to the int range instead of overflowing.
inline int leadingInt(const char* text, size_t size)
{
    size_t i = 0;
    while (i < size && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;  // clamp; more digits change nothing
    }
    if (negative)
        value = -value;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

inline int leadingInt(const std::string& text)
{
    return leadingInt(text.data(), text.size());
}

} // namespace DuvText
