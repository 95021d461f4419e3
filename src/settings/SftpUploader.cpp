/*
 * Uploads one file over SFTP with libssh, blocking the calling thread, and reports the result
 * through queued signals. startUpload() hands the stored parameters to the client, whose run()
 * connects, compares the host key, logs in, writes the file in chunks and closes it. Meanwhile a
 * watchdog thread or interrupt() can end a blocked call by shutting down the socket published in
 * m_fd. The mutex guards that descriptor, the interrupted flag and the deadline settings, and is
 * not held during network calls.
 */
#include "SftpUploader.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

#include "LogThread.h"

namespace {

constexpr qint64 kChunk = 64 * 1024;

// Frees the session (and the SFTP session before it) however the upload ends.
struct SshGuard
{
    ssh_session session = nullptr;
    sftp_session sftp = nullptr;
    sftp_file file = nullptr;
    // The order matters: the file handle works through the SFTP session, and that one through the
    // SSH session. Members still null were never opened and are skipped.
    ~SshGuard()
    {
        if (file)
            sftp_close(file);
        if (sftp)
            sftp_free(sftp);
        if (session) {
            if (ssh_is_connected(session))
                ssh_disconnect(session);
            ssh_free(session);
        }
    }
};

// Wakes at the deadline unless told the transfer ended.
class Watchdog
{
public:
    Watchdog(std::chrono::milliseconds limit, std::function<void()> onExpire)
        : m_thread([this, limit, expire = std::move(onExpire)] {
              std::unique_lock<std::mutex> lock(m_mutex);
              // wait_for returns false only when the limit passed with m_done still false. expire
              // then runs with this object's mutex held and takes the uploader's mutex, so a
              // Watchdog must not be destroyed by a thread holding the uploader's mutex: join()
              // would never return.
              if (!m_changed.wait_for(lock, limit, [this] { return m_done; }))
                  expire();
          })
    {
    }
    ~Watchdog()
    {
        {
            // Setting the flag under the lock keeps the wake-up from falling between the thread's
            // check of m_done and its wait.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    // Declared last because the thread starts during construction and uses the mutex, the
    // condition and the flag at once; they have to exist before it.
    std::thread m_thread;
};

// Returns the SHA-256 fingerprint as text with its "SHA256:" prefix, or an empty string when the
// key or its hash cannot be obtained. The key, the hash and the printable text are each released
// with their own libssh call.
QString hostKeyFingerprint(ssh_session session)
{
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(session, &key) != SSH_OK)
        return QString();
    unsigned char* hash = nullptr;
    size_t length = 0;
    QString text;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        char* printable = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
        if (printable) {
            text = QString::fromLatin1(printable);
            ssh_string_free_char(printable);
        }
        ssh_clean_pubkey_hash(&hash);
    }
    ssh_key_free(key);
    return text;
}

} // namespace

void LibsshSftpUploader::setDeadlineRate(qint64 bytesPerSecond, int slackMs)
{
    QMutexLocker lock(&m_mutex);
    // The rate divides the file size in run(), so it is kept at 1 or more.
    m_rate = qMax<qint64>(1, bytesPerSecond);
    m_slackMs = qMax(0, slackMs);
}

