#pragma once
// Splitting of the address texts that fill a LoadBalanceInfo: "host:port"
// from the load balancer, the customer centre's login reply and a
// quote-source change, and the CR LF separated lines of the load balancer's
// reply.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// Byte-wise split, left to right. An empty text or an empty delimiter gives
// no pieces; a delimiter at the very end gives no empty last piece ("a\r\n"
// is one piece), one at the start gives an empty first piece.
QByteArrayList splitString(const QByteArray& text, const QByteArray& delimiter);

// Splits "address:port". ok is cleared first; with at least two pieces whose
// second, read the way atoi reads it (leading blanks, optional sign, digits
// up to the first non-digit; 0 when there is none), is a port from 1 to
// 65535, it is set, ip takes the first piece and port that number. Otherwise
// (fewer pieces, or no usable port) ip and port are left as they were.
void splitIpPort(const QString& text, QString& ip, int& port, bool& ok);
