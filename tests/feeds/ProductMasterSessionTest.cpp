// The product-master session against the sandbox product master over a real
// gRPC channel on 127.0.0.1: the eight queries and their guards, the answers
// of the data set turned into bus records in dispatch order, the failures
// that must post nothing, and the orderly stop with a call outstanding.
#include "ProductMasterMessages.h"
#include "ProductMasterTestSupport.h"

#include "LogCapture.h"

#include "pms_quotelist.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

using pmtest::RecordSink;

namespace {

// The request body as its type's one-line text.
std::string requestText(const std::string& rpc, const std::string& body)
{
    // errorResponse serves only as a way to the generated file descriptor that declares the
    // QuoteList service. The method is looked up by its bare name, the same form the sandbox
    // records in Call::rpc.
    const auto* method =
        PMS::errorResponse::descriptor()->file()->FindServiceByName("QuoteList")->FindMethodByName(rpc);
    // No expected request reads "?", so a call to an unknown method shows up as a plain text
    // mismatch.
    if (!method)
        return "?";
    // The request type comes from the method's descriptor, so this one helper serves every query.
    // New() hands ownership to the caller, hence the unique_ptr.
    std::unique_ptr<google::protobuf::Message> msg(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(method->input_type())->New());
    // An empty body is a valid message with no fields set, so it parses and yields "", which the
    // rows without arguments expect.
    if (!msg->ParseFromString(body))
        return "unparsable";
    // Fields left at their default are not printed, so an omitted argument is simply absent from
    // the text. Bytes outside ASCII come out as octal escapes, as the UTF-8 row expects.
    return msg->ShortDebugString();
}

// Each test gets its own server, session and record sink, already connected. The session must
// exist before the sink, which is built on it, and the server must be listening before its port is
// read.
class ProductMasterSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed date makes contract months and expiry dates repeatable; the expected symbols
        // such as HSIH6 depend on it.
        ASSERT_TRUE(server.loadDataSet(PmsSandboxServer::defaultDataSetPath(), 2026, 3, 20));
        ASSERT_TRUE(server.start());
        session = std::make_unique<CProducMasterSession>();
        // The sink is attached before the connect, so no record can be posted before something is
        // there to collect it.
        sink = std::make_unique<RecordSink>(*session);
        ASSERT_TRUE(pmtest::connectSession(*session, server.port()));
    }
    void TearDown() override
    {
        // The session stops while the server is still up, then the sink goes before the session it
        // refers to. A test may have stopped the session itself, so a repeated stop has to return
        // true as well.
        EXPECT_TRUE(session->stop());
        sink.reset();
        session.reset();
        server.stop();
    }

    // Declared first, so it is built before the server and the session and destroyed after them,
    // and its capture spans their whole lives.
    LogCapture log;
    PmsSandboxServer server;
    std::unique_ptr<CProducMasterSession> session;
    std::unique_ptr<RecordSink> sink;
};

