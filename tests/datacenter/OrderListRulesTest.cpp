// The rules every order and fill list shares: the order-type text written
// into a record, the list sort rule, the status categories and the account
// condition.
#include <gtest/gtest.h>

#include <QDateTime>

#include "OrderConversion.h"
#include "OrderListRules.h"

using UIShowStruct::STOrderData;
using orderlist::SortField;

// Two calls of setOrderTypeText, one from record to record and one in place. Text already in the
// target is replaced, not appended to, and the source record keeps its own text.
TEST(OrderListRules, SetOrderTypeTextReadsTheSourceAndWritesTheTarget)
{
    STOrderData source;
    source.instruction1 = 0x8000000; // conditional
    source.orderInstruction.type = 6;
    source.shortSell = 3;
    source.orderTypeText = QStringLiteral("left alone");
    STOrderData target;
    target.orderTypeText = QStringLiteral("stale");
    target.instruction = 0x200; // the target's own words are not read
    COrderConversion::setOrderTypeText(source, target);
    EXPECT_EQ("OCO,LongSell", target.orderTypeText);
    EXPECT_EQ("left alone", source.orderTypeText);

    // Source and target are the same object here, so the text has to come from the instruction
    // words alone; the old "stale" must not leak into "LO, Inactive,T+1".
    STOrderData same;
    same.instruction = 0x20;
    same.instruction2 = 0x200;
    same.orderTypeText = QStringLiteral("stale");
    COrderConversion::setOrderTypeText(same, same);
    EXPECT_EQ("LO, Inactive,T+1", same.orderTypeText);
}

namespace {

// The date and the zone are fixed, so two values differ only by time of day and the machine's own
// time zone cannot change the order.
QDateTime utc(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 3), QTime(h, m, s, ms), Qt::UTC);
}

} // namespace

