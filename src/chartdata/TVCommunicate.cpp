/*
 * Runs the chart server on a thread of its own: pages fetch symbols and bars from it over HTTP and
 * get JSON commands pushed over a WebSocket. Work that needs market data hops to a provider on a
 * second thread, and its result hops back through a receiver object, so the client list and the
 * symbol map are used without a lock. A view needs its routes and its symbol set before its data
 * requests give anything. The life of the object follows one guarded stage: startUp() opens it,
 * shutDown() queues the teardown, and the stage then decides who frees the object.
 */
#include "TVCommunicate.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <atomic>
#include <mutex>
#include <utility>

#include "ChartAccess.h"
#include "ChartHttpFront.h"
#include "CrashHandler.h"
#include "KLineSubClient.h"
#include "LogModule.h"
#include "LogPeerText.h"
#include "LogThread.h"
#include "MarketRecords.h"
#include "RightsHelpers.h"
#include "SessionInfo.h"
#include "TradingViewInterface.h"
#include "UiData.h"
#include "ValueFormat.h"

namespace {

// Numbers the servers in order of creation, starting at 1. A server publishes its ports under its
// number and withdraws them by the same number.
std::atomic<quint64> g_generation{0};
// Guards g_orderOperability, which one thread may replace while a chart thread is about to call
// it.
std::mutex g_hookMutex;
TVCommunicate::OrderOperability g_orderOperability;

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A TCP connection is its two ends: two pages on different loopback
// addresses may use the same port.
QString connectionKey(const QHostAddress& local, quint16 localPort, const QHostAddress& peer, quint16 peerPort)
{
    // The local end comes first. The key is built once from the raw TCP socket and again from the
    // QWebSocket that wraps it, and the two match only if both callers pass the ends in this
    // order.
    return QStringLiteral("%1:%2-%3:%4").arg(local.toString()).arg(localPort).arg(peer.toString()).arg(peerPort);
}

// The status stays at the struct's default of 200, so an empty object is still a successful
// answer. The symbols and history routes use that for a symbol the view does not show.
ChartHttpReply jsonResponse(const QJsonObject& o)
{
    ChartHttpReply reply;
    reply.contentType = QByteArrayLiteral("application/json");
    reply.body = compact(o);
    return reply;
}

} // namespace

// ---------------------------------------------------------------- client

TVCommunicateClient::~TVCommunicateClient()
{
    // The client owns the socket onNewConnection gave it, so the socket lives exactly as long as
    // the client unless it is deleted earlier.
    delete m_socket;
}

// Without a socket the object is dropped silently, so callers that loop over all clients need no
// test of their own.
void TVCommunicateClient::sendObject(const QJsonObject& object)
{
    if (m_socket)
        m_socket->sendTextMessage(QString::fromUtf8(compact(object)));
}

// The socket's own signal does not say which client it belongs to; this passes the client along,
// so that one slot of the server can serve all pages.
void TVCommunicateClient::socketDisconnected()
{
    emit m_server->socketDisconnected(this);
}

// Closes the page when nothing was heard from it for idleMs. A page with nothing to say stays
// open, because each tick sends a ping and the pong that comes back restarts the clock. The socket
// must be set before this is called; without one, or with a limit of 0 or less, no watch is
// started.
void TVCommunicateClient::watchIdle(int idleMs)
{
    if (!m_socket || idleMs <= 0)
        return;
    m_heard.start();
    const auto heard = [this] { m_heard.start(); };
    connect(m_socket, &QWebSocket::pong, this, heard);
    // Frames count, not whole messages, so a long message that arrives in pieces keeps the page
    // alive while it is still coming in.
    connect(m_socket, &QWebSocket::textFrameReceived, this, heard);
    connect(m_socket, &QWebSocket::binaryFrameReceived, this, heard);
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this, idleMs] {
        if (!m_socket)
            return;
        if (m_heard.elapsed() >= idleMs) {
            LOG_DEBUG(LogModule::SESSION, QStringLiteral("[TVCommunicateClient] page silent for %1 ms, closed, viewid:%2")
                                              .arg(idleMs)
                                              .arg(logPeerText(m_viewId)));
            // abort() and not close(): a page that has gone silent could not be expected to answer
            // a closing handshake, and close() would wait for one.
            m_socket->abort();
            return;
        }
        m_socket->ping();
    });
    // Three ticks fit in the limit, so a single lost pong does not close the page. With idleMs =
    // 30000 a ping goes out every 10000 ms, and a page that never answers is closed around the
    // third or fourth tick. qMax keeps the interval at 1 ms or more when the division gives 0.
    watch->start(qMax(1, idleMs / 3));
}

bool TVCommunicateClient::mayLog()
{
    return m_server->mayLogPageLine();
}

// Handles one text message of the page; what the parser does not accept is dropped without an
// answer. onChartReady and onInitViewId tie this client to a view id, by which findClient() later
// picks it. writeJSConsole ends in the log, while the other functions, the two that set the id
// included, are passed on through viewMessageSignal.
void TVCommunicateClient::processTextMessage(QString message)
{
    const auto parsed = chartaccess::parsePageMessage(message.toUtf8());
    if (!parsed)
        return;
    const QJsonObject& o = *parsed;
    const QString function = o.value(QStringLiteral("function")).toString();
    const QString viewId = o.value(QStringLiteral("viewId")).toString();
    if (function == QLatin1String("onChartReady") || function == QLatin1String("onInitViewId")) {
        // Set before the signal at the end goes out, so a receiver that replies to the view at
        // once already finds this client under its id.
        m_viewId = viewId;
        // The level is tested before mayLog(), because mayLog() uses up a line of the shared
        // budget even when nothing would be written.
        if (LOG_ENABLED(LogModule::SESSION, LogLevel::Info) && mayLog())
            LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicateClient] %1, viewId:%2")
                                             .arg(function, logPeerText(viewId)));
    } else if (function == QLatin1String("writeJSConsole")) {
        if (LOG_ENABLED(LogModule::SESSION, LogLevel::Debug) && mayLog())
            LOG_DEBUG(LogModule::SESSION, QStringLiteral("[TVCommunicateClient] writeJSConsole type:%1, log:%2, viewId:%3")
                                              .arg(logPeerText(o.value(QStringLiteral("type")).toString(), 16),
                                                   logPeerText(o.value(QStringLiteral("log")).toString(), 320),
                                                   logPeerText(m_viewId)));
        return;
    }
    emit m_server->viewMessageSignal(o);
}

// ---------------------------------------------------------------- server

