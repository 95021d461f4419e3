#include "ConfigFile.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConfigFile, TextsByGroupAndKeyAreWrittenByTheTimeTheObjectIsGone)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Users/AB123/UserInfo.cfg");
    {
        CConfigFile file(path);
        EXPECT_TRUE(file.value("LoginInfo", "isRememberPwd").isEmpty());
        file.setValue("LoginInfo", "isRememberPwd", "1");
        file.setValue("Other", "isRememberPwd", "0");
        // Each result is the caller's own copy: a later call changes nothing in it.
        const QString first = file.value("LoginInfo", "isRememberPwd");
        const QString second = file.value("Other", "isRememberPwd");
        EXPECT_EQ("1", first);
        EXPECT_EQ("0", second);
    }
    // A plain INI file that other readers share.
    EXPECT_EQ("1", QSettings(path, QSettings::IniFormat).value("LoginInfo/isRememberPwd").toString());
    CConfigFile again(path);
    EXPECT_EQ("0", again.value("Other", "isRememberPwd"));
    EXPECT_TRUE(again.value("LoginInfo", "missing").isEmpty());
}
