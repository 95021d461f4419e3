// The quote feed's line parser and record decoders, fed whole lines in
// memory: routing, the field table, change flags, conversions, texts, code
// lists, tickers, depth and spread, the two-byte rule and the underlyer file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "LogCapture.h"
#include "NnsMdNumber.h"
#include "NnsMdParser.h"
#include "QuoteFeedTestSupport.h"

using quotefeedtest::RecordingSpi;

namespace {

// The parser keeps the address of spi, so spi is declared before parser: members are built in
// declaration order and destroyed in reverse, and the receiver outlives the parser. Tests that
// need no state from earlier lines build a new Fixture for each case.
struct Fixture
{
    RecordingSpi spi;
    NnsMdParser parser{&spi};
    // Loading a path that does not exist leaves the underlyer set empty but marked as loaded, so
    // no test here depends on a list file on the machine.
    Fixture() { parser.LoadUnderlyerList("/nonexistent/UnderlyerList.csv"); }
    // The parser gets a pointer and a length, with no line end: cutting the stream into lines is
    // done before this point.
    void feed(const std::string& line) { parser.ParseMessage(line.data(), int(line.size())); }
};

} // namespace

// The number at the end of a "stock" event is its change flags: 1 for the quote part, 2 for the
// static part, 3 for both. Ticker, depth and key-value events carry only a symbol.
TEST(QuoteFeedParser, TopicsAreRoutedByTypeAndPrefix)
{
    struct Case
    {
        const char* line;
        const char* event;  // "" when nothing follows
    };
    // The prefix of the topic picks the decoder, and some rows show what else counts. TICKER_00700
    // gives a "numticker" but TICKER_HSIZ6 a "ticker"; a symbol ending in "=" yields nothing; a
    // line needs a known type, a topic and a delimiter after the topic, so "image|00700" yields
    // nothing while "image|HSIZ6||" still reports.
    const Case cases[] = {
        {"update|00700|3|1.5|", "stock 00700 1"},
        {"image|HSIZ6||", "stock HSIZ6 3"},
        {"image|HSIZ6=|3|1|", ""},
        {"image|TICKER_00700|3|1|", "numticker 00700"},
        {"image|TICKER_HSIZ6|3|1|", "ticker HSIZ6"},
        {"update|ORDDP_00700|0|00700|416|1:2:3:4|", "depth 00700"},
        {"image|SPREADSEHK1|72|x|73|0-1:0.01|", "keyvalue SPREADSEHK1"},
        {"image|NEWS_00700|3|1|", ""},
        {"image|EXCH_HKEX|3|1|", ""},
        {"image|TURNOVER|3|1|", ""},
        {"image|ODDLOT|3|1|", ""},
        {"listsetup|00700|3|1|", ""},
        {"onerror|00700|3|1|", ""},
        {"sockerr|00700|3|1|", ""},
        {"other|00700|3|1|", ""},
        {"image 00700 3 1", ""},
        {"image|00700", ""},
        {"update||3|1|", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed(c.line);
        const auto events = f.spi.events();
        if (c.event[0] == '\0') {
            EXPECT_TRUE(events.empty()) << c.line;
        } else {
            // This has to be an ASSERT, because the next check reads events[0].
            ASSERT_EQ(events.size(), 1u) << c.line;
            EXPECT_EQ(events[0], c.event) << c.line;
        }
    }
}

// A receiver that keeps only the latest state: a symbol's quote lines come
// as one callback with the flags of all and the values of the last, every
// other callback after the quotes held before it, each in the lines' order.
TEST(QuoteFeedParser, HeldQuoteLinesComeOncePerSymbolBeforeAnyOtherCallback)
{
    // The lists are cumulative and compared in full after every step, so a callback that comes too
    // early fails at its own step, not only at the end.
    struct Step
    {
        const char* line;  // nullptr: the receiver's end of a run
        std::vector<std::string> events;  // all events so far
    };
    // The first four lines produce nothing. The ticker line then releases 00700 with flags 3
    // (price 1, preClose 2, price 1 combined) and 00005 with flags 1, in the order in which the
    // symbols were first held. In the code-list step the 1.7 of the same line goes out before its
    // own list. The second flush at the end adds nothing, since the first one emptied the held
    // set.
    const std::vector<Step> steps = {
        {"update|00700|3|1.5|", {}},
        {"update|00005|3|2|", {}},
        {"update|00700|31|1.4|", {}},
        {"update|00700|3|1.6|", {}},
        {"image|TICKER_00700|3|1.6|", {"stock 00700 3", "stock 00005 1", "numticker 00700"}},
        {"update|00005|3|2.5|", {"stock 00700 3", "stock 00005 1", "numticker 00700"}},
        {"update|ORDDP_00005|0|00005|416|1:2:3:4|",
         {"stock 00700 3", "stock 00005 1", "numticker 00700", "stock 00005 1", "depth 00005"}},
        {"update|00700|3|1.7|135|00001 00002|",
         {"stock 00700 3", "stock 00005 1", "numticker 00700", "stock 00005 1", "depth 00005", "stock 00700 1",
          "codelist 00700"}},
        {"update|00700|3|1.8|", {"stock 00700 3", "stock 00005 1", "numticker 00700", "stock 00005 1",
                                 "depth 00005", "stock 00700 1", "codelist 00700"}},
        {nullptr, {"stock 00700 3", "stock 00005 1", "numticker 00700", "stock 00005 1", "depth 00005",
                   "stock 00700 1", "codelist 00700", "stock 00700 1"}},
        {nullptr, {"stock 00700 3", "stock 00005 1", "numticker 00700", "stock 00005 1", "depth 00005",
                   "stock 00700 1", "codelist 00700", "stock 00700 1"}},
    };
    Fixture f;
    // With this off, the parser holds quote lines back. It must be set before the first feed, or
    // the first line would be reported at once.
    f.spi.everyQuoteLine = false;
    for (const Step& step : steps) {
        if (step.line)
            f.feed(step.line);
        else
            f.parser.FlushHeldQuotes();
        EXPECT_EQ(f.spi.events(), step.events) << (step.line ? step.line : "end of run");
    }
    // Each callback carries the state after the last line it stands for.
    const auto stocks = f.spi.stocks();
    // The five entries are the quote callbacks in order: 00700, 00005, 00005, 00700, 00700. The
    // 1.5 of the first line appears in none of them, because 1.6 replaced it while it was held.
    ASSERT_EQ(stocks.size(), 5u);
    EXPECT_DOUBLE_EQ(stocks[0].quoteInfo.lastPrice, 1.6);
    // The preClose came with the third line and is still there after the fourth, which changed
    // only the price.
    EXPECT_DOUBLE_EQ(stocks[0].staticInfo.preClose, 1.4);
    EXPECT_DOUBLE_EQ(stocks[1].quoteInfo.lastPrice, 2);
    EXPECT_DOUBLE_EQ(stocks[2].quoteInfo.lastPrice, 2.5);
    EXPECT_DOUBLE_EQ(stocks[3].quoteInfo.lastPrice, 1.7);
    EXPECT_DOUBLE_EQ(stocks[4].quoteInfo.lastPrice, 1.8);

    // A receiver that wants every line gets the one held back first.
    f.feed("update|00005|3|2.6|");
    // The switch is flipped between two lines and applies to the next one. The 00005 line held
    // under the old setting has to come out first, or the callbacks would no longer follow the
    // order of the lines.
    f.spi.everyQuoteLine = true;
    f.feed("update|00700|3|1.9|");
    const auto events = f.spi.events();
    // Guards the index below: with fewer than two events, size() - 2 would wrap around.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "stock 00005 1");
    EXPECT_EQ(events.back(), "stock 00700 1");
}

TEST(QuoteFeedParser, EmptyTopicLogsTheRestOfTheLine)
{
    LogCapture log;
    Fixture f;
    // The logged text starts after the empty topic, so type and topic are not in it. The final dot
    // in the expected message belongs to the log format, not to the line.
    f.feed("update||3|1.5|17|9|");
    EXPECT_EQ(log.count("[NnsMdParser] ParseMessage, Invalid Message: 3|1.5|17|9|."), 1);
}

// Sends one image line that sets the members through their ids, then reads them back from the
// single callback. The values mostly differ from each other, so an id wired to the wrong member
// shows up as a wrong number.
TEST(QuoteFeedParser, FieldTableFillsTheMembersAndLevels)
{
    Fixture f;
    std::string line = "image|00700|";
    // Every level of every array through the index arithmetic of its ids.
    const int bidPrice[10] = {1, 81, 82, 83, 84, 3180, 3181, 3182, 3183, 3184};
    const int askPrice[10] = {2, 91, 92, 93, 94, 3190, 3191, 3192, 3193, 3194};
    const int bidVolume[10] = {16, 51, 52, 53, 54, 3155, 3156, 3157, 3158, 3159};
    const int askVolume[10] = {19, 61, 62, 63, 64, 3165, 3166, 3167, 3168, 3169};
    const int bidCount[10] = {55, 56, 57, 58, 59, 3136, 3137, 3138, 3139, 3140};
    const int askCount[10] = {65, 66, 67, 68, 69, 3146, 3147, 3148, 3149, 3150};
    // Each array has its own base (100, 200, 1000, 2000, 10, 20), so a mix-up of bid and ask, or
    // of price, volume and count, cannot pass by chance.
    for (int i = 0; i < 10; ++i) {
        line += std::to_string(bidPrice[i]) + "|" + std::to_string(100 + i) + ".5|";
        line += std::to_string(askPrice[i]) + "|" + std::to_string(200 + i) + ".25|";
        line += std::to_string(bidVolume[i]) + "|" + std::to_string(1000 + i) + "|";
        line += std::to_string(askVolume[i]) + "|" + std::to_string(2000 + i) + "|";
        line += std::to_string(bidCount[i]) + "|" + std::to_string(10 + i) + "|";
        line += std::to_string(askCount[i]) + "|" + std::to_string(20 + i) + "|";
    }
    // These ids belong to the quote part of the record; the next block holds those of the static
    // part. Together they make the flags 3.
    line += "3|320.2|5|7|17|123|18|456|32|300.1|37|330.3|38|99.5|33|10:11:12|120|1,2|121|3|102|1.1|171|0.2|"
            "511|1|515|2|516|3|517|4|518|5|600|6|701|7|2007|8|2008|9|2014|10|3202|11|3218|12|3225|13|"
            "3501|ab|3502|cd|3503|14|3504|15|3505|16|3511|17|3512|18|3513|19|3514|20|3515|21|3516|22|3517|23|";
    line += "20|SEHK|21|TENCENT|22|1|23|TCH|24|100|26|x|27|1.5|28|C|29|2026-12-30|30|t30|31|310.5|36|n36|73|SEHK1|"
            "75|t75|100|a|101|b|104|1.04|118|1.18|133|1.33|137|1.37|140|c|141|HKD|200|t200|201|t201|327|32|403|d|"
            "504|5.04|505|n505|542|2|543|t543|544|t544|560|5.6|605|6.05|3200|t3200|3203|t3203|3204|t3204|3205|e|"
            "3207|f|3208|g|3403|34.03|3500|h|3510|i|3525|3|";
    f.feed(line);
    const auto stocks = f.spi.stocks();
    ASSERT_EQ(stocks.size(), 1u);
    const NnsMdQuoteInfo& q = stocks[0].quoteInfo;
    const NnsMdStaticInfo& s = stocks[0].staticInfo;
    EXPECT_EQ(stocks[0].flags, 3);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(q.bidPrice[i], 100 + i + 0.5) << i;
        EXPECT_DOUBLE_EQ(q.askPrice[i], 200 + i + 0.25) << i;
        EXPECT_EQ(q.bidVolume[i], 1000 + i) << i;
        EXPECT_EQ(q.askVolume[i], 2000 + i) << i;
        EXPECT_EQ(q.bidCount[i], 10 + i) << i;
        EXPECT_EQ(q.askCount[i], 20 + i) << i;
    }
    // Most members are named after their id. The others in this part are lastPrice (3), volume
    // (17), openInterest (18), lowPrice (32), highPrice (37), turnover (38), timeText (33),
    // bidBrokers (120), askBrokers (121) and openInterestChange (3225).
    EXPECT_DOUBLE_EQ(q.lastPrice, 320.2);
    EXPECT_EQ(q.fid5, 7);
    EXPECT_EQ(q.volume, 123);
    EXPECT_EQ(q.openInterest, 456);
    EXPECT_DOUBLE_EQ(q.lowPrice, 300.1);
    EXPECT_DOUBLE_EQ(q.highPrice, 330.3);
    EXPECT_DOUBLE_EQ(q.turnover, 99.5);
    EXPECT_STREQ(q.timeText, "10:11:12");
    EXPECT_STREQ(q.bidBrokers, "1,2");
    EXPECT_STREQ(q.askBrokers, "3");
    // The members here and the numbers in expected are matched by position. A member added to one
    // list needs its value at the same place in the other; the loop takes its length from
    // expected, so a longer expected would read past this array.
    const double quoteDoubles[] = {q.fid102, q.fid171, q.fid511, q.fid515, q.fid516, q.fid517, q.fid518, q.fid600,
                                   q.fid701, q.fid2014, q.fid3202, q.fid3503, q.fid3504, q.fid3505, q.fid3511,
                                   q.fid3512, q.fid3513, q.fid3516};
    const double expected[] = {1.1, 0.2, 1, 2, 3, 4, 5, 6, 7, 10, 11, 14, 15, 16, 17, 18, 19, 22};
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i)
        EXPECT_DOUBLE_EQ(quoteDoubles[i], expected[i]) << i;
    EXPECT_EQ(q.fid2007, 8);
    EXPECT_EQ(q.fid2008, 9);
    EXPECT_EQ(q.fid3218, 12);
    EXPECT_EQ(q.openInterestChange, 13);
    EXPECT_EQ(q.fid3514, 20);
    EXPECT_EQ(q.fid3515, 21);
    EXPECT_EQ(q.fid3517, 23);
    EXPECT_STREQ(q.fid3501, "ab");
    EXPECT_STREQ(q.fid3502, "cd");

    EXPECT_STREQ(s.symbol, "00700");
    EXPECT_STREQ(s.fid20, "SEHK");
    EXPECT_STREQ(s.name, "TENCENT");
    EXPECT_EQ(s.securityType, 1);
    EXPECT_STREQ(s.fid23, "TCH");
    EXPECT_EQ(s.fid24, 100);
    EXPECT_STREQ(s.fid26, "x");
    EXPECT_DOUBLE_EQ(s.fid27, 1.5);
    // Ids such as 28, 100, 101 and 140 are stored as a single character and compared as one,
    // unlike the text members around them. Id 3208 also carries one letter but is a text.
    EXPECT_EQ(s.fid28, 'C');
    EXPECT_STREQ(s.dateText, "2026-12-30");
    EXPECT_STREQ(s.fid30, "t30");
    EXPECT_DOUBLE_EQ(s.preClose, 310.5);
    EXPECT_STREQ(s.nameBig5, "n36");
    EXPECT_STREQ(s.fid73, "SEHK1");
    EXPECT_STREQ(s.fid75, "t75");
    EXPECT_EQ(s.fid100, 'a');
    EXPECT_EQ(s.fid101, 'b');
    EXPECT_DOUBLE_EQ(s.fid104, 1.04);
    EXPECT_DOUBLE_EQ(s.fid118, 1.18);
    EXPECT_DOUBLE_EQ(s.fid133, 1.33);
    EXPECT_DOUBLE_EQ(s.fid137, 1.37);
    EXPECT_EQ(s.fid140, 'c');
    EXPECT_STREQ(s.fid141, "HKD");
    EXPECT_STREQ(s.fid200, "t200");
    EXPECT_STREQ(s.fid201, "t201");
    EXPECT_EQ(s.prevOpenInterest, 32);
    EXPECT_EQ(s.fid403, 'd');
    EXPECT_DOUBLE_EQ(s.fid504, 5.04);
    EXPECT_STREQ(s.nameGb, "n505");
    EXPECT_EQ(s.fid542, 2);
    EXPECT_STREQ(s.fid543, "t543");
    EXPECT_STREQ(s.fid544, "t544");
    EXPECT_DOUBLE_EQ(s.fid560, 5.6);
    EXPECT_DOUBLE_EQ(s.fid605, 6.05);
    EXPECT_STREQ(s.fid3200, "t3200");
    EXPECT_STREQ(s.fid3203, "t3203");
    EXPECT_STREQ(s.fid3204, "t3204");
    EXPECT_EQ(s.fid3205, 'e');
    EXPECT_EQ(s.fid3207, 'f');
    EXPECT_STREQ(s.fid3208, "g");
    EXPECT_DOUBLE_EQ(s.fid3403, 34.03);
    EXPECT_EQ(s.fid3500, 'h');
    EXPECT_EQ(s.fid3510, 'i');
    EXPECT_EQ(s.fid3525, 3);
}

