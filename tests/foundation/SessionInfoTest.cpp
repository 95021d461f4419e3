// The session record: rights from entitlement texts, the stored login result
// and addresses, the password check; and the login-family records as they
// travel in a QVariant.

#include "SessionInfo.h"

#include "RecordMetaTypes.h"
#include "Rights.h"

#include <QMetaType>
#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Checks the session record and the login-family records by writing to them and reading them back.
// Login results go in through setLoginInfo, which also turns the entitlement text into rights; a
// probe over a range of ids gathers these into a set that can be compared whole. Further tests
// follow one session through storing, replacing and clearing its login result, then its server
// addresses and password. The last test checks the defaults of the records and their passage
// through a QVariant, which needs the meta types registered first.
QSet<int> grantedRights(const CSessionInfo& info)
{
    QSet<int> out;
    // The range runs past 23, the highest id expected below, so a stray right up to 30 shows up as
    // an extra element of the set.
    for (int id = 0; id <= 30; ++id) {
        if (info.hasAuthority(id))
            out.insert(id);
    }
    return out;
}

} // namespace

TEST(SessionInfoRights, ParsedFromEntitlementTexts)
{
    struct Case
    {
        const char* entitlement;
        QSet<int> rights;
        // Exchange name to the id of its trading right: TRADE.HKFE gives HKFE with 7, while
        // DATA.DISPLAY.ICE grants 15 but adds no exchange.
        QMap<QString, int> exchanges;
    };
    // Commas, a comma with a space, bars and plain spaces all appear as separators, since keys are
    // found as substrings and the text is not split.
    const Case cases[] = {
        {"", {}, {}},
        {"OE.AHFT,TRADE.HKFE,CORPRO.PREMIUM", {1, 7, 22}, {{"HKFE", 7}}},
        // Substring test: a longer token still grants the right it contains.
        {"TRADE.HKFEX", {7}, {{"HKFE", 7}}},
        // Case-sensitive.
        {"trade.hkfe,oe.ahft", {}, {}},
        {"DATA.DISPLAY.ICE", {15}, {}},
        {"OE.SKIPCHECK.ICE, TRADE.ICE", {14, 16}, {{"ICE", 14}}},
        {"ORDER.ACTIVEALL|ORDER.INACTIVEALL|ORDER.CANCELALL|ORDER.RESET", {3, 4, 5, 6}, {}},
        {"TRADE.SEHK,TRADE.CBOT,TRADE.CME,TRADE.COMEX,TRADE.NYMEX,TRADE.SGX",
         {8, 9, 10, 11, 12, 13},
         {{"SEHK", 8}, {"CBOT", 9}, {"CME", 10}, {"COMEX", 11}, {"NYMEX", 12}, {"SGX", 13}}},
        {"OE.ONECLICK SI.CD SI.CW BAL.RESET MONITOR.PNL OE.BOOKTRADE CORPRO.LITE",
         {2, 17, 18, 19, 20, 21, 23},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entitlement);
        // A new session for each case, because rights add up: a reused one would still hold those
        // of the earlier rows.
        CSessionInfo info;
        STLoginInfo login;
        login.entitlement = c.entitlement;
        info.setLoginInfo(login);
        // Whole sets are compared, so a right granted in excess fails just as a missing one does.
        EXPECT_EQ(c.rights, grantedRights(info));
        EXPECT_EQ(c.exchanges, info.getExchangeRights());
        for (auto it = c.exchanges.begin(); it != c.exchanges.end(); ++it)
            EXPECT_TRUE(info.hasExchangeRight(it.key()));
    }
    // Every key of the table is recognised with its own number.
    for (const Rights::RightKey& key : Rights::KEYS) {
        CSessionInfo info;
        STLoginInfo login;
        login.entitlement = key.key;
        info.setLoginInfo(login);
        EXPECT_TRUE(info.hasAuthority(key.id)) << key.key;
    }
}

