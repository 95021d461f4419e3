#pragma once
// Number, date and price texts. Free functions without side effects.
#include <QString>
#include <QtGlobal>

class QColor;
class QDate;
class QDateTime;
class QTime;
class CSpreadTable;
namespace market_quote {
struct SecurityInfo;
}

// "yyyy-MM-dd"; empty for a null or invalid date.
QString formatDate(const QDate& date);
// "yyyy-MM-dd hh:mm:ss" of the value's own date and time (no zone change);
// empty for an invalid value.
QString formatDateTime(const QDateTime& dateTime);
// "hh:mm:ss"; empty for an invalid time.
QString formatTime(const QTime& time);

// Decimals (0..8) needed to write |value| at a resolution of 1e-8.
int getValueDecimals(double value);
// The value with as many decimals as it needs (getValueDecimals of it).
QString formatDouble(double value);
// Fixed point with "," between thousands; no "-" on a value that rounds to 0.
QString formatThousands(double value, int decimals);

// Short forms of quantities: "1.50K", "2M", "3.25B".
QString formatIntKM(int value, int decimals);
QString formatLongKM(qint64 value, int decimals);
QString formatDoubleKM(double value, int decimals);
QString formatDoubleKMB(double value, int decimals);
QString formatLongKMB(qint64 value, int decimals);
// Reads a short form back ("1.50K" -> 1500, "3B" -> 3000000000); 0 for an
// empty text or one that is no number.
qint64 parseAbbreviatedNumber(const QString& text);

// Fraction prices: whole part, apostrophe, numerator of `digits` digits in
// steps of `unit` / 10^digits ("120'160" with unit 3.125 and 3 digits is
// 120 + 16/32). A sub-divisor of 4 or 8 makes the last numerator digit a
// quarter or eighth step by the exchanges' digit convention.
QString formatFractionPrice(double price, double unit, double digits);
double parseFractionPrice(const QString& text, double unit, double subDivisor, double digits);
bool isValidFractionPrice(const QString& text, double unit, double subDivisor, double digits);

// A price in the security's own form: a fraction for a fraction-priced
// security, else the spread table's decimals plus extraDecimals.
QString formatPriceBySecurity(const market_quote::SecurityInfo& security, const CSpreadTable& table,
                              double price, int extraDecimals);

// "700" -> "00700": one to four digits are padded to a Hong Kong stock code.
QString normalizeSymbolText(const QString& text);
// "#ffrrggbb", alpha always ff.
QString colorToHexArgb(const QColor& color);
