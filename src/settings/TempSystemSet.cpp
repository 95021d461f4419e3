#include "TempSystemSet.h"

#include <QSettings>

#include "BaseConfig.h"
#include "PrivateFile.h"

namespace TempSystemSet {

QString path()
{
    return BaseConfig::instance()->getTempSystemSetPath();
}

bool makePrivate()
{
    return makeOwnerOnlyFile(path());
}

void setValue(const QString& key, const QVariant& value)
{
    const QString file = path();
    if (file.isEmpty())
        return;
    // Removed while the window is open, QSettings would create it anew with
    // the default mode: owner-only first, which its save then keeps.
    makeOwnerOnlyFile(file);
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