// Each row makes one query and either expects exactly one call with the given request or none at
// all. Together the rows fix which arguments are mandatory: a mini contract query, for example,
// needs exchange and series but goes out without a region.
TEST_F(ProductMasterSessionTest, QueriesAreSentOnlyWhenTheirGuardHoldsWithTheArgumentsAsRequestFields)
{
    struct Row
    {
        const char* what;
        // std::function lets rows that capture the empty string and rows that capture nothing
        // share one type.
        std::function<void(CProducMasterSession&)> call;
        const char* rpc; // nullptr: nothing may be sent
        // Compared with the output of requestText, so "" means a request with no field set. It is
        // not looked at when rpc is nullptr.
        const char* request;
    };
    // Has to outlive the rows, since their lambdas hold it by reference.
    const QString empty;
    const Row rows[] = {
        {"series", [](CProducMasterSession& s) { s.queryAreaSeries("HK", "HKFE"); }, "QueryFutureExchangeSeries",
         R"(regionId: "HK" exchangeId: "HKFE")"},
        {"series without region", [&](CProducMasterSession& s) { s.queryAreaSeries(empty, "HKFE"); }, nullptr, ""},
        {"series without exchange", [&](CProducMasterSession& s) { s.queryAreaSeries("HK", empty); }, nullptr, ""},
        {"brokers", [](CProducMasterSession& s) { s.queryBrokerInfo("SEHK"); }, "QueryBrokerInfo",
         R"(exchangeID: "SEHK")"},
        {"brokers without exchange", [&](CProducMasterSession& s) { s.queryBrokerInfo(empty); }, "QueryBrokerInfo",
         ""},
        {"holidays of every exchange", [&](CProducMasterSession& s) { s.queryHoliday("2026", empty); },
         "QueryHoliday", R"(year: "2026")"},
        {"holidays without year", [&](CProducMasterSession& s) { s.queryHoliday(empty, "HKFE"); }, nullptr, ""},
        {"liquidation days", [](CProducMasterSession& s) { s.queryLiquidDate("CN", "all", "all"); },
         "QueryLiquidDay", R"(regionID: "CN" exchangeID: "all" series: "all")"},
        {"liquidation days, no arguments", [&](CProducMasterSession& s) { s.queryLiquidDate(empty, empty, empty); },
         "QueryLiquidDay", ""},
        {"mini contracts", [](CProducMasterSession& s) { s.queryMiniProductContract("HK", "HKFE", "HSI"); },
         "QueryMiniRelatedContract", R"(regionID: "HK" exchangeID: "HKFE" series: "HSI")"},
        {"mini contracts without region",
         [&](CProducMasterSession& s) { s.queryMiniProductContract(empty, "HKFE", "HSI"); },
         "QueryMiniRelatedContract", R"(exchangeID: "HKFE" series: "HSI")"},
        {"mini contracts without series",
         [&](CProducMasterSession& s) { s.queryMiniProductContract("HK", "HKFE", empty); }, nullptr, ""},
        {"mini contracts without exchange",
         [&](CProducMasterSession& s) { s.queryMiniProductContract("HK", empty, "HSI"); }, nullptr, ""},
        {"spread tables", [](CProducMasterSession& s) { s.querySpreadTable(); }, "QuerySpreadTable", ""},
        {"supported futures", [](CProducMasterSession& s) { s.querySupportedFutures(); }, "QuerySupportedFutures",
         ""},
        {"supported options", [](CProducMasterSession& s) { s.querySupportedOptions(); }, "QuerySupportedOptions",
         ""},
        {"texts travel as UTF-8", [](CProducMasterSession& s) { s.queryAreaSeries(QStringLiteral("香港"), "HKFE"); },
         "QueryFutureExchangeSeries", "regionId: \"\\351\\246\\231\\346\\270\\257\" exchangeId: \"HKFE\""},
    };
    std::vector<std::pair<std::string, std::string>> expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.call(*session);
        // A refused row adds no expectation and is not waited for. A call it sent by mistake would
        // still be caught: after the two refused series rows, the second recorded call would be a
        // series query where QueryBrokerInfo is expected.
        if (row.rpc) {
            expected.emplace_back(row.rpc, row.request);
            // One at a time, so that the arrival order is the calling order.
            ASSERT_TRUE(testsupport::waitUntil([&] { return server.calls().size() == expected.size(); }));
        }
    }
    const std::vector<PmsSandboxServer::Call> calls = server.calls();
    // Fatal on a mismatch, because the loop below indexes expected by the positions of calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].rpc, expected[i].first) << i;
        EXPECT_EQ(requestText(calls[i].rpc, calls[i].request), expected[i].second) << i;
    }
    // A refused query writes no line either.
    EXPECT_EQ(log.count("get Area Series from product master"), 2);
    // The year-less holiday query must leave no trace, so only the query for 2026 is counted.
    EXPECT_EQ(log.count("get Query Holiday from product master, year: 2026. exchangeId:"), 1);
    // The searched text stops before the region's value, so the query with region HK and the one
    // without both match, giving 2. The two refused mini contract queries add none.
    EXPECT_EQ(log.count("get Product Mini Contract from product master, series: HSI. exchangeId: HKFE. regionId :"),
              2);
}

