#pragma once
// Client of the product-master cache "LocalData.db": eight tables declared as
// ordered column lists, created or migrated at the open, read at start-up and
// rewritten from the market side's data later.
//
// The stores live above this library: readers hand back what they read and
// writers take their rows as arguments. The market side copies its maps
// (shared records) under its own read locks and calls the writers with the
// copies, so no store lock is held while the disk works.
#include <QDate>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

#include "BrokerInfo.h"
#include "LocalDataLists.h"
#include "ProducMasterRecords.h"
#include "SecurityInfo.h"

struct sqlite3;
struct sqlite3_stmt;

// (column name, SQL type) in table order: the CREATE, SELECT and INSERT texts
// are built from it, so result column i and parameter i are pair i.
using ColumnList = QVector<QPair<QString, QString>>;

using SeriesBaseInfoPtr = std::shared_ptr<ProducMaster::SeriesBaseInfo>;
using SecurityInfoPtr = std::shared_ptr<market_quote::SecurityInfo>;
using SupportedFuturesInfoPtr = std::shared_ptr<ProducMaster::SupportedFuturesInfo>;

using SeriesBaseInfoMap = QMap<QString, SeriesBaseInfoPtr>;          // local symbol
using SecurityInfoMap = QMap<QString, SecurityInfoPtr>;              // symbol
using SupportedFuturesInfoMap = QMap<QString, SupportedFuturesInfoPtr>; // series
using BrokerInfoMap = QMap<QString, ProducMaster::BrokerInfo>;       // broker number
using SpreadTableTextMap = QMap<QString, QString>;                   // code -> table text

// What the series reader found: the series by local symbol, and the stock
// lists (1 Hong Kong, 2 United States), each sorted by local symbol. The
// market flag of every list present is to be set; the local-load flag is to
// be set whatever came back.
struct SeriesBaseInfoLoad
{
    SeriesBaseInfoMap series;
    QMap<qint32, QVector<SeriesBaseInfoPtr>> stockLists;
};

class CSqlite3LocalDataClient : public QObject
{
    Q_OBJECT

public:
    // The process-wide client (files below BaseConfig's SQLite directory);
    // safe to call from any thread, never destroyed.
    static CSqlite3LocalDataClient* instance();

    // sqliteDir empty: BaseConfig::getSqlitePath() at the open.
    explicit CSqlite3LocalDataClient(const QString& sqliteDir = QString(), QObject* parent = nullptr);
    ~CSqlite3LocalDataClient() override;

    // Opens the file (after the age and size check) and creates or migrates
    // the eight tables; true when all of them are in shape. A file SQLite
    // reports as damaged or no database is deleted and created anew, once.
    bool initDB();
    QString databasePath() const;

    // Table initialisers: fill the column list, build the CREATE text, create
    // or migrate.
    bool initSeriesBaseInfoTable();
    bool initSecurityInfoTable();
    bool initFutureInfoTable();
    bool initFutureListTables();
    bool initBrokerInfoTable();
    bool initOptionInfoTable();
    bool initSpreadTableTable();

    bool createOrAlterTable(sqlite3*& db, const QString& tableName, const ColumnList& columns,
                            const QString& createSql);
    bool createTable(sqlite3*& db, const QString& createSql, QString& errMsg);
    bool deleteTableData(const QString& tableName);
    static QString buildSelectSql(const QString& tableName, const ColumnList& columns);
    static QString buildInsertSql(const QString& tableName, const ColumnList& columns);
    static QString buildCreateSql(const QString& tableName, const ColumnList& columns, const QString& keyText);

    // Readers. False when a statement cannot be prepared or a step fails in
    // the middle of a table (rows read so far are still handed back). The
    // store readers clear their output first; readFutureList and
    // readOptionInfo add to what the maps hold. today decides which futures
    // and options have expired.
    bool readSeriesBaseInfo(SeriesBaseInfoLoad& out, const QDate& today = QDate::currentDate());
    bool readSecurityInfo(SecurityInfoMap& out, const QDate& today = QDate::currentDate());
    bool readFutureInfo(SupportedFuturesInfoMap& out);
    bool readBrokerInfo(BrokerInfoMap& out);
    bool readSpreadTable(SpreadTableTextMap& out);
    bool readFutureList(FutureMainMap& mainList, FutureRelatedMap& relatedList);
    bool readOptionInfo(FuturesMemberMap& options);

    // Writers: each rewrites its table(s) in one transaction (delete, inserts,
    // commit), so any failure keeps the old rows and returns false.
    bool writeSeriesBaseInfo(const SeriesBaseInfoMap& series);
    bool writeSecurityInfo(const SecurityInfoMap& securities);
    bool writeFutureInfo(const SupportedFuturesInfoMap& futures);
    bool writeBrokerInfo(const BrokerInfoMap& brokers);
    bool writeSpreadTable(const SpreadTableTextMap& spreadTables);
    bool writeFutureList(const FutureMainMap& mainList, const FutureRelatedMap& relatedList);
    bool writeOptionInfo(const FuturesMemberMap& options);

    // The open connection (null before initDB); for maintenance and tests.
    sqlite3* connection() const { return m_pDb; }

    struct Table
    {
        QString name;
        ColumnList columns;
    };

private:
    class RowWriter;
    struct RewriteJob;

    bool runTableInitialisers();
    bool initTable(Table& table, const QVector<QPair<QString, QString>>& columns, const QString& keyText);
    void noteResult(int rc);
    bool rewrite(const QVector<RewriteJob>& jobs);
    void logRollback(const QString& statement);

    sqlite3* m_pDb = nullptr;
    QString m_strDbName;
    Table m_seriesInfo;
    Table m_securityInfo;
    Table m_futureInfo;
    Table m_brokerInfo;
    Table m_spreadTable;
    Table m_futureMain;
    Table m_futureRelated;
    Table m_optionInfo;

    QString m_sqliteDir;
    bool m_corruptionSeen = false;
};
