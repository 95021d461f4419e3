/*
 * Holds the logged-in user's settings, hot keys, layout sections, symbol history and configuration
 * document in one store shared by the whole process. Getters copy under the read lock and setters
 * change under the write lock; methods ending in Locked expect the caller to hold it. Work that
 * leaves the store is collected in a Pending and sent by flush() after the lock is released,
 * because a receiver may call straight back into a getter. Most setters change memory and the
 * change time only, while setCustomTemplate also writes the document and queues its upload.
 */
#include "LoginDataManager.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QReadLocker>
#include <QTimer>
#include <QWriteLocker>

#include "CustomerCenterSession.h"
#include "CustomerConfPayload.h"
#include "DataModelControl.h"
#include "BusRequests.h"
#include "ClientId.h"
#include "KlineFileDownloadServer.h"
#include "LogThread.h"
#include "QuotListDataModel.h"
#include "SecurityBaseInfoManage.h"

// Created on the first call, which C++ makes thread-safe for a local static. Only the pointer is
// static, so the end of the program does not by itself destroy the store.
CLoginDataManager* CLoginDataManager::instance()
{
    static CLoginDataManager* store = new CLoginDataManager;
    return store;
}

// The store listens to its own signals, so other code can emit instead of calling. With Qt's
// default connection type, an emit from another thread is queued and the slot runs in the store's
// thread.
CLoginDataManager::CLoginDataManager()
    : watchSymbolData(new WatchSymbolData)
{
    connect(this, &CLoginDataManager::addCustomizeSymbolSignals, this, &CLoginDataManager::addCustomizeSymbol);
    // Signal and slot both exist with and without the leading int, so qOverload has to name which
    // pair is meant.
    connect(this, qOverload<QString>(&CLoginDataManager::removeCustomizeSymbolSignals), this,
            qOverload<QString>(&CLoginDataManager::removeCustomizeSymbol));
    connect(this, qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbolSignals), this,
            qOverload<int, QString>(&CLoginDataManager::removeCustomizeSymbol));
    connect(this, &CLoginDataManager::changeCustomizeSymbolOrderSignal, this,
            &CLoginDataManager::changeCustomizeSymbolOrder);
    connect(this, &CLoginDataManager::AddWatchGroupsListsignal, this, &CLoginDataManager::AddWatchGroupsListSLOT);
    connect(this, &CLoginDataManager::DeleteWatchGroupListSiganl, this,
            &CLoginDataManager::DeleteWatchGroupsListSLOT);
    connect(this, &CLoginDataManager::ReNameSignal, this, &CLoginDataManager::ReNameWatchGroupsListSLOT);
}

CLoginDataManager::~CLoginDataManager()
{
    delete watchSymbolData;
}

// Lends the store's getters to the configuration, the quote list and the session as callbacks.
// They capture this, so the store must outlive their users, and they take the lock, so a thread
// holding the write lock must not trigger them. A null session still registers the first two and
// leaves the save limit alone.
void CLoginDataManager::registerSeams(CCustomerCenterSession* session)
{
    BaseConfig::instance()->setViewParamProvider([this](int id) { return getViewParam(id); });
    QuotListDataModel::setQuotConfigProvider([this] { return getQuotConfig(); });
    if (session) {
        CCustomerCenterSession::StoreHooks hooks;
        hooks.loginInfo = [this] { return getLoginInfo(); };
        hooks.getCcsRetCode = [this] { return getCcsRetCode(); };
        hooks.setCcsRetCode = [this](int code) { setCcsRetCode(code); };
        session->setStoreHooks(hooks);
        QWriteLocker locker(&lock);
        // The session's own time-out plus a guard, so that a waiting save normally sees the
        // session give up before its own timer ends the wait.
        m_saveWaitMs = session->timing().httpTimeoutMs + kSaveWaitGuardMs;
    }
}

void CLoginDataManager::setKlineFileDownloadServer(CKlineFileDownloadServer* server)
{
    QWriteLocker locker(&lock);
    m_klineServer = server;
}

void CLoginDataManager::setSaveWaitLimit(int ms)
{
    QWriteLocker locker(&lock);
    // A negative limit becomes 0: -5 gives a guard timer that fires as soon as the waiting event
    // loop runs.
    m_saveWaitMs = qMax(0, ms);
}

int CLoginDataManager::saveWaitLimit() const
{
    QReadLocker locker(&lock);
    return m_saveWaitMs;
}

// ---------------------------------------------------------------- announcing

void CLoginDataManager::flush(Pending& pending)
{
    // Call this without holding the lock: it takes the read lock itself further down, and slots
    // connected directly run inside these emits.
    if (pending.postWatchList)
        postWatchListUpdate();
    for (int id : pending.viewParams)
        emit updataViewParamSignal(id);
    if (!pending.klineSymbols.isEmpty()) {
        // The pointer is copied under the lock and used after it, so the emits below never run
        // with the store locked.
        CKlineFileDownloadServer* server = nullptr;
        {
            QReadLocker locker(&lock);
            server = m_klineServer.data();
        }
        if (server) {
            for (const QString& symbol : pending.klineSymbols)
                emit server->inUpdateSymbolListSignal(symbol);
        }
    }
    // The document is the copy made when it was written, so changes made to the store since then
    // do not slip into this upload.
    if (pending.upload)
        emit updateCustomerConfSignal(pending.uploadDoc);
    // Emptied so that a second flush of the same object announces nothing twice.
    pending = Pending();
}

