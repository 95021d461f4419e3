/*
 * Draws the trades of one symbol as a price line above volume bars. loadSymbol looks up the
 * security info, startQueries polls through timers, and the answers pass through the merger and a
 * signal to onUpdateTickToPlot. Rows sit on whole-number x keys: real-time rows count up from 0,
 * history rows lie below 0, and the sign tells which store to read. A range change on either x
 * axis is clamped, copied to the other and followed by new y ranges. resetChart has to run before
 * another symbol or mode is loaded, or old and new rows would mix.
 */
#include "TickChartView.h"

#include <QEvent>
#include <QMouseEvent>

#include "LanguageLocale.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "UIDataManage.h"
#include "UiData.h"
#include "UiMarketDataManage.h"
#include "ValueFormat.h"
#include "WindowId.h"

namespace {

TickChartView::TickSource& tickSource()
{
    // One source for the whole process: once its functions are set, they serve every tick chart in
    // place of the market bridge.
    static TickChartView::TickSource source;
    return source;
}

UiMarketDataManage* marketBridge()
{
    // Gives null while there is no data manager; both callers then skip their request.
    CUIDataManage* ui = CUIDataManage::instance();
    return ui ? ui->getUiMarketDataManage() : nullptr;
}

QColor themed(bool light, const char* dark, const char* white)
{
    return QColor(QString::fromLatin1(light ? white : dark));
}

} // namespace

void TickChartView::setTickSource(const TickSource& source) { tickSource() = source; }

// Builds the plot, then connects three timers: current rows every 125 ms, history rows every 250
// ms until an answer arrives, and the security info every second after a failed lookup. None of
// them starts here. The view id names this chart in its queries and in the removal at the end.
TickChartView::TickChartView(QWidget* parent) : CCustomPlot(false, parent), m_viewIdText(nextViewId())
{
    LOG_INFO("ui", QStringLiteral("[TickChartView] viewid(%1) init TickChartView").arg(m_viewIdText));
    initPlot();
    m_tickTimer.setInterval(125);
    m_historyTimer.setInterval(250);
    m_initTimer.setInterval(1000);
    connect(&m_tickTimer, &QTimer::timeout, this, &TickChartView::onUpdateTickSlot);
    connect(&m_historyTimer, &QTimer::timeout, this, &TickChartView::onUpdateHistoryTickSlot);
    connect(&m_initTimer, &QTimer::timeout, this, &TickChartView::onInitTimerSlot);
    // A direct connection plots inside the emit, so the slot fetches the rows belonging to oldSeq
    // before the merger takes another batch.
    connect(this, &TickChartView::sigUpdateTickToPlot, this, &TickChartView::onUpdateTickToPlot,
            Qt::DirectConnection);
    connect(UiData::instance(), &UiData::quoteColorChangeSignal, this, &TickChartView::onColorChangeSlot);
    connect(UiData::instance(), &UiData::themeChangedSignal, this, &TickChartView::onThemeChanged);
}

TickChartView::~TickChartView()
{
    LOG_INFO("ui", QStringLiteral("[TickChartView] viewid(%1) delete TickChartView").arg(m_viewIdText));
    // query() hands out this object as the receiver, so the registration under the view id is
    // taken back before the object goes.
    if (tickSource().remove)
        tickSource().remove(m_viewIdText);
    else if (UiMarketDataManage* market = marketBridge())
        market->removeHisTickCallback(m_viewIdText);
    m_tickTimer.stop();
    m_historyTimer.stop();
    m_initTimer.stop();
}

QString TickChartView::logPrefix() const
{
    return QStringLiteral("[TickChartView] viewid(%1) symbol(%2)").arg(m_viewIdText, m_symbol);
}

