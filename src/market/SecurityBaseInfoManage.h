#pragma once
// Process-wide store of static product information: the merged security
// record of every symbol and the product master's raw records beside it.
// Getters copy out under a read lock, so any thread may call them; merges run
// on the market data centre's thread and the cache installers at start-up.
//
// Lock order: futures before security; securities before security and
// series; any of these before the spread-table store's lock. No operation
// holds two locks except setSupportedFuturesInfo / installSupportedFutures
// (futures, then security), because the quote-feed merge reads the futures
// map under the security lock alone.
#include <QHash>
#include <QMap>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

#include "BrokerInfo.h"
#include "ProducMasterRecords.h"
#include "SecurityInfo.h"
#include "WarrantInfo.h"

class SecurityBaseInfoManage
{
public:
    using SecurityInfoPtr = std::shared_ptr<market_quote::SecurityInfo>;
    using SeriesPtr = std::shared_ptr<ProducMaster::SeriesBaseInfo>;
    using FuturesPtr = std::shared_ptr<ProducMaster::SupportedFuturesInfo>;
    using LiquidPtr = std::shared_ptr<ProducMaster::LiquidDateInfo>;
    using WarrantPtr = std::shared_ptr<market_quote::WarrantInfo>;
    using SecuritiesLists = QMap<int, QVector<SeriesPtr>>;

    enum RefreshBit : quint32 { FuturesStale = 1u << 0, ProductMasterStale = 1u << 4, QuoteStale = 1u << 8 };

    // Created on the first call, never destroyed.
    static SecurityBaseInfoManage* instance();

    // Readers.
    bool getSecurityInfo(const QString& symbol, market_quote::SecurityInfo& out) const;
    // The exchange alone (the centre's per-quote test needs no whole record).
    bool getSecurityExchange(const QString& symbol, QString& exchange) const;
    QString getMainContract(const QString& symbol) const;
    // Counts every change of the security records: a reader that keeps what
    // it looked up asks again only once this has moved.
    quint64 securityGeneration() const { return m_securityGeneration.load(std::memory_order_acquire); }
    bool getSeriesBaseInfo(const QString& symbol, ProducMaster::SeriesBaseInfo& out) const;
    bool getLiquidDateInfo(const QString& symbol, ProducMaster::LiquidDateInfo& out) const;
    bool getWarrantInfo(const QString& symbol, market_quote::WarrantInfo& out) const;
    int getSecuritiesCount(int marketId) const;
    // Copies of the records of one market's list, in list order.
    QVector<ProducMaster::SeriesBaseInfo> getSecuritiesList(int marketId) const;
    bool isSupportedFutures(const QString& series) const;
    QStringList getAllSymbols() const;
    bool hasLocalData() const { return m_localData.load(); }

    // Merges (market data centre's thread).
    void updateSecurityInfo(const market_quote::SecurityInfo& info);
    void updateSecurityInfo(const ProducMaster::SeriesBaseInfo& series);
    void setSeriesBaseInfo(const QString& symbol, const SeriesPtr& series);
    void updateSecuritiesList(const SecuritiesLists& batch);
    void setSupportedFuturesInfo(const QMap<QString, FuturesPtr>& futures);
    void setBrokerInfo(const QMap<QString, ProducMaster::BrokerInfo>& brokers);
    void updateLiquidDateInfo(const QMap<QString, LiquidPtr>& liquid);
    void updateWarrantByUnderlier(const QMap<QString, ProducMaster::WarrantByUnderlier>& underliers);
    void updateWarrantInfo(const ProducMaster::SecuritiesBaseInfo& record);