// Runs in two rounds: the start-up queries first, then one mini contract query per series found in
// their answers. Only the order inside an answer is checked; answers of different calls may arrive
// in any order, so the waits go by the total number of records.
TEST_F(ProductMasterSessionTest, StartUpQueriesPostTheDataSetInDispatchOrder)
{
    // What the market data centre sends once the session is connected.
    session->querySupportedFutures();
    session->querySpreadTable();
    // The null exchange leaves that field out of the request, which asks for the holidays of all
    // exchanges.
    session->queryHoliday("2026", QString());
    const std::pair<const char*, const char*> exchanges[] = {{"HK", "HKFE"}, {"US", "CBOT"}, {"US", "CME"},
                                                             {"US", "COMEX"}, {"US", "NYMEX"}, {"SG", "SGX"},
                                                             {"UK", "ICE"}};
    for (const auto& e : exchanges)
        session->queryAreaSeries(e.first, e.second);
    session->querySupportedOptions();
    session->queryBrokerInfo("SEHK");
    // Each region posts one record even when it has no dates, as with CN, so five records are
    // expected here.
    for (const char* region : {"CN", "US", "UK", "HK", "SG"})
        session->queryLiquidDate(region, "all", "all");
    // 4 single answers, 7 x (47, 55), options (47, 57), 5 liquidation answers.
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink->records.size() == 5 + 14 + 2 + 4; }, 20000))
        << sink->records.size();

    // The market data centre asks for the contracts of every series of an exchange list.
    int seriesCount = 0;
    // The follow-up queries are built from the answers rather than from a fixed list, so they use
    // the region, exchange and series codes exactly as the session decoded them.
    for (const auto& list : sink->all<ST_IMsg_ProductMaster_SeriesBaseInfo>()) {
        // Kind 0 marks the series list of an exchange. The lists that accompany options carry -1
        // and would lead to queries for things that are not listed series.
        if (list->sourceKind != 0)
            continue;
        for (const SeriesBaseInfoPtr& s : list->seriesList) {
            session->queryMiniProductContract(s->regionID, s->exchangeID, s->series);
            ++seriesCount;
        }
    }
    // Four series on HKFE and one on each of the other six exchanges.
    EXPECT_EQ(seriesCount, 10);
    // Every mini contract answer posts a series record and a contract list, so ten queries take
    // the total from 25 to 45.
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink->records.size() == 25u + 2 * 10; }, 20000));

    // A 55, 56 or 57 always follows the 47 of its own answer.
    const std::vector<IMsgPtr>& r = sink->records;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const int id = r[i]->msgType;
        if (id != IMsg_ProductMaster_MainSymbolList && id != IMsg_ProductMaster_RelatedContractlList
            && id != IMsg_ProductMaster_OptionsResponse)
            continue;
        // The record before this one is read next, so a dependent record in first place has to end
        // the test here.
        ASSERT_GT(i, 0u);
        // The cast gives null for a record of another type, which is how a foreign record slipped
        // between the two halves of an answer would be noticed.
        const auto series = imsgCast<ST_IMsg_ProductMaster_SeriesBaseInfo>(r[i - 1]);
        ASSERT_TRUE(series) << "record " << id << " at " << i;
        EXPECT_EQ(series->sourceKind, id == IMsg_ProductMaster_MainSymbolList ? 0 : -1);
        if (auto symbols = imsgCast<ST_IMsg_ProductMaster_MainSymbolList>(r[i])) {
            // Both lists describe the same entries in the same order. The sizes are checked first
            // because the loop uses one index for both.
            ASSERT_EQ(symbols->symbolList.size(), series->seriesList.size());
            for (int k = 0; k < symbols->symbolList.size(); ++k)
                EXPECT_EQ(symbols->symbolList[k], series->seriesList[k]->localSymbol);
            EXPECT_TRUE(symbols->symbolList.first().endsWith(QLatin1String("main")));
        }
        if (auto contracts = imsgCast<ST_IMsg_ProductMaster_RelatedContractlList>(r[i])) {
            // Monthly and quarterly contracts of the series, then its mini
            // contracts (the currency future and the listed mini series
            // have no mini series).
            const bool noMini = contracts->series == QLatin1String("CUS") || contracts->series == QLatin1String("MHI");
            // Four contracts of the series itself plus four of its mini series make at least 8;
            // CUS and MHI have only their own 4.
            EXPECT_GE(contracts->symbolList.size(), noMini ? 4 : 8) << contracts->series.toStdString();
            for (const SeriesBaseInfoPtr& c : series->seriesList) {
                // Dates in year-month-day form with leading zeros sort as text in calendar order.
                // A contract expiring on the data set's own day still counts as unexpired.
                EXPECT_GE(c->expiryDate, QStringLiteral("2026-03-20")) << c->localSymbol.toStdString();
                EXPECT_EQ(c->productType, QStringLiteral("2"));
            }
        }
    }

    const auto symbols = sink->all<ST_IMsg_ProductMaster_MainSymbolList>();
    ASSERT_EQ(symbols.size(), 7u);
    QStringList lists;
    for (const auto& s : symbols)
        lists << s->regionID + "/" + s->exchangeID + ":" + QStringList(s->symbolList.begin(), s->symbolList.end()).join(',');
    // The exchanges' answers may arrive in any order, so the lines are sorted before comparing.
    // The symbols within one exchange keep their order, which is part of the check.
    lists.sort();
    EXPECT_EQ(lists.join(' '), QStringLiteral("HK/HKFE:HSImain,MHImain,HHImain,CUSmain SG/SGX:CNmain UK/ICE:Bmain US/CBOT:ZCmain "
                                              "US/CME:ESmain US/COMEX:GCmain US/NYMEX:CLmain"));
    const auto hsi = sink->all<ST_IMsg_ProductMaster_RelatedContractlList>();
    // Points into a record held by hsi, which therefore has to stay in scope while the pointer is
    // used.
    const QVector<QString>* hsiContracts = nullptr;
    for (const auto& c : hsi) {
        if (c->series == QLatin1String("HSI"))
            hsiContracts = &c->symbolList;
    }
    ASSERT_TRUE(hsiContracts);
    // 2026-03-20 is before March's expiry: H6 J6, then the quarters M6 U6, then the mini series.
    EXPECT_EQ(QStringList(hsiContracts->begin(), hsiContracts->end()).join(QLatin1Char(',')),
              QStringLiteral("HSIH6,HSIJ6,HSIM6,HSIU6,MHIH6,MHIJ6,MHIM6,MHIU6"));
    // The listed mini answers for its own code; MCH is HHI's mini only.
    QMap<QString, QStringList> bySeries;
    for (const auto& c : hsi)
        bySeries[c->series] = QStringList(c->symbolList.begin(), c->symbolList.end());
    EXPECT_EQ(bySeries.value("MHI").join(QLatin1Char(',')), QStringLiteral("MHIH6,MHIJ6,MHIM6,MHIU6"));
    EXPECT_EQ(bySeries.value("HHI").join(QLatin1Char(',')),
              QStringLiteral("HHIH6,HHIJ6,HHIM6,HHIU6,MCHH6,MCHJ6,MCHM6,MCHU6"));
    // MCH is not in any exchange's series list, so no query was made for it; its contracts appear
    // only behind HHI's own.
    EXPECT_FALSE(bySeries.contains("MCH"));

    const auto brokers = sink->all<ST_IMsg_ProductMaster_BrokerInfo>();
    ASSERT_EQ(brokers.size(), 1u);
    EXPECT_EQ(brokers[0]->brokerMap.size(), 3);
    EXPECT_EQ(brokers[0]->brokerMap.value("4938").participantNameShortName_eng, QStringLiteral("Peak HK"));

    const auto holidays = sink->all<ST_IMsg_ProductMaster_HolidayInfo>();
    ASSERT_EQ(holidays.size(), 1u);
    // Comparing lists also compares order, so the keys have to come out ascending: CME before
    // HKFE, and the earlier holiday first.
    EXPECT_EQ(holidays[0]->holidayMap.keys(), QList<QString>({"CME", "HKFE"}));
    EXPECT_EQ(holidays[0]->holidayMap.value("HKFE").keys(), QList<QString>({"2026-03-23", "2026-04-06"}));

    const auto futures = sink->all<ST_IMsg_ProductMaster_SupportedFuturesInfo>();
    ASSERT_EQ(futures.size(), 1u);
    const auto& fm = futures[0]->supportedFuturesMap;
    EXPECT_EQ(fm.value("HSI")->minimumPriceFluction_CHI, QStringLiteral("1個指數點"));
    EXPECT_EQ(fm.value("HSI")->fraction, QStringLiteral("1"));
    EXPECT_EQ(fm.value("ES")->minimumPriceFluction_eng, QStringLiteral("0.25 index points;0.25指数点"));
    EXPECT_EQ(fm.value("ZC")->fraction, QStringLiteral("1/4"));
    // Fractions only where the exchange quotes them (grains in eighths of a
    // cent); index points and the currency future's decimals are decimals.
    EXPECT_EQ(fm.value("ZC")->priceMultiplier, 1.25);
    EXPECT_EQ(fm.value("ZC")->priceDecimal, 1);
    // HSI carries the fraction text "1" and still gets multiplier 0, so having a fraction text is
    // not enough to make a product quote in fractions.
    EXPECT_EQ(fm.value("HSI")->priceMultiplier, 0);
    EXPECT_EQ(fm.value("CUS")->priceMultiplier, 0);
    EXPECT_EQ(fm.value("CUS")->priceDecimal, 4);
    EXPECT_EQ(fm.value("HSI")->contractMultiplier, 50);

    const auto tables = sink->all<ST_IMsg_ProductMaster_SpreadTable>();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0]->spreadTableMap.value("SEHK").startsWith(QLatin1String("0.25,0.001,")));

    const auto options = sink->all<ST_IMsg_ProductMaster_OptionsResponse>();
    ASSERT_EQ(options.size(), 1u);
    ASSERT_EQ(options[0]->optionsInfo.items.size(), 1);
    // Two months of options (31 strikes, the second with one call more),
    // then a month listed without any.
    ASSERT_EQ(options[0]->optionsInfo.items[0].chains.size(), 3);
    // A call and a put for each of 31 strikes make 62; the second month's extra call makes 63.
    EXPECT_EQ(options[0]->optionsInfo.items[0].chains[0].options.size(), 62);
    EXPECT_EQ(options[0]->optionsInfo.items[0].chains[1].options.size(), 63);
    // A month without options keeps its place as an empty chain instead of being dropped.
    EXPECT_TRUE(options[0]->optionsInfo.items[0].chains[2].options.isEmpty());

    int liquid = 0;
    // Summed over all five records, so the order of the regions does not matter: HK 20, US 38, UK
    // 10 and SG 8 give 76.
    for (const auto& l : sink->all<ST_IMsg_ProductMaster_LiquidDate>())
        liquid += l->liquidDateMap.size();
    // Own and mini contracts: HK 2x8+4, US 10+8+10+10, UK 10, SG 8; none for CN.
    EXPECT_EQ(liquid, 76);
}

