#pragma once
// The chart bridge as the session manager sees it. The bridge itself (local
// HTTP and WebSocket server of the web chart, its k-line clients) lives in a
// higher library; it registers a factory here at start-up
// (CSessionManagement::setChartBridgeFactory), so this library never
// includes it. Views connect to the bridge object's own signals.

#include <QObject>
#include <QString>

#include <functional>

class IChartBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IChartBridge() override = default;

    // Starts its thread; it reads the k-line addresses from the stored
    // server record (CSessionInfo) when it starts.
    virtual void startUp() = 0;
    // Ends its thread within waitMs. True when it ended: the manager then
    // deletes the bridge (later, on the bridge's thread of affinity). False:
    // the caller no longer touches it; it frees itself once its thread has
    // let go (one that never does is left in memory). On replacement the
    // manager passes 0, at exit what is left of its deadline.
    virtual bool shutDown(int waitMs) = 0;
    // Type 0 reconnects the k-line query client, type 2 the real-time
    // subscription client; other types are ignored. Any thread.
    virtual void switchConnection(int type, const QString& ip, int port) = 0;
};

// Makes a new bridge without parent; null when none can be made.
using ChartBridgeFactory = std::function<IChartBridge*()>;