    // Copies the six name texts of known brokers into both queues, under the
    // broker lock; numbers and participant ids stay as the feed gave them.
    void fillBrokerNames(QVector<ProducMaster::BrokerInfo>& bids, QVector<ProducMaster::BrokerInfo>& asks) const;
    // The same result written over a queue already filled before: `stored`
    // becomes `incoming` with the names filled, but an entry that names the
    // same broker as before keeps its texts untouched, and nothing is done
    // when `incoming` is the very queue `previous` holds (the feed keeps
    // an unchanged queue). `table` is the broker table `stored` was filled
    // from (0: none yet); a table loaded since refills every entry. Both
    // `previous` and `table` are updated.
    void mergeBrokerQueue(QVector<ProducMaster::BrokerInfo>& stored, const QVector<ProducMaster::BrokerInfo>& incoming,
                          QVector<ProducMaster::BrokerInfo>& previous, quint64& table) const;

    // Cache installers (start-up): what the cache readers returned.
    void installSeries(const QMap<QString, SeriesPtr>& series, const SecuritiesLists& stockLists);
    // Every record gets all refresh bits set before it is inserted.
    void installSecurityInfos(const QMap<QString, SecurityInfoPtr>& infos);
    void installSupportedFutures(const QMap<QString, FuturesPtr>& futures);

    // Deep copies for the cache writers, each taken under its own lock, so
    // the disk work runs with no store lock held and no record shared with
    // a merge.
    QMap<QString, SeriesPtr> snapshotSeries() const;
    QMap<QString, SecurityInfoPtr> snapshotSecurities() const;
    QMap<QString, FuturesPtr> snapshotSupportedFutures() const;
    QMap<QString, ProducMaster::BrokerInfo> getBrokerInfoMap() const;

    // Builds the spread table of every known series record and of every
    // security record that names a code, from the codes the spread-table
    // store holds now (`source` as CSpreadTableManage takes it). Records can
    // arrive before the codes do (cache load, or a quote-feed record ahead
    // of the product master's tables); tables built from live data stay.
    void initSpreadTables(unsigned source) const;

    // Empties every map and the local-data flag (tests).
    void clear();

private:
    SecurityBaseInfoManage() = default;
    static void mergeSupportedFuturesInfo(market_quote::SecurityInfo& info,
                                          const ProducMaster::SupportedFuturesInfo& futures);
    // Under m_brokerLock: the table's entry of a broker number, or null.
    const ProducMaster::BrokerInfo* brokerNamed(const QString& brokerNo) const;
    static void copyBrokerNames(ProducMaster::BrokerInfo& to, const ProducMaster::BrokerInfo& from);
    void rebuildBrokerTable();

    mutable QReadWriteLock m_securityLock;
    // Moved under m_securityLock by every writer of m_securityMap.
    std::atomic<quint64> m_securityGeneration{1};
    mutable QReadWriteLock m_seriesLock;
    mutable QReadWriteLock m_futuresLock;
    mutable QReadWriteLock m_securitiesLock;
    mutable QReadWriteLock m_liquidLock;
    mutable QReadWriteLock m_brokerLock;
    mutable QReadWriteLock m_warrantLock;

    QMap<QString, SecurityInfoPtr> m_securityMap;
    QMap<QString, SeriesPtr> m_seriesMap;
    QMap<QString, FuturesPtr> m_futuresMap;
    SecuritiesLists m_securitiesLists;
    QMap<int, bool> m_replaceFlags;
    QMap<QString, LiquidPtr> m_liquidMap;
    QMap<QString, ProducMaster::BrokerInfo> m_brokerMap;
    // Built from m_brokerMap when the list loads, so an update finds a
    // broker without a string search: a number as the exchange writes it
    // (digits, no leading zero) indexes m_brokerSlot, any other key the hash.
    std::vector<ProducMaster::BrokerInfo> m_brokerEntries;
    std::vector<int> m_brokerSlot; // number -> index into m_brokerEntries, -1 none
    QHash<QString, int> m_brokerOtherKeys;
    quint64 m_brokerTable = 1; // changes with every load
    QMap<QString, WarrantPtr> m_warrantMap;
    std::atomic<bool> m_localData{false};
};
