#pragma once
// Client of one k-line request endpoint (klineFast or klineSlow): one ZeroMQ
// REQ socket, a fixed client label in every request, and the bar queries
// 50010 (history) and 50006 (today). One object runs one exchange at a time
// (its mutex); each connection has its own ZeroMQ context. Replies are
// received at their full size, so a frame is parsed only whole.
//
// The transport is plaintext TCP, as the k-line services speak.
#include "Bar.h"

#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <mutex>

namespace MarketPROTO {
class QueryKLineDataRequest;
class SubKLineDataRequest;
} // namespace MarketPROTO

class KlineQueryClient
{
public:
    KlineQueryClient();
    ~KlineQueryClient();
    KlineQueryClient(const KlineQueryClient&) = delete;
    KlineQueryClient& operator=(const KlineQueryClient&) = delete;

    bool setClientId(const QString& clientId);
    bool init(const QString& ip, int port);
    bool initConnect();
    bool reconnect();
    bool disconnect();

    // 0 when a reply frame arrived (whatever it held), -1 when not connected
    // or after three failed attempts. Bars go in front of what `bars` holds.
    int QrySymbolKlineData(const MarketPROTO::QueryKLineDataRequest& request, QVector<Bar>& bars);
    // `bars` is emptied first.
    int QrySymbolPreBarData(const MarketPROTO::SubKLineDataRequest& request, QVector<Bar>& bars);

    // Receive time-out of a reply frame (3000 ms); tests shorten it. Takes
    // effect at the next connect.
    void setReceiveTimeoutMs(int ms) { m_receiveTimeoutMs = ms; }
    // Any thread: a query waiting now gives up at once (its context is shut
    // down) and no later query or reconnect is tried. For an owner that must
    // stop within a bound while a service stays silent.
    void abort();

private:
    enum class Attempt { Ok, SendFailed, RecvFailed };
    // One send and the first frame of the reply into `frame`.
    Attempt exchangeOnce(const std::string& envelope, QByteArray& frame, bool& more);
    bool receiveFrame(QByteArray& frame, bool& more);
    void drainReply(bool more);

    QMutex m_mutex;
    QString m_ip;
    int m_port = 0;
    QString m_clientId;
    void* m_context = nullptr;
    void* m_socket = nullptr;
    int m_receiveTimeoutMs = 3000;
    std::atomic<bool> m_aborted{false};
    // Guards m_context between the owner's connects and abort().
    std::mutex m_contextMutex;
};
