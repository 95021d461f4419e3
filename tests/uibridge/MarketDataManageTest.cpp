// The market-side UI data manager: requests as the models on another thread
// see them, the guarded requests and registration rules, the dispatch of
// answers (also records that do not match their type), the quote-source
// change and its degraded-quotation notice, holidays and the order-depth
// timer.
#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "FakeDialogRunner.h"
#include "LogCapture.h"
#include "LoginDataManager.h"
#include "MarketDataCenter.h"
#include "ProductMasterMessages.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelAnswersB.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "UiMarketDataManage.h"
#include "UiMsgNotifyManage.h"

#include <QMutex>
#include <QSignalSpy>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::waitUntil;

// Records every request posted on the eight channels, on a thread of its own
// as the quote models do.
class ModelSide : public QObject
{
public:
    // One recorded request. The channel stays -1 until a real id is filled in, and onWorker tells
    // whether the slot ran on m_thread rather than on the caller's thread.
    struct Seen
    {
        int channel = -1;
        IMsgPtr msg;
        bool onWorker = false;
    };

    // Connects to each channel in the registry first and moves to the thread afterwards.
    // Connecting first is fine, because an automatic connection chooses between direct and queued
    // delivery when the signal is emitted, not when it is connected. Requests sent after
    // construction are therefore queued to m_thread.
    ModelSide()
    {
        const CDataModelControl::Registry& channels = CDataModelControl::channelMap();
        for (auto it = channels.cbegin(); it != channels.cend(); ++it) {
            const int id = it.key();
            // Passing `this` as the context object ties the lambda to this object's thread, so it
            // runs on m_thread once the move is done. The id is captured by value because the loop
            // variable is gone by then.
            m_connections << connect(it.value(), &CInnerMessage::inIMsgSignal, this, [this, id](IMsgPtr msg) {
                QMutexLocker lock(&m_mutex);
                m_seen.append({id, msg, QThread::currentThread() == &m_thread});
            });
        }
        // The move has to be made from the thread that owns the object, and the object must have
        // no parent. Anything posted before the thread's event loop starts waits in the queue
        // until it does.
        moveToThread(&m_thread);
        m_thread.start();
    }
    // The order matters: disconnecting stops new deliveries, then quit and wait let a handler that
    // is still running finish. Without the wait the handler could touch m_seen and m_mutex while
    // they are being destroyed, and a QThread must not be destroyed while it runs.
    ~ModelSide() override
    {
        for (const auto& c : m_connections)
            disconnect(c);
        m_thread.quit();
        m_thread.wait();
    }
    // Returns a copy of the list taken under the lock, so the caller can index it while the worker
    // goes on appending. The message pointers in the copy still share the recorded messages, which
    // lets a test compare them by identity.
    QList<Seen> seen() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    int count() const { return seen().size(); }
    // Waits until `n` requests arrived in all; then lets queued strays land.
    QList<Seen> waitFor(int n)
    {
        // The number is the total since construction, not the number of new requests: after four
        // were seen, waiting for one more means passing 5. The outcome of the wait is not
        // reported, so callers assert the size before they index.
        waitUntil([&] { return count() >= n; });
        return seen();
    }

private:
    QThread m_thread;
    // Guards m_seen, which is appended on m_thread and read on the test's thread. It is mutable so
    // that the const seen() can lock it.
    mutable QMutex m_mutex;
    QList<Seen> m_seen;
    // Kept so that the destructor can cut each channel connection before it stops the thread.
    QList<QMetaObject::Connection> m_connections;
};

// A view that implements every interface and records what reached it.
struct RecordingView : UiQuotationDataCallBack,
                       UiQuotDataCallBack,
                       UiWatchListDataCallBack,
                       UiSecuritiesQuotDataCallBack,
                       UiFuturesOptionQuotCallBack,
                       UiTradeTickerCallBack,
                       UiQuoteStatusCallBack,
                       UiOrderDepthDataCallback,
                       UiTradeDataCallback
{
    QString name;
    // One entry per call, in calling order, written as a tag and the key values. Comparing the
    // whole list checks which method was reached, with what, in what order and how often.
    QStringList calls;
    // Optional hook run inside the status callback, so that a test can change the manager's
    // registrations while a broadcast is under way. An empty hook is skipped.
    std::function<void()> onStatus;
    std::function<void()> onSourceChanged;

    explicit RecordingView(QString n = QStringLiteral("v")) : name(std::move(n)) {}
    ~RecordingView() override = default;

    void updateQuotationData(const QuotationDisplayData& d) override { calls << "quotation:" + d.symbol; }
    void updateLevelQuot(market_quote::LevelQuot q) override { calls << "level:" + q.symbol; }
    void updateHisTickData(const QList<Quotation::TradeTickerItem>& t) override
    {
        calls << QStringLiteral("hisTick:%1").arg(t.size());
    }
    void updateRealTradeTick(const QList<Quotation::TradeTickerItem>& t) override
    {
        calls << QStringLiteral("realTick:%1").arg(t.size());
    }
    void onQuoteSourceChanged() override
    {
        // The call is recorded before the hook runs, so the entry is there even if the hook
        // unregisters this view.
        calls << QStringLiteral("sourceChanged");
        if (onSourceChanged)
            onSourceChanged();
    }
    void updateQuotListData(const QMap<int, QuoteDisplayData>& rows) override
    {
        calls << QStringLiteral("listData:%1").arg(rows.size());
    }
    void updateQuotListRowCount(int n) override { calls << QStringLiteral("listCount:%1").arg(n); }
    void updateWatchListData(const QMap<int, WatchListDisplayData>& rows) override
    {
        calls << QStringLiteral("watch:%1").arg(rows.size());
    }
    void updateSecuritiesQuoteList(const QMap<int, SecuritiesDisplayData>& rows) override
    {
        calls << QStringLiteral("securities:%1").arg(rows.size());
    }
    void updateSecuritiesQuoteListRow(int n) override { calls << QStringLiteral("securitiesRow:%1").arg(n); }
    void updateOptionSeries(const QStringList& l) override { calls << "series:" + l.join(','); }
    void updateOptionMonth(const QString& series, const QStringList& l) override
    {
        calls << "month:" + series + ":" + l.join(',');
    }
    void updateOptionBaseQuote(const OptionBaseQuotItem&) override { calls << QStringLiteral("baseQuote"); }
    void updateOptionQuote(const QMap<int, OptionQuotRow>& rows) override
    {
        calls << QStringLiteral("optionQuote:%1").arg(rows.size());
    }
    void updateTradeTicker(int a, int b, const QMap<int, Quotation::TradeTickerItem>& rows) override
    {
        // Both bounds and the row count are recorded, since they can differ: bounds 5 and 7 with
        // two rows give "ticker:5,7,2".
        calls << QStringLiteral("ticker:%1,%2,%3").arg(a).arg(b).arg(rows.size());
    }
    void updateQuoteStatus(const ST_IMsg_QuoteStatus_Out& s) override
    {
        calls << "status:" + s.premium;
        if (onStatus)
            onStatus();
    }
    void updateOrderDepthData(const OrderDepthRows& d) override
    {
        // Bid rows come first, then ask rows, so swapped sides show up whenever the two sizes
        // differ.
        calls << QStringLiteral("depth:%1,%2").arg(d.bidRows.size()).arg(d.askRows.size());
    }
    void updateTradeData(QString viewId, const market_quote::TradeDataItem& item) override
    {
        calls << "trade:" + viewId + "," + item.symbol;
    }
};

