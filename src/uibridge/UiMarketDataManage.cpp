/*
 * Stands between the views and the quote models. A view's request becomes a typed bus message on
 * one of the channels, or a signal on the market centre; the answer comes back through onIMsgSlot
 * or an update slot and is passed to the view registered under its id, broadcast to a registry, or
 * re-emitted as a signal. A view therefore registers first and asks afterwards, and an answer
 * whose id has left the registry is dropped. Order depth works differently: its requests are
 * stored, and a timer posts them again and again while depth callbacks exist.
 */
#include "UiMarketDataManage.h"

#include "BaseConfig.h"
#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "LogModule.h"
#include "LogThread.h"
#include "LoginDataManager.h"
#include "MarketDataCenter.h"
#include "ProductMasterMessages.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelAnswersB.h"
#include "SessionInfo.h"
#include "UiMsgNotifyManage.h"

#include <QTimer>

namespace {

constexpr int kDepthIntervalMs = 1000;
constexpr int kLanguageSetting = 3;

// Some records serve several message types, so the type is written here and is what tells them
// apart: ST_IMsg_QuotList_Sub goes out both as IMsg_QuotList_Sub and as
// IMsg_QuotList_SeriesChange.
template <class T>
std::shared_ptr<T> make(int type)
{
    auto msg = std::make_shared<T>();
    msg->msgType = type;
    return msg;
}

// Calls `call` on every entry of a registry, walking a copy so that a
// callback may change the registry; an entry removed (or replaced) during the
// walk is skipped.
template <class Key, class Callback, class Call>
void broadcast(const QMap<Key, Callback*>& registry, Call call)
{
    // QMap shares its data implicitly, so the copy is cheap; when a callback changes the registry,
    // the registry detaches and the iterators of this walk stay valid.
    const QMap<Key, Callback*> snapshot = registry;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        // The registry is read live: value() gives null for a key that an earlier callback removed
        // and the new pointer for one it replaced, so neither equals the snapshot's entry. The
        // second test skips an entry registered as null.
        if (registry.value(it.key()) != it.value() || !it.value())
            continue;
        call(it.value());
    }
}

} // namespace

UiMarketDataManage::UiMarketDataManage(QObject* parent)
    : CInnerMessage(parent)
{
    // A queued connection can carry only argument types known to the meta-type system, so this
    // comes ahead of the connects.
    registerBusMetaTypes();
    language = BaseConfig::instance()->getViewParam(kLanguageSetting);
    // Only the channels in the map at this moment are connected, and init does not repeat the
    // step, so the channels have to exist before this object is built.
    const CDataModelControl::Registry& channels = CDataModelControl::channelMap();
    for (auto it = channels.cbegin(); it != channels.cend(); ++it)
        connect(it.value(), &CInnerMessage::outIMsgSignal, this, &UiMarketDataManage::onIMsgSlot);
    // Created stopped: the first order-depth registration starts it and the last removal stops it.
    depthTimer = new QTimer(this);
    depthTimer->setInterval(kDepthIntervalMs);
    depthTimer->setSingleShot(false);
    connect(depthTimer, &QTimer::timeout, this, &UiMarketDataManage::postOrderDepthRequests);
}

UiMarketDataManage::~UiMarketDataManage() = default;

// Adds nothing to the channel connections of the constructor. Level quotes and trade data need the
// overload with Sources, which sets the market centre they are asked from.
bool UiMarketDataManage::init()
{
    return true;
}

// Each source is optional. The unique connections let this run again with the same objects without
// doubling their answers.
bool UiMarketDataManage::init(const Sources& sources)
{
    if (MarketDataCenter* market = sources.market) {
        registerMarketMetaTypes();
        connect(market, &CInnerMessage::outIMsgSignal, this, &UiMarketDataManage::onIMsgSlot, Qt::UniqueConnection);
        connect(market, &MarketDataCenter::outUpdateLevelQuotSignal, this, &UiMarketDataManage::updateLevelQuotSlot,
                Qt::UniqueConnection);
        connect(market, &MarketDataCenter::outUpdateTradeDataSignal, this, &UiMarketDataManage::updateTradeDataSlot,
                Qt::UniqueConnection);
    }
    if (CLoginDataManager* store = sources.store) {
        connect(store, &CLoginDataManager::updateLanguageSignal, this, &UiMarketDataManage::updateLanguageSlot,
                Qt::UniqueConnection);
        // Takes the place of the value the constructor read from BaseConfig; later changes arrive
        // through updateLanguageSlot.
        language = store->getViewParam(kLanguageSetting);
    }
    if (sources.notifier)
        m_notifier = sources.notifier;
    // A call without a market source keeps the centre of an earlier call.
    m_market = sources.market ? sources.market : m_market.data();
    return true;
}

