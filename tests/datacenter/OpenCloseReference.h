#pragma once
// The open/close reference model: one view's matching done the plain way,
// with no index: a trade's order is searched from the front of its account's
// list, and the whole record list is sorted again after every pushed trade.
// It follows the same rules as the product (start-of-day quantity from the
// long and short sides, recompute on a changed seeded count or a replaced
// beginning-of-day table, profit from the exact closed quantity signed by
// the trade's side, trades ordered by their time to the millisecond and
// equal times by the trade number, every replayed or pushed trade number
// remembered). Shared
// by the differential tests and the benchmark.
#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "GatewayRecords.h"
#include "GridOrderCore.h"
#include "GridOrderRecords.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

namespace openclose {

class ReferenceModel
{
public:
    using PositionTable = QMap<QString, QMap<QString, STPushAccountPosition>>;
    using BodTable = QMap<QString, QMap<QString, STPositionItem>>;
    struct Stores
    {
        const ThatDayTable* orders = nullptr;
        const ThatDayTable* trades = nullptr;
        const PositionTable* positions = nullptr;
        const BodTable* bod = nullptr;
        const int* bodVersion = nullptr;
    };
    struct SymbolPosition
    {
        double netQuantity = 0;
        double avgPrice = 0;
    };

    ReferenceModel(const PositionFilter& filter, Stores stores) : m_filter(filter), m_stores(stores)
    {
        m_seenBodVersion = *m_stores.bodVersion;
    }

    const QVector<ClosePositionInfo>& records() const { return m_records; }
    bool position(const QString& account, const QString& symbol, SymbolPosition& out) const
    {
        if (!m_positions.contains(account) || !m_positions[account].contains(symbol))
            return false;
        out = m_positions[account][symbol];
        return true;
    }

    void getPosition(uint beginRow, uint count, QMap<int, ClosePositionInfo>& rows, uint& dataCount)
    {
        computePositionInfo();
        const uint n = uint(m_records.size());
        dataCount = n;
        if (beginRow >= n) {
            LOG_ERROR("center", QStringLiteral("[OpenAndColsePosition] The requested data is out of range, "
                                               "benginRow(%1) count(%2) dataCount(%3)")
                                    .arg(beginRow)
                                    .arg(count)
                                    .arg(n));
            return;
        }
        for (uint i = beginRow; i - beginRow < std::min(count, n - beginRow); ++i) {
            calculatePNL(m_records[int(i)]);
            rows.insert(int(i), m_records[int(i)]);
        }
    }

    void updateTranOrder(const UIShowStruct::STOrderData& trade)
    {
        UIShowStruct::STOrderData order;
        if (!getOmsOrder(trade, order)) {
            clear();
            computePositionInfo();
            m_transNos.insert(trade.tradeNo);
            return;
        }
        if (order.instruction & 0x4000000) {
            if (m_transNos.contains(trade.tradeNo)) {
                clear();
                computePositionInfo();
                return;
            }
            m_transNos.insert(trade.tradeNo);
        }
        if (isTransExcluded(trade)) {
            LOG_INFO("center", QStringLiteral("[OpenAndColsePosition] Orders are filtered orderNo(%1)").arg(trade.orderNo));
            return;
        }
        if (m_transNos.contains(trade.tradeNo)) {
            LOG_INFO("center", QStringLiteral("[OpenAndColsePosition] info is exist transNo(%1)").arg(trade.tradeNo));
            return;
        }
        matchOne(trade.account, trade.symbol, trade);
        sortRecords();
        m_transNos.insert(trade.tradeNo);
    }

    void setFilter(const PositionFilter& filter)
    {
        m_filter = filter;
        rebuildPositionInfo();
    }
    void rebuildPositionInfo()
    {
        clear();
        computePositionInfo();
    }

private:
    static constexpr double kEps = 1e-9;

    void clear()
    {
        m_records.clear();
        m_positions.clear();
        m_seeded = -1;
    }

