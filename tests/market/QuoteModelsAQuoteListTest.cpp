// The futures page's two tables asked on channel 1: first pages, ranges,
// sorting, change highlights, filters from the stored "Quot" object.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "BusRequests.h"
#include "LogCapture.h"
#include "PriceColors.h"
#include "QuotListDataModel.h"
#include "QuoteModelAnswersA.h"
#include "LoginRecords.h"
#include "QuoteModelsATestSupport.h"
#include "SessionInfo.h"
#include "UiData.h"

using namespace quotemodelstest;

namespace {

// Sends QuotListDataModel the requests a view would send and checks the rows, counts, order and
// colours that come back. Each test first fills the shared product store with contracts and
// supported series, then builds a ListRig, which joins one model to the channel and collects its
// answers, and then hands the model its main lists. Requests and answers pass synchronously in one
// thread, so a test reads the answer right after posting the request.
struct Contract
{
    QString symbol;
    QString series = QStringLiteral("HSI");
    QString exchange = QStringLiteral("HKFE");
    QString sector = QStringLiteral("032001");
    QString currency = QStringLiteral("HKD");
    bool security = true;
};

// Files the series record and, when c.security is set, the security record too. The model leaves
// out a contract that has only the first, although the table's row count still includes it.
void addContract(const Contract& c)
{
    auto s = std::make_shared<ProducMaster::SeriesBaseInfo>();
    s->localSymbol = c.symbol;
    s->series = c.series;
    s->exchangeID = c.exchange;
    s->sectorCode = c.sector;
    s->currency = c.currency;
    s->expiryDate = QStringLiteral("2027-03-30");
    SecurityBaseInfoManage::instance()->setSeriesBaseInfo(c.symbol, s);
    if (c.security)
        addSecurity(security(c.symbol, c.exchange, c.series));
}

// Declares which series are supported futures. A contract of another series stays out of the main
// table even when a main list names it, as XXmain shows in the filter test.
void supportSeries(const QStringList& series)
{
    QMap<QString, SecurityBaseInfoManage::FuturesPtr> map;
    for (const QString& s : series) {
        auto f = std::make_shared<ProducMaster::SupportedFuturesInfo>();
        f->series = s;
        map.insert(s, f);
    }
    SecurityBaseInfoManage::instance()->setSupportedFuturesInfo(map);
}

// Keep one rig alive at a time: a second model on the same channel would answer the same requests,
// and the destructor of either rig drops the config provider for both.
struct ListRig
{
    SnapshotProvider provider;
    QuotListDataModel model;
    ChannelAnswers out{QuotListChannel};
    QJsonObject quot;

    explicit ListRig(const QJsonObject& q = {}) : quot(q)
    {
        QuotListDataModel::setQuotConfigProvider([this] { return quot; });
        model.setProvider(&provider);
        QObject::connect(CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotListChannel),
                         &CInnerMessage::inIMsgSignal, &model, &CInnerMessage::onIMsgSlot);
        model.onUpdataViewParamSlot(0);
    }
    // The config provider is static and its lambda points into this rig, so left in place it would
    // dangle once the rig is gone.
    ~ListRig() { QuotListDataModel::setQuotConfigProvider(nullptr); }

