/*
 * Keeps history records in a map by number and shows them through m_shown, a list of those numbers
 * that is filtered and then sorted. A subclass stores the records of an answer, calls refilter to
 * rebuild the list and resort to order it and reset the views; data() then looks up the row's
 * number and reads the prepared entry. Filter settings, sort column and sort order live apart from
 * the records, so they carry over from one answer to the next.
 */
#include "HistoryListModel.h"

#include <QColor>

#include <algorithm>
#include <vector>

#include "OrderMsgAnalysisManage.h"
#include "UiData.h"

namespace {
// Not empty: the row formatter writes full dates and times.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

HistoryListModel::HistoryListModel(const QStringList& headers, int sortColumn, bool stableSort, QObject* parent)
    : OrderListModelBase(headers, parent), m_sortColumn(sortColumn), m_stableSort(stableSort)
{
    // The cached rows hold translated texts: rebuild them on a language
    // switch, after the row builder has its new texts (it is made first, so
    // its handler runs first).
    COrderMsgAnalysisManage::instance();
    // The virtual call is made when the signal fires, so a subclass's override runs and can renew
    // its record texts before the rows are rebuilt.
    connect(UiData::instance(), &UiData::languageChangedSignal, this, [this](int) { retranslateRows(); });
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    if (index.row() < 0 || index.row() >= m_shown.size())
        return QVariant();
    const Entry* e = entry(m_shown.at(index.row()));
    if (!e)
        return QVariant();
    if (givesText(role))
        return cellText(*e, index.column());
    if (role == Qt::ForegroundRole)
        return columnColour(colourColumn(index.column()), e->row.directionColor, e->row.statusColor);
    return QVariant();
}

void HistoryListModel::setOrderFiltering(const QList<OrderFiltering>& conditions)
{
    m_conditions.clear();
    for (const OrderFiltering& c : conditions)
        m_conditions.insert(c.type, c);
    applyFilter();
}

void HistoryListModel::setOrderFilter(const QList<OrderFilterType>& categories)
{
    m_categories.clear();
    for (const OrderFilterType& c : categories)
        m_categories.insert(c.value);
    applyFilter();
}

// Calls sortShown directly, since resort would open a second reset inside this one.
void HistoryListModel::applyFilter()
{
    beginResetModel();
    refilter();
    sortShown();
    endResetModel();
}

void HistoryListModel::refilter()
{
    m_shown.clear();
    m_shownSet.clear();
    // The map iterates in key order, which is text order: "10" comes before "9". m_shownSet holds
    // the same numbers as m_shown, so the two change together.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (isFilteredOut(it.value().record))
            continue;
        m_shown.append(it.key());
        m_shownSet.insert(it.key());
    }
}

void HistoryListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount() || sortField(column) == orderlist::SortField::None)
        return;
    beginResetModel();
    m_sortColumn = column;
    // 1 stands for descending and 0 for ascending, both in orderlist::lessThan and in the
    // tie-break of sortShown.
    m_sortOrder = order == Qt::DescendingOrder ? 1 : 0;
    sortShown();
    endResetModel();
}

