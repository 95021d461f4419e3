// The client-configuration documents of the user's directory, the default
// layout and watch list, and the read-only tables of "conf" as shipped.

#include "BaseConfig.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The ASSERT leaves only this helper: a failure marks the test as failed, but the caller carries
// on with its next line.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// An unreadable file gives an empty array, so a later search in it fails as an ordinary
// expectation.
QByteArray readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Malformed text or a top level that is not an object gives an empty object without any error.
// Literals passed here must therefore be valid JSON objects, or a comparison could succeed on two
// empty ones.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// A data directory with the current user "C1001" and the program's "conf"
// as shipped.
struct UserDirFixture : ::testing::Test
{
    QTemporaryDir tmp;
    BaseConfig config;
    QString userDir;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        config.setApplicationDir(testsupport::sourcePath("resources"));
        config.setSystemAppDataDir(tmp.filePath("data"));
        // This call creates the user's directory below the data directory, so the data directory
        // has to be set before it.
        config.setUserId("C1001");
        userDir = tmp.filePath("data/Users/C1001");
    }
};

} // namespace

TEST_F(UserDirFixture, WrittenDocumentIsReadBackIndented)
{
    EXPECT_FALSE(config.localClientConfigExists());
    const QJsonObject doc = json(R"({"UpdateTime":"2024-05-02 10:00:00","version":"1.0.0",
                                     "Quot":{"page":2},"WatchLis":[{"groupId":0}],"symbolHistory":"HSImain,MHImain"})");
    ASSERT_TRUE(config.writeLocalClientConfig(doc));
    EXPECT_TRUE(config.localClientConfigExists());
    EXPECT_EQ(doc, config.readLocalClientConfig());
    // Comparing the parsed objects would succeed for compact text too, so the raw bytes are
    // searched for the line break and the four-space indent.
    EXPECT_TRUE(readText(userDir + "/ClientConfig.data").contains("\n    \"Quot\""));
}

// Each older file supplies one section of the assembled document, and a file that is missing or
// cannot be parsed leaves its section out instead of failing the whole. TradeView.data, for
// example, becomes "LightTrade", and OrderConfirm from UserInfo.cfg becomes OrderAddConfirm under
// Settings/Trade.
TEST_F(UserDirFixture, WithoutClientConfigTheOlderFilesMakeTheDocument)
{
    writeText(userDir + "/QuoteView.data", R"({"page":3})");
    writeText(userDir + "/TradeView.data", R"({"lots":2})");
    writeText(userDir + "/AllTemplateCustomView.data", R"({"0":{"templateName":"Futures"}})");
    writeText(userDir + "/customView.data", "not json");
    writeText(userDir + "/customizeSymbolgroup.data",
              R"([{"watchGroupType":1,"market":"all","groupName":"ALL","groupId":0,"watchList":[]}])");
    writeText(userDir + "/UserInfo.cfg", "[Trade]\nOrderConfirm=0\n");
    // The user's older hot-key file: same layout, one combination changed,
    // rows in another order.
    writeText(userDir + "/HotKeySetConfig.csv", "对价卖出,對價賣出,Hit Sell,F2\n对价买入,對價買入,Hit Buy,Ctrl+B\n");
    // The older files alone count as an existing configuration; ClientConfig.data has not been
    // written at this point.
    EXPECT_TRUE(config.localClientConfigExists());

    const QJsonObject doc = config.readLocalClientConfig();
    EXPECT_EQ(json(R"({"page":3})"), doc.value("Quot").toObject());
    EXPECT_EQ(json(R"({"lots":2})"), doc.value("LightTrade").toObject());
    EXPECT_EQ("Futures", doc.value("CustomTrade").toObject().value("0").toObject().value("templateName").toString());
    EXPECT_FALSE(doc.contains("ChartTrade"));      // no file
    EXPECT_FALSE(doc.contains("CustomTemplate"));  // unreadable file
    EXPECT_EQ(1, doc.value("WatchLis").toArray().size());
    // With -1 as the fallback, a missing key cannot be mistaken for the stored 0.
    EXPECT_EQ(0, doc.value("Settings").toObject().value("Trade").toObject().value("OrderAddConfirm").toInt(-1));
    // Only combinations that differ from the shipped table are carried over. Rows are paired by
    // name and not by position: "Hit Sell" comes first here but keeps its shipped F2 and is
    // dropped, while "Hit Buy" with Ctrl+B remains.
    EXPECT_EQ(QJsonArray({QJsonObject{{"value", "Ctrl+B"}, {"note", "Hit Buy"}}}), doc.value("Shotcutkey").toArray());
    EXPECT_EQ(config.getVersion(), doc.value("version").toString());
    // Without this check the comparison above would also hold for two empty texts.
    EXPECT_FALSE(config.getVersion().isEmpty());
    EXPECT_FALSE(doc.contains("UpdateTime"));
}

