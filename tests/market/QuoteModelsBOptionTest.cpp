// The option-chain model through channel 5: chain loading from the product
// master's answer and the cache, the series, months and base-quote answers,
// the T-quote window and the portfolio delta.
#include <gtest/gtest.h>

#include "BusAnswers.h"
#include "BusRequests.h"
#include "LogCapture.h"
#include "OptionQuoteModel.h"
#include "QuoteModelAnswersB.h"
#include "QuoteModelsBTestSupport.h"

using namespace quotemodelsb;

namespace {

using OptionModel = Linked<COptionQuoteModel>;

// The series is fixed at HSI here, apart from the series that chain() writes on the chain itself,
// so the two agree only while callers pass HSI, as the calls below do.
ProducMaster::OptionInfo option(const QString& symbol, const QString& underlier, double strike)
{
    ProducMaster::OptionInfo o;
    o.baseInfo.localSymbol = symbol;
    o.series = "HSI";
    o.underlier = underlier.toUtf8();
    o.strikePrice = strike;
    return o;
}

// Calls then puts, each by rising strike, as the product master lists them.
ProducMaster::OptionsChain chain(const QString& series, const QString& month, const QString& underlier,
                                 const QList<double>& strikes, bool odd = false)
{
    // The position in this list is what pairs the options: the first half are calls, the second
    // half puts, and the n-th call belongs to the n-th put. A chain without strikes stays empty.
    ProducMaster::OptionsChain c;
    c.series = series.toUtf8();
    c.contractMonth = month.toUtf8();
    for (double s : strikes)
        c.options.append(option(QStringLiteral("C%1").arg(s), underlier, s));
    // The extra option goes between the halves. Strikes 100 and 200 give C100, C200, MIDDLE, P100,
    // P200, so index 2 of five belongs to neither half.
    if (odd)
        c.options.append(option(QStringLiteral("MIDDLE"), underlier, 0));
    // A put carries a strike one above its call's, so an expected row such as "100 C100 P100" also
    // shows that the strike is taken from the call; the put would give 101.
    for (double s : strikes)
        c.options.append(option(QStringLiteral("P%1").arg(s), underlier, s + 1)); // put strikes are not compared
    return c;
}

// Flattens each row to "strike call put" and keeps the row order, so one list comparison checks
// the pairing and the sorting together.
QStringList rowTexts(const FuturesMember& m)
{
    QStringList out;
    for (const OptionStrikeRow& r : m.rows)
        out << QStringLiteral("%1 %2 %3").arg(r.strikePrice).arg(r.callSymbol, r.putSymbol);
    return out;
}

} // namespace

