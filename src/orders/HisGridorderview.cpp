/*
 * Shows orders above their fills in a vertical splitter and exports the orders to a CSV file. The
 * constructor builds both tables with their models. After that, filters, translation and clearing
 * go to both models, while header layouts are saved and restored per table. A click in one table
 * emits the row's symbol and looks up the same order number in the other table. Column positions
 * tie the parts together: the title lists fix them, and alignment, sorting, click handling and the
 * export header use the bare numbers.
 */
#include "HisGridorderview.h"

#include <QHeaderView>
#include <QSaveFile>
#include <QSplitter>
#include <QVBoxLayout>

#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "CsvCell.h"
#include "LogThread.h"
#include "OmsOrderModle.h"
#include "OrderMsgAnalysisManage.h"
#include "SessionInfo.h"
#include "TransactionModle.h"

namespace {

constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;
// Not empty: the row formatter writes full dates and times.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
// The order table's buttons column: the export has no cell for it.
constexpr int kOperationColumn = 7;

} // namespace

CHisGridorderview::CHisGridorderview(QWidget* parent) : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CHisGridorderview] Init CHisGridorderview"));
    setObjectName(QStringLiteral("CHisGridorderview"));
    // Both tables must exist before the splitter takes them in below. The models have this widget
    // as their parent, so Qt deletes them with it and the destructor has nothing to free.
    buildOrderTable();
    buildTransTable();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(1);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_orderTable);
    m_splitter->addWidget(m_transTable);
    m_splitter->setStretchFactor(0, -1);
    // An explicit minimum overrides the table's own size hint, so the handle can be dragged until
    // the fills are only 10 pixels high. The splitter does not let its children collapse, so they
    // never vanish entirely.
    m_transTable->setMinimumHeight(10);
    layout->addWidget(m_splitter);
}

CHisGridorderview::~CHisGridorderview()
{
    LOG_INFO("ui", QStringLiteral("[CHisGridorderview] delete CHisGridorderview"));
}

// A title's position is its column number: 0 is the order number, 1 the symbol, 7 the buttons, 11
// the created time. Inserting or moving a title means changing the numbers in buildOrderTable(),
// the click handlers, exportHeader() and kOperationColumn too.
QStringList CHisGridorderview::orderTitles()
{
    return {tr("OrderNo"),      tr("Symbol"),       tr("SymbolName"),   tr("Direction"),  tr("Qty"),
            tr("Price"),        tr("Status"),       tr("Operation"),    tr("Filled Price"), tr("Filled Qty"),
            tr("Exchange"),     tr("Created Time"), tr("Updated Time"), tr("Duration"),   tr("ExpiryDate"),
            tr("Runner"),       tr("Order Type"),   tr("Message")};
}

// Column 8 holds the number of the order a fill belongs to and is the link to column 0 of the
// order table. Both click handlers rely on that position.
QStringList CHisGridorderview::transTitles()
{
    return {tr("TransactionNo"), tr("Symbol"), tr("SymbolName"),     tr("Direction"), tr("Filled Qty"),
            tr("Filled Price"),  tr("Status"), tr("Completed Time"), tr("OrderNo")};
}

void CHisGridorderview::buildOrderTable()
{
    m_orderModel = new COmsOrderModle(orderTitles(), this);
    // Price, quantity, filled quantity and filled price.
    for (int column : {5, 4, 9, 8})
        m_orderModel->setColumnAlignment(column, kRightAligned);
    m_orderTable = new CCommonTableView(this);
    m_orderTable->setObjectName(QStringLiteral("hisOrderTable"));
    m_orderTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Qt sorts by the header's current indicator as soon as sorting is enabled, so the indicator
    // is set first: column 11, the created time, descending.
    m_orderTable->horizontalHeader()->setSortIndicator(11, Qt::DescendingOrder);
    m_orderTable->setSortingEnabled(true);
    m_orderTable->setModel(m_orderModel);
    m_orderTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // By position in orderTitles(): direction, status, operation, order type, message, symbol name
    // and duration.
    m_orderTable->setSortIndicatorColumns({3, 6, 7, 16, 17, 2, 13}, false);
    m_orderTable->setTableKey(QStringLiteral("GridHisOrder"));
    m_orderTable->setActivateMode(CCommonTableView::ClickOnMove);
    connect(m_orderTable, &QAbstractItemView::clicked, this, &CHisGridorderview::OmsClickedProcess);
}