TEST_F(UserDirFixture, DamagedClientConfigFallsBackToTheOlderFiles)
{
    // The text breaks off inside an object. The file exists but does not parse, which shows that
    // its mere presence does not block the fallback.
    writeText(userDir + "/ClientConfig.data", "{\"Quot\": {\"page\"");
    writeText(userDir + "/QuoteView.data", R"({"page":3})");
    const QJsonObject doc = config.readLocalClientConfig();
    EXPECT_EQ(json(R"({"page":3})"), doc.value("Quot").toObject());
    EXPECT_EQ(config.getVersion(), doc.value("version").toString());
}

TEST_F(UserDirFixture, DefaultLayoutIsTheUsersElseTheShippedOne)
{
    // Read while the user has no layout yet, so this is the program's copy. It is kept to prove
    // later that a damaged user file leads back to the same content.
    const QJsonObject shipped = config.readDefaultLayout();
    EXPECT_TRUE(shipped.value("CustomTrade").toObject().contains("0"));

    const QJsonObject own = json(R"({"Quot":{"a":1},"LightTrade":{},"ChartTrade":{},"CustomTrade":{},
                                     "UpdateTime":"2024-05-02 10:00:00","version":"1.0.0"})");
    ASSERT_TRUE(config.writeDefaultLayout(own));
    EXPECT_EQ(own, config.readDefaultLayout());

    // An unreadable file of the user's is passed over.
    writeText(userDir + "/DefaultLayout.data", "[1,2");
    EXPECT_EQ(shipped, config.readDefaultLayout());

    // Neither readable: empty.
    BaseConfig bare;
    // No program directory exists under this name, and the new user's directory holds no layout,
    // so both sources fail.
    bare.setApplicationDir(tmp.filePath("noprogram"));
    bare.setSystemAppDataDir(tmp.filePath("data2"));
    bare.setUserId("C1001");
    EXPECT_TRUE(bare.readDefaultLayout().isEmpty());
}

// The data directory is known but no user is chosen, so the documents have no place. Reads then
// give an empty object and writes report false, which lets a caller notice that nothing was saved.
TEST(DocumentsWithoutUser, NothingIsReadOrWritten)
{
    QTemporaryDir tmp;
    BaseConfig config;
    config.setSystemAppDataDir(tmp.path());
    EXPECT_FALSE(config.localClientConfigExists());
    EXPECT_TRUE(config.readLocalClientConfig().isEmpty());
    EXPECT_FALSE(config.writeLocalClientConfig(json(R"({"Quot":{}})")));
    EXPECT_FALSE(config.writeDefaultLayout(json(R"({"Quot":{}})")));
    // Directories are left out of the listing, because the database directory may already stand
    // there.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
}

// ---- read-only tables as shipped ----

struct ShippedConf : ::testing::Test
{
    BaseConfig config;
    int language = 0;
    int fontType = 1;

    void SetUp() override
    {
        config.setApplicationDir(testsupport::sourcePath("resources"));
        // The provider reads the fixture's fields at the time of the call, so a test switches
        // language or display size by a plain assignment. Id 3 asks for the language and id 5 for
        // the display size; other ids get 0.
        config.setViewParamProvider([this](int id) { return id == 3 ? language : id == 5 ? fontType : 0; });
    }
};

