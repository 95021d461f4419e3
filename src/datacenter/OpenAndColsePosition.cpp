/*
 * Rebuilds one account's closed positions by replaying the day's trades over its start-of-day
 * holdings. computePositionInfo seeds positionMap from the position table, then sorts and matches
 * the trades, and each trade that reduces a holding yields a record with open price, close price
 * and profit. Later trades come in one at a time through updateTranOrder, which changes the same
 * positionMap and closePositionList or falls back to a full rebuild. transNoSet outlives rebuilds
 * and keeps a trade from being matched twice. closePositionList must stay sorted newest first,
 * because insertion and paging rely on it.
 */
#include "OpenAndColsePosition.h"

#include <algorithm>
#include <cmath>

#include "DataCenterManage.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MarketDataCenter.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

namespace {

// Quantities are doubles, so a position within this distance of zero counts as flat; sums such as
// 0.3 - 0.1 - 0.2 do not come out at exactly 0.
constexpr double kEps = 1e-9;

bool nearZero(double v)
{
    return v > -kEps && v < kEps;
}

void subscribeSymbol(const QString& symbol)
{
    CDataCenterManage* manage = CDataCenterManage::instance();
    if (MarketDataCenter* market = manage ? manage->getMarketDataCenter() : nullptr)
        emit market->subMarketDataSignal(symbol);
}

} // namespace

// The bodVersion source is optional, and without it the version stays 0. The language signal is
// connected because the records store their direction as translated text.
OpenAndColsePosition::OpenAndColsePosition(const PositionFilter& filter, Sources sources, QObject* parent)
    : QObject(parent), positionFilter(filter), m_sources(std::move(sources))
{
    m_seenBodVersion = m_sources.bodVersion ? m_sources.bodVersion() : 0;
    connect(CLoginDataManager::instance(), &CLoginDataManager::updateLanguageSignal, this,
            &OpenAndColsePosition::updateLanguageSlot);
}

// A strict order by time, then by trade number compared as text. Both the replay sort and the
// record list use it, so trades with equal times keep one fixed order in both.
bool OpenAndColsePosition::tradedBefore(const QDateTime& timeA, const QString& tradeA, const QDateTime& timeB,
                                        const QString& tradeB)
{
    if (timeA != timeB)
        return timeA < timeB;
    return tradeA < tradeB;
}

// The arguments are swapped to turn the order round: a comes first when b was traded before it.
bool OpenAndColsePosition::newerFirst(const ClosePositionInfo& a, const ClosePositionInfo& b)
{
    return tradedBefore(b.closeTime, b.tradeNo, a.closeTime, a.tradeNo);
}

// Reports the position as last computed and does not trigger a rebuild. On false, out is left
// untouched.
bool OpenAndColsePosition::position(const QString& account, const QString& symbol, SymbolPosition& out) const
{
    auto acc = positionMap.constFind(account);
    if (acc == positionMap.cend() || !acc->contains(symbol))
        return false;
    out = acc->value(symbol);
    return true;
}

// Leaves transNoSet alone, so trade numbers already seen stay known across a rebuild. The replay
// does not consult that set and can therefore match those trades again from the start.
void OpenAndColsePosition::clear()
{
    closePositionList.clear();
    positionMap.clear();
    // No real count is -1, so the next computePositionInfo cannot return early.
    m_seededCount = -1;
}

// Cheap to call often: it rebuilds only when the number of positions or the start-of-day version
// has changed. A changed quantity alone does not trigger it, because trades reach positionMap
// through updateTranOrder.
void OpenAndColsePosition::computePositionInfo()
{
    const PositionTable& table = m_sources.positions();
    int count = 0;
    for (const auto& symbols : table)
        count += int(symbols.size());
    const int bodVersion = m_sources.bodVersion ? m_sources.bodVersion() : 0;
    // Compared with what the last rebuild seeded, not with positionMap,
    // which also gains entries from trades.
    if (count == m_seededCount && bodVersion == m_seenBodVersion)
        return;
    clear();
    m_seededCount = count;
    m_seenBodVersion = bodVersion;
    for (auto acc = table.cbegin(); acc != table.cend(); ++acc) {
        QMap<QString, SymbolPosition>& symbols = positionMap[acc.key()];
        // Example: with 500 long, none short, 300 bought and 100 sold today, the start-of-day
        // quantity is 500 - (300 - 100) = 300. The replay then applies today's trades to that 300.
        for (auto it = acc->cbegin(); it != acc->cend(); ++it) {
            const STPushAccountPosition& p = it.value();
            // The net start-of-day quantity: long minus short, less today's
            // net buying.
            const double q = (p.dQuantity - p.dShortQuantity) - (p.dTodayBuyQty - p.dTodaySellQty);
            const STPositionItem* bod = m_sources.bod(acc.key(), it.key());
            double price = 0;
            if (bod)
                price = bod->dAvgPrice;
            else if (q > kEps)
                continue;
            symbols.insert(it.key(), SymbolPosition{q, price});
        }
    }
    // Must come after the seeding, since the matching reads and changes the quantities and average
    // prices just stored.
    calculateClosePosition();
}

