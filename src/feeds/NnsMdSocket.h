#pragma once
// TCP client of the quote feed on a libevent loop of its own thread. It
// connects, tries again every reconnect interval (9 s) while not connected,
// cuts the received stream into lines and hands each to its owner, and
// writes command lines ending in CR LF. It knows nothing of line contents.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "NnsMdLineCutter.h"

struct event;
struct event_base;
struct bufferevent;

// The owner's hooks, each called with the owner's opaque context.
class CBaseObject
{
public:
    using ConnectHook = void (*)(void* context, int socket, bool connected);
    using LineHook = void (*)(void* context, int socket, const char* line, int length);

    void* context = nullptr;
    ConnectHook onConnect = nullptr;
    LineHook onLine = nullptr;
    // When set, takes every received chunk in place of the line cutting.
    LineHook onData = nullptr;
};

class NnsMdSockClient : public CBaseObject
{
public:
    static constexpr int kDefaultIntervalMs = 9000;
    // TCP keep-alive: first probe after 9 s idle, then every 3 s, 3 probes.
    static constexpr int kKeepAliveIdleSec = 9;
    static constexpr int kKeepAliveIntervalSec = 3;
    static constexpr int kKeepAliveProbes = 3;

    NnsMdSockClient(const char* host, uint16_t port, int intervalMs = kDefaultIntervalMs);
    virtual ~NnsMdSockClient();
    NnsMdSockClient(const NnsMdSockClient&) = delete;
    NnsMdSockClient& operator=(const NnsMdSockClient&) = delete;

    // Starts the event-loop thread, which makes the first connect attempt at
    // once. 0, or -1 when the event base cannot be made.
    int open();
    // Appends CR LF and writes the line; dropped with a log line when not connected.
    void SendLineMessage(std::string line);
    // No reconnection follows; the loop ends and its thread is joined. From a
    // hook (the loop thread) it only asks the loop to end; a later close or
    // the destructor, on another thread, waits for it. The client is never
    // destroyed from one of its own hooks.
    void close();

    void SetTCPNodelay(bool on);
    void SetTCPKeepAlive(bool on);

    bool isConnected() const { return m_connected.load(std::memory_order_acquire); }
    const NnsMdLineCutter& cutter() const { return m_cutter; }

    bool tcpNoDelay = true;
    bool keepAlive = true;
    bool nonBlocking = true;

private:
    static void readCallback(bufferevent* bev, void* arg);
    static void eventCallback(bufferevent* bev, short what, void* arg);
    static void timerCallback(int fd, short what, void* arg);
    static void stopCallback(int fd, short what, void* arg);
    static void lineThunk(void* self, const char* line, int length);

    void loop();
    void ProcessTimeout();
    void ProcessOnConnect(bool connected);
    void ProcessReadEvent(const char* data, int length);
    void freeBufferEvent();
    int currentSocket() const;

    std::string m_host;
    uint16_t m_port;
    int m_intervalMs;
    std::thread m_loopThread;
    std::mutex m_joinMutex; // closes from two threads join once
    event_base* m_eventBase = nullptr;
    event* m_reconnectTimer = nullptr;
    event* m_stopEvent = nullptr;
    // Replaced and freed on the loop thread while other threads write through
    // it: every use off the loop thread and every change hold this lock.
    mutable std::mutex m_bevMutex;
    bufferevent* m_bufferEvent = nullptr;
    int m_socket = -1;  // of the connected buffered event; loop thread only
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_closed{false};
    NnsMdLineCutter m_cutter;
};
