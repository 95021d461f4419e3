// Watch groups: loading the JSON form, the view requests with their
// signals, bus posts and saves, the ALL group's limit, seeding a new user's
// groups, and refreshing names from the security store.
#include <QDate>
#include <QFile>

#include "BusRequests.h"
#include "DataCenterTestSupport.h"
#include "DataModelControl.h"
#include "LogCapture.h"
#include "SecurityBaseInfoManage.h"
#include "TestSupport.h"

namespace {

// Gives one complete watchList element. All the name keys are present because an element with only
// symbol and market is skipped on loading. Without an expiry the key is still written, with an
// empty text. Both values go in with one arg() call, so a percent sign in the symbol cannot take
// the expiry's place.
QString symbolJson(const char* symbol, const char* expiry = "")
{
    return QStringLiteral(R"({"symbol":"%1","market":"HKFE","chiName":"c","gbName":"g","engName":"e","shortName":"s","expiryDate":"%2"})")
        .arg(symbol, expiry);
}

// The watch-list posts seen on bus channel 2, as summaries.
struct BusTap
{
    QStringList posts;
    QMetaObject::Connection connection;
    // The channel is the connection's context object, so the lambda runs in the channel's thread
    // and the connection ends if the channel is destroyed.
    BusTap()
    {
        CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), WatchListChannel);
        connection = QObject::connect(channel, &CInnerMessage::inIMsgSignal, channel, [this](IMsgPtr msg) {
            auto update = imsgCast<ST_IMsg_WatchList_UpdateData_In>(msg);
            // A post of another record or another type is kept as "?" and not ignored, so it still
            // counts as a post and fails the comparison with the expected groups.
            posts << (update && msg->msgType == 14 ? UserFolderTest::summary(update->watchGroups) : QString("?"));
        });
    }
    // The lambda holds this. The channel is not owned by the tap, so a post after the tap is gone
    // would otherwise write into a destroyed list.
    ~BusTap() { QObject::disconnect(connection); }
};

// Sets only the symbol and the market; the names and the expiry keep their defaults, which the
// requests in these tests do not look at.
WatchSymbolInfo symbolInfo(const QString& symbol)
{
    WatchSymbolInfo info;
    info.symbol = symbol;
    info.market = "HKFE";
    return info;
}

} // namespace

