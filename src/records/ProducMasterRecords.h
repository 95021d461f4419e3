#pragma once
// Element records of the product master's answers: series and contracts,
// supported futures, liquidation days, code descriptions, holidays, option
// chains and warrants. Plain values, filled once by the product-master
// decoders and read-only afterwards; texts start empty and numbers at 0.
// Option-chain texts stay byte strings, as the service sends them.
#include "BrokerInfo.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace ProducMaster {

// One product series, futures contract, security or option contract.
struct SeriesBaseInfo
{
    QString regionID;
    QString exchangeID;
    QString submarket;
    QString IMCMarketCode;
    QString localSymbol; // the symbol the terminal quotes and trades
    QString globalSymbol;
    QString referSymbol;
    QString ISINCode;
    QString engName;
    QString CHI_Name; // traditional Chinese
    QString GB_Name;  // simplified Chinese
    QString productType;
    QString currency;
    QString baseCurrency;
    qint64 lotsize = 0;
    QString listingDate;
    QString lastTradeDate;
    QString expiryDate;
    QString FinalSettlementDate;
    QString contractMonth;
    QString series;
    QString underlier;
    qint32 putCall = 0;
    qint32 style = 0;
    double strikePrice = 0;
    double strikePrice2 = 0;
    double conversionRatio = 0;
    double callPrice = 0;
    double contractSize = 0;
    double contractMultiplier = 0;
    QString engName_short;
    QString CHI_Name_short;
    QString GB_Name_short;
    qint32 isSuspended = 0;
    QString SuspendedStartDate;
    qint64 issueShares = 0;
    bool isSynthesis = false;
    QString sectorCode;
    QString firstNoticeDate;
    QString spreadTableCode;
    qint32 legCount = 0;
    QString lastNoticeDate;
    QString firstHoldingDate;
    QString lastHoldingDate;
    QString firstDeliveryDate;
    QString lastDeliveryDate;
    QString firstTradeDate;
    double margin_inital = 0;
    double margin_maintaince = 0;
};

// One supported futures product. The fluctuation and unit texts arrive as
// "english;simplified;traditional" and are split here.
struct SupportedFuturesInfo
{
    QString regionID;
    QString exchangeID;
    QString series;
    QString engName;
    QString GB_Name;
    QString CHI_Name;
    double contractSize = 0;
    double contractMultiplier = 0;
    QString currency;
    double priceMultiplier = 0;
    double priceMultiplier2 = 0;
    double priceDecimal = 0;
    QString preMarketOpeningPeriod;
    QString settlementMethod;
    QString minimumPriceFluction_eng;
    QString minimumPriceFluction_GB;
    QString minimumPriceFluction_CHI;
    QString sector;
    QString area;
    QString productCode;
    QString clearingCode;
    QString productLink;
    QString tradingHours;
    QString contractUnit_eng;
    QString contractUnit_GB;
    QString contractUnit_CHI;
    QString fraction; // the tick as written before its unit
};

// The liquidation (close-out) day of one contract.
struct LiquidDateInfo
{
    QString regionID;
    QString exchangeID;
    QString localSymbol;
    QString referSymbol;
    QString liquidDay;
};

struct CodeDescription
{
    QString Code;
    QString engName;
    QString CHS_Name;
    QString CHT_Name;
    QString Description;
};

// One holiday entry of an exchange.
struct HolidayInfo
{
    QString regionID;
    QString exchangeID;
    QString holidayDescription;
    QString holidayDescription_sc;
    QString holidayDescription_tc;
    QString holidayDate;
    QString tradeDay;
    QString calendarDay;
    QString time;
    QString timeZone;
    QString sectorCode;
};

// One option contract.
struct OptionInfo
{
    SeriesBaseInfo baseInfo;
    QByteArray series;
    QByteArray underlier;
    double contractSize = 0;
    double contractMultiplier = 0;
    QByteArray expiryDay;
    QByteArray lastTradeDay;
    QByteArray contractMonth;
    qint32 putCall = 0;
    qint32 style = 0;
    double strikePrice = 0;
    qint32 legCount = 0;
    qint32 decimalInStrikePrice = 0;
    qint32 decimalInContractSize = 0;
    qint32 decimalInPremium = 0;
};

// The options of one series and contract month.
struct OptionsChain
{
    QByteArray regionID;
    QByteArray exchangeID;
    QByteArray series;
    QByteArray contractMonth;
    QList<OptionInfo> options;
};

struct OptionsChainBySeries
{
    QByteArray regionID;
    QByteArray exchangeID;
    QByteArray series;
    QList<OptionsChain> chains;
};

struct SupportedOptions
{
    bool success = false;
    qint32 errCode = 0;
    QByteArray errMsg;
    QList<OptionsChainBySeries> items;
};

struct ProductBaseInfo
{
    QString regionID;
    QString exchangeID;
    QString submarket;
    QString micCode;
    QString localSymbol;
    QString globalSymbol;
    QString referSymbol;
    QString ISINCode;
    QString engName;
    QString CHI_Name;
    QString GB_Name;
    qint32 productType = 0;
    QString baseCurrency;
    QString quoteCurrency;
    QString settlementCurrency;
    qint64 lotsize = 0;
    QString listingDay;
    QString spreadTableCode;
    QString engName_full;
    QString CHI_Name_full;
    QString GB_Name_full;
};

struct WarrantBaseInfo
{
    qint32 warrantType = 0;
    QString underlier;
    qint32 putCall = 0;
    qint32 style = 0;
    double strikePrice = 0;
    double strikePrice2 = 0;
    double callPrice = 0;
    double conversionRatio = 0;
    qint32 settlementMethod = 0;
    QString expireDay;    // "yyyy-MM-dd"
    QString lastTradeDay; // "yyyy-MM-dd"
    QString issuer;
    QString issuer_chiName;
    QString issuer_GBName;
};

struct WarrantExtendInfo
{
    double gearing = 0;
    double gearing_effective = 0;
    double outstanding_qty = 0;
    double outstanding_ratio = 0;
    double delta = 0;
};

// One warrant, CBBC or inline warrant.
struct SecuritiesBaseInfo
{
    ProductBaseInfo baseInfo;
    WarrantBaseInfo warrantSpecInfo;
    WarrantExtendInfo warrantExtendInfo;
};

// The derivative warrants of one underlying, keyed by global symbol.
struct WarrantByUnderlier
{
    QString regionID;
    QString exchangeID;
    QString underlier;
    QMap<QString, SecuritiesBaseInfo> warrantList; // all three kinds
    QMap<QString, SecuritiesBaseInfo> cbbcList;
    QMap<QString, SecuritiesBaseInfo> inlineList;
};

} // namespace ProducMaster
