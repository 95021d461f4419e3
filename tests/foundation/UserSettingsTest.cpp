// The user's settings: "UserInfo.cfg" with missing keys, and the "Settings"
// section of the client-configuration document in both layouts.

#include "BaseConfig.h"
#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

// Readable failure output: every view parameter, then the trade limit.
void PrintTo(const UserSettings& s, std::ostream* os)
{
    // Covers ids 0 to 31 and skips any id for which viewParam gives null, such as 24, so the
    // pointer must be tested before it is read.
    for (int id = 0; id < 32; ++id) {
        if (const int* v = s.viewParam(id))
            *os << id << "=" << *v << " ";
    }
    *os << "deposit=" << s.DepositWithdrawConfirm << " limit=" << s.WarnPrice.toStdString() << "/"
        << s.OptionWarnPrice.toStdString() << "/" << s.WarnCount.toStdString() << "/" << s.FutureNeedCheck
        << s.OptionNeedCheck << s.CountNeedCheck;
}

// GoogleTest finds this overload through the namespace of its argument, so it must stay out of the
// anonymous namespace below; otherwise a failed comparison prints raw bytes. The three flags
// follow each other without a separator, so futures and quantity checks alone read "101".
void PrintTo(const STTradeLimit& l, std::ostream* os)
{
    *os << l.WarnPrice.toStdString() << "/" << l.OptionWarnPrice.toStdString() << "/" << l.WarnCount.toStdString()
        << "/" << l.FutureNeedCheck << l.OptionNeedCheck << l.CountNeedCheck;
}

namespace {

// QFile does not create folders, so the parent path is made first. The function must return void
// for ASSERT_TRUE to compile, and a failed open leaves only this helper: the calling test goes on.
// The text reaches the disk when f is destroyed at the end, before the caller reads it.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Text that is not valid JSON, or whose top level is no object, gives an empty object without an
// error. A typing mistake in a test document therefore looks like a document without keys.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

struct UserInfoFixture : ::testing::Test
{
    // Each test gets its own fixture and so its own folder, which is deleted with its files when
    // the fixture is destroyed.
    QTemporaryDir tmp;
    BaseConfig config;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty path.
        ASSERT_TRUE(tmp.isValid());
        config.setSystemAppDataDir(tmp.path());
    }
    // Must name the same place BaseConfig derives from the data folder and the client id. If the
    // two differ, the tests see the record of a missing file.
    QString userInfo(const QString& clientId) { return tmp.path() + "/Users/" + clientId + "/UserInfo.cfg"; }
};

} // namespace

TEST_F(UserInfoFixture, PresentKeysAreReadAndMissingOnesKeepTheirInitialValues)
{
    // The group "General" is stored as "[%General]": "[General]" holds the
    // keys outside any group in an INI file of QSettings.
    writeText(userInfo("C1001"), "[%General]\n"
                                 "AutoLoginEnable=1\n"
                                 "ShortcutsEnable=1\n"
                                 "DoubleClickPosition=0\n"
                                 "SreemLockMinute=5\n"
                                 "[Thems]\nThemsType=3\n"
                                 "[QuoteColor]\nUpOrDownColor=1\n"
                                 "[Trade]\nCancellAllOrderConfirm=0\nActiveOrderConfim=0\nDepositWithdrawConfirm=0\n"
                                 "TradeDefaultFill=notanumber\n"
                                 "[OneClick]\nCancelAllOrderConfirm=0\n"
                                 "[Reminders]\nQuotServer=0\nMessageBus=0\n"
                                 "[TradeLimit]\nWarnPrice=2.50\nWarnCount=20\nFutureNeedCheck=true\nCountNeedCheck=false\n");
    const UserSettings s = config.readUserSettings("C1001");

    // Starts from a fresh record, so the one comparison below also checks that each field not
    // assigned here still has its initial value.
    UserSettings expected;
    expected.AutoLoginEnable = 1;
    expected.ShortCut = 1;
    expected.DoubleClickPos = 0;
    expected.SreemLockMinute = 5;
    expected.Skin = 3;
    expected.UpDownColor = 1;
    expected.CancelAllConfirm = 0;
    expected.OrderActiveConfirm = 0;
    expected.DepositWithdrawConfirm = 0;
    expected.OneClickCancelAllConfirm = 0;
    expected.QuotServerRemind = 0;
    expected.MessageBus = 0;
    // Limits are kept as text: "2.50" has to come back with its trailing zero, which a conversion
    // through a number would lose.
    expected.WarnPrice = "2.50";
    expected.WarnCount = "20";
    expected.FutureNeedCheck = true;
    // Missing: font type 1 and the system's language; an unreadable value
    // (TradeDefaultFill) keeps the initial value.
    expected.FontType = 1;
    // The fallback depends on the machine running the test, so it is asked for here instead of
    // being written as a number.
    expected.LanguageType = BaseConfig::getSystemLanguageType();
    EXPECT_EQ(expected, s);
    // The whole-record comparison can't show what the initial values are, since both sides would
    // change together. These two lines fix them as numbers.
    EXPECT_EQ("3", s.OptionWarnPrice);
    EXPECT_EQ(0, s.TradeDefaultFill);
}

