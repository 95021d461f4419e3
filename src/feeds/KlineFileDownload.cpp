#include "KlineFileDownload.h"

#include "LogThread.h"

#include "market.pb.h"

#include <zmq.h>

#include <cerrno>

namespace {

QString zmqErrorText()
{
    return QString::fromUtf8(zmq_strerror(zmq_errno()));
}

// One frame of a reply: false after its error-code line (the reply fails);
// `accepted` when the frame answers cmdId and its body parsed into `body`.
bool readFrame(int cmdId, const QByteArray& frame, google::protobuf::MessageLite& body, bool& accepted)
{
    accepted = false;
    MarketPROTO::Response response;
    if (!response.ParseFromArray(frame.constData(), static_cast<int>(frame.size())))
        response.Clear(); // read as cmdId 0
    if (response.errorcode() != 0) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CKlineFileDownload] Request data error: errorcode(%1) errormsg(%2)")
                      .arg(response.errorcode())
                      .arg(QString::fromUtf8(response.errormsg().data(),
                                             static_cast<qsizetype>(response.errormsg().size()))));
        return false;
    }
    if (response.cmdid() != cmdId) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CKlineFileDownload] cmdId(%1) != %2 error").arg(cmdId).arg(response.cmdid()));
        return true;
    }
    accepted = body.ParseFromString(response.errormsg());
    return true;
}

bool decodeVersionFrames(const std::vector<QByteArray>& frames, int& version)
{
    bool any = false;
    int last = 0;
    for (const QByteArray& frame : frames) {
        MarketPROTO::LasterSerialNumber number;
        bool accepted = false;
        if (!readFrame(50016, frame, number, accepted))
            return false;
        if (accepted) {
            any = true;
            last = number.future_number();
        }
    }
    // A reply that carried no version is no answer.
    if (!any)
        return false;
    version = last;
    return true;
}

} // namespace

CKlineFileDownload::CKlineFileDownload(QObject* parent) : QObject(parent) {}

CKlineFileDownload::~CKlineFileDownload()
{
    disconnect();
}

void CKlineFileDownload::setClientId(const QString& clientId)
{
    m_clientId = clientId;
}

bool CKlineFileDownload::init(const QString& ip, int port)
{
    if (!m_ip.isEmpty())
        disconnect();
    m_ip = ip;
    m_port = QString::number(port);
    return initConnect();
}

bool CKlineFileDownload::initConnect()
{
    m_context = zmq_ctx_new();
    if (!m_context) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CKlineFileDownload] create zmq context fail: error(%1) errorstr(%2)")
                      .arg(zmq_errno())
                      .arg(zmqErrorText()));
        return false;
    }
    m_pSockQuery = zmq_socket(m_context, ZMQ_REQ);
    if (!m_pSockQuery) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CKlineFileDownload] create zmq socket fail: error(%1) errorstr(%2)")
                      .arg(zmq_errno())
                      .arg(zmqErrorText()));
        zmq_ctx_term(m_context);
        m_context = nullptr;
        return false;
    }
    const int keepAlive = 1;
    const int keepAliveIdle = 30;
    const int timeout = m_timeoutMs;
    const int linger = 1000;
    const std::pair<int, const int*> options[] = {{ZMQ_TCP_KEEPALIVE, &keepAlive},
                                                  {ZMQ_TCP_KEEPALIVE_IDLE, &keepAliveIdle},
                                                  {ZMQ_RCVTIMEO, &timeout},
                                                  {ZMQ_SNDTIMEO, &timeout}};
    for (const auto& option : options) {
        if (zmq_setsockopt(m_pSockQuery, option.first, option.second, sizeof(int)) != 0) {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CKlineFileDownload] set sockopt faile: error(%1) errorstr(%2)")
                                              .arg(zmq_errno())
                                              .arg(zmqErrorText()));
            return false;
        }
    }
    if (zmq_setsockopt(m_pSockQuery, ZMQ_LINGER, &linger, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CKlineFileDownload] set sockopt ZMQ_LINGER fail: %1)").arg(zmq_errno()));
        return false;
    }
    const QByteArray address = (QStringLiteral("tcp://") + m_ip + QLatin1Char(':') + m_port).toUtf8();
    if (zmq_connect(m_pSockQuery, address.constData()) != 0)
        return false;
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CKlineFileDownload] Kline File Download connect success ip(%1) port(%2)").arg(m_ip, m_port));
    return true;
}

bool CKlineFileDownload::reconnect()
{
    disconnect();
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[CKlineFileDownload] Re-establish connection after disconnection"));
    return initConnect();
}

bool CKlineFileDownload::disconnect()
{
    if (m_pSockQuery) {
        if (zmq_close(m_pSockQuery) != 0)
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CKlineFileDownload] zmq close fail: error(%1) errorstr(%2)")
                                              .arg(zmq_errno())
                                              .arg(zmqErrorText()));
        m_pSockQuery = nullptr;
    }
    if (m_context) {
        if (zmq_ctx_term(m_context) != 0)
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CKlineFileDownload] zmq term fail: error(%1) errorstr(%2)")
                                              .arg(zmq_errno())
                                              .arg(zmqErrorText()));
        m_context = nullptr;
    }
    return true;
}