TEST_F(UserFolderTest, LoadingTheJsonForm)
{
    const QString s = symbolJson("S1");
    struct Case
    {
        QString json;
        QString groups;
    };
    // A summary reads type/market/name/id[symbols], with groups joined by " | ". In the second row
    // G3 comes in as type 1 but its market is not "all", so it is expected back as type 2. Where
    // an id has to be replaced, the new one is one above the largest in use: beside Seven with id
    // 7, Z gets 8 and Y gets 9. In the last row the largest is int's maximum, so Z gets the lowest
    // free id, 1.
    const QList<Case> cases = {
        {"[]", "1/all/ALL/0[]"},
        {QStringLiteral(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[%1]},
                           {"watchGroupType":1,"market":"x","groupName":"G3","groupId":3,"watchList":[]}])").arg(s),
         "1/all/ALL/0[S1] | 2/x/G3/3[]"},
        // Malformed group elements and symbol elements are skipped.
        {QStringLiteral(R"([5,"x",{"watchGroupType":2,"market":"","groupName":"NoList","groupId":1},
                           {"watchGroupType":2,"market":"","groupName":"NotArray","groupId":2,"watchList":{}},
                           {"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,
                            "watchList":[7,{"symbol":"NoNames","market":"HKFE"},%1]}])").arg(s),
         "1/all/ALL/0[S1]"},
        // A duplicate id keeps the first group.
        {QStringLiteral(R"([{"watchGroupType":2,"market":"","groupName":"First","groupId":4,"watchList":[%1]},
                           {"watchGroupType":2,"market":"","groupName":"Second","groupId":4,"watchList":[]},
                           {"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[]}])").arg(s),
         "2//First/4[S1] | 1/all/ALL/0[]"},
        // No ALL group at all: an empty one goes in front.
        {QStringLiteral(R"([{"watchGroupType":2,"market":"","groupName":"Mine","groupId":1,"watchList":[%1]}])").arg(s),
         "1/all/ALL/0[] | 2//Mine/1[S1]"},
        {"[1,2,3]", "1/all/ALL/0[]"},
        // "all" of type 2 is no ALL group: id 0 is the ALL group's, so it
        // becomes a user group with a free id.
        {R"([{"watchGroupType":2,"market":"all","groupName":"Z","groupId":0,"watchList":[]}])", "1/all/ALL/0[] | 2/all/Z/1[]"},
        // Before or after the ALL group, beside other groups; neither drops the other.
        {QStringLiteral(R"([{"watchGroupType":1,"market":"x","groupName":"Z","groupId":0,"watchList":[%1]},
                           {"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[%1]},
                           {"watchGroupType":2,"market":"","groupName":"Seven","groupId":7,"watchList":[]},
                           {"watchGroupType":2,"market":"","groupName":"Y","groupId":0,"watchList":[]}])").arg(s),
         "2/x/Z/8[S1] | 1/all/ALL/0[S1] | 2//Seven/7[] | 2//Y/9[]"},
        // An id that is no whole number within int's range: a malformed group.
        {R"([{"watchGroupType":2,"market":"","groupName":"Big","groupId":1e10,"watchList":[]},
             {"watchGroupType":2,"market":"","groupName":"Frac","groupId":2.7,"watchList":[]},
             {"watchGroupType":2,"market":"","groupName":"Null","groupId":null,"watchList":[]},
             {"watchGroupType":2,"market":"","groupName":"Text","groupId":"3","watchList":[]},
             {"watchGroupType":2,"market":"","groupName":"Top","groupId":2147483647,"watchList":[]},
             {"watchGroupType":2,"market":"","groupName":"Z","groupId":0,"watchList":[]}])",
         "1/all/ALL/0[] | 2//Text/3[] | 2//Top/2147483647[] | 2//Z/1[]"},
    };
    // One store serves all rows, so each load must replace the groups of the row before it. A
    // group left over would show up in the next summary.
    for (const Case& c : cases) {
        store->loadWatchGroups(QJsonDocument::fromJson(c.json.toUtf8()).array());
        EXPECT_EQ(c.groups, summary(store->getWatchGroupList())) << qPrintable(c.json);
    }
    // An addition always lands in the ALL group.
    emit store->addCustomizeSymbolSignals(symbolInfo("NEW"), {});
    EXPECT_TRUE(store->isCustomizeSymbol("NEW"));
}

// What a load gives is what the next load of the written groups gives: no
// group is lost on the way (one that held id 0 beside the ALL group was).
TEST_F(UserFolderTest, WrittenGroupsLoadBackWhole)
{
    store->setCcsRetCode(0);
    struct Case
    {
        const char* doc;
        int groups;  // the ALL group included
    };
    // Each document has a group with id 0 that is not the ALL group, so the first load must give
    // it another id. The first document has no ALL group and the third has none either, which is
    // why their counts are one above the groups written here.
    const Case cases[] = {
        {R"([{"watchGroupType":2,"market":"all","groupName":"Z","groupId":0,"watchList":[]}])", 2},
        {R"([{"watchGroupType":2,"market":"","groupName":"Mine","groupId":0,"watchList":[]},
             {"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[]}])", 2},
        {R"([{"watchGroupType":2,"market":"","groupName":"Top","groupId":2147483647,"watchList":[]},
             {"watchGroupType":2,"market":"","groupName":"Z","groupId":0,"watchList":[]}])", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        store->loadWatchGroups(jsonArray(c.doc));
        // A copy taken before the second load, which replaces the store's own list.
        const QList<WatchGroupInfo> loaded = store->getWatchGroupList();
        EXPECT_EQ(c.groups, loaded.size());
        store->saveWatchGroups();
        // The groups are read back from the file and not from memory, so the comparison covers the
        // written form. The key is spelled "WatchLis" in the document.
        const QJsonObject written = QJsonDocument::fromJson(readFile(userDir + "/ClientConfig.data")).object();
        store->loadWatchGroups(written.value("WatchLis").toArray());
        // The summary includes the ids, so an id given by the first load must survive the second:
        // Z goes from 0 to 1 and then stays 1.
        EXPECT_EQ(summary(loaded), summary(store->getWatchGroupList()));
    }
    // A new group after int's largest id takes the lowest free one.
    emit store->AddWatchGroupsListsignal("New");
    // The store still holds the third document's groups. One above 2147483647 would not fit an
    // int; 0 and 1 are taken, so New gets 2.
    EXPECT_EQ("1/all/ALL/0[] | 2//Top/2147483647[] | 2//Z/1[] | 2//New/2[]", summary(store->getWatchGroupList()));
}

