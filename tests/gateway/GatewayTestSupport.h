#pragma once
// Helpers of the gateway tests: a log captured into a temporary directory, a
// main-thread collector of the link's result signals, and a reconnect timer
// the test fires by hand.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <vector>

#include "LogCapture.h"
#include "LoginRecords.h"
#include "MsgPkg.h"
#include "ReconnectTimer.h"

class CDuvParseMsg;

// The frame header's fields copied out of the packed wire struct: a check
// such as EXPECT_EQ binds a reference, which a packed field's misaligned
// address must not be given (undefined behaviour).
struct HeadFields
{
    uint8_t startFlag = 0;
    uint32_t msgLen = 0;
    uint32_t cmd = 0;
    uint32_t requestId = 0;
    char result = 0;
    uint8_t fixedByte = 0;
};

inline HeadFields headFields(const STCommHead& h)
{
    return {h.startFlag, h.msgLen, h.cmd, h.requestId, h.result, h.fixedByte};
}

// A packet's header, in host order as the packer keeps it.
inline HeadFields hostHead(const STMsgPkg& pkg)
{
    return headFields(pkg.head);
}

// One emitted (command id, record) pair.
struct Outcome
{
    QString signal;  // signal name without "out"/"Signal", e.g. "LoginProcess"
    uint msgType = 0;
    QVariant value;
};

// Receives the parse worker's signals on the main thread (queued when the
// worker runs on its own thread, direct otherwise).
class OutcomeCollector : public QObject
{
    Q_OBJECT
public:
    explicit OutcomeCollector(CDuvParseMsg* parse);

    QList<Outcome> outcomes;
    QList<bool> statuses;
    int resendCount = 0;

    QList<Outcome> of(uint msgType) const;
    // Waits (running the event loop) until n outcomes of msgType arrived.
    bool waitFor(uint msgType, int n = 1, int timeoutMs = 5000) const;
    bool waitForStatuses(int n, int timeoutMs = 5000) const;
};

// A reconnect timer that only records: the test fires it.
class ManualReconnectTimer : public CReconnectTimer
{
    Q_OBJECT
public:
    void start(int msec) override
    {
        requested.push_back(msec);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Fires the pending shot (as the timer's time-out would).
    void fire()
    {
        active = false;
        emit timeout();
    }

    std::vector<int> requested;
    bool active = false;
};

// Hands a frame to the parse worker the way the receive worker does.
void deliverFrame(CDuvParseMsg& parse, uint32_t cmd, uint32_t requestId, char result, const std::string& body);

// Typed access to an outcome's record.
template <class T>
T recordOf(const Outcome& o)
{
    return o.value.value<T>();
}
