/*
 * Drives a table whose columns can be hidden, moved, narrowed and saved, with its own hover
 * highlight and key handling. Mouse moves emit hoverIndexChanged; the delegate notes the row and
 * asks for repaints through the model's dataChanged signal, and paint() then draws the highlight.
 * Column layouts start from a default found under the table key and are saved as differences from
 * it, so setTableKey() comes before restoreHeaderState(). Widths that were set are kept apart from
 * the narrowed ones that refitColumns() works out on a resize. A keyboard move onto a row without
 * data leaves a pending click, which paintEvent() delivers.
 */
#include "CommonTableView.h"
#include "StoredHotKey.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <climits>

#include "DocumentNumbers.h"
#include "KeyPresses.h"
#include "KeyboardWizardOpener.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "Rights.h"
#include "SessionInfo.h"
#include "TableClumnSelect.h"
#include "UiData.h"

namespace {

// The border between the two saved forms in restoreHeaderState(): a configuration with a lower
// version is read in the legacy form. Raising it would send layouts saved in the present form down
// the legacy path.
const char* const kLayoutVersion = "1.2.3.01";

// Takes a colour or a brush from a model role. Anything else gives an invalid colour, which the
// callers test with isValid().
QColor colorOf(const QVariant& value)
{
    if (!value.isValid())
        return QColor();
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QBrush>())
        return qvariant_cast<QBrush>(value).color();
    return QColor();
}

QList<int> versionFields(const QString& version)
{
    QList<int> fields;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        fields.append(ok && n >= 0 ? n : 0);
    }
    return fields;
}

} // namespace

// ---------------------------------------------------------------- delegate

CCommonTableItemDelegate::CCommonTableItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    // Kept as members because paint() runs for every cell drawn. The normal colour is also what
    // paint() compares a cell's background with, so it has to follow the theme together with the
    // model's colours.
    m_normalColor = UiData::instance()->getThemeColor(0);
    m_hoverColor = UiData::instance()->getThemeColor(6);
    connect(UiData::instance(), &UiData::themeChangedSignal, this,
            &CCommonTableItemDelegate::onThemeChanged);
}

void CCommonTableItemDelegate::setBorderWidths(int left, int top, int right, int bottom)
{
    m_borderLeft = left;
    m_borderTop = top;
    m_borderRight = right;
    m_borderBottom = bottom;
}

void CCommonTableItemDelegate::setModel(QAbstractItemModel* model)
{
    m_model = model;
    // The row number belonged to the former model; kept, it would light an unrelated row of the
    // new one.
    m_hoverRow = -1;
}

void CCommonTableItemDelegate::setEdgeColumn(int column)
{
    m_edgeColumn = column;
}

void CCommonTableItemDelegate::onThemeChanged(BaseConfig::ThemesType)
{
    m_normalColor = UiData::instance()->getThemeColor(0);
    m_hoverColor = UiData::instance()->getThemeColor(6);
}

// Asks for a repaint of a whole row. The view connects the signal to the model's dataChanged, so
// other listeners of the model receive it too, with the background role alone. The row is checked
// against the model because it may have been removed since the pointer was on it.
void CCommonTableItemDelegate::repaintRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const int last = qMax(0, m_model->columnCount() - 1);
    emit requestRepaintSignal(m_model->index(row, 0), m_model->index(row, last),
                              QVector<int>{Qt::BackgroundRole});
}

// Moves the highlight to another row, or takes it away for an invalid index. A range of -1 to -1
// lights the whole row. Going from row 3 to row 4 repaints 4 and then 3; m_hoverRow changes before
// the requests because paint() reads it.
void CCommonTableItemDelegate::onHoverIndexChanged(const QModelIndex& index, int beginHoverCol,
                                                   int endHoverCol)
{
    if (!m_model)
        return;
    const bool rangeChanged = beginHoverCol != m_hoverBegin || endHoverCol != m_hoverEnd;
    m_hoverBegin = beginHoverCol;
    m_hoverEnd = endHoverCol;
    if (index.isValid()) {
        const int previous = m_hoverRow;
        m_hoverRow = index.row();
        // Moving along one row repaints only when the lit range moved.
        if (previous == m_hoverRow && !rangeChanged)
            return;
        repaintRow(m_hoverRow);
        if (previous >= 0 && previous != m_hoverRow)
            repaintRow(previous);
    } else if (m_hoverRow >= 0) {
        const int previous = m_hoverRow;
        m_hoverRow = -1;
        repaintRow(previous);
    }
}

