/*
 * Fetches service addresses from a load balancer over a short text exchange, on a worker thread
 * the object owns and moves itself to. Requests arrive as the object's own signals, which Qt
 * queues to slots on that thread; connection state and the decoded record leave as signals too.
 * The thread start makes one connect and leaves the socket open, and a later address exchange uses
 * that connection or dials again, then closes it. Address and timing are plain members the worker
 * reads, so they must be set before the start. Shutting down sets a stop flag first and then wakes
 * whatever blocks, so that interrupted work ends without reporting a lost link.
 */
#include "LoadBalanceSession.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "AddressSplit.h"
#include "BaseConfig.h"
#include "CrashHandler.h"
#include "LogThread.h"
#include "SessionInfo.h"
#include "SocketClient.h"
#include "ThreadStateRegistry.h"

namespace {

// Bytes received up to the first zero byte, as UTF-8.
QByteArray upToZero(const char* buffer, int received)
{
    // The cast needs a length that is not negative; callers pass the buffer size or a positive
    // receive count. With 5 bytes "abc" and two zeros the result is "abc"; without a zero byte all
    // received bytes are taken.
    const void* zero = std::memchr(buffer, 0, static_cast<size_t>(received));
    const int len = zero ? static_cast<int>(static_cast<const char*>(zero) - buffer) : received;
    return QByteArray(buffer, len);
}

} // namespace

// Pass no parent: Qt refuses to move an object that has one to another thread, and the slots would
// then run on the creator's thread. The socket client and the thread have no Qt parent either, so
// the destructor deletes them.
CLoadBalanceSession::CLoadBalanceSession(QObject* parent)
    : QObject(parent)
    , pSocketClient(new CSocketClient)
    , pThread(new QThread)
{
    pThread->setObjectName(QStringLiteral("LoadBalance Session Thread"));
    setObjectName(QStringLiteral("CLoadBalanceSession"));
    pSocketClient->setRecvTimeout(m_timing.recvTimeoutMs);
    connect(pThread, &QThread::started, this, &CLoadBalanceSession::run);
    // The signal is connected to a slot of the same object so that other threads can emit it: the
    // connection type is chosen at each emit, and a call from outside the worker is queued to its
    // event loop.
    connect(this, &CLoadBalanceSession::inReconnectionLoadBalanceSignal, this,
            &CLoadBalanceSession::inReconnectionLoadBalanceSlot);
    connect(this, &CLoadBalanceSession::inGetDataFromLoadBalanceSignal, this,
            &CLoadBalanceSession::inGetDataFromLoadBalanceSlot);
    moveToThread(pThread);
}

CLoadBalanceSession::~CLoadBalanceSession()
{
    if (!shutDown()) {
        // The thread still runs in this object and its socket client: both
        // must outlive it, so the destructor waits for it to end.
        pThread->wait();
        // shutDown returned before its own close, so the socket is closed here, once the wait has
        // proved the thread ended.
        pSocketClient->closeSocket();
    }
    delete pSocketClient;
    delete pThread;
}

void CLoadBalanceSession::setServerAddress(const QString& ip, int port)
{
    m_ip = ip;
    m_port = port;
}

void CLoadBalanceSession::setTiming(const Timing& timing)
{
    // A rejected value falls back to the built-in default, not to the one set before: after 50, a
    // retryPauseMs of 0 gives 3000.
    const Timing defaults;
    m_timing.retryPauseMs = timing.retryPauseMs > 0 ? timing.retryPauseMs : defaults.retryPauseMs;
    m_timing.connectAttempts = timing.connectAttempts > 0 ? timing.connectAttempts : defaults.connectAttempts;
    m_timing.recvTimeoutMs = timing.recvTimeoutMs > 0 ? timing.recvTimeoutMs : defaults.recvTimeoutMs;
    pSocketClient->setRecvTimeout(m_timing.recvTimeoutMs);
}

void CLoadBalanceSession::startUp()
{
    if (pThread->isRunning())
        return;
    // Cleared before the thread starts, so that a start after a shutDown does not find every pause
    // ending at once.
    m_stopping = false;
    pThread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Start LoadBalanceSession thread"));
}

