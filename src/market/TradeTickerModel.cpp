/*
 * Keeps the trades of one symbol in two maps by sequence, live and history, and serves them as
 * display rows by position, newest first. Kind 0 takes live ticks through updateTicker, whose
 * numbers differ from the history service's, so joinLiveToHistory matches the two by trade. Kind 1
 * subscribes to a feed whose numbers are compared directly with the history's. changeSymbol has to
 * come first, since data and reads for another symbol are turned away. queryTradeTickerData
 * returns what is held and asks for missing history without waiting; updateHistoryTradeTicker
 * stores the answer for a later read.
 */
#include "TradeTickerModel.h"

#include <chrono>
#include <climits>

#include "BaseConfig.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PriceColors.h"
#include "QuotePriceText.h"
#include "RightsHelpers.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace Quotation {

namespace {

const QString kSeqError = QStringLiteral("[TradeTickerModel] get zmq ticker seq error.");

// Sides other than 1 and 2 get theme colour 0, the plain row background, so such a trade does not
// stand out.
QColor sideHighlight(int tradeSide)
{
    return UiData::instance()->getThemeColor(tradeSide == 1 ? 2 : (tradeSide == 2 ? 1 : 0));
}

int clampSeq(qint64 v)
{
    // The request carries int sequences: 3000000000 is sent as 2147483647 instead of wrapping to a
    // negative number.
    return int(qBound<qint64>(qint64(INT_MIN), v, qint64(INT_MAX)));
}

// The same trade told by the feed and by the history service.
bool sameTrade(const market_quote::TradeTickerItem& a, const market_quote::TradeTickerItem& b)
{
    // Sequences are left out because the two sources number their trades separately.
    return a.timeText == b.timeText && qAbs(a.price - b.price) < 1e-9 && qAbs(a.volume - b.volume) < 1e-9;
}

// -1, 0 or 1 as the trade time a is before, at or after b; 0 also when the
// texts are not of one form ("hh:mm:ss" both), which tells nothing.
int timeOrder(const QString& a, const QString& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 0;
    // Texts of equal width sort as times do: "09:30:05" is before "10:00:00".
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

qint64 TickServices::now() const
{
    if (clock)
        return clock();
    // A steady clock, since the result is only used for elapsed time and must not jump when the
    // system time is set.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TickerRowContext::TickerRowContext(const QString& symbol, market_quote::MarketDataCenterProvider* provider)
{
    // Neither lookup's result is checked: an unknown symbol leaves the record or the table as
    // default constructed.
    SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
    CSpreadTableManage::instance()->getSpreadTable(symbol, table);
    snapshot = provider ? provider->getBaseQuotData(symbol) : nullptr;
    upDownSetting = BaseConfig::instance()->getViewParam(11);
}

TradeTickerItem makeTickerRow(const TickerRowContext& context, const market_quote::TradeTickerItem& tick,
                              int previousUpDown)
{
    TradeTickerItem row;
    row.seq = tick.sequence;
    row.symbol = tick.symbol;
    row.time = tick.timeText;
    // A line that stands for several trades of the feed (merged when they
    // came faster than the terminal took them in) is marked where the type
    // letter goes, which the column is wide for; its tool tip says how many.
    if (tick.merged > 0) {
        row.merged = tick.merged;
        row.time += QStringLiteral(" *");
    } else if (tick.tickType != 0) {
        row.time += QLatin1Char(' ');
        row.time += QLatin1Char(tick.tickType);
    }
    row.tradeSide = tick.tradeSide;
    row.volume = formatDoubleKM(tick.volume, 2);
    row.price = quotePriceText(context.security, context.table, tick.price);
    // Without a snapshot there is no previous close to compare with, so the trade's side picks the
    // colour.
    row.priceColor = context.snapshot ? getUpDownColor(tick.price, context.snapshot->previousClose)
                                      : UiData::instance()->getUpDownColor(tick.tradeSide);
    static const QColor red(QStringLiteral("#E24C65"));
    static const QColor green(QStringLiteral("#18B894"));
    // The direction is read back from the colour chosen above, so these two literals must equal
    // the up and down colours in use. A colour that matches neither, as for an unchanged price,
    // takes the direction of the row before.
    const QColor& upColour = context.upDownSetting == 0 ? red : green;
    const QColor& downColour = context.upDownSetting == 0 ? green : red;
    if (row.priceColor == upColour)
        row.upDown = 2;
    else if (row.priceColor == downColour)
        row.upDown = 1;
    else
        row.upDown = previousUpDown;
    row.sideColor = UiData::instance()->getUpDownColor(tick.tradeSide);
    const QColor plain = UiData::instance()->getThemeColor(0);
    row.background1 = row.background2 = row.background3 = row.background4 = plain;
    return row;
}

void highlightRows(QMap<int, TradeTickerItem>& rows, int firstKey, TradeTickerItem& topRow)
{
    auto first = rows.find(firstKey);
    if (first == rows.end())
        return;
    // The highlight lasts for one build: a new sequence in the first row is coloured, and the next
    // build with the same trade there paints it plain again.
    const QColor c = first->seq != topRow.seq ? sideHighlight(first->tradeSide) : UiData::instance()->getThemeColor(0);
    first->background1 = first->background2 = first->background3 = first->background4 = c;
    topRow = *first;
}

TradeTickerModel::TradeTickerModel(const QString& viewId, market_quote::MarketDataCenterProvider* provider, int kind,
                                   const TickServices* services)
    : m_kind(kind), m_provider(provider), m_viewId(viewId), m_services(services)
{
}

// The services object has to outlive the model, because the subscription is given back through it.
TradeTickerModel::~TradeTickerModel()
{
    if (!m_symbol.isEmpty() && m_services && m_services->unsubRealTicker)
        m_services->unsubRealTicker(m_symbol);
}

// Forgets the trades and the query state; -1 means no sequence known. The symbol and the stop
// state stay. Clearing m_querying lets changeSymbol ask at once, even while an answer for the old
// symbol is outstanding.
void TradeTickerModel::reset()
{
    m_firstLiveSeq = -1;
    m_lastLiveSeq = -1;
    m_liveTicks.clear();
    m_historyMinSeq = -1;
    m_historyMaxSeq = -1;
    m_historyTicks.clear();
    m_joinPending = false;
    m_refreshPending = false;
    m_querying = false;
    m_topRow = TradeTickerItem();
}

void TradeTickerModel::refreshLive()
{
    if (m_kind != 0 || m_symbol.isEmpty())
        return;
    // Set before the test so that a refresh asked for during a running query is remembered; the
    // next history answer or row read calls here again.
    m_refreshPending = true;
    if (canQuery()) {
        m_refreshPending = false;
        sendQuery(0, 0, 500);
    }
}

// Drops the live ticks that the history already covers. With the newest history trade at 10:00:05
// and live ticks 1 at 10:00:04, 2 being that same trade and 3 at 10:00:06, cut ends at 2 and only
// tick 3 stays.
void TradeTickerModel::joinLiveToHistory()
{
    if (m_kind != 0 || !m_joinPending || m_historyTicks.isEmpty() || m_liveTicks.isEmpty())
        return;
    const market_quote::TradeTickerItem& newest = m_historyTicks.last();
    qint64 cut = -1;
    bool met = false;
    for (auto it = m_liveTicks.cbegin(); it != m_liveTicks.cend(); ++it) {
        const int order = timeOrder(it->timeText, newest.timeText);
        if (sameTrade(*it, newest)) {
            cut = it.key();
            met = true;
        } else if (order < 0) {
            cut = it.key();
        } else if (order > 0) {
            met = true;
        }
    }
    // Everything up to the cut goes, including ticks of the same second that matched nothing
    // themselves.
    while (!m_liveTicks.isEmpty() && m_liveTicks.firstKey() <= cut)
        m_liveTicks.erase(m_liveTicks.begin());
    m_firstLiveSeq = m_liveTicks.isEmpty() ? -1 : m_liveTicks.firstKey();
    if (m_liveTicks.isEmpty())
        m_lastLiveSeq = -1;
    // If all live ticks were older than the history, the join stays open and updateTicker tries it
    // again with each new tick.
    m_joinPending = !met;
}

bool TradeTickerModel::canQuery() const
{
    // A query left unanswered for longer than kQueryStaleMs no longer blocks the next one.
    return !m_querying || (m_services && m_services->now() - m_queryingSince > kQueryStaleMs);
}

void TradeTickerModel::sendQuery(qint64 begin, qint64 end, int size)
{
    // A view without a symbol yet (a column before its first symbol) has
    // nothing to ask for: the service answers an empty name with no ticks.
    if (m_symbol.isEmpty())
        return;
    // Marked before the service is checked, so a model without services does not try again on
    // every read.
    m_querying = true;
    m_queryingSince = m_services ? m_services->now() : 0;
    if (!m_services || !m_services->queryHisTick)
        return;
    queryHisTickRequest request;
    request.symbol = m_symbol;
    request.beginSeq = clampSeq(begin);
    request.endSeq = clampSeq(end);
    request.dataSize = size;
    m_services->queryHisTick(m_viewId, request);
}

bool TradeTickerModel::changeSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return true;
    reset();
    if (m_kind == 0) {
        m_symbol = symbol;
    } else if (m_kind == 1) {
        if (m_services && m_services->unsubRealTicker)
            m_services->unsubRealTicker(m_symbol);
        m_symbol = symbol;
        if (m_services && m_services->subRealTicker)
            m_services->subRealTicker(m_symbol);
    } else {
        return true;
    }
    // The reset above cleared both bounds, so a new symbol asks for its first page here.
    if ((m_historyMinSeq == -1 || m_historyMaxSeq == -1) && canQuery())
        sendQuery(0, 0, 500);
    return true;
}

bool TradeTickerModel::setStopUpdate(bool flag)
{
    if (!flag) {
        m_stopUpdate = false;
        m_frozenTopSeq = -1;
    } else {
        m_stopUpdate = true;
        // Rows are counted down from this sequence while stopped, so new ticks do not move them.
        // With no trades held it is -1, and the first data to arrive sets it.
        m_frozenTopSeq = !m_liveTicks.isEmpty() ? m_lastLiveSeq : m_historyMaxSeq;
    }
    return true;
}

void TradeTickerModel::updateTicker(const QString& symbol, const market_quote::TradeTickerItem& tick)
{
    if (symbol != m_symbol || m_kind != 0)
        return;
    if (m_liveTicks.contains(tick.sequence))
        return;
    m_liveTicks.insert(tick.sequence, tick);
    if (m_lastLiveSeq == -1 || tick.sequence > m_lastLiveSeq)
        m_lastLiveSeq = tick.sequence;
    // Ticks may come out of order, so both bounds are checked for each one.
    if (m_firstLiveSeq == -1 || tick.sequence < m_firstLiveSeq)
        m_firstLiveSeq = tick.sequence;
    joinLiveToHistory();
}

void TradeTickerModel::updateZmqTradeTickerData(const QString& symbol, const market_quote::TradeTickerItem& tick)
{
    if (symbol != m_symbol || m_kind != 1)
        return;
    if (m_liveTicks.isEmpty() && m_stopUpdate && m_frozenTopSeq == -1)
        m_frozenTopSeq = tick.sequence;
    // Sequence 1 means the numbering has started over; the trades held under the old numbers would
    // collide with the new ones.
    if (tick.sequence == 1)
        reset();
    if (m_liveTicks.contains(tick.sequence) || tick.sequence <= m_historyMaxSeq)
        return;
    m_liveTicks.insert(tick.sequence, tick);
    // A late tick is still stored, but it moves neither bound and is logged.
    if (m_lastLiveSeq == -1 || m_lastLiveSeq < tick.sequence)
        m_lastLiveSeq = tick.sequence;
    else if (m_lastLiveSeq > tick.sequence)
        LOG_ERROR(LogModule::SESSION, kSeqError);
    if (m_firstLiveSeq == -1)
        m_firstLiveSeq = tick.sequence;
    else if (tick.sequence < m_firstLiveSeq)
        LOG_ERROR(LogModule::SESSION, kSeqError);
}

void TradeTickerModel::updateHistoryTradeTicker(const QString& symbol, const QList<market_quote::TradeTickerItem>& ticks)
{
    m_querying = false;
    if (symbol != m_symbol)
        return;
    if (m_kind == 0 && !ticks.isEmpty()) {
        qint64 oldest = ticks.first().sequence;
        for (const market_quote::TradeTickerItem& tick : ticks)
            oldest = qMin(oldest, tick.sequence);
        // Newer trades that do not reach the ones held (an outage between):
        // the held ones go, the older pages are asked again as the rows
        // reach them.
        if (m_historyMaxSeq != -1 && oldest > m_historyMaxSeq + 1) {
            // With history held up to 1000, a page starting at 1001 continues it and is added; one
            // starting at 1002 leaves a gap and replaces it.
            m_historyTicks.clear();
            m_historyMinSeq = m_historyMaxSeq = -1;
        }
    }
    const qint64 newestBefore = m_historyMaxSeq;
    for (const market_quote::TradeTickerItem& tick : ticks) {
        // The feed's live ticks carry the program's numbers, not the
        // service's: they meet the history by their trades.
        if (m_kind == 0 || m_lastLiveSeq == -1 || tick.sequence <= m_lastLiveSeq) {
            if (m_historyMinSeq == -1 || tick.sequence < m_historyMinSeq)
                m_historyMinSeq = tick.sequence;
            if (m_historyMaxSeq == -1 || tick.sequence > m_historyMaxSeq)
                m_historyMaxSeq = tick.sequence;
            m_historyTicks.insert(tick.sequence, tick);
        } else {
            LOG_INFO(LogModule::SESSION, kSeqError);
        }
    }
    if (m_liveTicks.isEmpty() && !ticks.isEmpty() && m_stopUpdate && m_frozenTopSeq == -1)
        m_frozenTopSeq = ticks.first().sequence;
    // Only newer history can overlap the live ticks. A page of older trades leaves the maximum as
    // it was and needs no join.
    if (m_kind == 0 && m_historyMaxSeq != newestBefore) {
        m_joinPending = true;
        joinLiveToHistory();
    }
    if (m_refreshPending)
        refreshLive();
}

// Positions are turned into sequences: with 50 as the newest, position 2 and count 3 read 48, 47
// and 46. A sequence not held is skipped, so the list may be shorter than count.
void TradeTickerModel::collectLiveRows(int position, int count, QList<market_quote::TradeTickerItem>& list) const
{
    if (m_liveTicks.isEmpty())
        return;
    qint64 top;
    if (!m_stopUpdate) {
        if (position >= m_liveTicks.size())
            return;
        top = m_lastLiveSeq - position;
    } else {
        top = m_frozenTopSeq - position;
        if (top < m_firstLiveSeq)
            return;
    }
    for (qint64 n = top; n > top - count; --n) {
        auto it = m_liveTicks.constFind(n);
        if (it != m_liveTicks.constEnd())
            list.append(it.value());
    }
}

bool TradeTickerModel::queryTradeTickerData(const QString& symbol, int position, int count, int& firstOut,
                                            int& lastOut, QMap<int, TradeTickerItem>& rows)
{
    if (symbol != m_symbol)
        return false;
    // The newest trades first: the ones an outage missed.
    if (m_refreshPending && canQuery())
        refreshLive();
    QList<market_quote::TradeTickerItem> live;
    collectLiveRows(position, count, live);
    const qint64 missing = qint64(count) - live.size();
    QList<market_quote::TradeTickerItem> history;
    const bool rangeKnown = m_historyMinSeq != -1 && m_historyMaxSeq != -1;
    if (missing > 0 && rangeKnown) {
        // The history sequence of the first row still needed. With 10 live ticks, position 12 and
        // history up to 100 it is 98. Stopped at 55 with the first live tick at 51, five rows are
        // live, so position 7 gives 98 as well.
        qint64 c;
        if (!live.isEmpty())
            c = m_historyMaxSeq;
        else if (!m_stopUpdate)
            c = m_liveTicks.size() - position + m_historyMaxSeq;
        else if (m_firstLiveSeq == -1)
            c = m_historyMaxSeq - position;
        else
            c = m_historyMaxSeq + (m_frozenTopSeq - m_firstLiveSeq - position) + 1;
        for (qint64 n = c; n > c - missing; --n) {
            auto it = m_historyTicks.constFind(n);
            if (it != m_historyTicks.constEnd())
                history.append(it.value());
        }
        // Asks for older trades as soon as the range touches the oldest one held: a minimum of
        // 1200 requests 700 to 1200, and 300 requests 1 to 300. At 1 there is nothing older.
        if (c - missing < m_historyMinSeq && canQuery() && m_historyMinSeq > 1)
            sendQuery(qMax<qint64>(m_historyMinSeq - 500, 1), m_historyMinSeq, 0);
    } else if (!rangeKnown && canQuery()) {
        sendQuery(0, 0, 500);
    }
    buildTradeTickerItems(position, live + history, firstOut, lastOut, rows);
    return true;
}

void TradeTickerModel::buildTradeTickerItems(int position, const QList<market_quote::TradeTickerItem>& ticks,
                                             int& firstOut, int& lastOut, QMap<int, TradeTickerItem>& rows)
{
    const TickerRowContext context(m_symbol, m_provider);
    // Without the display right no row is added and firstOut and lastOut keep the caller's values,
    // though the query still returns true.
    if (!hasQuoteDisplayRight(context.security))
        return;
    firstOut = position;
    int index = position;
    int upDown = 0;
    for (const market_quote::TradeTickerItem& tick : ticks) {
        const TradeTickerItem row = makeTickerRow(context, tick, upDown);
        // Rows run from newest to oldest, so a trade without a direction of its own takes that of
        // the newer row above it.
        upDown = row.upDown;
        // Keys follow the position without gaps, even where sequences were skipped.
        rows.insert(index, row);
        lastOut = index;
        ++index;
    }
    if (!ticks.isEmpty())
        highlightRows(rows, position, m_topRow);
}

} // namespace Quotation
