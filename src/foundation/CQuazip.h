#pragma once
// Zip helper on QuaZip. Archives come from a server and count as outside
// input: the archive name must be a plain file name, only the one wanted
// entry is extracted, to a path built inside the given directory, it must be
// a regular file (QuaZip would recreate a symbolic-link entry as a real
// link), and extraction stops at a size cap.
#include <QByteArray>
#include <QObject>
#include <QDateTime>
#include <QString>

class CQuazip : public QObject
{
public:
    // Far above a month of 1-minute bars (about 3 MB of text).
    static constexpr qint64 kDefaultMaxExtractBytes = 64LL * 1024 * 1024;

    explicit CQuazip(QObject* parent = nullptr);

    // Writes `bytes` to directory + "/" + name, extracts the entry named
    // (name up to its first ".") + suffix to directory + "/" + that entry
    // name, removes the archive and returns the extracted file's path. An
    // empty text when an input is empty, the name is not a plain name with a
    // base, or the extraction is refused or fails (the archive then stays;
    // no partial output is left). `reason` says why, for the caller's log.
    QString saveAndExtract(const QString& name, const QByteArray& bytes, const QString& suffix,
                           const QString& directory, QString* reason = nullptr) const;
    // The same for an entry named by the caller (a symbol may hold a ".", so
    // the archive's name cannot always tell it). When the archive's name is
    // the entry's own, the archive is written as name + ".zip" instead, so
    // the extraction never overwrites (and then deletes) its own source.
    QString saveAndExtractEntry(const QString& name, const QByteArray& bytes, const QString& entry,
                                const QString& directory, QString* reason = nullptr) const;

    // Zips the log directory of one day (<log dir>/<day>) into
    // <log dir>/<client>-<day>-<suffix>-uploadtime<stamp>.zip, the stamp
    // being the moment of zipping at UTC+8. Returns the zip's path, or an
    // empty text (empty or unsafe day, missing directory, write failure).
    // The client id, log directory and suffix come from BaseConfig.
    static QString CompressTheLogOfTheDay(const QString& day);
    // The same with every input given (the clock seam of the tests).
    static QString compressLogOfDay(const QString& logDir, const QString& clientId,
                                    const QString& suffix, const QString& day,
                                    const QDateTime& now);
    // "<client>-<day>-<suffix>-uploadtime%04d%02d%02d%02d%02d%02d%03d.zip".
    static QString logZipName(const QString& clientId, const QString& day, const QString& suffix,
                              const QDateTime& now);

    // True for a name that can only mean a file inside a directory: not
    // empty, no "/", "\\" or NUL, not absolute, not "." or "..".
    static bool isPlainFileName(const QString& name);
    // The part of a name before its first "." (all of it when there is none).
    static QString baseName(const QString& name);

    void setMaxExtractBytes(qint64 bytes) { m_maxExtractBytes = bytes; }
    qint64 maxExtractBytes() const { return m_maxExtractBytes; }

private:
    qint64 m_maxExtractBytes = kDefaultMaxExtractBytes;
};