// A callback needs at least one flag. Price fields set 1 and static fields set 2, while the texts
// of the quote part, unknown ids and code lists set none, so an update holding only those is
// silent.
TEST(QuoteFeedParser, ChangeFlagsFollowTheGroupsAndTheImageRule)
{
    struct Case
    {
        const char* line;
        int flags;  // -1: no callback
    };
    // The image rule is a fallback: an image with no field, or only field 0, reports both parts.
    // Any other id ends the fallback, even an unknown one, which is why "image|00700|9999|1|"
    // gives no callback although the same line with field 0 gives 3.
    const Case cases[] = {
        {"image|00700|0|x|", 3},          // only field 0: both parts
        {"update|00700|0|x|", -1},
        {"image|00700||", 3},              // nothing at all
        {"update|00700|33|10:00|", -1},    // texts of the quote part
        {"update|00700|120|1|121|2|3501|a|3502|b|", -1},
        {"update|00700|9999|1|", -1},     // unknown id
        {"image|00700|9999|1|", 0 - 1},   // unknown id clears nothing-seen
        {"update|00700|3||", 1},           // empty value still reports
        {"update|00700|31|1|", 2},
        {"update|00700|31|1|3|2|", 3},
        {"update|00700|abc|1|", -1},      // a non-numeric id is field 0
        {"update|00700|135|A B|", -1},     // code list only
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed(c.line);
        const auto stocks = f.spi.stocks();
        if (c.flags < 0) {
            EXPECT_TRUE(stocks.empty()) << c.line;
        } else {
            ASSERT_EQ(stocks.size(), 1u) << c.line;
            EXPECT_EQ(stocks[0].flags, c.flags) << c.line;
        }
    }
    Fixture f;
    f.feed("update|00700|3|5.5|");
    f.feed("update|00700|3||");
    ASSERT_EQ(f.spi.stocks().size(), 2u);
    // An empty value is stored as zero; it does not mean "unchanged". The 5.5 of the first line is
    // gone.
    EXPECT_DOUBLE_EQ(f.spi.stocks()[1].quoteInfo.lastPrice, 0.0);
}