// Builds the parts in the order they need each other: title row, price rect, volume rect, then the
// ranges, colours and theme that touch all of them. onThemeChanged comes last because it uses the
// button, the title and the volume axes without null checks.
void TickChartView::initPlot()
{
    setLocale(getLanguageLocale());
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom | QCP::iSelectPlottables);
    m_axisRect->setupFullAxesBox(true);
    // Dragging and zooming work on x alone; the y ranges are worked out from the visible rows.
    m_axisRect->setRangeDrag(Qt::Horizontal);
    m_axisRect->setRangeZoom(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);

    m_title = new CCPPlotTitle(this, QString());
    m_title->setFont(chartTextFont());
    m_title->setTitleType(1);
    // The inserted row pushes the price rect down by one, so the title stands above it.
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, m_title);

    m_backButton = new CCPButton(this);
    m_backButton->setObjectName(QStringLiteral("btnReturn"));
    m_backButton->setStatusPixmaps({{0, QPixmap(QStringLiteral(":/Resources/Client_icons/icon_refresh.svg"))},
                                    {2, QPixmap(QStringLiteral(":/Resources/Client_icons/icon_refresh_hover.svg"))}});
    m_backButton->setPixmap(QPixmap(QStringLiteral(":/Resources/Client_icons/icon_refresh.svg")));
    m_backButton->setScaled(true);
    m_title->addButton(m_backButton);

    m_priceGraph = new CCPGraph(m_bottom, m_left);
    m_priceGraph->setName(QStringLiteral("Graph"));
    m_priceGraph->setLineStyle(QCPGraph::lsLine);
    m_priceGraph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDot, 6));
    m_priceGraph->setSelectable(QCP::stNone);
    m_priceGraph->setShowMaxMinValue(true);

    m_bottom->setBasePen(Qt::NoPen);
    m_bottom->setTickLabels(false);
    m_bottom->setTicks(false);
    m_bottom->setSubTicks(false);
    m_bottom->grid()->setVisible(false);
    m_top->setVisible(true);
    m_top->setTicks(false);
    m_top->setTickLabels(false);
    m_top->setSubTicks(false);
    for (CCPAxis* a : {m_left, m_right}) {
        a->setVisible(true);
        a->setTickLabels(true);
        a->setTicks(true);
        a->setSubTicks(false);
    }
    m_right->grid()->setVisible(true);
    m_left->grid()->setVisible(false);

    m_priceOverlay = new CCPOverlayRect(m_axisRect);
    m_priceOverlay->setCrossCurveVisible(false);
    m_priceOverlay->setLastValueVisible(true);

    m_volumeRect = new CCPAxisRect(this, true);
    plotLayout()->addElement(plotLayout()->rowCount(), 0, m_volumeRect);
    // The volume part is at most 100 pixels high, however tall the window gets.
    m_volumeRect->setMaximumSize(QWIDGETSIZE_MAX, 100);
    m_volumeRect->setRangeDrag(Qt::Horizontal);
    m_volumeRect->setRangeZoom(Qt::Horizontal);
    m_volumeBottom = m_volumeRect->typedAxis(QCPAxis::atBottom);
    m_volumeBottom->setObjectName(QStringLiteral("volumeBottomAxis"));
    m_volumeBottom->setLayer(QStringLiteral("axes"));
    m_volumeBottom->grid()->setLayer(QStringLiteral("grid"));
    m_volumeBottom->grid()->setVisible(false);
    m_volumeBottom->setTickStepType(CCPAxis::tstTimeMinute);
    // The axis takes the addresses of both stores, and getVItemAtPos on it finds the row under the
    // mouse. resetChart therefore empties the stores in place rather than replacing them.
    m_volumeBottom->setTickInfos(&m_realTime, &m_history);
    plotLayout()->setRowSpacing(0);
    // The top side is left out of the automatic margins and set to 0, so with no row spacing the
    // bars join the price part without a gap.
    m_volumeRect->setAutoMargins(QCP::msLeft | QCP::msRight | QCP::msBottom);
    m_volumeRect->setMargins(QMargins(0, 0, 0, 0));

    m_volumeLeft = m_volumeRect->typedAxis(QCPAxis::atLeft);
    m_volumeRight = m_volumeRect->typedAxis(QCPAxis::atRight);
    m_downBars = new CCPBars(m_volumeBottom, m_volumeLeft);
    m_upBars = new CCPBars(m_volumeBottom, m_volumeLeft);
    for (CCPBars* bars : {m_downBars, m_upBars}) {
        bars->setWidth(0.85);
        bars->setPen(Qt::NoPen);
    }

    m_volumeOverlay = new CCPOverlayRect(m_volumeRect);
    m_volumeOverlay->setCrossCurveVisible(false);
    m_volumeOverlay->setLastValueVisible(false);

    for (CCPAxis* a : {m_volumeLeft, m_volumeRight}) {
        a->setLayer(QStringLiteral("axes"));
        a->grid()->setLayer(QStringLiteral("grid"));
        a->ticker()->setTickCount(4);
        a->setSubTicks(false);
        a->setTickStepType(CCPAxis::tstInteger);
        a->ticker()->setTickCount(4);
    }
    // The hidden left axis scales the bars, while the right one shows the numbers and follows it
    // through the rangeChanged connection below.
    m_volumeLeft->setVisible(false);
    m_volumeRight->setVisible(true);
    m_volumeRight->setObjectName(QStringLiteral("volumeRightAxis"));

    // One margin group gives both rects the same left and right margins, so a key has the same
    // horizontal position in both even when price labels are wider than volume labels.
    auto* group = new QCPMarginGroup(this);
    m_axisRect->setMarginGroup(QCP::msLeft | QCP::msRight, group);
    m_volumeRect->setMarginGroup(QCP::msLeft | QCP::msRight, group);
    m_priceOverlay->setCrossCurveRects(m_axisRect, m_volumeRect);
    m_volumeOverlay->setCrossCurveRects(m_axisRect, m_volumeRect);

    // The chart starts 122 keys wide; resetChart later keeps the width it finds.
    setDefaultRanges(122);
    applyRiseFallColors();

    connect(m_volumeLeft, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), m_volumeRight,
            qOverload<const QCPRange&>(&QCPAxis::setRange));
    m_axisRect->setObjectName(QStringLiteral("axisRect_c"));
    m_volumeRect->setObjectName(QStringLiteral("volumeAxisRect_c"));
    connect(m_axisRect, &CCPAxisRect::dataRangeRequest, this, &TickChartView::onDataRangeRequest);
    connect(m_volumeRect, &CCPAxisRect::dataRangeRequest, this, &TickChartView::onDataRangeRequest);
    connect(m_backButton, &CCPButton::buttonClicked, this, &TickChartView::onBackToLastestSlot);
    onThemeChanged();
}

// Switches the two x range handlers on or off. Dropping the old connections first means that a
// second call with true does not connect a handler twice.
void TickChartView::connectXRanges(bool on)
{
    disconnect(m_xConn);
    disconnect(m_volXConn);
    if (!on)
        return;
    m_xConn = connect(m_bottom, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged), this,
                      &TickChartView::onXAxisRangeChanged);
    m_volXConn = connect(m_volumeBottom, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged), this,
                         &TickChartView::onVolXAxisRangeChanged);
}

// Sets the ranges of an empty chart with the x handlers off, since they would clamp and rescale
// against stores that hold no rows.
void TickChartView::setDefaultRanges(int width)
{
    connectXRanges(false);
    m_bottom->setRange(0, width);
    m_volumeBottom->setRange(0, width);
    m_left->setRange(0, 5);
    m_volumeLeft->setRange(0, 4);
    connectXRanges(true);
}

// ------------------------------------------------------------ queries

void TickChartView::query(int kind)
{
    // Kind 1 asks for current rows, kind 0 for history. A set source goes before the market
    // bridge; with neither there is no request, and a running timer tries again on its next tick.
    if (tickSource().query)
        tickSource().query(m_viewIdText, m_symbol, kind, this);
    else if (UiMarketDataManage* market = marketBridge())
        market->queryHisTick(m_viewIdText, m_symbol, kind, this);
}

