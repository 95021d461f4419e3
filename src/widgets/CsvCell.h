#pragma once
// One rule for every cell our CSV exports write: the cell stays in its record
// and in its column, and no spreadsheet runs it as a formula.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QTextEncoder;
class QWidget;

namespace csvexport {

// "," (a thousands separator) becomes a blank. A cell that starts like a
// formula ("=", "+", "@", a tab or a carriage return before some text, or
// "-" that is not a plain negative number or a run of dashes) gets a
// leading apostrophe: "-2+3+cmd|..." is a formula, "-3" and "-0.50" are
// numbers. A cell holding a line break or a quote is written as a quoted
// field, its quotes doubled, the break kept.
QString guardedCell(QString text);
// The same cell appended to out: a cell that needs no change (most do not)
// is copied as it is, without a string of its own.
void appendGuardedCell(QString& out, const QString& text);

// An export's text in the local code page (GBK; the system's 8-bit code
// page where there is none), piece by piece with one encoder for the whole
// export. Runs of ASCII, which GBK keeps byte for byte, are copied as they
// are; the rest goes through the codec.
class CodePageEncoder
{
public:
    CodePageEncoder();
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    void append(QByteArray& out, QStringView text);

private:
    std::unique_ptr<QTextEncoder> m_encoder;
};

// How an export asks for a file name: a save dialog unless a host sets one.
using SaveFileNameFunction =
    std::function<QString(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)>;

// The file an export writes: asked with the "*.csv" filter (through ask, or
// a save dialog when ask is empty), with ".csv" added when the name chosen
// lacks it; a spreadsheet opens nothing else by a double click, and the
// dialog adds no suffix of its own. Empty when the user cancelled.
QString askCsvPath(QWidget* parent, const SaveFileNameFunction& ask, const QString& title, const QString& suggested);

} // namespace csvexport
