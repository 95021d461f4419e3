#pragma once
// What the k-line client tests share: a pinned local time zone (bar times
// are local) and the bars the sandbox services generate.
#include <QByteArray>

#include <cstdlib>
#include <ctime>
#include <string>

namespace klinetest {

// Sets TZ for the scope and restores what was there.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

} // namespace klinetest
