/*
 * Runs a loopback TCP server whose single poll thread accepts connections, cuts the received bytes
 * into frames, records the good ones and hands them to a handler that may answer. Sends may come
 * from other threads and take turns on the connection's writeMutex; closing a connection, or
 * switching the listener while running, goes to the poll thread through post(). m_mutex guards the
 * shared lists, and m_changed wakes the waitFor calls. The two mutexes are not held together, and
 * handlers run with neither held, so they may call back into the object.
 */
#include "FramedPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox {

Frame makeFrame(uint32_t cmd, uint32_t requestId, char result, std::string body)
{
    Frame f;
    f.head.cmd = cmd;
    f.head.requestId = requestId;
    f.head.result = result;
    f.head.msgLen = static_cast<uint32_t>(kCommHeadSize + body.size());
    f.body = std::move(body);
    return f;
}

std::string encodeHeader(const STCommHead& hostOrder)
{
    std::string out(kCommHeadSize, '\0');
    writeCommHead(hostOrder, out.data());
    return out;
}

std::string encodeBadHeader(BadHeader kind, uint32_t cmd)
{
    STCommHead h;
    h.cmd = cmd;
    h.result = 'Y';
    switch (kind) {
    case BadHeader::ShortLength:
        h.msgLen = 5;
        break;
    case BadHeader::CacheSize:
        h.msgLen = 4096000;
        break;
    case BadHeader::TooLong:
        h.msgLen = 4096001;
        break;
    case BadHeader::Negative:
        // Read as signed this is -2147483632, read as unsigned it is over two billion.
        h.msgLen = 0x80000010u;
        break;
    case BadHeader::StartByte:
        h.startFlag = 0x00;
        h.msgLen = 64;
        break;
    }
    return encodeHeader(h);
}

// Judges a request's header and returns the first fault, or an empty text when it is acceptable.
// wire must hold a whole header, since bytes up to 20 are read. Bytes 7 to 14 are not judged.
std::string headerFault(const char* wire, int64_t maxLength)
{
    const auto* u = reinterpret_cast<const unsigned char*>(wire);
    char text[96];
    if (u[0] != kCommHeadStartFlag) {
        std::snprintf(text, sizeof text, "start byte 0x%02x", u[0]);
        return text;
    }
    // The signed cast makes a length such as 0x80000010 negative, so the lower bound catches it.
    // The length includes the header: 21 is a frame with an empty body.
    const int64_t length = static_cast<int32_t>(readBigEndian32(wire + 1));
    if (length < kCommHeadSize || length > maxLength) {
        std::snprintf(text, sizeof text, "length %lld", static_cast<long long>(length));
        return text;
    }
    for (int at : {5, 6, 17, 18, 19, 20}) {
        if (u[at] != 0) {
            std::snprintf(text, sizeof text, "reserved byte %d is 0x%02x", at, u[at]);
            return text;
        }
    }
    if (u[15] != 'N') {
        std::snprintf(text, sizeof text, "result byte 0x%02x", u[15]);
        return text;
    }
    if (u[16] != 2) {
        std::snprintf(text, sizeof text, "byte 16 is 0x%02x", u[16]);
        return text;
    }
    return std::string();
}

// Recomputes msgLen from the body, so a body changed after makeFrame still goes out with a
// matching length.
std::string encodeFrame(const Frame& frame)
{
    STCommHead head = frame.head;
    head.msgLen = static_cast<uint32_t>(kCommHeadSize + frame.body.size());
    return encodeHeader(head) + frame.body;
}

FramedPeer::FramedPeer() = default;

FramedPeer::~FramedPeer()
{
    stop();
}

// port is read and written: 0 lets the system choose, and on success it holds the port really
// bound. On failure the result is -1 and port is unchanged. The caller owns the descriptor.
int openLoopbackListener(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Lets the port be bound again while old connections on it are in TIME_WAIT, as when
    // setRefusing(false) reopens it.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

bool FramedPeer::openListener(uint16_t port)
{
    m_listenFd = openLoopbackListener(port);
    if (m_listenFd < 0)
        return false;
    m_port = port;
    return true;
}

void FramedPeer::closeListener()
{
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
}

bool FramedPeer::start(uint16_t port)
{
    if (m_thread.joinable())
        return true;
    if (!openListener(port))
        return false;
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        closeListener();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before the thread exists, because run() ends on its first pass if it finds this
        // false.
        m_running = true;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

// Connections still open here are closed without a call to the close handler. Does nothing when
// not started.
void FramedPeer::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }
    wake();
    m_thread.join();
    for (auto& entry : m_connections) {
        // A sender on another thread may still hold this connection: the lock waits for its write
        // to end, and the -1 makes its next write fail instead of reaching a reused descriptor
        // number.
        std::lock_guard<std::mutex> w(entry.second->writeMutex);
        if (entry.second->fd >= 0)
            ::close(entry.second->fd);
        entry.second->fd = -1;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.clear();
    }
    closeListener();
    ::close(m_wakeFd);
    m_wakeFd = -1;
    m_changed.notify_all();
}

