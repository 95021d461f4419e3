/*
 * Runs one blocking IPv4 TCP connection that another thread can interrupt. connectServer drops the
 * old socket, connects a new one within a time limit and publishes its descriptor in m_socket,
 * which the transfer and query methods load on each call. shutdownSocket cancels a connect or
 * wakes a blocked transfer but leaves the descriptor open; closeSocket releases it and permits
 * connecting again. Connect and transfer failures leave their reason in errno.
 */
#include "SocketClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <fcntl.h>
#include <algorithm>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {
constexpr int kKeepAliveIdleMs = 180000;
constexpr int kKeepAliveIntervalMs = 10000;
} // namespace

CSocketClient::CSocketClient() = default;

CSocketClient::~CSocketClient()
{
    closeSocket();
}

bool CSocketClient::connectServer(const QString& host, uint16_t port)
{
    // Read first: a shut-down from here on cancels this connect.
    const uint64_t generation = m_shutdownGeneration.load();
    m_host = host;
    m_port = port;
    m_connected = false;
    releaseSocket();
    // A shut-down made before the generation was read does not show as a change of it; the flag,
    // set until closeSocket, catches that case.
    if (m_shutDown.load()) {
        errno = ECANCELED;
        return false;
    }

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Only dotted IPv4 text is accepted, with no name lookup: "localhost" fails with EINVAL.
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &addr.sin_addr) != 1) {
        errno = EINVAL;
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (!connectWithin(fd, addr, generation)) {
        // close may overwrite errno, so the reason is carried across it.
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    // Zero or less leaves recv waiting without limit; 1500 ms becomes 1 s and 500000 microseconds.
    if (m_recvTimeoutMs > 0) {
        timeval tv{};
        tv.tv_sec = m_recvTimeoutMs / 1000;
        tv.tv_usec = (m_recvTimeoutMs % 1000) * 1000;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
    }
    // Keep-alive: the result is not checked, a link works without it.
    int on = 1;
    int idle = kKeepAliveIdleMs / 1000;
    int interval = kKeepAliveIntervalMs / 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);

    // Published under the lock shutdownSocket takes: a shut-down that came
    // after the connect began wins, before or after this point.
    std::lock_guard<std::mutex> lock(m_handleMutex);
    if (m_shutdownGeneration.load() != generation || m_shutDown.load()) {
        ::close(fd);
        errno = ECANCELED;
        return false;
    }
    m_socket = fd;
    m_connected = true;
    return true;
}

// Non-blocking connect, waited for in short slices so that a time-out or a
// shut-down from another thread ends it; the socket is blocking afterwards.
bool CSocketClient::connectWithin(int fd, const sockaddr_in& addr, uint64_t generation)
{
    // Every frame leaves in one write and waits for nothing: without this a
    // request stalls on the peer's delayed acknowledgement (about 40 ms).
    int noDelay = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    // EINTR does not abandon the connect: the kernel carries on, so it is waited for like
    // EINPROGRESS.
    if (rc != 0 && errno != EINPROGRESS && errno != EINTR)
        return false;
    if (rc != 0) {
        constexpr int kSliceMs = 50;
        int waited = 0;
        for (;;) {
            if (m_shutdownGeneration.load() != generation) {
                errno = ECANCELED;
                return false;
            }
            if (waited >= m_connectTimeoutMs) {
                errno = ETIMEDOUT;
                return false;
            }
            pollfd p{fd, POLLOUT, 0};
            // The last slice is cut to the time left: a limit of 120 ms is polled as 50, 50 and
            // 20. An interrupted poll counts as a full slice, so signals cannot prolong the wait.
            const int slice = std::min(kSliceMs, m_connectTimeoutMs - waited);
            const int n = ::poll(&p, 1, slice);
            if (n < 0 && errno != EINTR)
                return false;
            if (n > 0)
                break;
            waited += slice;
        }
        // poll also reports a refused connect as ready; SO_ERROR holds the real outcome.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            errno = err ? err : errno;
            return false;
        }
    }
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

void CSocketClient::shutdownSocket()
{
    std::lock_guard<std::mutex> lock(m_handleMutex);
    // The flag stops later connects, the new generation stops one under way. Closing is left to
    // releaseSocket: a number closed here could be given to another file while a thread still uses
    // it.
    m_shutDown = true;
    m_shutdownGeneration.fetch_add(1);
    const int fd = m_socket.load();
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void CSocketClient::closeSocket()
{
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_shutdownGeneration.fetch_add(1);  // a connect in progress fails
    }
    releaseSocket();
    m_shutDown = false;  // the owner's close: connects may follow again
}

void CSocketClient::releaseSocket()
{
    // The exchange hands the descriptor to one caller only, so a repeated release does not close
    // it twice.
    const int fd = m_socket.exchange(-1);
    if (fd >= 0) {
        // shutdown first: a thread blocked in recv on this socket wakes with 0.
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    m_connected = false;
}

// Compares with the last address asked for, even if that connect failed. The port is cut to 16
// bits: 65616 matches 80.
bool CSocketClient::isSameServer(const QString& host, int port) const
{
    return m_host == host && m_port == static_cast<uint16_t>(port & 0xFFFF);
}

int CSocketClient::sendData(const char* data, int length)
{
    const int fd = m_socket.load();
    if (fd < 0) {
        errno = ENOTCONN;
        return -1;
    }
    if (length <= 0)
        return 0;
    int sent = 0;
    // send may take only part of the data, so the rest is offered again. An error after a partial
    // send returns -1, not the count already sent.
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return static_cast<int>(n);
        sent += static_cast<int>(n);
    }
    return sent;
}

// Returns what one recv gives, possibly less than size. 0 means the stream ended or size was not
// positive; with a receive time-out set, -1 with EAGAIN means nothing arrived in time.
int CSocketClient::recvData(char* buffer, int size)
{
    const int fd = m_socket.load();
    if (fd < 0) {
        errno = ENOTCONN;
        return -1;
    }
    if (size <= 0)
        return 0;
    ssize_t n;
    do {
        n = ::recv(fd, buffer, static_cast<size_t>(size), 0);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

// errno is per thread and later calls may change it: ask on the thread that failed, before
// anything else.
int CSocketClient::lastError() const
{
    return errno;
}

bool CSocketClient::setNoDelay(bool on)
{
    const int fd = m_socket.load();
    int value = on ? 1 : 0;
    return fd >= 0 && ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0;
}

QString CSocketClient::getLocalAddress() const
{
    const int fd = m_socket.load();
    if (fd < 0)
        return QString();
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET)
        return QString();
    char text[INET_ADDRSTRLEN] = {0};
    if (!::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text))
        return QString();
    return QString::fromLatin1(text);
}
