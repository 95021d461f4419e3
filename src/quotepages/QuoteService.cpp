/*
 * Hosts the four quote pages, one at a time, beside a foldable panel that shows a single symbol.
 * The page buttons lead to switchTo(), which swaps the page inside m_pageHost. Pages report
 * symbols by signal; m_symbols remembers one per view, and showSymbol() hands the chosen one to
 * the panel. The layout settings of the pages and the panel travel as one JSON object to and from
 * the login data. The constructor builds the widgets first, then the pages, then restores those
 * settings.
 */
#include "QuoteService.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

#include "Ccustomtradelist.h"
#include "CommonToolTip.h"
#include "CustomizeQuote.h"
#include "FuturQuote.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "OptionQuote.h"
#include "QuotePagesCommon.h"
#include "SessionInfo.h"
#include "SockQuote.h"
#include "SymbolMsg.h"
#include "UiData.h"

namespace {

// The values must stay consecutive from WatchListPage to OptionPage, because switchTo() loops over
// that range and uses the button of each index without a null test.
enum PageIndex { WatchListPage = 0, FuturesPage = 1, StockPage = 2, OptionPage = 3 };

// The form's least width of a page button, kept for fitPageButtons.
const char* const kFormMinWidth = "formMinWidth";

QPushButton* makePageButton(QWidget* parent, const char* name, int minWidth)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(minWidth, 30);
    // The minimum width itself cannot keep this value, since fitPageButtons() overwrites it.
    button->setProperty(kFormMinWidth, minWidth);
    // The text decides the width: the expanding spacer beside the buttons
    // gives way first when the page is narrow.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet.
QVBoxLayout* bareColumn(QWidget* owner, const char* name)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

CQuoteService::CQuoteService(QWidget* parent, UiMarketDataManage* market, CUIPositionDataManage* positions,
                             UiMsgNotifyManage* notifier)
    : QWidget(parent)
{
    LOG_INFO("ui", QStringLiteral("[CQuoteService] Init CQuoteService"));
    setupUi();
    setAttribute(Qt::WA_StyledBackground);
    initView();

    // The other regions' futures start on the first symbol their list shows
    // (slotListedSymbol): a fixed name may be on no list of the broker's.
    m_symbols = {{ky_quote::NoneView, QStringLiteral("HSImain")},
                 {ky_quote::WatchListView, QStringLiteral("HSImain")},
                 {ky_quote::FuturesHkView, QStringLiteral("HSImain")}};

    connect(m_btnFutur, &QPushButton::clicked, this, &CQuoteService::onBtnFuturClicked);
    connect(m_btnCustomize, &QPushButton::clicked, this, &CQuoteService::onBtnCustomizeClicked);
    connect(m_btnOption, &QPushButton::clicked, this, &CQuoteService::onBtnOptionClicked);
    connect(m_btnStock, &QPushButton::clicked, this, &CQuoteService::onBtnStockClicked);

    // Created without a parent; adding it to m_pageHost below gives it one. The other pages are
    // children of this widget from the start, so they are hidden explicitly or they would appear
    // together with it.
    m_futurQuote = new CFuturQuote(nullptr, market);
    m_customizeQuote = new CcustomizeQuote(this, CcustomizeQuote::QuoteStyle, market, notifier);
    m_customizeQuote->setViewId(QStringLiteral("Quote"));
    m_customizeQuote->hide();
    m_optionQuote = new COptionQuote(this, market);
    m_optionQuote->hide();
    m_sockQuote = new CSockQuote(this, market);
    m_sockQuote->hide();

    m_rightPanel = new Ccustomtradelist(m_quoteOfferWidget, market, positions);
    m_rightLayout->addWidget(m_rightPanel);
    // The panel opens on the first entry of the symbol history, or on an empty symbol when there
    // is no history.
    const QStringList history = CLoginDataManager::instance()->getSymbolHistory();
    m_rightPanel->setSymbol(history.isEmpty() ? QString() : history.first());

    connect(m_rightBtn, &QPushButton::clicked, this, &CQuoteService::onRightQuoteWidgeHideSlot);

    // Has to wait until the four pages and the panel exist, because it writes to each of them
    // without a null test.
    restoreViewParam();

    // The first page is placed by hand: switchTo() begins by closing m_currentPage, and there is
    // none yet. m_currentIndex must match the page, or a click on its button would not be
    // recognised as a click on the current one.
    m_pageHost->addWidget(m_futurQuote);
    m_futurQuote->show();
    m_currentPage = m_futurQuote;
    m_currentIndex = FuturesPage;

    // Connected after the restore, so a signal a page emits while taking its settings does not
    // reach these slots.
    connect(m_futurQuote, &CFuturQuote::displayTradeLaoutSignal, this, &CQuoteService::displayTradeLaout);
    connect(m_customizeQuote, &CcustomizeQuote::displayTradeLaoutSignal, this, &CQuoteService::displayTradeLaout);
    connect(m_optionQuote, &COptionQuote::displayTradeLaoutSignal, this, &CQuoteService::displayTradeLaout);
    connect(m_sockQuote, &CSockQuote::displayTradeLaoutSignal, this, &CQuoteService::displayTradeLaout);
    connect(m_optionQuote, &COptionQuote::optionDefaultSymbolSignal, this, &CQuoteService::slotOptionDefaultSymbol);
    connect(CLoginDataManager::instance(), &CLoginDataManager::updataViewParamSignal, this,
            &CQuoteService::updateViewParamSlot);

    m_markerTip = new CCommonToolTip(this);
    m_markerTip->setObjectName(QStringLiteral("quoteMarkerTip"));
    m_markerTip->setArrowDirection(3);
    m_markerTip->hide();
    // Enter and Leave of the marker arrive in eventFilter(), which shows and hides the tip, so the
    // tip is created first.
    m_futurQuote->markerButton()->installEventFilter(this);

    connect(m_customizeQuote, &CcustomizeQuote::displayQuoteSignal, this, &CQuoteService::slotdisplayQuoteOffer);
    connect(m_futurQuote, &CFuturQuote::displayQuoteSignal, this, &CQuoteService::slotdisplayQuoteOffer);
    connect(m_futurQuote, &CFuturQuote::listedSymbolSignal, this, &CQuoteService::slotListedSymbol);
    connect(m_optionQuote, &COptionQuote::displayQuoteSelectSignal, this, &CQuoteService::slotdisplayQuoteOffer);
    connect(m_sockQuote, &CSockQuote::displayQuoteSelectSignal, this, &CQuoteService::slotdisplayQuoteOffer);
}

CQuoteService::~CQuoteService()
{
    LOG_INFO("ui", QStringLiteral("[CQuoteService] delete CQuoteService"));
    // The marker goes with the futures page: stop watching it first.
    m_futurQuote->markerButton()->removeEventFilter(this);
    for (QWidget* page : std::initializer_list<QWidget*>{m_futurQuote, m_customizeQuote, m_optionQuote, m_sockQuote})
        page->close();
    // Deleting a child takes it out of its parent's list, so the QObject destructor does not
    // delete it again. Doing it here ends the pages while this object's members still exist.
    delete m_futurQuote;
    delete m_customizeQuote;
    delete m_optionQuote;
    delete m_sockQuote;
}

// Builds three columns in a splitter: the page bar above the page host, a 15 pixel strip with the
// fold button, and the 430 pixel symbol panel. The last two are fixed, so the left column takes
// every change of width. At the initial 1155 pixels the margins leave 1139, and 1139 - 15 - 430
// gives the left column 694.
void CQuoteService::setupUi()
{
    setObjectName(QStringLiteral("CQuoteService"));
    resize(1155, 656);
    m_verticalLayout6 = new QVBoxLayout(this);
    m_verticalLayout6->setObjectName(QStringLiteral("verticalLayout_6"));
    m_verticalLayout6->setSpacing(0);
    m_verticalLayout6->setContentsMargins(8, 0, 8, 8);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(0);
    m_splitter->setChildrenCollapsible(false);
    m_verticalLayout6->addWidget(m_splitter);

    m_widget3 = new QWidget(m_splitter);
    m_widget3->setObjectName(QStringLiteral("widget_3"));
    QVBoxLayout* left = bareColumn(m_widget3, "verticalLayout_5");

    m_pageBar = new QWidget(m_widget3);
    m_pageBar->setObjectName(QStringLiteral("widget"));
    m_pageBar->setMaximumHeight(32);
    m_gridLayout = new QGridLayout(m_pageBar);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    // Fixed spacers separate the buttons, and the expanding one in the last column takes the spare
    // width, which keeps the buttons at the left. Grid column 6 stays empty and adds no width, as
    // the spacing is 0.
    m_gridLayout->addItem(new QSpacerItem(32, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    m_btnCustomize = makePageButton(m_pageBar, "m_btnCustomize", 50);
    m_gridLayout->addWidget(m_btnCustomize, 0, 1);
    m_gridLayout->addItem(new QSpacerItem(85, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);
    m_btnFutur = makePageButton(m_pageBar, "m_btnFutur", 50);
    m_gridLayout->addWidget(m_btnFutur, 0, 3);
    m_gridLayout->addItem(new QSpacerItem(85, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 4);
    m_btnOption = makePageButton(m_pageBar, "m_btnOption", 70);
    m_gridLayout->addWidget(m_btnOption, 0, 5);
    m_gridLayout->addItem(new QSpacerItem(85, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 7);
    m_btnStock = makePageButton(m_pageBar, "m_btnStock", 50);
    m_gridLayout->addWidget(m_btnStock, 0, 8);
    m_gridLayout->addItem(new QSpacerItem(500, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 9);
    left->addWidget(m_pageBar);

    m_widget2 = new QWidget(m_widget3);
    m_widget2->setObjectName(QStringLiteral("widget_2"));
    QVBoxLayout* hostColumn = bareColumn(m_widget2, "verticalLayout_2");
    // Has no parent until addLayout() nests it in hostColumn. From then on, pages added to it
    // become children of m_widget2.
    m_pageHost = new QVBoxLayout;
    m_pageHost->setObjectName(QStringLiteral("verticalLayout"));
    hostColumn->addLayout(m_pageHost);
    left->addWidget(m_widget2);

    m_rightWidget = new QWidget(m_splitter);
    m_rightWidget->setObjectName(QStringLiteral("rightWidget"));
    m_rightWidget->setFixedWidth(15);
    QVBoxLayout* foldColumn = bareColumn(m_rightWidget, "verticalLayout_3");
    foldColumn->setContentsMargins(1, 0, 0, 0);
    m_rightBtn = new QPushButton(m_rightWidget);
    m_rightBtn->setObjectName(QStringLiteral("m_rightBtn"));
    m_rightBtn->setFixedSize(13, 13);
    m_rightBtn->setFocusPolicy(Qt::NoFocus);
    foldColumn->addWidget(m_rightBtn);
    foldColumn->addStretch(1);

    m_rightQuoteWidget = new QWidget(m_splitter);
    m_rightQuoteWidget->setObjectName(QStringLiteral("rightQuoteWidget"));
    m_rightQuoteWidget->setFixedWidth(430);
    QVBoxLayout* rightColumn = bareColumn(m_rightQuoteWidget, "verticalLayout_4");
    rightColumn->setContentsMargins(1, 0, 0, 0);
    m_quoteOfferWidget = new QWidget(m_rightQuoteWidget);
    m_quoteOfferWidget->setObjectName(QStringLiteral("quoteofferwidget"));
    m_rightLayout = bareColumn(m_quoteOfferWidget, "quoteofferLayout");
    rightColumn->addWidget(m_quoteOfferWidget);

    // Comes last because it sets texts on the buttons created above.
    retranslateUi();
}

// Runs once from setupUi() and again at each language change. New texts change the size hints, so
// the buttons are fitted after the texts are set. The fold button has no tooltip until its first
// click; m_foldTipSet keeps a language change from adding one earlier.
void CQuoteService::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btnCustomize->setText(tr("WatchLists"));
    m_btnFutur->setText(tr("Futures"));
    m_btnOption->setText(tr("Option"));
    m_btnStock->setText(tr("Stock"));
    fitPageButtons();
    if (m_foldTipSet)
        m_rightBtn->setToolTip(m_rightFolded ? tr("Expand") : tr("Hide"));
}

// Gives the widgets the object names that hold from here on, so a style rule or findChild() has to
// use these and not the ones from setupUi(). Some names move: "rightWidget" first belongs to the
// fold strip and ends up on the symbol panel's column. It also marks Futures as the current
// button, matching the page the constructor shows first.
void CQuoteService::initView()
{
    // The stock page is still built, restored and saved like the others; hiding its button only
    // takes away the way to click to it.
    m_btnStock->hide();
    m_btnFutur->setObjectName(QStringLiteral("btnFutur"));
    m_btnCustomize->setObjectName(QStringLiteral("btnCustomize"));
    m_btnOption->setObjectName(QStringLiteral("btnOption"));
    m_btnStock->setObjectName(QStringLiteral("btnStock"));
    quotepages::setSelectedProperty(m_btnFutur, true);
    for (QPushButton* b : {m_btnCustomize, m_btnOption, m_btnStock})
        quotepages::setSelectedProperty(b, false);
    m_rightWidget->setObjectName(QStringLiteral("rightBtnWidget"));
    m_rightBtn->setObjectName(QStringLiteral("rightWidgetHideBtn"));
    quotepages::setSelectedProperty(m_rightBtn, false);
    m_rightQuoteWidget->setObjectName(QStringLiteral("rightWidget"));
    m_pageBar->setObjectName(QStringLiteral("rgionWidget"));
    for (QPushButton* b : {m_btnFutur, m_btnCustomize, m_btnOption, m_btnStock})
        b->setCursor(Qt::PointingHandCursor);
    // Fitted again because the selected property set above can change a button's font and with it
    // the size hint.
    fitPageButtons();
}

// With a form minimum of 50, a text that needs 68 pixels sets the minimum to 68. If a later text
// needs only 44, the result is 50 again, because the comparison uses the stored form width and not
// the last minimum.
void CQuoteService::fitPageButtons()
{
    // A button's explicit minimum wins over its size hint in the layout, and
    // the wide spacer beside the buttons squeezed them down to it: the least
    // width follows the text as shown now (translated, bold when current).
    for (QPushButton* b : {m_btnCustomize, m_btnFutur, m_btnOption, m_btnStock})
        b->setMinimumWidth(qMax(b->property(kFormMinWidth).toInt(), b->sizeHint().width()));
}

QPushButton* CQuoteService::pageButton(int index) const
{
    switch (index) {
    case WatchListPage: return m_btnCustomize;
    case FuturesPage: return m_btnFutur;
    case StockPage: return m_btnStock;
    case OptionPage: return m_btnOption;
    default: return nullptr;
    }
}

// Must pair each index with the same page as pageButton() does, or a click would highlight one
// button and open another page. An index outside the enum gives null, which switchTo() does not
// test for.
QWidget* CQuoteService::pageOf(int index) const
{
    switch (index) {
    case WatchListPage: return m_customizeQuote;
    case FuturesPage: return m_futurQuote;
    case StockPage: return m_sockQuote;
    case OptionPage: return m_optionQuote;
    default: return nullptr;
    }
}

void CQuoteService::onBtnCustomizeClicked()
{
    switchTo(WatchListPage, "[CQuoteService] WatchLists button clicked");
}

void CQuoteService::onBtnFuturClicked()
{
    switchTo(FuturesPage, "[CQuoteService] Future button clicked");
}

void CQuoteService::onBtnStockClicked()
{
    switchTo(StockPage, "[CQuoteService] Stock button clicked");
}

void CQuoteService::onBtnOptionClicked()
{
    switchTo(OptionPage, "[CQuoteService] Option button clicked");
}

// Makes the page of the given index the one widget in m_pageHost. A click on the current page's
// button is logged and changes nothing else. The pages have to survive close(), because their
// pointers are used again by later switches, by saving and by the destructor.
void CQuoteService::switchTo(int index, const char* logText)
{
    LOG_INFO("ui", QString::fromLatin1(logText));
    if (index == m_currentIndex)
        return;
    m_btnFutur->setObjectName(QStringLiteral("btnFutur"));
    m_btnCustomize->setObjectName(QStringLiteral("btnCustomize"));
    m_btnOption->setObjectName(QStringLiteral("btnOption"));
    m_btnStock->setObjectName(QStringLiteral("btnStock"));
    for (int i = WatchListPage; i <= OptionPage; ++i)
        quotepages::setSelectedProperty(pageButton(i), i == index);
    // Has to follow the loop, which moves the selected mark and may change which text is bold.
    fitPageButtons();

    QWidget* next = pageOf(index);
    // Closing hides the old page. removeWidget() alone would only end its layout management and
    // leave it visible where it was.
    m_currentPage->close();
    m_pageHost->removeWidget(m_currentPage);
    m_pageHost->addWidget(next);
    next->show();
    m_currentPage = next;
    m_currentIndex = index;
}

// Passes a page's request on to the owner of this widget; without authority 22 the request is
// dropped silently.
void CQuoteService::displayTradeLaout(QVariant var)
{
    if (CSessionInfo::instance()->hasAuthority(22))
        emit displayTradeLaoutSignal(var);
}

// Replaces whatever the option view remembered and shows it at once, whichever page is current.
void CQuoteService::slotOptionDefaultSymbol(QString symbol)
{
    LOG_INFO("ui", QStringLiteral("[CQuoteService] set default option symbol(%1)").arg(symbol));
    m_symbols.insert(ky_quote::OptionView, symbol);
    showSymbol(symbol);
}

// Decides what the panel shows when a page reports a selection. A symbol in the message is
// remembered for that view and shown. Without one, the view's remembered symbol returns:
// FuturesHkView gives "HSImain" until another is chosen. A futures view with nothing remembered
// leaves the panel alone, while any other such view passes an empty symbol to it.
void CQuoteService::slotdisplayQuoteOffer(QVariant var, ky_quote::QuoteViewId viewID)
{
    QString symbol;
    if (var.canConvert<SymbolMsg>())
        symbol = var.value<SymbolMsg>().symbol;
    if (!symbol.isEmpty()) {
        m_symbols.insert(viewID, symbol);
        showSymbol(symbol);
        return;
    }
    // A region whose list has not shown a symbol yet keeps the column as it
    // is until it does.
    if (m_symbols.contains(viewID) || !ky_quote::isFuturesView(viewID))
        showSymbol(m_symbols.value(viewID));
}

// Gives a view its starting symbol. The first one listed wins and later calls for the same view
// return early, so a symbol the user picked is not replaced. Views preset in the constructor never
// take one from here.
void CQuoteService::slotListedSymbol(QString symbol, ky_quote::QuoteViewId viewID)
{
    if (symbol.isEmpty() || m_symbols.contains(viewID))
        return;
    // Stored even when the view is not in front, so slotdisplayQuoteOffer() finds it once the user
    // gets there. The panel follows now only if this view is the one on screen.
    m_symbols.insert(viewID, symbol);
    if (m_currentPage == m_futurQuote && m_futurQuote->currentViewId() == viewID)
        showSymbol(symbol);
}

void CQuoteService::showSymbol(const QString& symbol)
{
    m_rightPanel->setSymbol(symbol);
}

// Hides the panel's column but not the narrow strip, so the button stays reachable for unfolding.
// Setting m_foldTipSet lets retranslateUi() renew the tooltip from now on.
void CQuoteService::onRightQuoteWidgeHideSlot()
{
    m_rightFolded = !m_rightFolded;
    m_foldTipSet = true;
    quotepages::setSelectedProperty(m_rightBtn, m_rightFolded);
    m_rightBtn->setToolTip(m_rightFolded ? tr("Expand") : tr("Hide"));
    m_rightQuoteWidget->setVisible(!m_rightFolded);
}

// Shows the marker's tip while the pointer is over it. The event is not consumed, so the marker
// still handles its own Enter and Leave.
bool CQuoteService::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* marker = m_futurQuote ? m_futurQuote->markerButton() : nullptr;
    if (watched == marker && m_markerTip) {
        if (event->type() == QEvent::Enter) {
            // The marker's centre in its parent's coordinates, used as the
            // container's.
            const QPoint centre = marker->geometry().center();
            const QString text = tr("Current futures don't show all");
            m_markerTip->setText(text);
            QFont font(QStringLiteral("Microsoft YaHei"));
            font.setPixelSize(UiData::getFontSize(CLoginDataManager::instance()->getViewParam(5)));
            const int width = QFontMetrics(font).horizontalAdvance(text);
            // A marker centred at (200, 16) puts the tip's corner at (190, -4), with the width of
            // the measured text and a height of 50.
            m_markerTip->setGeometry(centre.x() - 10, centre.y() - 20, width, 50);
            m_markerTip->show();
            // The tip shares its parent with the splitter that holds the pages and must be stacked
            // above it to be seen.
            m_markerTip->raise();
        } else if (event->type() == QEvent::Leave) {
            m_markerTip->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Collects the settings of the four pages and the panel in one fresh object, so what is stored
// holds just what these five write. They share its top level, and two writers using the same key
// would overwrite each other.
void CQuoteService::saveViewParam()
{
    LOG_DEBUG("ui", QStringLiteral("[CQuoteService] saveViewParam"));
    QJsonObject json;
    m_futurQuote->getViewParam(json);
    m_customizeQuote->getViewParam(json);
    m_optionQuote->getViewParam(json);
    m_sockQuote->getViewParam(json);
    m_rightPanel->getViewParam(json);
    CLoginDataManager::instance()->setQuotConfig(json);
}

// Saves before closing, so the settings are read while the pages are still as the user left them.
void CQuoteService::saveViewParamAndClose()
{
    LOG_DEBUG("ui", QStringLiteral("[CQuoteService] saveViewParamAndClose"));
    saveViewParam();
    close();
}

// Hands the same object to each page and the panel, in the order used for saving. It runs in the
// constructor and again from updateViewParamSlot(), so setViewParam() must also cope with a page
// already in use.
void CQuoteService::restoreViewParam()
{
    const QJsonObject json = CLoginDataManager::instance()->getQuotConfig();
    m_futurQuote->setViewParam(json);
    m_customizeQuote->setViewParam(json);
    m_optionQuote->setViewParam(json);
    m_sockQuote->setViewParam(json);
    m_rightPanel->setViewParam(json);
}

// Other types leave the pages as they are.
void CQuoteService::updateViewParamSlot(int type)
{
    if (type == 0)
        restoreViewParam();
}

void CQuoteService::changeEvent(QEvent* event)
{
    // A language change re-translates the form only and stops here.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}