// A main contract's record names the contract it stands for: the nearest
// unexpired month of its own series, never the continuous symbol itself
// (orders on the main symbol go out on it).
TEST_F(ProductMasterSessionTest, EveryMainContractNamesTheNearestContractOfItsSeries)
{
    const std::pair<const char*, const char*> exchanges[] = {{"HK", "HKFE"}, {"US", "CBOT"}, {"US", "CME"},
                                                             {"US", "COMEX"}, {"US", "NYMEX"}, {"SG", "SGX"},
                                                             {"UK", "ICE"}};
    for (const auto& e : exchanges)
        session->queryAreaSeries(e.first, e.second);
    // Seven answers of two records each: the series list and the main symbol list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink->records.size() == 14u; }, 20000)) << sink->records.size();
    QMap<QString, QString> mainOf;  // series -> the main record's contract
    // The records are gathered once, before the first follow-up query goes out. Only exchange
    // lists exist at that moment, so sourceKind needs no test here.
    for (const auto& list : sink->all<ST_IMsg_ProductMaster_SeriesBaseInfo>())
        for (const SeriesBaseInfoPtr& s : list->seriesList) {
            session->queryMiniProductContract(s->regionID, s->exchangeID, s->series);
            // globalSymbol holds the dated contract, while localSymbol of the same record holds
            // the continuous symbol ending in "main".
            mainOf.insert(s->series, s->globalSymbol);
        }
    // The map keeps one entry per series, so a series listed twice would leave fewer than ten.
    ASSERT_EQ(mainOf.size(), 10);
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink->records.size() == 14u + 2 * 10; }, 20000));
    for (const auto& contracts : sink->all<ST_IMsg_ProductMaster_RelatedContractlList>()) {
        SCOPED_TRACE(contracts->series.toStdString());
        // Checked before first() is called, which must not be used on an empty list.
        ASSERT_FALSE(contracts->symbolList.isEmpty());
        // The list starts with the series' own months, nearest first.
        EXPECT_EQ(mainOf.value(contracts->series), contracts->symbolList.first());
        EXPECT_FALSE(mainOf.value(contracts->series).contains(QLatin1String("main")));
    }
    // Dated 2026-03-20, before March's expiry.
    EXPECT_EQ(mainOf.value("HSI"), QStringLiteral("HSIH6"));
    EXPECT_EQ(mainOf.value("MHI"), QStringLiteral("MHIH6"));
}

