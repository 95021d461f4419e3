// The sandbox peers form one market: what the product master lists over
// gRPC is what the quote feed serves (symbols, names, spread codes), SEHK
// stocks come with broker queues of the master's brokers and levels on its
// SEHK ladder, the feed streams a set of symbols at the rate asked, and the
// history ticks of a symbol start at the market's price.
#include <algorithm>

#include <gtest/gtest.h>

#include <QTextCodec>

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FeedsTestSupport.h"
#include "NnsMdReceiver.h"
#include "QueryTickSession.h"
#include "SandboxHistoryTicker.h"
#include "SandboxTickPublisher.h"
#include "TickDataSession.h"
#include "PmsSandboxServer.h"
#include "QuoteFeedTestSupport.h"
#include "SandboxQuoteFeed.h"
#include "ScriptedMarket.h"
#include "TestSupport.h"
#include "pms_quotelist.grpc.pb.h"

using quotefeedtest::DepthEvent;
using quotefeedtest::RecordingSpi;
using quotefeedtest::StockEvent;

namespace {

// Both peers of one sandbox market, and a feed client.
class SandboxMarketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
        ASSERT_TRUE(productMaster.loadDataSet(PmsSandboxServer::defaultDataSetPath()));
        ASSERT_TRUE(productMaster.start());
        stub = PMS::QuoteList::NewStub(
            grpc::CreateChannel(productMaster.target(), grpc::InsecureChannelCredentials()));
        feed.setSymbols(market.symbols());
        ASSERT_TRUE(feed.start());
        NnsMdOptions options;
        options.ringBytes = 1u << 22;
        client = std::make_unique<NnsMdReceiver>(options);
        NnsMdServerInfo server;
        std::strcpy(server.ip, "127.0.0.1");
        server.port = feed.port();
        ASSERT_EQ(client->ConnectServer(&server, &spi), 0);
        ASSERT_TRUE(testsupport::waitUntil([&] { return spi.connects > 0; }));
        ASSERT_TRUE(feed.waitForOpenConnections(1));
    }
    void TearDown() override
    {
        client.reset();
        feed.stop();
        productMaster.stop();
    }

    template <class Request, class Reply>
    Reply ask(grpc::Status (PMS::QuoteList::Stub::*rpc)(grpc::ClientContext*, const Request&, Reply*),
              const Request& request)
    {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
        Reply reply;
        const grpc::Status status = ((*stub).*rpc)(&context, request, &reply);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return reply;
    }

    void subscribe(const std::vector<std::string>& symbols)
    {
        std::vector<std::vector<char>> buffers;
        std::vector<char*> list;
        for (const std::string& s : symbols) {
            buffers.emplace_back(s.begin(), s.end());
            buffers.back().push_back('\0');
        }
        for (auto& b : buffers)
            list.push_back(b.data());
        client->Subscribe(list.data(), int(list.size()));
    }

    // The first image of a symbol the client decoded.
    bool imageOf(const std::string& symbol, StockEvent& out)
    {
        return testsupport::waitUntil([&] {
            for (const StockEvent& e : spi.stocks()) {
                if (e.symbol == symbol && (e.flags & NnsMdChange::Static)) {
                    out = e;
                    return true;
                }
            }
            return false;
        });
    }

    sandbox::ScriptedMarket market;
    PmsSandboxServer productMaster;
    std::unique_ptr<PMS::QuoteList::Stub> stub;
    sandbox::SandboxQuoteFeed feed;
    RecordingSpi spi;
    std::unique_ptr<NnsMdReceiver> client;
};

QString decoded(const char* codec, const char* bytes)
{
    return QTextCodec::codecForName(codec)->toUnicode(bytes, int(std::strlen(bytes)));
}