TEST(QuoteFeedParser, ValuesKeepTheirLastStateAcrossMessages)
{
    Fixture f;
    f.feed("image|00700|3|10|31|9|21|LONG NAME|");
    // The second line names neither field 31 nor a new symbol. The parser keeps one record per
    // symbol and the callback carries all of it, so the 9 from the first line must still be there.
    f.feed("update|00700|21|AB|3|11|3|12|");
    const auto stocks = f.spi.stocks();
    ASSERT_EQ(stocks.size(), 2u);
    EXPECT_DOUBLE_EQ(stocks[1].quoteInfo.lastPrice, 12);  // a field sent twice keeps its last value
    EXPECT_DOUBLE_EQ(stocks[1].staticInfo.preClose, 9);  // untouched fields stay
    EXPECT_STREQ(stocks[1].staticInfo.name, "AB");       // no left-over of the longer text
}

TEST(QuoteFeedParser, IntegersSaturateAtTheirWidth)
{
    struct Case
    {
        const char* field;
        const char* value;
        int64_t expected;
    };
    // Id 17 is converted with 64 bits and id 16 with 32 bits, even though both are compared as
    // 64-bit numbers here. So 5000000000 stays exact in the first and becomes 2147483647 in the
    // second. Leading blanks and a plus sign are accepted, conversion stops at the first character
    // that is no digit, and text without digits gives 0.
    const Case cases[] = {
        {"17", "5000000000", 5000000000LL},               // 64-bit volume exact
        {"16", "5000000000", 2147483647LL},               // 32-bit conversion, widened
        {"16", "-5000000000", -2147483648LL},
        {"17", "99999999999999999999", std::numeric_limits<int64_t>::max()},
        {"17", "-99999999999999999999", std::numeric_limits<int64_t>::min()},
        {"3515", "-12", -12},
        {"16", " +42xyz", 42},
        {"16", "abc", 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed(std::string("update|00700|") + c.field + "|" + c.value + "|");
        // stocks() returns a copy: keep it alive while reading from it.
        const auto stocks = f.spi.stocks();
        ASSERT_EQ(stocks.size(), 1u) << c.field << " " << c.value;
        const NnsMdQuoteInfo& q = stocks[0].quoteInfo;
        // Picks the member that the id of the row fills. Anything but 17 and 3515 is read from
        // bidVolume[0], so a row with a further id needs its own branch here.
        const int64_t got = std::string(c.field) == "17"     ? q.volume
                            : std::string(c.field) == "3515" ? q.fid3515
                                                             : q.bidVolume[0];
        EXPECT_EQ(got, c.expected) << c.field << " " << c.value;
    }
}

TEST(QuoteFeedParser, NumbersFollowTheCLocaleWhateverTheProcessLocale)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // "12,5" must give 12 under both locales; a conversion that followed a decimal-comma locale
    // would read 12.5. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it rounds to
    // the even neighbour ending in 992. Hexadecimal input is accepted, and overflow gives
    // HUGE_VAL.
    const Case cases[] = {
        {"123.45", 123.45}, {"-0.5", -0.5}, {"+7", 7}, {"  3.25", 3.25}, {"1e3", 1000}, {"2.5E-2", 0.025},
        {".5", 0.5},        {"12,5", 12},   {"abc", 0}, {"", 0},          {"1.5xyz", 1.5}, {"0x10", 16},
        {"--1", 0},         {"1e999", HUGE_VAL}, {"0.1", 0.1}, {"-320.25", -320.25}, {"1.", 1},
        {"123456789012345", 123456789012345.0}, {"1234567890.12345678", 1234567890.12345678},
        {"0.000000000000001", 1e-15}, {"9007199254740993", 9007199254740992.0}, {"0X1A", 26},
    };
    // Run once before and once after the locale changes, against the same table, so a difference
    // between the two runs can only come from the locale.
    auto check = [&](const char* when) {
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(nnsmd::toDouble(c.text, int(std::strlen(c.text))), c.value) << c.text << " " << when;
        EXPECT_EQ(nnsmd::toInt32("2147483648", 10), 2147483647);
        // The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int, so
        // negating that literal would not be an int expression.
        EXPECT_EQ(nnsmd::toInt32("-2147483649", 11), -2147483647 - 1);
        EXPECT_EQ(nnsmd::toInt32("-2147483648", 11), -2147483647 - 1);
    };
    check("C locale");

    // A decimal-comma locale compiled into a private directory.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A nonzero result also covers a localedef that could not be started. The test is then
    // skipped, but the check under the starting locale has already run.
    const int rc = QProcess::execute(QStringLiteral("localedef"),
                                     {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                      QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (rc != 0)
        GTEST_SKIP() << "localedef cannot build de_DE here";
    // LOCPATH tells the C library where to look for compiled locales, so it must point to the
    // private directory before setlocale is called. The old value is kept for the restore at the
    // end.
    const QByteArray oldLocPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    // A null name only asks for the current setting. It is copied into a string because a later
    // setlocale call may overwrite the returned text.
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_DOUBLE_EQ(std::strtod("123.45", nullptr), 123.0);  // the fault being guarded against
    check("de_DE");
    Fixture f;
    f.feed("update|00700|3|123.45|");
    EXPECT_DOUBLE_EQ(f.spi.stocks().at(0).quoteInfo.lastPrice, 123.45);
    // Locale and environment belong to the whole process, so both are put back for the tests that
    // run after this one.
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());
    // A null array means that the variable was not set at all, so it is removed again instead of
    // being left behind as an empty value.
    if (oldLocPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", oldLocPath);
}

TEST(QuoteFeedParser, TextsAreCutWithoutSplittingTwoByteCharacters)
{
    struct Case
    {
        std::string value;
        std::string stored;
    };
    const std::string big5Pipe = "\xA5\x7C";  // second byte is "|"
    // The member for field 20 holds 15 bytes plus the terminator. With 14 letters in front, the
    // two-byte character would end at byte 16, so it is left out whole and 14 bytes are stored;
    // with 13 letters it ends at byte 15 and stays. The price after the text shows that parsing
    // went on at the right delimiter.
    const Case cases[] = {
        {"SEHK", "SEHK"},
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNO"},                      // fid20 holds 15 bytes
        {"ABCDEFGHIJKLMN" + big5Pipe, "ABCDEFGHIJKLMN"},                 // the pair would end past the member
        {"ABCDEFGHIJKLM" + big5Pipe, "ABCDEFGHIJKLM" + big5Pipe},       // it fits exactly
        {big5Pipe + big5Pipe, big5Pipe + big5Pipe},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed("image|00700|20|" + c.value + "|3|1|");
        ASSERT_EQ(f.spi.stocks().size(), 1u);
        EXPECT_EQ(std::string(f.spi.stocks()[0].staticInfo.fid20), c.stored) << c.value;
        EXPECT_DOUBLE_EQ(f.spi.stocks()[0].quoteInfo.lastPrice, 1.0) << c.value;  // the "|" inside did not split
    }
    // A topic holding such a character is not cut at its second byte.
    Fixture f;
    f.feed("image|AB" + big5Pipe + "|3|2|");
    ASSERT_EQ(f.spi.stocks().size(), 1u);
    EXPECT_EQ(f.spi.stocks()[0].symbol, "AB" + big5Pipe);
    // A lead byte last on the line never steps past its end.
    Fixture g;
    // The line ends right after a lead byte, with no second byte and no closing delimiter. The
    // lone lead byte is dropped and "ab" is stored, and the callback still comes.
    std::string tail = "update|00700|36|ab\xA5";
    g.parser.ParseMessage(tail.data(), int(tail.size()));
    ASSERT_EQ(g.spi.stocks().size(), 1u);
    EXPECT_STREQ(g.spi.stocks()[0].staticInfo.nameBig5, "ab");
}

TEST(QuoteFeedParser, OverLongIdsValuesAndSymbolsEndTheLine)
{
    // Declared outside the loop, so the count at the end covers all rows together.
    LogCapture log;
    struct Case
    {
        std::string line;
        std::vector<std::string> events;
    };
    const std::string sym31(31, 'A');
    const std::string sym32(32, 'A');
    // The rows come in pairs around each limit. A 19-byte id is still read as field 3, while a
    // 20-byte one stops the line. A symbol may have 31 bytes, also behind TICKER_ or in field 0 of
    // a depth line. In the row with 8192 digits the loop ends before field 0 is reached, so the
    // depth record goes out with an empty symbol.
    const Case cases[] = {
        // An id of 20 bytes ends the pairs; what came before stays.
        {"update|00700|3|1|00000000000000000003|2|", {"stock 00700 1"}},
        {"update|00700|0000000000000000003|2|", {"stock 00700 1"}},
        {"image|" + sym31 + "|3|1|", {"stock " + sym31 + " 1"}},
        {"image|" + sym32 + "|3|1|", {}},
        {"image|TICKER_" + sym32 + "|3|1|", {}},
        {"image|ORDDP_X|0|" + sym32 + "|416|1:2:3:4|", {}},
        {"image|ORDDP_X|0|" + sym31 + "|416|1:2:3:4|", {"depth " + sym31}},
        {"image|ORDDP_X|416|" + std::string(8192, '1') + "|0|A|", {"depth "}},  // value past 8191 ends the loop
        {"image|SPREAD1|73|" + std::string(1024, '1') + "|", {}},
        {"image|SPREAD1|73|" + std::string(1023, '1') + "|", {"keyvalue SPREAD1"}},
        {"image|" + std::string(128, 'A') + "|3|1|", {}},
        {std::string(128, 'i') + "|00700|3|1|", {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed(c.line);
        EXPECT_EQ(f.spi.events(), c.events) << c.line.substr(0, 60);
    }
    // Three rows carry a 32-byte symbol: as a plain topic, behind TICKER_ and in field 0 of a
    // depth line.
    EXPECT_GE(log.count("longer than 31 bytes, line dropped"), 3);
}

TEST(QuoteFeedParser, CodeListsComeFromUpdatesOnly)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> codes;
        int lists;
    };
    // Two lists in one line give one callback, and the later list replaces the earlier one: "A" is
    // gone and "B", "C" remain. A code of 16 bytes ends the list, so the "C" behind it is lost
    // too, while the 15-byte code before it is kept. An empty list is not reported.
    const Case cases[] = {
        {"update|HSI|135|00700 00005 00001|", {"00700", "00005", "00001"}, 1},
        {"image|HSI|135|00700 00005 00001|", {}, 0},
        {"update|HSI|135|A|135|B C|", {"B", "C"}, 1},
        {"update|HSI|135|AAAAAAAAAAAAAAA BBBBBBBBBBBBBBBB C|", {"AAAAAAAAAAAAAAA"}, 1},  // a 16-byte code ends it
        {"update|HSI|135||", {}, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.feed(c.line);
        EXPECT_EQ(int(f.spi.codeLists().size()), c.lists) << c.line;
        if (c.lists) {
            // The codes are read from the parser's own state, not from the callback, so they are
            // compared only for rows where a list was reported.
            EXPECT_EQ(f.parser.codeList(), c.codes) << c.line;
            EXPECT_STREQ(f.parser.listSymbol(), "HSI");
        }
    }
}

TEST(QuoteFeedParser, TickerHistoriesKeepTheFiveNewest)
{
    Fixture f;
    // Seven lines go into a history with room for five, so the filled count climbs to 5 and stays
    // there while prices 1 and 2 drop out.
    for (int i = 1; i <= 7; ++i)
        f.feed("image|TICKER_00700|3|" + std::to_string(i) + "|4|100|33|10:00:0" + std::to_string(i) + "|43|U|");
    f.feed("image|TICKER_HSIZ6|3|24000|4|2|8|9|457|5|33|10:01:00|");
    f.feed("image|TICKER_HSIZ6|3|24001|");
    const auto tickers = f.spi.tickers();
    ASSERT_EQ(tickers.size(), 9u);
    EXPECT_TRUE(tickers[0].numeric);
    EXPECT_EQ(tickers[0].filled, 1);
    EXPECT_EQ(tickers[6].filled, 5);
    EXPECT_DOUBLE_EQ(tickers[6].price, 7);
    EXPECT_EQ(tickers[6].qty, 100);
    EXPECT_EQ(tickers[6].time, "10:00:07");
    EXPECT_EQ(tickers[6].flag, 'U');
    // The second argument selects the table of numeric symbols. A symbol that is not in the chosen
    // table gives a null pointer, as the last check shows for HSIZ6.
    const NnsMdTickerHistory* h = f.parser.tickerHistory("00700", true);
    ASSERT_NE(h, nullptr);
    // recent[0] is the newest entry: the prices run 7, 6, 5, 4, 3. The cast fits because this
    // history was taken from the numeric table.
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(static_cast<const NnsMdNumTicker*>(h->recent[i])->tradePrice, 7 - i);
    EXPECT_FALSE(tickers[7].numeric);
    EXPECT_EQ(tickers[7].fid457, 5);
    EXPECT_EQ(tickers[8].filled, 2);
    EXPECT_EQ(f.parser.tickerHistory("HSIZ6", true), nullptr);  // the two tables are separate
}

TEST(QuoteFeedParser, DepthAndSpreadRecords)
{
    Fixture f;
    // The symbol of a depth record comes from field 0, not from the topic, so the next line yields
    // a record with an empty symbol. The level texts of 416 and 417 are passed on as they came,
    // without being split.
    f.feed("image|ORDDP_00700|0|00700|416|1:300:10.5:2,2:100:10.4:1|417|1:50:10.6:1|");
    f.feed("image|ORDDP_00700|416|1:1:1:1|");     // no field 0: empty symbol
    f.feed("image|ORDDP_00700|");                 // empty rest: no record
    // Only field 73 supplies the value, and the first one wins: "b" is kept and "c" ignored, the
    // opposite of quote lines, where the last value stays. SPREADY has no field 73 and so gives no
    // record.
    f.feed("image|SPREADX|72|a|73|b|73|c|");
    f.feed("image|SPREADY|72|a|");
    const auto depths = f.spi.depths();
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_EQ(depths[0].symbol, "00700");
    EXPECT_EQ(depths[0].bids, "1:300:10.5:2,2:100:10.4:1");
    EXPECT_EQ(depths[0].asks, "1:50:10.6:1");
    EXPECT_EQ(depths[1].symbol, "");
    const auto kv = f.spi.keyValues();
    ASSERT_EQ(kv.size(), 1u);
    EXPECT_EQ(kv[0], std::make_pair(std::string("SPREADX"), std::string("b")));
}

TEST(QuoteFeedParser, TokenizersFollowTheirCapacityRules)
{
    struct Case
    {
        const char* text;
        int capacity;
        bool strict;  // Next instead of NextCopy
        // Each number is the length of the token returned by one call, and -1 stands for no token,
        // whether the text is used up or the token does not fit.
        std::vector<int> results;
    };
    // With capacity 2, NextCopy accepts "ab" because it needs no room for a terminator; Next
    // refuses it and needs capacity 3. Two delimiters in a row give empty tokens of length 0,
    // which are different from the -1 at the end.
    const Case cases[] = {
        {"ab|cd|", 2, false, {2, 2, -1}},
        {"ab|cd|", 2, true, {-1, -1}},  // a middle token needs room for a terminator
        {"ab|cd|", 3, true, {2, 2, -1}},
        {"ab|cd", 2, false, {2, 2, -1}},  // the last token without delimiter
        {"abc|d|", 2, false, {-1, -1}},   // too long: pos stays, so it stays too long
        {"||", 2, false, {0, 0, -1}},
        {"", 2, false, {-1}},
    };
    for (const Case& c : cases) {
        NnsLineParse p(c.text, int(std::strlen(c.text)), "|");
        p.Reset(c.text, int(std::strlen(c.text)));
        std::vector<int> got;
        for (size_t i = 0; i < c.results.size(); ++i) {
            // The buffer is larger than every capacity in the table. The limit under test is the
            // capacity passed to the call, not the size of the array.
            char buf[16] = {};
            got.push_back(c.strict ? p.Next(buf, c.capacity) : p.NextCopy(buf, c.capacity));
        }
        EXPECT_EQ(got, c.results) << c.text << " cap " << c.capacity;
    }
}

TEST(QuoteFeedParser, UnderlyerListReadsQuotedCsv)
{
    struct Case
    {
        const char* content;
        std::set<std::string> underlyers;
    };
    // The first row is a header and the second column holds the code; a row without a second
    // column is skipped. Blanks are trimmed around plain values but kept inside quotes, where a
    // doubled quote stands for one and commas and line breaks are ordinary text. TMC is in the set
    // whenever the file could be read, even if it holds only the header.
    const Case cases[] = {
        {"Code,Symbol\n", {"TMC"}},
        {"Code,Symbol\n1,00700\n2, 00005 ,x\n3\n", {"00700", "00005", "TMC"}},
        {"h,h\r\n1,\"A,B\"\r\n2,\"say \"\"hi\"\"\"\n3,\" sp \"", {"A,B", "say \"hi\"", " sp ", "TMC"}},
        {"h,h\n1,\"two\nlines\"\n", {"two\nlines", "TMC"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("UnderlyerList.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closing writes out the buffered bytes; the parser opens the file by its path and would
        // otherwise find it incomplete.
        file.close();
        RecordingSpi spi;
        NnsMdParser parser(&spi);
        parser.LoadUnderlyerList(path.toStdString());
        EXPECT_EQ(parser.underlyers(), c.underlyers) << c.content;
    }
    // Starts after the loop, so the counts below concern only the missing file.
    LogCapture log;
    RecordingSpi spi;
    NnsMdParser parser(&spi);
    parser.LoadUnderlyerList(dir.filePath(QStringLiteral("missing.csv")).toStdString());
    // Without a file even TMC is absent, yet the list counts as loaded: that mark means the
    // attempt was made, not that there are entries.
    EXPECT_TRUE(parser.underlyers().empty());
    EXPECT_TRUE(parser.underlyersLoaded());
    // The list is optional (nothing reads it yet): its absence is no error.
    EXPECT_EQ(log.count(QStringLiteral(" ERROR ")), 0);
    EXPECT_EQ(log.count("[NnsMdParser] LoadUnderlyerList error, Error: Cannot load underlyer list from file "
                        "UnderlyerList.csv."),
              1);
}
