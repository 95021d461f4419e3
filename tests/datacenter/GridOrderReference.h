#pragma once
// The grids' reference model, written from the grid rules alone and sharing
// no code with the product's grids: per view a plain list of rows, searched
// from the front and stable-sorted whole after every change, with its own
// filters (status groups, account conditions, cancelled rules), its own
// sort fields per column and its own page rule. The differential tests hold
// the product's grids against it, so a wrong rule shows as a difference.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

#include "GridOrderRecords.h"
#include "STOrderData.h"

namespace gridref {

using Record = UIShowStruct::STOrderData;
using Table = QMap<QString, QList<Record>>; // account -> records in order

// Each view's filter conditions (by type; only type 3, an account in the
// second text, counts) and hidden status groups (orders only).
struct Filters
{
    QMap<QString, QMap<int, OrderFiltering>> conditions;
    QMap<QString, QSet<int>> hiddenGroups;

    // The status groups an order belongs to: -1, 1, 2, 3, 4, 5 are groups 1
    // to 6; an inactive order (6) is group 7 without either mark, 8 with the
    // algorithmic one, 9 with the pending-submit one (both: 8 and 9).
    static QSet<int> groupsOf(const Record& r)
    {
        static const QMap<int, int> plain = {{-1, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
        if (plain.contains(r.status))
            return {plain.value(r.status)};
        if (r.status != 6)
            return {};
        const bool algorithmic = (r.instruction1 & 0x8000000) != 0;
        const bool pendingSubmit = (r.instruction1 & 0x1000000) != 0;
        QSet<int> groups;
        if (!algorithmic && !pendingSubmit)
            groups.insert(7);
        if (algorithmic)
            groups.insert(8);
        if (pendingSubmit)
            groups.insert(9);
        return groups;
    }
    bool otherAccount(const Record& r, const QString& view) const
    {
        const QMap<int, OrderFiltering> list = conditions.value(view);
        return std::any_of(list.cbegin(), list.cend(),
                           [&r](const OrderFiltering& c) { return c.type == 3 && c.text2 != r.account; });
    }
    bool orderHidden(const Record& r, const QString& view) const
    {
        const bool cancelledByBook = r.status == 5 && (r.instruction & 0x4000000) != 0;
        return groupsOf(r).intersects(hiddenGroups.value(view)) || otherAccount(r, view) || cancelledByBook;
    }
    bool tradeHidden(const Record& r, const QString& view) const { return otherAccount(r, view) || r.status == 5; }
};

// The text a row sorts by under a column, and the text that breaks ties;
// false for a column that does not sort.
struct Orders
{
    using Row = UIShowStruct::STGridOrderData;
    static QString id(const Row& r) { return r.orderNo; }
    static bool hidden(const Filters& f, const Record& r, const QString& view) { return f.orderHidden(r, view); }
    static bool sortText(const Row& r, int column, QString& text, QString& tie)
    {
        tie.clear();
        switch (column) {
        case 0: text = r.orderNo; return true;
        case 1: text = r.symbol; return true;
        case 4: text = r.quantityText; return true;
        case 5: text = r.priceText; return true;
        case 8: text = r.avgPriceText; return true;
        case 9: text = r.filledQtyText; return true;
        case 10: text = r.exchange; return true;
        case 11: // same second: by order number
            text = r.createdDateTimeText;
            tie = r.orderNo;
            return true;
        case 12: text = r.updatedDateTimeText; return true;
        case 14: text = r.expiryDate; return true;
        case 15: text = r.runner; return true;
        default: return false;
        }
    }
};

struct Trades
{
    using Row = UIShowStruct::STGridTransData;
    static QString id(const Row& r) { return r.tradeNo; }
    static bool hidden(const Filters& f, const Record& r, const QString& view) { return f.tradeHidden(r, view); }
    static bool sortText(const Row& r, int column, QString& text, QString& tie)
    {
        tie.clear();
        switch (column) {
        case 0: text = r.tradeNo; return true;
        case 1: text = r.symbol; return true;
        case 4: text = r.quantityText; return true;
        case 5: text = r.priceText; return true;
        case 7: text = r.dateTimeText; return true;
        case 8: text = r.orderNo; return true;
        default: return false;
        }
    }
};

template <class Kind>
class Grid
{
public:
    using Row = typename Kind::Row;
    using Convert = std::function<Row(const Record&)>;
    using Format = std::function<void(Row&)>; // a row whose security was not ready

    Grid(const Filters& filters, Convert convert, Format format)
        : m_filters(filters), m_convert(std::move(convert)), m_format(std::move(format))
    {
    }

    // One record into every view that has a sort setting and rows, views in
    // order; a view without rows yet gets them all from the table when first
    // paged.
    void updateOne(const Record& record)
    {
        const Row row = m_convert(record);
        for (const QString& view : m_sort.keys()) {
            if (!m_rows.contains(view))
                continue;
            const bool shown = !Kind::hidden(m_filters, record, view);
            QList<Row>& rows = m_rows[view];
            int at = -1;
            for (int i = 0; i < rows.size() && at < 0; ++i)
                if (Kind::id(rows[i]) == Kind::id(row))
                    at = i;
            if (at >= 0 && shown)
                rows[at] = row;
            else if (at >= 0)
                rows.removeAt(at);
            else if (shown)
                rows.append(row);
            else
                continue;
            sortView(view);
        }
    }

    // A list: every view with a sort setting gets exactly its shown rows.
    void rebuildAll(const QList<Record>& records)
    {
        for (const QString& view : m_sort.keys()) {
            QList<Row> rows;
            for (const Record& r : records)
                if (!Kind::hidden(m_filters, r, view))
                    rows.append(m_convert(r));
            m_rows.insert(view, rows);
            sortView(view);
        }
    }

    // One view from the table: accounts in key order, each list in order.
    void createView(const QString& view, const Table& table)
    {
        QList<Row> rows;
        for (const QList<Record>& list : table)
            for (const Record& r : list)
                if (!Kind::hidden(m_filters, r, view))
                    rows.append(m_convert(r));
        m_rows.insert(view, rows);
        sortView(view);
    }

    // True when the view has rows to sort now.
    bool setSort(const QString& view, int column, int sort)
    {
        m_sort.insert(view, {column, sort == 1});
        if (!m_rows.contains(view))
            return false;
        sortView(view);
        return true;
    }

    // Rows [first, last): those not ready are formatted in place, and the
    // rows stay sorted (a formatted text may sort elsewhere) once the page
    // is taken. False, nothing in out, when first lies beyond the end.
    bool page(const QString& view, int first, int last, int& n, QMap<int, Row>& out)
    {
        QList<Row>& rows = m_rows[view];
        n = int(rows.size());
        first = std::max(first, 0);
        if (first > n)
            return false;
        bool formatted = false;
        for (int i = first; i < std::min(last, n); ++i) {
            if (!rows[i].securityInfoReady) {
                m_format(rows[i]);
                formatted = true;
            }
            out.insert(i, rows[i]);
        }
        if (formatted)
            sortView(view);
        return true;
    }

    void removeView(const QString& view)
    {
        m_rows.remove(view);
        m_sort.remove(view);
    }

    bool hasView(const QString& view) const { return m_rows.contains(view); }
    QList<Row> rowsOf(const QString& view) const { return m_rows.value(view); }
    int total(const QString& view) const { return int(m_rows.value(view).size()); }

private:
    struct Sort
    {
        int column = -1;
        bool descending = false;
    };

    // Stable: equal rows keep their order; a column that does not sort
    // keeps the list as it is. Texts compare as texts ("10" before "9").
    void sortView(const QString& view)
    {
        if (!m_sort.contains(view) || !m_rows.contains(view))
            return;
        const Sort s = m_sort.value(view);
        QList<Row>& rows = m_rows[view];
        std::stable_sort(rows.begin(), rows.end(), [&s](const Row& a, const Row& b) {
            QString ta, tieA, tb, tieB;
            if (!Kind::sortText(a, s.column, ta, tieA) || !Kind::sortText(b, s.column, tb, tieB))
                return false;
            int c = ta.compare(tb);
            if (c == 0)
                c = tieA.compare(tieB);
            return s.descending ? c > 0 : c < 0;
        });
    }

    const Filters& m_filters;
    Convert m_convert;
    Format m_format;
    QMap<QString, QList<Row>> m_rows;
    QMap<QString, Sort> m_sort;
};

} // namespace gridref