// Fills order and returns true when the trade's order is found. Otherwise it logs whether the
// account or only the order is unknown.
bool OpenAndColsePosition::getOmsOrder(const UIShowStruct::STOrderData& trade, UIShowStruct::STOrderData& order)
{
    bool accountKnown = false;
    if (m_sources.order(trade.account, trade.orderNo, order, accountKnown))
        return true;
    if (!accountKnown)
        LOG_ERROR("center",
                  QStringLiteral("[OpenAndColsePosition] User's order data not found account(%1)").arg(trade.account));
    else
        LOG_ERROR("center",
                  QStringLiteral("[OpenAndColsePosition] No order data found for order orderNo(%1)").arg(trade.orderNo));
    return false;
}

// Not a pure test: it also records the trade number when the order carries the 0x4000000 bit. A
// trade whose order cannot be found is excluded.
bool OpenAndColsePosition::isTransExcluded(const UIShowStruct::STOrderData& trade)
{
    UIShowStruct::STOrderData order;
    if (!getOmsOrder(trade, order))
        return true;
    if (order.instruction & 0x4000000)
        transNoSet.insert(trade.tradeNo);
    // An order with the bit drops out only when its status is 5 as well. The account test limits
    // both the replay and the pushed trades to the filter's account.
    const bool takesPart = order.instruction2 != 1 && order.instruction2 != 5
                           && !(order.status == 5 && (order.instruction & 0x4000000))
                           && trade.account == positionFilter.account;
    return !takesPart;
}

void OpenAndColsePosition::calculateClosePosition()
{
    using Trades = QVector<UIShowStruct::STOrderData>;
    // Grouped by account and symbol because each pair has its own running position. The order
    // between pairs does not affect the result, the order within one does.
    QMap<QString, QMap<QString, Trades>> index;
    const ThatDayTable& trades = m_sources.trades();
    for (auto acc = trades.cbegin(); acc != trades.cend(); ++acc)
        for (const UIShowStruct::STOrderData& t : acc.value())
            if (!isTransExcluded(t))
                index[t.account][t.symbol].append(t);
    closePositionList.reserve(qMax<qsizetype>(200, closePositionList.size()));
    for (auto acc = index.begin(); acc != index.end(); ++acc)
        for (auto sym = acc->begin(); sym != acc->end(); ++sym) {
            // In trade order, by the same rule as the record list.
            Trades& list = sym.value();
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                return tradedBefore(a.createdTime, a.tradeNo, b.createdTime, b.tradeNo);
            });
            // Local to each pair, so a trade listed twice in the source counts once. transNoSet
            // cannot serve here, as it still holds numbers from earlier rebuilds.
            QSet<QString> replayed;
            for (const UIShowStruct::STOrderData& t : list) {
                if (replayed.contains(t.tradeNo))
                    continue;
                replayed.insert(t.tradeNo);
                // A trade matched here and pushed again later (a reply after
                // a re-query, then the late push) must not be matched twice.
                transNoSet.insert(t.tradeNo);
                ClosePositionInfo record;
                if (calculateClosePosition(acc.key(), sym.key(), t, record))
                    closePositionList.append(record);
            }
        }
    // The records were appended pair by pair, so the whole list has to be put in order once more.
    std::sort(closePositionList.begin(), closePositionList.end(), &OpenAndColsePosition::newerFirst);
}

