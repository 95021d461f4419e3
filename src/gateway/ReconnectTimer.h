#pragma once
// The single-shot timer of the gateway link's next reconnect attempt. The
// session takes it as an interface so that tests drive the schedule (3000 ms
// after the first loss, then 6000 ms) without waiting for it.
#include <QObject>
#include <QTimer>

class CReconnectTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CReconnectTimer() override = default;

    // Starts (or restarts) the single shot with the given delay.
    virtual void start(int msec) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

// The real one: a single-shot QTimer on the owner's thread.
class CQtReconnectTimer : public CReconnectTimer
{
    Q_OBJECT
public:
    explicit CQtReconnectTimer(QObject* parent = nullptr);

    void start(int msec) override { m_timer.start(msec); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
