/*
 * Receives pushed K-line bars on a ZeroMQ SUB socket and passes them on as Qt signals from its own
 * thread. The server address must be set before start, which creates and connects the socket and
 * then launches the loop unless told to hold it back. The loop takes one message at a time, waits
 * when there is none and works off queued subscriptions after each turn. Other threads never touch
 * the socket while the loop runs: subKLine puts a request in a mutex-guarded list and wakes the
 * loop through an eventfd. stop ends the loop and joins the thread before it releases what is
 * left.
 */
#include "KLineSubClient.h"

#include "AppContext.h"
#include "Bar.h"
#include "CrashHandler.h"
#include "KlineBars.h"
#include "LogThread.h"

#include "market.pb.h"

#include <QDateTime>
#include <QThread>

#include <zmq.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace {

const QByteArray kHeartbeatTopic = QByteArrayLiteral("ZMQHeart");
const QByteArray kRefreshTopic = QByteArrayLiteral("KLine_Refresh");

// One pushed bar; false when it is dropped (its line is written here).
bool pushedBar(const MarketPROTO::BarData& in, int resolution, Bar& bar)
{
    // Zero prices are not on the wire: a bar that has none drew a spike to
    // zero on the chart.
    if (in.open() == 0 && in.high() == 0 && in.low() == 0 && in.close() == 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] _recieveMessage bar without prices dropped, "
                                                   "symbol(%1) tradetime(%2).")
                                        .arg(QString::fromStdString(in.symbol()), QString::fromStdString(in.tradetime())));
        return false;
    }
    bar = Bar();
    bar.symbol = QString::fromStdString(in.symbol());
    bar.open = in.open();
    bar.high = in.high();
    bar.low = in.low();
    bar.close = in.close();
    bar.volume = in.volume();
    const std::string& tradeTime = in.tradetime();
    const QString text = QString::fromUtf8(tradeTime.data(), static_cast<qsizetype>(tradeTime.size()));
    // The length of the trade time picks the format: 19 characters carry date and time, 10 the
    // date alone, and any other length is logged and dropped.
    if (tradeTime.size() == 19) {
        const int range = kline::rangeOfResolution(resolution);
        if (range == 0) {
            LOG_ERROR(LogModule::KLINE,
                      QStringLiteral("[KLineSubClient] _recieveMessage Resolution(%1) error.").arg(resolution));
            return false;
        }
        const QDateTime t = kline::localDateTime(tradeTime);
        if (!t.isValid()) {
            LOG_ERROR(LogModule::KLINE,
                      QStringLiteral("[KLineSubClient] _recieveMessage bar tradetime size(%1) error.").arg(19));
            return false;
        }
        bar.range = range;
        // Range 6 is a day and 7 a week, as the date-only branch below shows. From 6 up the time
        // of day sent is replaced by 08:00 local time, so all pushes of one date get the same bar
        // time.
        if (range >= 6) {
            const QDateTime eight(t.date(), QTime(8, 0, 0));
            bar.time = static_cast<quint32>(eight.toSecsSinceEpoch());
            bar.timeText = eight.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        } else {
            bar.time = static_cast<quint32>(t.toSecsSinceEpoch());
            // The first 17 characters end with the colon after the minutes, so 09:31:27 is shown
            // as 09:31:00.
            bar.timeText = text.left(17) + QStringLiteral("00");
        }
        return true;
    }
    if (tradeTime.size() == 10) {
        // A date without a time cannot place a bar shorter than a day, so only Day and Week are
        // accepted here.
        if (resolution != MarketPROTO::Day && resolution != MarketPROTO::Week)
            return false;
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return false;
        bar.range = resolution == MarketPROTO::Day ? 6 : 7;
        bar.time = static_cast<quint32>(QDateTime(date, QTime(0, 0, 0)).toSecsSinceEpoch());
        bar.timeText = text;
        return true;
    }
    LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] _recieveMessage bar tradetime size(%1) error.")
                                    .arg(static_cast<qulonglong>(tradeTime.size())));
    return false;
}

// A failing option query counts as "no more frames", which lets the draining loops end on a broken
// socket.
bool hasMore(void* socket)
{
    int more = 0;
    size_t size = sizeof(more);
    return zmq_getsockopt(socket, ZMQ_RCVMORE, &more, &size) == 0 && more != 0;
}

} // namespace

namespace {
// Joins the start-up registrations wherever this client is linked in.
const bool kKlineTypesAdded = (addKlineMetaTypeRegistration(), true);
} // namespace

// refreshSignal is emitted on the worker thread, and Qt can queue its argument to another thread
// only when the type is registered. Bars need no entry here, as they travel inside a QVariant.
void registerKlineMetaTypes()
{
    qRegisterMetaType<MarketPROTO::ListRefreshData>("MarketPROTO::ListRefreshData");
}

