/*
 * Checks the exchange rules against tables of inputs and expected answers: the class of an
 * exchange and product type, the Hong Kong session of a moment, the current contract and the codes
 * for months and regions. The time rules accept a moment or read a replaceable clock, which lets
 * the tests choose the time. The pre-opening rule depends on the machine's local zone, so the
 * session tests set that zone first, while the other time rules work in Hong Kong time.
 */
#include "ExchangeRules.h"
#include "SecurityInfo.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// One bit for each classifier, so that a single number shows which of them accepted an input.
enum Class : unsigned {
    None = 0,
    HKFEFut = 1 << 0,
    HKFEOpt = 1 << 1,
    SEHK = 1 << 2,
    USSec = 1 << 3,
    CNFut = 1 << 4,
    SGXFut = 1 << 5,
    USFut = 1 << 6,
    ICEFut = 1 << 7,
};

// Asks all eight classifiers about the same pair and joins their answers. Comparing the whole
// number also proves that no second classifier claims the pair: "HKFE" with type 3 must give
// exactly 2, the option bit without the futures bit.
unsigned classify(const QString& exchange, int type)
{
    return (isHKFEFutures(exchange, type) ? HKFEFut : 0) | (isHKFEOption(exchange, type) ? HKFEOpt : 0)
           | (isSEHKSecurity(exchange, type) ? SEHK : 0) | (isUSSecurity(exchange, type) ? USSec : 0)
           | (isCNFutures(exchange, type) ? CNFut : 0) | (isSGXFutures(exchange, type) ? SGXFut : 0)
           | (isUSFutures(exchange, type) ? USFut : 0) | (isICEFutures(exchange, type) ? ICEFut : 0);
}

