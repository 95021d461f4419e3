#pragma once
// The rows of the paged order and trade grids, per view: filtered, sorted,
// paged. The filter, build, update and page rules live here once; how a
// view's rows are held is a parameter (OrderStatRows for the product, a
// plain list in the tests' reference model).
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

#include "GridOrderRecords.h"
#include "OrderListRules.h"
#include "STOrderData.h"

using ThatDayTable = QMap<QString, QList<UIShowStruct::STOrderData>>;

namespace gridorder {

// The texts a row sorts by under a column; known false for a column that
// is not sortable (the rows then keep their current order).
struct SortKey
{
    QString k1;
    QString k2;
    bool known = false;
    bool operator==(const SortKey& o) const { return k1 == o.k1 && k2 == o.k2; }
};

// <0 when a sorts before b, 0 when they are equal under the sort.
inline int compareKeys(const SortKey& a, const SortKey& b, bool descending)
{
    if (!a.known)
        return 0;
    int c = a.k1.compare(b.k1);
    if (c == 0)
        c = a.k2.compare(b.k2);
    if (descending)
        c = -c;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

struct OrderRowTraits
{
    using Row = UIShowStruct::STGridOrderData;
    static const QString& id(const Row& r) { return r.orderNo; }
    static SortKey key(const Row& r, int column)
    {
        SortKey k;
        k.known = true;
        switch (column) {
        case 0: k.k1 = r.orderNo; break;
        case 1: k.k1 = r.symbol; break;
        case 4: k.k1 = r.quantityText; break;
        case 5: k.k1 = r.priceText; break;
        case 8: k.k1 = r.avgPriceText; break;
        case 9: k.k1 = r.filledQtyText; break;
        case 10: k.k1 = r.exchange; break;
        case 11:
            k.k1 = r.createdDateTimeText;
            k.k2 = r.orderNo;
            break;
        case 12: k.k1 = r.updatedDateTimeText; break;
        case 14: k.k1 = r.expiryDate; break;
        case 15: k.k1 = r.runner; break;
        default: k.known = false;
        }
        return k;
    }
};

struct TransRowTraits
{
    using Row = UIShowStruct::STGridTransData;
    static const QString& id(const Row& r) { return r.tradeNo; }
    static SortKey key(const Row& r, int column)
    {
        SortKey k;
        k.known = true;
        switch (column) {
        case 0: k.k1 = r.tradeNo; break;
        case 1: k.k1 = r.symbol; break;
        case 4: k.k1 = r.quantityText; break;
        case 5: k.k1 = r.priceText; break;
        case 7: k.k1 = r.dateTimeText; break;
        case 8: k.k1 = r.orderNo; break;
        default: k.known = false;
        }
        return k;
    }
};

struct GridSortInfo
{
    int column = -1;
    int sort = 0; // 1 descending
};

// The grid of one kind (orders or trades) for all views. Rows is a class
// template over the row traits with: setSort(column, descending),
// build(rows), size(), find(id) -> handle or -1, replace(handle, row),
// remove(handle), append(row), at(rank) -> Row&, replaceAt(ranks) after late
// formatting, rows() -> display order.
template <class Traits, template <class> class Rows>
class GridCore
{
public:
    using Row = typename Traits::Row;
    using Converter = std::function<Row(const UIShowStruct::STOrderData&)>;
    using Filter = std::function<bool(const UIShowStruct::STOrderData&, const QString& viewId)>;
    using Formatter = std::function<bool(Row&)>; // true when the row's texts changed

    GridCore(Converter convert, Filter hidden, Formatter format)
        : m_convert(std::move(convert)), m_hidden(std::move(hidden)), m_format(std::move(format))
    {
    }

    // One record: converted once, placed in every built view. A view
    // registered but not built yet is left to its first page, which builds
    // it from the whole cache, this record with the others.
    void updateOne(const UIShowStruct::STOrderData& record)
    {
        const Row row = m_convert(record);
        for (auto it = m_sort.cbegin(); it != m_sort.cend(); ++it) {
            auto data = m_views.find(it.key());
            if (data == m_views.end())
                continue;
            const bool hidden = m_hidden(record, it.key());
            Rows<Traits>& rows = data.value();
            const long long at = rows.find(Traits::id(row));
            if (at >= 0) {
                if (hidden)
                    rows.remove(at);
                else
                    rows.replace(at, row);
            } else if (!hidden) {
                rows.append(row);
            }
        }
    }

    // A list: every registered view rebuilt from it.
    void rebuildAll(const QList<UIShowStruct::STOrderData>& records)
    {
        std::vector<Row> converted;
        converted.reserve(size_t(records.size()));
        for (const auto& r : records)
            converted.push_back(m_convert(r));
        for (auto it = m_sort.cbegin(); it != m_sort.cend(); ++it) {
            std::vector<Row> shown;
            for (int i = 0; i < records.size(); ++i)
                if (!m_hidden(records[i], it.key()))
                    shown.push_back(converted[size_t(i)]);
            freshView(it.key()).build(shown);
        }
    }

    // Builds one view from the cache (accounts in key order, lists in order).
    void createView(const QString& viewId, const ThatDayTable& table)
    {
        std::vector<Row> shown;
        for (auto acc = table.cbegin(); acc != table.cend(); ++acc)
            for (const auto& r : acc.value())
                if (!m_hidden(r, viewId))
                    shown.push_back(m_convert(r));
        freshView(viewId).build(shown);
    }

    bool hasView(const QString& viewId) const { return m_views.contains(viewId); }

    // Stores the setting; false when the view has no rows to sort.
    bool setSort(const QString& viewId, int column, int sort)
    {
        m_sort.insert(viewId, GridSortInfo{column, sort});
        auto data = m_views.find(viewId);
        if (data == m_views.end())
            return false;
        data.value().setSort(column, sort == 1);
        return true;
    }

    // Rows [first, last) of a built view, late-formatted; the total in n.
    // False (no rows) when first is beyond the end.
    bool page(const QString& viewId, int first, int last, int& n, QMap<int, Row>& out)
    {
        Rows<Traits>& rows = m_views[viewId];
        n = int(rows.size());
        if (first < 0)
            first = 0;
        if (n < first)
            return false;
        const int end = qMin(last, n);
        std::vector<long long> changed;
        for (int i = first; i < end; ++i) {
            Row& row = rows.at(i);
            if (!row.securityInfoReady && m_format(row))
                changed.push_back(i);
            out.insert(i, row);
        }
        if (!changed.empty())
            rows.replaceAt(changed);
        return true;
    }

    void removeView(const QString& viewId)
    {
        m_views.remove(viewId);
        m_sort.remove(viewId);
    }

    QList<Row> rowsOf(const QString& viewId) const
    {
        auto it = m_views.find(viewId);
        return it == m_views.end() ? QList<Row>() : it.value().rows();
    }
    int total(const QString& viewId) const
    {
        auto it = m_views.find(viewId);
        return it == m_views.end() ? 0 : int(it.value().size());
    }
    const QMap<QString, GridSortInfo>& sortMap() const { return m_sort; }

private:
    Rows<Traits>& freshView(const QString& viewId)
    {
        Rows<Traits>& rows = m_views[viewId];
        const auto s = m_sort.find(viewId);
        if (s != m_sort.end())
            rows.setSort(s.value().column, s.value().sort == 1);
        else
            rows.setSort(-1, false);
        return rows;
    }

    Converter m_convert;
    Filter m_hidden;
    Formatter m_format;
    QMap<QString, Rows<Traits>> m_views;
    QMap<QString, GridSortInfo> m_sort;
};

// Whether a view hides a record: its status groups (orders only), its
// account conditions, and the cancelled rules.
struct ViewFilters
{
    QMap<QString, QMap<int, OrderFiltering>> filtering;
    QMap<QString, QSet<int>> hiddenGroups;

    static int statusGroupHit(const UIShowStruct::STOrderData& r, const QSet<int>& groups)
    {
        return orderlist::statusCategoryHidden(r, groups);
    }
    bool accountHidden(const UIShowStruct::STOrderData& r, const QString& viewId) const
    {
        auto f = filtering.find(viewId);
        if (f == filtering.end())
            return false;
        for (const OrderFiltering& c : f.value())
            if (orderlist::accountConditionHides(c, r.account))
                return true;
        return false;
    }
    bool orderHidden(const UIShowStruct::STOrderData& r, const QString& viewId) const
    {
        auto g = hiddenGroups.find(viewId);
        if (g != hiddenGroups.end() && statusGroupHit(r, g.value()))
            return true;
        if (accountHidden(r, viewId))
            return true;
        return r.status == 5 && (r.instruction & 0x4000000);
    }
    bool transHidden(const UIShowStruct::STOrderData& r, const QString& viewId) const
    {
        return accountHidden(r, viewId) || r.status == 5;
    }
};

} // namespace gridorder