// The steps share one model and depend on their order: a cache without rows, a cache with rows,
// the product master's answer, then the cache again. Each step checks what may replace the state
// left by the one before.
TEST(OptionChainModel, LoadingFromTheProductMasterAndTheCache)
{
    OptionModel m(OptionQuoteChannel);
    LogCapture log(5);
    // A cache map whose members have no rows installs the members but no month.
    FuturesMemberMap bare{{QStringLiteral("OLD"), FuturesMember{QStringLiteral("OLD"), QStringLiteral("2023/01"), {}}}};
    // The series name stands in the rows, not in the member, so a member without rows has no
    // series under which its month could be listed.
    m.model.setOptionInfoMap(bare);
    EXPECT_TRUE(m.model.seriesMonths().isEmpty());
    EXPECT_EQ(m.model.getOptionInfoMap().keys(), QStringList{QStringLiteral("OLD")});
    // ... so a cache map with rows is still installed.
    FuturesMember cached{QStringLiteral("HSIZ3"), QStringLiteral("2023/12"), {{15000, QStringLiteral("HSI"), "P", "C"}}};
    // The row literal gives strike, series, put and call in that order, the put before the call.
    // The month is listed under the row's series HSI, not under the contract symbol HSIZ3.
    m.model.setOptionInfoMap({{cached.symbol, cached}});
    EXPECT_EQ(m.model.seriesMonths().value(QStringLiteral("HSI")), QStringList{QStringLiteral("2023/12")});

    ProducMaster::OptionsChainBySeries hsi;
    hsi.series = "HSI";
    // The four chains each take another path: an even count, an odd count, no options at all, and
    // an underlying (HSIH4) that an earlier chain has already used.
    hsi.chains = {chain(QStringLiteral("HSI"), QStringLiteral("2024/03"), QStringLiteral("HSIH4"), {100, 200, 300}),
                  chain(QStringLiteral("HSI"), QStringLiteral("2024/04"), QStringLiteral("HSIJ4"), {100, 200}, true),
                  ProducMaster::OptionsChain{"HK", "HKFE", "HSI", "2024/05", {}},
                  chain(QStringLiteral("HSI"), QStringLiteral("2024/06"), QStringLiteral("HSIH4"), {500})};
    m.model.setOptionInfo({hsi});
    const FuturesMemberMap map = m.model.getOptionInfoMap();
    // The product master replaces what the cache installed; the empty chain
    // adds no member while its month is listed.
    EXPECT_EQ(map.keys(), (QStringList{QStringLiteral("HSIH4"), QStringLiteral("HSIJ4")}));
    // Months are collected per chain, not per member: four chains give four months for two
    // members. 2024/03 stays listed although the member built from that chain has been replaced.
    EXPECT_EQ(m.model.seriesMonths().value(QStringLiteral("HSI")),
              (QStringList{QStringLiteral("2024/03"), QStringLiteral("2024/04"), QStringLiteral("2024/05"),
                           QStringLiteral("2024/06")}));
    // The later chain of the same underlying replaces the earlier one.
    EXPECT_EQ(map.value(QStringLiteral("HSIH4")).month, QStringLiteral("2024/06"));
    // The replacement is complete: the strikes 100 to 300 of the March chain are gone and not
    // merged with the 500 of June.
    EXPECT_EQ(rowTexts(map.value(QStringLiteral("HSIH4"))), QStringList{QStringLiteral("500 C500 P500")});
    // Odd count: the middle option is not used.
    EXPECT_EQ(rowTexts(map.value(QStringLiteral("HSIJ4"))),
              (QStringList{QStringLiteral("200 C200 P200"), QStringLiteral("100 C100 P100")}));
    // The parser is called without a model instance here and returns one member for the chain. The
    // chain lists its strikes rising, the member's rows hold them falling, so 300 comes first.
    const QList<FuturesMember> parsed = COptionQuoteModel::parseOptionChain(
        {chain(QStringLiteral("HSI"), QStringLiteral("2024/03"), QStringLiteral("HSIH4"), {100, 200, 300})});
    ASSERT_EQ(parsed.size(), 1);
    EXPECT_EQ(parsed.first().symbol, QStringLiteral("HSIH4"));
    EXPECT_EQ(rowTexts(parsed.first()), (QStringList{QStringLiteral("300 C300 P300"), QStringLiteral("200 C200 P200"),
                                                     QStringLiteral("100 C100 P100")}));

    // A cache map after the product master's answer changes nothing.
    m.model.setOptionInfoMap({{cached.symbol, cached}});
    // HSIZ3 from the cache must not appear beside the two contracts; the late cache map is refused
    // as a whole.
    EXPECT_EQ(m.model.getOptionInfoMap().keys(), (QStringList{QStringLiteral("HSIH4"), QStringLiteral("HSIJ4")}));
    // The capture has run since the start of the test, so a count of one also shows that the two
    // cache loads before the product master's answer did not write this line.
    EXPECT_EQ(log.count(QStringLiteral("[COptionQuoteModel] OptionInfo has been set from PM."), "center"), 1);
}

