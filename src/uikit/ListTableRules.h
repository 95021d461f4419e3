#pragma once
// Rules the quote tables share: the sort cycle of a header click and the
// rows a table asks its data for. The futures lists, the watch lists and the
// option chain poll the data side for the rows in view; one rule decides
// which rows those are, so a partly visible last row is filled everywhere.

#include <QVariant>
#include <QVector>

#include <array>

class QAbstractItemModel;
class QHeaderView;
class QScrollBar;

// The sort state behind a header. A sortable column sorts descending (the
// models' initial order) at its first click and ascending at its second;
// the third click returns the list to the order it is built in. Columns that
// do not sort never reach the cycle; their owner puts the indicator back.
class HeaderSortCycle
{
public:
    enum class Order { None, Descending, Ascending };
    // Which clicks count toward the third: the sorted column's own (a click
    // on another column starts that column's cycle), or any column's.
    enum class Counting { PerColumn, WholeHeader };

    explicit HeaderSortCycle(Counting counting = Counting::PerColumn);

    // A click on a sortable column; the order the list takes.
    Order click(int column);
    // Unsorted again, as after a third click (a dropped row ends the sort).
    void reset();

    // The column of the last click that counted (-1 before the first).
    int column() const { return m_column; }
    Order order() const { return m_order; }
    bool isSorted() const { return m_order != Order::None; }
    // Clicks toward the third since the list was last unsorted.
    int clicks() const { return m_clicks; }

    // Shows the state on the header's indicator. The header flips its own
    // indicator before it reports a click, also on columns that do not sort.
    void showOn(QHeaderView* header) const;

private:
    Counting m_counting;
    int m_column = -1;
    int m_clicks = 0;
    Order m_order = Order::None;
};

// A run of rows: first to last, both included; empty when last < first.
struct RowSpan
{
    int first = 0;
    int last = -1;

    int end() const { return last + 1; } // one past the last
    int count() const { return last >= first ? last - first + 1 : 0; }
    bool operator==(const RowSpan& other) const { return first == other.first && last == other.last; }
};

// The rows in view of a table whose first row in view is `first` and whose
// viewport holds `wholeRows` rows entirely. The last is the row after the
// whole ones: partly visible, or the first one below when the rows fit
// exactly (the data side answers only rows that exist).
RowSpan rowsInView(int first, int wholeRows);

// What a list asks for: the rows in view and, once scrolled, the row above
// them, so that a one-row scroll either way finds its row filled.
RowSpan listWindow(int first, int wholeRows);
// The same from the vertical scroll bar of a table that scrolls by rows: its
// value is the first row in view, its page step the rows held entirely.
RowSpan listWindow(const QScrollBar& bar);

// What each cell of one row shows: its text, text colour and background.
// The lists poll their window four times a second and mostly get it back
// as it was; a redelivered row signals only the cells whose look changed,
// so an unchanged window repaints nothing.
using CellLook = std::array<QVariant, 3>;
using RowLook = QVector<CellLook>;
RowLook rowLook(const QAbstractItemModel& model, int row);
// The columns to signal: those whose look differs, every column of `after`
// when `before` is empty (a row seen for the first time).
QVector<int> changedColumns(const RowLook& before, const RowLook& after);
