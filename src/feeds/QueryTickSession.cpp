#include "QueryTickSession.h"

#include <QDeadlineTimer>
#include <QThread>

#include <zmq.h>

#include "CrashHandler.h"
#include "LogThread.h"
#include "QuoteRecords.h"
#include "ThreadStateRegistry.h"
#include "TickCodec.h"
#include "TickRecords.h"

namespace {

QString zmqErrorText(int err)
{
    return QString::fromLocal8Bit(zmq_strerror(err));
}

} // namespace

CQueryTickSession::CQueryTickSession(QObject* parent)
    : QObject(parent)
    , m_pThread(new QThread)
{
    m_pThread->setObjectName(QStringLiteral("query his tick Thread"));
    connect(m_pThread, &QThread::started, this, &CQueryTickSession::init);
    moveToThread(m_pThread);
}

CQueryTickSession::~CQueryTickSession()
{
    if (!shutDown()) {
        // A query in progress still uses the socket and this object.
        m_pThread->wait();
        disconnection();
    }
    delete m_pThread;
}

void CQueryTickSession::startUp()
{
    if (m_pThread->isRunning())
        return;
    m_pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CQueryTickSession] start CQueryTickSession thread"));
}

bool CQueryTickSession::shutDown(int waitMs)
{
    if (m_pThread->isRunning()) {
        m_pThread->quit();
        if (!m_pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CQueryTickSession] CQueryTickSession thread did not end within %1 ms").arg(waitMs));
            return false;
        }
    }
    m_ready = false;
    disconnection();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CQueryTickSession] Stop CQueryTickSession thread"));
    return true;
}

void CQueryTickSession::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CQueryTickSession] CQueryTickSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::HistoryTick, CThreadStateRegistry::Started);
    connect(this, &CQueryTickSession::inConnectSignal, this, &CQueryTickSession::outConnectSlot,
            Qt::UniqueConnection);
    connect(this, &CQueryTickSession::inQueryHisTickSignal, this, &CQueryTickSession::outQueryHisTickSlot,
            Qt::UniqueConnection);
    m_ready = true;
}

bool CQueryTickSession::initConnect(const QString& ip, int port)
{
    m_pContext = zmq_ctx_new();
    if (!m_pContext) {
        const int err = zmq_errno();
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] create zmq context fail: error(%1) errorstr(%2)")
                                          .arg(err)
                                          .arg(zmqErrorText(err)));
        return false;
    }
    const QByteArray endpoint = QStringLiteral("tcp://%1:%2").arg(ip).arg(port).toUtf8();
    m_pSocket = zmq_socket(m_pContext, ZMQ_REQ);
    if (!m_pSocket || zmq_connect(m_pSocket, endpoint.constData()) != 0) {
        const int err = zmq_errno();
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CQueryTickSession] connect tick fail: ip(%1) port(%2) error(%3) errorstr(%4)")
                      .arg(ip)
                      .arg(port)
                      .arg(err)
                      .arg(zmqErrorText(err)));
        return false;
    }
    const struct
    {
        int option;
        int value;
    } options[] = {
        {ZMQ_TCP_KEEPALIVE, 1},
        {ZMQ_TCP_KEEPALIVE_IDLE, 30},
        {ZMQ_RCVTIMEO, m_timing.recvTimeoutMs},
        {ZMQ_SNDTIMEO, m_timing.sendTimeoutMs},
    };
    for (const auto& o : options) {
        if (zmq_setsockopt(m_pSocket, o.option, &o.value, sizeof o.value) != 0) {
            const int err = zmq_errno();
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] set sockopt faile: error(%1) errorstr(%2)")
                                              .arg(err)
                                              .arg(zmqErrorText(err)));
            return false;
        }
    }
    const int linger = kLingerMs;
    if (zmq_setsockopt(m_pSocket, ZMQ_LINGER, &linger, sizeof linger) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CQueryTickSession] set sockopt ZMQ_LINGER fail: %1)").arg(zmq_errno()));
        return false;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CQueryTickSession] query tick zmq connect success ip(%1) port(%2)")
                                     .arg(ip)
                                     .arg(port));
    return true;
}

void CQueryTickSession::disconnection()
{
    if (m_pSocket) {
        if (zmq_close(m_pSocket) != 0) {
            const int err = zmq_errno();
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] zmq close fail: error(%1) errorstr(%2)")
                                              .arg(err)
                                              .arg(zmqErrorText(err)));
        }
        m_pSocket = nullptr;
    }
    if (m_pContext) {
        if (zmq_ctx_term(m_pContext) != 0) {
            const int err = zmq_errno();
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] zmq term fail: error(%1) errorstr(%2)")
                                              .arg(err)
                                              .arg(zmqErrorText(err)));
        }
        m_pContext = nullptr;
    }
}

