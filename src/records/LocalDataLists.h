#pragma once
// The futures lists and option chains that the local product-master cache
// keeps between runs and the market data centre rebuilds from live data.
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// (region id, exchange id) of the main-contract list. The map walks its keys
// from the greatest region id down, and for equal region ids from the
// greatest exchange id down: operator< says "comes first".
struct FutureMainKey
{
    QString regionId;
    QString exchangeId;

    friend bool operator<(const FutureMainKey& a, const FutureMainKey& b)
    {
        if (a.regionId != b.regionId)
            return b.regionId < a.regionId;
        return b.exchangeId < a.exchangeId;
    }
    friend bool operator==(const FutureMainKey& a, const FutureMainKey& b)
    {
        return a.regionId == b.regionId && a.exchangeId == b.exchangeId;
    }
};

// Main-contract symbols per (region, exchange).
using FutureMainMap = QMap<FutureMainKey, QVector<QString>>;
// Related-contract symbols per series.
using FutureRelatedMap = QMap<QString, QVector<QString>>;

// One strike of an option month: the put and the call at that price.
struct OptionStrikeRow
{
    double strikePrice = 0;
    QString series;
    QString putSymbol;
    QString callSymbol;
};

// One underlying futures contract with the strikes of its option month.
struct FuturesMember
{
    QString symbol; // the underlying futures contract, also the map key
    QString month;  // "yyyy/MM"
    QList<OptionStrikeRow> rows;
};

// Underlying futures symbol -> its option month.
using FuturesMemberMap = QMap<QString, FuturesMember>;