// ---- registrations -------------------------------------------------------

void UiMarketDataManage::addQuotDataCallback(int viewId, UiQuotDataCallBack* callback)
{
    // insert() replaces, so the latest view to register under an id gets its answers. The other
    // registries keep the first entry until it is removed.
    quotListCallbacks.insert(viewId, callback);
}

void UiMarketDataManage::removeQuotDataCallback(int viewId)
{
    quotListCallbacks.remove(viewId);
}

// For a view that may have been replaced under its id: if B registered id 5 after A, A's removal
// finds B there and leaves it in place.
void UiMarketDataManage::removeQuotDataCallback(int viewId, UiQuotDataCallBack* callback)
{
    if (quotListCallbacks.value(viewId) == callback)
        quotListCallbacks.remove(viewId);
}

// A second registration under a held id is ignored, so a view that takes over an id must have the
// old entry removed first.
void UiMarketDataManage::addWatchListCallback(const QString& viewId, UiWatchListDataCallBack* callback)
{
    if (!watchListCallbacks.contains(viewId))
        watchListCallbacks.insert(viewId, callback);
}

void UiMarketDataManage::removeWatchListCallback(const QString& viewId)
{
    watchListCallbacks.remove(viewId);
}

void UiMarketDataManage::addQuotationCallback(const QString& viewId, UiQuotationDataCallBack* callback)
{
    if (!quotationCallbacks.contains(viewId))
        quotationCallbacks.insert(viewId, callback);
}

void UiMarketDataManage::addQuoteStatusCallback(const QString& viewId, UiQuoteStatusCallBack* callback)
{
    if (!quoteStatusCallbacks.contains(viewId))
        quoteStatusCallbacks.insert(viewId, callback);
}

void UiMarketDataManage::removeQuoteStatusCallback(const QString& viewId)
{
    quoteStatusCallbacks.remove(viewId);
}

void UiMarketDataManage::addTradeDataCallback(const QString& viewId, UiTradeDataCallback* callback)
{
    if (!tradeDataCallbacks.contains(viewId))
        tradeDataCallbacks.insert(viewId, callback);
}

void UiMarketDataManage::removeTradeDataCallback(const QString& viewId)
{
    tradeDataCallbacks.remove(viewId);
}

// The entry is made by queryHisTick and stays after the answer, so the view has to call this
// before it is destroyed. No message goes to the model.
void UiMarketDataManage::removeHisTickCallback(const QString& viewId)
{
    tickCallbacks.remove(viewId);
}

void UiMarketDataManage::addSecuritiesQuotCallback(int modelId, UiSecuritiesQuotDataCallBack* callback)
{
    if (!securitiesCallbacks.contains(modelId))
        securitiesCallbacks.insert(modelId, callback);
}

// Since the first registration wins, a view whose own add was ignored must not take out the holder
// of the model id; the pointer comparison prevents that.
void UiMarketDataManage::removeSecuritiesQuotCallback(int modelId, UiSecuritiesQuotDataCallBack* callback)
{
    if (securitiesCallbacks.value(modelId) == callback)
        securitiesCallbacks.remove(modelId);
}

void UiMarketDataManage::addOptionQuotCallback(const QString& viewId, UiFuturesOptionQuotCallBack* callback)
{
    if (!optionCallbacks.contains(viewId))
        optionCallbacks.insert(viewId, callback);
}

void UiMarketDataManage::removeOptionQuotCallback(const QString& viewId)
{
    optionCallbacks.remove(viewId);
}

void UiMarketDataManage::addOrderDepthCallback(const QString& viewId, UiOrderDepthDataCallback* callback)
{
    // A held id means the timer already runs, so there is nothing more to start.
    if (orderDepthCallbacks.contains(viewId))
        return;
    orderDepthCallbacks.insert(viewId, callback);
    if (!depthTimer->isActive())
        depthTimer->start();
}

