#pragma once
// Process-wide store of tick ladders: the ladder texts by spread-table code
// and, per symbol, the CSpreadTable built once from live data (source 2) or,
// until then, from the local cache (source 1). Read from any thread.
#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

#include <atomic>

#include "ProducMasterRecords.h"
#include "SecurityInfo.h"
#include "SpreadTable.h"

class CSpreadTableManage : public QObject
{
    Q_OBJECT
public:
    enum Source : unsigned { LocalCache = 1, LiveData = 2 };

    // Created on the first call, never destroyed.
    static CSpreadTableManage* instance();

    // The code map becomes a copy of the argument; built tables stay.
    void setSpreadTableMap(const QMap<QString, QString>& codeMap);
    // A copy of the code map (what the cache saver writes).
    QMap<QString, QString> getSpreadTableMap() const;

    void initSpreadTable(const market_quote::SecurityInfo& info, unsigned source);
    void initSpreadTable(const ProducMaster::SeriesBaseInfo& series, unsigned source);

    // False (out untouched) when the symbol has no table.
    bool getSpreadTable(const QString& symbol, CSpreadTable& out) const;
    // Counts every change of the built tables: a reader that keeps a table
    // asks again only once this has moved.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }

    // Empties both maps (tests start from a clean store).
    void clear();

private:
    CSpreadTableManage() = default;
    void build(const QString& symbol, const QString& code, unsigned source, double minimumPrice, int decimals);

    mutable QReadWriteLock m_lock;
    QMap<QString, QString> m_codeMap;
    QMap<QString, CSpreadTable> m_tableMap;
    std::atomic<quint64> m_generation{1};
};