// Draws a hovered cell as if it were selected: the base class then fills it with the highlight
// colour chosen here. The highlighted text colour is set to the cell's own text colour, so neither
// hover nor selection changes how the text reads.
void CCommonTableItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    const int theme = UiData::instance()->getThemesType();

    QColor text = colorOf(index.data(Qt::ForegroundRole));
    if (!text.isValid()) {
        text = theme == BaseConfig::Themes_White ? QColor(0x12, 0x1C, 0x32) : QColor(Qt::white);
        // Cells without a colour of their own read in the theme's text
        // colour, whatever palette the view's style left.
        opt.palette.setColor(QPalette::Text, text);
    }
    opt.palette.setColor(QPalette::HighlightedText, text);

    const QColor background = colorOf(index.data(Qt::BackgroundRole));
    // A background equal to the theme's normal colour counts as none; otherwise models that return
    // the normal colour for plain cells would never show a hover.
    const bool ownBackground = background.isValid() && background != m_normalColor;
    const bool selected = opt.state & QStyle::State_Selected;
    if (!selected && index.row() == m_hoverRow) {
        // A colour of the cell's own wins over the hover colour. Otherwise the lit range decides:
        // with 2 to 4, columns 2, 3 and 4 take the hover colour and column 5 keeps its background.
        QColor highlight;
        if (ownBackground)
            highlight = background;
        else if ((m_hoverBegin == -1 && m_hoverEnd == -1)
                 || (index.column() >= m_hoverBegin && index.column() <= m_hoverEnd))
            highlight = m_hoverColor;
        else
            highlight = background;
        // Without any colour the cell is painted as it is.
        if (highlight.isValid()) {
            opt.state |= QStyle::State_Selected;
            opt.palette.setColor(QPalette::Highlight, highlight);
        }
    } else if (selected && ownBackground) {
        // A selected cell with its own background keeps that colour in place of the selection's.
        opt.palette.setColor(QPalette::Highlight, background);
    }
    if (opt.direction == Qt::RightToLeft)
        opt.direction = Qt::LeftToRight;

    QItemDelegate::paint(painter, opt, index);

    // The first shown column gets a line on its left even when no borders are set.
    const bool edge = index.column() == m_edgeColumn;
    if (m_borderLeft <= 0 && m_borderTop <= 0 && m_borderRight <= 0 && m_borderBottom <= 0 && !edge)
        return;
    // Themes without a branch below draw their lines in the painter's present colour.
    QPen pen = painter->pen();
    if (theme == BaseConfig::Themes_Dark)
        pen.setColor(QColor(0x3B, 0x3D, 0x53));
    else if (theme == BaseConfig::Themes_White)
        pen.setColor(QColor(0xBB, 0xC1, 0xD1));
    const QRect r = opt.rect;
    painter->save();
    auto line = [&](int width, const QPoint& a, const QPoint& b) {
        // A pen of width 0 still draws a line one pixel wide in Qt, so a border of 0 has to be
        // skipped here.
        if (width <= 0)
            return;
        pen.setWidth(width);
        painter->setPen(pen);
        painter->drawLine(a, b);
    };
    line(m_borderLeft, r.bottomLeft(), r.topLeft());
    line(m_borderTop, r.topRight(), r.topLeft());
    line(m_borderRight, r.bottomRight(), r.topRight());
    line(m_borderBottom, r.bottomRight(), r.bottomLeft());
    if (edge)
        line(1, r.bottomLeft(), r.topLeft());
    painter->restore();
}

// ------------------------------------------------------------------- style

CCommonTableStyle::CCommonTableStyle()
    : QProxyStyle(static_cast<QStyle*>(nullptr))
{
}

// A negative margin is ignored and the former one stays.
void CCommonTableStyle::setTextMargin(int margin)
{
    if (margin >= 0)
        m_textMargin = margin;
}

