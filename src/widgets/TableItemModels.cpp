#include "TableItemModels.h"

#include <QMimeData>
#include <QSet>

#include "UiData.h"

namespace {
const QColor kWhiteThemeText(0x12, 0x1C, 0x32);
const QColor kDarkThemeText(0xFF, 0xFF, 0xFF);
} // namespace

CCommonTableItemModel::CCommonTableItemModel(QObject* parent)
    : QStandardItemModel(parent)
{
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CCommonTableItemModel::onThemeChanged);
}

QColor CCommonTableItemModel::themeTextColor(int theme)
{
    return theme == BaseConfig::Themes_White ? kWhiteThemeText : kDarkThemeText;
}

void CCommonTableItemModel::setHeaderItem(int column, QStandardItem* item, int align)
{
    if (align == 0)
        item->setTextAlignment(Qt::Alignment(129));
    else if (align == 1)
        item->setTextAlignment(Qt::Alignment(130));
    setHorizontalHeaderItem(column, item);
}

void CCommonTableItemModel::setThemeItem(int row, int column, QStandardItem* item)
{
    if (QStandardItem* header = horizontalHeaderItem(column))
        item->setTextAlignment(header->textAlignment());
    item->setForeground(themeTextColor(UiData::instance()->getThemesType()));
    setItem(row, column, item);
}

void CCommonTableItemModel::onThemeChanged(BaseConfig::ThemesType themesType)
{
    const QColor c = themeTextColor(themesType);
    for (int r = 0; r < rowCount(); ++r) {
        for (int col = 0; col < columnCount(); ++col) {
            QStandardItem* it = item(r, col);
            if (!it)
                continue;
            const QColor now = it->foreground().color();
            // Only theme text colours change; rise, fall and warning colours stay.
            if (now == kWhiteThemeText || now == kDarkThemeText)
                it->setForeground(c);
        }
    }
}

CommonDragTableModel::CommonDragTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

Qt::ItemFlags CommonDragTableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return base;
    return base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions CommonDragTableModel::supportedDropActions() const
{
    return QAbstractTableModel::supportedDropActions() | Qt::MoveAction;
}

QMimeData* CommonDragTableModel::mimeData(const QModelIndexList& indexes) const
{
    QMimeData* data = QAbstractTableModel::mimeData(indexes);
    if (!data)
        return nullptr;
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (int row : rows)
        texts.append(QString::number(row));
    data->setData(QStringLiteral("rows"), texts.join(QLatin1Char(',')).toLocal8Bit());
    m_dragData = data;
    return data;
}

QList<int> CommonDragTableModel::parseRows(const QByteArray& rows) const
{
    QList<int> result;
    QSet<int> seen;
    if (rows.isEmpty())
        return result;
    for (const QString& part : QString::fromLocal8Bit(rows).split(QLatin1Char(','))) {
        bool ok = false;
        const int row = part.toInt(&ok);
        if (!ok || row < 0 || row >= rowCount() || seen.contains(row))
            return {};
        seen.insert(row);
        result.append(row);
    }
    return result;
}

bool CommonDragTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                        const QModelIndex& parent)
{
    if (!data || action != Qt::MoveAction || !parent.isValid())
        return false;
    if (!data->hasFormat(QStringLiteral("rows")) || data != m_dragData.data())
        return false;
    const QByteArray rows = data->data(QStringLiteral("rows"));
    if (parseRows(rows).isEmpty())
        return false;
    emit moveRowSignal(QString::fromLocal8Bit(rows), parent.row());
    return true;
}

QVariant fixedColumnHeaderData(const QStringList& headers, const QMap<int, int>& alignments, int section,
                               Qt::Orientation orientation, int role)
{
    if (orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignments.value(section, 130);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::DescendingOrder);
    if (role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return QVariant();
}
