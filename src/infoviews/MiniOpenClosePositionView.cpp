/*
 * Pages the closed positions of one account into a table. While the view is shown, a timer asks
 * the order bridge for the rows in sight; the answers come back through the callback methods,
 * first needing a row count and then records, which the model keeps by row number. Account changes
 * come from the title bar, the link group, a new account list or saved parameters, and they end in
 * m_filter, with the old account's rows cleared. The view is registered with the bridge under
 * dataKey() from show to hide, and a clicked row sends its symbol to the group.
 */
#include "MiniOpenClosePositionView.h"

#include <QColor>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "CommonComboBox.h"
#include "CommonTableView.h"
#include "InfoBridges.h"
#include "InfoViewSupport.h"
#include "LinkMsgs.h"
#include "LogThread.h"
#include "SymbolMsg.h"
#include "TitleBars.h"
#include "UiData.h"

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
// Record field of each column, left to right.
constexpr int kColumnFields[] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9};
constexpr int kColumnCount = int(sizeof(kColumnFields) / sizeof(kColumnFields[0]));
// A column number, not a field number: kColumnFields[2] is 1, the symbol field.
constexpr int kSymbolColumn = 2;

} // namespace

// ------------------------------------------------------------------- model

OpenClosePositionModel::OpenClosePositionModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Columns and fields differ only in places 1 and 2: column 1 shows field 2 (tradeNo) and column 2
// shows field 1 (symbol). A column outside 0 to 9 gives -1, which data() answers with an empty
// value.
int OpenClosePositionModel::fieldOfColumn(int column)
{
    return column >= 0 && column < kColumnCount ? kColumnFields[column] : -1;
}

QString OpenClosePositionModel::fieldText(const ClosePositionInfo& r, int field)
{
    switch (field) {
    case 0: return r.account;
    case 1: return r.symbol;
    case 2: return r.tradeNo;
    case 3: return r.directionText;
    case 4: return r.quantityText;
    case 5: return r.openPriceText;
    case 6: return r.closePriceText;
    case 7: return r.pnlText;
    case 8: return r.currency;
    case 9: return r.closeTimeText;
    default: return QString();
    }
}

// A table has no child rows, so a valid parent gets 0, as Qt expects of flat models. The count is
// the length of the whole list, not the number of records held in m_rows.
int OpenClosePositionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

// The header texts decide how many columns exist, so their list has to stay as long as
// kColumnFields and in the same order.
int OpenClosePositionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant OpenClosePositionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int field = fieldOfColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const auto it = m_rows.constFind(index.row());
        // A row may be counted before its record has been paged in; it stays blank until setRows
        // delivers it.
        if (it == m_rows.constEnd() || field < 0)
            return QVariant();
        return fieldText(it.value(), field);
    }
    case Qt::TextAlignmentRole:
        return m_fieldAlignments.value(field, kLeft);
    case Qt::ForegroundRole:
        // The theme is looked up on each request, so a repaint is enough to pick up a new text
        // colour.
        return QColor(UiData::instance()->getThemesType() == BaseConfig::Themes_White ? "#121C32" : "#FFFFFF");
    default:
        return QVariant();
    }
}

QVariant OpenClosePositionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    // The section is used directly as the field number. This matches the cells because the
    // right-aligned fields 4 to 7 sit in the columns of the same numbers, and all others fall back
    // to left.
    if (role == Qt::TextAlignmentRole)
        return m_fieldAlignments.value(section, kLeft);
    return QVariant();
}

void OpenClosePositionModel::setHeaderList(const QStringList& headers)
{
    // A different number of headers changes the column count, which views only learn from a reset;
    // the first call, from an empty list, goes this way. With an equal number, as on a language
    // change, only the header is announced, and rows, scroll position and selection are kept.
    if (headers.size() != m_headers.size()) {
        beginResetModel();
        m_headers = headers;
        endResetModel();
        return;
    }
    m_headers = headers;
    if (!headers.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(headers.size()) - 1);
}

