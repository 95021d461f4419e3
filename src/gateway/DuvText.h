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

} // namespace DuvText
