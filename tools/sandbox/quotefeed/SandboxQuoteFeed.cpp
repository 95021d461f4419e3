/*
 * Runs a loopback TCP peer on one background thread that accepts clients, records the lines they
 * write and sends them quote lines. run() polls a wake pipe, the listener and the connections;
 * readFrom() cuts input into lines, handleLine() updates topics and answers, and sendUpdates() and
 * sendStream() write to connections that have a topic open. Callers on other threads share the
 * lists and settings under m_mutex, each connection's writeMutex covers sending and closing, and
 * m_generatorMutex covers m_lines. No method takes one of these mutexes while holding another.
 * stop() joins the thread before it closes the descriptors.
 */
#include "SandboxQuoteFeed.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sandbox {

using Clock = std::chrono::steady_clock;

SandboxQuoteFeed::SandboxQuoteFeed() = default;

// The thread has to be joined here: destroying a joinable std::thread ends the process.
SandboxQuoteFeed::~SandboxQuoteFeed()
{
    stop();
}

bool SandboxQuoteFeed::openListener(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Lets a restart bind the same port while old connections still sit in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    // With port 0 the system picks the number at bind, so it is read back. m_port outlives
    // closeListener(), which lets run() reopen the same port after a refusal.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_listenFd = fd;
    return true;
}

void SandboxQuoteFeed::closeListener()
{
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
}

bool SandboxQuoteFeed::start(uint16_t port)
{
    if (m_thread.joinable())
        return false;
    if (!openListener(port))
        return false;
    // Non-blocking at both ends: run() can drain the pipe until it is empty, and a full pipe never
    // holds up a caller that only wants to wake the thread.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        closeListener();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before the thread exists, because run() returns as soon as it sees false. A refusal
        // left from an earlier run is dropped too.
        m_running = true;
        m_refusing = false;
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

// Can be called again, or without a start(). Received lines, topic events and the accepted count
// are kept, so they go on growing after a restart.
void SandboxQuoteFeed::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running && !m_thread.joinable())
            return;
        m_running = false;
    }
    if (m_wake[1] >= 0) {
        // Ends a poll() in progress, so the join below need not wait for its timeout.
        const char b = 1;
        (void)!::write(m_wake[1], &b, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (const ConnectionPtr& c : connections()) {
        std::lock_guard<std::mutex> lock(c->writeMutex);
        ::close(c->fd);
        // A sender still holding this pointer finds -1 in writeAll() and gives up, instead of
        // writing to a number the system may have given out again.
        c->fd = -1;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.clear();
    }
    closeListener();
    for (int& fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    m_changed.notify_all();
}

// Read by run() on its next round. An update already scheduled keeps its old due time; the new
// interval counts from there.
void SandboxQuoteFeed::setUpdateInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interval = interval;
}

void SandboxQuoteFeed::setAnswerSubscriptions(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = on;
}

// Hands out a copy of the shared pointers so that slow writes run without m_mutex. A connection
// removed meanwhile stays alive until the copy is gone.
std::vector<SandboxQuoteFeed::ConnectionPtr> SandboxQuoteFeed::connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool SandboxQuoteFeed::writeAll(const ConnectionPtr& conn, const std::string& bytes)
{
    // Held for the whole text, so texts from the feed's thread and from a script cannot mix within
    // one connection.
    std::lock_guard<std::mutex> lock(conn->writeMutex);
    size_t done = 0;
    while (done < bytes.size()) {
        if (conn->fd < 0)
            return false;
        // send() may take only a part: of 5000 bytes, 3000 may go first and the loop then offers
        // the other 2000. MSG_NOSIGNAL turns a closed peer into an error return instead of a
        // SIGPIPE.
        const ssize_t n = ::send(conn->fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool SandboxQuoteFeed::sendRaw(const std::string& bytes)
{
    bool any = false;
    // writeAll() stands left of the || so that it runs for each connection; the other way round,
    // the first success would skip the rest.
    for (const ConnectionPtr& c : connections())
        any = writeAll(c, bytes) || any;
    return any;
}

// Cuts are offsets into the whole text and should ascend: "abcdef" with cuts 2 and 4 goes out as
// "ab", "cd", "ef". A cut of 4 followed by 2 ignores the 2, as it ignores one past the end.
// Sending stops at the first piece that reaches nobody.
bool SandboxQuoteFeed::sendRawSplit(const std::string& bytes, const std::vector<size_t>& cuts,
                                    std::chrono::milliseconds pause)
{
    size_t from = 0;
    for (size_t cut : cuts) {
        if (cut <= from || cut > bytes.size())
            continue;
        if (!sendRaw(bytes.substr(from, cut - from)))
            return false;
        from = cut;
        std::this_thread::sleep_for(pause);
    }
    return from >= bytes.size() || sendRaw(bytes.substr(from));
}

bool SandboxQuoteFeed::sendBurst(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) {
        all += l;
        all += '\n';
    }
    return sendRaw(all);
}

void SandboxQuoteFeed::dropConnections()
{
    std::vector<ConnectionPtr> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the list in one step means the next round of run() no longer polls these
        // connections. The listener is left alone, so clients may connect again.
        all.swap(m_connections);
    }
    for (const ConnectionPtr& c : all) {
        std::lock_guard<std::mutex> lock(c->writeMutex);
        ::shutdown(c->fd, SHUT_RDWR);
        ::close(c->fd);
        c->fd = -1;
    }
    m_changed.notify_all();
    // The current poll() still watches the old descriptors; the wake makes run() build a new set.
    if (m_wake[1] >= 0) {
        const char b = 1;
        (void)!::write(m_wake[1], &b, 1);
    }
}

// Only sets the deadline; run() closes and reopens the listener itself. Open connections stay, and
// a second call replaces the deadline, even with an earlier one.
void SandboxQuoteFeed::refuseFor(std::chrono::milliseconds duration)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refusing = true;
        m_refuseUntil = Clock::now() + duration;
    }
    if (m_wake[1] >= 0) {
        const char b = 1;
        (void)!::write(m_wake[1], &b, 1);
    }
}

