/*
 * Colours item-model cells for the current theme and recolours them when the theme signal arrives.
 * For drag sorting, the other model packs the keys of the dragged rows into the mime data as a
 * JSON array and remembers that data object; a drop is decoded and announced through moveRowSignal
 * only if it brings the same object back. The drag base moves no rows itself, so the reordering is
 * up to the receiver of the signal.
 */
#include "TableItemModels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSet>

#include "UiData.h"

namespace {
// These two values also serve as markers: onThemeChanged recognises a theme-coloured cell by
// comparing with them, so a cell given exactly one of these colours for another reason would be
// recoloured too.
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
    // 129 is Qt's AlignLeft (1) plus AlignVCenter (128); 130 is AlignRight (2) plus the same 128.
    if (align == 0)
        item->setTextAlignment(Qt::Alignment(129));
    else if (align == 1)
        item->setTextAlignment(Qt::Alignment(130));
    setHorizontalHeaderItem(column, item);
}

void CCommonTableItemModel::setThemeItem(int row, int column, QStandardItem* item)
{
    // Alignment is copied once, so headers have to be set up before the cells. Styling comes
    // before setItem because an item outside a model sends no change signals.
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
            // Cells that were never filled have no item.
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
    // Only real cells accept a drop, which fits dropMimeData: it needs a valid parent to know the
    // target row.
    return base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions CommonDragTableModel::supportedDropActions() const
{
    // The base class offers copying alone, while dropMimeData accepts nothing but a move.
    return QAbstractTableModel::supportedDropActions() | Qt::MoveAction;
}

QString CommonDragTableModel::rowKey(int row) const
{
    return QString::number(row);
}

QMimeData* CommonDragTableModel::mimeData(const QModelIndexList& indexes) const
{
    QMimeData* data = QAbstractTableModel::mimeData(indexes);
    if (!data)
        return nullptr;
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        // A selected row arrives as one index per cell. Cells (4,0), (4,1) and (2,0) give rows 4
        // and 2, sorted below into 2 and 4.
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QJsonArray keys;
    for (int row : rows) {
        const QString key = rowKey(row);
        if (!key.isEmpty())
            keys.append(key);
    }
    data->setData(QStringLiteral("keys"), QJsonDocument(keys).toJson(QJsonDocument::Compact));
    // A guarded pointer: it turns null when the drag's data is deleted, so a later drop cannot
    // match a stale address.
    m_dragData = data;
    return data;
}

QStringList CommonDragTableModel::parseKeys(const QByteArray& keys)
{
    const QJsonDocument document = QJsonDocument::fromJson(keys);
    if (!document.isArray())
        return {};
    QStringList result;
    QSet<QString> seen;
    for (const QJsonValue& value : document.array()) {
        const QString key = value.toString();
        // One bad entry voids the whole list instead of being skipped: ["2","2"] yields nothing,
        // so a drop is carried out completely or not at all.
        if (!value.isString() || key.isEmpty() || seen.contains(key))
            return {};
        seen.insert(key);
        result.append(key);
    }
    return result;
}

// The row and column arguments are ignored; the target is the row of the cell dropped on, taken
// from parent.
bool CommonDragTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                        const QModelIndex& parent)
{
    if (!data || action != Qt::MoveAction || !parent.isValid())
        return false;
    if (!data->hasFormat(QStringLiteral("keys")) || data != m_dragData.data())
        return false;
    const QStringList keys = parseKeys(data->data(QStringLiteral("keys")));
    if (keys.isEmpty())
        return false;
    emit moveRowSignal(keys, parent.row());
    return true;
}

QVariant fixedColumnHeaderData(const QStringList& headers, const QMap<int, int>& alignments, int section,
                               Qt::Orientation orientation, int role)
{
    if (orientation == Qt::Vertical)
        return QVariant();
    // Answered for any section, even one without a title; 130 is right-aligned and vertically
    // centred.
    if (role == Qt::TextAlignmentRole)
        return alignments.value(section, 130);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::DescendingOrder);
    if (role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return QVariant();
}
