// Display and trading rights and the delayed-quote rule, over a real session
// record.

#include "LoadBalanceInfo.h"
#include "LoginRecords.h"
#include "RightsHelpers.h"
#include "SecurityInfo.h"
#include "SessionInfo.h"

#include <gtest/gtest.h>

namespace {

market_quote::SecurityInfo security(const char* exchange, int type)
{
    market_quote::SecurityInfo info;
    info.exchange = QString::fromLatin1(exchange);
    info.prod_type = type;
    return info;
}

void grant(CSessionInfo& session, const char* entitlement)
{
    STLoginInfo login;
    login.entitlement = QString::fromLatin1(entitlement);
    session.setLoginInfo(login);
}

} // namespace

TEST(RightsHelpers, IceDisplayAndSkipCheckNeedTheirRights)
{
    const auto ice = security("ICE", 2);
    const auto hkfe = security("HKFE", 2);
    EXPECT_FALSE(hasQuoteDisplayRight(ice));
    EXPECT_TRUE(hasQuoteDisplayRight(hkfe));
    EXPECT_FALSE(isSkipCheckICE(ice));
    EXPECT_FALSE(isSkipCheckICE(hkfe));

    grant(*CSessionInfo::instance(), "DATA.DISPLAY.ICE");
    EXPECT_TRUE(hasQuoteDisplayRight(ice));
    EXPECT_FALSE(isSkipCheckICE(ice));

    grant(*CSessionInfo::instance(), "OE.SKIPCHECK.ICE");
    EXPECT_TRUE(isSkipCheckICE(ice));
    EXPECT_FALSE(isSkipCheckICE(hkfe));
    EXPECT_FALSE(isSkipCheckICE(security("ice", 2)));  // codes are upper case
}

TEST(RightsHelpers, TradeRightRefusalsPerExchange)
{
    struct Case { const char* exchange; const char* refusal; } cases[] = {
        {"HKFE", "No Hong Kong futures trading authority!"},
        {"SEHK", "No Hong Kong stock trading authority!"},
        {"CBOT", "No Chicago Board of Trade authority!"},
        {"CME", "No Chicago Mercantile Exchange authority!"},
        {"COMEX", "No COMEX trading authority!"},
        {"NYMEX", "No NYMEX trading authority!"},
        {"SGX", "No SGX trading authority!"},
        {"ICE", "No ICE trading authority!"},
        {"SHFE", ""},  // none of the eight: never refused
        {"", ""},
    };
    CSessionInfo none;
    CSessionInfo some;
    grant(some, "TRADE.HKFE,TRADE.CME,TRADE.ICE");
    for (const auto& c : cases) {
        QString refusal = "stale";
        hasTradeRightForExchange(none, refusal, QString::fromLatin1(c.exchange));
        EXPECT_EQ(QString::fromLatin1(c.refusal), refusal) << c.exchange;

        refusal = "stale";
        hasTradeRightForExchange(some, refusal, QString::fromLatin1(c.exchange));
        const bool held = QByteArray("HKFE CME ICE").split(' ').contains(c.exchange);
        EXPECT_EQ(held ? QString() : QString::fromLatin1(c.refusal), refusal) << c.exchange;
    }
}

TEST(RightsHelpers, DelayedQuotesSpareHkfeFuturesAndOptions)
{
    struct Case { const char* exchange; int type; bool delayed; } cases[] = {
        {"HKFE", 2, false}, {"HKFE", 3, false}, {"HKFE", 1, true},
        {"SEHK", 1, true}, {"CME", 2, true}, {"ICE", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(isDelayedQuote(security(c.exchange, c.type))) << "real-time mode " << c.exchange;

    LoadBalanceInfo delayed;
    delayed.mode = 1;
    CSessionInfo::instance()->setServerInfo(delayed);
    for (const auto& c : cases)
        EXPECT_EQ(c.delayed, isDelayedQuote(security(c.exchange, c.type))) << c.exchange << " " << c.type;
}