void LibsshSftpUploader::publishSocket(int fd)
{
    QMutexLocker lock(&m_mutex);
    m_fd = fd;
    // An interrupt() during ssh_connect finds no descriptor and can only set the flag; the socket
    // is shut down here once it becomes known. A descriptor of -1 just withdraws the published
    // one.
    if (m_interrupted && fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void LibsshSftpUploader::interrupt()
{
    QMutexLocker lock(&m_mutex);
    m_interrupted = true;
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

void LibsshSftpUploader::resume()
{
    QMutexLocker lock(&m_mutex);
    // Only the flag is cleared; a socket that was shut down stays unusable, and the next upload
    // opens its own.
    m_interrupted = false;
}

bool LibsshSftpUploader::upload(const SftpParameters& params, const QString& localFile, const QString& remoteDir,
                                QString* error)
{
    return run(params, localFile, remoteDir, error, -1);
}

bool LibsshSftpUploader::run(const SftpParameters& params, const QString& localFile, const QString& remoteDir,
                             QString* error, int connectedFd)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // A given socket is the session's once ssh_connect has it; until then
    // an early end closes it here.
    auto failUnconnected = [&](const QString& text) {
        if (connectedFd >= 0)
            ::close(connectedFd);
        return fail(text);
    };
    QFile source(localFile);
    if (!source.open(QIODevice::ReadOnly))
        return failUnconnected(QStringLiteral("cannot read %1").arg(localFile));
    qint64 rate = 0;
    int slackMs = 0;
    {
        // Copies the settings under the lock, so a later setDeadlineRate() affects the next
        // transfer and not this one.
        QMutexLocker lock(&m_mutex);
        if (m_interrupted)
            return failUnconnected(QStringLiteral("stopped"));
        rate = m_rate;
        slackMs = m_slackMs;
    }

    SshGuard guard;
    guard.session = ssh_new();
    if (!guard.session)
        return failUnconnected(QStringLiteral("no session"));
    const QByteArray host = params.host.toUtf8();
    const QByteArray user = params.userName.toUtf8();
    const unsigned int port = static_cast<unsigned int>(params.port);
    const long timeout = params.timeoutSeconds;
    const int noDelay = 1;
    const int processConfig = 0;
    ssh_options_set(guard.session, SSH_OPTIONS_HOST, host.constData());
    ssh_options_set(guard.session, SSH_OPTIONS_PORT, &port);
    ssh_options_set(guard.session, SSH_OPTIONS_USER, user.constData());
    ssh_options_set(guard.session, SSH_OPTIONS_TIMEOUT, &timeout);
    // No ~/.ssh file may change where or how we connect.
    ssh_options_set(guard.session, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    ssh_options_set(guard.session, SSH_OPTIONS_NODELAY, &noDelay);
    if (connectedFd >= 0) {
        socket_t fd = connectedFd;
        ssh_options_set(guard.session, SSH_OPTIONS_FD, &fd);
    }

    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[SecureFileUploader] SecureUploader: Connecting to host %1").arg(params.host));
    if (ssh_connect(guard.session) != SSH_OK)
        return fail(QString::fromUtf8(ssh_get_error(guard.session)));
    publishSocket(ssh_get_fd(guard.session));
    // Locals are destroyed in reverse order: the watchdog thread is joined, the descriptor is
    // withdrawn, and only then does the guard free the session. Neither the watchdog nor
    // interrupt() can therefore shut down a number that was already closed and reused. Keep these
    // declarations in this order.
    struct Unpublish
    {
        LibsshSftpUploader* self;
        ~Unpublish() { self->publishSocket(-1); }
    } unpublish{this};

    // With the default 65536 bytes per second and 60000 ms of slack, a file of 6553600 bytes gets
    // 100000 + 60000 ms, or 160 seconds. An empty file gets the slack alone. The time starts after
    // connecting.
    const auto limit = std::chrono::milliseconds(source.size() * 1000 / rate + slackMs);
    Watchdog watchdog(limit, [this] {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[SecureFileUploader] SecureUploader: transfer deadline passed"));
        // Only this transfer ends: the next task may run.
        QMutexLocker lock(&m_mutex);
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
    });

    // The password goes only to the server whose key we know.
    const QString fingerprint = hostKeyFingerprint(guard.session);
    // The empty pin is refused separately, since a failed fingerprint is empty too and the two
    // would compare equal.
    if (params.hostKeySha256.isEmpty() || fingerprint != params.hostKeySha256) {
        LOG_ERROR(LogModule::SESSION,
                  QStringLiteral("[SecureFileUploader] SecureUploader: host key %1 does not match the pinned key")
                      .arg(fingerprint));
        return fail(QStringLiteral("host key mismatch"));
    }
    const QByteArray password = params.password.toUtf8();
    // The null user name makes libssh use the one set in the session options.
    if (ssh_userauth_password(guard.session, nullptr, password.constData()) != SSH_AUTH_SUCCESS)
        return fail(QString::fromUtf8(ssh_get_error(guard.session)));

    LOG_INFO(LogModule::SESSION, QStringLiteral("[SecureFileUploader] SecureUploader: Creating SFTP channel..."));
    guard.sftp = sftp_new(guard.session);
    if (!guard.sftp || sftp_init(guard.sftp) != SSH_OK) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[SecureFileUploader] SecureUploader: Error null channel"));
        return fail(QStringLiteral("no SFTP channel"));
    }
    const QByteArray remote = (remoteDir + QLatin1Char('/') + QFileInfo(localFile).fileName()).toUtf8();
    // O_EXCL makes the open fail when the remote name exists, and mode 0600 asks for access by the
    // owner only.
    guard.file = sftp_open(guard.sftp, remote.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!guard.file) {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[SecureFileUploader] SecureUploader: Invalid Job"));
        return fail(QString::fromUtf8(ssh_get_error(guard.session)));
    }
    LOG_INFO(LogModule::SESSION,
             QStringLiteral("[SecureFileUploader] SecureUploader: Starting job %1").arg(QString::fromUtf8(remote)));
    QByteArray chunk;
    while (!(chunk = source.read(kChunk)).isEmpty()) {
        // A short count is treated as a failure just like a negative one; the rest of the chunk is
        // not sent again.
        if (sftp_write(guard.file, chunk.constData(), size_t(chunk.size())) != chunk.size())
            return fail(QString::fromUtf8(ssh_get_error(guard.session)));
    }
    // read() returns an empty chunk both at the end of the file and on an error, so the two are
    // told apart here before success is reported.
    if (source.error() != QFileDevice::NoError)
        return fail(QStringLiteral("read error"));
    const int closed = sftp_close(guard.file);
    // Cleared before the result is checked, so the guard does not close the handle a second time
    // on either return.
    guard.file = nullptr;
    if (closed != SSH_NO_ERROR)
        return fail(QString::fromUtf8(ssh_get_error(guard.session)));
    return true;
}

SecureFileUploader::SecureFileUploader(QObject* parent) : QObject(parent), m_uploader(new LibsshSftpUploader) {}

SecureFileUploader::~SecureFileUploader()
{
    delete m_uploader.load();
}

void SecureFileUploader::setUploader(ISftpUploader* uploader)
{
    // The old client is deleted at once, so no upload or interrupt() may still be using it.
    delete m_uploader.exchange(uploader);
}

void SecureFileUploader::setConnectionParameters(const QString& host, const QString& userName,
                                                 const QString& password, int port, int timeout,
                                                 const QString& hostKeySha256)
{
    m_params.host = host;
    m_params.userName = userName;
    m_params.password = password;
    m_params.port = port;
    m_params.timeoutSeconds = timeout;
    m_params.hostKeySha256 = hostKeySha256;
}

void SecureFileUploader::interrupt()
{
    if (ISftpUploader* uploader = m_uploader.load())
        uploader->interrupt();
}

void SecureFileUploader::resume()
{
    if (ISftpUploader* uploader = m_uploader.load())
        uploader->resume();
}

void SecureFileUploader::startUpload(const QString& remoteDir, const QString& localFile)
{
    m_targetDir = remoteDir;
    m_localFile = localFile;
    QString error;
    ISftpUploader* uploader = m_uploader.load();
    // Without a client this counts as a failure with an empty error text, and loadError is
    // reported.
    const bool ok = uploader && uploader->upload(m_params, m_localFile, m_targetDir, &error);
    if (ok) {
        LOG_INFO(LogModule::SESSION, QStringLiteral("[SecureFileUploader] SecureUploader: Finished job %1 OK")
                                         .arg(QFileInfo(m_localFile).fileName()));
        // The queued call emits the signal from this object's event loop, after startUpload() has
        // returned; without a running loop in that thread nothing is reported.
        QMetaObject::invokeMethod(this, &SecureFileUploader::sigUpLoadFinished, Qt::QueuedConnection);
    } else {
        LOG_ERROR(LogModule::SESSION, QStringLiteral("[SecureFileUploader] SecureUploader: Error: %1").arg(error));
        QMetaObject::invokeMethod(this, &SecureFileUploader::loadError, Qt::QueuedConnection);
    }
}