bool CLoadBalanceSession::shutDown(int waitMs)
{
    {
        // Set under the mutex that pause waits with: otherwise the flag could change between its
        // check and its sleep, and the notification would be missed.
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        m_stopping = true;
    }
    m_pauseWake.notify_all();
    // Comes after the flag, so that a receive woken by it finds m_stopping set and neither reports
    // a failure nor connects again.
    pSocketClient->shutdownSocket();
    if (pThread->isRunning()) {
        // Only ends the event loop; a slot that is running must return first, which is why pauses
        // and socket calls are woken above.
        pThread->quit();
        if (!pThread->wait(QDeadlineTimer(waitMs))) {
            LOG_ERROR(LogModule::SESSION,
                      QStringLiteral("[CLoadBalanceSession] LoadBalanceSession thread did not end within %1 ms").arg(waitMs));
            return false;  // nothing closed under the running thread
        }
    }
    pSocketClient->closeSocket();
    return true;
}

bool CLoadBalanceSession::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_pauseMutex);
    // wait_for returns the predicate's value: false after a full sleep, so pause gives true, and
    // true on a stop, so pause gives false. A stop set beforehand returns without sleeping.
    return !m_pauseWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

bool CLoadBalanceSession::addressesAccepted() const
{
    return CSessionInfo::instance()->getServerInfo().valid;
}

void CLoadBalanceSession::run()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] LoadBalanceSession thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::LoadBalance, CThreadStateRegistry::Started);
    // Stays open for a later address exchange when it succeeds.
    connectLoadBalance();
}

// Makes a single attempt. A retry comes only from outside, through the reconnect signal, after the
// false reported here.
void CLoadBalanceSession::connectLoadBalance()
{
    if (pSocketClient->connectServer(m_ip, static_cast<uint16_t>(m_port & 0xFFFF))) {
        emit outConnectLoadBalanceStatusChangedSignal(true);
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Connect LoadBalance server(ip:%1,port:%2) success")
                                         .arg(m_ip, QString::number(m_port)));
    } else {
        emit outConnectLoadBalanceStatusChangedSignal(false);
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Connect LoadBalance server(ip:%1,port:%2) fail")
                                          .arg(m_ip, QString::number(m_port)));
    }
}

// The record is checked before the pause to avoid a useless wait and again after it, because
// addresses may have been accepted meanwhile. The pause holds the worker, so other queued slots
// wait behind it.
void CLoadBalanceSession::inReconnectionLoadBalanceSlot()
{
    // Once addresses were accepted (from the customer centre or from here)
    // the fallback is not needed: the retry loop ends without a report.
    if (addressesAccepted() || !pause(m_timing.retryPauseMs) || addressesAccepted()) {
        // A shut-down leaves by the same branch; the message would be untrue for it.
        if (!m_stopping.load())
            LOG_INFO(LogModule::SESSION,
                     QStringLiteral("[CLoadBalanceSession] Service addresses accepted, stop reconnecting LoadBalance server"));
        return;
    }
    connectLoadBalance();
}

bool CLoadBalanceSession::getDataFromLoadBalance(char* buffer, int size)
{
    m_peerClosed = false;
    char request[kRequestSize] = {0};
    static const char kLogin[] = "login\r\n";
    // The size less 1 leaves out the string's end zero: 7 bytes of text are copied and the other
    // 121 of the 128 stay zero.
    std::memcpy(request, kLogin, sizeof kLogin - 1);
    if (pSocketClient->sendData(request, kRequestSize) <= 0) {
        // A failed send counts as a closed connection, which lets the exchange repeat its request
        // on a new one.
        m_peerClosed = true;
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Send login to LoadBalance error"));
        return false;
    }
    // Cleared so that an old EAGAIN cannot make a reset look like a time-out; the value is saved
    // right after the receive, before another call can change it.
    errno = 0;
    const int received = pSocketClient->recvData(buffer, size);
    const int err = errno;
    // A close (0) or a reset, not a receive time-out.
    m_peerClosed = received == 0 || (received < 0 && err != EAGAIN && err != EWOULDBLOCK);
    return received > 0;
}