// Three kinds of failure are played one after another on the same session: a status from the
// server, a reply over the size limit and a reply that cannot be parsed. The session has to
// survive each and still deliver the next good answer.
TEST_F(ProductMasterSessionTest, FailedAnswersLogOneErrorLineNamingTheTypeAndPostNothing)
{
    // The error code is 0, so a session that looked only at the error part would take the cut
    // reply for a success. The parse failure has to decide.
    PMS::QueryBrokerInfoResponse twoBrokers;
    twoBrokers.mutable_errmsg()->set_errcode(0);
    twoBrokers.add_data()->set_brokerno("1");
    twoBrokers.add_data()->set_brokerno("2");

    struct Row
    {
        const char* what;
        // Run just before its query, so each row sets up the server only for its own call.
        std::function<void()> script;
        const char* type;
        // A part of the expected line. Code 14 is gRPC's UNAVAILABLE and 8 its RESOURCE_EXHAUSTED,
        // the status for a message above the receive limit.
        const char* error;
    };
    const Row rows[] = {
        {"service unavailable",
         [&] { server.setStatus("QueryBrokerInfo", grpc::StatusCode::UNAVAILABLE, "maintenance"); },
         "PMS.QueryBrokerInfoResponse", "error(maintenance) err_code(14)"},
        {"above the receive limit", [&] { server.setOversizeReply("QueryBrokerInfo"); },
         "PMS.QueryBrokerInfoResponse", "err_code(8)"},
        {"cut reply whose error part reads as success",
         [&] { server.setCutReply("QueryBrokerInfo", twoBrokers); }, "PMS.QueryBrokerInfoResponse",
         "error(reply not decodable) err_code(0)"},
    };
    int lines = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.script();
        session->queryBrokerInfo("SEHK");
        ++lines;
        // The count runs over the whole log, so it must grow by exactly one per row. The odd
        // spelling is the session's own text and has to be matched letter by letter.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return log.count("[CProducMasterSession] grpc recieve massege error") == lines; }, 10000));
        const QString text = log.text();
        // Cuts from the newest error to the end of the log, so that an earlier row's error cannot
        // satisfy the checks below.
        const QString line = text.mid(text.lastIndexOf("grpc recieve massege error"));
        EXPECT_TRUE(line.contains(QString("msgType(%1)").arg(row.type))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String(row.error))) << line.toStdString();
    }
    // A later good answer still arrives, and nothing of the failures came before it.
    server.setUnimplemented("QueryBrokerInfo");
    server.loadDataSet(PmsSandboxServer::defaultDataSetPath(), 2026, 3, 20);
    session->querySpreadTable();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !sink->records.empty(); }));
    // The whole list of ids is compared, so a record posted by one of the failed calls would show
    // up beside the spread table.
    EXPECT_EQ(sink->ids(), std::vector<int>({IMsg_ProductMaster_SpreadTable}));
    // This wording differs from the "get Broker Info from product master" line, so the three
    // queries sent above do not count against it.
    EXPECT_EQ(log.count("Query Broker Info"), 0);
}