bool CQueryTickSession::reconnection()
{
    disconnection();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CQueryTickSession] Re-establish connection after disconnection"));
    return initConnect(ip, port);
}

void CQueryTickSession::outConnectSlot(QString ssIp, int nPort)
{
    ip = ssIp;
    port = nPort;
    disconnection();
    initConnect(ssIp, nPort);
}

void CQueryTickSession::answerEmpty(const QString& viewId, const QString& symbol)
{
    emit updateTradeTickerSignal(viewId, symbol, QVariant::fromValue(market_quote::TradeTickerList()));
}

void CQueryTickSession::outQueryHisTickSlot(QString viewId, QVariant queryReq)
{
    if (!queryReq.canConvert<queryHisTickRequest>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] query his tick param fail"));
        return;
    }
    const queryHisTickRequest request = queryReq.value<queryHisTickRequest>();
    const QString& symbol = request.symbol;
    const QByteArray bytes = TickCodec::buildHisTickRequest(request);

    // A missing socket fails here too (no address given yet).
    if (zmq_send(m_pSocket, bytes.constData(), static_cast<size_t>(bytes.size()), 0) != bytes.size()) {
        const int err = zmq_errno();
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] send query %1 his tick fail: error(%2) errorstr(%3)")
                                          .arg(symbol)
                                          .arg(err)
                                          .arg(zmqErrorText(err)));
        reconnection();
        answerEmpty(viewId, symbol);
        return;
    }
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CQueryTickSession] send query tick req:symbol(%1) beginSeq(%2) endSeq(%3) dataSize(%4)")
                 .arg(symbol)
                 .arg(request.beginSeq)
                 .arg(request.endSeq)
                 .arg(request.dataSize));

    // The reply is received whole, whatever its size, and checked against
    // the limit before anything decodes it.
    zmq_msg_t reply;
    zmq_msg_init(&reply);
    const int received = zmq_msg_recv(&reply, m_pSocket, 0);
    if (received <= 0) {
        const int err = zmq_errno();
        zmq_msg_close(&reply);
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] recv query %1 his tick fail: error(%2) errorstr(%3)")
                                          .arg(symbol)
                                          .arg(err)
                                          .arg(zmqErrorText(err)));
        reconnection();
        answerEmpty(viewId, symbol);
        return;
    }
    const size_t size = zmq_msg_size(&reply);
    if (size > static_cast<size_t>(kMaxReplyBytes)) {
        zmq_msg_close(&reply);
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CQueryTickSession] recv query %1 his tick too large: size(%2) limit(%3)")
                      .arg(symbol)
                      .arg(static_cast<qulonglong>(size))
                      .arg(kMaxReplyBytes));
        answerEmpty(viewId, symbol);
        return;
    }
    const TickCodec::HisTickReply decoded =
        TickCodec::decodeHisTickReply(static_cast<const char*>(zmq_msg_data(&reply)), size, symbol);
    zmq_msg_close(&reply);

    switch (decoded.status) {
    case TickCodec::HisTickReply::BadResponse:
    case TickCodec::HisTickReply::BadTickList:
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CQueryTickSession] query %1 his tick reply undecodable: size(%2)")
                      .arg(symbol)
                      .arg(static_cast<qulonglong>(size)));
        answerEmpty(viewId, symbol);
        return;
    case TickCodec::HisTickReply::ErrorCode:
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] query %1 his tick data fail: error(%2)")
                                          .arg(symbol)
                                          .arg(decoded.errorCode));
        answerEmpty(viewId, symbol);
        return;
    case TickCodec::HisTickReply::NoTicks:
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] %1 his tick is empty").arg(symbol));
        answerEmpty(viewId, symbol);
        return;
    case TickCodec::HisTickReply::Ok:
        break;
    }
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CQueryTickSession] recv query tick res:symbol(%1) beginSeq(%2) endSeq(%3) dataSize(%4)")
                 .arg(symbol)
                 .arg(decoded.items.first().sequence)
                 .arg(decoded.items.last().sequence)
                 .arg(decoded.items.size()));
    emit updateTradeTickerSignal(viewId, symbol, QVariant::fromValue(decoded.items));
}
