// The product-master cache manager on a LocalData.db in a temporary folder:
// load, the timed save with the centre's future lists and option chains,
// the next start finding everything before any service answers, an unusable
// file, the holiday message's save job, and what a destruction waits for.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>

#include <chrono>
#include <future>
#include <thread>

#include "CentreTestSupport.h"
#include "FuzzyMatchingModule.h"
#include "LocalDataManage.h"
#include "LocalDataMessages.h"
#include "LogCapture.h"
#include "OptionQuoteModel.h"
#include "ProductMasterMessages.h"
#include "QuotListDataModel.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "Sqlite3LocalDataClient.h"
#include "Sqlite3Pub.h"

using namespace markettest;
using testsupport::waitUntil;

namespace {

// One future with two strikes. The 24200 row stands before the 24000 row, so the later check of
// rows[0] also shows that the database keeps the row order. The last value of a row is its
// callSymbol.
FuturesMemberMap optionChains()
{
    FuturesMember m;
    m.symbol = QStringLiteral("HSIZ6");
    m.month = QStringLiteral("2026/12");
    m.rows.append({24200, QStringLiteral("HSI"), QStringLiteral("HSI24200X6"), QStringLiteral("HSI24200L6")});
    m.rows.append({24000, QStringLiteral("HSI"), QStringLiteral("HSI24000X6"), QStringLiteral("HSI24000L6")});
    return {{m.symbol, m}};
}

// Puts one linked set of records into the process-wide stores. The links matter: series HSI joins
// the contract to the supported futures, and code F joins it to the spread table, so the checks
// after the reload can look up both by way of HSIZ6.
void fillStores()
{
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    auto s = std::make_shared<ProducMaster::SeriesBaseInfo>();
    s->localSymbol = QStringLiteral("HSIZ6");
    s->globalSymbol = QStringLiteral("HSIZ6");
    s->regionID = QStringLiteral("HK");
    s->exchangeID = QStringLiteral("HKFE");
    s->productType = QStringLiteral("2");
    s->series = QStringLiteral("HSI");
    s->expiryDate = QStringLiteral("2099-12-30");
    s->spreadTableCode = QStringLiteral("F");
    s->engName = QStringLiteral("HSI DEC");
    store->setSeriesBaseInfo(s->localSymbol, s);
    store->updateSecurityInfo(*s);
    market_quote::SecurityInfo feed;
    feed.symbol = QStringLiteral("HSIZ6");
    feed.exchange = QStringLiteral("HKFE");
    feed.prod_type = 2;
    feed.series = QStringLiteral("HSI");
    feed.spread_code = QStringLiteral("F");
    feed.maturity_date = QDate(2099, 12, 30);
    // The same contract is now updated from a feed record. Exchange, series, spread code and
    // expiry day agree with the product-master record above, so the two sources do not contradict
    // each other.
    store->updateSecurityInfo(feed);
    auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
    f->series = QStringLiteral("HSI");
    f->exchangeID = QStringLiteral("HKFE");
    f->settlementMethod = QStringLiteral("Cash");
    store->setSupportedFuturesInfo({{f->series, f}});
    ProducMaster::BrokerInfo b;
    b.brokerNo = QStringLiteral("1234");
    b.participantName_eng = QStringLiteral("Broker One");
    store->setBrokerInfo({{b.brokerNo, b}});
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("F"), QStringLiteral("100000,1")}});
}

} // namespace

