/*
 * Shows an account's positions as a sorted table, lets the user close or reverse one of them, and
 * exports the table as CSV. Records enter through PositionViewA::updatePosition, which lays the
 * latest trade data over them; the model then decides whether to insert, overwrite or remove the
 * row, and signals the widget to keep that row's button bar up to date. While shown, the widget is
 * registered with the market and order managers under its view id and asks for the trade data of
 * its rows on a timer. A press on a bar is stored in m_operation and an order list is requested;
 * the order steps run when that answer arrives. m_operation, m_press and m_droppedAnswers together
 * keep an answer matched to the press it belongs to, across timeouts, hiding and account changes.
 */
#include "PositionViewA.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <vector>

#include "CommonMessageBox.h"
#include "CsvCell.h"
#include "CommonTableView.h"
#include "LogThread.h"
#include "ListTableRules.h"
#include "LoginDataManager.h"
#include "OrderConversion.h"
#include "OrderPositionOperWidget.h"
#include "OrderRecords.h"
#include "PositionOperate.h"
#include "Rights.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SessionInfo.h"
#include "TableItemModels.h"
#include "UIDataManage.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"
#include "ValueFormat.h"
#include "WindowId.h"

namespace {

// The record field each column shows; -1 for the operation column.
const int kFieldOfColumn[CPositionViewModel::kColumnCount] = {0, 1, 2, -1, 11, 8, 9, 10, 6, 3, 7,
                                                              14, 13, 12, 4, 5, 16, 19, 17, 21, 20, 22};

// The number is the record's own field number, not a table column: column 4 goes through
// kFieldOfColumn to field 11, the bodPosition text. An unknown number gives a null string.
QString fieldText(const UIShowStruct::STPositionInfo& r, int field)
{
    switch (field) {
    case 0: return r.account;
    case 1: return r.symbol;
    case 2: return r.name;
    case 3: return r.lastPrice;
    case 4: return r.preClose;
    case 5: return r.contractSize;
    case 6: return r.netPosition;
    case 7: return r.avgPrice;
    case 8: return r.dayLong;
    case 9: return r.dayShort;
    case 10: return r.dayNet;
    case 11: return r.bodPosition;
    case 12: return r.realizedPnl;
    case 13: return r.unrealizedPnl;
    case 14: return r.pnl;
    case 15: return r.marketValue;
    case 16: return r.currency;
    case 17: return r.expiryDate;
    case 18: return r.exchange;
    case 19: return r.exchangeRate;
    case 20: return r.stopLoss;
    case 21: return r.stopProfit;
    case 22: return r.closeOrderNo;
    default: return QString();
    }
}

// Taken by value because remove() edits the string in place. "1,200" becomes 1200; a text that is
// no number, such as "--", becomes 0, so callers treat it as a flat position.
double quantityOf(QString text)
{
    return text.remove(QLatin1Char(',')).trimmed().toDouble();
}

// Larger times come first, and equal times fall back to the symbol in ascending order. The account
// is not compared, so the same symbol in two accounts can sort equal. sortRows and the insertion
// in updatePosition must share this order, or the binary search there would land in the wrong
// place.
bool recordLess(const UIShowStruct::STPositionInfo& a, const UIShowStruct::STPositionInfo& b)
{
    if (a.time != b.time)
        return a.time > b.time;
    return a.symbol < b.symbol;
}

// getViewParam and setViewParam must use the same key, or a saved header state is not found again.
const char* const kViewKey = "PositionViewA";

} // namespace

// ------------------------------------------------------------------- model

CPositionViewModel::CPositionViewModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent)
    , m_headers(headers)
{
}

// The value is a Qt alignment flag kept as an int: 129 is left (1) plus vertical centre (128), 130
// is right (2) plus vertical centre. No change notice is sent, so the constructor calls this
// before the view gets the model.
void CPositionViewModel::setColumnAlignment(int column, int alignment)
{
    m_alignments.insert(column, alignment);
}

// columnCount() is the length of this list, and no signal tells the views of a change. The new
// list must therefore be as long as the old one, and the caller repaints the header itself.
void CPositionViewModel::setHeaderList(const QStringList& headers)
{
    m_headers = headers;
}

QString CPositionViewModel::cellText(const UIShowStruct::STPositionInfo& record, int column)
{
    // The range test has to come first, as it guards the array lookup behind it. The -1 of the
    // operation column ends here too and gives an empty text.
    if (column < 0 || column >= kColumnCount || kFieldOfColumn[column] < 0)
        return QString();
    return fieldText(record, kFieldOfColumn[column]);
}