TEST_F(SandboxMarketTest, FeedImagesCarryTheProductMastersNamesAndSpreadCodes)
{
    // Contracts as the product master lists them today: a series, its mini,
    // a quarter month, the ICE contract, a currency future priced to four
    // decimals, a grain (contract size and multiplier differ), and both
    // sides of an option chain.
    struct Case
    {
        const char* region;
        const char* exchange;
        const char* series;      // asked for
        const char* itemSeries;  // the listed item's series
        int index;               // among that series' items
    };
    const Case cases[] = {
        {"HK", "HKFE", "HSI", "HSI", 0},
        {"HK", "HKFE", "HSI", "MHI", 0},
        {"HK", "HKFE", "HHI", "HHI", 3},
        {"UK", "ICE", "B", "B", 0},
        {"HK", "HKFE", "CUS", "CUS", 0},
        {"US", "CBOT", "ZC", "ZC", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.series) + "/" + c.itemSeries);
        PMS::QueryMiniRelatedContractRequest req;
        req.set_regionid(c.region);
        req.set_exchangeid(c.exchange);
        req.set_series(c.series);
        const auto rsp = ask(&PMS::QuoteList::Stub::QueryMiniRelatedContract, req);
        std::vector<PMS::ProductBasicInfo> items;
        for (const PMS::ProductBasicInfo& item : rsp.itemsinfo())
            if (item.series() == c.itemSeries)
                items.push_back(item);
        ASSERT_GT(int(items.size()), c.index);
        const PMS::ProductBasicInfo& listed = items[size_t(c.index)];
        subscribe({listed.localsymbol()});
        StockEvent image;
        ASSERT_TRUE(imageOf(listed.localsymbol(), image));
        EXPECT_STREQ(image.staticInfo.fid73, listed.spreadtablecode().c_str());
        EXPECT_STREQ(image.staticInfo.name, listed.engname().c_str());
        EXPECT_EQ(decoded("Big5", image.staticInfo.nameBig5), QString::fromStdString(listed.chi_name()));
        EXPECT_EQ(decoded("GBK", image.staticInfo.nameGb), QString::fromStdString(listed.gb_name()));
        EXPECT_STREQ(image.staticInfo.fid20, c.exchange);
        EXPECT_GT(image.quoteInfo.askPrice[0], image.quoteInfo.bidPrice[0]);
        // Every digit of the price on the ladder, and the master's multiplier.
        EXPECT_NEAR(image.quoteInfo.lastPrice, market.find(listed.localsymbol())->basePrice, 1e-9);
        EXPECT_EQ(image.staticInfo.fid504, listed.contractsize());
        EXPECT_EQ(image.staticInfo.fid560, listed.contractmultiplier());
    }

    // The option chain: the first call and the first put of the first month.
    const auto options = ask(&PMS::QuoteList::Stub::QuerySupportedOptions, PMS::SupportedOptionsRequest());
    ASSERT_GT(options.item_size(), 0);
    ASSERT_GT(options.item(0).item_size(), 0);
    const PMS::OptionsChain& chain = options.item(0).item(0);
    for (int putCall : {1, 2}) {
        const PMS::OptionsBaseInfo* option = nullptr;
        for (const PMS::OptionsBaseInfo& o : chain.options())
            if (!option && o.putcall() == putCall)
                option = &o;
        ASSERT_NE(option, nullptr);
        const std::string symbol = option->baseinfo().localsymbol();
        subscribe({symbol});
        StockEvent image;
        ASSERT_TRUE(imageOf(symbol, image)) << symbol;
        EXPECT_STREQ(image.staticInfo.fid73, option->baseinfo().spreadtablecode().c_str()) << symbol;
        EXPECT_DOUBLE_EQ(image.staticInfo.fid27, option->strikeprice()) << symbol;
        EXPECT_EQ(image.staticInfo.fid28, putCall == 1 ? 'C' : 'P') << symbol;
    }
}

