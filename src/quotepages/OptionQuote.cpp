/*
 * Polls the market bridge for option data and passes the answers on to an option table made by a
 * registered creator. The table reports the chosen series and underlying symbol; the page answers
 * with queries carrying m_dataKey and gets results through the updateOption... callbacks. One
 * timer asks for the series or months until months arrive, two faster ones refresh the quotes. The
 * timers and the callback registration live only while the page is visible.
 */
#include "OptionQuote.h"

#include <QEvent>
#include <QVBoxLayout>

#include "LogThread.h"
#include "QuotOptionViewHook.h"
#include "QuotePagesCommon.h"
#include "SymbolMsg.h"
#include "UiMarketDataManage.h"

COptionQuote::COptionQuote(QWidget* parent, UiMarketDataManage* manager)
    : QWidget(parent)
    , m_manager(quotepages::marketBridge(manager))
{
    setObjectName(QStringLiteral("COptionQuote"));
    resize(638, 300);
    auto* page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout_2"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout = new QVBoxLayout;
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(5);
    page->addLayout(m_verticalLayout);
    setWindowTitle(tr("Form"));
    setAttribute(Qt::WA_StyledBackground);

    // With no creator registered m_optionView stays null, which is why the methods below test it
    // before use.
    if (const QuotOptionViewCreator create = quotOptionViewCreator())
        m_optionView = create(this);
    if (m_optionView) {
        m_verticalLayout->addWidget(m_optionView);
        m_optionView->hideRefreshButton();
        connect(m_optionView, &QuotOptionViewBase::optionDefaultSymbolSignal, this,
                &COptionQuote::optionDefaultSymbolSignal);
        connect(m_optionView, &QuotOptionViewBase::optionSeriesChangeSignal, this,
                &COptionQuote::onOptionSeriesChange);
        connect(m_optionView, &QuotOptionViewBase::optionDataChangeSignal, this, &COptionQuote::onOptionDataChange);
        connect(m_optionView, &QuotOptionViewBase::optionSelectSymbolSignal, this,
                &COptionQuote::onOptionSelectSymbol);
        connect(m_optionView, &QuotOptionViewBase::quoteSelectSymbolSignal, this,
                &COptionQuote::onQuoteSelectSymbol);
        // The table was built before the connects, so a series it already holds is read here
        // instead of being awaited as a signal.
        m_series = m_optionView->currentSeries();
    } else {
        LOG_WARN("ui", QStringLiteral("[COptionQuote] no option table registered"));
    }

    // Intervals in milliseconds: months once a second, both quote queries four times a second. No
    // timer runs until the page is shown or a slot starts it.
    m_monthTimer.setInterval(1000);
    m_baseQuoteTimer.setInterval(250);
    m_optionQuoteTimer.setInterval(250);
    connect(&m_monthTimer, &QTimer::timeout, this, &COptionQuote::OnUpdateOptionMonth);
    connect(&m_baseQuoteTimer, &QTimer::timeout, this, &COptionQuote::OnUpdateOptionBaseQuot);
    connect(&m_optionQuoteTimer, &QTimer::timeout, this, &COptionQuote::OnUpdateFuturesOptionQuot);
}

COptionQuote::~COptionQuote()
{
    // The bridge was given this page as a callback target, so the entry must go before the page
    // does.
    m_manager->removeOptionQuotCallback(m_dataKey);
}

void COptionQuote::setDataKey(const QString& key)
{
    if (key == m_dataKey)
        return;
    // Uses the old key, so it has to come before the assignment. A hidden page is not registered
    // here; showEvent does it with the new key.
    m_manager->removeOptionQuotCallback(m_dataKey);
    m_dataKey = key;
    if (isVisible())
        m_manager->addOptionQuotCallback(m_dataKey, this);
}

void COptionQuote::getViewParam(QJsonObject& json) const
{
    if (m_optionView)
        m_optionView->getViewParam(json);
}

void COptionQuote::setViewParam(const QJsonObject& json)
{
    if (json.isEmpty() || !m_optionView)
        return;
    m_optionView->setViewParam(json);
}

void COptionQuote::updateOptionSeries(const QStringList& series)
{
    if (!series.isEmpty() && m_optionView)
        m_optionView->setSeriesList(series);
}

void COptionQuote::updateOptionMonth(const QString& series, const QStringList& months)
{
    // An answer to a series left since is late, not ours any more.
    if (series != m_series)
        return;
    // An empty answer leaves the month timer running, so the question is repeated a second later.
    // After the first filled list, later ones are dropped until the series changes.
    if (months.isEmpty() || m_monthsReceived)
        return;
    // Set before the table gets the list, so whatever the table triggers in turn already sees the
    // months as received.
    m_monthsReceived = true;
    if (m_optionView)
        m_optionView->setMonthList(months);
    m_monthTimer.stop();
    if (isVisible())
        startQuoteTimers(false);
}

