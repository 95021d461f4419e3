// Hot keys: the default table as shipped, the "Shotcutkey" array both ways,
// the key codes and the keys reserved to right 22.

#include "BaseConfig.h"
#include "LoginRecords.h"
#include "SessionInfo.h"
#include "TestSupport.h"
#include "WidgetHelpers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ShippedHotkeys : ::testing::Test
{
    BaseConfig config;
    HotkeyTable defaults;

    void SetUp() override
    {
        config.setApplicationDir(testsupport::sourcePath("resources"));
        config.getDefaultHotkeyMsgConf(defaults);
    }

    const HotkeyEntry& entry(const HotkeyTable& table, const QString& note)
    {
        for (const HotkeyEntry& e : table) {
            if (e.note == note)
                return e;
        }
        static HotkeyEntry none;
        ADD_FAILURE() << "no hot key " << note.toStdString();
        return none;
    }
};

QJsonArray jsonArray(const char* text)
{
    return QJsonDocument::fromJson(text).array();
}

} // namespace

TEST_F(ShippedHotkeys, EveryFunctionHasThreeNamesAndADistinctCombination)
{
    ASSERT_EQ(28, defaults.size());
    QSet<QString> notes;
    QSet<int> codes;
    for (int i = 0; i < defaults.size(); ++i) {
        const HotkeyEntry& e = defaults.at(i);
        // The id is the line, so it is also the function the views act on.
        EXPECT_EQ(i, e.hotkeyType);
        ASSERT_EQ(3, e.names.size());
        EXPECT_EQ(e.names.at(2), e.note);
        notes.insert(e.note);
        const int code = keyTextToKeyCode(e.key, 1);
        EXPECT_NE(0, code) << e.key.toStdString();
        codes.insert(code);
    }
    EXPECT_EQ(28, notes.size());
    EXPECT_EQ(28, codes.size());
    EXPECT_EQ("Hit Buy", defaults.at(BaseConfig::HotKey_HitBuy).note);
    EXPECT_EQ("Close All Positions", defaults.at(BaseConfig::HotKey_CloseAll).note);
    EXPECT_EQ(QString::fromUtf8("對價買入"), defaults.at(BaseConfig::HotKey_HitBuy).names.at(1));
}

TEST_F(ShippedHotkeys, OnlyChangedCombinationsAreStoredAndReadBack)
{
    EXPECT_TRUE(config.getHotkeyJsonArray(defaults).isEmpty());

    HotkeyTable edited = defaults;
    edited[BaseConfig::HotKey_HitBuy].key = "Ctrl+B";
    edited[BaseConfig::HotKey_CancelAll].key = "None";
    const QJsonArray stored = config.getHotkeyJsonArray(edited);
    EXPECT_EQ(jsonArray(R"([{"value":"Ctrl+B","note":"Hit Buy"},{"value":"None","note":"Cancel All Orders"}])"), stored);

    HotkeyTable table;
    HotkeyCodeMap keyMap;
    EXPECT_TRUE(config.parseHotkeyJsonArray(stored, table, keyMap));
    EXPECT_EQ(edited, table);
    // The map holds every set combination; the cleared one is gone and the
    // replaced default no longer triggers.
    EXPECT_EQ(27, keyMap.size());
    EXPECT_EQ(BaseConfig::HotKey_HitBuy, keyMap.value(keyTextToKeyCode("Ctrl+B", 1), -1));
    EXPECT_FALSE(keyMap.contains(keyTextToKeyCode("F1", 1)));
    EXPECT_FALSE(keyMap.contains(keyTextToKeyCode("F8", 1)));
    EXPECT_EQ(BaseConfig::HotKey_TickerOlder, keyMap.value(Qt::Key_PageDown, -1));
    EXPECT_EQ(BaseConfig::HotKey_PositionTab, keyMap.value((Qt::ALT | Qt::Key_1).toCombined(), -1));
}

