#include "CsvCell.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace csvexport {

QString guardedCell(QString text)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-([0-9]+|[0-9]{1,3}(,[0-9]{3})+)(\\.[0-9]+)?$"));
    static const QRegularExpression dashes(QStringLiteral("^-+$"));
    // A leading tab or carriage return hides what follows it from a reader
    // of the file; on a cell of blanks and breaks alone there is nothing to
    // hide.
    static const QRegularExpression blanksOnly(QStringLiteral("^[\\t\\r\\n ]*$"));
    const QChar first = text.isEmpty() ? QChar() : text.front();
    const bool formulaLike =
        first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@')
        || ((first == QLatin1Char('\t') || first == QLatin1Char('\r')) && !blanksOnly.match(text).hasMatch())
        || (first == QLatin1Char('-') && !negativeNumber.match(text).hasMatch() && !dashes.match(text).hasMatch());
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    if (formulaLike)
        text.prepend(QLatin1Char('\''));
    // Line breaks and quotes stay as they are, inside a quoted field with
    // its quotes doubled: the cell keeps its text and its line.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('"'))) {
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QString askCsvPath(QWidget* parent, const SaveFileNameFunction& ask, const QString& title, const QString& suggested)
{
    const QString filter = QStringLiteral("*.csv");
    QString path = ask ? ask(parent, title, suggested, filter)
                       : QFileDialog::getSaveFileName(parent, title, suggested, filter);
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    return path;
}

} // namespace csvexport
