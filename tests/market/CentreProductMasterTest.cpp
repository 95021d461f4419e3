// The product master's answers through the centre, against the sandbox
// product master: the full query set on every connect, every answer type into
// its store, marker 0 and -1 of message 47, 52 passed on, and what is dropped.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <utility>

#include "CentreTestSupport.h"
#include "FuzzyMatchingModule.h"
#include "LogCapture.h"
#include "OptionQuoteModel.h"
#include "PmsSandboxServer.h"
#include "ProducMasterSession.h"
#include "ProductMasterMessages.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"

using namespace markettest;
using testsupport::waitUntil;

namespace {

// The query lines of the session in the order they were started.
QStringList queryLines(const LogCapture& log)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("\\[CProducMasterSession\\] get [^\\n]*"));
    auto it = re.globalMatch(log.text("session"));
    while (it.hasNext()) {
        const QString line = it.next().captured(0).trimmed();
        if (!line.contains(QLatin1String("Mini Contract")))
            out << line;
    }
    return out;
}

} // namespace

TEST(CentreProductMaster, QueriesOnEveryConnectAndAnswersIntoTheStores)
{
    LogCapture log;
    PmsSandboxServer server;
    ASSERT_TRUE(server.loadDataSet(PmsSandboxServer::defaultDataSetPath(), 2026, 3, 20));
    ASSERT_TRUE(server.start());
    CProducMasterSession session;
    ASSERT_TRUE(connectSession(session, server.port()));
    server.calls(); // what the connect asked is not ours

    Centre c({nullptr, nullptr, &session});
    QList<IMsgPtr> passedOn;
    QStringList mainSymbols;
    QObject::connect(c.centre.get(), &CInnerMessage::outIMsgSignal, &c.context, [&](IMsgPtr m) { passedOn << m; });
    QObject::connect(c.centre.get(), &MarketDataCenter::outMainContractSymbolSignal, &c.context,
                     [&](QString s) { mainSymbols << s; });
    // The layer that creates the centre makes this connection.
    QObject::connect(&session, &CProducMasterSession::outConnectStatusSignal, c.centre.get(),
                     &MarketDataCenter::outQueryProducMasterSlot);

    const QStringList expected = {
        "[CProducMasterSession] get Query Query Supported Futures product master",
        "[CProducMasterSession] get SpreadTable from product master",
        "[CProducMasterSession] get Query Holiday from product master, year: 2026. exchangeId:",
        "[CProducMasterSession] get Area Series from product master, regionId: HK. exchangeId:HKFE",
        "[CProducMasterSession] get Area Series from product master, regionId: US. exchangeId:CBOT",
        "[CProducMasterSession] get Area Series from product master, regionId: US. exchangeId:CME",
        "[CProducMasterSession] get Area Series from product master, regionId: US. exchangeId:COMEX",
        "[CProducMasterSession] get Area Series from product master, regionId: US. exchangeId:NYMEX",
        "[CProducMasterSession] get Area Series from product master, regionId: SG. exchangeId:SGX",
        "[CProducMasterSession] get Area Series from product master, regionId: UK. exchangeId:ICE",
        "[CProducMasterSession] get Query supported options from product master",
        "[CProducMasterSession] get Broker Info from product master",
        "[CProducMasterSession] get close by exchange from product master",
        "[CProducMasterSession] get close by exchange from product master",
        "[CProducMasterSession] get close by exchange from product master",
        "[CProducMasterSession] get close by exchange from product master",
        "[CProducMasterSession] get close by exchange from product master",
    };
    int exchangeLists = 0;
    int seriesRecords = 0;
    QObject::connect(&session, &CInnerMessage::outIMsgSignal, &c.context, [&](IMsgPtr m) {
        auto s = imsgCast<ST_IMsg_ProductMaster_SeriesBaseInfo>(m);
        if (!s || s->sourceKind != 0)
            return;
        ++exchangeLists;
        for (const SeriesBaseInfoPtr& r : s->seriesList)
            if (!r->regionID.isEmpty() && !r->exchangeID.isEmpty() && !r->series.isEmpty())
                ++seriesRecords;
    });
    emit session.outConnectStatusSignal(true);
    ASSERT_TRUE(waitUntil([&] { return queryLines(log).size() >= expected.size(); }, 10000));
    EXPECT_EQ(queryLines(log), expected);

    // The answers land in their stores; one contract query per series
    // record of each exchange's series list (marker 0).
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !store->getBrokerInfoMap().isEmpty() && !store->snapshotSupportedFutures().isEmpty()
                && !CSpreadTableManage::instance()->getSpreadTableMap().isEmpty() && !store->snapshotSeries().isEmpty()
                && exchangeLists == 7 && server.callCount("QueryMiniRelatedContract") == seriesRecords;
        },
        15000))
        << exchangeLists << " " << seriesRecords << " " << server.callCount("QueryMiniRelatedContract");
    ASSERT_GT(seriesRecords, 0);
    // The service counts a contract query when it takes it; its answer is
    // stored a moment later, so the last ones may still be on their way.
    QStringList withoutContracts;
    const bool everySeriesStored = waitUntil(
        [&] {
            withoutContracts.clear();
            for (const auto& s : store->snapshotSeries()) {
                market_quote::SecurityInfo info;
                if (!store->getSecurityInfo(s->localSymbol, info))
                    withoutContracts << s->localSymbol;
            }
            return withoutContracts.isEmpty();
        },
        15000);
    EXPECT_TRUE(everySeriesStored) << withoutContracts.join(QLatin1Char(' ')).toStdString();
    // The Hang Seng minis, the legs of the index pair orders, load as their
    // parents' futures do: a contract of each month, with its ladder and texts.
    for (const auto& [mini, parent] : {std::pair<const char*, const char*>{"MHI", "HSI"}, {"MCH", "HHI"}}) {
        SCOPED_TRACE(mini);
        const QString symbol = QLatin1String(mini) + QStringLiteral("H6");
        const QString parentSymbol = QLatin1String(parent) + QStringLiteral("H6");
        market_quote::SecurityInfo info;
        market_quote::SecurityInfo parentInfo;
        // Each series' contracts are answered on their own: the mini's can
        // land before its parent's.
        ASSERT_TRUE(waitUntil(
            [&] {
                return store->getSecurityInfo(symbol, info)
                    && store->getSecurityInfo(parentSymbol, parentInfo);
            },
            15000));
        EXPECT_EQ(info.prod_type, 2);
        EXPECT_EQ(info.exchange, "HKFE");
        EXPECT_EQ(info.contract_size, 10);
        EXPECT_EQ(info.prod_type, parentInfo.prod_type);
        EXPECT_EQ(info.maturity_date, parentInfo.maturity_date);
        EXPECT_EQ(info.series, parentInfo.series.isEmpty() ? QString() : QLatin1String(mini));
        EXPECT_EQ(info.currency, parentInfo.currency);
        CSpreadTable table;
        EXPECT_EQ(CSpreadTableManage::instance()->getSpreadTable(symbol, table),
                  CSpreadTableManage::instance()->getSpreadTable(QLatin1String(parent) + QStringLiteral("H6"), table));
        EXPECT_TRUE(store->snapshotSupportedFutures().contains(QLatin1String(mini)));
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const IMsgPtr& m : passedOn)
            if (m->msgType == IMsg_ProductMaster_HolidayInfo)
                return true;
        return false;
    }));
    int fuzzyRefreshes = 0;
    FuturesMemberMap chains;
    ASSERT_TRUE(waitUntil([&] {
        onThreadOf(c.centre.get(), [&] {
            fuzzyRefreshes = c.centre->fuzzyMatchingModule()->refreshCount();
            chains = c.centre->optionQuoteModel()->getOptionInfoMap();
        });
        return !chains.isEmpty();
    }));
    EXPECT_GT(fuzzyRefreshes, 0);
    // Calls then puts by rising strike: each row pairs the call and the put
    // of one strike, highest strike first.
    for (const FuturesMember& m : chains) {
        ASSERT_GE(m.rows.size(), 2) << m.symbol.toStdString();
        for (int i = 0; i < m.rows.size(); ++i) {
            const OptionStrikeRow& r = m.rows[i];
            const QString strike = QString::number(r.strikePrice);
            // Call months are the letters A-L, put months M-X.
            const QString callLetter = r.callSymbol.mid(3 + strike.size(), 1);
            const QString putLetter = r.putSymbol.mid(3 + strike.size(), 1);
            EXPECT_TRUE(r.callSymbol.startsWith(QStringLiteral("HSI") + strike) && callLetter >= "A" && callLetter <= "L")
                << r.callSymbol.toStdString();
            EXPECT_TRUE(r.putSymbol.startsWith(QStringLiteral("HSI") + strike) && putLetter >= "M" && putLetter <= "X")
                << r.putSymbol.toStdString();
            if (i > 0)
                EXPECT_GT(m.rows[i - 1].strikePrice, r.strikePrice);
        }
    }

    // Connected again: the whole set again.
    emit session.outConnectStatusSignal(true);
    ASSERT_TRUE(waitUntil([&] { return queryLines(log).size() >= 2 * expected.size(); }, 10000));
    EXPECT_EQ(queryLines(log), expected + expected);
    ASSERT_TRUE(waitUntil(
        [&] { return exchangeLists == 14 && server.callCount("QueryMiniRelatedContract") == seriesRecords; }, 15000));
    // By now the ladder texts were there before the series came again.
    bool anyTable = false;
    for (const auto& s : store->snapshotSeries()) {
        CSpreadTable t;
        anyTable |= CSpreadTableManage::instance()->getSpreadTable(s->localSymbol, t);
    }
    EXPECT_TRUE(anyTable);

    EXPECT_TRUE(session.stop());
    c.centre.reset();
    server.stop();
}