void TickChartView::onUpdateTickSlot() { query(1); }

void TickChartView::onUpdateHistoryTickSlot()
{
    LOG_INFO("ui", QStringLiteral("%1 query history tick").arg(logPrefix()));
    query(0);
}

// Brings the history timer in line with m_waitingHistory. Once an answer has cleared the flag, a
// running timer is stopped; while rows are still awaited and the symbol is ready, it asks at once
// and then every 250 ms. In other states it does nothing, so it can be called after any range
// change.
void TickChartView::queryHistoryTick()
{
    if (!m_waitingHistory && m_historyTimer.isActive()) {
        m_historyTimer.stop();
        LOG_INFO("ui", QStringLiteral("%1 stop query his tick after receiving history tick data").arg(logPrefix()));
    } else if (m_waitingHistory && !m_historyTimer.isActive() && m_symbolReady) {
        onUpdateHistoryTickSlot();
        m_historyTimer.start();
    }
}

// Needs both a ready symbol and a visible chart. A symbol set while the chart is hidden waits
// until showEvent calls this again; a chart shown before its security info is found waits for the
// init timer.
void TickChartView::startQueries()
{
    if (!m_symbolReady || !isVisible())
        return;
    replot(rpQueuedReplot);
    // Asked straight away, as the timer first fires after 125 ms.
    query(1);
    m_tickTimer.start();
    queryHistoryTick();
}

void TickChartView::showEvent(QShowEvent* event)
{
    startQueries();
    CCustomPlot::showEvent(event);
}

// A missing security info gives false, so code that got true may use m_securityInfo without a null
// check.
bool TickChartView::fraction() const
{
    return m_securityInfo && m_securityInfo->is_converted_score && m_securityInfo->price_multiplier > 0;
}

// Loads what depends on the symbol and returns whether the security was found. On failure the
// one-second init timer is started and m_symbolReady stays as resetChart left it, false, so no
// query goes out. A missing spread table is not a failure: decimals and y margins can be worked
// out without it.
bool TickChartView::initSymbolInfo()
{
    // The axes may hold a raw pointer to m_securityInfo, so they let go of it before the object is
    // freed.
    for (CCPAxis* a : {m_left, m_right})
        a->setSecurityInfo(nullptr);
    m_securityInfo.reset();
    m_spreadTable.reset();
    market_quote::SecurityInfo info;
    SecurityBaseInfoManage* securities = SecurityBaseInfoManage::instance();
    if (m_symbol.isEmpty() || !securities || !securities->getSecurityInfo(m_symbol, info)) {
        LOG_ERROR("ui", QStringLiteral("%1 failed to get securityinfo!").arg(logPrefix()));
        m_initTimer.start();
        return false;
    }
    m_securityInfo = std::make_unique<market_quote::SecurityInfo>(info);
    CSpreadTable table;
    if (CSpreadTableManage* tables = CSpreadTableManage::instance(); tables && tables->getSpreadTable(m_symbol, table))
        m_spreadTable = std::make_unique<CSpreadTable>(table);
    for (CCPAxis* a : {m_left, m_right}) {
        if (fraction()) {
            a->setTickStepType(CCPAxis::tstFraction);
            a->setSecurityInfo(m_securityInfo.get());
        } else {
            a->setTickStepType(CCPAxis::tstNormal);
        }
    }
    m_symbolReady = true;
    LOG_INFO("ui", QStringLiteral("%1 init securityinfo ok!").arg(logPrefix()));
    return true;
}

// Together with the first attempt in loadSymbol this makes six tries: ticks 1 to 5 look the symbol
// up again, tick 6 only stops the timer. resetChart sets the count back to 0, so a new symbol gets
// its own tries.
void TickChartView::onInitTimerSlot()
{
    ++m_initCount;
    LOG_INFO("ui", QStringLiteral("%1 init timer, count=%2").arg(logPrefix()).arg(m_initCount));
    if (m_initCount > 5) {
        m_initTimer.stop();
        return;
    }
    if (initSymbolInfo()) {
        m_initTimer.stop();
        startQueries();
    } else {
        replotHint();
    }
}

// The present symbol is ignored, so the chart is not emptied for nothing. A reload of the same
// symbol goes through onQuoteSourceChanged or setViewMod.
void TickChartView::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    resetChart();
    m_symbol = symbol;
    loadSymbol();
}

void TickChartView::loadSymbol()
{
    if (initSymbolInfo()) {
        m_initTimer.stop();
        startQueries();
    } else {
        replotHint();
    }
}

void TickChartView::onQuoteSourceChanged()
{
    resetChart();
    loadSymbol();
}

// Takes the chart back to the state before its first row but keeps symbol, mode and the width of
// the x range. Timers, merger, both stores and the plotted data have to be cleared together: keys
// are given out afresh afterwards, and leftover rows would share them with new ones.
void TickChartView::resetChart()
{
    m_symbolReady = false;
    m_initCount = 0;
    m_priceFormatReady = false;
    m_priceUnit = m_priceMinSpan = 0;
    m_cursorInPlot = false;
    // Raised again so that the next startQueries asks for history once more.
    m_waitingHistory = true;
    m_merger.reset();
    m_dragState = 0;
    m_followLatest = true;
    m_initTimer.stop();
    m_tickTimer.stop();
    m_historyTimer.stop();
    m_securityInfo.reset();
    m_spreadTable.reset();
    for (CCPAxis* a : {m_left, m_right})
        a->setSecurityInfo(nullptr);
    m_priceGraph->data()->clear();
    m_priceOverlay->reset();
    m_volumeOverlay->reset();
    m_downBars->data()->clear();
    m_upBars->data()->clear();
    m_realTime.reset();
    m_history.reset();
    m_titleTime.clear();
    m_titlePrice.clear();
    m_titleVolume.clear();
    updateTitleText();
    setDefaultRanges(int(m_bottom->range().size()));
    // An immediate refresh takes the old symbol's line off the screen without waiting for new
    // rows.
    if (isVisible())
        replot(rpImmediateRefresh);
}

