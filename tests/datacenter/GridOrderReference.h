#pragma once
// The grids' reference model: one view's rows as a plain list, searched
// from the front and fully re-sorted (stable) after every change, exactly as
// the display list would be handled naively. Shared by the differential
// tests and the benchmark.
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

#include "GridOrderCore.h"

namespace gridorder {

template <class Traits>
class ReferenceRows
{
public:
    using Row = typename Traits::Row;

    void setSort(int column, bool descending)
    {
        m_column = column;
        m_descending = descending;
        sort();
    }
    void build(const std::vector<Row>& rows)
    {
        m_rows.clear();
        for (const Row& r : rows)
            m_rows.append(r);
        sort();
    }
    size_t size() const { return size_t(m_rows.size()); }
    long long find(const QString& id) const
    {
        for (int i = 0; i < m_rows.size(); ++i)
            if (Traits::id(m_rows[i]) == id)
                return i;
        return -1;
    }
    void replace(long long at, const Row& row)
    {
        m_rows[at] = row;
        sort();
    }
    void remove(long long at) { m_rows.removeAt(at); }
    void append(const Row& row)
    {
        m_rows.append(row);
        sort();
    }
    Row& at(long long rank) { return m_rows[rank]; }
    void replaceAt(const std::vector<long long>&) { sort(); }
    QList<Row> rows() const { return m_rows; }

private:
    void sort()
    {
        const int column = m_column;
        const bool descending = m_descending;
        std::stable_sort(m_rows.begin(), m_rows.end(), [column, descending](const Row& a, const Row& b) {
            return compareKeys(Traits::key(a, column), Traits::key(b, column), descending) < 0;
        });
    }

    int m_column = -1;
    bool m_descending = false;
    QList<Row> m_rows;
};

} // namespace gridorder
