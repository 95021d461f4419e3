// The client-configuration document: both layouts, which copy wins, what is
// left out, refused saves, the default layout.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "BaseConfig.h"
#include "DataCenterTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"

namespace {

// The client document with named sections. The key "DoubleClickPos " really ends in a space, and
// SettingsOmitWhatKeepsItsInitialValue expects the same spelling from the store, so trimming it
// here would break the round trip.
const char* kCurrent = R"({"UpdateTime":"2025-03-01 10:00:00","version":"1.0.0",
    "Quot":{"page":2},"LightTrade":{"lots":3},"ChartTrade":{"bars":5},"CustomTrade":{"tabs":1},
    "CustomTemplate":{"tpl":"A"},
    "WatchLis":[{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,
                 "watchList":[{"symbol":"HSIZ4","market":"HKFE","chiName":"c","gbName":"g","engName":"e",
                               "shortName":"s","expiryDate":"2099-12-30"}]},
                {"watchGroupType":2,"market":"","groupName":"Mine","groupId":4,
                 "watchList":[{"symbol":"HSIZ4","market":"HKFE","chiName":"c","gbName":"g","engName":"e",
                               "shortName":"s","expiryDate":"2099-12-30"}]}],
    "Settings":{"Appearance":{"Skin":3},"General":{"DoubleClickPos ":0},
                "Trade":{"OrderAddConfirm":0,"TradeLimit":{"FutureNeedCheck":true,"WarnPrice":"2","OptionNeedCheck":false,
                                                          "OptionWarnPrice":"3","CountNeedCheck":false,"WarnCount":"1000"}}},
    "Shotcutkey":[],
    "symbolHistory":"HSIZ4,MHIZ4"})";

// The same kind of document keyed by numeric ids: "0" is read as Quot, "2" as ChartTrade, "3" as
// CustomTrade and "9" as the watch lists. Under "6" the keys are view parameter ids, so "10":2
// comes back from getViewParam(10). The symbol history sits inside section "1" rather than at the
// top level, and there is no UpdateTime or version, which lets the test see that a save adds them.
const char* kOlder = R"({"0":{"page":7},"1":{"lots":1,"symbolHistory":"A,B"},"2":{"bars":9},"3":{"tabs":2},
    "8":{"tpl":"B"},"7":[],
    "6":{"10":2,"12":0,"24":{"FutureNeedCheck":true,"WarnPrice":"5","OptionNeedCheck":false,"OptionWarnPrice":"3",
                             "CountNeedCheck":true,"WarnCount":"9"}},
    "9":[{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,
          "watchList":[{"symbol":"MHIZ4","market":"HKFE","chiName":"","gbName":"","engName":"","shortName":"",
                        "expiryDate":"2099-01-01"}]}]})";

// The document as written, without the stamp that changes with each save.
QJsonObject unstamped(QJsonObject doc)
{
    // The document is taken by value, so the caller's object keeps its stamp and can still be
    // compared whole afterwards.
    doc.remove("UpdateTime");
    doc.remove("version");
    return doc;
}

} // namespace

