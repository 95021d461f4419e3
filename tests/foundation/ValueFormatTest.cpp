/*
 * Fixes the exact texts given for dates, plain and shortened numbers, fraction prices, symbols and
 * colours, and checks that number texts read back to the right values. Most tests are tables of
 * cases run by one loop, so a new rule usually needs only a new row. Formatters and readers are
 * also tested against each other: shortened numbers go through parseAbbreviatedNumber, and
 * fraction prices through isValidFractionPrice and parseFractionPrice. Those three fraction
 * functions agree only when they get the same unit and digits, and the sub-divisor then decides
 * how the last digit is read.
 */
#include "SecurityInfo.h"
#include "SpreadTable.h"
#include "ValueFormat.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ValueFormatDates, FixedLayoutsAndEmptyForInvalid)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    // The year is padded to four digits, so the texts keep one width.
    EXPECT_EQ(formatDate(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    EXPECT_EQ(formatDate(QDate()), QString());
    // Qt makes an invalid date from February 30 and does not move it into March, so the result is
    // empty.
    EXPECT_EQ(formatDate(QDate(2024, 2, 30)), QString());

    // The value's own date and time, whatever zone it is in.
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc())),
              QStringLiteral("2024-01-02 03:04:05"));
    // Milliseconds are cut, not rounded: rounding up 999 would show the first second of the next
    // year. The offset of minus five hours does not shift the text either.
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), QTimeZone(-5 * 3600))),
              QStringLiteral("2024-12-31 23:59:59"));
    EXPECT_EQ(formatDateTime(QDateTime()), QString());

    EXPECT_EQ(formatTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(formatTime(QTime()), QString());
    // Hour 25 makes an invalid QTime, which is treated like a time that was never set.
    EXPECT_EQ(formatTime(QTime(25, 0)), QString());
}

TEST(ValueFormatNumbers, DecimalsAsNeeded)
{
    // The count is the smallest number of decimals that shows the value, limited to 8. So 0.1 +
    // 0.2, which is slightly more than 0.3 as a double, needs one, and 0.123456789 is rounded to
    // 0.12345679. A value that rounds to zero at that precision, such as 1e-10, needs none.
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {100, 0, "100"},
        {1.5, 1, "1.5"},
        {0.1 + 0.2, 1, "0.3"},
        {0.125, 3, "0.125"},
        {-0.25, 2, "-0.25"},
        {1.23456789, 8, "1.23456789"},
        {0.123456789, 8, "0.12345679"},
        {1e-10, 0, "0"},
        {-1e-10, 0, "0"}, // no "-0"
        {123456789012.5, 1, "123456789012.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getValueDecimals(c.value), c.decimals) << c.value;
        EXPECT_EQ(formatDouble(c.value), QString::fromLatin1(c.text)) << c.value;
    }
    // The count stays usable as a precision even for a value that is not a number.
    EXPECT_EQ(getValueDecimals(std::nan("")), 0);
}

