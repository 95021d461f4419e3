/*
 * Plays a load balancer on a loopback TCP port: it collects fixed-size requests per connection,
 * answers a login with the service addresses as JSON in the form chosen by setReply() or
 * setRawReply(), and confirms a logout. One thread in run() accepts, reads and replies; m_conns is
 * its own until stop() has joined it, while settings, counters and recorded requests are shared
 * under m_mutex. Counter changes are signalled through m_changed, which the waitFor methods wait
 * on.
 */
#include "SandboxLoadBalancer.h"

#include "FramedPeer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox {

namespace {
constexpr int kPollMs = 20;
// Long enough that a client normally gets the parts in separate reads instead of one.
constexpr auto kPartPause = std::chrono::milliseconds(100);
const std::string kFirstLine = "LB/1.0 200 OK";
} // namespace

SandboxLoadBalancer::SandboxLoadBalancer() = default;

SandboxLoadBalancer::~SandboxLoadBalancer()
{
    stop();
}

// QJsonObject keeps its keys sorted, so the order written here is not the order sent: "info" comes
// before "status".
std::string SandboxLoadBalancer::jsonOf(const LbAddresses& a)
{
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    const QJsonObject info{{QStringLiteral("duv"), q(a.duv)},
                           {QStringLiteral("quote"), q(a.quote)},
                           {QStringLiteral("klineFast"), q(a.klineFast)},
                           {QStringLiteral("klineSlow"), q(a.klineSlow)},
                           {QStringLiteral("klineRealtime"), q(a.klineRealtime)},
                           {QStringLiteral("productMaster"), q(a.productMaster)},
                           {QStringLiteral("wan_ip"), q(a.wanIp)}};
    const QJsonObject top{{QStringLiteral("status"), a.status}, {QStringLiteral("info"), info}};
    return QJsonDocument(top).toJson(QJsonDocument::Compact).toStdString();
}

bool SandboxLoadBalancer::openListener()
{
    m_listenFd = openLoopbackListener(m_port);
    return m_listenFd >= 0;
}

void SandboxLoadBalancer::closeListener()
{
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
}

// The listener opens on the caller's thread, so a port that cannot be bound is reported as false
// before a thread exists.
bool SandboxLoadBalancer::start(uint16_t port)
{
    if (m_running)
        return true;
    m_port = port;
    if (!openListener())
        return false;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Joins before closing, as run() uses these descriptors without a lock. Counters and recorded
// requests are kept and go on counting after another start().
void SandboxLoadBalancer::stop()
{
    if (!m_running.exchange(false))
        return;
    if (m_thread.joinable())
        m_thread.join();
    for (Conn& c : m_conns)
        ::close(c.fd);
    m_conns.clear();
    closeListener();
}

void SandboxLoadBalancer::setAddresses(const LbAddresses& addresses)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_addresses = addresses;
}

void SandboxLoadBalancer::setReply(Reply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = reply;
}

// Parts and mode change under one lock, so a login never meets Raw with the previous parts.
void SandboxLoadBalancer::setRawReply(std::vector<std::string> parts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rawParts = std::move(parts);
    m_reply = Reply::Raw;
}

// Only sets a flag; run() closes or reopens the listener at its next pass, so the change is not
// yet in force on return. Connections already accepted stay open.
void SandboxLoadBalancer::setRefusing(bool refusing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusing = refusing;
}

