#pragma once
// Display and row records of the quote models: built complete (texts and
// colours) by the models on the market data centre's thread and shown as
// they are by the views. A missing value reads "--".
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace ProducMaster {

// Region of the futures page.
enum ERegionId : int { HK = 0, US = 1, SG = 2, CN = 3, UK = 4 };

} // namespace ProducMaster

namespace quotModel {

// The filter of one region of the futures page.
struct FilterStruct
{
    QString regionId;
    bool select = false; // stored, not used for filtering
    bool exchangeSelect = false;
    bool currencySelect = false;
    bool typeSelect = false;
    int selectedRegion = ProducMaster::HK;
    QStringList exchangeList;
    QStringList typeList; // sector codes
    QStringList currencyList;
};

} // namespace quotModel

// One row of the futures quote table: texts of columns 1 to 20, then text
// and background colours of price, change, change %, bid, ask, open, high,
// low.
struct QuoteDisplayData
{
    int seq = 0;
    QString symbol = QStringLiteral("--");
    QString name = QStringLiteral("--");
    QString price = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changeRate = QStringLiteral("--");
    QString bidVol = QStringLiteral("--");
    QString bidPrice = QStringLiteral("--");
    QString askVol = QStringLiteral("--");
    QString askPrice = QStringLiteral("--");
    QString preClose = QStringLiteral("--");
    QString open = QStringLiteral("--");
    QString high = QStringLiteral("--");
    QString low = QStringLiteral("--");
    QString volume = QStringLiteral("--");
    QString openInterest = QStringLiteral("--");
    QString increase = QStringLiteral("--");
    QString prevSettle = QStringLiteral("--");
    QString expirationDate = QStringLiteral("--");
    QString firstNoticeDate = QStringLiteral("--");
    QString liquidDate = QStringLiteral("--");
    QColor priceColor, changeColor, changeRateColor, bidPriceColor, askPriceColor, openColor, highColor, lowColor;
    QColor priceBackground, changeBackground, changeRateBackground, bidPriceBackground, askPriceBackground,
        openBackground, highBackground, lowBackground;
};

// One price level row of the quotation record.
struct LevelRow
{
    QString price;
    QString volume;
    QString orders;
    int compared = 0; // 1 when compared with the previous answer's level
    QColor priceColor;
    QColor volumeColor;
    QColor ordersColor;
};

// One broker of a queue: number, participant name, short name (in the
// language of the market data centre).
struct BrokerRow
{
    QString broker;
    QString name;
    QString shortName;
};

// The quotation of one symbol (answer 25).
struct QuotationDisplayData
{
    QString symbol = QStringLiteral("--");
    QString series = QStringLiteral("--");
    QString exchange = QStringLiteral("--");
    QString name = QStringLiteral("--");
    QString trend;     // "up" / "down"
    QString lastTrend; // "up" / "down"
    QString lastPrice = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changeRate = QStringLiteral("--");
    QString high = QStringLiteral("--");
    QString low = QStringLiteral("--");
    QString open = QStringLiteral("--");
    QString preClose = QStringLiteral("--");
    QString preSettle = QStringLiteral("--");
    QString volume = QStringLiteral("--");
    QString turnover = QStringLiteral("--");
    QString openInterest = QStringLiteral("--");
    QString increase = QStringLiteral("--");
    QString initMargin = QStringLiteral("--");
    QString contractUnit = QStringLiteral("--");
    QString currency = QStringLiteral("--");
    QString fractionText;
    QString minPriceFluctuation = QStringLiteral("--");
    QString maturityDate = QStringLiteral("--");
    QString lastTradeDate = QStringLiteral("--");
    QString firstTradeDate = QStringLiteral("--");
    QString firstDeliveryDate = QStringLiteral("--");
    QString lastDeliveryDate = QStringLiteral("--");
    QString firstNoticeDate = QStringLiteral("--");
    QString lastNoticeDate = QStringLiteral("--");
    QString tradingHours = QStringLiteral("--");
    qint64 daysToMaturity = 0;
    QString premium = QStringLiteral("--");
    double premiumValue = 0;
    QString lotSize = QStringLiteral("--");
    QString amplitude = QStringLiteral("--");
    QString avgPrice = QStringLiteral("--");
    QString decimalLastPrice;
    int securityType = 0;
    int settlementKind = 0;
    double priceMultiplier = 0;
    double priceDecimal = 0;
    double priceMultiplier2 = 0;
    bool isConvertedScore = false;
    QColor lastColor;
    QColor highColor;
    QColor lowColor;
    QColor openColor;
    QColor premiumColor;
    QMap<int, QVariant> fieldMap;
    QFont levelFont;
    QString quoteSymbol;
    QVector<LevelRow> bidLevels;
    QVector<LevelRow> askLevels;
    QVector<BrokerRow> bidBrokers;
    QVector<BrokerRow> askBrokers;
};

