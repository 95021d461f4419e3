/*
 * Runs a ZeroMQ subscriber on its own thread and turns the messages it receives into Qt signals.
 * Callers leave symbols in two mutex-guarded queues, and the worker's loop moves them into a count
 * per symbol, opening a topic at the first subscriber and closing it at the last. The loop runs
 * inside a slot and so holds up the thread's event loop; stopping therefore takes both a lowered
 * flag and a quit. Socket, context and subscription counts carry no lock: the worker uses them
 * while it runs, and the owner touches them once the thread has ended.
 */
#include "SubTickSession.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <exception>

#include <zmq.h>

#include "CrashHandler.h"
#include "LogThread.h"
#include "QuoteRecords.h"
#include "ThreadStateRegistry.h"
#include "TickCodec.h"

CSubTickSession::CSubTickSession(QObject* parent)
    : QObject(parent)
    , m_pThread(new QThread)
{
    m_pThread->setObjectName(QStringLiteral("SubTick Session Thread"));
    connect(m_pThread, &QThread::started, this, &CSubTickSession::init);
    // Made here rather than when the thread starts: a job asked for between
    // startUp and the thread's first slot is then queued, not lost.
    connect(this, &CSubTickSession::doJobSignal, this, &CSubTickSession::doJobSlot, Qt::QueuedConnection);
    // With automatic connections the receiver's thread is looked up at each emit, so init() runs
    // on the worker although it was connected before this move.
    moveToThread(m_pThread);
}

// Tries the timed stop first, with its default of 5000 ms. If that runs out, the flag is already
// down, so the wait without limit ends when the loop finishes its pass.
CSubTickSession::~CSubTickSession()
{
    if (!shutDown()) {
        // The loop still runs on this object and its socket.
        m_pThread->wait();
        disconnectSubServer();
    }
    // Reached with the thread ended on both paths; Qt aborts the program when a running QThread is
    // deleted.
    delete m_pThread;
}

void CSubTickSession::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

// Falls back to the system clock when no clock was set. Called on the worker, and on the owner's
// thread while the worker is stopped.
QDateTime CSubTickSession::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void CSubTickSession::startUp()
{
    // Raised before the thread starts: doJobSlot() tests the flag at once, and would return
    // without connecting if it still saw false.
    m_bRunning = true;
    m_pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] start CSubTickSession thread"));
}

bool CSubTickSession::shutDown(int waitMs)
{
    // The thread decides, not the flag: after a stop that timed out the flag
    // is already down while the loop may still run on this object.
    const bool wasRunning = m_bRunning.exchange(false);
    // Nothing to do only if all four agree: flag down, thread ended, no socket, no context. After
    // a timed-out stop at least the thread or the socket still shows, so a later call carries on
    // with the stop.
    if (!wasRunning && !m_pThread->isRunning() && !m_pSocket && !m_pContext)
        return true;
    if (m_pThread->isRunning()) {
        // Ends the event loop, which gets its turn once doJobSlot() has returned; the lowered flag
        // is what ends the job's own loop.
        m_pThread->quit();
        if (!m_pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CSubTickSession] CSubTickSession thread did not end within %1 ms").arg(waitMs));
            return false;
        }
    }
    // Follows the wait because a ZeroMQ socket must not be used by two threads at once; the ended
    // thread hands it over to this one.
    disconnectSubServer();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] Stop CSubTickSession thread"));
    return true;
}

