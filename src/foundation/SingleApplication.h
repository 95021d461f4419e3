#pragma once
// The application object that allows one running copy per key (the
// application name and the user id unless a key is set): a one-byte shared-memory segment
// marks a running copy and a local server of the same name receives the
// messages of later starts. A later start sends "running" and the first copy
// brings its login dialog or main window to the front.

#include <QApplication>
#include <QSharedMemory>
#include <QString>

class QLocalServer;

class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int& argc, char** argv);
    ~SingleApplication() override;

    void setKey(const QString& key);
    QString key() const { return m_key; }

    // True when this is the first copy: it holds the segment and listens.
    // False when another copy runs and answers on the local socket (then send
    // it "running" and end). A segment whose owner no longer answers was left
    // by a copy that died (segments outlive a killed process on Unix): it is
    // taken over.
    bool startInstance();
    bool isRunning() const { return m_otherRunning; }

    // Sends a text to the running copy; false when none answers in time.
    bool sendMessage(const QString& message, int timeoutMs = kConnectTimeoutMs);

    // How long a later start waits for the running copy's local socket. A
    // live copy accepts at once (the kernel queues the connection even while
    // its event loop is busy), so this only bounds a hung machine.
    static constexpr int kConnectTimeoutMs = 1000;
    // The one message that means "come to the front".
    static constexpr const char* kRunningMessage = "running";

signals:
    // Every complete message received from a later start.
    void messageReceived(const QString& message);

private slots:
    void onNewConnection();

private:
    bool otherCopyAnswers() const;
    bool listen();
    void handleMessage(const QString& message);

    QString m_key;
    QSharedMemory m_memory;
    QLocalServer* m_server = nullptr;
    bool m_otherRunning = false;
};

typedef SingleApplication CSingleApplication;