// Makes a record of class T and sets its type number separately. The two are independent on
// purpose: the dispatch test uses this to pair a type with a class that does not belong to it.
template <class T>
std::shared_ptr<T> msg(int type)
{
    auto m = std::make_shared<T>();
    m->msgType = type;
    return m;
}

// Emits an answer on a channel from a worker thread, as a model does, and
// waits until the manager's queued delivery has run.
void answerFromWorker(int channel, IMsgPtr answer)
{
    CDataModelControl* c = CDataModelControl::getChannel(CDataModelControl::channelMap(), channel);
    std::atomic<bool> sent{false};
    // The manager lives on the test's thread, so an emit from this worker reaches it as a queued
    // call and not as a direct one.
    QThread* worker = QThread::create([&] {
        emit c->outIMsgSignal(answer);
        sent = true;
    });
    worker->start();
    // Waiting for the thread to end guarantees that the emit is over and its delivery already
    // posted. It also keeps the locals captured by reference alive for as long as the worker uses
    // them.
    worker->wait();
    delete worker;
    // Delivers what is posted for objects of the calling thread at once, without running an event
    // loop, so the caller can check the result on its next line.
    QCoreApplication::sendPostedEvents();
}

} // namespace

// Every request operation: message type, fields and channel, as a receiver
// on another thread reads them; one request each, in calling order.
TEST(UiMarketDataManage, RequestTableSeenByTheModelsThread)
{
    // init() is not called here: the channel requests need none of the sources that it hands over.
    UiMarketDataManage manager;
    RecordingView view;
    // The option queries in the table are dropped unless their view id is registered, so "opt" is
    // registered up front.
    manager.addOptionQuotCallback(QStringLiteral("opt"), &view);
    // This registers "tt" before the recorder exists, so the request it sends is not among those
    // counted below.
    manager.createTradeTickerModel(QStringLiteral("tt"), &view, 1); // first row below
    ModelSide models;

    using Check = std::function<void(const IMsgPtr&)>;
    // One row of the table: the call to make, then the channel and type number expected for it.
    // The check is left empty where the message carries no fields to compare.
    struct Case
    {
        const char* name;
        std::function<void()> call;
        int channel;
        int type;
        Check check;
    };
    // The values differ from field to field so that a mix-up shows: one of the four flags is
    // false, and the three lists have different contents.
    quotModel::FilterStruct filter;
    filter.regionId = QStringLiteral("US");
    filter.select = true;
    filter.exchangeSelect = false;
    filter.currencySelect = true;
    filter.typeSelect = true;
    filter.selectedRegion = 3;
    filter.exchangeList = QStringList{"CME"};
    filter.typeList = QStringList{"IDX", "FX"};
    filter.currencyList = QStringList{"USD"};

    // The order of the rows is part of the test. "q" has to be subscribed before it can be
    // unsubscribed, and the ticker calls need "tt" until removeTradeTickerCallback drops it.
    // Channels and types are plain numbers, so a renumbered constant makes the test fail.
    const QList<Case> cases = {
        {"fuzzySearch", [&] { manager.fuzzySearch("hs"); }, 0, 1,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_FuzzyMatch_Search>(m)->searchText, "hs"); }},
        {"resetFuzzySearch", [&] { manager.resetFuzzySearch(); }, 0, 2, {}},
        {"subQuotList", [&] { manager.subQuotList("HK", "HSI"); }, 1, 4,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_QuotList_Sub>(m);
             EXPECT_EQ(r->regionId, "HK");
             EXPECT_EQ(r->listKey, "HSI");
         }},
        {"clearQuotList", [&] { manager.clearQuotList("MHI"); }, 1, 5,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_QuotList_Sub>(m);
             // The single argument travels in regionId, although subQuotList uses that field for
             // its region; listKey stays empty.
             EXPECT_EQ(r->regionId, "MHI");
             EXPECT_TRUE(r->listKey.isEmpty());
         }},
        {"updateQuotListRange", [&] { manager.updateQuotListRange(3, 25, 7); }, 1, 6,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_QuotList_Update>(m);
             EXPECT_EQ((QList<int>{r->intValue1, r->intValue2, r->intValue3}), (QList<int>{3, 25, 7}));
         }},
        {"sortQuotList", [&] { manager.sortQuotList(7, 12, 2); }, 1, 7,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_QuotList_Update>(m);
             EXPECT_EQ((QList<int>{r->intValue1, r->intValue2, r->intValue3}), (QList<int>{7, 12, 2}));
         }},
        {"updateQuotFilter", [&] { manager.updateQuotFilter(filter); }, 1, 8,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_QuotList_UpdateFilter>(m);
             EXPECT_EQ(r->regionId, "US");
             EXPECT_TRUE(r->select);
             EXPECT_FALSE(r->exchangeSelect);
             EXPECT_TRUE(r->currencySelect);
             EXPECT_TRUE(r->typeSelect);
             // selectedRegion travels as filterValue. The lists are matched by position: exchanges
             // go into the first, types into the second and currencies into the third.
             EXPECT_EQ(r->filterValue, 3);
             EXPECT_EQ(r->filterList1, QStringList{"CME"});
             EXPECT_EQ(r->filterList2, (QStringList{"IDX", "FX"}));
             EXPECT_EQ(r->filterList3, QStringList{"USD"});
         }},
        {"queryQuotFilter", [&] { manager.queryQuotFilter(); }, 1, 9, {}},
        {"clearQuotListCache", [&] { manager.clearQuotListCache(); }, 1, 10,
         [](const IMsgPtr& m) { EXPECT_TRUE(imsgCast<ST_IMsg_QuotList_ClearCacheData>(m)); }},
        {"queryWatchList", [&] { manager.queryWatchList("w", "NULL", 2, 30, 4); }, 2, 15,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_WatchList_In>(m);
             EXPECT_EQ(r->viewId, "w");
             // "NULL" is an ordinary string here and has to arrive unchanged.
             EXPECT_EQ(r->groupName, "NULL");
             EXPECT_EQ((QList<int>{r->intValue1, r->intValue2, r->intValue3}), (QList<int>{2, 30, 4}));
         }},
        {"sortWatchList", [&] { manager.sortWatchList("w", 4, 18, 1); }, 2, 16,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_WatchList_In>(m);
             // Sorting uses the same record class as the query but has no group, so the field
             // stays empty.
             EXPECT_TRUE(r->groupName.isEmpty());
             EXPECT_EQ((QList<int>{r->intValue1, r->intValue2, r->intValue3}), (QList<int>{4, 18, 1}));
         }},
        {"subQuotation", [&] { manager.subQuotation("q", "HSIZ6", &view); }, 3, 19,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_Quotetion_In>(m);
             EXPECT_EQ(r->viewId, "q");
             EXPECT_EQ(r->symbol, "HSIZ6");
         }},
        {"queryHisTick", [&] { manager.queryHisTick("t", "HSIZ6", 1, &view); }, 3, 21,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_Quotetion_QueryTick>(m);
             EXPECT_EQ(r->symbol, "HSIZ6");
             EXPECT_EQ(r->queryMode, 1);
         }},
        {"unsubQuotation", [&] { manager.unsubQuotation("q"); }, 3, 22,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_Quotetion_In>(m);
             EXPECT_EQ(r->viewId, "q");
             EXPECT_TRUE(r->symbol.isEmpty());
         }},
        {"createTradeTickerModel", [&] { manager.createTradeTickerModel("tt", &view, 0); }, 3, 26,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_CreateTradeTickerModel_In>(m)->tickerMode, 0); }},
        {"setQuotationSymbol", [&] { manager.setQuotationSymbol("tt", "MHIZ6"); }, 3, 28,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_In>(m)->symbol, "MHIZ6"); }},
        {"setTradeTickerStopUpdate", [&] { manager.setTradeTickerStopUpdate("tt", 1); }, 3, 29,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In>(m)->stopUpdate, 1); }},
        {"queryTradeTicker", [&] { manager.queryTradeTicker("tt", "MHIZ6", 0, 50); }, 3, 30,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_Quotetion_QueryTradeTickerData_In>(m);
             EXPECT_EQ(r->symbol, "MHIZ6");
             EXPECT_EQ(r->tickOffset, 0);
             EXPECT_EQ(r->tickCount, 50);
         }},
        {"removeTradeTickerCallback", [&] { manager.removeTradeTickerCallback("tt"); }, 3, 27,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_In>(m)->viewId, "tt"); }},
        {"queryQuoteStatus", [&] { manager.queryQuoteStatus(); }, 4, 32, {}},
        {"queryOptionSeries", [&] { manager.queryOptionSeries("opt"); }, 5, 34,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_OptionQuote_BaseQuoteSeries_In>(m)->viewId, "opt"); }},
        {"queryOptionMonth", [&] { manager.queryOptionMonth("opt", "HSI"); }, 5, 35,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(m)->symbol, "HSI"); }},
        {"queryOptionQuote", [&] { manager.queryOptionQuote("opt", "HSIZ6", 9, 2, 21); }, 5, 36,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_OptionQuote_Quote_In>(m);
             EXPECT_EQ(r->symbol, "HSIZ6");
             // The strike count comes first, followed by the first and last row, in the order of
             // the call's arguments.
             EXPECT_EQ((QList<int>{r->strikeCount, r->firstRow, r->lastRow}), (QList<int>{9, 2, 21}));
         }},
        {"queryOptionBaseQuoteMonth", [&] { manager.queryOptionBaseQuoteMonth("opt", "HSIZ6"); }, 5, 37,
         [](const IMsgPtr& m) { EXPECT_EQ(imsgCast<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(m)->symbol, "HSIZ6"); }},
        {"querySecuritiesQuote", [&] { manager.querySecuritiesQuote(2, 10, 40); }, 6, 43,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_Securities_In>(m);
             // The list key here is a number with a field of its own, and the row range goes into
             // the second and third values.
             EXPECT_EQ((QList<int>{r->listKey, r->intValue2, r->intValue3}), (QList<int>{2, 10, 40}));
         }},
        {"clearSecuritiesQuote", [&] { manager.clearSecuritiesQuote(5); }, 6, 44,
         [](const IMsgPtr& m) {
             auto r = imsgCast<ST_IMsg_Securities_In>(m);
             EXPECT_EQ((QList<int>{r->listKey, r->intValue2, r->intValue3}), (QList<int>{5, 0, 0}));
         }},
    };
    // The calls are made one after another on this thread. Queued deliveries from one thread to
    // one receiver keep their order, so entry i of the recording belongs to row i of the table.
    for (const Case& c : cases)
        c.call();
    const QList<ModelSide::Seen> seen = models.waitFor(cases.size());
    // This has to be an assertion that ends the test, because the loop below indexes the recording
    // by the table's size. It also catches a call that sends two messages.
    ASSERT_EQ(seen.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(seen[i].onWorker);
        EXPECT_EQ(seen[i].channel, cases[i].channel);
        EXPECT_EQ(seen[i].msg->msgType, cases[i].type);
        // Calling an empty std::function throws, so rows without a check are skipped.
        if (cases[i].check)
            cases[i].check(seen[i].msg);
    }
}