TEST_F(ShippedConf, ErrorCodesAreTranslatedIntoTheUsersLanguage)
{
    // A language number outside the table, here 7, is answered in English just like 2.
    struct Case { int language; const char* text; } cases[] = {
        {0, "密码已过期，请修改密码"},
        {1, "密碼已過期，請修改密碼"},
        {2, "The password has expired, please change the password"},  // a comma inside the English text
        {7, "The password has expired, please change the password"},
    };
    for (const auto& c : cases) {
        language = c.language;
        // Set anew in each pass, because a successful lookup overwrites the text.
        QString text = "server text";
        EXPECT_TRUE(config.getErrorCodeTranslate(200020, text));
        EXPECT_EQ(QString::fromUtf8(c.text), text) << c.language;
    }
    // For an unknown code the caller's text stays as it was, so the message from the server can
    // still be shown.
    for (int code : {0, 12345}) {
        QString text = "server text";
        EXPECT_FALSE(config.getErrorCodeTranslate(code, text));
        EXPECT_EQ("server text", text);
    }
}

TEST_F(ShippedConf, HkfeIndexesAreReadFromGbk)
{
    const QList<IndexProfileItem> items = config.getHKFEIndexSymbols();
    // Guards the fixed positions 0 and 2 read below, since QList::at() requires a valid index.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ("HSI", items.at(0).symbol);
    // The expected names are UTF-8 literals, so decoding the table with any encoding that does not
    // suit its bytes makes this comparison fail.
    EXPECT_EQ(QStringList({QString::fromUtf8("恒生指数"), QString::fromUtf8("恒生指數"), "Hang Seng Index"}),
              items.at(0).names);
    QStringList symbols;
    for (const auto& item : items)
        symbols << item.symbol;
    EXPECT_TRUE(symbols.contains("HHI"));
    // The third row is the mini main contract whose premium the status bar
    // shows against its index.
    EXPECT_EQ("MHImain", items.at(2).symbol);
    EXPECT_EQ(QStringList({QString::fromUtf8("小型恒指主连"), QString::fromUtf8("小型恆指主連"),
                           "Mini Hang Seng Index Futures Main"}),
              items.at(2).names);
}

TEST_F(ShippedConf, SizeValuesFollowTheDisplaySize)
{
    // The same key is looked up under two display sizes, and the value must grow with the size.
    // Exact numbers are not fixed here, so the shipped table can be tuned without touching the
    // test.
    fontType = 0;
    const int small = config.getSizeConfigValue("trade_quotA");
    fontType = 3;
    const int large = config.getSizeConfigValue("trade_quotA");
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);
    for (const char* key : {"trade_quotB", "trade_quotC", "trade_quotF", "trade_quot_left", "trade_quotb_left",
                            "trade_commonTrade", "trade_algo", "trade_account"})
        EXPECT_GT(config.getSizeConfigValue(key), 0) << key;
    EXPECT_EQ(0, config.getSizeConfigValue("no_such_key"));
    fontType = 12;  // the store's value before a user is loaded
    // A size without a column of its own gives 0, the same answer as an unknown key.
    EXPECT_EQ(0, config.getSizeConfigValue("trade_quotA"));
}

TEST_F(ShippedConf, DefaultClientConfigSpecialFlagAndTemplates)
{
    EXPECT_EQ("HSImain", config.getDefaultSymbol());
    const SpecialOrderFlag flag = config.getSpecialOrderFlag();
    EXPECT_EQ("0", flag.flag);
    EXPECT_EQ("5", flag.level);

    // Six built-in templates under the translated names; the one under "3"
    // is the default of users without right 22, so it holds none of the
    // views reserved to it.
    const QJsonObject templates = config.readCommonCustomView();
    // Names are gathered in a set because their order and keys do not matter here, except for the
    // entry under "3" that is looked at next.
    QSet<QString> names;
    for (const QString& key : templates.keys())
        names.insert(templates.value(key).toObject().value("templateName").toString());
    EXPECT_EQ(QSet<QString>({"Futures", "Multi Charts", "Options", "Multi Quote", "Chart Trade", "Flash Trade"}), names);
    const QSet<int> premiumKinds{10, 16, 22, 23, 26, 27};
    const QJsonObject fallback = templates.value("3").toObject();
    for (const char* list : {"templateView", "templateViewMini", "templateViewLarge", "templateViewMax"}) {
        const QJsonArray views = fallback.value(list).toArray();
        // The loop below proves nothing about an empty list, and toArray() returns an empty one
        // for a missing name as well, so this check comes first.
        EXPECT_FALSE(views.isEmpty()) << list;
        for (const QJsonValue& v : views)
            EXPECT_FALSE(premiumKinds.contains(v.toObject().value("ViewType").toInt())) << list;
    }

    const QJsonArray watch = config.readDefaultWatchList();
    ASSERT_FALSE(watch.isEmpty());
    const QJsonObject all = watch.at(0).toObject();
    EXPECT_EQ(1, all.value("watchGroupType").toInt());
    EXPECT_EQ("all", all.value("market").toString());
    EXPECT_FALSE(all.value("watchList").toArray().isEmpty());
}