// Walks the request types in the order a page would use them: series, months of a series, then the
// base quote of one contract. The later steps rely on the cache map and the quote set up by the
// earlier ones.
TEST(OptionChainModel, SeriesMonthsAndBaseQuoteAnswers)
{
    OptionModel m(OptionQuoteChannel);
    LogCapture log(5);
    // Unlike ask() below, this does not clear the earlier answers. That is harmless for the two
    // calls here, because the first one must leave the list empty.
    auto askSeries = [&m] {
        m.post<ST_IMsg_OptionQuote_BaseQuoteSeries_In>(IMsg_OptionQuote_BaseQuoteSeries_In,
                                                       [](auto& r) { r.viewId = QStringLiteral("v"); });
    };
    // Clearing before the post means that types() and last() see only the answers to this one
    // request. The symbol field holds a series for a months request and a contract for a base
    // quote request.
    auto ask = [&m](int type, const QString& view, const QString& symbol) {
        m.answers.clear();
        m.post<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(type, [&](auto& r) {
            r.viewId = view;
            r.symbol = symbol;
        });
    };
    askSeries();
    EXPECT_TRUE(m.answers.isEmpty()); // nothing known yet

    FuturesMemberMap cache;
    cache[QStringLiteral("HSIH4")] = {QStringLiteral("HSIH4"), QStringLiteral("2024/03"), {{1, QStringLiteral("HSI"), "P", "C"}}};
    // The dash in place of the slash is deliberate: this is the month that cannot be parsed when
    // the months of HHI are requested further down.
    cache[QStringLiteral("HHIH4")] = {QStringLiteral("HHIH4"), QStringLiteral("2024-03"), {{1, QStringLiteral("HHI"), "P", "C"}}};
    m.model.setOptionInfoMap(cache);
    askSeries();
    auto series = m.last<ST_IMsg_OptionQuote_UpdateSeries>(IMsg_OptionQuote_UpdateSeries);
    ASSERT_TRUE(series);
    // HHI is expected first although HSI was put into the map first, so the list is in name order,
    // not in order of insertion.
    EXPECT_EQ(series->seriesList, (QStringList{QStringLiteral("HHI"), QStringLiteral("HSI")}));

    // Months, then the base quote of the first month's contract.
    addSecurity(QStringLiteral("HSIH4"), QStringLiteral("HKFE"), 2);
    // The call returns a reference to the provider's own record, so the fields set below are part
    // of what the model reads. They fit together: 16500 - 16000 = 500, and 500 / 16000 = 0.03125.
    market_quote::BaseQuotData& q = m.provider.quote(QStringLiteral("HSIH4"), 16500, 16000);
    q.change = 500;
    q.changeRatio = 0.03125;
    q.highPrice = 16600;
    q.lowPrice = 15900;
    ask(IMsg_OptionQuote_Month_In, QStringLiteral("v"), QStringLiteral("HSI"));
    // The order of the two answers is checked as well as their types. The contract follows from
    // the series and its first month: HSI with 2024/03 leads to HSIH4.
    EXPECT_EQ(m.types(), (QList<int>{IMsg_OptionQuote_UpdateMonth, IMsg_OptionQuote_UpdateBaseQuote}));
    auto base = m.last<ST_IMsg_OptionQuote_UpdateBaseQuote>(IMsg_OptionQuote_UpdateBaseQuote);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->viewId, QStringLiteral("v"));
    EXPECT_EQ(base->baseQuote.symbol, QStringLiteral("HSIH4"));
    EXPECT_EQ(base->baseQuote.lastPrice, QStringLiteral("16500.0"));
    EXPECT_EQ(base->baseQuote.change, QStringLiteral("500.0"));
    // 0.03125 is exactly 3.125 percent, a tie at two decimals, and the expected text rounds it up
    // to 3.13.
    EXPECT_EQ(base->baseQuote.changeRatio, QStringLiteral("3.13%"));
    EXPECT_EQ(base->baseQuote.highPrice, QStringLiteral("16600.0"));
    EXPECT_EQ(m.model.currentSeries(), QStringLiteral("HSI"));

    // Every month answer names its series. An unparsable first month: the
    // months only. A series without months: an empty list (the page would
    // otherwise wait for it), and a log line.
    auto months = m.last<ST_IMsg_OptionQuote_UpdateMonth>(IMsg_OptionQuote_UpdateMonth);
    ASSERT_TRUE(months);
    EXPECT_EQ(months->series, QStringLiteral("HSI"));
    ask(IMsg_OptionQuote_Month_In, QStringLiteral("v"), QStringLiteral("HHI"));
    EXPECT_EQ(m.types(), QList<int>{IMsg_OptionQuote_UpdateMonth});
    ask(IMsg_OptionQuote_Month_In, QStringLiteral("v"), QStringLiteral("MCH"));
    ASSERT_EQ(m.types(), QList<int>{IMsg_OptionQuote_UpdateMonth});
    months = m.last<ST_IMsg_OptionQuote_UpdateMonth>(IMsg_OptionQuote_UpdateMonth);
    EXPECT_EQ(months->viewId, QStringLiteral("v"));
    EXPECT_EQ(months->series, QStringLiteral("MCH"));
    EXPECT_TRUE(months->monthList.isEmpty());
    // One line for MCH only; the HHI request had a month to list and must not be reported this
    // way.
    EXPECT_EQ(log.count(QStringLiteral("[COptionQuoteModel] List of months without MCH"), "center"), 1);

    // 37 without snapshot, with a snapshot but no spread table, from a view
    // that never asked for months.
    struct Case
    {
        const char* symbol;
        // Null when the case expects no particular log line.
        const char* logLine;
        // The text of the last price. "--" stands for a price that cannot be shown, yet the base
        // quote is still answered.
        const char* last;
    } cases[] = {
        {"HSIM4", "[COptionQuoteModel] There is no market data of HSIM4. Sub it now.", "--"},
        {"NOTABLE", "[COptionQuoteModel] no NOTABLE SpreadTable", "--"},
        {"HSIH4", nullptr, "16500.0"},
    };
    addSecurity(QStringLiteral("NOTABLE"), QStringLiteral("HKFE"), 2, false);
    // The snapshot is needed to reach the check for the spread table; without it this case would
    // look like that of HSIM4.
    m.provider.quote(QStringLiteral("NOTABLE"), 1);
    for (const Case& c : cases) {
        // The series is remembered per view. "v" has asked for months but "fresh" has not, so its
        // requests run with an empty series, and the exposure is "--" even for HSIH4, which has a
        // price.
        ask(IMsg_OptionQuote_BaseQuoteMonth_In, QStringLiteral("fresh"), QString::fromLatin1(c.symbol));
        auto b = m.last<ST_IMsg_OptionQuote_UpdateBaseQuote>(IMsg_OptionQuote_UpdateBaseQuote);
        ASSERT_TRUE(b) << c.symbol;
        EXPECT_EQ(b->baseQuote.lastPrice, QString::fromLatin1(c.last)) << c.symbol;
        EXPECT_EQ(b->baseQuote.exposure, QStringLiteral("--")) << c.symbol;
        EXPECT_TRUE(b->baseQuote.exposureList.isEmpty());
        if (c.logLine)
            EXPECT_EQ(log.count(QString::fromLatin1(c.logLine), "center"), 1) << c.symbol;
    }
    EXPECT_EQ(m.model.currentSeries(), QString()); // the fresh view has an empty series
    // Types outside 34 to 37 are ignored.
    ask(IMsg_OptionQuote_UpdateBaseQuote, QStringLiteral("v"), QStringLiteral("HSIH4"));
    // ask() has cleared the list before posting, so an empty list means that this request was not
    // answered, rather than that old answers were lost.
    EXPECT_TRUE(m.answers.isEmpty());
}