void CPositionViewModel::refreshRow(int row)
{
    // One notice for the whole row: views repaint the same cells as with
    // one notice per cell, at a fraction of the cost.
    if (row < 0) {
        // A negative row sends invalid indexes, a notice that names no particular cell.
        emit dataChanged(QModelIndex(), QModelIndex(), {Qt::DisplayRole, Qt::EditRole});
        return;
    }
    // Without headers the last column would be -1 and the range below would not be valid.
    if (m_headers.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_headers.size()) - 1), {Qt::DisplayRole, Qt::EditRole});
}

// The quantities are compared as texts, so just the exact text "0" counts as zero; an empty text
// or "0.00" keeps the row.
bool CPositionViewModel::isShown(const UIShowStruct::STPositionInfo& r)
{
    if (r.netPosition == QLatin1String("0") && r.dayLong == QLatin1String("0") && r.dayShort == QLatin1String("0"))
        return false;
    // With view parameter 6 set to 1, a flat position goes even if it was traded today: net 0 with
    // day long 5 and day short 5 is shown otherwise, but not here.
    if (CLoginDataManager::instance()->getViewParam(6) == 1 && r.netPosition == QLatin1String("0"))
        return false;
    return true;
}

// The index holds row numbers, and each insertion, removal or sort shifts them, so it is rebuilt
// in full after any of these. Overwriting a record in place needs no rebuild, as its account and
// symbol stay the same.
void CPositionViewModel::rebuildIndex()
{
    m_index.clear();
    // The first row of a key wins, as a scan from the top would find it.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        m_index.insert(qMakePair(m_rows.at(i).account, m_rows.at(i).symbol), i);
}

void CPositionViewModel::sortRows()
{
    // A merge keeps a row in its place even when its time changed: the
    // table is put in order again at the next insertion.
    if (std::is_sorted(m_rows.cbegin(), m_rows.cend(), recordLess))
        return;
    // Has to be sent before any row moves, so that views can save what they hold as persistent
    // indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // order[k] is the old row that belongs at place k, and newRow is its inverse. Rows with times
    // 1, 3, 2 give order {1, 2, 0} and newRow {2, 0, 1}: old row 0 ends at row 2.
    std::vector<int> order(size_t(m_rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return recordLess(m_rows.at(a), m_rows.at(b)); });
    std::vector<int> newRow(order.size());
    QList<UIShowStruct::STPositionInfo> sorted;
    sorted.reserve(m_rows.size());
    for (size_t k = 0; k < order.size(); ++k) {
        newRow[size_t(order[k])] = int(k);
        // Moving empties the record left in m_rows, which is fine only because the comparisons
        // that read m_rows are finished by now.
        sorted.append(std::move(m_rows[order[k]]));
    }
    m_rows.swap(sorted);
    // Persistent indexes follow their rows, and with them the views' row
    // widgets: each Close/Reverse bar stays on its own position.
    const QModelIndexList from = persistentIndexList();
    // The two lists are paired by position, so each old index needs exactly one entry here, in the
    // same order.
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRow[size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    // Rebuilt before layoutChanged, because slots run by that signal may already call findRow.
    rebuildIndex();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CPositionViewModel::findRow(const QString& account, const QString& symbol) const
{
    return m_index.value(qMakePair(account, symbol), -1);
}

// The index needs an account as well, so a symbol alone takes a scan from the top. When several
// accounts hold the symbol, the topmost row is returned; -1 means none does.
int CPositionViewModel::findSymbolRow(const QString& symbol) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).symbol == symbol)
            return i;
    }
    return -1;
}

// Takes one record to one of four ends: a held row that is no longer to be shown is removed, a
// held row is overwritten where it stands, a new one is inserted in sort order, and a new one that
// is not to be shown is ignored.
void CPositionViewModel::updatePosition(const UIShowStruct::STPositionInfo& record)
{
    // Rows come and go one at a time, so views keep every other row's
    // widgets and build one for the new row only.
    const int row = findRow(record.account, record.symbol);
    const bool shown = isShown(record);
    if (row >= 0 && !shown) {
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        // Rows and index must agree before endRemoveRows, since that call lets views read the
        // model again.
        rebuildIndex();
        endRemoveRows();
    } else if (row >= 0) {
        // The positions are asked for three times a second and mostly
        // come back as they were: an unchanged row is not repainted.
        const RowLook before = rowLook(*this, row);
        m_rows[row] = record;
        // Sent even when no visible text changed, so the bar gets the current quantity each time.
        emit updateOperateWidget(index(row, kOperationColumn), record);
        if (!changedColumns(before, rowLook(*this, row)).isEmpty())
            refreshRow(row);
    } else if (shown) {
        // Where prepending and a stable sort would put it: before the rows
        // that sort equal.
        sortRows();
        // The search needs sorted rows, hence the sortRows call just before. It finds the first
        // row that does not sort before the record: with times 30, 20, 10, a record of time 25
        // goes to row 1.
        const int at = int(std::lower_bound(m_rows.cbegin(), m_rows.cend(), record, recordLess) - m_rows.cbegin());
        beginInsertRows(QModelIndex(), at, at);
        m_rows.insert(at, record);
        rebuildIndex();
        endInsertRows();
        // Must follow endInsertRows: a view can place a bar only on a row it already knows.
        emit updateOperateWidget(index(at, kOperationColumn), record);
    }
}

