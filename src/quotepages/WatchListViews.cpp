/*
 * Shows a watch list as a table in two styles: a compact one with the name inside the Symbol cell,
 * and a wide one with a Name column. Rows arrive by row number in updateRows, are stored in the
 * model and are painted through data(). Clicks, sorts, drags and deletes go the other way, as
 * signals or calls to the login data manager. A map made in build() turns view columns into the
 * data columns that the model and the sort signal use. The table and the model do not exist until
 * the derived constructor has called build().
 */
#include "WatchListViews.h"

#include "ListTableRules.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "CommonTableView.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "UiData.h"
#include "UiMsgNotifyManage.h"

namespace {

constexpr int kLeftAligned = Qt::AlignLeft | Qt::AlignVCenter;    // 129
constexpr int kRightAligned = Qt::AlignRight | Qt::AlignVCenter;  // 130

// Position of a data column among the eight coloured ones; -1 when none.
int colourSlot(int dataColumn)
{
    for (int i = 0; i < 8; ++i) {
        if (CWatchListCommonModel::kColouredColumns[i] == dataColumn)
            return i;
    }
    return -1;
}

// The slot must be 0 to 7, so callers test for -1 first. The slot is a position in
// kColouredColumns, so this array and the one in backColour must keep the same order as that list.
QColor foreColour(const WatchListDisplayData& row, int slot)
{
    const QColor* colours[8] = {&row.priceColor, &row.changeColor, &row.changeRateColor, &row.bidColor,
                                &row.askColor,   &row.openColor,   &row.highColor,       &row.lowColor};
    return *colours[slot];
}

QColor backColour(const WatchListDisplayData& row, int slot)
{
    const QColor* colours[8] = {&row.priceBackground, &row.changeBackground, &row.changeRateBackground,
                                &row.bidBackground,   &row.askBackground,    &row.openBackground,
                                &row.highBackground,  &row.lowBackground};
    return *colours[slot];
}

void setAllBackColours(WatchListDisplayData& row, const QColor& colour)
{
    row.priceBackground = row.changeBackground = row.changeRateBackground = row.bidBackground = row.askBackground =
        row.openBackground = row.highBackground = row.lowBackground = colour;
}

// Texts 2 to 19 of a row by data column.
QString plainText(const WatchListDisplayData& row, int dataColumn)
{
    // Column 0 has no case and would give an empty text: the cellText methods build the sequence
    // number themselves before they come here.
    switch (dataColumn) {
    case 1: return row.symbol;
    case 2: return row.name;
    case 3: return row.price;
    case 4: return row.change;
    case 5: return row.changeRate;
    case 6: return row.bidVolume;
    case 7: return row.bid;
    case 8: return row.askVolume;
    case 9: return row.ask;
    case 10: return row.previousClose;
    case 11: return row.open;
    case 12: return row.high;
    case 13: return row.low;
    case 14: return row.volume;
    case 15: return row.openInterest;
    case 16: return row.openInterestChange;
    case 17: return row.previousSettlement;
    case 18: return row.expiryDate;
    case 19: return row.firstNoticeDate;
    default: return QString();
    }
}

} // namespace

// ---------------------------------------------------------------- models

CWatchListCommonModel::CWatchListCommonModel(QObject* parent)
    : CommonDragTableModel(parent)
{
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &CWatchListCommonModel::onThemeChanged);
}

int CWatchListCommonModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_rowCount;
}

int CWatchListCommonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_titles.size();
}

void CWatchListCommonModel::setHeaderList(const QStringList& titles)
{
    // No signal is sent: a caller that changes the titles later has to repaint the header, as
    // retranslate() does. The number of titles is also the column count, so it must stay the same
    // once a table uses the model.
    m_titles = titles;
}

void CWatchListCommonModel::setColumnAlignment(int dataColumn, int alignment)
{
    m_alignments.insert(dataColumn, alignment);
}

void CWatchListCommonModel::setColumnMap(const QMap<int, int>& map)
{
    m_columnMap = map;
}

