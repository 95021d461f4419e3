#pragma once
// Start states of the worker threads. Each worker sets its slot to 0 as the
// first step on its own thread; the start sequence waits for slots 0-13.
#include <QHash>
#include <QMutex>

namespace ThreadSlot {
enum : int {
    CustomerCenterRequest = 0,
    LoadBalance = 1,
    GatewaySend = 2,
    GatewayParse = 3,
    QuoteFeed = 4,
    ProductMaster = 5,
    KlineDownload = 6,
    RealtimeTick = 7,
    HistoryTick = 8,
    GatewayDataCenter = 9,
    AccountDataCenter = 10,
    OrderDataCenter = 11,
    PositionDataCenter = 12,
    MarketDataCenter = 13,
    CustomerCenterReceive = 14,
    GatewayReceive = 15,
    NoticePoller = 25,
};
} // namespace ThreadSlot

class CThreadStateRegistry
{
public:
    static constexpr int Started = 0;
    // The slots the start sequence waits for: 0 to LastAwaitedSlot.
    static constexpr int LastAwaitedSlot = 13;

    // Process-wide registry, created on first use.
    static CThreadStateRegistry* instance();

    void setState(int slot, int state);
    // The slot's state, -1 when it was never set.
    int getState(int slot) const;
    // True when slots 0 to 13 are all present with state 0.
    bool isAllStarted() const;

private:
    mutable QMutex m_mutex;
    QHash<int, int> m_states;
};
