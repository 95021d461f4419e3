#pragma once
// The notice poller, on "HttpClientThread": asks the notice service for the
// to-do list once when its thread starts and then every poll interval
// (120000 ms), with an HTTP GET; a reply is handled when it finishes or, at
// the latest, after the reply time-out (5000 ms), so requests never overlap.
// Items of kind "NOTICE" leave as one outTodoListSignal.

#include <QObject>
#include <QString>

#include "HttpClientStruct.h"

class QNetworkAccessManager;
class QNetworkReply;
class QThread;
class QTimer;

class CHttpClient : public QObject
{
    Q_OBJECT
public:
    // Reads the address and the version from the [Announcement] group of the
    // server configuration.
    explicit CHttpClient(QObject* parent = nullptr);
    // The same with the address and version given (the sandbox, tests).
    CHttpClient(const QString& todoUrl, const QString& appVersion, QObject* parent = nullptr);
    ~CHttpClient() override;

    // Before startUp. Values of 0 or less keep the defaults.
    void setIntervals(int pollMs, int replyTimeoutMs);

    // Starts the thread unless it runs.
    void startUp();
    // Ends the thread; from another thread it waits (at most waitMs). True
    // once the thread has ended; false while it still runs (asked from its
    // own thread, or not ended in time). The object is never freed under its
    // running thread: the destructor waits for the thread when this fails.
    bool shutDown(int waitMs = 5000);
    bool isRunning() const;

signals:
    void outTodoListSignal(HttpClient::TodoNoticeList todoList);

public slots:
    // The status bar closed the notices: polling stops until the next startUp.
    void onTodoClosed();

private slots:
    void run();
    void onTodoTimer();
    void onTodoRsp(QNetworkReply* reply);

private:
    void sendRequest();
    void onThreadFinished();

    QThread* pThread;
    QTimer* pTodoTimer = nullptr;
    QNetworkAccessManager* pNetworkManager = nullptr;
    QString strTodoUrl;
    QString strAcceptLanguage;
    QString strAppVersion;
    int m_pollMs = 120000;
    int m_replyTimeoutMs = 5000;
};
