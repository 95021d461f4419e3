/*
 * Shows the stock page: two quote lists, Hong Kong and US, of which one is visible at a time. Each
 * list has its own model and, while shown, asks it every 250 ms for the rows on screen; hiding a
 * list stops that and releases the model's data. A click or double click travels from the table to
 * the list, which looks up the symbol, and on to the page, which wraps it in a SymbolMsg and emits
 * it. The page also saves and restores both column layouts.
 */
#include "SockQuote.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "CommonMessageBox.h"
#include "CommonTableView.h"
#include "LoginDataManager.h"
#include "LogThread.h"
#include "OrderMenus.h"
#include "QuoteBaseModel.h"
#include "QuotePagesCommon.h"
#include "SymbolMsg.h"

// ---- one list ---------------------------------------------------------------

CSecuritiesQuoteView::CSecuritiesQuoteView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(tr("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_layout = new QVBoxLayout;
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    outer->addLayout(m_layout);
}

CSecuritiesQuoteView::~CSecuritiesQuoteView()
{
    m_timer.stop();
}

// Builds the table around the model and must run once per list: a second call would add another
// table and another timer connection. Until then m_table is unset, which is why several methods
// test it. The column widths come after the table's setModel, since the header has no columns
// before.
void CSecuritiesQuoteView::setModel(CQuoteBaseModel* model)
{
    m_model = model;
    m_table = new CCommonTableView(this);
    m_table->setModel(model);
    m_table->verticalHeader()->setDefaultSectionSize(27);
    m_table->horizontalHeader()->setDefaultSectionSize(94);
    m_table->installEventFilter(this);
    connect(m_table, &QAbstractItemView::clicked, this, &CSecuritiesQuoteView::clickedProcess);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &CSecuritiesQuoteView::doubleClickedProcess);
    connect(m_table, &CCommonTableView::OnVScrollChangedSigna, this, &CSecuritiesQuoteView::OnVScrollChangedSlot);
    m_layout->addWidget(m_table);
    m_table->setColumnWidth(model->columnOfField(SecuritiesQuoteField::Seq), 50);
    m_table->setColumnWidth(model->columnOfField(SecuritiesQuoteField::Name), 100);
    // Set up but not started here; showEvent starts the timer and hideEvent stops it, so a hidden
    // list does not poll.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &CSecuritiesQuoteView::OnUpdataQuoteListSlot);
}

void CSecuritiesQuoteView::getViewParam(QJsonObject& json, const QString& key) const
{
    if (m_table)
        m_table->saveHeaderState(json, key);
}

void CSecuritiesQuoteView::setViewParam(const QJsonObject& json, const QString& key)
{
    if (m_table)
        m_table->restoreHeaderState(json, key);
}

void CSecuritiesQuoteView::OnUpdataQuoteListSlot()
{
    if (!m_table || !m_model)
        return;
    const int first = m_table->firstVisibleRow();
    m_model->queryVisibleRows(first, m_table->visibleRowCount(first));
}

// Asks at once when the user scrolls, without waiting up to 250 ms for the next tick.
void CSecuritiesQuoteView::OnVScrollChangedSlot(int firstRow, int endRow)
{
    if (m_model)
        m_model->queryVisibleRows(firstRow, endRow);
}

// Looks the column up by field instead of assuming a position. It needs a model, so it may be
// called after setModel alone.
QString CSecuritiesQuoteView::symbolOfRow(int row) const
{
    const int column = m_model->columnOfField(SecuritiesQuoteField::Symbol);
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

// Empty without a table or a selection. If several cells are selected, the row of the first one
// counts.
QString CSecuritiesQuoteView::selectedSymbol() const
{
    if (!m_table || !m_table->selectionModel())
        return QString();
    const QModelIndexList selected = m_table->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : symbolOfRow(selected.first().row());
}

void CSecuritiesQuoteView::clickedProcess(const QModelIndex& index)
{
    const QString symbol = symbolOfRow(index.row());
    // A row not delivered yet has no symbol: nothing to show.
    if (symbol.isEmpty())
        return;
    emit clickedSymbolSignal(symbol);
}

// Qt emits clicked before doubleClicked, so the symbol has normally been announced by
// clickedProcess already when this asks for the trade layout.
void CSecuritiesQuoteView::doubleClickedProcess(const QModelIndex& index)
{
    const QString symbol = symbolOfRow(index.row());
    if (symbol.isEmpty())
        return;
    emit displayTradeLaoutSignal(symbol);
    CLoginDataManager::instance()->addSymbolHistory(symbol, true);
}

// Reads the selection when the menu entry is chosen, not when the menu opened. An empty group list
// means that the user named no group.
void CSecuritiesQuoteView::addToWatchList(const QList<int>& groups)
{
    quotepages::addSymbolToWatchList(selectedSymbol(), groups);
}

void CSecuritiesQuoteView::onAddOptionalSlot()
{
    addToWatchList({});
}

void CSecuritiesQuoteView::onAddOptionalSlotGroups(int groupId)
{
    addToWatchList({groupId});
}

void CSecuritiesQuoteView::onDeleteOptionalSlot(int groupId)
{
    // Read before the question is shown, so the answer applies to this symbol even if the
    // selection changes meanwhile. Group 0 is the default group, whose deletion reaches the other
    // groups and gets its own warning.
    const QString symbol = selectedSymbol();
    if (symbol.isEmpty())
        return;
    const QString text =
        groupId == 0
            ? tr("The current group is the default group. Deleting the selected content in this group will "
                 "synchronize to other groups. Do you want to delete the selected content?")
            : tr("The selected content will be deleted from this group. Do you want to delete the selected?");
    CommonMessageBox box(0, tr("Question"), text, this);
    if (box.exec() == QDialog::Accepted)
        CLoginDataManager::instance()->removeWatchSymbol(groupId, symbol);
}

void CSecuritiesQuoteView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_table && !m_timer.isActive())
        m_timer.start();
}

