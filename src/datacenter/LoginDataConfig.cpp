// The client-configuration document of the login-data store: applying a
// document, rebuilding it from the store, writing and uploading it.
#include "LoginDataManager.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QReadLocker>
#include <QTimer>
#include <QWriteLocker>

#include "CustomerConfPayload.h"
#include "LogThread.h"

namespace {

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

void CLoginDataManager::applySectionLocked(QJsonObject& member, const QJsonObject& value, int id, Pending& pending)
{
    if (value == member)
        return;
    member = value;
    if (!value.isEmpty() && configInitialised)
        pending.viewParams.append(id);
}

void CLoginDataManager::initConfigLocked(const QJsonObject& doc, Pending& pending)
{
    documentApplied = true;
    updateTime = doc.value(QLatin1String("UpdateTime")).toString();
    configVersion = doc.value(QLatin1String("version")).toString();
    const bool current = !configVersion.isEmpty();
    auto key = [current](const char* currentKey, int id) {
        return current ? QString::fromLatin1(currentKey) : QString::number(id);
    };
    BaseConfig* config = BaseConfig::instance();

    config->parseHotkeyJsonArray(doc.value(key("Shotcutkey", Section_Shotcutkey)).toArray(), shotcutKeyList,
                                 shotcutKeyMap);
    applySectionLocked(customTemplate, doc.value(key("CustomTemplate", Section_CustomTemplate)).toObject(),
                       Section_CustomTemplate, pending);
    applySectionLocked(customTradeConfig, doc.value(key("CustomTrade", Section_CustomTrade)).toObject(),
                       Section_CustomTrade, pending);
    applySectionLocked(lightTradeConfig, doc.value(key("LightTrade", Section_LightTrade)).toObject(),
                       Section_LightTrade, pending);
    applySectionLocked(chartTradeConfig, doc.value(key("ChartTrade", Section_ChartTrade)).toObject(),
                       Section_ChartTrade, pending);
    // The older layout keeps the history inside the flash-order section.
    const QString history = current ? doc.value(QLatin1String("symbolHistory")).toString()
                                    : lightTradeConfig.value(QLatin1String("symbolHistory")).toString();
    // No stored history is an empty list, not one empty symbol.
    symbolHistory = history.split(QLatin1Char(','), Qt::SkipEmptyParts);
    applySectionLocked(quotConfig, doc.value(key("Quot", Section_Quot)).toObject(), Section_Quot, pending);
    BaseConfig::parseClientConfigSettings(doc.value(key("Settings", Section_Settings)).toObject(), settings,
                                          configVersion);

    // A new user's first local document must not wipe groups that the hot
    // symbols already filled.
    if (!configInitialised && !config->localClientConfigExists() && watchSymbolData->hasSymbols()) {
        // keep the groups
    } else {
        loadWatchGroupsLocked(doc.value(key("WatchLis", Section_WatchLis)).toArray(), pending);
    }

    if (current)
        clientConfig = doc;
    else
        buildClientConfigLocked();
    LOG_INFO("ui", QStringLiteral("[CLoginDataManager] Init client config, data:%1")
                       .arg(CustomerConfPayload::maskedText(clientConfig)));
}

void CLoginDataManager::initConfig(const QJsonObject& doc)
{
    Pending pending;
    {
        QWriteLocker locker(&lock);
        initConfigLocked(doc, pending);
    }
    flush(pending);
}

void CLoginDataManager::buildClientConfigLocked()
{
    QJsonObject doc;
    doc.insert(QStringLiteral("Quot"), quotConfig);
    doc.insert(QStringLiteral("LightTrade"), lightTradeConfig);
    doc.insert(QStringLiteral("ChartTrade"), chartTradeConfig);
    doc.insert(QStringLiteral("CustomTrade"), customTradeConfig);
    doc.insert(QStringLiteral("CustomTemplate"), customTemplate);
    doc.insert(QStringLiteral("WatchLis"), watchSymbolData->toJson());
    doc.insert(QStringLiteral("Settings"), BaseConfig::getDefaultClientConfig(settings));
    doc.insert(QStringLiteral("Shotcutkey"), BaseConfig::instance()->getHotkeyJsonArray(shotcutKeyList));
    doc.insert(QStringLiteral("symbolHistory"), symbolHistory.join(QLatin1Char(',')));
    clientConfig = doc;
}

void CLoginDataManager::buildClientConfig()
{
    QWriteLocker locker(&lock);
    buildClientConfigLocked();
}

// False when refused (nothing written, nothing pending) or when the local
// file could not be written; the centre's copy is pending all the same, for
// a caller that does not have to undo the change.
bool CLoginDataManager::writeClientConfigLocked(Pending& pending)
{
    const QString stamp = nowText();
    clientConfig.insert(QStringLiteral("UpdateTime"), stamp);
    clientConfig.insert(QStringLiteral("version"), BaseConfig::instance()->getVersion());
    if (ccsRetCode != 0) {
        LOG_INFO("ui", QStringLiteral("[CLoginDataManager] CcsRetCode=%1, so all changes do not save.").arg(ccsRetCode));
        return false;
    }
    // Why it failed is in the writer's own line.
    const bool local = BaseConfig::instance()->writeLocalClientConfig(clientConfig);
    if (!local)
        LOG_ERROR("ui", QStringLiteral("[CLoginDataManager] The local client config was not written"));
    // The document in memory is the one uploaded now: fetching it back (the
    // centre's refresh, another login) brings nothing newer.
    updateTime = stamp;
    documentWritten = true;
    pending.upload = true;
    pending.uploadDoc = clientConfig;
    LOG_INFO("ui", QStringLiteral("[CLoginDataManager] Save client config, data:%1")
                       .arg(CustomerConfPayload::maskedText(clientConfig)));
    return local;
}

void CLoginDataManager::markChangedLocked()
{
    // Before this run's first upload the stored copies may still bring a
    // newer document from elsewhere (the customer centre's answer at login):
    // a change made meanwhile does not refuse it.
    if (!documentWritten)
        return;
    const QString now = nowText();
    if (now > updateTime)
        updateTime = now;
}

void CLoginDataManager::writeClientConfig()
{
    Pending pending;
    {
        QWriteLocker locker(&lock);
        writeClientConfigLocked(pending);
    }
    flush(pending);
}

void CLoginDataManager::saveClientConfig(bool wait)
{
    Pending pending;
    int limitMs = 0;
    {
        QWriteLocker locker(&lock);
        buildClientConfigLocked();
        // A disk that failed still leaves the centre's copy to send.
        if (!writeClientConfigLocked(pending) && !pending.upload)
            return;
        limitMs = m_saveWaitMs;
    }
    if (!wait) {
        flush(pending);
        return;
    }
    // Listen before the upload leaves; never wait longer than the session's
    // own reply time-out and a guard, so a lost reply or a centre that never
    // ran cannot hold the exit.
    QEventLoop loop;
    bool answered = false;
    QTimer guard;
    guard.setSingleShot(true);
    guard.setTimerType(Qt::PreciseTimer);
    const QMetaObject::Connection reply = connect(this, &CLoginDataManager::outUpdateCustomerConfRsqSignal, &loop,
                                                  [&answered, &loop] {
                                                      answered = true;
                                                      loop.quit();
                                                  });
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(limitMs);
    flush(pending);
    if (!answered)
        loop.exec();
    disconnect(reply);
    if (!answered)
        LOG_INFO("ui", QStringLiteral("[CLoginDataManager] No answer to the configuration upload within %1 ms.")
                           .arg(limitMs));
}

void CLoginDataManager::setLoginInfo(const STLoginInfo& info)
{
    // Read before taking the lock: the configuration may ask this store for
    // view parameters while it assembles the document.
    const QJsonObject doc = BaseConfig::instance()->readLocalClientConfig();
    Pending pending;
    {
        QWriteLocker locker(&lock);
        // A user's first document always applies; after that only a newer
        // one: the document in memory may hold changes the file lacks. The
        // first login of the process follows the customer centre's answer
        // for this same user, which the file must not replace unless newer.
        const bool otherUser = !loginInfo.clientId.isEmpty()
                               && loginInfo.clientId.compare(info.clientId, Qt::CaseInsensitive) != 0;
        loginInfo = info;
        if (doc.value(QLatin1String("UpdateTime")).toString() > updateTime || !documentApplied || otherUser)
            initConfigLocked(doc, pending);
    }
    flush(pending);
}

void CLoginDataManager::onCustomerConfRsq(bool ok, const QJsonObject& doc)
{
    if (!ok || doc.isEmpty())
        return;
    Pending pending;
    {
        QWriteLocker locker(&lock);
        if (!(doc.value(QLatin1String("UpdateTime")).toString() > updateTime))
            return;
        configInitialised = true;
        initConfigLocked(doc, pending);
    }
    flush(pending);
}

void CLoginDataManager::saveDefaultLayout()
{
    QJsonObject layout;
    {
        QReadLocker locker(&lock);
        layout.insert(QStringLiteral("Quot"), quotConfig);
        layout.insert(QStringLiteral("LightTrade"), lightTradeConfig);
        layout.insert(QStringLiteral("ChartTrade"), chartTradeConfig);
        layout.insert(QStringLiteral("CustomTrade"), customTradeConfig);
    }
    layout.insert(QStringLiteral("UpdateTime"), nowText());
    layout.insert(QStringLiteral("version"), BaseConfig::instance()->getVersion());
    BaseConfig::instance()->writeDefaultLayout(layout);
}

void CLoginDataManager::loadDefaultLayout()
{
    const QJsonObject layout = BaseConfig::instance()->readDefaultLayout();
    {
        QWriteLocker locker(&lock);
        customTradeConfig = layout.value(QLatin1String("CustomTrade")).toObject();
        lightTradeConfig = layout.value(QLatin1String("LightTrade")).toObject();
        chartTradeConfig = layout.value(QLatin1String("ChartTrade")).toObject();
        quotConfig = layout.value(QLatin1String("Quot")).toObject();
        markChangedLocked();
    }
    emit updataViewParamSignal(Section_CustomTrade);
    emit updataViewParamSignal(Section_LightTrade);
    emit updataViewParamSignal(Section_ChartTrade);
    emit updataViewParamSignal(Section_Quot);
}
