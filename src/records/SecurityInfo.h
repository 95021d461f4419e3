#pragma once
// Static information of one security, merged from the quote feed, the product
// master and the supported-futures records. Field names are also the column
// names of the local product-master cache, letter for letter.
#include <QDate>
#include <QMetaType>
#include <QString>

namespace market_quote {

struct SecurityInfo
{
    QString symbol;
    qint32 prod_type = 0; // 2 futures, 3 options; 1, 4, 6-9 exchange-traded securities
    QString chi_name;     // traditional Chinese
    QString gb_name;      // simplified Chinese
    QString eng_name;
    QString short_name;
    qint32 lot_size = 0;
    double offet_price = 0;
    double contract_size = 0;
    double contract_multiplier = 0;
    QDate maturity_date;
    double strike_price = 0;
    qint8 put_call = 0;
    QString series; // product code
    QString exchange;
    QString currency;
    qint32 leg_count = 0; // 2 or more for combinations
    QString spread_code;
    QString last_trade_date;
    QString first_notice_date;
    QString last_notice_date;
    QString first_holding_date;
    QString last_holding_date;
    QString first_delivery_date;
    QString last_delivery_date;
    QString first_trading_date;
    QString final_settlement_date;
    QString trading_hours;
    QString eng_contrac_uint;
    QString gb_contrac_uint;
    QString chi_contrac_uint;
    QString fraction;
    QString eng_minimum_price_fluction;
    QString gb_minimum_price_fluction;
    QString chi_minimum_price_fluction;
    double price_multiplier = 0; // fraction unit
    double price_decimal = 0;    // fraction digits
    double prcice_multiplier2 = 0;
    qint32 lement_display = 0; // 1 cash settled, 2 otherwise, 0 until merged
    double init_margin = 0;
    double maintaince_margin = 0;
    bool is_converted_score = false; // prices are written as fractions
    bool is_supported_futures_init = false;
    bool is_product_master_init = false;
    bool is_quote_init = false;
    // Not cached. Bit 0 supported-futures part stale, bit 4 product-master
    // part stale, bit 8 quote-feed part stale.
    quint32 refresh_flags = 0;
};

} // namespace market_quote

QT_DECL_METATYPE_EXTERN_TAGGED(market_quote::SecurityInfo, market_quote_SecurityInfo, )
