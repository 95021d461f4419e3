// The saved-user store on a real temporary data directory: the stored
// password form, file and directory modes, the user list and what may be
// deleted.
#include "BaseConfig.h"
#include "UikitFuzz.h"
#include "UserLoginInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

// Points the data directory at a temporary one and puts everything back.
class SavedUsersFixture : public ::testing::Test
{
protected:
    // Remembers the old directory before replacing it. The user list is shared by the whole
    // process and loading appends to it, so names left by another test have to be cleared.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = BaseConfig::instance()->getSystemAppDataDir();
        BaseConfig::instance()->setSystemAppDataDir(m_dir.path());
        CUserLoginInfo::getUserList().clear();
    }
    // The temporary directory is removed only when the fixture is destroyed, which is after the
    // old path has been put back here.
    void TearDown() override
    {
        CUserLoginInfo::getUserList().clear();
        BaseConfig::instance()->setSystemAppDataDir(m_previous);
    }
    QString users() const { return m_dir.path() + "/Users"; }
    // Writes through an object that is gone on return, so a later read with a new object must take
    // its values from the file. A failed ASSERT in a helper ends just the helper and not the
    // calling test.
    void save(const QString& id, bool remember, const QString& pwd)
    {
        CUserLoginInfo info(id);
        info.setRememberPwd(remember);
        info.setPassword(pwd);
        ASSERT_TRUE(info.saveLoginInfo());
    }
    // Makes a bare user directory without a UserInfo.cfg and sets its modification time, by which
    // the list is sorted. The time is set last because creating something inside would change it
    // again.
    void makeUser(const QString& id, const QDateTime& modified)
    {
        ASSERT_TRUE(QDir().mkpath(users() + "/" + id));
        const struct utimbuf times = {modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
        ASSERT_EQ(::utime(QFile::encodeName(users() + "/" + id).constData(), &times), 0);
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

// The stored form is Base64 over the GBK bytes: 密 becomes C3 DC and then "w9w=".
TEST_F(SavedUsersFixture, PasswordRoundTripAndStoredForm)
{
    struct Case { const char* name; bool remember; QString pwd; QString restored; };
    const Case cases[] = {
        {"ascii", true, "Demo123!", "Demo123!"},
        {"chinese", true, QString::fromUtf8("密码abc"), QString::fromUtf8("密码abc")},
        {"empty", true, "", ""},
        {"not remembered", false, "secret", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves under the same id, so it also has to replace what the case before it
        // left in the file.
        save("DEMO", c.remember, c.pwd);
        QSettings stored(users() + "/DEMO/UserInfo.cfg", QSettings::IniFormat);
        EXPECT_EQ(stored.value("LoginInfo/isRememberPwd").toString(), c.remember ? "1" : "0");
        // Compares with the text expected back, not with the one set. Without the remember flag
        // that is the encoding of an empty string, so the password given does not end up under
        // this key.
        EXPECT_EQ(stored.value("LoginInfo/pwd").toString(), CUserLoginInfo::encodePwd(c.restored));
        CUserLoginInfo read("DEMO");
        EXPECT_TRUE(read.readLoginInfo());
        EXPECT_EQ(read.isRememberPwd(), c.remember);
        EXPECT_EQ(read.getPassword(), c.restored);
    }
    // GBK bytes, not UTF-8: two bytes per Chinese character.
    EXPECT_EQ(QByteArray::fromBase64(CUserLoginInfo::encodePwd(QString::fromUtf8("密")).toLatin1()),
              QByteArray("\xC3\xDC"));
    EXPECT_TRUE(CUserLoginInfo::encodePwd("").isEmpty());
}

TEST_F(SavedUsersFixture, OnlyTheOwnerReadsTheSavedPassword)
{
    save("DEMO", true, "demo123");
    // This is mode 0600. Qt reports the rights of the current user beside those of the owner, so
    // both pairs have to be listed for a file of one's own.
    EXPECT_EQ(QFileInfo(users() + "/DEMO/UserInfo.cfg").permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QFileDevice::Permissions dir = QFileInfo(users() + "/DEMO").permissions();
    EXPECT_FALSE(dir & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Without the execute bit the owner could not open anything inside the directory.
    EXPECT_TRUE(dir & QFileDevice::ExeOwner);
}

TEST_F(SavedUsersFixture, MissingFileReadsAsNothingRemembered)
{
    CUserLoginInfo info("NOBODY");
    // A missing file is not an error: the read succeeds with nothing remembered, and it must not
    // create the directory either.
    EXPECT_TRUE(info.readLoginInfo());
    EXPECT_FALSE(info.isRememberPwd());
    EXPECT_TRUE(info.getPassword().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(users() + "/NOBODY"));
}

TEST_F(SavedUsersFixture, ListIsNewestFirstAndNotClearedBetweenLoads)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Neither the order of creation nor that of the names matches the expected NEW, MIDDLE, OLD,
    // so only sorting by time can produce it.
    makeUser("OLD", now.addDays(-3));
    makeUser("NEW", now.addDays(-1));
    makeUser("MIDDLE", now.addDays(-2));
    // As the newest directory it would head the list if lower-case names were let through.
    makeUser("lower", now);  // could never be typed: ids are upper-cased
    // The name is a valid id and the target is a listed user, so it can be left out only for being
    // a link.
    ASSERT_TRUE(QFile::link(users() + "/NEW", users() + "/LINKED"));
    CUserLoginInfo::loadUserList();
    EXPECT_EQ(CUserLoginInfo::getUserList(), QStringList({"NEW", "MIDDLE", "OLD"}));
    // A second load appends the same names again. A caller that wants a fresh list has to clear it
    // first, as SetUp() does.
    CUserLoginInfo::loadUserList();
    EXPECT_EQ(CUserLoginInfo::getUserList(), QStringList({"NEW", "MIDDLE", "OLD", "NEW", "MIDDLE", "OLD"}));
}

TEST_F(SavedUsersFixture, ClientIdsThatCannotNameAUserDirectory)
{
    struct Case { QString id; bool valid; };
    // The length limit is tried on both sides, with 32 characters accepted and 33 refused. "AB\n"
    // is there because a pattern ending in $ also matches before a final line break.
    const Case cases[] = {
        {"DEMO", true}, {"A.B-C_9", true}, {QString(32, 'A'), true},
        {"", false}, {".", false}, {"..", false}, {QString(33, 'A'), false}, {"demo", false},
        {"A/B", false}, {"../X", false}, {"A B", false}, {"A\nB", false}, {"AB\n", false},
        {QString::fromUtf8("用户"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(CUserLoginInfo::isValidClientId(c.id), c.valid);
        // Saving must refuse such an id by itself, without relying on the caller to have checked
        // it.
        if (!c.valid) {
            CUserLoginInfo info(c.id);
            info.setRememberPwd(true);
            info.setPassword("x");
            EXPECT_FALSE(info.saveLoginInfo());
        }
    }
    // A refused save may not leave a directory behind. "../X", for example, would climb out of
    // Users/ and show up as X in this very listing.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"sqlite_v6"}));
}

TEST_F(SavedUsersFixture, DeleteRemovesOnlyARealUserDirectory)
{
    save("DEMO", true, "demo123");
    EXPECT_TRUE(CUserLoginInfo::deleteUserInfo("DEMO"));
    EXPECT_FALSE(QFileInfo::exists(users() + "/DEMO"));

    // A link inside Users/ to a directory elsewhere: neither is touched.
    QTemporaryDir outside;
    QFile(outside.path() + "/keep").open(QIODevice::WriteOnly);
    // This works only if Users/ is still there, so it also shows that deleting the last user
    // leaves the parent directory alone.
    ASSERT_TRUE(QFile::link(outside.path(), users() + "/LINKED"));
    EXPECT_FALSE(CUserLoginInfo::deleteUserInfo("LINKED"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/keep"));
    EXPECT_TRUE(QFileInfo(users() + "/LINKED").isSymLink());

    // Users/ itself a link: the user directory is not directly inside it.
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.path() + "/Users/EVE"));
    QTemporaryDir data;
    ASSERT_TRUE(QFile::link(other.path() + "/Users", data.path() + "/Users"));
    BaseConfig::instance()->setSystemAppDataDir(data.path());
    // Shows first that EVE can be reached as a directory through the link, so the refusal below is
    // not simply due to a missing path.
    EXPECT_TRUE(QFileInfo(CUserLoginInfo::usersDir() + "/EVE").isDir());
    EXPECT_FALSE(CUserLoginInfo::deleteUserInfo("EVE"));
    EXPECT_TRUE(QFileInfo(other.path() + "/Users/EVE").isDir());

    // These ids would name the parent of Users/ or Users/ itself.
    for (const QString& id : {QString(".."), QString("."), QString("")})
        EXPECT_FALSE(CUserLoginInfo::deleteUserInfo(id));
    EXPECT_TRUE(QFileInfo(m_dir.path()).isDir());
}

TEST_F(SavedUsersFixture, FuzzSeedsRunThroughTheEntryPoint)
{
    // The macro is a string literal, joined to the rest of the path at compile time.
    const QDir dir(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/user_info"));
    const QStringList seeds = dir.entryList(QDir::Files);
    // A missing or empty seed directory would let the loop pass without running once.
    EXPECT_GE(seeds.size(), 3);
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile f(dir.filePath(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(fuzzUserInfoBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        // The entry puts the data directory back.
        EXPECT_EQ(BaseConfig::instance()->getSystemAppDataDir(), m_dir.path());
    }
    // What the seed with a remembered password holds.
    save("SEED", false, "");
    // save() was needed only to create the user directory. Its file has to go because
    // QFile::copy() does not overwrite an existing one.
    QFile::remove(users() + "/SEED/UserInfo.cfg");
    ASSERT_TRUE(QFile::copy(dir.filePath("remembered"), users() + "/SEED/UserInfo.cfg"));
    CUserLoginInfo read("SEED");
    read.readLoginInfo();
    EXPECT_TRUE(read.isRememberPwd());
    EXPECT_EQ(read.getPassword(), "demo123");
}

} // namespace