// Stretches the drop mark over the whole row instead of the one cell under the pointer.
// m_totalWidth comes from the view's updateTotalColumnWidth(), which has to follow each change of
// the columns for the mark to reach the last one.
void CCommonTableStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const
{
    if (element == PE_IndicatorItemViewItemDrop && option && !option->rect.isNull() && widget) {
        const auto* table = qobject_cast<const QTableView*>(widget);
        const int headerHeight = table ? table->horizontalHeader()->height() : 25;
        const int y = widget->mapFromGlobal(QCursor::pos()).y();
        // The pointer is mapped to the table, which includes the header, while the option's
        // rectangle counts from below it. With a header of 25, a pointer at 60 is at 35 and so
        // lies in a row from 25 to 49.
        const int inView = y - headerHeight;
        if (inView >= option->rect.top() && inView <= option->rect.bottom()) {
            QStyleOption stretched(*option);
            stretched.rect = QRect(0, option->rect.top(), m_totalWidth, option->rect.height());
            QPen pen = painter->pen();
            pen.setColor(QColor(0x27, 0x7B, 0xFF));
            painter->setPen(pen);
            QProxyStyle::drawPrimitive(element, &stretched, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

// Two header labels are treated specially: a title without a sort indicator that splits into two
// lines, and a title with one, which is drawn by hand. Everything else goes to the base style.
void CCommonTableStyle::drawControl(ControlElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
    if (element == CE_HeaderLabel) {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (m_titlesWrapped && header && header->orientation == Qt::Horizontal
            && header->sortIndicator == QStyleOptionHeader::None) {
            const QStringList lines = CCommonTableView::titleLines(header->text, header->fontMetrics);
            if (lines.size() > 1) {
                // The base draws the lines under the title's alignment; it
                // would elide the one-line text first.
                QStyleOptionHeaderV2 wrapped;
                // A reference to the plain part of the option: assigning an older option through
                // it leaves the newer fields at their defaults.
                QStyleOptionHeader& plain = wrapped;
                if (const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option))
                    wrapped = *v2;
                else
                    plain = *header;
                wrapped.text = lines.join(QLatin1Char('\n'));
                wrapped.textElideMode = Qt::ElideNone;
                QProxyStyle::drawControl(element, &wrapped, painter, widget);
                return;
            }
        }
        if (header && header->sortIndicator != QStyleOptionHeader::None) {
            // The title is placed by hand so that it keeps clear of the indicator. If it is not
            // left-aligned it ends 10 pixels before the section's right edge: section at 100,
            // width 80, text 40 gives x = 100 + 80 - 40 - 10 = 130. In a height of 25, text 15
            // high starts 5 pixels down.
            const QFontMetrics metrics = header->fontMetrics;
            const int textWidth = metrics.horizontalAdvance(header->text);
            const int textHeight = metrics.height();
            const QRect section = header->rect;
            const int x = (header->textAlignment & Qt::AlignLeft)
                              ? section.left()
                              : section.left() + section.width() - textWidth - 10;
            const int y = section.top() + (section.height() - textHeight) / 2;
            painter->save();
            painter->setPen(header->palette.color(header->palette.currentColorGroup(), QPalette::Text));
            // The rectangle is a fifth wider than the measured text, so rounding in the measure
            // does not cut the last letter.
            painter->drawText(QRect(x, y, int(textWidth * 1.2), textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              header->text);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Qt's item delegate takes the space beside a cell's text from this metric. neededWidth() asks for
// the same one, so measured and drawn margins agree.
int CCommonTableStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                   const QWidget* widget) const
{
    if (metric == PM_FocusFrameHMargin)
        return m_textMargin;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// ------------------------------------------------------------- header menu

CTableViewHeaderMenu::CTableViewHeaderMenu(CCommonTableView*)
    : QMenu(nullptr)
{
    setObjectName(QStringLiteral("tableViewHeaderMenu"));
    // The menu has no parent and deletes itself once closed; whoever opens it must not use the
    // pointer after exec() returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QAction* list = addAction(tr("List setting"));
    QAction* reset = addAction(tr("Restore default setting"));
    connect(list, &QAction::triggered, this, &CTableViewHeaderMenu::listSettingSignal);
    connect(reset, &QAction::triggered, this, &CTableViewHeaderMenu::resetSettingSignal);
}

// -------------------------------------------------------------------- view

CCommonTableView::CCommonTableView(QWidget* parent)
    : QTableView(parent)
{
    m_delegate = new CCommonTableItemDelegate(this);
    setItemDelegate(m_delegate);
    connect(this, &CCommonTableView::hoverIndexChanged, m_delegate,
            &CCommonTableItemDelegate::onHoverIndexChanged);

    m_style = new CCommonTableStyle;
    // setStyle() does not take ownership, so the view is made the style's parent to have it
    // deleted with the view.
    m_style->setParent(this);
    setStyle(m_style);
    // After a theme switch the new sheet is in place: take the style again
    // so the sheet wraps it (a widget with its own style keeps the old one).
    // Once per switch: taken again on every style change as well, each
    // switch re-polished every table several times over.
    // A hidden table takes it when next shown.
    connect(
        UiData::instance(), &UiData::themeChangedSignal, this,
        [this] {
            if (isVisible())
                setStyle(m_style);
            else
                m_restyleOnShow = true;
        },
        Qt::QueuedConnection);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without tracking, moves arrive only while a button is held, and both the hover highlight and
    // the tool tips from the entered signal would stop working.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(18);
    verticalHeader()->setMaximumSectionSize(50);
    // visibleRowCount(), firstVisibleRow() and the scroll signal reckon with this default height,
    // not with the height of single rows.
    verticalHeader()->setDefaultSectionSize(25);

    horizontalHeader()->show();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->installEventFilter(this);
    // Context-menu events reach the header through its viewport.
    horizontalHeader()->viewport()->installEventFilter(this);

    connect(this, &QAbstractItemView::entered, this, &CCommonTableView::showToolTip);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CCommonTableView::onHeaderClickedSlot);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CCommonTableView::onSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this,
            &CCommonTableView::onSectionCountChanged);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &CCommonTableView::onsectionMoved);
}

CCommonTableView::~CCommonTableView() = default;

void CCommonTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    // The waiting click belongs to the former model and must not be delivered for the new one.
    m_pendingClick = QPersistentModelIndex();
    m_delegate->setModel(model);
    if (model) {
        // Chains the delegate's repaint request to the model's own change signal. Setting the same
        // model twice must not double it, hence the unique connection.
        connect(m_delegate,
                qOverload<const QModelIndex&, const QModelIndex&, const QVector<int>&>(
                    &CCommonTableItemDelegate::requestRepaintSignal),
                model, &QAbstractItemModel::dataChanged, Qt::UniqueConnection);
    }
}

int CCommonTableView::columnCount() const
{
    return model() ? model()->columnCount() : 0;
}

// The flag tells how the list is meant: true, the listed columns have an indicator; false, the
// others do. With the list {2} and false, column 2 gives false and column 3 gives true.
bool CCommonTableView::isSortIndicatorColumn(int column) const
{
    return m_sortIndicatorColumns.contains(column) == m_sortIndicatorFlag;
}

// Gives an empty object when there is no key or no entry for it; setTableKey() then changes
// nothing and saveHeaderState() writes nothing.
QJsonObject CCommonTableView::defaultLayout() const
{
    if (m_tableKey.isEmpty())
        return QJsonObject();
    return BaseConfig::instance()->getTableViewConfig(QStringLiteral("TableView"))
        .value(m_tableKey)
        .toObject();
}

// Compares field by field as numbers, the shorter version filled up with zeros. "1.2.3" becomes 1,
// 2, 3, 0 and is lower than 1, 2, 3, 1, so it is legacy; "1.2.10" is not, since 10 is more than 3.
// A blank version counts as legacy.
bool CCommonTableView::isLegacyLayoutVersion(const QString& version)
{
    if (version.trimmed().isEmpty())
        return true;
    QList<int> have = versionFields(version);
    QList<int> current = versionFields(QString::fromLatin1(kLayoutVersion));
    const int n = qMax(have.size(), current.size());
    while (have.size() < n)
        have.append(0);
    while (current.size() < n)
        current.append(0);
    for (int i = 0; i < n; ++i) {
        if (have.at(i) != current.at(i))
            return have.at(i) < current.at(i);
    }
    return false;
}

// Applies the default layout of a table: hidden columns, widths and order. The logical index is
// also the default position, so this undoes moved columns as well. Columns whose entry lies
// outside the model are left alone.
void CCommonTableView::setTableKey(const QString& key)
{
    m_tableKey = key;
    const QJsonObject layout = defaultLayout();
    if (layout.isEmpty())
        return;
    const int f = CLoginDataManager::instance()->getViewParam(5);
    const int count = columnCount();
    // Widths are stored once for each value of this setting: the value 1 reads and writes
    // "width1", so a width saved under one value does not touch another.
    const QString widthKey = QStringLiteral("width%1").arg(f);
    for (auto it = layout.begin(); it != layout.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        int c = -1;
        if (!documentInt(entry.value(QStringLiteral("logicalIndex")), c) || c < 0 || c >= count)
            continue;
        setColumnHiddenChecked(c, entry.value(QStringLiteral("isHide")).toBool());
        int width = 0;
        documentInt(entry.value(widthKey), width);
        // A default narrower than the title is raised to what the title needs; saveHeaderState()
        // applies the same rule before it compares.
        setColumnWidth(c, minimumColumnWidth(c, width));
        // Swaps column c into position c. Later swaps do not disturb it, because they exchange
        // their own position with one still held by the column being placed.
        const int v = horizontalHeader()->visualIndex(c);
        if (v != c && v >= 0)
            horizontalHeader()->swapSections(v, c);
    }
}

// Writes only what differs from the default layout, such as {"isHide": true} for a column hidden
// by the user. A table that equals its default inserts nothing, and params is then left as it was.
void CCommonTableView::saveHeaderState(QJsonObject& params, const QString& key) const
{
    const QJsonObject layout = defaultLayout();
    const int f = CLoginDataManager::instance()->getViewParam(5);
    const QString widthKey = QStringLiteral("width%1").arg(f);
    const int count = columnCount();
    QJsonObject result;
    for (auto it = layout.begin(); it != layout.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        int c = -1;
        if (!documentInt(entry.value(QStringLiteral("logicalIndex")), c) || c < 0 || c >= count)
            continue;
        QJsonObject diff;
        const bool hidden = isColumnHidden(c);
        if (hidden != entry.value(QStringLiteral("isHide")).toBool())
            diff.insert(QStringLiteral("isHide"), hidden);
        // The default position of a column is its logical index, as setTableKey() puts it there.
        const int visual = horizontalHeader()->visualIndex(c);
        if (visual != c)
            diff.insert(QStringLiteral("visualIndex"), visual);
        int defaultWidth = 0;
        documentInt(entry.value(widthKey), defaultWidth);
        // Compares the width that was set, not the narrowed one on the screen; otherwise a small
        // window would be saved as the user's choice. A hidden column's width is left out.
        if (!hidden && setWidth(c) != minimumColumnWidth(c, defaultWidth))
            diff.insert(widthKey, setWidth(c));
        if (!diff.isEmpty())
            result.insert(it.key(), diff);
    }
    if (!result.isEmpty())
        params.insert(key.isEmpty() ? m_tableKey : key, result);
}

// Reads one of two saved forms, chosen by the version of the stored configuration. The present
// form holds differences only and leaves out what equals the default, so the default layout must
// already be applied.
void CCommonTableView::restoreHeaderState(const QJsonObject& params, const QString& key)
{
    const int count = columnCount();
    QHeaderView* header = horizontalHeader();
    // Saved layouts come from the stored configuration: indexes outside the
    // model, non-numbers and widths of 0 or less are skipped.
    if (isLegacyLayoutVersion(CLoginDataManager::instance()->getConfigVersion())) {
        // The legacy form spreads a table over several entries: key + "columnWidth" for the
        // widths, key + the column number for its position, and key + "hideColumns" for the hidden
        // ones.
        const QJsonObject widths = params.value(key + QStringLiteral("columnWidth")).toObject();
        for (int i = 0; i < count; ++i) {
            int visual = -1;
            const QString moveKey = key + QString::number(i);
            if (params.contains(moveKey) && documentInt(params.value(moveKey), visual) && visual >= 0
                && visual < count && header->visualIndex(i) != visual)
                header->swapSections(header->visualIndex(i), visual);
            int width = 0;
            if (widths.contains(QString::number(i)) && documentInt(widths.value(QString::number(i)), width)
                && width > 0) {
                // A saved width shows a hidden column again. The hide list is read after this
                // loop, so a column found in both ends up hidden.
                setColumnWidth(i, width);
                if (isColumnHidden(i))
                    setColumnHiddenChecked(i, false);
            }
        }
        const QJsonArray hide = params.value(key + QStringLiteral("hideColumns")).toArray();
        for (const QJsonValue& value : hide) {
            int c = -1;
            if (documentInt(value, c) && c >= 0 && c < count)
                setColumnHiddenChecked(c, true);
        }
        return;
    }

    const QString k = key.isEmpty() ? m_tableKey : key;
    const QJsonObject defaults = defaultLayout();
    // With nothing saved the default entries themselves run through the loop below.
    QJsonObject saved = params.value(k).toObject();
    if (saved.isEmpty())
        saved = defaults;
    const int f = CLoginDataManager::instance()->getViewParam(5);
    const QString widthKey = QStringLiteral("width%1").arg(f);
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        // The default layout is what ties a name to a column, so a saved name that it does not
        // have is skipped.
        if (!defaults.contains(it.key()) || !it.value().isObject())
            continue;
        int c = -1;
        if (!documentInt(defaults.value(it.key()).toObject().value(QStringLiteral("logicalIndex")), c) || c < 0
            || c >= count)
            continue;
        const QJsonObject entry = it.value().toObject();
        const QJsonValue hide = entry.value(QStringLiteral("isHide"));
        // A missing or non-boolean value leaves the column as it is, since missing means unchanged
        // from the default.
        if (hide.isBool())
            setColumnHiddenChecked(c, hide.toBool());
        int visual = -1;
        if (entry.contains(QStringLiteral("visualIndex"))
            && documentInt(entry.value(QStringLiteral("visualIndex")), visual) && visual >= 0 && visual < count
            && visual != header->visualIndex(c))
            header->swapSections(header->visualIndex(c), visual);
        // Comes after hiding, so it sees the column's final state. The saved width is taken as it
        // stands, without the title's minimum.
        int width = 0;
        if (entry.contains(widthKey) && documentInt(entry.value(widthKey), width) && width > 0
            && !isColumnHidden(c))
            setColumnWidth(c, width);
    }
}

// The gate for the view's own hiding and showing: an always shown column wins over an always
// hidden one, and both win over the caller's wish. The edge line is worked out again because the
// first shown column may have changed.
void CCommonTableView::setColumnHiddenChecked(int column, bool hide)
{
    if (m_alwaysShown.contains(column)) {
        if (isColumnHidden(column))
            setColumnHidden(column, false);
    } else if (m_alwaysHidden.contains(column)) {
        if (!isColumnHidden(column))
            setColumnHidden(column, true);
    } else {
        setColumnHidden(column, hide);
    }
    updateEdgeColumn();
}

void CCommonTableView::addAlwaysShownColumn(int column)
{
    if (!m_alwaysShown.contains(column))
        m_alwaysShown.append(column);
    setColumnHiddenChecked(column, false);
}

void CCommonTableView::setColumnExcluded(int column, bool excluded)
{
    if (excluded) {
        if (!m_alwaysHidden.contains(column))
            m_alwaysHidden.append(column);
        // Goes through the check, so a column that is also on the always shown list stays visible.
        setColumnHiddenChecked(column, true);
    } else {
        m_alwaysHidden.removeAll(column);
        setColumnHiddenChecked(column, false);
    }
}

void CCommonTableView::setSortIndicatorColumns(const QList<int>& columns, bool flag)
{
    m_sortIndicatorColumns = columns;
    m_sortIndicatorFlag = flag;
}

void CCommonTableView::setActivateMode(int mode)
{
    m_activateMode = mode;
    // The connection is unique: setting the mode again must not make one Return emit doubleClicked
    // twice.
    if (mode & DoubleClickOnEnter)
        connect(this, &QAbstractItemView::activated, this, &CCommonTableView::activatedSlot,
                Qt::UniqueConnection);
    else
        disconnect(this, &QAbstractItemView::activated, this, &CCommonTableView::activatedSlot);
}

void CCommonTableView::setHoverMode(int margin)
{
    m_style->setTextMargin(margin);
    // Kept here as well because showToolTip() chooses its allowance by it.
    m_textMargin = margin;
}

void CCommonTableView::setGridShown(bool shown)
{
    setShowGrid(shown);
    if (!shown)
        m_delegate->setEdgeColumn(-1);
}

void CCommonTableView::setCellBorders(int left, int top, int right, int bottom)
{
    m_delegate->setBorderWidths(left, top, right, bottom);
}

// The given width, but at least the title plus room around it. A title of 40 pixels needs 54, or
// 64 with a sort indicator; so 30 becomes 54 and 80 stays 80.
int CCommonTableView::minimumColumnWidth(int column, int width) const
{
    const QString text = model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                                 : QString();
    const int w = fontMetrics().horizontalAdvance(text);
    const int minimum = w + (isSortIndicatorColumn(column) ? 24 : 14);
    return qMax(width, minimum);
}

// Adds up the shown sections and hands the sum to the style for the drop mark.
void CCommonTableView::updateTotalColumnWidth()
{
    if (!model())
        return;
    int total = 0;
    for (int c = 0; c < horizontalHeader()->count(); ++c) {
        if (!horizontalHeader()->isSectionHidden(c))
            total += horizontalHeader()->sectionSize(c);
    }
    m_style->setTotalWidth(total);
}

// Looks in visual order, not column order: with the order 2, 0, 1 and column 2 hidden, the edge
// goes to column 0. If no column is shown, the former edge stays.
void CCommonTableView::updateEdgeColumn()
{
    QHeaderView* header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c)) {
            m_delegate->setEdgeColumn(c);
            return;
        }
    }
}