TEST(OrderListRules, LessThanByFieldKind)
{
    // One side of a comparison. A row fills in the value its field sorts on and leaves the rest
    // blank, zero or invalid.
    struct Side
    {
        const char* text;
        double number;
        QDateTime time;
        const char* orderNo;
    };
    struct Case
    {
        SortField field;
        Side a;
        Side b;
        // Both directions are stated because descending is not the negation of ascending: equal
        // records must give false both ways, or a sort would see each one before the other.
        bool ascending; // lessThan(a, b) ascending
        bool descending;
        const char* why;
    };
    const QDateTime none;
    // The price rows differ by 0.0000004, inside the 1e-6 tolerance, and by 0.00001, outside it.
    // Their order numbers differ too, so a tie break on the order number would show up as true. In
    // the row with 900 and 100 milliseconds the seconds are equal, so "10" and "2" decide, and as
    // text "10" comes first.
    const Case cases[] = {
        {SortField::Symbol, {"ABC", 0, none, "1"}, {"abc", 0, none, "1"}, true, false, "upper case first"},
        {SortField::Symbol, {"abc", 0, none, "1"}, {"ABC", 0, none, "1"}, false, true, "case-sensitive"},
        {SortField::Symbol, {"abc", 0, none, "1"}, {"abc", 0, none, "2"}, false, false, "equal texts"},
        {SortField::Price, {"", 100.0000001, none, "1"}, {"", 100.0000005, none, "2"}, false, false,
         "within 1e-6 is equal"},
        {SortField::Price, {"", 100.0000005, none, "1"}, {"", 100.0000001, none, "2"}, false, false,
         "within 1e-6 both ways"},
        {SortField::Price, {"", 100.0, none, "1"}, {"", 100.00001, none, "2"}, true, false, "beyond 1e-6"},
        {SortField::CreatedTime, {"", 0, none, "1"}, {"", 0, utc(9, 0, 0), "2"}, false, true,
         "invalid time last ascending, first descending"},
        {SortField::CreatedTime, {"", 0, utc(9, 0, 0), "1"}, {"", 0, none, "2"}, true, false, "valid before invalid"},
        {SortField::CreatedTime, {"", 0, utc(9, 0, 1), "1"}, {"", 0, utc(9, 0, 2), "0"}, true, false,
         "seconds decide"},
        {SortField::CreatedTime, {"", 0, utc(9, 0, 1, 900), "2"}, {"", 0, utc(9, 0, 1, 100), "10"}, false, true,
         "same second: order numbers as text"},
        {SortField::CreatedTime, {"", 0, none, "1"}, {"", 0, none, "2"}, true, false,
         "two invalid times tie on the order number"},
        {SortField::UpdatedTime, {"", 0, utc(9, 0, 1, 900), "1"}, {"", 0, utc(9, 0, 1, 100), "2"}, false, false,
         "no tie break on the updated time"},
        {SortField::None, {"a", 1, none, "1"}, {"b", 2, none, "2"}, false, false, "a column that does not sort"},
    };
    for (const Case& c : cases) {
        STOrderData a;
        STOrderData b;
        // The pair holds a pointer to the record, so the loop fills a and b themselves and not
        // copies. The time goes into both time fields, which lets one column of the table serve
        // CreatedTime and UpdatedTime.
        for (auto [r, s] : {std::pair{&a, c.a}, std::pair{&b, c.b}}) {
            r->symbol = s.text;
            r->price = s.number;
            r->createdTime = s.time;
            r->updatedTime = s.time;
            r->orderNo = s.orderNo;
        }
        EXPECT_EQ(c.ascending, orderlist::lessThan(a, b, c.field, 0)) << c.why;
        EXPECT_EQ(c.descending, orderlist::lessThan(a, b, c.field, 1)) << c.why;
    }
    // A key without a record never sorts first.
    STOrderData a;
    EXPECT_FALSE(orderlist::lessThan(orderlist::SortItem{}, orderlist::sortItem(a, SortField::OrderNo),
                                     SortField::OrderNo, 0));
    // An invalid time becomes the largest unsigned 32-bit value. That puts it last ascending and
    // first descending, and makes two invalid times equal, leaving the order number to decide.
    EXPECT_EQ(4294967295u, orderlist::sortSeconds(QDateTime()));
}

TEST(OrderListRules, StatusCategoriesAndTheAccountCondition)
{
    // In the table these bits matter for status 6: with neither set the record belongs to category
    // 7, with either or both it moves to 8, 9 or both and leaves 7.
    constexpr uint32_t algo = 0x8000000;
    constexpr uint32_t pending = 0x1000000;
    struct Case
    {
        int status;
        uint32_t instruction1;
        // An empty set means that no category hides the record, as for status 0 and 7.
        QSet<int> hiddenBy; // every category among 1..9 that hides it
    };
    const Case cases[] = {
        {-1, 0, {1}},    {1, 0, {2}},       {2, 0, {3}},       {3, 0, {4}},
        {4, 0, {5}},     {5, 0, {6}},       {6, 0, {7}},       {6, algo, {8}},
        {6, pending, {9}}, {6, algo | pending, {8, 9}}, {0, 0, {}}, {7, 0, {}},
    };
    for (const Case& c : cases) {
        STOrderData r;
        r.status = c.status;
        r.instruction1 = c.instruction1;
        // Each category is passed alone, so a row proves the misses as well as the hits.
        for (int category = 1; category <= 9; ++category)
            EXPECT_EQ(c.hiddenBy.contains(category), orderlist::statusCategoryHidden(r, {category}))
                << "status " << c.status << " bits " << std::hex << c.instruction1 << std::dec << " category "
                << category;
    }

    // The account must match whole and in case: "B2" and "b" are hidden, and so is an empty
    // account.
    OrderFiltering account;
    account.type = 3;
    account.text2 = QStringLiteral("B");
    for (const char* other : {"A", "B2", "b", ""})
        EXPECT_TRUE(orderlist::accountConditionHides(account, other)) << other;
    EXPECT_FALSE(orderlist::accountConditionHides(account, "B"));
    OrderFiltering symbol = account;
    symbol.type = 2; // the account text of another kind is no account condition
    EXPECT_FALSE(orderlist::accountConditionHides(symbol, "A"));
}