void UiMarketDataManage::removeOrderDepthCallback(const QString& viewId)
{
    // The stored request goes with its callback; otherwise the timer, kept running by other views,
    // would go on posting it.
    if (orderDepthCallbacks.remove(viewId) > 0)
        orderDepthRequests.remove(viewId);
    if (orderDepthCallbacks.isEmpty() && depthTimer->isActive())
        depthTimer->stop();
}

// ---- requests ------------------------------------------------------------

void UiMarketDataManage::post(int channel, const IMsgPtr& msg)
{
    // A channel number that yields no channel drops the message, and the caller is not told.
    if (CDataModelControl* target = CDataModelControl::getChannel(CDataModelControl::channelMap(), channel))
        emit target->inIMsgSignal(msg);
}

void UiMarketDataManage::fuzzySearch(const QString& text)
{
    auto msg = make<ST_IMsg_FuzzyMatch_Search>(IMsg_FuzzyMatch_Search);
    msg->searchText = text;
    post(FuzzyMatchChannel, msg);
}

void UiMarketDataManage::resetFuzzySearch()
{
    // Clearing needs no fields of its own, so the base record with its type is enough.
    post(FuzzyMatchChannel, make<ST_IMsg_Base>(IMsg_FuzzyMatch_Clear));
}

void UiMarketDataManage::subQuotList(const QString& listKey, const QString& series)
{
    auto msg = make<ST_IMsg_QuotList_Sub>(IMsg_QuotList_Sub);
    // The names cross over here: the parameter listKey travels in the field regionId, and series
    // travels in the field listKey.
    msg->regionId = listKey;
    msg->listKey = series;
    post(QuotListChannel, msg);
}

void UiMarketDataManage::clearQuotList(const QString& series)
{
    auto msg = make<ST_IMsg_QuotList_Sub>(IMsg_QuotList_SeriesChange);
    // The series goes in regionId this time, whereas subQuotList sends it in listKey.
    msg->regionId = series;
    post(QuotListChannel, msg);
}

void UiMarketDataManage::updateQuotListRange(int beginRow, int endRow, int viewId)
{
    auto msg = make<ST_IMsg_QuotList_Update>(IMsg_QuotList_DisplayRange);
    // The numbered fields have no fixed meaning across messages: the view id is third here but
    // first in sortQuotList. Their order belongs to the message type and must not be made uniform
    // on one side only.
    msg->intValue1 = beginRow;
    msg->intValue2 = endRow;
    msg->intValue3 = viewId;
    post(QuotListChannel, msg);
}

void UiMarketDataManage::sortQuotList(int viewId, int column, int sortOrder)
{
    auto msg = make<ST_IMsg_QuotList_Update>(IMsg_QuotList_Sort);
    msg->intValue1 = viewId;
    msg->intValue2 = column;
    msg->intValue3 = sortOrder;
    post(QuotListChannel, msg);
}

void UiMarketDataManage::updateQuotFilter(const quotModel::FilterStruct& filterOptions)
{
    auto msg = make<ST_IMsg_QuotList_UpdateFilter>(IMsg_QuotList_UpdateFilter);
    msg->regionId = filterOptions.regionId;
    msg->select = filterOptions.select;
    msg->exchangeSelect = filterOptions.exchangeSelect;
    msg->currencySelect = filterOptions.currencySelect;
    msg->typeSelect = filterOptions.typeSelect;
    // The lists go exchange, type, currency, while the flags above go exchange, currency, type. So
    // filterList2 belongs to typeSelect and filterList3 to currencySelect.
    msg->filterValue = filterOptions.selectedRegion;
    msg->filterList1 = filterOptions.exchangeList;
    msg->filterList2 = filterOptions.typeList;
    msg->filterList3 = filterOptions.currencyList;
    post(QuotListChannel, msg);
}

// The answer reaches onIMsgSlot as IMsg_QuotList_QueryFilter and leaves as
// updateQuotFilterDataSignal, so whoever is connected to that signal gets it, not just the view
// that asked.
void UiMarketDataManage::queryQuotFilter()
{
    post(QuotListChannel, make<ST_IMsg_Base>(IMsg_QuotList_QueryFilter_In));
}