void CSecuritiesQuoteView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopped before the release, so that no tick asks for rows again while the list is hidden.
    m_timer.stop();
    // A hidden list lets the data side drop its rows of the market.
    if (m_model)
        m_model->releaseData(false);
}

bool CSecuritiesQuoteView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_table || event->type() != QEvent::ContextMenu)
        return QWidget::eventFilter(watched, event);
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    // indexAt expects a position in the viewport, which begins below the column header. The table
    // fills this widget without margins, so taking off the header height is enough: 100 pixels
    // down with a header of 30 gives 70, the third row of 27 pixels when scrolled to the top.
    QPoint pos = mapFromGlobal(menuEvent->globalPos());
    pos.setY(pos.y() - m_table->horizontalHeader()->height());
    if (!m_table->indexAt(pos).isValid())
        return QWidget::eventFilter(watched, event);
    // The menu acts on the selected row; the position above merely decides whether there is a row
    // to open it on. Without a symbol no menu appears, yet the event still counts as handled.
    const QString symbol = selectedSymbol();
    if (!symbol.isEmpty()) {
        auto* menu = new COptionalOperMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->buildMenu(false, CLoginDataManager::instance()->isCustomizeSymbol(symbol), symbol);
        connect(menu, &COptionalOperMenu::deleteOptionFGroupSignal, this, &CSecuritiesQuoteView::onDeleteOptionalSlot);
        connect(menu, &COptionalOperMenu::addOptionalSignal, this, &CSecuritiesQuoteView::onAddOptionalSlot);
        connect(menu, &COptionalOperMenu::addOptionGroupSignal, this, &CSecuritiesQuoteView::onAddOptionalSlotGroups);
        menu->popup(menuEvent->globalPos());
    }
    return true;
}

// ---- the page ---------------------------------------------------------------