// Three cases: a stopped thread is started with the new address; a running one that has had no
// address yet gets a queued job; a running one that has an address is stopped and started again,
// even if the address is the same.
void CSubTickSession::connectSubServer(const QString& newIp, int newPort)
{
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CSubTickSession] connect sub-ticker-server, ip(%1) port(%2)").arg(newIp, QString::number(newPort)));
    bool running = m_pThread->isRunning();
    QMutexLocker address(&m_addressMutex);
    if (running && !ip.isEmpty()) {
        // Released before the stop: doJobSlot() takes this mutex when it begins, and a worker
        // blocked on it could not end while shutDown() waits for it.
        address.unlock();
        if (!shutDown())
            return;  // the old loop still runs: nothing may change under it
        running = false;
        // The subscriptions and the queued requests stay: their views still
        // want ticks, and the new socket gets every held topic again.
        m_lastQuietCheck = now();
        // The worker has ended at this point, so its quiet-check times can be written from this
        // thread.
        m_lastQuietCheckMs = m_lastQuietCheck.toMSecsSinceEpoch();
        address.relock();
    }
    ip = newIp;
    port = newPort;
    address.unlock();
    if (!running) {
        startUp();
    } else {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] emit doJobSignal before doJobSlot."));
        // Queued to the worker, whose earlier job returned for want of an address, leaving its
        // event loop free to run this one.
        emit doJobSignal();
    }
}

void CSubTickSession::queueSubscription(const QString& symbol)
{
    if (symbol.isEmpty())
        return;
    QMutexLocker lock(&m_queueMutex);
    // Duplicates are kept on purpose, since every request adds one to the symbol's count.
    m_subQueue.append(symbol);
}

void CSubTickSession::queueUnsubscription(const QString& symbol)
{
    if (symbol.isEmpty())
        return;
    QMutexLocker lock(&m_queueMutex);
    // The queues are drained separately: an unsubscription taken before its
    // own queued subscription would find nothing to undo, and the topic
    // would then stay subscribed for ever. Cancel the queued one instead.
    const qsizetype queued = m_subQueue.lastIndexOf(symbol);
    if (queued >= 0) {
        // Takes out one request, the latest: with A, B, A queued, an unsubscription of A leaves A,
        // B and queues nothing.
        m_subQueue.removeAt(queued);
        return;
    }
    m_unsubQueue.append(symbol);
}

void CSubTickSession::init()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] CSubTickSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::RealtimeTick, CThreadStateRegistry::Started);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] init before doJobSlot."));
    // Returns when the job ends, so while ticks are being received the thread handles no queued
    // signals.
    doJobSlot();
}

void CSubTickSession::doJobSlot()
{
    {
        // Held just for the copy, so the owner can set an address without waiting for the loop.
        // recover() later reconnects with this copy.
        QMutexLocker address(&m_addressMutex);
        m_jobIp = ip;
        m_jobPort = port;
    }
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[CSubTickSession] begin to do job, ip(%1) port(%2)").arg(m_jobIp, QString::number(m_jobPort)));
    // A job asked for after a stop, or while one is connected, has nothing
    // to do.
    if (m_jobIp.isEmpty() || !m_bRunning.load() || m_pSocket)
        return;
    m_lastQuietCheck = now();
    m_lastQuietCheckMs = m_lastQuietCheck.toMSecsSinceEpoch();
    // A failed first connect ends the job without a retry; the retries of recover() belong to the
    // loop below. Whatever was opened stays in the members until disconnectSubServer() closes it.
    if (!initConnect(m_jobIp, m_jobPort))
        return;
    // Does nothing on a first start, when no symbol is held yet; after a restart it brings the
    // kept topics to the new socket.
    resubscribeAll();
    while (m_bRunning.load()) {
        // One request per pass: with a silent feed each pass may poll for 100 ms, so 20 queued
        // subscriptions can take about 2 seconds.
        proSubQueue();
        if (!m_subscriptions.isEmpty())
            recvTickData();
        else
            QThread::msleep(kPollMs);
        proUnsubQueue();
    }
}

