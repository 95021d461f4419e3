#include "SpreadTable.h"

#include <climits>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// The Hong Kong securities ladder: upper bound, tick.
const QString kHkLadder = QStringLiteral(
    "0.25,0.001,0.5,0.005,10,0.01,20,0.02,100,0.05,200,0.1,500,0.2,1000,0.5,2000,1,5000,2,9995,5");

CSpreadTable hkTable(double minimumPrice = 1e-9)
{
    CSpreadTable t;
    EXPECT_TRUE(t.parse(kHkLadder, minimumPrice, -1));
    return t;
}

TEST(SpreadTableParse, AcceptsPairsAndKeepsStepsReadBeforeABadPair)
{
    struct Case
    {
        const char* text;
        int decimals;
        bool ok;
        int steps;
        double minPrice; // 0 = left at its start value
    } cases[] = {
        {"0.25,0.001,0.5,0.005", -1, true, 2, 1e-9},
        {" 10 , 0.5 ", -1, true, 1, 1e-9},
        {"", -1, false, 0, 0},
        {"0.25", -1, false, 0, 0},
        {"0.25,0.001,0.5", -1, false, 0, 0},
        {"0.25,0.001,0.5,0", -1, false, 1, 1e-9},
        {"0.25,0.001,abc,0.005,1,0.01", -1, false, 1, 1e-9},
        {"0,0.001", -1, false, 0, 1e-9},
    };
    for (const Case& c : cases) {
        CSpreadTable t;
        EXPECT_EQ(t.parse(QString::fromLatin1(c.text), 1e-9, c.decimals), c.ok) << c.text;
        EXPECT_EQ(t.steps().size(), c.steps) << c.text;
        EXPECT_DOUBLE_EQ(t.getMinPrice(), c.minPrice) << c.text;
        EXPECT_DOUBLE_EQ(t.getMaxPrice(), 1000000.0);
    }
}

TEST(SpreadTableParse, DecimalsComeFromTheTickUnlessGiven)
{
    CSpreadTable derived;
    ASSERT_TRUE(derived.parse(QStringLiteral("1,0.00000001,2,0.0625,10,0.001,100,0.5,1000,5"), 1e-9, -1));
    QList<int> decimals;
    for (const auto& s : derived.steps())
        decimals << s.decimals;
    EXPECT_EQ(decimals, (QList<int>{8, 4, 3, 1, 0}));

    // A security listed on SEHK gets 3 decimals on every step.
    CSpreadTable fixed;
    ASSERT_TRUE(fixed.parse(kHkLadder, 1e-9, 3));
    EXPECT_EQ(fixed.formatPrice(600, 0), QStringLiteral("600.000"));
    EXPECT_EQ(fixed.getDecimals(0.1), 3);

    // A second parse replaces the ladder.
    ASSERT_TRUE(fixed.parse(QStringLiteral("5,0.5"), -1e8, -1));
    EXPECT_EQ(fixed.steps().size(), 1);
    EXPECT_DOUBLE_EQ(fixed.getMinPrice(), -1e8);
}

TEST(SpreadTableLookup, StepBoundariesBelongToTheLowerStep)
{
    const CSpreadTable t = hkTable();
    struct Case
    {
        double price;
        const char* text; // formatPrice(price, 0)
        int decimals;
        double above;
        double below;
    } cases[] = {
        {0.1, "0.100", 3, 0.001, 0.001},
        {0.25, "0.250", 3, 0.005, 0.001},
        {0.2500000015, "0.250", 3, 0.005, 0.005}, // lookups at price -+ 1e-9
        {0.251, "0.251", 3, 0.005, 0.005},
        {10, "10.00", 2, 0.02, 0.01},
        {10.02, "10.02", 2, 0.02, 0.02},
        {100, "100.00", 2, 0.1, 0.05},
        {9995, "9995", 0, 5, 5},
        {20000, "20000", 0, 5, 5}, // above every bound: the last step
        {-3, "-3.000", 3, 0.001, 0.001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.formatPrice(c.price, 0), QString::fromLatin1(c.text)) << c.price;
        EXPECT_EQ(t.getDecimals(c.price), c.decimals) << c.price;
        EXPECT_DOUBLE_EQ(t.getTickSizeAbove(c.price), c.above) << c.price;
        EXPECT_DOUBLE_EQ(t.getTickSizeBelow(c.price), c.below) << c.price;
    }
    EXPECT_EQ(t.formatPrice(10, 2), QStringLiteral("10.0000"));
    EXPECT_EQ(t.formatPrice(0.1, 9), QStringLiteral("0.10000000")); // at most 8
    EXPECT_EQ(t.formatPrice(10, -5), QStringLiteral("10"));

    const CSpreadTable empty;
    EXPECT_EQ(empty.formatPrice(1.23456, 2), QStringLiteral("1.235"));
    EXPECT_EQ(empty.getDecimals(1), 0);
    EXPECT_DOUBLE_EQ(empty.getTickSizeAbove(1), 0);
    EXPECT_DOUBLE_EQ(empty.getTickSizeBelow(1), 0);
}