// Counts the rows that fit by the default height, plus one for a row cut off at the border, plus
// extra. A height of 250 with rows of 25 and an extra of 2 gives 10 + 3 = 13; a negative extra
// counts as 0.
int CCommonTableView::visibleRowCount(int extra) const
{
    const int section = verticalHeader()->defaultSectionSize();
    if (section == 0)
        return 0;
    return height() / section + (extra < 0 ? 1 : extra + 1);
}

// When scrolling by pixels the stored top is a pixel offset: 60 with rows of 25 gives row 2.
// Otherwise it is already a row.
int CCommonTableView::firstVisibleRow() const
{
    const int section = verticalHeader()->defaultSectionSize();
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel && section > 0)
        return m_topRow / section;
    return m_topRow;
}

// ------------------------------------------------------------------ events

bool CCommonTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && m_headerMenuEnabled
        && (watched == horizontalHeader() || watched == horizontalHeader()->viewport())) {
        auto* menu = new CTableViewHeaderMenu(this);
        connect(menu, &CTableViewHeaderMenu::listSettingSignal, this, &CCommonTableView::onListSettingSlot);
        connect(menu, &CTableViewHeaderMenu::resetSettingSignal, this, &CCommonTableView::onResetSettingSlot);
        menu->exec(QCursor::pos());
        // Reported as handled, so the header does not get the context-menu event as well.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void CCommonTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int column = index.isValid() ? index.column() : -1;
    int begin = -1;
    int end = -1;
    // Slots may change begin and end, which are read right after the signal, so they have to be
    // connected directly. Begin set to -2 turns the highlight off, both left at -1 light the whole
    // row, and other values are the lit columns.
    emit hoverRepaintColSignal(column, begin, end);
    if (begin == -2)
        emit hoverIndexChanged(QModelIndex(), -1, -1);
    else
        emit hoverIndexChanged(index, begin, end);
    QTableView::mouseMoveEvent(event);
}

