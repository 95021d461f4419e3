#pragma once
// The user's watch groups: the ALL group (type 1, market "all", id 0) holds
// every customised symbol, user groups (type 2) hold subsets. Owned by the
// login-data store, which calls every operation with its lock held.
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "WatchRecords.h"

class WatchSymbolData : public QObject
{
    Q_OBJECT
public:
    using WatchSymbolInfo = ::WatchSymbolInfo;
    using WatchGroupInfo = ::WatchGroupInfo;

    static constexpr int kAllGroupLimit = 200;

    WatchSymbolData() = default;

    // Replaces the groups; today ("yyyy-MM-dd") decides what has expired.
    // Always true.
    bool initWatchSymbolDataFromJson(const QJsonArray& groups, const QString& today = QString());
    QJsonArray toJson() const;

    void addGroup(const QString& name);
    void deleteGroup(int groupId);
    void renameGroup(int groupId, const QString& name);
    void addSymbol(const WatchSymbolInfo& info, const QList<int>& groupIds);
    void removeSymbolFromAll(const WatchSymbolInfo& info);
    void removeSymbolFromGroup(int groupId, const WatchSymbolInfo& info);
    bool changeSymbolOrder(int groupId, const QStringList& fromSymbols, const QString& toSymbol);
    void removeExpiredSymbols();

    bool hasExpiredSymbols() const { return !expiredSymbols.isEmpty(); }
    bool isEmpty() const { return groupList.isEmpty(); }
    // True when some group holds a symbol: a store of empty groups counts as
    // empty for seeding.
    bool hasSymbols() const;
    QList<WatchGroupInfo> getWatchGroupList() const { return groupList; }
    QList<WatchSymbolInfo> getExpiredSymbols() const { return expiredSymbols; }

    // The first ALL group, null when none.
    const WatchGroupInfo* allGroup() const;
    static bool isAllGroup(const WatchGroupInfo& group);
    static WatchGroupInfo makeAllGroup();

private:
    QList<WatchGroupInfo> groupList;
    QList<WatchSymbolInfo> expiredSymbols;
};
