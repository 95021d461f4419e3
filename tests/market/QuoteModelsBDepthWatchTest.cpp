// Order-depth and watch-list models, driven through their bus channels as
// the views drive them.
#include <gtest/gtest.h>

#include "BusRequests.h"
#include "OrderDepthDataModel.h"
#include "PriceColors.h"
#include "QuoteModelAnswersB.h"
#include "QuoteModelsBTestSupport.h"
#include "QuotePriceText.h"
#include "SecurityNames.h"
#include "UiData.h"
#include "WatchListDataModel.h"

using namespace quotemodelsb;
using market_quote::OrderDepthItem;

namespace {

using DepthModel = Linked<COrderDepthDataModel>;

// The tests read m.answers straight after this returns, without an event loop in between. The
// modes they pass are 0 (indicates), 1 (basic) and 2 (distributed).
void askDepth(DepthModel& m, const QString& symbol, int mode)
{
    m.post<ST_IMsg_OrderDepth_IN>(IMsg_OrderDepth_IN, [&](ST_IMsg_OrderDepth_IN& r) {
        r.viewId = QStringLiteral("depth-view");
        r.symbol = symbol;
        r.depthType = mode;
    });
}

// "price|volume|small|medium|large" per row.
QStringList rowTexts(const QList<OrderDepthRow>& rows)
{
    // Empty cells keep their bars, so a row without size classes ends in "|||" and a value in the
    // wrong class changes the text.
    QStringList out;
    for (const OrderDepthRow& r : rows)
        out << QStringList{r.price, r.volume, r.smallOrders, r.mediumOrders, r.largeOrders}.join(QLatin1Char('|'));
    return out;
}

} // namespace

TEST(OrderDepthModel, OnlyHkfeFuturesAreAnsweredAndTheFirstAnswerIsEmpty)
{
    DepthModel m(OrderDepthChannel);
    addSecurity(QStringLiteral("HSIH4"), QStringLiteral("HKFE"), 2);
    addSecurity(QStringLiteral("SGXF"), QStringLiteral("SGX"), 2);
    addSecurity(QStringLiteral("HSI24000C4"), QStringLiteral("HKFE"), 3);
    // One symbol fails on its exchange, one on its product type and one has no security at all.
    // The list is not cleared between them, so a late answer to an earlier symbol would show as
    // well.
    for (const char* silent : {"SGXF", "HSI24000C4", "NOPE"}) {
        askDepth(m, QString::fromLatin1(silent), 0);
        EXPECT_TRUE(m.answers.isEmpty()) << silent;
    }
    // No depth yet: an answer with two empty lists, and the depth was asked for.
    askDepth(m, QStringLiteral("HSIH4"), 1);
    auto a = m.last<ST_IMsg_OrderDepth>(IMsg_OrderDepth);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->viewId, QStringLiteral("depth-view"));
    EXPECT_TRUE(a->depthList1.isEmpty());
    EXPECT_TRUE(a->depthList2.isEmpty());
    EXPECT_EQ(m.provider.depthReads.value(QStringLiteral("HSIH4")), 1);
    // A message of another type on the channel is dropped.
    m.post<ST_IMsg_OrderDepth_IN>(IMsg_OrderDepth, [](ST_IMsg_OrderDepth_IN& r) { r.symbol = QStringLiteral("HSIH4"); });
    // The one answer is that of the HSIH4 request above; the rejected message carried the same
    // symbol, so only its type can have stopped it.
    EXPECT_EQ(m.answers.size(), 1);
}

