#pragma once
// Blocking IPv4 TCP client: one per link (trade gateway, customer centre,
// load balancer, connection tests), shared by pointer between the link's
// threads. No name lookup: the host is dotted IPv4 text.

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

struct sockaddr_in;

class CSocketClient
{
public:
    CSocketClient();
    ~CSocketClient();
    CSocketClient(const CSocketClient&) = delete;
    CSocketClient& operator=(const CSocketClient&) = delete;

    // Connects to host:port, closing a socket still held first; the caller
    // waits until the link is up, refused, the connect time-out passes or
    // another thread calls shutdownSocket/closeSocket. Switches TCP
    // keep-alive on (180 s idle, 10 s between probes) and Nagle's delay off
    // (TCP_NODELAY): callers write each frame in one sendData.
    bool connectServer(const QString& host, uint16_t port);
    // Wakes a thread blocked in recvData (it returns 0) or in connectServer
    // (it fails) without releasing the handle; closeSocket may follow once
    // that thread has left. The shut-down stays in force until closeSocket:
    // every connect that runs or begins meanwhile fails (ECANCELED), so a
    // stop can never be overtaken by a connect, however the two interleave.
    void shutdownSocket();
    // Shuts down and closes the socket if one is held; clears the flag and
    // ends a shut-down in force. A connect already running on another thread
    // fails.
    void closeSocket();
    // Set by a successful connect; cleared by closeSocket and at the start of
    // connectServer. A close by the peer does not clear it: callers rely on
    // the results of sendData and recvData.
    bool isConnected() const { return m_connected.load(); }
    bool isSameServer(const QString& host, int port) const;

    // Sends the whole buffer: length on success, <= 0 on failure. A partial
    // frame would break the stream, so a send cut short (by a signal) goes on
    // with the rest. A closed peer gives an error here, never a SIGPIPE.
    int sendData(const char* data, int length);
    // One receive of at most size bytes; bytes received, 0 when the peer
    // closed (or size is 0), negative on error or time-out.
    int recvData(char* buffer, int size);
    // errno of the calling thread's last failed call.
    int lastError() const;
    // Local IPv4 address of the connected socket; empty without one.
    QString getLocalAddress() const;
    // Nagle's delay off (true, what connectServer sets) or on for the held
    // socket; false without one. For measurements against the old behaviour.
    bool setNoDelay(bool on);
    // Releases the platform socket library: nothing to do on this platform.
    void cleanup() {}

    // Receive time-out in ms applied by the next connect; 0 waits without
    // limit (what every link uses).
    void setRecvTimeout(int ms) { m_recvTimeoutMs = ms; }
    int recvTimeout() const { return m_recvTimeoutMs; }
    // Longest wait for a connect; a host that never answers would otherwise
    // hold the caller (and a shut-down waiting for it) for minutes.
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms > 0 ? ms : kDefaultConnectTimeoutMs; }
    int connectTimeout() const { return m_connectTimeoutMs; }
    QString host() const { return m_host; }
    uint16_t port() const { return m_port; }

private:
    bool connectWithin(int fd, const sockaddr_in& addr, uint64_t generation);
    // Shuts down and closes the held socket without cancelling anything.
    void releaseSocket();

    std::atomic<int> m_socket{-1};
    QString m_host;
    int m_recvTimeoutMs = 0;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    // Moved by every shutdownSocket/closeSocket. A connect compares it with
    // the value it read on entry, and publishes its handle under
    // m_handleMutex, so a shut-down from another thread at any moment of the
    // connect either fails it or shuts the socket it publishes.
    std::atomic<uint64_t> m_shutdownGeneration{0};
    std::atomic<bool> m_shutDown{false};  // from shutdownSocket to closeSocket
    std::mutex m_handleMutex;
    uint16_t m_port = 0;
    std::atomic<bool> m_connected{false};
};