TEST_F(UserFolderTest, CurrentLayoutRoundTrip)
{
    // Listening has to start before initConfig, or the later check that no "view:" event came
    // would pass without proving anything.
    record();
    // Saves are refused under the codes tried in RefusedSavesWriteAndSendNothing, so a test that
    // expects a file or an upload sets 0 first.
    store->setCcsRetCode(0);
    const QJsonObject doc = jsonObject(kCurrent);
    store->initConfig(doc);
    // The whole document is compared, stamp included: applying it must neither drop a section nor
    // renew its time.
    EXPECT_EQ(doc, store->getClientConfig());
    EXPECT_EQ("1.0.0", store->getConfigVersion());
    EXPECT_EQ(jsonObject(R"({"page":2})"), store->getQuotConfig());
    EXPECT_EQ(jsonObject(R"({"tabs":1})"), store->getCustomTradeConfig());
    EXPECT_EQ(jsonObject(R"({"tpl":"A"})"), store->getCustomTemplate());
    EXPECT_EQ(QStringList({"HSIZ4", "MHIZ4"}), store->getSymbolHistory());
    // Parameter 10 is Settings/Appearance/Skin (3 here) and 7 is the "DoubleClickPos " entry. The
    // zeros matter because a parameter left out of the document falls back to its initial value,
    // which for 7 is 1.
    EXPECT_EQ(3, store->getViewParam(10));
    EXPECT_EQ(0, store->getViewParam(7));
    EXPECT_EQ(0, store->getViewParam(12));
    EXPECT_TRUE(store->getTradeLimit().FutureNeedCheck);
    // Each group reads type/market/name/id[symbols]. The second group has an empty market, hence
    // the two slashes in "2//Mine/4".
    EXPECT_EQ("1/all/ALL/0[HSIZ4] | 2//Mine/4[HSIZ4]", summary(store->getWatchGroupList()));
    // A local document is applied silently.
    EXPECT_TRUE(events.filter("view:").isEmpty());

    // File and upload are both checked straight after the call with no waiting, so this save has
    // to finish both before it returns.
    store->saveClientConfig(false);
    const QJsonObject written = QJsonDocument::fromJson(readFile(userDir + "/ClientConfig.data")).object();
    EXPECT_EQ(unstamped(doc), unstamped(written));
    EXPECT_EQ("1.0.0", written.value("version").toString());
    // A stamp such as "2025-03-01 10:00:00" has 10 characters of date, a space and 8 of time, 19
    // in all.
    EXPECT_EQ(19, written.value("UpdateTime").toString().size());
    ASSERT_EQ(1, uploads.size());
    // The upload must equal the file down to the stamp. With two different times, the centre's
    // copy could later look newer or older than the local one.
    EXPECT_EQ(written, uploads[0]);
    // The document in use is the one written: it carries the written time.
    EXPECT_EQ(written.value("UpdateTime").toString(), store->getUpdateTime());
}

TEST_F(UserFolderTest, OlderLayoutIsReadByIdsAndSavedInTheCurrentOne)
{
    store->setCcsRetCode(0);
    LogCapture log;
    store->initConfig(jsonObject(kOlder));
    EXPECT_EQ(jsonObject(R"({"page":7})"), store->getQuotConfig());
    EXPECT_EQ(jsonObject(R"({"tabs":2})"), store->getCustomTradeConfig());
    EXPECT_EQ(jsonObject(R"({"bars":9})"), store->getChartTradeConfig());
    EXPECT_EQ(QStringList({"A", "B"}), store->getSymbolHistory());
    EXPECT_EQ(2, store->getViewParam(10));
    EXPECT_EQ(0, store->getViewParam(12));
    EXPECT_EQ("9", store->getTradeLimit().WarnCount);
    EXPECT_EQ("1/all/ALL/0[MHIZ4]", summary(store->getWatchGroupList()));
    // The document is rebuilt with named sections as soon as it is read. QJsonObject returns its
    // keys sorted, so the expected list is alphabetical. UpdateTime and version are absent because
    // the source had none and only the save below adds them.
    const QJsonObject built = store->getClientConfig();
    EXPECT_EQ(QStringList({"ChartTrade", "CustomTemplate", "CustomTrade", "LightTrade", "Quot", "Settings",
                           "Shotcutkey", "WatchLis", "symbolHistory"}),
              built.keys());
    EXPECT_EQ(1, log.count("[CLoginDataManager] Init client config, data:", "ui"));

    store->saveClientConfig(false);
    const QJsonObject written = QJsonDocument::fromJson(readFile(userDir + "/ClientConfig.data")).object();
    EXPECT_EQ("1.0.0", written.value("version").toString());
    EXPECT_FALSE(written.value("UpdateTime").toString().isEmpty());
    EXPECT_FALSE(written.contains("0"));
    // The value 2 came in as "10" under section "6" and leaves by its named path, so ids are
    // translated and not copied through.
    EXPECT_EQ(2, at(written, "Settings/Appearance/Skin").toInt());
    // The history moves from inside section "1" to the top level, joined again with commas.
    EXPECT_EQ("A,B", written.value("symbolHistory").toString());
}