    // The connection is direct, sender and model being in the test's thread, so the model has
    // handled the message when emit returns.
    void post(const IMsgPtr& m)
    {
        emit CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotListChannel)->inIMsgSignal(m);
    }
    void sub(const QString& region, const QString& series = {}, int type = IMsg_QuotList_Sub)
    {
        auto m = std::make_shared<ST_IMsg_QuotList_Sub>();
        m->msgType = type;
        m->regionId = region;
        m->listKey = series;
        post(m);
    }
    // The type decides what the three numbers mean. For a display range they are first row, end
    // row and table; for a sort they are table, column and order, so the table moves from last
    // place to first.
    void ints(int type, int a, int b, int c)
    {
        auto m = std::make_shared<ST_IMsg_QuotList_Update>();
        m->msgType = type;
        m->intValue1 = a;
        m->intValue2 = b;
        m->intValue3 = c;
        post(m);
    }
    // The last answer 12 and the row count of the 11 before it.
    std::shared_ptr<const ST_IMsg_QuotList_UpdateData> range(int first, int end, int table, int* count = nullptr)
    {
        // An abnormal range is answered with a count and a page as well, so the last two answers
        // belong to this call. Without an answer the lines below would read those of an earlier
        // request.
        ints(IMsg_QuotList_DisplayRange, first, end, table);
        if (count)
            *count = imsgCast<ST_IMsg_QuotList_Update>(out.answers.at(out.answers.size() - 2))->intValue2;
        return imsgCast<ST_IMsg_QuotList_UpdateData>(out.answers.last());
    }
    QStringList order(int table)
    {
        QStringList symbols;
        for (const QuoteDisplayData& r : range(0, 100, table)->rows)
            symbols << r.symbol;
        return symbols;
    }
};

} // namespace

// Thirty main symbols are more than a first page holds, so the page ends after 22 rows while the
// count still says 30.
TEST(QuoteListModel, FirstPagesOfBothTablesAndRanges)
{
    ViewParams params{{3, 2}};
    LogCapture log;
    supportSeries({QStringLiteral("HSI")});
    QVector<QString> main;
    for (int i = 0; i < 30; ++i) {
        Contract c{i == 0 ? QStringLiteral("HSImain") : QStringLiteral("HSI%1").arg(i, 2, 10, QLatin1Char('0'))};
        c.security = i != 5 && i != 25; // no security record: skipped, a gap in ranges
        addContract(c);
        main.append(c.symbol);
    }
    ListRig rig;
    rig.model.setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"), main);
    rig.model.setRelatedContractList(QStringLiteral("HSI"), {QStringLiteral("HSI01"), QStringLiteral("HSI02")});
    // Drops whatever the set-up answered, so that positions 0 to 3 below belong to the
    // subscription.
    rig.out.answers.clear();

    rig.sub(QStringLiteral("HK"));
    ASSERT_EQ(rig.out.answers.size(), 4); // 11 and 12 of table 0, then of table 1
    QList<int> types;
    for (const IMsgPtr& m : rig.out.answers)
        types << m->msgType;
    EXPECT_EQ(types, (QList<int>{11, 12, 11, 12}));
    auto count0 = imsgCast<ST_IMsg_QuotList_Update>(rig.out.answers.at(0));
    auto page0 = imsgCast<ST_IMsg_QuotList_UpdateData>(rig.out.answers.at(1));
    EXPECT_EQ(count0->intValue1, 0);
    EXPECT_EQ(count0->intValue2, 30);
    // A first page fills keys 0 to 21 without holes. With HSI05 left out, the later symbols move
    // up one, so key 21 holds HSI22, and its seq is key + 1.
    EXPECT_EQ(page0->rows.keys(), [] { QList<int> k; for (int i = 0; i < 22; ++i) k << i; return k; }());
    EXPECT_EQ(page0->rows.value(21).seq, 22);
    EXPECT_EQ(page0->rows.value(5).symbol, QStringLiteral("HSI06")); // HSI05 skipped, keys not advanced
    EXPECT_EQ(rig.model.series(), QStringLiteral("HSI")); // the text before "main"
    auto count1 = imsgCast<ST_IMsg_QuotList_Update>(rig.out.answers.at(2));
    EXPECT_EQ(count1->intValue1, 1);
    EXPECT_EQ(count1->intValue2, 2);
    // Without snapshots a row shows the series record's symbol, name and expiry only.
    EXPECT_EQ(page0->rows.value(1).expirationDate, QStringLiteral("2027-03-30"));
    EXPECT_EQ(page0->rows.value(1).price, QStringLiteral("--"));

    // The end row is exclusive and is cut at the table's end: 27 to 40 gives 27, 28 and 29. An
    // empty range such as 5 to 5 still reports 30 rows, while a negative start or an end before
    // the start reports 0 and is logged. Unlike a first page, a range keeps rows at their own
    // index, so key 5 is missing instead of being filled by HSI06.
    struct Case
    {
        int first, end;
        QList<int> keys;
        int count;
        const char* log;
    } cases[] = {
        {5, 5, {}, 30, nullptr},
        {5, 3, {}, 0, "[QuotListDataModel] Display range is abnormal beginRow(5) endRow(3)"},
        {-1, 3, {}, 0, "[QuotListDataModel] Display range is abnormal beginRow(-1) endRow(3)"},
        {27, 40, {27, 28, 29}, 30, nullptr},
        {3, 8, {3, 4, 6, 7}, 30, nullptr}, // a gap at the symbol without security record
        {30, 31, {}, 30, nullptr},
    };
    for (const Case& c : cases) {
        int count = -1;
        auto rows = rig.range(c.first, c.end, 0, &count);
        EXPECT_EQ(rows->rows.keys(), c.keys) << c.first << "," << c.end;
        EXPECT_EQ(count, c.count) << c.first << "," << c.end;
        if (c.log)
            EXPECT_EQ(log.count(QLatin1String(c.log), "center"), 1);
        if (!c.keys.isEmpty())
            EXPECT_EQ(rows->rows.first().seq, c.keys.first() + 1);
    }

    // A region outside the five is ignored with one line; the tables stay.
    const int before = rig.out.answers.size();
    rig.sub(QStringLiteral("JP"));
    EXPECT_EQ(rig.out.answers.size(), before);
    EXPECT_EQ(log.count(QStringLiteral("[QuotListDataModel] unknown region(JP)"), "center"), 1);
    EXPECT_EQ(rig.model.regionId(), 0);
}

