// The symbol checks against the real security store and session record.
#include "LoadBalanceInfo.h"
#include "LoginRecords.h"
#include "SecurityBaseInfoManage.h"
#include "SecurityInfo.h"
#include "SessionInfo.h"
#include "SymbolChecks.h"

#include <gtest/gtest.h>

namespace {

// Leaves the process-wide store and session record as a new process has them.
struct StoreAndSession
{
    StoreAndSession() { reset(); }
    ~StoreAndSession() { reset(); }
    static void reset()
    {
        SecurityBaseInfoManage::instance()->clear();
        CSessionInfo::instance()->reset();
    }
    // Puts one security into the real store. The series may be left out, as for 700 and BRNZ4, and
    // is then an empty string.
    static void add(const char* symbol, const char* exchange, int type, const char* series = "")
    {
        market_quote::SecurityInfo info;
        info.symbol = symbol;
        info.exchange = exchange;
        info.prod_type = type;
        info.series = series;
        SecurityBaseInfoManage::instance()->updateSecurityInfo(info);
    }
    // The server info carries the quote mode and the login info the entitlement text. Without the
    // reset, the ICE right given to the first BRNZ4 row would still hold in the last row, which
    // expects no skip.
    static void session(int quoteMode, bool skipIce)
    {
        CSessionInfo::instance()->reset();  // rights only ever add up
        LoadBalanceInfo addresses;
        addresses.valid = true;
        addresses.mode = quoteMode;
        CSessionInfo::instance()->setServerInfo(addresses);
        STLoginInfo login;
        login.result = true;
        login.entitlement = skipIce ? "OE.SKIPCHECK.ICE" : "OE.ONECLICK";
        CSessionInfo::instance()->setLoginInfo(login);
    }
};

TEST(SymbolChecksTest, DelayedSkipIceAndProductSupport)
{
    StoreAndSession fixture;
    fixture.add("HSIZ4", "HKFE", 2, "HSI");
    fixture.add("HSI20000L4", "HKFE", 3, "HSI");
    fixture.add("CUSZ4", "HKFE", 2, "CUS");
    fixture.add("MCAZ4", "HKFE", 2, "MCA");
    fixture.add("700", "SEHK", 1);
    fixture.add("BRNZ4", "ICE", 2);
    struct Case
    {
        const char* symbol;
        int quoteMode;
        bool skipIceRight;
        bool delayed;
        bool skipIce;
        bool supported;
    };
    // Rows that repeat a symbol show what depends on the session: 700 and BRNZ4 are delayed in
    // mode 1 but not in mode 0, while HSIZ4 is not delayed even in mode 1. Support follows the
    // security instead: series HSI passes as type 2 and as type 3, series CUS and MCA fail, and a
    // symbol the store does not hold passes.
    const QList<Case> cases = {
        {"UNKNOWN", 1, true, false, false, true},
        {"700", 0, false, false, false, false},
        {"700", 1, false, true, false, false},
        {"HSIZ4", 1, false, false, false, true},
        {"HSI20000L4", 1, false, false, false, true},
        {"CUSZ4", 1, false, false, false, false},
        {"MCAZ4", 0, false, false, false, false},
        {"BRNZ4", 1, true, true, true, false},
        {"BRNZ4", 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Symbols repeat in the table, so the trace names the mode and the right as well.
        SCOPED_TRACE(QStringLiteral("%1 mode %2 right %3").arg(c.symbol).arg(c.quoteMode).arg(c.skipIceRight).toStdString());
        fixture.session(c.quoteMode, c.skipIceRight);
        EXPECT_EQ(isDelayedQuoteSymbol(c.symbol), c.delayed);
        EXPECT_EQ(isSkipCheckICESymbol(c.symbol), c.skipIce);
        EXPECT_EQ(checkSymbolProductSupport(c.symbol), c.supported);
    }
}

} // namespace