void addKlineMetaTypeRegistration()
{
    CAppContext::addMetaTypeRegistration(&registerKlineMetaTypes);
}

// Construct it without a parent: Qt does not move an object that has one to another thread. Living
// on m_pThread is what makes the started signal run subKLineThreadFun there.
KLineSubClient::KLineSubClient(QObject* parent) : QObject(parent)
{
    m_pMutex = new QMutex();
    // Non-blocking, so that reading an empty counter in drainWake returns at once instead of
    // hanging the loop.
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] eventfd error(%1): new subscriptions wait for "
                                                   "the next look.")
                                        .arg(errno));
    m_pThread = new QThread();
    m_pThread->setObjectName(QStringLiteral("KLineSubClient Thread"));
    connect(m_pThread, &QThread::started, this, &KLineSubClient::subKLineThreadFun);
    moveToThread(m_pThread);
}

KLineSubClient::~KLineSubClient()
{
    // Has to come first: until the thread has ended it may still use the mutex, the request list
    // and the wake-up descriptor. Requests it never got to are freed below.
    stop();
    delete m_pMutex;
    qDeleteAll(m_subRequests);
    m_subRequests.clear();
    delete m_pThread;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void KLineSubClient::setServerAddress(const QString& ip, int port)
{
    m_strIp = ip;
    m_nPort = port;
}

// The context is borrowed and not terminated here. When a later step fails, the socket stays in
// m_pSocket until stop or the destructor closes it.
bool KLineSubClient::start(void* contextSub, const QString& monitorEndpoint, bool keepThreadStopped)
{
    if (!contextSub) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] initZmq error, contextSub is null."));
        return false;
    }
    m_pContext = contextSub;
    m_strMonitorEndpoint = monitorEndpoint;
    m_pSocket = zmq_socket(m_pContext, ZMQ_SUB);
    if (!m_pSocket) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] initZmq zmq_socket error."));
        return false;
    }
    // Attached before the connect, so that the events of the first connection are reported too.
    if (zmq_socket_monitor(m_pSocket, m_strMonitorEndpoint.toUtf8().constData(), 0xFFFF) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] initZmq zmq_socket_monitor error."));
        return false;
    }
    return connectZmq(keepThreadStopped) == 0;
}

int KLineSubClient::connectZmq(bool keepThreadStopped)
{
    const QByteArray address = QStringLiteral("tcp://%1:%2").arg(m_strIp, QString::number(m_nPort)).toUtf8();
    // All options are set ahead of zmq_connect, because ZeroMQ applies most of them only to
    // connections made afterwards.
    const int receiveTimeout = 1000;
    const int keepAlive = 1;
    const int keepAliveIdle = 30;
    // At close a subscriber has nothing worth delivering: the context's
    // term must not wait for a peer that is slow or gone.
    const int linger = 0;
    if (zmq_setsockopt(m_pSocket, ZMQ_RCVTIMEO, &receiveTimeout, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] zmq_setsockopt ZMQ_RCVTIMEO error."));
        return -1;
    }
    if (zmq_setsockopt(m_pSocket, ZMQ_TCP_KEEPALIVE, &keepAlive, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] zmq_setsockopt ZMQ_TCP_KEEPALIVE error."));
        return -1;
    }
    if (zmq_setsockopt(m_pSocket, ZMQ_TCP_KEEPALIVE_IDLE, &keepAliveIdle, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] zmq_setsockopt ZMQ_TCP_KEEPALIVE_IDLE error."));
        return -1;
    }
    if (zmq_setsockopt(m_pSocket, ZMQ_LINGER, &linger, sizeof(int)) != 0) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[KLineSubClient] set sockopt ZMQ_LINGER fail: %1)").arg(zmq_errno()));
        return -1;
    }
    // The connection is made in the background: success here means the address was accepted, not
    // that the server answers.
    if (zmq_connect(m_pSocket, address.constData()) != 0) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] zmq_connect error."));
        return -1;
    }
    m_nRecvBufferSize = kRecvBufferSize;
    m_pRecvBuffer = new char[kRecvBufferSize];
    if (!keepThreadStopped) {
        // The flag must be set before the thread starts; otherwise the loop would make a single
        // pass and release the socket. The receive buffer is allocated earlier for the same
        // reason, as the first pass already reads into it.
        m_bRun.store(true);
        m_pThread->start(QThread::InheritPriority);
    }
    return 0;
}

// Only queues the request, since a ZeroMQ socket must not be used from two threads at once. The 0
// returned says nothing about the subscription; its outcome appears in the log when the loop gets
// to it.
int KLineSubClient::subKLine(const QString& symbol, int resolution)
{
    LOG_INFO(LogModule::KLINE,
             QStringLiteral("[KLineSubClient] subKLine symbol(%1), resolution(%2).").arg(symbol).arg(resolution));
    {
        QMutexLocker lock(m_pMutex);
        m_subRequests.append(new KLineSubRequest{symbol, resolution});
    }
    // Called after the append and outside the lock: the woken loop finds the request in the list
    // and need not wait for this thread to let go of the mutex.
    wake();
    return 0;
}

