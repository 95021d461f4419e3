// The quotation record of one symbol asked on channel 3, per security type,
// with level rows and broker queues; the tick answers of the views.
#include <gtest/gtest.h>

#include <QDateTime>

#include "BusRequests.h"
#include "ExchangeRules.h"
#include "PriceColors.h"
#include "ProducMasterRecords.h"
#include "QuotationModel.h"
#include "QuoteModelAnswersA.h"
#include "QuoteModelsATestSupport.h"
#include "UiData.h"

using namespace quotemodelstest;
using Quotation::CQuotationModel;

namespace {

// Drives the model through the message bus, as a view would. A test fills the provider, posts a
// request and reads what arrives in out. The model keeps a pointer to the provider, so the
// provider is declared before it and is destroyed after it.
struct QuotationRig
{
    QList<QPair<QString, queryHisTickRequest>> queries;
    // Time in milliseconds as the model sees it. It moves only when a test changes it, so the
    // waiting time of a tick query can be crossed exactly and without sleeping.
    qint64 nowMs = 1000;
    SnapshotProvider provider;
    CQuotationModel model{&provider};
    ChannelAnswers out{QuotationChannel};

    QuotationRig()
    {
        // The model is the receiver of this connection, so Qt drops it when the rig is destroyed
        // and a later test's requests do not reach an old model.
        QObject::connect(CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel),
                         &CInnerMessage::inIMsgSignal, &model, &CInnerMessage::onIMsgSlot);
        Quotation::TickServices services;
        // Both lambdas capture this, so the rig has to stay at its address for as long as the
        // model can call them. A history query is only recorded here; the test plays the server's
        // reply itself through updateHistoryTick.
        services.queryHisTick = [this](const QString& view, const queryHisTickRequest& r) { queries.append({view, r}); };
        services.clock = [this] { return nowMs; };
        model.setTickServices(services);
    }
    void post(const IMsgPtr& m)
    {
        emit CDataModelControl::getChannel(CDataModelControl::channelMap(), QuotationChannel)->inIMsgSignal(m);
    }
    // Sends one quotation request and returns its answer, or nullptr if nothing was added to out.
    // The count is compared right after post, so the helper relies on the answer being delivered
    // before the signal call returns. Without that comparison, an unanswered request would return
    // the answer of an earlier one.
    std::shared_ptr<const ST_IMsg_Quotetion_Quote> quote(const QString& view, const QString& symbol, int type = 19)
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_In>();
        m->msgType = type;
        m->viewId = view;
        m->symbol = symbol;
        const int before = out.answers.size();
        post(m);
        if (out.answers.size() == before)
            return nullptr;
        return imsgCast<ST_IMsg_Quotetion_Quote>(out.answers.last());
    }
    // Returns how many answers the request caused, not the rows. Mode 1 is answered during the
    // call; mode 0 gives 0 here because its rows arrive later through updateHistoryTick.
    int queryTick(const QString& view, const QString& symbol, int mode)
    {
        auto m = std::make_shared<ST_IMsg_Quotetion_QueryTick>();
        m->msgType = IMsg_Quotetion_QueryTick;
        m->viewId = view;
        m->symbol = symbol;
        m->queryMode = mode;
        const int before = out.answers.size();
        post(m);
        return out.answers.size() - before;
    }
};

// Registers a warrant-like security in the shared SecurityBaseInfoManage instance. The expiry and
// last trade days are fixed, which is why the cases can expect them as literal texts.
void addWarrant(const QString& symbol, int type, const QString& underlier, int putCall, double strike, double strike2,
                double callPrice, double ratio)
{
    ProducMaster::SecuritiesBaseInfo r;
    r.baseInfo.localSymbol = symbol;
    r.baseInfo.productType = type;
    r.baseInfo.exchangeID = QStringLiteral("SEHK");
    r.baseInfo.lotsize = 1000;
    r.warrantSpecInfo.underlier = underlier;
    r.warrantSpecInfo.putCall = putCall;
    r.warrantSpecInfo.strikePrice = strike;
    r.warrantSpecInfo.strikePrice2 = strike2;
    r.warrantSpecInfo.callPrice = callPrice;
    r.warrantSpecInfo.conversionRatio = ratio;
    r.warrantSpecInfo.expireDay = QStringLiteral("2027-06-30");
    r.warrantSpecInfo.lastTradeDay = QStringLiteral("2027-06-24");
    r.warrantExtendInfo.gearing = 7.5;
    SecurityBaseInfoManage::instance()->updateWarrantInfo(r);
}

