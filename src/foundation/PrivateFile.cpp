#include "PrivateFile.h"

#include <QFile>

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