// Two starts share one folder. The first run sits in its own block so that its manager and client
// are gone before the second start opens the same file.
TEST(LocalCache, SaveAfterTheTimerAndTheNextStartFindsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // These two maps are the expected values for the second start. They must match what the first
    // run gives the quote list model below.
    FutureMainMap mainList;
    mainList.insert(FutureMainKey{QStringLiteral("HK"), QStringLiteral("HKFE")}, {QStringLiteral("HSImain")});
    FutureRelatedMap related;
    related.insert(QStringLiteral("HSI"), {QStringLiteral("HSIZ6"), QStringLiteral("HSIH7")});

    // First run: an empty file, stores filled live, one save after the timer.
    {
        LogCapture log;
        CSqlite3LocalDataClient client(dir.path());
        // The second argument is the delay of the save timer. 300 lets it fire during this test,
        // while the 600000 used further down keeps it out of the way.
        auto manager = std::make_unique<LocalDataManage>(&client, 300);
        ASSERT_TRUE(manager->isDatabaseReady());
        EXPECT_EQ(log.count("[LocalDataManage] SaveTimer start.", "center"), 1);
        // An empty database is a successful load, not a failure.
        EXPECT_TRUE(manager->load());
        EXPECT_EQ(log.count("[LocalDataManage] sync load local data, cost time:", "center"), 1);
        fillStores();
        // The centre gets a plain pointer to the manager and does not own it, so the centre has to
        // be destroyed first.
        Centre c({nullptr, nullptr, nullptr, manager.get()});
        // The models belong to the centre's thread. The call blocks, so both lists and the option
        // chains are complete when it returns.
        onThreadOf(c.centre.get(), [&] {
            c.centre->quotListDataModel()->setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"),
                                                             {QStringLiteral("HSImain")});
            c.centre->quotListDataModel()->setRelatedContractList(QStringLiteral("HSI"),
                                                                  {QStringLiteral("HSIZ6"), QStringLiteral("HSIH7")});
            c.centre->optionQuoteModel()->setOptionInfoMap(optionChains());
        });
        // The two lists are saved by separate jobs that may end in either order, so the wait needs
        // both lines. A count of exactly 1 also fails if a job has already run twice.
        ASSERT_TRUE(waitUntil(
            [&] {
                return log.count("[LocalDataManage] async save local data[FutureList]", "center") == 1
                    && log.count("[LocalDataManage] async save local data[OptionInfo]", "center") == 1;
            },
            10000));
        // One copy of the log serves the checks below, so the positions compared there come from
        // the same text.
        const QString text = log.text("center");
        EXPECT_EQ(log.count("[LocalDataManage] sync save local data, cost time:", "center"), 1);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("sync save local data, cost time:\\d+ ms, result:succeeded "))));
        // The process-wide stores are written first, and the lists that come from the centre
        // follow as jobs.
        EXPECT_LT(text.indexOf(QLatin1String("sync save local data")), text.indexOf(QLatin1String("async save local data[")));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("async save local data\\[FutureList\\], cost time:\\d+ms, result:succeeded "))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("async save local data\\[OptionInfo\\], cost time:\\d+ms, result:succeeded "))));
        // Destroying the centre stops new messages to the manager, and draining the pool then lets
        // its last jobs finish while manager and client still exist.
        c.centre.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
    // With the stores emptied, whatever the second start finds in them has come from the file.
    SecurityBaseInfoManage::instance()->clear();
    CSpreadTableManage::instance()->clear();

    // Next start: everything is there before any service answers, and the
    // lists posted before the centre's thread runs still arrive.
    LogCapture log;
    CSqlite3LocalDataClient client(dir.path());
    LocalDataManage manager(&client, 600000);
    EXPECT_TRUE(manager.load());
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    market_quote::SecurityInfo info;
    ASSERT_TRUE(store->getSecurityInfo(QStringLiteral("HSIZ6"), info));
    // A record loaded from the file has all 32 refresh bits set, so every field counts as changed
    // for whoever reads the flags.
    EXPECT_EQ(info.refresh_flags, 0xFFFFFFFFu);
    EXPECT_EQ(info.lement_display, 1);
    ProducMaster::SeriesBaseInfo series;
    EXPECT_TRUE(store->getSeriesBaseInfo(QStringLiteral("HSIZ6"), series));
    EXPECT_TRUE(store->isSupportedFutures(QStringLiteral("HSI")));
    EXPECT_EQ(store->getBrokerInfoMap().value(QStringLiteral("1234")).participantName_eng, QStringLiteral("Broker One"));
    EXPECT_TRUE(store->hasLocalData());
    CSpreadTable table;
    // The lookup goes by contract, not by spread code, so it succeeds only if the load has also
    // linked HSIZ6 to table F.
    ASSERT_TRUE(CSpreadTableManage::instance()->getSpreadTable(QStringLiteral("HSIZ6"), table));
    EXPECT_EQ(table.getSource(), 1);

    Centre c({nullptr, nullptr, nullptr, &manager}, [&](MarketDataCenter&) { manager.loadFutureListAndOptionInfo(); });
    FutureMainMap gotMain;
    FutureRelatedMap gotRelated;
    FuturesMemberMap gotOptions;
    QStringList symbols;
    // The lists reach the models through messages, so they are polled. Each pass copies them on
    // the centre's thread, and the symbol list is taken in the same pass as the two results the
    // wait depends on.
    ASSERT_TRUE(waitUntil([&] {
        onThreadOf(c.centre.get(), [&] {
            c.centre->quotListDataModel()->getMainAndRelatedList(gotMain, gotRelated);
            gotOptions = c.centre->optionQuoteModel()->getOptionInfoMap();
            symbols = c.centre->fuzzyMatchingModule()->symbolList();
        });
        return !gotMain.isEmpty() && !gotOptions.isEmpty();
    }));
    EXPECT_EQ(gotMain, mainList);
    EXPECT_EQ(gotRelated, related);
    // Stops here when the map does not hold one entry, because first() on an empty map is
    // undefined.
    ASSERT_EQ(gotOptions.size(), 1);
    const FuturesMember& m = gotOptions.first();
    EXPECT_EQ(m.month, QStringLiteral("2026/12"));
    ASSERT_EQ(m.rows.size(), 2);
    EXPECT_EQ(m.rows[0].callSymbol, QStringLiteral("HSI24200L6"));
    EXPECT_TRUE(symbols.contains(QStringLiteral("HSIZ6")));
    // The manager is a local declared before the centre and must outlive it, and the jobs must end
    // before the manager and client go out of scope.
    c.centre.reset();
    QThreadPool::globalInstance()->waitForDone();
}

