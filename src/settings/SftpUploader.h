#pragma once
// The SFTP side of the log upload. ISftpUploader does one blocking upload
// on the caller's thread; SecureFileUploader runs it for the upload worker
// and reports the result queued, so the worker's state is settled first.
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>

struct SftpParameters
{
    QString host;
    QString userName;
    QString password;  // never logged
    int port = 22;
    int timeoutSeconds = 15;
    // "SHA256:<base64>" the server's host key must have.
    QString hostKeySha256;
};

class ISftpUploader
{
public:
    virtual ~ISftpUploader() = default;
    // Uploads the local file into the remote directory under its own name;
    // never replaces a remote file. Blocks; false with a reason on failure.
    virtual bool upload(const SftpParameters& params, const QString& localFile, const QString& remoteDir,
                        QString* error) = 0;
    // Thread-safe: makes a running and every later upload fail at once
    // (the worker is being stopped).
    virtual void interrupt() = 0;
    // Lets uploads run again after interrupt(); called while none runs (the
    // worker starts anew).
    virtual void resume() = 0;
};

// libssh: password login after the host key matched its pin, the file
// opened exclusively and written in 64 KiB pieces. Connecting is bounded by
// the time-out; the whole transfer by a deadline of size / rate + slack,
// at which (or at interrupt) the socket is shut down under the blocked call.
class LibsshSftpUploader : public ISftpUploader
{
public:
    bool upload(const SftpParameters& params, const QString& localFile, const QString& remoteDir,
                QString* error) override;
    void interrupt() override;
    void resume() override;

    // Bytes per second and slack of the transfer deadline.
    void setDeadlineRate(qint64 bytesPerSecond, int slackMs);

private:
    // The fuzz entry point hands over a socket already connected to its
    // "server" (SettingsFuzz.h).
    friend int fuzzSftpServerReplyBytes(const uint8_t* data, size_t size);

    // connectedFd >= 0: the session runs over that socket, which it owns
    // from then on, instead of connecting to params.host.
    bool run(const SftpParameters& params, const QString& localFile, const QString& remoteDir, QString* error,
             int connectedFd);
    void publishSocket(int fd);

    QMutex m_mutex;
    int m_fd = -1;  // the session's socket while one is open
    bool m_interrupted = false;
    qint64 m_rate = 64 * 1024;
    int m_slackMs = 60000;
};

class SecureFileUploader : public QObject
{
    Q_OBJECT
public:
    explicit SecureFileUploader(QObject* parent = nullptr);
    ~SecureFileUploader() override;

    void setConnectionParameters(const QString& host, const QString& userName, const QString& password, int port,
                                 int timeout, const QString& hostKeySha256 = QString());
    // Uploads on this thread, then reports sigUpLoadFinished or loadError
    // queued.
    void startUpload(const QString& remoteDir, const QString& localFile);
    // Thread-safe: ends a running upload at once, and every later one until
    // resume().
    void interrupt();
    void resume();

    // Replaces the SFTP client (tests); takes ownership.
    void setUploader(ISftpUploader* uploader);
    ISftpUploader* uploader() const { return m_uploader; }

signals:
    void sigDownLoadFinished();
    void sigUpLoadFinished();
    void loadError();

private:
    SftpParameters m_params;
    QString m_targetDir;
    QString m_localFile;
    std::atomic<ISftpUploader*> m_uploader{nullptr};
};