// Pages decide how often these lines come, and a page that connects again
// and again is a new connection each time: the budget is the server's, over
// all pages and their connections, not one per connection.
bool TVCommunicate::mayLogPageLine()
{
    // The minute begins with the first line asked for after the previous one has run out, not on
    // the clock's full minutes. isValid() covers the first call, when the timer has not been
    // started yet.
    if (!m_pageLogMinute.isValid() || m_pageLogMinute.elapsed() >= 60000) {
        m_pageLogMinute.start();
        m_pageLogLines = 0;
    }
    // The count stops at one above the limit, so the notice below is logged once a minute. With a
    // limit of 10, calls 1 to 10 return true, call 11 raises the count to 11 and logs the notice,
    // and from call 12 on this test returns false.
    if (m_pageLogLines > TVCommunicateClient::kLogLinesPerMinute)
        return false;
    if (++m_pageLogLines <= TVCommunicateClient::kLogLinesPerMinute)
        return true;
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[TVCommunicate] pages cause more than %1 logged lines a minute, "
                            "no more are logged this minute")
                 .arg(TVCommunicateClient::kLogLinesPerMinute));
    return false;
}

// The hook is shared by all servers of the process and asked for each order that is sent to a
// page. Setting an empty function brings back the default, in which all four flags count as set.
void TVCommunicate::setOrderOperability(OrderOperability hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_orderOperability = std::move(hook);
}

// A queued signal copies its arguments by their registered type, so these types have to be known
// before a signal that carries them crosses a thread. The constructor therefore calls this before
// it makes any connection.
void TVCommunicate::registerMetaTypes()
{
    qRegisterMetaType<UIShowStruct::STOrderData>("UIShowStruct::STOrderData");
    qRegisterMetaType<Bar>("Bar");
    // One type under two names, because a queued connection looks a type up by the name the
    // signal's declaration spells.
    qRegisterMetaType<market_quote::BaseQuotData>("BaseQuotData");
    qRegisterMetaType<market_quote::BaseQuotData>("market_quote::BaseQuotData");
    qRegisterMetaType<BaseConfig::ThemesType>("BaseConfig::ThemesType");
    qRegisterMetaType<TVCommunicateClient*>("TVCommunicateClient*");
    registerKlineMetaTypes();
}

// The server moves itself to the chart thread, so its slots run there, and calls queued before
// startUp() wait until that thread runs. Qt does not move an object that has a parent, so parent
// must be null for this to work. Both threads are only created here; they start in startUp().
TVCommunicate::TVCommunicate(CSessionManagement* sessions, QObject* parent)
    : IChartBridge(parent), m_generation(++g_generation), m_token(chartaccess::makeToken())
{
    registerMetaTypes();
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("TVCommunicate Thread"));
    moveToThread(m_thread);
    connect(m_thread, &QThread::started, this, &TVCommunicate::httpServerInit);
    connect(this, &TVCommunicate::switchConnSignal, this, &TVCommunicate::switchConnSlot);
    m_queryThread = new QThread();
    m_queryThread->setObjectName(QStringLiteral("Chart Query Thread"));
    m_tradingViewInterface = new TradingViewInterface(sessions);
    m_tradingViewInterface->moveToThread(m_queryThread);
    TradingViewInterface* provider = m_tradingViewInterface;
    // First on the thread, before anything queued for the provider.
    connect(m_queryThread, &QThread::started, provider, [this, provider] {
        // The direct connection runs this on the query thread itself, ahead of its event loop. The
        // stage is tested because shutDown() may have come between the start of the thread and
        // this point; init() is skipped then.
        setThreadCrashHandlers();
        if (stage() == Stage::Running)
            provider->init();
    }, Qt::DirectConnection);
}

TVCommunicate::~TVCommunicate()
{
    // What the thread uses is freed below: a server deleted while its thread
    // still runs is stopped first, whatever that takes. Torn down already,
    // the thread at most still leaves its loop.
    if (QThread::currentThread() != m_thread) {
        // With -1 the wait has no limit, so this cannot end in the abandoned stage, in which the
        // teardown would free an object that is already being destroyed.
        if (stage() == Stage::Running)
            shutDown(-1);
        // A server that frees itself gets here through deleteLater() on the target thread while
        // the chart thread may still be returning from teardown(). These waits let both threads
        // end before their QThread objects are deleted; for a thread that never started, wait()
        // returns at once.
        m_thread->wait();
        m_queryThread->wait();
    }
    // After a teardown these pointers are null and the list is empty, so the deletes do nothing
    // then.
    delete m_printTimer;
    delete m_webSocketListener;
    delete m_webSocketServer;
    delete m_httpFront;
    qDeleteAll(m_clientList);
    m_clientList.clear();
    delete m_answers;
    // Never started: nothing of it runs.
    delete m_tradingViewInterface;
    delete m_queryThread;
    delete m_thread;
}

// The result is a snapshot: the stage may change as soon as the lock is released. Code that has to
// test the stage and change it in one step, as startUp() and shutDown() do, must hold m_lifeMutex
// itself.
TVCommunicate::Stage TVCommunicate::stage() const
{
    std::lock_guard<std::mutex> lock(m_lifeMutex);
    return m_stage;
}

// Works once per object: any stage but Created makes it return, so a server that was shut down
// cannot be started again.
void TVCommunicate::startUp()
{
    {
        std::lock_guard<std::mutex> lock(m_lifeMutex);
        if (m_stage != Stage::Created)
            return;
        // Set before the threads start, because what runs first on each of them tests for Running
        // and does nothing in another stage.
        m_stage = Stage::Running;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] Start TVCommunicate thread"));
    m_queryThread->start(QThread::InheritPriority);
    m_thread->start(QThread::InheritPriority);
}

