#include "MarketDataThread.h"

#include <QMetaMethod>
#include <QThread>

#include "CrashHandler.h"
#include "LogModule.h"
#include "LogThread.h"
#include "ThreadStateRegistry.h"

MarketDataThread::MarketDataThread(QObject* parent) : QObject(parent), m_thread(new QThread()), m_session(this)
{
    m_thread->setObjectName(QStringLiteral("MarketDataThread data Thread(%1)").arg(quintptr(this)));
    moveToThread(m_thread);
    // The session is no child of ours: it moves too, so a connect (building
    // the client, stopping the old one) runs here and not on the caller's
    // thread.
    m_session.moveToThread(m_thread);
    connect(m_thread, &QThread::started, this, &MarketDataThread::initRun);
    // Direct: quit is thread-safe, and `finished` comes from the worker's
    // own thread (retire), so nothing waits for the caller's event loop.
    connect(this, &MarketDataThread::finished, m_thread, &QThread::quit, Qt::DirectConnection);
    connect(m_thread, &QThread::finished, this, &QObject::deleteLater);
    connect(this, &QObject::destroyed, m_thread, &QObject::deleteLater);
}

MarketDataThread::~MarketDataThread()
{
    // Deleted from another thread: the end of the thread must not delete us a
    // second time.
    if (QThread::currentThread() != m_thread)
        disconnect(m_thread, &QThread::finished, this, &QObject::deleteLater);
    shutDown();
}

void MarketDataThread::startUp()
{
    m_thread->start(QThread::InheritPriority);
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataThread] start MarketDataThread thread(%1)").arg(quintptr(this)));
}

void MarketDataThread::shutDown()
{
    if (m_thread && m_thread->isRunning()) {
        m_thread->quit();
        // On the worker thread itself (deleted as its thread ends) there is nothing to wait for.
        if (QThread::currentThread() != m_thread)
            m_thread->wait();
    }
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataThread] Stop MarketDataThread thread(%1)").arg(quintptr(this)));
}

void MarketDataThread::retire()
{
    QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
}

void MarketDataThread::connectNns(QString ip, int port)
{
    emit inConnectNnssSignal(ip, port);
}

bool MarketDataThread::subMarketData(QString symbol)
{
    return m_session.subMarketData(symbol);
}

bool MarketDataThread::unsubMarketData(QString symbol)
{
    return m_session.unsubMarketData(symbol);
}

void MarketDataThread::initRun()
{
    setThreadCrashHandlers();
    LOG_INFO(LogModule::SESSION, QStringLiteral("[MarketDataThread] MarketDataThread thread run."));
    CThreadStateRegistry::instance()->setState(ThreadSlot::QuoteFeed, CThreadStateRegistry::Started);
    const auto unique = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    connect(this, &MarketDataThread::finished, this, &QObject::deleteLater, unique);
    connect(this, &MarketDataThread::inConnectNnssSignal, &m_session, &MarketDataSession::outConnectNnssSlot, unique);
    // The record signals are not relayed through this thread: the session
    // hands its records to deliver*() on the parser thread (a queued relay
    // copied every record once more and woke this thread per line).
    connect(&m_session, &MarketDataSession::connectQuoteSignal, this, &MarketDataThread::connectQuoteSignal, unique);
    emit threadStarted();
}

void MarketDataThread::deliverSecurityInfo(const QString& symbol, const market_quote::SecurityInfo& info)
{
    m_mailbox->postDefinition(symbol, info);
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MarketDataThread::securityInfo_signal);
    if (isSignalConnected(signal))
        emit securityInfo_signal(symbol, info);
}

bool MarketDataThread::everySnapshotListened() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MarketDataThread::securityData_signal);
    return isSignalConnected(signal);
}

void MarketDataThread::deliverSnapshot(const QString& symbol, const market_quote::BaseQuotData& quote)
{
    m_mailbox->postSnapshot(symbol, quote);
    if (everySnapshotListened())
        emit securityData_signal(symbol, quote);
}

void MarketDataThread::deliverTicker(const QString& flag, const QString& symbol, const QVariant& data)
{
    m_mailbox->postTicker(flag, symbol, data);
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MarketDataThread::ticker_signal);
    if (isSignalConnected(signal))
        emit ticker_signal(flag, symbol, data);
}

void MarketDataThread::deliverOrderDepth(const QString& symbol, const market_quote::OrderDepthData& depth)
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&MarketDataThread::orderDepthData_signal);
    if (isSignalConnected(signal))
        emit orderDepthData_signal(symbol, depth);
    m_mailbox->postDepth(symbol, market_quote::OrderDepthData(depth));
}

void MarketDataThread::handOver()
{
    if (m_mailbox->wakeDue())
        emit recordsPending_signal();
}