void CWatchListCommonModel::setRowCount(int count)
{
    // A reset drops the selection, so an unchanged count must not cause one.
    if (count == m_rowCount)
        return;
    beginResetModel();
    // The stored rows are left alone. Going from 10 rows to 6 keeps the records of rows 6 to 9,
    // and they show again when the count grows.
    m_rowCount = count;
    endResetModel();
}

void CWatchListCommonModel::updateRows(const QMap<int, WatchListDisplayData>& rows)
{
    const QVector<int> roles{Qt::DisplayRole, Qt::EditRole};
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        // A late answer may hold rows the model no longer has (after a
        // shrink or a group switch): kept, but no index exists to signal.
        if (it.key() < 0 || it.key() >= m_rowCount) {
            m_rows.insert(it.key(), it.value());
            continue;
        }
        // Only the cells whose look changed (ListTableRules.h).
        const RowLook before = m_rows.contains(it.key()) ? rowLook(*this, it.key()) : RowLook();
        // The insert overwrites the old record, so its look has to be read first. A row not held
        // before is compared with an empty look.
        m_rows.insert(it.key(), it.value());
        for (int c : changedColumns(before, rowLook(*this, it.key()))) {
            const QModelIndex cell = index(it.key(), c);
            emit dataChanged(cell, cell, roles);
        }
    }
}

void CWatchListCommonModel::clearData()
{
    beginResetModel();
    // With the count at 0, rows that arrive next are stored but stay invisible until setRowCount
    // gives them a place.
    m_rowCount = 0;
    m_rows.clear();
    endResetModel();
}

QString CWatchListCommonModel::symbolAt(int row) const
{
    auto it = m_rows.constFind(row);
    // An empty text means that the row has not been delivered; the callers test for it before they
    // use the symbol.
    return it == m_rows.constEnd() ? QString() : it->symbol;
}

int CWatchListCommonModel::rowOfSymbol(const QString& symbol) const
{
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it) {
        // Records kept after a shrink are passed over, so the result is a row that the table
        // really has, or -1.
        if (it.key() >= 0 && it.key() < m_rowCount && it->symbol == symbol)
            return it.key();
    }
    return -1;
}

QVariant CWatchListCommonModel::cellText(const WatchListDisplayData& row, int dataColumn) const
{
    if (dataColumn == 0)
        return QString::number(row.rowIndex + 1);
    if (dataColumn == 1) {
        QString text = row.symbol;
        if (row.delayed)
            text += QStringLiteral(" [%1]").arg(tr("Delay"));
        // A delayed symbol ABC with the name Foo gives "ABC [Delay]", a line break and "Foo". This
        // text is therefore no substitute for the symbol; use symbolAt for that.
        return text + QStringLiteral("\r\n") + row.name;
    }
    if (dataColumn == 2)
        return QVariant();  // the name is part of the Symbol cell here
    if (dataColumn > 19)
        return QVariant();
    return plainText(row, dataColumn);
}

QVariant CWatchListCommonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int d = dataColumn(index.column());
    // Answered before the row is looked up, because the alignment depends on the column alone and
    // also holds for rows not delivered yet.
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(d, kRightAligned);
    auto it = m_rows.constFind(index.row());
    // A row that is counted but not delivered paints as empty cells.
    if (it == m_rows.constEnd())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cellText(*it, d);
    case Qt::ToolTipRole: {
        // Names come from the outside: a tip of a cell is shown as plain text.
        const QString text = cellText(*it, d).toString();
        // Qt would render a text that looks like markup, so just such a text gets a tip here,
        // escaped inside a paragraph of its own. The pre setting keeps the line break between
        // symbol and name. Other texts get no tip from the model.
        if (!Qt::mightBeRichText(text))
            return QVariant();
        return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
    }
    // A colour the data side left unset paints as the table's own, not black.
    case Qt::ForegroundRole: {
        const int slot = colourSlot(d);
        const QColor colour = slot < 0 ? QColor() : foreColour(*it, slot);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::BackgroundRole: {
        const int slot = colourSlot(d);
        const QColor colour = slot < 0 ? QColor() : backColour(*it, slot);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant CWatchListCommonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    // Uses the same map as the cells, so that a title lines up with the texts below it.
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(dataColumn(section), kRightAligned);
    // The header asks for this when a click moves to another column, and then starts with the
    // descending arrow.
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::DescendingOrder);
    if (role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QVariant();
}

void CWatchListCommonModel::onThemeChanged(BaseConfig::ThemesType)
{
    if (m_rows.isEmpty())
        return;
    const QColor base = UiData::instance()->getThemeColor(0);
    // The coloured view columns are worked out once, before the loop, as they are the same for
    // each row.
    QList<int> coloured;
    for (int c = 0; c < columnCount(); ++c) {
        if (colourSlot(dataColumn(c)) >= 0)
            coloured.append(c);
    }
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        // Records outside the row count are repainted too, since they can come back into view when
        // the count grows; they just have no index to signal. The text colours stay as they were
        // delivered.
        setAllBackColours(*it, base);
        if (it.key() < 0 || it.key() >= m_rowCount)
            continue;
        for (int c : coloured) {
            const QModelIndex cell = index(it.key(), c);
            emit dataChanged(cell, cell, {Qt::BackgroundRole});
        }
    }
}

