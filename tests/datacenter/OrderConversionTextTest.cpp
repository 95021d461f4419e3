// The order-type, status-colour and message texts of converted orders.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BaseConfig.h"
#include "OrderConversion.h"
#include "SessionInfo.h"

using UIShowStruct::STOrderData;

// Each row sets the instruction words and the conditional fields of one order and states the whole
// joined text, so the order of the parts is checked along with their wording.
TEST(OrderConversionText, OrderTypeTextFollowsTheInstructionWords)
{
    struct Case
    {
        uint32_t instruction;
        uint32_t instruction1;
        uint32_t instruction2;
        int type;      // conditional order type
        int mode;      // trigger mode
        int orderflag; // 3: placed as stop-limit
        int shortSell;
        const char* want;
    };
    // With this bit in instruction1 the text comes from type and mode, without it from the bits of
    // the first word. T+1 comes from 0x200 in instruction2 in both cases, while 0x200 in the first
    // word gives AO.
    constexpr uint32_t algo = 0x8000000;
    // Some bits change what others give: 0x2 with 0x100000 reads "Odd Lot,LO", but 0x2 with 0x200
    // reads just "AO". An empty text is a valid result, as for type 11 and for the word 0x1000.
    const Case cases[] = {
        {0, algo, 0, 1, 2, 3, 0, "SLO"},                 // stop-limit marker wins over the mode
        {0, algo, 0, 1, 0, -1, 0, "Trigger By Raise"},
        {0, algo, 0, 1, 1, -1, 0, "Trigger By Fall"},
        {0, algo, 0x200, 1, 2, -1, 0, "T+1"},            // no leading comma
        {0, algo, 0, 3, 0, -1, 0, "BBO"},
        {0, algo, 0, 10, 0, -1, 1, "TSTL,ShortSell"},
        {0, algo, 0, -1, 0, -1, 3, "LongSell"},
        {0, algo, 0, 11, 0, -1, 0, ""},
        {0x80, algo, 0, 0, 0, -1, 0, "MO"},              // a conditional order ignores the first word
        {0, 0, 0, -1, 0, -1, 0, "LO"},
        {0x100000, 0, 0, -1, 0, -1, 0, "LO"},
        {0x200 | 0x80, 0, 0, -1, 0, -1, 0, "AO,LO"},
        {0x2 | 0x100000, 0, 0, -1, 0, -1, 0, "Odd Lot,LO"},
        {0x200 | 0x2, 0, 0, -1, 0, -1, 0, "AO"},
        {0x400, 0, 0, -1, 0, -1, 0, "LO(Enhanced)"},
        {0x4000000 | 0x100, 0, 0, -1, 0, -1, 1, "Book Trade,LO,ShortSell"},
        {0x1000, 0, 0, -1, 0, -1, 0, ""},
        {0x20, 0x1000000, 0, -1, 0, -1, 0, "LO"},
        {0x20 | 0x100000, 0, 0x200, -1, 0, -1, 0, "LO, Inactive,T+1"},
    };
    for (const Case& c : cases) {
        STOrderData o;
        o.instruction = c.instruction;
        o.instruction1 = c.instruction1;
        o.instruction2 = c.instruction2;
        o.orderInstruction.type = c.type;
        o.orderInstruction.mode = c.mode;
        o.orderflag = c.orderflag;
        o.shortSell = c.shortSell;
        // The words print in hex to match the table; std::dec switches back because the base
        // sticks to the stream and would also apply to the type.
        EXPECT_EQ(QString(c.want), COrderConversion::orderTypeText(o))
            << std::hex << c.instruction << " " << c.instruction1 << " " << c.instruction2 << std::dec << " type "
            << c.type;
    }
}

TEST(OrderConversionText, DurationAndStatusColours)
{
    // For the word 0x100000 the second argument decides: an empty string gives GTC, while three
    // blanks already count as a date and give GTD.
    EXPECT_EQ("FAK", COrderConversion::durationText(0x80 | 0x100, QString()));
    EXPECT_EQ("GTD", COrderConversion::durationText(0x100000, "   "));  // blanks are not trimmed
    EXPECT_EQ("GTC", COrderConversion::durationText(0x100000, QString()));

    // Status -2 lies outside the run from -1 to 8 and must get the same colour as 8.
    const struct
    {
        int status;
        QColor colour;
    } colours[] = {{-1, QColor(245, 66, 96)}, {0, QColor(255, 250, 250)}, {1, QColor(12, 190, 250)},
                   {2, QColor(0, 120, 255)},  {3, QColor(255, 154, 38)},  {4, QColor(8, 197, 155)},
                   {5, QColor(245, 66, 96)},  {6, QColor(87, 107, 255)},  {7, QColor(9, 176, 101)},
                   {8, QColor(255, 191, 26)}, {-2, QColor(255, 191, 26)}};
    COrderConversion conversion;
    for (const auto& c : colours) {
        STOrderData o;
        o.kind = 1;
        o.status = c.status;
        o.direction = 1;
        EXPECT_EQ(c.colour, conversion.toGridOrderData(o).statusColor.value<QColor>()) << c.status;
        // The same order goes through the trade conversion too, so one table holds both grids to
        // the same colours.
        o.kind = 2;
        EXPECT_EQ(c.colour, conversion.toGridTransData(o).statusColor.value<QColor>()) << c.status;
    }
}