// Messages the service is never asked for (54, 59), marker -1, and messages
// whose object does not match their type, emitted as the decoders would.
TEST(CentreProductMaster, ProductRecordStepsAndDroppedMessages)
{
    CSpreadTableManage::instance()->setSpreadTableMap({{QStringLiteral("F"), QStringLiteral("100000,1")},
                                                       {QStringLiteral("S"), QStringLiteral("0.25,0.001,500,0.5")}});
    CInnerMessage source;
    CProducMasterSession session; // never started: only its queries are counted by the log
    LogCapture log;
    Centre c({nullptr, nullptr, &session});
    QObject::connect(&source, &CInnerMessage::outIMsgSignal, c.centre.get(), &MarketDataCenter::onIMsgSlot);
    QStringList mainSymbols;
    QObject::connect(c.centre.get(), &MarketDataCenter::outMainContractSymbolSignal, &c.context,
                     [&](QString s) { mainSymbols << s; });
    auto record = [](const char* symbol, const char* type, const char* code) {
        auto s = std::make_shared<ProducMaster::SeriesBaseInfo>();
        s->localSymbol = QString::fromLatin1(symbol);
        s->productType = QString::fromLatin1(type);
        s->spreadTableCode = QString::fromLatin1(code);
        s->exchangeID = QStringLiteral("HKFE");
        s->regionID = QStringLiteral("HK");
        s->series = QStringLiteral("HSI");
        s->engName = QStringLiteral("name of ") + s->localSymbol;
        return s;
    };

    // 47 with marker -1: stored, no contract query; "main" futures go out.
    auto m47 = std::make_shared<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    m47->sourceKind = -1;
    m47->seriesList = {record("HSImain", "2", "F"), record("HSI24000C6", "3", "F"), record("MHImain", "3", "F")};
    emit source.outIMsgSignal(m47);

    // 54: every record through the same steps, then the securities lists.
    auto m54 = std::make_shared<ST_IMsg_ProductMaster_StockProductBasicInfo>();
    m54->securitiesMap[1] = {record("00700", "1", "S"), record("00005", "1", "S")};
    emit source.outIMsgSignal(m54);

    // 59: a warrant of 00700.
    auto m59 = std::make_shared<ST_IMsg_ProductMaster_WarrantByUnderlier>();
    ProducMaster::SecuritiesBaseInfo w;
    w.baseInfo.localSymbol = QStringLiteral("12345");
    w.baseInfo.spreadTableCode = QStringLiteral("S");
    w.baseInfo.engName = QStringLiteral("TC-WARRANT");
    w.warrantSpecInfo.underlier = QStringLiteral("00700");
    m59->underlierMap[QStringLiteral("00700")].cbbcList.insert(w.baseInfo.localSymbol, w);
    emit source.outIMsgSignal(m59);

    // Dropped: a base record typed 48 and 53, type 49, an unknown type.
    for (int type : {int(IMsg_ProductMaster_BrokerInfo), int(IMsg_ProductMaster_SupportedFuturesInfo),
                     int(IMsg_ProductMaster_CodeDescription), 999}) {
        auto bad = std::make_shared<ST_IMsg_Base>();
        bad->msgType = type;
        emit source.outIMsgSignal(bad);
    }
    c.sync();

    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    struct Expect
    {
        const char* symbol;
        int prodType;
        bool ladder;
    } expects[] = {{"HSImain", 2, true}, {"HSI24000C6", 3, false}, {"MHImain", 3, false},
                   {"00700", 1, true},   {"00005", 1, true},       {"12345", 0, true}};
    for (const Expect& e : expects) {
        market_quote::SecurityInfo info;
        ASSERT_TRUE(store->getSecurityInfo(QString::fromLatin1(e.symbol), info)) << e.symbol;
        EXPECT_EQ(info.prod_type, e.prodType) << e.symbol;
        EXPECT_TRUE(info.is_product_master_init) << e.symbol;
        CSpreadTable t;
        EXPECT_EQ(CSpreadTableManage::instance()->getSpreadTable(QString::fromLatin1(e.symbol), t), e.ladder) << e.symbol;
    }
    EXPECT_TRUE(waitUntil([&] { return !mainSymbols.isEmpty(); }));
    EXPECT_EQ(mainSymbols, QStringList{QStringLiteral("HSImain")});
    EXPECT_EQ(store->getSecuritiesCount(1), 2);
    market_quote::WarrantInfo wi;
    EXPECT_TRUE(store->getWarrantInfo(QStringLiteral("12345"), wi));
    EXPECT_TRUE(store->getBrokerInfoMap().isEmpty());
    EXPECT_TRUE(store->snapshotSupportedFutures().isEmpty());
    EXPECT_EQ(log.count("Mini Contract", "session"), 0);
    int refreshes = 0;
    QStringList symbols;
    onThreadOf(c.centre.get(), [&] {
        refreshes = c.centre->fuzzyMatchingModule()->refreshCount();
        symbols = c.centre->fuzzyMatchingModule()->symbolList();
    });
    EXPECT_EQ(refreshes, 2);
    EXPECT_TRUE(symbols.contains(QStringLiteral("00700")));
}