void CCommonTableView::leaveEvent(QEvent* event)
{
    emit hoverLeaveSignal();
    emit hoverIndexChanged(QModelIndex(), -1, -1);
    QTableView::leaveEvent(event);
}

// Return and the up and down arrows go to Qt's handler, with m_navigating set so that
// currentChanged() and activatedSlot() can tell keys from the mouse. A held arrow goes on moving,
// since only Return is checked for repeats there. Other keys are tried as a stored hot key first
// and then given to the keyboard wizard.
void CCommonTableView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Return opens once.
        if (!KeyPresses::instance().isNewPress(event)) {
            event->accept();
            return;
        }
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Marks what the base handler does as keyboard work, and only that:
        // the release may go to a dialog the key opened or to another
        // widget, and a flag left set would turn every later mouse click
        // into two.
        const QScopedValueRollback<bool> navigating(m_navigating, true);
        QTableView::keyPressEvent(event);
        return;
    }
    default:
        break;
    }
    // A held key acts once: its repeats send no hot key again (a held order
    // key would send order after order) and open nothing.
    if (!KeyPresses::instance().isNewPress(event)) {
        event->accept();
        return;
    }
    if (emitStoredHotKey(event, event->key() + int(event->modifiers()), QStringLiteral("CCommonTableView")))
        return;
    // Everything else goes to the keyboard wizard; the table itself does not
    // move on page, arrow-side, Home or End keys.
    CKeyboardWizardOpener::open(event);
}

