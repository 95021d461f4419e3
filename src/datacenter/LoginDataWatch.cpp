// Watch groups of the login-data store: the view requests, loading, seeding
// from the hot symbols and posting to the watch-list model.
#include "LoginDataManager.h"

#include <QJsonObject>
#include <QReadLocker>
#include <QWriteLocker>

#include "BusRequests.h"
#include "DataModelControl.h"
#include "KlineFileDownloadServer.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"

// The list is returned by value, so the caller can go on using it after the read lock is released.
// Later changes to the groups do not show up in it.
QList<WatchGroupInfo> CLoginDataManager::getWatchGroupList() const
{
    QReadLocker locker(&lock);
    return watchSymbolData->getWatchGroupList();
}

// Only the group returned by allGroup() is searched. Without that group no symbol counts as
// customised, whatever the other groups hold.
bool CLoginDataManager::isCustomizeSymbol(const QString& symbol) const
{
    QReadLocker locker(&lock);
    const WatchGroupInfo* all = watchSymbolData->allGroup();
    if (!all)
        return false;
    for (const WatchSymbolInfo& info : all->watchList) {
        if (info.symbol == symbol)
            return true;
    }
    return false;
}

// Type 1 is what onHotSymbolRsq gives the ALL group it builds. A group of another type counts even
// when its watch list is empty.
bool CLoginDataManager::hasUserWatchGroup() const
{
    QReadLocker locker(&lock);
    for (const WatchGroupInfo& group : watchSymbolData->getWatchGroupList()) {
        if (group.watchGroupType != 1)
            return true;
    }
    return false;
}

bool CLoginDataManager::hasExpiredWatchSymbols() const
{
    QReadLocker locker(&lock);
    return watchSymbolData->hasExpiredSymbols();
}

// The write lock sits in its own scope because postWatchListUpdate takes the same non-recursive
// lock for reading; calling it inside the scope would deadlock. The signal carries a
// default-constructed symbol, so receivers cannot tell from it which entries went.
void CLoginDataManager::removeExpiredWatchSymbols()
{
    {
        QWriteLocker locker(&lock);
        watchSymbolData->removeExpiredSymbols();
    }
    postWatchListUpdate();
    emit updateWatchSymbolSignal(WatchSymbolInfo(), false);
}

// Must be called without the lock held. The groups are put into the message under the read lock,
// and the message is emitted after its release, so a directly connected receiver may call back
// into the store.
void CLoginDataManager::postWatchListUpdate()
{
    auto msg = std::make_shared<ST_IMsg_WatchList_UpdateData_In>();
    msg->msgType = 14;
    {
        QReadLocker locker(&lock);
        msg->watchGroups = watchSymbolData->getWatchGroupList();
    }
    // Without a watch-list channel the update is dropped; nothing is queued for later.
    CDataModelControl* channel = CDataModelControl::getChannel(CDataModelControl::channelMap(), WatchListChannel);
    if (channel)
        emit channel->inIMsgSignal(msg);
}

// Expects the write lock to be held. It replaces the groups and notes in pending what the caller
// must announce through flush once the lock is gone.
void CLoginDataManager::loadWatchGroupsLocked(const QJsonArray& groups, Pending& pending)
{
    watchSymbolData->initWatchSymbolDataFromJson(groups);
    pending.postWatchList = true;
    if (configInitialised)
        pending.viewParams.append(Section_WatchLis);
    // The symbols are gathered group by group without removing repeats: one that is in groups 0
    // and 3 is appended twice.
    for (const WatchGroupInfo& group : watchSymbolData->getWatchGroupList()) {
        for (const WatchSymbolInfo& info : group.watchList)
            pending.klineSymbols.append(info.symbol);
    }
}

void CLoginDataManager::loadWatchGroups(const QJsonArray& groups)
{
    Pending pending;
    {
        QWriteLocker locker(&lock);
        loadWatchGroupsLocked(groups, pending);
    }
    flush(pending);
}