void FramedPeer::wake()
{
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

// Runs the task on the poll thread and returns when it has finished. On that thread itself, as in
// a handler, or with no thread started, it runs the task directly, since waiting would never end.
// Once stop() has cleared m_running, a task from another thread is dropped.
void FramedPeer::post(std::function<void()> task)
{
    if (!m_thread.joinable() || std::this_thread::get_id() == m_threadId.load()) {
        task();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Checked under the lock that also covers the push, so a queued task is seen by the loop
        // at the latest as a leftover.
        if (!m_running) {
            return;
        }
        m_tasks.push_back([task = std::move(task), done] {
            task();
            done->set_value();
        });
    }
    wake();
    finished.wait();
}

void FramedPeer::run()
{
    m_threadId.store(std::this_thread::get_id());
    std::vector<pollfd> fds;
    std::vector<ConnectionPtr> polled;
    for (;;) {
        bool running;
        std::vector<std::function<void()>> leftover;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            running = m_running;
            if (!running)
                leftover.swap(m_tasks);  // their callers must not wait for ever
        }
        if (!running) {
            for (auto& t : leftover)
                t();
            break;
        }

        // -1 waits without limit. A timed refusal shortens the wait to its deadline: 250 ms left
        // gives 250, a deadline already past gives 0.
        int timeoutMs = -1;
        if (m_refusing && m_refuseUntil != std::chrono::steady_clock::time_point{}) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_refuseUntil - std::chrono::steady_clock::now());
            timeoutMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }

        fds.clear();
        polled.clear();
        fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
        if (m_listenFd >= 0)
            fds.push_back(pollfd{m_listenFd, POLLIN, 0});
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& entry : m_connections) {
                fds.push_back(pollfd{entry.second->fd, POLLIN, 0});
                // The shared pointer keeps the object alive for this pass even if a task or
                // handler closes the connection; readFrom then finds fd -1 and returns.
                polled.push_back(entry.second);
            }
        }
        const int rc = ::poll(fds.data(), fds.size(), timeoutMs);
        if (rc < 0 && errno != EINTR)
            break;

        size_t i = 0;
        if (fds[i].revents & POLLIN) {
            uint64_t count = 0;
            // Read before the tasks are taken, so a task queued after the swap leaves the eventfd
            // readable and the next poll returns at once.
            [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &count, sizeof count);
            std::vector<std::function<void()>> pending;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                pending.swap(m_tasks);
            }
            for (auto& t : pending)
                t();
        }
        ++i;
        if (m_refusing && m_refuseUntil != std::chrono::steady_clock::time_point{}
            && std::chrono::steady_clock::now() >= m_refuseUntil) {
            // Runs directly, being on the poll thread. It clears the deadline even when the port
            // cannot be reopened, which keeps the loop from spinning with a timeout of 0.
            setRefusing(false);
        }
        if (m_listenFd >= 0 && i < fds.size() && fds[i].fd == m_listenFd) {
            if (fds[i].revents & POLLIN)
                acceptOne();
            ++i;
        }
        for (size_t c = 0; c < polled.size(); ++c, ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                readFrom(polled[c]);
        }
    }
}

void FramedPeer::acceptOne()
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    if (m_noDelay.load()) {
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    auto conn = std::make_shared<Connection>();
    conn->fd = fd;
    ConnectHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids count up, so the last map entry is the newest connection, as find(-1) expects.
        conn->id = m_nextId++;
        m_connections[conn->id] = conn;
        ++m_accepted;
        // Copied under the lock but called after it, so the handler may use methods that lock
        // m_mutex.
        handler = m_connectHandler;
    }
    m_changed.notify_all();
    if (handler)
        handler(*this, conn->id);
}

