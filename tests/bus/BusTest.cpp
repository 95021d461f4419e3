/*
 * Tests the message bus from channel lookup to answered request. A request sent through
 * inIMsgSignal on the securities channel reaches SecuritiesModel on its own thread, and the answer
 * sent through outIMsgSignal is collected by AnswerSink on the test's thread. The channels are
 * shared by all tests, so each test builds its own model and sink, which disconnect when it ends.
 * A test must wait for m_connected before it sends, as earlier requests are lost. Separate tests
 * cover the checked cast and the records' default values.
 */
#include "BusAnswers.h"
#include "BusRequests.h"
#include "DataModelControl.h"
#include "TestSupport.h"

#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

CDataModelControl* channel(int id)
{
    return CDataModelControl::getChannel(CDataModelControl::channelMap(), id);
}

// A securities model in the shape every bus receiver has: its own thread,
// connections made when the thread has started, selection by id, a checked
// cast, and the answer 46 on the same channel.
class SecuritiesModel : public CInnerMessage
{
public:
    // The thread must have ended before m_thread is destroyed, as destroying a running QThread
    // aborts the program.
    ~SecuritiesModel() override { stop(); }

    void startUp()
    {
        m_thread.setObjectName(QStringLiteral("test model thread"));
        // Has to precede the start: the lambda below runs where this object lives, so the
        // connection is made on the model's thread and requests sent from another thread are
        // queued to it.
        moveToThread(&m_thread);
        connect(&m_thread, &QThread::started, this, [this] {
            connect(channel(SecuritiesChannel), &CInnerMessage::inIMsgSignal, this,
                    &CInnerMessage::onIMsgSlot);
            // Set after the connect, so a test that sees true knows requests will arrive.
            m_connected = true;
        });
        m_thread.start();
    }

    void stop()
    {
        // quit ends the event loop once the running slot returns, and wait blocks until the thread
        // has finished.
        m_thread.quit();
        m_thread.wait();
    }

    void onIMsgSlot(IMsgPtr msg) override
    {
        {
            // The test reads these fields from its own thread. The lock covers only the recording
            // and is released before the answer is sent.
            QMutexLocker lock(&m_mutex);
            // Kept for counting and comparing addresses only; the raw pointer does not keep the
            // message alive.
            m_seen.push_back(msg.get());
            m_seenOn = QThread::currentThread();
        }
        if (msg->msgType != IMsg_Securities_Query)
            return;
        // The id alone does not prove the record's type, so a record of another type under this id
        // gives null and is dropped.
        const auto query = imsgCast<ST_IMsg_Securities_In>(msg);
        if (!query)
            return;
        auto answer = std::make_shared<ST_IMsg_Securities_UpdateRow>();
        answer->msgType = IMsg_Securities_UpdateRow;
        answer->listKey = query->listKey;
        // The requested rows are half-open: from 10 to 25 gives 15.
        answer->rowCount = query->intValue3 - query->intValue2;
        // Sent from the model's thread, so a receiver living on the test's thread gets it only
        // when that thread runs its event loop.
        emit channel(SecuritiesChannel)->outIMsgSignal(answer);
    }

    QThread m_thread;
    std::atomic<bool> m_connected{false};
    QMutex m_mutex;
    std::vector<const ST_IMsg_Base*> m_seen;
    QThread* m_seenOn = nullptr;
};

// The views' side: collects the answers of channel 6 on the GUI thread.
struct AnswerSink
{
    AnswerSink()
    {
        // With context as the receiver the lambda runs on the thread that built the sink, so the
        // vectors need no lock.
        QObject::connect(channel(SecuritiesChannel), &CInnerMessage::outIMsgSignal, &context,
                         [this](IMsgPtr msg) {
                             answers.push_back(msg);
                             threads.push_back(QThread::currentThread());
                         });
    }
    std::vector<IMsgPtr> answers;
    std::vector<QThread*> threads;
    QObject context; // declared last: disconnects before the vectors go
};

IMsgPtr securitiesQuery(int listKey, int first = 0, int end = 0)
{
    // The request goes out as a base pointer; msgType can still be changed through it, as the drop
    // test does.
    auto q = std::make_shared<ST_IMsg_Securities_In>();
    q->msgType = IMsg_Securities_Query;
    q->listKey = listKey;
    q->intValue2 = first;
    q->intValue3 = end;
    return q;
}

int answeredListKey(const IMsgPtr& answer)
{
    const auto row = imsgCast<ST_IMsg_Securities_UpdateRow>(answer);
    // -1 marks an answer of another type; the list keys used in these tests are all positive.
    return row ? row->listKey : -1;
}