// The grid's change button and price steps: plain orders always; a
// conditional order only for premium users (right 22) or a simple stop
// (instruction type 1, marker other than 3, trigger mode below 2).
TEST(OrderConversionText, ChangeShownAndPriceStepFlags)
{
    const struct
    {
        const char* name;
        uint32_t instruction;
        uint32_t instruction1;
        int type;
        int orderflag;
        int mode;
        bool premium;
        bool changeShown;
        // Compared with the row's simpleOrder, while changeShown is compared with
        // priceStepAllowed. The word 0x200 alone turns this one off and leaves changeShown on.
        bool priceStep;
    } cases[] = {
        {"plain limit", 0, 0, 0, 0, 0, false, true, true},
        {"plain with words", 0x200, 0, 0, 0, 0, false, true, false},
        {"simple stop", 0, 0x8000000, 1, 0, 1, false, true, false},
        {"stop, marker 3", 0, 0x8000000, 1, 3, 1, false, false, false},
        {"stop, mode 2", 0, 0x8000000, 1, 0, 2, false, false, false},
        {"trailing stop", 0, 0x8000000, 2, 0, 0, false, false, false},
        {"trailing stop, premium", 0, 0x8000000, 2, 0, 0, true, true, false},
    };
    COrderConversion conversion;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is shared by the whole process, so the rights of one case would otherwise
        // carry over into the next.
        CSessionInfo::instance()->reset();
        STLoginInfo login;
        login.entitlement = c.premium ? QStringLiteral("CORPRO.PREMIUM") : QString();
        CSessionInfo::instance()->setLoginInfo(login);
        STOrderData o;
        o.kind = 1;
        o.status = 2;
        o.instruction = c.instruction;
        o.instruction1 = c.instruction1;
        o.orderInstruction.type = c.type;
        o.orderflag = c.orderflag;
        o.orderInstruction.mode = c.mode;
        const auto row = conversion.toGridOrderData(o);
        EXPECT_EQ(row.priceStepAllowed, c.changeShown);
        EXPECT_EQ(row.simpleOrder, c.priceStep);
    }
    // The last case logs in as premium; without this reset, later tests in the process would start
    // with its rights.
    CSessionInfo::instance()->reset();
}

TEST(OrderConversionText, MessageFromTheErrorTableAndTheFreeText)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("conf"));
    QFile table(tmp.filePath("conf/errorcodeTranslate.csv"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // All three language columns hold the same text, so the result does not depend on the language
    // in force.
    table.write("code,sc,tc,en\n40012,Lot size wrong,Lot size wrong,Lot size wrong\n");
    // Closing flushes the buffered write, so the table is complete on disk before the config is
    // pointed at its folder.
    table.close();
    BaseConfig::instance()->setApplicationDir(tmp.path());

    struct Case
    {
        int errcode;
        const char* server;
        const char* freetext;
        const char* want;
    };
    // Code 0 drops the server text and leaves only the free text, whose runs of blanks and tabs
    // shrink to one blank and whose ends are trimmed. When both parts exist they are joined by ";
    // ".
    const Case cases[] = {
        {0, "ignored", "", ""},
        {0, "ignored", "  price   out\tof range ", "price out of range"},
        {40012, "raw", "", "Lot size wrong"},
        {40012, "raw", " see  desk ", "Lot size wrong; see desk"},
        {99999, "raw", "", "raw"},                       // unknown code keeps the server text
        {99999, "raw", " x  y", "raw; x y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString(c.want), COrderConversion::messageText(c.errcode, c.server, c.freetext)) << c.errcode;

    // A converted order carries no server text of its own.
    STOrderInfo info;
    info.errcode = 40012;
    info.freetext = "a  b";
    COrderConversion conversion;
    EXPECT_EQ("Lot size wrong; a b", conversion.decodingOrderInfo(info).message);

    // This folder was never created. Code 40012 was found under the former one, so a lookup that
    // still succeeds would mean entries of the old table outlived the switch.
    BaseConfig::instance()->setApplicationDir(tmp.filePath("nowhere"));
    QString text = "kept";
    EXPECT_FALSE(BaseConfig::instance()->getErrorCodeTranslate(40012, text));
}