// True means the chart thread has ended and the caller may delete the object; false means the
// caller must not touch it any more. A negative waitMs waits without limit. It has to be called
// from a thread other than the chart thread, since it waits for that one to end.
bool TVCommunicate::shutDown(int waitMs)
{
    bool neverStarted = false;
    {
        std::lock_guard<std::mutex> lock(m_lifeMutex);
        switch (m_stage) {
        case Stage::Created:
            neverStarted = true;
            break;
        case Stage::Running:
            break;
        case Stage::Stopping:
            return false; // another call waits for it; not ours to decide
        case Stage::Abandoned:
        case Stage::FreesItself:
            return false; // given up before: it is no longer the caller's
        case Stage::TornDown:
            // Stopped before: at most the thread still leaves its loop.
            m_thread->wait();
            return true;
        }
        // Changed under the same lock as the test above, so of two calls at the same time one goes
        // on and the other sees Stopping; the teardown is queued once.
        m_stage = Stage::Stopping;
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] shutDown thread"));
    // Only the teardown, queued after this, frees the provider.
    m_tradingViewInterface->abortQueries();
    // The teardown hands the object to the calling thread. There the caller can delete it or, once
    // the wait has been given up, that thread's event loop runs the deleteLater().
    QThread* target = QThread::currentThread();
    emit finished();
    // The teardown runs on the chart thread after what it is doing now.
    QMetaObject::invokeMethod(this, [this, target] { teardown(target); }, Qt::QueuedConnection);
    // Never started: the thread runs only the teardown, which hands the
    // object back to the caller's thread.
    if (neverStarted)
        m_thread->start(QThread::InheritPriority);
    const bool ended = waitMs < 0 ? m_thread->wait() : m_thread->wait(QDeadlineTimer(waitMs));
    // The wait can run out just while the teardown finishes. Both sides decide under this lock: if
    // the teardown came first, the stage is TornDown and the object is the caller's; if this side
    // comes first, it sets Abandoned and the teardown frees the object. So exactly one of them
    // owns it.
    std::lock_guard<std::mutex> lock(m_lifeMutex);
    if (ended || m_stage == Stage::TornDown) {
        // Torn down just after the wait gave up: only the loop's end is left.
        m_thread->wait();
        return true;
    }
    // Given up: the teardown frees the object.
    m_stage = Stage::Abandoned;
    return false;
}

// The last work of the chart thread. The order counts: the ports are withdrawn first so that no
// new view picks them up, then the query thread ends, then its answers are dropped, then listeners
// and pages go, and only then does the object leave the thread that all of these belong to.
void TVCommunicate::teardown(QThread* target)
{
    {
        // The inner block destroys this timer before the object is handed over below.
        RuntimeLogger timer(QString::fromLatin1(LogModule::SESSION),
                            QStringLiteral("[TVCommunicate] destory this(%1)").arg(reinterpret_cast<quintptr>(this)));
        // Withdrawn only while newest, so a newer server's ports stay.
        BaseConfig::instance()->withdrawChartServer(m_generation);
        // The provider goes on its own thread (its queries were aborted),
        // after the work queued before; then what it sent back is dropped.
        if (TradingViewInterface* provider = std::exchange(m_tradingViewInterface, nullptr)) {
            // The member is already null here, so switchConnSlot() and askProvider() queue nothing
            // more. A QObject must not be deleted from outside while its own thread may be
            // delivering events to it, hence the deletion is queued there; quit() then ends that
            // thread's loop, which lets wait() return.
            if (m_queryThread->isRunning()) {
                QMetaObject::invokeMethod(provider, [provider] {
                    delete provider;
                    QThread::currentThread()->quit();
                }, Qt::QueuedConnection);
                m_queryThread->wait();
            } else {
                delete provider; // never ran
            }
        }
        // Deleting the receiver also removes the calls still queued for it, so no result reaches a
        // client that is freed below. It must come after the query thread has ended, because that
        // thread posts to this object until then.
        delete m_answers;
        m_answers = nullptr;
        if (m_printTimer) {
            m_printTimer->stop();
            delete m_printTimer;
            m_printTimer = nullptr;
        }
        // The listener passes each accepted socket to m_webSocketServer, so it goes first; the
        // other way round a connection could reach a server that is already freed.
        delete m_webSocketListener;
        m_webSocketListener = nullptr;
        if (m_webSocketServer) {
            m_webSocketServer->close();
            delete m_webSocketServer;
            m_webSocketServer = nullptr;
        }
        delete m_httpFront;
        m_httpFront = nullptr;
        // The clients' sockets and timers live on this thread, so they are deleted here at once
        // and not left for after the move.
        qDeleteAll(m_clientList);
        m_clientList.clear();
    }
    // Qt lets an object be pushed away only from the thread it lives on, so the caller could not
    // do this for itself. Events still queued for the object move along with it.
    moveToThread(target);
    // Called before the stage changes, because a caller that sees TornDown waits for this thread
    // at once and may then delete the object.
    m_thread->quit();
    std::lock_guard<std::mutex> lock(m_lifeMutex);
    if (m_stage == Stage::Abandoned) {
        // The destructor may now start on the target thread while this function still runs. It
        // takes m_lifeMutex through stage() and then waits for this thread, so the members outlast
        // the rest of this function.
        m_stage = Stage::FreesItself;
        deleteLater();
    } else {
        m_stage = Stage::TornDown;
    }
}

// Can be called from other threads: the signal is queued to the chart thread, where
// m_tradingViewInterface may be read.
void TVCommunicate::switchConnection(int type, const QString& ip, int port)
{
    emit switchConnSignal(type, ip, port);
}

// Runs on the chart thread, the one on which teardown() clears the provider, so the null test
// still holds when the call is queued. Type 0 switches the query connection and type 2 the
// subscription connection; another type does nothing.
void TVCommunicate::switchConnSlot(int type, QString ip, int port)
{
    TradingViewInterface* provider = m_tradingViewInterface;
    if (!provider)
        return;
    QMetaObject::invokeMethod(provider, [provider, type, ip, port] {
        if (type == 0)
            provider->switchQueryConnection(ip, port);
        else if (type == 2)
            provider->switchSubConnection(ip, port);
    }, Qt::QueuedConnection);
}

