/*
 * Runs one input through the login-data store twice: first the document as given, then the groups
 * the store itself wrote, to check that saving and loading agree. Input that is not a JSON object
 * is skipped, and a broken rule ends the process with abort.
 */
#include "DataCenterFuzz.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <cstdlib>

#include "LoginDataManager.h"

int fuzzClientConfigDocumentBytes(const uint8_t* data, size_t size)
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    if (!doc.isObject())
        return 0;
    const QJsonObject object = doc.object();
    CLoginDataManager store;
    store.initConfig(object);
    QJsonObject newer = object;
    // Replaces the input's own stamp, so the server copy is dated later than any ordinary local
    // one.
    newer.insert(QStringLiteral("UpdateTime"), QStringLiteral("9999-12-31 23:59:59"));
    store.onCustomerConfRsq(true, newer);
    store.loadWatchGroups(object.value(QStringLiteral("WatchLis")).toArray());
    store.buildClientConfig();

    const QList<WatchGroupInfo> groups = store.getWatchGroupList();
    bool hasAll = false;
    QSet<int> ids;
    for (const WatchGroupInfo& group : groups) {
        hasAll = hasAll || (group.watchGroupType == 1 && group.market == QLatin1String("all"));
        // Ids 1, 2, 2 leave two entries in the set against three groups, which aborts below.
        ids.insert(group.groupId);
    }
    if (!hasAll)
        std::abort();
    // Every group keeps an id of its own, so the groups written come back
    // whole at the next load.
    if (ids.size() != groups.size())
        std::abort();
    store.loadWatchGroups(store.getClientConfig().value(QStringLiteral("WatchLis")).toArray());
    const QList<WatchGroupInfo> again = store.getWatchGroupList();
    if (again.size() != groups.size())
        std::abort();
    for (int i = 0; i < groups.size(); ++i) {
        if (again[i].groupId != groups[i].groupId || again[i].watchGroupType != groups[i].watchGroupType
            || again[i].watchList.size() != groups[i].watchList.size())
            std::abort();
    }
    // first() needs a non-empty list; the ALL check above has already ensured that.
    const WatchGroupInfo& first = groups.first();
    // Symbols A, B, C give the request C, B, A, missing, with C passed as the last argument: a
    // full reversal plus a name normally not in the group.
    QStringList from;
    for (const WatchSymbolInfo& info : first.watchList)
        from.prepend(info.symbol);
    from.append(QStringLiteral("missing"));
    if (!first.watchList.isEmpty()) {
        const int before = first.watchList.size();
        store.changeCustomizeSymbolOrder(first.groupId, from, first.watchList.last().symbol);
        // A reorder never loses nor adds a symbol.
        for (const WatchGroupInfo& group : store.getWatchGroupList()) {
            if (group.groupId == first.groupId && group.watchList.size() != before)
                std::abort();
        }
    }
    return 0;
}
