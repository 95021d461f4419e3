#include "NnsMdSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/thread.h>
#include <event2/util.h>

#include "CrashHandler.h"
#include "LogModule.h"
#include "LogThread.h"

namespace {

void useLibeventThreads()
{
    static std::once_flag once;
    std::call_once(once, [] { evthread_use_pthreads(); });
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

NnsMdSockClient::NnsMdSockClient(const char* host, uint16_t port, int intervalMs)
    : m_host(host ? host : ""), m_port(port), m_intervalMs(intervalMs > 0 ? intervalMs : kDefaultIntervalMs)
{
}

NnsMdSockClient::~NnsMdSockClient()
{
    // The loop returns through this object: never destroyed from a hook.
    assert(!m_loopThread.joinable() || m_loopThread.get_id() != std::this_thread::get_id());
    close();
    if (m_reconnectTimer)
        event_free(m_reconnectTimer);
    if (m_stopEvent)
        event_free(m_stopEvent);
    if (m_eventBase)
        event_base_free(m_eventBase);
}

int NnsMdSockClient::open()
{
    if (m_eventBase)
        return 0;
    useLibeventThreads();
    m_eventBase = event_base_new();
    if (!m_eventBase) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[NnsMdSockClient] open error, event base failed."));
        return -1;
    }
    m_reconnectTimer = event_new(m_eventBase, -1, EV_PERSIST, &NnsMdSockClient::timerCallback, this);
    // Activated from any thread by close(); it stays pending until the loop
    // runs, so a close before the loop started still ends it.
    m_stopEvent = event_new(m_eventBase, -1, 0, &NnsMdSockClient::stopCallback, this);
    m_loopThread = std::thread([this] { loop(); });
    return 0;
}

void NnsMdSockClient::loop()
{
    setThreadCrashHandlers();
    // Its own name in top -H and /proc: it would otherwise carry the name of
    // the thread that opened it.
    pthread_setname_np(pthread_self(), "NnsMdSocket");
    if (!m_closed.load(std::memory_order_acquire))
        ProcessTimeout();
    timeval tv{m_intervalMs / 1000, (m_intervalMs % 1000) * 1000};
    event_add(m_reconnectTimer, &tv);
    event_base_dispatch(m_eventBase);
    event_del(m_reconnectTimer);
    freeBufferEvent();
    // One more pass runs the finalisation of what was freed.
    event_base_loop(m_eventBase, EVLOOP_NONBLOCK);
}

void NnsMdSockClient::close()
{
    m_connected.store(false, std::memory_order_release);
    if (!m_closed.exchange(true) && m_stopEvent)
        event_active(m_stopEvent, EV_READ, 0);
    // On the loop thread (from a hook) the loop ends once the hook returns;
    // its thread stays joinable, so the next close or the destructor on
    // another thread waits for it before the event base is freed.
    std::lock_guard<std::mutex> lock(m_joinMutex);
    if (m_loopThread.joinable() && m_loopThread.get_id() != std::this_thread::get_id())
        m_loopThread.join();
}

void NnsMdSockClient::stopCallback(int, short, void* arg)
{
    auto* self = static_cast<NnsMdSockClient*>(arg);
    // Lines written just before the close (the unsubscriptions of a session
    // that goes away) leave now, as far as the socket takes them at once.
    if (self->m_bufferEvent && self->m_socket > 0) {
        // The buffered event keeps the start of its output frozen for itself.
        evbuffer* output = bufferevent_get_output(self->m_bufferEvent);
        evbuffer_unfreeze(output, 1);
        while (evbuffer_get_length(output) > 0 && evbuffer_write(output, self->m_socket) > 0) {
        }
    }
    event_base_loopbreak(self->m_eventBase);
}

void NnsMdSockClient::timerCallback(int, short, void* arg)
{
    static_cast<NnsMdSockClient*>(arg)->ProcessTimeout();
}

void NnsMdSockClient::freeBufferEvent()
{
    std::lock_guard<std::mutex> lock(m_bevMutex);
    if (m_bufferEvent) {
        // The socket closes now, not when libevent gets round to finalising
        // the buffered event (which needs a running loop).
        const evutil_socket_t fd = bufferevent_getfd(m_bufferEvent);
        if (fd >= 0) {
            bufferevent_setfd(m_bufferEvent, -1);
            evutil_closesocket(fd);
        }
        bufferevent_free(m_bufferEvent);
        m_bufferEvent = nullptr;
    }
}

void NnsMdSockClient::ProcessTimeout()
{
    if (m_connected.load(std::memory_order_acquire) || m_closed.load(std::memory_order_acquire))
        return;
    // What is left of the previous attempt goes before the next one is made.
    freeBufferEvent();
    bufferevent* bev = bufferevent_socket_new(
        m_eventBase, -1,
        BEV_OPT_CLOSE_ON_FREE | BEV_OPT_THREADSAFE | BEV_OPT_DEFER_CALLBACKS | BEV_OPT_UNLOCK_CALLBACKS);
    if (!bev)
        return;
    bufferevent_setcb(bev, &NnsMdSockClient::readCallback, nullptr, &NnsMdSockClient::eventCallback, this);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr(m_host.c_str());
    addr.sin_port = htons(m_port);
    {
        std::lock_guard<std::mutex> lock(m_bevMutex);
        m_bufferEvent = bev;
    }
    m_cutter.reset();
    if (bufferevent_socket_connect(bev, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
        const int err = errno;
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdSockClient] ProcessTimeout error, socket connect failed, errno: %1, errmsg:%2!.")
                      .arg(err)
                      .arg(errnoText(err)));
        freeBufferEvent();
        return;
    }
    m_connected.store(true, std::memory_order_release);
}