CSockQuote::CSockQuote(QWidget* parent, UiMarketDataManage* manager) : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CSockQuote] Init CSockQuote"));
    setObjectName(QStringLiteral("CSockQuote"));
    auto* page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout_2"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("widget"));
    m_bar->setMaximumHeight(40);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setObjectName(QStringLiteral("horizontalLayout"));
    bar->setSpacing(0);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addItem(new QSpacerItem(58, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_btnHkSock = new QPushButton(m_bar);
    m_btnUsSock = new QPushButton(m_bar);
    for (QPushButton* b : {m_btnHkSock, m_btnUsSock}) {
        b->setFixedSize(120, 30);
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
    }
    bar->addItem(new QSpacerItem(399, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addWidget(m_bar);
    m_listLayout = new QVBoxLayout;
    m_listLayout->setObjectName(QStringLiteral("verticalLayout"));
    page->addLayout(m_listLayout);
    retranslateUi();
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    // Both buttons share one name: the theme styles them alike.
    for (QPushButton* b : {m_btnHkSock, m_btnUsSock}) {
        b->setObjectName(QStringLiteral("btnHkSock"));
        quotepages::setSelectedProperty(b, false);
        b->setCursor(Qt::PointingHandCursor);
    }

    m_hkView = new CSecuritiesQuoteView(this);
    // Both lists use the same model class; the market id, 1 for Hong Kong and 2 for the US, tells
    // them apart.
    m_hkModel = new CHKSockModle(m_hkView, manager);
    m_hkModel->setMarketId(1);
    m_hkView->setModel(m_hkModel);
    // The table keys name the default column layouts; a saved layout is
    // what differs from them, so without a key nothing would be kept.
    m_hkView->table()->setTableKey(QStringLiteral("HkStockQuoteView"));
    // Without an explicit hide the child would appear together with the page, although it is in no
    // layout yet.
    m_hkView->hide();
    m_usView = new CSecuritiesQuoteView(this);
    m_usModel = new CHKSockModle(m_usView, manager);
    m_usModel->setMarketId(2);
    m_usView->setModel(m_usModel);
    // The same key is used in getViewParam and setViewParam. Change all three together, and expect
    // layouts saved under the old key to be ignored.
    m_usView->table()->setTableKey(QStringLiteral("UKStockQuoteView"));
    m_usView->hide();

    connect(m_btnHkSock, &QPushButton::clicked, this, &CSockQuote::onBtnHkSockClicked);
    connect(m_hkView, &CSecuritiesQuoteView::clickedSymbolSignal, this, &CSockQuote::onDisplayquoteoffer);
    connect(m_hkView, &CSecuritiesQuoteView::displayTradeLaoutSignal, this, &CSockQuote::onDisplayTradeLaoutClicked);
    switchTo(m_btnHkSock, m_hkView);
    onDisplayquoteoffer(QString());
    connect(m_btnUsSock, &QPushButton::clicked, this, &CSockQuote::onBtnUsSockClicked);
    connect(m_usView, &CSecuritiesQuoteView::clickedSymbolSignal, this, &CSockQuote::onDisplayquoteoffer);
    connect(m_usView, &CSecuritiesQuoteView::displayTradeLaoutSignal, this, &CSockQuote::onDisplayTradeLaoutClicked);
}

CSockQuote::~CSockQuote()
{
    LOG_INFO("ui", QStringLiteral("[CSockQuote] delete CSockQuote"));
}

void CSockQuote::retranslateUi()
{
    m_btnHkSock->setText(tr("HK Stocks"));
    m_btnUsSock->setText(tr("US Stocks"));
}

// Derived from the list now in view, so switchTo must run before a signal that carries this id;
// otherwise the previous list would be named.
ky_quote::QuoteViewId CSockQuote::currentViewId() const
{
    if (m_shownView && m_shownView == m_hkView)
        return ky_quote::StockHkView;
    if (m_shownView && m_shownView == m_usView)
        return ky_quote::StockUsView;
    return ky_quote::NoneView;
}

// Marks the button even if its list is already in view, but swaps lists on a real change only. On
// a visible page, hiding the old list stops its timer and showing the new one starts its own.
// removeWidget does not delete the list, which stays a child of the page and can be added again.
void CSockQuote::switchTo(QPushButton* button, CSecuritiesQuoteView* view)
{
    if (m_selectedButton)
        quotepages::setSelectedProperty(m_selectedButton, false);
    m_selectedButton = button;
    quotepages::setSelectedProperty(button, true);
    if (view != m_shownView) {
        if (m_shownView) {
            m_shownView->hide();
            m_listLayout->removeWidget(m_shownView);
        }
        m_listLayout->addWidget(view);
        view->show();
        m_shownView = view;
    }
}

// The empty symbol announces which list is in view without choosing a row. It is sent again even
// if this button was already selected.
void CSockQuote::onBtnHkSockClicked()
{
    switchTo(m_btnHkSock, m_hkView);
    onDisplayquoteoffer(QString());
}

void CSockQuote::onBtnUsSockClicked()
{
    switchTo(m_btnUsSock, m_usView);
    onDisplayquoteoffer(QString());
}

void CSockQuote::onDisplayquoteoffer(QString symbol)
{
    emit displayQuoteSelectSignal(QVariant::fromValue(SymbolMsg{symbol, 0}), currentViewId());
}

void CSockQuote::onDisplayTradeLaoutClicked(QString symbol)
{
    emit displayTradeLaoutSignal(QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void CSockQuote::getViewParam(QJsonObject& json) const
{
    m_hkView->getViewParam(json, QStringLiteral("HkStockQuoteView"));
    m_usView->getViewParam(json, QStringLiteral("UKStockQuoteView"));
}

// An empty object leaves the current column layouts untouched.
void CSockQuote::setViewParam(const QJsonObject& json)
{
    if (json.isEmpty())
        return;
    m_hkView->setViewParam(json, QStringLiteral("HkStockQuoteView"));
    m_usView->setViewParam(json, QStringLiteral("UKStockQuoteView"));
}

// Announces the current list again each time the page appears, because the selection may have come
// from another page meanwhile.
void CSockQuote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    onDisplayquoteoffer(QString());
}

void CSockQuote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The column titles belong to the models, so retranslating the page's own texts does not
        // reach them.
        m_hkModel->retranslateHeader();
        m_usModel->retranslateHeader();
    }
    QWidget::changeEvent(event);
}
