// The login-data store: view parameters with their side effects, the trade
// limit, the symbol history, the user's settings file, readers on other
// threads and receivers that call back into the store.
#include <QSettings>
#include <QThread>
#include <QVector>

#include <atomic>
#include <thread>

#include "BaseConfig.h"
#include "KlineFileDownloadServer.h"
#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"

namespace {

// One row of the view-parameter table: the call setViewParam(id, value) and all it should leave
// behind. A null key or event is a check too: nothing may then be written or signalled.
struct ViewParamCase
{
    int id;
    int value;
    int readBack;           // getViewParam(id) afterwards
    const char* iniKey;     // written to UserInfo.cfg, or null
    const char* event;      // signal, or null
    bool settingsRebuilt;   // "Settings" of the document rebuilt
};

} // namespace

TEST_F(UserFolderTest, EveryViewParameterThroughSetAndGet)
{
    // Ids 0 to 31, then one beyond each end. Where a value is stored it differs from the initial
    // one (id 5 gets 14 over 12, id 6 gets 0 over 1), so reading it back proves the write. Keep
    // that when adding rows, or a set that does nothing would pass.
    const ViewParamCase cases[] = {
        {0, 1, 1, "General/AutoLoginEnable", nullptr, false},
        {1, 1, 1, "General/haveReadEnable", nullptr, false},
        {2, 1, 1, nullptr, nullptr, true},
        {3, 2, 2, "Language/LanguageType", "language:2", false},
        {4, 1, 1, nullptr, nullptr, true},
        {5, 14, 14, "Font/FontType", nullptr, false},
        {6, 0, 0, nullptr, nullptr, true},
        {7, 0, 0, nullptr, nullptr, true},
        {8, 1, 0, nullptr, nullptr, true},  // stores nothing, still rebuilds
        {9, 15, 15, "General/SreemLockMinute", "lock:15", true},
        {10, 3, 3, nullptr, nullptr, true},
        {11, 1, 1, nullptr, nullptr, true},
        {12, 0, 0, nullptr, nullptr, true},
        {13, 0, 0, nullptr, nullptr, true},
        {14, 0, 0, nullptr, nullptr, true},
        {15, 0, 0, nullptr, nullptr, true},
        {16, 0, 0, nullptr, nullptr, true},
        {17, 0, 0, nullptr, nullptr, true},
        {18, 0, 0, nullptr, nullptr, true},
        {19, 0, 0, nullptr, nullptr, true},
        {20, 0, 0, nullptr, nullptr, true},
        {21, 0, 0, nullptr, nullptr, true},
        {22, 0, 0, nullptr, nullptr, true},
        {23, 1, 1, nullptr, nullptr, true},
        {24, 7, 0, nullptr, nullptr, true},  // the trade limit is no int
        {25, 1, 1, nullptr, nullptr, true},
        {26, 0, 0, nullptr, nullptr, true},
        {27, 0, 0, nullptr, nullptr, true},
        {28, 0, 0, nullptr, nullptr, true},
        {29, 0, 0, nullptr, nullptr, true},
        {30, 0, 0, nullptr, nullptr, true},
        {31, 0, 0, nullptr, nullptr, true},
        {-1, 5, 0, nullptr, nullptr, true},
        {32, 5, 0, nullptr, nullptr, true},
    };
    // The keys that only the five ids above may write.
    const QStringList iniKeys = {"General/AutoLoginEnable", "General/haveReadEnable", "Language/LanguageType",
                                 "Font/FontType", "General/SreemLockMinute"};
    for (const ViewParamCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Each row needs its own store and no settings file, or values and keys of earlier rows
        // would show up in the "nothing else written" checks. record() comes after the new store
        // because it follows the signals of that object.
        store = std::make_unique<CLoginDataManager>();
        events.clear();
        QFile::remove(userDir + "/UserInfo.cfg");
        record();
        store->setViewParam(c.id, c.value);
        EXPECT_EQ(c.readBack, store->getViewParam(c.id));
        // QSettings keeps [General] for keys without a group, so a key spelled "General/..." lives
        // in a section named [%General]. That matters to anyone who writes such a file by hand.
        QSettings ini(userDir + "/UserInfo.cfg", QSettings::IniFormat);
        for (const QString& key : iniKeys) {
            // All five keys are looked at for every row: id 9 must leave General/SreemLockMinute
            // at 15 and the other four absent. The null test comes first since most rows have no
            // key.
            if (c.iniKey && key == QLatin1String(c.iniKey))
                EXPECT_EQ(c.value, ini.value(key).toInt()) << qPrintable(key);
            else
                EXPECT_FALSE(ini.contains(key)) << qPrintable(key);
        }
        EXPECT_EQ(c.event ? QStringList{c.event} : QStringList{}, events);
        const QJsonObject doc = store->getClientConfig();
        // A fresh store has no "Settings" in its document, so the presence of the section alone
        // tells whether the call rebuilt it.
        EXPECT_EQ(c.settingsRebuilt, doc.contains("Settings"));
        if (c.settingsRebuilt) {
            UserSettings expected;
            // The expected section is the default settings with this one value changed, so a set
            // that also touches a neighbour fails the comparison. viewParam() hands out a pointer
            // that can be null, hence the test before writing; id 8 is left out because its value
            // is not kept.
            if (c.id != 8 && expected.viewParam(c.id))
                *expected.viewParam(c.id) = c.value;
            EXPECT_EQ(BaseConfig::getDefaultClientConfig(expected), doc.value("Settings").toObject());
        }
    }
}

