#pragma once
// One view's rows in an order-statistic tree: rank for pages, an index by
// row id, logarithmic insert, replace and remove. The order is exactly the
// one a stable re-sort of the displayed list would give:
// - equal keys are ordered by a sequence number: a build or a sort change
//   numbers the rows in their previous order, an appended row takes a number
//   above all others (after its equals);
// - a row whose key changed goes first among its new equals when its old key
//   sorted before them (a number below all others), else last.
#include <QHash>
#include <QList>
#include <QString>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <vector>

#include "GridOrderCore.h"

namespace gridorder {

template <class Traits>
class OrderStatRows
{
public:
    using Row = typename Traits::Row;

    void setSort(int column, bool descending)
    {
        std::vector<int> order = slotsInOrder();
        m_column = column;
        m_descending = descending;
        Tree fresh{Cmp{descending}};
        m_tree.swap(fresh);
        long long seq = 0;
        for (int slot : order) {
            Entry& e = m_entries[size_t(slot)];
            e.key = KeyOf{Traits::key(e.row, m_column), seq++, slot};
            m_tree.insert(e.key);
        }
        m_low = -1;
        m_high = seq;
    }

    void build(const std::vector<Row>& rows)
    {
        Tree fresh{Cmp{m_descending}};
        m_tree.swap(fresh);
        m_entries.clear();
        m_free.clear();
        m_index.clear();
        m_low = -1;
        m_high = 0;
        for (const Row& r : rows)
            append(r);
    }

    size_t size() const { return m_tree.size(); }

    // The row with this id that comes first in display order, or -1.
    long long find(const QString& id) const
    {
        auto it = m_index.constFind(id);
        if (it == m_index.cend() || it->isEmpty())
            return -1;
        int best = it->first();
        const Cmp cmp{m_descending};
        for (int slot : *it)
            if (cmp(m_entries[size_t(slot)].key, m_entries[size_t(best)].key))
                best = slot;
        return best;
    }

    void replace(long long handle, const Row& row)
    {
        Entry& e = m_entries[size_t(handle)];
        if (Traits::id(e.row) != Traits::id(row)) {
            unindex(int(handle), Traits::id(e.row));
            m_index[Traits::id(row)].append(int(handle));
        }
        e.row = row;
        replace(int(handle));
    }

    void remove(long long handle)
    {
        Entry& e = m_entries[size_t(handle)];
        m_tree.erase(e.key);
        unindex(int(handle), Traits::id(e.row));
        e.used = false;
        e.row = Row();
        m_free.push_back(int(handle));
    }

    void append(const Row& row)
    {
        int slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            slot = int(m_entries.size());
            m_entries.emplace_back();
        }
        Entry& e = m_entries[size_t(slot)];
        e.used = true;
        e.row = row;
        e.key = KeyOf{Traits::key(row, m_column), m_high++, slot};
        m_tree.insert(e.key);
        m_index[Traits::id(row)].append(slot);
    }

    Row& at(long long rank) { return m_entries[size_t(m_tree.find_by_order(size_t(rank))->slot)].row; }

    // Rows at these ranks (ascending) may have new texts: re-placed as the
    // stable re-sort would place them.
    void replaceAt(const std::vector<long long>& ranks)
    {
        std::vector<int> handles;
        for (long long r : ranks)
            handles.push_back(m_tree.find_by_order(size_t(r))->slot);
        std::vector<int> first, last;
        for (int h : handles) {
            const Entry& e = m_entries[size_t(h)];
            const SortKey now = Traits::key(e.row, m_column);
            if (now == e.key.key)
                continue;
            (compareKeys(e.key.key, now, m_descending) < 0 ? first : last).push_back(h);
        }
        // Earlier rows must stay ahead of later ones that land in the same
        // group: the "first" ones take falling numbers, so go backwards.
        for (auto it = first.rbegin(); it != first.rend(); ++it)
            rekey(*it, m_low--);
        for (int h : last)
            rekey(h, m_high++);
    }

    QList<Row> rows() const
    {
        QList<Row> out;
        out.reserve(qsizetype(m_tree.size()));
        for (const KeyOf& k : m_tree)
            out.append(m_entries[size_t(k.slot)].row);
        return out;
    }

private:
    struct KeyOf
    {
        SortKey key;
        long long seq = 0;
        int slot = -1;
    };
    struct Cmp
    {
        bool descending = false;
        bool operator()(const KeyOf& a, const KeyOf& b) const
        {
            const int c = compareKeys(a.key, b.key, descending);
            if (c != 0)
                return c < 0;
            return a.seq < b.seq;
        }
    };
    using Tree = __gnu_pbds::tree<KeyOf, __gnu_pbds::null_type, Cmp, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    struct Entry
    {
        Row row;
        KeyOf key;
        bool used = false;
    };

    void replace(int handle)
    {
        Entry& e = m_entries[size_t(handle)];
        const SortKey now = Traits::key(e.row, m_column);
        if (now == e.key.key)
            return;
        rekey(handle, compareKeys(e.key.key, now, m_descending) < 0 ? m_low-- : m_high++);
    }

    void rekey(int handle, long long seq)
    {
        Entry& e = m_entries[size_t(handle)];
        m_tree.erase(e.key);
        e.key = KeyOf{Traits::key(e.row, m_column), seq, handle};
        m_tree.insert(e.key);
    }

    void unindex(int handle, const QString& id)
    {
        auto it = m_index.find(id);
        if (it == m_index.end())
            return;
        it->removeOne(handle);
        if (it->isEmpty())
            m_index.erase(it);
    }

    std::vector<int> slotsInOrder() const
    {
        std::vector<int> out;
        out.reserve(m_tree.size());
        for (const KeyOf& k : m_tree)
            out.push_back(k.slot);
        return out;
    }

    int m_column = -1;
    bool m_descending = false;
    Tree m_tree{Cmp{false}};
    std::vector<Entry> m_entries;
    std::vector<int> m_free;
    QHash<QString, QList<int>> m_index;
    long long m_low = -1;
    long long m_high = 0;
};

} // namespace gridorder