TEST_F(UserFolderTest, ExpiredSymbolsAreListedAndRemovedOnRequest)
{
    record();
    // The capture has to exist before the groups are loaded and asked about, or the expiry line
    // would be missed.
    LogCapture log;
    // OLD1 is past its date and stands in both groups, HSImain has a past date too but is a "main"
    // symbol, LIVE lies far ahead and NODATE has an empty date. Dates this far from the present
    // give the same result whatever day the test runs.
    const QString json = QStringLiteral(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,
        "watchList":[%1,%2,%3,%4]},{"watchGroupType":2,"market":"","groupName":"U","groupId":1,"watchList":[%1]}])")
                             .arg(symbolJson("OLD1", "2001-02-03"), symbolJson("HSImain", "2001-01-01"),
                                  symbolJson("LIVE", "2999-01-01"), symbolJson("NODATE"));
    store->loadWatchGroups(QJsonDocument::fromJson(json.toUtf8()).array());
    EXPECT_TRUE(store->hasExpiredWatchSymbols());
    // The log line may end in either line-break form, so both are counted. A line ending in "\r\n"
    // does not match the "\n" form, because the "\r" comes in between, so no line counts twice.
    // The sum of 1 also says that OLD1 is listed once although two groups hold it.
    EXPECT_EQ(1, log.count("[WatchSymbolData] expiry watch list: OLD1 2001-02-03\n", "ui")
                     + log.count("[WatchSymbolData] expiry watch list: OLD1 2001-02-03\r\n", "ui"));
    // Finding expired symbols changes nothing by itself; OLD1 stays in both groups until the
    // removal is requested.
    EXPECT_EQ("1/all/ALL/0[OLD1,HSImain,LIVE,NODATE] | 2//U/1[OLD1]", summary(store->getWatchGroupList()));
    store->removeExpiredWatchSymbols();
    EXPECT_FALSE(store->hasExpiredWatchSymbols());
    // OLD1 leaves the user group as well as the ALL group, and the emptied user group remains.
    // HSImain stays despite its date in 2001.
    EXPECT_EQ("1/all/ALL/0[HSImain,LIVE,NODATE] | 2//U/1[]", summary(store->getWatchGroupList()));
    // The whole removal is announced once, with an empty symbol and not with the name of what was
    // removed.
    EXPECT_EQ(QStringList({"watch::0"}), events.filter("watch:"));
    // A "main" symbol is written without a date.
    store->buildClientConfig();
    // OLD1 is gone by now, so index 0 is HSImain and index 1 is LIVE.
    const QJsonArray list = at(store->getClientConfig(), "WatchLis").toArray()[0].toObject()["watchList"].toArray();
    EXPECT_EQ("", list[0].toObject()["expiryDate"].toString());
    EXPECT_EQ("2999-01-01", list[1].toObject()["expiryDate"].toString());
}