void CHisGridorderview::buildTransTable()
{
    m_transModel = new CTransactionModle(transTitles(), this);
    for (int column : {4, 5})
        m_transModel->setColumnAlignment(column, kRightAligned);
    m_transTable = new CCommonTableView(this);
    m_transTable->setObjectName(QStringLiteral("hisTransTable"));
    // Column 7 is the completed time; as in the order table, the indicator is set before sorting
    // is enabled.
    m_transTable->horizontalHeader()->setSortIndicator(7, Qt::DescendingOrder);
    m_transTable->setSortingEnabled(true);
    m_transTable->setModel(m_transModel);
    m_transTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_transTable->setSortIndicatorColumns({3, 2, 6}, false);
    m_transTable->setTableKey(QStringLiteral("GridHisTrans"));
    m_transTable->setActivateMode(CCommonTableView::ClickOnMove);
    connect(m_transTable, &QAbstractItemView::clicked, this, &CHisGridorderview::TranClickedProcess);
}

void CHisGridorderview::onOrderFilter(QList<OrderFilterType> filterList)
{
    m_orderModel->setOrderFilter(filterList);
    m_transModel->setOrderFilter(filterList);
}

void CHisGridorderview::onOrderFiltering(QList<OrderFiltering> filteringList)
{
    m_orderModel->setOrderFiltering(filteringList);
    m_transModel->setOrderFiltering(filteringList);
}

void CHisGridorderview::clearModels()
{
    m_orderModel->clear();
    m_transModel->clear();
}

// The row number is used on m_orderModel directly, so the index must come from that model and not
// from a proxy. Clearing the fill selection first means that an order without loaded fills leaves
// nothing selected below.
void CHisGridorderview::OmsClickedProcess(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    emit clickedSignal(m_orderModel->index(index.row(), 1).data().toString());
    m_transTable->clearSelection();
    const QString orderNo = m_orderModel->index(index.row(), 0).data().toString();
    for (int row = 0; row < m_transModel->rowCount(); ++row)
        if (m_transModel->index(row, 8).data().toString() == orderNo)
            m_transTable->selectRow(row);
}

// The reverse lookup: the fill's column 8 is compared with column 0 of the order rows. If the
// order is not in the model, the order table ends up with no selection.
void CHisGridorderview::TranClickedProcess(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    emit clickedSignal(m_transModel->index(index.row(), 1).data().toString());
    m_orderTable->clearSelection();
    const QString orderNo = m_transModel->index(index.row(), 8).data().toString();
    for (int row = 0; row < m_orderModel->rowCount(); ++row)
        if (m_orderModel->index(row, 0).data().toString() == orderNo)
            m_orderTable->selectRow(row);
}

// The title functions call tr() anew each time, so they return the texts of the current language.
// The fill model also has its rows retranslated, not just its headers.
void CHisGridorderview::retranslate()
{
    m_orderModel->setHeaders(orderTitles());
    m_transModel->setHeaders(transTitles());
    m_transModel->retranslateRows();
}

void CHisGridorderview::getViewParam(QJsonObject& json) const
{
    m_orderTable->saveHeaderState(json, QStringLiteral("OmsOrder"));
    m_transTable->saveHeaderState(json, QStringLiteral("TransactionOrder"));
}

// The two keys must match those in getViewParam(), or a saved layout is not found again. The
// result is true whatever the JSON holds.
bool CHisGridorderview::setViewParam(const QJsonObject& json)
{
    m_orderTable->restoreHeaderState(json, QStringLiteral("OmsOrder"));
    m_transTable->restoreHeaderState(json, QStringLiteral("TransactionOrder"));
    return true;
}

void CHisGridorderview::setOrderColumnForceHidden(int column, bool hidden)
{
    m_orderTable->setColumnExcluded(column, hidden);
}

// A null pointer is ignored and the earlier notifier stays in place. The notifier is not deleted
// here, so it must outlive its use by this widget.
void CHisGridorderview::setMsgNotification(KyMsgNotification::IUiMsgNotification* notifier)
{
    if (notifier)
        m_notifier = notifier;
}