void UiMarketDataManage::clearQuotListCache()
{
    post(QuotListChannel, make<ST_IMsg_QuotList_ClearCacheData>(IMsg_QuotList_ClearCacheData));
}

void UiMarketDataManage::queryWatchList(const QString& viewId, const QString& symbol, int beginRow, int endRow,
                                        int groupId)
{
    auto msg = make<ST_IMsg_WatchList_In>(IMsg_WatchList_In);
    msg->viewId = viewId;
    // The symbol parameter is sent as the group name. The group id is in intValue3 here, but in
    // intValue1 for sortWatchList.
    msg->groupName = symbol;
    msg->intValue1 = beginRow;
    msg->intValue2 = endRow;
    msg->intValue3 = groupId;
    post(WatchListChannel, msg);
}

void UiMarketDataManage::sortWatchList(const QString& viewId, int groupId, int column, int sortType)
{
    auto msg = make<ST_IMsg_WatchList_In>(IMsg_WatchList_Sort);
    msg->viewId = viewId;
    msg->intValue1 = groupId;
    msg->intValue2 = column;
    msg->intValue3 = sortType;
    post(WatchListChannel, msg);
}

void UiMarketDataManage::subQuotation(const QString& viewId, const QString& symbol,
                                      UiQuotationDataCallBack* callback)
{
    // Registered before the post, so that an answer delivered at once already finds its view. A
    // repeated call with the same id keeps the first callback but still posts, so a new symbol
    // reaches the model.
    if (!quotationCallbacks.contains(viewId))
        quotationCallbacks.insert(viewId, callback);
    auto msg = make<ST_IMsg_Quotetion_In>(IMsg_Quotetion_Sub);
    msg->viewId = viewId;
    msg->symbol = symbol;
    post(QuotationChannel, msg);
}

void UiMarketDataManage::queryHisTick(const QString& viewId, const QString& symbol, int tickKind,
                                      UiQuotationDataCallBack* callback)
{
    // Ticks have a registry apart from quotationCallbacks, so a view can ask for them without
    // subscribing to the quotation.
    if (!tickCallbacks.contains(viewId))
        tickCallbacks.insert(viewId, callback);
    auto msg = make<ST_IMsg_Quotetion_QueryTick>(IMsg_Quotetion_QueryTick);
    msg->viewId = viewId;
    msg->symbol = symbol;
    // The queryMode of the answer picks the callback in onIMsgSlot: 1 calls updateRealTradeTick,
    // any other value updateHisTickData.
    msg->queryMode = tickKind;
    post(QuotationChannel, msg);
}

// This ends level quotes for the view too, since queryLevelQuot and updateLevelQuotSlot look in
// the same registry. A tick entry stays until removeHisTickCallback.
void UiMarketDataManage::unsubQuotation(const QString& viewId)
{
    // Guarded: a view that never subscribed (or already left) starts no
    // model work.
    if (quotationCallbacks.remove(viewId) == 0)
        return;
    auto msg = make<ST_IMsg_Quotetion_In>(IMsg_Quotetion_Unsub);
    msg->viewId = viewId;
    post(QuotationChannel, msg);
}

// Has to come before the other trade ticker calls: setQuotationSymbol, setTradeTickerStopUpdate
// and queryTradeTicker do nothing for an id that is not registered here.
void UiMarketDataManage::createTradeTickerModel(const QString& viewId, UiTradeTickerCallBack* callback, int kind)
{
    if (!tradeTickerCallbacks.contains(viewId))
        tradeTickerCallbacks.insert(viewId, callback);
    auto msg = make<ST_IMsg_Quotetion_CreateTradeTickerModel_In>(IMsg_Quotetion_CreateTradeTickerModel);
    msg->viewId = viewId;
    msg->tickerMode = kind;
    post(QuotationChannel, msg);
}

void UiMarketDataManage::removeTradeTickerCallback(const QString& viewId)
{
    // remove() returns the number of entries it took out, so a second call with the same id posts
    // no second removal to the model.
    if (tradeTickerCallbacks.remove(viewId) == 0)
        return;
    auto msg = make<ST_IMsg_Quotetion_In>(IMsg_Quotetion_RemoveTradeTickerModel);
    msg->viewId = viewId;
    post(QuotationChannel, msg);
}