TEST_F(ShippedConf, StyleSheetsExistForTheDarkAndWhiteThemesOnly)
{
    const QString dark = config.getThemeStyleSheet(BaseConfig::Themes_Dark);
    const QString white = config.getThemeStyleSheet(BaseConfig::Themes_White);
    EXPECT_TRUE(dark.contains("#23263E"));
    EXPECT_TRUE(white.contains("#FFFFFF"));
    for (const QString& sheet : {dark, white}) {
        // Qt matches such selectors against properties set on the widgets. If one is renamed on
        // one side only, the styling is lost without an error.
        EXPECT_TRUE(sheet.contains("[SelectedWidget=\"true\"]"));
        EXPECT_TRUE(sheet.contains("[quotecolor=\"greenUpRedDown\"][price=\"up\"]"));
        // Every image the sheet names is embedded in the program.
        const QRegularExpression url(R"(url\((:/[^)]+)\))");
        // Counts the matches, so that a sheet in which the pattern finds nothing cannot pass
        // unnoticed.
        int images = 0;
        for (auto it = url.globalMatch(sheet); it.hasNext(); ++images) {
            const QString resource = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(resource)) << resource.toStdString();
        }
        EXPECT_GE(images, 4);
    }
    // A theme without a sheet, and a number outside the themes such as 9, give an empty text and
    // not the sheet of another theme.
    EXPECT_TRUE(config.getThemeStyleSheet(BaseConfig::Themes_DarkBlue).isEmpty());
    EXPECT_TRUE(config.getThemeStyleSheet(BaseConfig::Themes_LightBlue).isEmpty());
    EXPECT_TRUE(config.getThemeStyleSheet(9).isEmpty());
}

TEST(MissingConf, TablesAreEmpty)
{
    QTemporaryDir tmp;
    BaseConfig config;
    config.setApplicationDir(tmp.path());
    // Starts with a recognizable text to show that a failed lookup leaves it alone.
    QString text = "kept";
    EXPECT_FALSE(config.getErrorCodeTranslate(600003, text));
    EXPECT_EQ("kept", text);
    EXPECT_TRUE(config.getHKFEIndexSymbols().isEmpty());
    EXPECT_EQ(0, config.getSizeConfigValue("trade_quotA"));
    EXPECT_TRUE(config.getDefaultSymbol().isEmpty());
    EXPECT_TRUE(config.getSpecialOrderFlag().flag.isEmpty());
    EXPECT_TRUE(config.getSpecialOrderFlag().level.isEmpty());
    EXPECT_TRUE(config.readCommonCustomView().isEmpty());
    EXPECT_TRUE(config.readDefaultWatchList().isEmpty());
    EXPECT_TRUE(config.getThemeStyleSheet(0).isEmpty());

    // A document of the wrong shape reads as empty too.
    writeText(tmp.path() + "/conf/commonCustomView.data", "[1,2,3]");
    EXPECT_TRUE(config.readCommonCustomView().isEmpty());
}

TEST(DefaultClientConfig, SectionsAreReadAtStart)
{
    QTemporaryDir tmp;
    writeText(tmp.path() + "/conf/defaultClientConfig.data",
              R"({"symbol":"MHImain","TableView":{"orders":{"c0":{"logicalIndex":0,"isHide":false,"width1":80}}}})");
    BaseConfig config;
    // The file has to be complete before this call, because the sections are read once and a later
    // change has no effect.
    config.setApplicationDir(tmp.path());
    EXPECT_EQ("MHImain", config.getDefaultSymbol());
    EXPECT_EQ(80, config.getTableViewConfig("TableView").value("orders").toObject().value("c0").toObject().value("width1").toInt());
    EXPECT_TRUE(config.getTableViewConfig("NoSuchSection").isEmpty());
    // Read once at start: later edits of the file are not seen.
    writeText(tmp.path() + "/conf/defaultClientConfig.data", R"({"symbol":"HSImain"})");
    EXPECT_EQ("MHImain", config.getDefaultSymbol());
}
