#pragma once
// One ZeroMQ REQ connection to a request/reply service, with its own
// context. The history-tick, k-line query and k-line file clients all
// exchange through it, so they follow one rule:
//  - a request is one frame;
//  - a reply is read whole, every frame, before the exchange returns: a REQ
//    socket takes the next request only after the last frame of the reply,
//    and one frame left unread fails every later send (EFSM);
//  - the caller says how many frames it reads; frames beyond them are read,
//    dropped and logged; a shorter reply is the caller's to judge;
//  - a failed send or receive (a time-out included) closes the socket and
//    its context and connects afresh: a REQ socket left waiting for a reply
//    refuses every later request. Nothing else reconnects;
//  - a reply above the size limit is read off and refused; the connection
//    stays in step and is kept;
//  - a request goes only to a connection that is up (ZMQ_IMMEDIATE): a
//    REQ "connect" succeeds without a peer, so a connection is known only
//    when a request leaves. A request waits for one at most connectWaitMs
//    counted from the connect; finding none, it fails at once and the
//    socket is kept (libzmq goes on connecting in the background). From
//    then until a request leaves again the service is unreachable: its
//    requests fail without waiting and without further tries;
//  - a service that is unreachable, or takes requests and lets their
//    replies time out, is in an outage: the log gets one line when it
//    begins, a summary every outageSummaryMs while it lasts and one line
//    when the service answers again. "connect success" is written when the
//    first reply comes on a connection, never at the connect or the send.
// Not thread-safe, except abort(). The transport is plaintext TCP, as the
// services speak.
#include <QByteArray>
#include <QElapsedTimer>

#include "OutageSummary.h"
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class ZmqRequestChannel
{
public:
    struct Options
    {
        // A send waits only for a connection (connectWaitMs): a REQ socket
        // with one connected peer takes its one request at once.
        int sendTimeoutMs = -1;
        int receiveTimeoutMs = 1000;
        int lingerMs = 1000;
        qint64 maxReplyBytes = 0; // 0: no limit
        int connectWaitMs = 1000;     // for a connection, from the connect on
        int outageSummaryMs = 60000;  // summary lines of an outage
    };
    enum class Result { Ok, SendFailed, ReceiveFailed, TooLarge };
    struct Reply
    {
        std::vector<QByteArray> frames; // those the caller reads
        int frameCount = 0;             // as received
        qint64 bytes = 0;               // of every frame
        int error = 0;                  // zmq_errno() of a failed exchange
    };

    // `tag` opens the channel's log lines ("CQueryTickSession").
    explicit ZmqRequestChannel(const QString& tag);
    ~ZmqRequestChannel();
    ZmqRequestChannel(const ZmqRequestChannel&) = delete;
    ZmqRequestChannel& operator=(const ZmqRequestChannel&) = delete;

    // Take effect at the next connect.
    void setOptions(const Options& options) { m_options = options; }
    const Options& options() const { return m_options; }

    // Closes what is open and connects to the address (kept for reconnect).
    bool connectTo(const QString& ip, int port);
    bool reconnect();
    void disconnect();
    bool isConnected() const { return m_socket != nullptr; }
    // The last request found no connection to the service (an outage): the
    // failure is the channel's to log, once, not each caller's.
    bool unreachable() const { return m_unreachable; }
    // The service is unreachable or has not answered since its last reply
    // timed out: its failures are the channel's to tell, not each try's.
    bool inOutage() const { return m_outage.active(); }

    // `frames`: how many frames of the reply the caller reads (0: all).
    Result exchange(const QByteArray& request, int frames, Reply& reply);

    // The clients' one rule for a read sent again: an exchange whose send or
    // receive failed (the channel has then connected afresh) is made again,
    // `attempts` in all, while the channel is connected and not aborted and
    // `more` (when given) allows; `accepted` (when given) may refuse an Ok
    // reply, which then counts as a failed receive. A reply refused for its
    // size is not asked again. `failedAttempt` hears of each failure, `last`
    // when no try follows, so only the last need be an error.
    Result exchangeTrying(const QByteArray& request, int frames, Reply& reply, int attempts,
                          const std::function<bool()>& more,
                          const std::function<void(Result result, int attempt, bool last)>& failedAttempt,
                          const std::function<bool(const Reply&)>& accepted = {});

    // Any thread: an exchange waiting now gives up at once (its context is
    // shut down) and no later connect is made.
    void abort();
    bool isAborted() const { return m_aborted.load(); }

private:
    bool connectNow();
    Result failed(Result result, Reply& reply);
    // A request found no connection / its reply timed out / it left on a
    // connection / its reply came: the outage's lines.
    void noConnection();
    void noAnswer();
    void requestFailed(const QString& beginText, const QString& stillText);
    void requestLeft();
    void answered();

    QString m_tag;
    QString m_ip;
    int m_port = 0;
    Options m_options;
    void* m_context = nullptr;
    void* m_socket = nullptr;
    std::atomic<bool> m_aborted{false};
    QElapsedTimer m_connectedAt; // the socket's connect
    bool m_linked = false;       // a reply came on this socket
    bool m_unreachable = false;
    qint64 m_failedRequests = 0;
    OutageSummary m_outage;
    // Guards m_context between connects, disconnects and abort().
    std::mutex m_contextMutex;
};
