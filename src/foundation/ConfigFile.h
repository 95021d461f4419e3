#pragma once
// A small INI file through QSettings: one text per (group, key).

#include <QString>

#include <memory>

class QSettings;

class CConfigFile
{
public:
    // Opens path as an INI file, or "Config.ini" in the program's directory
    // when path is empty. An installed program directory is usually
    // read-only on Linux: writes to that default file then fail silently, so
    // callers that write should pass a per-user path.
    explicit CConfigFile(const QString& path = QString());
    // Writes what was set (at the latest here).
    virtual ~CConfigFile();
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;

    // The text under "/group/key"; empty when absent. Returned by value, so
    // it stays valid whatever other threads or later calls do.
    QString value(const QString& group, const QString& key) const;
    void setValue(const QString& group, const QString& key, const QString& text);

private:
    std::unique_ptr<QSettings> m_settings;
};