void UiMarketDataManage::setQuotationSymbol(const QString& viewId, const QString& symbol)
{
    if (!tradeTickerCallbacks.contains(viewId))
        return;
    auto msg = make<ST_IMsg_Quotetion_In>(IMsg_Quotetion_ChangeTradeTickerSymbol);
    msg->viewId = viewId;
    msg->symbol = symbol;
    post(QuotationChannel, msg);
}

void UiMarketDataManage::setTradeTickerStopUpdate(const QString& viewId, int stop)
{
    if (!tradeTickerCallbacks.contains(viewId))
        return;
    auto msg = make<ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In>(IMsg_Quotetion_SetTradeTickerStopUpdate);
    msg->viewId = viewId;
    msg->stopUpdate = stop;
    post(QuotationChannel, msg);
}

void UiMarketDataManage::queryTradeTicker(const QString& viewId, const QString& symbol, int start, int count)
{
    if (!tradeTickerCallbacks.contains(viewId))
        return;
    auto msg = make<ST_IMsg_Quotetion_QueryTradeTickerData_In>(IMsg_Quotetion_QueryTradeTickerData);
    msg->viewId = viewId;
    msg->symbol = symbol;
    // The request gives an offset and a count, so start 20 with count 10 asks for ten items; the
    // answer describes its rows by a first and a last row instead.
    msg->tickOffset = start;
    msg->tickCount = count;
    post(QuotationChannel, msg);
}

// The request carries no view id, and its answer is broadcast to the registered status views,
// including those that did not ask.
void UiMarketDataManage::queryQuoteStatus()
{
    post(QuoteStatusChannel, make<ST_IMsg_Base>(IMsg_QuoteStatus_In));
}

void UiMarketDataManage::queryOptionSeries(const QString& viewId)
{
    // onIMsgSlot would drop the answer to an unregistered id, so the model is not put to work for
    // it. The other option queries keep the same rule.
    if (!optionCallbacks.contains(viewId))
        return;
    auto msg = make<ST_IMsg_OptionQuote_BaseQuoteSeries_In>(IMsg_OptionQuote_BaseQuoteSeries_In);
    msg->viewId = viewId;
    post(OptionQuoteChannel, msg);
}

void UiMarketDataManage::queryOptionMonth(const QString& viewId, const QString& series)
{
    if (!optionCallbacks.contains(viewId))
        return;
    // Uses the same record as queryOptionBaseQuoteMonth; the message type alone separates the two.
    // The symbol field holds the series here.
    auto msg = make<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(IMsg_OptionQuote_Month_In);
    msg->viewId = viewId;
    msg->symbol = series;
    post(OptionQuoteChannel, msg);
}

void UiMarketDataManage::queryOptionQuote(const QString& viewId, const QString& symbol, int strikes, int firstRow,
                                          int lastRow)
{
    if (!optionCallbacks.contains(viewId))
        return;
    auto msg = make<ST_IMsg_OptionQuote_Quote_In>(IMsg_OptionQuote_Quote_In);
    msg->viewId = viewId;
    msg->symbol = symbol;
    msg->strikeCount = strikes;
    // The range is a first and a last row, not a first row and a count as in querySecuritiesQuote.
    msg->firstRow = firstRow;
    msg->lastRow = lastRow;
    post(OptionQuoteChannel, msg);
}

void UiMarketDataManage::queryOptionBaseQuoteMonth(const QString& viewId, const QString& symbol)
{
    if (!optionCallbacks.contains(viewId))
        return;
    auto msg = make<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(IMsg_OptionQuote_BaseQuoteMonth_In);
    msg->viewId = viewId;
    msg->symbol = symbol;
    post(OptionQuoteChannel, msg);
}

void UiMarketDataManage::querySecuritiesQuote(int modelId, int firstRow, int rowCount)
{
    // Sent without a registration check: rows that come back for a modelId without a callback are
    // dropped. The id goes in listKey and the range in intValue2 and intValue3; intValue1 is not
    // set here.
    auto msg = make<ST_IMsg_Securities_In>(IMsg_Securities_Query);
    msg->listKey = modelId;
    msg->intValue2 = firstRow;
    msg->intValue3 = rowCount;
    post(SecuritiesChannel, msg);
}

// The callback stays registered; removeSecuritiesQuotCallback is the separate step that ends
// delivery to the view.
void UiMarketDataManage::clearSecuritiesQuote(int modelId)
{
    auto msg = make<ST_IMsg_Securities_In>(IMsg_Securities_ClearCacheData);
    msg->listKey = modelId;
    post(SecuritiesChannel, msg);
}