// Applies one trade to the running position and returns true if it closed anything. netQuantity is
// negative for a short position, and avgPrice is the average price of what is open. On false, out
// is untouched, but the position may still have changed.
bool OpenAndColsePosition::calculateClosePosition(const QString& account, const QString& symbol,
                                                  const UIShowStruct::STOrderData& trade, ClosePositionInfo& out)
{
    auto acc = positionMap.find(account);
    if (acc == positionMap.end()) {
        LOG_INFO("center", QStringLiteral("[OpenAndColsePosition] Can't find position information: account(%1) symbol(%2)")
                               .arg(account, symbol));
        acc = positionMap.insert(account, {});
    }
    SymbolPosition& pos = (*acc)[symbol];
    const double q = trade.filledQty;
    const double p = trade.avgPrice;
    // References into positionMap: each branch must read the old average and quantity before they
    // are overwritten, and n moves only after the branches.
    double& n = pos.netQuantity;
    double& a = pos.avgPrice;
    double openPrice = 0;
    double closed = 0;
    bool closes = false;
    // A buy against a short closes all of it, part of it, or turns it long. Short 100 at 10, then
    // buying 150 at 9, closes 100 with open price 10 and leaves 50 long at 9. A partial close
    // keeps the average price of the rest.
    if (trade.direction == 0) {
        const double d = n + q;
        if (n < -kEps && nearZero(d)) {
            openPrice = a, a = 0, closed = q, closes = true;
        } else if (n < -kEps && d < -kEps) {
            openPrice = a, closed = q, closes = true;
        } else if (n < -kEps && d > kEps) {
            openPrice = a, closed = std::fabs(n), a = p, closes = true;
        } else if (n > -kEps) {
            // Adding to a long position: 100 at 10 plus 50 at 13 gives (1000 + 650) / 150 = 11.
            // From a flat position the result is the trade's own price.
            a = (n * a + q * p) / (n + q);
        }
        n += q;
    } else if (trade.direction == 1) {
        const double d = n - q;
        if (n > kEps && nearZero(d)) {
            openPrice = a, a = 0, closed = q, closes = true;
        } else if (n > kEps && d > kEps) {
            openPrice = a, closed = q, closes = true;
        } else if (n > kEps && d < -kEps) {
            openPrice = a, closed = std::fabs(n), a = p, closes = true;
        } else if (n < kEps) {
            // Adding to a short position uses the absolute quantity, as n is negative: short 100
            // at 10, then selling 100 at 12, gives an average of 11.
            a = (std::fabs(n) * a + q * p) / (std::fabs(n) + q);
        }
        n -= q;
    }
    if (!closes)
        return false;
    out.account = trade.account;
    out.symbol = trade.symbol;
    out.tradeNo = trade.tradeNo;
    out.side = trade.direction;
    out.directionText = trade.direction == 0 ? tr("Long") : tr("Short");
    out.closedQuantity = closed;
    out.quantityText = QString::number(closed, 'g', 6);
    out.openPrice = openPrice;
    out.closePrice = p;
    out.openPriceText = formatClosePrice(openPrice, trade.symbol);
    out.closePriceText = formatClosePrice(p, trade.symbol);
    out.closeTime = trade.createdTime;
    out.closeTimeText = formatDateTime(trade.createdTime);
    // The currency comes from the live position table. If the symbol has no entry there, currency
    // and hasPosition keep their initial values.
    const PositionTable& table = m_sources.positions();
    auto pa = table.constFind(account);
    if (pa != table.cend() && pa->contains(symbol)) {
        out.currency = pa->value(symbol).strCurrency;
        out.hasPosition = true;
    }
    calculatePNL(out);
    return true;
}

// Does its work once per record. If the security information is missing, it subscribes to the
// symbol and leaves pnlDone false, so getPosition tries again the next time the row is requested.
void OpenAndColsePosition::calculatePNL(ClosePositionInfo& record)
{
    if (record.pnlDone)
        return;
    market_quote::SecurityInfo security;
    if (!SecurityBaseInfoManage::instance()->getSecurityInfo(record.symbol, security)) {
        LOG_ERROR("center", QStringLiteral("[OpenAndColsePosition] Failed to get %1 securityInfo. Now sub it's market data.")
                                .arg(record.symbol));
        subscribeSymbol(record.symbol);
        return;
    }
    // A buy closes a short position, a sell a long one.
    const double diff = record.side == 0 ? record.openPrice - record.closePrice : record.closePrice - record.openPrice;
    // Example: a short opened at 10 and bought back at 9, with 100 closed and a multiplier of 10,
    // gives 100 * 1 * 10 = "1000.00".
    record.pnlText = QString::number(record.closedQuantity * diff * security.contract_multiplier, 'f', 2);
    record.pnlDone = true;
}

