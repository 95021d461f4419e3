/*
 * Drives two quote lists from region buttons, a filter strip and clicks in the main list. A region
 * comes in through a button (regionClicked, then selectRegion) or from the strip
 * (updataRegionIdSlot). Both ways set m_region, drop m_series and go on to subscribe(), the second
 * only while the page is visible. A series clicked in the main list passes through seriesChange to
 * the market bridge for the related list. m_region and m_series are shared by the requests and the
 * outgoing signals, so they must be up to date before either is sent. Changes in the main list's
 * model feed reportListedSymbol.
 */
#include "FuturQuote.h"

#include "QuoteDisplayModle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "LogThread.h"
#include "QuoteCondit.h"
#include "QuoteDisplayView.h"
#include "QuotePagesCommon.h"
#include "SessionInfo.h"
#include "SymbolMsg.h"
#include "UiMarketDataManage.h"

namespace {

// The object name is what style rules and findChild go by. NoFocus leaves the keyboard focus where
// it was when the button is clicked.
QPushButton* makeRegionButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMaximumSize(120, 30);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Relies on HK and UK being the lowest and highest region ids with no foreign value between them.
// A region outside that span also needs this test changed, besides the two maps and
// currentViewId().
bool isRegion(int region)
{
    return region >= ProducMaster::HK && region <= ProducMaster::UK;
}

} // namespace

CFuturQuote::CFuturQuote(QWidget* parent, UiMarketDataManage* manager)
    : QWidget(parent)
    , m_manager(quotepages::marketBridge(manager))
{
    LOG_INFO("ui", QStringLiteral("[CFuturQuote] Init CFuturQuote"));
    // Comes first because the maps, the child views and the connects below all use the buttons and
    // layouts made there.
    setupUi();
    setAttribute(Qt::WA_StyledBackground);

    m_regionButtons = {{ProducMaster::HK, m_btnHKFuture},
                       {ProducMaster::US, m_btnUSDFuture},
                       {ProducMaster::SG, m_btnSGFutures},
                       {ProducMaster::CN, m_btnCNFutures},
                       {ProducMaster::UK, m_btnUKFutures}};
    // Keyed like m_regionButtons. A region missing here would make subscribe() send an empty code,
    // as QMap::value() gives a default string for an unknown key.
    m_regionCodes = {{ProducMaster::HK, QStringLiteral("HK")},
                     {ProducMaster::US, QStringLiteral("US")},
                     {ProducMaster::SG, QStringLiteral("SG")},
                     {ProducMaster::CN, QStringLiteral("CN")},
                     {ProducMaster::UK, QStringLiteral("UK")}};

    m_condit = new CQuoteCondit(this, m_manager);
    m_ConditverticalLayout->addWidget(m_condit);
    // Starts hidden to match m_expanded, which is false at first; the toggle slot keeps the two in
    // step from then on.
    m_condit->hide();

    m_mainList = new CQuoteDisplayView(0, this, m_manager);
    m_FuturesverticalLayout->addWidget(m_mainList);
    m_relatedList = new CQuoteDisplayView(1, this, m_manager);
    m_RelatedverticalLayout->addWidget(m_relatedList);

    CSessionInfo* session = CSessionInfo::instance();
    // Either of the two rights is enough to keep the button; it is hidden when the session has
    // neither 14 nor 15.
    if (!session->hasAuthority(15) && !session->hasAuthority(14))
        m_btnUKFutures->hide();
    // Hidden for every session, whatever its rights. The region itself stays known to the maps, so
    // the strip can still report it through updataRegionIdSlot.
    m_btnCNFutures->hide();
    // Measures the button's text, so it has to follow setupUi(), which sets that text.
    updateCollapseButtonWidth();

    connect(m_btnHKFuture, &QPushButton::clicked, this, &CFuturQuote::onBtnHKFutureClicked);
    connect(m_btnUSDFuture, &QPushButton::clicked, this, &CFuturQuote::onBtnUSDFutureClicked);
    connect(m_btnSGFutures, &QPushButton::clicked, this, &CFuturQuote::onBtnSGFuturesClicked);
    connect(m_btnCNFutures, &QPushButton::clicked, this, &CFuturQuote::onBtnCNFuturesClicked);
    connect(m_btnUKFutures, &QPushButton::clicked, this, &CFuturQuote::onBtnUKFuturesClicked);
    connect(m_btnCollapseFilter, &QPushButton::clicked, this, &CFuturQuote::onBtnCollapseFilterClicked);
    connect(m_mainList, &CQuoteDisplayView::clickedSignals, this, &CFuturQuote::seriesChange);
    connect(m_mainList, &CQuoteDisplayView::displayTradeLaoutSignal, this, &CFuturQuote::displayTradeLaout_clicked);
    connect(m_relatedList, &CQuoteDisplayView::displayTradeLaoutSignal, this,
            &CFuturQuote::displayTradeLaout_clicked);
    connect(m_condit, &CQuoteCondit::updataRegionIdSignal, this, &CFuturQuote::updataRegionIdSlot);
    connect(m_condit, &CQuoteCondit::ConditDataSignals, this, &CFuturQuote::ConditDataSlot);
    connect(m_mainList, &CQuoteDisplayView::clickedSymbolSignal, this, &CFuturQuote::on_displayQuoteoffer);
    connect(m_relatedList, &CQuoteDisplayView::clickedSymbolSignal, this, &CFuturQuote::on_displayQuoteoffer);
    // The first row can appear by a reset, a re-sort, an in-place change or an insertion, so all
    // four signals lead to the same slot. The slot itself drops the repeats.
    connect(m_mainList->model(), &QAbstractItemModel::modelReset, this, &CFuturQuote::reportListedSymbol);
    connect(m_mainList->model(), &QAbstractItemModel::layoutChanged, this, &CFuturQuote::reportListedSymbol);
    connect(m_mainList->model(), &QAbstractItemModel::dataChanged, this, &CFuturQuote::reportListedSymbol);
    connect(m_mainList->model(), &QAbstractItemModel::rowsInserted, this, &CFuturQuote::reportListedSymbol);
}