TEST_F(UserFolderTest, InitialViewParametersAndTradeLimit)
{
    // Indexed by id: position 5 is the font's 12, position 9 the lock's 30.
    const QVector<int> initial = {0, 0, 0, 0, 0, 12, 1, 1, 0, 30, 0, 0, 1, 1, 1, 1,
                                  1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    for (int id = 0; id < 32; ++id)
        EXPECT_EQ(initial[id], store->getViewParam(id)) << id;

    STTradeLimit limit;
    limit.WarnPrice = "2.5";
    limit.OptionWarnPrice = "4";
    limit.WarnCount = "50";
    limit.FutureNeedCheck = true;
    limit.CountNeedCheck = true;
    // The limit has a setter of its own, as id 24 cannot carry it. The document is read right
    // after without a build call, so setTradeLimit() has to bring "Settings" up to date itself.
    EXPECT_TRUE(store->setTradeLimit(limit));
    EXPECT_EQ(limit, store->getTradeLimit());
    const QJsonObject trade = at(store->getClientConfig(), "Settings/Trade/TradeLimit").toObject();
    // toString() gives an empty text for a JSON number, so these lines also require the limits to
    // be stored as texts.
    EXPECT_EQ("2.5", trade.value("WarnPrice").toString());
    EXPECT_EQ("50", trade.value("WarnCount").toString());
    EXPECT_TRUE(trade.value("CountNeedCheck").toBool());
    EXPECT_FALSE(trade.value("OptionNeedCheck").toBool());
}

TEST_F(UserFolderTest, UserSettingsFileAndUnsafeClientIds)
{
    // OrderConfirm is read back as parameter 12 and ThemsType as parameter 10. The two files
    // differ in ThemsType, so a 2 under id 10 would mean the file outside "Users" was read.
    writeFile(userDir + "/UserInfo.cfg", "[Trade]\nOrderConfirm=0\n[Thems]\nThemsType=3\n");
    // A folder beside "Users" that an id with a path in it would reach.
    writeFile(tmp.filePath("data/UserInfo.cfg"), "[Trade]\nOrderConfirm=0\n[Thems]\nThemsType=2\n");
    LogCapture log;
    for (const QString& id : {QStringLiteral(".."), QStringLiteral("../C1001"), QStringLiteral("a/b"),
                              QStringLiteral(""), QStringLiteral("C1001\\..")}) {
        // The good user is loaded again before every refused id. Otherwise the settings would
        // still be the initial ones from the round before, and a refusal that resets nothing would
        // go unnoticed.
        store->loadUserSettings("C1001");
        EXPECT_EQ(0, store->getViewParam(12));
        EXPECT_EQ(3, store->getViewParam(10));
        EXPECT_EQ(1, store->getViewParam(5));  // missing font: 1
        // Refused by the configuration: the initial settings, nobody's file.
        store->loadUserSettings(id);
        EXPECT_EQ(1, store->getViewParam(12)) << qPrintable(id);
        EXPECT_EQ(0, store->getViewParam(10)) << qPrintable(id);
    }
    // One line for each of the five refused ids, the empty one included. The word "names" in the
    // next check keeps the refused id that begins with C1001 from matching, so it counts only
    // complaints about the good id.
    EXPECT_EQ(5, log.count("[CLoginDataManager] Client id", "ui"));
    EXPECT_EQ(0, log.count("[CLoginDataManager] Client id C1001 names", "ui"));
}

TEST_F(UserFolderTest, SymbolHistory)
{
    struct Step
    {
        const char* symbol;
        bool record;
        const char* expected;
    };
    // The steps build on one another in a single store, so their order matters. The limit of five
    // holds for symbols added singly; a text with commas is taken as it is, which is why seven
    // symbols stay at the end.
    const Step steps[] = {
        {"A", true, "A"},
        {"B", false, "A"},
        {"B", true, "B,A"},
        {"C", true, "C,B,A"},
        {"D", true, "D,C,B,A"},
        {"E", true, "E,D,C,B,A"},
        {"F", true, "F,E,D,C,B"},       // sixth distinct: the oldest goes
        {"C", true, "C,F,E,D,B"},       // present: moved, length kept
        {"C", true, "C,F,E,D,B"},       // already first
        {"X,,Y", true, "X,,Y"},         // a list replaces the history
        {"P,Q,R,S,T,U,V", true, "P,Q,R,S,T,U,V"},
    };
    for (const Step& step : steps) {
        store->addSymbolHistory(step.symbol, step.record);
        EXPECT_EQ(QString(step.expected), store->getSymbolHistory().join(',')) << step.symbol;
    }
    // The history is put into the document by an explicit build here, and goes out as one text
    // joined with commas.
    store->buildClientConfig();
    EXPECT_EQ("P,Q,R,S,T,U,V", store->getClientConfig().value("symbolHistory").toString());
}

TEST_F(UserFolderTest, ConfigurationAsksTheRegisteredStore)
{
    EXPECT_EQ(0, BaseConfig::instance()->getViewParam(10));
    // The data-centre tests pass the customer-centre session here; the parameter lookup works
    // without one. The 3 set afterwards shows that the configuration asks the store at each call
    // instead of keeping a value.
    store->registerSeams(nullptr);
    store->setViewParam(10, 3);
    EXPECT_EQ(3, BaseConfig::instance()->getViewParam(10));
}

TEST_F(UserFolderTest, ReadersOnTwoThreadsWhileDocumentsAreApplied)
{
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    auto reader = [&] {
        while (!stop.load()) {
            // Both numbers must come from this one copy. Two calls of getClientConfig() could
            // straddle an update and report a tear that never happened. The -1 stands for "no
            // document applied yet".
            const QJsonObject doc = store->getClientConfig();
            const int skin = at(doc, "Settings/Appearance/Skin").toInt(-1);
            const int quot = at(doc, "Quot/n").toInt(-1);
            // One document is replaced whole: its two values belong together.
            if (skin != -1 && quot != skin)
                ++torn;
            store->getViewParam(10);
            store->getWatchGroupList();
            store->getQuotConfig();
            ++reads;
        }
    };
    std::thread a(reader);
    std::thread b(reader);
    // The document carries i % 4 three times: as Quot/n, as Skin and in the symbol name. The
    // seconds wrap at 60, so some documents look older than the one before; were those refused,
    // the last one taken would have Skin 3 (59 % 4), not the 0 expected below.
    for (int i = 1; i <= 200; ++i) {
        const QByteArray doc = QStringLiteral(R"({"UpdateTime":"2025-01-01 00:00:%1","version":"1.0.0",
            "Quot":{"n":%2},"Settings":{"Appearance":{"Skin":%2},"Trade":{}},
            "WatchLis":[{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,
                         "watchList":[{"symbol":"S%2","market":"HKFE","chiName":"","gbName":"",
                                       "engName":"","shortName":""}]}]})")
                                   .arg(i % 60, 2, 10, QChar('0'))
                                   .arg(i % 4)
                                   .toUtf8();
        store->initConfig(QJsonDocument::fromJson(doc).object());
    }
    // The readers may have barely started when the 200 documents are through, so they get time to
    // run. This has to stay an EXPECT: an ASSERT would return with both threads still joinable,
    // and destroying those ends the process.
    EXPECT_TRUE(testsupport::waitUntil([&] { return reads.load() > 100; }, 10000));
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(0, torn.load());
    EXPECT_EQ(0, store->getViewParam(10));  // 200 % 4
    // Before any server document and without a local cache the first groups stay.
    EXPECT_EQ("1/all/ALL/0[S1]", summary(store->getWatchGroupList()));
}

