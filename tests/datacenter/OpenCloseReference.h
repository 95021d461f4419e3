#pragma once
// The open/close reference model, written from the matching rules and
// sharing no code with the product's model. One view of one account:
// - start of day: every cached position at (long − short) − (today's buys −
//   today's sells), priced by its beginning-of-day record; a long start
//   without such a record is left out;
// - the start is taken again when the number of cached positions differs
//   from the number last taken or the beginning-of-day table was replaced
//   since; a pushed trade without an order, or a repeated trade of a book
//   order, takes it again at once;
// - then today's trades of the view's account replay per account and
//   symbol in trade order (time to the millisecond, then trade number), a
//   trade number once; trades of orders with the third instruction 1 or 5,
//   or cancelled book orders, take no part;
// - a trade against the position closes up to the position; the record
//   holds the exact closed quantity, and its profit is signed by the trade's
//   side; records are listed newest first;
// - every trade number met (replayed, pushed, or of a book order) is
//   remembered, and a remembered number is not matched again.
// The positions are kept per (account, symbol) pair and the records as a
// plain list sorted whole after every change. Shared by the differential
// test and the benchmark.
#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "GatewayRecords.h"
#include "GridOrderRecords.h"
#include "STOrderData.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTable.h"
#include "SpreadTableManage.h"
#include "ValueFormat.h"

namespace openclose {

class ReferenceModel
{
public:
    using Record = UIShowStruct::STOrderData;
    using Table = QMap<QString, QList<Record>>;
    using PositionTable = QMap<QString, QMap<QString, STPushAccountPosition>>;
    using BodTable = QMap<QString, QMap<QString, STPositionItem>>;
    struct Stores
    {
        const Table* orders = nullptr;
        const Table* trades = nullptr;
        const PositionTable* positions = nullptr;
        const BodTable* bod = nullptr;
        const int* bodVersion = nullptr;
    };
    struct SymbolPosition
    {
        double netQuantity = 0;
        double avgPrice = 0;
    };

    ReferenceModel(const PositionFilter& filter, Stores stores)
        : m_account(filter.account), m_stores(stores), m_takenBodVersion(*stores.bodVersion)
    {
    }

    const QVector<ClosePositionInfo>& records() const { return m_records; }
    bool position(const QString& account, const QString& symbol, SymbolPosition& out) const
    {
        const auto it = m_positions.constFind({account, symbol});
        if (it == m_positions.cend())
            return false;
        out = it.value();
        return true;
    }

    void getPosition(uint beginRow, uint count, QMap<int, ClosePositionInfo>& rows, uint& dataCount)
    {
        if (startChanged())
            takeStartAndReplay();
        dataCount = uint(m_records.size());
        for (uint i = beginRow; i < dataCount && i - beginRow < count; ++i) {
            addProfit(m_records[int(i)]);
            rows.insert(int(i), m_records[int(i)]);
        }
    }

    void updateTranOrder(const Record& trade)
    {
        Record order;
        if (!orderOf(trade, order)) {
            takeStartAndReplay();
            m_seen.insert(trade.tradeNo);
            return;
        }
        if (isBookOrder(order)) {
            // Its first arrival is only remembered; a second one starts over.
            if (m_seen.contains(trade.tradeNo)) {
                takeStartAndReplay();
                return;
            }
            m_seen.insert(trade.tradeNo);
        }
        if (!takesPart(trade, order) || m_seen.contains(trade.tradeNo))
            return;
        match(trade);
        sortRecords();
        m_seen.insert(trade.tradeNo);
    }

    void setFilter(const PositionFilter& filter)
    {
        m_account = filter.account;
        takeStartAndReplay();
    }
    void rebuildPositionInfo() { takeStartAndReplay(); }

private:
    static constexpr double kZero = 1e-9;
    using Key = QPair<QString, QString>; // account, symbol

    static bool isBookOrder(const Record& order) { return (order.instruction & 0x4000000) != 0; }

    bool orderOf(const Record& trade, Record& order) const
    {
        for (const Record& o : m_stores.orders->value(trade.account))
            if (o.orderNo == trade.orderNo) {
                order = o;
                return true;
            }
        return false;
    }

    bool takesPart(const Record& trade, const Record& order) const
    {
        if (order.instruction2 == 1 || order.instruction2 == 5)
            return false;
        if (order.status == 5 && isBookOrder(order))
            return false;
        return trade.account == m_account;
    }

    int cachedPositions() const
    {
        int n = 0;
        for (const auto& symbols : *m_stores.positions)
            n += int(symbols.size());
        return n;
    }

    bool startChanged() const
    {
        return cachedPositions() != m_takenCount || *m_stores.bodVersion != m_takenBodVersion;
    }

