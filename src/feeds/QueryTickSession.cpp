/*
 * Fetches tick history on a worker thread and hands each result back by signal. Starting the
 * thread runs init, which ties the incoming signals to slots on that thread, so connects and
 * queries are posted once isReady is true. A connect stores the address and opens the channel; a
 * query is then encoded, exchanged and decoded in one blocking slot, and a failure on the way ends
 * in answerEmpty. Channel and address have no lock and belong to the worker while it runs;
 * shutDown closes the channel itself only after the thread has ended.
 */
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

// Takes the error code as an argument because a later call could already have changed the thread's
// current error.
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
    // The started signal is emitted in the new thread, where this object then lives, so init runs
    // there.
    connect(m_pThread, &QThread::started, this, &CQueryTickSession::init);
    // Qt refuses to move an object that has a parent, so the session has to be created without
    // one.
    moveToThread(m_pThread);
}

CQueryTickSession::~CQueryTickSession()
{
    // After a timed-out shutDown this waits without limit, since deleting a QThread that still
    // runs aborts the program.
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
    // Cleared so that a session started again after shutDown gets its repeat attempts back.
    m_stopping.store(false);
    m_pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CQueryTickSession] start CQueryTickSession thread"));
}

// Call it from a thread other than the worker, which cannot wait for its own end. On a timeout
// m_ready stays true and the channel stays open.
bool CQueryTickSession::shutDown(int waitMs)
{
    // Set before quit, which takes effect only when the running slot returns. Three attempts of
    // 1000 ms to send and 1000 ms to receive could take 6 s, longer than the default wait of 5 s;
    // with the flag set no further attempt follows.
    m_stopping.store(true);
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
    // Init runs again on each restart; without UniqueConnection a second connection would run
    // every query twice and answer it twice.
    connect(this, &CQueryTickSession::inConnectSignal, this, &CQueryTickSession::outConnectSlot,
            Qt::UniqueConnection);
    connect(this, &CQueryTickSession::inQueryHisTickSignal, this, &CQueryTickSession::outQueryHisTickSlot,
            Qt::UniqueConnection);
    // Set last, because a signal emitted before the connections exist is lost.
    m_ready = true;
}

bool CQueryTickSession::initConnect(const QString& ip, int port)
{
    ZmqRequestChannel::Options options;
    options.sendTimeoutMs = m_timing.sendTimeoutMs;
    options.receiveTimeoutMs = m_timing.recvTimeoutMs;
    options.lingerMs = kLingerMs;
    options.maxReplyBytes = kMaxReplyBytes;
    // Options go in before connectTo so that the new connection uses them.
    m_channel.setOptions(options);
    return m_channel.connectTo(ip, port);
}

void CQueryTickSession::disconnection()
{
    m_channel.disconnect();
}

bool CQueryTickSession::reconnection()
{
    return m_channel.reconnect();
}

void CQueryTickSession::outConnectSlot(QString ssIp, int nPort)
{
    // Kept even when connecting fails, because a non-empty ip is what lets a later query make its
    // attempts.
    ip = ssIp;
    port = nPort;
    disconnection();
    initConnect(ssIp, nPort);
}

// Carries the query's own viewId and symbol, so the receiver can match the empty list to its
// request.
void CQueryTickSession::answerEmpty(const QString& viewId, const QString& symbol)
{
    emit updateTradeTickerSignal(viewId, symbol, QVariant::fromValue(market_quote::TradeTickerList()));
}