// Repeats after partial sends and interrupts. MSG_NOSIGNAL turns a write to a closed peer into an
// error instead of a SIGPIPE that would end the process; the rest is then dropped silently.
void SandboxLoadBalancer::sendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void SandboxLoadBalancer::run()
{
    while (m_running) {
        bool refusing;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            refusing = m_refusing;
        }
        // If reopening fails, m_listenFd stays negative and the next pass tries again.
        if (refusing && m_listenFd >= 0)
            closeListener();
        else if (!refusing && m_listenFd < 0)
            openListener();

        // Rebuilt each pass, with the listener at index 0 when there is one; the code below relies
        // on that place.
        std::vector<pollfd> fds;
        if (m_listenFd >= 0)
            fds.push_back({m_listenFd, POLLIN, 0});
        for (const Conn& c : m_conns)
            fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), kPollMs) <= 0)
            continue;

        size_t i = 0;
        if (m_listenFd >= 0) {
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    // The new connection is not in fds yet, so its data is first read in the next
                    // pass.
                    m_conns.push_back({fd, std::string()});
                    std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_accepted;
                }
                m_changed.notify_all();
            }
            i = 1;
        }
        std::vector<int> closing;
        for (; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Looked up by descriptor, because fds and m_conns have different offsets and the
            // accept above may have moved the vector's elements.
            auto it = std::find_if(m_conns.begin(), m_conns.end(), [&](const Conn& c) { return c.fd == fds[i].fd; });
            if (it == m_conns.end())
                continue;
            char buf[512];
            const ssize_t n = ::recv(it->fd, buf, sizeof buf, 0);
            if (n <= 0) {
                closing.push_back(it->fd);
                continue;
            }
            it->inbox.append(buf, static_cast<size_t>(n));
            // TCP keeps no message borders: two and a half requests in the inbox give two answers,
            // and the half waits for more bytes.
            while (it->inbox.size() >= kRequestSize) {
                const std::string request = it->inbox.substr(0, kRequestSize);
                it->inbox.erase(0, kRequestSize);
                if (!answer(*it, request)) {
                    closing.push_back(it->fd);
                    break;
                }
            }
        }
        // Closed only after the scan, so m_conns does not shift while its entries are being read.
        for (int fd : closing) {
            auto it = std::find_if(m_conns.begin(), m_conns.end(), [&](const Conn& c) { return c.fd == fd; });
            if (it != m_conns.end()) {
                ::close(it->fd);
                m_conns.erase(it);
            }
        }
    }
}

// Returns false when the connection is to be closed. The request is counted before the reply goes
// out, so waitForLoginRequests() may return while the client still waits for its bytes. Settings
// are copied under the lock, which keeps slow sends from blocking the setters.
bool SandboxLoadBalancer::answer(Conn& conn, const std::string& request)
{
    Reply reply;
    LbAddresses addresses;
    std::vector<std::string> raw;
    const bool login = request.compare(0, 7, "login\r\n") == 0;
    const bool logout = request.compare(0, 8, "logout\r\n") == 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        m_logins += login ? 1 : 0;
        m_logouts += logout ? 1 : 0;
        reply = m_reply;
        addresses = m_addresses;
        raw = m_rawParts;
    }
    m_changed.notify_all();
    // Confirmed the same way in every reply mode, Close and NoAnswer included.
    if (logout) {
        sendAll(conn.fd, "logout ok\r\n");
        return true;
    }
    if (!login)
        return false;  // not our protocol
    const std::string json = jsonOf(addresses);
    // The pause lies between parts only: three parts take about 200 ms, during which other
    // connections wait too.
    const auto sendParts = [&](const std::vector<std::string>& parts) {
        for (size_t p = 0; p < parts.size(); ++p) {
            if (p > 0)
                std::this_thread::sleep_for(kPartPause);
            sendAll(conn.fd, parts[p]);
        }
    };
    switch (reply) {
    case Reply::BareJson: sendAll(conn.fd, json); return true;
    case Reply::HeaderThenJson: sendAll(conn.fd, kFirstLine + "\r\n" + json + "\r\n"); return true;
    // The first part has no line end and the second starts directly with the JSON, unlike in
    // HeaderThenJson.
    case Reply::SplitFirstLine: sendParts({kFirstLine, json + "\r\n"}); return true;
    case Reply::Garbage: sendAll(conn.fd, "status: this is not json {"); return true;
    // The login counts and the connection stays open, so the client runs into its own timeout.
    case Reply::NoAnswer: return true;
    case Reply::Close: return false;
    case Reply::Raw: sendParts(raw); return true;
    }
    return true;
}

int SandboxLoadBalancer::acceptedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

int SandboxLoadBalancer::loginRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins;
}

int SandboxLoadBalancer::logoutRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logouts;
}

std::vector<std::string> SandboxLoadBalancer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Compares with the total so far, not with new logins since the call: it returns true at once if
// the count is already reached, and false on timeout.
bool SandboxLoadBalancer::waitForLoginRequests(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_logins >= count; });
}

bool SandboxLoadBalancer::waitForAccepted(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_accepted >= count; });
}

} // namespace sandbox