void KLineSubClient::wake()
{
    if (m_wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter (never in practice) still leaves the descriptor readable.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof(one));
}

// One read resets the counter to 0 however many wakes it holds: three calls of wake need one
// drain. Without it the descriptor would stay readable and every poll would return at once.
void KLineSubClient::drainWake()
{
    std::uint64_t count = 0;
    if (m_wakeFd >= 0)
        [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof(count));
}

void KLineSubClient::subscribeTopic(const QByteArray& topic, bool requested)
{
    const bool ok = zmq_setsockopt(m_pSocket, ZMQ_SUBSCRIBE, topic.constData(), topic.size()) == 0;
    if (requested)
        LOG_INFO(LogModule::KLINE, QStringLiteral("[KLineSubClient] sub_kline result:%1, topic=%2")
                                       .arg(ok ? QStringLiteral("ok") : QStringLiteral("failed"),
                                            QString::fromUtf8(topic)));
    else
        LOG_INFO(LogModule::KLINE, QStringLiteral("sub_kline topic=%1 %2")
                                       .arg(QString::fromUtf8(topic),
                                            ok ? QStringLiteral("success") : QStringLiteral("failed")));
}

void KLineSubClient::subKLineThreadFun()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::KLINE, QStringLiteral("[KLineSubClient] subKLineThreadFun start."));
    if (m_pSocket) {
        subscribeTopic(kHeartbeatTopic, false);
        subscribeTopic(kRefreshTopic, false);
    }
    // The loop waits only when no message was handled, so a burst is worked off without pauses
    // while requests still get their turn between messages. The body runs at least once, even if
    // stop was called early.
    do {
        if (!_recieveMessage())
            waitForMessage();
        _processRequest();
    } while (m_bRun.load());
    // Closed on the thread that has been using it, before stop returns from its wait.
    releaseSocket();
    LOG_INFO(LogModule::KLINE, QStringLiteral("[KLineSubClient] subKLineThreadFun eng."));
}

void KLineSubClient::waitForMessage()
{
    // A wait on the socket and the wake-up descriptor instead of a sleep: a
    // 1 ms sleep-and-look loop cost several per cent of a core with no bar
    // coming, and a look every 20 ms most of one per cent.
    const int waitMs = m_wakeFd >= 0 ? m_idleSleepMs : qMin(m_idleSleepMs, 200);
    zmq_pollitem_t items[2] = {{m_pSocket, 0, ZMQ_POLLIN, 0}, {nullptr, m_wakeFd, ZMQ_POLLIN, 0}};
    // Leaves out whichever item is missing: socket and descriptor poll both items, the socket
    // alone polls the first, the descriptor alone starts at the second.
    zmq_pollitem_t* first = m_pSocket ? items : items + 1;
    const int count = (m_pSocket ? 1 : 0) + (m_wakeFd >= 0 ? 1 : 0);
    if (count == 0) {
        QThread::msleep(static_cast<unsigned long>(waitMs));
        return;
    }
    // The drain comes before _processRequest empties the list. A request appended after that
    // writes to the descriptor again, so the next poll returns at once and no request is left
    // lying.
    if (zmq_poll(first, count, waitMs) > 0 && m_wakeFd >= 0 && (items[1].revents & ZMQ_POLLIN))
        drainWake();
}