// Runs work on the query thread and then done on the chart thread with its result, so a slow query
// does not hold up the sockets. Call it on the chart thread. work must own copies of what it
// needs, as it runs beside this thread. done may run much later, or not at all when a teardown
// comes first, so it has to look its client up again by view id and must not keep a pointer to it.
template <typename T>
void TVCommunicate::askProvider(std::function<T(TradingViewInterface*)> work, std::function<void(T)> done)
{
    // Copied into locals so that the query thread uses these values and does not read members that
    // the chart thread may clear.
    TradingViewInterface* provider = m_tradingViewInterface;
    QObject* back = m_answers;
    if (!provider || !back)
        return;
    QMetaObject::invokeMethod(provider, [provider, back, work = std::move(work), done = std::move(done)] {
        T result = work(provider);
        // back lives until this thread has ended: see teardown.
        QMetaObject::invokeMethod(back, [done, result] { done(result); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

// Opens the HTTP listener and then the WebSocket listener, publishes both ports, and last connects
// the signals that lead to the pages. A listener that cannot open ends the function early, so a
// half-open server is neither published nor announced by serving().
void TVCommunicate::httpServerInit()
{
    // A server shut down without ever being started still runs its thread for the teardown, and a
    // shutdown can also overtake the start. No port may be opened in either case.
    if (stage() != Stage::Running)
        return;
    setThreadCrashHandlers();
    // Made here and not in the constructor, so that it lives on the chart thread and the calls
    // queued to it run there.
    m_answers = new QObject();
    // The token, Host and Origin decide on the head, before any body is read.
    m_httpFront = new ChartHttpFront([this](const chartaccess::HttpHead& head) {
        // Read for each request, not when the front is built: m_httpPort gets its value below,
        // once the front is listening.
        return chartaccess::httpRequestAllowed(head.headers, head.rawQuery, m_httpPort, m_token);
    });
    // Refusals leave without the CORS headers.
    m_httpFront->setAfterRequest([](ChartHttpReply& reply) {
        const auto add = [&reply](const char* name, const char* value) {
            reply.headers.append(qMakePair(QByteArray(name), QByteArray(value)));
        };
        add("Server", "Super server!");
        add("Access-Control-Allow-Origin", "*");
        add("Access-Control-Allow-Headers", "x-requested-with");
        add("Access-Control-Allow-Methods", "POST, GET, OPTIONS");
    });
    // Port 0 lets the system pick a free one, so several servers can run side by side. If
    // listening fails, m_httpPort stays 0, which the next test looks for.
    if (m_httpFront->listen(QHostAddress::LocalHost, 0))
        m_httpPort = m_httpFront->serverPort();
    if (m_httpPort == 0) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[TVCommunicate] HttpServer failed to listen LocalHost"));
        return;
    }
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[TVCommunicate] httpPort:%1").arg(m_httpPort));
    // This server never listens itself; it gets its sockets through handleConnection() from the
    // capped listener below.
    m_webSocketServer = new QWebSocketServer(QStringLiteral("server"), QWebSocketServer::NonSecureMode);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this, &TVCommunicate::onNewConnection);
    // Refused before the upgrade: a page of another origin never gets a socket.
    connect(m_webSocketServer, &QWebSocketServer::originAuthenticationRequired, this,
            [](QWebSocketCorsAuthenticator* auth) { auth->setAllowed(chartaccess::webSocketOriginAllowed(auth->origin())); },
            Qt::DirectConnection);
    connect(this, &TVCommunicate::socketDisconnected, this, &TVCommunicate::onSocketDisconnected);
    // The listener in front bounds how many connections are open. Qt sets
    // no time for a handshake handed over this way: one that is not done
    // within the page limits' time is closed, which frees its place.
    m_webSocketListener = new CappedTcpServer(m_pageLimits.maxConnections, [this](QTcpSocket* socket) {
        // A child of the socket, so it is gone as soon as the socket is and cannot fire for a dead
        // connection.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [this, socket] {
            if (LOG_ENABLED(LogModule::SESSION, LogLevel::Debug) && mayLogPageLine())
                LOG_DEBUG(LogModule::SESSION, QStringLiteral("[TVCommunicate] page handshake not done in time, closed"));
            socket->abort();
        });
        // Qt wraps this socket in the QWebSocket it hands over without a
        // link back to it: the connection's two ends find its record.
        const QString key =
            connectionKey(socket->localAddress(), socket->localPort(), socket->peerAddress(), socket->peerPort());
        m_handshakes.insert(key, Handshake{deadline, false, false});
        // The timer's address tells one connection from the next. If the same two ends are in use
        // again before the old socket is destroyed, the key leads to the new connection's record;
        // its deadline differs, so the old socket leaves it alone.
        connect(socket, &QObject::destroyed, this, [this, key, deadline] {
            auto it = m_handshakes.find(key);
            if (it != m_handshakes.end() && it.value().deadline == deadline)
                m_handshakes.erase(it);
        });
        // The head is judged as it came in, before Qt's handshake reads it
        // (its slot is queued; this one is direct and connected first):
        // peeked, so Qt still finds every byte.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, key, deadline] {
            // Runs again whenever bytes arrive, until the head is whole, and parses it from its
            // first byte each time.
            chartaccess::HttpHead head;
            // The same cap as the HTTP side's default, 8 * 1024 = 8192 bytes.
            const qsizetype cap = ChartHttpFront::Limits().maxHeadBytes;
            const auto status = chartaccess::parseHttpHead(socket->peek(cap), cap, head);
            // The record stays unjudged for now, and onNewConnection() turns away a page whose
            // record is still unjudged.
            if (status == chartaccess::HeadStatus::Incomplete)
                return;
            // One verdict per connection: what follows the head is WebSocket data, which must not
            // be parsed as another head.
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            // A status other than Complete counts as refused. The port compared is the WebSocket
            // listener's own, not m_httpPort, since that is the one the page names as its host
            // here.
            const bool allowed = status == chartaccess::HeadStatus::Complete
                                 && chartaccess::httpRequestAllowed(head.headers, head.rawQuery,
                                                                    m_webSocketListener->serverPort(), m_token);
            auto it = m_handshakes.find(key);
            if (it == m_handshakes.end() || it.value().deadline != deadline)
                return;
            // Only noted here. Qt still has to finish the handshake, and onNewConnection() acts on
            // the verdict after that.
            it->judged = true;
            it->allowed = allowed;
            if (allowed)
                m_webSocketListener->markAuthenticated(socket);
        }, Qt::DirectConnection);
        // Armed before Qt is given the socket, so the limit covers the whole handshake, including
        // a peer that connects and sends nothing.
        deadline->start(m_pageLimits.handshakeMs);
        m_webSocketServer->handleConnection(socket);
    });
    if (!m_webSocketListener->listen(QHostAddress::LocalHost, 0)) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[TVCommunicate] WebSocketServer failed to listen LocalHost"));
        return;
    }
    const quint16 wsPort = m_webSocketListener->serverPort();
    LOG_DEBUG(LogModule::SESSION, QStringLiteral("[TVCommunicate] websocketPort:%1").arg(wsPort));
    // Published only now, as one value with the token: a view never pairs
    // this HTTP port with an older WebSocket port.
    BaseConfig::ChartServerAccess access;
    access.generation = m_generation;
    access.httpPort = m_httpPort;
    access.webSocketPort = wsPort;
    access.token = m_token;
    BaseConfig::instance()->publishChartServer(access);

    // A signal sent before its connection exists is lost and not queued, so these are in place
    // before serving() tells that the server can be used. The senders may be on other threads; the
    // slots run on this one.
    connect(this, &TVCommunicate::initRouteSignal, this, &TVCommunicate::onInitRoute);
    connect(this, &TVCommunicate::setSymbolSignal, this, &TVCommunicate::onSetSymbol);
    connect(this, &TVCommunicate::visibleRangeChangedSignal, this, &TVCommunicate::onvisibleRangeChanged);
    connect(this, &TVCommunicate::setPositionSignal, this, &TVCommunicate::onSetPosition);
    connect(this, &TVCommunicate::addExchTradeSignal, this, &TVCommunicate::onAddExchTrade);
    connect(this, &TVCommunicate::clearExchTradeSignal, this, &TVCommunicate::onClearExchTrade);
    connect(this, &TVCommunicate::setPositionInfoSignal, this, &TVCommunicate::onSetPositionInfo);
    connect(this, &TVCommunicate::inUpdateStopLossProfitPrice, this, &TVCommunicate::onUpdateStopLossProfitPrice);
    connect(this, &TVCommunicate::inSetResolution, this, &TVCommunicate::onSetResolution);
    // The provider lives on the query thread, so its signals arrive here as queued calls, in the
    // same way as its answers.
    connect(m_tradingViewInterface, &TradingViewInterface::subApiReconnectedSignal, this,
            &TVCommunicate::onSubApiReconnected);
    connect(m_tradingViewInterface, &TradingViewInterface::refreshDataSignal, this, &TVCommunicate::onRefreshData);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] httpServerInit ok"));
    m_printTimer = new QTimer();
    m_printTimer->setInterval(3000);
    connect(m_printTimer, &QTimer::timeout, this, &TVCommunicate::onPrintSocket);
    emit serving();
}