TEST(OrderDepthModel, RowsOfTheThreeModes)
{
    DepthModel m(OrderDepthChannel);
    addSecurity(QStringLiteral("HSIH4"), QStringLiteral("HKFE"), 2);
    // Sides are {price, volume} entries, rows the expected first list in rowTexts form. A volume
    // reads total(orders): 3 and 7 at 100 join to "10(2)". Mode 2 also splits by order size, up to
    // 5 small, 6 to 50 medium, above that large: 5, 6, 50 and 51 give 112(4) in all, 5(1) small,
    // 56(2) medium and 51(1) large.
    struct Case
    {
        const char* name;
        int mode;
        QVector<OrderDepthItem> side;
        QStringList rows;
    } cases[] = {
        {"basic joins neighbours", 1, {{100, 3}, {100, 7}, {99.5, 2}}, {"100.0|10(2)|||", "99.5|2(1)|||"}},
        {"basic single entry", 1, {{100, 4}}, {"100.0|4(1)|||"}},
        {"basic no distant merge", 1, {{100, 1}, {99, 2}, {100, 3}}, {"100.0|1(1)|||", "99.0|2(1)|||", "100.0|3(1)|||"}},
        {"basic leading zero prices", 1, {{0, 9}, {0.0000000001, 9}, {100, 1}}, {"100.0|1(1)|||"}},
        {"distributed classes", 2, {{100, 3}, {100, 10}, {100, 60}, {100, 5}}, {"100.0|78(4)|8(2)|10(1)|60(1)"}},
        {"distributed boundaries", 2, {{100, 5}, {100, 6}, {100, 50}, {100, 51}}, {"100.0|112(4)|5(1)|56(2)|51(1)"}},
        {"distributed small only", 2, {{100, 1}, {100, 5}, {99.5, 2}}, {"100.0|6(2)|6(2)||", "99.5|2(1)|2(1)||"}},
        {"distributed leading zero", 2, {{0, 60}, {100, 2}}, {"100.0|2(1)|2(1)||"}},
        {"indicates short forms", 0, {{100, 999}, {100, 1000}, {99.5, 1500}, {99, -5000}},
         {"100.0|999|||", "100.0|1K|||", "99.5|1.50K|||", "99.0|-5000|||"}},
        {"unknown mode", 3, {{100, 1}}, {}},
    };
    for (const Case& c : cases) {
        // The same orders on the ask side, one price higher, land in the second list.
        QVector<OrderDepthItem> asks = c.side;
        // Zero and near-zero prices stay as they are. Raised by one they would become real prices,
        // and the ask list would have rows that the bid list skips, breaking the size comparison
        // below.
        for (OrderDepthItem& i : asks)
            if (i.price > 1e-9)
                i.price += 1;
        m.provider.depths[QStringLiteral("HSIH4")] = {c.side, asks};
        // Without this, last() could return the previous case's answer when the model sends none.
        m.answers.clear();
        askDepth(m, QStringLiteral("HSIH4"), c.mode);
        auto a = m.last<ST_IMsg_OrderDepth>(IMsg_OrderDepth);
        ASSERT_TRUE(a) << c.name;
        EXPECT_EQ(rowTexts(a->depthList1), c.rows) << c.name;
        // Only the count is compared here, as the ask prices are one higher than the expected
        // texts.
        EXPECT_EQ(a->depthList2.size(), c.rows.size()) << c.name;
    }
    // The indicates mode makes a row of every entry, zero prices included.
    m.provider.depths[QStringLiteral("HSIH4")] = {{{0, 4}, {100, 1}}, {}};
    askDepth(m, QStringLiteral("HSIH4"), 0);
    auto a = m.last<ST_IMsg_OrderDepth>(IMsg_OrderDepth);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->depthList1.size(), 2);
    EXPECT_EQ(a->depthList1.at(0).volume, QStringLiteral("4"));
    EXPECT_TRUE(a->depthList2.isEmpty());
}

