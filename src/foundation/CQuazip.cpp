#include "CQuazip.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <JlCompress.h>

#include "BaseConfig.h"
#include "LogThread.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

// Unix file type bits in the high half of a ZIP entry's external attributes.
constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kRegular = 0100000;
constexpr quint16 kHostUnix = 3;

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// Only a regular file is accepted: an entry from a Unix host must say so in
// its type bits; from other hosts (no type bits) it must not be a directory.
bool isRegularFileEntry(const QuaZipFileInfo64& info)
{
    if (info.name.endsWith(QLatin1Char('/')) || info.isSymbolicLink())
        return false;
    if ((info.versionCreated >> 8) == kHostUnix) {
        const quint32 type = (info.externalAttr >> 16) & kTypeMask;
        return type == kRegular || type == 0;
    }
    return (info.externalAttr & 0x10) == 0; // MS-DOS directory bit
}

} // namespace

CQuazip::CQuazip(QObject* parent) : QObject(parent) {}

bool CQuazip::isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    // "C:x" names a drive on Windows.
    if (QDir::isAbsolutePath(name) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return false;
    return true;
}

QString CQuazip::baseName(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString CQuazip::saveAndExtract(const QString& name, const QByteArray& bytes, const QString& suffix,
                                const QString& directory, QString* reason) const
{
    // A name without a base (".zip") names no entry.
    const QString base = baseName(name);
    if (base.isEmpty() && !name.isEmpty()) {
        setReason(reason, QStringLiteral("not a plain archive name"));
        return QString();
    }
    return saveAndExtractEntry(name, bytes, base + suffix, directory, reason);
}

QString CQuazip::saveAndExtractEntry(const QString& name, const QByteArray& bytes, const QString& wanted,
                                     const QString& directory, QString* reason) const
{
    if (name.isEmpty() || bytes.isEmpty()) {
        setReason(reason, QStringLiteral("empty name or data"));
        return QString();
    }
    if (!isPlainFileName(name) || !isPlainFileName(wanted)) {
        setReason(reason, QStringLiteral("not a plain archive name"));
        return QString();
    }
    // Compared without case: on Windows and macOS both names are one file.
    const bool sameName = name.compare(wanted, Qt::CaseInsensitive) == 0;
    const QString archivePath = directory + QLatin1Char('/') + name + (sameName ? QStringLiteral(".zip") : QString());
    {
        QFile archive(archivePath);
        if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate) || archive.write(bytes) != bytes.size()) {
            setReason(reason, QStringLiteral("cannot write the archive"));
            return QString();
        }
    }

    // Read from the bytes in memory, not back from the file just written:
    // the zip reader seeks and reads in small pieces, a system call each.
    QBuffer source;
    source.setData(bytes);
    QuaZip zip(&source);
    if (!zip.open(QuaZip::mdUnzip)) {
        setReason(reason, QStringLiteral("not a zip archive"));
        return QString();
    }
    if (!zip.setCurrentFile(wanted, QuaZip::csSensitive)) {
        setReason(reason, QStringLiteral("no entry %1").arg(wanted));
        return QString();
    }
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || !isRegularFileEntry(info)) {
        setReason(reason, QStringLiteral("entry %1 is not a regular file").arg(wanted));
        return QString();
    }
    if (static_cast<qint64>(info.uncompressedSize) > m_maxExtractBytes) {
        setReason(reason, QStringLiteral("entry %1 is larger than %2 bytes").arg(wanted, QString::number(m_maxExtractBytes)));
        return QString();
    }

    const QString outPath = directory + QLatin1Char('/') + wanted;
    QuaZipFile entry(&zip);
    QFile out(outPath);
    if (!entry.open(QIODevice::ReadOnly)) {
        setReason(reason, QStringLiteral("cannot read entry %1").arg(wanted));
        return QString();
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setReason(reason, QStringLiteral("cannot write %1").arg(outPath));
        return QString();
    }
    // The declared size may lie: count what really comes out.
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        const qint64 n = entry.read(chunk.data(), chunk.size());
        if (n < 0) {
            setReason(reason, QStringLiteral("entry %1 is damaged").arg(wanted));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += n;
        if (total > m_maxExtractBytes) {
            setReason(reason, QStringLiteral("entry %1 is larger than %2 bytes").arg(wanted, QString::number(m_maxExtractBytes)));
            ok = false;
            break;
        }
        if (out.write(chunk.constData(), n) != n) {
            setReason(reason, QStringLiteral("cannot write %1").arg(outPath));
            ok = false;
            break;
        }
    }
    entry.close();
    if (ok && entry.getZipError() != UNZ_OK) {
        setReason(reason, QStringLiteral("entry %1 fails its checksum").arg(wanted));
        ok = false;
    }
    out.close();
    if (!ok) {
        out.remove();
        return QString();
    }
    zip.close();
    QFile::remove(archivePath);
    return outPath;
}

QString CQuazip::logZipName(const QString& clientId, const QString& day, const QString& suffix,
                            const QDateTime& now)
{
    // The stamp is the broker's time (UTC+8) whatever the machine's zone.
    const QDateTime t = now.toOffsetFromUtc(28800);
    const QDate d = t.date();
    const QTime c = t.time();
    const QString stamp = QString::asprintf("uploadtime%04d%02d%02d%02d%02d%02d%03d", d.year(), d.month(),
                                            d.day(), c.hour(), c.minute(), c.second(), c.msec());
    return QStringLiteral("%1-%2-%3-%4.zip").arg(clientId, day, suffix, stamp);
}

QString CQuazip::compressLogOfDay(const QString& logDir, const QString& clientId, const QString& suffix,
                                  const QString& day, const QDateTime& now)
{
    // The day names a folder below the log directory: nothing else may be zipped.
    if (day.isEmpty() || logDir.isEmpty() || !isPlainFileName(day))
        return QString();
    const QString zip = logDir + QLatin1Char('/') + logZipName(clientId, day, suffix, now);
    const QString source = logDir + QLatin1Char('/') + day;
    const QFileInfo info(source);
    if (!info.isDir() || info.isSymLink() || !JlCompress::compressDir(zip, source, true)) {
        QFile::remove(zip);
        LOG_ERROR(LogModule::UI, QStringLiteral("[CQuazip] Failed to compress file"));
        return QString();
    }
    return zip;
}

QString CQuazip::CompressTheLogOfTheDay(const QString& day)
{
    BaseConfig* config = BaseConfig::instance();
    return compressLogOfDay(config->getLogPath(), config->getUserId(), config->getApplicationSuffix(), day,
                            QDateTime::currentDateTimeUtc());
}