// ---------------------------------------------------------------- view parameters

int CLoginDataManager::getViewParam(int id) const
{
    QReadLocker locker(&lock);
    // Points into settings, so it is read before the lock goes. An unknown id yields 0, which a
    // caller cannot tell from a stored 0.
    const int* field = settings.viewParam(id);
    return field ? *field : 0;
}

// Works in two steps: the value is stored under the lock, then handed to the configuration without
// it, since the configuration can call back into getViewParam.
void CLoginDataManager::setViewParam(int id, int value)
{
    int stored = value;
    {
        QWriteLocker locker(&lock);
        // Id 8 cannot be changed through this method. It is treated like an id without a field:
        // nothing is stored and the change time does not move.
        int* field = id == 8 ? nullptr : settings.viewParam(id);
        if (field) {
            *field = value;
            stored = *field;
            markChangedLocked();
        }
    }
    BaseConfig* config = BaseConfig::instance();
    // Ids 0, 1, 3 and 5 return once the configuration has the value, leaving the document's
    // Settings section as it is. Id 9 goes on: 15 is passed to the configuration, announced, and
    // then the section is rebuilt.
    switch (id) {
    case 0:
        config->setAutoLoginEnable(value);
        return;
    case 1:
        config->setHaveReadEnable(value);
        return;
    case 3:
        config->setLanguageType(value);
        emit updateLanguageSignal(stored);
        return;
    case 5:
        config->setFontType(value);
        return;
    case 9:
        config->setSreemLockMinute(value);
        emit screemLockMinuteSetChangeSignal(value);
        break;
    default:
        break;
    }
    // Locked anew because the lock was released in between. The section is built from the settings
    // as they are now, including what another thread may have changed meanwhile.
    QWriteLocker locker(&lock);
    rebuildSettingsLocked();
}

// Caller holds the write lock. Refreshes this one section of the document in memory; nothing is
// written or uploaded.
void CLoginDataManager::rebuildSettingsLocked()
{
    clientConfig.insert(QStringLiteral("Settings"), BaseConfig::getDefaultClientConfig(settings));
}

void CLoginDataManager::loadUserSettings(const QString& clientId)
{
    // The configuration refuses an id that is no plain folder name and gives
    // the initial settings; say so, the user would otherwise wonder.
    if (!isSafeClientId(clientId))
        LOG_ERROR("ui", QStringLiteral("[CLoginDataManager] Client id %1 names no user folder, initial settings used.")
                            .arg(clientId));
    // Read before locking, which keeps the file access and any callback into getViewParam outside
    // the lock. The result replaces all settings but does not count as a change by the user, so
    // the change time stays.
    const UserSettings read = BaseConfig::instance()->readUserSettings(clientId);
    QWriteLocker locker(&lock);
    settings = read;
}

STTradeLimit CLoginDataManager::getTradeLimit() const
{
    QReadLocker locker(&lock);
    return settings.tradeLimit();
}

bool CLoginDataManager::setTradeLimit(const STTradeLimit& limit)
{
    QWriteLocker locker(&lock);
    settings.setTradeLimit(limit);
    rebuildSettingsLocked();
    markChangedLocked();
    return true;
}

// ---------------------------------------------------------------- hot keys

HotkeyCodeMap CLoginDataManager::getShotcutKey() const
{
    QReadLocker locker(&lock);
    return shotcutKeyMap;
}

HotkeyTable CLoginDataManager::getShotcutKeyList() const
{
    QReadLocker locker(&lock);
    return shotcutKeyList;
}

void CLoginDataManager::setShotcutKeyList(const HotkeyTable& list)
{
    QWriteLocker locker(&lock);
    // Setting an equal table does not move the change time, so it cannot make this document look
    // newer than one arriving from the customer centre.
    if (list != shotcutKeyList) {
        shotcutKeyList = list;
        markChangedLocked();
    }
    clientConfig.insert(QStringLiteral("Shotcutkey"), BaseConfig::instance()->getHotkeyJsonArray(shotcutKeyList));
}

// The code map is not part of the document, which is built from the key list alone. Setting it
// therefore touches neither the document nor the change time.
void CLoginDataManager::setShotcutKey(const HotkeyCodeMap& map)
{
    QWriteLocker locker(&lock);
    shotcutKeyMap = map;
}

// ---------------------------------------------------------------- symbol history

QStringList CLoginDataManager::getSymbolHistory() const
{
    QReadLocker locker(&lock);
    return symbolHistory;
}