TEST(OrderDepthModel, PriceTextBySymbol)
{
    addSecurity(QStringLiteral("HSIH4"), QStringLiteral("HKFE"), 2);
    // Registered like HSIH4 except for the last argument, which leaves it known but without a
    // ladder; that sets it apart from UNKNOWN, which is never registered.
    addSecurity(QStringLiteral("NOTABLE"), QStringLiteral("HKFE"), 2, false);
    struct Case
    {
        const char* symbol;
        double price;
        const char* text;
    } cases[] = {
        {"HSIH4", 24000, "24000.0"}, // the ladder's decimals
        {"NOTABLE", 24000, "24000.000"}, // no ladder: 3 decimals
        {"UNKNOWN", 24000.25, "24000.25"}, // no security: the plain number
        {"UNKNOWN", 3, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotePriceText(QString::fromLatin1(c.symbol), c.price).toStdString(), c.text) << c.symbol;
}

namespace {

using WatchModel = Linked<WatchListDataModel>;

// The " stored" ending shows in a row whether its name came from the list entry or from the
// security record.
WatchSymbolInfo entry(const QString& symbol)
{
    WatchSymbolInfo e;
    e.symbol = symbol;
    e.engName = symbol + QStringLiteral(" stored");
    return e;
}

// Sends all groups in one message. The order of each string list is the group's own order, which
// the sort tests expect back wherever a sort does not apply.
void setGroups(WatchModel& m, const QMap<int, QStringList>& groups)
{
    m.post<ST_IMsg_WatchList_UpdateData_In>(IMsg_WatchList_UpdateData_In, [&](ST_IMsg_WatchList_UpdateData_In& r) {
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            WatchGroupInfo g;
            g.groupId = it.key();
            for (const QString& s : it.value())
                g.watchList.append(entry(s));
            r.watchGroups.append(g);
        }
    });
}

// Order 0 sorts ascending, 1 descending, and 2 gives the group's own order back. The group travels
// in intValue1 here but in intValue3 in a row request, so the two fillings must not be mixed up.
void sortBy(WatchModel& m, const QString& view, int group, int column, int order)
{
    m.post<ST_IMsg_WatchList_In>(IMsg_WatchList_Sort, [&](ST_IMsg_WatchList_In& r) {
        r.viewId = view;
        r.intValue1 = group;
        r.intValue2 = column;
        r.intValue3 = order;
    });
}

// The answer's rows, or null when nothing was sent.
std::shared_ptr<const ST_IMsg_WatchList_UpdateData_Out> rows(WatchModel& m, const QString& view, int group, int begin,
                                                            int end)
{
    // Cleared first, so a null result means that this very request was not answered.
    m.answers.clear();
    m.post<ST_IMsg_WatchList_In>(IMsg_WatchList_In, [&](ST_IMsg_WatchList_In& r) {
        r.viewId = view;
        // The group is picked by intValue3 alone; this name belongs to no group.
        r.groupName = QStringLiteral("not read");
        r.intValue1 = begin;
        r.intValue2 = end;
        r.intValue3 = group;
    });
    return m.last<ST_IMsg_WatchList_UpdateData_Out>(IMsg_WatchList_UpdateData_Out);
}

// Rows are keyed by row index, and walking them by key gives the symbols in display order.
QStringList symbolsOf(const ST_IMsg_WatchList_UpdateData_Out& a)
{
    QStringList s;
    for (const WatchListDisplayData& r : a.rows)
        s << r.symbol;
    return s;
}

} // namespace

TEST(WatchListModel, RowRanges)
{
    WatchModel m(WatchListChannel);
    QStringList ten;
    // The digit equals the row index, so key 8 must hold S8.
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("S%1").arg(i);
    setGroups(m, {{1, ten}, {2, {QStringLiteral("X")}}});
    // The end is exclusive and cut to the group's size: 8 to 20 of ten symbols gives rows 8 and 9.
    // An empty range is still answered, without rows, while a reversed range or a negative begin
    // gets no message at all; answered tells these two apart.
    struct Case
    {
        int group, begin, end;
        bool answered;
        QList<int> keys;
    } cases[] = {
        {1, 0, 0, true, {}},
        {1, 5, 3, false, {}},
        {1, -1, 3, false, {}},
        {1, 8, 20, true, {8, 9}},
        {1, 0, 2, true, {0, 1}},
        {99, 0, 5, true, {}}, // no such group: an empty answer
    };
    for (const Case& c : cases) {
        auto a = rows(m, QStringLiteral("v"), c.group, c.begin, c.end);
        ASSERT_EQ(bool(a), c.answered) << c.begin << "/" << c.end;
        if (!a)
            continue;
        EXPECT_EQ(a->viewId, QStringLiteral("v"));
        EXPECT_EQ(a->rows.keys(), c.keys) << c.begin << "/" << c.end;
    }
    // A symbol without record or snapshot: "--" cells, its stored name.
    auto a = rows(m, QStringLiteral("v"), 1, 8, 9);
    ASSERT_TRUE(a);
    const WatchListDisplayData& r = a->rows.value(8);
    EXPECT_EQ(r.rowIndex, 8);
    EXPECT_EQ(r.symbol, QStringLiteral("S8"));
    EXPECT_EQ(r.name, QStringLiteral("S8 stored"));
    EXPECT_EQ(r.price, QStringLiteral("--"));
    // Without a price there is no direction, so the cell keeps the row's base colour.
    EXPECT_EQ(r.priceColor, r.baseColor);
}