// Builds a consistent snapshot: the change follows from the two prices, and the high and low lie 1
// either side of last. With last 25000 and preClose 24900 the change is 100.
market_quote::BaseQuotData snapshot(const QString& symbol, int type, double last, double preClose)
{
    market_quote::BaseQuotData q;
    q.symbol = symbol;
    q.securityType = type;
    q.lastPrice = last;
    q.previousClose = preClose;
    q.change = last - preClose;
    q.hasPrice = q.hasChange = true;
    q.highPrice = last + 1;
    q.lowPrice = last - 1;
    q.definitionPrice = preClose;
    q.volume = 1500;
    q.turnover = 2.5e6;
    return q;
}

QList<int> keys(const QMap<int, QVariant>& m)
{
    return m.keys();
}

} // namespace

TEST(QuotationModel, FieldMapsAndPremiumsPerSecurityType)
{
    ViewParams params{{3, 2}, {11, 0}};
    QuotationRig rig;
    market_quote::SecurityInfo mhi = security(QStringLiteral("MHIZ6"), QStringLiteral("HKFE"), QStringLiteral("MHI"));
    mhi.leg_count = 1;
    addSecurity(mhi);
    market_quote::SecurityInfo spread = security(QStringLiteral("MHIZ6-F7"), QStringLiteral("HKFE"), QStringLiteral("MHI"));
    // Two legs make this a spread. Though its product and index snapshot equal those of the single
    // contract, fields 10 and 47 must be missing and the premium stays "--".
    spread.leg_count = 2;
    addSecurity(spread);
    addSecurity(security(QStringLiteral("00700"), QStringLiteral("SEHK"), {}, 1));
    // Last 0.5 at ratio 0.1 adds 0.05 to strike 20, so field 29 is 20.050. With the underlier at
    // 19, field 27 is (20.05 - 19) / 19 = 5.53% and field 33 is 19 / (0.5 * 0.1) = 380.00.
    addWarrant(QStringLiteral("12345"), 4, QStringLiteral("00700"), 1, 20, 0, 0, 0.1);
    // Strikes 18 and 22 form a range. At 16 the underlier is below it, and field 27 is (18 - 16) /
    // 16 = 12.50%; at 20 it is inside, so the text is "--". Field 33 is 1 / 0.5 = 2.00 whatever
    // the underlier costs.
    addWarrant(QStringLiteral("23456"), 8, QStringLiteral("00700"), 0, 18, 22, 0, 1);
    // Strike 15 and call price 16 are measured separately. With the underlier at 17, field 41 is
    // (17 - 16) / 16 = 6.25% and field 39 is (17 - 15) / 15 = 13.33%. At 0 field 41 becomes
    // -100.00%, since the divisor is the call price and not the underlier.
    addWarrant(QStringLiteral("34567"), 9, QStringLiteral("00700"), 1, 15, 0, 16, 0.1);
    addSecurity(security(QStringLiteral("ETF1"), QStringLiteral("SEHK"), {}, 6));

    // One row is one request. For the futures rows, field 10 is last minus index, rounded to a
    // whole number: 25010 - 25000.4 = 9.6 gives "10". A difference of -0.3 gives "-0" in the map,
    // but "--" as the record's premium.
    struct Case
    {
        const char* symbol;
        int type;
        double last;
        double underlying; // below 0: no snapshot of the index or underlier
        // Symbol under which the second snapshot is stored. For the MHI contract this is HSI, the
        // index its premium is measured against, and not the product code.
        const char* underlier;
        QMap<int, QString> expected; // texts of the field map
        QList<int> absent;
        const char* premium; // the record's premium text, null: not checked
    } cases[] = {
        {"MHIZ6", 2, 25010, 25000.4, "HSI", {{10, "10"}, {32, ""}, {8, ""}}, {5}, "10"}, // known: empty dates as they are,
        {"MHIZ6", 2, 25010, -1, "HSI", {{10, "0"}}, {}, "0"},
        {"MHIZ6", 2, 25000.1, 25000.4, "HSI", {{10, "-0"}}, {}, "--"},
        {"MHIZ6-F7", 2, 25010, 25000.4, "HSI", {}, {10, 47}, "--"},
        {"12345", 4, 0.5, 19, "00700", {{29, "20.050"}, {27, "5.53%"}, {28, "20"}, {35, "0.10"}, {32, "2027-06-30"}, {8, "2027-06-24"}, {33, "380.00"}}, {}, nullptr},
        // An underlying without a last (0): the premium is "--", never "inf%".
        {"12345", 4, 0.5, 0, "00700", {{29, "20.050"}, {27, "--"}}, {}, nullptr},
        {"23456", 8, 0.5, 0, "00700", {{27, "--"}, {33, "2.00"}}, {}, nullptr},
        {"34567", 9, 0.5, 0, "00700", {{29, "15.050"}, {27, "--"}, {41, "-100.00%"}}, {}, nullptr},
        {"12345", 4, 0.5, -1, "00700", {{29, "20.050"}}, {27, 33, 30}, nullptr},
        {"23456", 8, 0.5, 16, "00700", {{27, "12.50%"}, {42, "22"}, {43, "18"}, {33, "2.00"}}, {}, nullptr},
        {"23456", 8, 0.5, 20, "00700", {{27, "--"}, {33, "2.00"}}, {}, nullptr},
        {"34567", 9, 0.5, 17, "00700", {{29, "15.050"}, {41, "6.25%"}, {39, "13.33%"}, {40, "16"}}, {}, nullptr},
        {"ETF1", 6, 3, -1, "", {}, {4, 5, 10, 20}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Empties the provider so that an underlier price from the row before cannot leak into a
        // row that expects none.
        rig.provider.quotes.clear();
        rig.provider.quotes.insert(QLatin1String(c.symbol), snapshot(QLatin1String(c.symbol), c.type, c.last, c.last - 1));
        // Zero still stores a snapshot, one without a usable last price. Only a negative value
        // leaves the snapshot out, and the two must give different results: "--" in field 27
        // against no field 27 at all.
        if (c.underlying >= 0)
            rig.provider.quote(QLatin1String(c.underlier), c.underlying, c.underlying);
        auto answer = rig.quote(QStringLiteral("v1"), QLatin1String(c.symbol));
        ASSERT_TRUE(answer);
        const QuotationDisplayData& r = answer->quotation;
        EXPECT_EQ(r.quoteSymbol, QLatin1String(c.symbol));
        for (auto it = c.expected.constBegin(); it != c.expected.constEnd(); ++it)
            EXPECT_EQ(r.fieldMap.value(it.key()).toString(), it.value()) << "id " << it.key();
        // Uses contains because a missing field and a field with empty text would both read as an
        // empty string through value().
        for (int id : c.absent)
            EXPECT_FALSE(r.fieldMap.contains(id)) << "id " << id;
        if (c.premium)
            EXPECT_EQ(r.premium, QLatin1String(c.premium));
        // The full key list is compared for this type, so an additional field fails the test as
        // well as a missing one.
        if (c.type == 6)
            EXPECT_EQ(keys(r.fieldMap), (QList<int>{0, 1, 2, 3, 44, 45, 46, 48}));
    }
}

TEST(QuotationModel, LevelRowsAuctionsAndViewSwitches)
{
    ViewParams params{{3, 2}, {11, 0}};
    QuotationRig rig;
    market_quote::SecurityInfo hsiInfo = security(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), QStringLiteral("HSI"));
    hsiInfo.maturity_date = QDate(2026, 12, 30);
    addSecurity(hsiInfo);
    addSecurity(security(QStringLiteral("AAPL"), QStringLiteral("US"), {}, 1));
    market_quote::BaseQuotData hsi = snapshot(QStringLiteral("HSIZ6"), 2, 25000, 24900);
    // Only the first level has an order count. The count shows as "(12)", while a count of 0 must
    // give an empty text and not "(0)".
    for (int i = 0; i < 11; ++i)
        hsi.levelQuot.bidLevels.append({25000.0 - i, 5 + i, i == 0 ? 12 : 0});
    hsi.levelQuot.bidLevels[1] = {0, 5, 0}; // price 0 with volume: an auction order
    rig.provider.quotes.insert(QStringLiteral("HSIZ6"), hsi);

    const QDate day(2026, 12, 14);
    // Puts the rules clock back on every way out of the test, including the early return of a
    // failed ASSERT, so that later tests do not run at this fixed time.
    struct Clock
    {
        ~Clock() { setRulesClock(nullptr); }
    } restore;
    // At 08:50 a level with price 0 and volume reads "AO". The same level at 10:00, below, is an
    // ordinary price and reads "0.000". The day also fixes the days to maturity: 14 to 30 December
    // is 16.
    setRulesClock([day] { return QDateTime(day, QTime(8, 50)); });
    auto first = rig.quote(QStringLiteral("v1"), QStringLiteral("HSIZ6"));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->quotation.bidLevels.size(), 10); // eleven levels give ten rows
    EXPECT_EQ(first->quotation.bidLevels.at(0).orders, QStringLiteral("(12)"));
    EXPECT_EQ(first->quotation.bidLevels.at(2).orders, QString());
    EXPECT_EQ(first->quotation.bidLevels.at(1).price, QStringLiteral("AO"));
    EXPECT_EQ(first->quotation.bidLevels.at(0).compared, 0); // first answer: nothing to compare
    EXPECT_EQ(first->quotation.daysToMaturity, 16);          // counted from the rules clock's day
    EXPECT_EQ(first->quotation.maturityDate, QStringLiteral("2026-12-30"));

    setRulesClock([day] { return QDateTime(day, QTime(10, 0)); });
    // Raises the first bid's volume from 5 to 9 between two requests of the same view and symbol,
    // which gives the row something to compare and a change colour.
    rig.provider.quotes[QStringLiteral("HSIZ6")].levelQuot.bidLevels[0].volume = 9;
    auto second = rig.quote(QStringLiteral("v1"), QStringLiteral("HSIZ6"));
    EXPECT_EQ(second->quotation.bidLevels.at(1).price, QStringLiteral("0.000"));
    EXPECT_EQ(second->quotation.bidLevels.at(0).compared, 1);
    EXPECT_EQ(second->quotation.bidLevels.at(0).volumeColor, UiData::instance()->getThemeColor(1));

    // Another view keeps its own previous levels; a switch of symbol compares nothing.
    market_quote::BaseQuotData aapl = snapshot(QStringLiteral("AAPL"), 1, 190, 189);
    for (int i = 0; i < 5; ++i)
        aapl.levelQuot.askLevels.append({190.0 + i, 100, 1});
    rig.provider.quotes.insert(QStringLiteral("AAPL"), aapl);
    // The view's stored levels belong to HSIZ6 at this point. Comparing them with AAPL prices
    // would colour rows for changes that never happened, so compared must be 0.
    auto switched = rig.quote(QStringLiteral("v1"), QStringLiteral("AAPL"));
    ASSERT_EQ(switched->quotation.askLevels.size(), 5);
    EXPECT_EQ(switched->quotation.askLevels.at(0).compared, 0);
    EXPECT_FALSE(switched->quotation.askLevels.at(0).price.isEmpty());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(switched->quotation.askLevels.at(i).price.isEmpty()) << i; // only the first level of a non-SEHK stock

    // An empty symbol is not answered; 22 changes nothing; a symbol without snapshot gets the defaults.
    EXPECT_FALSE(rig.quote(QStringLiteral("v1"), QString()));
    EXPECT_FALSE(rig.quote(QStringLiteral("v1"), QStringLiteral("AAPL"), IMsg_Quotetion_Unsub));
    // The volumes are the same as in the previous AAPL answer, yet compared is 1: the flag says
    // that earlier levels of this symbol were there to compare with, not that something changed.
    // It also shows that the unsubscribe kept them.
    auto again = rig.quote(QStringLiteral("v1"), QStringLiteral("AAPL"));
    EXPECT_EQ(again->quotation.askLevels.at(0).compared, 1);
    auto none = rig.quote(QStringLiteral("v1"), QStringLiteral("NOQUOTE"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->quotation.lastPrice, QStringLiteral("--"));
    EXPECT_EQ(none->quotation.quoteSymbol, QStringLiteral("NOQUOTE"));
    EXPECT_TRUE(none->quotation.fieldMap.isEmpty());

    // A quote change of part 0 clears the stored levels: no change colours in the next answer.
    rig.model.clearLevelQuots();
    auto cleared = rig.quote(QStringLiteral("v1"), QStringLiteral("AAPL"));
    EXPECT_EQ(cleared->quotation.askLevels.at(0).compared, 0);
}