namespace Quotation {

// One row of a ticker view.
struct TradeTickerItem
{
    qint64 seq = 0;
    QString symbol;
    QString time;
    QString price;
    bool flag = true;
    QString volume;
    int tradeSide = 0;
    int upDown = 0; // 2 up colour, 1 down colour
    // Trades of the feed merged into this row beyond its own (the hand-over
    // was full): its time shows a mark, its tool tip the count.
    int merged = 0;
    QColor priceColor;
    QColor sideColor;
    QColor background1;
    QColor background2;
    QColor background3;
    QColor background4;
};

} // namespace Quotation

// The status of one profile symbol of the status bar.
struct QuoteStatusItem
{
    QString name = QStringLiteral("--");
    QString last = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changeRate = QStringLiteral("--");
    QString turnover = QStringLiteral("--");
    QString colorMode; // "greenUpRedDown" / "redUpGreenDown"
    QString trend;     // "up" / "down"
    QColor lastColor;
    QColor changeColor;
    QColor changeRateColor;
};

// One watch-list row: the row number, texts of ids 1 to 19, a base text
// colour, value and change colours of price, change, change %, bid, ask,
// open, high and low.
struct WatchListDisplayData
{
    int rowIndex = 0;
    QString symbol = QStringLiteral("--");
    QString name = QStringLiteral("--");
    QString price = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changeRate = QStringLiteral("--");
    QString bidVolume = QStringLiteral("--");
    QString bid = QStringLiteral("--");
    QString askVolume = QStringLiteral("--");
    QString ask = QStringLiteral("--");
    QString previousClose = QStringLiteral("--");
    QString open = QStringLiteral("--");
    QString high = QStringLiteral("--");
    QString low = QStringLiteral("--");
    QString volume = QStringLiteral("--");
    QString openInterest = QStringLiteral("--");
    QString openInterestChange = QStringLiteral("--");
    QString previousSettlement = QStringLiteral("--");
    QString expiryDate = QStringLiteral("--");
    QString firstNoticeDate = QStringLiteral("--");
    QColor baseColor;
    QColor priceColor, changeColor, changeRateColor, bidColor, askColor, openColor, highColor, lowColor;
    QColor priceBackground, changeBackground, changeRateBackground, bidBackground, askBackground, openBackground,
        highBackground, lowBackground;
    bool delayed = false;
};