// ------------------------------------------------------------ answers

void TickChartView::updateHisTickData(const QList<Quotation::TradeTickerItem>& rows)
{
    // Drops a late answer for the previous symbol. The first row alone is compared, which relies
    // on a batch holding a single symbol. An empty answer also returns here, before the waiting
    // flag is cleared, so the history timer goes on asking.
    if (rows.isEmpty() || (!m_symbol.isEmpty() && rows.first().symbol != m_symbol))
        return;
    QStringList info;
    const bool first = !m_merger.hasBoundary();
    const auto logReceived = [&] {
        LOG_INFO("ui", QStringLiteral("%1 receive history tick data, size(%2), begin(req:%3,time:%4), "
                                      "end(req:%5,time:%6), realTimeStr(%7)")
                           .arg(logPrefix())
                           .arg(rows.size())
                           .arg(rows.first().seq)
                           .arg(rows.first().time)
                           .arg(rows.last().seq)
                           .arg(rows.last().time, m_merger.boundaryText()));
    };
    // Cleared before the queryHistoryTick call below, which stops the timer only when the flag is
    // down.
    m_waitingHistory = false;
    const TickMerger::Result result = m_merger.mergeHistory(rows, logPrefix(), &info);
    for (const QString& line : info)
        LOG_INFO("ui", line);
    Q_UNUSED(first);
    // Called after the merge, so the line shows the boundary as it stands with this batch
    // included.
    logReceived();
    queryHistoryTick();
    for (const QString& line : result.discarded)
        LOG_DEBUG("ui", line);
    // Without added rows there is nothing to plot, and the lines below read the first and last
    // entry of the store, which an empty map does not have.
    if (result.added <= 0)
        return;
    const auto& held = m_history.seqMap;
    LOG_INFO("ui", QStringLiteral("%1 now history tick data, size(%2), begin(req:%3,time:%4), end(req:%5,time:%6) "
                                  "realTimeStr(%7)")
                       .arg(logPrefix())
                       .arg(held.size())
                       .arg(held.firstKey())
                       .arg(held.first().time)
                       .arg(held.lastKey())
                       .arg(held.last().time, m_merger.boundaryText()));
    // These numbers run the other way round from query(): here 1 means history and 0 real time.
    emit sigUpdateTickToPlot(1, result.oldSeq, result.added);
}

// Has the same entry check as the history answer but leaves m_waitingHistory alone, so the history
// timer keeps running until its own answer comes.
void TickChartView::updateRealTradeTick(const QList<Quotation::TradeTickerItem>& rows)
{
    if (rows.isEmpty() || (!m_symbol.isEmpty() && rows.first().symbol != m_symbol))
        return;
    QStringList info;
    const TickMerger::Result result = m_merger.mergeRealTime(rows, logPrefix(), &info);
    for (const QString& line : info)
        LOG_INFO("ui", line);
    if (result.added > 0)
        emit sigUpdateTickToPlot(0, result.oldSeq, result.added);
}

// Plain prices are read in the C locale because the widget's own locale follows the language and
// may expect a decimal comma. Text that is not a number gives 0.
double TickChartView::parsePrice(const QString& text) const
{
    if (fraction())
        return parseFractionPrice(text, m_securityInfo->price_multiplier, m_securityInfo->prcice_multiplier2,
                                  m_securityInfo->price_decimal);
    return QLocale::c().toDouble(text);
}

// Runs once after each reset, on the first row plotted, and fixes the decimals of the price axes
// and the smallest y span. A text with a dot and a closing zero is taken at its written precision:
// 12.50 gives 5 - 2 - 1 = 2 decimals, a unit of 0.01 and a smallest span of 0.08. Texts such as
// 12.5 or 12 may have lost digits, so the spread table decides, or without one the value itself.
void TickChartView::initPriceFormat(const QString& priceText, double price)
{
    if (m_priceFormatReady)
        return;
    m_priceFormatReady = true;
    int decimals;
    const int dot = priceText.indexOf(QLatin1Char('.'));
    if (dot >= 0 && priceText.endsWith(QLatin1Char('0')))
        decimals = int(priceText.size()) - dot - 1;
    else if (m_spreadTable)
        decimals = m_spreadTable->getDecimals(price);
    else
        decimals = getValueDecimals(price);
    decimals = qMax(0, decimals);
    for (CCPAxis* a : {m_left, m_right})
        a->setNumberFormat(QStringLiteral("f%1").arg(decimals));
    // Fraction prices take their unit from the security info; the decimals found above then set
    // only the number format of the axes.
    m_priceUnit = fraction() ? m_securityInfo->price_multiplier / std::pow(10.0, m_securityInfo->price_decimal)
                             : 1.0 / std::pow(10.0, decimals);
    m_priceMinSpan = 8 * m_priceUnit;
}

// Gives each row the next whole key from firstKey on, notes key and seq in the store, and adds one
// price point plus a bar if the direction is known. Rows must come oldest first, because the
// rising keys are handed to the graph as already sorted.
void TickChartView::plotRows(const QVector<Quotation::TradeTickerItem>& rows, ST_Tick_Info& store, qint64 firstKey)
{
    QVector<double> keys, prices, upKeys, upVolumes, downKeys, downVolumes;
    keys.reserve(rows.size());
    prices.reserve(rows.size());
    qint64 key = firstKey;
    for (const auto& row : rows) {
        store.keyMap.insert(key, row.seq);
        keys << double(key);
        prices << parsePrice(row.price);
        const double volume = double(parseAbbreviatedNumber(row.volume));
        // Side 0 takes over the last known side of the same store: sides 1, 0, 2, 0 are drawn as
        // down, down, up, up. If the result is neither 1 nor 2, the row gets its price point but
        // no bar.
        int d = row.tradeSide;
        if (d == 0)
            d = store.lastDirection;
        else
            store.lastDirection = d;
        if (d == 1) {
            downKeys << double(key);
            downVolumes << volume;
        } else if (d == 2) {
            upKeys << double(key);
            upVolumes << volume;
        }
        ++key;
    }
    m_priceGraph->addData(keys, prices, true);
    m_downBars->addData(downKeys, downVolumes, true);
    m_upBars->addData(upKeys, upVolumes, true);
}