TEST_F(SandboxMarketTest, SehkStocksCarryBrokerQueuesOfTheMastersBrokersOnItsLadder)
{
    PMS::QueryBrokerInfoRequest brokerReq;
    brokerReq.set_exchangeid("SEHK");
    const auto brokerReply = ask(&PMS::QuoteList::Stub::QueryBrokerInfo, brokerReq);
    std::set<std::string> brokers;
    for (const PMS::BrokerInfo& b : brokerReply.data())
        brokers.insert(b.brokerno());
    const auto tables = ask(&PMS::QuoteList::Stub::QuerySpreadTable, PMS::QuerySpreadTableRequest());
    std::string ladder;
    for (const PMS::SpreadTable& t : tables.data())
        if (t.spreadtablecode() == "SEHK")
            ladder = t.value();
    ASSERT_FALSE(ladder.empty());

    const std::vector<std::string> stocks = market.symbolsOf("SEHK", 1);
    ASSERT_GE(stocks.size(), 3u);
    subscribe(stocks);
    for (const std::string& symbol : stocks) {
        SCOPED_TRACE(symbol);
        StockEvent image;
        ASSERT_TRUE(imageOf(symbol, image));
        EXPECT_STREQ(image.staticInfo.fid73, "SEHK");
        EXPECT_EQ(image.staticInfo.securityType, 1);
        const NnsMdQuoteInfo& q = image.quoteInfo;
        // Queues on both sides, every number one of the master's brokers
        // (an empty piece separates as the feed sends it).
        for (const char* queue : {q.bidBrokers, q.askBrokers}) {
            ASSERT_GT(std::strlen(queue), 0u);
            std::stringstream pieces(queue);
            for (std::string no; std::getline(pieces, no, ',');)
                EXPECT_TRUE(no.empty() || brokers.count(no)) << no;
        }
        // Ten levels a side, one tick of the SEHK table apart.
        const double tick = sandbox::QuoteFeedLines::ladderTick(ladder, q.lastPrice);
        ASSERT_GT(tick, 0);
        EXPECT_NEAR(q.askPrice[0] - q.bidPrice[0], 2 * tick, 1e-6);
        for (int i = 1; i < 10; ++i) {
            EXPECT_NEAR(q.bidPrice[i - 1] - q.bidPrice[i], tick, 1e-6) << i;
            EXPECT_NEAR(q.askPrice[i] - q.askPrice[i - 1], tick, 1e-6) << i;
            EXPECT_GT(q.bidVolume[i], 0);
        }
        EXPECT_NEAR(std::remainder(q.bidPrice[0], tick), 0, 1e-6);
    }
}

TEST_F(SandboxMarketTest, IndexesMainContractsAndWarrantsAreQuoted)
{
    const struct
    {
        const char* symbol;
        const char* exchange;
        int type;
        const char* series;
        double last;
        const char* underlier;
        int zeroLevel;  // a bid level (1-based) at price 0; 0: none
    } cases[] = {
        {"HSI", "HKFE", 5, "", 24150, "", 0},
        {"HHI", "HKFE", 5, "", 8650, "", 0},
        {"MHImain", "HKFE", 2, "MHI", 24162, "", 0},
        {"HSImain", "HKFE", 2, "HSI", 24158, "", 3},
        {"CUSmain", "HKFE", 2, "CUS", 7.1845, "", 0},
        {"13579", "SEHK", 4, "", 0.235, "00700", 0},
        {"47001", "SEHK", 8, "", 0.41, "00700", 0},
        {"60001", "SEHK", 9, "", 0.128, "00700", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const sandbox::QuoteFeedSymbol* listed = market.find(c.symbol);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->underlier, c.underlier);
        if (*c.underlier)
            EXPECT_NE(market.find(c.underlier), nullptr);
        subscribe({c.symbol});
        StockEvent image;
        ASSERT_TRUE(imageOf(c.symbol, image));
        EXPECT_STREQ(image.staticInfo.fid20, c.exchange);
        EXPECT_EQ(image.staticInfo.securityType, c.type);
        EXPECT_STREQ(image.staticInfo.fid23, c.series);
        EXPECT_NEAR(image.quoteInfo.lastPrice, c.last, 1e-9);
        for (int i = 0; i < 10; ++i) {
            if (i + 1 == c.zeroLevel) {
                EXPECT_EQ(image.quoteInfo.bidPrice[i], 0) << i;
                EXPECT_GT(image.quoteInfo.bidVolume[i], 0) << i;
            } else {
                EXPECT_GT(image.quoteInfo.bidPrice[i], 0) << i;
            }
        }
    }
}