TEST_F(UserFolderTest, ReceiversConnectedDirectlyMayReadTheStore)
{
    // A direct connection runs the receiver inside the emit, in the middle of the store's own
    // call. Should the store emit while holding a lock that its getters take, this test would hang
    // rather than fail.
    CLoginDataManager* s = store.get();
    QStringList seen;
    QObject::connect(s, &CLoginDataManager::updateLanguageSignal, s,
                     [&](int) { seen << QStringLiteral("language %1").arg(s->getViewParam(3)); }, Qt::DirectConnection);
    QObject::connect(s, &CLoginDataManager::updataViewParamSignal, s,
                     [&](int id) { seen << QStringLiteral("view %1 %2").arg(id).arg(s->getQuotConfig().value("p").toInt()); },
                     Qt::DirectConnection);
    QObject::connect(s, &CLoginDataManager::updateWatchSymbolSignal, s,
                     [&](WatchSymbolInfo info, bool) {
                         seen << QStringLiteral("watch %1 %2").arg(info.symbol).arg(s->isCustomizeSymbol(info.symbol));
                     },
                     Qt::DirectConnection);
    QObject::connect(s, &CLoginDataManager::updateCustomerConfSignal, s,
                     [&](QJsonObject) { seen << QStringLiteral("upload %1").arg(s->getCcsRetCode()); },
                     Qt::DirectConnection);
    // Return code 0 lets the store write; without it the two "upload" entries would not come.
    s->setCcsRetCode(0);
    s->setViewParam(3, 1);
    s->onCustomerConfRsq(true, jsonObject(R"({"UpdateTime":"2025-01-01 00:00:00","version":"1.0.0","Quot":{"p":4}})"));
    WatchSymbolInfo info;
    info.symbol = "HSIZ4";
    info.market = "HKFE";
    emit s->addCustomizeSymbolSignals(info, {});
    s->setCustomTemplate(jsonObject(R"({"t":1})"));
    // Each entry holds what a getter returned during the signal, so the new state must be in place
    // before the emit: language already 1, Quot already 4, HSIZ4 already in a group. No upload
    // stands between "view" and "watch": applying a fetched document sends nothing back.
    EXPECT_EQ(QStringList({"language 1", "view 0 4", "view 9 4", "watch HSIZ4 1", "upload 0", "upload 0"}), seen);
}

