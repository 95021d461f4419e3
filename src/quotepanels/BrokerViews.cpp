/*
 * Shows one record's bid and ask broker queues in two tables side by side, in two styles. Both
 * views hand the queues to a pair of models, which keep them as flat lists: the A model spreads a
 * list over a grid row by row, the B model gives each broker a row of its own. The row count has
 * to be set before the items, since a changed count empties the list. The A model then signals the
 * cells it filled, while the B model stays silent and its view schedules the repaint.
 */
#include "BrokerViews.h"

#include "CommonTableView.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PlainTextTip.h"

#include <QHBoxLayout>
#include <QHeaderView>

namespace {

// Shared by both views: the queues are a read-only display without column titles, hover mode or
// selection.
void setUpTable(CCommonTableView* table)
{
    table->horizontalHeader()->hide();
    table->setHoverMode(0);
    table->setSelectionMode(QAbstractItemView::NoSelection);
}

} // namespace

int CBrokerViewAModel::rowCount(const QModelIndex&) const
{
    return m_rows;
}

int CBrokerViewAModel::columnCount(const QModelIndex&) const
{
    return m_columns;
}

QVariant CBrokerViewAModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Items run left to right, then down: with four columns, row 2, column 1 is item 2 * 4 + 1 =
    // 9. Ten items leave the last two cells of row 2 past the end of the list, and those answer
    // with an empty value.
    const int p = index.row() * m_columns + index.column();
    switch (role) {
    case Qt::DisplayRole:
        return p < m_items.size() ? QVariant(m_items.at(p).broker) : QVariant();
    case Qt::ToolTipRole:
        return p < m_items.size() ? QVariant(plainTextToolTip(m_items.at(p).name)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

// No titles are given for the display role, so the texts come out empty; setUpTable hides the
// horizontal header anyway.
QVariant CBrokerViewAModel::headerData(int, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::DescendingOrder);
    return QVariant();
}

void CBrokerViewAModel::setRowCount(int n)
{
    // A negative or unchanged count returns before the items are touched, so repeated records of
    // equal length cause no reset.
    if (n < 0 || n == m_rows)
        return;
    // The old items go before the reset, so a view that reads the model again finds blank cells
    // until setBrokerItems delivers the new list.
    m_items.resize(0);  // keeps the capacity
    beginResetModel();
    m_rows = n;
    endResetModel();
}

void CBrokerViewAModel::setColumnCount(int n)
{
    if (n < 0 || n == m_columns)
        return;
    // With another column count the same cell would map to a different item, so the old items are
    // dropped here too.
    m_items.resize(0);
    beginResetModel();
    m_columns = n;
    endResetModel();
}

void CBrokerViewAModel::setBrokerItems(const QVector<BrokerRow>& items)
{
    m_items = items;
    // The list is stored even when there is no cell to announce. An empty list sends no signal; in
    // BrokerViewA the change to zero rows has already reset the model.
    if (m_columns <= 0 || m_rows <= 0 || items.isEmpty())
        return;
    // Rounds up: 10 items in four columns fill (10 + 3) / 4 = 3 rows. qMin keeps the signalled
    // range inside the model if fewer rows were set than the items need. The range covers the full
    // width, so the blank cells at the end of a partly filled row are refreshed too.
    const int filledRows = qMin(m_rows, int((items.size() + m_columns - 1) / m_columns));
    if (filledRows > 0)
        emit dataChanged(index(0, 0), index(filledRows - 1, m_columns - 1),
                         {Qt::DisplayRole, Qt::TextAlignmentRole, Qt::ToolTipRole});
}

void CBrokerViewAModel::clearData()
{
    // The column count survives, so the next record needs just a new row count.
    beginResetModel();
    m_rows = 0;
    m_items.clear();
    endResetModel();
}

QVariant CBrokerViewBModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int p = index.row();
    // False between a changed row count, which empties the list, and the arrival of the new items.
    const bool held = p < m_items.size();
    switch (role) {
    case Qt::DisplayRole:
        if (!held)
            return QVariant();
        if (index.column() == 0)
            return m_items.at(p).broker;
        if (index.column() == 1)
            return m_items.at(p).shortName;
        return QVariant();
    case Qt::ToolTipRole:
        return held && index.column() == 0 ? QVariant(plainTextToolTip(m_items.at(p).name)) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

// Hides the base method instead of overriding it: a call through a CBrokerViewAModel pointer would
// run the signalling version.
void CBrokerViewBModel::setBrokerItems(const QVector<BrokerRow>& items)
{
    m_items = items;
}

BrokerViewA::BrokerViewA(QWidget* parent)
    : QWidget(parent)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BrokerViewA] init BrokerViewA."));
    setObjectName(QStringLiteral("BrokerViewA"));
    resize(360, 125);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bidTable = new CCommonTableView(this);
    m_askTable = new CCommonTableView(this);
    m_bidTable->setObjectName(QStringLiteral("m_tableWidgetBroker"));
    m_askTable->setObjectName(QStringLiteral("m_tableWidgetBrokerRight"));
    layout->addWidget(m_bidTable);
    layout->addWidget(m_askTable);
    m_bidModel = new CBrokerViewAModel(this);
    // The four columns must agree with the division by 4 in setBrokerQueues.
    m_bidModel->setColumnCount(4);
    m_bidTable->setModel(m_bidModel);
    m_askModel = new CBrokerViewAModel(this);
    m_askModel->setColumnCount(4);
    m_askTable->setModel(m_askModel);
    for (CCommonTableView* table : {m_bidTable, m_askTable}) {
        setUpTable(table);
        table->horizontalHeader()->setDefaultSectionSize(38);
        table->setGridShown(false);
    }
    // Replaces the name given above, so a style sheet or findChild has to use this one for the bid
    // table; the ask table keeps its first name.
    m_bidTable->setObjectName(QStringLiteral("tableWidgetBroker"));
}