// Requests of a view that is not (or no longer) registered start no model
// work; registration keeps or replaces as each registry's rule says.
TEST(UiMarketDataManage, GuardedDropsAndRegistrationRules)
{
    // The centre is built with empty links. The test watches its request signals and emits its
    // answer signals by hand.
    MarketDataCenter centre(MarketDataCenter::Links{});
    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.market = &centre;
    manager.init(sources);
    // Level quotes and trade data are asked from the centre through its signals and not through a
    // channel, so they need spies beside the recorder.
    QSignalSpy levelAsked(&centre, &MarketDataCenter::inQueryLevelQuotSignal);
    QSignalSpy tradeAsked(&centre, &MarketDataCenter::inQueryTradeDataSignal);
    ModelSide models;

    manager.unsubQuotation("never");
    manager.removeTradeTickerCallback("never");
    manager.setQuotationSymbol("never", "HSIZ6");
    manager.setTradeTickerStopUpdate("never", 1);
    manager.queryTradeTicker("never", "HSIZ6", 0, 50);
    manager.queryOptionSeries("never");
    manager.queryOptionMonth("never", "HSI");
    manager.queryOptionQuote("never", "HSI", 1, 0, 1);
    manager.queryOptionBaseQuoteMonth("never", "HSI");
    manager.queryLevelQuot("never", "HSIZ6");
    manager.subOrderDepth("never", "HSIZ6", 1); // stored, never sent on its own
    manager.queryTradeData("any", "HSIZ6", true); // unguarded
    manager.queryQuoteStatus(); // a marker: everything before it was dropped
    const auto seen = models.waitFor(1);
    // The marker was sent last and order is kept, so any request that had slipped past its guard
    // would have arrived before it and made the size larger than one.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].msg->msgType, IMsg_QuoteStatus_In);
    EXPECT_EQ(levelAsked.size(), 0);
    ASSERT_EQ(tradeAsked.size(), 1);
    // Argument 2 of the signal is the flag given to queryTradeData, passed on unchanged.
    EXPECT_EQ(tradeAsked[0][2].toBool(), true);
    // Storing an order-depth request does not start the timer; that takes a registered callback.
    EXPECT_FALSE(manager.isDepthTimerActive());

    RecordingView first(QStringLiteral("first")), second(QStringLiteral("second"));
    // Quotation: twice for one view keeps the first callback, sends twice.
    manager.subQuotation("q", "HSIZ6", &first);
    // The symbol and callback are new but the id is not. The request goes out again, while answers
    // for "q" keep going to `first`.
    manager.subQuotation("q", "HHIZ6", &second);
    manager.queryLevelQuot("q", "HSIZ6");
    // Now that "q" is registered, the same guarded query that was dropped for "never" gets through
    // to the centre.
    EXPECT_EQ(levelAsked.size(), 1);
    // Lists replace; watch lists keep the first.
    manager.addQuotDataCallback(3, &first);
    manager.addQuotDataCallback(3, &second);
    manager.addWatchListCallback("w", &first);
    manager.addWatchListCallback("w", &second);
    // Three in all: the marker and the two subscriptions. Registering the list and watch-list
    // callbacks sends nothing, and the level query went to the centre.
    models.waitFor(3);
    EXPECT_EQ(models.count(), 3);

    auto quote = msg<ST_IMsg_Quotetion_Quote>(IMsg_Quotetion_Quote);
    quote->viewId = "q";
    quote->quotation.symbol = "HSIZ6";
    auto rows = msg<ST_IMsg_QuotList_Update>(IMsg_QuotList_Update);
    // For this message the first value is the list key and the second the row count, so 3 and 40
    // must reach the callback under key 3 as "listCount:40".
    rows->intValue1 = 3;
    rows->intValue2 = 40;
    auto watch = msg<ST_IMsg_WatchList_UpdateData_Out>(IMsg_WatchList_UpdateData_Out);
    watch->viewId = "w";
    // The slot is called directly, so dispatch finishes before the call returns. The explicit
    // IMsgPtr conversions give the three different record types one common type for the list.
    for (const IMsgPtr& m : {IMsgPtr(quote), IMsgPtr(rows), IMsgPtr(watch)})
        manager.onIMsgSlot(m);
    // "watch:0" appears because the answer was given no rows; a registered view is told even then.
    EXPECT_EQ(first.calls, (QStringList{"quotation:HSIZ6", "watch:0"}));
    EXPECT_EQ(second.calls, QStringList{"listCount:40"});

    // Unregistered: answers and the guarded request stop.
    manager.unsubQuotation("q");
    manager.unsubQuotation("q"); // second time sends nothing
    manager.removeQuotDataCallback(3);
    manager.removeWatchListCallback("w");
    first.calls.clear();
    second.calls.clear();
    for (const IMsgPtr& m : {IMsgPtr(quote), IMsgPtr(rows), IMsgPtr(watch)})
        manager.onIMsgSlot(m);
    manager.queryLevelQuot("q", "HSIZ6");
    emit centre.outUpdateLevelQuotSignal("q", market_quote::LevelQuot{});
    EXPECT_TRUE(first.calls.isEmpty());
    EXPECT_TRUE(second.calls.isEmpty());
    EXPECT_EQ(levelAsked.size(), 1);
    // The fourth is the single unsubscription, after the marker and two subscriptions. Removing
    // the list and watch-list callbacks posts nothing.
    models.waitFor(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(models.count(), 4); // the one unsubscription only
}

// Each answer type reaches the method of the view registered under its id;
// records of the wrong class, unknown types and unregistered ids are dropped.
TEST(UiMarketDataManage, DispatchAndMismatchedRecords)
{
    MarketDataCenter centre(MarketDataCenter::Links{});
    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.market = &centre;
    manager.init(sources);
    manager.init(sources); // connections are not doubled
    // One view stands in every registry, so a message sent to the wrong method would show up as a
    // wrong entry in its calls and not simply go missing.
    RecordingView view;
    manager.addQuotationCallback("v", &view);
    manager.queryHisTick("v", "HSIZ6", 0, &view);
    manager.createTradeTickerModel("v", &view, 0);
    manager.addQuotDataCallback(9, &view);
    manager.addWatchListCallback("v", &view);
    manager.addSecuritiesQuotCallback(4, &view);
    manager.addOptionQuotCallback("v", &view);
    manager.addQuoteStatusCallback("v", &view);
    manager.addOrderDepthCallback("v", &view);
    manager.addTradeDataCallback("v", &view);
    // Search results and filter data are handed on as signals of the manager and not through a
    // view callback, so spies collect them.
    QSignalSpy search(&manager, &UiMarketDataManage::fuzzySearchResultSignal);
    QSignalSpy filters(&manager, &UiMarketDataManage::updateQuotFilterDataSignal);

    Quotation::TradeTickerItem tick;
    // Builds a tick answer with two ticks for a given kind and view id. The kind alone decides
    // whether the view gets it as real-time or historical ticks.
    auto ticks = [&](int kind, const QString& id) {
        auto m = msg<ST_IMsg_Quotetion_QueryTick_Out>(IMsg_Quotetion_QueryTick_Out);
        m->viewId = id;
        m->queryMode = kind;
        m->ticks = {tick, tick};
        return m;
    };
    auto listData = msg<ST_IMsg_QuotList_UpdateData>(IMsg_QuotList_UpdateData);
    listData->listKind = 9;
    listData->rows.insert(0, QuoteDisplayData{});
    auto ticker = msg<ST_IMsg_Quotetion_QueryTradeTickerData_Out>(IMsg_Quotetion_QueryTradeTickerData_Out);
    ticker->viewId = "v";
    // The range is deliberately wider than the rows supplied, 5 to 7 with rows for 5 and 6, so
    // that passing the bounds on can be told from deriving them from the rows.
    ticker->firstRow = 5;
    ticker->lastRow = 7;
    ticker->rows = {{5, tick}, {6, tick}};
    auto status = msg<ST_IMsg_QuoteStatus_Out>(IMsg_QuoteStatus_Out);
    status->premium = "12";
    auto series = msg<ST_IMsg_OptionQuote_UpdateSeries>(IMsg_OptionQuote_UpdateSeries);
    series->viewId = "v";
    series->seriesList = {"HSI", "MHI"};
    auto month = msg<ST_IMsg_OptionQuote_UpdateMonth>(IMsg_OptionQuote_UpdateMonth);
    month->viewId = "v";
    month->series = "HSI";
    month->monthList = {"2026/12"};
    auto base = msg<ST_IMsg_OptionQuote_UpdateBaseQuote>(IMsg_OptionQuote_UpdateBaseQuote);
    base->viewId = "v";
    auto optionRows = msg<ST_IMsg_OptionQuote_UpdateOptionQuote>(IMsg_OptionQuote_UpdateOptionQuote);
    optionRows->viewId = "v";
    optionRows->optionQuotes.insert(0, OptionQuotRow{});
    auto secRows = msg<ST_IMsg_Securities_UpdateData>(IMsg_Securities_UpdateData);
    secRows->listKey = 4;
    secRows->rows = {{0, SecuritiesDisplayData{}}, {1, SecuritiesDisplayData{}}, {2, SecuritiesDisplayData{}}};
    auto secCount = msg<ST_IMsg_Securities_UpdateRow>(IMsg_Securities_UpdateRow);
    secCount->listKey = 4;
    secCount->rowCount = 77;
    auto depth = msg<ST_IMsg_OrderDepth>(IMsg_OrderDepth);
    depth->viewId = "v";
    // One row in the first list and two in the second: the expected "depth:1,2" shows that the
    // first list becomes the bid side and the second the ask side.
    depth->depthList1 = {OrderDepthRow{}};
    depth->depthList2 = {OrderDepthRow{}, OrderDepthRow{}};
    auto found = msg<ST_IMsg_FuzzyMatch_Result>(IMsg_FuzzyMatch_Result);
    found->resultRows = {market_quote::FuzzySearchResults{"HSIZ6", "HKFE", "HSI"}};
    auto filter = msg<ST_IMsg_QuotList_QueryFilter>(IMsg_QuotList_QueryFilter);
    filter->filters.insert(2, quotModel::FilterStruct{});

    struct Case
    {
        const char* name;
        IMsgPtr message;
        QString expected; // empty: nothing reaches the view
    };
    // From here on the records are ones that must be dropped. The first three have a known type
    // number on the wrong class, so dispatch must check the class and not trust the number.
    auto base25 = msg<ST_IMsg_Base>(IMsg_Quotetion_Quote);
    auto wrong12 = msg<ST_IMsg_Quotetion_Quote>(IMsg_QuotList_UpdateData);
    auto wrong33 = msg<ST_IMsg_OrderDepth>(IMsg_QuoteStatus_Out);
    auto unknown = msg<ST_IMsg_Base>(999);
    // A valid message for an id under which no view is registered.
    auto other = ticks(1, "other");
    const QList<Case> cases = {
        {"ticks kind 1", ticks(1, "v"), "realTick:2"},
        {"ticks kind 0", ticks(0, "v"), "hisTick:2"},
        {"ticks kind 2", ticks(2, "v"), "hisTick:2"},
        {"list rows", listData, "listData:1"},
        {"ticker", ticker, "ticker:5,7,2"},
        {"status", status, "status:12"},
        {"series", series, "series:HSI,MHI"},
        {"month", month, "month:HSI:2026/12"},
        {"base quote", base, "baseQuote"},
        {"option rows", optionRows, "optionQuote:1"},
        {"stock rows", secRows, "securities:3"},
        {"stock count", secCount, "securitiesRow:77"},
        {"depth", depth, "depth:1,2"},
        {"25 as a bare record", base25, {}},
        {"12 with a quotation record", wrong12, {}},
        {"33 with a depth record", wrong33, {}},
        {"unknown type", unknown, {}},
        {"unregistered view", other, {}},
        {"null", IMsgPtr(), {}},
    };
    // The calls are cleared for each row, so an entry left by one message cannot satisfy the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.calls.clear();
        manager.onIMsgSlot(c.message);
        // An empty expectation has to become an empty list. A list holding one empty string would
        // not equal a view that was not called.
        EXPECT_EQ(view.calls, c.expected.isEmpty() ? QStringList{} : QStringList{c.expected});
    }

    // Through the real queued road: a model's thread emits on the channel.
    view.calls.clear();
    auto quote = msg<ST_IMsg_Quotetion_Quote>(IMsg_Quotetion_Quote);
    quote->viewId = "v";
    quote->quotation.symbol = "MHIZ6";
    answerFromWorker(QuotationChannel, quote);
    EXPECT_EQ(view.calls, QStringList{"quotation:MHIZ6"});

    // Signals and the centre's direct answers.
    manager.onIMsgSlot(found);
    manager.onIMsgSlot(filter);
    ASSERT_EQ(search.size(), 1);
    // value(0) gives a default entry if the list is empty, so a missing result fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(search[0][0].value<QList<market_quote::FuzzySearchResults>>().value(0).symbol, "HSIZ6");
    ASSERT_EQ(filters.size(), 1);
    // The record holds the filter under the plain number 2, and the signal delivers it under the
    // matching region enumerator, SG.
    EXPECT_EQ((filters[0][0].value<QMap<ProducMaster::ERegionId, quotModel::FilterStruct>>().keys()),
              QList<ProducMaster::ERegionId>{ProducMaster::SG});
    view.calls.clear();
    market_quote::LevelQuot level;
    level.symbol = "HSIZ6";
    market_quote::TradeDataItem trade;
    trade.symbol = "MHIZ6";
    emit centre.outUpdateLevelQuotSignal("v", level);
    emit centre.outUpdateTradeDataSignal("v", trade);
    emit centre.outUpdateTradeDataSignal("other", trade);
    // Runs whatever is queued for this thread first, so the comparison does not depend on direct
    // or queued delivery.
    QCoreApplication::sendPostedEvents();
    // Each answer appears once although init() ran twice, and the trade for "other" does not
    // appear.
    EXPECT_EQ(view.calls, (QStringList{"level:HSIZ6", "trade:v,MHIZ6"}));
    // The view was the one order-depth registration, so removing it also stops the shared timer.
    manager.removeOrderDepthCallback("v");
}

