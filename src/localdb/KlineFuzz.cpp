/*
 * Feeds arbitrary bytes to the three k-line decoders and aborts when a result breaks a rule that
 * must hold for every input. Rejected input is a normal outcome; what is checked is that the rows,
 * files or map left behind stay well formed. The archive and configuration runs each work in their
 * own scratch folder, so no files carry over between inputs.
 */
#include "KlineFuzz.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>

#include "CQuazip.h"
#include "FuzzScratch.h"
#include "KlineFileDownloadServer.h"
#include "Sqlite3Client.h"

namespace {

// Calls abort() rather than assert(), so the rules still hold in builds that define NDEBUG.
void check(bool rule)
{
    if (!rule)
        abort();
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

} // namespace

int fuzzKlineTextBytes(const uint8_t* data, size_t size)
{
    const QByteArray text = bytesOf(data, size);
    for (int resolution : {2, 3, 1}) {
        QVector<CSqlite3Client::ImportRow> rows;
        const int refused = CSqlite3Client::decodeKlineText(QStringLiteral("SYM"), resolution, text, rows);
        // Text with n newlines has at most n + 1 lines, and a line yields one row or one refusal
        // at most: "a\nb" allows two in total.
        check(refused >= 0 && rows.size() + refused <= text.count('\n') + 1);
        for (const CSqlite3Client::ImportRow& row : rows) {
            check(row.text[4] == '-' && row.text[7] == '-' && row.text[10] == ' ' && row.text[19] == 0);
            check(row.volume >= 0 && row.volume <= 4294967295LL);
            check(row.time != 4294967295u);
        }
    }
    return 0;
}

int fuzzKlineArchiveBytes(const uint8_t* data, size_t size)
{
    FuzzScratch root;
    check(root.isValid());
    const QString folder = root.filePath(QStringLiteral("work"));
    QDir().mkpath(folder);
    CQuazip zip;
    zip.setMaxExtractBytes(1 << 20);
    const QString out = zip.saveAndExtract(QStringLiteral("SYM.zip"), bytesOf(data, size), QStringLiteral(".txt"), folder);
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList outside = QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // An entry name such as "../x" would land beside the work folder and show up here.
    check(outside == QStringList(QStringLiteral("work")));
    if (out.isEmpty()) {
        // After a failed extraction the archive itself may remain, but no partly written output.
        check(left.isEmpty() || left == QStringList(QStringLiteral("SYM.zip")));
    } else {
        const QFileInfo info(out);
        check(out == folder + QStringLiteral("/SYM.txt") && left == QStringList(QStringLiteral("SYM.txt")));
        check(info.isFile() && !info.isSymLink() && info.size() <= (1 << 20));
    }
    return 0;
}

int fuzzKlineRefreshConfigBytes(const uint8_t* data, size_t size)
{
    FuzzScratch root;
    check(root.isValid());
    const QString ini = root.filePath(QStringLiteral("tmp.ini"));
    KlineRefreshConfigMap map;
    // Refused only for a span of patch groups past the bound, untouched then.
    const bool read = decodeKlineRefreshConfig(bytesOf(data, size), 0, ini, map);
    check(read || map.isEmpty());
    check(!QFileInfo::exists(ini));
    for (auto s = map.cbegin(); s != map.cend(); ++s) {
        check(!s.key().isEmpty() && !s.key().contains(QLatin1Char('_')));
        for (auto r = s->cbegin(); r != s->cend(); ++r) {
            check(r.key() == 1 || r.key() == 2 || r.key() == 3 || (r.key() >= 5 && r.key() <= 8));
            // Adding "01" makes the month a full date: "202402" passes as 20240201, "202413"
            // fails.
            for (const QString& month : r.value())
                check(month.size() == 6 && QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd")).isValid());
        }
    }
    return 0;
}
