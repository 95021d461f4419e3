/*
 * Shows one numbered quote list as a table and keeps it current by polling the market bridge. Each
 * refresh tick asks for the rows in view; counts and rows come back through the two updateQuotList
 * callbacks and land in the model, which the table draws. A slower timer repeats the stored sort
 * choice. Showing the view starts both timers and hiding it stops them. Clicks and the context
 * menu read the symbol from the model and turn it into signals or watch-list changes.
 */
#include "QuoteDisplayView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "CommonTableView.h"
#include "LoginDataManager.h"
#include "OrderMenus.h"
#include "QuoteDisplayModle.h"
#include "QuotePagesCommon.h"
#include "UiMarketDataManage.h"

namespace {
// Position of Symbol in headerTitles(); the click handlers and the context menu read their symbol
// from this column.
constexpr int kSymbolColumn = 1;
}

CQuoteDisplayView::CQuoteDisplayView(int listNumber, QWidget* parent, UiMarketDataManage* manager)
    : QWidget(parent)
    , m_listNumber(listNumber)
    , m_manager(quotepages::marketBridge(manager))
{
    m_model = new CQuoteDisplayModle(this);
    m_model->setHeaderList(headerTitles());
    m_model->setColumnAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    m_model->setColumnAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    m_model->setColumnAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);

    m_table = new CCommonTableView(this);
    m_table->verticalHeader()->setDefaultSectionSize(27);
    m_table->horizontalHeader()->setDefaultSectionSize(94);
    // Column 18 is Expiration Date in headerTitles(). m_sortOrder stays 0, the value sent for no
    // sort, until a header click changes it.
    m_sortColumn = 18;
    m_table->horizontalHeader()->setSortIndicator(18, Qt::AscendingOrder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    m_table->setSortIndicatorColumns({0, 2}, false);
    m_table->setModel(m_model);
    m_table->setTableKey(QStringLiteral("FutureQuot"));
    m_table->installEventFilter(this);
    m_table->verticalScrollBar()->installEventFilter(this);
    m_table->setActivateMode(CCommonTableView::ClickOnMove);

    connect(m_table, &QAbstractItemView::clicked, this, &CQuoteDisplayView::clickedProcess);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &CQuoteDisplayView::doubleClickedProcess);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CQuoteDisplayView::onHeaderClickedSlot);

    // Registered once the model exists, because the callbacks write straight into m_model.
    m_manager->addQuotDataCallback(m_listNumber, this);

    m_refreshTimer.setInterval(250);
    m_sortTimer.setInterval(2000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CQuoteDisplayView::onUpdataQuote);
    connect(&m_sortTimer, &QTimer::timeout, this, &CQuoteDisplayView::onUpdataQuoteSort);
}

CQuoteDisplayView::~CQuoteDisplayView()
{
    m_refreshTimer.stop();
    m_sortTimer.stop();
    // Only our own registration: a newer list of the same number stays.
    m_manager->removeQuotDataCallback(m_listNumber, this);
}

// A title's position is its column number in sort requests, alignments and kSymbolColumn, so
// moving one means changing those numbers too.
QStringList CQuoteDisplayView::headerTitles()
{
    return {tr("Seq"),       tr("Symbol"),    tr("Name"),         tr("Price"),        tr("Change"),
            tr("Change%"),   tr("Bid Vol"),   tr("Bid Price"),    tr("Ask Vol"),      tr("Ask Price"),
            tr("PreClose"),  tr("Open"),      tr("High"),         tr("Low"),          tr("Volume"),
            tr("OpenInterest"), tr("Increase"), tr("Prev Settle"), tr("Expiration Date"), tr("FND"),
            tr("Liquid Date")};
}

void CQuoteDisplayView::retranslateHeaders()
{
    m_model->setHeaderList(headerTitles());
}

// A hidden view still stores the rows but does not start polling. A visible one restarts timers
// that stopRefresh() had halted.
void CQuoteDisplayView::updateQuotListData(const QMap<int, QuoteDisplayData>& rows)
{
    m_model->updateRows(rows);
    if (isVisible())
        startTimers();
}

void CQuoteDisplayView::updateQuotListRowCount(int count)
{
    m_model->setRowCount(count);
}

void CQuoteDisplayView::clearData()
{
    m_model->clearData();
}

void CQuoteDisplayView::stopRefresh()
{
    if (m_refreshTimer.isActive())
        m_refreshTimer.stop();
    if (m_sortTimer.isActive())
        m_sortTimer.stop();
}

// The isActive tests matter: start() on a running QTimer begins its interval again, so rows
// delivered about every 250 ms would keep pushing back the 2000 ms sort tick and it would never
// fire.
void CQuoteDisplayView::startTimers()
{
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
    if (!m_sortTimer.isActive())
        m_sortTimer.start();
}

QString CQuoteDisplayView::getCellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

void CQuoteDisplayView::saveHeaderState(QJsonObject& json, const QString& key) const
{
    m_table->saveHeaderState(json, key);
}

void CQuoteDisplayView::restoreHeaderState(const QJsonObject& json, const QString& key)
{
    m_table->restoreHeaderState(json, key);
}