QStringList CHisGridorderview::exportHeader() const
{
    // The line's cells in their own order: the account comes after the
    // client ID and the remark before the order type, so every header cell
    // stands above its data.
    QStringList header{tr("ClientID"), tr("Account")};
    // Columns 0 to 15 without the buttons give 15 headings. With the two before them, the remark
    // and columns 16 and 17 that makes 20, one for each cell() call in exportOrder(). A change to
    // either side needs the same change in the other.
    for (int c = 0; c <= 15; ++c)
        if (c != kOperationColumn)
            header << m_orderModel->headerData(c, Qt::Horizontal).toString();
    header << tr("Remark");
    for (int c = 16; c < m_orderModel->columnCount(); ++c)
        header << m_orderModel->headerData(c, Qt::Horizontal).toString();
    return header;
}

bool CHisGridorderview::exportOrder(const QString& path)
{
    const QString title = tr("Export order");
    // Returns false so that each failing step can leave with one statement. Leaving before
    // commit() makes QSaveFile discard what was written so far.
    auto refuse = [&](const QString& why) {
        LOG_ERROR("ui", QStringLiteral("[CHisGridorderview] export failed: %1").arg(why));
        emit CPromptBox::instance()->ShowMsg_signal(title, tr("The file is open, please close the file first!"),
                                                    QPoint());
        return false;
    };
    // Written aside and renamed over the old file on commit: a failure
    // half way leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(file.errorString());

    STLoginInfo login;
    // Without login data the client ID cell stays empty and the export goes on.
    const QString clientId = CSessionInfo::instance()->getLoginInfo(login) ? login.clientId : QString();
    // Written a line at a time through one bounded buffer: an export of any
    // length takes the same memory.
    csvexport::CodePageEncoder encoder;
    QByteArray bytes;
    QString line;
    auto endLine = [&]() {
        line += QLatin1Char('\n');
        encoder.append(bytes, line);
        line.resize(0);
        // Lines collect until the buffer holds at least 65536 bytes. With lines of 200 bytes, for
        // instance, the 328th brings it to 65600 and triggers the write. What remains after the
        // last line is written after the loop.
        if (bytes.size() < 64 * 1024)
            return true;
        const bool written = file.write(bytes) == bytes.size();
        bytes.resize(0);
        return written;
    };
    // The header names the cells and no more: no empty column after the last.
    QStringList header = exportHeader();
    for (QString& cell : header)
        cell = csvexport::guardedCell(cell);
    line = header.join(QLatin1Char(','));
    if (!endLine())
        return refuse(file.errorString());

    // The tab behind identifiers, dates and times keeps spreadsheet programs from turning them
    // into numbers, which could drop leading zeros or digits. It is part of the file, so a program
    // reading the export has to strip it.
    static const QString tabComma = QStringLiteral("\t,");
    static const QString comma = QStringLiteral(",");
    COrderMsgAnalysisManage* rows = COrderMsgAnalysisManage::instance();
    for (const QString& number : m_orderModel->getOrderList()) {
        const UIShowStruct::STOrderData order = m_orderModel->getOrder(number);
        // Declared inside the loop, so no text from the previous order can carry over.
        STOrderDisplayRow r;
        rows->orderDataToGridRow(order, r, kTimeFormat);
        const auto cell = [&line](const QString& value, const QString& separator) {
            csvexport::appendGuardedCell(line, value);
            line += separator;
        };
        cell(clientId, tabComma);
        cell(order.account, tabComma);
        cell(order.orderNo, tabComma);
        cell(r.symbol, tabComma);
        cell(order.symbolName, comma);
        cell(r.directionText, comma);
        cell(r.quantityText, comma);
        cell(r.priceText, comma);
        cell(r.statusText, comma);
        cell(r.avgPriceText, comma);
        cell(r.filledQtyText, comma);
        cell(r.exchange, comma);
        cell(r.createdTimeText, tabComma);
        cell(r.updatedTimeText, tabComma);
        cell(r.durationText, comma);
        cell(r.expiryDate, tabComma);
        cell(r.runner, tabComma);
        cell(r.spare1, comma);
        cell(r.orderTypeText, comma);
        cell(r.message, comma);
        if (!endLine())
            return refuse(file.errorString());
    }
    // Writes the rest below the 64 KiB limit; a short export is written entirely here. An empty
    // buffer passes, as zero bytes written equals its size.
    if (file.write(bytes) != bytes.size())
        return refuse(file.errorString());
    // Only now does the new file take the target's name, so success is reported after this and not
    // after the last write.
    if (!file.commit())
        return refuse(file.errorString());
    emit CPromptBox::instance()->ShowMsg_signal(title, tr("Success"), QPoint());
    return true;
}
