// BaseConfig's directories, "version.cfg", the log configuration and the
// per-user files, in a temporary home.

#include "BaseConfig.h"
#include "LogThread.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Makes the parent directories first, because QFile does not create them. A true result means that
// all bytes were accepted; the file is closed when f goes out of scope.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// An absent key comes back as an invalid QVariant, which lets a test tell a missing value from a
// stored 0.
QVariant iniValue(const QString& path, const QString& key)
{
    return QSettings(path, QSettings::IniFormat).value(key);
}

// Gives each test its own BaseConfig over a data directory inside a temporary one. The directory
// object is declared before config and is therefore destroyed after it, so the files outlive the
// object that uses them.
struct HomeFixture : ::testing::Test
{
    QTemporaryDir tmp;
    QString data;
    BaseConfig config;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        data = tmp.filePath("home/.local/share/TradeTerminal_Pro");
        // A trailing separator is not kept.
        config.setSystemAppDataDir(data + "/");
    }
};

} // namespace

TEST_F(HomeFixture, PathsLieBelowTheDataDirectoryAndTheDatabaseDirectoryExists)
{
    EXPECT_EQ(data, config.getSystemAppDataDir());
    EXPECT_EQ(data + "/sqlite_v6", config.getSqlitePath());
    EXPECT_EQ(data + "/temp", config.getTempPath());
    EXPECT_EQ(data + "/logs", config.getLogPath());
    EXPECT_EQ(data + "/application.lock", config.getLockFilePath());
    EXPECT_EQ(data + "/UpgradePackage", config.getUpgradePackagePath());
    EXPECT_EQ(data + "/TempSystemSet.cfg", config.getTempSystemSetPath());
    // The directory must already stand when its path is handed out, so that a database can be
    // opened there without further preparation.
    EXPECT_TRUE(QFileInfo(config.getSqlitePath()).isDir());

    // Before a data directory is known no path points anywhere.
    BaseConfig fresh;
    // Joining a name to an unset base would give a path such as "/logs" at the root of the file
    // system, hence the demand for empty texts.
    for (const QString& p : {fresh.getSystemAppDataDir(), fresh.getLogPath(), fresh.getLockFilePath(),
                             fresh.getSqlitePath(), fresh.getTempSystemSetPath()})
        EXPECT_TRUE(p.isEmpty()) << p.toStdString();
    EXPECT_EQ(0, fresh.getSwitchAccountFlag());
    EXPECT_FALSE(fresh.setUncheckVersion("9.9"));
}

TEST_F(HomeFixture, TempSystemSetIsEmptiedByClear)
{
    {
        // The inner scope ends before the clear, so the destructor of this QSettings has written
        // both keys to disk and there is something to remove.
        QSettings s(config.getTempSystemSetPath(), QSettings::IniFormat);
        s.setValue("Skin/ThemsType", 3);
        s.setValue("General/ShortCut", 1);
    }
    config.clearTempSystemSet();
    EXPECT_TRUE(QSettings(config.getTempSystemSetPath(), QSettings::IniFormat).allKeys().isEmpty());
}