void COptionQuote::updateOptionBaseQuote(const OptionBaseQuotItem& quote)
{
    // Drops a quote for a symbol left since, which may still arrive after a switch.
    if (quote.symbol == m_symbol && m_optionView)
        m_optionView->updateUnderlyingQuote(quote);
}

void COptionQuote::updateOptionQuote(const QMap<int, OptionQuotRow>& rows)
{
    if (!rows.isEmpty() && m_optionView)
        m_optionView->updateOptionRows(rows);
}

void COptionQuote::onOptionSeriesChange(const QString& series)
{
    if (series == m_series)
        return;
    m_series = series;
    m_monthsReceived = false;
    // The quote timers may go on running: their slots do nothing while the symbol is empty.
    m_symbol.clear();
    if (series.isEmpty()) {
        m_monthTimer.stop();
        m_baseQuoteTimer.stop();
        m_optionQuoteTimer.stop();
        return;
    }
    // A hidden page just keeps the new series; m_monthsReceived is false now, so showEvent starts
    // the month timer.
    if (!isVisible())
        return;
    // Asks at once instead of waiting a second for the first tick. If the answer comes within this
    // call, the flag is already set and the timer is not started.
    queryMonths();
    if (!m_monthTimer.isActive() && !m_monthsReceived)
        m_monthTimer.start();
}

void COptionQuote::onOptionDataChange(const QString& symbol, int strikes)
{
    m_symbol = symbol;
    m_strikes = strikes;
    if (symbol.isEmpty()) {
        m_baseQuoteTimer.stop();
        m_optionQuoteTimer.stop();
        return;
    }
    // Both queries go out at once, even when hidden, so new data need not wait for a tick.
    m_manager->queryOptionBaseQuoteMonth(m_dataKey, m_symbol);
    queryQuotes();
    // A month chosen after an empty one must not leave the quotes frozen.
    if (isVisible())
        startQuoteTimers(true);
}

void COptionQuote::onOptionSelectSymbol(const QString& symbol)
{
    emit displayTradeLaoutSignal(QVariant::fromValue(SymbolMsg{symbol, 0}));
}

void COptionQuote::onQuoteSelectSymbol(const QString& symbol)
{
    emit displayQuoteSelectSignal(QVariant::fromValue(SymbolMsg{symbol, 0}), ky_quote::OptionView);
}

// One timer serves two stages: without a series it asks for the series list, with one for its
// months.
void COptionQuote::OnUpdateOptionMonth()
{
    if (m_series.isEmpty())
        m_manager->queryOptionSeries(m_dataKey);
    else
        queryMonths();
}

void COptionQuote::OnUpdateOptionBaseQuot()
{
    if (!m_symbol.isEmpty())
        m_manager->queryOptionBaseQuoteMonth(m_dataKey, m_symbol);
}

void COptionQuote::OnUpdateFuturesOptionQuot()
{
    if (!m_symbol.isEmpty())
        queryQuotes();
}

void COptionQuote::queryMonths()
{
    m_manager->queryOptionMonth(m_dataKey, m_series);
}

// Asks for just the rows in view. First 5 and count 10 give rows 5 to 14; a count of 0 is raised
// to 1, so the last row never falls below the first. Without a table it asks for row 0 alone.
void COptionQuote::queryQuotes()
{
    int first = 0;
    int count = 0;
    if (m_optionView)
        m_optionView->getVisibleRowRange(first, count);
    // The chain model reads its last argument as the last row in view
    // (inclusive), not as a count.
    m_manager->queryOptionQuote(m_dataKey, m_symbol, m_strikes, first, first + qMax(count, 1) - 1);
}

// Without restart a running timer keeps its rhythm; start() on an active QTimer would begin its
// interval again.
void COptionQuote::startQuoteTimers(bool restart)
{
    for (QTimer* timer : {&m_baseQuoteTimer, &m_optionQuoteTimer})
        if (restart || !timer->isActive())
            timer->start();
}

void COptionQuote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Registered before the timers start, so the answers to their queries have a receiver.
    m_manager->addOptionQuotCallback(m_dataKey, this);
    if (!m_monthTimer.isActive() && !m_monthsReceived)
        m_monthTimer.start();
    startQuoteTimers(false);
    emit displayQuoteSelectSignal(QVariant::fromValue(SymbolMsg{m_symbol, 0}), ky_quote::OptionView);
}

// Undoes showEvent. Series, symbol and m_monthsReceived are kept, so a page shown again goes on
// with its quotes without asking for the months anew.
void COptionQuote::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_monthTimer.stop();
    m_baseQuoteTimer.stop();
    m_optionQuoteTimer.stop();
    m_manager->removeOptionQuotCallback(m_dataKey);
}

void COptionQuote::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        if (m_optionView)
            m_optionView->retranslate();
    }
    QWidget::changeEvent(event);
}
