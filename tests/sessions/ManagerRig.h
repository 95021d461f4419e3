#pragma once
// The session manager against real peers on 127.0.0.1: customer centre, load
// balancer, gateway, product master, k-line service and two market-data sets
// (quote feed, real-time publisher, history ticks, k-line query), all
// in-process; a recording chart bridge registered as the factory.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>

#include "ChartBridge.h"
#include "LoadBalanceInfo.h"
#include "PmsSandboxServer.h"
#include "SandboxCustomerCenter.h"
#include "SandboxGateway.h"
#include "SandboxHistoryTicker.h"
#include "SandboxKlineService.h"
#include "SandboxLoadBalancer.h"
#include "SandboxQuoteFeed.h"
#include "SandboxTickPublisher.h"
#include "SessionManagement.h"

class CProducMasterSession;

// What every recording bridge was asked, in order ("start 1", "switch 1 0
// 127.0.0.1:9", "shutDown 1 wait 0"); the number is the bridge's serial.
struct BridgeJournal
{
    mutable std::mutex mutex;
    QStringList events;
    int made = 0;
    // A bridge whose shut-down takes all the time it is given and fails.
    std::atomic<bool> slowShutDown{false};
    void add(const QString& e)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.append(e);
    }
    QStringList all() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    int count(const QString& prefix) const;
};

class RecordingBridge : public IChartBridge
{
    Q_OBJECT
public:
    RecordingBridge(BridgeJournal* journal, int serial) : m_journal(journal), m_serial(serial) {}
    void startUp() override;
    bool shutDown(int waitMs) override;
    void switchConnection(int type, const QString& ip, int port) override;

private:
    BridgeJournal* m_journal;
    int m_serial;
};

// One market-data set: quote feed, real-time publisher, history ticks and
// the k-line query service.
struct MarketDataSet
{
    sandbox::SandboxQuoteFeed quote;
    sandbox::SandboxTickPublisher realtime;
    sandbox::SandboxHistoryTicker history;
    sandbox::SandboxKlineService klineFast;
    bool start();
    void stop();
    // The customer centre's quote-change body naming this set.
    sandbox::CcsQuoteChange change(int mode) const;
};

struct ManagerRig
{
    ManagerRig();
    ~ManagerRig();

    // Creates the manager (not started) with the rig's addresses.
    void makeManager();
    // Destroys the manager and its product-master session, so that a test
    // can change the options and make another.
    void dropManager();
    // startUp, then waits (as the start-up sequence does) until every
    // session thread has registered as started.
    bool startUp();
    // startUp and connectCustomerCenter; true when the centre's link is up.
    bool startAndConnect();
    // Logs in through the customer centre; true when a record was accepted
    // (the manager's count reached `count`).
    bool login(int count = 1);
    // The rig's addresses as a record (set A).
    LoadBalanceInfo recordA() const;

    CSessionManagement::Options options;
    QTemporaryDir dir;
    BridgeJournal bridges;
    sandbox::SandboxCustomerCenter ccs;
    sandbox::SandboxLoadBalancer lb;
    sandbox::SandboxGateway gateway;
    PmsSandboxServer pms;
    sandbox::SandboxKlineService klineSlow;  // also the k-line file service
    MarketDataSet setA;
    MarketDataSet setB;
    CProducMasterSession* productMaster = nullptr;
    std::unique_ptr<CSessionManagement> manager;
};