TEST(BusChannels, EightChannelsAndLookupsThatNeverInsert)
{
    // Held by reference, so that the later checks can show that lookups neither grew the registry
    // nor replaced it.
    const auto& registry = CDataModelControl::channelMap();
    ASSERT_EQ(registry.size(), 8);
    QList<CDataModelControl*> seen;
    for (int id = FuzzyMatchChannel; id <= OrderDepthChannel; ++id) {
        CDataModelControl* c = CDataModelControl::getChannel(registry, id);
        ASSERT_NE(c, nullptr) << id;
        // Eight ids must give eight different objects; a channel registered twice would fail here.
        EXPECT_FALSE(seen.contains(c)) << id;
        seen.append(c);
    }
    for (int id : {-1, 8, 42, 1000})
        EXPECT_EQ(CDataModelControl::getChannel(registry, id), nullptr) << id;
    EXPECT_EQ(registry.size(), 8);
    EXPECT_EQ(&CDataModelControl::channelMap(), &registry);
    // Queued delivery needs the argument type known to the meta-type system; here its name must
    // lead to the same type.
    EXPECT_EQ(QMetaType::fromName("IMsgPtr").id(), QMetaType::fromType<IMsgPtr>().id());

    // Several threads look up at once, unknown ids included, and all see the
    // same eight channels.
    std::atomic<int> mismatches{0};
    // Mismatches are counted in an atomic and checked once, after all readers have been joined.
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // Runs through -1 to 8, so the eight valid ids and the nearest invalid one on each
                // side are mixed.
                const int id = i % 10 - 1;
                CDataModelControl* c = CDataModelControl::getChannel(CDataModelControl::channelMap(), id);
                const bool known = id >= 0 && id <= 7;
                if ((c != nullptr) != known || (known && c != seen[id]))
                    ++mismatches;
            }
        });
    }
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(registry.size(), 8);
}

TEST(BusDelivery, RequestFromGuiThreadReachesModelThreadQueuedAndAnswerComesBack)
{
    // Declared before the model and so destroyed after it: the model's thread has stopped before
    // the sink goes.
    AnswerSink sink;
    SecuritiesModel model;
    model.startUp();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.m_connected.load(); }));

    const IMsgPtr query = securitiesQuery(3, 10, 25);
    // Compared by address below, to show that the model receives the very record that was sent and
    // not a copy.
    const ST_IMsg_Base* posted = query.get();
    emit channel(SecuritiesChannel)->inIMsgSignal(query);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sink.answers.empty(); }));

    {
        QMutexLocker lock(&model.m_mutex);
        ASSERT_EQ(model.m_seen.size(), 1u);
        EXPECT_EQ(model.m_seen[0], posted);
        // Together with the thread check on the answer this proves that both directions crossed
        // threads.
        EXPECT_EQ(model.m_seenOn, &model.m_thread);
    }
    ASSERT_EQ(sink.answers.size(), 1u);
    EXPECT_EQ(sink.answers[0]->msgType, IMsg_Securities_UpdateRow);
    EXPECT_EQ(sink.threads[0], QThread::currentThread());
    const auto row = imsgCast<ST_IMsg_Securities_UpdateRow>(sink.answers[0]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->listKey, 3);
    EXPECT_EQ(row->rowCount, 15);
}

TEST(BusDelivery, MismatchedRecordsAndUnhandledIdsAreDroppedWithoutAnswer)
{
    AnswerSink sink;
    SecuritiesModel model;
    model.startUp();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.m_connected.load(); }));

    // The first two records carry the right id and fail only at the cast; the next two hold the
    // right record and are stopped by their id.
    auto base = std::make_shared<ST_IMsg_Base>();
    base->msgType = IMsg_Securities_Query;
    auto otherRecord = std::make_shared<ST_IMsg_Quotetion_In>();
    otherRecord->msgType = IMsg_Securities_Query;
    auto unknownId = securitiesQuery(7);
    unknownId->msgType = 42;
    auto clear = securitiesQuery(8);
    clear->msgType = IMsg_Securities_ClearCacheData;

    struct Case
    {
        const char* what;
        IMsgPtr msg;
        bool answered;
    } cases[] = {
        {"base record under the query id", base, false},
        {"another request's record under the query id", otherRecord, false},
        {"an id nobody uses", unknownId, false},
        {"a handled record under an id this model does not answer", clear, false},
        {"a matching query", securitiesQuery(5), true},
    };
    for (const Case& c : cases)
        emit channel(SecuritiesChannel)->inIMsgSignal(c.msg);
    // Deliveries keep their order: once the sentinel is answered, all ran.
    emit channel(SecuritiesChannel)->inIMsgSignal(securitiesQuery(99));
    // Answers arrive in order, so with 99 at the end nothing from the cases is still on its way.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !sink.answers.empty() && answeredListKey(sink.answers.back()) == 99;
    }));

    std::vector<int> keys;
    for (const IMsgPtr& a : sink.answers)
        keys.push_back(answeredListKey(a));
    // The exact list shows that the four other cases gave no answer at all.
    EXPECT_EQ(keys, (std::vector<int>{5, 99}));
    QMutexLocker lock(&model.m_mutex);
    // Five cases and the sentinel make 6: the dropped messages did reach the model and were turned
    // away there.
    EXPECT_EQ(model.m_seen.size(), std::size(cases) + 1);
}

