#include "AddressSplit.h"

#include <cctype>
#include <climits>

QByteArrayList splitString(const QByteArray& text, const QByteArray& delimiter)
{
    QByteArrayList pieces;
    if (text.isEmpty() || delimiter.isEmpty())
        return pieces;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = text.indexOf(delimiter, pos);
        if (at < 0) {
            pieces.append(text.mid(pos));
            break;
        }
        pieces.append(text.mid(pos, at - pos));
        pos = at + delimiter.size();
    }
    return pieces;
}

int atoiLike(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text.at(i))))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-')) {
        negative = text.at(i) == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text.at(i))); ++i) {
        value = value * 10 + (text.at(i) - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void splitIpPort(const QString& text, QString& ip, int& port, bool& ok)
{
    ok = false;
    const QByteArrayList pieces = splitString(text.toUtf8(), QByteArrayLiteral(":"));
    if (pieces.size() < 2)
        return;
    ok = true;
    ip = QString::fromUtf8(pieces.at(0));
    port = atoiLike(pieces.at(1));
}