// Weekends are judged by the date alone; weekdays need an entry in the exchange's holiday table.
// The test goes through the states before a list, with a list and after a second list.
TEST(UiMarketDataManage, HolidaysAndWeekends)
{
    UiMarketDataManage manager;
    const QDate saturday(2026, 12, 19), friday(2026, 12, 25), monday(2026, 12, 28), thursday(2026, 12, 24);
    EXPECT_TRUE(manager.isHoliday("HKFE", saturday)); // before any list
    EXPECT_FALSE(manager.isHoliday("HKFE", friday));
    // A default QDate is invalid and counts as no holiday.
    EXPECT_FALSE(manager.isHoliday("HKFE", QDate()));

    // Unlike the other answers this one is not made with msg() and gets no type here, so it relies
    // on the type number that its class sets itself.
    auto list = std::make_shared<ST_IMsg_ProductMaster_HolidayInfo>();
    ProducMaster::HolidayInfo christmas;
    christmas.calendarDay = "2026-12-25";
    ProducMaster::HolidayInfo eve; // half day: trades in the morning
    eve.calendarDay = "2026-12-24";
    eve.time = "12:00";
    // Both days are listed for the exchange, but only the entry without a time closes it. 25
    // December is a holiday, while 24 December with "12:00" is not.
    list->holidayMap["HKFE"] = {{"2026-12-25", christmas}, {"2026-12-24", eve}};
    // A record of another class under 52 changes nothing.
    manager.onIMsgSlot(msg<ST_IMsg_Base>(IMsg_ProductMaster_HolidayInfo));
    EXPECT_FALSE(manager.isHoliday("HKFE", friday));
    // init() was not called on this manager, so its connection to the channels does not depend on
    // it.
    answerFromWorker(QuotationChannel, list);

    // The rows cover a listed day, the half day, an ordinary weekday, an exchange without a list
    // on a weekday and on a weekend, month 13, which makes an invalid date, and an empty exchange
    // name.
    struct Case
    {
        const char* exchange;
        QDate date;
        bool holiday;
    } cases[] = {
        {"HKFE", friday, true},    {"HKFE", thursday, false}, {"HKFE", monday, false},
        {"SGX", friday, false},    {"SGX", saturday, true},   {"HKFE", QDate(2026, 13, 1), false},
        {"", friday, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.isHoliday(c.exchange, c.date), c.holiday) << c.exchange << " " << c.date.toString().toStdString();

    // A later list replaces the whole table.
    auto next = std::make_shared<ST_IMsg_ProductMaster_HolidayInfo>();
    // The entry is filed under 28 December while its own calendarDay still says the 25th. That
    // Monday counts as a holiday below, so the lookup goes by the map's key.
    next->holidayMap["SGX"] = {{"2026-12-28", christmas}};
    manager.onIMsgSlot(next);
    // The old exchange is missing from the new list and loses its holidays, so lists are not
    // merged.
    EXPECT_FALSE(manager.isHoliday("HKFE", friday));
    EXPECT_TRUE(manager.isHoliday("SGX", monday));
}

// The shared order-depth timer: started by the first view, stopped when the
// last leaves; each tick posts the kept requests in view-id order, the same
// record every time.
TEST(UiMarketDataManage, OrderDepthTimerAndKeyOrder)
{
    UiMarketDataManage manager;
    RecordingView a, b;
    EXPECT_EQ(manager.depthTimerInterval(), 1000);
    EXPECT_FALSE(manager.isDepthTimerActive());
    ModelSide models;

    // "zeta" is stored before "alpha" so that the posting order by id differs from the order of
    // calls.
    manager.subOrderDepth("zeta", "HSIZ6", 0);
    manager.subOrderDepth("alpha", "HHIZ6", 1);
    manager.subOrderDepth("alpha", "MHIZ6", 2); // replaces the first of alpha
    manager.addOrderDepthCallback("zeta", &a);
    // The timer starts with the first callback; the requests stored before it did not start it.
    EXPECT_TRUE(manager.isDepthTimerActive());
    manager.addOrderDepthCallback("alpha", &b);
    manager.addOrderDepthCallback("alpha", &a); // present: nothing

    // One real tick, within a second of being stored.
    auto seen = models.waitFor(2);
    ASSERT_EQ(seen.size(), 2);
    auto first = imsgCast<ST_IMsg_OrderDepth_IN>(seen[0].msg);
    auto second = imsgCast<ST_IMsg_OrderDepth_IN>(seen[1].msg);
    // Both casts must have succeeded before the fields are read through the pointers.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(seen[0].channel, OrderDepthChannel);
    EXPECT_EQ(first->viewId, "alpha");
    EXPECT_EQ(first->symbol, "MHIZ6");
    // Depth type 2 and the symbol above come from the second request for "alpha", which shows that
    // the first one was overwritten and not queued beside it.
    EXPECT_EQ(first->depthType, 2);
    EXPECT_EQ(second->viewId, "zeta");

    // Posts a round directly instead of waiting another second. With two kept requests the total
    // goes from 2 to 4.
    manager.postOrderDepthRequests();
    seen = models.waitFor(4);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[2].msg.get(), seen[0].msg.get()); // the same record again
    EXPECT_EQ(seen[3].msg.get(), seen[1].msg.get());

    // Answers reach the registered view only.
    auto depth = msg<ST_IMsg_OrderDepth>(IMsg_OrderDepth);
    depth->viewId = "alpha";
    manager.onIMsgSlot(depth);
    // `b` was the first callback for "alpha", so the later attempt to register `a` under that id
    // had no effect. `a` still stands under "zeta" and gets nothing.
    EXPECT_EQ(b.calls, QStringList{"depth:0,0"});
    EXPECT_TRUE(a.calls.isEmpty());

    manager.removeOrderDepthCallback("zeta");
    // One view is left, so the timer has to go on.
    EXPECT_TRUE(manager.isDepthTimerActive());
    manager.postOrderDepthRequests();
    seen = models.waitFor(5);
    // At least five, not exactly five: the timer is still running and may add a tick of its own
    // during the wait. Entry 4 belongs to "alpha" either way, because removing "zeta" also dropped
    // its kept request.
    ASSERT_GE(seen.size(), 5);
    EXPECT_EQ(imsgCast<ST_IMsg_OrderDepth_IN>(seen[4].msg)->viewId, "alpha");
    manager.removeOrderDepthCallback("alpha");
    EXPECT_FALSE(manager.isDepthTimerActive());
    manager.removeOrderDepthCallback("alpha"); // absent: harmless
    EXPECT_FALSE(manager.isDepthTimerActive());
}

