/*
 * Moves data between the local database client and the in-memory stores. load reads five tables
 * and installs them, loadFutureListAndOptionInfo posts two more as bus messages, and save writes
 * the five back from store snapshots. Saving the futures lists and option chains takes a round
 * trip: asyncSaveAll emits empty query messages, and the filled save messages come back through
 * onIMsgSlot, which hands them to asyncSave on a pool thread. The pool jobs and the destructor
 * share a counted state, which keeps the manager alive under a running job.
 */
#include "LocalDataManage.h"

#include <QDateTime>
#include <QThreadPool>
#include <QTimer>

#include "LocalDataMessages.h"
#include "LogModule.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "SpreadTableManage.h"
#include "Sqlite3LocalDataClient.h"

namespace {

QString resultText(bool ok)
{
    return ok ? QStringLiteral("succeeded ") : QStringLiteral("failed");
}

} // namespace

LocalDataManage* LocalDataManage::instance()
{
    // The first caller's thread becomes the home of the manager and its save timer. It has to be a
    // thread that runs an event loop, or the timeout is not delivered.
    static LocalDataManage* manager = new LocalDataManage(CSqlite3LocalDataClient::instance());
    return manager;
}

LocalDataManage::LocalDataManage(CSqlite3LocalDataClient* client, int saveDelayMs, QObject* parent)
    : CInnerMessage(parent), m_client(client)
{
    // A null client leaves m_dbReady false just as a failed initDB does, and then no save timer is
    // made.
    m_dbReady = m_client && m_client->initDB();
    if (m_dbReady) {
        // The default 360000 ms is logged as 6 minutes. The integer division drops a part minute,
        // so 90000 ms would show as 1.
        LOG_INFO(LogModule::CENTER,
                 QStringLiteral("[LocalDataManage] SaveTimer start. Local data will be saved after %1 minutes.")
                     .arg(saveDelayMs / 60000));
        m_saveTimer = new QTimer(this);
        m_saveTimer->setSingleShot(true);
        // The timeout arrives on the manager's own thread, and startJob moves the disk work to the
        // pool so that the event loop is not held up by it.
        connect(m_saveTimer, &QTimer::timeout, this, [this] { startJob([this] { asyncSaveAll(); }); });
        m_saveTimer->start(saveDelayMs);
    } else {
        LOG_ERROR(LogModule::CENTER, QStringLiteral("[LocalDataManage] SaveTimer doesn't start."));
    }
}

LocalDataManage::~LocalDataManage()
{
    if (m_saveTimer)
        m_saveTimer->stop();
    // A running job uses this object and the client until it ends, so there
    // is no giving up on it; a queued one sees `closing` and does nothing.
    QMutexLocker lock(&m_jobState->mutex);
    // Set under the mutex that a job takes before it counts itself. A job has therefore either
    // raised `running` already and is waited for, or it finds the flag and returns.
    m_jobState->closing = true;
    while (m_jobState->running > 0) {
        // wait gives up the mutex while it sleeps, so that ending jobs can lower the count. The
        // 5000 ms only space out the log lines; the loop goes on until the count is 0.
        if (!m_jobState->idle.wait(&m_jobState->mutex, 5000))
            LOG_ERROR(LogModule::CENTER, QStringLiteral("[LocalDataManage] Still waiting for %1 save job(s)")
                                             .arg(m_jobState->running));
    }
}

void LocalDataManage::startJob(std::function<void()> job)
{
    // The lambda holds its own reference to the job state, so a job still queued after the manager
    // is deleted can lock the mutex and read the flag without touching the manager.
    QThreadPool::globalInstance()->start([state = m_jobState, job = std::move(job)] {
        {
            // The lock covers the test and the count, not the job itself, so jobs may overlap and
            // runningJobs does not block for the length of a save.
            QMutexLocker lock(&state->mutex);
            if (state->closing) {
                LOG_INFO(LogModule::CENTER, QStringLiteral("[LocalDataManage] Save job dropped: the manager is gone"));
                return;
            }
            ++state->running;
        }
        job();
        QMutexLocker lock(&state->mutex);
        // Only the last job out wakes the destructor: with two running, the first to end brings
        // the count to 1 and wakes nobody.
        if (--state->running == 0)
            state->idle.wakeAll();
    });
}

int LocalDataManage::runningJobs() const
{
    QMutexLocker lock(&m_jobState->mutex);
    return m_jobState->running;
}

