#pragma once
// Keeps the product-master cache (LocalData.db) and the in-memory stores in
// step: fills the security and spread-table stores at start-up, hands the
// cached futures lists and option chains to the market data centre, and
// writes the stores back once, a while after start, on Qt's global pool.
// Lives on the GUI thread; talks to the centre only through its bus signals
// (ids 62-67), which the centre connects.
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

#include "InnerMessage.h"

class QTimer;
class CSqlite3LocalDataClient;

class LocalDataManage : public CInnerMessage
{
    Q_OBJECT
public:
    // The process-wide manager on the default cache file; never destroyed.
    static LocalDataManage* instance();

    // Opens the database through the client (created or migrated tables)
    // and arms the single save after saveDelayMs.
    explicit LocalDataManage(CSqlite3LocalDataClient* client, int saveDelayMs = 360000, QObject* parent = nullptr);
    // Waits for the pool jobs that have started (they use the manager and
    // its client); a job still queued then does nothing when it starts.
    ~LocalDataManage() override;

    bool isDatabaseReady() const { return m_dbReady; }

    // Reads five tables into the stores; true when all five reads worked.
    bool load();
    // Posts the cached futures lists (64) and option chains (67).
    void loadFutureListAndOptionInfo();
    // Writes five tables from the stores; true when all five writes worked.
    bool save();

    // Pool jobs: the timed save, and one job per message received.
    void asyncSaveAll();
    void asyncSave(IMsgPtr msg);
    // Pool jobs that have started and not ended (any thread).
    int runningJobs() const;

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    // What the pool jobs share with the manager; it outlives the manager
    // while a queued job still holds it.
    struct JobState
    {
        QMutex mutex;
        QWaitCondition idle;
        int running = 0;
        bool closing = false;
    };

    void startJob(std::function<void()> job);

    CSqlite3LocalDataClient* m_client;
    bool m_dbReady = false;
    QTimer* m_saveTimer = nullptr;
    std::shared_ptr<JobState> m_jobState = std::make_shared<JobState>();
};

// The free forms of the two pool jobs, on the process-wide manager.
void __asyncSaveAll();
void __asyncSave(IMsgPtr msg);
