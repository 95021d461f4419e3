#pragma once
// The interfaces through which the market-side UI data manager hands the
// quote models' answers to the views. Each function has an empty default, so
// a view overrides only what it asks for. Payloads are passed by const
// reference and are valid only during the call.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "MarketRecords.h"
#include "QuoteDisplayRecords.h"
#include "QuoteRecords.h"

struct ST_IMsg_QuoteStatus_Out;

namespace market_quote {

// What the quote views ask of the manager besides the registries.
class MarketDataProvider
{
public:
    virtual int getLanguage() = 0;

protected:
    ~MarketDataProvider() = default;
};

} // namespace market_quote

// The order-depth answer as the view shows it: bid rows, then ask rows.
struct OrderDepthRows
{
    QList<OrderDepthRow> bidRows;
    QList<OrderDepthRow> askRows;
};

class UiQuotationDataCallBack
{
public:
    virtual ~UiQuotationDataCallBack() = default;
    virtual void updateQuotationData(const QuotationDisplayData&) {}
    // By value: the answer crosses from the centre as its own copy.
    virtual void updateLevelQuot(market_quote::LevelQuot) {}
    virtual void updateHisTickData(const QList<Quotation::TradeTickerItem>&) {}
    virtual void updateRealTradeTick(const QList<Quotation::TradeTickerItem>&) {}
    // The quote source is being switched: subscribe again.
    virtual void onQuoteSourceChanged() {}
};

class UiQuotDataCallBack
{
public:
    virtual ~UiQuotDataCallBack() = default;
    virtual void updateQuotListData(const QMap<int, QuoteDisplayData>&) {}
    virtual void updateQuotListRowCount(int) {}
};

class UiWatchListDataCallBack
{
public:
    virtual ~UiWatchListDataCallBack() = default;
    virtual void updateWatchListData(const QMap<int, WatchListDisplayData>&) {}
    virtual void updateWatchListRowCount() {}
};

class UiSecuritiesQuotDataCallBack
{
public:
    virtual ~UiSecuritiesQuotDataCallBack() = default;
    virtual void updateSecuritiesQuoteList(const QMap<int, SecuritiesDisplayData>&) {}
    virtual void updateSecuritiesQuoteListRow(int) {}
};

// The interfaces below are never deleted through their base: the destructor
// is protected rather than virtual.
class UiFuturesOptionQuotCallBack
{
public:
    virtual void updateOptionSeries(const QStringList&) {}
    // The months of the named series (empty for a series without months).
    virtual void updateOptionMonth(const QString& /*series*/, const QStringList&) {}
    virtual void updateOptionBaseQuote(const OptionBaseQuotItem&) {}
    virtual void updateOptionQuote(const QMap<int, OptionQuotRow>&) {}

protected:
    ~UiFuturesOptionQuotCallBack() = default;
};

class UiTradeTickerCallBack
{
public:
    virtual ~UiTradeTickerCallBack() = default;
    virtual void updateTradeTicker(int, int, const QMap<int, Quotation::TradeTickerItem>&) {}
};

class UiQuoteStatusCallBack
{
public:
    virtual void updateQuoteStatus(const ST_IMsg_QuoteStatus_Out&) {}

protected:
    ~UiQuoteStatusCallBack() = default;
};

class UiOrderDepthDataCallback
{
public:
    virtual void updateOrderDepthData(const OrderDepthRows&) {}

protected:
    ~UiOrderDepthDataCallback() = default;
};

class UiTradeDataCallback
{
public:
    virtual void updateTradeData(QString, const market_quote::TradeDataItem&) {}

protected:
    ~UiTradeDataCallback() = default;
};