// A document without a history, in either layout, or with an empty one,
// leaves the recent symbols empty (no symbol "").
TEST_F(UserFolderTest, MissingOrEmptyHistoryIsNoSymbol)
{
    // Splitting an empty string with QString::split gives one empty entry, not an empty list, so a
    // plain split would yield a symbol "". In "A,,B" the same happens between the two commas, and
    // only A and B may remain.
    for (const char* doc : {R"({"version":"1.0.0","Quot":{"page":1}})", R"({"version":"1.0.0","symbolHistory":""})",
                            R"({"0":{"page":1}})", R"({"1":{"symbolHistory":""}})",
                            R"({"version":"1.0.0","symbolHistory":"A,,B"})"}) {
        SCOPED_TRACE(doc);
        store->initConfig(jsonObject(doc));
        const QStringList history = store->getSymbolHistory();
        EXPECT_FALSE(history.contains(QString()));
        if (QByteArray(doc).contains("A,,B"))
            EXPECT_EQ(QStringList({"A", "B"}), history);
        else
            EXPECT_TRUE(history.isEmpty());
    }
}

TEST_F(UserFolderTest, WhichCopyWinsByUpdateTime)
{
    record();
    // The file has to exist before setLoginInfo, since that call is what reads it from the user's
    // folder.
    writeFile(userDir + "/ClientConfig.data",
              R"({"UpdateTime":"2025-03-01 10:00:00","version":"1.0.0","Quot":{"v":"local"}})");
    STLoginInfo login;
    login.clientId = "C1001";
    store->setLoginInfo(login);  // first application: always
    EXPECT_EQ("local", store->getQuotConfig().value("v").toString());
    EXPECT_EQ("C1001", store->getClientId());
    // A local file does not count as initialisation. In this test the flag turns true only with
    // the last reply below, the first one accepted from the server.
    EXPECT_FALSE(store->isConfigInitialised());

    struct Reply
    {
        bool ok;
        const char* doc;
        const char* quotAfter;
        bool initialisedAfter;
    };
    // The replies run in order against one store, and the accepted one must stay last because the
    // others expect "local" to be still in place. The first has the latest time but failed, so
    // time alone is not enough. The empty document has no time, the third ties with the local
    // 10:00:00 and the fourth is older. Only 10:00:01, one second later, wins.
    const Reply replies[] = {
        {false, R"({"UpdateTime":"2026-01-01 00:00:00","version":"1","Quot":{"v":"failed"}})", "local", false},
        {true, R"({})", "local", false},
        {true, R"({"UpdateTime":"2025-03-01 10:00:00","version":"1","Quot":{"v":"same time"}})", "local", false},
        {true, R"({"UpdateTime":"2024-12-31 23:59:59","version":"1","Quot":{"v":"older"}})", "local", false},
        {true, R"({"UpdateTime":"2025-03-01 10:00:01","version":"1","Quot":{"v":"server"}})", "server", true},
    };
    for (const Reply& r : replies) {
        store->onCustomerConfRsq(r.ok, jsonObject(r.doc));
        EXPECT_EQ(QString(r.quotAfter), store->getQuotConfig().value("v").toString()) << r.doc;
        EXPECT_EQ(r.initialisedAfter, store->isConfigInitialised()) << r.doc;
    }
    // Once initialised, a changed section is announced; an unchanged one is not.
    EXPECT_EQ(QStringList({"view:0", "view:9"}), events.filter("view:"));
    events.clear();
    // Quot is the same as before, so view:0 is missing; LightTrade is new and gives view:1. The
    // empty CustomTemplate causes no event, while view:9 comes again although this document has no
    // WatchLis.
    store->onCustomerConfRsq(true, jsonObject(R"({"UpdateTime":"2025-03-02 00:00:00","version":"1",
        "Quot":{"v":"server"},"LightTrade":{"x":1},"CustomTemplate":{}})"));
    EXPECT_EQ(QStringList({"view:1", "view:9"}), events.filter("view:"));

    // A later local document that is not newer is not applied.
    writeFile(userDir + "/ClientConfig.data",
              R"({"UpdateTime":"2025-03-01 12:00:00","version":"1.0.0","Quot":{"v":"stale"}})");
    // The file says 2025-03-01 12:00:00 and the document in use 2025-03-02 00:00:00, so this
    // second login reads the file and leaves it unapplied.
    store->setLoginInfo(login);
    EXPECT_EQ("server", store->getQuotConfig().value("v").toString());
}