// The view also needs addOrderDepthCallback: the timer runs only while a depth callback is
// registered, and the answer is looked up there.
void UiMarketDataManage::subOrderDepth(const QString& viewId, const QString& symbol, int levels)
{
    // Kept, not sent: the timer posts it within a second and then each
    // second. The record is never changed once stored (it is re-posted).
    auto msg = make<ST_IMsg_OrderDepth_IN>(IMsg_OrderDepth_IN);
    msg->viewId = viewId;
    msg->symbol = symbol;
    msg->depthType = levels;
    // A second call for the view replaces its request, so the next tick asks for the new symbol or
    // depth. The earlier record is left untouched for a receiver that may still hold it.
    orderDepthRequests.insert(viewId, msg);
}

void UiMarketDataManage::queryLevelQuot(const QString& viewId, const QString& symbol)
{
    // The answer comes to updateLevelQuotSlot, which looks in quotationCallbacks, so without that
    // entry the query would be pointless. Before a market centre is set the call does nothing.
    if (!quotationCallbacks.contains(viewId) || !m_market)
        return;
    emit m_market->inQueryLevelQuotSignal(viewId, symbol);
}

// Unlike queryLevelQuot this does not check for a registration; without an addTradeDataCallback
// entry under viewId the answer is dropped in updateTradeDataSlot.
void UiMarketDataManage::queryTradeData(const QString& viewId, const QString& symbol, bool isNeedPrice)
{
    if (m_market)
        emit m_market->inQueryTradeDataSignal(viewId, symbol, isNeedPrice);
}

void UiMarketDataManage::postOrderDepthRequests()
{
    // The stored shared pointers themselves are posted, so each tick sends the same record objects
    // again instead of building new ones.
    for (auto it = orderDepthRequests.cbegin(); it != orderDepthRequests.cend(); ++it)
        post(OrderDepthChannel, it.value());
}

bool UiMarketDataManage::isDepthTimerActive() const
{
    return depthTimer->isActive();
}

int UiMarketDataManage::depthTimerInterval() const
{
    return depthTimer->interval();
}

// ---- answers -------------------------------------------------------------