// One row of a stock list: sequence number, 18 filled texts and 8 more
// that stay "--", then value and change colours.
struct SecuritiesDisplayData
{
    int seq = 0;
    QString symbol = QStringLiteral("--");
    QString name = QStringLiteral("--");
    QString price = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changeRate = QStringLiteral("--");
    QString bidVolume = QStringLiteral("--");
    QString bid = QStringLiteral("--");
    QString askVolume = QStringLiteral("--");
    QString ask = QStringLiteral("--");
    QString previousClose = QStringLiteral("--");
    QString open = QStringLiteral("--");
    QString high = QStringLiteral("--");
    QString low = QStringLiteral("--");
    QString volume = QStringLiteral("--");
    QString openInterest = QStringLiteral("--");
    QString openInterestChange = QStringLiteral("--");
    QString previousSettlement = QStringLiteral("--");
    QString expiryDate = QStringLiteral("--");
    QString spare[8] = {QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"),
                        QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")};
    QColor priceColor, changeColor, changeRateColor, bidColor, askColor, openColor, highColor, lowColor;
    QColor priceBackground, changeBackground, changeRateBackground, bidBackground, askBackground, openBackground,
        highBackground, lowBackground;
};

// One exposure row of the option views.
struct OptionExposureItem
{
    QString account;
    QString symbol;
    QString position;
    QString delta;
    QString contractRatio;
    QString mainSymbol;
    QString exposure;
};

// The quote of one underlying contract of the option views. The model sets
// every colour to the neutral colour when it creates one (the colour rules
// live above this library).
struct OptionBaseQuotItem
{
    QString symbol = QStringLiteral("--");
    QString lastPrice = QStringLiteral("--");
    QString highPrice = QStringLiteral("--");
    QString lowPrice = QStringLiteral("--");
    QString previousClose = QStringLiteral("--");
    QString change = QStringLiteral("--");
    QString changeRatio = QStringLiteral("--");
    QString expiryDate = QStringLiteral("--");
    QString exposure = QStringLiteral("--");
    QColor highColor;
    QColor lowColor;
    QColor lastColor;
    QColor changeColor;
    QColor changeRatioColor;
    QList<OptionExposureItem> exposureList;
};

// One side of a T-quote row.
struct OptionQuotItem
{
    QString impliedVolatility;
    QString delta;
    QString gamma;
    QString theta;
    QString vega;
    QString rho;
    QString volume;
    QString openInterest;
    QString lastPrice;
    QString bidSize;
    QString bidPrice;
    QString askPrice;
    QString askSize;
    QColor lastColor;
    QString highPrice;
    QString lowPrice;
    QString previousClose;
    QColor highColor;
    QColor lowColor;
};

struct OptionStrikeEntry
{
    QString strikeText; // the strike as written inside the option symbols
    QString putSymbol;
    QString callSymbol;
    int rowIndex = 0;
};

struct OptionQuotRow
{
    int gearIndex = 0;
    QString underlying;
    OptionQuotItem put;
    OptionQuotItem call;
    QString putSymbol;
    QString callSymbol;
    OptionStrikeEntry strike;
};

// One row of the order-depth view.
struct OrderDepthRow
{
    QString largeOrders;
    QString mediumOrders;
    QString smallOrders;
    QString volume;
    QString price;
};

namespace market_quote {

// One row of the symbol search.
struct FuzzySearchResults
{
    QString symbol;
    QString exchange;
    QString name;
};

} // namespace market_quote

QT_DECL_METATYPE_EXTERN_TAGGED(quotModel::FilterStruct, quotModel_FilterStruct, )
QT_DECL_METATYPE_EXTERN_TAGGED(QuoteDisplayData, QuoteDisplayData, )
QT_DECL_METATYPE_EXTERN_TAGGED(QuotationDisplayData, QuotationDisplayData, )
QT_DECL_METATYPE_EXTERN_TAGGED(Quotation::TradeTickerItem, Quotation_TradeTickerItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(QuoteStatusItem, QuoteStatusItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(WatchListDisplayData, WatchListDisplayData, )
QT_DECL_METATYPE_EXTERN_TAGGED(SecuritiesDisplayData, SecuritiesDisplayData, )
QT_DECL_METATYPE_EXTERN_TAGGED(OptionBaseQuotItem, OptionBaseQuotItem, )
QT_DECL_METATYPE_EXTERN_TAGGED(OptionQuotRow, OptionQuotRow, )
QT_DECL_METATYPE_EXTERN_TAGGED(OrderDepthRow, OrderDepthRow, )
QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::FuzzySearchResults, market_quote_FuzzySearchResults, )