// An empty text counts as no data, as does an invalid value; a number counts as data even when it
// is 0.
bool CCommonTableView::isDisplayDataValid(const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    return value.isValid() && !(value.userType() == QMetaType::QString && value.toString().isEmpty());
}

// With ClickOnMove, a move by key is reported as a click on the new cell. If that row has no data
// yet the click waits for paintEvent(). A later move by other means drops the waiting click, so
// that it does not arrive for a row the user has left.
void CCommonTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_navigating && (m_activateMode & ClickOnMove)) {
        if (isDisplayDataValid(current)) {
            m_pendingClick = QPersistentModelIndex();
            emit clicked(current);
        } else {
            // A persistent index follows its row when others are inserted or removed above it, and
            // turns invalid if the row itself goes.
            m_pendingClick = current;
            LOG_INFO("ui", QStringLiteral("[CCommonTableView] current data invalid, row=%1").arg(current.row()));
        }
    } else if (m_pendingClick.isValid()) {
        m_pendingClick = QPersistentModelIndex();
    }
}

void CCommonTableView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QList<int>& roles)
{
    // Qt repaints a changed range down to one pixel past its last row, and
    // so every cell of the next row too: a row's change painted two rows. A
    // change within one row repaints its own cells only; ranges over several
    // rows and accessibility keep Qt's handling.
    const bool oneRow = topLeft.isValid() && bottomRight.isValid() && topLeft != bottomRight
                        && topLeft.row() == bottomRight.row() && topLeft.model() == model()
                        && topLeft.parent() == rootIndex() && bottomRight.parent() == rootIndex();
    if (!oneRow || QAccessible::isActive()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // Accepts the two corners in either order.
    const int first = qMin(topLeft.column(), bottomRight.column());
    const int last = qMax(topLeft.column(), bottomRight.column());
    // Editors and index widgets live on the viewport: an open editor in the
    // row is given its new data as Qt gives a single cell's.
    if (!viewport()->children().isEmpty()) {
        for (int c = first; c <= last; ++c) {
            const QModelIndex cell = topLeft.siblingAtColumn(c);
            if (indexWidget(cell))
                QTableView::dataChanged(cell, cell, roles);
        }
    }
    // A table or row that is not shown has nothing to repaint; Qt paints it in full when it
    // appears.
    if (!isVisible() || isRowHidden(topLeft.row()))
        return;
    // Every column of the range: moved sections are not in column order.
    int left = INT_MAX;
    // The two start values are crossed over, so if every column of the range is hidden, left stays
    // above right and nothing is repainted.
    int right = INT_MIN;
    for (int c = first; c <= last; ++c) {
        if (isColumnHidden(c))
            continue;
        // Widens one span over all columns of the range. Columns at 200 with width 50 and at 0
        // with width 100 give 0 to 250, including whatever lies between them.
        const int x = columnViewportPosition(c);
        left = qMin(left, x);
        right = qMax(right, x + columnWidth(c));
    }
    if (left >= right)
        return;
    // The height is exactly the row's, which keeps the next row out of the repaint.
    const QRect cells(left, rowViewportPosition(topLeft.row()), right - left, rowHeight(topLeft.row()));
    viewport()->update(cells.intersected(viewport()->rect()));
}

void CCommonTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_pendingClick.isValid() && isDisplayDataValid(m_pendingClick)) {
        const QModelIndex index = m_pendingClick;
        // Cleared before the signal, so a repaint caused by a slot cannot deliver the same click
        // again.
        m_pendingClick = QPersistentModelIndex();
        emit clicked(index);
    }
}

// Qt may also emit activated for a mouse double click, which already sends doubleClicked itself.
// The m_navigating check keeps that from being reported twice.
void CCommonTableView::activatedSlot(const QModelIndex& index)
{
    if (m_navigating && (m_activateMode & DoubleClickOnEnter))
        emit doubleClicked(index);
}

// Shows a tip when the cell's text does not fit its column, or when the model gives a tip that
// differs from the text. A text that fits and has no tip of its own shows nothing.
void CCommonTableView::showToolTip(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString display = index.data(Qt::DisplayRole).toString();
    QString tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty())
        tip = display;
    QString measured = display;
    if (display.contains(QLatin1Char('\n'))) {
        // The line with the most characters stands for the whole text; the count of characters
        // decides here, not the pixels.
        measured.clear();
        for (const QString& line : display.split(QLatin1Char('\n'))) {
            if (line.size() > measured.size())
                measured = line;
        }
    }
    // Room for the margins beside the text. With a margin of 6, a text of 90 needs 104: in a
    // column of 100 the tip shows, in one of 120 it does not.
    const int allowance = m_textMargin == 6 ? 14 : 3;
    const int width = fontMetrics().horizontalAdvance(measured) + allowance;
    if (width < columnWidth(index.column()) && tip == display)
        return;
    QToolTip::showText(QCursor::pos(), tip, this);
}