bool CLoadBalanceSession::connectForExchange()
{
    // An open connection skips the loop. Otherwise each failed attempt is followed by a pause, the
    // last one too: with the defaults, 4 failures take 4 x 3000 ms of pauses plus the connect
    // times.
    for (int attempt = 0; !pSocketClient->isConnected() && attempt < m_timing.connectAttempts; ++attempt) {
        if (pSocketClient->connectServer(m_ip, static_cast<uint16_t>(m_port & 0xFFFF)))
            break;
        if (!pause(m_timing.retryPauseMs))
            return false;
    }
    return pSocketClient->isConnected();
}

void CLoadBalanceSession::inGetDataFromLoadBalanceSlot()
{
    // A connection still open from the thread start or a reconnection may
    // have been closed by the load balancer since; it still reads as
    // connected here.
    const bool kept = pSocketClient->isConnected();
    if (!connectForExchange()) {
        // No failure is reported during a shut-down, since the report would ask for a reconnect.
        if (!m_stopping.load())
            emit outConnectLoadBalanceStatusChangedSignal(false);
        return;
    }

    std::vector<char> buffer(kReplyBufferSize, 0);
    // The steps sit in a lambda called on the spot, so that each early return inside it still
    // reaches the closing of the socket below.
    [&] {
        bool received = getDataFromLoadBalance(buffer.data(), kReplyBufferSize);
        // Repeats at most once, and only for a connection that was open beforehand. A time-out is
        // not repeated, nor is a close on a connection just made.
        if (!received && kept && m_peerClosed && !m_stopping.load()) {
            // The kept connection was found closed: this exchange connects
            // once more and repeats its request, instead of failing once.
            LOG_INFO(LogModule::SESSION,
                     QStringLiteral("[CLoadBalanceSession] Kept connection closed by LoadBalance server, connect again"));
            // Needed before connectForExchange, which does nothing while the socket still reads as
            // connected.
            pSocketClient->closeSocket();
            if (!connectForExchange()) {
                if (!m_stopping.load())
                    emit outConnectLoadBalanceStatusChangedSignal(false);
                return;
            }
            std::fill(buffer.begin(), buffer.end(), 0);
            received = getDataFromLoadBalance(buffer.data(), kReplyBufferSize);
        }
        if (!received) {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] LoadBalance Recv err"));
            return;
        }
        // The byte count is not handed back by getDataFromLoadBalance, so the whole buffer is
        // searched; this relies on its having been zeroed before the receive.
        QByteArray reply = upToZero(buffer.data(), kReplyBufferSize);
        LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] GetBalance:%1").arg(QString::fromUtf8(reply)));
        const QByteArrayList lines = splitString(reply, QByteArrayLiteral("\r\n"));
        QByteArray json;
        if (lines.size() >= 2) {
            json = lines.at(1);
        } else if (lines.size() == 1) {
            // A lone line without "status" is taken for a leading line whose JSON is still to
            // come, so one more receive follows.
            if (lines.at(0).contains("status")) {
                json = lines.at(0);
            } else {
                std::fill(buffer.begin(), buffer.end(), 0);
                // This count hides the outer bool of the same name and bounds the text taken from
                // the buffer.
                const int received = pSocketClient->recvData(buffer.data(), kReplyBufferSize);
                if (received <= 0) {
                    LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] LoadBalance Recv err"));
                    return;
                }
                reply = upToZero(buffer.data(), received);
                LOG_DEBUG(LogModule::SESSION,
                          QStringLiteral("[CLoadBalanceSession] GetBalance:%1").arg(QString::fromUtf8(reply)));
                // Keeps what precedes the line end: in {"status":1} followed by CR LF the CR is at
                // index 12, so the 12 characters of JSON remain.
                const qsizetype cr = reply.indexOf('\r');
                json = cr < 0 ? reply : reply.left(cr);
            }
        } else {
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] vtJson size = 0"));
            return;
        }
        LoadBalanceInfo info;
        // A reply that does not parse still goes out, with valid false: the
        // session manager rejects it.
        const QString jsonText = QString::fromUtf8(json);
        parsingJson(jsonText, info);
        LOG_INFO(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] BalanceInfo:%1").arg(jsonText));
        emit outRecvLoadBalanceInfoSignal(QVariant::fromValue(info));
    }();
    // Every exchange that got connected ends with the socket closed.
    pSocketClient->closeSocket();
}