TEST_F(UserFolderTest, ViewRequestsPostSignalAndSave)
{
    record();
    store->setCcsRetCode(0);
    // Five with id 5 stands before Two with id 2, so the largest id is not the last one. A new id
    // taken from the last group would be 3, where the steps expect 6.
    store->loadWatchGroups(jsonArray(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[]},
        {"watchGroupType":2,"market":"","groupName":"Five","groupId":5,"watchList":[]},
        {"watchGroupType":2,"market":"","groupName":"Two","groupId":2,"watchList":[]}])"));
    // The tap is connected after the load, and the two lists are cleared, so that only what the
    // steps cause is counted.
    BusTap bus;
    events.clear();
    uploads.clear();

    struct Step
    {
        std::function<void(CLoginDataManager*)> act;
        QString groups;
        QStringList events;
    };
    // The steps build on each other and cannot be reordered: ReNameSignal uses id 6, which the
    // step before it created. An added symbol goes to the front, hence B,A, and the unknown id 99
    // is passed over. The last part of a watch event tells whether the symbol is still in the ALL
    // group: taking B out of group 5 gives 1, taking it out of group 0 gives 0.
    const QList<Step> steps = {
        {[](CLoginDataManager* s) { emit s->addCustomizeSymbolSignals(symbolInfo("A"), {5}); },
         "1/all/ALL/0[A] | 2//Five/5[A] | 2//Two/2[]", {"watch:A:1", "upload"}},
        // Already everywhere asked: nothing changes, still announced and written.
        {[](CLoginDataManager* s) { emit s->addCustomizeSymbolSignals(symbolInfo("A"), {5}); },
         "1/all/ALL/0[A] | 2//Five/5[A] | 2//Two/2[]", {"watch:A:1", "upload"}},
        {[](CLoginDataManager* s) { emit s->addCustomizeSymbolSignals(symbolInfo("B"), {2, 5, 99}); },
         "1/all/ALL/0[B,A] | 2//Five/5[B,A] | 2//Two/2[B]", {"watch:B:1", "upload"}},
        // From a user group: still customised.
        {[](CLoginDataManager* s) { emit s->removeCustomizeSymbolSignals(5, QString("B")); },
         "1/all/ALL/0[B,A] | 2//Five/5[A] | 2//Two/2[B]", {"watch:B:1", "upload"}},
        // From the ALL group: gone everywhere.
        {[](CLoginDataManager* s) { emit s->removeCustomizeSymbolSignals(0, QString("B")); },
         "1/all/ALL/0[A] | 2//Five/5[A] | 2//Two/2[]", {"watch:B:0", "upload"}},
        {[](CLoginDataManager* s) { emit s->removeCustomizeSymbolSignals(QString("A")); },
         "1/all/ALL/0[] | 2//Five/5[] | 2//Two/2[]", {"watch:A:0", "upload"}},
        // Not there: only written.
        {[](CLoginDataManager* s) { emit s->removeCustomizeSymbolSignals(QString("Q")); },
         "1/all/ALL/0[] | 2//Five/5[] | 2//Two/2[]", {"upload"}},
        {[](CLoginDataManager* s) { emit s->AddWatchGroupsListsignal("New"); },
         "1/all/ALL/0[] | 2//Five/5[] | 2//Two/2[] | 2//New/6[]", {"title", "upload"}},
        {[](CLoginDataManager* s) { emit s->ReNameSignal(6, "Renamed"); },
         "1/all/ALL/0[] | 2//Five/5[] | 2//Two/2[] | 2//Renamed/6[]", {"title", "upload"}},
        {[](CLoginDataManager* s) { emit s->DeleteWatchGroupListSiganl(5); },
         "1/all/ALL/0[] | 2//Two/2[] | 2//Renamed/6[]", {"title", "upload"}},
        // One above the largest id in use, though 5 is free.
        {[](CLoginDataManager* s) { emit s->AddWatchGroupsListsignal("Next"); },
         "1/all/ALL/0[] | 2//Two/2[] | 2//Renamed/6[] | 2//Next/7[]", {"title", "upload"}},
    };
    for (int i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        events.clear();
        // The counts before the step are kept so that each step is checked for exactly what it
        // adds.
        const int posts = bus.posts.size();
        const int saved = uploads.size();
        steps[i].act(store.get());
        EXPECT_EQ(steps[i].groups, summary(store->getWatchGroupList()));
        EXPECT_EQ(steps[i].events, events);
        // A step whose only event is "upload" changed nothing worth announcing and must not post
        // on the bus. Every other step is expected to post exactly once, with the groups as they
        // are after the change.
        const bool posted = steps[i].events.size() > 1 || steps[i].events[0] != "upload";
        EXPECT_EQ(posts + (posted ? 1 : 0), bus.posts.size());
        if (posted)
            EXPECT_EQ(steps[i].groups, bus.posts.last());
        // Stops the test here if nothing was saved, since last() below must not be called on an
        // empty list.
        ASSERT_EQ(saved + 1, uploads.size());
        EXPECT_EQ(steps[i].groups,
                  summary([&] {
                      // The uploaded document is loaded into a second store, so it can be
                      // summarised like the others without touching the groups the next step
                      // builds on.
                      CLoginDataManager probe;
                      probe.loadWatchGroups(uploads.last().value("WatchLis").toArray());
                      return probe.getWatchGroupList();
                  }()));
    }
    // The last upload and the local file must hold the same document.
    EXPECT_EQ(uploads.last(), QJsonDocument::fromJson(readFile(userDir + "/ClientConfig.data")).object());
}

