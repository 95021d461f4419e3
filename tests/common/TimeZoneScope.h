#pragma once
// The process's time zone (TZ) for a scope; the variable as found comes back
// at the end (unset when it was).
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace testsupport {

class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace testsupport
