#pragma once
// Keeps the product-master cache (LocalData.db) and the in-memory stores in
// step: fills the security and spread-table stores at start-up, hands the
// cached futures lists and option chains to the market data centre, and
// writes the stores back once, a while after start, on Qt's global pool.
// Lives on the GUI thread; talks to the centre only through its bus signals
// (ids 62-67), which the centre connects.
#include <QString>

#include <atomic>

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
    // Waits (at most 5 s) for its pool jobs.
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

public slots:
    void onIMsgSlot(IMsgPtr msgPtr) override;

private:
    void startJob(std::function<void()> job);

    CSqlite3LocalDataClient* m_client;
    bool m_dbReady = false;
    QTimer* m_saveTimer = nullptr;
    std::atomic<int> m_jobs{0};
};

// The free forms of the two pool jobs, on the process-wide manager.
void __asyncSaveAll();
void __asyncSave(IMsgPtr msg);
