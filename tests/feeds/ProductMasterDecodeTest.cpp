// The product-master answer decoders, fed serialized answers through the
// bytes entry point: one table of the edge cases, and the refusals. Also
// replays the seed corpus of the fuzz target.
#include "ProductMasterMessages.h"
#include "ProductMasterTestSupport.h"

#include "LogCapture.h"

#include "pms_quotelist.pb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

using pmtest::RecordSink;

namespace {

// Turns a filled answer into the bytes the session is fed. The conversion goes by the string's
// length, so NUL bytes inside a field survive it; the spread table and option rows depend on that.
QByteArray bytesOf(const google::protobuf::Message& m)
{
    return QByteArray::fromStdString(m.SerializeAsString());
}

// What a row's check gets to look at. It holds references only, so it is good just for the
// duration of the check call, while the test's sink and log for that row are alive.
struct Decoded
{
    const RecordSink& sink;
    const LogCapture& log;
    // Fetches the earliest posted record of type T, or null when none was posted. Checks
    // dereference the result directly, so a check should ask only for types whose ids its row
    // lists.
    template <class T>
    std::shared_ptr<const T> first() const
    {
        const auto all = sink.all<T>();
        return all.empty() ? nullptr : all.front();
    }
};

// One table row. The answer is a function, so its message is built only when the row runs. An
// empty id list means the answer must post nothing, and a null check means the ids are all that is
// compared.
struct Case
{
    const char* what;
    const char* typeName;
    std::function<QByteArray()> answer;
    std::vector<int> ids; // records posted, in order
    std::function<void(const Decoded&)> check;
};

// Builds a security with its warrant branch filled. Only the symbol and the expiry text vary; the
// last trade day always carries a time, so a row can test a bad expiry beside a good date in the
// same record.
PMS::SecuritiesBaseInfo warrant(const std::string& symbol, const std::string& expire)
{
    PMS::SecuritiesBaseInfo s;
    s.mutable_baseinfo()->set_globalsymbol(symbol);
    s.mutable_baseinfo()->set_localsymbol(symbol);
    PMS::WarrantBaseInfo* spec = s.mutable_warrant()->mutable_warrantspecinfo();
    spec->set_expireday(expire);
    spec->set_lasttradeday("2026-06-25 16:00:00");
    spec->set_strikeprice(20.5);
    s.mutable_warrant()->mutable_warrantextendinfo()->set_gearing(7.5);
    return s;
}

// The table is built once, on the first call, and handed out by reference. The row functions
// capture nothing, so they can run at any time and in any order.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"brokers: a repeated number keeps the later texts", "PMS.QueryBrokerInfoResponse",
         [] {
             // Three entries with two distinct numbers: 4938 comes first and last, so the map must
             // end with two keys and the text "second".
             PMS::QueryBrokerInfoResponse r;
             auto* a = r.add_data();
             a->set_brokerno("4938");
             a->set_participantname_eng("first");
             r.add_data()->set_brokerno("1799");
             auto* b = r.add_data();
             b->set_brokerno("4938");
             b->set_participantname_eng("second");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_BrokerInfo},
         [](const Decoded& d) {
             const auto rec = d.first<ST_IMsg_ProductMaster_BrokerInfo>();
             EXPECT_EQ(rec->brokerMap.keys(), QList<QString>({"1799", "4938"}));
             EXPECT_EQ(rec->brokerMap.value("4938").participantName_eng, QStringLiteral("second"));
             // The logged size counts the entries received, 3, and not the 2 left in the map after
             // the repeated number was merged.
             EXPECT_EQ(d.log.count("Query Broker Info success:size(3)"), 1);
         }},
        {"holidays: two exchanges apart, a repeated day replaced", "PMS.QueryHolidayResponse",
         [] {
             PMS::QueryHolidayResponse r;
             // Every tuple must have the same type for the braced list to deduce, hence three
             // plain literals in each. HKFE gets 2026-04-03 twice, first "a" and then "c", while
             // CME has the same day with "b".
             for (auto [ex, day, desc] : {std::tuple{"HKFE", "2026-04-03", "a"}, std::tuple{"CME", "2026-04-03", "b"},
                                          std::tuple{"HKFE", "2026-04-03", "c"}, std::tuple{"HKFE", "2026-04-06", "d"}}) {
                 auto* h = r.add_data();
                 h->set_exchangeid(ex);
                 h->set_calendarday(day);
                 h->set_holidaydescription(desc);
             }
             return bytesOf(r);
         },
         {IMsg_ProductMaster_HolidayInfo},
         [](const Decoded& d) {
             // The shared pointer returned by first() is gone after this statement, so the
             // reference relies on the sink still holding the record. The other checks that bind a
             // reference this way rely on it too.
             const auto& m = d.first<ST_IMsg_ProductMaster_HolidayInfo>()->holidayMap;
             EXPECT_EQ(m.keys(), QList<QString>({"CME", "HKFE"}));
             // Three HKFE entries leave two days: "c" has taken the place of "a" on 2026-04-03,
             // and 2026-04-06 stands beside it.
             EXPECT_EQ(m.value("HKFE").size(), 2);
             EXPECT_EQ(m.value("HKFE").value("2026-04-03").holidayDescription, QStringLiteral("c"));
             EXPECT_EQ(m.value("CME").value("2026-04-03").holidayDescription, QStringLiteral("b"));
         }},
        {"futures: ';'-splits of one to four parts and the fraction", "PMS.QuerySupportedFuturesResponse",
         [] {
             PMS::QuerySupportedFuturesResponse r;
             // Only a text of exactly three parts is divided into English, GB and CHI. B has two
             // parts and D has four, counting the empty one after its last semicolon, so both stay
             // whole in the English field. E has three parts, all empty.
             for (auto [series, fl] : {std::pair{"A", "0.25 points"}, std::pair{"B", "0.5 pt;0.5点"},
                                       std::pair{"C", "1 index point;1个指数点;1個指數點"},
                                       std::pair{"D", "0.01 per barrel;x;y;"}, std::pair{"E", ";;"},
                                       std::pair{"A", "5 ticks;五;五"}}) {
                 auto* f = r.add_data();
                 f->set_series(series);
                 f->set_minimumpricefluction(fl);
                 // The same text goes into the contract unit, so the check can see that this field
                 // is split by the same rule.
                 f->set_contractunit(fl);
             }
             return bytesOf(r);
         },
         {IMsg_ProductMaster_SupportedFuturesInfo},
         [](const Decoded& d) {
             const auto& m = d.first<ST_IMsg_ProductMaster_SupportedFuturesInfo>()->supportedFuturesMap;
             // Six entries give five keys because A comes twice. The assertion ends this check
             // early on a wrong size, before the lookups below dereference values that a missing
             // key would not supply.
             ASSERT_EQ(m.size(), 5);
             EXPECT_EQ(m.value("A")->minimumPriceFluction_eng, QStringLiteral("5 ticks")); // later one kept
             EXPECT_EQ(m.value("A")->fraction, QStringLiteral("5"));
             EXPECT_EQ(m.value("B")->minimumPriceFluction_eng, QStringLiteral("0.5 pt;0.5点"));
             EXPECT_TRUE(m.value("B")->minimumPriceFluction_GB.isEmpty());
             // The fraction is the number the text starts with, and it is found even where the
             // text was not split: "0.5 pt;0.5点" gives 0.5.
             EXPECT_EQ(m.value("B")->fraction, QStringLiteral("0.5"));
             EXPECT_EQ(m.value("C")->minimumPriceFluction_GB, QStringLiteral("1个指数点"));
             EXPECT_EQ(m.value("C")->contractUnit_CHI, QStringLiteral("1個指數點"));
             EXPECT_EQ(m.value("C")->fraction, QStringLiteral("1"));
             EXPECT_EQ(m.value("D")->minimumPriceFluction_eng, QStringLiteral("0.01 per barrel;x;y;"));
             EXPECT_TRUE(m.value("D")->minimumPriceFluction_CHI.isEmpty());
             EXPECT_TRUE(m.value("E")->minimumPriceFluction_eng.isEmpty()); // three empty parts
             EXPECT_TRUE(m.value("E")->fraction.isEmpty());
         }},
        {"securities: region US is market 2", "PMS.SecuritiesByExchangeResponse",
         [] {
             PMS::SecuritiesByExchangeResponse r;
             r.set_regionid("US");
             r.set_exchangeid("NASDAQ");
             auto* base = r.add_item()->mutable_baseinfo();
             base->set_localsymbol("AAPL");
             base->set_producttype(1);
             base->set_miccode("XNAS");
             base->set_engname_full("Apple Inc.");
             r.add_item(); // no base part: defaults
             return bytesOf(r);
         },
         {IMsg_ProductMaster_StockProductBasicInfo},
         [](const Decoded& d) {
             const auto& m = d.first<ST_IMsg_ProductMaster_StockProductBasicInfo>()->securitiesMap;
             // The region text becomes an integer key, here 2 for US. Both items are listed under
             // it, including the one without a base part.
             ASSERT_EQ(m.keys(), QList<int>({2}));
             ASSERT_EQ(m.value(2).size(), 2);
             // The numeric product type is stored as text, so 1 becomes "1", and the unset field
             // of the second item becomes "0", the proto3 default.
             EXPECT_EQ(m.value(2)[0]->productType, QStringLiteral("1"));
             EXPECT_EQ(m.value(2)[0]->IMCMarketCode, QStringLiteral("XNAS"));
             // The full English name of the answer ends up in the record's short name field.
             EXPECT_EQ(m.value(2)[0]->engName_short, QStringLiteral("Apple Inc."));
             EXPECT_EQ(m.value(2)[1]->productType, QStringLiteral("0"));
         }},
        {"securities: region hk is refused silently", "PMS.SecuritiesByExchangeResponse",
         [] {
             PMS::SecuritiesByExchangeResponse r;
             r.set_regionid("hk");
             // The item makes sure the answer is not empty, so the missing record cannot be put
             // down to a list with nothing in it.
             r.add_item();
             return bytesOf(r);
         },
         {}, [](const Decoded& d) { EXPECT_EQ(d.log.count("security by exchange"), 0); }},
        {"securities: region USA is refused", "PMS.SecuritiesByExchangeResponse",
         [] {
             PMS::SecuritiesByExchangeResponse r;
             // Starts with the accepted "US" but must post nothing. This row has no check
             // function, so the empty id list is its whole expectation.
             r.set_regionid("USA");
             return bytesOf(r);
         },
         {}, nullptr},
        {"warrants: dates, CBBC and inline maps", "PMS.WarrantByUnderlierResponse",
         [] {
             PMS::WarrantByUnderlierResponse r;
             auto* u = r.add_item();
             u->set_underlier("00700");
             *u->add_warrantlist() = warrant("W1", "2026-09-30 00:00:00");
             *u->add_cbbclist() = warrant("C1", "2026-09-30");
             *u->add_inlinelist() = warrant("I1", "bad");
             // A stock placed in the warrant list. Only its global symbol is set, and the check
             // finds it under "S1", so the lists are keyed by the global symbol.
             PMS::SecuritiesBaseInfo stock;
             stock.mutable_baseinfo()->set_globalsymbol("S1");
             // A well-formed date with a time, which would show up as 2026-01-01 if the stock's
             // day leaked into the warrant part. The check expects that field to be empty.
             stock.mutable_stock()->set_lasttradeday("2026-01-01 00:00:00");
             *u->add_warrantlist() = stock;
             // An underlier with no lists at all still gets its own entry in the map.
             auto* again = r.add_item();
             again->set_underlier("00005");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_WarrantByUnderlier},
         [](const Decoded& d) {
             const auto& m = d.first<ST_IMsg_ProductMaster_WarrantByUnderlier>()->underlierMap;
             ASSERT_EQ(m.keys(), QList<QString>({"00005", "00700"}));
             const auto& w = m.value("00700");
             // The warrant list holds the securities of all three lists, CBBC and inline ones
             // included, while the other two maps hold only their own kind.
             EXPECT_EQ(w.warrantList.keys(), QList<QString>({"C1", "I1", "S1", "W1"}));
             EXPECT_EQ(w.cbbcList.keys(), QList<QString>({"C1"}));
             EXPECT_EQ(w.inlineList.keys(), QList<QString>({"I1"}));
             // A day is kept only when the text has a time after it, and the time is then cut off:
             // "2026-09-30 00:00:00" gives "2026-09-30", whereas "2026-09-30" alone and "bad" both
             // give an empty day.
             EXPECT_EQ(w.warrantList.value("W1").warrantSpecInfo.expireDay, QStringLiteral("2026-09-30"));
             EXPECT_EQ(w.warrantList.value("W1").warrantSpecInfo.lastTradeDay, QStringLiteral("2026-06-25"));
             EXPECT_EQ(w.warrantList.value("W1").warrantExtendInfo.gearing, 7.5);
             EXPECT_TRUE(w.cbbcList.value("C1").warrantSpecInfo.expireDay.isEmpty()); // date without a time
             EXPECT_TRUE(w.inlineList.value("I1").warrantSpecInfo.expireDay.isEmpty());
             // A stock branch gives the warrant defaults.
             EXPECT_EQ(w.warrantList.value("S1").warrantSpecInfo.strikePrice, 0.0);
             EXPECT_TRUE(w.warrantList.value("S1").warrantSpecInfo.lastTradeDay.isEmpty());
         }},
        {"options: one series, two months, three options each", "PMS.SupportedOptionsResponse",
         [] {
             PMS::SupportedOptionsResponse r;
             auto* s = r.add_item();
             s->set_series("HSI");
             for (const char* month : {"202604", "202605"}) {
                 auto* c = s->add_item();
                 c->set_contractmonth(month);
                 for (int k = 0; k < 3; ++k) {
                     auto* o = c->add_options();
                     // The symbol is series, month and index joined, so each of the six options
                     // has its own: HSI2026040 up to HSI2026052.
                     o->mutable_baseinfo()->set_localsymbol(std::string("HSI") + month + std::to_string(k));
                     o->mutable_baseinfo()->set_producttype(3);
                     o->mutable_baseinfo()->set_basecurrency("HKD");
                     o->set_strikeprice(20000 + k * 200);
                     o->set_expiryday("2026-04-29");
                     o->set_margin_inital(5000);
                     // The explicit length of 5 is needed, as a string built from the bare literal
                     // would end at the NUL.
                     o->set_underlier(std::string("HSI\0x", 5)); // bytes kept whole
                 }
             }
             return bytesOf(r);
         },
         {IMsg_ProductMaster_SeriesBaseInfo, IMsg_ProductMaster_OptionsResponse},
         [](const Decoded& d) {
             const auto series = d.first<ST_IMsg_ProductMaster_SeriesBaseInfo>();
             // Series records made from an options answer carry -1 here; those from an exchange
             // series answer carry 0, as a later row expects.
             EXPECT_EQ(series->sourceKind, -1);
             ASSERT_EQ(series->seriesList.size(), 6);
             // The options of both months are laid out in one list, month after month. Index 4 is
             // 1 * 3 + 1, the second month's option with k = 1, hence HSI2026051.
             EXPECT_EQ(series->seriesList[4]->localSymbol, QStringLiteral("HSI2026051"));
             EXPECT_EQ(series->seriesList[4]->series, QStringLiteral("HSI"));
             EXPECT_EQ(series->seriesList[4]->currency, QStringLiteral("HKD"));
             EXPECT_EQ(series->seriesList[4]->productType, QStringLiteral("3"));
             // Unlike the warrant days, this date is kept although it has no time part.
             EXPECT_EQ(series->seriesList[4]->expiryDate, QStringLiteral("2026-04-29"));
             EXPECT_EQ(series->seriesList[4]->strikePrice, 0.0); // kept only in the option record
             const auto& info = d.first<ST_IMsg_ProductMaster_OptionsResponse>()->optionsInfo;
             EXPECT_TRUE(info.success);
             ASSERT_EQ(info.items.size(), 1);
             ASSERT_EQ(info.items[0].chains.size(), 2);
             ASSERT_EQ(info.items[0].chains[1].options.size(), 3);
             EXPECT_EQ(info.items[0].chains[1].contractMonth, QByteArray("202605"));
             // The option with k = 2 has the strike 20000 + 2 * 200 = 20400.
             EXPECT_EQ(info.items[0].chains[1].options[2].strikePrice, 20400.0);
             EXPECT_EQ(info.items[0].chains[1].options[2].underlier, QByteArray("HSI\0x", 5));
             EXPECT_EQ(info.items[0].chains[1].options[2].baseInfo.margin_inital, 5000.0);
         }},
        {"texts end at their first NUL", "PMS.QuerySpreadTableResponse",
         [] {
             PMS::QuerySpreadTableResponse r;
             auto* t = r.add_data();
             // Cut at the NUL, this code becomes "SE", the same as the second entry's, so the two
             // collide. The lengths 5 and 13 passed here count the NUL and what follows it.
             t->set_spreadtablecode(std::string("SE\0HK", 5));
             t->set_value(std::string("1,0.5\0garbage", 13));
             auto* u = r.add_data();
             u->set_spreadtablecode("SE");
             u->set_value("2,1");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_SpreadTable},
         [](const Decoded& d) {
             const auto& m = d.first<ST_IMsg_ProductMaster_SpreadTable>()->spreadTableMap;
             // One key is left and the later value wins. Had the code kept its bytes past the NUL,
             // there would be two entries.
             EXPECT_EQ(m.size(), 1);
             EXPECT_EQ(m.value("SE"), QStringLiteral("2,1"));
         }},
        {"exchange series without items: 55 names the answer's own pair",
         "PMS.QueryFutureExchangeSeriesResponse",
         [] {
             PMS::QueryFutureExchangeSeriesResponse r;
             r.set_regionid("SG");
             r.set_exchangeid("SGX");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_SeriesBaseInfo, IMsg_ProductMaster_MainSymbolList},
         [](const Decoded& d) {
             // With no items both records are still posted, each with an empty list, so a receiver
             // learns that the query was answered.
             EXPECT_TRUE(d.first<ST_IMsg_ProductMaster_SeriesBaseInfo>()->seriesList.isEmpty());
             const auto list = d.first<ST_IMsg_ProductMaster_MainSymbolList>();
             // Joining the two ids checks both in a single comparison.
             EXPECT_EQ(list->regionID + list->exchangeID, QStringLiteral("SGSGX"));
             EXPECT_TRUE(list->symbolList.isEmpty());
         }},
        {"exchange series: 55 takes the first item's pair", "PMS.QueryFutureExchangeSeriesResponse",
         [] {
             PMS::QueryFutureExchangeSeriesResponse r;
             r.set_regionid("HK");
             r.set_exchangeid("HKFE");
             auto* a = r.add_futureseriesitems();
             // This pair differs on purpose from the answer's own HK and HKFE, so the check can
             // tell which of the two was used.
             a->set_regionid("HK2");
             a->set_exchangeid("HKFE2");
             a->set_localsymbol("HSImain");
             a->set_issueshares(-5);
             a->set_issynthesis(true);
             // The second item has no region or exchange. Its symbol still joins the list, after
             // the first one's, under the first item's pair.
             r.add_futureseriesitems()->set_localsymbol("HHImain");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_SeriesBaseInfo, IMsg_ProductMaster_MainSymbolList},
         [](const Decoded& d) {
             const auto s = d.first<ST_IMsg_ProductMaster_SeriesBaseInfo>();
             EXPECT_EQ(s->sourceKind, 0);
             // A negative count must come through with its sign.
             EXPECT_EQ(s->seriesList[0]->issueShares, -5);
             EXPECT_TRUE(s->seriesList[0]->isSynthesis);
             const auto list = d.first<ST_IMsg_ProductMaster_MainSymbolList>();
             EXPECT_EQ(list->regionID + list->exchangeID, QStringLiteral("HK2HKFE2"));
             EXPECT_EQ(list->symbolList, QVector<QString>({"HSImain", "HHImain"}));
         }},
        {"related contracts of a series without contracts", "PMS.QueryRelatedContractResponse",
         [] {
             PMS::QueryRelatedContractResponse r;
             r.set_series("HSI");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_SeriesBaseInfo, IMsg_ProductMaster_RelatedContractlList},
         [](const Decoded& d) {
             EXPECT_EQ(d.first<ST_IMsg_ProductMaster_RelatedContractlList>()->series, QStringLiteral("HSI"));
             // A series without contracts counts as a success with size 0, not as a failure, and
             // its name still reaches the record.
             EXPECT_EQ(d.log.count("Query Product Contract success:size(0)"), 1);
         }},
        {"liquidation days: a repeated symbol keeps the later day", "PMS.liquidDayResponse",
         [] {
             PMS::liquidDayResponse r;
             // The two days come in two separate groups of the same exchange, so the repeated
             // symbol has to be replaced across groups and not just within one.
             for (const char* day : {"2026-03-26", "2026-03-27"}) {
                 auto* g = r.add_item();
                 g->set_regionid("HK");
                 g->set_exchangeid("HKFE");
                 auto* e = g->add_item();
                 e->set_localsymbol("HSIH6");
                 e->set_liquidday(day);
             }
             return bytesOf(r);
         },
         {IMsg_ProductMaster_LiquidDate},
         [](const Decoded& d) {
             const auto& m = d.first<ST_IMsg_ProductMaster_LiquidDate>()->liquidDateMap;
             ASSERT_EQ(m.size(), 1);
             EXPECT_EQ(m.value("HSIH6")->liquidDay, QStringLiteral("2026-03-27"));
             // The entry itself has no exchange; the value comes from the group around it.
             EXPECT_EQ(m.value("HSIH6")->exchangeID, QStringLiteral("HKFE"));
         }},
        {"exchange codes under the answer's region", "PMS.QueryExchangeResponse",
         [] {
             PMS::QueryExchangeResponse r;
             r.set_regionid("US");
             r.add_code("CME");
             r.add_code("CBOT");
             return bytesOf(r);
         },
         {IMsg_ProductMaster_Exchange},
         [](const Decoded& d) {
             // The list comparison is sensitive to order, so the codes must stay as the answer
             // gave them.
             EXPECT_EQ(d.first<ST_IMsg_ProductMaster_Exchange>()->exchangeMap.value("US"),
                       QStringList({"CME", "CBOT"}));
         }},
        {"an error part with items: the failure line only", "PMS.QueryFutureExchangeSeriesResponse",
         [] {
             PMS::QueryFutureExchangeSeriesResponse r;
             r.mutable_errmsg()->set_errcode(810003);
             r.mutable_errmsg()->set_errmsg("no data");
             r.set_regionid("UK");
             r.set_exchangeid("ICE");
             // A usable item beside the error part: the error must win, and no record may be made
             // from the item.
             r.add_futureseriesitems()->set_localsymbol("Bmain");
             return bytesOf(r);
         },
         {},
         [](const Decoded& d) {
             EXPECT_EQ(d.log.count("[CProducMasterSession] Query future exchange series fail:error(no data),"
                                   "regionid(UK),exchangeid(ICE)"),
                       1);
             // The failure line carries the error's text and the requested pair, but not its
             // numeric code.
             EXPECT_EQ(d.log.count("810003"), 0);
         }},
        {"warrant failure line", "PMS.WarrantByUnderlierResponse",
         [] {
             PMS::WarrantByUnderlierResponse r;
             r.mutable_errmsg()->set_errcode(1);
             r.mutable_errmsg()->set_errmsg("busy");
             return bytesOf(r);
         },
         {}, [](const Decoded& d) {
             // The text is matched with the spelling the session logs, so a change to the wording
             // on one side alone fails this row.
             EXPECT_EQ(d.log.count("[CProducMasterSession] Query warrent by underlier fail:error(busy)"), 1);
         }},
        {"bytes that do not parse are refused", "PMS.QueryBrokerInfoResponse",
         [] { return QByteArray("\x0A\x02\x08\x00\x12\x10x", 7); }, {},
         [](const Decoded& d) {
             EXPECT_EQ(d.log.count("dispatchResponse parse error, msgType(PMS.QueryBrokerInfoResponse)"), 1);
         }},
        {"an unknown type name is ignored", "PMS.QueryFutureSectorResponse", [] { return QByteArray(); }, {},
         [](const Decoded& d) { EXPECT_FALSE(d.log.text().contains("QueryFutureSector")); }},
    };
    return table;
}

