#pragma once
// Watchdog of one HTTP reply: hands the reply to its handler when it finishes
// or, at the latest, when the time-out expires while it still runs (the
// handler then sees a running reply with no error and a partial body, and
// deleting the reply ends the request). It is the reply's child and goes
// with it. The reply is handed over once only: a reply that finishes after
// its time-out was handled is not handled a second time.

#include <QObject>

class QNetworkReply;

class QReplyTimeout : public QObject
{
    Q_OBJECT
public:
    QReplyTimeout(QNetworkReply* reply, int timeoutMs);
    ~QReplyTimeout() override;

signals:
    void finished(QNetworkReply* reply);

public slots:
    void finishedSlot();

private slots:
    void onTimeout();

private:
    void handOver();

    bool m_handedOver = false;
};