TEST_F(UserFolderTest, TheDownloadServerHearsOfEveryTouchedSymbol)
{
    CKlineFileDownloadServer server;  // not started: it only queues
    QStringList heard;
    // Direct, so that heard is complete as soon as each store call returns and no event loop is
    // needed.
    QObject::connect(&server, &CKlineFileDownloadServer::inUpdateSymbolListSignal, store.get(),
                     [&](QString symbol) { heard << symbol; }, Qt::DirectConnection);
    // Without a server nothing is told and nothing breaks.
    store->addSymbolHistory("NONE", true);
    store->setKlineFileDownloadServer(&server);

    store->addSymbolHistory("A", false);  // not recorded, still told
    store->addSymbolHistory("B", true);
    EXPECT_EQ(QStringList({"B", "NONE"}), store->getSymbolHistory());
    WatchSymbolInfo info;
    info.symbol = "W";
    info.market = "HKFE";
    // The store is asked to add a symbol through a signal of its own, and has dealt with it by the
    // time the emit returns.
    emit store->addCustomizeSymbolSignals(info, {});
    store->loadWatchGroups(jsonArray(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[
        {"symbol":"G1","market":"","chiName":"","gbName":"","engName":"","shortName":""}]},
        {"watchGroupType":2,"market":"","groupName":"U","groupId":1,"watchList":[
        {"symbol":"G2","market":"","chiName":"","gbName":"","engName":"","shortName":""}]}])"));
    // "NONE" is missing because it was added before the server was set; it is not told later,
    // though the history kept it. Loaded groups are told symbol by symbol in document order, the
    // user's own group included.
    EXPECT_EQ(QStringList({"A", "B", "W", "G1", "G2"}), heard);
}