TEST_F(ShippedHotkeys, OverridesByNoteOrByTheOlderFunctionArray)
{
    HotkeyTable table;
    HotkeyCodeMap keyMap;
    // Carriage returns and blanks are stripped; an unknown note and a
    // function array of the wrong length change nothing; an element without
    // a note names its entry by the first function text in the third place.
    config.parseHotkeyJsonArray(jsonArray(R"([
        {"note":"Hit Sell","value":" Ctrl+S\r\n"},
        {"note":"No Such Function","value":"Ctrl+Q"},
        {"note":"","function":["x","y","排队买入"],"value":"Alt+J"},
        {"function":["排队卖出"],"value":"Alt+K"}])"),
                                table, keyMap);
    EXPECT_EQ("Ctrl+S", entry(table, "Hit Sell").key);
    EXPECT_EQ("Alt+J", entry(table, "Join Buy").key);
    EXPECT_EQ("F4", entry(table, "Join Sell").key);
    EXPECT_EQ(28, table.size());
    EXPECT_FALSE(keyMap.contains(keyTextToKeyCode("Ctrl+Q", 1)));
    EXPECT_EQ(BaseConfig::HotKey_JoinBuy, keyMap.value(keyTextToKeyCode("Alt+J", 1), -1));

    // A stale table and map are replaced, not merged.
    HotkeyCodeMap stale{{12345, 3}};
    HotkeyTable previous = table;
    config.parseHotkeyJsonArray(QJsonArray(), previous, stale);
    EXPECT_EQ(defaults, previous);
    EXPECT_FALSE(stale.contains(12345));
}

TEST(DefaultHotkeys, UnreadableFileGivesAnEmptyTableAndSkippedLinesKeepTheirNumbers)
{
    QTemporaryDir tmp;
    BaseConfig config;
    config.setApplicationDir(tmp.path());
    HotkeyTable table{HotkeyEntry()};
    config.getDefaultHotkeyMsgConf(table);
    EXPECT_TRUE(table.isEmpty());

    QDir().mkpath(tmp.path() + "/conf");
    QFile f(tmp.path() + "/conf/HotKeySetConfig_default.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,b,First,F1\r\n"
            "a,,Second,F2\n"       // an empty field
            "a,b,Third\n"          // three fields
            "a,b,Fourth, F4 ,extra\n");
    f.close();
    config.getDefaultHotkeyMsgConf(table);
    ASSERT_EQ(2, table.size());
    EXPECT_EQ("First", table.at(0).note);
    EXPECT_EQ("F1", table.at(0).key);
    EXPECT_EQ(0, table.at(0).hotkeyType);
    EXPECT_EQ("F4", table.at(1).key);
    EXPECT_EQ(3, table.at(1).hotkeyType);
}

TEST(KeyCodes, TextsGiveTheirFirstKeyWithModifiers)
{
    struct Case { const char* text; int format; int code; } cases[] = {
        {"PgDn", 1, int(Qt::Key_PageDown)},
        {" PgDn ", 0, int(Qt::Key_PageDown)},
        {"PgUp", 1, int(Qt::Key_PageUp)},
        {"F5", 1, int(Qt::Key_F5)},
        {"Ctrl+1", 1, (Qt::CTRL | Qt::Key_1).toCombined()},
        {"Shift+Alt+A", 1, (Qt::SHIFT | Qt::ALT | Qt::Key_A).toCombined()},
        {"Ctrl+A, Ctrl+B", 1, (Qt::CTRL | Qt::Key_A).toCombined()},
        {"", 1, 0},
        {"   ", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, keyTextToKeyCode(QString::fromUtf8(c.text), c.format)) << c.text;
}

TEST(ForbiddenHotkeys, PremiumKeysNeedRight22)
{
    const QSet<uint> reserved{4, 7, 8, 9, 10, 11, 12};
    for (uint id = 0; id < 30; ++id)
        EXPECT_EQ(reserved.contains(id), BaseConfig::isHotkeyForbidden(id)) << id;

    STLoginInfo login;
    login.entitlement = "TRADE.HKFE,CORPRO.PREMIUM";
    CSessionInfo::instance()->setLoginInfo(login);
    for (uint id = 0; id < 30; ++id)
        EXPECT_FALSE(BaseConfig::isHotkeyForbidden(id)) << id;
}