// C has no snapshot, B has no bid, and A and B differ in price by less than the tolerance. C comes
// last in each sorted case, ascending or descending, whatever its other values are.
TEST(QuoteListModel, SortOrdersWithMissingDataAndTolerance)
{
    ViewParams params{{3, 2}};
    supportSeries({QStringLiteral("HSI")});
    const QStringList symbols{"A", "B", "C", "D"};
    for (const QString& s : symbols)
        addContract(Contract{s});
    QMap<QString, SecurityBaseInfoManage::LiquidPtr> liquid;
    // Days of A to D in turn. C has the latest, so by day alone it would lead column 20
    // descending; without a snapshot it still ends last.
    const QStringList days{"2027-01-05", "2027-01-03", "2027-01-09", "2027-01-01"};
    for (int i = 0; i < 4; ++i) {
        auto l = std::make_shared<ProducMaster::LiquidDateInfo>();
        l->liquidDay = days.at(i);
        liquid.insert(symbols.at(i), l);
    }
    SecurityBaseInfoManage::instance()->updateLiquidDateInfo(liquid);
    ListRig rig;
    rig.provider.quote(QStringLiteral("A"), 10, 9);
    // Compared exactly, B would come before A in the descending price sort; as a tie the two stay
    // A, B.
    rig.provider.quote(QStringLiteral("B"), 10 + 5e-7, 9); // equal to A within 1e-6
    rig.provider.quote(QStringLiteral("D"), 5, 9);         // C has no snapshot
    rig.provider.quotes[QStringLiteral("A")].levelQuot.bidLevels = {{9, 1, 1}};
    rig.provider.quotes[QStringLiteral("D")].levelQuot.bidLevels = {{4, 1, 1}}; // B has no bid: -1e8
    rig.provider.quotes[QStringLiteral("A")].symbol = QStringLiteral("A");
    rig.model.setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"), {"A", "B", "C", "D"});
    rig.sub(QStringLiteral("HK"), QStringLiteral("HSI"));

    struct Case
    {
        int column, order;
        QStringList expected;
    } cases[] = {
        {3, 0, {"A", "B", "C", "D"}}, // the filter's order
        {3, 1, {"D", "A", "B", "C"}}, // ties keep their order; no snapshot sinks
        {3, 2, {"A", "B", "D", "C"}},
        {7, 1, {"B", "D", "A", "C"}}, // a missing bid counts as -1e8
        {7, 2, {"A", "D", "B", "C"}},
        {20, 1, {"D", "B", "A", "C"}},
        {20, 2, {"A", "B", "D", "C"}},
        {1, 1, {"A", "B", "D", "C"}},
        {2, 1, {"A", "B", "D", "C"}}, // no comparison of its own; only the missing snapshot sinks
    };
    for (const Case& c : cases) {
        // Ties keep the order they start from, so sorting on top of the previous case's result
        // could give another answer. The first sort gives the reset something to undo, and only
        // the last one is checked.
        rig.ints(IMsg_QuotList_Sort, 0, c.column, c.order);
        rig.ints(IMsg_QuotList_Sort, 0, 0, 0); // back to the filter's order between cases
        rig.ints(IMsg_QuotList_Sort, 0, c.column, c.order);
        EXPECT_EQ(rig.model.displayList(0), c.expected) << c.column << "/" << c.order;
    }
}