void CPositionViewModel::clear()
{
    beginResetModel();
    m_rows.clear();
    // A leftover entry would make findRow return a row that no longer exists, and updatePosition
    // would then write past the end of the list.
    m_index.clear();
    endResetModel();
}

int CPositionViewModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CPositionViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant CPositionViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Columns without an alignment of their own fall back to 130, right and vertically centred.
    if (role == Qt::TextAlignmentRole)
        return m_alignments.value(index.column(), 130);
    if (role == Qt::DisplayRole) {
        // The operation column gives no text, since a bar widget covers its cells.
        if (index.row() >= m_rows.size() || index.column() == kOperationColumn)
            return QVariant();
        return cellText(m_rows.at(index.row()), index.column());
    }
    return QVariant();
}

QVariant CPositionViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return fixedColumnHeaderData(m_headers, m_alignments, section, orientation, role);
}

// ------------------------------------------------------------------ widget

QStringList PositionViewA::headerTexts()
{
    return {tr("Account"),       tr("Symbol"),        tr("Name"),
            tr("Operation"),     tr("BOD Position"),  tr("Day Long"),
            tr("Day Short"),     tr("Day Net"),       tr("Net Pos"),
            tr("Last Price"),    tr("Avg Price"),     tr("P/L"),
            tr("Unrealized P/L"), tr("Realized P/L"), tr("PreClose"),
            tr("Contract Size"), tr("Currency"),      tr("Exchange Rate(/HKD)"),
            tr("ExpiryDate"),    tr("Stop Profit"),   tr("Stop Loss"),
            tr("OrderNo")};
}

PositionViewA::PositionViewA(int mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    LOG_INFO("ui", QStringLiteral("[PositionViewA] Init PositionViewA"));
    setObjectName(QStringLiteral("PositionViewA"));
    setWindowTitle(tr("Form"));
    resize(815, 225);
    setMinimumSize(200, 150);
    setBaseSize(400, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 5);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("widget"));
    m_bar->setFixedHeight(30);
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addStretch();
    m_exportBtn = new QPushButton(tr("Export"), m_bar);
    m_exportBtn->setObjectName(QStringLiteral("m_exportBtn"));
    m_exportBtn->setMinimumSize(20, 24);
    m_exportBtn->setCursor(Qt::PointingHandCursor);
    barLayout->addWidget(m_exportBtn);
    layout->addWidget(m_bar);
    m_table = new CCommonTableView(this);
    m_table->setObjectName(QStringLiteral("m_positionTableView"));
    layout->addWidget(m_table);
    m_bar->hide();
    // The id under which the managers hold this view; answers are matched against it in
    // onOrderListByCache.
    m_viewId = nextViewId();

    m_model = new CPositionViewModel(headerTexts(), this);
    for (int c : {0, 1, 2, 16, 3})
        m_model->setColumnAlignment(c, 129);
    m_table->setModel(m_model);
    // Both the table and its viewport are watched, because a context menu event can reach either;
    // eventFilter handles the two alike.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_table->setActivateMode(CCommonTableView::ClickOnMove);

    QString key;
    // Bars are built only through this connection, so without the right no row ever gets one, and
    // showEvent hides the empty column. Each case has its own table key.
    if (CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM)) {
        connect(m_model, &CPositionViewModel::updateOperateWidget, this, &PositionViewA::createOperateWidget);
        key = QStringLiteral("Position");
    } else {
        m_table->setOperationRightCheck(true);
        key = QStringLiteral("PositionA");
    }
    m_table->setTableKey(key);
    // Saved widths come back on a key or font change: keep the bars whole.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int) {
                if (column == CPositionViewModel::kOperationColumn)
                    fitOperationColumn(column);
            });

    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Set up but not started: showEvent starts it and hideEvent stops it, so a hidden table does
    // not poll.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(1000);
    connect(m_refreshTimer, &QTimer::timeout, this, &PositionViewA::onUpdataSecurityInfo);
    m_operationTimer = new QTimer(this);
    m_operationTimer->setSingleShot(true);
    m_operationTimer->setInterval(kOperationAnswerTimeoutMs);
    connect(m_operationTimer, &QTimer::timeout, this, [this] {
        // Read before the drop, which empties m_operation; afterwards there would be no symbol
        // left to name in the message.
        const QString symbol = m_operation.value(QStringLiteral("symbol")).toString();
        if (dropPendingOperation("no order-list answer in time"))
            PositionOperate::tellNoOrdersAnswer("PositionViewA", symbol);
    });
    connect(m_table, &QAbstractItemView::clicked, this, &PositionViewA::tableViewSingleClicked);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &PositionViewA::tableViewDoubleClicked);
    connect(m_exportBtn, &QPushButton::clicked, this, &PositionViewA::onExportBtnClicked);
    for (int c : {10, 12, 11})
        m_table->setColumnHiddenChecked(c, false);
}