void TVCommunicate::logSymbolMismatch(const QString& viewId, const QString& requested)
{
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[TVCommunicate] symbol not equal, viewid=%1, current symbol=%2, request symbol=%3")
                  .arg(viewId, m_viewSymbolMap.value(viewId), requested));
}

// The symbol last set for the view decides. A request for another one, such as a late request
// after the view has switched, gets an empty object at once and does not reach the provider.
void TVCommunicate::symbolsAnswer(const QString& viewId, const QByteArray& rawQuery,
                                  std::function<void(ChartHttpReply)> answer)
{
    const QStringList parts = chartaccess::splitQuery(rawQuery);
    const QString symbol = chartaccess::queryValue(parts, QStringLiteral("symbol="));
    auto it = m_viewSymbolMap.constFind(viewId);
    if (it == m_viewSymbolMap.constEnd() || *it != symbol) {
        logSymbolMismatch(viewId, symbol);
        answer(jsonResponse(QJsonObject()));
        return;
    }
    // answer travels inside the second function, so the connection keeps waiting until the
    // provider's result is back on this thread.
    askProvider<QJsonObject>([symbol](TradingViewInterface* p) { return p->onSymbols(symbol); },
                             [answer](const QJsonObject& o) { answer(jsonResponse(o)); });
}

// Works like symbolsAnswer(), with the bar size and the time span added. The parameters may come
// in any order; of a repeated one the last counts, and a missing from or to stays 0.
void TVCommunicate::historyAnswer(const QString& viewId, const QByteArray& rawQuery,
                                  std::function<void(ChartHttpReply)> answer)
{
    QString symbol, resolution;
    quint32 from = 0, to = 0;
    for (const QString& part : chartaccess::splitQuery(rawQuery)) {
        // Each mid() skips the name and its "=": 7 characters for "symbol=", 11 for "resolution=",
        // 5 for "from=" and 3 for "to=". A name changed here needs its number changed too.
        if (part.startsWith(QLatin1String("symbol=")))
            symbol = part.mid(7);
        else if (part.startsWith(QLatin1String("resolution=")))
            resolution = part.mid(11);
        else if (part.startsWith(QLatin1String("from=")))
            from = chartaccess::parseTime(part.mid(5));
        else if (part.startsWith(QLatin1String("to=")))
            to = chartaccess::parseTime(part.mid(3));
    }
    auto it = m_viewSymbolMap.constFind(viewId);
    if (it == m_viewSymbolMap.constEnd() || *it != symbol) {
        logSymbolMismatch(viewId, symbol);
        answer(jsonResponse(QJsonObject()));
        return;
    }
    // Kept for onSetPositionInfo(), which asks for bars of this size. It is one value for the
    // server, so the latest history request that passed the symbol test sets it, whichever view
    // sent it.
    m_resolution = resolution;
    askProvider<QJsonObject>(
        [symbol, resolution, from, to](TradingViewInterface* p) { return p->onHistory(symbol, resolution, from, to); },
        [answer](const QJsonObject& o) { answer(jsonResponse(o)); });
}

// Adds the routes of one view. m_routedViews keeps a view that calls again from adding them twice:
// routes are tried in the order they were added, so the second set would never be reached and the
// list would only grow.
void TVCommunicate::onInitRoute(const QString& viewId)
{
    if (!m_httpFront || m_routedViews.contains(viewId))
        return;
    m_routedViews.insert(viewId);
    // The id is escaped: "a.b" must not also answer "aXb". The trailing "?"
    // makes the last letter optional, as the page's paths expect. No route
    // takes a body.
    using chartaccess::HttpHead;
    const QString id = QRegularExpression::escape(viewId);
    // The config and the clock are the provider's constants: answered here.
    m_httpFront->route(QStringLiteral("/api/%1/config?").arg(id), [this](const HttpHead&, const QByteArray&) {
        // This calls the provider from the chart thread, as the clock route does, so onConfig()
        // and onTime() must not come to depend on state the query thread changes. The pointer
        // cannot be null here: teardown() clears it and deletes the front in one go on this
        // thread, without handling a request in between.
        return jsonResponse(m_tradingViewInterface->onConfig());
    });
    m_httpFront->route(QStringLiteral("/api/%1/time?").arg(id), [this](const HttpHead&, const QByteArray&) {
        ChartHttpReply reply;
        reply.contentType = QByteArrayLiteral("text/plain");
        reply.body = m_tradingViewInterface->onTime().toUtf8();
        return reply;
    });
    // What the provider knows of a symbol, and its bars, come from its thread.
    using Answer = ChartHttpFront::Answer;
    m_httpFront->routeDeferred(QStringLiteral("/api/%1/symbols?").arg(id),
                               [this, viewId](const HttpHead& head, const QByteArray&, const Answer& answer) {
                                   symbolsAnswer(viewId, head.rawQuery, answer);
                               });
    m_httpFront->routeDeferred(QStringLiteral("/api/%1/history?").arg(id),
                               [this, viewId](const HttpHead& head, const QByteArray&, const Answer& answer) {
                                   historyAnswer(viewId, head.rawQuery, answer);
                               });
}