BrokerViewA::~BrokerViewA()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BrokerViewA] delete BrokerViewA."));
}

bool BrokerViewA::setBrokerQueues(const QuotationDisplayData& queues)
{
    const int b = queues.bidBrokers.size();
    const int a = queues.askBrokers.size();
    // Four brokers to a row, rounded up: 5 need (5 + 3) / 4 = 2 rows, 0 need none. This must run
    // before setBrokerItems, because a changed row count discards the held items.
    m_bidModel->setRowCount((b + 3) / 4);
    m_askModel->setRowCount((a + 3) / 4);
    m_bidModel->setBrokerItems(queues.bidBrokers);
    m_askModel->setBrokerItems(queues.askBrokers);
    return true;
}

bool BrokerViewA::clearData()
{
    m_bidModel->clearData();
    m_askModel->clearData();
    return true;
}

BrokerViewB::BrokerViewB(QWidget* parent)
    : QWidget(parent)
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BrokerViewB] init BrokerViewB."));
    setObjectName(QStringLiteral("BrokerViewB"));
    resize(360, 250);
    setWindowTitle(tr("Form"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(3);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bidTable = new CCommonTableView(this);
    m_askTable = new CCommonTableView(this);
    m_bidTable->setObjectName(QStringLiteral("m_tableViewBroker"));
    m_askTable->setObjectName(QStringLiteral("m_tableViewBrokerRight"));
    layout->addWidget(m_bidTable);
    layout->addWidget(m_askTable);
    m_bidModel = new CBrokerViewBModel(this);
    m_askModel = new CBrokerViewBModel(this);
    const QList<QPair<CCommonTableView*, CBrokerViewBModel*>> sides{{m_bidTable, m_bidModel},
                                                                      {m_askTable, m_askModel}};
    for (const auto& side : sides) {
        // The order matters: the header has no sections until a model with columns is attached,
        // and setColumnWidth has no effect on a section that does not exist.
        side.second->setColumnCount(2);
        side.first->setModel(side.second);
        setUpTable(side.first);
        side.first->setGridShown(false);
        side.first->setColumnWidth(0, 35);
        side.first->setColumnWidth(1, 110);
    }
    m_bidTable->setObjectName(QStringLiteral("tableWidgetBroker"));
}

BrokerViewB::~BrokerViewB()
{
    LOG_INFO(LogModule::UI, QStringLiteral("[BrokerViewB] delete BrokerViewB."));
}

bool BrokerViewB::setBrokerQueues(const QuotationDisplayData& queues)
{
    const int b = queues.bidBrokers.size();
    const int a = queues.askBrokers.size();
    // One row per broker. When the count stays the same there is no reset and the model signals
    // nothing, so the viewport updates below are what brings the new values to the screen.
    if (b != m_bidModel->rowCount())
        m_bidModel->setRowCount(b);
    m_bidModel->setBrokerItems(queues.bidBrokers);
    if (a != m_askModel->rowCount())
        m_askModel->setRowCount(a);
    m_askModel->setBrokerItems(queues.askBrokers);
    // Painted with the next paint of the view, not once per record: twenty
    // views at four records a second made the synchronous paint of both
    // tables the largest part of the GUI thread's time.
    m_bidTable->viewport()->update();
    m_askTable->viewport()->update();
    return true;
}

bool BrokerViewB::clearData()
{
    // The model reset makes the tables refresh themselves, so no viewport update is needed here.
    m_bidModel->clearData();
    m_askModel->clearData();
    return true;
}