std::vector<std::string> SandboxQuoteFeed::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

size_t SandboxQuoteFeed::receivedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received.size();
}

void SandboxQuoteFeed::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

// Counts lines since the last clearReceived(), not since this call, so it returns at once if
// enough are already there.
bool SandboxQuoteFeed::waitForReceived(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

// Lines recorded before the call match too. To wait for a fresh copy of a line, call
// clearReceived() first.
bool SandboxQuoteFeed::waitForLine(const std::string& line, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        return std::find(m_received.begin(), m_received.end(), line) != m_received.end();
    });
}

int SandboxQuoteFeed::acceptedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

int SandboxQuoteFeed::openConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_connections.size());
}

// The count includes connections that have since closed.
bool SandboxQuoteFeed::waitForAccepted(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_accepted >= count; });
}

// Waits for at least this many, so a count of 0 is met at once and cannot be used to wait for a
// disconnect.
bool SandboxQuoteFeed::waitForOpenConnections(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return int(m_connections.size()) >= count; });
}

std::set<std::string> SandboxQuoteFeed::openTopics() const
{
    std::set<std::string> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const ConnectionPtr& c : m_connections)
        out.insert(c->topics.begin(), c->topics.end());
    return out;
}

std::vector<SandboxQuoteFeed::TopicEvent> SandboxQuoteFeed::topicEvents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_topicEvents;
}

void SandboxQuoteFeed::setSymbols(std::vector<QuoteFeedSymbol> symbols)
{
    std::lock_guard<std::mutex> lock(m_generatorMutex);
    m_lines.setSymbols(std::move(symbols));
}

void SandboxQuoteFeed::setMarketPath(std::shared_ptr<const SandboxMarketPath> path)
{
    std::lock_guard<std::mutex> lock(m_generatorMutex);
    m_lines.setMarketPath(std::move(path));
}

void SandboxQuoteFeed::startStream(std::vector<std::string> symbols, double linesPerSecond)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_streamSymbols = std::move(symbols);
        // An empty list forces the rate to 0, which keeps sendStream() from taking a remainder by
        // zero.
        m_streamRate = m_streamSymbols.empty() ? 0 : std::max(0.0, linesPerSecond);
        m_streamStart = Clock::now();
        m_streamDue = 0;
        m_streamed = 0;
    }
    if (m_wake[1] >= 0) {
        const char b = 1;
        (void)!::write(m_wake[1], &b, 1);
    }
}

