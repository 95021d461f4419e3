/*
 * Turns the stored JSON watch groups into a list, edits that list and writes it back as JSON.
 * Loading comes first: it drops malformed and duplicate groups, sees to it that an ALL group
 * exists and collects symbols past their expiry, which stay in their groups until
 * removeExpiredSymbols takes them out. The edits find groups by scanning the list and rely on what
 * loading sets up: distinct ids, and type 2 for every group but ALL. Saving asks the security
 * store for fresh texts where a symbol needs them.
 */
#include "WatchSymbolData.h"

#include <QDate>
#include <QJsonObject>
#include <QSet>

#include <limits>

#include "DocumentNumbers.h"
#include "LogThread.h"
#include "SecurityBaseInfoManage.h"
#include "ValueFormat.h"

namespace {

// Tests presence only: a key holding the wrong type passes, and toString later turns a non-string
// into an empty text.
bool hasAll(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (!object.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

// One above the largest id in use (1 without groups). A stored id may be
// int's largest, above which there is none: then the lowest free id from 1.
int nextGroupId(const QList<WatchGroupInfo>& groups)
{
    // Starting at 0 gives 1 for an empty list and lets negative ids count for nothing. Ids 0, 2
    // and 7 give 8: gaps are not filled while there is room above.
    int largest = 0;
    for (const WatchGroupInfo& group : groups)
        largest = qMax(largest, group.groupId);
    if (largest < std::numeric_limits<int>::max())
        return largest + 1;
    QSet<int> used;
    for (const WatchGroupInfo& group : groups)
        used.insert(group.groupId);
    // With 0, 1, 2 and int's largest in use this stops at 3. The search leaves out 0, which
    // belongs to the ALL group.
    int id = 1;
    while (used.contains(id))
        ++id;
    return id;
}

} // namespace

bool WatchSymbolData::isAllGroup(const WatchGroupInfo& group)
{
    return group.watchGroupType == 1 && group.market == QLatin1String("all");
}

WatchSymbolData::WatchGroupInfo WatchSymbolData::makeAllGroup()
{
    WatchGroupInfo all;
    all.watchGroupType = 1;
    all.market = QStringLiteral("all");
    all.groupName = QObject::tr("ALL");
    all.groupId = 0;
    return all;
}

// The pointer leads into groupList and holds only until that list is next changed.
const WatchSymbolData::WatchGroupInfo* WatchSymbolData::allGroup() const
{
    for (const WatchGroupInfo& group : groupList) {
        if (isAllGroup(group))
            return &group;
    }
    return nullptr;
}

bool WatchSymbolData::hasSymbols() const
{
    for (const WatchGroupInfo& group : groupList) {
        if (!group.watchList.isEmpty())
            return true;
    }
    return false;
}

bool WatchSymbolData::initWatchSymbolDataFromJson(const QJsonArray& groups, const QString& todayText)
{
    groupList.clear();
    if (groups.isEmpty()) {
        groupList.append(makeAllGroup());
        return true;
    }
    const QString today = todayText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : todayText;

    // Groups that carried id 0 without being the ALL group, by index: they
    // get free ids once every stored id is known.
    QList<int> strayZero;
    for (const QJsonValue& element : groups) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        if (!hasAll(object, {"watchGroupType", "market", "groupName", "groupId", "watchList"}))
            continue;
        // An id that is no whole number within int's range is a malformed group.
        int groupId = 0;
        if (!documentInt(object.value(QLatin1String("groupId")), groupId))
            continue;
        int type = 0;
        // The result is not checked: unlike a bad id, an unreadable type does not drop the group.
        documentInt(object.value(QLatin1String("watchGroupType")), type);
        const QString market = object.value(QLatin1String("market")).toString();
        // Id 0 is the ALL group's: another group holding it would sit beside
        // the ALL group with the same id and be dropped as a duplicate at the
        // next load.
        const bool stray = groupId == 0 && !(type == 1 && market == QLatin1String("all"));
        // The first group with an id wins and later ones are dropped. Strays take no part on
        // either side: one stored ahead of the real ALL group already sits in the list with id 0,
        // and counting it would get the ALL group thrown out.
        bool duplicate = false;
        for (int i = 0; i < groupList.size() && !stray; ++i)
            duplicate = duplicate || (groupList[i].groupId == groupId && !strayZero.contains(i));
        if (duplicate || !object.value(QLatin1String("watchList")).isArray())
            continue;

        WatchGroupInfo group;
        for (const QJsonValue& item : object.value(QLatin1String("watchList")).toArray()) {
            if (!item.isObject())
                continue;
            const QJsonObject s = item.toObject();
            // expiryDate and initFlag are not demanded here; when absent they read as empty and
            // false below.
            if (!hasAll(s, {"symbol", "market", "chiName", "gbName", "engName", "shortName"}))
                continue;
            WatchSymbolInfo info;
            info.symbol = s.value(QLatin1String("symbol")).toString();
            info.market = s.value(QLatin1String("market")).toString();
            info.chiName = s.value(QLatin1String("chiName")).toString();
            info.gbName = s.value(QLatin1String("gbName")).toString();
            info.engName = s.value(QLatin1String("engName")).toString();
            info.shortName = s.value(QLatin1String("shortName")).toString();
            info.expiryDate = s.value(QLatin1String("expiryDate")).toString();
            info.initFlag = s.value(QLatin1String("initFlag")).toBool(false);
            group.watchList.append(info);
            // Comparing as strings works only because both texts are year-month-day with fixed
            // widths. A symbol that expires today does not count as expired yet.
            if (!info.expiryDate.isEmpty() && info.expiryDate < today && !info.symbol.contains(QLatin1String("main")))
                expiredSymbols.append(info);
        }
        if (!expiredSymbols.isEmpty()) {
            QString listText;
            for (const WatchSymbolInfo& expired : expiredSymbols)
                listText += QStringLiteral("%1 %2, ").arg(expired.symbol, expired.expiryDate);
            listText.chop(2);
            LOG_INFO("ui", QStringLiteral("[WatchSymbolData] expiry watch list: %1").arg(listText));
        }
        // Only the ALL group at id 0 keeps its stored type. A group stored with type 1, market
        // "all" and id 5 becomes type 2, an ordinary user group.
        group.watchGroupType = groupId != 0 || stray ? 2 : type;
        group.market = market;
        group.groupName = object.value(QLatin1String("groupName")).toString();
        group.groupId = groupId;
        // Must run before the append: the size is then the index this group is about to get.
        if (stray)
            strayZero.append(int(groupList.size()));
        groupList.append(group);
    }
    // Still 0 while unnumbered, so they take no id from each other.
    for (int i : strayZero) {
        // Each round counts the id given in the round before: with stored ids 0 and 3 and two
        // strays, the strays become 4 and 5. The prepend below has to stay after this loop,
        // because it shifts the indexes kept in strayZero.
        groupList[i].groupId = nextGroupId(groupList);
        LOG_INFO("ui", QStringLiteral("[WatchSymbolData] group %1 held the ALL group's id 0, now id %2")
                           .arg(groupList[i].groupName)
                           .arg(groupList[i].groupId));
    }
    // Without an ALL group additions would vanish and nothing would count as
    // customised: an empty one goes in front.
    if (!allGroup())
        groupList.prepend(makeAllGroup());
    return true;
}

QJsonArray WatchSymbolData::toJson() const
{
    QJsonArray array;
    for (const WatchGroupInfo& group : groupList) {
        QJsonArray list;
        for (const WatchSymbolInfo& info : group.watchList) {
            const bool isMain = info.symbol.contains(QLatin1String("main"));
            // Symbols to refresh take market and names from the security store, the others keep
            // their stored texts. initFlag itself is not written, so after the next load the texts
            // saved here stand, except for main symbols, which are refreshed at every save.
            const bool refresh = isMain || info.initFlag;
            market_quote::SecurityInfo security;
            if (refresh || info.expiryDate.isEmpty()) {
                // After a failed lookup the record is reset, so nothing the call may have left in
                // it is saved.
                if (!SecurityBaseInfoManage::instance()->getSecurityInfo(info.symbol, security))
                    security = market_quote::SecurityInfo();
            }
            QJsonObject s;
            s.insert(QStringLiteral("symbol"), info.symbol);
            s.insert(QStringLiteral("market"), refresh ? security.exchange : info.market);
            s.insert(QStringLiteral("chiName"), refresh ? security.chi_name : info.chiName);
            s.insert(QStringLiteral("gbName"), refresh ? security.gb_name : info.gbName);
            s.insert(QStringLiteral("engName"), refresh ? security.eng_name : info.engName);
            s.insert(QStringLiteral("shortName"), refresh ? security.short_name : info.shortName);
            QString expiry;
            // A main symbol is saved with an empty expiry. For the others a stored date is kept,
            // unless a refresh is due or there is none: then the record's maturity date is used.
            if (!isMain)
                expiry = (refresh || info.expiryDate.isEmpty()) ? formatDate(security.maturity_date) : info.expiryDate;
            s.insert(QStringLiteral("expiryDate"), expiry);
            list.append(s);
        }
        QJsonObject g;
        g.insert(QStringLiteral("watchGroupType"), group.watchGroupType);
        g.insert(QStringLiteral("market"), group.market);
        g.insert(QStringLiteral("groupName"), group.groupName);
        g.insert(QStringLiteral("groupId"), group.groupId);
        g.insert(QStringLiteral("watchList"), list);
        array.append(g);
    }
    return array;
}

// Names may repeat, since groups are told apart by id alone. Type 2 is what lets addSymbol and
// removeSymbolFromAll reach the new group.
void WatchSymbolData::addGroup(const QString& name)
{
    WatchGroupInfo group;
    group.watchGroupType = 2;
    group.groupName = name;
    group.groupId = nextGroupId(groupList);
    groupList.append(group);
}

// An unknown id changes nothing. Stopping at the first match is enough because ids are distinct,
// and the ALL group keeps the symbols of a deleted user group.
void WatchSymbolData::deleteGroup(int groupId)
{
    for (int i = 0; i < groupList.size(); ++i) {
        if (groupList[i].groupId == groupId) {
            groupList.removeAt(i);
            return;
        }
    }
}

void WatchSymbolData::renameGroup(int groupId, const QString& name)
{
    for (WatchGroupInfo& group : groupList) {
        if (group.groupId == groupId) {
            group.groupName = name;
            return;
        }
    }
}

// The ALL group is a target whatever groupIds says: with groupIds {3} the symbol goes into ALL and
// group 3. New symbols go to the front, while one already present keeps its place.
void WatchSymbolData::addSymbol(const WatchSymbolInfo& info, const QList<int>& groupIds)
{
    for (WatchGroupInfo& group : groupList) {
        const bool target = isAllGroup(group) || (group.watchGroupType == 2 && groupIds.contains(group.groupId));
        if (target && !group.watchList.contains(info))
            group.watchList.prepend(info);
    }
}

// Clears the user groups along with ALL, so none of them goes on holding a symbol that ALL has
// lost.
void WatchSymbolData::removeSymbolFromAll(const WatchSymbolInfo& info)
{
    for (WatchGroupInfo& group : groupList) {
        if (isAllGroup(group) || group.watchGroupType == 2)
            group.watchList.removeAll(info);
    }
}

void WatchSymbolData::removeSymbolFromGroup(int groupId, const WatchSymbolInfo& info)
{
    for (int i = 0; i < groupList.size(); ++i) {
        if (groupList[i].groupId != groupId)
            continue;
        // Taking a symbol off a type 1 group drops it everywhere; taking it off a user group
        // leaves ALL and the other groups as they are.
        if (groupList[i].watchGroupType == 1)
            removeSymbolFromAll(info);
        else
            groupList[i].watchList.removeAll(info);
    }
}

bool WatchSymbolData::changeSymbolOrder(int groupId, const QStringList& fromSymbols, const QString& toSymbol)
{
    for (WatchGroupInfo& group : groupList) {
        if (group.groupId != groupId)
            continue;
        // Positions are looked up again for each symbol, because every move shifts the entries
        // between its two ends.
        auto indexOf = [&group](const QString& symbol) {
            for (int i = 0; i < group.watchList.size(); ++i) {
                if (group.watchList[i].symbol == symbol)
                    return i;
            }
            return -1;
        };
        int target = indexOf(toSymbol);
        // A target that is not in the group changes nothing; a selected
        // symbol that is not there is skipped.
        if (target < 0)
            return true;
        for (int i = 0; i < fromSymbols.size(); ++i) {
            const int from = indexOf(fromSymbols[i]);
            if (from < 0)
                continue;
            // Keeps the selection in its order when it moves up. In A B C D E, moving D, E to B: D
            // goes to 1, then the target becomes 2 and E follows, giving A D E B C. Moving A, B
            // down to D needs no step: both go to index 3 in turn, giving C D A B E.
            if (i > 0 && target <= from)
                ++target;
            // The step above can reach the list's size, for example 5 in a list of five when
            // target and from are both 4; move needs an index inside the list.
            target = qMin(target, int(group.watchList.size()) - 1);
            group.watchList.move(from, target);
        }
        return true;
    }
    return true;
}

void WatchSymbolData::removeExpiredSymbols()
{
    // The removals change groupList only, so walking expiredSymbols meanwhile is not disturbed.
    // The clear afterwards makes hasExpiredSymbols false.
    for (const WatchSymbolInfo& info : expiredSymbols)
        removeSymbolFromAll(info);
    expiredSymbols.clear();
}