// Sends the symbol of the top row at most once per region choice. m_listedRegion remembers the
// region already reported; selectRegion and a changed region from the strip set it back to -1,
// which lets the next filled list report again.
void CFuturQuote::reportListedSymbol()
{
    if (!isRegion(m_region) || m_listedRegion == m_region || m_mainList->model()->rowCount() == 0)
        return;
    const QString symbol = m_mainList->getCellText(0, 1);
    // The mark is not set yet, so a row whose symbol is still blank is tried again at the next
    // model change.
    if (symbol.isEmpty())
        return;
    // Set before the emit: if a receiver causes another model change, the nested call sees the
    // region as done and returns.
    m_listedRegion = m_region;
    emit listedSymbolSignal(symbol, currentViewId());
}

CFuturQuote::~CFuturQuote()
{
    LOG_INFO("ui", QStringLiteral("[CFuturQuote] delete CFuturQuote"));
}

void CFuturQuote::setupUi()
{
    setObjectName(QStringLiteral("CFuturQuote"));
    resize(853, 761);
    auto* page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout_2"));
    page->setSpacing(0);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("widget"));
    m_bar->setMaximumHeight(32);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setObjectName(QStringLiteral("horizontalLayout"));
    bar->setSpacing(0);
    // The 30-high buttons fill the 32-high bar: the style's default margins
    // above and below squeezed the region buttons and cut their texts.
    const QMargins barMargins = bar->contentsMargins();
    // 1 above, 30 for the button and 1 below make up the 32 of the bar.
    bar->setContentsMargins(barMargins.left(), 1, barMargins.right(), 1);
    bar->addItem(new QSpacerItem(58, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_btnHKFuture = makeRegionButton(m_bar, "m_btnHKFuture");
    m_btnUSDFuture = makeRegionButton(m_bar, "m_btnUSDFuture");
    m_btnSGFutures = makeRegionButton(m_bar, "m_btnSGFutures");
    m_btnUKFutures = makeRegionButton(m_bar, "m_btnUKFutures");
    m_btnCNFutures = makeRegionButton(m_bar, "m_btnCNFutures");
    for (QPushButton* b : {m_btnHKFuture, m_btnUSDFuture, m_btnSGFutures, m_btnUKFutures, m_btnCNFutures})
        bar->addWidget(b);
    m_btntips = new QPushButton(m_bar);
    m_btntips->setObjectName(QStringLiteral("m_btntips"));
    m_btntips->setFixedSize(12, 30);
    m_btntips->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_btntips);
    m_btnCollapseFilter = new QPushButton(m_bar);
    m_btnCollapseFilter->setObjectName(QStringLiteral("m_btnCollapseFilter"));
    m_btnCollapseFilter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_btnCollapseFilter->setMinimumHeight(30);
    m_btnCollapseFilter->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_btnCollapseFilter);
    // Takes up the spare width, which keeps the buttons together on the left.
    bar->addItem(new QSpacerItem(562, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    page->addWidget(m_bar);

    m_ConditverticalLayout = new QVBoxLayout;
    m_ConditverticalLayout->setObjectName(QStringLiteral("m_ConditverticalLayout"));
    const QMargins m = m_ConditverticalLayout->contentsMargins();
    m_ConditverticalLayout->setContentsMargins(5, 0, m.right(), m.bottom());
    page->addLayout(m_ConditverticalLayout);

    auto* mainBlock = new QVBoxLayout;
    mainBlock->setObjectName(QStringLiteral("verticalLayout"));
    const QMargins mb = mainBlock->contentsMargins();
    mainBlock->setContentsMargins(mb.left(), 6, mb.right(), 6);
    m_futuresMain = new QLabel(this);
    m_futuresMain->setObjectName(QStringLiteral("m_futuresMain"));
    m_futuresMain->setFixedHeight(20);
    mainBlock->addWidget(m_futuresMain);
    m_FuturesverticalLayout = new QVBoxLayout;
    m_FuturesverticalLayout->setObjectName(QStringLiteral("m_FuturesverticalLayout"));
    mainBlock->addLayout(m_FuturesverticalLayout);
    // This block and the related one below both have stretch 1, so they share the spare height
    // equally, while the bar and the strip get none of it.
    page->addLayout(mainBlock, 1);

    auto* relatedBlock = new QVBoxLayout;
    relatedBlock->setObjectName(QStringLiteral("verticalLayout_3"));
    m_RelatedContracot = new QLabel(this);
    m_RelatedContracot->setObjectName(QStringLiteral("m_RelatedContracot"));
    m_RelatedContracot->setFixedHeight(20);
    relatedBlock->addWidget(m_RelatedContracot);
    m_RelatedverticalLayout = new QVBoxLayout;
    m_RelatedverticalLayout->setObjectName(QStringLiteral("m_RelatedverticalLayout"));
    relatedBlock->addLayout(m_RelatedverticalLayout);
    page->addLayout(relatedBlock, 1);

    // Needs every label and button above to exist, since it sets their texts without null checks.
    retranslateUi();
}

void CFuturQuote::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_btnHKFuture->setText(tr("HKFE"));
    m_btnUSDFuture->setText(tr("CME"));
    m_btnSGFutures->setText(tr("SGX"));
    m_btnUKFutures->setText(tr("EUR"));
    m_btnCNFutures->setText(tr("CN"));
    m_futuresMain->setText(tr("Main Contracts"));
    // Two texts: English keeps a (no-break) space between the words, Chinese
    // writes them as one word.
    const QString related = tr("Related");
    const QString contracts = tr("Contracts");
    // Looks at the two characters that meet at the join; 0x2E80 is where the CJK blocks begin.
    // With "Related" and "Contracts" the 'd' is 0x64, below the limit, so the space goes in. The
    // empty checks come first because back() and front() need at least one character.
    const bool ideographs = !related.isEmpty() && !contracts.isEmpty() && related.back().unicode() >= 0x2E80
                            && contracts.front().unicode() >= 0x2E80;
    m_RelatedContracot->setText(related + (ideographs ? QString() : QString(QChar(0x00A0))) + contracts);
    m_btnCollapseFilter->setText(collapseText());
}