// A highlight compares a row with its previous answer, not with the previous close, so the prices
// 100, 101, 100.5 and 102 form a chain in which the order of steps matters.
TEST(QuoteListModel, ChangeHighlightsOverSuccessiveAnswers)
{
    ViewParams params{{3, 2}, {11, 0}};
    supportSeries({QStringLiteral("HSI"), QStringLiteral("B")});
    addContract(Contract{QStringLiteral("HSIZ6")});
    addContract(Contract{QStringLiteral("BRN"), QStringLiteral("B"), QStringLiteral("ICE")});
    ListRig rig;
    rig.model.setMainSymbolList(QStringLiteral("HK"), QStringLiteral("HKFE"), {"HSIZ6", "BRN"});
    rig.provider.quote(QStringLiteral("HSIZ6"), 100, 99, 1, 0.01);
    rig.provider.quote(QStringLiteral("BRN"), 80, 79, 1, 0.01);
    rig.sub(QStringLiteral("HK"), QStringLiteral("HSI"));
    const QColor plain = UiData::instance()->getThemeColor(0);
    const QColor rise = UiData::instance()->getThemeColor(1);
    const QColor fall = UiData::instance()->getThemeColor(2);
    market_quote::BaseQuotData& q = rig.provider.quotes[QStringLiteral("HSIZ6")];

    rig.model.clearCacheData();
    auto r = rig.range(0, 1, 0)->rows.value(0);
    EXPECT_EQ(r.priceBackground, plain); // first showing
    EXPECT_EQ(r.bidPrice, QStringLiteral("--"));
    q.lastPrice = 101;
    q.levelQuot.bidLevels = {{100, 3, 1}};
    r = rig.range(0, 1, 0)->rows.value(0);
    EXPECT_EQ(r.priceBackground, rise);
    EXPECT_EQ(r.price, QStringLiteral("101.000"));
    EXPECT_EQ(r.bidPrice, QStringLiteral("--")); // the previous snapshot had no bid
    // 100.5 is above both the first price of 100 and the close of 99, but below the 101 shown
    // last, so it counts as a fall. The bid falls from 100 to 99.
    q.lastPrice = 100.5;
    q.levelQuot.bidLevels = {{99, 3, 1}};
    r = rig.range(0, 1, 0)->rows.value(0);
    EXPECT_EQ(r.priceBackground, fall);
    EXPECT_EQ(r.bidPrice, QStringLiteral("99.000"));
    EXPECT_EQ(r.bidPriceBackground, fall);
    // Against the remembered 100.5 the next price, 102, would be a rise. With the remembered
    // values cleared the row counts as a first showing and stays plain.
    auto clear = std::make_shared<ST_IMsg_QuotList_ClearCacheData>();
    clear->msgType = IMsg_QuotList_ClearCacheData;
    rig.post(clear);
    q.lastPrice = 102;
    r = rig.range(0, 1, 0)->rows.value(0);
    EXPECT_EQ(r.priceBackground, plain);

    // An ICE row without right 15: no price, change or levels, but the day's figures.
    auto ice = rig.range(1, 2, 0)->rows.value(1);
    // BRN has a snapshot at 80 with a change of 1, so the "--" texts below come from the absent
    // right and not from absent data.
    EXPECT_EQ(ice.symbol, QStringLiteral("BRN"));
    EXPECT_EQ(ice.price, QStringLiteral("--"));
    EXPECT_EQ(ice.change, QStringLiteral("--"));
    EXPECT_EQ(ice.changeRate, QStringLiteral("--"));
    EXPECT_EQ(ice.preClose, QStringLiteral("79.000"));
    EXPECT_EQ(ice.volume, QStringLiteral("0"));
}