void CQueryTickSession::outQueryHisTickSlot(QString viewId, QVariant queryReq)
{
    // A variant of another type gets no answer at all, as the symbol to answer under comes from
    // the request.
    if (!queryReq.canConvert<queryHisTickRequest>()) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] query his tick param fail"));
        return;
    }
    const queryHisTickRequest request = queryReq.value<queryHisTickRequest>();
    const QString& symbol = request.symbol;
    const QByteArray bytes = TickCodec::buildHisTickRequest(request);

    // A missing socket fails here too (no address given yet).
    ZmqRequestChannel::Reply reply;
    // A busy service may answer after the wait: the query (a read) is sent
    // again, as the other query clients do, so one slow answer does not
    // leave the ticker empty. Only the last failure is an error (below);
    // without an address there is nothing to send to.
    const ZmqRequestChannel::Result result = m_channel.exchangeTrying(
        bytes, 1, reply, kAttempts, [&] { return !ip.isEmpty() && !m_stopping.load(); },
        [&](ZmqRequestChannel::Result failed, int attempt, bool last) {
            // A query that fails all three attempts thus logs two warnings here and one final line
            // below.
            if (last)
                return;
            LOG_WARN(LogModule::SESSION,
                     QStringLiteral("[CQueryTickSession] %1 query %2 his tick fail: error(%3) errorstr(%4), "
                                    "attempt %5 of %6")
                         .arg(QLatin1String(failed == ZmqRequestChannel::Result::SendFailed ? "send" : "recv"), symbol,
                              QString::number(reply.error), zmqErrorText(reply.error), QString::number(attempt),
                              QString::number(kAttempts)));
        });
    if (result == ZmqRequestChannel::Result::SendFailed) {
        const QString text = QStringLiteral("[CQueryTickSession] send query %1 his tick fail: error(%2) errorstr(%3)")
                                 .arg(symbol, QString::number(reply.error), zmqErrorText(reply.error));
        // A service that is away or silent is the channel's to tell, once.
        if (m_channel.inOutage())
            LOG_DEBUG(LogModule::SESSION, text);
        else
            LOG_ERROR(LogModule::SESSION, text);
        answerEmpty(viewId, symbol);
        return;
    }
    // Written after the exchange has ended, so it appears only when the request went out, and also
    // when the reply then failed.
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CQueryTickSession] send query tick req:symbol(%1) beginSeq(%2) endSeq(%3) dataSize(%4)")
                 .arg(symbol, QString::number(request.beginSeq), QString::number(request.endSeq),
                      QString::number(request.dataSize)));
    if (result == ZmqRequestChannel::Result::ReceiveFailed) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] recv query %1 his tick fail: error(%2) errorstr(%3)")
                                          .arg(symbol, QString::number(reply.error), zmqErrorText(reply.error)));
        answerEmpty(viewId, symbol);
        return;
    }
    const qulonglong size = static_cast<qulonglong>(reply.bytes);
    if (result == ZmqRequestChannel::Result::TooLarge) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CQueryTickSession] recv query %1 his tick too large: size(%2) limit(%3)")
                      .arg(symbol, QString::number(size), QString::number(kMaxReplyBytes)));
        answerEmpty(viewId, symbol);
        return;
    }
    // Reached only after the failed and oversized results have returned. Only the first frame is
    // decoded.
    const QByteArray& frame = reply.frames.front();
    const TickCodec::HisTickReply decoded =
        TickCodec::decodeHisTickReply(frame.constData(), static_cast<size_t>(frame.size()), symbol);

    // There is no default case, so compilers that check enum switches can point out a status added
    // later.
    switch (decoded.status) {
    case TickCodec::HisTickReply::BadResponse:
    case TickCodec::HisTickReply::BadTickList:
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CQueryTickSession] query %1 his tick reply undecodable: size(%2)")
                      .arg(symbol, QString::number(size)));
        answerEmpty(viewId, symbol);
        return;
    case TickCodec::HisTickReply::ErrorCode:
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] query %1 his tick data fail: error(%2)")
                                          .arg(symbol, QString::number(decoded.errorCode)));
        answerEmpty(viewId, symbol);
        return;
    case TickCodec::HisTickReply::NoTicks:
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CQueryTickSession] %1 his tick is empty").arg(symbol));
        answerEmpty(viewId, symbol);
        return;
    case TickCodec::HisTickReply::Ok:
        break;
    }
    // Calling first() and last() needs a non-empty list, so this relies on the decoder reporting
    // NoTicks, not Ok, for zero ticks.
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CQueryTickSession] recv query tick res:symbol(%1) beginSeq(%2) endSeq(%3) dataSize(%4)")
                 .arg(symbol, QString::number(decoded.items.first().sequence),
                      QString::number(decoded.items.last().sequence), QString::number(decoded.items.size())));
    emit updateTradeTickerSignal(viewId, symbol, QVariant::fromValue(decoded.items));
}