// Two separate scenes: a manager that cannot open its database, and a ready manager that receives
// messages without lists to save.
TEST(LocalCache, UnusableFileAndTheHolidayMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The database folder is a plain file: nothing can be opened below it.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
    }
    {
        LogCapture log;
        CSqlite3LocalDataClient client(blocked);
        LocalDataManage manager(&client, 50);
        // The constructor copes with the failure. The manager can still be used, but it reports
        // not ready, its load returns false and its save timer is not started.
        EXPECT_FALSE(manager.isDatabaseReady());
        EXPECT_FALSE(manager.load());
        EXPECT_EQ(log.count("[LocalDataManage] SaveTimer doesn't start.", "center"), 1);
        // One failure line for construction and load together, so a start without a usable file
        // does not flood the log.
        EXPECT_EQ(log.count("result:failed", "center"), 1);
        // Well past the shortened save time: no save line ever.
        EXPECT_FALSE(waitUntil([&] { return log.count("save local data", "center") > 0; }, 500));
    }
    {
        LogCapture log;
        CSqlite3LocalDataClient client(dir.path());
        LocalDataManage manager(&client, 600000);
        // The holiday message starts a job although it carries neither list. That job writes its
        // line with an empty name between the brackets, which is the pattern matched below.
        manager.onIMsgSlot(std::make_shared<ST_IMsg_ProductMaster_HolidayInfo>());
        // A save message of the right type but the wrong class: no line.
        auto wrong = std::make_shared<ST_IMsg_Base>();
        // The type alone would select the future list save. The object lacks the list fields, so
        // handling must go by its class as well.
        wrong->msgType = IMsg_LocalData_FutureList_Save;
        manager.onIMsgSlot(wrong);
        // With the pool drained, a job wrongly started for the second message would already have
        // written its line, and the count of 1 would not hold.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(waitUntil([&] { return log.count("async save local data", "center") == 1; }));
        // Not a save, so no failure an operator must look at: a Debug line.
        EXPECT_TRUE(log.text("center").contains(
            QRegularExpression(QStringLiteral(" DEBUG \\S+ \\S+ \\d+ \\[LocalDataManage\\] async save local data\\[\\], "
                                              "cost time:\\d+ms, result:failed"))));
    }
}

