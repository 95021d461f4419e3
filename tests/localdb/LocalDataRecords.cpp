/*
 * Builds filled records for the cache tests and turns records into lists of texts that can be
 * compared. A test creates a record with one of the sample functions, sends it through the client
 * and compares fieldsOf of the written and the read record, so a mismatch shows the differing
 * texts. Each generated text carries the zero-based position of its field in the matching fieldsOf
 * list, which makes a swapped column visible. A field added to a record has to be added to both
 * its sample function and its fieldsOf, or its loss goes unnoticed.
 */
#include "LocalDataRecords.h"

namespace localdbtest {
namespace {

QString t(const QString& v) { return v; }
QString t(qint32 v) { return QString::number(v); }
QString t(qint64 v) { return QString::number(v); }
// Widened to int so that the value prints as a number: -1 becomes "-1".
QString t(qint8 v) { return QString::number(int(v)); }
// 17 significant digits tell any two different doubles apart. With the default of 6, a small
// rounding loss in the database would give equal texts.
QString t(double v) { return QString::number(v, 'g', 17); }
QString t(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString t(quint32 v) { return QString::number(v); }
// An invalid date would otherwise print as an empty text; the marker makes it plain in a failure
// message.
QString t(const QDate& v) { return v.isValid() ? v.toString(Qt::ISODate) : QStringLiteral("<invalid>"); }

// Turns each argument into text with the matching t overload. The overloads have to stand above
// this template, because for built-in types such as double the compiler considers only those
// declared before it.
template <typename... T>
QStringList texts(const T&... v)
{
    // The braces fix the evaluation and the order from left to right, so position i of the list is
    // argument i.
    return {t(v)...};
}

// Distinct texts per field, with characters outside Latin-1.
QString s(const QString& base, int n, int field)
{
    // For base HSIZ9, n 1 and field 2 this gives "HSIZ9-1-2 恒指". The base must not contain a
    // marker such as %2, because the later arg calls would fill it in.
    return QStringLiteral("%1-%2-%3 恒指").arg(base).arg(n).arg(field);
}

} // namespace

// Fills one security. Most numbers are shifted by n, so two records with different n also differ
// in their numeric fields. refresh_flags is not assigned here.
market_quote::SecurityInfo sampleSecurity(const QString& symbol, int n)
{
    market_quote::SecurityInfo r;
    r.symbol = symbol;
    r.prod_type = 2;
    r.chi_name = s(symbol, n, 2);
    r.gb_name = s(symbol, n, 3);
    r.eng_name = s(symbol, n, 4);
    r.short_name = QString(); // empty: stored as '', never NULL
    r.lot_size = 100 + n;
    // The fractions in this record, such as 0.25, 0.5 and 10.125, are exact in binary, so a
    // difference after reading is a real change and not decimal rounding.
    r.offet_price = 0.25 + n;
    r.contract_size = 50.5 + n;
    r.contract_multiplier = 10.125 + n;
    // Type 2 records are dropped once their maturity has passed, so the date lies far ahead of the
    // day the tests read with.
    r.maturity_date = QDate(2099, 12, 30);
    r.strike_price = 23000.5 + n;
    r.put_call = -1;
    r.series = s(symbol, n, 13);
    r.exchange = QStringLiteral("HKFE");
    r.currency = QStringLiteral("HKD");
    r.leg_count = 1 + n;
    r.spread_code = s(symbol, n, 17);
    r.last_trade_date = s(symbol, n, 18);
    r.first_notice_date = s(symbol, n, 19);
    r.last_notice_date = s(symbol, n, 20);
    r.first_holding_date = s(symbol, n, 21);
    r.last_holding_date = s(symbol, n, 22);
    r.first_delivery_date = s(symbol, n, 23);
    r.last_delivery_date = s(symbol, n, 24);
    r.first_trading_date = s(symbol, n, 25);
    r.final_settlement_date = s(symbol, n, 26);
    r.trading_hours = s(symbol, n, 27);
    r.eng_contrac_uint = s(symbol, n, 28);
    r.gb_contrac_uint = s(symbol, n, 29);
    r.chi_contrac_uint = s(symbol, n, 30);
    r.fraction = s(symbol, n, 31);
    r.eng_minimum_price_fluction = s(symbol, n, 32);
    r.gb_minimum_price_fluction = s(symbol, n, 33);
    r.chi_minimum_price_fluction = s(symbol, n, 34);
    r.price_multiplier = 32 + n;
    r.price_decimal = 2 + n;
    r.prcice_multiplier2 = 0.5 + n;
    r.lement_display = 2;
    r.init_margin = 1234.5 + n;
    r.maintaince_margin = 987.25 + n;
    // The four flags alternate, so two neighbouring columns that change places are noticed.
    r.is_converted_score = true;
    r.is_supported_futures_init = false;
    r.is_product_master_init = true;
    r.is_quote_init = false;
    return r;
}

// Fills one series record. The type and the expiry date get real values because the reader uses
// them to drop expired contracts; the other dates are plain texts here and can hold generated
// ones.
ProducMaster::SeriesBaseInfo sampleSeries(const QString& localSymbol, int n)
{
    ProducMaster::SeriesBaseInfo r;
    r.regionID = s(localSymbol, n, 0);
    r.exchangeID = QStringLiteral("HKFE");
    r.submarket = s(localSymbol, n, 2);
    // A null text on purpose: the round trip test checks that its column holds an empty text and
    // not NULL.
    r.IMCMarketCode = QString();
    r.localSymbol = localSymbol;
    r.globalSymbol = s(localSymbol, n, 5);
    r.referSymbol = s(localSymbol, n, 6);
    r.ISINCode = s(localSymbol, n, 7);
    r.engName = s(localSymbol, n, 8);
    r.CHI_Name = s(localSymbol, n, 9);
    r.GB_Name = s(localSymbol, n, 10);
    r.productType = QStringLiteral("2");
    r.currency = s(localSymbol, n, 12);
    r.baseCurrency = s(localSymbol, n, 13);
    // Larger than 32 bits can hold. If the value were cut to 32 bits on the way, 5000000003 would
    // come back as 705032707.
    r.lotsize = 5000000000LL + n;
    r.listingDate = s(localSymbol, n, 15);
    r.lastTradeDate = s(localSymbol, n, 16);
    // A generated text here would not parse as a date, and a type 2 record with a malformed date
    // would not survive the read.
    r.expiryDate = QStringLiteral("2099-01-31");
    r.FinalSettlementDate = s(localSymbol, n, 18);
    r.contractMonth = s(localSymbol, n, 19);
    r.series = s(localSymbol, n, 20);
    r.underlier = s(localSymbol, n, 21);
    r.putCall = -2;
    r.style = 3 + n;
    r.strikePrice = 1.5 + n;
    r.strikePrice2 = 2.5 + n;
    r.conversionRatio = 3.5 + n;
    r.callPrice = 4.5 + n;
    r.contractSize = 5.5 + n;
    r.contractMultiplier = 6.5 + n;
    r.engName_short = s(localSymbol, n, 30);
    r.CHI_Name_short = s(localSymbol, n, 31);
    r.GB_Name_short = s(localSymbol, n, 32);
    r.isSuspended = 1;
    r.SuspendedStartDate = s(localSymbol, n, 34);
    r.issueShares = 7000000000LL + n;
    r.isSynthesis = true;
    r.sectorCode = s(localSymbol, n, 37);
    r.firstNoticeDate = s(localSymbol, n, 38);
    r.spreadTableCode = s(localSymbol, n, 39);
    r.legCount = 2;
    r.lastNoticeDate = s(localSymbol, n, 41);
    r.firstHoldingDate = s(localSymbol, n, 42);
    r.lastHoldingDate = s(localSymbol, n, 43);
    r.firstDeliveryDate = s(localSymbol, n, 44);
    r.lastDeliveryDate = s(localSymbol, n, 45);
    r.firstTradeDate = s(localSymbol, n, 46);
    r.margin_inital = 47.25 + n;
    r.margin_maintaince = 48.75 + n;
    return r;
}

// Fills one futures product. The decimal values also follow the field positions: contractSize is
// field 6 and starts at 6.5, contractMultiplier is field 7 and starts at 7.5.
ProducMaster::SupportedFuturesInfo sampleFutures(const QString& series, int n)
{
    ProducMaster::SupportedFuturesInfo r;
    r.regionID = s(series, n, 0);
    r.exchangeID = s(series, n, 1);
    r.series = series;
    r.engName = s(series, n, 3);
    r.GB_Name = s(series, n, 4);
    r.CHI_Name = QString();
    r.contractSize = 6.5 + n;
    r.contractMultiplier = 7.5 + n;
    r.currency = s(series, n, 8);
    r.priceMultiplier = 9.5 + n;
    r.priceMultiplier2 = 10.5 + n;
    r.priceDecimal = 11 + n;
    r.preMarketOpeningPeriod = s(series, n, 12);
    r.settlementMethod = s(series, n, 13);
    r.minimumPriceFluction_eng = s(series, n, 14);
    r.minimumPriceFluction_GB = s(series, n, 15);
    r.minimumPriceFluction_CHI = s(series, n, 16);
    r.sector = s(series, n, 17);
    r.area = s(series, n, 18);
    r.productCode = s(series, n, 19);
    r.clearingCode = s(series, n, 20);
    r.productLink = s(series, n, 21);
    r.tradingHours = s(series, n, 22);
    r.contractUnit_eng = s(series, n, 23);
    r.contractUnit_GB = s(series, n, 24);
    r.contractUnit_CHI = s(series, n, 25);
    r.fraction = s(series, n, 26);
    return r;
}

// Fills one broker. The short name in field 5 is generated while field 6 stays null, so the record
// carries both filled and empty texts.
ProducMaster::BrokerInfo sampleBroker(const QString& broker, int n)
{
    ProducMaster::BrokerInfo r;
    r.brokerNo = broker;
    r.participantId = s(broker, n, 1);
    r.participantName_eng = s(broker, n, 2);
    r.participantName_chs = s(broker, n, 3);
    r.participantName_cht = s(broker, n, 4);
    r.participantNameShortName_eng = s(broker, n, 5);
    r.participantNameShortName_chs = QString();
    r.participantNameShortName_cht = s(broker, n, 7);
    return r;
}

// Covers every field that sampleSecurity sets. refresh_flags is not in the list, so two records
// that differ only there compare as equal.
QStringList fieldsOf(const market_quote::SecurityInfo& r)
{
    return texts(r.symbol, r.prod_type, r.chi_name, r.gb_name, r.eng_name, r.short_name, r.lot_size, r.offet_price,
                 r.contract_size, r.contract_multiplier, r.maturity_date, r.strike_price, r.put_call, r.series,
                 r.exchange, r.currency, r.leg_count, r.spread_code, r.last_trade_date, r.first_notice_date,
                 r.last_notice_date, r.first_holding_date, r.last_holding_date, r.first_delivery_date,
                 r.last_delivery_date, r.first_trading_date, r.final_settlement_date, r.trading_hours,
                 r.eng_contrac_uint, r.gb_contrac_uint, r.chi_contrac_uint, r.fraction, r.eng_minimum_price_fluction,
                 r.gb_minimum_price_fluction, r.chi_minimum_price_fluction, r.price_multiplier, r.price_decimal,
                 r.prcice_multiplier2, r.lement_display, r.init_margin, r.maintaince_margin, r.is_converted_score,
                 r.is_supported_futures_init, r.is_product_master_init, r.is_quote_init);
}

// The order has to stay in step with the numbers in sampleSeries: regionID is 0 and
// margin_maintaince is 48. Adding a field in the middle shifts the numbers after it.
QStringList fieldsOf(const ProducMaster::SeriesBaseInfo& r)
{
    return texts(r.regionID, r.exchangeID, r.submarket, r.IMCMarketCode, r.localSymbol, r.globalSymbol, r.referSymbol,
                 r.ISINCode, r.engName, r.CHI_Name, r.GB_Name, r.productType, r.currency, r.baseCurrency, r.lotsize,
                 r.listingDate, r.lastTradeDate, r.expiryDate, r.FinalSettlementDate, r.contractMonth, r.series,
                 r.underlier, r.putCall, r.style, r.strikePrice, r.strikePrice2, r.conversionRatio, r.callPrice,
                 r.contractSize, r.contractMultiplier, r.engName_short, r.CHI_Name_short, r.GB_Name_short,
                 r.isSuspended, r.SuspendedStartDate, r.issueShares, r.isSynthesis, r.sectorCode, r.firstNoticeDate,
                 r.spreadTableCode, r.legCount, r.lastNoticeDate, r.firstHoldingDate, r.lastHoldingDate,
                 r.firstDeliveryDate, r.lastDeliveryDate, r.firstTradeDate, r.margin_inital, r.margin_maintaince);
}

QStringList fieldsOf(const ProducMaster::SupportedFuturesInfo& r)
{
    return texts(r.regionID, r.exchangeID, r.series, r.engName, r.GB_Name, r.CHI_Name, r.contractSize,
                 r.contractMultiplier, r.currency, r.priceMultiplier, r.priceMultiplier2, r.priceDecimal,
                 r.preMarketOpeningPeriod, r.settlementMethod, r.minimumPriceFluction_eng, r.minimumPriceFluction_GB,
                 r.minimumPriceFluction_CHI, r.sector, r.area, r.productCode, r.clearingCode, r.productLink,
                 r.tradingHours, r.contractUnit_eng, r.contractUnit_GB, r.contractUnit_CHI, r.fraction);
}

// The test compares broker records held by value, so this list, not object identity, decides
// whether two of them match.
QStringList fieldsOf(const ProducMaster::BrokerInfo& r)
{
    return texts(r.brokerNo, r.participantId, r.participantName_eng, r.participantName_chs, r.participantName_cht,
                 r.participantNameShortName_eng, r.participantNameShortName_chs, r.participantNameShortName_cht);
}

} // namespace localdbtest