PositionViewA::~PositionViewA()
{
    // The managers were handed a pointer to this object, so it has to be taken back before the
    // object goes. After a hide this does nothing, as m_registered is already false.
    unregister();
}

// Takes the place of the shared manager; null brings the shared one back. Set it while the view is
// hidden: marketManager() chooses anew at each call, so a change in between would have
// unregister() ask a different manager than the one registered with.
void PositionViewA::setMarketDataManage(UiMarketDataManage* manager)
{
    m_marketManager = manager;
}

void PositionViewA::setOrderDataManage(CUIOrderDataManage* manager)
{
    m_orderManager = manager;
}

void PositionViewA::setOperationAnswerTimeout(int ms)
{
    m_operationTimer->setInterval(ms);
}

void PositionViewA::setSaveFileNameFunction(SaveFileNameFunction function)
{
    m_saveFileName = std::move(function);
}

UiMarketDataManage* PositionViewA::marketManager() const
{
    return m_marketManager ? m_marketManager : CUIDataManage::instance()->getUiMarketDataManage();
}

CUIOrderDataManage* PositionViewA::orderManager() const
{
    return m_orderManager ? m_orderManager : CUIDataManage::instance()->getUIOrderDataManage();
}

void PositionViewA::unregister()
{
    if (!m_registered)
        return;
    m_registered = false;
    // Answers are not delivered while unregistered.
    dropPendingOperation("the table was hidden");
    // Must come after the drop, which raises this count by one. The other way round a 1 would
    // remain, and the first genuine answer after the next show would be thrown away.
    m_droppedAnswers = 0;
    if (UiMarketDataManage* m = marketManager())
        m->removeTradeDataCallback(m_viewId);
    if (CUIOrderDataManage* o = orderManager())
        o->removeOrderDataCallback(m_viewId);
}

void PositionViewA::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM))
        m_table->setColumnHiddenChecked(CPositionViewModel::kOperationColumn, true);
    if (UiMarketDataManage* m = marketManager())
        m->addTradeDataCallback(m_viewId, this);
    if (CUIOrderDataManage* o = orderManager())
        o->addOrderDataCallback(m_viewId, this);
    m_registered = true;
    // The first query goes out at once, so prices need not wait for the timer's first second.
    if (!m_refreshTimer->isActive()) {
        onUpdataSecurityInfo();
        m_refreshTimer->start();
    }
}

// The rows stay while the widget is hidden, but trade data and order answers stop until the next
// show.
void PositionViewA::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_refreshTimer->isActive())
        m_refreshTimer->stop();
    unregister();
}

void PositionViewA::onUpdataSecurityInfo()
{
    UiMarketDataManage* m = marketManager();
    if (!m)
        return;
    // One query per row under this view's id; the answers come back through updateTradeData.
    for (int i = 0; i < m_model->rowsHeld(); ++i)
        m->queryTradeData(m_viewId, m_model->row(i).symbol, true);
}

// Works on a copy and leaves the caller's record alone. A symbol with no trade data yet keeps the
// prices its record came with.
UIShowStruct::STPositionInfo PositionViewA::withTradeData(const UIShowStruct::STPositionInfo& record) const
{
    UIShowStruct::STPositionInfo copy = record;
    const auto it = m_tradeData.constFind(record.symbol);
    if (it == m_tradeData.constEnd())
        return copy;
    market_quote::SecurityInfo security;
    SecurityBaseInfoManage::instance()->getSecurityInfo(record.symbol, security);
    // The right limits the last price only; the previous close below is filled in either way.
    if (hasQuoteDisplayRight(security))
        copy.lastPrice = formatPriceBySymbol(record.symbol, it->lastPrice, 0);
    copy.preClose = formatPriceBySymbol(record.symbol, it->previousClose, 0);
    return copy;
}