    bool getOmsOrder(const UIShowStruct::STOrderData& trade, UIShowStruct::STOrderData& order) const
    {
        if (!m_stores.orders->contains(trade.account)) {
            LOG_ERROR("center", QStringLiteral("[OpenAndColsePosition] User's order data not found account(%1)")
                                    .arg(trade.account));
            return false;
        }
        const QList<UIShowStruct::STOrderData> orders = m_stores.orders->value(trade.account);
        for (const UIShowStruct::STOrderData& o : orders)
            if (o.orderNo == trade.orderNo) {
                order = o;
                return true;
            }
        LOG_ERROR("center",
                  QStringLiteral("[OpenAndColsePosition] No order data found for order orderNo(%1)").arg(trade.orderNo));
        return false;
    }

    bool isTransExcluded(const UIShowStruct::STOrderData& trade)
    {
        UIShowStruct::STOrderData order;
        if (!getOmsOrder(trade, order))
            return true;
        if (order.instruction & 0x4000000)
            m_transNos.insert(trade.tradeNo);
        if (order.instruction2 == 1 || order.instruction2 == 5)
            return true;
        if (order.status == 5 && (order.instruction & 0x4000000))
            return true;
        return trade.account != m_filter.account;
    }

    void computePositionInfo()
    {
        int cached = 0;
        for (const auto& symbols : *m_stores.positions)
            cached += int(symbols.size());
        if (cached == m_seeded && *m_stores.bodVersion == m_seenBodVersion)
            return;
        clear();
        m_seeded = cached;
        m_seenBodVersion = *m_stores.bodVersion;
        for (const QString& account : m_stores.positions->keys()) {
            m_positions[account];
            const QMap<QString, STPushAccountPosition> symbols = m_stores.positions->value(account);
            for (const QString& symbol : symbols.keys()) {
                const STPushAccountPosition& p = symbols[symbol];
                const double q = (p.dQuantity - p.dShortQuantity) - (p.dTodayBuyQty - p.dTodaySellQty);
                double price = 0;
                if (m_stores.bod->contains(account) && m_stores.bod->value(account).contains(symbol))
                    price = m_stores.bod->value(account).value(symbol).dAvgPrice;
                else if (q > kEps)
                    continue;
                m_positions[account][symbol] = SymbolPosition{q, price};
            }
        }
        replay();
    }