// Seeds the watch groups only while the store holds no symbols, so a late reply cannot overwrite
// groups that were loaded or edited in the meantime. The check and the load share one write lock,
// which leaves no gap for another thread to add a symbol between them.
void CLoginDataManager::onHotSymbolRsq(bool ok, const QStringList& symbolList)
{
    Pending pending;
    {
        QWriteLocker locker(&lock);
        // Groups without any symbol (a new user's empty ALL group) do not
        // count: the hot symbols still seed them.
        if (watchSymbolData->hasSymbols())
            return;
        QJsonArray groups;
        // A successful reply always yields one ALL group, even if symbolList is empty or holds
        // only empty strings. The default list is read only when the request failed.
        if (ok) {
            QJsonArray list;
            for (const QString& symbol : symbolList) {
                if (symbol.isEmpty())
                    continue;
                market_quote::SecurityInfo security;
                const bool known = SecurityBaseInfoManage::instance()->getSecurityInfo(symbol, security);
                QJsonObject s;
                s.insert(QStringLiteral("symbol"), symbol);
                s.insert(QStringLiteral("market"), known ? security.exchange : QString());
                s.insert(QStringLiteral("chiName"), known ? security.chi_name : QString());
                s.insert(QStringLiteral("gbName"), known ? security.gb_name : QString());
                s.insert(QStringLiteral("engName"), known ? security.eng_name : QString());
                s.insert(QStringLiteral("shortName"), known ? security.short_name : QString());
                // A symbol without security information is still listed, with empty names and
                // market, and initFlag marks it. For known symbols the key is left out altogether.
                if (!known)
                    s.insert(QStringLiteral("initFlag"), true);
                list.append(s);
            }
            QJsonObject all;
            all.insert(QStringLiteral("groupId"), 0);
            all.insert(QStringLiteral("groupName"), tr("ALL"));
            all.insert(QStringLiteral("market"), QStringLiteral("all"));
            all.insert(QStringLiteral("watchGroupType"), 1);
            all.insert(QStringLiteral("watchList"), list);
            groups.append(all);
        } else {
            groups = BaseConfig::instance()->readDefaultWatchList();
        }
        // Reached with nothing only when the default list is empty too. The current groups then
        // stay as they are and nothing is announced.
        if (groups.isEmpty())
            return;
        loadWatchGroupsLocked(groups, pending);
    }
    flush(pending);
}

// Expects the write lock. The section is rebuilt from all the groups, so call this after the
// change to watchSymbolData, not before. An upload is only noted in pending, and the caller has to
// flush it after unlocking.
void CLoginDataManager::saveWatchGroupsLocked(Pending& pending)
{
    clientConfig.insert(QStringLiteral("WatchLis"), watchSymbolData->toJson());
    writeClientConfigLocked(pending);
}

void CLoginDataManager::saveWatchGroups()
{
    Pending pending;
    {
        QWriteLocker locker(&lock);
        saveWatchGroupsLocked(pending);
    }
    flush(pending);
}

void CLoginDataManager::addCustomizeSymbol(WatchSymbolData::WatchSymbolInfo info, QList<int> groupsIdList)
{
    {
        QWriteLocker locker(&lock);
        const WatchGroupInfo* all = watchSymbolData->allGroup();
        // The limit is tested on the ALL group whatever groups were asked for; if that group does
        // not exist, the test is skipped.
        if (all && all->watchList.size() >= WatchSymbolData::kAllGroupLimit) {
            // Unlocked by hand because the tip's receiver may call back into the store. The
            // locker's destructor does not unlock a second time.
            locker.unlock();
            emit notificationTipSignal(
                kLimitTipType, tr("The maximum number of  items has been exceeded! Please Delete one before add."));
            return;
        }
        watchSymbolData->addSymbol(info, groupsIdList);
    }
    postWatchListUpdate();
    emit updateWatchSymbolSignal(info, true);
    // The pointer is read under the lock because it can be replaced at run time, but the signal is
    // emitted outside it. A destroyed server reads as null through the QPointer and is skipped.
    CKlineFileDownloadServer* server = nullptr;
    {
        QReadLocker locker(&lock);
        server = m_klineServer.data();
    }
    if (server)
        emit server->inUpdateSymbolListSignal(info.symbol);
    saveWatchGroups();
}