// True means only that the text was JSON; whether the addresses are usable is told by info.valid.
// On a parse error info is left untouched.
bool CLoadBalanceSession::parsingJson(const QString& json, LoadBalanceInfo& info)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[CLoadBalanceSession] ParseError error:%1").arg(parseError.errorString()));
        return false;
    }
    const QJsonObject top = doc.object();
    const int status = top.value(QStringLiteral("status")).toInt(0);
    const QJsonObject data = top.value(QStringLiteral("info")).toObject();
    // A missing key or a value that is not a string gives an empty text, not an error.
    const auto text = [&data](const char* key) { return data.value(QLatin1String(key)).toString(); };
    // Each split sets the flag anew: it ends telling whether the last address
    // (product master) split.
    splitIpPort(text("duv"), info.duvIp, info.duvPort, info.valid);
    splitIpPort(text("quote"), info.quoteIp, info.quotePort, info.valid);
    splitIpPort(text("klineFast"), info.klineFastIp, info.klineFastPort, info.valid);
    splitIpPort(text("klineSlow"), info.klineSlowIp, info.klineSlowPort, info.valid);
    splitIpPort(text("klineRealtime"), info.klineRealtimeIp, info.klineRealtimePort, info.valid);
    splitIpPort(text("productMaster"), info.productMasterIp, info.productMasterPort, info.valid);
    info.wanIp = text("wan_ip");
    info.status = status;
    // These addresses are not taken from the reply but from the local configuration.
    BaseConfig* config = BaseConfig::instance();
    info.klineFileIp = config->getKlineFileIp();
    info.klineFilePort = config->getKlineFilePort();
    info.hisTickerIp = config->getHisTickIp();
    info.hisTickerPort = config->getHisTickPort();
    info.mode = 0;
    return true;
}

// Uses a connection of its own: one still open is dropped first, and the new one is closed on
// every path. The connect result is reported by the same signal as for an ordinary connect.
void CLoadBalanceSession::inLogoutLoadBalanceSrvSlot()
{
    pSocketClient->closeSocket();
    if (!pSocketClient->connectServer(m_ip, static_cast<uint16_t>(m_port & 0xFFFF))) {
        emit outConnectLoadBalanceStatusChangedSignal(false);
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Connect LoadBalance server(ip:%1,port:%2) fail")
                                          .arg(m_ip, QString::number(m_port)));
        pSocketClient->closeSocket();
        return;
    }
    emit outConnectLoadBalanceStatusChangedSignal(true);
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] LoadBalance server(ip:%1,port:%2) success")
                                      .arg(m_ip, QString::number(m_port)));
    char request[kRequestSize] = {0};
    static const char kLogout[] = "logout\r\n";
    std::memcpy(request, kLogout, sizeof kLogout - 1);
    if (pSocketClient->sendData(request, kRequestSize) <= 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Send logout to LoadBalance error"));
    } else {
        LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Send logout success"));
        std::vector<char> buffer(kReplyBufferSize, 0);
        // Only the arrival of an answer is checked, not its content; the receive time-out bounds
        // the wait.
        if (pSocketClient->recvData(buffer.data(), kReplyBufferSize) <= 0)
            LOG_ERROR(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Recv logout rsp error"));
        else
            LOG_DEBUG(LogModule::SESSION, QStringLiteral("[CLoadBalanceSession] Recv logout rsp success"));
    }
    pSocketClient->closeSocket();
}
