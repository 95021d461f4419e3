#pragma once
// What the two self-held lists (history orders and history fills) share:
// the records by number with their display rows, the shown list, the
// status categories and conditions that hide records, and the sort.
//
// Display rows are built once when a record arrives (and again on a
// language change), not on every data() call: a repaint asks for every
// visible cell, an answer brings each record once.
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "GridOrderRecords.h"
#include "OrderDisplayRecords.h"
#include "OrderListModelBase.h"
#include "OrderListRules.h"
#include "STOrderData.h"

class HistoryListModel : public OrderListModelBase
{
    Q_OBJECT
public:
    struct Entry
    {
        UIShowStruct::STOrderData record;
        STOrderDisplayRow row;
        // The two sort times, converted once: a local date-time costs a
        // time-zone look-up per conversion.
        uint32_t createdSeconds = 0;
        uint32_t updatedSeconds = 0;
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // One condition per kind, a later one of a kind replacing an earlier.
    void setOrderFiltering(const QList<OrderFiltering>& conditions);
    // The status categories (OrderFilterType values) that hide records.
    void setOrderFilter(const QList<OrderFilterType>& categories);
    // The shown list rebuilt from every stored record, sorted.
    void applyFilter();
    // Only the model's sortable columns sort; any other column leaves the
    // rows, the stored column and order as they were.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Drops every record. Announced as a reset so that no view reads a row
    // that is gone before the next answer arrives.
    void clear();

    // The list sort rule on two numbers under the stored column and order;
    // false when either has no record.
    bool lessThan(const QString& a, const QString& b) const;
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }

    // Rebuilds every display row (names and status texts follow the
    // language); runs by itself on a language switch.
    virtual void retranslateRows();

protected:
    HistoryListModel(const QStringList& headers, int sortColumn, bool stableSort, QObject* parent);

    virtual orderlist::SortField sortField(int column) const = 0;
    virtual QString cellText(const Entry& entry, int column) const = 0;
    virtual bool givesText(int role) const = 0;
    // The column as the shared colour rule knows it (3 direction, 6 status).
    virtual int colourColumn(int column) const { return column; }
    // Kinds 2, 3, 6 and 7 are the same for orders and fills; the models
    // add their own kind 1 (and 4 and 5).
    virtual bool conditionFails(const UIShowStruct::STOrderData& record, const OrderFiltering& condition) const;

    bool isFilteredOut(const UIShowStruct::STOrderData& record) const;
    // Rows that the sort rule finds equal then go by their key (the order
    // or trade number) in the sort's direction, so a re-sort or a new
    // answer never reshuffles them.
    void setTieBreakByKey(bool on) { m_tieBreakByKey = on; }
    // Stores (or replaces) the record under the number and builds its row.
    const Entry& store(const QString& number, const UIShowStruct::STOrderData& record);
    const Entry* entry(const QString& number) const;
    // Sorts the shown list in place, inside a reset.
    void resort();
    // The shown list: every stored number that is not hidden, in number
    // order (not yet sorted).
    void refilter();

    QMap<QString, Entry> m_entries;
    QStringList m_shown;
    QSet<QString> m_shownSet;

private:
    void buildRow(Entry& entry) const;
    void sortShown();

    QSet<int> m_categories;
    QMap<int, OrderFiltering> m_conditions;
    int m_sortColumn;
    int m_sortOrder = 1;
    const bool m_stableSort;
    bool m_tieBreakByKey = false;
};
