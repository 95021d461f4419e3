// The data-centre manager: one set of centres wired to the sessions and the
// store, started in a fixed order on their own threads.
#include <QThread>

#include "AccountDataCenter.h"
#include "BaseConfig.h"
#include "CustomerCenterSession.h"
#include "CustomerCenterThread.h"
#include "DataCenterManage.h"
#include "DataCenterTestSupport.h"
#include "DuvDataCenter.h"
#include "LogCapture.h"
#include "MarketDataCenter.h"
#include "OptionQuoteModel.h"
#include "OrderDataCenter.h"
#include "PositionDataCenter.h"
#include "SessionManagement.h"
#include "TestSupport.h"
#include "ThreadStateRegistry.h"
#include "DataModelControl.h"
#include "QuoteModelAnswersA.h"

TEST_F(UserFolderTest, ManagerWiresAndStartsTheCentresInOrder)
{
    CSessionManagement::Options options;
    options.useConfig = false;
    CSessionManagement sessions(options);
    LogCapture log;
    // The manager is declared after the sessions it points to and is therefore destroyed before
    // them. The store belongs to the fixture and lasts until TearDown.
    CDataCenterManage manager({&sessions, store.get(), nullptr});

    // The store answers the lower libraries from now on.
    store->setViewParam(10, 3);
    // The value was set on the store only, so BaseConfig must be asking the store for it. TearDown
    // removes that provider before the store goes.
    EXPECT_EQ(3, BaseConfig::instance()->getViewParam(10));
    store->setCcsRetCode(7);
    EXPECT_EQ(7, sessions.getCustomerCenterThread()->getSession()->getCcsRetCode());

    // Receiver for the test's lambdas. It lives on the main thread, so signals emitted on the
    // centres' threads are queued to it, and the plain variables the lambdas change need no lock.
    QObject context;
    QStringList records;
    QObject::connect(manager.getAccountDataCenter(), &CAccountDataCenter::outUIUpdateAccountInfoSignal, &context,
                     [&](QString account, QVariant) { records << account; });
    // Before the threads run nobody listens: this request is lost.
    emit manager.getAccountDataCenter()->inUIUpdateAccountInfoSignal("EARLY");

    // Connected before startUp, since a centre could finish on its own thread before a later
    // connection was made. Four centres report by signal; the market centre is asked through
    // isLive instead.
    int ready = 0;
    QObject::connect(manager.getDuvDataCenter(), &CDuvDataCenter::runFinishedSignal, &context, [&] { ++ready; });
    QObject::connect(manager.getAccountDataCenter(), &CAccountDataCenter::initFinishedSignal, &context, [&] { ++ready; });
    QObject::connect(manager.getOrderDataCenter(), &COrderDataCenter::initFinishedSignal, &context, [&] { ++ready; });
    QObject::connect(manager.getPositionDataCenter(), &CPositionDataCenter::initFinishedSignal, &context,
                     [&] { ++ready; });
    EXPECT_TRUE(manager.startUp());
    ASSERT_TRUE(testsupport::waitUntil([&] { return ready == 4 && manager.getMarketDataCenter()->isLive(); }));
    // Slots 9 to 13 are five entries, as many as there are centres. They are polled separately
    // because the ready signals do not say that the registry has been updated too.
    ASSERT_TRUE(testsupport::waitUntil([] {
        for (int slot = 9; slot <= 13; ++slot) {
            if (CThreadStateRegistry::instance()->getState(slot) != CThreadStateRegistry::Started)
                return false;
        }
        return true;
    }));
    const QString center = log.text("center");
    // Starting from -1 lets the first line stand at position 0. A line that is missing also gives
    // -1, which is never greater than the last position, so absence fails the same check as a
    // wrong order.
    int last = -1;
    for (const char* line : {"[CDuvDataCenter] Start CDuvDataCenter thread", "[CAccountDataCenter] Start CAccountDataCenter thread",
                             "[COrderDataCenter] Start COrderDataCenter thread",
                             "[CPositionDataCenter] Start CPositionDataCenter thread",
                             "[MarketDataCenter] Start MarketDataCenter thread"}) {
        const int at = center.indexOf(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    // Two of the names are used twice, so a name does not identify a centre. That is why the
    // threads are counted by pointer below and must come to five.
    const QList<QPair<QThread*, QString>> threads = {
        {manager.getDuvDataCenter()->workerThread(), "Duv Data Center Thread"},
        {manager.getAccountDataCenter()->workerThread(), "Duv Data Center Thread"},
        {manager.getOrderDataCenter()->workerThread(), "Order Data Center Thread"},
        {manager.getPositionDataCenter()->workerThread(), "Position Data Center Thread"},
        {manager.getMarketDataCenter()->workerThread(), "Order Data Center Thread"},
    };
    QSet<QThread*> distinct;
    for (const auto& t : threads) {
        EXPECT_EQ(t.second, t.first->objectName());
        EXPECT_TRUE(t.first->isRunning());
        distinct.insert(t.first);
    }
    EXPECT_EQ(5, distinct.size());

    emit manager.getAccountDataCenter()->inUIUpdateAccountInfoSignal("LATE");
    ASSERT_TRUE(testsupport::waitUntil([&] { return records.contains("LATE"); }));
    // The exact list shows that EARLY was dropped and not merely late: a queued request would have
    // been answered before this one.
    EXPECT_EQ(QStringList({"LATE"}), records);

    // A position result reaches the order centre and the market centre.
    STPushAccountPosition position;
    // One valid position for one account, which is what the option quote model is expected to
    // count below.
    position.bValid = true;
    position.strClientId = "C1001";
    position.strAccount = "C1001-A";
    position.strSymbol = "HSIZ4";
    position.dQuantity = 2;
    emit manager.getPositionDataCenter()->outUpdateAccountPositionDataSignal(QVariant::fromValue(position));
    // An empty result counts too: the order centre reaches 2 with one result from each signal, so
    // both connections are proved.
    emit manager.getPositionDataCenter()->outUpdateBodPositionSignal(QVariant());
    EXPECT_TRUE(testsupport::waitUntil([&] { return manager.getOrderDataCenter()->positionResultCount() == 2; }));
    MarketDataCenter* market = manager.getMarketDataCenter();
    int accounts = 0;
    // The model belongs to the market centre's thread, so it is read there. The blocking call
    // returns after the lambda has run, which makes the count ready to compare, but it would
    // deadlock if the centre lived on the calling thread. A model not yet created counts as 0 and
    // the wait goes on.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QMetaObject::invokeMethod(
            market, [&] { accounts = market->optionQuoteModel() ? market->optionQuoteModel()->positions().size() : 0; },
            Qt::BlockingQueuedConnection);
        return accounts == 1;
    }));

    // A changed "Quot" section reaches the quote-list model, which reads it
    // from the store and answers with the user's region filters.
    QList<int> regions;
    CDataModelControl* quotList = CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotListChannel);
    // The channel carries other messages as well, and the cast gives null for those. Answers
    // without filters are skipped because first() needs a list that is not empty.
    QObject::connect(quotList, &CInnerMessage::outIMsgSignal, &context, [&](IMsgPtr msg) {
        if (auto filters = imsgCast<ST_IMsg_QuotList_QueryFilter>(msg); filters && !filters->filters.isEmpty())
            regions << filters->filters.first().selectedRegion;
    });
    // The section is stored before the signal is sent, because the signal carries only the
    // section's id and the model fetches the content itself.
    store->setQuotConfig(jsonObject(R"({"RegionId":"US"})"));
    emit store->updataViewParamSignal(CLoginDataManager::Section_Quot);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !regions.isEmpty(); }));
    EXPECT_EQ(QList<int>({ProducMaster::US}), regions);
}
