// Start values of the quote models' display records: the views show "--"
// for a missing value, except the fields that start empty.
#include "QuoteDisplayRecords.h"

#include <gtest/gtest.h>

// Each record is default-constructed and read at once, so these checks see start values alone.
// They sample a few fields per record; the next test goes through the dashed texts of
// QuotationDisplayData.
TEST(DisplayRecords, StartValues)
{
    const QString dash = QStringLiteral("--");
    QuoteDisplayData q;
    EXPECT_EQ(q.seq, 0);
    for (const QString* t : {&q.symbol, &q.price, &q.liquidDate, &q.firstNoticeDate})
        EXPECT_EQ(*t, dash);
    // An unset colour is invalid, which is not the same as black: isValid() is how a reader tells
    // that none was chosen.
    EXPECT_FALSE(q.priceColor.isValid());
    EXPECT_FALSE(q.lowBackground.isValid());

    QuotationDisplayData d;
    EXPECT_EQ(d.lastPrice, dash);
    // isEmpty() would fail on "--", so the dashed and the empty fields cannot trade places
    // unnoticed.
    EXPECT_TRUE(d.trend.isEmpty());
    EXPECT_TRUE(d.lastTrend.isEmpty());
    EXPECT_TRUE(d.fractionText.isEmpty());
    EXPECT_TRUE(d.decimalLastPrice.isEmpty());
    EXPECT_TRUE(d.quoteSymbol.isEmpty());
    EXPECT_TRUE(d.fieldMap.isEmpty());
    EXPECT_TRUE(d.bidLevels.isEmpty());
    EXPECT_EQ(d.daysToMaturity, 0);

    Quotation::TradeTickerItem t;
    // This flag starts true, so code that fills an item has to clear it explicitly when it wants
    // false.
    EXPECT_TRUE(t.flag);
    EXPECT_TRUE(t.time.isEmpty());
    EXPECT_EQ(t.seq, 0);

    QuoteStatusItem s;
    EXPECT_EQ(s.turnover, dash);
    EXPECT_TRUE(s.colorMode.isEmpty());

    SecuritiesDisplayData sec;
    // A high index is read on purpose: on an array, a braced list holding one "--" would set
    // element 0 and leave element 7 an empty text.
    EXPECT_EQ(sec.spare[7], dash);
    WatchListDisplayData w;
    EXPECT_EQ(w.firstNoticeDate, dash);
    EXPECT_FALSE(w.delayed);

    OptionBaseQuotItem b;
    EXPECT_EQ(b.expiryDate, dash);
    EXPECT_TRUE(b.exposureList.isEmpty());
    OptionQuotRow row;
    EXPECT_EQ(row.gearIndex, 0);
    EXPECT_TRUE(row.put.lastPrice.isEmpty());
    EXPECT_EQ(row.strike.rowIndex, 0);

    // Copies are whole.
    QuotationDisplayData copy = d;
    // The append goes to the copy, which must then hold one level while d still holds none.
    copy.bidLevels.append(LevelRow{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), 1, {}, {}, {}});
    EXPECT_TRUE(d.bidLevels.isEmpty());
    EXPECT_EQ(copy.bidLevels.size(), 1);
}

TEST(DisplayRecords, QuotationTextsStartAsDashAndACopyTakesEmptyBooks)
{
    const QuotationDisplayData d;
    // Pointers to members let one loop read many fields of the same record. Nothing lists the
    // fields by itself, so a new text that starts as "--" has to be added here by hand.
    const QString QuotationDisplayData::*dashed[] = {
        &QuotationDisplayData::symbol,          &QuotationDisplayData::series,
        &QuotationDisplayData::exchange,        &QuotationDisplayData::name,
        &QuotationDisplayData::lastPrice,       &QuotationDisplayData::change,
        &QuotationDisplayData::changeRate,      &QuotationDisplayData::high,
        &QuotationDisplayData::low,             &QuotationDisplayData::open,
        &QuotationDisplayData::preClose,        &QuotationDisplayData::preSettle,
        &QuotationDisplayData::volume,          &QuotationDisplayData::turnover,
        &QuotationDisplayData::openInterest,    &QuotationDisplayData::increase,
        &QuotationDisplayData::initMargin,      &QuotationDisplayData::contractUnit,
        &QuotationDisplayData::currency,        &QuotationDisplayData::minPriceFluctuation,
        &QuotationDisplayData::maturityDate,    &QuotationDisplayData::lastTradeDate,
        &QuotationDisplayData::firstTradeDate,  &QuotationDisplayData::firstDeliveryDate,
        &QuotationDisplayData::lastDeliveryDate, &QuotationDisplayData::firstNoticeDate,
        &QuotationDisplayData::lastNoticeDate,  &QuotationDisplayData::tradingHours,
        &QuotationDisplayData::premium,         &QuotationDisplayData::lotSize,
        &QuotationDisplayData::amplitude,       &QuotationDisplayData::avgPrice,
    };
    int field = 0;
    for (auto member : dashed)
        EXPECT_EQ(d.*member, QStringLiteral("--")) << "field " << field++;

    // A copy of a record without a book empties the destination's book: no
    // stale levels or brokers of the previous symbol survive.
    QuotationDisplayData shown;
    shown.bidLevels.append(LevelRow{});
    shown.askLevels.append(LevelRow{});
    shown.bidBrokers.append(BrokerRow{});
    shown.askBrokers.append(BrokerRow{});
    // Assignment, not construction: shown already holds one row in each of the four lists, so an
    // operator that merged or skipped empty lists would leave rows behind.
    shown = d;
    EXPECT_TRUE(shown.bidLevels.isEmpty());
    EXPECT_TRUE(shown.askLevels.isEmpty());
    EXPECT_TRUE(shown.bidBrokers.isEmpty());
    EXPECT_TRUE(shown.askBrokers.isEmpty());
}