// Does one recv, then handles the whole frames gathered so far. An unfinished frame stays in inbox
// for the next read.
void FramedPeer::readFrom(const ConnectionPtr& conn)
{
    if (conn->fd < 0)
        return;
    char buf[65536];
    const ssize_t n = ::recv(conn->fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (n <= 0) {
        closeOnThread(conn, false);
        return;
    }
    conn->inbox.append(buf, static_cast<size_t>(n));
    const auto refuse = [&](const std::string& fault) {
        std::fprintf(stderr, "[FramedPeer] port %u connection %d: frame refused (%s), connection closed\n",
                     unsigned(m_port), conn->id, fault.c_str());
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_refusals.push_back(fault);
        }
        closeOnThread(conn, false);
    };
    // The header is judged as soon as it is complete, so an impossible length is refused without
    // waiting for a body.
    while (conn->inbox.size() >= static_cast<size_t>(kCommHeadSize)) {
        const std::string fault = headerFault(conn->inbox.data(), kMaxFrameLength);
        if (!fault.empty()) {
            refuse(fault);
            return;
        }
        const auto total = static_cast<int32_t>(readBigEndian32(conn->inbox.data() + 1));
        if (conn->inbox.size() < static_cast<size_t>(total))
            break;
        // Bytes already here after the frame must start the next header: a
        // length that counts only the body ends inside it, and the cut body
        // may still decode, so it is refused before it is answered.
        if (conn->inbox.size() > static_cast<size_t>(total)
            && static_cast<unsigned char>(conn->inbox[static_cast<size_t>(total)]) != kCommHeadStartFlag) {
            refuse("length " + std::to_string(total) + " ends inside its body");
            return;
        }
        Frame f;
        f.head = readCommHead(conn->inbox.data());
        f.body = conn->inbox.substr(kCommHeadSize, static_cast<size_t>(total) - kCommHeadSize);
        f.connId = conn->id;
        conn->inbox.erase(0, static_cast<size_t>(total));
        FrameHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded before the handler runs, so waitForFrames may return before this frame has
            // been answered.
            m_frames.push_back(f);
            handler = m_frameHandler;
        }
        m_changed.notify_all();
        if (handler)
            handler(*this, f);
        if (conn->fd < 0)  // the handler closed it
            return;
    }
}

// Must run on the poll thread while there is one, because that thread reads fd without writeMutex.
// Taking writeMutex here lets a write in progress finish before the descriptor is closed.
void FramedPeer::closeOnThread(const ConnectionPtr& conn, bool reset)
{
    {
        std::lock_guard<std::mutex> w(conn->writeMutex);
        if (conn->fd >= 0) {
            if (reset) {
                // Linger with a time of 0 makes close() send a reset and discard unsent data.
                linger lg{1, 0};
                ::setsockopt(conn->fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
            }
            ::close(conn->fd);
            conn->fd = -1;
        }
    }
    ConnectHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once only: a connection closed here is no longer listed.
        if (m_connections.erase(conn->id) > 0)
            handler = m_closeHandler;
    }
    m_changed.notify_all();
    if (handler)
        handler(*this, conn->id);
}

// A negative id means the newest open connection. The result is null when nothing matches;
// otherwise the object outlives a close, with fd -1.
FramedPeer::ConnectionPtr FramedPeer::find(int connId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connections.empty())
        return nullptr;
    if (connId < 0)
        return m_connections.rbegin()->second;
    auto it = m_connections.find(connId);
    return it == m_connections.end() ? nullptr : it->second;
}

