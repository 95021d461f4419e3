#include "ValueFormat.h"

#include "SecurityInfo.h"
#include "SpreadTable.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <limits>

namespace {

constexpr double EPS = 1e-9;

// "-0.00" is no value anyone means: a text that shows zero loses its sign.
QString withoutNegativeZero(QString text)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    for (int i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c != QLatin1Char('0'))
            return text;
    }
    return text.mid(1);
}

// Empty for a value that is no number or infinite: no text shows "inf".
QString fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    return withoutNegativeZero(QString::number(value, 'f', qMax(0, decimals)));
}

// Below 1000 (and every negative value) the plain integer; else the value in
// thousands or millions, whole when it divides evenly.
QString integerKM(qint64 value, int decimals)
{
    if (value < 1000)
        return QString::number(value);
    const qint64 unit = value >= 1000000 ? 1000000 : 1000;
    const QString suffix = value >= 1000000 ? QStringLiteral("M") : QStringLiteral("K");
    if (value % unit == 0)
        return QString::number(value / unit) + suffix;
    return fixed(double(value) / double(unit), decimals) + suffix;
}

// Numerator digits as a count: 0 for NaN or less, at most 18 (a numerator
// of 10^18 still reads back as a 64-bit integer). Never qRound out of range.
int digitCount(double digits)
{
    if (!(digits > 0))
        return 0;
    return digits >= 18 ? 18 : qRound(digits);
}

double powerOfTen(double digits)
{
    return std::pow(10.0, digitCount(digits));
}

// Index of the sub-step that the last numerator digit stands for (quarters:
// 0 2 5 7; eighths: 0 1 2 3 5 6 7 8), -1 when the digit is none of them or
// the divisor is neither 4 nor 8.
int subStepIndex(int subDivisor, int lastDigit)
{
    static const int quarters[10] = {0, -1, 1, -1, -1, 2, -1, 3, -1, -1};
    static const int eighths[10] = {0, 1, 2, 3, -1, 4, 5, 6, 7, -1};
    if (lastDigit < 0 || lastDigit > 9)
        return -1;
    if (subDivisor == 4)
        return quarters[lastDigit];
    if (subDivisor == 8)
        return eighths[lastDigit];
    return -1;
}

// Only small divisors mean anything (4 and 8); anything else, NaN and values
// beyond int included, is 0.
int wholeSubDivisor(double subDivisor)
{
    if (!(std::fabs(subDivisor) < 1e6))
        return 0;
    const int s = qRound(subDivisor);
    return std::fabs(subDivisor - s) < EPS ? s : 0;
}

// A whole part of a fraction price: optional sign, 1 to 15 ASCII digits
// (exact in a double), blanks around. "inf", "nan" and "1e20" are no whole
// part.
bool readWholePart(const QString& text, double* value)
{
    const QString t = text.trimmed();
    const bool sign = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'));
    const QString digits = sign ? t.mid(1) : t;
    if (digits.isEmpty() || digits.size() > 15)
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const double magnitude = digits.toDouble();
    *value = t.startsWith(QLatin1Char('-')) ? -magnitude : magnitude;
    return true;
}

bool allAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The part of one whole unit that a fraction numerator stands for, its last
// digit read as a sub-step where the sub-divisor makes it one
// (see parseFractionPrice).
double fractionOfNumerator(qint64 n, double unit, double subDivisor, double digits)
{
    double steps = double(n);
    const int subStep = subStepIndex(wholeSubDivisor(subDivisor), int(n % 10));
    if (subStep >= 0)
        steps = double(n - n % 10) + subStep * 10.0 / wholeSubDivisor(subDivisor);
    return steps * unit / powerOfTen(digits);
}

} // namespace

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString formatDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