// Overwrites the context and socket pointers, so both must be null on entry. On failure it leaves
// what it has made in them, for disconnectSubServer() to close.
bool CSubTickSession::initConnect(const QString& serverIp, int serverPort)
{
    m_pContext = zmq_ctx_new();
    const QByteArray endpoint = QStringLiteral("tcp://%1:%2").arg(serverIp, QString::number(serverPort)).toUtf8();
    m_pSocket = m_pContext ? zmq_socket(m_pContext, ZMQ_SUB) : nullptr;
    // For TCP, success means the endpoint was accepted, not that the server answered; ZeroMQ makes
    // the connection in the background.
    if (!m_pSocket || zmq_connect(m_pSocket, endpoint.constData()) != 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] connect tick server fail: ip(%1) port(%2) error(%3)")
                                          .arg(serverIp, QString::number(serverPort), QString::number(zmq_errno())));
        return false;
    }
    const int keepAlive = 1;
    if (zmq_setsockopt(m_pSocket, ZMQ_TCP_KEEPALIVE, &keepAlive, sizeof keepAlive) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CSubTickSession] set sockopt ZMQ_TCP_KEEPALIVE faile: error(%1)").arg(zmq_errno()));
        return false;
    }
    const int idle = 30;
    if (zmq_setsockopt(m_pSocket, ZMQ_TCP_KEEPALIVE_IDLE, &idle, sizeof idle) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CSubTickSession] set sockopt ZMQ_TCP_KEEPALIVE_IDLE faile: error(%1)").arg(zmq_errno()));
        return false;
    }
    // Limits to 1000 ms how long unsent messages can hold up zmq_ctx_term() in
    // disconnectSubServer().
    const int linger = kLingerMs;
    if (zmq_setsockopt(m_pSocket, ZMQ_LINGER, &linger, sizeof linger) != 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] set sockopt ZMQ_LINGER fail: %1)").arg(zmq_errno()));
        return false;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] connect sub Tick server success ip(%1) prot(%2)")
                                     .arg(serverIp, QString::number(serverPort)));
    return true;
}

// Subscribes each held symbol once, whatever its count, because proUnsubQueue() sends a single
// ZMQ_UNSUBSCRIBE at the end and ZeroMQ counts repeated subscriptions. A failing topic is logged
// and the rest are still tried.
bool CSubTickSession::resubscribeAll()
{
    bool all = true;
    for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it) {
        const QByteArray topic = TickCodec::topicOfSymbol(it.key());
        if (zmq_setsockopt(m_pSocket, ZMQ_SUBSCRIBE, topic.constData(), static_cast<size_t>(topic.size())) != 0) {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] set sockopt ZMQ_SUBSCRIBE fail: %1 error(%2)")
                                              .arg(QString::fromUtf8(topic))
                                              .arg(zmq_errno()));
            all = false;
        }
    }
    return all;
}

bool CSubTickSession::proSubQueue()
{
    QString symbol;
    {
        // Covers the take alone, so callers queueing symbols do not wait for the socket calls
        // below.
        QMutexLocker lock(&m_queueMutex);
        if (!m_subQueue.isEmpty())
            symbol = m_subQueue.takeFirst();
    }
    // Empty means the queue had nothing, as queueSubscription() turns empty symbols away.
    if (symbol.isEmpty())
        return false;
    auto held = m_subscriptions.find(symbol);
    if (held != m_subscriptions.end()) {
        // A further subscriber of a held symbol changes the count and leaves the socket alone; the
        // false result means that no new topic was opened, not an error.
        ++held.value();
        return false;
    }
    const QByteArray topic = TickCodec::topicOfSymbol(symbol);
    const QString topicText = QString::fromUtf8(topic);
    if (zmq_setsockopt(m_pSocket, ZMQ_SUBSCRIBE, topic.constData(), static_cast<size_t>(topic.size())) != 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] set sockopt ZMQ_SUBSCRIBE fail: %1 error(%2)")
                                          .arg(topicText)
                                          .arg(zmq_errno()));
        return false;
    }
    const int linger = kLingerMs;
    if (zmq_setsockopt(m_pSocket, ZMQ_LINGER, &linger, sizeof linger) != 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] set sockopt ZMQ_LINGER fail: %1 error(%2)")
                                          .arg(topicText)
                                          .arg(zmq_errno()));
        return false;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] sub tick: %1 topic").arg(topicText));
    m_subscriptions.insert(symbol, 1);
    return true;
}