TEST(WatchListModel, SortByColumnAndOrder)
{
    WatchModel m(WatchListChannel);
    for (const char* s : {"N", "P1", "P2", "P3", "P4", "E1", "E2"})
        addSecurity(QString::fromLatin1(s), QStringLiteral("HKFE"), 2);
    // N gets no quote on purpose. With order 0 or 1 it moves from first to last in group 2,
    // ascending or descending and even for columns that sort nothing; with order 2 it stays first.
    m.provider.quote(QStringLiteral("P1"), 10);
    m.provider.quote(QStringLiteral("P2"), 30);
    // The two count as equal and keep their group order, P1 before P3, in both directions; a plain
    // reversal for descending would swap them.
    m.provider.quote(QStringLiteral("P3"), 10.0000005); // within 1e-6 of P1
    m.provider.quote(QStringLiteral("P4"), 20);
    m.provider.quote(QStringLiteral("E1"), 1);
    addSeries(QStringLiteral("E1"), QStringLiteral("2026-06-30"));
    addSeries(QStringLiteral("E2"), QStringLiteral("2026-03-31"));
    // E2 has no snapshot: only the series' expiry dates can order it.
    setGroups(m, {{2, {"N", "P2", "P1", "P4", "P3"}}, {3, {"E1", "E2"}}, {4, {"P2", "P1"}}});
    // Column 1 is the symbol, 3 the price and 18 the expiry; 2 and 25 leave the quoted rows in
    // group order.
    struct Case
    {
        const char* name;
        int group, column, order;
        QStringList expected;
    } cases[] = {
        {"price ascending", 2, 3, 0, {"P1", "P3", "P4", "P2", "N"}},
        {"price descending", 2, 3, 1, {"P2", "P4", "P1", "P3", "N"}},
        {"symbol descending", 2, 1, 1, {"P4", "P3", "P2", "P1", "N"}},
        {"name keeps order", 2, 2, 0, {"P2", "P1", "P4", "P3", "N"}},
        {"column 25 keeps order", 2, 25, 1, {"P2", "P1", "P4", "P3", "N"}},
        {"order 2", 2, 3, 2, {"N", "P2", "P1", "P4", "P3"}},
        {"expiry by series dates", 3, 18, 0, {"E2", "E1"}},
        {"price without series", 3, 3, 0, {"E1", "E2"}},
    };
    for (const Case& c : cases) {
        // Each case replaces the word kept for v1 and its group, so one model serves them all.
        sortBy(m, QStringLiteral("v1"), c.group, c.column, c.order);
        auto a = rows(m, QStringLiteral("v1"), c.group, 0, 10);
        ASSERT_TRUE(a) << c.name;
        EXPECT_EQ(symbolsOf(*a), c.expected) << c.name;
    }
    // Words are kept per view and group: another view and another group of
    // the same view keep the group's order.
    sortBy(m, QStringLiteral("v1"), 2, 3, 0);
    auto other = rows(m, QStringLiteral("v2"), 2, 0, 10);
    ASSERT_TRUE(other);
    EXPECT_EQ(symbolsOf(*other), (QStringList{"N", "P2", "P1", "P4", "P3"}));
    auto group4 = rows(m, QStringLiteral("v1"), 4, 0, 10);
    ASSERT_TRUE(group4);
    EXPECT_EQ(symbolsOf(*group4), (QStringList{"P2", "P1"}));
    // The direct slot stores a word as message 16 does.
    m.model.outUpdateWatchListSlot(QStringLiteral("v2"), 2, 3, 1);
    other = rows(m, QStringLiteral("v2"), 2, 0, 10);
    ASSERT_TRUE(other);
    EXPECT_EQ(symbolsOf(*other), (QStringList{"P2", "P4", "P1", "P3", "N"}));
}

