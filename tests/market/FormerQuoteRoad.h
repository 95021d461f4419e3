/*
 * Takes a private copy of a snapshot, moves its ladder prices by the spread table for certain
 * security types, fills in broker names and hands the result to the store as a shared pointer. All
 * changes are made before the pointer is handed over. Exchange, spread table and broker names come
 * from the process-wide managers, and a failed lookup leaves that part of the record as it
 * arrived.
 */
#pragma once
// The quote road the centre had before its feed mailbox, kept for the
// differential test and the benchmarks that compare with it: one call per
// snapshot, the record copied, corrected and named (a search of the broker
// list per broker) and stored whole.
#include <memory>

#include "ExchangeRules.h"
#include "MarketDataManage.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

namespace formerroad {

inline void fillBrokerNames(QVector<ProducMaster::BrokerInfo>& bids, QVector<ProducMaster::BrokerInfo>& asks)
{
    if (bids.isEmpty() && asks.isEmpty())
        return;
    // Fetched once for both sides, and not at all for a record without brokers. A broker missing
    // from the list keeps its own names.
    const QMap<QString, ProducMaster::BrokerInfo> list = SecurityBaseInfoManage::instance()->getBrokerInfoMap();
    if (list.isEmpty())
        return;
    for (auto* side : {&bids, &asks}) {
        for (ProducMaster::BrokerInfo& b : *side) {
            const auto it = list.constFind(b.brokerNo);
            if (it == list.constEnd())
                continue;
            b.participantName_eng = it->participantName_eng;
            b.participantName_chs = it->participantName_chs;
            b.participantName_cht = it->participantName_cht;
            b.participantNameShortName_eng = it->participantNameShortName_eng;
            b.participantNameShortName_chs = it->participantNameShortName_chs;
            b.participantNameShortName_cht = it->participantNameShortName_cht;
        }
    }
}

inline void spreadLadder(market_quote::BaseQuotData& quote, const CSpreadTable& table)
{
    auto& bids = quote.levelQuot.bidLevels;
    auto& asks = quote.levelQuot.askLevels;
    // Level 0 stays as it came and level i is moved with a tick count of i. The shorter side sets
    // the limit: with 10 bids and 5 asks, levels 1 to 4 are handled on both sides.
    for (int i = 1; i < qMin(bids.size(), asks.size()); ++i) {
        // A price of 1e-9 or less counts as no price and is kept, so an empty level does not gain
        // one.
        if (bids[i].price > 1e-9)
            bids[i].price = table.priceDownTicks(bids[i].price, i);
        if (asks[i].price > 1e-9)
            asks[i].price = table.priceUpTicks(asks[i].price, i);
    }
}

inline void distribute(MarketDataManage& store, const QString& symbol, market_quote::BaseQuotData info)
{
    auto quote = std::make_shared<market_quote::BaseQuotData>(std::move(info));
    const int type = quote->securityType;
    if (type == 1 || type == 4 || (type >= 6 && type <= 9)) {
        QString exchange;
        CSpreadTable table;
        // The lookups run left to right and stop at the first failure, so the spread table is
        // copied for SEHK securities alone.
        if (SecurityBaseInfoManage::instance()->getSecurityExchange(symbol, exchange) && isSEHKSecurity(exchange, type)
            && CSpreadTableManage::instance()->getSpreadTable(symbol, table))
            spreadLadder(*quote, table);
    }
    fillBrokerNames(quote->bidBrokers, quote->askBrokers);
    store.updateBaseQuotData(symbol, std::move(quote));
}

} // namespace formerroad