// Turns a finished handshake into a client, provided the verdict noted for its head allows it.
// Refused sockets are closed and the loop goes on to the next pending one; it stops after the
// first page it accepts.
void TVCommunicate::onNewConnection()
{
    while (m_webSocketServer && m_webSocketServer->hasPendingConnections()) {
        QWebSocket* socket = m_webSocketServer->nextPendingConnection();
        if (!socket)
            return;
        // The handshake is done: its deadline gives way to the page's idle
        // watch.
        const Handshake handshake = m_handshakes.take(
            connectionKey(socket->localAddress(), socket->localPort(), socket->peerAddress(), socket->peerPort()));
        // take() has removed the record, so the socket's destroyed handler finds nothing of this
        // connection to erase. The timer must stop here, or it would abort a page that is already
        // in use.
        if (handshake.deadline)
            handshake.deadline->stop();
        // The HTTP side's one rule (the token, Host naming this port on
        // loopback, the origin rule), given on the head as it came in.
        if (!handshake.judged || !handshake.allowed) {
            // Nothing read or sent: closed as a policy violation and freed later.
            socket->setParent(m_webSocketServer);
            // The parent set above frees the socket with the server if nothing else does so
            // earlier. The 5-second timer is for a peer that never completes the close; when
            // disconnected() comes as well, the two deleteLater() calls still delete the socket
            // once.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(5000, socket, &QObject::deleteLater);
            continue;
        }
        // Beyond these Qt closes the page with 1009 before reading on.
        socket->setMaxAllowedIncomingFrameSize(static_cast<quint64>(m_pageLimits.maxMessageBytes));
        socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(m_pageLimits.maxMessageBytes));
        auto* client = new TVCommunicateClient(this);
        client->moveToThread(thread());
        m_clientList.append(client);
        // Must come before watchIdle(), which does nothing for a client that has no socket.
        client->setSocket(socket);
        client->watchIdle(m_pageLimits.idleMs);
        connect(socket, &QWebSocket::textMessageReceived, client, &TVCommunicateClient::processTextMessage);
        connect(socket, &QWebSocket::disconnected, client, &TVCommunicateClient::socketDisconnected);
        if (mayLogPageLine())
            LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] onNewConnection"));
        // One connection per newConnection() signal.
        break;
    }
}

void TVCommunicate::onSocketDisconnected(TVCommunicateClient* pClient)
{
    // A second signal for the same client finds it off the list and stops here, so the client is
    // neither closed nor freed twice.
    if (!m_clientList.contains(pClient))
        return;
    // The close code tells support why a page went: the page's own close,
    // or the server's 1009 for a message over the cap.
    QWebSocket* socket = pClient->socket();
    if (mayLogPageLine())
        LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] Client disconnected, viewid:%1, close code:%2")
                                         .arg(logPeerText(pClient->viewId()),
                                              socket ? QString::number(socket->closeCode()) : QStringLiteral("-")));
    // Taken off before the rest, so that findClient() and the broadcasts pass over this client
    // while its deletion is still pending.
    m_clientList.removeAll(pClient);
    if (socket) {
        // Cut off before close(), so that closing cannot call back into the client and report the
        // same disconnection again.
        socket->disconnect(pClient);
        socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }
    // Not inside the socket's own disconnected(): freed once it returned.
    pClient->deleteLater();
}

// Gives the first client with a socket that is tied to viewId; if two pages carry the same id,
// that is the one that connected earlier. When there is none it logs an error and returns null, so
// callers have to test the result.
TVCommunicateClient* TVCommunicate::findClient(const QString& viewId)
{
    for (TVCommunicateClient* c : m_clientList)
        if (c->socket() && c->viewId() == viewId)
            return c;
    LOG_ERROR(LogModule::SESSION, QStringLiteral("[TVCommunicate] Not found tvclient, viewid:%1").arg(viewId));
    return nullptr;
}

void TVCommunicate::onPrintSocket()
{
    // Indexed by QAbstractSocket::SocketState, which runs from 0 for UnconnectedState to 6 for
    // ClosingState, so the order of the names is fixed. A state outside that range is printed as
    // an empty text.
    static const char* names[] = {"UnconnectedState", "HostLookupState", "ConnectingState", "ConnectedState",
                                  "BoundState",       "ListeningState",  "ClosingState"};
    for (TVCommunicateClient* c : m_clientList) {
        if (!c->socket())
            continue;
        const int state = c->socket()->state();
        const QString name = state >= 0 && state <= 6 ? QString::fromLatin1(names[state]) : QString();
        LOG_DEBUG(LogModule::SESSION,
                  QStringLiteral("[TVCommunicate] print socket status, status:%1, viewid:%2").arg(name, logPeerText(c->viewId())));
    }
    LOG_DEBUG(LogModule::SESSION,
              QStringLiteral("[TVCommunicate] print socket status, m_clientList.size()=%1").arg(m_clientList.size()));
}

// Tells the page its symbol, then the provider, and then notes it in the map the HTTP routes
// check. A variant that holds no trade item sends the page an empty symbol instead and ends there.
void TVCommunicate::onSetSymbol(QString viewId, QVariant tradeDataItemVar)
{
    if (!tradeDataItemVar.canConvert<market_quote::TradeDataItem>()) {
        if (TVCommunicateClient* c = findClient(viewId)) {
            QJsonObject o;
            o.insert(QStringLiteral("function"), QStringLiteral("setSymbol"));
            o.insert(QStringLiteral("symbol"), QString());
            c->sendObject(o);
            LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] onSetSymbol empty."));
        }
        return;
    }
    const auto item = tradeDataItemVar.value<market_quote::TradeDataItem>();
    TVCommunicateClient* c = findClient(viewId);
    // With no page for the view the symbol is not remembered anywhere, so it has to be set again
    // once the page is there.
    if (!c)
        return;
    // Without the right the page still gets the symbol, marked with symbolFlag 0, but the provider
    // is not told of the item and does not subscribe to it.
    const bool flag = hasQuoteDisplayRight(item.securityInfo);
    QJsonObject o;
    o.insert(QStringLiteral("function"), QStringLiteral("setSymbol"));
    o.insert(QStringLiteral("symbol"), item.symbol);
    o.insert(QStringLiteral("symbolFlag"), flag ? 1 : 0);
    o.insert(QStringLiteral("timezone"), QStringLiteral("Asia/Shanghai"));
    o.insert(QStringLiteral("premium"), CSessionInfo::instance()->hasAuthority(22));
    c->sendObject(o);
    // Queued before the page can ask for the symbol: the provider knows it
    // by then.
    if (TradingViewInterface* provider = flag ? m_tradingViewInterface : nullptr) {
        QMetaObject::invokeMethod(provider, [provider, item, viewId] {
            provider->saveTradeDataItem(item);
            provider->subSymbol(item.symbol, viewId);
        }, Qt::QueuedConnection);
    }
    // From here on the symbols and history routes accept this symbol for the view and answer the
    // previous one with an empty object. The page's request cannot slip in between the message
    // above and this line, because requests are served on this same thread.
    m_viewSymbolMap[viewId] = item.symbol;
    LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] viewId:%1, onSetSymbol %2.").arg(viewId, item.symbol));
}