// Each read stands alone. A failed one skips its install step and turns the result to false, and
// the remaining tables are still loaded. A null client fails all five.
bool LocalDataManage::load()
{
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    CSpreadTableManage* spreads = CSpreadTableManage::instance();
    bool ok = true;

    SeriesBaseInfoLoad series;
    if (m_client && m_client->readSeriesBaseInfo(series))
        store->installSeries(series.series, series.stockLists);
    else
        ok = false;

    SecurityInfoMap securities;
    if (m_client && m_client->readSecurityInfo(securities))
        store->installSecurityInfos(securities);
    else
        ok = false;

    SupportedFuturesInfoMap futures;
    if (m_client && m_client->readFutureInfo(futures))
        store->installSupportedFutures(futures);
    else
        ok = false;

    BrokerInfoMap brokers;
    if (m_client && m_client->readBrokerInfo(brokers))
        store->setBrokerInfo(brokers);
    else
        ok = false;

    SpreadTableTextMap codes;
    if (m_client && m_client->readSpreadTable(codes)) {
        // The codes go in before initSpreadTables, because a record handled without them gets no
        // table.
        spreads->setSpreadTableMap(codes);
        store->initSpreadTables(CSpreadTableManage::LocalCache);
    } else {
        ok = false;
    }

    LOG_INFO(LogModule::CENTER, QStringLiteral("[LocalDataManage] sync load local data, cost time:%1 ms, result:%2")
                                    .arg(QDateTime::currentMSecsSinceEpoch() - started)
                                    .arg(resultText(ok)));
    return ok;
}

void LocalDataManage::loadFutureListAndOptionInfo()
{
    auto lists = std::make_shared<ST_IMsg_LocalData_FutureList>(IMsg_LocalData_FutureList_Load);
    if (m_client)
        m_client->readFutureList(lists->mainList, lists->relatedList);
    emit outIMsgSignal(lists);
    auto options = std::make_shared<ST_IMsg_LocalData_OptionInfo>(IMsg_LocalData_OptionInfo_Load);
    if (m_client)
        m_client->readOptionInfo(options->optionInfo);
    emit outIMsgSignal(options);
}

bool LocalDataManage::save()
{
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    SecurityBaseInfoManage* store = SecurityBaseInfoManage::instance();
    bool ok = m_client != nullptr;
    if (m_client) {
        // Copies taken under each store's lock; the disk work holds none.
        ok = m_client->writeSeriesBaseInfo(store->snapshotSeries()) && ok;
        // The write stands in front of `&& ok`, so a table is still written after an earlier one
        // failed. With `ok &&` in front, the first failure would skip the rest.
        ok = m_client->writeSecurityInfo(store->snapshotSecurities()) && ok;
        ok = m_client->writeFutureInfo(store->snapshotSupportedFutures()) && ok;
        ok = m_client->writeBrokerInfo(store->getBrokerInfoMap()) && ok;
        ok = m_client->writeSpreadTable(CSpreadTableManage::instance()->getSpreadTableMap()) && ok;
    }
    LOG_INFO(LogModule::CENTER, QStringLiteral("[LocalDataManage] sync save local data, cost time:%1 ms, result:%2")
                                    .arg(QDateTime::currentMSecsSinceEpoch() - started)
                                    .arg(resultText(ok)));
    return ok;
}

void LocalDataManage::asyncSaveAll()
{
    save();
    // Both messages leave as empty requests. MarketDataCenter fills them on its own thread,
    // changes the type to the matching save type and emits them back.
    emit outIMsgSignal(std::make_shared<ST_IMsg_LocalData_FutureList>(IMsg_LocalData_FutureList_Query));
    emit outIMsgSignal(std::make_shared<ST_IMsg_LocalData_OptionInfo>(IMsg_LocalData_OptionInfo_Query));
}

void LocalDataManage::asyncSave(IMsgPtr msg)
{
    if (!msg)
        return;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    bool ok = false;
    QString label;
    if (msg->msgType == IMsg_LocalData_FutureList_Save) {
        auto m = imsgCast<ST_IMsg_LocalData_FutureList>(msg);
        if (!m)
            return;
        label = QStringLiteral("FutureList");
        ok = m_client && m_client->writeFutureList(m->mainList, m->relatedList);
    } else if (msg->msgType == IMsg_LocalData_OptionInfo_Save) {
        auto m = imsgCast<ST_IMsg_LocalData_OptionInfo>(msg);
        if (!m)
            return;
        label = QStringLiteral("OptionInfo");
        ok = m_client && m_client->writeOptionInfo(m->optionInfo);
    }
    const QString line = QStringLiteral("[LocalDataManage] async save local data[%1], cost time:%2ms, result:%3")
                             .arg(label)
                             .arg(QDateTime::currentMSecsSinceEpoch() - started)
                             .arg(resultText(ok));
    // The centre hands this manager other messages too (the holiday notice
    // at every login): nothing of theirs is saved, so nothing failed.
    if (label.isEmpty())
        LOG_DEBUG(LogModule::CENTER, line);
    else
        LOG_INFO(LogModule::CENTER, line);
}

void LocalDataManage::onIMsgSlot(IMsgPtr msgPtr)
{
    // The job keeps its own shared handle, so the message lives until the write is done.
    startJob([this, msgPtr] { asyncSave(msgPtr); });
}

void __asyncSaveAll()
{
    LocalDataManage::instance()->asyncSaveAll();
}

void __asyncSave(IMsgPtr msg)
{
    LocalDataManage::instance()->asyncSave(msg);
}
