#include "KlineBars.h"

#include "market.pb.h"

#include <QDateTime>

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

QDateTime localDateTime(const std::string& text)
{
    // Read by hand: the format-string parser costs more than the rest of a bar.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':'
        || text[16] != ':')
        return QDateTime();
    const int y = digits(text, 0, 4);
    const int mo = digits(text, 5, 2);
    const int d = digits(text, 8, 2);
    const int h = digits(text, 11, 2);
    const int m = digits(text, 14, 2);
    const int sec = digits(text, 17, 2);
    if (y < 1 || mo < 0 || d < 0 || !QDate::isValid(y, mo, d) || !QTime::isValid(h, m, sec))
        return QDateTime();
    return QDateTime(QDate(y, mo, d), QTime(h, m, sec));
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

Bar queryBar(const MarketPROTO::BarData& in, int resolution)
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
    const QDateTime t = localDateTime(tradeTime);
    if (!t.isValid())
        return bar;
    if (resolution == MarketPROTO::Day || resolution == MarketPROTO::Week) {
        const QDateTime eight(t.date(), QTime(8, 0, 0));
        bar.time = static_cast<quint32>(eight.toSecsSinceEpoch());
        bar.timeText = eight.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    } else {
        bar.time = static_cast<quint32>(t.toSecsSinceEpoch() / 60 * 60);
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
    for (int i = n - 1; i >= 0; --i)
        out.append(queryBar(list.bardata(i), list.resolution()));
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
