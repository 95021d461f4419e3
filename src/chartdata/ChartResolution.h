#pragma once
// The seven chart resolutions and their three numberings: the page's text,
// the k-line services' resolution code and the range of a bar.
#include <QString>
#include <QStringList>

namespace chartres {

const QStringList& texts(); // "1", "5", "15", "30", "60", "1D", "1W"
// Resolution code of the services; 0 for another text.
int protoOf(const QString& text);
// Bar range 1..7; 0 for another text.
int rangeOf(const QString& text);
// Bar length in seconds; 0 for another text.
quint32 periodOf(const QString& text);
QString textOfRange(int range);
QString textOfProto(int code);

} // namespace chartres

// Replaces t by the end of the bar that holds it; false (t unchanged) for a
// text that is no resolution. "1D" ends four UTC days after its day start.
bool alignBarEndTime(const QString& resolution, quint32& t);