// Loops because send may take only part of the data, and holds the lock throughout so that writes
// from two threads do not mix inside a frame. False may follow a partial write.
bool FramedPeer::writeAll(const ConnectionPtr& conn, const char* data, size_t size)
{
    std::lock_guard<std::mutex> w(conn->writeMutex);
    while (size > 0) {
        if (conn->fd < 0)
            return false;
        // Without MSG_NOSIGNAL a write to a closed peer would raise SIGPIPE, which ends the
        // process by default.
        const ssize_t n = ::send(conn->fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void FramedPeer::setFrameHandler(FrameHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frameHandler = std::move(handler);
}

void FramedPeer::setConnectHandler(ConnectHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectHandler = std::move(handler);
}

void FramedPeer::setCloseHandler(ConnectHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeHandler = std::move(handler);
}

bool FramedPeer::sendFrame(int connId, const Frame& frame)
{
    return sendRaw(connId, encodeFrame(frame));
}

bool FramedPeer::sendRaw(int connId, const std::string& bytes)
{
    auto conn = find(connId);
    return conn && writeAll(conn, bytes.data(), bytes.size());
}

// cuts are rising offsets from the start of bytes; one not beyond the last cut, or past the end,
// is skipped. For 30 bytes and cuts 21, 10, 30 the writes are bytes 0 to 20 and 21 to 29. The lock
// is released between pieces, so another thread's send can fall between them.
bool FramedPeer::sendRawSplit(int connId, const std::string& bytes, const std::vector<size_t>& cuts,
                              std::chrono::milliseconds pause)
{
    auto conn = find(connId);
    if (!conn)
        return false;
    size_t from = 0;
    for (size_t cut : cuts) {
        if (cut <= from || cut > bytes.size())
            continue;
        if (!writeAll(conn, bytes.data() + from, cut - from))
            return false;
        from = cut;
        std::this_thread::sleep_for(pause);
    }
    return from >= bytes.size() || writeAll(conn, bytes.data() + from, bytes.size() - from);
}

// The result tells only whether the bad header went out. The peer may close the link on reading
// it, so a later write that fails just ends the sequence.
bool FramedPeer::sendBadHeader(int connId, BadHeader kind, uint32_t cmd, const std::vector<Frame>& after,
                               std::chrono::milliseconds pause)
{
    auto conn = find(connId);
    if (!conn)
        return false;
    const std::string bad = encodeBadHeader(kind, cmd);
    if (!writeAll(conn, bad.data(), bad.size()))
        return false;
    std::vector<std::string> writes{std::string(40, 'r')};
    for (const auto& f : after)
        writes.push_back(encodeFrame(f));
    for (const auto& w : writes) {
        std::this_thread::sleep_for(pause);
        if (!writeAll(conn, w.data(), w.size()))
            break;
    }
    return true;
}

// Applies to connections accepted afterwards; those already open keep their setting.
void FramedPeer::setNoDelay(bool noDelay)
{
    m_noDelay = noDelay;
}

std::vector<std::string> FramedPeer::refusals() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refusals;
}

void FramedPeer::closeConnection(int connId)
{
    // The lookup is inside the task, so -1 means the newest connection when the poll thread gets
    // to it.
    post([this, connId] {
        if (auto conn = find(connId))
            closeOnThread(conn, false);
    });
}

void FramedPeer::resetConnection(int connId)
{
    post([this, connId] {
        if (auto conn = find(connId))
            closeOnThread(conn, true);
    });
}

void FramedPeer::closeAllConnections()
{
    post([this] {
        // Works on a copy, because closeOnThread locks m_mutex and erases from m_connections.
        std::vector<ConnectionPtr> all;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto& entry : m_connections)
                all.push_back(entry.second);
        }
        for (auto& conn : all)
            closeOnThread(conn, false);
    });
}

void FramedPeer::setRefusing(bool refusing)
{
    post([this, refusing] {
        // Cleared before the early return, so setRefusing(true) during a timed refusal makes it
        // last until switched off.
        m_refuseUntil = {};
        if (refusing == m_refusing)
            return;
        if (refusing) {
            closeListener();
        } else if (!openListener(m_port)) {
            return;  // the port was taken meanwhile; stay refusing
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refusing = refusing;
    });
}

bool FramedPeer::isRefusing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refusing;
}

// The deadline is set second because setRefusing clears it. The loop then works out its poll
// timeout anew.
void FramedPeer::refuseFor(std::chrono::milliseconds duration)
{
    setRefusing(true);
    post([this, duration] { m_refuseUntil = std::chrono::steady_clock::now() + duration; });
}

std::vector<Frame> FramedPeer::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

std::vector<Frame> FramedPeer::framesOf(uint32_t cmd) const
{
    std::vector<Frame> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& f : m_frames) {
        if (f.head.cmd == cmd)
            out.push_back(f);
    }
    return out;
}

size_t FramedPeer::frameCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames.size();
}

void FramedPeer::clearFrames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}

// Counts frames recorded since the last clearFrames, not new arrivals: with 3 already there, a
// count of 3 returns true at once, and waiting for one more takes 4.
bool FramedPeer::waitForFrames(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_frames.size() >= count; });
}

bool FramedPeer::waitForFramesOf(uint32_t cmd, size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        size_t n = 0;
        for (const auto& f : m_frames)
            n += f.head.cmd == cmd ? 1 : 0;
        return n >= count;
    });
}

int FramedPeer::acceptedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

int FramedPeer::openConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_connections.size());
}

// Gives -1 when none is open. With 4 and 7 open it is 7, and 4 once 7 has closed.
int FramedPeer::newestConnection() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections.empty() ? -1 : m_connections.rbegin()->first;
}

bool FramedPeer::waitForAccepted(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_accepted >= count; });
}

// Needs the exact number at the moment the waiter looks, so a count passed through quickly can be
// missed. waitForAccepted has no such gap, because its count does not fall when a connection
// closes.
bool FramedPeer::waitForOpenConnections(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return static_cast<int>(m_connections.size()) == count; });
}

bool FramedPeer::waitForAnOpenConnection(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return !m_connections.empty(); });
}

} // namespace sandbox