QString CFuturQuote::collapseText() const
{
    return m_expanded ? tr("Collapse Filter") : tr("Expand filter");
}

// Gives NoneView until a region is set, so signals sent before that carry no futures view.
ky_quote::QuoteViewId CFuturQuote::currentViewId() const
{
    switch (m_region) {
    case ProducMaster::HK: return ky_quote::FuturesHkView;
    case ProducMaster::US: return ky_quote::FuturesUsView;
    case ProducMaster::SG: return ky_quote::FuturesSgView;
    case ProducMaster::CN: return ky_quote::FuturesCnView;
    case ProducMaster::UK: return ky_quote::FuturesUkView;
    default: return ky_quote::NoneView;
    }
}

void CFuturQuote::subscribe()
{
    // No region yet: nothing to list, and no subscription with an empty code.
    if (!isRegion(m_region))
        return;
    m_manager->subQuotList(m_regionCodes.value(m_region), m_series);
}

// Shared by the five region buttons. A click on the region already shown leaves lists and filter
// alone and just sends the display signal again.
void CFuturQuote::regionClicked(int region, const QString& logText)
{
    LOG_INFO("ui", logText);
    if (region != m_region) {
        // Null on the first choice: m_region is then -1, which has no entry in the map.
        if (QPushButton* old = m_regionButtons.value(m_region))
            quotepages::setSelectedProperty(old, false);
        // Must be set before selectRegion(), whose subscribe() reads m_region, and before the
        // marker and the signal below, which read it too.
        m_region = region;
        quotepages::setSelectedProperty(m_regionButtons.value(region), true);
        selectRegion(region);
        updateFilterMarker();
    }
    // An empty symbol with the view id of the region now chosen: the receiver learns of the page,
    // not of a picked contract.
    on_displayQuoteoffer(QString());
}

