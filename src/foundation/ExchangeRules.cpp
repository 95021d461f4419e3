#include "ExchangeRules.h"

#include "ExchangeCodes.h"
#include "MonthCodes.h"
#include "RegionCodes.h"
#include "SecurityInfo.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>
#include <cstdlib>

namespace {

constexpr int FUTURES = 2;
constexpr int OPTION = 3;

template <std::size_t N>
bool isOneOf(const QString& code, const char* const (&codes)[N])
{
    for (const char* c : codes) {
        if (code == QLatin1String(c))
            return true;
    }
    return false;
}

// Product types of exchange-traded securities.
bool isListedSecurityType(int type)
{
    return type == 1 || type == 4 || (type >= 6 && type <= 9);
}

QMutex& clockMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()>& clockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Hong Kong keeps UTC+8 all year; the fixed offset stands in when the
// system has no zone database.
QTimeZone hongKongZone()
{
    static const QTimeZone zone = [] {
        QTimeZone z(QByteArrayLiteral("Asia/Hong_Kong"));
        return z.isValid() ? z : QTimeZone(8 * 3600);
    }();
    return zone;
}

QDateTime inHongKong(const QDateTime& now)
{
    return now.toTimeZone(hongKongZone());
}

QString monthCode(const QString& series, int year, int month, const char (&letters)[12])
{
    if (month < 1 || month > 12)
        return QString();
    return series + QLatin1Char(letters[month - 1]) + QString::number(std::abs(year % 10));
}

} // namespace

bool isHKFEFutures(const QString& exchange, int type)
{
    return type == FUTURES && exchange == QLatin1String(ExchangeCode::HKFE);
}

bool isHKFEOption(const QString& exchange, int type)
{
    return type == OPTION && exchange == QLatin1String(ExchangeCode::HKFE);
}

bool isSEHKSecurity(const QString& exchange, int type)
{
    return isListedSecurityType(type) && exchange == QLatin1String(ExchangeCode::SEHK);
}

// "USSE" lists only its ordinary shares (type 1) as US securities; the other
// US exchanges every kind of listed security.
bool isUSSecurity(const QString& exchange, int type)
{
    if (exchange == QLatin1String(ExchangeCode::USSE))
        return type == 1;
    return isListedSecurityType(type) && isOneOf(exchange, ExchangeCode::US_SECURITY_EXCHANGES);
}

bool isCNFutures(const QString& exchange, int type)
{
    return type == FUTURES && isOneOf(exchange, ExchangeCode::CN_FUTURES_EXCHANGES);
}

bool isSGXFutures(const QString& exchange, int type)
{
    return type == FUTURES && exchange == QLatin1String(ExchangeCode::SGX);
}

bool isUSFutures(const QString& exchange, int type)
{
    return type == FUTURES && isOneOf(exchange, ExchangeCode::US_FUTURES_EXCHANGES);
}

bool isICEFutures(const QString& exchange, int type)
{
    return type == FUTURES && exchange == QLatin1String(ExchangeCode::ICE);
}

bool checkProductSupport(const market_quote::SecurityInfo& security)
{
    return (isHKFEFutures(security.exchange, security.prod_type)
            || isHKFEOption(security.exchange, security.prod_type))
           && !isOneOf(security.series, ProductCode::T1_EXCLUDED);
}

void setRulesClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&clockMutex());
    clockFunction() = std::move(clock);
}

QDateTime rulesNow()
{
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&clockMutex());
        clock = clockFunction();
    }
    return clock ? clock() : QDateTime::currentDateTimeUtc();
}

// The pre-opening windows are read in the machine's local time, as the
// terminal has always shown them (its users sit at UTC+8); the other Hong
// Kong rules below use Hong Kong time whatever the machine's zone.
bool isPreOpenSession(const QDateTime& now)
{
    const QTime t = now.toLocalTime().time();
    return (t >= QTime(8, 45) && t < QTime(9, 15)) || (t >= QTime(12, 30) && t < QTime(13, 0));
}

bool isPreOpenSession()
{
    return isPreOpenSession(rulesNow());
}

// 16:30:00 itself still counts as day trading; 16:30:01 is after hours.
bool isOutsideHKDayTradingTime(const QDateTime& now)
{
    // Whole seconds: 16:30:00.999 is still the 16:30 of the day session.
    const QTime t = inHongKong(now).time();
    const QTime second(t.hour(), t.minute(), t.second());
    return second < QTime(8, 45) || second > QTime(16, 30);
}

bool isOutsideHKDayTradingTime()
{
    return isOutsideHKDayTradingTime(rulesNow());
}

// Decisions: "today" is the date in Hong Kong (the products rolled are
// HKFE's); the last weekday of a month is its last Monday-to-Friday day,
// holidays not considered; the roll day is that day minus three calendar
// days, and the current month's contract holds through the roll day itself.
QString getCurrentContractSymbol(const QString& product, const QDateTime& now)
{
    const QDate today = inHongKong(now).date();
    QDate lastWeekday(today.year(), today.month(), today.daysInMonth());
    while (lastWeekday.dayOfWeek() > 5)
        lastWeekday = lastWeekday.addDays(-1);
    QDate contract = today;
    if (today > lastWeekday.addDays(-3))
        contract = today.addMonths(1);
    return getOptionMonthCode(product, contract.year(), contract.month());
}

QString getCurrentContractSymbol(const QString& product)
{
    return getCurrentContractSymbol(product, rulesNow());
}

QString getOptionMonthCode(const QString& series, int year, int month)
{
    return monthCode(series, year, month, MonthCode::FUTURES);
}

QString getOptionCallMonthCode(const QString& series, int year, int month)
{
    return monthCode(series, year, month, MonthCode::CALL);
}

QString getRegionCode(int regionId)
{
    constexpr int count = int(sizeof(RegionCode::BY_ID) / sizeof(RegionCode::BY_ID[0]));
    if (regionId < 0 || regionId >= count)
        return QString();
    return QString::fromLatin1(RegionCode::BY_ID[regionId]);
}