TEST(BusDelivery, CheckedCastYieldsTheRecordOnlyForItsOwnType)
{
    const IMsgPtr query = securitiesQuery(1);
    const IMsgPtr quote = std::make_shared<ST_IMsg_Quotetion_In>();
    const IMsgPtr none;
    // Equal addresses show that the cast shares the record. A cast to the base type also succeeds,
    // while an unrelated type or a null pointer gives null.
    EXPECT_EQ(imsgCast<ST_IMsg_Securities_In>(query).get(), query.get());
    EXPECT_EQ(imsgCast<ST_IMsg_Base>(quote).get(), quote.get());
    EXPECT_FALSE(imsgCast<ST_IMsg_Securities_In>(quote));
    EXPECT_FALSE(imsgCast<ST_IMsg_Quotetion_QueryTick>(quote));
    EXPECT_FALSE(imsgCast<ST_IMsg_Securities_In>(none));
}

TEST(BusDelivery, RequestPostedBeforeTheModelThreadStartsIsLost)
{
    AnswerSink sink;
    SecuritiesModel model;
    emit channel(SecuritiesChannel)->inIMsgSignal(securitiesQuery(1)); // nobody listens yet
    model.startUp();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.m_connected.load(); }));
    emit channel(SecuritiesChannel)->inIMsgSignal(securitiesQuery(2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sink.answers.empty(); }));

    // Deliveries keep their order, so a stored first request would have been answered before the
    // second. One answer with key 2 therefore proves it was lost, and the count in m_seen that it
    // never reached the model.
    ASSERT_EQ(sink.answers.size(), 1u);
    EXPECT_EQ(answeredListKey(sink.answers[0]), 2);
    QMutexLocker lock(&model.m_mutex);
    EXPECT_EQ(model.m_seen.size(), 1u);
}

struct Field
{
    // Names the row in the failure message, since all rows share one check.
    const char* name;
    // QVariant lets numbers, flags and strings stand in one table.
    QVariant actual;
    QVariant expected;
};

TEST(BusRecords, DefaultsAsTheSenderFindsThem)
{
    const QVariant empty = QString();
    const ST_IMsg_Base base;
    const ST_IMsg_FuzzyMatch_Search search;
    const ST_IMsg_QuotList_Sub sub;
    const ST_IMsg_QuotList_Update update;
    const ST_IMsg_QuotList_UpdateFilter filter;
    const ST_IMsg_WatchList_UpdateData_In groups;
    const ST_IMsg_WatchList_In watch;
    const ST_IMsg_Quotetion_QueryTick tick;
    const ST_IMsg_Quotetion_CreateTradeTickerModel_In create;
    const ST_IMsg_Quotetion_SetTradeTickerStopUpdate_In stop;
    const ST_IMsg_Quotetion_QueryTradeTickerData_In ticker;
    const ST_IMsg_OptionQuote_Quote_In option;
    const ST_IMsg_Securities_In securities;
    const ST_IMsg_OrderDepth_IN depth;
    const ST_IMsg_OptionQuote_UpdateSeries series;
    const ST_IMsg_Securities_UpdateRow rowCount;
    const ST_IMsg_QuoteChange change;
    // These are the values a sender passes on when it leaves a field unset. All listed fields
    // start at 0, false or empty except tickOffset and tickCount, which start at 1; lists are
    // checked by their size.
    const Field fields[] = {
        {"base.msgType", base.msgType, 0},
        {"search.msgType", search.msgType, 0},
        {"search.searchText", search.searchText, empty},
        {"sub.regionId", sub.regionId, empty},
        {"update.intValue1", update.intValue1, 0},
        {"update.intValue3", update.intValue3, 0},
        {"filter.select", filter.select, false},
        {"filter.typeSelect", filter.typeSelect, false},
        {"filter.filterValue", filter.filterValue, 0},
        {"filter.filterList3", filter.filterList3.size(), 0},
        {"groups.watchGroups", groups.watchGroups.size(), 0},
        {"watch.intValue2", watch.intValue2, 0},
        {"tick.queryMode", tick.queryMode, 0},
        {"create.tickerMode", create.tickerMode, 0},
        {"stop.stopUpdate", stop.stopUpdate, 0},
        {"ticker.viewId", ticker.viewId, empty},
        {"ticker.tickOffset", ticker.tickOffset, 1},
        {"ticker.tickCount", ticker.tickCount, 1},
        {"option.strikeCount", option.strikeCount, 0},
        {"option.lastRow", option.lastRow, 0},
        {"securities.listKey", securities.listKey, 0},
        {"depth.depthType", depth.depthType, 0},
        {"series.seriesList", series.seriesList.size(), 0},
        {"rowCount.rowCount", rowCount.rowCount, 0},
        {"change.changeType", change.changeType, 0},
        {"change.isAll", change.isAll, 0},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.name;
}

} // namespace