TEST(ValueFormatNumbers, Thousands)
{
    // Here the number of decimals is fixed, so 123 with three gives "123.000". The sign is decided
    // after rounding: -0.004 with two decimals becomes "0.00" without a minus.
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234567.891, 2, "1,234,567.89"}, {-1234.5, 1, "-1,234.5"}, {999, 0, "999"},
        {1000, 0, "1,000"},               {-100000, 0, "-100,000"}, {123, 3, "123.000"},
        {-0.004, 2, "0.00"},              {-0.005, 1, "0.0"},       {0, 2, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatThousands(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST(ValueFormatNumbers, ShortFormsAtTheirThresholds)
{
    // The forms differ in small ways. IntKM, DoubleKMB and LongKMB leave negatives plain, while
    // DoubleKM shortens them by magnitude. IntKM drops the decimals of whole results ("1K"),
    // DoubleKMB keeps them ("1.00K"). LongKMB keeps them for 1000000 but not for 100000000
    // ("100M"). The suffix is chosen before rounding, so 999999 is "1000.00K" and not "1M".
    struct Case
    {
        const char* form;
        // One double column serves the int and 64-bit forms as well. The integers in the table are
        // far below 2^53, so the casts in the loop lose nothing.
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {"IntKM", 999, 2, "999"},
        {"IntKM", -5000, 2, "-5000"}, // negatives always plain
        {"IntKM", 1000, 2, "1K"},
        {"IntKM", 1500, 2, "1.50K"},
        {"IntKM", 999999, 2, "1000.00K"},
        {"IntKM", 1000000, 2, "1M"},
        {"IntKM", 2500000, 1, "2.5M"},
        {"LongKM", 5000000000.0, 2, "5000M"},
        {"LongKM", 1234567890123.0, 2, "1234567.89M"},
        {"DoubleKM", 999.5, 2, "999.50"},
        {"DoubleKM", 12, 2, "12"},
        {"DoubleKM", 1000, 2, "1K"},
        {"DoubleKM", 1500.5, 2, "1.50K"},
        {"DoubleKM", -1500, 1, "-1.5K"},
        {"DoubleKM", -2500000, 2, "-2.50M"},
        {"DoubleKM", -0.001, 2, "0.00"},
        {"DoubleKMB", 999, 2, "999.00"},
        {"DoubleKMB", 1000, 2, "1.00K"},
        {"DoubleKMB", 1234567, 2, "1.23M"},
        {"DoubleKMB", 1.5e9, 2, "1.50B"},
        {"DoubleKMB", -5e6, 2, "-5000000.00"},
        {"DoubleKMB", -0.001, 2, "0.00"},
        {"LongKMB", 999, 2, "999"},
        {"LongKMB", -1500, 2, "-1500"},
        {"LongKMB", 1000, 2, "1.00K"},
        {"LongKMB", 1500, 2, "1.50K"},
        {"LongKMB", 1000000, 2, "1.00M"},
        {"LongKMB", 100000000, 2, "100M"},
        {"LongKMB", 300000000, 2, "300M"},
        {"LongKMB", 1200000000, 2, "1.20B"},
        {"LongKMB", 1500000000, 2, "1.50B"}, // not "1B"
        {"LongKMB", 2000000000, 2, "2B"},
        {"LongKMB", 1999999999, 2, "2.00B"},
    };
    for (const Case& c : cases) {
        // A form name that matches none of the tests below ends in the last branch and is checked
        // as LongKMB, so a new form needs its own branch.
        const QString form = QString::fromLatin1(c.form);
        QString text;
        if (form == QLatin1String("IntKM"))
            text = formatIntKM(int(c.value), c.decimals);
        else if (form == QLatin1String("LongKM"))
            text = formatLongKM(qint64(c.value), c.decimals);
        else if (form == QLatin1String("DoubleKM"))
            text = formatDoubleKM(c.value, c.decimals);
        else if (form == QLatin1String("DoubleKMB"))
            text = formatDoubleKMB(c.value, c.decimals);
        else
            text = formatLongKMB(qint64(c.value), c.decimals);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.form << " " << c.value;
    }
}

TEST(ValueFormatNumbers, AbbreviatedNumbersReadBackIn64Bits)
{
    // Text without a readable number gives 0, also a suffix alone. 1.15 has no exact double, yet
    // "1.15K" must give exactly 1150. "3B" is beyond 32 bits, and a value beyond 64 bits stops at
    // the largest qint64 instead of overflowing.
    struct Case
    {
        const char* text;
        qint64 value;
    } cases[] = {
        {"", 0},           {"--", 0},        {"abc", 0},          {"K", 0},
        {"123", 123},      {"1.50K", 1500},  {"1.15K", 1150},     {" 2.5M ", 2500000},
        {"2M", 2000000},   {"-2K", -2000},   {"3B", 3000000000LL}, {"1.20B", 1200000000LL},
        {"1e30B", std::numeric_limits<qint64>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAbbreviatedNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Each of these survives two decimals: 12340 becomes "12.34K" and reads back whole. A number
    // like 12345 would not, because its last digit is lost in the text.
    for (int v : {999, 1000, 1500, 12340, 2500000})
        EXPECT_EQ(parseAbbreviatedNumber(formatIntKM(v, 2)), v) << v;
}

// Unit 3.125 with 3 digits: steps of 1/32, the numerator in 32nds times 10.
constexpr double kUnit = 3.125;
// The first two digits of the numerator count 32nds and the third holds the tenths of one. For
// 120.5 the fraction is 0.5 * 100 / 3.125 = 16, written as 160.
constexpr double kDigits = 3;

TEST(ValueFormatFractions, FormatsWholePartAndPaddedNumerator)
{
    // The third digit is cut, not rounded: 0.5078125 is 16.25 of 32, or 162.5, and shows as 162.
    // The minus is kept when the whole part is 0, as in "-0'162", but dropped when the entire
    // price rounds to zero. With two digits only the 32nds remain, so 0.03125 gives "0'01".
    struct Case
    {
        double price;
        double unit;
        double digits;
        const char* text;
    } cases[] = {
        {120.5, kUnit, kDigits, "120'160"},
        {120.5078125, kUnit, kDigits, "120'162"},
        {-120.5, kUnit, kDigits, "-120'160"},
        {-0.5078125, kUnit, kDigits, "-0'162"},
        {0.03125, kUnit, 2, "0'01"},
        {-1e-12, kUnit, kDigits, "0'000"},
        {1.5, 0, 2, "1.5"}, // no unit: the plain number
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFractionPrice(c.price, c.unit, c.digits), QString::fromLatin1(c.text)) << c.price;
}

TEST(ValueFormatFractions, RoundTripOnEveryGridPriceOfEachSubDivisor)
{
    // 0: whole 32nds; 2, 4, 8: halves, quarters and eighths of a 32nd.
    for (int sub : {0, 2, 4, 8}) {
        // Without a sub-divisor there is one step per 32nd; using 0 itself would divide by zero
        // below and skip the inner loop.
        const int parts = sub == 0 ? 1 : sub;
        for (int whole : {0, 120, -120}) {
            for (int k = 0; k < 32; ++k) {
                for (int j = 0; j < parts; ++j) {
                    // The fraction is added to the magnitude and the sign set afterwards, because
                    // "-120'162" lies further from zero than -120. For k = 16, j = 1 and parts = 4
                    // this is 120 + 16.25 / 32 = 120.5078125, which a double holds exactly.
                    const double magnitude = std::abs(whole) + (k + double(j) / parts) / 32.0;
                    const double price = whole < 0 ? -magnitude : magnitude;
                    const QString text = formatFractionPrice(price, kUnit, kDigits);
                    // The text lost the cut digits, and the sub-divisor brings them back: with 4,
                    // a final 2 is read as a quarter, so 162 means 16.25 and not 16.2.
                    EXPECT_DOUBLE_EQ(parseFractionPrice(text, kUnit, sub, kDigits), price)
                        << "sub " << sub << " " << text.toStdString();
                    // Halves are outside the sub-divisor conventions.
                    EXPECT_EQ(isValidFractionPrice(text, kUnit, sub, kDigits), sub != 2)
                        << "sub " << sub << " " << text.toStdString();
                }
            }
        }
    }
}

TEST(ValueFormatFractions, ValidityAndParsingOfTypedTexts)
{
    // A valid text has one apostrophe, a whole number before it and exactly three plain digits
    // after it. The last digit must be one the sub-divisor can produce: 0, 2, 5 or 7 for quarters,
    // and for eighths any digit but 4 and 9. Sub-divisors 2 and 3 are refused whatever the digit.
    // The numerator must stay below 320, since 320 * 3.125 / 1000 is already 1.
    struct Case
    {
        const char* text;
        double sub;
        bool valid;
    } cases[] = {
        {"120'160", 0, true},   {"120'16", 0, false},   {"120'1600", 0, false}, {"120'16a", 0, false},
        {"120'+16", 0, false},  {"120160", 0, false},   {"1'2'3", 0, false},    {"x'160", 0, false},
        {"'160", 0, false},     {"120'320", 0, false},  {"120'321", 0, false},  {"-120'162", 4, true},
        {"120'162", 4, true},   {"120'163", 4, false},  {"120'167", 4, true},   {"120'164", 4, false},
        {"120'163", 8, true},   {"120'164", 8, false},  {"120'168", 8, true},   {"120'169", 8, false},
        {"120'165", 2, false},  {"120'160", 3, false},
        // The numerator stays below one whole unit: "110'320" would be 111.
        {"110'320", 0, false},  {"110'319", 0, true},   {"110'317", 4, true},   {"110'320", 4, false},
        {"110'318", 8, true},   {"110'320", 8, false},  {"110'999", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidFractionPrice(QString::fromLatin1(c.text), kUnit, c.sub, kDigits), c.valid)
            << c.text << " sub " << c.sub;

    // Text without an apostrophe is read as an ordinary decimal number, and unreadable text gives
    // 0, which a caller can't tell from a price of zero.
    EXPECT_DOUBLE_EQ(parseFractionPrice(QStringLiteral("120.5"), kUnit, 4, kDigits), 120.5);
    EXPECT_DOUBLE_EQ(parseFractionPrice(QStringLiteral("abc"), kUnit, 4, kDigits), 0);
    // Without a sub-divisor the digits are plain decimals: 162 * 3.125 / 1000 = 0.50625. With 8,
    // in the next line, the final 8 stands for seven eighths, hence 16.875.
    EXPECT_DOUBLE_EQ(parseFractionPrice(QStringLiteral("120'162"), kUnit, 0, kDigits), 120.50625);
    EXPECT_DOUBLE_EQ(parseFractionPrice(QStringLiteral("120'168"), kUnit, 8, kDigits), 120 + 16.875 / 32);
    // The sign has to be taken from the text, because the whole part "-0" is zero as a number and
    // would lose it.
    EXPECT_DOUBLE_EQ(parseFractionPrice(QStringLiteral("-0'162"), kUnit, 4, kDigits), -(16.25 / 32));
}

TEST(ValueFormatFractions, NonFiniteAndHugeInputsGiveDefinedResults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // The digit count is limited to 0 to 18, so 1e20 gives 18 digits, and a negative or NaN count
    // gives a lone 0. The digit count is only a minimum width: with a unit of 1/1024 the numerator
    // 512000 is written in full, although three digits were asked for.
    const struct
    {
        double price;
        double unit;
        double digits;
        const char* text;
    } formats[] = {
        {nan, kUnit, kDigits, ""},
        {inf, kUnit, kDigits, ""},
        {-inf, kUnit, kDigits, ""},
        {1e20, kUnit, kDigits, "100000000000000000000'000"},      // beyond the 64-bit range
        {-1e20, kUnit, kDigits, "-100000000000000000000'000"},
        {120.5, kUnit, 1e20, "120'160000000000000000"},          // at most 18 digits
        {120.5, kUnit, -1e20, "120'0"},
        {120.5, kUnit, nan, "120'0"},
        {120.5, nan, kDigits, "120.5"},                            // no unit: the plain number
        {120.5, inf, kDigits, "120.5"},
        {0.5, 1.0 / 1024, kDigits, "0'512000"},                  // a numerator wider than its digits
    };
    for (const auto& c : formats)
        EXPECT_EQ(formatFractionPrice(c.price, c.unit, c.digits).toStdString(), c.text) << c.price << " " << c.digits;

    // Validity and parsing are judged separately: a divisor of 1e300 makes the text invalid, yet
    // it still parses as 120.5. A negative divisor counts as none. The whole part may have blanks
    // and a plus sign but at most 15 digits, which a double still holds exactly.
    const struct
    {
        const char* text;
        double unit;
        double sub;
        double digits;
        bool valid;
        double parsed;
    } typed[] = {
        {"inf'000", kUnit, 0, kDigits, false, 0},
        {"nan'000", kUnit, 0, kDigits, false, 0},
        {"-inf'000", kUnit, 0, kDigits, false, 0},
        {"1e20'000", kUnit, 0, kDigits, false, 0},
        {"100000000000000000000'000", kUnit, 0, kDigits, false, 0}, // more than 15 digits
        {"120.5'000", kUnit, 0, kDigits, false, 0},
        {"999999999999999'000", kUnit, 0, kDigits, true, 999999999999999},
        {" +120 '160", kUnit, 0, kDigits, true, 120.5},
        {"120'160", nan, 0, kDigits, false, 0},
        {"120'160", kUnit, 1e300, kDigits, false, 120.5}, // a divisor beyond int: plain decimals
        {"120'162", kUnit, -1e300, kDigits, true, 120.50625},
        {"120'162", kUnit, 4, 1e20, false, 120 + 162 * kUnit / 1e18},
        {"inf", kUnit, 0, kDigits, false, 0},
        {"nan", kUnit, 0, kDigits, false, 0},
        {"-1e400", kUnit, 0, kDigits, false, 0},
    };
    for (const auto& c : typed) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(isValidFractionPrice(text, c.unit, c.sub, c.digits), c.valid) << c.text;
        const double parsed = parseFractionPrice(text, c.unit, c.sub, c.digits);
        // Compares exactly, without the tolerance of EXPECT_DOUBLE_EQ, so an expected value
        // written as an expression must round just as the parser does.
        EXPECT_TRUE(std::isnan(c.parsed) ? std::isnan(parsed) : parsed == c.parsed) << c.text << " " << parsed;
    }

    // Other number texts: nothing shows "inf" or "nan".
    for (double value : {nan, inf, -inf}) {
        EXPECT_EQ(formatDouble(value), QString()) << value;
        EXPECT_EQ(formatThousands(value, 2), QString()) << value;
        EXPECT_EQ(formatDoubleKM(value, 2), QString()) << value;
        EXPECT_EQ(formatDoubleKMB(value, 2), QString()) << value;
    }
}

TEST(ValueFormatPrices, BySecurityFractionOrLadder)
{
    CSpreadTable table;
    // Stops the test when the ladder can't be parsed, because the price texts below depend on its
    // steps.
    ASSERT_TRUE(table.parse(QStringLiteral("10,0.01,100,0.05"), 1e-9, -1));
    market_quote::SecurityInfo plain;
    // The last argument adds decimals to those of the ladder: two at this price, so 0 gives
    // "12.30" and 2 gives "12.3000". With an empty table the price's own single decimal is the
    // base, and 2 more give "12.300".
    EXPECT_EQ(formatPriceBySecurity(plain, table, 12.3, 0), QStringLiteral("12.30"));
    EXPECT_EQ(formatPriceBySecurity(plain, table, 12.3, 2), QStringLiteral("12.3000"));
    EXPECT_EQ(formatPriceBySecurity(plain, CSpreadTable(), 12.3, 2), QStringLiteral("12.300"));

    market_quote::SecurityInfo bond;
    // This flag switches to the fraction form, with price_multiplier as the unit and price_decimal
    // as the digits. The ladder and the extra decimals passed below then have no effect on the
    // text.
    bond.is_converted_score = true;
    bond.price_multiplier = kUnit;
    bond.price_decimal = kDigits;
    EXPECT_EQ(formatPriceBySecurity(bond, table, 120.5078125, 2), QStringLiteral("120'162"));
}

TEST(ValueFormatTexts, SymbolsAndColours)
{
    // Only texts made of the digits 0 to 9 are padded with zeros to five places. The Arabic-Indic
    // digits in the last row stay as they are, though Unicode counts them as digits too, so a test
    // with QChar::isDigit would not do here.
    struct Case
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("700"), QStringLiteral("00700")},  {QStringLiteral("5"), QStringLiteral("00005")},
        {QStringLiteral("0700"), QStringLiteral("00700")}, {QStringLiteral("00700"), QStringLiteral("00700")},
        {QStringLiteral("12345"), QStringLiteral("12345")}, {QString(), QString()},
        {QStringLiteral("70a"), QStringLiteral("70a")},    {QStringLiteral("HSI"), QStringLiteral("HSI")},
        {QString::fromUtf8("\u0667\u0660\u0660"), QString::fromUtf8("\u0667\u0660\u0660")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizeSymbolText(c.in), c.out) << c.in.toStdString();

    EXPECT_EQ(colorToHexArgb(QColor(QStringLiteral("#23263E"))), QStringLiteral("#ff23263e"));
    // The alpha part is written as ff whatever the colour holds: the 10 given here does not
    // appear.
    EXPECT_EQ(colorToHexArgb(QColor(1, 2, 3, 10)), QStringLiteral("#ff010203"));
}

} // namespace