TEST_F(ProductMasterSessionTest, AnAnswerJustBelowTheReceiveLimitIsDecoded)
{
    // The data set's generated exchange answers close to 20 MiB.
    session->queryAreaSeries("XX", "GEN");
    // The long wait leaves time to transfer and decode a reply with tens of thousands of series.
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink->records.size() == 2; }, 60000));
    const auto series = imsgCast<ST_IMsg_ProductMaster_SeriesBaseInfo>(sink->records[0]);
    ASSERT_TRUE(series);
    EXPECT_GT(series->seriesList.size(), 70000);
    // One recorded call shows that the large answer came at the first attempt, without a repeated
    // query.
    EXPECT_EQ(server.calls().size(), 1u);
}

TEST_F(ProductMasterSessionTest, StopEndsTheLoopWithACallHeldAndFreesItsTag)
{
    server.holdCalls("QueryHoliday");
    session->queryHoliday("2026", "HKFE");
    // The stop must meet a call that has really reached the server; without this wait it could run
    // before the call was under way.
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.heldCount() == 1; }));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(session->stop(5000));
    // The stop has to finish before its own time limit, even though the server still holds the
    // answer. Waiting for the reply would use up the whole limit.
    EXPECT_LT(timer.elapsed(), 5000);
    // Queries after the stop are dropped without a call.
    session->queryBrokerInfo("SEHK");
    // Lets the held call finish on the server side, so a late answer would have its chance to
    // reach the stopped session.
    server.releaseHeld();
    // Delivers whatever is queued for this thread, so a record posted late would be in the sink
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink->records.empty());
    // The one call is the held holiday query; the broker query made after the stop never reached
    // the server.
    EXPECT_EQ(server.calls().size(), 1u);
}

