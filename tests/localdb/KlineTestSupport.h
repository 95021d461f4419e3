#pragma once
// Pieces of the k-line store and download tests: a temporary directory with
// the time zone pinned (bar times are local), and local times as epoch
// seconds.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <ctime>
#include <cstdlib>

#include "LocalDbTestSupport.h"

namespace klinetest {

// Hong Kong: UTC+8 all year, the exchange's own zone.
class PinnedZone : public localdbtest::TempDbDir
{
protected:
    void SetUp() override
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_oldZone = qgetenv("TZ");
        qputenv("TZ", "Asia/Hong_Kong");
        tzset();
    }
    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_oldZone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    QByteArray m_oldZone;
};

inline QDateTime local(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

inline quint32 secs(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return static_cast<quint32>(local(y, m, d, h, mi, s).toSecsSinceEpoch());
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace klinetest