// m_streamed is kept for streamedLines(). A batch that sendStream() has already copied may still
// be written after this returns.
void SandboxQuoteFeed::stopStream()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streamRate = 0;
    m_streamSymbols.clear();
}

int64_t SandboxQuoteFeed::streamedLines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streamed;
}

// Works out from the elapsed time how many lines should exist by now and sends the difference.
// Returns -1 when no stream runs, so run() uses its own timeout.
int SandboxQuoteFeed::sendStream(Clock::time_point now)
{
    std::vector<std::string> symbols;
    int64_t from = 0;
    int64_t to = 0;
    double rate = 0;
    Clock::time_point start;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rate = m_streamRate;
        if (rate <= 0)
            return -1;
        start = m_streamStart;
        symbols = m_streamSymbols;
        from = m_streamDue;
        // At 100 lines a second, 0.25 s gives 25 lines. If the next call comes only at 5 s, 500
        // are due but the limit is 25 + 101 = 126; the rest follow in later rounds. The outer max
        // keeps the number from falling when the stream started after `now` was taken.
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // At most a second of lines at once: a stalled peer does not flood.
        to = std::max(from, std::min(int64_t(elapsed * rate), from + int64_t(rate) + 1));
        // Advances whether or not a connection wants the lines: those nobody has open are dropped,
        // not saved up.
        m_streamDue = to;
    }
    if (to > from) {
        std::vector<std::string> lines;
        lines.reserve(size_t(to - from));
        for (int64_t i = from; i < to; ++i) {
            const std::string& symbol = symbols[size_t(i % int64_t(symbols.size()))];
            lines.push_back(symbol);
        }
        for (const ConnectionPtr& c : connections()) {
            std::set<std::string> topics;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                topics = c->topics;
            }
            std::string all;
            int64_t count = 0;
            for (const std::string& symbol : lines) {
                if (topics.count(symbol) == 0)
                    continue;
                all += lineFor(symbol, false) + "\n";
                ++count;
            }
            if (!all.empty() && writeAll(c, all)) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Counted only after the write succeeded, and per connection: one line sent to two
                // connections adds 2.
                m_streamed += count;
            }
        }
    }
    // Line number `to + 1` is due at that many divided by the rate: 25 lines at 100 a second make
    // the next one due at 0.26 s. A time already past gives 0.
    const auto nextDue = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(double(to + 1) / rate));
    return int(std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(nextDue - Clock::now()).count()));
}

// The prefix picks the generator and is cut off: "TICKER_ABC" asks for the ticker of "ABC".
// `image` matters only for topics without a prefix.
std::string SandboxQuoteFeed::lineFor(const std::string& topic, bool image)
{
    std::lock_guard<std::mutex> lock(m_generatorMutex);
    if (topic.rfind("TICKER_", 0) == 0)
        return m_lines.ticker(topic.substr(7));
    if (topic.rfind("ORDDP_", 0) == 0)
        return m_lines.depth(topic.substr(6), 10);
    return image ? m_lines.image(topic) : m_lines.update(topic);
}

std::string SandboxQuoteFeed::linesFor(Connection& conn, const std::string& topic, bool image)
{
    if (topic.rfind("TICKER_", 0) == 0) {
        // Released at the end of this block, before lineFor() locks the same non-recursive mutex.
        // A topic new to the connection starts with a tradeSent of 0.
        std::lock_guard<std::mutex> lock(m_generatorMutex);
        std::string lines;
        if (m_lines.trades(topic.substr(7), conn.tradeSent[topic], lines))
            return lines;
    }
    return lineFor(topic, image) + "\n";
}

void SandboxQuoteFeed::handleLine(const ConnectionPtr& conn, const std::string& line)
{
    bool answer = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back(line);
        answer = m_answer;
    }
    m_changed.notify_all();
    // "open|handle|topic|mode|both|" and "close|handle|"
    std::vector<std::string> parts;
    size_t from = 0;
    // Only fields closed by a bar are kept. "open|S|S|mode|both|" gives five parts, while
    // "close|S" gives just "close" and changes no topic.
    for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(line.substr(from, bar - from));
    if (parts.size() >= 3 && parts[0] == "open" && !parts[2].empty()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            conn->topics.insert(parts[2]);
            m_topicEvents.push_back({true, parts[2]});
        }
        // Written after m_mutex is released, since the send may block.
        if (answer)
            writeAll(conn, linesFor(*conn, parts[2], true));
    } else if (parts.size() >= 2 && parts[0] == "close") {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An "open" is filed under its third field but a "close" removes by its second, so a
        // client has to use the topic as the handle. Forgetting tradeSent lets a later "open"
        // start anew.
        conn->topics.erase(parts[1]);
        conn->tradeSent.erase(parts[1]);
        m_topicEvents.push_back({false, parts[1]});
    }
}