// The run command's data set is dated from the day it loads: the first
// contract of a series has not expired and the holidays lie ahead.
TEST(ProductMasterDataSet, IsDatedFromToday)
{
    LogCapture log;
    PmsSandboxServer server;
    // Without a date the data set takes the current day, unlike the fixture's fixed one, so the
    // checks below compare with today instead of naming months.
    ASSERT_TRUE(server.loadDataSet(PmsSandboxServer::defaultDataSetPath()));
    ASSERT_TRUE(server.start());
    CProducMasterSession session;
    RecordSink sink(session);
    ASSERT_TRUE(pmtest::connectSession(session, server.port()));
    const QDate today = QDate::currentDate();
    session.queryMiniProductContract("US", "CME", "ES");
    session.queryHoliday(QString::number(today.year()), "HKFE");
    // The mini contract answer gives two records and the holiday answer one.
    ASSERT_TRUE(testsupport::waitUntil([&] { return sink.records.size() == 3; }));
    const auto contracts = sink.all<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    ASSERT_EQ(contracts.size(), 1u);
    ASSERT_EQ(contracts[0]->seriesList.size(), 8); // four quarters, ES and MES
    // Written in the same form as the expiry dates and holidays, so that comparing the texts
    // compares the dates.
    const QString todayText = today.toString("yyyy-MM-dd");
    for (const SeriesBaseInfoPtr& c : contracts[0]->seriesList)
        EXPECT_GE(c->expiryDate, todayText) << c->localSymbol.toStdString();
    const auto holidays = sink.all<ST_IMsg_ProductMaster_HolidayInfo>();
    ASSERT_EQ(holidays.size(), 1u);
    // Strictly later than today, whereas a contract may still expire today.
    for (const QString& day : holidays[0]->holidayMap.value("HKFE").keys())
        EXPECT_GT(day, todayText);
    EXPECT_TRUE(session.stop());
}

TEST(ProductMasterSessionUnreachable, ACallToAClosedPortEndsWithOneErrorLine)
{
    LogCapture log;
    int port = 0;
    {
        // Started only to obtain a port number. Leaving the block destroys the server, so nothing
        // listens on that port when the session uses it.
        PmsSandboxServer gone;
        ASSERT_TRUE(gone.start());
        port = gone.port();
    }
    CProducMasterSession session;
    RecordSink sink(session);
    // Succeeds although nobody is listening, because a gRPC channel connects only when needed. The
    // failure therefore appears with the first call.
    ASSERT_TRUE(pmtest::connectSession(session, port));
    session.querySupportedOptions();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return log.count("[CProducMasterSession] grpc recieve massege error") == 1; }, 30000));
    // Code 14 is UNAVAILABLE, here raised on the client's side, and the line names the answer type
    // that was awaited.
    EXPECT_EQ(log.count("err_code(14) msgType(PMS.SupportedOptionsResponse)"), 1);
    EXPECT_TRUE(session.stop());
    // Checked after the stop, when the session has ended its work and can post nothing more.
    EXPECT_TRUE(sink.records.empty());
}

// Both queries carry complete arguments, so the missing connection is the only reason left to
// refuse them.
TEST(ProductMasterSessionBeforeConnect, AQueryBeforeTheConnectLogsAnErrorAndSendsNothing)
{
    LogCapture log;
    CProducMasterSession session;
    session.queryBrokerInfo("SEHK");
    session.queryAreaSeries("HK", "HKFE");
    EXPECT_EQ(log.count("before the product master is connected, not sent"), 2);
    // The usual request line must be absent, since it would claim a query that was not sent.
    EXPECT_EQ(log.count("get Broker Info from product master"), 0);
    // Stopping a session that was never connected has to succeed as well.
    EXPECT_TRUE(session.stop());
}

} // namespace
