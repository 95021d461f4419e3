#pragma once
// The one table widget of the program: whole-row single selection, a hovered
// row painted by the view's own delegate, sort-indicator room in the header,
// a header menu with the column chooser, default and saved column layouts,
// keyboard activation and hot keys.
#include <QFontMetrics>
#include <QItemDelegate>
#include <QJsonObject>
#include <QList>
#include <QMenu>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QProxyStyle>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include "BaseConfig.h"

class CCommonTableView;

class CCommonTableItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CCommonTableItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    void setBorderWidths(int left, int top, int right, int bottom);
    void setModel(QAbstractItemModel* model);
    void setEdgeColumn(int column);
    int edgeColumn() const { return m_edgeColumn; }
    int hoverRow() const { return m_hoverRow; }
    int hoverBeginColumn() const { return m_hoverBegin; }
    int hoverEndColumn() const { return m_hoverEnd; }

signals:
    void requestRepaintSignal(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QVector<int>& roles);
    void requestRepaintSignal(const QModelIndex& topLeft, const QModelIndex& bottomRight);

public slots:
    void onHoverIndexChanged(const QModelIndex& index, int beginHoverCol, int endHoverCol);
    void onThemeChanged(BaseConfig::ThemesType type);

private:
    void repaintRow(int row);

    int m_borderLeft = 0;
    int m_borderTop = 0;
    int m_borderRight = 0;
    int m_borderBottom = 0;
    int m_edgeColumn = 0;
    QColor m_normalColor;
    QColor m_hoverColor;
    int m_hoverRow = -1;
    int m_hoverBegin = -1;
    int m_hoverEnd = -1;
    QAbstractItemModel* m_model = nullptr;
};

class CCommonTableStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CCommonTableStyle();

    void setTotalWidth(const int& width) { m_totalWidth = width; }
    // Horizontal titles drawn on two lines where they break (see
    // CCommonTableView::setTitlesWrapWhenNarrow).
    void setTitlesWrapped(bool on) { m_titlesWrapped = on; }
    int totalWidth() const { return m_totalWidth; }
    // Negative margins are ignored.
    void setTextMargin(int margin);
    int textMargin() const { return m_textMargin; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    int m_totalWidth = 0;
    int m_textMargin = 6;
    bool m_titlesWrapped = false;
};

class CTableViewHeaderMenu : public QMenu
{
    Q_OBJECT
public:
    // The view does not become the menu's parent: the menu deletes itself
    // when closed.
    explicit CTableViewHeaderMenu(CCommonTableView* view);

signals:
    void listSettingSignal();
    void resetSettingSignal();
};

class CCommonTableView : public QTableView
{
    Q_OBJECT
public:
    // Activation-mode bits.
    enum ActivateMode : int {
        ClickOnMove = 1,        // Up/Down emit clicked for the new current row
        DoubleClickOnEnter = 2, // Return/Enter emit doubleClicked
    };

    explicit CCommonTableView(QWidget* parent = nullptr);
    ~CCommonTableView() override;

    void setModel(QAbstractItemModel* model) override;

    void setTableKey(const QString& key);
    QString tableKey() const { return m_tableKey; }
    void saveHeaderState(QJsonObject& params, const QString& key) const;
    void restoreHeaderState(const QJsonObject& params, const QString& key);
    // True when a stored configuration of this version keeps layouts in the
    // legacy form. Versions compare numerically field by field.
    static bool isLegacyLayoutVersion(const QString& version);