void PositionViewA::updateTradeData(QString, const market_quote::TradeDataItem& item)
{
    const int row = m_model->findSymbolRow(item.symbol);
    // Data for a symbol without a row is not cached, so late answers for positions already gone do
    // not pile up.
    if (row < 0)
        return;
    m_tradeData.insert(item.symbol, item);
    m_model->updatePosition(withTradeData(m_model->row(row)));
}

// The list is merged, not swapped in: a position missing from it keeps its row. Rows go when their
// own record stops passing isShown, or when the table is cleared.
void PositionViewA::updatePositionList(const UIShowStruct::STAccountPositionInfo& list)
{
    for (const UIShowStruct::STPositionInfo& record : list.positions)
        updatePosition(record);
}

void PositionViewA::updatePosition(const UIShowStruct::STPositionInfo& record)
{
    m_model->updatePosition(withTradeData(record));
}

bool PositionViewA::clearPositions()
{
    // The cached trade data stays, so a position that comes back shows its prices at once.
    m_model->clear();
    return true;
}

bool PositionViewA::setAccount(const QString& account)
{
    // An operation waiting for its answer belongs to the old account's rows, so it is dropped
    // before they go. Setting the same account again drops nothing but still empties the table,
    // which then needs its positions delivered anew.
    if (account != m_account)
        dropPendingOperation("the account changed");
    m_account = account;
    m_model->clear();
    return true;
}

void PositionViewA::getViewParam(QJsonObject& params) const
{
    m_table->saveHeaderState(params, QString::fromLatin1(kViewKey));
}

void PositionViewA::setViewParam(const QJsonObject& params)
{
    m_table->restoreHeaderState(params, QString::fromLatin1(kViewKey));
}

void PositionViewA::refreshTranslation()
{
    m_model->setHeaderList(headerTexts());
    setWindowTitle(tr("Form"));
    m_exportBtn->setText(tr("Export"));
    // setHeaderList sends no signal, so without this repaint the old language would stay on
    // screen.
    m_table->horizontalHeader()->viewport()->update();
}

void PositionViewA::setDetailColumnsShown(bool shown)
{
    // These are the average price, unrealized P/L and P/L columns.
    for (int c : {10, 12, 11})
        m_table->setColumnHiddenChecked(c, !shown);
}

void PositionViewA::excludeAccountColumn()
{
    m_table->setColumnExcluded(0, true);
}

// Type 4 acts as a double click on the current row; a hidden table ignores it.
void PositionViewA::onHotkeyTrigger(int type)
{
    if (!isVisible() || type != 4)
        return;
    const QModelIndex index = m_table->currentIndex();
    if (index.isValid())
        tableViewDoubleClicked(index);
}

// Runs for each inserted or updated row. An existing bar is reused if it belongs to the same
// account and symbol, so an ordinary update changes just its quantity and enabled state.
void PositionViewA::createOperateWidget(const QModelIndex& index, const UIShowStruct::STPositionInfo& record)
{
    if (!index.isValid())
        return;
    auto* bar = qobject_cast<COrderPositionOperWidget*>(m_table->indexWidget(index));
    // A bar acts on the position it was built for: one found on another
    // position's row is replaced (the view deletes it).
    if (bar && (bar->account() != record.account || bar->symbol() != record.symbol))
        bar = nullptr;
    if (!bar) {
        bar = new COrderPositionOperWidget(record.account, record.symbol, this);
        // All bars share one gate, so an operation running from one row is seen by the others.
        bar->setPressGate(&m_press);
        connect(bar, &COrderPositionOperWidget::operateSignal, this,
                qOverload<int, QString, QString, int>(&PositionViewA::onOperateSlot));
        // pixelSize() is -1 when the font was set in points; QFontInfo then gives the size really
        // used on screen.
        const int pixels = m_table->font().pixelSize();
        bar->setFontPixelSize(pixels > 0 ? pixels : QFontInfo(m_table->font()).pixelSize());
        m_table->setIndexWidget(index, bar);
        fitOperationColumn(index.column());
    }
    bar->setPositionQuantity(quantityOf(record.netPosition));
    // A bar built while an operation is pending must start disabled, or its row alone would offer
    // a press the others refuse.
    bar->setEnabled(m_operation.isEmpty());
}