void UiMarketDataManage::onIMsgSlot(IMsgPtr msgPtr)
{
    if (!msgPtr)
        return;
    // Each case casts to the record of its type and does nothing when the cast gives null. Views
    // are looked up when the answer arrives, so one that removed itself after asking is not
    // called. Types without a case fall to the default and are ignored.
    switch (msgPtr->msgType) {
    case IMsg_FuzzyMatch_Result:
        if (auto m = imsgCast<ST_IMsg_FuzzyMatch_Result>(msgPtr))
            emit fuzzySearchResultSignal(m->resultRows);
        break;
    case IMsg_QuotList_Update:
        // In this answer intValue1 is the view id and intValue2 the row count, a different layout
        // from the requests that use the same record.
        if (auto m = imsgCast<ST_IMsg_QuotList_Update>(msgPtr))
            if (UiQuotDataCallBack* view = quotListCallbacks.value(m->intValue1))
                view->updateQuotListRowCount(m->intValue2);
        break;
    case IMsg_QuotList_UpdateData:
        if (auto m = imsgCast<ST_IMsg_QuotList_UpdateData>(msgPtr))
            if (UiQuotDataCallBack* view = quotListCallbacks.value(m->listKind))
                view->updateQuotListData(m->rows);
        break;
    case IMsg_QuotList_QueryFilter:
        if (auto m = imsgCast<ST_IMsg_QuotList_QueryFilter>(msgPtr)) {
            // The map is rebuilt entry by entry because the signal's map is keyed by ERegionId,
            // and the keys of the record have to be cast to it.
            QMap<ProducMaster::ERegionId, quotModel::FilterStruct> filters;
            for (auto it = m->filters.cbegin(); it != m->filters.cend(); ++it)
                filters.insert(static_cast<ProducMaster::ERegionId>(it.key()), it.value());
            emit updateQuotFilterDataSignal(filters);
        }
        break;
    case IMsg_WatchList_UpdateData_Out:
        if (auto m = imsgCast<ST_IMsg_WatchList_UpdateData_Out>(msgPtr))
            if (UiWatchListDataCallBack* view = watchListCallbacks.value(m->viewId))
                view->updateWatchListData(m->rows);
        break;
    case IMsg_Quotetion_QueryTick_Out:
        if (auto m = imsgCast<ST_IMsg_Quotetion_QueryTick_Out>(msgPtr))
            if (UiQuotationDataCallBack* view = tickCallbacks.value(m->viewId)) {
                if (m->queryMode == 1)
                    view->updateRealTradeTick(m->ticks);
                else
                    view->updateHisTickData(m->ticks);
            }
        break;
    case IMsg_Quotetion_Quote:
        if (auto m = imsgCast<ST_IMsg_Quotetion_Quote>(msgPtr))
            if (UiQuotationDataCallBack* view = quotationCallbacks.value(m->viewId))
                view->updateQuotationData(m->quotation);
        break;
    case IMsg_Quotetion_QueryTradeTickerData_Out:
        if (auto m = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(msgPtr))
            if (UiTradeTickerCallBack* view = tradeTickerCallbacks.value(m->viewId))
                view->updateTradeTicker(m->firstRow, m->lastRow, m->rows);
        break;
    case IMsg_QuoteStatus_Out:
        if (auto m = imsgCast<ST_IMsg_QuoteStatus_Out>(msgPtr))
            broadcast(quoteStatusCallbacks, [&](UiQuoteStatusCallBack* view) { view->updateQuoteStatus(*m); });
        break;
    case IMsg_OptionQuote_UpdateSeries:
        if (auto m = imsgCast<ST_IMsg_OptionQuote_UpdateSeries>(msgPtr))
            if (UiFuturesOptionQuotCallBack* view = optionCallbacks.value(m->viewId))
                view->updateOptionSeries(m->seriesList);
        break;
    case IMsg_OptionQuote_UpdateMonth:
        if (auto m = imsgCast<ST_IMsg_OptionQuote_UpdateMonth>(msgPtr))
            if (UiFuturesOptionQuotCallBack* view = optionCallbacks.value(m->viewId))
                view->updateOptionMonth(m->series, m->monthList);
        break;
    case IMsg_OptionQuote_UpdateBaseQuote:
        if (auto m = imsgCast<ST_IMsg_OptionQuote_UpdateBaseQuote>(msgPtr))
            if (UiFuturesOptionQuotCallBack* view = optionCallbacks.value(m->viewId))
                view->updateOptionBaseQuote(m->baseQuote);
        break;
    case IMsg_OptionQuote_UpdateOptionQuote:
        if (auto m = imsgCast<ST_IMsg_OptionQuote_UpdateOptionQuote>(msgPtr))
            if (UiFuturesOptionQuotCallBack* view = optionCallbacks.value(m->viewId))
                view->updateOptionQuote(m->optionQuotes);
        break;
    case IMsg_Securities_UpdateData:
        if (auto m = imsgCast<ST_IMsg_Securities_UpdateData>(msgPtr))
            if (UiSecuritiesQuotDataCallBack* view = securitiesCallbacks.value(m->listKey))
                view->updateSecuritiesQuoteList(m->rows);
        break;
    case IMsg_Securities_UpdateRow:
        if (auto m = imsgCast<ST_IMsg_Securities_UpdateRow>(msgPtr))
            if (UiSecuritiesQuotDataCallBack* view = securitiesCallbacks.value(m->listKey))
                view->updateSecuritiesQuoteListRow(m->rowCount);
        break;
    case IMsg_ProductMaster_HolidayInfo:
        // The new map replaces the old one whole, so an exchange missing from it has no listed
        // holidays from then on.
        if (auto m = imsgCast<ST_IMsg_ProductMaster_HolidayInfo>(msgPtr))
            holidays = m->holidayMap;
        break;
    case IMsg_OrderDepth:
        if (auto m = imsgCast<ST_IMsg_OrderDepth>(msgPtr))
            if (UiOrderDepthDataCallback* view = orderDepthCallbacks.value(m->viewId)) {
                // depthList1 carries the bids and depthList2 the asks; swapping the two
                // assignments would show each side in the other's place.
                OrderDepthRows rows;
                rows.bidRows = m->depthList1;
                rows.askRows = m->depthList2;
                view->updateOrderDepthData(rows);
            }
        break;
    case IMsg_QuoteChange:
        if (auto m = imsgCast<ST_IMsg_QuoteChange>(msgPtr))
            quoteSourceChanged(m->changeType);
        break;
    case IMsg_QuoteChange_Finished:
        // The finished message uses the record of IMsg_QuoteChange but is read by its isAll field,
        // not by changeType.
        if (auto m = imsgCast<ST_IMsg_QuoteChange>(msgPtr))
            quoteChangeFinished(m->isAll);
        break;
    default:
        break;
    }
}

