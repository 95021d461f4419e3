#pragma once
// Records of the market side that need the tick ladder, and the read
// interface every quote model holds.
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include "GatewayRecords.h"
#include "QuoteRecords.h"
#include "SecurityInfo.h"
#include "SpreadTable.h"

namespace market_quote {

// Everything an order-entry view needs about one symbol: the security
// record, its tick ladder and the snapshot members lastPrice..levelQuot.
struct TradeDataItem
{
    QString symbol;
    SecurityInfo securityInfo;
    CSpreadTable spreadTable;
    double lastPrice = 0;
    double change = 0;
    double changeRatio = 0;
    bool hasPrice = false;
    bool hasChange = false;
    QString quoteText;
    double definitionPrice = 0;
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
    double definitionValue = 0;
    double impliedVolatility = 0;
    double optionValue1 = 0;
    double optionValue2 = 0;
    double optionValue3 = 0;
    double optionValue4 = 0;
    double optionValue5 = 0;
    double outstandingQuantity = 0;
    double outstandingRatio = 0;
    double warrantDelta = 0;
    LevelQuot levelQuot;

    // Copies the snapshot members lastPrice through levelQuot.
    void assignQuote(const BaseQuotData& q);
};

// The read interface of the market data centre. Reads of slots 0, 1 and 3
// subscribe and stamp the symbol; the pointers are valid on the centre's
// thread only.
class MarketDataCenterProvider
{
public:
    virtual ~MarketDataCenterProvider() = default;
    virtual const QList<TradeTickerItem*>* getMarketData(const QString& symbol) = 0;
    virtual const BaseQuotData* getBaseQuotData(const QString& symbol) = 0;
    virtual int getLanguageType() = 0;
    virtual const OrderDepthData* getOrderDepthData(const QString& symbol) = 0;
};

} // namespace market_quote

// The user's positions: account -> (symbol -> position).
using AccountPositionMap = QMap<QString, QMap<QString, STPushAccountPosition>>;

Q_DECLARE_METATYPE(market_quote::TradeDataItem)
Q_DECLARE_METATYPE(AccountPositionMap)

// Registers "TradeDataItem" and the position map. Run at start (the centre's
// constructor runs it too).
void registerMarketMetaTypes();