    // Per account and symbol, oldest first by time (to the millisecond) and
    // then trade number; a trade number once only. Every replayed number is
    // remembered, like a pushed one.
    void replay()
    {
        QMap<QString, QMap<QString, QList<UIShowStruct::STOrderData>>> index;
        for (const QString& account : m_stores.trades->keys()) {
            const QList<UIShowStruct::STOrderData> trades = m_stores.trades->value(account);
            for (const UIShowStruct::STOrderData& t : trades)
                if (!isTransExcluded(t))
                    index[t.account][t.symbol].append(t);
        }
        m_records.reserve(200);
        for (const QString& account : index.keys())
            for (const QString& symbol : index[account].keys()) {
                QList<UIShowStruct::STOrderData> list = index[account][symbol];
                std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                    if (a.createdTime == b.createdTime)
                        return a.tradeNo < b.tradeNo;
                    return a.createdTime < b.createdTime;
                });
                QStringList done;
                for (const UIShowStruct::STOrderData& t : list) {
                    if (done.contains(t.tradeNo))
                        continue;
                    done << t.tradeNo;
                    m_transNos.insert(t.tradeNo);
                    matchOne(account, symbol, t);
                }
            }
        sortRecords();
    }

    void sortRecords()
    {
        std::sort(m_records.begin(), m_records.end(), [](const ClosePositionInfo& a, const ClosePositionInfo& b) {
            if (a.closeTime == b.closeTime)
                return a.tradeNo > b.tradeNo;
            return a.closeTime > b.closeTime;
        });
    }

    void matchOne(const QString& account, const QString& symbol, const UIShowStruct::STOrderData& trade)
    {
        if (!m_positions.contains(account)) {
            LOG_INFO("center", QStringLiteral("[OpenAndColsePosition] Can't find position information: account(%1) "
                                              "symbol(%2)")
                                   .arg(account, symbol));
            m_positions[account][symbol] = SymbolPosition{};
        }
        if (!m_positions[account].contains(symbol))
            m_positions[account][symbol] = SymbolPosition{};
        SymbolPosition& pos = m_positions[account][symbol];
        const double q = trade.filledQty;
        const double p = trade.avgPrice;
        double openPrice = 0;
        double closed = 0;
        bool closes = false;
        auto within = [](double v) { return v > -kEps && v < kEps; };
        if (trade.direction == 0) {
            const double n = pos.netQuantity;
            const double d = n + q;
            if (n < -kEps && within(d)) {
                openPrice = pos.avgPrice;
                pos.avgPrice = 0;
                closed = q;
                closes = true;
            } else if (n < -kEps && d < -kEps) {
                openPrice = pos.avgPrice;
                closed = q;
                closes = true;
            } else if (n < -kEps && d > kEps) {
                openPrice = pos.avgPrice;
                closed = std::fabs(n);
                pos.avgPrice = p;
                closes = true;
            } else if (n > -kEps) {
                pos.avgPrice = (n * pos.avgPrice + q * p) / (n + q);
            }
            pos.netQuantity = n + q;
        } else if (trade.direction == 1) {
            const double n = pos.netQuantity;
            const double d = n - q;
            if (n > kEps && within(d)) {
                openPrice = pos.avgPrice;
                pos.avgPrice = 0;
                closed = q;
                closes = true;
            } else if (n > kEps && d > kEps) {
                openPrice = pos.avgPrice;
                closed = q;
                closes = true;
            } else if (n > kEps && d < -kEps) {
                openPrice = pos.avgPrice;
                closed = std::fabs(n);
                pos.avgPrice = p;
                closes = true;
            } else if (n < kEps) {
                pos.avgPrice = (std::fabs(n) * pos.avgPrice + q * p) / (std::fabs(n) + q);
            }
            pos.netQuantity = n - q;
        }
        if (!closes)
            return;
        ClosePositionInfo r;
        r.account = trade.account;
        r.symbol = trade.symbol;
        r.tradeNo = trade.tradeNo;
        r.side = trade.direction;
        r.directionText = trade.direction == 0 ? QCoreApplication::translate("OpenAndColsePosition", "Long")
                                               : QCoreApplication::translate("OpenAndColsePosition", "Short");
        r.closedQuantity = closed;
        r.quantityText = QString::number(closed, 'g', 6);
        r.openPrice = openPrice;
        r.closePrice = p;
        r.openPriceText = formatClosePrice(openPrice, trade.symbol);
        r.closePriceText = formatClosePrice(p, trade.symbol);
        r.closeTime = trade.createdTime;
        r.closeTimeText = formatDateTime(trade.createdTime);
        if (m_stores.positions->contains(account) && m_stores.positions->value(account).contains(symbol)) {
            r.currency = m_stores.positions->value(account).value(symbol).strCurrency;
            r.hasPosition = true;
        }
        calculatePNL(r);
        m_records.append(r);
    }

    static void calculatePNL(ClosePositionInfo& r)
    {
        if (r.pnlDone)
            return;
        market_quote::SecurityInfo security;
        if (!SecurityBaseInfoManage::instance()->getSecurityInfo(r.symbol, security)) {
            LOG_ERROR("center", QStringLiteral("[OpenAndColsePosition] Failed to get %1 securityInfo. Now sub it's "
                                               "market data.")
                                    .arg(r.symbol));
            return;
        }
        const double diff = r.side == 0 ? r.openPrice - r.closePrice : r.closePrice - r.openPrice;
        r.pnlText = QString::number(r.closedQuantity * diff * security.contract_multiplier, 'f', 2);
        r.pnlDone = true;
    }

    static QString formatClosePrice(double price, const QString& symbol)
    {
        market_quote::SecurityInfo security;
        CSpreadTable table;
        if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security) && security.is_converted_score)
            return formatPriceBySecurity(security, table, price, 0);
        if (CSpreadTableManage::instance()->getSpreadTable(symbol, table))
            return table.formatPrice(price, 2);
        return QString::number(price, 'f', 3);
    }

    PositionFilter m_filter;
    Stores m_stores;
    QMap<QString, QMap<QString, SymbolPosition>> m_positions;
    QVector<ClosePositionInfo> m_records;
    QSet<QString> m_transNos;
    int m_seeded = -1;  // nothing seeded yet: the first look replays
    int m_seenBodVersion = 0;
};

} // namespace openclose