TEST(ExchangeRulesClassification, ByExchangeAndType)
{
    // Codes must match exactly, including case: "hkfe" and "INE" give None where "HKFE" and "INEE"
    // are accepted. The accepted types also differ between exchanges, since "USSE" refuses type 4
    // while "NASDAQ" takes it.
    struct Case
    {
        const char* exchange;
        int type;
        unsigned expected;
    } cases[] = {
        {"HKFE", 2, HKFEFut}, {"HKFE", 3, HKFEOpt}, {"HKFE", 1, None},   {"hkfe", 2, None},
        {"SEHK", 1, SEHK},    {"SEHK", 4, SEHK},    {"SEHK", 6, SEHK},   {"SEHK", 9, SEHK},
        {"SEHK", 5, None},    {"SEHK", 10, None},   {"SEHK", -1, None},  {"SEHK", 2, None},
        {"USSE", 1, USSec},   {"USSE", 4, None},    {"USSE", 2, None},   {"NASDAQ", 4, USSec},
        {"NYSE", 9, USSec},   {"ASE", 1, USSec},    {"BATS", 7, USSec},  {"CBOE", 6, USSec},
        {"OTCBB", 2, None},   {"NYSE", 5, None},    {"DCE", 2, CNFut},   {"CFFEX", 2, CNFut},
        {"SHFE", 2, CNFut},   {"CZCE", 2, CNFut},   {"INEE", 2, CNFut},  {"INE", 2, None},
        {"CFFEX", 3, None},   {"SGX", 2, SGXFut},   {"SGX", 3, None},    {"CBOT", 2, USFut},
        {"CME", 2, USFut},    {"COMEX", 2, USFut},  {"NYMEX", 2, USFut}, {"CME", 3, None},
        {"ICE", 2, ICEFut},   {"ICE", 3, None},     {"", 2, None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify(QString::fromLatin1(c.exchange), c.type), c.expected) << c.exchange << " " << c.type;
}

TEST(ExchangeRulesClassification, ProductSupportForTPlusOne)
{
    // Exchange and type must fit before the series is looked at, and some series are then refused.
    // An empty series is not refused.
    struct Case
    {
        const char* exchange;
        int type;
        const char* series;
        bool supported;
    } cases[] = {
        {"HKFE", 2, "HSI", true}, {"HKFE", 3, "HSI", true},  {"HKFE", 2, "CUS", false},
        {"HKFE", 3, "MCA", false}, {"HKFE", 1, "HSI", false}, {"SEHK", 2, "HSI", false},
        {"HKFE", 2, "", true},
    };
    for (const Case& c : cases) {
        market_quote::SecurityInfo s;
        s.exchange = QString::fromLatin1(c.exchange);
        s.prod_type = c.type;
        s.series = QString::fromLatin1(c.series);
        EXPECT_EQ(checkProductSupport(s), c.supported) << c.exchange << " " << c.type << " " << c.series;
    }
    EXPECT_FALSE(checkProductSupport(market_quote::SecurityInfo()));
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Pins the machine's zone for the pre-opening rule, which reads local time
// (each case runs in its own process).
void setLocalZone(const char* zone)
{
    // The C library may keep the zone it has already loaded, so the new value of TZ counts only
    // after the tzset() that follows.
    qputenv("TZ", zone);
    ::tzset();
}

TEST(ExchangeRulesTime, HongKongSessionsAroundTheirBoundaries)
{
    setLocalZone("Asia/Hong_Kong");
    // Moments are given in UTC, eight hours behind Hong Kong. Pre-opening runs from 08:45 up to
    // but not including 09:15, and again from 12:30 to 13:00; both windows lie inside the day
    // session, so 08:45 is pre-opening and not outside the day. The day ends after the whole
    // second 16:30:00: 16:30:00.999 still belongs to it, 16:30:01 does not.
    struct Case
    {
        QDateTime now;
        bool preOpen;
        bool outsideDay;
    } cases[] = {
        {utc(2024, 3, 4, 0, 44, 59), false, true}, // 08:44:59 Hong Kong
        {utc(2024, 3, 4, 0, 45), true, false},     // 08:45
        {utc(2024, 3, 4, 1, 14, 59), true, false},
        {utc(2024, 3, 4, 1, 15), false, false},    // 09:15
        {utc(2024, 3, 4, 4, 29, 59), false, false},
        {utc(2024, 3, 4, 4, 30), true, false},     // 12:30
        {utc(2024, 3, 4, 4, 59, 59), true, false},
        {utc(2024, 3, 4, 5, 0), false, false},     // 13:00
        {utc(2024, 3, 4, 8, 30), false, false},    // 16:30 is still day trading
        {utc(2024, 3, 4, 8, 30).addMSecs(1), false, false},   // the whole second 16:30:00
        {utc(2024, 3, 4, 8, 30).addMSecs(999), false, false},
        {utc(2024, 3, 4, 8, 30, 1), false, true},
        {utc(2024, 3, 4, 0, 45).addMSecs(-1), false, true}, // 08:44:59.999
        {utc(2024, 3, 4, 16, 0), false, true},     // midnight
        // The same instant given in New York time (09:50 Hong Kong).
        {QDateTime(QDate(2024, 3, 4), QTime(20, 50), QTimeZone(QByteArrayLiteral("America/New_York"))), false,
         false},
    };
    for (const Case& c : cases) {
        const std::string at = c.now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(isPreOpenSession(c.now), c.preOpen) << at;
        EXPECT_EQ(isOutsideHKDayTradingTime(c.now), c.outsideDay) << at;
        // Expects the same answer as the line above: true outside the day session.
        EXPECT_EQ(isHKDayTradingTime(c.now), c.outsideDay) << at;
    }
}

TEST(ExchangeRulesTime, PreOpenReadsLocalTimeTheOtherRulesHongKongTime)
{
    setLocalZone("UTC");
    // If both rules used one zone, the two results could not both be true, because the pre-opening
    // windows lie within the day session.
    const QDateTime at = utc(2024, 3, 4, 8, 50); // 08:50 here, 16:50 in Hong Kong
    EXPECT_TRUE(isPreOpenSession(at));
    EXPECT_TRUE(isOutsideHKDayTradingTime(at));
}

TEST(ExchangeRulesTime, RulesReadThePinnedClock)
{
    setLocalZone("Asia/Hong_Kong");
    QDateTime now = utc(2024, 3, 26, 0, 50); // 08:50 Hong Kong, March roll day
    // The clock refers to the local variable, so assigning to it moves the time for all rules. It
    // has to be removed before the variable goes out of scope.
    setRulesClock([&now] { return now; });
    EXPECT_TRUE(isPreOpenSession());
    EXPECT_FALSE(isOutsideHKDayTradingTime());
    EXPECT_FALSE(isHKDayTradingTime());
    EXPECT_EQ(getCurrentContractSymbol(QStringLiteral("MHI")), QStringLiteral("MHIH4"));

    now = utc(2024, 3, 26, 16, 30); // 00:30 on the 27th in Hong Kong
    EXPECT_FALSE(isPreOpenSession());
    EXPECT_TRUE(isOutsideHKDayTradingTime());
    EXPECT_EQ(getCurrentContractSymbol(QStringLiteral("MHI")), QStringLiteral("MHIJ4"));

    // An empty function brings back the real clock. The tolerance of five seconds covers the delay
    // between the two readings.
    setRulesClock({});
    EXPECT_LE(qAbs(rulesNow().secsTo(QDateTime::currentDateTimeUtc())), 5);
}

// Noon is the default so that cases about a date alone stay clear of the change of day.
QDateTime hongKong(int y, int mo, int d, int h = 12, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(QByteArrayLiteral("Asia/Hong_Kong")));
}

TEST(ExchangeRulesContracts, CurrentContractRollsThreeDaysBeforeTheLastWeekday)
{
    // A symbol is the series, a month letter and the last digit of the year. The month stays
    // current through the third calendar day before its last weekday. November 2024 ends on a
    // Saturday, so the last weekday is the 29th and the 26th still gives X4, while the 27th gives
    // Z4. The date is taken in Hong Kong, whatever zone the moment is given in.
    struct Case
    {
        QDateTime now;
        const char* symbol;
    } cases[] = {
        {hongKong(2024, 3, 15), "MHIH4"},
        {hongKong(2024, 3, 26, 23, 59), "MHIH4"}, // last weekday Fri 29th, roll day 26th
        {hongKong(2024, 3, 27, 0, 0), "MHIJ4"},
        {hongKong(2024, 11, 26), "MHIX4"},        // 30th is a Saturday: last weekday 29th
        {hongKong(2024, 11, 27), "MHIZ4"},
        {hongKong(2024, 12, 28), "MHIZ4"},        // last weekday Tue 31st
        {hongKong(2024, 12, 29), "MHIF5"},        // year end
        {hongKong(2025, 2, 25), "MHIG5"},
        {hongKong(2025, 2, 26), "MHIH5"},
        {hongKong(2029, 12, 29), "MHIF0"},        // decade end
        {utc(2024, 3, 26, 15, 59), "MHIH4"},      // 23:59 on the 26th in Hong Kong
        {utc(2024, 3, 26, 16, 0), "MHIJ4"},       // already the 27th in Hong Kong
    };
    for (const Case& c : cases)
        EXPECT_EQ(getCurrentContractSymbol(QStringLiteral("MHI"), c.now), QString::fromLatin1(c.symbol))
            << c.now.toString(Qt::ISODate).toStdString();
}

TEST(ExchangeRulesContracts, MonthCodesAndRegions)
{
    // Futures and calls use different letters for the same month, so a letter is clear only
    // together with the kind of contract: "HSIF4" is the January future but also the June call.
    // Call letters run from A for January to L for December. A month outside 1 to 12 gives an
    // empty text.
    struct Case
    {
        int year;
        int month;
        const char* futures;
        const char* call;
    } cases[] = {
        {2024, 1, "HSIF4", "HSIA4"}, {2024, 3, "HSIH4", "HSIC4"},  {2024, 6, "HSIM4", "HSIF4"},
        {2024, 12, "HSIZ4", "HSIL4"}, {2030, 12, "HSIZ0", "HSIL0"}, {2029, 9, "HSIU9", "HSII9"},
        {2024, 0, "", ""},           {2024, 13, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getOptionMonthCode(QStringLiteral("HSI"), c.year, c.month), QString::fromLatin1(c.futures))
            << c.year << "/" << c.month;
        EXPECT_EQ(getOptionCallMonthCode(QStringLiteral("HSI"), c.year, c.month), QString::fromLatin1(c.call))
            << c.year << "/" << c.month;
    }

    // The table is shifted by one because the ids start at -1: id 0 reads entry 1, "HK". The empty
    // first and last entries belong to -1 and 5, which lie just outside the known regions.
    const char* regions[] = {"", "HK", "US", "SG", "CN", "UK", ""};
    for (int id = -1; id <= 5; ++id)
        EXPECT_EQ(getRegionCode(id), QString::fromLatin1(regions[id + 1])) << id;
}

} // namespace