void NnsMdSockClient::eventCallback(bufferevent* bev, short what, void* arg)
{
    auto* self = static_cast<NnsMdSockClient*>(arg);
    if (what == BEV_EVENT_CONNECTED) {
        bufferevent_enable(bev, EV_READ | EV_WRITE);
        self->ProcessOnConnect(true);
    }
    const bool failed = (what & (BEV_EVENT_EOF | BEV_EVENT_ERROR)) != 0;
    if (failed)
        self->ProcessOnConnect(false);
    // A socket closed just above is not enabled again.
    if (!failed && (what & (BEV_EVENT_READING | BEV_EVENT_TIMEOUT)))
        bufferevent_enable(bev, EV_READ | EV_WRITE);
}

int NnsMdSockClient::currentSocket() const
{
    return m_bufferEvent ? int(bufferevent_getfd(m_bufferEvent)) : -1;
}

void NnsMdSockClient::ProcessOnConnect(bool connected)
{
    m_connected.store(connected && !m_closed.load(std::memory_order_acquire), std::memory_order_release);
    if (!context || !onConnect) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdSockClient] ProcessOnConnect error, ReadClient or OnConnect is NULL."));
        return;
    }
    const int sock = currentSocket();
    m_socket = connected ? sock : -1;
    if (connected) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdSockClient] ProcessOnConnect, connected success."));
        if (nonBlocking && sock > 0)
            evutil_make_socket_nonblocking(sock);
        if (tcpNoDelay)
            SetTCPNodelay(true);
        if (keepAlive)
            SetTCPKeepAlive(true);
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[NnsMdSockClient] ProcessOnConnect error, connected failed."));
        if (sock > 0) {
            std::lock_guard<std::mutex> lock(m_bevMutex);
            evutil_closesocket(sock);
            bufferevent_setfd(m_bufferEvent, -1);
        }
    }
    onConnect(context, sock, connected);
}

void NnsMdSockClient::readCallback(bufferevent* bev, void* arg)
{
    auto* self = static_cast<NnsMdSockClient*>(arg);
    evbuffer* input = bufferevent_get_input(bev);
    // Each of the buffer's chunks is handed over where it lies: making the
    // whole input one block first copied every byte once more.
    constexpr int kChunks = 16;
    evbuffer_iovec chunks[kChunks];
    while (evbuffer_get_length(input) > 0) {
        const int n = std::min(evbuffer_peek(input, -1, nullptr, chunks, kChunks), kChunks);
        size_t taken = 0;
        for (int i = 0; i < n; ++i) {
            if (chunks[i].iov_len == 0)
                continue;
            self->ProcessReadEvent(static_cast<const char*>(chunks[i].iov_base), int(chunks[i].iov_len));
            taken += chunks[i].iov_len;
        }
        if (taken == 0)
            break;
        evbuffer_drain(input, taken);
    }
}

void NnsMdSockClient::lineThunk(void* arg, const char* line, int length)
{
    auto* self = static_cast<NnsMdSockClient*>(arg);
    self->onLine(self->context, self->m_socket, line, length);
}

void NnsMdSockClient::ProcessReadEvent(const char* data, int length)
{
    if (!context || length == 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdSockClient] ProcessReadEvent error, ReadClient is NULL or size is zero."));
        return;
    }
    if (onData) {
        onData(context, m_socket, data, length);
        return;
    }
    if (onLine)
        m_cutter.feed(data, length, &NnsMdSockClient::lineThunk, this);
}

void NnsMdSockClient::SendLineMessage(std::string line)
{
    if (!m_connected.load(std::memory_order_acquire)) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdSockClient] SendLineMessage, send message but sock is not connected."));
        return;
    }
    line += "\r\n";
    std::lock_guard<std::mutex> lock(m_bevMutex);
    if (!m_bufferEvent || bufferevent_write(m_bufferEvent, line.data(), line.size()) < 0)
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[NnsMdSockClient] SendLineMessage, bufferevent write failed."));
}

void NnsMdSockClient::SetTCPNodelay(bool on)
{
    tcpNoDelay = on;
    const int sock = currentSocket();
    const int flag = on ? 1 : 0;
    if (setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag) != 0) {
        const int err = errno;
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[NnsMdSockClient] SetTCPNodelay error, set tcp nodelay failed. errno: %1, errmsg: %2.")
                      .arg(err)
                      .arg(errnoText(err)));
        return;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[NnsMdSockClient] TCP_NODELAY success."));
}

void NnsMdSockClient::SetTCPKeepAlive(bool on)
{
    keepAlive = on;
    const int sock = currentSocket();
    struct Option
    {
        int level;
        int name;
        int value;
        const char* failure;
    };
    const Option options[] = {
        {SOL_SOCKET, SO_KEEPALIVE, on ? 1 : 0, "[NnsMdSockClient] setsockopt SO_KEEPALIVE. errno: %1, errmsg: %2."},
        {IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSec, "[NnsMdSockClient] setsockopt TCP_KEEPIDLE. errno: %1, errmsg: %2."},
        {IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSec,
         "[NnsMdSockClient] setsockopt TCP_KEEPINTVL. errno: %1, errmsg: %2."},
        {IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes, "[NnsMdSockClient] setsockopt TCP_KEEPCNT. errno: %1, errmsg: %2."},
    };
    for (const Option& o : options) {
        if (setsockopt(sock, o.level, o.name, &o.value, sizeof o.value) != 0) {
            const int err = errno;
            LOG_ERROR(LogModule::SESSION, QString::fromLatin1(o.failure).arg(err).arg(errnoText(err)));
            return;
        }
    }
}
