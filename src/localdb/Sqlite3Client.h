#pragma once
// The k-line database "klineData.db": bars of seven resolutions, the time
// range each symbol's stored bars cover, an md5 text per symbol and the
// patch version of the whole k-line data. One connection for the process,
// used from the download server's thread, the clean-up on the global pool
// and the chart data services; every operation holds the connection's own
// mutex for its SQL work. Every symbol and text goes in as a bound value.
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

#include "Bar.h"

struct sqlite3;

// One line of a k-line text file, by the layout of the resolution (day: 8
// fields, date last; week: 7 fields, date last; others: 8 fields, date and
// time first). False, with an ERROR line quoting the line, for a wrong field
// count or a date that does not read; bar.symbol is set in every case.
bool decodeKlinedata(const QString& symbol, int resolution, const QString& line, Bar& bar);

// Whether the stored range covers the request, counted in whole periods of
// the resolution from the epoch.
bool checkKlineDataRange(int resolution, uint timeFrom, uint timeTo, uint storedStart, uint storedEnd);

// The clean-up cut-off of a resolution at `now` (local time), in seconds
// since the epoch; 0 for a code without one.
qint64 getKlineCleanTime(int resolution, bool mainSymbol, const QDateTime& now);

// Seconds of one bar of a resolution code with a table; 0 for others.
uint klinePeriodSeconds(int resolution);

class CSqlite3Client : public QObject
{
public:
    // The process-wide client (file below BaseConfig's SQLite directory),
    // made on first use from any thread, never destroyed.
    static CSqlite3Client* instance();

    // sqliteDir empty: BaseConfig::getSqlitePath() at the open.
    explicit CSqlite3Client(const QString& sqliteDir = QString());
    ~CSqlite3Client() override;

    // "Now" for the range check and the clean-up cut-offs (local time);
    // tests pin it. Set before other threads use the client.
    void setClock(std::function<QDateTime()> clock);

    bool initDB();
    int getKlineVesion();
    bool updateKlinePatchVer(int version);
    bool writeKlineConfData(const QMap<QString, QString>& md5BySymbol);
    bool isDataExists();

    // Imports a k-line text file as one batch: bars and the widened range
    // commit together or not at all.
    bool writeKlineData(int resolution, const QString& filePath, const QString& symbol);
    // The same from bars (each row under the bar's own symbol; the range row
    // is the symbol argument's).
    bool wirteKlineData(int resolution, const QString& symbol, const QVector<Bar>& bars);
    // Widens the symbol's stored range to the bars' earliest and latest time.
    bool writeKlineDataTime(int resolution, const QString& symbol, const QVector<Bar>& bars);
    bool readKlineDataTime(int resolution, const QString& symbol, quint64& startTime, quint64& endTime);
    bool readkLineData(int resolution, const QString& symbol, uint timeFrom, uint timeTo, QVector<Bar>& bars);
    bool readKlineDataNextTime(int resolution, const QString& symbol, quint64 time, Bar& bar);

    bool cleanKlineData(int resolution);
    bool clearKlineDirtyData(const QString& symbol, int resolution, const QDate& month);

    QString databasePath() const;
    sqlite3* connection() const { return m_pDb; }

    // One decoded line as the import keeps it: the time text is the file's
    // (intraday) or the date with " 08:00:00" (day and week), 19 characters.
    struct ImportRow
    {
        double open = 0, high = 0, low = 0, close = 0;
        qint64 volume = 0;
        quint32 time = 0;
        char text[20] = {};
    };
    // Decodes a whole k-line text (outside bytes) line by line; refused lines
    // are logged and skipped. Returns the number of refused lines.
    static int decodeKlineText(const QString& symbol, int resolution, const QByteArray& text, QVector<ImportRow>& rows);

private:
    struct RangeRow
    {
        quint64 start = 0;
        quint64 end = 0;
        bool present = false;
    };
    QDateTime now() const;
    bool createTable(const QString& sql, QString& errorText);
    // Under the lock: the stored row as it is (no repair).
    bool readRangeLocked(const QString& table, const QString& symbol, RangeRow& row);
    bool isImpossibleRange(int resolution, quint64 start, quint64 end) const;
    // Under the lock, inside the caller's transaction: the widened range row.
    bool writeRangeLocked(int resolution, const QString& symbol, quint64 first, quint64 last);
    template <typename RowSource, typename RowText>
    bool writeBatch(int resolution, const QString& symbol, int count, RowSource source, RowText describe);

    sqlite3* m_pDb = nullptr;
    QString m_strDbName;
    QString m_strConfigTable;
    QString m_strVersionTable;
    QMap<int, QString> barTables;
    QMap<int, QString> timeTables;
    QString m_sqliteDir;
    std::function<QDateTime()> m_clock;
};
