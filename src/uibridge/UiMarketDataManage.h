#pragma once
// The market-side UI data manager: on the GUI thread, the one place through
// which quote views ask the quote models for data and get their answers.
// Views register a callback under their view id, then request; requests go
// out as bus messages on the eight channels (or as direct requests of the
// market data centre), answers come back queued and are handed to the view
// registered under the answer's view id.
//
// The registries hold plain pointers the views own: a view removes itself
// before it is destroyed.
#include <QDate>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "InnerMessage.h"
#include "ProducMasterRecords.h"
#include "QuoteDisplayRecords.h"
#include "UiMarketCallbacks.h"

class QTimer;
class CLoginDataManager;
class MarketDataCenter;
class UiMsgNotifyManage;

class UiMarketDataManage : public CInnerMessage, public market_quote::MarketDataProvider
{
    Q_OBJECT
public:
    // What the manager listens to and tells through; null ones are skipped.
    struct Sources
    {
        MarketDataCenter* market = nullptr;
        CLoginDataManager* store = nullptr;
        // Shows the degraded-quotation notice; the process-wide one when
        // null (reached only when such a notice comes).
        UiMsgNotifyManage* notifier = nullptr;
    };

    // Listens to the eight bus channels at once; the centre, the language
    // and the notifier come with init.
    explicit UiMarketDataManage(QObject* parent = nullptr);
    ~UiMarketDataManage() override;

    // Connects the market data centre's answers and the language setting of
    // the given sources. Safe to call again: connections are not doubled.
    bool init(const Sources& sources);
    // Nothing to connect: true.
    bool init();

    // Registrations (no message is sent).
    void addQuotDataCallback(int viewId, UiQuotDataCallBack* callback);
    void removeQuotDataCallback(int viewId);
    // Removes the entry only when it still is the caller's, so a view that
    // goes after a newer one of the same id leaves the newer registered.
    void removeQuotDataCallback(int viewId, UiQuotDataCallBack* callback);
    void addWatchListCallback(const QString& viewId, UiWatchListDataCallBack* callback);
    void removeWatchListCallback(const QString& viewId);
    void addQuotationCallback(const QString& viewId, UiQuotationDataCallBack* callback);
    void addQuoteStatusCallback(const QString& viewId, UiQuoteStatusCallBack* callback);
    // Called by a status view's destructor, so that no answer reaches it
    // afterwards (also in the middle of a broadcast).
    void removeQuoteStatusCallback(const QString& viewId);
    void addTradeDataCallback(const QString& viewId, UiTradeDataCallback* callback);
    void removeTradeDataCallback(const QString& viewId);
    void removeHisTickCallback(const QString& viewId);
    void addSecuritiesQuotCallback(int modelId, UiSecuritiesQuotDataCallBack* callback);
    // Called by a list model's destructor (only its own entry goes), so that
    // no late answer reaches freed memory.
    void removeSecuritiesQuotCallback(int modelId, UiSecuritiesQuotDataCallBack* callback);
    void addOptionQuotCallback(const QString& viewId, UiFuturesOptionQuotCallBack* callback);
    void removeOptionQuotCallback(const QString& viewId);
    void addOrderDepthCallback(const QString& viewId, UiOrderDepthDataCallback* callback);
    void removeOrderDepthCallback(const QString& viewId);

    // Requests.
    void fuzzySearch(const QString& text);
    void resetFuzzySearch();
    void subQuotList(const QString& listKey, const QString& series);
    void clearQuotList(const QString& series);
    void updateQuotListRange(int beginRow, int endRow, int viewId);
    void sortQuotList(int viewId, int column, int sortOrder);
    void updateQuotFilter(const quotModel::FilterStruct& filterOptions);
    void queryQuotFilter();
    void clearQuotListCache();
    void queryWatchList(const QString& viewId, const QString& symbol, int beginRow, int endRow, int groupId);
    void sortWatchList(const QString& viewId, int groupId, int column, int sortType);
    void subQuotation(const QString& viewId, const QString& symbol, UiQuotationDataCallBack* callback);
    void queryHisTick(const QString& viewId, const QString& symbol, int tickKind, UiQuotationDataCallBack* callback);
    void unsubQuotation(const QString& viewId);
    void createTradeTickerModel(const QString& viewId, UiTradeTickerCallBack* callback, int kind);
    void removeTradeTickerCallback(const QString& viewId);
    void setQuotationSymbol(const QString& viewId, const QString& symbol);
    void setTradeTickerStopUpdate(const QString& viewId, int stop);
    void queryTradeTicker(const QString& viewId, const QString& symbol, int start, int count);
    void queryQuoteStatus();
    void queryOptionSeries(const QString& viewId);
    void queryOptionMonth(const QString& viewId, const QString& series);
    void queryOptionQuote(const QString& viewId, const QString& symbol, int strikes, int firstRow, int lastRow);
    void queryOptionBaseQuoteMonth(const QString& viewId, const QString& symbol);
    void querySecuritiesQuote(int modelId, int firstRow, int rowCount);
    void clearSecuritiesQuote(int modelId);
    void subOrderDepth(const QString& viewId, const QString& symbol, int levels);
    void queryLevelQuot(const QString& viewId, const QString& symbol);
    void queryTradeData(const QString& viewId, const QString& symbol, bool isNeedPrice);

    // Weekends always; otherwise a full-day entry of the exchange's
    // product-master holiday list.
    bool isHoliday(const QString& exchange, const QDate& date) const;

    int getLanguage() override { return language; }

    // For the tests and the benchmark.
    bool isDepthTimerActive() const;
    int depthTimerInterval() const;
    QStringList quoteStatusViewIds() const { return quoteStatusCallbacks.keys(); }

signals:
    void fuzzySearchResultSignal(QList<market_quote::FuzzySearchResults> result);
    void updateQuotFilterDataSignal(QMap<ProducMaster::ERegionId, quotModel::FilterStruct> filterData);

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;
    void updateLanguageSlot(int language);
    void updateLevelQuotSlot(QString viewId, market_quote::LevelQuot levelQuot);
    void updateTradeDataSlot(QString viewId, market_quote::TradeDataItem tradeData);
    // Re-posts every stored order-depth request, in view-id order.
    void postOrderDepthRequests();

private:
    void post(int channel, const IMsgPtr& msg);
    void quoteSourceChanged(int changeType);
    void quoteChangeFinished(int isAll);

    int language = 0;
    QMap<QString, UiFuturesOptionQuotCallBack*> optionCallbacks;
    QMap<int, UiQuotDataCallBack*> quotListCallbacks;
    QMap<QString, UiWatchListDataCallBack*> watchListCallbacks;
    QMap<QString, QMap<QString, ProducMaster::HolidayInfo>> holidays;
    QMap<QString, UiQuotationDataCallBack*> quotationCallbacks;
    QMap<QString, UiQuoteStatusCallBack*> quoteStatusCallbacks;
    QMap<QString, UiTradeDataCallback*> tradeDataCallbacks;
    QMap<QString, UiQuotationDataCallBack*> tickCallbacks;
    QMap<QString, UiTradeTickerCallBack*> tradeTickerCallbacks;
    QMap<int, UiSecuritiesQuotDataCallBack*> securitiesCallbacks;
    QMap<QString, UiOrderDepthDataCallback*> orderDepthCallbacks;
    QMap<QString, IMsgPtr> orderDepthRequests;
    QTimer* depthTimer = nullptr;

    QPointer<MarketDataCenter> m_market;
    QPointer<UiMsgNotifyManage> m_notifier;
};
