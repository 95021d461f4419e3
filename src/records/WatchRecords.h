#pragma once
// Watch-group records. They live here, at namespace level, so that the
// records library stays free of the watch-group store; the store object
// (WatchSymbolData) names them as its nested types:
//   using WatchSymbolInfo = ::WatchSymbolInfo; using WatchGroupInfo = ::WatchGroupInfo;
#include <QList>
#include <QMetaType>
#include <QString>

struct WatchSymbolInfo
{
    QString symbol;
    QString market; // exchange code
    QString chiName;
    QString gbName;
    QString engName;
    QString shortName;
    QString expiryDate; // "yyyy-MM-dd", empty when none
    bool initFlag = false; // names and market still to be taken from the security

    // The same watched symbol: symbol and market only.
    bool operator==(const WatchSymbolInfo& other) const
    {
        return symbol == other.symbol && market == other.market;
    }
    bool operator!=(const WatchSymbolInfo& other) const { return !(*this == other); }
};

struct WatchGroupInfo
{
    int watchGroupType = 0; // 1 the ALL group, 2 a user group
    QString market; // "all" for the ALL group
    QString groupName;
    int groupId = 0; // 0 for the ALL group
    QList<WatchSymbolInfo> watchList; // display order
};

QT_DECL_METATYPE_EXTERN_TAGGED(WatchSymbolInfo, WatchSymbolInfo, )
QT_DECL_METATYPE_EXTERN_TAGGED(WatchGroupInfo, WatchGroupInfo, )
