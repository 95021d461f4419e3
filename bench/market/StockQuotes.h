/*
 * Refills two process-wide stores for one kind and returns the quotes to go with them. The symbol
 * from symbolOf() ties a security, its spread table and its quote together, and the broker numbers
 * in a stock quote refer to the broker map set here. Each prepare() call clears both stores first,
 * so use the quotes of one call before making the next.
 */
#pragma once
// The quotes the centre benchmarks feed: the security, spread-table and
// broker stores filled for n symbols of one kind (HKFE futures with 10
// levels; SEHK stocks with the tick ladder and 2 x 40 brokers, some of them
// unknown), and one prepared quote per symbol.
#include <QMap>
#include <QString>
#include <QVector>

#include "QuoteRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

namespace stockquotes {

// Pairs of a price bound and the tick up to it: the stocks' 38.5 lies between 20 and 100, where
// the tick is 0.05.
const QString kLadder = QStringLiteral("0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,2000,1,5000,2,9995,5");

enum Kind { Futures = 0, Stocks = 1 };

// Index 12 gives F00012 for futures and 10012 for stocks.
inline QString symbolOf(Kind kind, int i)
{
    return kind == Futures ? QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0'))
                           : QStringLiteral("%1").arg(i + 10000, 5, 10, QLatin1Char('0'));
}

inline QVector<market_quote::BaseQuotData> prepare(Kind kind, int n)
{
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();
    // Set before the loop because each security's spread_code, S or F, names one of these two
    // entries when initSpreadTable() runs.
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("S"), kLadder}, {QStringLiteral("F"), QStringLiteral("100000,1")}});
    QMap<QString, ProducMaster::BrokerInfo> brokers;
    for (int b = 0; b < 600; ++b) {
        ProducMaster::BrokerInfo info;
        info.brokerNo = QString::number(1000 + b);
        info.participantName_eng = QStringLiteral("Participant %1 Securities Limited").arg(b);
        info.participantName_chs = QStringLiteral("参与者%1证券").arg(b);
        info.participantName_cht = QStringLiteral("參與者%1證券").arg(b);
        info.participantNameShortName_eng = QStringLiteral("P%1").arg(b);
        info.participantNameShortName_chs = QStringLiteral("参%1").arg(b);
        info.participantNameShortName_cht = QStringLiteral("參%1").arg(b);
        brokers.insert(info.brokerNo, info);
    }
    SecurityBaseInfoManage::instance()->setBrokerInfo(brokers);
    QVector<market_quote::BaseQuotData> quotes;
    for (int i = 0; i < n; ++i) {
        market_quote::SecurityInfo s;
        s.symbol = symbolOf(kind, i);
        s.exchange = kind == Futures ? QStringLiteral("HKFE") : QStringLiteral("SEHK");
        s.prod_type = kind == Futures ? 2 : 1;
        s.spread_code = kind == Futures ? QStringLiteral("F") : QStringLiteral("S");
        s.eng_name = QStringLiteral("Some long security name %1").arg(i);
        s.leg_count = 1;
        CSpreadTableManage::instance()->initSpreadTable(s, CSpreadTableManage::LiveData);
        SecurityBaseInfoManage::instance()->updateSecurityInfo(s);
        market_quote::BaseQuotData q;
        q.symbol = s.symbol;
        q.securityType = s.prod_type;
        q.lastPrice = kind == Futures ? 24150 : 38.5;
        q.hasPrice = true;
        const double best = q.lastPrice;
        for (int l = 0; l < 10; ++l) {
            const double tick = kind == Futures ? 1 : 0;
            // Futures bids run from 24149 down to 24140 and asks from 24151 up to 24160; with a
            // tick of 0, all stock levels stay at 38.5.
            q.levelQuot.bidLevels.append({best - tick * (l + 1), 100 + l, 1 + l});
            q.levelQuot.askLevels.append({best + tick * (l + 1), 100 + l, 1 + l});
        }
        if (kind == Stocks) {
            for (int b = 0; b < 40; ++b) {
                ProducMaster::BrokerInfo e;
                // Numbers cycle through 1000 to 1699 but the store knows 1000 to 1599. Symbol 561
                // is the first to reach an unknown one (561 + 39 = 600, so 1600); smaller sets
                // have none.
                e.brokerNo = QString::number(1000 + (i + b) % 700); // some unknown
                q.bidBrokers.append(e);
                q.askBrokers.append(e);
            }
        }
        quotes.append(q);
    }
    return quotes;
}

} // namespace stockquotes