bool CSubTickSession::proUnsubQueue()
{
    QString symbol;
    {
        QMutexLocker lock(&m_queueMutex);
        if (m_unsubQueue.isEmpty())
            return false;
        symbol = m_unsubQueue.takeFirst();
    }
    auto held = m_subscriptions.find(symbol);
    if (held == m_subscriptions.end())
        return true;
    // With three subscribers the first two requests lower the count to 2 and then 1; the third
    // finds 1 and goes on to close the topic.
    if (held.value() >= 2) {
        --held.value();
        return true;
    }
    const QByteArray topic = TickCodec::topicOfSymbol(symbol);
    const QString topicText = QString::fromUtf8(topic);
    if (zmq_setsockopt(m_pSocket, ZMQ_UNSUBSCRIBE, topic.constData(), static_cast<size_t>(topic.size())) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CSubTickSession] unsub tick fail: %1 error(%2)").arg(topicText).arg(zmq_errno()));
        return false;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] unsub tick success:%1").arg(topicText));
    m_subscriptions.erase(held);
    // Keeps quietCheck() from reporting a symbol that was given up.
    m_lastTicks.remove(symbol);
    return true;
}

// One poll and at most one message per call. True means a quiet poll or a delivered tick, false a
// dropped message or an error.
bool CSubTickSession::recvTickData()
{
    try {
        // Stays at -1 when there is no socket, so that case shares the error branch below and
        // recover() is tried again.
        int ready = -1;
        zmq_pollitem_t item{m_pSocket, 0, ZMQ_POLLIN, 0};
        // Without a socket (a failed recovery) the poll would watch fd 0.
        if (m_pSocket)
            ready = zmq_poll(&item, 1, kPollMs);
        else
            errno = ENOTSOCK;
        if (ready < 0) {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] SubZMQ iRet < 0, ErrorNo:%1").arg(zmq_errno()));
            // A failed recovery waits one poll period before the next try.
            if (!recover())
                QThread::msleep(kPollMs);
            return false;
        }
        if (ready == 0) {
            // Done on passes without a message, so the check takes no time from waiting ticks.
            quietCheck();
            return true;
        }
        if (!(item.revents & ZMQ_POLLIN))
            return true;

        zmq_msg_t part;
        zmq_msg_init(&part);
        // Need not block: the poll reported a message, and ZeroMQ delivers all parts of a message
        // together.
        if (zmq_msg_recv(&part, m_pSocket, ZMQ_DONTWAIT) < 0) {
            zmq_msg_close(&part);
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] recv topic data fail: error(%1)").arg(zmq_errno()));
            return false;
        }
        // A deep copy, because closing the part releases its buffer while the topic is still
        // needed for the symbol and the logs.
        const QByteArray topic(static_cast<const char*>(zmq_msg_data(&part)), static_cast<qsizetype>(zmq_msg_size(&part)));
        bool more = zmq_msg_more(&part) != 0;
        zmq_msg_close(&part);
        // A tick is exactly two parts; anything else is dropped whole, so a
        // stray part never shifts topic and body of the ticks that follow.
        if (!more) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CSubTickSession] drop message of 1 part: topic(%1)").arg(QString::fromUtf8(topic)));
            return false;
        }
        zmq_msg_init(&part);
        if (zmq_msg_recv(&part, m_pSocket, ZMQ_DONTWAIT) < 0) {
            zmq_msg_close(&part);
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] recv data fail: error(%1)").arg(zmq_errno()));
            return false;
        }
        more = zmq_msg_more(&part) != 0;
        if (more) {
            zmq_msg_close(&part);
            // Topic and body are already read. A message of four parts runs the loop twice, and
            // the count ends at 4.
            int parts = 2;
            while (more) {
                zmq_msg_init(&part);
                if (zmq_msg_recv(&part, m_pSocket, ZMQ_DONTWAIT) < 0)
                    more = false;
                else
                    more = zmq_msg_more(&part) != 0;
                ++parts;
                zmq_msg_close(&part);
            }
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] drop message of %1 parts: topic(%2)")
                                              .arg(parts)
                                              .arg(QString::fromUtf8(topic)));
            return false;
        }
        const QString symbol = TickCodec::symbolOfTopic(topic);
        market_quote::TradeTickerItem ticker;
        // Reads straight from the message buffer, so the part is closed after decoding, not
        // before.
        const bool decoded = TickCodec::decodeRealTick(static_cast<const char*>(zmq_msg_data(&part)),
                                                       zmq_msg_size(&part), symbol, ticker);
        zmq_msg_close(&part);
        if (!decoded) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CSubTickSession] drop tick of %1: data does not decode").arg(QString::fromUtf8(topic)));
            return false;
        }
        m_lastTicks[symbol] = now();
        // Emitted on the worker thread. QString and QVariant are known to Qt's meta-type system,
        // so a receiver on another thread can get them through a queued connection.
        emit updateRealTickerSignal(symbol, QVariant::fromValue(ticker));
        return true;
    } catch (const std::exception& e) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] errorNo:%1  SubZMQ iException:%2")
                                          .arg(zmq_errno())
                                          .arg(QString::fromLocal8Bit(e.what())));
        if (!recover())
            QThread::msleep(kPollMs);
        return false;
    }
}