void CCommonTableView::onListSettingSlot()
{
    auto* chooser = new CTableClumnSelect(this);
    connect(chooser, &CTableClumnSelect::selectColumn, this, &CCommonTableView::onSelectColumnSlot);
    QMap<int, TableColumnInfo> columns;
    // Keeps the operation column out of the chooser when the table checks for that right and the
    // session lacks it. The column is found by its translated title, so the model's title must use
    // the same translation.
    const bool dropOperation =
        m_operationRightCheck && !CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM);
    const int count = columnCount();
    for (int c = 0; c < count; ++c) {
        // Always hidden columns are not offered, because choosing one would have no effect.
        if (m_alwaysHidden.contains(c))
            continue;
        const QString title = model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (dropOperation && title == tr("Operation"))
            continue;
        columns.insert(c, TableColumnInfo{title, isColumnHidden(c)});
    }
    chooser->setColumns(columns, m_alwaysShown);
    chooser->exec();
}

// The list holds the columns to show. One that is missing from it is hidden unless it is always
// shown. The signal follows once, after the last column, so a listener sees the finished state.
void CCommonTableView::onSelectColumnSlot(QList<int> list)
{
    const int count = columnCount();
    for (int c = 0; c < count; ++c)
        setColumnHiddenChecked(c, !list.contains(c));
    emit columnVisibleChanged();
}

void CCommonTableView::onResetSettingSlot()
{
    // Setting the same key again applies the default layout anew; a table without a default layout
    // stays as it is.
    setTableKey(m_tableKey);
}

void CCommonTableView::onHeaderClickedSlot(int column)
{
    horizontalHeader()->setSortIndicatorShown(isSortIndicatorColumn(column));
    emit clickedHeaderSignal(column);
}

void CCommonTableView::onSectionResized(int logicalIndex, int, int newSize)
{
    // Remembers a width as set unless refitColumns() is the one changing it. A new size of 0 comes
    // from hiding a section and is skipped, so the column gets its former width back when shown.
    if (m_narrows && !m_fitting && logicalIndex >= 0 && newSize > 0) {
        if (m_setWidths.size() <= logicalIndex)
            m_setWidths.resize(logicalIndex + 1);
        m_setWidths[logicalIndex] = newSize;
    }
    updateTotalColumnWidth();
}

void CCommonTableView::setNarrowsToViewport(bool on)
{
    m_narrows = on;
    m_setWidths.clear();
    if (on) {
        // Takes the widths on the screen as the set ones, by the same path as a resize. The middle
        // argument, the old size, plays no part.
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            onSectionResized(c, 0, columnWidth(c));
        refitColumns();
    }
}

// The width a column should have before any narrowing. Without a recorded one, which an entry of 0
// also means, it is the width on the screen.
int CCommonTableView::setWidth(int column) const
{
    return column < m_setWidths.size() && m_setWidths[column] > 0 ? m_setWidths[column] : columnWidth(column);
}

// Splits a title in two at a space or before a parenthesis and keeps the split whose wider line is
// narrowest. At 10 pixels a letter, "Open Profit (USD)" is 170 wide; "Open" above "Profit (USD)"
// needs 120, "Open Profit" above "(USD)" needs 110 and wins. A title that no split makes narrower
// stays one line.
QStringList CCommonTableView::titleLines(const QString& title, const QFontMetrics& metrics)
{
    QStringList best{title};
    int bestWidth = metrics.horizontalAdvance(title);
    for (int i = 1; i < title.size(); ++i) {
        const bool space = title.at(i) == QLatin1Char(' ');
        // A parenthesis after a space is left to the split at that space, which gives the same two
        // lines.
        const bool parenthesis = title.at(i) == QLatin1Char('(') && !title.at(i - 1).isSpace();
        if (!space && !parenthesis)
            continue;
        const QString first = title.left(i).trimmed();
        // The space at the split is dropped, while the parenthesis opens the second line.
        const QString second = title.mid(space ? i + 1 : i).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int width = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (width < bestWidth) {
            bestWidth = width;
            best = QStringList{first, second};
        }
    }
    return best;
}

int CCommonTableView::titleWidth(int column, bool wrapped) const
{
    if (!wrapped)
        return minimumColumnWidth(column, 0);
    const QString text = model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                                 : QString();
    int widest = 0;
    for (const QString& line : titleLines(text, fontMetrics()))
        widest = qMax(widest, fontMetrics().horizontalAdvance(line));
    // A wrapped title is measured against the room the header's style
    // really leaves for its label (padding and border of the section), not
    // the one-line rule's round figure: it only matters where every pixel
    // counts. One pixel more for the fractional advances.
    QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = text;
    // A trial section 1000 wide: if the style leaves 986 for the label, the margins are 14. A
    // widest line of 60 then gives 60 + 14 + 1 = 75.
    option.rect = QRect(0, 0, 1000, qMax(header->height(), 20));
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    const int margins = label.isValid() ? option.rect.width() - label.width() : 14;
    return widest + margins + 1;
}

int CCommonTableView::titleWidth(int column) const
{
    // A title with a sort indicator is drawn on one line.
    return titleWidth(column, m_titlesWrapped && !isSortIndicatorColumn(column));
}

void CCommonTableView::setTitlesWrapWhenNarrow(bool on)
{
    m_titlesWrap = on;
    // Goes back to one line before fitting, so that the columns are measured and drawn the same
    // way.
    if (!on)
        setTitlesWrapped(false);
    refitColumns();
}

int CCommonTableView::wrappedTitlesExtraHeight() const
{
    // One line is enough, because titleLines() never gives more than two.
    return m_titlesWrapped ? horizontalHeader()->fontMetrics().lineSpacing() : 0;
}