bool KLineSubClient::_recieveMessage()
{
    if (!m_pSocket)
        return false;
    // Does not block: with nothing waiting the result is -1 and the caller goes on to poll. The
    // method returns true when a complete message was taken, which tells the loop to look again
    // right away.
    const int topicLength = zmq_recv(m_pSocket, m_pRecvBuffer, static_cast<size_t>(m_nRecvBufferSize), ZMQ_DONTWAIT);
    if (topicLength <= 0) {
        // Nothing waiting; an empty first frame is dropped with what follows it.
        if (topicLength == 0) {
            while (hasMore(m_pSocket))
                zmq_recv(m_pSocket, m_pRecvBuffer, static_cast<size_t>(m_nRecvBufferSize), ZMQ_DONTWAIT);
        }
        return false;
    }
    // zmq_recv reports the full length of a frame even when it stored only what fits, so a larger
    // number than the buffer size means a cut frame.
    bool whole = topicLength <= m_nRecvBufferSize;
    // Has to be a copy, because the body is received into the same buffer next; qMin keeps it from
    // reading past the buffer's end.
    const QByteArray topic(m_pRecvBuffer, qMin(topicLength, m_nRecvBufferSize));
    if (!hasMore(m_pSocket)) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] _recieveMessage recieve data error."));
        return false;
    }
    // ZeroMQ delivers the frames of a message together, so the body is already there and need not
    // be waited for.
    const int bodyLength = zmq_recv(m_pSocket, m_pRecvBuffer, static_cast<size_t>(m_nRecvBufferSize), ZMQ_DONTWAIT);
    whole = whole && bodyLength <= m_nRecvBufferSize;
    // Frames beyond the body belong to no known message shape: drop them all.
    bool extra = false;
    while (hasMore(m_pSocket)) {
        extra = true;
        char sink[16];
        zmq_recv(m_pSocket, sink, sizeof(sink), ZMQ_DONTWAIT);
    }
    if (bodyLength <= 0 || extra) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] _recieveMessage recieve data error."));
        return false;
    }
    if (!whole) {
        LOG_ERROR(LogModule::KLINE, QStringLiteral("[KLineSubClient] _recieveMessage frame longer than the receive "
                                                   "buffer(%1), topic length(%2), body length(%3), message dropped.")
                                        .arg(m_nRecvBufferSize)
                                        .arg(topicLength)
                                        .arg(bodyLength));
        return true;
    }
    // fromRawData does not copy: the body is valid only until the next receive, so processMessage
    // must be done with it when it returns.
    processMessage(topic, QByteArray::fromRawData(m_pRecvBuffer, bodyLength));
    return true;
}

void KLineSubClient::processMessage(const QByteArray& topic, const QByteArray& body)
{
    if (topic == kHeartbeatTopic)
        return;
    if (topic == kRefreshTopic) {
        LOG_INFO(LogModule::KLINE, QStringLiteral("[KLineSubClient] receive refresh topic."));
        MarketPROTO::ListRefreshData refresh;
        refresh.ParseFromArray(body.constData(), static_cast<int>(body.size()));
        emit refreshSignal(refresh);
        return;
    }
    MarketPROTO::ListBarData list;
    int whole = 0;
    if (list.ParseFromArray(body.constData(), static_cast<int>(body.size()))) {
        whole = list.bardata_size();
    } else {
        LOG_ERROR(LogModule::KLINE,
                  QStringLiteral("[KLineSubClient] _recieveMessage parse list bar data error, data length(%1).")
                      .arg(body.size()));
        // The parse stopped inside the last bar: whatever it holds, its
        // prices are not all there. The bars before it are whole.
        whole = list.bardata_size() - 1;
        if (whole >= 0)
            LOG_ERROR(LogModule::KLINE,
                      QStringLiteral("[KLineSubClient] _recieveMessage bar cut off dropped, symbol(%1) tradetime(%2).")
                          .arg(QString::fromStdString(list.bardata(whole).symbol()),
                               QString::fromStdString(list.bardata(whole).tradetime())));
    }
    for (int i = 0; i < whole; ++i) {
        Bar bar;
        // A bar that is dropped does not hold up the rest of the list. All bars of a message share
        // the resolution given in its body.
        if (pushedBar(list.bardata(i), list.resolution(), bar))
            emit barSignal(QVariant::fromValue(bar));
    }
}

void KLineSubClient::_processRequest()
{
    // Held until the list is empty, so a caller of subKLine may wait that long.
    QMutexLocker lock(m_pMutex);
    while (!m_subRequests.isEmpty()) {
        KLineSubRequest* request = m_subRequests.takeFirst();
        // Symbol X with resolution 5 gives the topic X_5. ZeroMQ matches subscriptions by prefix,
        // so topics that merely begin with it are delivered as well.
        const QByteArray topic = (request->symbol + QLatin1Char('_') + QString::number(request->resolution)).toUtf8();
        // Allocated in subKLine and owned by the list until taken out here. Without a socket the
        // request is discarded.
        delete request;
        if (m_pSocket)
            subscribeTopic(topic, true);
    }
}

// Can be called repeatedly: the loop calls it when it ends and stop calls it again, and the
// cleared pointers make the second call do nothing.
void KLineSubClient::releaseSocket()
{
    if (m_pSocket) {
        zmq_close(m_pSocket);
        m_pSocket = nullptr;
    }
    delete[] m_pRecvBuffer;
    m_pRecvBuffer = nullptr;
    m_nRecvBufferSize = 0;
}

void KLineSubClient::stop()
{
    // Cleared before the wake: the other way round, the loop could wake, still see true and wait
    // once more for its full idle time.
    m_bRun.store(false);
    wake();
    if (m_pThread->isRunning()) {
        // Once subKLineThreadFun returns the thread enters its event loop; without quit it would
        // stay there and the wait would not end. Hence stop must be called from another thread.
        m_pThread->quit();
        m_pThread->wait();
    }
    // Frees the socket and buffer when the thread never ran, after a failed start or one with
    // keepThreadStopped.
    releaseSocket();
}