TEST(QuoteListModel, FiltersFromTheStoredQuotObject)
{
    ViewParams params{{3, 2}};
    supportSeries({QStringLiteral("ES"), QStringLiteral("ZC"), QStringLiteral("GC"), QStringLiteral("CL")});
    addContract(Contract{QStringLiteral("ESmain"), QStringLiteral("ES"), QStringLiteral("CME"), QStringLiteral("031001"), QStringLiteral("USD")});
    addContract(Contract{QStringLiteral("ZCmain"), QStringLiteral("ZC"), QStringLiteral("CBOT"), QStringLiteral("031003"), QStringLiteral("USD")});
    addContract(Contract{QStringLiteral("XXmain"), QStringLiteral("XX"), QStringLiteral("CME"), QStringLiteral("031001"), QStringLiteral("USD")}); // not supported

    auto json = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
    // The top-level RegionId decides whether the stored object counts: without one, or with an
    // unknown one, the filters are full. A false entry leaves its list, but the list narrows the
    // table only when its select flag is true. With CBOT false and ExchanegSelect false ZCmain
    // still shows; with the flag true it goes. TypeSelect with 031003 off also removes ZCmain,
    // which has that code. The keys are matched as spelt here.
    struct Case
    {
        const char* quot;
        // 0 is also the fallback. UK without its right reports 0, yet the US filter stored beside
        // it still applies and takes CBOT off the list.
        int selected;
        QStringList usExchanges;
        bool exchangeSelect;
        QStringList usTypes;
        QStringList mainTable;
    } cases[] = {
        {"{}", 0, {"CME", "COMEX", "CBOT", "NYMEX"}, false, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"ESmain", "ZCmain"}},
        {R"({"US":{"RegionId":"US","CBOT":false,"ExchanegSelect":true}})", 0, {"CME", "COMEX", "CBOT", "NYMEX"}, false, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"ESmain", "ZCmain"}}, // no RegionId: full filters
        {R"({"RegionId":"US","US":{"RegionId":"US","CBOT":false,"ExchanegSelect":true}})", 1, {"CME", "COMEX", "NYMEX"}, true, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"ESmain"}},
        {R"({"RegionId":"US","US":{"RegionId":"US","CBOT":false,"ExchanegSelect":false}})", 1, {"CME", "COMEX", "NYMEX"}, false, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"ESmain", "ZCmain"}},
        {R"({"RegionId":"US","US":{"031003":false,"TypeSelect":true}})", 1, {"CME", "COMEX", "CBOT", "NYMEX"}, false, {"031001", "031002", "031004", "031005", "031006", "031007"}, {"ESmain"}},
        {R"({"RegionId":"UK","US":{"CBOT":false}})", 0, {"CME", "COMEX", "NYMEX"}, false, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"ESmain", "ZCmain"}}, // UK without right 15
        {R"({"RegionId":"XX","US":{"CBOT":false,"ExchanegSelect":true}})", 0, {"CME", "COMEX", "CBOT", "NYMEX"}, false, {"031001", "031002", "031003", "031004", "031005", "031006", "031007"}, {"ESmain", "ZCmain"}}, // unknown region: as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quot);
        ListRig rig(json(c.quot));
        rig.model.setMainSymbolList(QStringLiteral("US"), QStringLiteral("CME"), {"ESmain", "XXmain"});
        rig.model.setMainSymbolList(QStringLiteral("US"), QStringLiteral("CBOT"), {"ZCmain"});
        auto filters = rig.out.last<ST_IMsg_QuotList_QueryFilter>(IMsg_QuotList_QueryFilter);
        ASSERT_TRUE(filters);
        ASSERT_EQ(filters->filters.size(), 5);
        for (const auto& f : filters->filters)
            EXPECT_EQ(f.selectedRegion, c.selected);
        const quotModel::FilterStruct us = filters->filters.value(ProducMaster::US);
        EXPECT_EQ(us.exchangeList, c.usExchanges);
        EXPECT_EQ(us.exchangeSelect, c.exchangeSelect);
        EXPECT_EQ(us.typeList, c.usTypes);
        const quotModel::FilterStruct uk = filters->filters.value(ProducMaster::UK);
        EXPECT_EQ(uk.exchangeList, QStringList{"ICE"});
        // Subscribes to US by name, because several cases select region 0 and the table checked
        // below is that of US.
        rig.sub(QStringLiteral("US"));
        EXPECT_EQ(rig.model.displayList(0), c.mainTable);
    }

    {
        // "UK" with the ICE display right keeps region 4.
        struct Rights
        {
            // Declared before the rig, so the right is already held when the model reads the
            // stored region. The destructor resets the session, so the rigs further down start
            // without the right.
            Rights()
            {
                STLoginInfo login;
                login.entitlement = QStringLiteral("DATA.DISPLAY.ICE");
                CSessionInfo::instance()->setLoginInfo(login);
            }
            ~Rights() { CSessionInfo::instance()->reset(); }
        } rights;
        ListRig rig(json(R"({"RegionId":"UK"})"));
        auto filters = rig.out.last<ST_IMsg_QuotList_QueryFilter>(IMsg_QuotList_QueryFilter);
        ASSERT_TRUE(filters);
        for (const auto& f : filters->filters)
            EXPECT_EQ(f.selectedRegion, 4);
    }
    {
        // A filter of a region outside the five is ignored with one line.
        LogCapture log;
        ListRig rig;
        const int before = rig.out.answers.size();
        auto m = std::make_shared<ST_IMsg_QuotList_UpdateFilter>();
        m->msgType = IMsg_QuotList_UpdateFilter;
        m->regionId = QStringLiteral("EU");
        rig.post(m);
        EXPECT_EQ(rig.out.answers.size(), before);
        EXPECT_EQ(log.count(QStringLiteral("[QuotListDataModel] unknown region(EU)"), "center"), 1);
    }

    // Main lists of one exchange empty: the exchanges after it are not read.
    LogCapture log;
    ListRig rig;
    // A list that was set but is empty stops the reading. One never set does not: in the cases
    // above COMEX stands between CME and CBOT without a list, and ZCmain still shows.
    rig.model.setMainSymbolList(QStringLiteral("US"), QStringLiteral("CME"), {});
    rig.model.setMainSymbolList(QStringLiteral("US"), QStringLiteral("CBOT"), {"ZCmain"});
    rig.sub(QStringLiteral("US"));
    EXPECT_TRUE(rig.model.displayList(0).isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("[QuotListDataModel] main symbol list is empty regionId(US) exchangeId(CME)"), "center"), 1);

    // Cache lists are taken only before the product master's.
    QuotListDataModel fresh;
    FutureMainMap cacheMain;
    cacheMain.insert(FutureMainKey{QStringLiteral("US"), QStringLiteral("CME")}, {QStringLiteral("ESmain")});
    fresh.setMainAndRelatedList(cacheMain, {});
    FutureMainMap got;
    FutureRelatedMap related;
    fresh.getMainAndRelatedList(got, related);
    EXPECT_EQ(got, cacheMain);
    // Uses the cache's key with another symbol, so the result tells the two sources apart. The
    // cache list handed in again afterwards must not replace ZCmain with ESmain.
    fresh.setMainSymbolList(QStringLiteral("US"), QStringLiteral("CME"), {QStringLiteral("ZCmain")});
    fresh.setMainAndRelatedList(cacheMain, {});
    fresh.getMainAndRelatedList(got, related);
    EXPECT_EQ(got.value(FutureMainKey{QStringLiteral("US"), QStringLiteral("CME")}), QVector<QString>{QStringLiteral("ZCmain")});
}