TEST(SessionInfoRecord, LoginResultAddressesAndPassword)
{
    CSessionInfo info;
    STLoginInfo out;
    // A marker value: a failed getLoginInfo must return false and leave the caller's record as it
    // was.
    out.clientId = "untouched";
    EXPECT_FALSE(info.getLoginInfo(out));
    EXPECT_EQ("untouched", out.clientId);

    // Stored whatever its result flag; rights are only ever added.
    STLoginInfo failed;
    failed.result = false;
    failed.returnCode = 1001;
    failed.clientId = "AB123";
    failed.entitlement = "TRADE.HKFE";
    info.setLoginInfo(failed);
    ASSERT_TRUE(info.getLoginInfo(out));
    EXPECT_EQ("AB123", out.clientId);
    EXPECT_EQ(1001, out.returnCode);
    STLoginInfo second;
    second.entitlement = "TRADE.SGX";
    info.setLoginInfo(second);
    // This right came from the first login. The second text names only TRADE.SGX, so replacing the
    // stored result must not withdraw it.
    EXPECT_TRUE(info.hasAuthority(Rights::TRADE_HKFE));
    EXPECT_TRUE(info.hasAuthority(Rights::TRADE_SGX));

    info.clearLoginInfo();
    // By now the record holds AB123 from the successful read, so a new marker is set to show that
    // the cleared session writes nothing.
    out.clientId = "again";
    EXPECT_FALSE(info.getLoginInfo(out));
    EXPECT_EQ("again", out.clientId);

    EXPECT_FALSE(info.getServerInfo().valid);
    EXPECT_EQ(0, info.getServerInfo().mode);
    LoadBalanceInfo addr;
    addr.valid = true;
    addr.duvIp = "10.0.0.5";
    addr.duvPort = 9001;
    addr.mode = 1;
    info.setServerInfo(addr);
    EXPECT_TRUE(info.getServerInfo().valid);
    EXPECT_EQ("10.0.0.5", info.getServerInfo().duvIp);
    EXPECT_EQ(9001, info.getServerInfo().duvPort);
    EXPECT_EQ(1, info.getServerInfo().mode);

    info.setPassword("Secret1");
    EXPECT_TRUE(info.checkPassword("Secret1"));
    // Near misses: other case, a trailing space, a shortened prefix and the empty text. Only an
    // exact match may pass.
    for (const char* wrong : {"secret1", "Secret1 ", "Secret", ""})
        EXPECT_FALSE(info.checkPassword(wrong)) << wrong;
}

TEST(LoginRecords, DefaultsAndQVariantTravel)
{
    // Must precede the lookups by name further down, as QMetaType::fromName finds only types
    // already registered under that name.
    registerRecordMetaTypes();
    const STLoginInfo login;
    EXPECT_FALSE(login.result);
    EXPECT_EQ(0, login.returnCode);
    EXPECT_TRUE(login.returnMsg.isEmpty() && login.clientId.isEmpty() && login.entitlement.isEmpty());
    EXPECT_EQ(0, login.tokenType + login.resendInterval + login.status + login.need2FA);
    EXPECT_FALSE(login.pwdExpiryTime.isValid());
    EXPECT_EQ(1, STPushLoginSession().status);
    EXPECT_EQ(1, STRegeneratePwdRequest().checkType);
    const LoadBalanceInfo addr;
    EXPECT_FALSE(addr.valid);
    EXPECT_EQ(0, addr.status + addr.duvPort + addr.hisTickerPort + addr.mode);

    for (const char* name : {"LoadBalanceInfo", "STErrResponse", "STLoginReq", "STLoginInfo", "STPushLoginSession",
                             "STRegeneratePwdRequest"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;

    STLoginInfo filled;
    filled.result = true;
    filled.returnCode = 7;
    filled.returnMsg = "ok";
    filled.clientId = "AB123";
    // The text has to fit the format exactly; otherwise fromString returns an invalid time and the
    // later comparison would no longer test a real value.
    filled.pwdExpiryTime = QDateTime::fromString("2026-01-02 03:04:05", "yyyy-MM-dd hh:mm:ss");
    const QVariant v = QVariant::fromValue(filled);
    const STLoginInfo back = v.value<STLoginInfo>();
    EXPECT_EQ("AB123", back.clientId);
    EXPECT_EQ(filled.pwdExpiryTime, back.pwdExpiryTime);
    // Passed where the outcome of a request is expected: its first three fields.
    const STErrResponse& outcome = back;
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(7, outcome.returnCode);
    EXPECT_EQ("ok", outcome.returnMsg);
    // Another type in the QVariant gives a default record.
    EXPECT_TRUE(QVariant::fromValue(LoadBalanceInfo()).value<STLoginInfo>().clientId.isEmpty());
}