void UiMarketDataManage::quoteSourceChanged(int changeType)
{
    // 0 the quote feed, 3 the history ticks; the k-line services (1, 2)
    // concern no view here.
    if (changeType == 0 || changeType == 3)
        broadcast(tickCallbacks, [](UiQuotationDataCallBack* view) { view->onQuoteSourceChanged(); });
    // A change of type 0 walks both registries, so a view registered for ticks and for quotations
    // is called twice. Type 3 reaches the tick registry only.
    if (changeType == 0)
        broadcast(quotationCallbacks, [](UiQuotationDataCallBack* view) { view->onQuoteSourceChanged(); });
}

void UiMarketDataManage::quoteChangeFinished(int isAll)
{
    const LoadBalanceInfo info = CSessionInfo::instance()->getServerInfo();
    // The first arg() call fills %1 to %9 and the second %10 to %12, so a new value has to keep
    // both groups in step with the text.
    LOG_INFO(LogModule::UI,
             QStringLiteral("[UiMarketDataManage] quote change, mode(%1) quote(%2:%3) klineFast(%4:%5) klineSub(%6:%7) "
                            "hisTicker(%8:%9) deviceid(%10) platform(%11) version(%12)")
                 .arg(QString::number(info.mode), info.quoteIp, QString::number(info.quotePort), info.klineFastIp,
                      QString::number(info.klineFastPort), info.klineRealtimeIp,
                      QString::number(info.klineRealtimePort), info.hisTickerIp, QString::number(info.hisTickerPort))
                 .arg(info.deviceId, info.platform, info.version));
    // One pass: a platform text holding "%2" must not take the second value.
    const QString text =
        tr("Since you have logged in to other devices(%1), %2 the real-time quotation of this device has been "
           "degraded. If you need to recover, please log in again after exiting the software.")
            .arg(info.platform, isAll != 0 ? tr("all") : tr("some"));
    // A notifier given to init takes precedence; otherwise the process-wide one shows the message.
    UiMsgNotifyManage* notifier = m_notifier ? m_notifier.data() : UiMsgNotifyManage::instance();
    notifier->showMessage(text);
}

void UiMarketDataManage::updateLanguageSlot(int newLanguage)
{
    language = newLanguage;
}

void UiMarketDataManage::updateLevelQuotSlot(QString viewId, market_quote::LevelQuot levelQuot)
{
    if (UiQuotationDataCallBack* view = quotationCallbacks.value(viewId))
        view->updateLevelQuot(levelQuot);
}

// Trade data views have their own registry, so unsubQuotation does not end this delivery;
// removeTradeDataCallback does.
void UiMarketDataManage::updateTradeDataSlot(QString viewId, market_quote::TradeDataItem tradeData)
{
    if (UiTradeDataCallback* view = tradeDataCallbacks.value(viewId))
        view->updateTradeData(viewId, tradeData);
}

// Weekends come first and count for any exchange, even one not in the table. After that an unknown
// exchange or a day without an entry is no holiday, so until the holiday message has arrived only
// weekends give true.
bool UiMarketDataManage::isHoliday(const QString& exchange, const QDate& date) const
{
    if (!date.isValid())
        return false;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so 6 and 7 are the weekend.
    if (date.dayOfWeek() > 5)
        return true;
    const auto days = holidays.constFind(exchange);
    if (days == holidays.constEnd())
        return false;
    // The table is searched by text, so the zero padding matters: month 3, day 5 must end in
    // "-03-05", as "-3-5" would be a different key.
    const QString key = QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
    const auto entry = days->constFind(key);
    // Only an entry with an empty time counts as a holiday; a day listed with a time gives false,
    // just like a day that is not listed.
    return entry != days->constEnd() && entry->time.isEmpty();
}