bool CKlineFileDownload::send(int cmdId, const std::string& business, bool hasBusiness)
{
    MarketPROTO::MarketRequest request;
    request.set_cmdid(cmdId);
    request.set_clientid(m_clientId.toUtf8().toStdString());
    if (hasBusiness)
        request.set_businessproto(business);
    const std::string envelope = request.SerializeAsString();
    const int sent = m_pSockQuery ? zmq_send(m_pSockQuery, envelope.data(), envelope.size(), 0) : -1;
    if (sent >= 0 && static_cast<std::size_t>(sent) == envelope.size())
        return true;
    reconnect();
    return false;
}

bool CKlineFileDownload::receiveFrame(QByteArray& frame, bool& more)
{
    more = false;
    if (!m_pSockQuery)
        return false;
    zmq_msg_t msg;
    zmq_msg_init(&msg);
    if (zmq_msg_recv(&msg, m_pSockQuery, 0) < 0) {
        zmq_msg_close(&msg);
        return false;
    }
    frame = QByteArray(static_cast<const char*>(zmq_msg_data(&msg)), static_cast<qsizetype>(zmq_msg_size(&msg)));
    more = zmq_msg_more(&msg) != 0;
    zmq_msg_close(&msg);
    return true;
}

bool CKlineFileDownload::receiveReply(int cmdId, std::vector<QByteArray>& frames)
{
    frames.reserve(10);
    bool more = true;
    while (more) {
        QByteArray frame;
        if (!receiveFrame(frame, more)) {
            const int error = m_pSockQuery ? zmq_errno() : ENOTSOCK;
            LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                      QStringLiteral("[CKlineFileDownload] cmdId(%1) request command, reply failed, error(%2), "
                                     "errormsg(%3)")
                          .arg(cmdId)
                          .arg(error)
                          .arg(QString::fromUtf8(zmq_strerror(error))));
            // Timed out: the socket still waits for this reply, so start
            // afresh and the next query is not refused.
            if (error == EAGAIN)
                reconnect();
            return false;
        }
        frames.push_back(std::move(frame));
    }
    return true;
}

bool CKlineFileDownload::decodeFileFrames(int cmdId, const std::vector<QByteArray>& frames, QString& fileName,
                                          QByteArray& data)
{
    std::vector<MarketPROTO::FileData> files;
    files.reserve(10);
    for (const QByteArray& frame : frames) {
        MarketPROTO::FileData file;
        bool accepted = false;
        if (!readFrame(cmdId, frame, file, accepted))
            return false; // the reply's later frames were already read off the socket
        if (accepted)
            files.push_back(std::move(file));
    }
    if (files.empty()) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] K-line file is empty, cmdId(%1)").arg(cmdId));
        return false;
    }
    fileName = QString::fromStdString(files.front().filename());
    for (const MarketPROTO::FileData& file : files)
        data.append(file.filedata().data(), static_cast<qsizetype>(file.filedata().size()));
    return true;
}

bool CKlineFileDownload::QryKLineDataFile(const MarketPROTO::QueryKLineFileRequest& request, QString& fileName,
                                          QByteArray& data)
{
    if (!m_pSockQuery) {
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] m_pSockQuery is null"));
        return false;
    }
    std::vector<QByteArray> frames;
    QString name;
    QByteArray bytes;
    bool ok = false;
    if (send(50014, request.SerializeAsString(), true))
        ok = receiveReply(50014, frames) && decodeFileFrames(50014, frames, name, bytes);
    else
        receiveReply(50014, frames); // fails at once on the fresh socket
    if (!ok) {
        QString text = QString::fromStdString(request.Utf8DebugString());
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        LOG_ERROR(LogModule::KLINE_DOWNLOAD,
                  QStringLiteral("[CKlineFileDownload] Failed to send %1 request, %2").arg(50014).arg(text));
        return false;
    }
    fileName = name;
    data.append(bytes);
    return true;
}

bool CKlineFileDownload::QryKlineVesion(int& version)
{
    std::vector<QByteArray> frames;
    bool ok = false;
    if (send(50016, std::string(), false))
        ok = receiveReply(50016, frames) && decodeVersionFrames(frames, version);
    else
        receiveReply(50016, frames);
    if (!ok)
        LOG_ERROR(LogModule::KLINE_DOWNLOAD, QStringLiteral("[CKlineFileDownload] Failed to recv %1 request").arg(50016));
    return ok;
}

bool CKlineFileDownload::QryRefreshConfig(int type, QByteArray& data)
{
    MarketPROTO::QueryRefreshConfig query;
    query.set_ntype(static_cast<MarketPROTO::RefreshConfigType>(type));
    std::vector<QByteArray> frames;
    QString name;
    QByteArray bytes;
    if (!send(50017, query.SerializeAsString(), true)) {
        receiveReply(50017, frames);
        return false;
    }
    if (!receiveReply(50017, frames) || !decodeFileFrames(50017, frames, name, bytes))
        return false;
    data.append(bytes);
    return true;
}
