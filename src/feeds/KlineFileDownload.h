#pragma once
// Client of the k-line file service (klineFile): archives of one symbol,
// resolution and month (50014), the data version (50016) and the refresh
// configuration (50017), over one ZeroMQ REQ socket. Each reply frame is
// received at its own size. A failed query never leaves the socket waiting
// for the rest of a reply: after a receive time-out the client reconnects at
// once, and an error frame's remaining frames are read and dropped.
//
// The transport is plaintext TCP, as the service speaks.
#include <QByteArray>
#include <QObject>
#include <QString>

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
    bool init(const QString& ip, int port);
    bool initConnect();
    bool reconnect();
    bool disconnect();

    bool QryKLineDataFile(const MarketPROTO::QueryKLineFileRequest& request, QString& fileName, QByteArray& data);
    bool QryKlineVesion(int& version);
    bool QryRefreshConfig(int type, QByteArray& data);

    // Send and receive time-out (1000 ms); tests shorten it. Takes effect at
    // the next connect.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The reply frames of one request as the service sends them, decoded as
    // a list of file parts: the entry point for outside bytes. False when
    // the reply fails (error frame, nothing accepted).
    static bool decodeFileFrames(int cmdId, const std::vector<QByteArray>& frames, QString& fileName,
                                 QByteArray& data);

private:
    bool send(int cmdId, const std::string& business, bool hasBusiness);
    bool receiveFrame(QByteArray& frame, bool& more);
    // Every frame of the reply, or false after a failed receive (the client
    // has then reconnected).
    bool receiveReply(int cmdId, std::vector<QByteArray>& frames);

    QString m_ip;
    QString m_port;
    QString m_clientId;
    void* m_context = nullptr;
    void* m_pSockQuery = nullptr;
    int m_timeoutMs = 1000;
};