TEST_F(UserFolderTest, ChangingTheOrderInsideAGroup)
{
    struct Case
    {
        QStringList from;
        QString to;
        QString after;
    };
    // Every row starts from A,B,C,D. In the rows that move something, the first entry takes the
    // target's index and the next one follows it. For D and A onto B, D goes to index 1, giving
    // A,D,B,C, and A then goes behind D, giving D,A,B,C. So a single entry moved down ends behind
    // its target: A onto D gives B,C,D,A.
    const QList<Case> cases = {
        {{"B", "C"}, "A", "B,C,A,D"},
        {{"A"}, "D", "B,C,D,A"},
        {{"D", "A"}, "B", "D,A,B,C"},
        {{"C"}, "C", "A,B,C,D"},
        {{"B"}, "Z", "A,B,C,D"},           // target missing: nothing
        {{"Z", "C"}, "A", "A,C,B,D"},      // a missing entry is skipped, the next still lands after the target
        {{"Z"}, "A", "A,B,C,D"},
        {{}, "A", "A,B,C,D"},
    };
    for (const Case& c : cases) {
        // The group is loaded afresh for each row, so the rows do not depend on each other.
        store->loadWatchGroups(QJsonDocument::fromJson(
            QStringLiteral(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[%1,%2,%3,%4]}])")
                .arg(symbolJson("A"), symbolJson("B"), symbolJson("C"), symbolJson("D"))
                .toUtf8()).array());
        emit store->changeCustomizeSymbolOrderSignal(0, c.from, c.to);
        EXPECT_EQ("1/all/ALL/0[" + c.after + "]", summary(store->getWatchGroupList())) << qPrintable(c.from.join(',') + ">" + c.to);
    }
    // Another group's id leaves this one alone.
    emit store->changeCustomizeSymbolOrderSignal(9, {"D"}, "A");
    // The last row moved nothing, so the order is still A,B,C,D. If the id were ignored, moving D
    // onto A would give D,A,B,C.
    EXPECT_EQ("1/all/ALL/0[A,B,C,D]", summary(store->getWatchGroupList()));
}

TEST_F(UserFolderTest, TheAllGroupHoldsTwoHundred)
{
    record();
    store->loadWatchGroups(QJsonArray());
    // Adds S0 to S198, which leaves room for exactly one more; S199 below is then the 200th symbol
    // and S200 the first one refused.
    for (int i = 0; i < 199; ++i)
        emit store->addCustomizeSymbolSignals(symbolInfo(QStringLiteral("S%1").arg(i)), {});
    events.clear();
    emit store->addCustomizeSymbolSignals(symbolInfo("S199"), {});
    EXPECT_TRUE(store->isCustomizeSymbol("S199"));
    // Only the watch events are compared here, because an accepted symbol may bring other events
    // with it. The refused one below is compared with the whole list, so it must cause the tip and
    // nothing else.
    EXPECT_EQ(QStringList({"watch:S199:1"}), events.filter("watch:"));
    events.clear();
    emit store->addCustomizeSymbolSignals(symbolInfo("S200"), {});
    EXPECT_FALSE(store->isCustomizeSymbol("S200"));
    EXPECT_EQ(QStringList({"tip:14:The maximum number of  items has been exceeded! Please Delete one before add."}),
              events);
    EXPECT_EQ(200, store->getWatchGroupList()[0].watchList.size());
}

