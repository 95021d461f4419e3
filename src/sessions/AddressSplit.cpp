#include "AddressSplit.h"

#include "DuvText.h"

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

void splitIpPort(const QString& text, QString& ip, int& port, bool& ok)
{
    ok = false;
    const QByteArrayList pieces = splitString(text.toUtf8(), QByteArrayLiteral(":"));
    if (pieces.size() < 2)
        return;
    const QByteArray& portText = pieces.at(1);
    const int value = DuvText::leadingInt(portText.constData(), static_cast<size_t>(portText.size()));
    // A port no socket can use is a failed split: callers never see a number
    // that would have to be wrapped into 16 bits.
    if (value < 1 || value > 65535)
        return;
    ok = true;
    ip = QString::fromUtf8(pieces.at(0));
    port = value;
}
