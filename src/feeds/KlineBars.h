#pragma once
// Conversion of the k-line services' bar lists into Bar records, shared by
// the query and subscription clients. Bar times are read in local time.
#include "Bar.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QVector>

#include <string>

namespace MarketPROTO {
class ListBarData;
class BarData;
} // namespace MarketPROTO

namespace kline {

// "yyyy-MM-dd hh:mm:ss" split into its date and time; false when the text
// is not exactly that form or names no date and time.
bool parseDateTimeText(const std::string& text, QDate& date, QTime& time);
// The same text as a local date and time; invalid when it is none.
QDateTime localDateTime(const std::string& text);

// Local date and time to seconds since the epoch, asking the zone once per
// date (for the bars of one reply); dates on which the offset changes go
// bar by bar.
class LocalEpoch
{
public:
    qint64 secondsOf(const QDate& date, const QTime& time);

private:
    QHash<qint64, int> m_offsets; // Julian day -> offset from UTC, or "changing"
};

// MarketPROTO.Resolution -> Bar::range (1..7), 0 for any other resolution.
int rangeOfResolution(int resolution);

// One bar of a query reply: the bar time rules of the query services (a
// 19-byte time read in local time, minutes kept for intraday lists, 08:00
// for day and week lists; any other text, or a 19-byte one that is no date
// and time, leaves time 0 and an empty text).
Bar queryBar(const MarketPROTO::BarData& bar, int resolution, LocalEpoch* epochs = nullptr);

// The bars of a reply, newest first on the wire, put in front of `bars` in
// ascending order (the reverse of the reply's order), ahead of what `bars`
// already holds.
void prependReplyBars(const MarketPROTO::ListBarData& list, QVector<Bar>& bars);

// The bars of one reply frame (a serialized MarketPROTO.Response of cmdId
// 50010 or 50011 carrying a ListBarData) put in front of `bars`; false, with
// nothing added, for another cmdId or bytes that do not parse. The entry
// point of the query replies for outside bytes.
bool decodeBarFrame(const QByteArray& frame, QVector<Bar>& bars);

} // namespace kline