TEST_F(SandboxMarketTest, FirstHsiContractHasTheScriptedFullDepth)
{
    // The first HSI contract carries the data file's orders: a price repeated
    // with small, medium and large orders, and a price 0 on the ask side.
    std::string front;
    for (const std::string& symbol : market.symbolsOf("HKFE", 2))
        if (front.empty() && market.find(symbol)->series == "HSI")
            front = symbol;
    ASSERT_FALSE(front.empty());
    subscribe({"ORDDP_" + front});
    DepthEvent depth;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (const DepthEvent& e : spi.depths())
            if (e.symbol == front)
                depth = e;
        return !depth.symbol.empty();
    }));
    EXPECT_EQ(depth.bids, "1:3:24149.00:1,2:10:24149.00:1,3:60:24149.00:1,4:5:24148.00:1,");
    EXPECT_EQ(depth.asks, "1:7:0.00:1,2:51:24151.00:1,3:6:24152.00:1,4:50:24152.00:1,");
    // Other contracts keep the made-up levels.
    const std::string other = market.symbolsOf("HKFE", 2).back();
    EXPECT_TRUE(market.find(other)->depthBids.empty()) << other;
}

TEST_F(SandboxMarketTest, StreamsTheOpenSymbolsAtTheSetRateAndRecordsTopics)
{
    std::vector<std::string> symbols = market.symbolsOf("HKFE", 2);
    for (const std::string& s : market.symbolsOf("SEHK", 1))
        symbols.push_back(s);
    ASSERT_GE(symbols.size(), 10u);
    subscribe(symbols);
    // The client opens each symbol's quote and ticker topics.
    ASSERT_TRUE(testsupport::waitUntil([&] { return feed.openTopics().size() == 2 * symbols.size(); }));
    // One topic closed: the stream leaves it out, the feed records both ways.
    const std::string closed = symbols.back();
    {
        std::vector<char> buffer(closed.begin(), closed.end());
        buffer.push_back('\0');
        char* list[] = {buffer.data()};
        client->UnSubscribe(list, 1);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return feed.openTopics().count(closed) == 0; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return feed.openTopics().count("TICKER_" + closed) == 0; }));
    // The connect notice comes before the client sends its held symbols
    // again (in the set's order): subscriptions made in between go out in
    // that order, so the opens are compared as a set; the closes come last.
    std::vector<std::string> expected;
    for (const std::string& symbol : symbols) {
        expected.push_back("open " + symbol);
        expected.push_back("open TICKER_" + symbol);
    }
    std::vector<std::string> recorded;
    for (const auto& event : feed.topicEvents())
        recorded.push_back((event.subscribe ? "open " : "close ") + event.topic);
    ASSERT_EQ(recorded.size(), expected.size() + 2);
    EXPECT_EQ(recorded[recorded.size() - 2], "close " + closed);
    EXPECT_EQ(recorded.back(), "close TICKER_" + closed);
    recorded.resize(expected.size());
    std::sort(recorded.begin(), recorded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(recorded, expected);

    ASSERT_TRUE(testsupport::waitUntil([&] { return spi.stocks().size() >= symbols.size(); }));
    spi.clear();
    constexpr double kRate = 400;  // lines a second over all symbols
    const size_t open = symbols.size() - 1;
    const int64_t target = int64_t(kRate * 0.75) / int64_t(symbols.size()) * int64_t(open);
    const auto started = std::chrono::steady_clock::now();
    feed.startStream(symbols, kRate);
    ASSERT_TRUE(testsupport::waitUntil([&] { return int64_t(spi.stocks().size()) >= target; }, 10000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    feed.stopStream();
    // Loose bounds: never faster than the rate, and not starved on a busy machine.
    EXPECT_GE(seconds, 0.75 * 0.8);
    EXPECT_LT(seconds, 5.0);
    std::set<std::string> seen;
    for (const StockEvent& e : spi.stocks())
        seen.insert(e.symbol);
    EXPECT_EQ(seen.size(), open);
    EXPECT_EQ(seen.count(closed), 0u);
    // The feed counts a write once it is done, which may be just after the
    // client has read it.
    EXPECT_TRUE(testsupport::waitUntil([&] { return feed.streamedLines() >= target; }))
        << feed.streamedLines() << " of " << target;
}

TEST(SandboxMarketTicks, HistoryBooksStartAtTheMarketsPrices)
{
    LogCapture log{5};
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    sandbox::SandboxHistoryTicker service;
    service.setGenerateBooks(true);
    service.setBasePrices(market.basePrices());
    ASSERT_TRUE(service.start());
    auto ticks = std::make_unique<CTickDataSession>();
    auto got = std::make_unique<TickRecorder>(ticks.get());
    ticks->startUp();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ticks->queryTickSession()->isReady(); }));
    ticks->connectQueryServer(QStringLiteral("127.0.0.1"), service.port());
    // A stock, a contract and a symbol outside the market (the walk's own 100).
    const std::string contract = market.symbolsOf("HKFE", 2).front();
    const struct
    {
        std::string symbol;
        double price;
    } cases[] = {{"00700", market.find("00700")->basePrice}, {contract, market.find(contract)->basePrice},
                 {"NOTLISTED", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        queryHisTickRequest first;
        first.symbol = QString::fromStdString(c.symbol);
        first.beginSeq = 1;
        first.endSeq = 1;
        const int before = got->answers.size();
        ticks->queryHisTick(QStringLiteral("view"), first);
        ASSERT_TRUE(got->waitAnswers(before + 1, 25000));
        const market_quote::TradeTickerList items = got->answers.at(before).items;
        ASSERT_EQ(items.size(), 1);
        EXPECT_NEAR(items.first().price, c.price, 0.5);  // one walk step at most
    }
    got.reset();
    ticks.reset();
    service.stop();
}