// Plots what the merger has added, then fits the y ranges itself: the x range may not have moved,
// and in that case no range signal would do it.
void TickChartView::onUpdateTickToPlot(int tickType, qint64 oldSeq, int newCount)
{
    if (tickType == 1) {
        // Only the rows below the previous oldest: the tick at the old
        // boundary is plotted already (one point and one bar per seq).
        const auto rows = m_merger.newHistoryRows(oldSeq);
        if (rows.isEmpty())
            return;
        initPriceFormat(rows.first().price, parsePrice(rows.first().price));
        // History grows to the left. With the counter at 0, a batch of 50 rows moves it to -50 and
        // takes keys -50 to -1; a further 30 rows take -80 to -51.
        m_history.keyCounter -= rows.size();
        plotRows(rows, m_history, m_history.keyCounter);
        // A chart that is not yet full starts at its oldest key, a full one ends two keys after
        // the newest. At width 122, 50 history rows alone give -50 to 72, and 300 give -120 to 2.
        // plotRows has to come first, because the clamp triggered by setRange reads the oldest key
        // from the store.
        const int w = int(m_bottom->range().size());
        if (m_priceGraph->data()->size() + 2 < w)
            m_bottom->setRange(double(m_history.keyCounter), double(m_history.keyCounter + w));
        else
            m_bottom->setRange(double(m_realTime.keyCounter + 2 - w), double(m_realTime.keyCounter + 2));
        // Older rows must not replace a real-time tick in the title, nor the one the mouse is
        // pointing at.
        if (m_realTime.isEmpty() && !m_cursorInPlot)
            showCurrentTickInTitle(m_history);
    } else if (tickType == 0) {
        const auto rows = m_merger.newRealTimeRows(oldSeq);
        if (rows.isEmpty())
            return;
        initPriceFormat(rows.first().price, parsePrice(rows.first().price));
        // The counter is the next free key: with 10 rows held on keys 0 to 9, a new batch starts
        // at 10.
        plotRows(rows, m_realTime, m_realTime.keyCounter);
        m_realTime.keyCounter += rows.size();
        keepLatestInView();
        showCurrentTickInTitle(m_realTime);
    } else {
        return;
    }
    Q_UNUSED(newCount);
    updatePriceYRange();
    updateVolumeYRange();
    replotHint();
}

// ------------------------------------------------------------ y ranges

void TickChartView::updatePriceYRange()
{
    // Fits the price axis to the visible rows; when none is visible, the old range stays.
    CCPGraph::Iter lowest, highest;
    if (!m_priceGraph->getVisibleDataMinMax(lowest, highest))
        return;
    // The newest price counts even when it is scrolled out of view, so the last-value label keeps
    // a place within the axis.
    const double last = std::prev(m_priceGraph->data()->constEnd())->value;
    const double lo = qMin(lowest->value, last);
    const double hi = qMax(highest->value, last);
    const double span = hi - lo;
    const bool frac = fraction() && m_spreadTable;
    QCPRange range;
    // A flat line gets four ticks above and below, or without a spread table half the smallest
    // span each way: 12.50 with a unit of 0.01 gives 12.46 to 12.54.
    if (span < 1e-9) {
        range = m_spreadTable ? QCPRange(m_spreadTable->priceDownTicks(lo, 4), m_spreadTable->priceUpTicks(hi, 4))
                              : QCPRange(lo - m_priceMinSpan / 2, hi + m_priceMinSpan / 2);
    } else if (span < m_priceMinSpan) {
        if (frac) {
            // Half of the missing span, counted in units and turned into whole ticks, with one as
            // the least: 0.5 becomes 1, and 2.5 becomes 2.
            const double f = (m_priceMinSpan - span) / m_priceUnit * 0.5;
            const int n = f <= 1 ? int(std::ceil(f)) : int(std::floor(f));
            range = QCPRange(m_spreadTable->priceDownTicks(lo, n), m_spreadTable->priceUpTicks(hi, n));
        } else {
            // Fills the axis up to the smallest span. Prices from 12.50 to 12.52 lack 0.06 of
            // 0.08, so each side gets 0.03 and the axis runs from 12.47 to 12.55. A margin is
            // never below one unit.
            const double e = qMax(m_priceUnit, (m_priceMinSpan - span) * 0.5);
            range = QCPRange(lo - e, hi + e);
        }
    } else if (frac) {
        range = QCPRange(m_spreadTable->priceDownTicks(lo, 1), m_spreadTable->priceUpTicks(hi, 1));
    } else {
        // Adds 5 percent of the span to each side: a span of 1.00 gets 0.05, while a span of 0.10
        // would get 0.005 and takes one unit of 0.01 instead.
        const double e = qMax(m_priceUnit, span * 0.05);
        range = QCPRange(lo - e, hi + e);
    }
    m_left->setRange(range);
    QPointF point;
    // The pixel position depends on the y range, so it is worked out only after setRange.
    if (m_priceGraph->coordsToPoint(std::prev(m_priceGraph->data()->constEnd())->key, point))
        m_priceOverlay->setLastValuePos(point);
    if (const auto* row = newestRow())
        setLastValueColors(row->priceColor.isValid() ? row->priceColor : UiData::instance()->getUpDownColor(row->upDown));
}

