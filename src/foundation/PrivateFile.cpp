#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool makeOwnerOnlyFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(path);
    if (!f.exists()) {
        // Created with the narrow mode, so no other user can open it in
        // between.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) && !f.exists())
            return false;
        f.close();
    }
    return f.setPermissions(ownerOnly);
}

bool makeOwnerOnlyDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString clean = QDir::cleanPath(path);
    if (!QFileInfo(clean).isDir()) {
        // The folder itself is made with the narrow mode, its parents as usual.
        const QFileInfo info(clean);
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        if (!QDir().mkdir(clean, ownerOnly) && !QFileInfo(clean).isDir())
            return false;
    }
    return QFile::setPermissions(clean, ownerOnly);
}