// Font type 3 differs from the fallback 1, and language 2 is a type that none of the locales in
// the SystemLanguage test below maps to, so neither value can pass as a fallback.
TEST_F(UserInfoFixture, StoredFontAndLanguageWinOverTheirMissingValues)
{
    writeText(userInfo("C1002"), "[Font]\nFontType=3\n[Language]\nLanguageType=2\n");
    const UserSettings s = config.readUserSettings("C1002");
    EXPECT_EQ(3, s.FontType);
    EXPECT_EQ(2, s.LanguageType);
}

TEST_F(UserInfoFixture, UnknownOrUnsafeClientGivesTheMissingFileRecord)
{
    // A decoy for the id "..": joined and simplified, Users/../UserInfo.cfg is this file, and the
    // font type would come out as 3. The expected 1 shows that the id was not followed out of the
    // Users folder.
    writeText(tmp.path() + "/UserInfo.cfg", "[Font]\nFontType=3\n");
    for (const QString& id : {QString("nobody"), QString(".."), QString("../.."), QString()}) {
        const UserSettings s = config.readUserSettings(id);
        EXPECT_EQ(1, s.FontType) << id.toStdString();
        EXPECT_EQ(1, s.OrderAddConfirm);
    }
}

TEST(SystemLanguage, ChineseOtherThanMainlandMeansTraditional)
{
    // Type 0 covers both mainland Chinese and the languages here that are not Chinese; only the
    // Hong Kong and Taiwan locales give 1.
    struct Case { const char* locale; int type; } cases[] = {
        {"zh_CN", 0}, {"zh_HK", 1}, {"zh_TW", 1}, {"en_US", 0}, {"de_DE", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, BaseConfig::languageTypeOfLocale(QLocale(QString::fromLatin1(c.locale)))) << c.locale;
}

// ---- the "Settings" section ----

TEST(ClientConfigSettings, InitialValuesWriteOnlyTheTradeLimit)
{
    const QJsonObject section = BaseConfig::getDefaultClientConfig(UserSettings());
    // QJsonObject returns its keys sorted, so key lists can be compared directly as long as the
    // expected ones are in alphabetical order.
    EXPECT_EQ(QStringList{"Trade"}, section.keys());
    const QJsonObject trade = section.value("Trade").toObject();
    EXPECT_EQ(QStringList{"TradeLimit"}, trade.keys());
    // The order of keys does not matter in this comparison, but the value types do: prices and
    // quantity are strings, the checks are booleans.
    EXPECT_EQ(json(R"({"FutureNeedCheck":false,"WarnPrice":"1","OptionNeedCheck":false,
                       "OptionWarnPrice":"3","CountNeedCheck":false,"WarnCount":"1000"})"),
              trade.value("TradeLimit").toObject());
}

TEST(ClientConfigSettings, DoubleClickKeyKeepsItsTrailingBlankAndDisappearsAtItsInitialValue)
{
    UserSettings s;
    s.DoubleClickPos = 0;
    // The blank belongs to the key. Trimming it on the writing side only would make the reader
    // miss the setting.
    EXPECT_EQ(json(R"({"DoubleClickPos ":0})"), BaseConfig::getDefaultClientConfig(s).value("General").toObject());
    s.DoubleClickPos = 1;
    // With its only changed value back at 1, the whole section is left out, not written as an
    // empty object.
    EXPECT_FALSE(BaseConfig::getDefaultClientConfig(s).contains("General"));
}