// setCurrentUser() takes over the id in either case and reports whether that user's directory
// exists, while setUserId() also creates the directory. The steps build on each other: the first
// call fails for lack of "Users", the later one for CD456 fails although "Users" is there.
TEST_F(HomeFixture, CurrentUserAndUserIdChooseTheUserDirectory)
{
    // No "Users" directory yet: not a saved user, and nothing is written.
    EXPECT_FALSE(config.setCurrentUser("AB123"));
    EXPECT_EQ("AB123", config.getUserId());
    config.setLoginTips(1);
    EXPECT_FALSE(QFileInfo::exists(data + "/Users"));

    config.setUserId("AB123");
    EXPECT_EQ("AB123", config.getUserId());
    EXPECT_TRUE(QFileInfo(data + "/Users/AB123").isDir());

    EXPECT_TRUE(config.setCurrentUser("AB123"));
    EXPECT_FALSE(config.setCurrentUser("CD456"));  // Users exists, this user does not
    EXPECT_EQ("CD456", config.getUserId());

    // A client id never names a directory outside "Users".
    for (const char* id : {"", ".", "..", "../evil", "a/b", "a\\b"}) {
        SCOPED_TRACE(id);
        config.setUserId(id);
        EXPECT_FALSE(config.setCurrentUser(id));
        // A setter follows each refused id because the harm would show only on a write: "../evil"
        // would lead to a directory beside "Users", and an empty id or "." to a UserInfo.cfg
        // directly in "Users". The checks after the loop look for these traces.
        config.setFontType(2);
    }
    EXPECT_FALSE(QFileInfo::exists(data + "/evil"));
    EXPECT_FALSE(QFileInfo::exists(data + "/Users/a"));
    EXPECT_EQ(QStringList({"AB123"}), QDir(data + "/Users").entryList(QDir::Dirs | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(data + "/Users/UserInfo.cfg"));
}

TEST_F(HomeFixture, UserInfoSettersWriteOneKeyEachOfTheCurrentUser)
{
    config.setUserId("AB123");
    const QString file = data + "/Users/AB123/UserInfo.cfg";
    struct Case
    {
        std::function<void()> set;
        const char* key;
        int value;
    };
    // The order matters for the repeated keys: AutoLoginEnable goes 1, 0, 1 and LoginTips 1, 0, so
    // a setter that leaves the old value in place is noticed.
    const Case cases[] = {
        {[&] { config.setAutoLoginEnable(true); }, "General/AutoLoginEnable", 1},
        {[&] { config.setAutoLoginEnable(false); }, "General/AutoLoginEnable", 0},
        {[&] { config.setAutoLoginEnable(1); }, "General/AutoLoginEnable", 1},
        {[&] { config.setHaveReadEnable(1); }, "General/haveReadEnable", 1},
        {[&] { config.setLanguageType(2); }, "Language/LanguageType", 2},
        {[&] { config.setFontType(3); }, "Font/FontType", 3},
        {[&] { config.setSreemLockMinute(15); }, "General/SreemLockMinute", 15},
        {[&] { config.setLoginTips(1); }, "General/LoginTips", 1},
        {[&] { config.setLoginTips(0); }, "General/LoginTips", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        const QVariant v = iniValue(file, c.key);
        ASSERT_TRUE(v.isValid());
        // Compared as text because a bool stored as such would read "true", while the file has to
        // hold "1".
        EXPECT_EQ(QString::number(c.value), v.toString());
    }
    // Other keys of the file (the saved-user store's group) stay.
    {
        // This object is gone before the next setter runs, so the foreign key is already in the
        // file that the setter then updates.
        QSettings s(file, QSettings::IniFormat);
        s.setValue("LoginInfo/isRememberPwd", 1);
    }
    config.setFontType(1);
    EXPECT_EQ(1, iniValue(file, "LoginInfo/isRememberPwd").toInt());

    // A saved user chosen on the login page gets its own file.
    config.setUserId("CD456");
    // CD456 has just become the current user, so the write below reaches the file of AB123 only if
    // this call really moves the target.
    ASSERT_TRUE(config.setCurrentUser("AB123"));
    config.setLanguageType(1);
    EXPECT_EQ(1, iniValue(file, "Language/LanguageType").toInt());
    EXPECT_FALSE(QFileInfo::exists(data + "/Users/CD456/UserInfo.cfg"));
}

// "UserInfo.cfg" comes to hold the remembered password, and its folder the
// other user files: every write of either leaves them the owner's alone,
// whichever setter writes first and however they came to exist (an older
// version made them 0644 and 0755 until the password was saved).
TEST_F(HomeFixture, EveryWriteOfTheUserFileAndFolderIsOwnerOnly)
{
    // Under mask 022 a plainly created file gets 0644 and a directory 0755, so the owner-only
    // modes expected below cannot come from a strict mask in the environment. The mask belongs to
    // the whole process and is therefore put back at the end.
    const mode_t savedMask = ::umask(022);
    // Yields the nine permission bits, or -1 if the path cannot be examined, a value that matches
    // none of the expected modes.
    const auto modeOf = [](const QString& path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString folder = data + "/Users/AB123";
    const QString file = folder + "/UserInfo.cfg";
    struct Case
    {
        const char* name;
        std::function<void()> before; // how the folder and file are found
        std::function<void()> write;
    };
    // The cases run in order on the same user, so each starts from what the one before left
    // behind, changed by its own "before" step.
    const Case cases[] = {
        {"a new user's first setting", [] {}, [&] { config.setLanguageType(1); }},
        {"left wide by an older version",
         [&] {
             // Qt's flags use one hex digit each for owner, current user, group and others, so
             // 0x7755 corresponds to mode 0755 and 0x6644 to 0644.
             QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
             QFile::setPermissions(file, QFileDevice::Permissions(0x6644));
         },
         [&] { config.setFontType(2); }},
        {"the folder removed meanwhile", [&] { QDir(folder).removeRecursively(); },
         [&] { config.setSreemLockMinute(15); }},
        {"a document into a removed folder", [&] { QDir(folder).removeRecursively(); },
         [&] { ASSERT_TRUE(config.writeDefaultLayout(QJsonObject{{"a", 1}})); }},
        {"the user chosen again", [&] { QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)); },
         [&] { config.setUserId("AB123"); }},
    };
    config.setUserId("AB123");
    EXPECT_EQ(modeOf(folder), 0700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        c.write();
        EXPECT_EQ(modeOf(folder), 0700);
        // The document case removes the folder and then writes a different file, so UserInfo.cfg
        // can be absent here and only the folder's mode counts.
        if (QFileInfo::exists(file))
            EXPECT_EQ(modeOf(file), 0600);
    }
    // This write may have to create the file again after the cases above. Reading the value back
    // shows that restricting the mode did not cost the content.
    config.setFontType(2);
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(2, iniValue(file, "Font/FontType").toInt());
    ::umask(savedMask);
}

TEST_F(HomeFixture, SwitchAccountFlagAndUncheckVersionLiveInConfig)
{
    EXPECT_EQ(0, config.getSwitchAccountFlag());
    EXPECT_TRUE(config.getUncheckVersion().isEmpty());

    config.setSwitchAccountFlag(1);
    EXPECT_EQ(1, config.getSwitchAccountFlag());
    // The spelling of the file, group and key is the stored format; a reader using another
    // spelling would find nothing and report 0.
    EXPECT_EQ(1, iniValue(data + "/Config/swicthAccontFlage.cfg", "SwicthAccount/Flage").toInt());
    config.setSwitchAccountFlag(0);
    EXPECT_EQ(0, config.getSwitchAccountFlag());

    EXPECT_TRUE(config.setUncheckVersion("2.1.0"));
    EXPECT_EQ("2.1.0", config.getUncheckVersion());
    EXPECT_EQ("2.1.0", iniValue(data + "/Config/UpgradeSet.cfg", "UpgradeSet/uncheckVersion").toString());
}

TEST_F(HomeFixture, LogWriterStartsUnderTheLogPath)
{
    // startLogThread() is given no path, so the data directory goes to the process-wide instance
    // and not to the fixture's own config.
    BaseConfig::instance()->setSystemAppDataDir(data);
    // The process-wide writer is unstarted before and after.
    struct ResetLog
    {
        ResetLog() { CLogThread::instance()->reset(); }
        // A destructor does this because a failed ASSERT returns from the test early and would
        // skip a plain call at the end.
        ~ResetLog() { CLogThread::instance()->reset(); }
    } resetLog;
    CLogThread::instance()->startLogThread({{3, "ui"}});
    LOG_INFO(LogModule::UI, QStringLiteral("[BaseConfigTest] hello"));
    // Messages pass through a separate writer, so the file may be read only after the flush has
    // succeeded.
    ASSERT_TRUE(CLogThread::instance()->flush());
    QFile f(CLogThread::logFilePath(data + "/logs", QDate::currentDate(), "ui"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[BaseConfigTest] hello"));
}

TEST(BaseConfigProgramDir, VersionFileAndLogLevels)
{
    QTemporaryDir tmp;
    const QString conf = tmp.filePath("conf");
    ASSERT_TRUE(writeFile(conf + "/version.cfg", "[vesion_info]\nvesion=3.2.1\n[Application_suffix]\nsuffix=Desk_Lite\n"));
    ASSERT_TRUE(writeFile(conf + "/ui_log.cfg", "logLevel=4\n"));
    ASSERT_TRUE(writeFile(conf + "/session_log.cfg", "[General]\nlogLevel=9\n"));
    ASSERT_TRUE(writeFile(conf + "/center_log.cfg", "logLevel=-2\n"));
    ASSERT_TRUE(writeFile(conf + "/klinedownload_log.cfg", "logLevel=verbose\n"));
    // kline has no file.
    BaseConfig config;
    config.setApplicationDir(tmp.path() + "/");
    EXPECT_EQ("3.2.1", config.getVersion());
    EXPECT_EQ("Desk_Lite", config.getApplicationSuffix());
    // A level is read with or without a "[General]" line and limited to 0 to 5: 9 becomes 5 and -2
    // becomes 0. Text that is no number and a missing file both give the default of 3. The list
    // has a fixed order, which the comparison checks as well.
    const BaseConfig::LogModules expected = {
        {4, "ui"}, {5, "session"}, {0, "center"}, {3, "klinedownload"}, {3, "kline"}};
    EXPECT_EQ(expected, config.getLogModules());

    // No version file, no log files: empty texts and the default level.
    QTemporaryDir empty;
    BaseConfig bare;
    bare.setApplicationDir(empty.path());
    EXPECT_TRUE(bare.getVersion().isEmpty());
    EXPECT_TRUE(bare.getApplicationSuffix().isEmpty());
    for (const auto& module : bare.getLogModules())
        EXPECT_EQ(3, module.first) << module.second.toStdString();
    // The loop above would also pass on an empty list, so the count is checked separately.
    EXPECT_EQ(5, bare.getLogModules().size());
}

// The rule takes the locale as an argument, so the result does not depend on the language of the
// machine running the test. Among the Chinese locales the territory decides, and the other
// languages tried give 0.
TEST(BaseConfigLanguage, SystemLanguageRule)
{
    struct Case
    {
        const char* locale;
        int type;
    };
    const Case cases[] = {{"zh_CN", 0}, {"zh_TW", 1}, {"zh_HK", 1}, {"zh_SG", 1}, {"en_US", 0}, {"C", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.type, BaseConfig::languageTypeOfLocale(QLocale(c.locale))) << c.locale;
}