void PositionViewA::fitOperationColumn(int column)
{
    // The configured column width is a fixed pixel count: widen it to what
    // the bar's buttons need in this font, or "Reverse" shows cut.
    if (m_model->rowCount() == 0)
        return;
    // The bar in row 0 stands for all of them.
    auto* bar = qobject_cast<COrderPositionOperWidget*>(m_table->indexWidget(m_model->index(0, column)));
    if (!bar)
        return;
    QHeaderView* header = m_table->horizontalHeader();
    const int needed = bar->minimumSizeHint().width();
    // Only ever widens. The resize fires sectionResized, which calls this method again; that
    // second call finds the width sufficient and stops.
    if (header->sectionSize(column) < needed)
        header->resizeSection(column, needed);
}

void PositionViewA::setOperationBarsEnabled(bool enabled)
{
    // The bar itself: its buttons keep their own state (a flat position's
    // stay disabled) and come back as they were.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        // Rows without a bar give null here and are skipped, as happens without the right.
        if (QWidget* bar = m_table->indexWidget(m_model->index(i, CPositionViewModel::kOperationColumn)))
            bar->setEnabled(enabled);
    }
}

void PositionViewA::onOperateSlot(int type, QString account, QString symbol)
{
    onOperateSlot(type, account, symbol, 0);
}

void PositionViewA::onOperateSlot(int type, QString account, QString symbol, int afht)
{
    if (type != PositionOperate::Reverse && type != PositionOperate::Close)
        return;
    // One operation at a time: a second press is logged and forgotten, not queued.
    if (!m_operation.isEmpty()) {
        LOG_INFO("ui", QStringLiteral("[PositionViewA] operation %1 on %2 ignored: one is pending")
                           .arg(QString::number(type), symbol));
        return;
    }
    // Doubles as the pending flag: while this object is not empty, further presses are refused and
    // new bars start disabled.
    m_operation = QJsonObject{
        {QStringLiteral("type"), type},
        {QStringLiteral("account"), account},
        {QStringLiteral("symbol"), symbol},
        {QStringLiteral("afht"), afht ? 1 : 0},
    };
    setOperationBarsEnabled(false);
    // Started before the query, so an answer delivered within that call can still stop it. Without
    // an order manager no answer comes, and this timer is what enables the bars again.
    m_operationTimer->start();
    if (CUIOrderDataManage* o = orderManager())
        o->queryOrderByCache(m_viewId, account, 0, QString());
}

// Returns true only when a waiting operation was really dropped; the timeout handler relies on
// that before it tells the user.
bool PositionViewA::dropPendingOperation(const char* why)
{
    // A running operation is the user's (its questions are open): it ends by itself.
    if (m_operation.isEmpty() || m_press.busy())
        return false;
    m_operationTimer->stop();
    LOG_WARN("ui", QStringLiteral("[PositionViewA] operation %1 on %2 dropped: %3")
                       .arg(QString::number(m_operation.value(QStringLiteral("type")).toInt()),
                            m_operation.value(QStringLiteral("symbol")).toString(), QLatin1String(why)));
    m_operation = QJsonObject();
    setOperationBarsEnabled(true);
    // The dropped request may still be answered, and that answer must not be taken for the next
    // press's. Press A times out and the count is 1; press B follows; the first answer lowers the
    // count to 0 and is ignored, the second runs B. This holds as long as answers come in the
    // order of their requests.
    ++m_droppedAnswers;
    return true;
}

void PositionViewA::onOrderListByCache(const QString& viewId, int, const QList<UIShowStruct::STOrderData>& orders)
{
    // Another view's answer is not ours, whatever the manager hands us.
    if (viewId != m_viewId)
        return;
    m_pendingCacheRequest = -1;
    if (m_droppedAnswers > 0) {
        --m_droppedAnswers;
        LOG_INFO("ui", QStringLiteral("[PositionViewA] late order-list answer of a dropped operation ignored"));
        return;
    }
    // Without a waiting press the answer is not ours to act on.
    if (m_operation.isEmpty())
        return;
    // Held while it runs: an answer or a press that comes while its
    // questions are open finds the gate busy.
    const OrderPressGate::Press held = m_press.resume("order-list answer");
    if (!held)
        return;
    // The questions below may stay open longer than the timeout, so the timer must not run on
    // while they do.
    m_operationTimer->stop();
    const QJsonObject request = m_operation;
    runPositionOperation(request, orders);
    // Emptied only once the operation has ended: its dialogs run their own event loop, and until
    // then m_operation turns away any other press.
    m_operation = QJsonObject();
    setOperationBarsEnabled(true);
}

