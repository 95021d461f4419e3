#pragma once
// Client of the k-line file service (klineFile): archives of one symbol,
// resolution and month (50014), the data version (50016) and the refresh
// configuration (50017), over one ZeroMQ REQ channel (ZmqRequestChannel).
// Every frame of a reply is read, each at its own size, before it is
// decoded; a failed send or receive reconnects, so a failed query never
// poisons the next, and is sent again up to kAttempts times in all.
#include "ZmqRequestChannel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace MarketPROTO {
class QueryKLineFileRequest;
class FileData;
} // namespace MarketPROTO

class CKlineFileDownload : public QObject
{
    Q_OBJECT
public:
    explicit CKlineFileDownload(QObject* parent = nullptr);
    ~CKlineFileDownload() override;

    void setClientId(const QString& clientId);
    // Asked before a failed query is sent again: true stops the tries (an
    // owner shutting down). Set before the first query.
    void setStopped(std::function<bool()> stopped) { m_stopped = std::move(stopped); }
    // The owner is shutting down (or the link was aborted): a query that
    // fails now was cut short, a normal end, not a fault.
    bool stopping() const;
    bool init(const QString& ip, int port);
    bool initConnect();
    bool reconnect();
    bool disconnect();

    bool QryKLineDataFile(const MarketPROTO::QueryKLineFileRequest& request, QString& fileName, QByteArray& data);
    bool QryKlineVesion(int& version);
    bool QryRefreshConfig(int type, QByteArray& data);

    // Exchanges of one query at most, the first included.
    static constexpr int kAttempts = 3;

    // Send and receive time-out of each attempt (1000 ms); tests shorten it.
    // Takes effect at the next connect.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // How often an outage is summed up in the log (a minute); tests shorten
    // it. Takes effect at the next connect.
    void setOutageSummaryMs(int ms) { m_outageSummaryMs = ms; }
    // The last query found no connection to the service: the channel has
    // told the outage, the query's own lines stay out of the log.
    bool unreachable() const { return m_channel.unreachable(); }
    // The last query got a reply (whatever it held): asking again would get
    // the same.
    bool lastAnswered() const { return m_lastAnswered; }

    // The reply frames of one request as the service sends them, decoded as
    // a list of file parts: the entry point for outside bytes. False when
    // the reply fails (error frame, nothing accepted).
    static bool decodeFileFrames(int cmdId, const std::vector<QByteArray>& frames, QString& fileName,
                                 QByteArray& data);

private:
    // Every frame of the reply to one request, or false after kAttempts
    // failed exchanges (the channel has then reconnected).
    bool query(int cmdId, const std::string* business, std::vector<QByteArray>& frames);

    QString m_ip;
    int m_port = 0;
    QString m_clientId;
    int m_timeoutMs = 1000;
    int m_outageSummaryMs = 60000;
    bool m_lastAnswered = false;
    std::function<bool()> m_stopped;
    ZmqRequestChannel m_channel{QStringLiteral("CKlineFileDownload")};
};
