#include "CsvCell.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace csvexport {

QString guardedCell(QString text)
{
    // Judged before the blanks replace the breaks: a leading carriage return
    // hides what follows it from a reader of the file.
    static const QRegularExpression negativeNumber(QStringLiteral("^-([0-9]+|[0-9]{1,3}(,[0-9]{3})+)(\\.[0-9]+)?$"));
    static const QRegularExpression dashes(QStringLiteral("^-+$"));
    const QChar first = text.isEmpty() ? QChar() : text.front();
    const bool formulaLike = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@')
                             || first == QLatin1Char('\t') || first == QLatin1Char('\r')
                             || (first == QLatin1Char('-') && !negativeNumber.match(text).hasMatch()
                                 && !dashes.match(text).hasMatch());
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (formulaLike)
        text.prepend(QLatin1Char('\''));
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
