#pragma once
// A TCP peer that speaks the 21-byte-header framing of the trade gateway and
// the customer centre, for tests and the sandbox services.
//
// It listens on 127.0.0.1 (port 0: the system chooses), accepts any number of
// connections one after the other or side by side, and runs on a thread of its
// own, so a test may block (a blocking client, a waiting loop) while the peer
// keeps reading and answering. Incoming bytes are buffered per connection, so
// a frame written in pieces (header and body as two sends) or several frames
// written at once are cut the same way. Every frame that arrives is recorded
// and handed to the frame handler, which runs on the peer's thread and may
// answer at once through sendFrame.
//
// Besides answering, a script can push frames or raw bytes (malformed frames,
// frames cut in pieces), close a connection in order or reset it, and refuse
// new connections for a while (the listening socket is closed, so a connect
// fails with "connection refused", and reopened on the same port).
//
// Like a real server it is strict about what clients write: a frame header
// with any byte the wire description fixes set wrong, or whose length ends
// inside the body (the bytes after it start no header), is refused (logged
// to stderr, recorded in refusals(), the connection closed). Like a real server
// it leaves Nagle's delay on for the sockets it accepts unless told
// otherwise (setNoDelay).
//
// Everything here is plain C++ and POSIX: no event loop is needed.

#include "MsgPkg.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sandbox {

// One frame; header numbers in host order.
struct Frame
{
    STCommHead head;
    std::string body;
    int connId = -1;  // connection it arrived on (received frames only)

    uint32_t cmd() const { return head.cmd; }
    uint32_t requestId() const { return head.requestId; }
    char result() const { return head.result; }
};

// A frame with the header a peer writes: start flag 0xA8, msgLen 21 + body,
// the command id, the request id, the result flag and the fixed byte 2.
Frame makeFrame(uint32_t cmd, uint32_t requestId, char result, std::string body = std::string());

// Wire bytes of a frame; msgLen is always 21 + body length.
std::string encodeFrame(const Frame& frame);

// A listening TCP socket on 127.0.0.1:port (0: chosen by the system, written
// back to port); -1 when it cannot listen.
int openLoopbackListener(uint16_t& port);

// Wire bytes of a header exactly as given (msgLen included): the way to build
// malformed frames (too long, negative, shorter than a header).
std::string encodeHeader(const STCommHead& hostOrder);

// Headers no frame can have, as a stream that lost its frame boundaries
// shows them to a client whose receive cache holds 4096000 bytes.
enum class BadHeader {
    ShortLength,  // a length of 5: shorter than the header itself
    CacheSize,    // exactly 4096000 bytes
    TooLong,      // 4096001 bytes
    Negative,     // the top bit of the length set
    StartByte,    // a sound length behind a start byte of 0x00
};
// The 21 bytes of such a header for a frame of command cmd.
std::string encodeBadHeader(BadHeader kind, uint32_t cmd);

// Why a frame header from a client is refused, or empty when every byte the
// wire description fixes is right: start byte 0xA8, a length of 21 up to
// maxLength, reserved bytes 5-6 and 17-20 zero, result 'N' at byte 15 and
// the value 2 at byte 16. wire holds at least 21 bytes.
std::string headerFault(const char* wire, int64_t maxLength);

class FramedPeer
{
public:
    static constexpr const char* kHost = "127.0.0.1";
    // A frame announcing more than this is taken as a broken stream: the
    // connection is closed (a peer must not buffer without end).
    static constexpr int64_t kMaxFrameLength = 64 * 1024 * 1024;

    // Called on the peer's thread for every received frame, after it was recorded.
    using FrameHandler = std::function<void(FramedPeer& peer, const Frame& frame)>;
    // Called on the peer's thread when a connection is accepted, and (a
    // close handler) once it is closed, by either side.
    using ConnectHandler = std::function<void(FramedPeer& peer, int connId)>;

    FramedPeer();
    ~FramedPeer();
    FramedPeer(const FramedPeer&) = delete;
    FramedPeer& operator=(const FramedPeer&) = delete;

