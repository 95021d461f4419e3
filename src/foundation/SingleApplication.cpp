#include "SingleApplication.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <memory>
#include <unistd.h>

#include "AppContext.h"
#include "LogModule.h"
#include "LogThread.h"

namespace {
// A message is a short word; anything longer is not ours and is cut off.
constexpr qint64 kMaxMessageBytes = 1024;
// The application name plus the user id: the segment and the socket live in
// places shared by every user of the machine, and one user's copy must not
// stand in for another user's.
QString defaultKey()
{
    return QCoreApplication::applicationName() + QLatin1Char('_') + QString::number(::getuid());
}
} // namespace

SingleApplication::SingleApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

SingleApplication::~SingleApplication()
{
    releaseInstance();
}

void SingleApplication::releaseInstance()
{
    if (m_server)
        m_server->close();
    if (m_memory.isAttached())
        m_memory.detach();
    // Last: until here a later start finds this copy's name in use.
    if (m_instanceLock)
        m_instanceLock->unlock();
}

void SingleApplication::setKey(const QString& key)
{
    m_key = key;
}

bool SingleApplication::otherCopyAnswers() const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    const bool answered = socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
    return answered;
}

QString SingleApplication::lockFilePath(const QString& key)
{
    // Per user: the runtime directory is the user's own (mode 0700).
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QString name = key;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return dir + QLatin1Char('/') + name + QStringLiteral(".instance.lock");
}

SingleApplication::LockResult SingleApplication::tryInstanceLock()
{
    if (!m_instanceLock) {
        m_instanceLock = std::make_unique<QLockFile>(lockFilePath(m_key));
        // Held for the whole life of the copy: never stale by age, only when
        // the process that wrote it is gone.
        m_instanceLock->setStaleLockTime(0);
    }
    if (m_instanceLock->tryLock(0))
        return LockResult::Taken;
    if (m_instanceLock->error() == QLockFile::LockFailedError)
        return LockResult::HeldByLiveCopy;
    LOG_WARN(LogModule::UI, QStringLiteral("[SingleApplication] No instance lock %1 (error %2)")
                                .arg(lockFilePath(m_key), QString::number(int(m_instanceLock->error()))));
    return LockResult::Unavailable;
}

bool SingleApplication::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::onNewConnection);
    }
    // The socket file of a copy that died stays behind and blocks listen().
    // Only called when no live copy can own the name: this copy holds the
    // instance lock (or, without a lock, nothing answered on the name).
    QLocalServer::removeServer(m_key);
    if (!m_server->listen(m_key)) {
        LOG_ERROR(LogModule::UI, QStringLiteral("[SingleApplication] Cannot listen on %1: %2")
                                     .arg(m_key, m_server->errorString()));
        return false;
    }
    return true;
}

bool SingleApplication::startInstance()
{
    if (m_key.isEmpty())
        m_key = defaultKey();
    m_otherRunning = false;
    const QDeadlineTimer deadline(kStartWaitMs);
    for (;;) {
        switch (tryInstanceLock()) {
        case LockResult::Taken:
            becomeFirst();
            return true;
        case LockResult::Unavailable:
            // Nothing to decide with: a copy that answers is the first.
            if (otherCopyAnswers()) {
                m_otherRunning = true;
                return false;
            }
            becomeFirst();
            return true;
        case LockResult::HeldByLiveCopy:
            if (otherCopyAnswers()) {
                m_otherRunning = true;
                return false;
            }
            break;  // still starting, or just ending: ask again
        }
        if (deadline.hasExpired()) {
            LOG_WARN(LogModule::UI, QStringLiteral("[SingleApplication] The copy holding %1 does not answer")
                                        .arg(lockFilePath(m_key)));
            m_otherRunning = true;
            return false;
        }
        QThread::msleep(20);
    }
}

void SingleApplication::becomeFirst()
{
    m_memory.setKey(m_key);
    if (m_memory.attach()) {
        // Left by a copy that died (segments outlive a killed process on
        // Unix): detaching the last attachment removes it.
        LOG_INFO(LogModule::UI, QStringLiteral("[SingleApplication] Taking over the instance key %1 of a copy that "
                                               "no longer runs").arg(m_key));
        m_memory.detach();
    }
    if (!m_memory.create(1)) {
        // The local server and the lock still mark this copy.
        LOG_WARN(LogModule::UI, QStringLiteral("[SingleApplication] No instance segment for %1: %2")
                                    .arg(m_key, m_memory.errorString()));
    }
    listen();
}

bool SingleApplication::sendMessage(const QString& message, int timeoutMs)
{
    const QString key = m_key.isEmpty() ? defaultKey() : m_key;
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message.toUtf8());
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

void SingleApplication::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The sender writes its text and closes: the message is what arrived
        // until then.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            const QByteArray data = socket->read(kMaxMessageBytes - buffer->size());
            buffer->append(data);
            if (buffer->size() >= kMaxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->read(kMaxMessageBytes - buffer->size()));
            handleMessage(QString::fromUtf8(*buffer).trimmed());
        });
    }
}

void SingleApplication::handleMessage(const QString& message)
{
    if (message.isEmpty())
        return;
    LOG_INFO(LogModule::UI, QStringLiteral("[SingleApplication] Message from a later start: %1").arg(message.left(64)));
    emit messageReceived(message);
    // Only "running" has a meaning; other texts are passed on by the signal
    // and change nothing here.
    if (message != QLatin1String(kRunningMessage) || !g_appContext)
        return;
    QWidget* window = g_appContext->m_loginDialog ? static_cast<QWidget*>(g_appContext->m_loginDialog)
                                                  : g_appContext->m_mainWindow;
    if (!window)
        return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}