void TickChartView::updateVolumeYRange()
{
    // Scales the volume axis to the visible keys. Their sign picks the store: from 0 up real time,
    // below 0 history, and a range across 0 reads both. Beyond kMaxVisibleKeys the old scale
    // stays, which limits how many rows are walked on each range change.
    CCPGraph::Iter lower, upper;
    if (m_priceGraph->data()->isEmpty() || !m_priceGraph->getVisibleDataBounds(lower, upper)
        || lower == m_priceGraph->data()->constEnd())
        return;
    const qint64 lo = qint64(lower->key);
    const qint64 hi = qint64(upper->key);
    if (hi - lo > CCPAxis::kMaxVisibleKeys)
        return;
    if (lo >= 0)
        dealHistoryOrRealTimeVolYRange(lo, hi, m_realTime);
    else if (hi < 0)
        dealHistoryOrRealTimeVolYRange(lo, hi, m_history);
    else
        dealHistoryAndRealTimeVolYRange(lo, hi);
}

namespace {
// Largest volume of the rows between two keys of a store, or -1 (and the
// ERROR line) when the keys or their rows are missing.
double maxVolume(const ST_Tick_Info& store, QMap<qint64, qint64>::const_iterator a,
                 QMap<qint64, qint64>::const_iterator b, const QString& prefix)
{
    // The loop below ends only when it meets the seq of b, so both seqs have to be in the map and
    // a must not come after b.
    if (!store.seqMap.contains(a.value()) || !store.seqMap.contains(b.value())) {
        LOG_ERROR("ui", QStringLiteral("%1 invalid seq, lower seq=%2, upper seq=%3").arg(prefix).arg(a.value()).arg(b.value()));
        return -1;
    }
    double m = 0;
    for (auto it = store.seqMap.constFind(a.value());; ++it) {
        m = qMax(m, double(parseAbbreviatedNumber(it->volume)));
        if (it.key() == b.value())
            break;
    }
    return m;
}
} // namespace

// Handles a visible range that lies in one store. The bounds are first turned into entries the
// store holds, as the view can reach past the data. When a lookup fails, the axis keeps its old
// range.
void TickChartView::dealHistoryOrRealTimeVolYRange(qint64 lower, qint64 upper, const ST_Tick_Info& store)
{
    if (store.keyMap.isEmpty())
        return;
    const auto a = store.firstKeyFrom(lower);
    if (a == store.keyMap.cend()) {
        LOG_ERROR("ui", QStringLiteral("%1 invalid range, lower=%2, upper=%3").arg(logPrefix()).arg(lower).arg(upper));
        return;
    }
    const double m = maxVolume(store, a, store.keyOrLast(upper), logPrefix());
    if (m < 0)
        return;
    // The axis reaches at least 4, as in the empty chart: a largest volume of 2 gives 0 to 4, one
    // of 37 gives 0 to 37.
    m_volumeLeft->setRange(0, qMax(4.0, m));
}

// Handles a view across key 0. For -30 to 20, history is read from -30 to its last key and real
// time from its first key to 20, and the larger volume sets the axis. If one store is empty, the
// other decides alone.
void TickChartView::dealHistoryAndRealTimeVolYRange(qint64 lower, qint64 upper)
{
    if (m_history.keyMap.isEmpty())
        return dealHistoryOrRealTimeVolYRange(lower, upper, m_realTime);
    if (m_realTime.keyMap.isEmpty())
        return dealHistoryOrRealTimeVolYRange(lower, upper, m_history);
    const auto a = m_history.firstKeyFrom(lower);
    if (a == m_history.keyMap.cend()) {
        LOG_ERROR("ui", QStringLiteral("%1 invalid range, lower=%2, upper=%3").arg(logPrefix()).arg(lower).arg(upper));
        return;
    }
    const auto b = m_realTime.keyOrLast(upper);
    const double mh = maxVolume(m_history, a, std::prev(m_history.keyMap.cend()), logPrefix());
    if (mh < 0)
        return;
    const double mr = maxVolume(m_realTime, m_realTime.keyMap.cbegin(), b, logPrefix());
    if (mr < 0)
        return;
    m_volumeLeft->setRange(0, qMax(4.0, qMax(mh, mr)));
}

// ------------------------------------------------------------ x ranges

void TickChartView::onXAxisRangeChanged(const QCPRange& newRange, const QCPRange&) { onXRangeChanged(newRange, true); }

void TickChartView::onVolXAxisRangeChanged(const QCPRange& newRange, const QCPRange&)
{
    onXRangeChanged(newRange, false);
}

// Common path of both x axes. The clamp goes first, because the y ranges are fitted to the rows
// visible in the final range.
void TickChartView::onXRangeChanged(const QCPRange& newRange, bool fromPriceAxis)
{
    clampXRange(newRange, fromPriceAxis);
    updatePriceYRange();
    updateVolumeYRange();
    queryHistoryTick();
}