void PositionViewA::runPositionOperation(const QJsonObject& request, const QList<UIShowStruct::STOrderData>& orders)
{
    const int type = request.value(QStringLiteral("type")).toInt();
    const QString account = request.value(QStringLiteral("account")).toString();
    const QString symbol = request.value(QStringLiteral("symbol")).toString();
    const int afht = request.value(QStringLiteral("afht")).toInt();
    // The row is looked up by account and symbol now, not remembered from the press, because rows
    // may have moved or gone while the answer was awaited.
    int row = -1;
    for (int i = m_model->rowsHeld() - 1; i >= 0 && row < 0; --i) {
        if (m_model->row(i).account == account && m_model->row(i).symbol == symbol)
            row = i;
    }
    if (row < 0) {
        PositionOperate::tellNothingSent("PositionViewA", tr("No position in %1 is held now.").arg(symbol),
                                         "order-list answer");
        return;
    }
    // A copy, since the dialogs below let updates in that can overwrite or remove the row. x keeps
    // the quantity the user is asked about.
    const UIShowStruct::STPositionInfo record = m_model->row(row);
    const double x = quantityOf(record.netPosition);
    QString error;
    const auto it = m_tradeData.constFind(symbol);
    if (it == m_tradeData.constEnd()) {
        error = tr("Failed to get this security's trade data.");
    } else {
        // Quantity and book as they were when the user was asked: a fill
        // while the question is open changes the position the answer was
        // about, so the order is not sent.
        const market_quote::TradeDataItem item = it.value();
        STAddOrderRequest order;
        if (!PositionOperate::checkLoginAndRight(order, item.securityInfo, account, this)
            || !PositionOperate::confirmOpenOrders(type, orders, symbol, x, this))
            return;
        // Searched again, as the earlier row number may be stale after the questions. A position
        // that has gone counts as 0, so one asked about at 500 no longer matches.
        const int now = m_model->findRow(account, symbol);
        if (!PositionOperate::samePositionAfterQuestion("PositionViewA", symbol, x,
                                                        now < 0 ? 0 : quantityOf(m_model->row(now).netPosition)))
            return;
        // The order is sent only if this last step, which fixes the price, succeeds too.
        if (PositionOperate::getClosePrice(type, order, item, x, afht, this))
            PositionOperate::closeOrReversePosition(order, item);
    }
    if (!error.isEmpty()) {
        CommonMessageBox box(1, tr("Error"), error, this);
        box.exec();
    }
}

void PositionViewA::tableViewSingleClicked(const QModelIndex& index)
{
    LOG_INFO("ui", QStringLiteral("[PositionView] single clicked, row:%1, col:%2").arg(index.row()).arg(index.column()));
    if (!index.isValid() || index.row() >= m_model->rowsHeld())
        return;
    // Single and double clicks emit the same signal, so a receiver gets it for either.
    const UIShowStruct::STPositionInfo& r = m_model->row(index.row());
    emit DoubleClickedSignal(r.symbol, r.account);
}

void PositionViewA::tableViewDoubleClicked(const QModelIndex& index)
{
    LOG_INFO("ui",
             QStringLiteral("[PositionViewA] double clicked, row:%1, col:%2").arg(index.row()).arg(index.column()));
    if (!index.isValid() || index.row() >= m_model->rowsHeld())
        return;
    // Copied rather than referenced, because slots of the signal below may change the table while
    // the rest of this method still needs the record.
    const UIShowStruct::STPositionInfo r = m_model->row(index.row());
    emit DoubleClickedSignal(r.symbol, r.account);
    // Going on takes the right, a position of at least one whole unit either way (0.5 is cut to 0)
    // and view parameter 7 set to 1. Otherwise the double click ends with the signal.
    if (!CSessionInfo::instance()->hasAuthority(Rights::CORPRO_PREMIUM) || int(quantityOf(r.netPosition)) == 0
        || CLoginDataManager::instance()->getViewParam(7) != 1)
        return;
    // 0 marks a request as waiting and -1 none. The trade view request is stored now, since
    // onOrderDataByCacheEmpty may need it only after an answer.
    m_pendingCacheRequest = 0;
    m_tradeViewRequest = QJsonObject{
        {QStringLiteral("account"), r.account},     {QStringLiteral("symbol"), r.symbol},
        {QStringLiteral("quantity"), r.netPosition}, {QStringLiteral("tradeType"), tr("OCO")},
        {QStringLiteral("isPosClose"), true},
    };
    // "--" stands for no attached order. There is nothing to look up then, so the empty answer is
    // given directly and leads to the trade view.
    if (r.closeOrderNo != QLatin1String("--")) {
        if (CUIOrderDataManage* o = orderManager())
            o->queryOrderByCache(m_viewId, r.account, 0, r.closeOrderNo);
    } else {
        onOrderDataByCacheEmpty(m_viewId, 0);
    }
}

