/*
 * Reads and writes texts in an INI file, both through the same joined path, so a value set is
 * found again.
 */
#include "ConfigFile.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
QString keyOf(const QString& group, const QString& key)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside group stays literal.
    return QStringLiteral("/%1/%2").arg(group, key);
}
} // namespace

CConfigFile::CConfigFile(const QString& path)
{
    const QString file = path.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Config.ini") : path;
    m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// Defaulted here, where QSettings is complete: unique_ptr cannot delete the header's
// forward-declared type.
CConfigFile::~CConfigFile() = default;

QString CConfigFile::value(const QString& group, const QString& key) const
{
    return m_settings->value(keyOf(group, key)).toString();
}

void CConfigFile::setValue(const QString& group, const QString& key, const QString& text)
{
    m_settings->setValue(keyOf(group, key), text);
}
