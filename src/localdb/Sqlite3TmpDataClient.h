#pragma once
// The chart scratch database "klineTmpData.db": the bars last served to the
// web chart page, so that the highest and lowest bar of the range the page
// shows can be found. Its one table is created anew at every start.
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include "Bar.h"

struct sqlite3;

class CSqlite3TmpDataClient : public QObject
{
public:
    // The process-wide client (file below BaseConfig's SQLite directory);
    // safe to call from any thread, never destroyed.
    static CSqlite3TmpDataClient* instance();

    // sqliteDir empty: BaseConfig::getSqlitePath() at the open.
    explicit CSqlite3TmpDataClient(const QString& sqliteDir = QString());
    ~CSqlite3TmpDataClient() override;

    // Opens the file and drops and creates the bar table.
    bool initDB();
    // Stores the bars under the page's resolution text ("1" ... "1W"), one
    // row per (symbol, resolution, time). True when committed. A bar the
    // last committed write of its symbol and resolution stored with the same
    // values is not written again: the page asks for its newest bars every
    // few seconds, mostly to get the ones it has.
    bool writeKlineBarData(const QString& resolution, const QVector<Bar>& bars);
    // The highest-high and lowest-low bar from the first stored bar at or
    // after fromTime to the first at or after toTime, both included. False
    // when either end has no bar (or the database is not open).
    bool readKlineBarData(const QString& symbol, const QString& resolution, quint32 fromTime, quint32 toTime,
                          Bar& highBar, Bar& lowBar);

    QString databasePath() const;
    sqlite3* connection() const { return m_pDb; }

private:
    bool recreateTable();
    bool writtenBefore(const QString& resolution, const Bar& bar) const;

    // The bars of the last committed write per symbol and resolution, by time.
    QHash<QString, QHash<quint32, Bar>> m_written;
    mutable QMutex m_writtenMutex;

    sqlite3* m_pDb = nullptr;
    QString m_strDbName;
    QString m_strTableName;
    QString m_sqliteDir;
};