TEST(QuotationModel, TickQueriesOfTheViews)
{
    ViewParams params{{3, 2}, {11, 0}};
    QuotationRig rig;
    addSecurity(security(QStringLiteral("HSIZ6"), QStringLiteral("HKFE"), QStringLiteral("HSI")));
    addSecurity(security(QStringLiteral("ICEX"), QStringLiteral("ICE"), QStringLiteral("B")));
    rig.provider.quote(QStringLiteral("HSIZ6"), 25000, 24900);

    // Mode 1 without held ticks sends nothing; with them, rows at once.
    EXPECT_EQ(rig.queryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), 1), 0);
    market_quote::TradeTickerItem held[2];
    held[0] = {QStringLiteral("HSIZ6"), QStringLiteral("10:00:01"), 25001, 0, 2, 2, 'U', 7};
    held[1] = {QStringLiteral("HSIZ6"), QStringLiteral("10:00:00"), 24800, 0, 1, 1, 0, 6};
    // The provider is given pointers into held, newest tick first, so the array has to live as
    // long as ticks are requested. The answer keeps this order.
    rig.provider.trades[QStringLiteral("HSIZ6")] = {&held[0], &held[1]};
    ASSERT_EQ(rig.queryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), 1), 1);
    auto live = imsgCast<ST_IMsg_Quotetion_QueryTick_Out>(rig.out.answers.last());
    ASSERT_EQ(live->ticks.size(), 2);
    EXPECT_EQ(live->queryMode, 1);
    EXPECT_EQ(live->ticks.at(0).time, QStringLiteral("10:00:01 U"));
    EXPECT_EQ(live->ticks.at(0).upDown, 2);
    EXPECT_EQ(live->ticks.at(1).upDown, 1);
    EXPECT_EQ(live->ticks.at(0).background1, UiData::instance()->getThemeColor(1)); // new newest tick at the ask
    // The highlight state is the asking view's: v2 sees the same tick as new, v1 as shown.
    rig.queryTick(QStringLiteral("v2"), QStringLiteral("HSIZ6"), 1);
    EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_QueryTick_Out>(rig.out.answers.last())->ticks.at(0).background1,
              UiData::instance()->getThemeColor(1));
    // Nothing newer has arrived since this view's first request, so its top row is no longer
    // highlighted. The request of v2 in between must not influence that.
    rig.queryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), 1);
    EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_QueryTick_Out>(rig.out.answers.last())->ticks.at(0).background1,
              UiData::instance()->getThemeColor(0));
    // No display right for ICE (right 15 not held): nothing.
    rig.provider.trades[QStringLiteral("ICEX")] = {&held[0]};
    // Ticks are held for this symbol, so the missing answer comes from the display right and not
    // from an empty list as in the first request of this test.
    EXPECT_EQ(rig.queryTick(QStringLiteral("v1"), QStringLiteral("ICEX"), 1), 0);

    // Mode 0: one query while waiting, a new one for another symbol or after 5 s.
    EXPECT_EQ(rig.queryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), 0), 0);
    // The clock has not moved since the request before, so this one is swallowed while that query
    // is pending.
    rig.queryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), 0);
    ASSERT_EQ(rig.queries.size(), 1);
    EXPECT_EQ(rig.queries.at(0).second.dataSize, 500);
    EXPECT_EQ(rig.queries.at(0).second.beginSeq, 0);
    // Moves the clock from 1000 to 6001, just past the 5000 ms wait, so the same symbol may be
    // queried again.
    rig.nowMs += 5001;
    rig.queryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), 0);
    EXPECT_EQ(rig.queries.size(), 2);
    // Another symbol does not wait for the pending query. From here on the view waits for MHIZ6,
    // and a reply for HSIZ6 is out of date.
    rig.queryTick(QStringLiteral("v1"), QStringLiteral("MHIZ6"), 0);
    EXPECT_EQ(rig.queries.size(), 3);

    // An answer for the earlier symbol clears nothing and sends nothing; the current one answers.
    const int before = rig.out.answers.size();
    rig.model.updateHistoryTick(QStringLiteral("v1"), QStringLiteral("HSIZ6"), {held[0]});
    EXPECT_EQ(rig.out.answers.size(), before);
    // Checks that the late reply left the waiting state alone: had it been cleared, this request
    // would have sent a fourth query.
    rig.queryTick(QStringLiteral("v1"), QStringLiteral("MHIZ6"), 0);
    EXPECT_EQ(rig.queries.size(), 3); // still waiting
    market_quote::TradeTickerItem mhi = held[0];
    mhi.symbol = QStringLiteral("MHIZ6");
    rig.model.updateHistoryTick(QStringLiteral("v1"), QStringLiteral("MHIZ6"), {mhi});
    ASSERT_EQ(rig.out.answers.size(), before + 1);
    EXPECT_EQ(imsgCast<ST_IMsg_Quotetion_QueryTick_Out>(rig.out.answers.last())->queryMode, 0);
    // The clock still stands at 6001, so the fourth query can only go out because the matching
    // reply ended the wait, not because the time ran out.
    rig.queryTick(QStringLiteral("v1"), QStringLiteral("MHIZ6"), 0);
    EXPECT_EQ(rig.queries.size(), 4); // no longer waiting
}
