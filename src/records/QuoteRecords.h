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

// The snapshot members lastPrice..levelQuot, listed once: the snapshot and
// the order-entry record both hold them, in this order with these start
// values. X(type, name, start value).
#define MARKET_QUOTE_SNAPSHOT_MEMBERS(X) \
    X(double, lastPrice, 0) \
    X(double, change, 0) \
    X(double, changeRatio, 0) /* 0.0123 is 1.23 % */ \
    X(bool, hasPrice, false) \
    X(bool, hasChange, false) \
    X(QString, quoteText, ) /* carried unchanged from the feed */ \
    X(double, definitionPrice, 0) /* opening price */ \
    X(double, highPrice, 0) \
    X(double, lowPrice, 0) \
    X(double, previousClose, 0) \
    X(double, turnover, 0) \
    X(qint64, volume, 0) \
    X(int, openInterest, 0) \
    X(double, amplitude, 0) \
    X(double, averagePrice, 0) \
    X(double, spareValue, 0) \
    X(int, openInterestChange, 0) \
    X(int, previousOpenInterest, 0) \
    X(int, feedOpenInterestChange, 0) \
    X(double, definitionValue, 0) /* previous settlement price */ \
    X(double, impliedVolatility, 0) \
    X(double, optionValue1, 0) /* delta */ \
    X(double, optionValue2, 0) /* gamma */ \
    X(double, optionValue3, 0) /* theta */ \
    X(double, optionValue4, 0) /* vega */ \
    X(double, optionValue5, 0) /* rho */ \
    X(double, outstandingQuantity, 0) \
    X(double, outstandingRatio, 0) \
    X(double, warrantDelta, 0) \
    X(LevelQuot, levelQuot, ) /* only its two vectors are filled by the feed */

#define MARKET_QUOTE_DECLARE_MEMBER(type, name, start) type name{start};

struct BaseQuotData
{
    QString symbol;
    int securityType = 0; // same codes as SecurityInfo::prod_type, plus 10
    MARKET_QUOTE_SNAPSHOT_MEMBERS(MARKET_QUOTE_DECLARE_MEMBER)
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
    // Trades of the feed this one also stands for: merged into it (volumes
    // added up, the latest trade's values) when the terminal took them in
    // slower than they came. 0 for a trade as the source sent it.
    int merged = 0;
};

using TradeTickerList = QList<TradeTickerItem>;

} // namespace market_quote

QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::LevelItem, market_quote_LevelItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::LevelQuot, market_quote_LevelQuot, )
QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::BaseQuotData, market_quote_BaseQuotData, )
QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::OrderDepthItem, market_quote_OrderDepthItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::OrderDepthData, market_quote_OrderDepthData, )
QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::TradeTickerItem, market_quote_TradeTickerItem, )