// The product master's answers and the quote feed's records come in any
// order. A record that came before the spread tables gets its table when
// they arrive, so its prices show the ladder's decimals; a table already
// built from live data stays as it was.
TEST(CentreProductMaster, RecordsAheadOfTheSpreadTablesGetTheirTablesWhenTheTablesArrive)
{
    CSpreadTableManage* spreads = CSpreadTableManage::instance();
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    spreads->clear();
    store->clear();
    spreads->setSpreadTableMap({{QStringLiteral("OLD"), QStringLiteral("99999999,0.5")}});
    CInnerMessage source;
    Centre c({});
    QObject::connect(&source, &CInnerMessage::outIMsgSignal, c.centre.get(), &MarketDataCenter::onIMsgSlot);
    // Quote-feed static records, then a product-master series record.
    for (const auto& [symbol, code] : {std::pair{"HSImain", "IDX"}, std::pair{"CUSmain", "CUS"},
                                       std::pair{"BUILT", "OLD"}, std::pair{"NOCODE", "GONE"}}) {
        market_quote::SecurityInfo i;
        i.symbol = QString::fromLatin1(symbol);
        i.exchange = QStringLiteral("HKFE");
        i.prod_type = 2;
        i.spread_code = QString::fromLatin1(code);
        i.leg_count = 1;
        QMetaObject::invokeMethod(c.centre.get(), "distributeSecurityInfo", Q_ARG(QString, i.symbol),
                                  Q_ARG(market_quote::SecurityInfo, i));
    }
    auto series = std::make_shared<ST_IMsg_ProductMaster_SeriesBaseInfo>();
    series->sourceKind = -1;
    auto mini = std::make_shared<ProducMaster::SeriesBaseInfo>();
    mini->localSymbol = QStringLiteral("MHImain");
    mini->productType = QStringLiteral("2");
    mini->spreadTableCode = QStringLiteral("IDX");
    mini->exchangeID = QStringLiteral("HKFE");
    series->seriesList = {mini};
    emit source.outIMsgSignal(series);
    c.sync();
    CSpreadTable table;
    ASSERT_FALSE(spreads->getSpreadTable(QStringLiteral("HSImain"), table));
    ASSERT_FALSE(spreads->getSpreadTable(QStringLiteral("MHImain"), table));

    auto tables = std::make_shared<ST_IMsg_ProductMaster_SpreadTable>();
    tables->spreadTableMap = {{QStringLiteral("IDX"), QStringLiteral("99999999,1")},
                              {QStringLiteral("CUS"), QStringLiteral("99999999,0.0001")},
                              {QStringLiteral("OLD"), QStringLiteral("99999999,0.01")}};
    emit source.outIMsgSignal(tables);
    c.sync();
    const struct
    {
        const char* symbol;
        double price;
        const char* text;  // nullptr: no table
    } cases[] = {
        {"HSImain", 24160, "24160"},  // a quote-feed record ahead of the tables
        {"MHImain", 24161, "24161"},  // a series record ahead of the tables
        {"CUSmain", 7.1834, "7.1834"},
        {"BUILT", 2.5, "2.5"},        // built before from live data: kept
        {"NOCODE", 1, nullptr},       // its code is not among the tables
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.symbol);
        CSpreadTable t;
        ASSERT_EQ(spreads->getSpreadTable(QString::fromLatin1(e.symbol), t), e.text != nullptr);
        if (e.text) {
            EXPECT_EQ(t.formatPrice(e.price), QString::fromLatin1(e.text));
            EXPECT_EQ(t.getSource(), int(CSpreadTableManage::LiveData));
        }
    }
    c.centre.reset();
    spreads->clear();
    store->clear();
}