QString formatTime(const QTime& time)
{
    if (!time.isValid())
        return QString();
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

int getValueDecimals(double value)
{
    const double a = std::fabs(value);
    if (!std::isfinite(a))
        return 0;
    const double scaled = (a + EPS) * 1e8;
    qint64 units = 0;
    if (scaled < 9e18) {
        units = qint64(scaled);
    } else {
        // Only the last eight digits count; keep the fraction so the product fits.
        double whole = 0;
        units = qint64(std::modf(a + EPS, &whole) * 1e8);
    }
    if (units == 0)
        return 0;
    int decimals = 8;
    while (decimals > 0 && units % 10 == 0) {
        units /= 10;
        --decimals;
    }
    return decimals;
}

// Decision: "as many decimals as it needs" means getValueDecimals of the value,
// so the text never shows more than 8 decimals or binary noise.
QString formatDouble(double value)
{
    return fixed(value, getValueDecimals(value));
}

QString formatThousands(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'f', qMax(0, decimals));
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const int dot = text.indexOf(QLatin1Char('.'));
    for (int i = (dot < 0 ? text.size() : dot) - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    return negative ? withoutNegativeZero(QLatin1Char('-') + text) : text;
}

QString formatIntKM(int value, int decimals)
{
    return integerKM(value, decimals);
}

QString formatLongKM(qint64 value, int decimals)
{
    return integerKM(value, decimals);
}

QString formatDoubleKM(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    const double a = std::fabs(value);
    double shown = value;
    QString suffix;
    if (a >= 1e6) {
        shown = value / 1e6;
        suffix = QStringLiteral("M");
    } else if (a >= 1000) {
        shown = value / 1000;
        suffix = QStringLiteral("K");
    }
    const bool whole = std::fabs(shown - std::trunc(shown)) < EPS;
    return fixed(shown, whole ? 0 : decimals) + suffix;
}

// Negative values stay unscaled, as in the integer forms.
QString formatDoubleKMB(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    if (value >= 1e9)
        return fixed(value / 1e9, decimals) + QStringLiteral("B");
    if (value >= 1e6)
        return fixed(value / 1e6, decimals) + QStringLiteral("M");
    if (value >= 1000)
        return fixed(value / 1000, decimals) + QStringLiteral("K");
    return fixed(value, decimals);
}

QString formatLongKMB(qint64 value, int decimals)
{
    if (value < 1000)
        return QString::number(value);
    qint64 unit = 1000;
    QString suffix = QStringLiteral("K");
    if (value >= 1000000000) {
        unit = 1000000000;
        suffix = QStringLiteral("B");
    } else if (value >= 1000000) {
        unit = 1000000;
        suffix = QStringLiteral("M");
    }
    // A whole multiple of 100000000 drops its decimals only when the quotient
    // is whole too: 1500000000 is "1.50B", never "1B", which would hide half
    // a billion.
    if (value % 100000000 == 0 && value % unit == 0)
        return QString::number(value / unit) + suffix;
    return fixed(double(value) / double(unit), decimals) + suffix;
}

// 64-bit so that "3B" fits; beyond the 64-bit range the result saturates.
qint64 parseAbbreviatedNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    double multiplier = 1;
    const QChar last = t.back();
    if (last == QLatin1Char('B'))
        multiplier = 1e9;
    else if (last == QLatin1Char('M'))
        multiplier = 1e6;
    else if (last == QLatin1Char('K'))
        multiplier = 1e3;
    if (multiplier != 1)
        t.chop(1);
    bool ok = false;
    const double number = t.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    // Rounded, not cut: "1.15K" is 1150 although 1.15 * 1000 is 1149.99...
    const double value = std::round(number * multiplier);
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// No integer conversion on the way: a price, unit or digit count of any size
// gives a defined text. A price that is no number or infinite gives "".
QString formatFractionPrice(double price, double unit, double digits)
{
    if (!std::isfinite(price))
        return QString();
    if (!std::isfinite(unit) || unit < EPS)
        return formatDouble(price);
    const int width = digitCount(digits);
    const double a = std::fabs(price);
    const double whole = std::floor(a);
    const double numerator = std::floor(powerOfTen(digits) * (a - whole) / unit + EPS);
    const QString text = QString::number(whole, 'f', 0) + QLatin1Char('\'')
                         + QString::number(numerator, 'f', 0).rightJustified(width, QLatin1Char('0'));
    const bool showsZero = whole == 0 && numerator == 0;
    return price < 0 && !showsZero ? QLatin1Char('-') + text : text;
}

// Decision for the sub-divided numerators: the last digit stands for the
// sub-step of the exchanges' convention: quarters 0 2 5 7 -> 0, 1/4, 1/2, 3/4;
// eighths 0 1 2 3 5 6 7 8 -> 0/8 ... 7/8 of one step of the digit before it
// ("162" in quarters is 16.25 steps, "163" in eighths 16.375). A last digit
// outside the convention, and any other divisor, read as plain decimals.
// A text without an apostrophe reads as a plain number; a whole part that is
// no integer text (see readWholePart), or a plain number that is not finite,
// reads as 0.
double parseFractionPrice(const QString& text, double unit, double subDivisor, double digits)
{
    const QStringList parts = text.split(QLatin1Char('\''));
    if (parts.size() != 2) {
        const double plain = text.trimmed().toDouble();
        return std::isfinite(plain) ? plain : 0;
    }
    double whole = 0;
    if (!readWholePart(parts.at(0), &whole))
        return 0;
    const double fraction = fractionOfNumerator(parts.at(1).trimmed().toLongLong(), unit, subDivisor, digits);
    const double price = parts.at(0).trimmed().startsWith(QLatin1Char('-')) ? whole - fraction : whole + fraction;
    return std::isfinite(price) ? price : 0;
}

// The whole part must be an integer text too: "x'16" would otherwise pass and
// be taken as a price of 0'16, and "inf'000" as an infinite price.
bool isValidFractionPrice(const QString& text, double unit, double subDivisor, double digits)
{
    const QStringList parts = text.split(QLatin1Char('\''));
    if (parts.size() != 2 || !std::isfinite(unit))
        return false;
    double whole = 0;
    const QString& numeratorText = parts.at(1);
    if (!readWholePart(parts.at(0), &whole) || numeratorText.size() != digitCount(digits)
        || !allAsciiDigits(numeratorText))
        return false;
    const qint64 n = numeratorText.toLongLong();
    // The numerator is the part below one whole unit: "110'320" in 32nds
    // would be 111, which is written "111'000".
    if (!(fractionOfNumerator(n, unit, subDivisor, digits) < 1 - EPS))
        return false;
    if (subDivisor > EPS)
        return subStepIndex(wholeSubDivisor(subDivisor), int(n % 10)) >= 0;
    return true;
}

QString formatPriceBySecurity(const market_quote::SecurityInfo& security, const CSpreadTable& table,
                              double price, int extraDecimals)
{
    if (security.is_converted_score)
        return formatFractionPrice(price, security.price_multiplier, security.price_decimal);
    return table.formatPrice(price, extraDecimals);
}

QString normalizeSymbolText(const QString& text)
{
    if (text.size() >= 1 && text.size() <= 4 && allAsciiDigits(text))
        return text.rightJustified(5, QLatin1Char('0'));
    return text;
}

QString colorToHexArgb(const QColor& color)
{
    return QString::asprintf("#ff%02x%02x%02x", color.red(), color.green(), color.blue());
}