// The two broadcasts walk a copy: a callback that removes another entry (or
// itself) or adds one does not break the walk, and a removed entry is never
// called afterwards.
TEST(UiMarketDataManage, RemovalDuringBroadcast)
{
    UiMarketDataManage manager;
    RecordingView a(QStringLiteral("a")), b(QStringLiteral("b")), c(QStringLiteral("c")), late(QStringLiteral("late"));
    manager.addQuoteStatusCallback("1", &a);
    manager.addQuoteStatusCallback("2", &b);
    manager.addQuoteStatusCallback("3", &c);
    manager.addQuoteStatusCallback("2", &c); // present: kept
    // `a` is called first. It removes "2" before the walk gets there, so `b` must be skipped, and
    // it adds "0", which sorts before the entry now being handled.
    a.onStatus = [&] {
        manager.removeQuoteStatusCallback("2");
        manager.addQuoteStatusCallback("0", &late);
    };
    // The callback removes the very entry through which it is being called.
    c.onStatus = [&] { manager.removeQuoteStatusCallback("3"); };
    auto status = msg<ST_IMsg_QuoteStatus_Out>(IMsg_QuoteStatus_Out);
    status->premium = "-8";
    manager.onIMsgSlot(status);
    EXPECT_EQ(a.calls, QStringList{"status:-8"});
    EXPECT_TRUE(b.calls.isEmpty());
    EXPECT_EQ(c.calls, QStringList{"status:-8"});
    EXPECT_TRUE(late.calls.isEmpty()); // added during the walk: next time
    // The second broadcast works on a fresh copy, so `late` is now included, while `c` stays at
    // one call because it removed itself.
    manager.onIMsgSlot(status);
    EXPECT_EQ(late.calls, QStringList{"status:-8"});
    EXPECT_EQ(c.calls.size(), 1);

    // 68: tick receivers, then quotation receivers; a view dropping another
    // tick receiver during the walk.
    RecordingView t1(QStringLiteral("t1")), t2(QStringLiteral("t2")), q(QStringLiteral("q"));
    // The tick and quotation registries are separate, so the id "a" can stand in both and its view
    // can be told once through each.
    manager.queryHisTick("a", "HSIZ6", 0, &t1);
    manager.queryHisTick("b", "HSIZ6", 0, &t2);
    manager.subQuotation("a", "HSIZ6", &t1); // in both: told twice
    manager.subQuotation("c", "HSIZ6", &q);
    t1.onSourceChanged = [&] { manager.removeHisTickCallback("b"); };
    struct Case
    {
        int changeType;
        // The expected numbers are running totals, as the calls are not cleared between rows.
        // Types 1 and 2 tell no one. Type 3 tells the tick receivers: `t1` goes to 1 and drops
        // `t2` before its turn. Type 0 tells both groups: `t1` is called twice more and reaches 3,
        // and `q` reaches 1.
        int t1Calls, t2Calls, qCalls;
    } cases[] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 1, 0, 0}, {0, 3, 0, 1}};
    auto change = msg<ST_IMsg_QuoteChange>(IMsg_QuoteChange);
    for (const Case& k : cases) {
        // The one record is changed and sent again, which works because the direct call has
        // finished with it when it returns.
        change->changeType = k.changeType;
        manager.onIMsgSlot(change);
        EXPECT_EQ(t1.calls.size(), k.t1Calls) << k.changeType;
        EXPECT_EQ(t2.calls.size(), k.t2Calls) << k.changeType;
        EXPECT_EQ(q.calls.size(), k.qCalls) << k.changeType;
    }
}