// Securities with is_converted_score set are formatted by their own rule, others by the symbol's
// spread table. With neither available, three decimals are used: 12.5 becomes "12.500".
QString OpenAndColsePosition::formatClosePrice(double price, const QString& symbol) const
{
    market_quote::SecurityInfo security;
    const bool known = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
    CSpreadTable table;
    if (known && security.is_converted_score)
        return formatPriceBySecurity(security, table, price, 0);
    if (CSpreadTableManage::instance()->getSpreadTable(symbol, table))
        return table.formatPrice(price, 2);
    return QString::number(price, 'f', 3);
}

// Takes in one pushed trade. Matching a trade cannot be undone, so when its order is not found, or
// a trade with the 0x4000000 bit arrives again, everything is cleared and replayed from the
// sources.
void OpenAndColsePosition::updateTranOrder(const UIShowStruct::STOrderData& trade)
{
    UIShowStruct::STOrderData order;
    if (!getOmsOrder(trade, order)) {
        clear();
        computePositionInfo();
        transNoSet.insert(trade.tradeNo);
        return;
    }
    if (order.instruction & 0x4000000) {
        if (transNoSet.contains(trade.tradeNo)) {
            clear();
            computePositionInfo();
            return;
        }
        transNoSet.insert(trade.tradeNo);
    }
    if (isTransExcluded(trade)) {
        LOG_INFO("center", QStringLiteral("[OpenAndColsePosition] Orders are filtered orderNo(%1)").arg(trade.orderNo));
        return;
    }
    if (transNoSet.contains(trade.tradeNo)) {
        LOG_INFO("center", QStringLiteral("[OpenAndColsePosition] info is exist transNo(%1)").arg(trade.tradeNo));
        return;
    }
    ClosePositionInfo record;
    // The trade is matched against the position as it stands on arrival; its time decides only the
    // row. The binary search needs closePositionList sorted by newerFirst, and a record that
    // compares equal goes after those already there.
    if (calculateClosePosition(trade.account, trade.symbol, trade, record))
        closePositionList.insert(std::upper_bound(closePositionList.begin(), closePositionList.end(), record,
                                                  &OpenAndColsePosition::newerFirst),
                                 record);
    transNoSet.insert(trade.tradeNo);
}

// Rows are keyed by their index in the whole list, not in the page, and are added to whatever the
// map already holds. An empty list takes the out-of-range branch even for row 0, with dataCount
// set to 0.
void OpenAndColsePosition::getPosition(uint beginRow, uint count, QMap<int, ClosePositionInfo>& rows, uint& dataCount)
{
    computePositionInfo();
    const uint n = uint(closePositionList.size());
    dataCount = n;
    if (beginRow < n) {
        // Compares the distance from beginRow rather than beginRow + count, which could overflow
        // for a large count. With 10 records, beginRow 8 and count 5, rows 8 and 9 are returned.
        for (uint i = beginRow; i - beginRow < qMin(count, n - beginRow); ++i) {
            calculatePNL(closePositionList[int(i)]);
            rows.insert(int(i), closePositionList[int(i)]);
        }
    } else {
        LOG_ERROR("center", QStringLiteral("[OpenAndColsePosition] The requested data is out of range, benginRow(%1) "
                                           "count(%2) dataCount(%3)")
                                .arg(beginRow)
                                .arg(count)
                                .arg(n));
    }
}

// The filter decides which trades are matched, so the records and positions built under the old
// one are dropped and computed afresh.
void OpenAndColsePosition::setFilter(const PositionFilter& filter)
{
    positionFilter = filter;
    clear();
    computePositionInfo();
}

// The clear is what forces the work: with an unchanged count and version, computePositionInfo
// would otherwise return at once.
void OpenAndColsePosition::rebuildPositionInfo()
{
    clear();
    computePositionInfo();
}

// Recognises the stored text in each listed language and replaces it with the current translation.
// A text in neither list stays as it is, so a new translation of Long or Short must be added here
// too.
void OpenAndColsePosition::updateLanguageSlot(int)
{
    static const QStringList longTexts = {QStringLiteral("买入"), QStringLiteral("買入"), QStringLiteral("Long")};
    static const QStringList shortTexts = {QStringLiteral("卖出"), QStringLiteral("賣出"), QStringLiteral("Short")};
    for (ClosePositionInfo& r : closePositionList) {
        if (longTexts.contains(r.directionText))
            r.directionText = tr("Long");
        else if (shortTexts.contains(r.directionText))
            r.directionText = tr("Short");
    }
}
