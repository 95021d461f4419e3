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
    MARKET_QUOTE_SNAPSHOT_MEMBERS(MARKET_QUOTE_DECLARE_MEMBER)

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

QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::TradeDataItem, market_quote_TradeDataItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(AccountPositionMap, AccountPositionMap, )

// Registers "TradeDataItem" and the position map. Run at start (the centre's
// constructor runs it too).
void registerMarketMetaTypes();