TEST(SpreadTableTicks, MovesAcrossBoundariesAndStopsAtTheRange)
{
    const CSpreadTable t = hkTable();
    CSpreadTable combo = hkTable(-1e8);
    struct Case
    {
        const CSpreadTable* table;
        double price;
        int n; // > 0 up, < 0 down (priceDownTicks with -n)
        double expected;
    } cases[] = {
        {&t, 0.248, 3, 0.255},     // 0.249, 0.25, then the 0.005 step
        {&t, 0.25, 1, 0.255},
        {&t, 0.255, -1, 0.25},
        {&t, 0.25, -1, 0.249},
        {&t, 9.99, 2, 10.02},
        {&t, 10, -1, 9.99},
        {&t, 0.1, 50, 0.15},       // no drift after many 0.001 additions
        {&t, 1.0, 110, 2.1},
        {&t, 1.0, 111, 0},         // more than 110 ticks
        {&t, 1.0, -111, 0},
        {&t, 3.21, 0, 3.21},
        {&t, 0, 2, 0.002},         // two ticks above 0
        {&t, 0.002, -5, 0.001},    // never below the minimum price
        {&t, 0, -1, 0},
        {&t, 999995, 3, 1000000},  // never above the maximum price
        {&combo, 0.001, -2, -0.001}, // combinations go negative
    };
    for (const Case& c : cases) {
        const double moved = c.n >= 0 ? c.table->priceUpTicks(c.price, c.n)
                                      : c.table->priceDownTicks(c.price, -c.n);
        EXPECT_DOUBLE_EQ(moved, c.expected) << c.price << " by " << c.n;
    }
    // A negative count moves the other way.
    EXPECT_DOUBLE_EQ(t.priceUpTicks(0.25, -1), 0.249);
    EXPECT_DOUBLE_EQ(t.priceDownTicks(0.25, -1), 0.255);
    EXPECT_DOUBLE_EQ(t.priceDownTicks(5, INT_MIN), 0);
    EXPECT_DOUBLE_EQ(CSpreadTable().priceUpTicks(5, 3), 5);
}