void PositionViewA::onOrderDataByCache(const QString&, int, const UIShowStruct::STOrderData& order)
{
    const int status = order.status;
    // The attached order is modifiable while its price is still its
    // stop-gain price and it is working.
    if (order.price == order.orderInstruction.stopGain && (status == 2 || status == 3 || status == 6))
        emit createModifyOrderViewSignal(order);
    else
        UiMsgNotifyManage::instance()->showMessage(tr("The order cannot be modified!"), this);
    m_pendingCacheRequest = -1;
}

void PositionViewA::onOrderDataByCacheEmpty(const QString&, int)
{
    // The mark is cleared right after, so a second empty answer does not open another trade view.
    if (m_pendingCacheRequest == 0)
        emit createTradeViewSignal(m_tradeViewRequest);
    m_pendingCacheRequest = -1;
}

QStringList PositionViewA::selectedOrderNumbers() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection comes in no set order; sorting makes the numbers follow the table from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    QStringList numbers;
    for (int row : rows) {
        if (row < m_model->rowsHeld() && m_model->row(row).closeOrderNo != QLatin1String("--"))
            numbers.append(m_model->row(row).closeOrderNo);
    }
    return numbers;
}

bool PositionViewA::eventFilter(QObject* watched, QEvent* event)
{
    // Only mode 0 has the menu. The event is consumed even when no selected row has an attached
    // order, so nothing else reacts to it.
    if (m_mode == 0 && event->type() == QEvent::ContextMenu
        && (watched == m_table || watched == m_table->viewport())) {
        const QStringList numbers = selectedOrderNumbers();
        if (!numbers.isEmpty()) {
            QList<OrderOperMenu::OperType> types;
            for (int i = 0; i < numbers.size(); ++i)
                types.append(OrderOperMenu::Cancel);
            auto* menu = new OrderOperMenu(types, this);
            connect(menu, &OrderOperMenu::OrderOperMenuSignal, this, &PositionViewA::onOrderOperMenuTriggered);
            menu->exec(QCursor::pos());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PositionViewA::onOrderOperMenuTriggered(OrderOperMenu::OperType type)
{
    if (type == OrderOperMenu::Cancel
        && !UiMsgNotifyManage::instance()->notify(2, tr("Cancel selected orders?"), QVariant()))
        return;
    // Read again after the question, because rows or selection may have changed while it was open;
    // nothing is sent if no order number is left.
    const QStringList numbers = selectedOrderNumbers();
    if (numbers.isEmpty())
        return;
    if (CUIOrderDataManage* o = orderManager())
        o->gridOrderControl(2, numbers, false);
}

QString PositionViewA::csvCell(QString text)
{
    return csvexport::guardedCell(std::move(text));
}

void PositionViewA::onExportBtnClicked()
{
    const QString suggested = QStringLiteral("%1-PositionInfo").arg(formatDate(QDate::currentDate()));
    const QString fileName = csvexport::askCsvPath(this, m_saveFileName, tr("Save position"), suggested);
    // An empty name means there is no file to write, and the export ends without a message.
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit CPromptBox::instance()->ShowMsg_signal(tr("Export position info"),
                                                    tr("The file is open, please close the file first!"));
        return;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // Goes by the model and not the view, so hidden columns are exported too, in model order; the
    // operation column comes out empty.
    const int columns = m_model->columnCount();
    for (int c = 0; c < columns; ++c)
        out << csvCell(m_model->headerData(c, Qt::Horizontal).toString()) << ',';
    out << '\n';
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // Each cell, the last one included, ends with a comma, so header and data lines have the
        // same number of cells.
        for (int c = 0; c < columns; ++c)
            out << csvCell(m_model->index(r, c).data().toString()) << "\t,";
        out << '\n';
    }
    // Pushes the stream's buffer into the file object first; otherwise the file's own flush below
    // could report success with text still held back.
    out.flush();
    // A full disk shows only here: in the stream, the file's last flush or
    // its close.
    const bool written = out.status() == QTextStream::Ok && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        LOG_ERROR("ui", QStringLiteral("[PositionViewA] export failed: %1").arg(file.errorString()));
        emit CPromptBox::instance()->ShowMsg_signal(tr("Export position"), tr("Failed to write the file!"));
        return;
    }
    emit CPromptBox::instance()->ShowMsg_signal(tr("Export position"), tr("Success"));
}