void CFuturQuote::onBtnHKFutureClicked()
{
    regionClicked(ProducMaster::HK, QStringLiteral("[CFuturQuote] HKFuture button clicked"));
}

void CFuturQuote::onBtnUSDFutureClicked()
{
    regionClicked(ProducMaster::US, QStringLiteral("[CFuturQuote] USDFuture button clicked"));
}

void CFuturQuote::onBtnSGFuturesClicked()
{
    regionClicked(ProducMaster::SG, QStringLiteral("[CFuturQuote] SGFutures button clicked"));
}

void CFuturQuote::onBtnCNFuturesClicked()
{
    regionClicked(ProducMaster::CN, QStringLiteral("[CFuturQuote] CNFutures button clicked"));
}

void CFuturQuote::onBtnUKFuturesClicked()
{
    regionClicked(ProducMaster::UK, QStringLiteral("[CFuturQuote] UKFutures button clicked"));
}

// Expects m_region to hold the new region already. Both lists are stopped and emptied before the
// new request, so rows of the old region do not stay on screen while the answer is on its way.
void CFuturQuote::selectRegion(int region)
{
    m_listedRegion = -1;
    m_condit->setRegionId(region);
    m_mainList->stopRefresh();
    m_mainList->clearData();
    m_relatedList->stopRefresh();
    m_relatedList->clearData();
    // Cleared before subscribe(), which would otherwise send the old region's series along with
    // the new region's code.
    m_series.clear();
    subscribe();
}

// Shows the small marker button when the region's held filter record has a selection. The exchange
// choice counts for US alone: with just exchangeSelect set, US shows the marker and HK does not.
// UK, or a region without a panel, hides it.
void CFuturQuote::updateFilterMarker()
{
    bool shown = false;
    if (m_region != ProducMaster::UK) {
        if (CRegionQuoteCondit* panel = m_condit->panel(m_region)) {
            const quotModel::FilterStruct& f = panel->heldRecord();
            shown = f.currencySelect || f.typeSelect || (m_region == ProducMaster::US && f.exchangeSelect);
        }
    }
    m_btntips->setVisible(shown);
}

// A plain toggle, also called by setViewParam, which therefore compares the states first.
void CFuturQuote::onBtnCollapseFilterClicked()
{
    LOG_INFO("ui", QStringLiteral("[CFuturQuote] CollapseFilter button clicked"));
    m_expanded = !m_expanded;
    quotepages::setSelectedProperty(m_btnCollapseFilter, m_expanded);
    m_btnCollapseFilter->setText(collapseText());
    if (m_expanded) {
        m_condit->show();
    } else {
        m_condit->hide();
        // Picks up what was chosen while the strip was open.
        updateFilterMarker();
    }
}

// A click on the series already shown is ignored, so its related rows are not emptied and asked
// for again.
void CFuturQuote::seriesChange(QString series)
{
    if (series.isEmpty() || series == m_series)
        return;
    m_series = series;
    m_relatedList->stopRefresh();
    m_relatedList->clearData();
    m_manager->clearQuotList(series);
}

// Empties both lists before the new filter goes out. m_series and m_listedRegion are kept:
// updataContractQuoteListSlot can ask for the same series again, and the refiltered list does not
// send a second listedSymbolSignal.
void CFuturQuote::ConditDataSlot(quotModel::FilterStruct filterOptions)
{
    m_mainList->stopRefresh();
    m_mainList->clearData();
    m_relatedList->stopRefresh();
    m_relatedList->clearData();
    m_manager->updateQuotFilter(filterOptions);
}

void CFuturQuote::updataRegionIdSlot(ProducMaster::ERegionId id)
{
    m_series.clear();
    // Compares with the old region, so it has to stay above the assignment. A repeat of the same
    // id does not reopen the report of the first symbol.
    if (id != m_region)
        m_listedRegion = -1;
    m_region = id;
    updateRegionButtons(id);
    // While hidden only the state is stored; showEvent subscribes with it later.
    if (isVisible())
        subscribe();
}