namespace {

// Strikes 26000 .. 22000, highest first; puts "HSI<strike>O4", calls "HSI<strike>C4".
FuturesMember ladder(const QString& code, const QList<int>& strikes)
{
    // Rows are stored in the order given, so callers must pass the strikes highest first, the same
    // order in which a parsed chain holds them.
    FuturesMember m{code, QStringLiteral("2024/03"), {}};
    for (int s : strikes)
        m.rows.append({double(s), QStringLiteral("HSI"), QStringLiteral("HSI%1O4").arg(s), QStringLiteral("HSI%1C4").arg(s)});
    return m;
}

// Returns the answer to this request alone, or null if none came, since older answers are cleared
// first. A count of 0 asks for every strike; first and last are inclusive row numbers and decide
// which rows carry quotes, not which rows exist.
std::shared_ptr<const ST_IMsg_OptionQuote_UpdateOptionQuote> tquote(OptionModel& m, const QString& code, int count,
                                                                   int first, int last)
{
    m.answers.clear();
    m.post<ST_IMsg_OptionQuote_Quote_In>(IMsg_OptionQuote_Quote_In, [&](ST_IMsg_OptionQuote_Quote_In& r) {
        r.viewId = QStringLiteral("t");
        r.symbol = code;
        r.strikeCount = count;
        r.firstRow = first;
        r.lastRow = last;
    });
    return m.last<ST_IMsg_OptionQuote_UpdateOptionQuote>(IMsg_OptionQuote_UpdateOptionQuote);
}

} // namespace