// Rounds the range to whole keys, holds it on the data and writes it to both axes. The handlers
// are off meanwhile, since a setRange in here would otherwise lead back into this method.
void TickChartView::clampXRange(const QCPRange& newRange, bool fromPriceAxis)
{
    connectXRanges(false);
    // Adding 0.5 and taking the floor rounds halves upward on both sides of zero: 10.5 becomes 11
    // and -10.5 becomes -10.
    const double lower = std::floor(newRange.lower + 0.5);
    const double upper = std::floor(newRange.upper + 0.5);
    const qint64 w = qint64((fromPriceAxis ? m_bottom : m_volumeBottom)->range().size());
    // The lower end may run from the oldest key to the second newest, so the last two ticks stay
    // in view: with 10 real-time rows it stops at 8. With history alone the two newest keys are -2
    // and -1, hence the -2.
    qint64 minLower, maxLower;
    if (m_history.keyMap.isEmpty()) {
        minLower = 0;
        maxLower = m_realTime.keyCounter - 2;
    } else {
        minLower = m_history.keyMap.firstKey();
        maxLower = m_realTime.keyMap.isEmpty() ? -2 : m_realTime.keyCounter - 2;
    }
    QCPRange range(lower, upper);
    // A range pushed past either end is moved back as a whole with its width kept, so dragging
    // against the edge does not zoom.
    if (lower > maxLower)
        range = QCPRange(double(maxLower), double(maxLower + w));
    else if (lower < minLower)
        range = QCPRange(double(minLower), double(minLower + w));
    m_bottom->setRange(range);
    m_volumeBottom->setRange(range);
    // While the left button is down (1) or after a data range request (2), the new position
    // decides whether the chart goes on following: it does if the newest key is in view, key 9 for
    // 10 real-time rows. State 1 lasts until the button is released, state 2 covers a single range
    // change.
    if (m_dragState == 1 || m_dragState == 2) {
        if (m_dragState == 2)
            m_dragState = 0;
        CCPGraph::Iter lo, hi;
        m_followLatest = !m_priceGraph->getVisibleDataBounds(lo, hi) || hi->key >= double(m_realTime.keyCounter - 1);
    }
    connectXRanges(true);
}

// Moves the x range along with new ticks, leaving two keys free to the right of the newest. After
// the user has scrolled away from it, m_followLatest is false and the view stays where it is.
void TickChartView::keepLatestInView()
{
    if (m_priceGraph->data()->isEmpty() || !m_followLatest)
        return;
    const double last = std::prev(m_priceGraph->data()->constEnd())->key;
    const QCPRange r = m_bottom->range();
    const double w = double(qint64(r.size()));
    if (m_viewMod == 1) {
        // Mode 1 keeps the width and moves only when the newest key has reached the upper end: 0
        // to 122 with newest key 122 becomes 2 to 124.
        if (r.upper <= last)
            m_bottom->setRange(last - w + 2, last + 2);
    } else {
        const double d = double(qint64(last));
        // The other mode stretches before it slides: the lower end stays while it is at most 360
        // keys behind the newest. For a range starting at 0, key 360 gives 0 to 362 and key 361
        // gives 1 to 363.
        if (d - r.lower <= 360 || r.upper > d + 2)
            m_bottom->setRange(r.lower, qMax(r.upper, d + 2));
        else
            m_bottom->setRange(d - w + 2, d + 2);
    }
}

void TickChartView::onBackToLastestSlot(const QString&)
{
    if (sender())
        LOG_INFO("ui", QStringLiteral("%1 on back to lastest slot, objectName=%2")
                           .arg(logPrefix(), sender()->objectName()));
    if (m_priceGraph->data()->isEmpty())
        return;
    // Has to be set first, as keepLatestInView returns at once without it.
    m_followLatest = true;
    keepLatestInView();
}

void TickChartView::onDataRangeRequest()
{
    CCPGraph::Iter lo, hi;
    if (!m_priceGraph->getVisibleDataBounds(lo, hi) || lo == m_priceGraph->data()->constEnd())
        return;
    // Lets the next range change decide anew about following, even with no mouse button held.
    m_dragState = 2;
    // Both rects get the same visible keys, whichever of them sent the request.
    m_axisRect->setDataRange(lo->key, hi->key);
    m_volumeRect->setDataRange(lo->key, hi->key);
    LOG_DEBUG("ui", QStringLiteral("%1 on data range request, objName:%2, lRange:%3, uRange:%4")
                        .arg(logPrefix(), sender() ? sender()->objectName() : QString())
                        .arg(lo->key)
                        .arg(hi->key));
}

// ------------------------------------------------------------ mouse and title

void TickChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_dragState = 1;
    CCustomPlot::mousePressEvent(event);
}

void TickChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // Later range changes, such as those made for new ticks, then leave the follow decision as it
    // is.
    m_dragState = 0;
    CCustomPlot::mouseReleaseEvent(event);
}

// The rect under the mouse decides which overlay shows the cross, and the other one hides its own.
// The title gives the tick under the mouse and goes back to the newest one once the mouse is
// outside both rects. An empty chart skips all of this.
void TickChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_priceGraph->data()->isEmpty()) {
        const QPoint pos = event->position().toPoint();
        const bool inPrice = m_axisRect->rect().contains(pos);
        const bool inVolume = m_volumeRect->rect().contains(pos);
        if (inPrice || inVolume) {
            m_cursorInPlot = true;
            CCPOverlayRect* shown = inPrice ? m_priceOverlay : m_volumeOverlay;
            CCPOverlayRect* hidden = inPrice ? m_volumeOverlay : m_priceOverlay;
            shown->setCrossCurveVisible(true);
            shown->setCrossPos(event->position());
            hidden->setCrossCurveVisible(false);
            Quotation::TradeTickerItem item;
            if (m_volumeBottom->getVItemAtPos(pos, item))
                showTickInTitle(item);
        } else {
            m_cursorInPlot = false;
            m_priceOverlay->setCrossCurveVisible(false);
            m_volumeOverlay->setCrossCurveVisible(false);
            showCurrentTickInTitle(m_realTime.isEmpty() ? m_history : m_realTime);
        }
        replotHint();
    }
    CCustomPlot::mouseMoveEvent(event);
}

void TickChartView::leaveEvent(QEvent* event)
{
    // With the flag cleared, the next tick that arrives shows itself in the title again.
    m_cursorInPlot = false;
    m_priceOverlay->setCrossCurveVisible(false);
    m_volumeOverlay->setCrossCurveVisible(false);
    replotHint();
    CCustomPlot::leaveEvent(event);
}

void TickChartView::updateTitleText()
{
    // The three values are held apart from the translated sentence, so a language change can
    // rebuild the text for the same tick.
    m_title->setText(tr("Time=%1 Price=%2 Volume=%3").arg(m_titleTime, m_titlePrice, m_titleVolume));
}