TEST(ClientConfigSettings, WriteThenParseGivesTheSameRecord)
{
    // Every value the document carries differs from its initial value.
    UserSettings s;
    // Id 10 gets 1 here and 3 right after, so a value other than 0 and 1 makes the trip too. A
    // field left at its initial value would prove nothing: it would match even if writer and
    // parser both ignored it, so a newly carried setting has to be added to one of these lists.
    for (int id : {4, 10, 11, 23, 25})
        *s.viewParam(id) = 1;
    *s.viewParam(10) = 3;
    for (int id : {6, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30})
        *s.viewParam(id) = 0;
    s.WarnPrice = "2.5";
    s.OptionWarnPrice = "6";
    s.WarnCount = "50";
    s.FutureNeedCheck = true;
    s.OptionNeedCheck = true;
    s.CountNeedCheck = true;

    const QJsonObject section = BaseConfig::getDefaultClientConfig(s);
    EXPECT_EQ(QStringList({"Appearance", "General", "Remind", "Trade"}), section.keys());
    // Through text, as the document travels.
    const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(section).toJson()).object();
    // Begins with initial values, so a key lost on the way shows up as a difference.
    UserSettings parsed;
    // The last argument selects the layout: a version text means named sections, an empty one
    // means the older layout with ids as keys.
    BaseConfig::parseClientConfigSettings(reread, parsed, "1.2.0");
    EXPECT_EQ(s, parsed);
}

TEST(ClientConfigSettings, OnlyPresentKeysChangeTheRecord)
{
    // The parser merges into the record it is given and does not reset it first. That is why Skin
    // and LanguageType survive, and why an empty "Remind" section or a missing "TradeLimit"
    // changes nothing.
    UserSettings s;
    s.LanguageType = 2;  // not in the document at all
    s.Skin = 3;
    BaseConfig::parseClientConfigSettings(json(R"({"Trade":{"OrderAddConfirm":0,"InputClear":"1","TradeDefaultFill":"x"},
                                                   "Remind":{}})"),
                                          s, "1.2.0");
    EXPECT_EQ(0, s.OrderAddConfirm);
    EXPECT_EQ(1, s.InputClear);       // a number text is read
    EXPECT_EQ(0, s.TradeDefaultFill); // an unreadable value leaves it
    EXPECT_EQ(3, s.Skin);
    EXPECT_EQ(2, s.LanguageType);
    EXPECT_EQ(STTradeLimit(), s.tradeLimit());
}

// A number is read only when it is a whole one within int's range, in
// both layouts; otherwise the setting keeps its value (a cast of 1e300 to
// int is undefined, 2.7 is no setting).
TEST(ClientConfigSettings, NumbersOutsideIntOrWithAFractionAreRefused)
{
    struct Case
    {
        // Raw JSON pasted into the document, so a case that tests a string carries its own quotes.
        const char* value;
        int expected;  // 5, the value held before, when the number is refused
    };
    // The limits are tested on both sides: 2147483647 is read and 2147483648 refused. A fraction
    // is refused, not cut, so -0.5 does not become 0, while 3.0 counts as whole. Strings follow
    // the same rules after trimming, false reads as 0, and null, arrays and objects are refused.
    const Case cases[] = {
        {"1e300", 5},      {"1e10", 5},         {"-1e300", 5},        {"2.7", 5},          {"-0.5", 5},
        {"2147483648", 5}, {"-2147483649", 5},  {"\"2.7\"", 5},       {"\"99999999999\"", 5}, {"null", 5},
        {"[3]", 5},        {"{}", 5},           {"0", 0},             {"3.0", 3},          {"-0", 0},
        {"2147483647", 2147483647},             {"-2147483648", std::numeric_limits<int>::min()}, {"\" 7 \"", 7},
        {"false", 0},
    };
    // No accepted case yields 5, so a 5 afterwards can only mean that the value was refused.
    auto held = [] {
        UserSettings s;
        s.ShortCut = 5;
        s.DoubleClickPos = 5;
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        UserSettings current = held();
        // One arg call replaces both occurrences of %1, so the two settings receive the same text.
        const QByteArray currentDoc = QStringLiteral(R"({"General":{"ShortCut":%1,"DoubleClickPos ":%1}})")
                                          .arg(QLatin1String(c.value))
                                          .toUtf8();
        BaseConfig::parseClientConfigSettings(json(currentDoc.constData()), current, "1.2.0");
        EXPECT_EQ(c.expected, current.ShortCut);
        EXPECT_EQ(c.expected, current.DoubleClickPos);
        UserSettings older = held();
        // Ids 4 and 7 are the older keys of the same two fields, so both layouts must agree on
        // every case.
        const QByteArray olderDoc = QStringLiteral(R"({"4":%1,"7":%1})").arg(QLatin1String(c.value)).toUtf8();
        BaseConfig::parseClientConfigSettings(json(olderDoc.constData()), older, QString());
        EXPECT_EQ(c.expected, older.ShortCut);
        EXPECT_EQ(c.expected, older.DoubleClickPos);
    }
}

