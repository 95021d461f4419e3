#include "KlineBars.h"

#include "market.pb.h"

#include <QDateTime>

#include <limits>

namespace kline {

namespace {

// Two or four decimal digits at `at`; -1 when one is not a digit.
int digits(const std::string& s, std::size_t at, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[at + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

bool parseDateTimeText(const std::string& text, QDate& date, QTime& time)
{
    // Read by hand: the format-string parser costs more than the rest of a bar.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return false;
    const int y = digits(text, 0, 4);
    const int mo = digits(text, 5, 2);
    const int d = digits(text, 8, 2);
    const int h = digits(text, 11, 2);
    const int m = digits(text, 14, 2);
    const int sec = digits(text, 17, 2);
    if (y < 1 || mo < 0 || d < 0 || !QDate::isValid(y, mo, d) || !QTime::isValid(h, m, sec))
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, m, sec);
    return true;
}

QDateTime localDateTime(const std::string& text)
{
    QDate date;
    QTime time;
    if (!parseDateTimeText(text, date, time))
        return QDateTime();
    return QDateTime(date, time);
}

qint64 LocalEpoch::secondsOf(const QDate& date, const QTime& time)
{
    // The zone is asked once per date: asking the C library for every bar
    // costs most of the conversion. A date on which the offset changes (or
    // whose times can be ambiguous) is converted bar by bar.
    constexpr int kChanging = std::numeric_limits<int>::min();
    const qint64 key = date.toJulianDay();
    auto it = m_offsets.constFind(key);
    if (it == m_offsets.constEnd()) {
        const int start = QDateTime(date, QTime(0, 0, 0)).offsetFromUtc();
        const int noon = QDateTime(date, QTime(12, 0, 0)).offsetFromUtc();
        const int end = QDateTime(date, QTime(23, 59, 59)).offsetFromUtc();
        const int before = QDateTime(date.addDays(-1), QTime(23, 59, 59)).offsetFromUtc();
        const int after = QDateTime(date.addDays(1), QTime(0, 0, 0)).offsetFromUtc();
        const bool steady = start == noon && noon == end && before == start && after == end;
        it = m_offsets.insert(key, steady ? start : kChanging);
    }
    if (it.value() == kChanging)
        return QDateTime(date, time).toSecsSinceEpoch();
    const qint64 utc = (date.toJulianDay() - 2440588) * 86400 + time.msecsSinceStartOfDay() / 1000;
    return utc - it.value();
}

int rangeOfResolution(int resolution)
{
    switch (resolution) {
    case MarketPROTO::Min1: return 1;
    case MarketPROTO::Min5: return 2;
    case MarketPROTO::Min15: return 3;
    case MarketPROTO::Min30: return 4;
    case MarketPROTO::Min60: return 5;
    case MarketPROTO::Day: return 6;
    case MarketPROTO::Week: return 7;
    default: return 0;
    }
}

Bar queryBar(const MarketPROTO::BarData& in, int resolution, LocalEpoch* epochs)
{
    Bar bar;
    bar.symbol = QString::fromStdString(in.symbol());
    bar.range = rangeOfResolution(resolution);
    bar.open = in.open();
    bar.high = in.high();
    bar.low = in.low();
    bar.close = in.close();
    bar.volume = in.volume();
    const std::string& tradeTime = in.tradetime();
    if (tradeTime.size() != 19)
        return bar;
    QDate date;
    QTime time;
    if (!parseDateTimeText(tradeTime, date, time))
        return bar;
    // One bar alone asks the zone directly; a reply's bars share a cache.
    const auto seconds = [epochs](const QDate& d, const QTime& t) {
        return epochs ? epochs->secondsOf(d, t) : QDateTime(d, t).toSecsSinceEpoch();
    };
    if (resolution == MarketPROTO::Day || resolution == MarketPROTO::Week) {
        bar.time = static_cast<quint32>(seconds(date, QTime(8, 0, 0)));
        bar.timeText = QString::fromUtf8(tradeTime.data(), 10) + QStringLiteral(" 08:00:00");
    } else {
        bar.time = static_cast<quint32>(seconds(date, time) / 60 * 60);
        bar.timeText = QString::fromUtf8(tradeTime.data(), 17) + QStringLiteral("00");
    }
    return bar;
}

void prependReplyBars(const MarketPROTO::ListBarData& list, QVector<Bar>& bars)
{
    const int n = list.bardata_size();
    if (n == 0)
        return;
    // Built once in final order instead of n inserts at the front.
    QVector<Bar> out;
    out.reserve(n + bars.size());
    LocalEpoch epochs;
    for (int i = n - 1; i >= 0; --i)
        out.append(queryBar(list.bardata(i), list.resolution(), &epochs));
    out.append(bars);
    bars.swap(out);
}

bool decodeBarFrame(const QByteArray& frame, QVector<Bar>& bars)
{
    MarketPROTO::Response response;
    if (!response.ParseFromArray(frame.constData(), static_cast<int>(frame.size())))
        return false;
    if (response.cmdid() != 50010 && response.cmdid() != 50011)
        return false;
    MarketPROTO::ListBarData list;
    if (!list.ParseFromString(response.errormsg()))
        return false;
    prependReplyBars(list, bars);
    return true;
}

} // namespace kline