// A move of n ticks lands where n single ticks land, whichever steps it
// crosses, on a rising ladder and on one whose bounds are out of order (there
// the first bound above the price decides, as for one tick).
// A move of n ticks is n single ticks, and each tick is the tick size above
// (below) the price added on the 1e-8 grid, stopping at the table's range:
// on stepped, unordered, wide-range and fractional tables, on and off the
// grid, on and beside the step bounds.
TEST(SpreadTableTicks, AMoveOfManyTicksEqualsAsManySingleTicks)
{
    CSpreadTable unordered;
    ASSERT_TRUE(unordered.parse(QStringLiteral("100,0.05,10,0.01,0.5,0.005,9995,1"), 1e-9, -1));
    CSpreadTable wide;
    ASSERT_TRUE(wide.parse(QStringLiteral("99999999,0.25"), 0.25, -1));
    CSpreadTable fraction;
    ASSERT_TRUE(fraction.parse(QStringLiteral("1000000,0.0078125"), 0.0078125, -1));
    const CSpreadTable hk = hkTable();
    // Tables whose ladder or range changed after they were first read: the
    // minimum raised under the moves, an unordered ladder read again as a
    // rising one, and a text cut short by a bad pair (the steps before it
    // stay).
    CSpreadTable raised = hkTable();
    ASSERT_TRUE(raised.setMinPrice(9.97));
    CSpreadTable reread = unordered;
    ASSERT_TRUE(reread.parse(QStringLiteral("0.5,0.005,20,0.02,1000,0.5"), 0.005, -1));
    CSpreadTable cut;
    ASSERT_FALSE(cut.parse(QStringLiteral("10,0.01,200,0.1,x,1"), 0.01, -1));
    ASSERT_EQ(cut.steps().size(), 2);
    const double prices[] = {0.001, 0.248, 0.25, 0.49, 0.5, 9.95, 10, 10.005, 19.9, 20, 99.5, 100, 199.9, 200,
                             499, 500, 999.5, 1000, 1999, 2000, 4990, 5000, 9990, 9995, 0.37, 123.4567,
                             999999.5, 99999990, 99999999.25};
    const CSpreadTable* tables[] = {&hk, &unordered, &wide, &fraction, &raised, &reread, &cut};
    for (const CSpreadTable* t : tables) {
        for (double price : prices) {
            for (int n : {1, 2, 3, 9, 10, 37, 110}) {
                double up = price;
                double down = price;
                double upByHand = price;
                double downByHand = price;
                for (int i = 0; i < n; ++i) {
                    up = t->priceUpTicks(up, 1);
                    down = t->priceDownTicks(down, 1);
                    const double higher = std::round((upByHand + t->getTickSizeAbove(upByHand)) * 1e8) / 1e8;
                    if (higher <= t->getMaxPrice())
                        upByHand = higher;
                    const double lower = std::round((downByHand - t->getTickSizeBelow(downByHand)) * 1e8) / 1e8;
                    if (lower >= t->getMinPrice())
                        downByHand = lower;
                }
                EXPECT_DOUBLE_EQ(t->priceUpTicks(price, n), up) << price << " up " << n;
                EXPECT_DOUBLE_EQ(t->priceDownTicks(price, n), down) << price << " down " << n;
                EXPECT_EQ(t->priceUpTicks(price, n), upByHand) << price << " up " << n;
                EXPECT_EQ(t->priceDownTicks(price, n), downByHand) << price << " down " << n;
            }
        }
    }
}

TEST(SpreadTableTicks, TypedPricesGoOntoTheGridTowardZeroThenOneTickInsideTheBounds)
{
    CSpreadTable cents;
    ASSERT_TRUE(cents.parse(QStringLiteral("100,0.01"), 0, -1));
    const CSpreadTable hk = hkTable(0);
    CSpreadTable combo = hkTable(-1e8);
    // Far below zero the units of 1e-8 no longer fit 64 bits.
    CSpreadTable deep;
    ASSERT_TRUE(deep.parse(QStringLiteral("100,0.5"), -1e12, -1));
    constexpr double kMax = 1e8;
    struct Case
    {
        const CSpreadTable* table;
        double price;
        double reference;
        bool up;
        bool moves;
        double expected;
    } cases[] = {
        {&cents, 0, 0, true, true, 0.01},
        {&cents, 0.01, 0, false, false, 0},      // the minimum is never reached by stepping
        {&cents, 10.005, 0, false, true, 9.99},  // onto the grid toward zero first
        {&cents, 10.005, 0, true, true, 10.01},
        {&cents, 223696.35, 0, true, true, 223696.36}, // the last step's tick above the ladder
        {&cents, kMax - 0.01, 0, true, false, 0},      // one tick below the maximum at most
        {&cents, kMax + 5, 0, true, true, kMax},       // from beyond the maximum: the maximum
        {&cents, kMax + 5, 0, false, true, kMax - 0.01},
        {&hk, 9.99, 0, true, true, 10.00},
        {&hk, 9.99, 5, true, true, 10.00},  // the reference moves the tick lookup (0.02 above 14.99)
        {&hk, 9.98, 5, true, true, 10.00},
        {&hk, 10.00, 0, false, true, 9.99}, // a boundary belongs to the lower step
        {&combo, -0.0015, 0, true, true, 0},      // toward zero is upward for a negative price
        {&combo, -0.0015, 0, false, true, -0.002},
        {&deep, -5e11, 0, true, true, -5e11 + 0.5},
        {&deep, -5e11 - 0.2, 0, false, true, -5e11 - 0.5},
        {&deep, -2e12, 0, false, true, -1e12},    // below the minimum: the minimum
        {&cents, 5, std::nan(""), true, false, 0},
    };
    for (const Case& c : cases) {
        double out = -42;
        EXPECT_EQ(c.table->stepTypedPrice(c.price, c.reference, c.up, kMax, out), c.moves)
            << c.price << (c.up ? " up" : " down");
        EXPECT_DOUBLE_EQ(out, c.moves ? c.expected : -42) << c.price << (c.up ? " up" : " down");
    }
    double out = 0;
    EXPECT_FALSE(CSpreadTable().stepTypedPrice(5, 0, true, kMax, out)); // no ladder, no step
}