QPair<int, int> CQuoteDisplayView::visibleWindow() const
{
    const RowSpan rows = listWindow(*m_table->verticalScrollBar());
    return {rows.first, rows.end()};
}

void CQuoteDisplayView::onUpdataQuote()
{
    const QPair<int, int> window = visibleWindow();
    m_manager->updateQuotListRange(window.first, window.second, m_listNumber);
}

void CQuoteDisplayView::onUpdataQuoteSort()
{
    m_manager->sortQuotList(m_listNumber, m_sortColumn, m_sortOrder);
}

// Turns a header click into the column and order (0 none, 1 ascending, 2 descending) that the sort
// timer keeps repeating. Clicks are counted over the whole header: columns 3, 14 and 3 again make
// the third click None, which sends column 3 with order 0. Columns 0 and 2 return before the
// stored choice changes.
void CQuoteDisplayView::onHeaderClickedSlot(int column)
{
    // Seq and Name do not sort; the header flipped its indicator anyway.
    if (column == 0 || column == 2) {
        m_sortCycle.showOn(m_table->horizontalHeader());
        return;
    }
    m_sortColumn = column;
    switch (m_sortCycle.click(column)) {
    case HeaderSortCycle::Order::None:
        m_sortOrder = 0;
        break;
    case HeaderSortCycle::Order::Ascending:
        m_sortOrder = 1;
        break;
    case HeaderSortCycle::Order::Descending:
        m_sortOrder = 2;
        break;
    }
    // The request goes out at once instead of waiting up to 2 s for the next sort tick.
    m_sortCycle.showOn(m_table->horizontalHeader());
    m_manager->sortQuotList(m_listNumber, column, m_sortOrder);
}

void CQuoteDisplayView::clickedProcess(const QModelIndex& index)
{
    const QString symbol = getCellText(index.row(), kSymbolColumn);
    // "HSImain" splits into "HSI" and an empty part, so the series is "HSI"; a symbol without
    // "main" stays whole. Keeping empty parts leaves at least one element for first(), even when
    // the row has no symbol yet.
    const QString series = symbol.split(QStringLiteral("main"), Qt::KeepEmptyParts).first();
    if (series.isEmpty())
        return;
    emit clickedSignals(series);
    emit clickedSymbolSignal(symbol);
}

void CQuoteDisplayView::doubleClickedProcess(const QModelIndex& index)
{
    const QString symbol = getCellText(index.row(), kSymbolColumn);
    // A row not delivered yet has no symbol: nothing to open or remember.
    if (symbol.isEmpty())
        return;
    emit displayTradeLaoutSignal(symbol);
    CLoginDataManager::instance()->addSymbolHistory(symbol, true);
}

// Takes the row of the first selected cell, so a wider selection still yields one symbol. The
// result is empty without a selection or for a row not delivered yet.
QString CQuoteDisplayView::selectedSymbol() const
{
    const QModelIndexList selected = m_table->selectionModel() ? m_table->selectionModel()->selectedIndexes()
                                                               : QModelIndexList();
    if (selected.isEmpty())
        return QString();
    return getCellText(selected.first().row(), kSymbolColumn);
}

void CQuoteDisplayView::addToWatchList(const QList<int>& groups)
{
    quotepages::addSymbolToWatchList(selectedSymbol(), groups);
}

void CQuoteDisplayView::onAddOptionalSlot()
{
    addToWatchList({});
}

void CQuoteDisplayView::onAddOptionalSlotGroups(int group)
{
    addToWatchList({group});
}

void CQuoteDisplayView::onDeleteOptionalSlot(int groupid)
{
    quotepages::removeFromWatchGroupAsked(groupid, selectedSymbol());
}

void CQuoteDisplayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startTimers();
}

void CQuoteDisplayView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopRefresh();
}

bool CQuoteDisplayView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The table fills the view without margins, so view coordinates serve as the table's, but
        // indexAt() counts from below the header. With a header 30 pixels high, a click at y 100
        // is looked up at y 70.
        QPoint pos = mapFromGlobal(menuEvent->globalPos());
        pos.setY(pos.y() - m_table->horizontalHeader()->height());
        if (!m_table->indexAt(pos).isValid())
            return QWidget::eventFilter(watched, event);
        const QString symbol = selectedSymbol();
        if (!symbol.isEmpty()) {
            // popup() returns while the menu is still open, so the menu lives on the heap and
            // deletes itself on closing.
            auto* menu = new COptionalOperMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->buildMenu(false, CLoginDataManager::instance()->isCustomizeSymbol(symbol), symbol);
            connect(menu, &COptionalOperMenu::deleteOptionFGroupSignal, this,
                    &CQuoteDisplayView::onDeleteOptionalSlot);
            connect(menu, &COptionalOperMenu::addOptionalSignal, this, &CQuoteDisplayView::onAddOptionalSlot);
            connect(menu, &COptionalOperMenu::addOptionGroupSignal, this,
                    &CQuoteDisplayView::onAddOptionalSlotGroups);
            menu->popup(menuEvent->globalPos());
        }
        return true;
    }
    if (watched == m_table && event->type() == QEvent::Wheel) {
        // A turn the table did not use (at either end): the window at once.
        const QPair<int, int> window = visibleWindow();
        m_manager->updateQuotListRange(window.first, window.second, m_listNumber);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