// Our own upload fetched back (the customer centre's refresh or login
// answer, the local file at another gateway login) must not undo changes
// made after it; a document newer than those changes still applies, and so
// does the centre's answer at login after a change made before any upload.
TEST_F(UserFolderTest, FetchingOurOwnUploadBackKeepsLaterChanges)
{
    record();
    store->setCcsRetCode(0);
    STLoginInfo login;
    login.clientId = "C1001";
    writeFile(userDir + "/ClientConfig.data",
              R"({"UpdateTime":"2025-03-01 10:00:00","version":"1.0.0","CustomTrade":{"tabs":["old"]}})");
    store->setLoginInfo(login);
    // Changed before any upload: a newer stored copy still wins.
    store->setQuotConfig(jsonObject(R"({"v":"local"})"));
    // The unsaved Quot change does not move the document's time, which is still that of the file,
    // 2025-03-01. The centre's copy from 2025-03-02 is therefore newer and replaces the change.
    store->onCustomerConfRsq(true, jsonObject(R"({"UpdateTime":"2025-03-02 00:00:00","version":"1.0.0",
        "CustomTrade":{"tabs":["old"]},"Quot":{"v":"server"}})"));
    EXPECT_EQ("server", store->getQuotConfig().value("v").toString());

    store->saveClientConfig(false);
    ASSERT_EQ(1, uploads.size());
    // The upload is kept as it was sent, because the next two lines change the store and the copy
    // is played back afterwards.
    const QJsonObject uploaded = uploads[0];
    // One change is to a section and the other to the symbol history, which is stored beside the
    // sections, so both kinds are shown to survive.
    store->setCustomTradeConfig(jsonObject(R"({"tabs":["old","new"]})"));
    store->addSymbolHistory("HSIZ4", true);
    const auto unchanged = [this](const char* how) {
        EXPECT_EQ(jsonObject(R"({"tabs":["old","new"]})"), store->getCustomTradeConfig()) << how;
        EXPECT_EQ(QStringList({"HSIZ4"}), store->getSymbolHistory()) << how;
    };
    // The upload carries the time that the save also gave to the document in use. Equal times do
    // not count as newer, so the old tabs are not brought back.
    store->onCustomerConfRsq(true, uploaded);
    unchanged("the customer centre's copy");
    store->setLoginInfo(login);
    unchanged("the local file at another login");
    // Nothing changed since an upload: the same copy back changes nothing either.
    store->saveClientConfig(false);
    // This second save contains the changes made above, so its stamp covers them and playing it
    // back must leave the same values.
    ASSERT_EQ(2, uploads.size());
    store->onCustomerConfRsq(true, uploads[1]);
    unchanged("the second upload");

    // The year 9999 is later than any stamp a save can make from the clock, so this copy wins
    // whenever the test runs. It is applied as a whole: having no symbolHistory, it also empties
    // the list that held HSIZ4.
    store->onCustomerConfRsq(true, jsonObject(R"({"UpdateTime":"9999-12-31 23:59:59","version":"1.0.0",
        "CustomTrade":{"tabs":["elsewhere"]}})"));
    EXPECT_EQ(jsonObject(R"({"tabs":["elsewhere"]})"), store->getCustomTradeConfig());
    EXPECT_TRUE(store->getSymbolHistory().isEmpty());
}

// The start-up order: the customer centre answers at its login, then the
// gateway login hands the store its first login record; the older local
// file must not replace the centre's document (its watch lists were lost).
TEST_F(UserFolderTest, TheCentresAnswerBeforeTheFirstLoginRecordOutlivesAnOlderFile)
{
    record();
    store->setCcsRetCode(0);
    writeFile(userDir + "/ClientConfig.data",
              R"({"UpdateTime":"2025-01-01 10:00:00","version":"1.0.0","Quot":{"v":"file"}})");
    // The answer arrives before any setLoginInfo call, so the store already holds a document when
    // the first login record comes. Its time, 2025-01-02 09:30, is later than the file's
    // 2025-01-01 10:00, and the first login has to compare them instead of applying the file
    // unconditionally.
    store->onCustomerConfRsq(true, jsonObject(R"({"UpdateTime":"2025-01-02 09:30:00","version":"1.0.0",
        "Quot":{"v":"server"}})"));
    STLoginInfo login;
    login.clientId = "C1001";
    store->setLoginInfo(login);
    EXPECT_EQ("server", store->getQuotConfig().value("v").toString());
    // A newer file still applies.
    writeFile(userDir + "/ClientConfig.data",
              R"({"UpdateTime":"2025-01-03 10:00:00","version":"1.0.0","Quot":{"v":"newer file"}})");
    // The rewritten file is from 2025-01-03 10:00, later than the centre's copy, and a repeated
    // login is enough to pick it up.
    store->setLoginInfo(login);
    EXPECT_EQ("newer file", store->getQuotConfig().value("v").toString());
}

