#include "UikitFuzz.h"

#include "BaseConfig.h"
#include "UserLoginInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

int fuzzUserInfoBytes(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;  // one folder per process
    if (!dir.isValid())
        std::abort();
    BaseConfig* config = BaseConfig::instance();
    const QString previous = config->getSystemAppDataDir();
    config->setSystemAppDataDir(dir.path());
    const QString user = dir.path() + QStringLiteral("/Users/FUZZ");
    QDir().mkpath(user);
    {
        QFile file(user + QStringLiteral("/UserInfo.cfg"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    {
        CUserLoginInfo info(QStringLiteral("FUZZ"));
        info.readLoginInfo();
        (void)CUserLoginInfo::encodePwd(info.getPassword());
    }
    QStringList& list = CUserLoginInfo::getUserList();
    const QStringList kept = list;
    list.clear();
    CUserLoginInfo::loadUserList();
    list = kept;
    config->setSystemAppDataDir(previous);
    return 0;
}