TEST(OrderListRules, HistoryQueryConditions)
{
    // The text goes into both text1 and text6, so one helper builds the symbol rows (kind 2) and
    // the order number rows (kind 6).
    auto make = [](int kind, int choice = 0, const char* text = "") {
        OrderFiltering c;
        c.type = kind;
        c.choice = choice;
        c.text1 = c.text6 = QString::fromUtf8(text);
        return c;
    };
    auto day = [](int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); };
    // The end is given as midnight at the start of 9 March, yet that whole day counts: 23:59:59 on
    // the 9th is kept and 00:00 on the 10th is hidden.
    OrderFiltering march = make(7);
    march.beginTime = day(5);
    march.endTime = day(9);
    OrderFiltering openEnd = march;
    openEnd.endTime = QDateTime();

    STOrderData longTrade;
    longTrade.direction = 0;
    longTrade.symbol = QStringLiteral("HSIH6");
    longTrade.orderNo = QStringLiteral("H00123");
    longTrade.createdTime = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59));
    STOrderData deposit = longTrade;  // a cash record: direction 1, marked 1
    deposit.direction = 1;
    deposit.instruction2 = 1;
    // Direction stays 0 as in the long trade, so only instruction2 sets this record apart.
    STOrderData hold = longTrade;
    hold.instruction2 = 5;

    const struct
    {
        const char* what;
        OrderFiltering condition;
        // A reference, not a copy: the records above must outlive the table, and changing one
        // would change its rows.
        const STOrderData& record;
        // The two lists can disagree. Choice 1 hides the deposit from orders but keeps it among
        // fills, although its direction is 1 in both.
        bool hiddenFromOrders;
        bool hiddenFromFills;
    } cases[] = {
        {"long kept", make(1, 0), longTrade, false, false},
        {"short hides long", make(1, 1), longTrade, true, true},
        {"short hides a deposit on orders only", make(1, 1), deposit, true, false},
        {"deposit kept by deposit", make(1, 3), deposit, false, false},
        {"withdraw hides a deposit", make(1, 2), deposit, true, false},
        {"hold kept by hold", make(1, 4), hold, false, false},
        {"release hides a trade", make(1, 5), longTrade, true, false},
        {"symbol part", make(2, 0, "SIH"), longTrade, false, false},
        {"symbol case matters", make(2, 0, "hsi"), longTrade, true, true},
        {"order number part", make(6, 0, "0012"), longTrade, false, false},
        {"other number", make(6, 0, "H9"), longTrade, true, true},
        {"last second of the end day", march, longTrade, false, false},
        {"open end", openEnd, longTrade, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orderlist::historyConditionHides(c.condition, c.record, true), c.hiddenFromOrders) << c.what;
        EXPECT_EQ(orderlist::historyConditionHides(c.condition, c.record, false), c.hiddenFromFills) << c.what;
    }
    // The nearest misses on either side: 4 March 23:59:59 is one second before the range opens,
    // and 10 March 00:00 is the first moment after it.
    STOrderData early = longTrade;
    early.createdTime = day(4).addSecs(86399);
    STOrderData late = longTrade;
    late.createdTime = day(10);
    // A record without a valid time cannot be placed in the range and is hidden.
    STOrderData undated = longTrade;
    undated.createdTime = QDateTime();
    for (const STOrderData* r : {&early, &late, &undated})
        EXPECT_TRUE(orderlist::historyConditionHides(march, *r, true)) << r->createdTime.toString().toStdString();
    // An invalid end time means no upper limit, so the record that the closed range hides is kept
    // here.
    EXPECT_FALSE(orderlist::historyConditionHides(openEnd, late, true));
}