// 69: the log line and the degraded-quotation notice through the
// notification manager, the platform filled in one pass.
TEST(UiMarketDataManage, QuoteChangeFinishedNotice)
{
    LogCapture log;
    // The server data lives in an object shared by the whole process, so the old value is kept
    // here and put back at the end.
    const LoadBalanceInfo saved = CSessionInfo::instance()->getServerInfo();
    LoadBalanceInfo info;
    info.mode = 1;
    // Each address and port is different, so two swapped fields would change the log line.
    info.quoteIp = "127.0.0.1";
    info.quotePort = 9001;
    info.klineFastIp = "127.0.0.2";
    info.klineFastPort = 9002;
    info.klineRealtimeIp = "127.0.0.3";
    info.klineRealtimePort = 9003;
    info.hisTickerIp = "127.0.0.4";
    info.hisTickerPort = 9004;
    info.deviceId = "dev-1";
    // "%2" in this value looks like a placeholder. If the text were filled by chained arg() calls,
    // platform first, the second call would also replace it and "Web%2Fapp" would turn into
    // "WeballFapp". Filling both values in one call leaves it alone.
    info.platform = "Web%2Fapp";
    info.version = "3.2.1";
    CSessionInfo::instance()->setServerInfo(info);

    CLoginDataManager store;
    UiMsgNotifyManage::Sources notifySources;
    notifySources.store = &store;
    UiMsgNotifyManage notifier(notifySources);
    // The fake runner collects the notices, so the test can read their text.
    auto runner = std::make_shared<testui::FakeDialogRunner>();
    notifier.setDialogRunner(runner);
    UiMarketDataManage manager;
    UiMarketDataManage::Sources sources;
    sources.notifier = &notifier;
    sources.store = &store;
    manager.init(sources);

    auto finished = msg<ST_IMsg_QuoteChange>(IMsg_QuoteChange_Finished);
    // The flag chooses the wording, 1 for "all" and 0 for "some". Each message is delivered
    // completely before the next is prepared, so the record can be reused.
    for (int isAll : {1, 0}) {
        finished->isAll = isAll;
        answerFromWorker(QuotationChannel, finished);
    }
    ASSERT_EQ(runner->seen().size(), 2);
    // arg() replaces the lowest-numbered placeholder, here %1, so the "%2" inside the platform
    // survives in the expected text too.
    const QString expected = QStringLiteral(
        "Since you have logged in to other devices(Web%2Fapp), %1 the real-time quotation of this device has been "
        "degraded. If you need to recover, please log in again after exiting the software.");
    EXPECT_EQ(runner->seen()[0].content, expected.arg("all"));
    EXPECT_EQ(runner->seen()[1].content, expected.arg("some"));
    // The line does not mention the flag, so both messages log the same text and the count is two.
    EXPECT_EQ(log.count(QStringLiteral("[UiMarketDataManage] quote change, mode(1) quote(127.0.0.1:9001) "
                                       "klineFast(127.0.0.2:9002) klineSub(127.0.0.3:9003) "
                                       "hisTicker(127.0.0.4:9004) deviceid(dev-1) platform(Web%2Fapp) version(3.2.1)"),
                        "ui"),
              2);

    // The language follows the store's signal.
    emit store.updateLanguageSignal(2);
    // The manager has this value from the store given to init(), whose signal it follows.
    EXPECT_EQ(manager.getLanguage(), 2);
    CSessionInfo::instance()->setServerInfo(saved);
}
