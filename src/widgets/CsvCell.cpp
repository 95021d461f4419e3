#include "CsvCell.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTreeView>

namespace csvexport {

namespace {

constexpr int kDateColumn = 3;  // of the save dialog's detail list: name, size, kind, date

// Qt's own file dialog writes the modification times in the system's
// locale; here they follow the program's language (the default locale).
class LanguageDatesModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QDateTime modified = files->lastModified(mapToSource(index));
                if (modified.isValid())
                    return QLocale().toString(modified, QLocale::ShortFormat);
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

};

} // namespace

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

void appendGuardedCell(QString& out, const QString& text)
{
    // Only a first character of these can make a formula, and only these
    // characters anywhere change a cell; anything else is written as it is.
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    bool plain = true;
    if (begin != end) {
        const char16_t first = begin->unicode();
        plain = first != u'=' && first != u'+' && first != u'@' && first != u'\t' && first != u'\r' && first != u'-';
    }
    for (const QChar* c = begin; plain && c != end; ++c) {
        const char16_t u = c->unicode();
        plain = u != u',' && u != u'\n' && u != u'\r' && u != u'"';
    }
    if (plain)
        out += text;
    else
        out += guardedCell(text);
}

CodePageEncoder::CodePageEncoder()
{
    if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
        m_encoder.reset(gbk->makeEncoder());
}

CodePageEncoder::~CodePageEncoder() = default;

void CodePageEncoder::append(QByteArray& out, QStringView text)
{
    if (!m_encoder) {
        out += text.toLocal8Bit();
        return;
    }
    // A run of other characters never splits a surrogate pair, so the runs
    // encode alone.
    const char16_t* data = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && data[j] < 0x80)
            ++j;
        if (j > i) {
            const qsizetype at = out.size();
            out.resize(at + (j - i));
            char* bytes = out.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *bytes++ = char(data[k]);
            i = j;
        }
        while (j < n && data[j] >= 0x80)
            ++j;
        if (j > i) {
            out += m_encoder->fromUnicode(text.mid(i, j - i));
            i = j;
        }
    }
}

QString askCsvPath(QWidget* parent, const SaveFileNameFunction& ask, const QString& title, const QString& suggested)
{
    const QString filter = QStringLiteral("*.csv");
    QString path;
    if (ask) {
        path = ask(parent, title, suggested, filter);
    } else {
        QFileDialog dialog(parent, title, suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Used only where Qt draws the dialog itself; a system dialog
        // speaks the system's language anyway.
        dialog.setProxyModel(new LanguageDatesModel(&dialog));
        // Its detail list shows the dates whole, not elided.
        if (auto* list = dialog.findChild<QTreeView*>())
            list->header()->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
        // Wide enough for the name, size, kind and a whole date side by side.
        dialog.resize(qMax(dialog.sizeHint().width(), dialog.fontMetrics().averageCharWidth() * 110),
                      dialog.sizeHint().height());
        if (dialog.exec() == QDialog::Accepted)
            path = dialog.selectedFiles().value(0);
    }
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    return path;
}

} // namespace csvexport