TEST(WatchListModel, RowContents)
{
    WatchModel m(WatchListChannel);
    market_quote::SecurityInfo frac = addSecurity(QStringLiteral("ZB"), QStringLiteral("CBOT"), 2);
    // These fields make prices show as a whole part, a mark and three digits: 120.5 becomes
    // 120'160 and 120 becomes 120'000.
    frac.is_converted_score = true;
    frac.price_multiplier = 3.125;
    frac.price_decimal = 3;
    // frac is a local copy, so its changes count only once it is stored again. The clear empties
    // the whole table; the other two securities must be added after it.
    SecurityBaseInfoManage::instance()->clear();
    SecurityBaseInfoManage::instance()->updateSecurityInfo(frac);
    addSecurity(QStringLiteral("HSIH4"), QStringLiteral("HKFE"), 2);
    addSecurity(QStringLiteral("ICEF"), QStringLiteral("ICE"), 2);
    setGroups(m, {{1, {"ZB", "HSIH4", "ICEF"}}});

    m.provider.quote(QStringLiteral("ZB"), 120.5, 120).levelQuot.bidLevels = {{120.5, 3, 1}};
    // A reference to the provider's own record: what is set through it, here and after the first
    // answer, is what the model reads at the next request.
    market_quote::BaseQuotData& hsi = m.provider.quote(QStringLiteral("HSIH4"), 100, 99);
    hsi.hasChange = false;
    hsi.highPrice = 101;
    market_quote::BaseQuotData& ice = m.provider.quote(QStringLiteral("ICEF"), 50, 49);
    ice.levelQuot.bidLevels = {{49.5, 2, 1}};
    ice.definitionPrice = 48;
    ice.highPrice = 51;

    auto a = rows(m, QStringLiteral("v"), 1, 0, 3);
    ASSERT_TRUE(a);
    const QColor plain = UiData::instance()->getThemeColor(0);
    const WatchListDisplayData zb = a->rows.value(0);
    EXPECT_EQ(zb.price, QStringLiteral("120'160"));
    EXPECT_EQ(zb.bid, QStringLiteral("120'160"));
    EXPECT_EQ(zb.previousClose, QStringLiteral("120'000"));
    const WatchListDisplayData h = a->rows.value(1);
    EXPECT_EQ(h.price, QStringLiteral("100.0"));
    EXPECT_EQ(h.change, QStringLiteral("--")); // change flag not set
    EXPECT_EQ(h.changeRate, QStringLiteral("--"));
    EXPECT_EQ(h.changeColor, h.baseColor);
    EXPECT_EQ(h.bid, QStringLiteral("--")); // no level
    // The expected name is built from the security record, which takes precedence over the list's
    // "HSIH4 stored".
    market_quote::SecurityInfo hsiInfo;
    ASSERT_TRUE(SecurityBaseInfoManage::instance()->getSecurityInfo(QStringLiteral("HSIH4"), hsiInfo));
    EXPECT_EQ(h.name, getSecurityName(hsiInfo, 2));
    // First answer: every change colour plain.
    for (const QColor& c : {h.priceBackground, h.highBackground, h.bidBackground})
        EXPECT_EQ(c, plain);
    // No display right of ICE: price, change and best levels hidden; the rest shown.
    const WatchListDisplayData i = a->rows.value(2);
    EXPECT_EQ(i.price, QStringLiteral("--"));
    EXPECT_EQ(i.change, QStringLiteral("--"));
    EXPECT_EQ(i.bid, QStringLiteral("--"));
    EXPECT_EQ(i.bidVolume, QStringLiteral("--"));
    // The open cell is filled from definitionPrice, set to 48 above.
    EXPECT_EQ(i.open, QStringLiteral("48.0"));
    EXPECT_EQ(i.high, QStringLiteral("51.0"));
    EXPECT_EQ(i.previousClose, QStringLiteral("49.0"));
    // The colour must not give away the hidden price: 50 against a close of 49 would otherwise
    // show as a rise.
    EXPECT_EQ(i.priceColor, i.baseColor);

    // The price rises and a first bid appears: rise background on the price,
    // the new bid compared with itself (the last answer had no bid).
    hsi.lastPrice = 101;
    hsi.levelQuot.bidLevels = {{100.5, 1500, 2}};
    // Only row 1 is asked for, and it keeps its key 1 in the answer instead of starting at 0.
    a = rows(m, QStringLiteral("v"), 1, 1, 2);
    ASSERT_TRUE(a);
    const WatchListDisplayData h2 = a->rows.value(1);
    // Any rising pair will do as the expected value; the model's own pair is 101 after 100.
    EXPECT_EQ(h2.priceBackground, getChangeColor(2.0, 1.0));
    // Guards the check before it, which would prove nothing if the rise colour equalled the plain
    // one.
    EXPECT_NE(h2.priceBackground, plain);
    EXPECT_EQ(h2.bid, QStringLiteral("100.5"));
    EXPECT_EQ(h2.bidVolume, QStringLiteral("1.50K"));
    EXPECT_EQ(h2.bidBackground, plain);
    // The text colour goes by the previous close, 101 against 99, while the background goes by the
    // price last answered.
    EXPECT_EQ(h2.priceColor, getUpDownColor(101.0, 99.0));
}