// Sends no change signal, so it belongs before the model is attached to a table, as in the
// OpenClosePositionView constructor.
void OpenClosePositionModel::setFieldAlignment(int field, int alignment)
{
    m_fieldAlignments.insert(field, alignment);
}

void OpenClosePositionModel::setRowCount(int count)
{
    // An unchanged count must not reset the model, since a reset makes the attached view drop its
    // selection and current cell.
    if (count == m_rowCount)
        return;
    // Going from 50 to 30 rows erases the records 30 to 49; going from 30 to 50 erases none, and
    // rows without a record are blank until their page arrives.
    beginResetModel();
    m_rowCount = count;
    // Records past the new end belong to a longer list.
    m_rows.erase(m_rows.lowerBound(count), m_rows.end());
    endResetModel();
}

void OpenClosePositionModel::setRows(const QMap<int, ClosePositionInfo>& rows)
{
    // Merges the page into what is held: records of rows outside the page stay, so scrolling back
    // shows them at once while the next answer is on its way.
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        if (it.key() < 0 || it.key() >= m_rowCount)
            continue;
        m_rows.insert(it.key(), it.value());
        updateRow(it.key());
    }
}

// The row count drops to 0 as well, so setRows discards every record until setRowCount has given a
// new length.
void OpenClosePositionModel::clear()
{
    beginResetModel();
    m_rowCount = 0;
    m_rows.clear();
    endResetModel();
}

void OpenClosePositionModel::updateRow(int row)
{
    // Without headers there is no last column to build an index from, so nothing is announced.
    if (row < 0 || row >= m_rowCount || m_headers.isEmpty())
        return;
    // Only the text roles are named, because new records change neither alignment nor colour.
    emit dataChanged(index(row, 0), index(row, int(m_headers.size()) - 1), {Qt::DisplayRole, Qt::EditRole});
}

// ------------------------------------------------------------------- table

OpenClosePositionView::OpenClosePositionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OpenClosePositionView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 5);
    m_table = new CCommonTableView(this);
    m_table->setObjectName(QStringLiteral("m_openClosePositionTableView"));
    layout->addWidget(m_table);
    m_model = new OpenClosePositionModel(this);
    m_model->setHeaderList(headerTexts());
    // Quantity, open price, close price and P/L are numbers and line up on the right.
    for (int field : {4, 5, 6, 7})
        m_model->setFieldAlignment(field, kRight);
    m_table->setModel(m_model);
    m_table->setTableKey(QStringLiteral("OpenClosePositionView"));
    m_table->setActivateMode(CCommonTableView::ClickOnMove);
    connect(m_table, &QAbstractItemView::clicked, this, &OpenClosePositionView::clickedSlot);
}

QStringList OpenClosePositionView::headerTexts() const
{
    // The order follows kColumnFields, with the trade number ahead of the symbol. A text moved
    // here without its field would head the wrong data.
    return {tr("Account"),    tr("TranNo"),      tr("Symbol"), tr("Direction"), tr("Qty"),
            tr("Open Price"), tr("Close Price"), tr("P/L"),    tr("Currency"),  tr("Closing time")};
}

void OpenClosePositionView::clearData()
{
    m_model->clear();
}

void OpenClosePositionView::getVisibleRows(int& firstRow, int& count) const
{
    const int rows = m_model->rowCount();
    if (rows <= 0) {
        firstRow = 0;
        count = 0;
        return;
    }
    // The scroll bar is read in rows: its value is the first visible row and its page step the
    // number of rows that fit. With 100 rows, value 20 and step 10, rows 20 to 30 are asked for
    // (11 rows); at value 90 the count stays 10, as no row follows.
    const QScrollBar* bar = m_table->verticalScrollBar();
    firstRow = bar->value();
    count = bar->pageStep();
    // The row cut by the bottom edge is asked for too.
    if (firstRow + count < rows)
        ++count;
}

void OpenClosePositionView::saveHeaderState(QJsonObject& params) const
{
    m_table->saveHeaderState(params, QString());
}

void OpenClosePositionView::restoreHeaderState(const QJsonObject& params)
{
    m_table->restoreHeaderState(params, QString());
}