// The id itself, as text, is the key. "24" is the exception among them: it holds the trade limit
// as a nested object, and viewParam has no int for that id.
TEST(ClientConfigSettings, OlderDocumentsUseViewParameterIdsAsKeys)
{
    UserSettings s;
    BaseConfig::parseClientConfigSettings(
        json(R"({"4":1,"6":0,"7":0,"10":3,"11":1,"12":0,"13":0,"18":0,"20":0,"21":0,"22":0,"23":1,"25":1,
                 "26":0,"27":0,"28":0,"29":0,"30":0,"14":0,"19":0,
                 "24":{"FutureNeedCheck":true,"WarnPrice":"3","OptionNeedCheck":true,"OptionWarnPrice":"5",
                       "CountNeedCheck":true,"WarnCount":"10"}})"),
        s, QString());
    UserSettings expected;
    for (int id : {4, 23, 25})
        *expected.viewParam(id) = 1;
    *expected.viewParam(10) = 3;
    *expected.viewParam(11) = 1;
    for (int id : {6, 7, 12, 13, 18, 20, 21, 22, 26, 27, 28, 29, 30})
        *expected.viewParam(id) = 0;
    // 14 and 19 are no keys of the older layout.
    expected.setTradeLimit({"3", "5", "10", true, true, true});
    EXPECT_EQ(expected, s);

    // The current keys mean nothing in an older document, and the reverse.
    UserSettings untouched;
    // Both documents are read into one record, so the single comparison after them shows that
    // neither layout accepted the other's keys.
    BaseConfig::parseClientConfigSettings(json(R"({"Trade":{"OrderAddConfirm":0}})"), untouched, QString());
    BaseConfig::parseClientConfigSettings(json(R"({"12":0})"), untouched, "1.0");
    EXPECT_EQ(UserSettings(), untouched);
}

// When IsNeedCheck is present it sets the futures and quantity checks and turns the option check
// off, and the separate flags and OptionWarnPrice are ignored. In the first case the document's
// option price "9" is dropped for the initial "3" and the flags become true, false, true. Without
// IsNeedCheck, as in the last case, the separate keys count.
TEST(ClientConfigSettings, IsNeedCheckSetsFuturesAndQuantityChecksAndHidesTheSeparateFlags)
{
    struct Case
    {
        const char* limit;
        // Filled by position: price, option price, quantity, then the futures, option and quantity
        // checks. Reordering the fields of STTradeLimit would silently change the cases.
        STTradeLimit expected;
    } cases[] = {
        {R"({"IsNeedCheck":true,"FutureNeedCheck":false,"OptionNeedCheck":true,"CountNeedCheck":false,
             "OptionWarnPrice":"9","WarnPrice":"4","WarnCount":"7"})",
         {"4", "3", "7", true, false, true}},
        {R"({"IsNeedCheck":false,"WarnPrice":"2"})", {"2", "3", "1000", false, false, false}},
        {R"({"FutureNeedCheck":true,"OptionNeedCheck":true,"OptionWarnPrice":"8"})", {"1", "8", "1000", true, true, false}},
    };
    for (const auto& c : cases) {
        UserSettings current;
        BaseConfig::parseClientConfigSettings(
            QJsonObject{{"Trade", QJsonObject{{"TradeLimit", json(c.limit)}}}}, current, "1.0");
        EXPECT_EQ(c.expected, current.tradeLimit()) << c.limit;
        UserSettings older;
        BaseConfig::parseClientConfigSettings(QJsonObject{{"24", json(c.limit)}}, older, QString());
        EXPECT_EQ(c.expected, older.tradeLimit()) << c.limit;
    }
}

TEST(UserSettingsRecord, ViewParameterIdsReachTheirFields)
{
    UserSettings s;
    // Id 24 stands for the trade limit, which is not an int; ids outside 0 to 31 also give null,
    // so callers must check the pointer.
    EXPECT_EQ(nullptr, s.viewParam(24));
    EXPECT_EQ(nullptr, s.viewParam(-1));
    EXPECT_EQ(nullptr, s.viewParam(32));
    // 31 distinct ints, each the field the id names.
    QSet<int*> fields;
    // A set of addresses: two ids mapped to the same field would leave fewer than the 31 entries
    // that 32 ids without 24 must give.
    for (int id = 0; id < 32; ++id) {
        if (id != 24)
            fields.insert(s.viewParam(id));
    }
    EXPECT_EQ(31, fields.size());
    EXPECT_EQ(&s.DoubleClickPos, s.viewParam(7));
    EXPECT_EQ(&s.UpDownColor, s.viewParam(11));
    EXPECT_EQ(&s.OneClickCancelAllConfirm, s.viewParam(22));
    EXPECT_EQ(12, *s.viewParam(5));
    EXPECT_EQ(30, *s.viewParam(9));
}
