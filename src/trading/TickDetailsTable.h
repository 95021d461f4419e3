#pragma once
// The history ticker's grid: one trade per cell (time, price, volume and the
// direction's arrow), the newest in the bottom cell of the first column,
// each column reading in time order downward and the columns going back in
// time to the right. The view asks the market bridge every 250 ms for the
// trades of the columns in sight (plus one on each side), stops the live
// updates while the user looks at older trades and starts them again back
// at the first column.
#include <QItemDelegate>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include "BaseConfig.h"
#include "QuoteDisplayRecords.h"
#include "UiMarketCallbacks.h"

class QPushButton;
class UiMarketDataManage;

class CTickDetailsModel : public QAbstractTableModel
{
public:
    explicit CTickDetailsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;

    void setRowCount(int rows);
    void setColumnCount(int columns);
    // One answer: the map replaces the last; the grid grows by three columns
    // when the answer reaches its last cell.
    void setTickData(int lastKey, const QMap<int, Quotation::TradeTickerItem>& ticks, int firstColumn, int span);
    void clearData();

    // The tick key shown in a cell: rows × (column + 1) − row − 1.
    static int keyOf(int row, int column, int rows) { return rows * (column + 1) - row - 1; }
    const QMap<int, Quotation::TradeTickerItem>& ticks() const { return m_ticks; }

private:
    int m_rows = 20;
    int m_columns = 1;
    QMap<int, Quotation::TradeTickerItem> m_ticks;
};

class CTickDetailsDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CTickDetailsDelegate(QObject* parent = nullptr);
    ~CTickDetailsDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    bool setHoverIndex(const QModelIndex& index);
    // The arrow image of a direction (1 falling, 2 rising) under the user's
    // rise/fall colour setting; empty for any other direction or setting.
    static QString arrowImage(int direction, int upDownSetting);
    // The literal painter: a style sheet on a hidden button per cell and the
    // style's push-button control. Kept as the baseline of the benchmark; the
    // normal path draws a cached pixmap at the same place.
    static void setStyleSheetArrows(bool on);

public slots:
    void onThemeChanged(BaseConfig::ThemesType theme);

private:
    void drawArrow(QPainter* painter, const QRect& cell, const QString& image) const;
    const QPixmap& arrowPixmap(const QString& image) const;

    QPushButton* m_arrowButton = nullptr;
    QColor m_hoverColor;
    QModelIndex m_hoverIndex;
    mutable QMap<QString, QPixmap> m_pixmaps;
};

class CTickDetailsTableView : public QTableView, public UiTradeTickerCallBack
{
    Q_OBJECT
public:
    // manager: the market bridge (the process's when null).
    explicit CTickDetailsTableView(QWidget* parent = nullptr, UiMarketDataManage* manager = nullptr);
    ~CTickDetailsTableView() override;

    void initSymbol(const QString& symbol);
    // Rows or columns of 0 or less are ignored.
    void setGridSize(int rows, int columns);
    void setCellSize(int rowHeight, int columnWidth);
    void pageScroll(int pages);
    void updateTradeTicker(int firstKey, int lastKey, const QMap<int, Quotation::TradeTickerItem>& ticks) override;

    QString viewId() const { return m_viewId; }
    QString symbol() const { return m_symbol; }
    CTickDetailsModel* tickModel() const { return m_model; }
    CTickDetailsDelegate* tickDelegate() const { return m_delegate; }
    int gridRows() const { return m_gridRows; }
    int gridColumns() const { return m_gridColumns; }
    bool liveUpdatesStopped() const { return m_stopUpdate; }

public slots:
    void onUpdataTickSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // f and s of the visible columns: the first asked column and the span.
    void visibleSpan(int extra, int& first, int& span) const;

    UiMarketDataManage* m_manager = nullptr;
    QString m_symbol;
    QString m_viewId;
    QTimer m_timer;
    bool m_stopUpdate = false;
    // Answers to a symbol's queries only: none between initSymbol and the
    // first query for the new symbol.
    bool m_queried = false;
    QPersistentModelIndex m_hoverIndex;
    CTickDetailsModel* m_model = nullptr;
    CTickDetailsDelegate* m_delegate = nullptr;
    int m_gridRows = 0;
    int m_gridColumns = 0;
};