// History and live ticks of a symbol are one market: the live walk goes on
// from the history book's last tick (number, price and clock) and its ticks
// join the book, as the sandbox program links the two services.
TEST(SandboxMarketTicks, LiveTicksGoOnFromTheHistoryBookAndJoinIt)
{
    LogCapture log{5};
    sandbox::SandboxHistoryTicker history;
    history.setGenerateBooks(true);
    history.setBasePrices({{"HSImain", 24158}});
    sandbox::SandboxTickPublisher live;
    live.setBasePrices({{"HSImain", 24158}});
    live.setWalkLink([&history](const std::string& symbol, sandbox::SandboxTick& last) { return history.lastTick(symbol, last); },
                     [&history](const std::string& symbol, const sandbox::SandboxTick& tick) {
                         history.appendTick(symbol, tick);
                     });
    live.setWalkInterval(20);
    ASSERT_TRUE(history.start());
    ASSERT_TRUE(live.start());
    auto ticks = std::make_unique<CTickDataSession>();
    auto got = std::make_unique<TickRecorder>(ticks.get());
    ticks->startUp();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ticks->queryTickSession()->isReady(); }));
    ticks->connectQueryServer(QStringLiteral("127.0.0.1"), history.port());
    ticks->connectSubServer(QStringLiteral("127.0.0.1"), live.port());
    const QString symbol = QStringLiteral("HSImain");
    const auto query = [&](int beginSeq, int endSeq, int dataSize) {
        queryHisTickRequest r;
        r.symbol = symbol;
        r.beginSeq = beginSeq;
        r.endSeq = endSeq;
        r.dataSize = dataSize;
        const int before = got->answers.size();
        ticks->queryHisTick(QStringLiteral("view"), r);
        EXPECT_TRUE(got->waitAnswers(before + 1, 25000));
        return got->answers.size() > before ? got->answers.at(before).items : market_quote::TradeTickerList();
    };
    const market_quote::TradeTickerList book = query(1, 2000, 0);
    ASSERT_EQ(book.size(), 2000);
    // Seconds from one time text to a later one, across midnight too.
    const auto secondsFrom = [](const QString& from, const QString& to) {
        const int d = QTime::fromString(from, QStringLiteral("hh:mm:ss")).secsTo(QTime::fromString(to, QStringLiteral("hh:mm:ss")));
        return (d + 86400) % 86400;
    };
    // A second apart, up to now.
    EXPECT_EQ(secondsFrom(book.first().timeText, book.last().timeText), 1999);

    ticks->subRealTicker(symbol);
    ASSERT_TRUE(got->waitTicksOf(symbol, 3));
    const market_quote::TradeTickerItem first = got->ticksOf(symbol).first();
    EXPECT_EQ(first.sequence, book.last().sequence + 1);
    EXPECT_NEAR(first.price, book.last().price, 0.5);  // one walk step
    EXPECT_LE(secondsFrom(book.last().timeText, first.timeText), 120) << "history ends at " << book.last().timeText.toStdString() << ", live starts at "
                          << first.timeText.toStdString();

    // The history service now knows the live ticks too.
    const market_quote::TradeTickerItem seen = got->ticksOf(symbol).at(1);
    const market_quote::TradeTickerList again = query(int(seen.sequence), int(seen.sequence), 0);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first().price, seen.price);
    EXPECT_EQ(again.first().timeText, seen.timeText);
    got.reset();
    ticks.reset();
    live.stop();
    history.stop();
}

} // namespace