TEST_F(UserFolderTest, RefusedSavesWriteAndSendNothing)
{
    record();
    for (int code : {-1, -2, -4, -5, 10002}) {
        store->setCcsRetCode(code);
        // A new capture for each code restarts the count, so the three lines expected below belong
        // to this code alone.
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        // A refused save has to come back at once even when called with true; the limit of one
        // second catches a version that waits for an upload that will never be sent.
        store->saveClientConfig(true);
        EXPECT_LT(clock.elapsed(), 1000);
        store->setCustomTemplate(jsonObject(R"({"t":1})"));
        emit store->AddWatchGroupsListsignal("G");
        // Three lines stand for three refused attempts: the plain save, the template save and the
        // watch-group signal, which the store handles itself. Each road to the disk has to check
        // the code and report it once.
        EXPECT_EQ(3, log.count(QStringLiteral("[CLoginDataManager] CcsRetCode=%1, so all changes do not save.").arg(code),
                               "ui"));
    }
    // Checked after all five codes, so a single write or upload under any one of them fails the
    // test.
    EXPECT_FALSE(QFile::exists(userDir + "/ClientConfig.data"));
    EXPECT_TRUE(uploads.isEmpty());
}

// The disk refuses the document (here a folder stands where the file goes):
// a template save says so, keeps the templates as stored and sends nothing;
// a plain save still sends the centre its copy.
TEST_F(UserFolderTest, ATemplateSaveTheDiskRefusesIsReportedAndNotSent)
{
    record();
    store->setCcsRetCode(0);
    const QJsonObject stored = jsonObject(R"({"A":{"templateName":"A"}})");
    ASSERT_TRUE(store->setCustomTemplate(stored));
    // The upload of a template save is waited for, not expected at once. It must be in before the
    // disk is blocked, or it could be mistaken for one sent by a refused save.
    ASSERT_TRUE(testsupport::waitUntil([&] { return uploads.size() == 1; }));
    ASSERT_TRUE(QFile::remove(userDir + "/ClientConfig.data"));
    // A folder with the file's name cannot be opened for writing. The folder inside keeps it from
    // being empty, so it cannot simply be removed and replaced by a file either.
    ASSERT_TRUE(QDir().mkpath(userDir + "/ClientConfig.data/blocked"));
    LogCapture log;
    // Adding a template and deleting all of them take the same call with different contents. The
    // empty object matters because a failed delete must bring the old template back.
    const struct
    {
        const char* name;
        QJsonObject templates;
    } writes[] = {{"save", jsonObject(R"({"A":{"templateName":"A"},"B":{"templateName":"B"}})")},
                  {"delete", QJsonObject()}};
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(store->setCustomTemplate(w.templates));
        // The templates are read both on their own and from the whole document. If only one were
        // restored, the next save would send the centre templates that were refused.
        EXPECT_EQ(stored, store->getCustomTemplate());
        EXPECT_EQ(stored, store->getClientConfig().value("CustomTemplate").toObject());
    }
    // One line for each refused template save. The count is taken before the plain save, which
    // meets the same blocked path.
    EXPECT_EQ(2, log.count(QStringLiteral("[CLoginDataManager] The local client config was not written"), "ui"));
    store->saveClientConfig(false);
    // The total goes from 1 to 2, so the two refused saves added nothing. The copy sent must hold
    // the stored template A and neither of the refused versions.
    EXPECT_TRUE(testsupport::waitUntil([&] { return uploads.size() == 2; }));
    EXPECT_EQ(stored, uploads.last().value("CustomTemplate").toObject());
}

