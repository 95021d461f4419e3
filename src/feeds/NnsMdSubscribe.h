#pragma once
// The symbols subscribed at the quote feed, and the command lines that ask
// for them: every symbol is opened twice, for its quote topic and for its
// ticker topic "TICKER_<symbol>". After every (re)connection the receiver has
// all of them sent again. Safe from the caller's thread and the socket's
// event-loop thread at once.
#include <mutex>
#include <set>
#include <string>

class NnsMdSockClient;

class NnsMdSubMgr
{
public:
    // Longest formatted command line, terminator included.
    static constexpr int kLineBytes = 256;

    explicit NnsMdSubMgr(NnsMdSockClient* sockClient);

    // False when the symbol was refused: empty, too long for a command line,
    // or holding "|" or a control byte (it would change the command).
    bool Subscribe(std::string symbol);
    void UnSubscribe(std::string symbol);
    // Sends every subscription again; from now on changes are sent at once.
    void ReSubscribe();
    // The link is down: changes are only kept until the next ReSubscribe
    // (a line written while connecting would reach the feed twice).
    void SetOffline();

    std::set<std::string> subscribed() const;
    static bool acceptable(const std::string& symbol);

private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_subscribed;
    bool m_online = false;
    NnsMdSockClient* m_sockClient;
};