CWatchListQuotModel::CWatchListQuotModel(QObject* parent)
    : CWatchListCommonModel(parent)
{
}

// In this style the Symbol cell is the bare symbol, without delay mark or name. The double-click
// handler depends on that, as it passes the cell text on as a symbol.
QVariant CWatchListQuotModel::cellText(const WatchListDisplayData& row, int dataColumn) const
{
    if (dataColumn == 0)
        return QString::number(row.rowIndex + 1);
    if (dataColumn < 1 || dataColumn > 19)
        return QVariant();
    return plainText(row, dataColumn);
}

// ---------------------------------------------------------------- views

CWatchListViewBase::CWatchListViewBase(QWidget* parent, bool commonStyle)
    : QWidget(parent)
    , m_common(commonStyle)
{
}

CWatchListViewBase::~CWatchListViewBase() = default;

// Called from the derived constructors and not from the base one, because headerTitles() is
// virtual and a base constructor cannot reach the derived version.
void CWatchListViewBase::build()
{
    m_table = new CCommonTableView(this);
    m_table->setDragEnabled(true);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    m_table->setAcceptDrops(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (m_common) {
        m_table->setHeaderMenuEnabled(true);
        m_table->setCellBorders(0, 0, 1, 1);
        m_table->setGridShown(false);
        m_table->horizontalHeader()->setStretchLastSection(true);
    }

    if (m_common)
        m_model = new CWatchListCommonModel(this);
    else
        m_model = new CWatchListQuotModel(this);
    // The titles and the column map are set before the table gets the model, so the table sees the
    // final columns from the start.
    m_model->setHeaderList(headerTitles());
    // The compact style has no Name column, so from view column 2 on the data column is one
    // higher: 0 and 1 map to themselves, 2 to 3 and 18 to 19. The wide style maps 0 to 19 straight
    // through. These counts must match the number of titles from headerTitles().
    const int columns = m_common ? 19 : 20;
    for (int c = 0; c < columns; ++c)
        m_columnMap.insert(c, m_common && c >= 2 ? c + 1 : c);
    m_model->setColumnMap(m_columnMap);
    // The compact rows are higher because their Symbol cell holds two lines.
    m_table->verticalHeader()->setDefaultSectionSize(m_common ? 50 : 27);
    // Sort indicators everywhere but on the columns that do not sort.
    m_table->setSortIndicatorColumns(m_common ? QList<int>{0} : QList<int>{0, 2}, false);
    m_table->setModel(m_model);

    m_table->setTableKey(m_common ? QStringLiteral("WathList") : QStringLiteral("FutureQuot"));
    m_table->updateTotalColumnWidth();

    m_model->setColumnAlignment(1, kLeftAligned);
    if (!m_common)
        m_model->setColumnAlignment(2, kLeftAligned);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(kRightAligned));
    m_table->setActivateMode(CCommonTableView::ClickOnMove);

    connect(m_table, &CCommonTableView::clickedHeaderSignal, this, &CWatchListViewBase::clickedHeaderSlot);
    connect(m_model, &CommonDragTableModel::moveRowSignal, this, &CWatchListViewBase::onRowChangedSlot);

    if (m_common) {
        m_table->addAlwaysShownColumn(1);
        // These are view columns: Symbol, Price and Change. Change%, view column 4, is left out
        // because it shares the place of Change; a header click swaps the two.
        m_table->onSelectColumnSlot({1, 2, 3});
    }

    m_table->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void CWatchListViewBase::clearData()
{
    m_model->clearData();
}

void CWatchListViewBase::setRowCount(int count)
{
    m_model->setRowCount(count);
}

void CWatchListViewBase::updateRows(const QMap<int, WatchListDisplayData>& rows, int groupId)
{
    m_model->updateRows(rows);
    // Later moves and deletes are sent for this group, so it has to be the group that the rows
    // belong to.
    m_groupId = groupId;
}

void CWatchListViewBase::visibleRowRange(int& first, int& end) const
{
    const QScrollBar* bar = m_table->verticalScrollBar();
    // Both outputs keep their old values here, so the caller must give them starting values.
    if (bar->pageStep() == -1)
        return;
    const RowSpan rows = listWindow(*bar);
    first = rows.first;
    end = rows.end();
}

void CWatchListViewBase::getViewParam(QJsonObject& param, const QString& key) const
{
    m_table->saveHeaderState(param, key);
}

void CWatchListViewBase::setViewParam(const QJsonObject& param, const QString& key)
{
    m_table->restoreHeaderState(param, key);
}

void CWatchListViewBase::retranslate()
{
    m_model->setHeaderList(headerTitles());
    // Replacing the titles sends no signal, so the header is repainted by hand.
    m_table->horizontalHeader()->viewport()->update();
}

void CWatchListViewBase::clickedHeaderSlot(int column)
{
    if (m_common)
        LOG_INFO("ui", QStringLiteral("[CWatchListCommonView] scrollbar width=%1")
                           .arg(m_table->verticalScrollBar()->width()));
    QHeaderView* header = m_table->horizontalHeader();
    // A click that does not sort puts back the indicator the header flipped.
    auto restoreIndicator = [this, header] { m_sortCycle.showOn(header); };
    if (!m_columnMap.contains(column)) {
        restoreIndicator();
        return;
    }
    const int d = m_columnMap.value(column);
    // Here d is a data column, while the table calls take view columns: Change is data 4 and view
    // 3, Change% is data 5 and view 4. A click on Change while Change% is hidden gives view 4 the
    // width of view 3 and shows it instead. When both are visible neither test holds, and the
    // click goes on to sort.
    if (m_common) {
        // Change and Change% share one place: the click swaps them.
        if (d == 4 && m_table->isColumnHidden(4)) {
            m_table->setColumnWidth(4, m_table->columnWidth(3));
            m_table->setColumnHiddenChecked(3, true);
            m_table->setColumnHiddenChecked(4, false);
            restoreIndicator();
            return;
        }
        if (d == 5 && m_table->isColumnHidden(3)) {
            m_table->setColumnWidth(3, m_table->columnWidth(4));
            m_table->setColumnHiddenChecked(3, false);
            m_table->setColumnHiddenChecked(4, true);
            restoreIndicator();
            return;
        }
    }
    // These are the columns that build() excludes from the sort indicators, so the two places must
    // change together.
    if (d == 0 || (!m_common && d == 2)) {
        restoreIndicator();
        return;
    }
    // The store's orders: Qt's sort order, 2 for the stored order.
    int order = 2;
    // The cycle works on the view column, as the header does, while the signal below carries the
    // data column. In the compact style a click on Price is 2 for the cycle and 3 in the signal.
    switch (m_sortCycle.click(column)) {
    case HeaderSortCycle::Order::None:
        break;
    case HeaderSortCycle::Order::Ascending:
        order = int(Qt::AscendingOrder);
        break;
    case HeaderSortCycle::Order::Descending:
        order = int(Qt::DescendingOrder);
        break;
    }
    m_sortCycle.showOn(header);
    emit headerClickedSignal(d, order);
}

void CWatchListViewBase::onRowChangedSlot(QStringList symbols, int target)
{
    // This runs before the move is sent, because a drop position means something only in the
    // stored order. The return is announced with order 2, the value that clickedHeaderSlot also
    // uses for the stored order.
    if (m_sortCycle.isSorted()) {
        // The store keeps the stored order: the list goes back to it.
        m_sortCycle.reset();
        m_sortCycle.showOn(m_table->horizontalHeader());
        emit headerClickedSignal(m_columnMap.value(m_sortCycle.column(), m_sortCycle.column()), 2);
    }
    // The symbols are those the user picked up, wherever they are now; the
    // block selected below is where the store will put the ones shown.
    int above = 0;
    int moved = 0;
    for (const QString& symbol : symbols) {
        const int row = m_model->rowOfSymbol(symbol);
        // A symbol that is no longer shown does not count for the selection, but it is still part
        // of the list sent to the store.
        if (row < 0)
            continue;
        ++moved;
        if (row < target)
            ++above;
    }
    // This is empty when the target row has not been delivered or does not exist.
    const QString targetSymbol = m_model->symbolAt(target);
    CLoginDataManager::instance()->moveWatchSymbols(m_groupId, symbols, targetSymbol);

    // A block dragged down ends on the target row, one dragged up starts there. Rows 0 and 1
    // dropped on row 3 give above = 2 and start = 3 - 2 + 1 = 2, so rows 2 and 3 are selected.
    // Rows 3 and 4 dropped on row 1 give above = 0, so rows 1 and 2 are selected.
    const int start = above > 0 ? target - above + 1 : target;
    // In extended mode each selectRow call would replace the one before and leave a single row
    // selected. Multi mode adds rows, but switches off one that is already selected, hence the
    // clearing first.
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    m_table->clearSelection();
    for (int r = start; r < start + moved; ++r)
        m_table->selectRow(r);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CWatchListViewBase::onDeleteOptionalSlot()
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows(0);
    if (selected.isEmpty())
        return;
    // Group 0 is the default group, where a delete also reaches the other groups, so its question
    // says so.
    const QString text = m_groupId != 0
        ? tr("The selected content will be deleted from this group. Do you want to delete the selected?")
        : tr("The current group is the default group. Deleting the selected content in this group will "
             "synchronize to other groups.Do you want to delete the selected content?");
    // The symbols are taken before the question: the table may be reset
    // while it is open (and each removal resets it again). A row not
    // delivered yet has no symbol to remove.
    const int groupId = m_groupId;
    // The group id is copied for the same reason: updateRows can change m_groupId while the
    // question is open.
    QList<QPair<int, QString>> targets;
    for (const QModelIndex& index : selected) {
        const QString symbol = m_model->symbolAt(index.row());
        if (!symbol.isEmpty())
            targets.append({index.row(), symbol});
    }
    // A notifier set on the view takes the place of the shared one. A false answer leaves the list
    // as it is.
    UiMsgNotifyManage* notifier = m_notifier ? m_notifier : UiMsgNotifyManage::instance();
    if (!notifier->notify(12, text, QVariant()))
        return;
    for (const auto& target : targets) {
        m_model->removeRow(target.first);
        CLoginDataManager::instance()->removeWatchSymbol(groupId, target.second);
    }
}

bool CWatchListViewBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table) {
        if (event->type() == QEvent::ContextMenu) {
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            // indexAt expects viewport coordinates, which differ from those of the table by the
            // header, so the global position is mapped to the viewport.
            const QPoint at = m_table->viewport()->mapFromGlobal(menuEvent->globalPos());
            if (m_table->indexAt(at).isValid()) {
                if (m_table->selectionModel()->hasSelection()) {
                    auto* menu = new COptionalOperMenu(this);
                    // popup() returns at once, so the menu has to outlive this call; it deletes
                    // itself when it closes.
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    menu->buildMenu(true, false, QString());
                    connect(menu, &COptionalOperMenu::deleteOptionalSignal, this,
                            &CWatchListViewBase::onDeleteOptionalSlot);
                    menu->popup(menuEvent->globalPos());
                }
                // A right-click on a row ends here, even if nothing is selected and no menu opens.
                // One on the empty area goes on to the default handling.
                return true;
            }
        } else if (event->type() == QEvent::Enter && m_common) {
            // Column 1 is Symbol; from here on the user can change its width by dragging.
            m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
        }
    }
    return QWidget::eventFilter(watched, event);
}