    void setColumnHiddenChecked(int column, bool hide);
    void addAlwaysShownColumn(int column);
    void setColumnExcluded(int column, bool excluded);
    void setSortIndicatorColumns(const QList<int>& columns, bool flag);
    void setActivateMode(int mode);
    void setHoverMode(int margin);
    void setGridShown(bool shown);
    void setCellBorders(int left, int top, int right, int bottom);
    void setHeaderMenuEnabled(bool enabled) { m_headerMenuEnabled = enabled; }
    void setOperationRightCheck(bool on) { m_operationRightCheck = on; }
    int minimumColumnWidth(int column, int width) const;
    // While the viewport is narrower than the columns' set widths (the
    // layout's, the saved ones, the user's drags), each column is shown
    // narrower, down to what its title and shown cells need, sharing the
    // room left in proportion to its set width; with room again, the set
    // widths come back. The set widths are what is saved.
    void setNarrowsToViewport(bool on);
    // With narrowing on: while the columns do not fit the viewport even down
    // to their one-line titles, a title of more than one word takes two
    // lines (broken at a space or before an opening parenthesis) and the
    // header grows by a line; with room again the titles take one line.
    void setTitlesWrapWhenNarrow(bool on);
    bool titlesWrapped() const { return m_titlesWrapped; }
    // The height the header has grown by for the titles' second line.
    int wrappedTitlesExtraHeight() const;
    // The width the column's title needs as the header shows it now.
    int titleWidth(int column) const;
    // A title's lines when it may take two: the split whose longer line is
    // the shortest; the title alone when it has no break.
    static QStringList titleLines(const QString& title, const QFontMetrics& metrics);
    // Fits the columns again after their texts changed.
    void refitColumns();
    // The width the shown columns' texts need, frame included.
    int contentWidth() const;
    void updateTotalColumnWidth();
    void updateEdgeColumn();
    int visibleRowCount(int extra) const;
    int firstVisibleRow() const;

    CCommonTableItemDelegate* tableDelegate() const { return m_delegate; }
    CCommonTableStyle* tableStyle() const { return m_style; }
    bool isSortIndicatorColumn(int column) const;
    QList<int> alwaysShownColumns() const { return m_alwaysShown; }
    QList<int> alwaysHiddenColumns() const { return m_alwaysHidden; }
    QModelIndex pendingClick() const { return m_pendingClick; }

signals:
    void clickedHeaderSignal(int column);
    void OnVScrollChangedSigna(int nTopRow, int nBottomRow);
    void columnVisibleChanged();
    void hoverRepaintColSignal(int nowHoverCol, int& beginHoverCol, int& endHoverCol);
    void hoverIndexChanged(const QModelIndex& index, int beginHoverCol = -1, int endHoverCol = -1);
    void hoverLeaveSignal();
    // The titles went to two lines or back to one (the header's height
    // changed by wrappedTitlesExtraHeight()).
    void titlesWrappedChanged(bool wrapped);

public slots:
    void onSelectColumnSlot(QList<int> list);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void activatedSlot(const QModelIndex& index);
    void showToolTip(const QModelIndex& index);
    void onListSettingSlot();
    void onResetSettingSlot();
    void onHeaderClickedSlot(int column);
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    void onSectionCountChanged(int oldCount, int newCount);
    void onsectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);

protected slots:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void verticalScrollbarValueChanged(int value) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QJsonObject defaultLayout() const;
    int columnCount() const;
    bool isDisplayDataValid(const QModelIndex& index) const;
    int setWidth(int column) const;
    int neededWidth(int column, bool wrappedTitle = false) const;
    int titleWidth(int column, bool wrapped) const;
    void setTitlesWrapped(bool on);

    CCommonTableItemDelegate* m_delegate = nullptr;
    CCommonTableStyle* m_style = nullptr;
    bool m_restyleOnShow = false; // a theme switch passed while hidden
    QList<int> m_sortIndicatorColumns;
    bool m_sortIndicatorFlag = true;
    int m_textMargin = 6;
    bool m_headerMenuEnabled = true;
    int m_topRow = 0;
    QList<int> m_alwaysHidden;
    QList<int> m_alwaysShown;
    QString m_tableKey;
    bool m_operationRightCheck = false;
    int m_activateMode = 0;
    // Set only while the base handler runs a Return, Enter, Up or Down.
    bool m_navigating = false;
    QPersistentModelIndex m_pendingClick;
    bool m_narrows = false;
    bool m_fitting = false;  // the widths changing are the fit's, not set ones
    QVector<int> m_setWidths;  // by logical column; 0: none recorded
    bool m_titlesWrap = false;
    bool m_titlesWrapped = false;
    int m_headerMinimumHeight = 0;  // the header's own, while wrapped
};
