#pragma once
// Value records in which market data travels: the quote snapshot, price
// levels, the full order depth and one trade. Every text starts empty (only
// the views' display records show "--"); vectors are Qt containers, so a copy
// shares them until one side changes them.
#include "BrokerInfo.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace market_quote {

// A price of 1e-9 or less means the level is empty.
struct LevelItem
{
    double price = 0;
    int volume = 0;
    int orderCount = 0;
};

struct LevelQuot
{
    QString symbol;
    double lastPrice = 0;
    double previousClose = 0; // reference for colouring
    QVector<LevelItem> bidLevels; // best first
    QVector<LevelItem> askLevels; // best first
};

struct BaseQuotData
{
    QString symbol;
    int securityType = 0; // same codes as SecurityInfo::prod_type, plus 10
    double lastPrice = 0;
    double change = 0;
    double changeRatio = 0; // 0.0123 is 1.23 %
    bool hasPrice = false;
    bool hasChange = false;
    QString quoteText; // carried unchanged from the feed
    double definitionPrice = 0; // opening price
    double highPrice = 0;
    double lowPrice = 0;
    double previousClose = 0;
    double turnover = 0;
    qint64 volume = 0;
    int openInterest = 0;
    double amplitude = 0;
    double averagePrice = 0;
    double spareValue = 0;
    int openInterestChange = 0;
    int previousOpenInterest = 0;
    int feedOpenInterestChange = 0;
    double definitionValue = 0; // previous settlement price
    double impliedVolatility = 0;
    double optionValue1 = 0; // delta
    double optionValue2 = 0; // gamma
    double optionValue3 = 0; // theta
    double optionValue4 = 0; // vega
    double optionValue5 = 0; // rho
    double outstandingQuantity = 0;
    double outstandingRatio = 0;
    double warrantDelta = 0;
    LevelQuot levelQuot; // only its two vectors are filled by the feed
    QVector<ProducMaster::BrokerInfo> bidBrokers;
    QVector<ProducMaster::BrokerInfo> askBrokers;
};

struct OrderDepthItem
{
    double price = 0;
    int quantity = 0;
};

struct OrderDepthData
{
    QVector<OrderDepthItem> bids; // highest price first
    QVector<OrderDepthItem> asks; // lowest price first
};

struct TradeTickerItem
{
    QString symbol;
    QString timeText; // as the source sent it
    double price = 0;
    int changeDirection = 0; // 0 none, 1 below previous close, 2 above
    double volume = 0;
    int tradeSide = 0; // 0 between, 1 at the bid, 2 at the ask
    char tickType = 0; // one-character code of the source, 0 none
    qint64 sequence = 0;
};

using TradeTickerList = QList<TradeTickerItem>;

} // namespace market_quote

Q_DECLARE_METATYPE(market_quote::LevelItem)
Q_DECLARE_METATYPE(market_quote::LevelQuot)
Q_DECLARE_METATYPE(market_quote::BaseQuotData)
Q_DECLARE_METATYPE(market_quote::OrderDepthItem)
Q_DECLARE_METATYPE(market_quote::OrderDepthData)
Q_DECLARE_METATYPE(market_quote::TradeTickerItem)