void TVCommunicate::onSetResolution(const QString& value, const QString& viewId)
{
    if (TVCommunicateClient* c = findClient(viewId)) {
        QJsonObject o;
        o.insert(QStringLiteral("function"), QStringLiteral("setResolution"));
        o.insert(QStringLiteral("resolution"), value);
        c->sendObject(o);
    }
}

void TVCommunicate::onSetThemes(BaseConfig::ThemesType themesType)
{
    QJsonObject o;
    o.insert(QStringLiteral("function"), QStringLiteral("setThemes"));
    o.insert(QStringLiteral("themesType"), static_cast<int>(themesType));
    // Goes to all pages, including those that have not named their view yet; sendObject() passes
    // over a client without a socket.
    for (TVCommunicateClient* c : m_clientList)
        c->sendObject(o);
}

void TVCommunicate::onSetPosition(const QString& viewId, const QString& text, const QString& price, int position,
                                  double unrealizedPNL, int)
{
    if (TVCommunicateClient* c = findClient(viewId)) {
        QJsonObject o;
        o.insert(QStringLiteral("function"), QStringLiteral("position"));
        o.insert(QStringLiteral("positionText"), text);
        o.insert(QStringLiteral("PNL"), unrealizedPNL);
        o.insert(QStringLiteral("price"), price);
        o.insert(QStringLiteral("position"), position);
        o.insert(QStringLiteral("scale"), 2);
        o.insert(QStringLiteral("themesType"), UiData::instance()->getThemesType());
        c->sendObject(o);
    }
}

// The message needs a time and a price from the latest bars, and those are the provider's. So it
// goes in two steps: the bars are read on the query thread, and sendPositionInfo() builds the
// message back on this one.
void TVCommunicate::onSetPositionInfo(const QString& viewId, const QString& name, const double& dbTradeLimit,
                                      const double& dbContractSize)
{
    if (!findClient(viewId) || !m_viewSymbolMap.contains(viewId))
        return;
    // No history request has set a resolution yet; one-minute bars are taken and kept until a
    // request sets another.
    if (m_resolution.isEmpty())
        m_resolution = QStringLiteral("1");
    const QByteArray symbol = m_viewSymbolMap.value(viewId).toUtf8();
    const QByteArray resolution = m_resolution.toUtf8();
    askProvider<QVector<Bar>>(
        [symbol, resolution](TradingViewInterface* p) {
            QVector<Bar> bars;
            p->queryLatestBars(symbol, resolution, bars);
            return bars;
        },
        [this, viewId, name, dbTradeLimit, dbContractSize](const QVector<Bar>& bars) {
            sendPositionInfo(viewId, name, dbTradeLimit, dbContractSize, bars);
        });
}

void TVCommunicate::sendPositionInfo(const QString& viewId, const QString& name, double dbTradeLimit,
                                     double dbContractSize, const QVector<Bar>& bars)
{
    // The page may have gone while the query ran, so it is looked up again and not carried over
    // from the first step. Without bars there is no time or price to send, and first() and last()
    // below need at least one.
    TVCommunicateClient* c = bars.isEmpty() ? nullptr : findClient(viewId);
    if (!c)
        return;
    QJsonObject o;
    o.insert(QStringLiteral("function"), QStringLiteral("setPotionInfo"));
    // Time and price can come from different bars: the time is the first bar's, the price the last
    // bar's close. With a single bar both are its own.
    o.insert(QStringLiteral("time"), static_cast<qint64>(bars.first().time));
    o.insert(QStringLiteral("price"), bars.last().close);
    o.insert(QStringLiteral("name"), name);
    // The cast cuts off the fraction: 100000.75 is sent as 100000.
    o.insert(QStringLiteral("accountSize"), static_cast<qint64>(dbTradeLimit));
    o.insert(QStringLiteral("ContractSize"), dbContractSize);
    o.insert(QStringLiteral("riskDisplayMode"), QStringLiteral("money"));
    c->sendObject(o);
}

// Builds one order mark for the page. The hook, or its default, tells which actions the order
// allows; the answer becomes a bit mask, and that mask also decides which of the order's times is
// shown.
void TVCommunicate::onAddExchTrade(const QString& viewId, const QString& priceStr, UIShowStruct::STOrderData order)
{
    TVCommunicateClient* c = findClient(viewId);
    if (!c)
        return;
    // Only the four flags are read from this copy. The rest of the message comes from order, so a
    // hook that alters other fields does not change what the page shows.
    UIShowStruct::STOrderData checked = order;
    {
        // Held through the call too, so the hook cannot be replaced while it runs. A hook must
        // therefore not call setOrderOperability() itself: the mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_hookMutex);
        if (g_orderOperability) {
            checked = g_orderOperability(order);
        } else {
            checked.modifyFlag = checked.cancelFlag = checked.activeFlag = checked.inactiveFlag = 1;
        }
    }
    // Each bit stands for an action that is not available: 1 modify, 2 cancel, 4 active, 8
    // inactive. 16 is added for status 5 with nothing filled. An order whose modify and cancel
    // flags are 1 while the other two are 0 gives 4 + 8 = 12; one with all four at 1 gives 0
    // unless the last test adds 16.
    int operType = 0;
    if (checked.modifyFlag != 1)
        operType += 1;
    if (checked.cancelFlag != 1)
        operType += 2;
    if (checked.activeFlag != 1)
        operType += 4;
    if (checked.inactiveFlag != 1)
        operType += 8;
    // The quantity is a floating-point number, so anything below 1e-9 is taken as zero and not
    // compared with 0 exactly.
    if (order.status == 5 && order.filledQuantity < 1e-9)
        operType += 16;
    // As soon as one bit is set the mark carries the time the order was created, otherwise the
    // time of its last update. The label and the time field below both use this value.
    const QDateTime when = operType != 0 ? order.createTime : order.updateTime;
    const QString label = tr("orderNo:%1, %2, quantity:%3, filled:%4, price:%5, date:%6")
                              .arg(order.orderNo, order.side == 0 ? tr("buy") : tr("sell"))
                              .arg(order.quantity, 0, 'g', 6)
                              .arg(order.filledQuantity, 0, 'g', 6)
                              .arg(priceStr, formatDateTime(when));
    QJsonObject o;
    o.insert(QStringLiteral("function"), QStringLiteral("addExchTrade"));
    o.insert(QStringLiteral("orderNo"), order.orderNo);
    o.insert(QStringLiteral("dir"), order.side);
    // The fill's price places the mark (0: nothing filled); the working
    // list takes the orders the broker has working, whatever filled.
    o.insert(QStringLiteral("price"), order.filledQuantity > 1e-9 ? order.filledPrice : 0.0);
    o.insert(QStringLiteral("working"), UIShowStruct::isWorking(order));
    o.insert(QStringLiteral("quantity"), order.quantity);
    // An order without a valid time sends 0, since an invalid QDateTime has no meaningful seconds.
    o.insert(QStringLiteral("time"), when.isValid() ? when.toSecsSinceEpoch() : 0);
    o.insert(QStringLiteral("text"), label);
    // The price as the label reads it: a working order's own price, for the
    // page's short row of it.
    o.insert(QStringLiteral("priceText"), priceStr);
    o.insert(QStringLiteral("operType"), operType);
    o.insert(QStringLiteral("premium"), CSessionInfo::instance()->hasAuthority(22));
    c->sendObject(o);
}

