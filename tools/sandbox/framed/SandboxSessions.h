#pragma once
// The live login sessions of one broker: the customer centre and the trade
// gateway of a sandbox share one table, so a session opened at either
// verifies and logs out at either. Client ids compare upper-cased, as the
// broker's services treat them.
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox {

inline std::string upperId(std::string id)
{
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return id;
}

class SessionTable
{
public:
    // A new session of the account: "<prefix><n>", n counted per prefix.
    std::string open(const std::string& prefix, const std::string& account)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string id = prefix + std::to_string(++m_counters[prefix]);
        m_sessions[id] = account;
        m_order.push_back(id);
        return id;
    }
    void add(const std::string& sessionId, const std::string& account)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions[sessionId] = account;
        m_order.erase(std::remove(m_order.begin(), m_order.end(), sessionId), m_order.end());
        m_order.push_back(sessionId);
    }
    // True when the session is live and belongs to the client id.
    bool matches(const std::string& sessionId, const std::string& account) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(sessionId);
        return it != m_sessions.end() && upperId(it->second) == upperId(account);
    }
    // Ends the client's session; false when it was not live.
    bool close(const std::string& sessionId, const std::string& account)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_sessions.find(sessionId);
        if (it == m_sessions.end() || upperId(it->second) != upperId(account))
            return false;
        m_sessions.erase(it);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), sessionId), m_order.end());
        return true;
    }
    bool isLive(const std::string& sessionId) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sessions.count(sessionId) > 0;
    }
    // The account's newest live session; empty when none.
    std::string sessionOf(const std::string& account) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
            if (upperId(m_sessions.at(*it)) == upperId(account))
                return *it;
        return std::string();
    }
    // The newest live session and its account; empty when none.
    std::pair<std::string, std::string> newest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_order.empty())
            return {};
        return {m_order.back(), m_sessions.at(m_order.back())};
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_sessions;  // session id -> account
    std::vector<std::string> m_order;               // live ids, oldest first
    std::map<std::string, int> m_counters;
};

} // namespace sandbox
