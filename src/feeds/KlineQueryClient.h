#pragma once
// Client of one k-line request endpoint (klineFast or klineSlow): one ZeroMQ
// REQ channel (ZmqRequestChannel), a fixed client label in every request,
// and the bar queries 50010 (history, one reply frame) and 50006 (today,
// two). One object runs one exchange at a time (its mutex). Replies are
// received at their full size, so a frame is parsed only whole.
#include "Bar.h"
#include "ZmqRequestChannel.h"

#include <QMutex>
#include <QString>
#include <QVector>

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
    // How often an outage is summed up in the log (a minute); tests shorten
    // it. Takes effect at the next connect.
    void setOutageSummaryMs(int ms) { m_outageSummaryMs = ms; }
    // The last query found no connection to the service.
    bool unreachable() const { return m_channel.unreachable(); }
    // Any thread: a query waiting now gives up at once (its context is shut
    // down) and no later query or reconnect is tried. For an owner that must
    // stop within a bound while a service stays silent.
    void abort();

private:
    // Up to three exchanges until one brings a first frame that is not
    // empty; false when none did. `query` and `what` name the request in
    // the log lines.
    bool ask(const std::string& envelope, int frames, ZmqRequestChannel::Reply& reply, const char* query,
             const QString& what);
    // A request's line: at Debug while the service is in an outage.
    void requestLine(const QString& text) const;

    QMutex m_mutex;
    QString m_ip;
    int m_port = 0;
    QString m_clientId;
    int m_receiveTimeoutMs = 3000;
    int m_outageSummaryMs = 60000;
    ZmqRequestChannel m_channel{QStringLiteral("KlineQueryClient")};
};