    void takeStartAndReplay()
    {
        m_positions.clear();
        m_records.clear();
        m_takenCount = cachedPositions();
        m_takenBodVersion = *m_stores.bodVersion;
        for (auto account = m_stores.positions->cbegin(); account != m_stores.positions->cend(); ++account)
            for (auto p = account->cbegin(); p != account->cend(); ++p) {
                const STPushAccountPosition& cached = p.value();
                const double start =
                    (cached.dQuantity - cached.dShortQuantity) - (cached.dTodayBuyQty - cached.dTodaySellQty);
                const bool priced = m_stores.bod->value(account.key()).contains(p.key());
                if (!priced && start > kZero)
                    continue;
                const double price = priced ? m_stores.bod->value(account.key()).value(p.key()).dAvgPrice : 0.0;
                m_positions.insert({account.key(), p.key()}, SymbolPosition{start, price});
            }

        QMap<Key, QList<Record>> byPosition;
        for (const QList<Record>& list : *m_stores.trades)
            for (const Record& t : list) {
                Record order;
                if (!orderOf(t, order))
                    continue;
                if (isBookOrder(order))
                    m_seen.insert(t.tradeNo);
                if (takesPart(t, order))
                    byPosition[{t.account, t.symbol}].append(t);
            }
        for (QList<Record>& trades : byPosition) {
            std::sort(trades.begin(), trades.end(), [](const Record& a, const Record& b) {
                return a.createdTime != b.createdTime ? a.createdTime < b.createdTime : a.tradeNo < b.tradeNo;
            });
            QSet<QString> once;
            for (const Record& t : trades) {
                if (once.contains(t.tradeNo))
                    continue;
                once.insert(t.tradeNo);
                m_seen.insert(t.tradeNo);
                match(t);
            }
        }
        sortRecords();
    }

    // The trade against its position: what it can close is the position
    // held the other way; a flat or same-way position averages the price.
    void match(const Record& trade)
    {
        // The position exists from the first trade on, whatever the side.
        SymbolPosition& pos = m_positions[{trade.account, trade.symbol}];
        if (trade.direction != 0 && trade.direction != 1)
            return;
        const bool buy = trade.direction == 0;
        const double q = trade.filledQty;
        const double p = trade.avgPrice;
        const double against = buy ? -pos.netQuantity : pos.netQuantity;
        const double openPrice = pos.avgPrice;
        double closed = 0;
        bool closes = false;
        if (against > kZero) {
            const double left = against - q;
            closes = true;
            if (std::fabs(left) < kZero) {
                closed = q; // flat
                pos.avgPrice = 0;
            } else if (left > kZero) {
                closed = q; // partly closed, the price stays
            } else if (left < -kZero) {
                closed = against; // turned: the rest opens at the trade's price
                pos.avgPrice = p;
            } else {
                closes = false; // exactly at the bound: the quantity alone moves
            }
        } else if (against < kZero) {
            const double held = buy ? pos.netQuantity : std::fabs(pos.netQuantity);
            pos.avgPrice = (held * pos.avgPrice + q * p) / (held + q);
        }
        pos.netQuantity += buy ? q : -q;
        if (!closes)
            return;

        ClosePositionInfo r;
        r.account = trade.account;
        r.symbol = trade.symbol;
        r.tradeNo = trade.tradeNo;
        r.side = trade.direction;
        r.directionText = QCoreApplication::translate("OpenAndColsePosition", buy ? "Long" : "Short");
        r.closedQuantity = closed;
        r.quantityText = QString::number(closed, 'g', 6);
        r.openPrice = openPrice;
        r.closePrice = p;
        r.openPriceText = priceText(openPrice, trade.symbol);
        r.closePriceText = priceText(p, trade.symbol);
        r.closeTime = trade.createdTime;
        r.closeTimeText = formatDateTime(trade.createdTime);
        const QMap<QString, STPushAccountPosition> cached = m_stores.positions->value(trade.account);
        if (cached.contains(trade.symbol)) {
            r.currency = cached.value(trade.symbol).strCurrency;
            r.hasPosition = true;
        }
        addProfit(r);
        m_records.append(r);
    }

    void sortRecords()
    {
        std::sort(m_records.begin(), m_records.end(), [](const ClosePositionInfo& a, const ClosePositionInfo& b) {
            return a.closeTime != b.closeTime ? a.closeTime > b.closeTime : a.tradeNo > b.tradeNo;
        });
    }

    // A buy closes a short: it earns open − close; a sell closes a long.
    static void addProfit(ClosePositionInfo& r)
    {
        market_quote::SecurityInfo security;
        if (r.pnlDone || !SecurityBaseInfoManage::instance()->getSecurityInfo(r.symbol, security))
            return;
        const double perUnit = r.side == 0 ? r.openPrice - r.closePrice : r.closePrice - r.openPrice;
        r.pnlText = QString::number(r.closedQuantity * perUnit * security.contract_multiplier, 'f', 2);
        r.pnlDone = true;
    }

    // Fractions for a fraction-quoted security, else the spread table's
    // decimals plus two, else three decimals.
    static QString priceText(double price, const QString& symbol)
    {
        market_quote::SecurityInfo security;
        if (SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security) && security.is_converted_score)
            return formatFractionPrice(price, security.price_multiplier, security.price_decimal);
        CSpreadTable table;
        if (CSpreadTableManage::instance()->getSpreadTable(symbol, table))
            return table.formatPrice(price, 2);
        return QString::number(price, 'f', 3);
    }

    QString m_account;
    Stores m_stores;
    QMap<Key, SymbolPosition> m_positions;
    QVector<ClosePositionInfo> m_records;
    QSet<QString> m_seen;
    int m_takenCount = -1; // nothing taken yet: the first look takes the start
    int m_takenBodVersion = 0;
};

} // namespace openclose
