#include "KlineQueryClient.h"

#include "KlineBars.h"
#include "LogThread.h"

#include "market.pb.h"

#include <zmq.h>

namespace {

constexpr int kAttempts = 3;

std::string envelopeOf(int cmdId, const QString& clientId, const google::protobuf::MessageLite& business)
{
    MarketPROTO::MarketRequest request;
    request.set_cmdid(cmdId);
    request.set_clientid(clientId.toUtf8().toStdString());
    request.set_businessproto(business.SerializeAsString());
    return request.SerializeAsString();
}

QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

KlineQueryClient::KlineQueryClient() = default;

KlineQueryClient::~KlineQueryClient()
{
    disconnect();
}

bool KlineQueryClient::setClientId(const QString& clientId)
{
    m_clientId = clientId;
    return true;
}

bool KlineQueryClient::init(const QString& ip, int port)
{
    if (!m_ip.isEmpty())
        disconnect();
    m_ip = ip;
    m_port = port;
    return initConnect();
}

void KlineQueryClient::abort()
{
    m_aborted.store(true);
    std::lock_guard<std::mutex> lock(m_contextMutex);
    if (m_context)
        zmq_ctx_shutdown(m_context);
}

bool KlineQueryClient::initConnect()
{
    if (m_aborted.load())
        return false;
    const QByteArray address = QStringLiteral("tcp://%1:%2").arg(m_ip).arg(m_port).toUtf8();
    {
        std::lock_guard<std::mutex> lock(m_contextMutex);
        m_context = zmq_ctx_new();
    }
    if (!m_context) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_ctx_new error."));
        return false;
    }
    m_socket = zmq_socket(m_context, ZMQ_REQ);
    if (!m_socket) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_socket error."));
        std::lock_guard<std::mutex> lock(m_contextMutex);
        zmq_ctx_term(m_context);
        m_context = nullptr;
        return false;
    }
    const int receiveTimeout = m_receiveTimeoutMs;
    const int keepAlive = 1;
    const int keepAliveIdle = 30;
    const int linger = 1000;
    if (zmq_setsockopt(m_socket, ZMQ_RCVTIMEO, &receiveTimeout, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::KLINE,
                  QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_setsockopt ZMQ_RCVTIMEO error."));
        return false;
    }
    if (zmq_setsockopt(m_socket, ZMQ_TCP_KEEPALIVE, &keepAlive, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::KLINE,
                  QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_setsockopt ZMQ_TCP_KEEPALIVE error."));
        return false;
    }
    if (zmq_setsockopt(m_socket, ZMQ_TCP_KEEPALIVE_IDLE, &keepAliveIdle, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_setsockopt "
                                                   "ZMQ_TCP_KEEPALIVE_IDLE error."));
        return false;
    }
    if (zmq_setsockopt(m_socket, ZMQ_LINGER, &linger, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[KlineQueryClient] set sockopt ZMQ_LINGER fail: %1)").arg(zmq_errno()));
        return false;
    }
    if (zmq_connect(m_socket, address.constData()) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_connect error."));
        return false;
    }
    LOG_INFO(LogModule::KLINE,
             QStringLiteral("[KlineQueryClient] ConnectHistoryDataServer zmq_connect success, ip(%1) port(%2)")
                 .arg(m_ip)
                 .arg(m_port));
    return true;
}

bool KlineQueryClient::reconnect()
{
    disconnect();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[KlineQueryClient] Re-establish connection after disconnection"));
    return initConnect();
}

bool KlineQueryClient::disconnect()
{
    if (m_socket) {
        if (zmq_close(m_socket) != 0)
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[KlineQueryClient] zmq close fail: error(%1) errorstr(%2)")
                                              .arg(zmq_errno())
                                              .arg(QString::fromUtf8(zmq_strerror(zmq_errno()))));
        m_socket = nullptr;
    }
    if (m_context) {
        std::lock_guard<std::mutex> lock(m_contextMutex);
        if (zmq_ctx_term(m_context) != 0)
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[KlineQueryClient] zmq term fail: error(%1) errorstr(%2)")
                                              .arg(zmq_errno())
                                              .arg(QString::fromUtf8(zmq_strerror(zmq_errno()))));
        m_context = nullptr;
    }
    return true;
}

bool KlineQueryClient::receiveFrame(QByteArray& frame, bool& more)
{
    more = false;
    zmq_msg_t msg;
    zmq_msg_init(&msg);
    const int rc = zmq_msg_recv(&msg, m_socket, 0);
    if (rc < 0) {
        zmq_msg_close(&msg);
        return false;
    }
    frame = QByteArray(static_cast<const char*>(zmq_msg_data(&msg)), static_cast<qsizetype>(zmq_msg_size(&msg)));
    more = zmq_msg_more(&msg) != 0;
    zmq_msg_close(&msg);
    return true;
}

