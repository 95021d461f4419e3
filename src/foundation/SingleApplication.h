#pragma once
// The application object that allows one running copy per key (the
// application name and the user id unless a key is set). Who is first is
// decided under one lock file in the user's runtime directory, held for the
// whole life of the copy; only the holder creates the one-byte shared-memory
// segment that marks a running copy and listens on a local server of the same
// name, which receives the messages of later starts. A later start sends
// "running" and the first copy brings its login dialog or main window to the
// front.

#include <QApplication>
#include <QSharedMemory>
#include <QString>

#include <memory>

class QLockFile;

class QLocalServer;

class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    void setKey(const QString& key);
    QString key() const { return m_key; }

    // True when this is the first copy: it holds the instance lock, the
    // segment and listens. False when a live copy holds the lock (then send
    // it "running" and end); a copy still starting is waited for until it
    // answers (at most kStartWaitMs). A lock, segment or socket file left by a
    // copy that died is taken over; a name a live copy may own is never
    // removed.
    bool startInstance();
    bool isRunning() const { return m_otherRunning; }
    // Gives the key up before the process ends (the local server closed,
    // the segment detached, the instance lock released), so that a copy
    // started now becomes the first one. Safe to call twice.
    void releaseInstance();

    // Sends a text to the running copy; false when none answers in time.
    bool sendMessage(const QString& message, int timeoutMs = kConnectTimeoutMs);

    // How long a later start waits for the running copy's local socket. A
    // live copy accepts at once (the kernel queues the connection even while
    // its event loop is busy), so this only bounds a hung machine.
    static constexpr int kConnectTimeoutMs = 1000;
    // How long a later start waits for a copy that holds the lock but does
    // not answer yet (it is between taking the lock and listening).
    static constexpr int kStartWaitMs = 5000;
    // The instance lock of a key: in the user's runtime directory.
    static QString lockFilePath(const QString& key);
    // The one message that means "come to the front".
    static constexpr const char* kRunningMessage = "running";

signals:
    // Every complete message received from a later start.
    void messageReceived(const QString& message);

private slots:
    void onNewConnection();

private:
    bool otherCopyAnswers() const;
    // Takes the instance lock, or learns that a live copy holds it.
    enum class LockResult { Taken, HeldByLiveCopy, Unavailable };
    LockResult tryInstanceLock();
    void becomeFirst();
    bool listen();
    void handleMessage(const QString& message);

    QString m_key;
    std::unique_ptr<QLockFile> m_instanceLock;
    QSharedMemory m_memory;
    QLocalServer* m_server = nullptr;
    bool m_otherRunning = false;
};

typedef SingleApplication CSingleApplication;
