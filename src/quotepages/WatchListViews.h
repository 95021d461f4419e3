#pragma once
// The two tables of the watch-list page. The common style (mini view): 19
// columns, symbol and name in one cell, only Symbol, Price and Change at
// first. The quote style ("Quote" page): 20 columns with a Name column.
// They compute nothing from quotes: the data side delivers ready rows for
// the window the page asks for; the tables report clicks, sort requests,
// deletions and drag-and-drop reorderings.
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "BaseConfig.h"
#include "ListTableRules.h"
#include "QuoteDisplayRecords.h"
#include "TableItemModels.h"

class CCommonTableView;
class UiMsgNotifyManage;

class CWatchListCommonModel : public CommonDragTableModel
{
    Q_OBJECT
public:
    explicit CWatchListCommonModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaderList(const QStringList& titles);
    void setColumnAlignment(int dataColumn, int alignment);
    void setColumnMap(const QMap<int, int>& map);
    // Resets the model only when the count changes; the held rows stay.
    void setRowCount(int count);
    // Stores every row; cells are signalled one at a time, and only for
    // rows below the row count (a late answer after a shrink is kept
    // quietly).
    void updateRows(const QMap<int, WatchListDisplayData>& rows);
    void clearData();
    // Symbol of a held row; empty when the row has not arrived.
    QString symbolAt(int row) const;
    // Row of a held symbol below the row count; -1 when none.
    int rowOfSymbol(const QString& symbol) const;
    bool isRowHeld(int row) const { return m_rows.contains(row); }
    int heldRowCount() const { return m_rows.size(); }
    int dataColumn(int column) const { return m_columnMap.value(column, kNoDataColumn); }

    static constexpr int kNoDataColumn = 255;
    static constexpr int kColouredColumns[8] = {3, 4, 5, 7, 9, 11, 12, 13};

public slots:
    void onThemeChanged(BaseConfig::ThemesType theme);

protected:
    // A drag carries the symbols: an answer may re-sort the list under it.
    QString rowKey(int row) const override { return symbolAt(row); }
    // Display text of a data column of a row.
    virtual QVariant cellText(const WatchListDisplayData& row, int dataColumn) const;

private:
    QStringList m_titles;
    int m_rowCount = 0;
    QMap<int, int> m_alignments;
    QMap<int, WatchListDisplayData> m_rows;
    QMap<int, int> m_columnMap;
};

class CWatchListQuotModel : public CWatchListCommonModel
{
    Q_OBJECT
public:
    explicit CWatchListQuotModel(QObject* parent = nullptr);

protected:
    QVariant cellText(const WatchListDisplayData& row, int dataColumn) const override;
};

// What both tables share: the table and its model, the sort-click state,
// drag-and-drop reordering, deleting the selected symbols and the row menu.
class CWatchListViewBase : public QWidget
{
    Q_OBJECT
public:
    ~CWatchListViewBase() override;

    void clearData();
    void setRowCount(int count);
    void updateRows(const QMap<int, WatchListDisplayData>& rows, int groupId);
    // The rows in view and, once scrolled, the row above them (end
    // exclusive); both untouched when the scroll bar cannot tell (page
    // step -1).
    void visibleRowRange(int& first, int& end) const;
    void getViewParam(QJsonObject& param, const QString& key) const;
    void setViewParam(const QJsonObject& param, const QString& key);
    void retranslate();

    CCommonTableView* table() const { return m_table; }
    CWatchListCommonModel* model() const { return m_model; }
    int shownGroupId() const { return m_groupId; }
    int sortedColumn() const { return m_sortCycle.column(); }
    int clickCount() const { return m_sortCycle.clicks(); }
    QMap<int, int> columnMap() const { return m_columnMap; }
    // The bridge of the delete question; the process-wide one when null.
    void setNotifier(UiMsgNotifyManage* notifier) { m_notifier = notifier; }

signals:
    void headerClickedSignal(int dataColumn, int order);
    void symbolChangedSignal(const QString& symbol);

public slots:
    void onDeleteOptionalSlot();
    void clickedHeaderSlot(int column);
    void onRowChangedSlot(QStringList symbols, int target);

protected:
    CWatchListViewBase(QWidget* parent, bool commonStyle);
    // Builds the table and model; called by the subclass constructor.
    void build();
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual QStringList headerTitles() const = 0;
    virtual QString logName() const = 0;
    bool isCommonStyle() const { return m_common; }

    CWatchListCommonModel* m_model = nullptr;
    CCommonTableView* m_table = nullptr;
    int m_groupId = 0;
    // Counted per column: another column's click starts its own cycle.
    HeaderSortCycle m_sortCycle;
    QMap<int, int> m_columnMap;

private:
    bool m_common;
    UiMsgNotifyManage* m_notifier = nullptr;
};

class CWatchListCommonView : public CWatchListViewBase
{
    Q_OBJECT
public:
    explicit CWatchListCommonView(QWidget* page);
    ~CWatchListCommonView() override;

public slots:
    void clickedProcess(const QModelIndex& index);

protected:
    QStringList headerTitles() const override;
    QString logName() const override { return QStringLiteral("CWatchListCommonView"); }
};

class CWatchListQuoteView : public CWatchListViewBase
{
    Q_OBJECT
public:
    explicit CWatchListQuoteView(QWidget* page);
    ~CWatchListQuoteView() override;

signals:
    void clickedSymbolSignal(const QString& symbol);

public slots:
    void doubleClickedProcess(const QModelIndex& index);
    void slotClickedProcess(const QModelIndex& index);

protected:
    QStringList headerTitles() const override;
    QString logName() const override { return QStringLiteral("CWatchListQuoteView"); }
};