void CCommonTableView::setTitlesWrapped(bool on)
{
    // Also what ends the recursion through the layout: the inner call finds the state already set
    // and returns.
    if (on == m_titlesWrapped)
        return;
    // The state first: growing the header lays the table out again, which
    // fits the columns again and comes back here.
    m_titlesWrapped = on;
    m_style->setTitlesWrapped(on);
    QHeaderView* header = horizontalHeader();
    if (on) {
        // The former minimum is kept here and put back when the titles return to one line.
        m_headerMinimumHeight = header->minimumHeight();
        header->setMinimumHeight(header->sizeHint().height() + header->fontMetrics().lineSpacing());
    } else {
        header->setMinimumHeight(m_headerMinimumHeight);
    }
    updateGeometries();
    header->viewport()->update();
    emit titlesWrappedChanged(on);
}

// The narrowest width that still shows a column's title and texts. Only the first 64 rows are
// measured, which bounds the work on a long table; a wider text further down is not taken into
// account.
int CCommonTableView::neededWidth(int column, bool wrappedTitle) const
{
    // The title as the header draws it, and every cell's text with the
    // delegate's margins and the grid line (a one-line table has few).
    int needed = titleWidth(column, wrappedTitle && !isSortIndicatorColumn(column));
    if (!model())
        return needed;
    // The delegate's margin on one side: the style's metric plus one pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int rows = qMin(model()->rowCount(rootIndex()), 64);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : this->font());
        // Example: a margin metric of 6 makes 7 on each side, so a text of 50 needs 50 + 14 + 1 =
        // 65. For a text of several lines the size is that of the widest one.
        needed = qMax(needed, fm.size(0, index.data(Qt::DisplayRole).toString()).width() + 2 * margin + 1);
    }
    return needed;
}

int CCommonTableView::contentWidth() const
{
    int total = 2 * frameWidth();
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        if (!horizontalHeader()->isSectionHidden(c))
            total += neededWidth(c);
    return total;
}

// Narrows the shown columns so that they fit the viewport. It starts from the set widths each
// time, never from an earlier fit, so the columns grow back when the view does.
void CCommonTableView::refitColumns()
{
    QHeaderView* header = horizontalHeader();
    if (!m_narrows || !model() || header->count() == 0)
        return;
    QList<int> shown;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c))
            shown << c;
    }
    const int room = viewport()->width();
    QHash<int, int> widths;
    qint64 setTotal = 0;
    for (int c : shown) {
        widths[c] = setWidth(c);
        setTotal += widths[c];
    }
    bool wrap = false;
    if (setTotal > room) {
        // Down to the texts, then the room left shared by what each gives up.
        QHash<int, int> needed;
        qint64 neededTotal = 0;
        qint64 spare = 0;
        const auto downToTexts = [&](bool wrappedTitles) {
            neededTotal = 0;
            spare = 0;
            for (int c : shown) {
                // A column is not widened here: if its text needs more than the width that was
                // set, the set width counts.
                needed[c] = qMin(widths[c], neededWidth(c, wrappedTitles));
                neededTotal += needed[c];
                spare += widths[c] - needed[c];
            }
        };
        downToTexts(false);
        // Titles are wrapped only when one-line titles leave no fit; the needs are then measured
        // again with the narrower titles.
        if (m_titlesWrap && neededTotal > room) {
            wrap = true;
            downToTexts(true);
        }
        // Example: room 300, set widths 200 and 200, needs 80 and 160. That leaves 60, shared by
        // what each gives up, 120 and 40 of 160: the widths become 80 + 45 = 125 and 160 + 15 =
        // 175. If the needs alone exceed the room, nothing is left to share and the table scrolls.
        // Division rounds down, so the sum cannot pass the room.
        const qint64 left = qMax<qint64>(0, room - neededTotal);
        for (int c : shown)
            widths[c] = needed[c] + int(spare > 0 ? left * (widths[c] - needed[c]) / spare : 0);
    }
    setTitlesWrapped(wrap);
    // Keeps onSectionResized() from recording the fitted widths as set ones, which would make the
    // narrowing permanent.
    QScopedValueRollback<bool> fitting(m_fitting, true);
    for (int c : shown)
        if (columnWidth(c) != widths[c])
            setColumnWidth(c, widths[c]);
}

void CCommonTableView::showEvent(QShowEvent* event)
{
    if (m_restyleOnShow) {
        m_restyleOnShow = false;
        setStyle(m_style);
    }
    QTableView::showEvent(event);
}

void CCommonTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    refitColumns();
}

void CCommonTableView::onSectionCountChanged(int, int)
{
    // Added or removed sections change the sum that the drop mark is drawn with.
    updateTotalColumnWidth();
}

void CCommonTableView::onsectionMoved(int, int, int)
{
    updateEdgeColumn();
}

void CCommonTableView::verticalScrollbarValueChanged(int value)
{
    // The base handling (fetching more rows, hover re-check) is left out on
    // purpose: owners fill rows from this signal.
    const int top = value > 0 ? value - 1 : value;
    const int section = verticalHeader()->defaultSectionSize();
    const int bottom = section == 0 ? 0 : qMax(top, 0) + height() / section + 1;
    m_topRow = top;
    emit OnVScrollChangedSigna(top, bottom);
}

// Replaces Qt's drag. The outcome of the drag is not looked at, so the view itself removes no rows
// after a move, as Qt's own version would; that is left to whoever takes the drop.
void CCommonTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty() || !model())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    // The drag object takes over the mime data, and Qt deletes the drag itself once it is done.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The view's default action is proposed if the drag supports it. Otherwise a copy is proposed,
    // except in a table that only moves rows within itself.
    Qt::DropAction action = Qt::IgnoreAction;
    if (defaultDropAction() != Qt::IgnoreAction && (supportedActions & defaultDropAction()))
        action = defaultDropAction();
    else if ((supportedActions & Qt::CopyAction) && dragDropMode() != QAbstractItemView::InternalMove)
        action = Qt::CopyAction;
    drag->exec(supportedActions, action);
}