void OpenClosePositionView::retranslate()
{
    m_model->setHeaderList(headerTexts());
}

void OpenClosePositionView::clickedSlot(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Whichever cell was clicked, the symbol is read from the same row. Model columns are used, so
    // columns the user has moved make no difference.
    emit clickedSignal(m_model->index(index.row(), kSymbolColumn).data(Qt::DisplayRole).toString());
}

// -------------------------------------------------------------------- view

MiniOpenClosePositionView::MiniOpenClosePositionView(QWidget* parent)
    : MiniCustomView(parent)
{
    setViewType(kViewType);
    m_table = new OpenClosePositionView(this);
    m_table->resize(0, 0);
    setContentWidget(m_table);
    connect(m_table, &OpenClosePositionView::clickedSignal, this, &MiniOpenClosePositionView::onClicked);

    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &MiniOpenClosePositionView::onUpdatePositionSlot);

    m_title = infoviews::makeAccountTitle(this, tr("Close Position"));
    connect(m_title, &AccountTittleView::accountChangeSignal, this, &MiniOpenClosePositionView::onAccountChanged);

    resize(1000, 300);
    setHResizeEnabled(true);
    setVResizeEnabled(true);

    // Registered last, because onUpdateAccountList uses both the title and the table.
    infoviews::accountBridge()->addAccountListObserver(this);
}

// The bridges hold a plain pointer to this view, so both registrations have to end before it is
// gone, including when it is destroyed while still shown.
MiniOpenClosePositionView::~MiniOpenClosePositionView()
{
    infoviews::orderBridge()->removeOpenClosePositionCallback(dataKey());
    infoviews::accountBridge()->removeAccountListObserver(this);
}

QString MiniOpenClosePositionView::titleAccount() const
{
    return m_title->accountComboBox()->currentText();
}

// Passes the whole filter on under the view's key; callers update m_filter first.
void MiniOpenClosePositionView::applyFilter()
{
    infoviews::orderBridge()->setClosePositionFilter(dataKey(), m_filter);
}

void MiniOpenClosePositionView::showEvent(QShowEvent* event)
{
    MiniCustomView::showEvent(event);
    if (!m_timer.isActive())
        m_timer.start();
    // The current filter goes along with the registration, so changes made while the view was
    // hidden are included.
    infoviews::orderBridge()->addOpenClosePositionCallback(dataKey(), m_filter, this);
}

// A hidden view neither asks for pages nor stays registered for answers; showEvent starts both
// again.
void MiniOpenClosePositionView::hideEvent(QHideEvent* event)
{
    MiniCustomView::hideEvent(event);
    m_timer.stop();
    infoviews::orderBridge()->removeOpenClosePositionCallback(dataKey());
}

// Runs every kRefreshMs and asks again even if the visible range has not moved, which also brings
// in changed records. An empty table asks for 0 rows from row 0.
void MiniOpenClosePositionView::onUpdatePositionSlot()
{
    int first = 0;
    int count = 0;
    m_table->getVisibleRows(first, count);
    infoviews::orderBridge()->queryClosePositionData(dataKey(), uint(first), uint(count));
}

void MiniOpenClosePositionView::onClicked(const QString& symbol)
{
    emit notifySignal(this, QVariant::fromValue(SymbolMsg{symbol, 0}));
}

// Handles a change made in the title bar. The group is told only of a real account, while an empty
// one still clears the table and is applied as the filter.
void MiniOpenClosePositionView::onAccountChanged(const QString& account)
{
    m_filter.account = account;
    if (!account.isEmpty())
        emit notifySignal(this, QVariant::fromValue(AccountMsg{QString(), account}));
    // Cleared before the new filter goes out, so rows of the former account are not shown under
    // the new name.
    m_table->clearData();
    applyFilter();
}