void KlineQueryClient::drainReply(bool more)
{
    // The REQ socket takes the next request only once the whole reply is read.
    QByteArray rest;
    while (more && receiveFrame(rest, more)) {
    }
}

KlineQueryClient::Attempt KlineQueryClient::exchangeOnce(const std::string& envelope, QByteArray& frame, bool& more)
{
    if (!m_socket)
        return Attempt::SendFailed;
    const int sent = zmq_send(m_socket, envelope.data(), envelope.size(), 0);
    if (sent < 0 || static_cast<std::size_t>(sent) != envelope.size())
        return Attempt::SendFailed;
    if (!receiveFrame(frame, more) || frame.isEmpty())
        return Attempt::RecvFailed;
    return Attempt::Ok;
}

int KlineQueryClient::QrySymbolKlineData(const MarketPROTO::QueryKLineDataRequest& request, QVector<Bar>& bars)
{
    QMutexLocker lock(&m_mutex);
    if (!m_socket)
        return -1;
    const QString symbol = utf8(request.symbol());
    const QString beginTime = utf8(request.begintime());
    const QString endTime = utf8(request.endtime());
    const QString instruction = utf8(request.instruction());
    LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData request instruction(%1), "
                                              "symbol(%2), resolution(%3), datasize(%4), begintime(%5), endtime(%6)")
                                   .arg(instruction, symbol, QString::number(request.resolution()),
                                        QString::number(request.datasize()), beginTime, endTime));
    const std::string envelope = envelopeOf(50010, m_clientId, request);
    QByteArray frame;
    bool more = false;
    bool answered = false;
    for (int attempt = 0; attempt < kAttempts && !answered && !m_aborted.load(); ++attempt) {
        const Attempt result = exchangeOnce(envelope, frame, more);
        if (result == Attempt::Ok) {
            answered = true;
            break;
        }
        if (result == Attempt::SendFailed)
            LOG_ERROR(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData, send error, symbol(%1), "
                                                       "resolution(%2), begintime(%3), endtime(%4).")
                                            .arg(symbol, QString::number(request.resolution()), beginTime, endTime));
        else
            LOG_ERROR(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData, recv error, symbol(%1), "
                                                       "resolution(%2), begintime(%3), endtime(%4).")
                                            .arg(symbol, QString::number(request.resolution()), beginTime, endTime));
        reconnect();
    }
    if (!answered)
        return -1;
    drainReply(more);
    const int before = bars.size();
    kline::decodeBarFrame(frame, bars);
    const int added = bars.size() - before;
    if (added > 0)
        LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData response instruction(%1), "
                                                  "symbol(%2), resolution(%3), datasize(%4), begintime(%5), endtime(%6)")
                                       .arg(instruction, symbol, QString::number(request.resolution()),
                                            QString::number(bars.size()), bars.first().timeText,
                                            bars.last().timeText));
    else
        LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData response instruction(%1), "
                                                  "symbol(%2), resolution(%3), datasize(%4)")
                                       .arg(instruction, symbol, QString::number(request.resolution()),
                                            QString::number(bars.size())));
    return 0;
}

int KlineQueryClient::QrySymbolPreBarData(const MarketPROTO::SubKLineDataRequest& request, QVector<Bar>& bars)
{
    bars.resize(0); // keeps the capacity
    const QString symbol = utf8(request.symbol());
    const QString instruction = utf8(request.instruction());
    LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData request instruction(%1), "
                                              "symbol(%2), resolution(%3), preday(%4)")
                                   .arg(instruction, symbol, QString::number(request.resolution()),
                                        QString::number(request.preday())));
    QMutexLocker lock(&m_mutex);
    if (!m_socket)
        return -1;
    const std::string envelope = envelopeOf(50006, m_clientId, request);
    QByteArray frame;
    bool more = false;
    bool answered = false;
    for (int attempt = 0; attempt < kAttempts && !answered && !m_aborted.load(); ++attempt) {
        if (exchangeOnce(envelope, frame, more) == Attempt::Ok) {
            answered = true;
            break;
        }
        reconnect();
    }
    if (!answered)
        return -1;
    MarketPROTO::Response first;
    const bool firstParsed = first.ParseFromArray(frame.constData(), static_cast<int>(frame.size()));
    if (firstParsed && first.cmdid() == 50006) {
        QByteArray second;
        // The bars travel in the reply's second frame; a reply without one
        // ends the query at once.
        if (!more || !receiveFrame(second, more) || second.isEmpty()) {
            drainReply(more);
            return -1;
        }
        drainReply(more);
        kline::decodeBarFrame(second, bars);
    } else {
        drainReply(more);
    }
    LOG_INFO(LogModule::KLINE, QStringLiteral("[KlineQueryClient] QrySymbolKlineData response instruction(%1), "
                                              "symbol(%2), resolution(%3), size(%4)")
                                   .arg(instruction, symbol, QString::number(request.resolution()),
                                        QString::number(bars.size())));
    return 0;
}