void SandboxQuoteFeed::readFrom(const ConnectionPtr& conn)
{
    char buffer[4096];
    // Called only after poll() reported the connection, so this does not normally wait.
    const ssize_t n = ::recv(conn->fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), conn), m_connections.end());
        }
        std::lock_guard<std::mutex> lock(conn->writeMutex);
        ::close(conn->fd);
        conn->fd = -1;
        m_changed.notify_all();
        return;
    }
    conn->inbox.append(buffer, size_t(n));
    // A read may end in mid-line: after "A\r\nB", A is handled and B waits in the inbox for the
    // next read.
    for (size_t lf; (lf = conn->inbox.find('\n')) != std::string::npos;) {
        std::string line = conn->inbox.substr(0, lf);
        conn->inbox.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        handleLine(conn, line);
    }
    if (conn->inbox.size() > (1u << 20))
        conn->inbox.clear();  // a peer must not buffer without end
}

void SandboxQuoteFeed::sendUpdates()
{
    for (const ConnectionPtr& c : connections()) {
        std::set<std::string> topics;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            topics = c->topics;
        }
        std::string all;
        for (const std::string& t : topics)
            all += linesFor(*c, t, false);
        if (!all.empty())
            writeAll(c, all);
    }
}

void SandboxQuoteFeed::run()
{
    Clock::time_point nextUpdate = Clock::now();
    for (;;) {
        std::chrono::milliseconds interval;
        bool refusing;
        Clock::time_point refuseUntil;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_running)
                return;
            interval = m_interval;
            refusing = m_refusing;
            refuseUntil = m_refuseUntil;
        }
        const Clock::time_point now = Clock::now();
        if (refusing && now >= refuseUntil) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_refusing = refusing = false;
            }
            if (m_listenFd < 0)
                openListener(m_port);
        } else if (refusing && m_listenFd >= 0) {
            closeListener();  // connects now fail with "connection refused"
        }
        if (interval.count() > 0 && now >= nextUpdate) {
            sendUpdates();
            // Counted from now, not from the missed time, so a delay is not followed by a burst of
            // updates.
            nextUpdate = now + interval;
        }
        const int streamWait = sendStream(now);
        std::vector<ConnectionPtr> conns = connections();
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        // While refusing, this is -1, which poll() skips. The entry stays so that connection i is
        // at index i + 2.
        fds.push_back({m_listenFd, POLLIN, 0});
        for (const ConnectionPtr& c : conns)
            fds.push_back({c->fd, POLLIN, 0});
        // Also the longest a refusal can overrun while the thread waits, as nothing wakes it at
        // the deadline. The lower limit of 1 below keeps a remainder under a millisecond from
        // becoming a busy loop.
        int timeout = 50;
        if (interval.count() > 0)
            timeout = int(std::max<int64_t>(
                1, std::min<int64_t>(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(nextUpdate - now).count())));
        if (streamWait >= 0)
            timeout = std::min(timeout, std::max(1, streamWait));
        if (::poll(fds.data(), fds.size(), timeout) <= 0)
            continue;
        if (fds[0].revents) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (m_listenFd >= 0 && (fds[1].revents & POLLIN)) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                const int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto conn = std::make_shared<Connection>();
                conn->fd = fd;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_connections.push_back(conn);
                    ++m_accepted;
                }
                m_changed.notify_all();
            }
        }
        for (size_t i = 0; i < conns.size(); ++i) {
            // dropConnections() may have closed it during the poll. Clients accepted in this round
            // are not in `conns` and are read from the next one.
            if (fds[i + 2].revents && conns[i]->fd >= 0)
                readFrom(conns[i]);
        }
    }
}

} // namespace sandbox
