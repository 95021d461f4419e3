#pragma once
// A stand-in for the broker's load balancer on 127.0.0.1 (port 0: chosen by
// the system). It waits for the fixed 128-byte request ("login\r\n" then
// zeros, or "logout\r\n" then zeros), answers each login request once with
// the JSON of the service addresses
//   {"status":0,"info":{"duv":"h:p","quote":..,"klineFast":..,"klineSlow":..,
//    "klineRealtime":..,"productMaster":..,"wan_ip":..}}
// (note "klineRealtime" here, "klineRealTime" in the customer centre's
// reply) and a logout request with a short text. The connection stays open
// until the client closes it; any number of connections, side by side.
//
// Scripted replies: the JSON alone or after a first line, a first send
// without "status" followed by the JSON in a second send, garbage, no answer
// at all, or a close without answer; connections can be refused for a while.
// Plain C++ and POSIX on a thread of its own: no event loop needed.

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sandbox {

struct LbAddresses
{
    std::string duv = "127.0.0.1:9101";
    std::string quote = "127.0.0.1:9102";
    std::string klineFast = "127.0.0.1:9103";
    std::string klineSlow = "127.0.0.1:9104";
    std::string klineRealtime = "127.0.0.1:9105";
    std::string productMaster = "127.0.0.1:9106";
    std::string wanIp = "203.0.113.7";
    int status = 0;
};

class SandboxLoadBalancer
{
public:
    static constexpr const char* kHost = "127.0.0.1";
    static constexpr size_t kRequestSize = 128;

    enum class Reply {
        BareJson,        // the JSON object alone, no line break
        HeaderThenJson,  // "LB/1.0 200 OK\r\n" + JSON + "\r\n"
        SplitFirstLine,  // "LB/1.0 200 OK" alone (no "status"), then JSON + "\r\n" in a second send
        Garbage,         // a line with "status" that is no JSON
        NoAnswer,        // reads the request and stays silent
        Close,           // closes the connection without answering
        Raw,             // the parts given to setRawReply, sent one by one
    };

    SandboxLoadBalancer();
    ~SandboxLoadBalancer();
    SandboxLoadBalancer(const SandboxLoadBalancer&) = delete;
    SandboxLoadBalancer& operator=(const SandboxLoadBalancer&) = delete;

    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_port; }
    QString host() const { return QString::fromLatin1(kHost); }

    void setAddresses(const LbAddresses& addresses);
    void setReply(Reply reply);
    // Parts written in separate sends, with a pause between them.
    void setRawReply(std::vector<std::string> parts);
    // While refusing, the listening socket is closed: connects fail.
    void setRefusing(bool refusing);

    static std::string jsonOf(const LbAddresses& addresses);

    int acceptedCount() const;
    int loginRequestCount() const;
    int logoutRequestCount() const;
    // Every 128-byte request received, in order.
    std::vector<std::string> requests() const;
    bool waitForLoginRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForAccepted(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    struct Conn
    {
        int fd = -1;
        std::string inbox;
    };

    void run();
    bool openListener();
    void closeListener();
    // Answers one request; false when the connection is to be closed.
    bool answer(Conn& conn, const std::string& request);
    void sendAll(int fd, const std::string& bytes);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    LbAddresses m_addresses;
    Reply m_reply = Reply::BareJson;
    std::vector<std::string> m_rawParts;
    std::vector<std::string> m_requests;
    int m_accepted = 0;
    int m_logins = 0;
    int m_logouts = 0;
    bool m_refusing = false;

    std::atomic<bool> m_running{false};
    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::vector<Conn> m_conns;  // peer thread only
    std::thread m_thread;
};

} // namespace sandbox