// Each row gets a fresh log, session and sink, so counts and ids never include another row's. The
// log is created first so that it already captures while the session is built and used.
TEST(ProductMasterDecodeTest, AnswersBecomeRecordsAsTheTableSays)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        CProducMasterSession session;
        RecordSink sink(session);
        session.dispatchResponse(QString::fromLatin1(c.typeName), c.answer());
        // The whole list is compared, so a surplus record or a different order fails as well.
        // Nothing is waited for: the records must have reached the sink by the time
        // dispatchResponse returns.
        EXPECT_EQ(sink.ids(), c.ids);
        // Calling an empty std::function throws, so rows with a null check must be passed over.
        if (c.check)
            c.check(Decoded{sink, log});
    }
}

// The fuzz target's seeds decode without crashing, and the ones that are
// whole answers post records.
TEST(ProductMasterDecodeTest, SeedCorpusReplays)
{
    const QDir dir(testsupport::sourcePath(QStringLiteral("tests/fuzz/corpus/product_master")));
    const QStringList seeds = dir.entryList(QDir::Files);
    // A missing directory also yields an empty list; without this assertion the loop would run
    // zero times.
    ASSERT_FALSE(seeds.isEmpty());
    // One session and one sink serve all the seeds, so whatever the session keeps carries over
    // from seed to seed and the records add up for the total below.
    CProducMasterSession session;
    RecordSink sink(session);
    for (const QString& name : seeds) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // First byte picks the answer type, the rest is the answer.
        const QStringList names = CProducMasterSession::answerTypeNames();
        ASSERT_FALSE(data.isEmpty());
        // The cast keeps a byte of 0x80 or more from becoming a negative index where char is
        // signed. The remainder wraps it into the list: with ten names, 255 would pick index 5.
        // Adding or reordering type names therefore changes which decoder a seed reaches. A seed
        // of one byte feeds an empty answer.
        session.dispatchResponse(names.at(static_cast<uchar>(data.at(0)) % names.size()), data.mid(1));
    }
    // The threshold is on the sum over all seeds, and one answer can post two records, so this is
    // not a count of seeds that decoded.
    EXPECT_GE(sink.records.size(), 5u);
}

} // namespace
