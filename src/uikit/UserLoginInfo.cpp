#include "UserLoginInfo.h"

#include "BaseConfig.h"
#include "ConfigFile.h"
#include "LogModule.h"
#include "LogThread.h"
#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

namespace {
const QString kGroup = QStringLiteral("LoginInfo");
const QString kRememberKey = QStringLiteral("isRememberPwd");
const QString kPwdKey = QStringLiteral("pwd");
const QString kFileName = QStringLiteral("UserInfo.cfg");

QTextCodec* gbk()
{
    // Named explicitly: the stored form must not depend on the locale.
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
}

QString userDir(const QString& clientId)
{
    const QString users = CUserLoginInfo::usersDir();
    return users.isEmpty() ? QString() : users + QLatin1Char('/') + clientId;
}
} // namespace

CUserLoginInfo::CUserLoginInfo(const QString& clientId)
    : m_clientId(clientId)
{
    const QString dir = isValidClientId(clientId) ? userDir(clientId) : QString();
    if (dir.isEmpty()) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CUserLoginInfo] No saved data for client id \"%1\"").arg(clientId));
        return;
    }
    m_file = new CConfigFile(dir + QLatin1Char('/') + kFileName);
}

CUserLoginInfo::~CUserLoginInfo()
{
    delete m_file;
    if (m_written) {
        // The file holds the remembered password: owner only.
        QFile::setPermissions(userDir(m_clientId) + QLatin1Char('/') + kFileName,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

bool CUserLoginInfo::readLoginInfo()
{
    if (!m_file)
        return true;
    m_rememberPwd = m_file->value(kGroup, kRememberKey) == QLatin1String("1");
    m_password = decodePwd(m_file->value(kGroup, kPwdKey));
    return true;
}

bool CUserLoginInfo::saveLoginInfo()
{
    if (!m_file)
        return false;
    const QString dir = userDir(m_clientId);
    if (!QDir().mkpath(dir))
        return false;
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The password's file: owner-only before QSettings first writes it.
    makeOwnerOnlyFile(dir + QLatin1Char('/') + kFileName);
    m_file->setValue(kGroup, kRememberKey, m_rememberPwd ? QStringLiteral("1") : QStringLiteral("0"));
    m_file->setValue(kGroup, kPwdKey, encodePwd(m_rememberPwd ? m_password : QString()));
    m_written = true;
    return true;
}

QString CUserLoginInfo::encodePwd(const QString& password)
{
    return QString::fromLatin1(gbk()->fromUnicode(password).toBase64());
}

QString CUserLoginInfo::decodePwd(const QString& stored)
{
    return gbk()->toUnicode(QByteArray::fromBase64(stored.toLatin1()));
}

QStringList& CUserLoginInfo::getUserList()
{
    static QStringList list;
    return list;
}

void CUserLoginInfo::loadUserList()
{
    const QString users = usersDir();
    if (users.isEmpty())
        return;
    // Links are left out: a saved user is a real directory (see deleteUserInfo).
    const QStringList names = QDir(users).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time);
    for (const QString& name : names) {
        if (isValidClientId(name))
            getUserList().append(name);
    }
}

bool CUserLoginInfo::deleteUserInfo(const QString& clientId)
{
    const QString dir = isValidClientId(clientId) ? userDir(clientId) : QString();
    // The id holds no separator, so the directory's parent is Users/ itself;
    // neither may be a link.
    const QFileInfo info(dir);
    const QFileInfo users(usersDir());
    if (dir.isEmpty() || users.isSymLink() || !users.isDir() || info.isSymLink() || !info.isDir()) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[CUserLoginInfo] Not a saved user directory: \"%1\"").arg(clientId));
        return false;
    }
    return QDir(dir).removeRecursively();
}

bool CUserLoginInfo::isValidClientId(const QString& clientId)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9_.-]{1,32}")));
    return clientId != QLatin1String(".") && clientId != QLatin1String("..") && pattern.match(clientId).hasMatch();
}

QString CUserLoginInfo::usersDir()
{
    const QString data = BaseConfig::instance()->getSystemAppDataDir();
    return data.isEmpty() ? QString() : data + QStringLiteral("/Users");
}