TEST(SpreadTableValidity, WholeTicksInsideTheRange)
{
    const CSpreadTable t = hkTable();
    struct Case
    {
        double price;
        bool valid;
    } cases[] = {
        {0, false},      {1e-10, false},   {0.25, true},    {0.2505, false}, {0.255, true},
        {0.256, false},  {9.99, true},     {10.01, false},  {10.02, true},   {9995, true},
        {20000, true},   {20001, false},   {-1, false},     {1000005, false}, {0.3 - 0.1 + 0.05, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.isValidPrice(c.price), c.valid) << c.price;
    EXPECT_TRUE(hkTable(-1e8).isValidPrice(-0.5));
    EXPECT_TRUE(CSpreadTable().isValidPrice(1.2345));
    EXPECT_FALSE(CSpreadTable().isValidPrice(0));
}

TEST(SpreadTableValidity, SnapsToTheNearestGridPrice)
{
    const CSpreadTable t = hkTable();
    struct Case
    {
        double price;
        int n;
        double expected;
    } cases[] = {
        {0.255, 5, 0.255},     // valid prices stay, whatever n
        {0.2502, 1, 0.25},
        {0.2525, 1, 0.255},    // a tie goes up
        {0.2530, 1, 0.255},
        {10.01, 1, 10.02},
        {10.019, 1, 10.02},
        {0.2502, 3, 0.26},     // snapped, then two more ticks
        {0.2502, 0, 0.249},    // snapped, then one tick down
        {0.0004, 1, 0.001},    // 0 is never valid
        {-5, 1, 0.001},        // below the range
        {2000000, 1, 1000000}, // above the range
    };
    for (const Case& c : cases) {
        const double adjusted = t.adjustToValidPrice(c.price, c.n);
        EXPECT_DOUBLE_EQ(adjusted, c.expected) << c.price << " n " << c.n;
        EXPECT_TRUE(t.isValidPrice(adjusted)) << c.price;
    }
    EXPECT_DOUBLE_EQ(CSpreadTable().adjustToValidPrice(1.2345, 1), 1.2345);
}

TEST(SpreadTableParse, NonFiniteNumbersOrAMinimumAboveTheMaximumAreRefusedAsAWhole)
{
    const struct
    {
        const char* text;
        double minimumPrice;
    } cases[] = {
        {"nan,0.01", 1e-9},
        {"10,nan", 1e-9},
        {"0.25,0.001,inf,0.005", 1e-9},
        {"0.25,0.001,10,-inf", 1e-9},
        {"0.25,0.001,10,0.01,20,NaN", 1e-9},
        {"10,0.01", std::nan("")},
        {"10,0.01", -std::numeric_limits<double>::infinity()},
        {"10,0.01", 2000000}, // above the maximum
    };
    for (const auto& c : cases) {
        CSpreadTable t = hkTable();
        EXPECT_FALSE(t.parse(QString::fromLatin1(c.text), c.minimumPrice, -1)) << c.text << " " << c.minimumPrice;
        EXPECT_EQ(t.steps().size(), 11) << c.text;
        EXPECT_DOUBLE_EQ(t.getMinPrice(), 1e-9) << c.text;
        EXPECT_FALSE(t.isValidPrice(0.5005)) << c.text; // a NaN step would take any price
    }
    CSpreadTable t = hkTable();
    EXPECT_FALSE(t.setMinPrice(std::nan("")));
    EXPECT_FALSE(t.setMinPrice(1000001));
    EXPECT_DOUBLE_EQ(t.getMinPrice(), 1e-9);
    EXPECT_TRUE(t.setMinPrice(-5));
    EXPECT_DOUBLE_EQ(t.getMinPrice(), -5);
}

TEST(SpreadTableValidity, NonFiniteAndHugePricesGiveDefinedResults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const CSpreadTable hk = hkTable();
    for (double price : {nan, inf, -inf}) {
        EXPECT_FALSE(hk.isValidPrice(price)) << price;
        EXPECT_FALSE(CSpreadTable().isValidPrice(price)) << price;
        EXPECT_EQ(hk.formatPrice(price, 0), QString()) << price;
        EXPECT_EQ(CSpreadTable().formatPrice(price, 0), QString()) << price;
        // Unmoved, not the minimum or a NaN from the ladder.
        EXPECT_TRUE(std::isnan(price) ? std::isnan(hk.adjustToValidPrice(price, 1))
                                      : hk.adjustToValidPrice(price, 1) == price) << price;
        EXPECT_TRUE(std::isnan(price) ? std::isnan(hk.priceUpTicks(price, 3)) : hk.priceUpTicks(price, 3) == price)
            << price;
    }

    // Decimals from parse plus extra decimals: any ints, no overflow.
    CSpreadTable wide;
    ASSERT_TRUE(wide.parse(kHkLadder, 1e-9, INT_MAX));
    EXPECT_EQ(wide.formatPrice(1.5, INT_MAX), QStringLiteral("1.50000000"));
    CSpreadTable narrow;
    ASSERT_TRUE(narrow.parse(kHkLadder, 1e-9, INT_MIN));
    EXPECT_EQ(narrow.formatPrice(1.5, INT_MIN), QStringLiteral("2"));

    CSpreadTable farNegative; // a minimum far below what 64-bit units hold
    ASSERT_TRUE(farNegative.parse(QStringLiteral("10,0.01"), -1e300, -1));
    CSpreadTable hugeTick;
    ASSERT_TRUE(hugeTick.parse(QStringLiteral("1000000,1e11"), 1e-9, -1));
    CSpreadTable bigTick;
    ASSERT_TRUE(bigTick.parse(QStringLiteral("1000000,3e10"), -4e10, -1));
    const struct
    {
        const char* name;
        const CSpreadTable* table;
        double price;
        int n;
        double expected;
    } cases[] = {
        {"beyond the unit range: unmoved", &farNegative, -1e299, 1, -1e299},
        {"just beyond the unit range: unmoved", &farNegative, -5e10, 1, -5e10},
        {"below the minimum: clamped", &farNegative, -2e300, 1, -1e300},
        {"inside the unit range: snapped", &farNegative, -3e10 - 0.0042, 1, -3e10},
        {"tick beyond the unit range: clamped", &hugeTick, 0.5, 1, 0.5},
        {"tick beyond the unit range, above the range", &hugeTick, 5e6, 1, 1e6},
        {"tick at the edge of the unit range", &bigTick, -3.9e10 + 1, 1, -3e10},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.table->adjustToValidPrice(c.price, c.n), c.expected) << c.name;
}

TEST(SpreadTableCopy, CopiesShareStepsUntilOneChanges)
{
    CSpreadTable original = hkTable();
    original.setSource(2);
    CSpreadTable copy = original;
    EXPECT_EQ(copy.steps().constData(), original.steps().constData());
    EXPECT_EQ(copy.getSource(), 2);
    EXPECT_DOUBLE_EQ(copy.getMinPrice(), 1e-9);

    ASSERT_TRUE(copy.parse(QStringLiteral("5,0.5"), 0, -1));
    EXPECT_EQ(original.steps().size(), 11);
    EXPECT_EQ(original.formatPrice(1, 0), QStringLiteral("1.00"));
    EXPECT_EQ(CSpreadTable().getSource(), 0);
}

} // namespace