void TickChartView::showTickInTitle(const Quotation::TradeTickerItem& row)
{
    m_titleTime = row.time;
    m_titlePrice = row.price;
    m_titleVolume = row.volume;
    updateTitleText();
}

void TickChartView::showCurrentTickInTitle(const ST_Tick_Info& store)
{
    if (store.seqMap.isEmpty())
        return;
    // New ticks can shift the range under a resting mouse, so the row at the mouse position is
    // looked up again. If there is none, the newest row of the store is shown.
    if (m_cursorInPlot) {
        Quotation::TradeTickerItem item;
        if (m_volumeBottom->getVItemAtPos(mapFromGlobal(QCursor::pos()), item)) {
            showTickInTitle(item);
            return;
        }
    }
    showTickInTitle(store.seqMap.last());
}

void TickChartView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        updateTitleText();
        replotHint();
        return;
    }
    CCustomPlot::changeEvent(event);
}

void TickChartView::replotHint()
{
    // Queued replots asked for in one pass of the event loop are merged into one. A hidden chart
    // asks for none; startQueries replots when it is shown.
    if (isVisible())
        replot(rpQueuedReplot);
}

// ------------------------------------------------------------ colours and mode

const Quotation::TradeTickerItem* TickChartView::newestRow() const
{
    // Real-time rows are newer than history, so they go first. The returned pointer leads into the
    // store's map and must not be kept across an update or a reset.
    if (!m_realTime.seqMap.isEmpty())
        return &m_realTime.seqMap.last();
    if (!m_history.seqMap.isEmpty())
        return &m_history.seqMap.last();
    return nullptr;
}

void TickChartView::applyRiseFallColors()
{
    m_downBars->setBrush(QBrush(UiData::instance()->getUpDownColor(1), Qt::SolidPattern));
    m_upBars->setBrush(QBrush(UiData::instance()->getUpDownColor(2), Qt::SolidPattern));
    // There is no last value to colour before the first row, which is the case when initPlot calls
    // this.
    if (const auto* row = newestRow(); row && !m_priceGraph->data()->isEmpty())
        setLastValueColors(UiData::instance()->getUpDownColor(row->upDown));
}

void TickChartView::onColorChangeSlot()
{
    applyRiseFallColors();
    replotHint();
}

void TickChartView::setLastValueColors(const QColor& color)
{
    m_priceOverlay->setLastValueColor(color);
    m_priceOverlay->setLastValueTextBgColor(color);
    // QColor gives its hex name in small letters, while the comparisons use capitals. The first
    // pair of backgrounds gets white text, the second black; with other colours the text colour
    // stays as it was.
    const QString name = color.name(QColor::HexRgb).toUpper();
    if (name == QLatin1String("#E24C65") || name == QLatin1String("#121C32"))
        m_priceOverlay->setLastValueTextColor(QColor(QStringLiteral("#FFFFFF")));
    else if (name == QLatin1String("#18B894") || name == QLatin1String("#FFFFFF"))
        m_priceOverlay->setLastValueTextColor(QColor(QStringLiteral("#000000")));
}

void TickChartView::onThemeChanged()
{
    const int theme = UiData::instance()->getThemesType();
    LOG_INFO("ui", QStringLiteral("%1 theme change, type(%2)").arg(logPrefix()).arg(theme));
    // Only the white theme (3) has its own colours; every other theme takes
    // the dark ones, so no theme leaves the chart with invalid colours.
    const bool light = theme == BaseConfig::ThemesType(3);
    m_priceGraph->setPen(QPen(QColor(QStringLiteral("#277bff"))));
    m_priceGraph->setMaxMinValueColor(themed(light, "#FFFFFF", "#000000"));
    const QColor axis = themed(light, "#4F516D", "#C8D3DA");
    const QColor label = themed(light, "#6D6F92", "#546484");
    const QColor grid = themed(light, "#303454", "#E0E9F8");
    for (CCPAxis* a : {m_bottom, m_top, m_left, m_right, m_volumeRight, m_volumeBottom})
        a->setBasePen(QPen(axis));
    for (CCPAxis* a : {m_left, m_right, m_volumeRight})
        a->setTickPen(QPen(axis));
    m_volumeBottom->setTickPen(Qt::NoPen);
    for (CCPAxis* a : {m_left, m_right, m_volumeRight, m_volumeBottom})
        a->setTickLabelColor(label);
    for (CCPAxis* a : {m_left, m_right})
        a->grid()->setPen(QPen(grid));
    m_title->setTextColor(label);
    m_backgroundColor = themed(light, "#23263E", "#FFFFFF");
    setBackground(QBrush(m_backgroundColor));
    QMap<int, QPixmap> pixmaps;
    pixmaps.insert(0, QPixmap(light ? QStringLiteral(":/Resources/Client_icons/icon_refresh_white.svg")
                                    : QStringLiteral(":/Resources/Client_icons/icon_refresh.svg")));
    pixmaps.insert(2, QPixmap(QStringLiteral(":/Resources/Client_icons/icon_refresh_hover.svg")));
    m_backButton->setStatusPixmaps(pixmaps);
    // Status 2 carries the hover picture, so the new theme's normal picture is put on at once only
    // in status 0.
    if (m_backButton->status() == 0)
        m_backButton->setPixmap(pixmaps.value(0));
    replotHint();
}

// Values other than 1 and 2 become 2. The rows are dropped and asked for again even when the mode
// is the one already set.
void TickChartView::setViewMod(int mode)
{
    m_viewMod = (mode == 1 || mode == 2) ? mode : 2;
    m_volumeBottom->setTickStepType(m_viewMod == 1 ? CCPAxis::tstTimeMinute : CCPAxis::tstTimeSecond);
    resetChart();
    loadSymbol();
}

void TickChartView::toggleViewMod() { setViewMod(m_viewMod == 1 ? 2 : 1); }