CWatchListCommonView::CWatchListCommonView(QWidget* page)
    : CWatchListViewBase(page, true)
{
    LOG_INFO("ui", QStringLiteral("[CWatchListCommonView] Init CWatchListCommonView"));
    // Must come before the connect, since m_table is created in it.
    build();
    connect(m_table, &QAbstractItemView::clicked, this, &CWatchListCommonView::clickedProcess);
}

CWatchListCommonView::~CWatchListCommonView()
{
    LOG_INFO("ui", QStringLiteral("[CWatchListCommonView] delete CWatchListCommonView"));
}

QStringList CWatchListCommonView::headerTitles() const
{
    // The order is that of the view columns, and there is no Name: the third title, Price, is view
    // column 2 and data column 3. A new title also needs the column count and the map in build()
    // changed.
    return {tr("Seq"),    tr("Symbol"),       tr("Price"),    tr("Change"),      tr("Change%"),
            tr("Bid Vol"), tr("Bid"),         tr("Ask Vol"),  tr("Ask"),         tr("Close"),
            tr("Open"),   tr("High"),         tr("Low"),      tr("Volume"),      tr("OpenInterest"),
            tr("Increase"), tr("Prev Settle"), tr("Expiration Date"), tr("FND")};
}

void CWatchListCommonView::clickedProcess(const QModelIndex& index)
{
    // The symbol is taken from the record, because the cell text also holds the name and perhaps
    // the delay mark. A row not delivered yet gives an empty symbol and the click is ignored.
    const QString symbol = m_model->symbolAt(index.row());
    if (symbol.isEmpty())
        return;
    emit symbolChangedSignal(symbol);
    CLoginDataManager::instance()->addSymbolHistory(symbol, true);
}