void TVCommunicate::onClearExchTrade(QString viewId)
{
    if (TVCommunicateClient* c = findClient(viewId)) {
        QJsonObject o;
        o.insert(QStringLiteral("function"), QStringLiteral("clearExchTrade"));
        c->sendObject(o);
    }
}

void TVCommunicate::onUpdateStopLossProfitPrice(const QString& viewId, const QString& name, double dbLimitPrice,
                                                double dbStopLossPrice, double dbStopProfitPrice, int scal)
{
    if (TVCommunicateClient* c = findClient(viewId)) {
        QJsonObject o;
        o.insert(QStringLiteral("function"), QStringLiteral("UpdateStopLossProfitPrice"));
        o.insert(QStringLiteral("name"), name);
        o.insert(QStringLiteral("limitPrice"), dbLimitPrice);
        o.insert(QStringLiteral("stopLossPrice"), dbStopLossPrice);
        o.insert(QStringLiteral("stopProfitPrice"), dbStopProfitPrice);
        o.insert(QStringLiteral("scale"), scal);
        c->sendObject(o);
    }
}

// Items flagged is_converted_score are written as fractions from their multiplier and decimals;
// the others follow the item's spread table. The variant has to hold a TradeDataItem, which
// onvisibleRangeChanged() tests before the request starts.
QString TVCommunicate::formatItemPrice(double price, const QVariant& itemVar) const
{
    const auto item = itemVar.value<market_quote::TradeDataItem>();
    if (item.securityInfo.is_converted_score)
        return formatFractionPrice(price, item.securityInfo.price_multiplier, item.securityInfo.price_decimal);
    return item.spreadTable.formatPrice(price, 0);
}

// Finds the bars with the highest and the lowest price in the part of the chart the page shows,
// and sends both. The search runs on the cached bars, so when it finds nothing the page gets no
// message.
void TVCommunicate::onvisibleRangeChanged(const QString& viewId, uint beginTime, uint endTime,
                                          const QString& resolution, QVariant tradeDataItemVar)
{
    if (!tradeDataItemVar.canConvert<market_quote::TradeDataItem>())
        return;
    if (!findClient(viewId) || !m_viewSymbolMap.contains(viewId))
        return;
    // On the provider's thread, after the history answers that wrote the
    // bars it reads.
    struct Marks
    {
        // While this is false, high and low hold no result and are not read.
        bool found = false;
        Bar high, low;
    };
    // Copied here because the map belongs to the chart thread, while the search runs on the query
    // thread.
    const QString symbol = m_viewSymbolMap.value(viewId);
    askProvider<Marks>(
        [symbol, resolution, beginTime, endTime](TradingViewInterface* p) {
            Marks m;
            m.found = p->FindTheBarFromTheCache(symbol, resolution, beginTime, endTime, m.high, m.low);
            return m;
        },
        [this, viewId, tradeDataItemVar](const Marks& m) {
            // Looked up again, as the page may have closed while the search waited its turn.
            TVCommunicateClient* c = m.found ? findClient(viewId) : nullptr;
            if (c)
                sendPriceRange(c, m.high, m.low, tradeDataItemVar);
        });
}

void TVCommunicate::sendPriceRange(TVCommunicateClient* c, const Bar& highBar, const Bar& lowBar,
                                   const QVariant& tradeDataItemVar)
{
    QJsonObject o;
    o.insert(QStringLiteral("function"), QStringLiteral("getPriceRance"));
    // Each price goes out twice, as formatted text and as a plain number. The maximum is the high
    // of the one bar and the minimum the low of the other, each with its own bar's time.
    o.insert(QStringLiteral("maxPriceStr"), formatItemPrice(highBar.high, tradeDataItemVar));
    o.insert(QStringLiteral("maxPrice"), highBar.high);
    o.insert(QStringLiteral("maxPriceTime"), static_cast<qint64>(highBar.time));
    o.insert(QStringLiteral("minPriceStr"), formatItemPrice(lowBar.low, tradeDataItemVar));
    o.insert(QStringLiteral("minPrice"), lowBar.low);
    o.insert(QStringLiteral("minPriceTime"), static_cast<qint64>(lowBar.time));
    c->sendObject(o);
}

void TVCommunicate::onSubApiReconnected()
{
    for (TVCommunicateClient* c : m_clientList) {
        // sendObject() would pass over such a client as well; the test here also keeps the log
        // from naming a page that was sent nothing.
        if (!c->socket())
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("function"), QStringLiteral("subApiReconnected"));
        c->sendObject(o);
        LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] send msg to client(viewid:%1):%2")
                                         .arg(logPeerText(c->viewId()), QStringLiteral("subApiReconnected")));
    }
}

// Like onSubApiReconnected(), a bare notice to every page with a socket. It carries no data.
void TVCommunicate::onRefreshData()
{
    for (TVCommunicateClient* c : m_clientList) {
        if (!c->socket())
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("function"), QStringLiteral("refreshData"));
        c->sendObject(o);
        LOG_INFO(LogModule::SESSION, QStringLiteral("[TVCommunicate] send msg to client(viewid:%1):%2")
                                         .arg(logPeerText(c->viewId()), QStringLiteral("refreshData")));
    }
}