// The symbol is looked up in the ALL group only. If it is not there, nothing is removed or
// announced, yet the document is still saved.
void CLoginDataManager::removeCustomizeSymbol(QString symbol)
{
    bool found = false;
    WatchSymbolInfo removed;
    {
        QWriteLocker locker(&lock);
        if (const WatchGroupInfo* all = watchSymbolData->allGroup()) {
            for (const WatchSymbolInfo& info : all->watchList) {
                if (info.symbol == symbol) {
                    // Copied, because info refers into the list that the removal below changes,
                    // and the signal needs the entry afterwards.
                    removed = info;
                    found = true;
                    break;
                }
            }
        }
        if (found)
            watchSymbolData->removeSymbolFromAll(removed);
    }
    if (found) {
        postWatchListUpdate();
        emit updateWatchSymbolSignal(removed, false);
    }
    saveWatchGroups();
}

void CLoginDataManager::removeCustomizeSymbol(int groupid, QString symbol)
{
    bool found = false;
    WatchSymbolInfo removed;
    {
        QWriteLocker locker(&lock);
        for (const WatchGroupInfo& group : watchSymbolData->getWatchGroupList()) {
            if (group.groupId != groupid)
                continue;
            for (const WatchSymbolInfo& info : group.watchList) {
                if (info.symbol == symbol) {
                    removed = info;
                    found = true;
                    break;
                }
            }
            // Only the first group with this id is searched, even when the symbol was not found in
            // it.
            break;
        }
        if (found)
            watchSymbolData->removeSymbolFromGroup(groupid, removed);
    }
    if (found) {
        postWatchListUpdate();
        // The second argument is isAdd. Removal from group 0 is sent as false, removal from group
        // 3, say, as true, so a receiver must not take true to mean that the symbol is new.
        emit updateWatchSymbolSignal(removed, groupid != 0);
    }
    saveWatchGroups();
}

// Posts the new order to the model but sends no updateWatchSymbolSignal. The save takes the lock
// again, so it writes the groups as they stand at that moment.
void CLoginDataManager::changeCustomizeSymbolOrder(int groupid, QStringList fromSymbols, QString toSymbol)
{
    {
        QWriteLocker locker(&lock);
        watchSymbolData->changeSymbolOrder(groupid, fromSymbols, toSymbol);
    }
    postWatchListUpdate();
    saveWatchGroups();
}

void CLoginDataManager::AddWatchGroupsListSLOT(QString name)
{
    {
        QWriteLocker locker(&lock);
        watchSymbolData->addGroup(name);
    }
    postWatchListUpdate();
    emit UpdateWatchGroupsTitleSignal();
    saveWatchGroups();
}

// The title signal goes out before the model post, the other way round from
// AddWatchGroupsListSLOT. A receiver that reads getWatchGroupList here already gets the list after
// the deletion, since the write scope has closed.
void CLoginDataManager::DeleteWatchGroupsListSLOT(int groupId)
{
    {
        QWriteLocker locker(&lock);
        watchSymbolData->deleteGroup(groupId);
    }
    emit UpdateWatchGroupsTitleSignal();
    postWatchListUpdate();
    saveWatchGroups();
}

// Follows the same steps as the deletion: change under the lock, announce without it, save last.
void CLoginDataManager::ReNameWatchGroupsListSLOT(int groupId, QString name)
{
    {
        QWriteLocker locker(&lock);
        watchSymbolData->renameGroup(groupId, name);
    }
    emit UpdateWatchGroupsTitleSignal();
    postWatchListUpdate();
    saveWatchGroups();
}