// The first part checks which strikes are chosen around the price of the continuous contract, the
// second which of the chosen rows are filled with quotes. Stored rows run from the highest strike
// down, answered rows from the lowest up.
TEST(OptionChainModel, TQuoteWindow)
{
    OptionModel m(OptionQuoteChannel);
    LogCapture log(5);
    const QList<int> strikes{26000, 25000, 24000, 23000, 22000};
    FuturesMemberMap map;
    map[QStringLiteral("HSIH4")] = ladder(QStringLiteral("HSIH4"), strikes);
    // Two puts sharing all but their last two characters.
    FuturesMember shared = ladder(QStringLiteral("HSIJ4"), {25000, 24000});
    // This row now has the put HSI25000X4 beside the other row's HSI25000O4. Without the last two
    // characters both read HSI25000, so the two rows fall together and the table has one row, not
    // two.
    shared.rows[1].putSymbol = QStringLiteral("HSI25000X4");
    map[QStringLiteral("HSIJ4")] = shared;
    // Symbols too short for the cuts.
    map[QStringLiteral("X")] = {QStringLiteral("X"), QStringLiteral("2024/03"),
                                {{100, QStringLiteral("HSI"), QStringLiteral("AB"), QStringLiteral("CD")},
                                 {50, QStringLiteral("HSI"), QStringLiteral("E"), QStringLiteral("F")}}};
    m.model.setOptionInfoMap(map);
    // The price for the short code X, which leaves nothing to put in front of "main". 75 lies
    // between its strikes 50 and 100, so there is a strike on either side.
    m.provider.quote(QStringLiteral("main"), 75);
    struct Case
    {
        const char* name;
        const char* code;
        double price;
        // The count is halved with integer division and that many strikes are taken on each side
        // of the price: 4 gives two and two, 3 gives one and one, 1 gives none and so an empty
        // table. 0 means no limit.
        int count;
        QList<int> strikesByRow; // row 0 first
        // The number of answered rows below the price, less one. At 24500 with all strikes, 22000,
        // 23000 and 24000 lie below, so 3 - 1 = 2; with four strikes only 23000 and 24000 do, so
        // 1. Cases with an empty table have no row on which to compare it.
        int gear;
    } cases[] = {
        {"four strikes", "HSIH4", 24500, 4, {23000, 24000, 25000, 26000}, 1},
        {"two strikes", "HSIH4", 24500, 2, {24000, 25000}, 0},
        {"three strikes", "HSIH4", 24500, 3, {24000, 25000}, 0},
        {"one strike", "HSIH4", 24500, 1, {}, 0},
        {"all strikes", "HSIH4", 24500, 0, {22000, 23000, 24000, 25000, 26000}, 2},
        {"above every strike", "HSIH4", 27000, 4, {}, 0},
        {"below every strike", "HSIH4", 21000, 4, {}, 0},
        {"shared keys", "HSIJ4", 24500, 0, {25000}, 0},
        {"no option data", "HSIZ9", 24500, 4, {}, 0},
        {"short symbols", "X", 24500, 0, {100}, 0},
    };
    for (const Case& c : cases) {
        // The price must be set before each request, because the window is placed from the
        // snapshot that the provider holds at that moment.
        m.provider.quote(QStringLiteral("HSImain"), c.price);
        auto a = tquote(m, QString::fromLatin1(c.code), c.count, 0, 10);
        ASSERT_TRUE(a) << c.name;
        QList<int> got;
        for (auto it = a->optionQuotes.cbegin(); it != a->optionQuotes.cend(); ++it) {
            // -1 marks a row whose strike text is empty, so it cannot be mistaken for a real
            // strike.
            got.append(int(std::lround(it->strike.strikeText.isEmpty() ? -1 : it->strike.strikeText.toDouble())));
            EXPECT_EQ(it->gearIndex, c.gear) << c.name;
            EXPECT_EQ(it->strike.rowIndex, it.key()) << c.name;
            EXPECT_EQ(it->underlying, QString::fromLatin1(c.code));
        }
        if (QByteArray(c.code) == "X") {
            // "AB" and "E" leave no strike text; "AB" cut to "" and "E" to "" share the key.
            EXPECT_EQ(got, QList<int>{-1}) << c.name;
            // The 100 listed for this case is the strike of its option data, but the answer has no
            // text to compare it with, so the general comparison below is skipped.
            continue;
        }
        EXPECT_EQ(got, c.strikesByRow) << c.name;
    }
    // Index 0 and index 5 of five strikes are the two ends, where all strikes lie on one side of
    // the price. Both requests were still answered, with an empty table, and the other cases must
    // not write these lines.
    EXPECT_EQ(log.count(QStringLiteral("[COptionQuoteModel] Abnormal price gear priceInde(0) optionList(5)"), "center"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[COptionQuoteModel] Abnormal price gear priceInde(5) optionList(5)"), "center"), 1);
    EXPECT_EQ(log.count(QStringLiteral("[COptionQuoteModel] No option data for HSIZ9"), "center"), 1);

    // Quotes only for the visible rows; a missing bid leaves its two cells empty.
    m.provider.quote(QStringLiteral("HSImain"), 24500);
    for (int s : strikes) {
        // Only the calls get a security record with its spread table. The puts get just a quote,
        // which separates what needs the table (prices) from what does not (sizes).
        addSecurity(QStringLiteral("HSI%1C4").arg(s), QStringLiteral("HKFE"), 3);
        market_quote::BaseQuotData& q = m.provider.quote(QStringLiteral("HSI%1C4").arg(s), 120.5, 100);
        q.impliedVolatility = 0.2234;
        q.optionValue1 = 0.55;
        q.volume = 12;
        // Calls have an ask level and no bid, puts a bid level and no ask, so each side shows one
        // filled and one missing pair of cells.
        q.levelQuot.askLevels = {{121, 3, 1}};
        m.provider.quote(QStringLiteral("HSI%1O4").arg(s), 80, 90).levelQuot.bidLevels = {{79.5, 4, 1}};
    }
    // The requests above have read quotes too; resetting the counters makes them count the next
    // request only.
    m.provider.reads.clear();
    auto a = tquote(m, QStringLiteral("HSIH4"), 4, 1, 2);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->optionQuotes.size(), 4);
    // Rows 0 and 3 of the window lie outside the visible rows 1 to 2. They keep their symbols, so
    // the table is complete in shape, but their quote cells stay empty.
    for (int row : {0, 3}) {
        const OptionQuotRow& r = a->optionQuotes.value(row);
        EXPECT_TRUE(r.call.lastPrice.isEmpty());
        EXPECT_TRUE(r.put.volume.isEmpty());
        EXPECT_FALSE(r.callSymbol.isEmpty());
        EXPECT_FALSE(r.putSymbol.isEmpty());
    }
    // 23000 is row 0 of the window 23000 to 26000. The quote of a hidden row is not even read,
    // rather than read and then dropped.
    EXPECT_EQ(m.provider.reads.value(QStringLiteral("HSI23000C4")), 0);
    const OptionQuotRow& r1 = a->optionQuotes.value(1);
    EXPECT_EQ(r1.callSymbol, QStringLiteral("HSI24000C4"));
    EXPECT_EQ(r1.strike.strikeText, QStringLiteral("24000"));
    EXPECT_EQ(r1.call.lastPrice, QStringLiteral("120.5"));
    EXPECT_EQ(r1.call.impliedVolatility, QStringLiteral("22.34%"));
    // The delta comes from optionValue1, shown with three decimals.
    EXPECT_EQ(r1.call.delta, QStringLiteral("0.550"));
    EXPECT_EQ(r1.call.volume, QStringLiteral("12"));
    EXPECT_EQ(r1.call.askPrice, QStringLiteral("121.0"));
    EXPECT_EQ(r1.call.askSize, QStringLiteral("3"));
    EXPECT_TRUE(r1.call.bidSize.isEmpty());
    EXPECT_TRUE(r1.call.bidPrice.isEmpty());
    // The put has no spread table: its prices stay empty, its sizes do not.
    EXPECT_TRUE(r1.put.lastPrice.isEmpty());
    EXPECT_EQ(r1.put.bidSize, QStringLiteral("4"));
    EXPECT_TRUE(r1.put.bidPrice.isEmpty());
}

namespace {

STPushAccountPosition position(const QString& account, const QString& symbol, double quantity)
{
    STPushAccountPosition p;
    p.strAccount = account;
    p.strSymbol = symbol;
    p.dQuantity = quantity;
    return p;
}

QStringList exposureRows(const QList<OptionExposureItem>& rows)
{
    QStringList out;
    for (const OptionExposureItem& r : rows)
        out << QStringList{r.account, r.symbol, r.position, r.delta, r.contractRatio, r.mainSymbol, r.exposure}.join(
                   QLatin1Char(' '));
    return out;
}

} // namespace

// A row's exposure is quantity x delta x contract ratio, and the text shows the sum over the rows.
// In the worked example 4 x 0.55 x 1 = 2.2 and -5 x 0.2 x 1 = -1.0 give 1.200; HHIH4 belongs to
// another family and is left out.
TEST(OptionChainModel, PortfolioDelta)
{
    OptionModel m(OptionQuoteChannel);
    // Both parts are needed for an option to count: the security record gives the contract size
    // for the ratio, the snapshot gives the delta.
    auto hkfeOption = [&m](const QString& symbol, double size, double delta) {
        market_quote::SecurityInfo i;
        i.symbol = symbol;
        i.exchange = QStringLiteral("HKFE");
        i.prod_type = 3;
        i.leg_count = 1;
        i.contract_size = size;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(i);
        m.provider.quote(symbol, 100).optionValue1 = delta;
    };
    // No contract size and no delta are set. The expected rows still show ratio 1, with delta
    // 1.000 for HSIH4 and 0.200 for MHIH4 and MCHH4, so for futures these depend on the symbol and
    // not on the quote.
    auto future = [&m](const QString& symbol, int legs = 1) {
        market_quote::SecurityInfo i;
        i.symbol = symbol;
        i.exchange = QStringLiteral("HKFE");
        i.prod_type = 2;
        i.leg_count = legs;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(i);
        m.provider.quote(symbol, 100);
    };
    hkfeOption(QStringLiteral("HSI24000C4"), 50, 0.55);
    // Size 10 against the 50 of HSImain gives a ratio of 0.2, so ten of these options with delta
    // 0.55 make 10 x 0.55 x 0.2 = 1.100.
    hkfeOption(QStringLiteral("HSI25000C4"), 10, 0.55);
    hkfeOption(QStringLiteral("HTI5000C4"), 50, 0.55);
    for (const char* s : {"MHIH4", "HHIH4", "MCHH4", "HSIH4"})
        future(QString::fromLatin1(s));
    // It has a quote and an HSI symbol like the plain futures, so the second leg is what gets it
    // skipped.
    future(QStringLiteral("HSICOMBO"), 2);
    // A position whose first snapshot has not come yet.
    {
        // Written out instead of calling future(), because that would also give the symbol a
        // snapshot.
        market_quote::SecurityInfo i;
        i.symbol = QStringLiteral("HSIM4");
        i.exchange = QStringLiteral("HKFE");
        i.prod_type = 2;
        i.leg_count = 1;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(i);
    }
    addSeries(QStringLiteral("HSImain"), QString(), 50);
    addSeries(QStringLiteral("HHImain"), QString(), 50);
    // The contract size of the main symbol is the divisor of the ratio. With 0 the position must
    // be skipped and logged instead of being divided by zero.
    addSeries(QStringLiteral("HTImain"), QString(), 0);

    const QString pd = QStringLiteral(" portfolio delta: ");
    struct Case
    {
        const char* name;
        // Either member of a family may be named: MHI gives the same "HSI/MHI" text and the same
        // HSImain rows as HSI.
        QString series;
        QList<STPushAccountPosition> positions;
        QString text;
        QStringList rows;
        const char* logLine;
        // Only the position without a snapshot overrides this: it is logged as DEBUG, the other
        // skipped positions that have a log line as ERROR.
        const char* level = "ERROR";
    } cases[] = {
        {"no positions", "HSI", {}, "--", {}, nullptr},
        {"worked example",
         "HSI",
         {position("A1", "HSI24000C4", 4), position("A1", "MHIH4", -5), position("A1", "HHIH4", 3)},
         "HSI/MHI" + pd + "1.200",
         {"A1 HSI24000C4 4 0.550 1 HSImain 2.200", "A1 MHIH4 -5 0.200 1 HSImain -1.000"},
         nullptr},
        {"other family only", "HSI", {position("A1", "HHIH4", 3)}, "--", {}, nullptr},
        {"tiny quantity skipped", "MHI",
         {position("A1", "HSIH4", 0.0000005), position("A1", "MHIH4", -1)},
         "HSI/MHI" + pd + "-0.200",
         {"A1 MHIH4 -1 0.200 1 HSImain -0.200"},
         nullptr},
        {"MCH futures", "HHI", {position("A1", "MCHH4", 10)}, "HHI/MCH" + pd + "2.000",
         {"A1 MCHH4 10 0.200 1 HHImain 2.000"}, nullptr},
        {"ratio below one", "HSI", {position("A1", "HSI25000C4", 10)}, "HSI/MHI" + pd + "1.100",
         {"A1 HSI25000C4 10 0.550 0.2 HSImain 1.100"}, nullptr},
        {"merged accounts", "HSI", {position("A1", "HSIH4", 3), position("A2", "HSIH4", 2)},
         "HSI/MHI" + pd + "5.000", {"A2 HSIH4 5 1.000 1 HSImain 5.000"}, nullptr},
        {"combination skipped", "HSI", {position("A1", "HSICOMBO", 3)}, "--", {}, nullptr},
        {"empty series", "", {position("A1", "HSIH4", 3)}, "--", {}, "[COptionQuoteModel] SeriesBaseInfo without"},
        {"zero series contract size", "HTI", {position("A1", "HTI5000C4", 3)}, "--", {},
         "[COptionQuoteModel] Contract size of HTImain is 0, position of HTI5000C4 skipped"},
        {"no security record", "HSI", {position("A1", "NOPE", 3)}, "--", {},
         "[COptionQuoteModel] SeriesBaseInfo without"},
        {"no snapshot yet", "HSI", {position("A1", "HSIM4", 3), position("A1", "HSIH4", 1)},
         "HSI/MHI" + pd + "1.000", {"A1 HSIH4 1 1.000 1 HSImain 1.000"},
         "[COptionQuoteModel] Position pBaseQuotData without: HSIM4", "DEBUG"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts below from including lines of earlier
        // cases.
        LogCapture log(5);
        AccountPositionMap all;
        for (const STPushAccountPosition& p : c.positions)
            all[p.strAccount][p.strSymbol] = p;
        // Replaces the positions of the previous case completely. The series is then set directly,
        // without a request from a view.
        m.model.setAllPositionData(all);
        m.model.setCurrentSeries(c.series);
        QString text;
        QList<OptionExposureItem> rows;
        m.model.getExposureOn(text, rows);
        EXPECT_EQ(text.toStdString(), c.text.toStdString()) << c.name;
        // Positions in the same symbol are merged across accounts: 3 of A1 and 2 of A2 give one
        // row with 5, which names the last account, A2.
        EXPECT_EQ(exposureRows(rows).join(QLatin1Char('/')).toStdString(), c.rows.join(QLatin1Char('/')).toStdString())
            << c.name;
        if (c.logLine) {
            EXPECT_EQ(log.count(QString::fromLatin1(c.logLine), "center"), 1) << c.name;
            EXPECT_EQ(log.levelOf(QString::fromLatin1(c.logLine), "center"), QLatin1String(c.level)) << c.name;
        }
        // The closing line is expected in every case, also without positions or after a skipped
        // one, and in the "session" log rather than in "center".
        EXPECT_EQ(log.count(QStringLiteral("----------------Finish------------------"), "session"), 1) << c.name;
    }

    // One record at a time: added beside the others, replaced by symbol; an
    // empty account or symbol is ignored; a full update replaces everything.
    m.model.setAllPositionData({});
    m.model.setPositionData(position("A1", "HSIH4", 1));
    m.model.setPositionData(position("A1", "HSIH4", 2));
    m.model.setPositionData(position("", "MHIH4", 5));
    m.model.setPositionData(position("A1", "", 5));
    m.model.setPositionData(position("A2", "MHIH4", 5));
    ASSERT_EQ(m.model.positions().size(), 2);
    // The second record for HSIH4 sets the quantity; adding it to the first would give 3.
    EXPECT_EQ(m.model.positions().value("A1").value("HSIH4").dQuantity, 2);
    m.model.setAllPositionData({{"A3", {{"HHIH4", position("A3", "HHIH4", 1)}}}});
    EXPECT_EQ(m.model.positions().keys(), QStringList{"A3"});

    // Through the channel: the months request sets the view's series, the
    // base quote carries the delta.
    addSecurity(QStringLiteral("HSIH4"), QStringLiteral("HKFE"), 2); // its spread table
    m.model.setAllPositionData({{"A1", {{"HSI24000C4", position("A1", "HSI24000C4", 4)}}}});
    // The row's series HSI is what makes 2024/03 a month of HSI, and that month leads the request
    // below to a base quote for HSIH4.
    m.model.setOptionInfoMap({{"HSIH4", FuturesMember{"HSIH4", "2024/03", {{1, "HSI", "P", "C"}}}}});
    m.post<ST_IMsg_OptionQuote_BaseQuoteMonth_In>(IMsg_OptionQuote_Month_In, [](auto& r) {
        r.viewId = QStringLiteral("v");
        r.symbol = QStringLiteral("HSI");
    });
    auto base = m.last<ST_IMsg_OptionQuote_UpdateBaseQuote>(IMsg_OptionQuote_UpdateBaseQuote);
    ASSERT_TRUE(base);
    // 4 options x 0.55 x ratio 50 / 50 = 2.200. The base quote is for the future HSIH4, while the
    // exposure covers the held positions of the whole series.
    EXPECT_EQ(base->baseQuote.exposure, "HSI/MHI" + pd + "2.200");
    EXPECT_EQ(base->baseQuote.exposureList.size(), 1);
}