// Closes first, since initConnect() would overwrite the old pointers, and this also clears what an
// earlier failed try left behind. The counts per symbol are untouched, so later unsubscriptions
// still match.
bool CSubTickSession::recover()
{
    disconnectSubServer();
    if (!initConnect(m_jobIp, m_jobPort))
        return false;
    resubscribeAll();
    return true;
}

void CSubTickSession::quietCheck()
{
    const QDateTime t = now();
    // Goes on once more than 150,000 ms have passed since the last check; the other quiet polls
    // end here.
    if (m_lastQuietCheck.msecsTo(t) <= kQuietCheckSecs * 1000)
        return;
    // Only logs and restarts the clocks; no subscription changes.
    for (auto it = m_lastTicks.begin(); it != m_lastTicks.end(); ++it) {
        // Symbols enter this map with their first tick, so one that has had none is not reported.
        if (it.value().msecsTo(t) > kQuietSymbolSecs * 1000) {
            LOG_INFO(LogModule::SESSION, QStringLiteral("[CSubTickSession] repeat Sub symbol(%1)").arg(it.key()));
            // Restarting the time spaces the log lines: a symbol that stays silent is reported
            // again after more than another 300 seconds, not at every check.
            it.value() = t;
        }
    }
    m_lastQuietCheck = t;
    // The atomic copy serves lastQuietCheckMs(), which other threads may call; the QDateTime
    // itself has no lock.
    m_lastQuietCheckMs = t.toMSecsSinceEpoch();
}

// Can be called again at no cost, as both pointers are null afterwards, even when closing reported
// an error; shutDown() relies on that to see that nothing is left. Runs on the worker during
// recover(), otherwise after the thread has ended.
void CSubTickSession::disconnectSubServer()
{
    if (m_pSocket) {
        if (zmq_close(m_pSocket) != 0) {
            const int err = zmq_errno();
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] zmq close fail: error(%1) errorstr(%2)")
                                              .arg(err)
                                              .arg(QString::fromLocal8Bit(zmq_strerror(err))));
        }
        m_pSocket = nullptr;
    }
    if (m_pContext) {
        // Comes after the socket is closed, because zmq_ctx_term() blocks while a socket of the
        // context is still open.
        if (zmq_ctx_term(m_pContext) != 0) {
            const int err = zmq_errno();
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CSubTickSession] zmq term fail: error(%1) errorstr(%2)")
                                              .arg(err)
                                              .arg(QString::fromLocal8Bit(zmq_strerror(err))));
        }
        m_pContext = nullptr;
    }
}