TEST_F(UserFolderTest, SettingsOmitWhatKeepsItsInitialValue)
{
    store->setCcsRetCode(0);
    // The trade limits are written in full even when nothing was set, while view parameters at
    // their initial value are left out. A fresh store thus saves a Settings object with Trade
    // alone.
    const QJsonObject onlyLimit = jsonObject(R"({"Trade":{"TradeLimit":{"FutureNeedCheck":false,"WarnPrice":"1",
        "OptionNeedCheck":false,"OptionWarnPrice":"3","CountNeedCheck":false,"WarnCount":"1000"}}})");
    store->saveClientConfig(false);
    EXPECT_EQ(onlyLimit, store->getClientConfig().value("Settings").toObject());

    // The change shows in getClientConfig without another save, so the document follows the
    // parameters as they are set.
    store->setViewParam(7, 0);
    EXPECT_EQ(jsonObject(R"({"DoubleClickPos ":0})"), at(store->getClientConfig(), "Settings/General").toObject());
    // 1 is the initial value of parameter 7. Setting it back removes the entry and the General
    // object around it, not just the number.
    store->setViewParam(7, 1);
    EXPECT_EQ(onlyLimit, store->getClientConfig().value("Settings").toObject());
}

TEST_F(UserFolderTest, DefaultLayout)
{
    record();
    // The shipped layout in "conf" is read when the user has none.
    store->loadDefaultLayout();
    // The whole event list is compared, so the order 3, 1, 2, 0 is fixed and nothing else may be
    // announced.
    EXPECT_EQ(QStringList({"view:3", "view:1", "view:2", "view:0"}), events);
    EXPECT_EQ(BaseConfig::instance()->readDefaultLayout().value("Quot").toObject(), store->getQuotConfig());

    store->setQuotConfig(jsonObject(R"({"mine":1})"));
    store->setCustomTradeConfig(jsonObject(R"({"tabs":9})"));
    store->saveDefaultLayout();
    const QJsonObject saved = QJsonDocument::fromJson(readFile(userDir + "/DefaultLayout.data")).object();
    // A layout holds only the four trade and quote sections and a stamp; settings, templates,
    // watch lists and history stay out of it.
    EXPECT_EQ(QStringList({"ChartTrade", "CustomTrade", "LightTrade", "Quot", "UpdateTime", "version"}), saved.keys());
    EXPECT_TRUE(store->getClientConfig().isEmpty());  // the document is not touched

    // Quot is emptied first so that the value found after loading can only have come from the
    // saved file.
    store->setQuotConfig(QJsonObject());
    events.clear();
    store->loadDefaultLayout();
    EXPECT_EQ(4, events.size());
    EXPECT_EQ(jsonObject(R"({"mine":1})"), store->getQuotConfig());
    EXPECT_EQ(jsonObject(R"({"tabs":9})"), store->getCustomTradeConfig());

    // Neither file readable: empty sections, still four announcements.
    QFile::remove(userDir + "/DefaultLayout.data");
    // With the user's file gone, the shipped layout would be used next, so the application folder
    // is pointed at a path that does not exist. BaseConfig outlives the test; SetUp sets the
    // folder again for the next one.
    BaseConfig::instance()->setApplicationDir(tmp.filePath("nowhere"));
    events.clear();
    store->loadDefaultLayout();
    EXPECT_EQ(4, events.size());
    EXPECT_TRUE(store->getQuotConfig().isEmpty());
}

TEST_F(UserFolderTest, DocumentsInTheLogKeepSecretsOut)
{
    store->setCcsRetCode(0);
    LogCapture log;
    // The secrets sit at different depths, one as a plain string and one in an array under a
    // nested key, so masking must search the whole tree. The harmless "page" shows that the rest
    // of the section is still logged.
    store->initConfig(jsonObject(R"({"UpdateTime":"2025-01-01 00:00:00","version":"1.0.0",
        "Quot":{"view":{"token":"T0PSECRET","nested":{"Password":["P4SS"]}},"page":1}})"));
    store->saveClientConfig(false);
    const QString ui = log.text("ui");
    EXPECT_EQ(1, log.count("[CLoginDataManager] Init client config, data:", "ui"));
    EXPECT_EQ(1, log.count("[CLoginDataManager] Save client config, data:", "ui"));
    EXPECT_FALSE(ui.contains("T0PSECRET"));
    EXPECT_FALSE(ui.contains("P4SS"));
    // The text is matched without spaces, so the log has to print the document as compact JSON.
    EXPECT_TRUE(ui.contains("\"page\":1"));
    // The document itself keeps them.
    EXPECT_TRUE(readFile(userDir + "/ClientConfig.data").contains("T0PSECRET"));
}