void CLoginDataManager::addSymbolHistory(const QString& symbol, bool record)
{
    CKlineFileDownloadServer* server = nullptr;
    {
        QReadLocker locker(&lock);
        server = m_klineServer.data();
    }
    // Done for each symbol, recorded or not, and outside the lock because the server's code runs
    // here.
    if (server) {
        server->updateSymbolList(symbol);
        emit server->inUpdateSymbolListSignal(symbol);
    }
    if (!record)
        return;
    QWriteLocker locker(&lock);
    markChangedLocked();
    // A text with commas is a whole history and replaces the list. The comma is also the separator
    // when the history is stored as one string, so a single symbol cannot contain it.
    if (symbol.contains(QLatin1Char(','))) {
        symbolHistory = symbol.split(QLatin1Char(','));
        return;
    }
    // A known symbol moves to the front and the length stays: A, B, C with C becomes C, A, B.
    const int index = symbolHistory.indexOf(symbol);
    if (index >= 0) {
        symbolHistory.move(index, 0);
        return;
    }
    symbolHistory.prepend(symbol);
    // The list grows by one per call, so one removal is enough: A to E plus F becomes F, A, B, C,
    // D.
    if (symbolHistory.size() > 5)
        symbolHistory.removeLast();
}

// ---------------------------------------------------------------- sections

QJsonObject CLoginDataManager::getQuotConfig() const
{
    QReadLocker locker(&lock);
    return quotConfig;
}

// Changes the section and the change time only. The document picks the section up when it is next
// rebuilt, as saveClientConfig does before writing.
void CLoginDataManager::setQuotConfig(const QJsonObject& config)
{
    QWriteLocker locker(&lock);
    quotConfig = config;
    markChangedLocked();
}

QJsonObject CLoginDataManager::getLightTradeConfig() const
{
    QReadLocker locker(&lock);
    return lightTradeConfig;
}

QJsonObject CLoginDataManager::getChartTradeConfig() const
{
    QReadLocker locker(&lock);
    return chartTradeConfig;
}

QJsonObject CLoginDataManager::getCustomTradeConfig() const
{
    QReadLocker locker(&lock);
    return customTradeConfig;
}

void CLoginDataManager::setCustomTradeConfig(const QJsonObject& config)
{
    QWriteLocker locker(&lock);
    customTradeConfig = config;
    markChangedLocked();
}

QJsonObject CLoginDataManager::getCustomTemplate() const
{
    QReadLocker locker(&lock);
    return customTemplate;
}

// Takes effect completely or not at all: the template is written to the local file at once, and
// false means that memory is back to its state before the call.
bool CLoginDataManager::setCustomTemplate(const QJsonObject& config)
{
    Pending pending;
    bool written = false;
    {
        QWriteLocker locker(&lock);
        // All four are needed for the undo: the write stamps the document before it can be
        // refused, and after a disk failure it has also moved updateTime and set documentWritten.
        const QJsonObject previousTemplates = customTemplate;
        const QJsonObject previousDocument = clientConfig;
        const QString previousUpdateTime = updateTime;
        const bool previousWritten = documentWritten;
        customTemplate = config;
        clientConfig.insert(QStringLiteral("CustomTemplate"), customTemplate);
        written = writeClientConfigLocked(pending);
        if (!written) {
            // Refused, or the disk failed: the caller tells the user, so
            // nothing goes to the centre either, and what the user sees in
            // the template list must stay what is stored.
            pending = Pending();
            customTemplate = previousTemplates;
            clientConfig = previousDocument;
            // Incoming documents are applied only when newer than this time, so leaving the failed
            // write's stamp here would turn away valid ones.
            updateTime = previousUpdateTime;
            documentWritten = previousWritten;
        }
    }
    // After an undo this is empty and sends nothing; otherwise it uploads the document just
    // written.
    flush(pending);
    return written;
}

// ---------------------------------------------------------------- login record, code

STLoginInfo CLoginDataManager::getLoginInfo() const
{
    QReadLocker locker(&lock);
    return loginInfo;
}

QString CLoginDataManager::getClientId() const
{
    QReadLocker locker(&lock);
    return loginInfo.clientId;
}

QString CLoginDataManager::getConfigVersion() const
{
    QReadLocker locker(&lock);
    return configVersion;
}

// Stamps made by the store are year-first and zero-padded, so comparing them as text orders them
// by time.
QString CLoginDataManager::getUpdateTime() const
{
    QReadLocker locker(&lock);
    return updateTime;
}

bool CLoginDataManager::isConfigInitialised() const
{
    QReadLocker locker(&lock);
    return configInitialised;
}

int CLoginDataManager::getCcsRetCode() const
{
    QReadLocker locker(&lock);
    return ccsRetCode;
}

// Any code other than 0 makes writeClientConfigLocked refuse, so nothing is saved locally or
// uploaded until 0 is set again.
void CLoginDataManager::setCcsRetCode(int code)
{
    QWriteLocker locker(&lock);
    ccsRetCode = code;
}

// The document as last applied, built or patched. Sections set since then, for example through
// setQuotConfig, are not in it until the next rebuild.
QJsonObject CLoginDataManager::getClientConfig() const
{
    QReadLocker locker(&lock);
    return clientConfig;
}