CWatchListQuoteView::CWatchListQuoteView(QWidget* page)
    : CWatchListViewBase(page, false)
{
    LOG_INFO("ui", QStringLiteral("[CWatchListQuoteView] Init CWatchListQuoteView"));
    build();
    connect(m_table, &QAbstractItemView::clicked, this, &CWatchListQuoteView::slotClickedProcess);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &CWatchListQuoteView::doubleClickedProcess);
}

CWatchListQuoteView::~CWatchListQuoteView()
{
    LOG_INFO("ui", QStringLiteral("[CWatchListQuoteView] delete CWatchListQuoteView"));
}

QStringList CWatchListQuoteView::headerTitles() const
{
    // With Name included, the position of a title equals its data column, 0 to 19.
    return {tr("Seq"),     tr("Symbol"),   tr("Name"),        tr("Price"),   tr("Change"),
            tr("Change%"), tr("Bid Vol"),  tr("Bid"),         tr("Ask Vol"), tr("Ask"),
            tr("Close"),   tr("Open"),     tr("High"),        tr("Low"),     tr("Volume"),
            tr("OpenInterest"), tr("Increase"), tr("Prev Settle"), tr("Expiration Date"), tr("FND")};
}

// A single click here just reports the symbol. Reporting a symbol change and adding to the history
// are left to the double click, whereas the compact style does both on a single click.
void CWatchListQuoteView::slotClickedProcess(const QModelIndex& index)
{
    // Column 1 of the clicked row is read, whichever cell was hit. The cut at the carriage return
    // leaves a bare symbol as it is and would drop the name from a two-line text.
    const QString text = m_model->data(m_model->index(index.row(), 1), Qt::DisplayRole).toString();
    const QString symbol = text.split(QLatin1Char('\r')).first();
    if (!symbol.isEmpty())
        emit clickedSymbolSignal(symbol);
}

void CWatchListQuoteView::doubleClickedProcess(const QModelIndex& index)
{
    const QString text = m_model->data(m_model->index(index.row(), 1), Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    emit symbolChangedSignal(text);
    CLoginDataManager::instance()->addSymbolHistory(text, true);
}