    // Listens on 127.0.0.1:port (0: chosen by the system) and starts the thread.
    bool start(uint16_t port = 0);
    // Closes every connection and the listening socket, ends the thread.
    void stop();
    uint16_t port() const { return m_port; }

    void setFrameHandler(FrameHandler handler);
    void setConnectHandler(ConnectHandler handler);
    void setCloseHandler(ConnectHandler handler);

    // connId -1 means the newest connection the peer has accepted (a client's
    // connect may complete before that: see waitForAccepted). False when there is no such
    // connection or the write failed. Safe from any thread, the handler included.
    bool sendFrame(int connId, const Frame& frame);
    bool sendRaw(int connId, const std::string& bytes);
    // Writes the bytes in pieces ending at the given offsets, pausing between
    // them, so the reader meets them in separate reads.
    bool sendRawSplit(int connId, const std::string& bytes, const std::vector<size_t>& cuts,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(30));
    // A stream that lost its frame boundaries: a bad header, then more bytes
    // of that "frame", then the given frames, each in a write of its own with
    // a pause between, so the reader meets them in separate reads. True when
    // the bad header went out (a client that drops the link on it makes the
    // later writes fail).
    bool sendBadHeader(int connId, BadHeader kind, uint32_t cmd, const std::vector<Frame>& after,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(30));

    // TCP_NODELAY on the connections accepted from now on (off by default,
    // as on a server that does not ask for it).
    void setNoDelay(bool noDelay);
    // Why headers were refused, in order.
    std::vector<std::string> refusals() const;

    // Orderly close (FIN) or reset (RST) of one connection (-1: the newest).
    void closeConnection(int connId = -1);
    void resetConnection(int connId = -1);
    void closeAllConnections();

    // While refusing, the listening socket is closed and connects fail; on
    // return to accepting it is reopened on the same port.
    void setRefusing(bool refusing);
    bool isRefusing() const;
    // Refuses now and accepts again after the given time.
    void refuseFor(std::chrono::milliseconds duration);

    // What arrived, in order of arrival.
    std::vector<Frame> frames() const;
    std::vector<Frame> framesOf(uint32_t cmd) const;
    size_t frameCount() const;
    void clearFrames();
    // Waits until at least count frames (of cmd, when given) arrived.
    bool waitForFrames(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForFramesOf(uint32_t cmd, size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Connections accepted since start, and those open now.
    int acceptedCount() const;
    int openConnectionCount() const;
    int newestConnection() const;  // -1 when none is open
    bool waitForAccepted(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForOpenConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // At least one open connection (a client's connect completes before this
    // peer's thread has accepted it).
    bool waitForAnOpenConnection(std::chrono::milliseconds timeout) const;

private:
    struct Connection
    {
        int id = 0;
        int fd = -1;
        std::mutex writeMutex;  // one writer at a time; fd closes under it
        std::string inbox;      // bytes not yet cut into frames
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    void run();
    void post(std::function<void()> task);  // runs on the peer thread; waits unless called there
    void wake();
    bool openListener(uint16_t port);
    void closeListener();
    void acceptOne();
    void readFrom(const ConnectionPtr& conn);
    void closeOnThread(const ConnectionPtr& conn, bool reset);
    ConnectionPtr find(int connId) const;
    bool writeAll(const ConnectionPtr& conn, const char* data, size_t size);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<int, ConnectionPtr> m_connections;
    std::vector<Frame> m_frames;
    std::vector<std::function<void()>> m_tasks;
    FrameHandler m_frameHandler;
    ConnectHandler m_connectHandler;
    ConnectHandler m_closeHandler;
    int m_nextId = 1;
    int m_accepted = 0;
    bool m_refusing = false;
    bool m_running = false;
    std::atomic<bool> m_noDelay{false};
    std::vector<std::string> m_refusals;

    int m_listenFd = -1;
    int m_wakeFd = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    std::chrono::steady_clock::time_point m_refuseUntil{};
};

} // namespace sandbox
