#include "TempSystemSet.h"

#include <QFile>
#include <QSettings>

#include "BaseConfig.h"

namespace TempSystemSet {

QString path()
{
    return BaseConfig::instance()->getTempSystemSetPath();
}

bool makePrivate()
{
    const QString file = path();
    if (file.isEmpty())
        return false;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(file);
    if (!f.exists()) {
        // Created with the narrow mode from the start, so no other user can
        // open it in between.
        if (!f.open(QIODevice::WriteOnly, ownerOnly))
            return false;
        f.close();
    }
    return f.setPermissions(ownerOnly);
}

void setValue(const QString& key, const QVariant& value)
{
    const QString file = path();
    if (file.isEmpty())
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

void setCheckState(const QString& key, int state)
{
    if (state == Qt::Checked)
        setValue(key, QStringLiteral("1"));
    else if (state == Qt::Unchecked)
        setValue(key, QStringLiteral("0"));
}

QVariant value(const QString& key)
{
    const QString file = path();
    if (file.isEmpty())
        return {};
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(key);
}

void clear()
{
    BaseConfig::instance()->clearTempSystemSet();
}

} // namespace TempSystemSet