// The order of events is the test: the holder takes the connection, the first save blocks on the
// single pool thread, the second save queues behind it, and then destruction begins while the
// holder keeps the connection for another 6 seconds.
TEST(LocalCache, DestructionWaitsForARunningSaveHoweverLongAndDropsAQueuedOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CSqlite3LocalDataClient client(dir.path());
    auto manager = std::make_unique<LocalDataManage>(&client, 600000);
    ASSERT_TRUE(manager->isDatabaseReady());
    LogCapture log;
    // One pool thread: the second save waits in the queue behind the first.
    QThreadPool* pool = QThreadPool::globalInstance();
    // Lowering the limit does not stop threads that are already busy, so the pool has to be idle
    // before it is cut to one.
    pool->waitForDone();
    // The global pool is shared with the other tests of the process, so its limit is put back at
    // the end.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);

    // Another thread holds the connection, so the first save blocks in its
    // write until that thread lets go: longer than the 5 s a destructor
    // once waited before returning under a running job.
    std::promise<void> held, destroying;
    std::thread holder([&] {
        CSqlite3DbLocker lock(client.connection());
        held.set_value();
        destroying.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(6000));
    });
    // Without this wait the save could reach the connection before the holder and would not block
    // at all.
    held.get_future().wait();
    auto lists = std::make_shared<ST_IMsg_LocalData_FutureList>(IMsg_LocalData_FutureList_Save);
    lists->mainList.insert(FutureMainKey{QStringLiteral("HK"), QStringLiteral("HKFE")}, {QStringLiteral("HSImain")});
    lists->relatedList.insert(QStringLiteral("HSI"), {QStringLiteral("HSIZ6")});
    manager->onIMsgSlot(lists);
    // Not an ASSERT: the holder thread must be let go whatever happens.
    EXPECT_TRUE(waitUntil([&] { return manager->runningJobs() == 1; }));
    auto options = std::make_shared<ST_IMsg_LocalData_OptionInfo>(IMsg_LocalData_OptionInfo_Save);
    options->optionInfo = optionChains();
    // Posted after the first job is seen running, so with one pool thread this one can only be
    // waiting in the queue.
    manager->onIMsgSlot(options);

    destroying.set_value();
    // The holder's 6000 ms may begin slightly before this timer does, so the bound below is 5900
    // and not 6000.
    QElapsedTimer timer;
    timer.start();
    manager.reset();
    const qint64 took = timer.elapsed();
    // The running save ended before the destructor returned.
    EXPECT_GE(took, 5900);
    // Checked straight after the destructor and before the pool is drained, so the line must have
    // been written while the destructor was waiting.
    EXPECT_EQ(log.count("async save local data[FutureList]", "center"), 1);
    holder.join();

    // The queued job is still in the pool after the manager has gone. It gets its turn here, finds
    // no manager and writes the dropped line instead of saving.
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(log.count("[LocalDataManage] Save job dropped: the manager is gone", "center"), 1);
    EXPECT_EQ(log.count("async save local data[OptionInfo]", "center"), 0);
    FutureMainMap mainList;
    FutureRelatedMap related;
    FuturesMemberMap stored;
    // The client was created outside the manager and is still open, so the file can be read
    // directly: the first save is in it and the second is not.
    ASSERT_TRUE(client.readFutureList(mainList, related));
    EXPECT_EQ(related.value(QStringLiteral("HSI")), QVector<QString>({QStringLiteral("HSIZ6")}));
    client.readOptionInfo(stored);
    EXPECT_TRUE(stored.isEmpty());
}