void HistoryListModel::resort()
{
    sort(m_sortColumn, m_sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void HistoryListModel::sortShown()
{
    // The records are looked up once, not in every comparison.
    const orderlist::SortField field = sortField(m_sortColumn);
    struct Item
    {
        orderlist::SortItem sort;
        const QString* number;
    };
    // The items point into m_entries and m_shown instead of copying records and numbers, so
    // neither container may change until the sorted list has been built.
    std::vector<Item> items;
    items.reserve(size_t(m_shown.size()));
    for (const QString& number : std::as_const(m_shown)) {
        auto it = m_entries.constFind(number);
        if (it == m_entries.cend()) {
            // A number without a record still gets an item, so sorting does not shorten the list.
            items.push_back({orderlist::SortItem{}, &number});
            continue;
        }
        const uint32_t seconds = field == orderlist::SortField::CreatedTime   ? it->createdSeconds
                                 : field == orderlist::SortField::UpdatedTime ? it->updatedSeconds
                                                                              : 0;
        items.push_back({orderlist::SortItem{&it->record, seconds}, &it.key()});
    }
    const int order = m_sortOrder;
    const bool byKey = m_tieBreakByKey;
    auto less = [field, order, byKey](const Item& a, const Item& b) {
        if (orderlist::lessThan(a.sort, b.sort, field, order))
            return true;
        // Reached when a does not sort before b; if b does not sort before a either, they are
        // equal and the numbers decide. For equal times, "1002" comes before "1001" in descending
        // order and after it in ascending order.
        if (!byKey || orderlist::lessThan(b.sort, a.sort, field, order))
            return false;
        const int c = a.number->compare(*b.number, Qt::CaseSensitive);
        return order == 1 ? c > 0 : c < 0;
    };
    if (m_stableSort)
        std::stable_sort(items.begin(), items.end(), less);
    else
        std::sort(items.begin(), items.end(), less);
    QStringList sorted;
    sorted.reserve(m_shown.size());
    for (const Item& i : items)
        sorted.append(*i.number);
    m_shown = sorted;
}

// The conditions, status categories and sort settings stay and apply to the next answer.
void HistoryListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    m_shown.clear();
    m_shownSet.clear();
    endResetModel();
}

// Leaves out the tie-break by number: for two equal records it is false both ways, although the
// list may order them.
bool HistoryListModel::lessThan(const QString& a, const QString& b) const
{
    const Entry* ea = entry(a);
    const Entry* eb = entry(b);
    if (!ea || !eb)
        return false;
    const orderlist::SortField field = sortField(m_sortColumn);
    return orderlist::lessThan(ea->record, eb->record, field, m_sortOrder);
}

void HistoryListModel::retranslateRows()
{
    // Hidden entries are rebuilt too, because a later filter change can show them without building
    // their rows again. The rows keep their places, as nothing is filtered or sorted here.
    for (Entry& e : m_entries)
        buildRow(e);
    if (!m_shown.isEmpty() && columnCount() > 0)
        emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, columnCount() - 1));
}

bool HistoryListModel::conditionFails(const UIShowStruct::STOrderData& r, const OrderFiltering& c) const
{
    if (c.type == 3)
        return orderlist::accountConditionHides(c, r.account);
    return orderlist::historyConditionHides(c, r, true);
}

bool HistoryListModel::isFilteredOut(const UIShowStruct::STOrderData& record) const
{
    if (orderlist::statusCategoryHidden(record, m_categories))
        return true;
    // One failing condition is enough to hide the record; it has to pass them all to be shown.
    for (const OrderFiltering& c : m_conditions)
        if (conditionFails(record, c))
            return true;
    return false;
}

// Does not make the record visible; the caller still has to run refilter and resort. The returned
// reference points into m_entries and ends with the next clear.
const HistoryListModel::Entry& HistoryListModel::store(const QString& number, const UIShowStruct::STOrderData& record)
{
    Entry& e = m_entries[number];
    e.record = record;
    e.createdSeconds = orderlist::sortSeconds(record.createdTime);
    e.updatedSeconds = orderlist::sortSeconds(record.updatedTime);
    buildRow(e);
    return e;
}

const HistoryListModel::Entry* HistoryListModel::entry(const QString& number) const
{
    auto it = m_entries.constFind(number);
    return it == m_entries.cend() ? nullptr : &it.value();
}

void HistoryListModel::buildRow(Entry& e) const
{
    // Starts from an empty row, so no text of a replaced record can remain in a field the builder
    // leaves alone.
    e.row = STOrderDisplayRow();
    COrderMsgAnalysisManage::instance()->orderDataToGridRow(e.record, e.row, kDateFormat);
}