void CFuturQuote::updateRegionButtons(int region)
{
    for (auto it = m_regionButtons.cbegin(); it != m_regionButtons.cend(); ++it) {
        quotepages::setSelectedProperty(it.value(), it.key() == region);
        it.value()->setCursor(Qt::PointingHandCursor);
    }
    // From the first region report on, four widgets carry names without the "m_" prefix set in
    // setupUi(). A style rule or findChild() by name has to match the name in force at that
    // moment.
    m_btnCollapseFilter->setObjectName(QStringLiteral("btnCollapseFilter"));
    quotepages::setSelectedProperty(m_btnCollapseFilter, m_expanded);
    m_btnCollapseFilter->setText(collapseText());
    m_btnCollapseFilter->setCursor(Qt::PointingHandCursor);
    m_bar->setObjectName(QStringLiteral("widget"));
    m_futuresMain->setObjectName(QStringLiteral("futuresMain"));
    m_RelatedContracot->setObjectName(QStringLiteral("RelatedContracot"));
    m_btntips->setObjectName(QStringLiteral("btntips"));
    m_btnCollapseFilter->setStyleSheet(QStringLiteral("text-align:left;padding-left:5px;"));
}

void CFuturQuote::updataQuoteListSlot()
{
    subscribe();
}

// Asks for the related contracts again. With no series chosen yet it derives one from the first
// row of the main list and keeps it in m_series.
void CFuturQuote::updataContractQuoteListSlot()
{
    if (!m_series.isEmpty()) {
        m_manager->clearQuotList(m_series);
        return;
    }
    const QString symbol = m_mainList->getCellText(0, 1);
    // Takes the text before "main": "ABCmain" gives "ABC", and a symbol without that word is taken
    // whole. The match is case-sensitive. With KeepEmptyParts even an empty text splits into one
    // empty part, so first() has an element and the test below ends the call.
    const QString series = symbol.split(QStringLiteral("main"), Qt::KeepEmptyParts).first();
    if (series.isEmpty())
        return;
    m_series = series;
    m_manager->clearQuotList(series);
}

void CFuturQuote::on_displayQuoteoffer(QString symbol)
{
    emit displayQuoteSignal(QVariant::fromValue(SymbolMsg{symbol, 0}), currentViewId());
}

void CFuturQuote::displayTradeLaout_clicked(QString symbol)
{
    emit displayTradeLaoutSignal(QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void CFuturQuote::getViewParam(QJsonObject& json) const
{
    m_condit->getViewParam(json);
    m_mainList->saveHeaderState(json, QStringLiteral("FuturesMain"));
    m_relatedList->saveHeaderState(json, QStringLiteral("RelatedContracot"));
    // "isCollapse" is true when the strip is expanded, the reverse of its name. When collapsed the
    // key is left out, and setViewParam then keeps the state it finds.
    if (m_expanded)
        json.insert(QStringLiteral("isCollapse"), true);
}

void CFuturQuote::setViewParam(const QJsonObject& json)
{
    m_relatedList->restoreHeaderState(json, QStringLiteral("RelatedContracot"));
    m_mainList->restoreHeaderState(json, QStringLiteral("FuturesMain"));
    // The slot flips the state, so it may run only when the stored value differs from m_expanded.
    if (json.contains(QStringLiteral("isCollapse")) && json.value(QStringLiteral("isCollapse")).toBool() != m_expanded)
        onBtnCollapseFilterClicked();
}

// Makes up for a region report that came while hidden, when updataRegionIdSlot held back the
// request.
void CFuturQuote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    subscribe();
    updateFilterMarker();
    on_displayQuoteoffer(QString());
}

void CFuturQuote::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // No flash colours later against snapshots from before the hide.
    m_manager->clearQuotListCache();
}

void CFuturQuote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        m_mainList->retranslateHeaders();
        m_relatedList->retranslateHeaders();
        // After retranslateUi(), as the width follows the new language's text.
        updateCollapseButtonWidth();
        m_btnCollapseFilter->setText(collapseText());
    }
    QWidget::changeEvent(event);
}

// Text width plus 35: a text 80 pixels wide gives a minimum of 115.
void CFuturQuote::updateCollapseButtonWidth()
{
    const QFontMetrics metrics(m_btnCollapseFilter->font());
    m_btnCollapseFilter->setMinimumWidth(metrics.horizontalAdvance(m_btnCollapseFilter->text()) + 35);
}