TEST_F(UserFolderTest, NewUserIsSeededFromTheHotSymbolsInEitherOrder)
{
    STLoginInfo login;
    login.clientId = "C1001";
    // Login first: the local document assembled from nothing leaves one empty
    // ALL group, which still counts as empty.
    store->setLoginInfo(login);
    EXPECT_EQ("1/all/ALL/0[]", summary(store->getWatchGroupList()));
    // The empty entry in the middle must be dropped and not become a symbol without a name.
    store->onHotSymbolRsq(true, {"HSIZ4", "", "MHIZ4"});
    EXPECT_EQ("1/all/ALL/0[HSIZ4,MHIZ4]", summary(store->getWatchGroupList()));
    // Groups that hold symbols ignore later hot symbols.
    store->onHotSymbolRsq(true, {"X"});
    EXPECT_EQ("1/all/ALL/0[HSIZ4,MHIZ4]", summary(store->getWatchGroupList()));

    // Hot symbols first: the login's local document keeps them.
    store = std::make_unique<CLoginDataManager>();
    // This time the symbols reach a new store that has no login yet, so the login that follows
    // must not replace them with an empty ALL group.
    store->onHotSymbolRsq(true, {"HHIZ4"});
    store->setLoginInfo(login);
    EXPECT_EQ("1/all/ALL/0[HHIZ4]", summary(store->getWatchGroupList()));

    // No hot symbols: the default list.
    store = std::make_unique<CLoginDataManager>();
    store->setLoginInfo(login);
    store->onHotSymbolRsq(false, {});
    // The expected groups come from loading the same default list into a second store, so the test
    // need not change when that list does.
    CLoginDataManager expected;
    expected.loadWatchGroups(BaseConfig::instance()->readDefaultWatchList());
    EXPECT_EQ(summary(expected.getWatchGroupList()), summary(store->getWatchGroupList()));
    // Two empty stores would also compare equal; this makes sure the default list really arrived.
    EXPECT_TRUE(store->isCustomizeSymbol("HSImain"));
}

TEST_F(UserFolderTest, WrittenGroupsTakeNamesFromTheSecurityStore)
{
    auto known = std::make_shared<market_quote::SecurityInfo>();
    known->symbol = "HSIZ4";
    known->exchange = "HKFE";
    known->chi_name = "恒指";
    known->gb_name = "恒指g";
    known->eng_name = "HSI Dec";
    known->short_name = "HSI";
    known->maturity_date = QDate(2024, 12, 30);
    // A copy of the whole record, maturity date included. The empty date expected for HSImain
    // therefore comes from its being a "main" symbol and not from a missing date.
    auto main = std::make_shared<market_quote::SecurityInfo>(*known);
    main->symbol = "HSImain";
    main->eng_name = "HSI Main";
    SecurityBaseInfoManage::instance()->installSecurityInfos({{"HSIZ4", known}, {"HSImain", main}});

    // The market differs in each row to tell the rows apart, and shows whether the store's record
    // replaced the row's own. The first row has a date and no flag, the second has the flag, the
    // third has no date, the fourth is a "main" symbol and the fifth has the flag but is not in
    // the store.
    store->loadWatchGroups(jsonArray(R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[
        {"symbol":"HSIZ4","market":"M","chiName":"c","gbName":"g","engName":"kept","shortName":"s","expiryDate":"2030-01-01"},
        {"symbol":"HSIZ4","market":"M2","chiName":"c","gbName":"g","engName":"flagged","shortName":"s","expiryDate":"2030-01-01","initFlag":true},
        {"symbol":"HSIZ4","market":"M3","chiName":"c","gbName":"g","engName":"undated","shortName":"s"},
        {"symbol":"HSImain","market":"M4","chiName":"c","gbName":"g","engName":"old","shortName":"s","expiryDate":"2030-01-01"},
        {"symbol":"UNKNOWN","market":"M5","chiName":"c","gbName":"g","engName":"u","shortName":"s","initFlag":true}]}])"));
    store->buildClientConfig();
    const QJsonArray list = at(store->getClientConfig(), "WatchLis").toArray()[0].toObject()["watchList"].toArray();
    QStringList rows;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        rows << QStringList({o["market"].toString(), o["engName"].toString(), o["expiryDate"].toString()}).join('/');
        // The flag is read on loading but never written back.
        EXPECT_FALSE(o.contains("initFlag"));
    }
    // Each entry is market/engName/expiryDate. A dated row without the flag keeps everything, and
    // an undated one takes only the date, 2024-12-30. The flagged row and HSImain take market and
    // name from the store, HSImain without a date. The flagged row the store does not know is
    // written with all three empty.
    EXPECT_EQ(QStringList({"M/kept/2030-01-01", "HKFE/HSI Dec/2024-12-30", "M3/undated/2024-12-30",
                           "HKFE/HSI Main/", "//"}),
              rows);
}