void MiniOpenClosePositionView::onNotify(const QVariant& info)
{
    if (info.userType() != qMetaTypeId<AccountMsg>()) {
        MiniCustomView::onNotify(info);
        return;
    }
    const QString account = info.value<AccountMsg>().account;
    // The order matters: setAccount changes the title, so it is tried only after the account
    // proves different and the title unlocked. If it returns false, filter and rows stay as they
    // are.
    if (account == m_filter.account || m_title->isLocked() || !m_title->setAccount(account))
        return;
    // Unlike onAccountChanged, this path emits no notifySignal of its own, as the account came
    // from the group.
    m_filter.account = account;
    m_table->clearData();
    applyFilter();
}

void MiniOpenClosePositionView::onUpdateAccountList(const QStringList& accounts)
{
    m_title->setAccountList(accounts, false);
    // The account from the saved parameters may not have been available when they were loaded; it
    // is selected once a list contains it.
    if (accounts.contains(m_wantedAccount)) {
        infoviews::selectThroughLock(m_title, m_wantedAccount);
    }
    // The title is read back because the new list or the selection above may have changed its
    // account. If the filter held A and the title now shows B, the rows go; if it is still A, they
    // stay and the table does not flicker.
    const QString account = titleAccount();
    // Rows of the previous account must not stay under the new one until
    // the next page answer.
    if (account != m_filter.account)
        m_table->clearData();
    m_filter.account = account;
    applyFilter();
}

// The length of the matched list; it must arrive before the records, since the model drops rows at
// or past its count.
void MiniOpenClosePositionView::updateClosePositionRowCount(uint rowCount)
{
    m_table->model()->setRowCount(int(rowCount));
}

void MiniOpenClosePositionView::updateClosePositionData(const QMap<int, ClosePositionInfo>& rows)
{
    m_table->model()->setRows(rows);
}

QJsonObject MiniOpenClosePositionView::getViewParam()
{
    QJsonObject json = MiniCustomView::getViewParam();
    // The keys have to match those read in setViewParam, or a saved workspace loses the setting.
    json.insert(QStringLiteral("accountFilterAccount"), m_filter.account);
    json.insert(QStringLiteral("filterSymbol"), m_filter.symbol);
    json.insert(QStringLiteral("filterExchange"), m_filter.exchange);
    json.insert(QStringLiteral("isShowClosedPosition"), m_filter.isShowClosedPosition);
    json.insert(QStringLiteral("accountisLock"), m_title->isLocked());
    m_table->saveHeaderState(json);
    return json;
}

// Restores what getViewParam saved. The filter is built in a candidate first and replaces m_filter
// as a whole only if the title accepts the account.
bool MiniOpenClosePositionView::setViewParam(const QJsonObject& json)
{
    MiniCustomView::setViewParam(json);
    PositionFilter candidate;
    candidate.account = json.value(QStringLiteral("accountFilterAccount")).toString();
    candidate.symbol = json.value(QStringLiteral("filterSymbol")).toString();
    candidate.exchange = json.value(QStringLiteral("filterExchange")).toString();
    // Parameters without this key count as true.
    candidate.isShowClosedPosition = json.value(QStringLiteral("isShowClosedPosition")).toBool(true);
    // An absent key leaves the wanted account alone, while a key with an empty text replaces it.
    if (json.contains(QStringLiteral("accountFilterAccount")))
        m_wantedAccount = candidate.account;
    const bool locked = json.value(QStringLiteral("accountisLock")).toBool(false);
    if (m_title->setAccount(candidate.account)) {
        m_table->clearData();
        m_filter = candidate;
        applyFilter();
    } else {
        // The title did not take the saved account, so the filter follows the one it shows.
        m_filter.account = titleAccount();
    }
    // The lock is set after the account, so the saved account is in place before the title is
    // locked.
    m_title->setLockStatus(locked);
    m_table->restoreHeaderState(json);
    m_title->setGroupId(infoviews::restoreGroup(this, json));
    return true;
}

void MiniOpenClosePositionView::retranslate()
{
    m_title->setTitle(tr("Close Position"));
    m_table->retranslate();
}

// Answers with the account the title shows, not the one held in m_filter.
QString MiniOpenClosePositionView::getCurAccount()
{
    return titleAccount();
}