// The feed's updates of the indexes and the mini main contract walk on their
// ladder, and "MHImain" swings across HSI, so the premium changes sign.
TEST(SandboxMarketWalk, IndexesWalkAndTheMiniMainCrossesHsi)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile()));
    sandbox::QuoteFeedLines lines(7);
    lines.setSymbols(market.symbols());
    auto last = [](const std::string& line) {
        const size_t at = line.find("|3|");
        return at == std::string::npos ? -1.0 : std::stod(line.substr(at + 3));
    };
    double previousHsi = 24150;
    int above = 0, below = 0, crossings = 0, previousSign = 1;
    for (int i = 0; i < 200; ++i) {
        const double hsi = last(lines.update("HSI"));
        const double hhi = last(lines.update("HHI"));
        const double mini = last(lines.update("MHImain"));
        SCOPED_TRACE(i);
        ASSERT_GT(hsi, 0);
        EXPECT_LE(std::abs(hsi - previousHsi), 3.0); // whole ticks, at most three a step
        EXPECT_EQ(hsi, std::round(hsi));
        EXPECT_LE(std::abs(hsi - 24150), 200.0);
        EXPECT_LE(std::abs(hhi - 8650), 200 * 1.0);
        const double spread = mini - hsi;
        EXPECT_LE(std::abs(spread), 23.0);
        above += spread > 0;
        below += spread < 0;
        const int sign = spread > 0 ? 1 : spread < 0 ? -1 : previousSign;
        crossings += sign != previousSign;
        previousSign = sign;
        previousHsi = hsi;
    }
    EXPECT_GT(above, 20);
    EXPECT_GT(below, 20);
    EXPECT_GE(crossings, 4); // back and forth, not once
}

TEST(SandboxMarketOptions, ChainLiesAroundTheIndexAndNearMoneyPairIsItsMiddle)
{
    sandbox::ScriptedMarket market;
    ASSERT_TRUE(market.load(sandbox::ScriptedMarket::defaultDataFile(), QDate(2026, 3, 20)));
    const double index = market.find("HSI")->basePrice;
    // The March calls: enough strikes for a full T-quote, on both sides of the index.
    std::vector<double> strikes;
    for (const sandbox::QuoteFeedSymbol& s : market.symbols())
        if (s.securityType == 3 && s.putCall == "C" && s.symbol.substr(s.symbol.size() - 2) == "C6")
            strikes.push_back(s.strike);
    ASSERT_GE(strikes.size(), 30u);
    const auto below = std::count_if(strikes.begin(), strikes.end(), [&](double k) { return k < index; });
    EXPECT_GE(below, 10);
    EXPECT_GE(std::ptrdiff_t(strikes.size()) - below, 10);

    // The pair the sandbox account holds: first month, strike nearest the index.
    struct Case
    {
        const char* series;
        std::vector<std::string> held;
    } cases[] = {
        {"HSI", {"HSI24200C6", "HSI24200O6"}},
        {"HHI", {}},  // an index without options
        {"XYZ", {}},  // neither
    };
    for (const Case& c : cases)
        EXPECT_EQ(market.nearMoneyOptions(c.series), c.held) << c.series;
}
