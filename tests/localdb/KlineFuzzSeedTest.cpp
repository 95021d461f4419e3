// Every seed of the k-line download corpora through its entry point, and
// what the archive seeds unpack to.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CQuazip.h"
#include "KlineFuzz.h"
#include "LocalDbTestSupport.h"
#include "SandboxKline.h"

namespace {

// TERMINAL_SOURCE_DIR has to be a string literal macro, because it is joined to the path by
// literal concatenation. The corpora are therefore read from the source tree, whatever the working
// directory.
QString corpusDir(const char* target)
{
    return QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/") + QLatin1String(target);
}

QByteArray seed(const char* target, const char* name)
{
    // An unreadable seed comes back as an empty array, not as a failure here. The archive cases
    // still catch it: a good seed would yield no output, and a refused one would leave no SYM.zip,
    // since empty data is never saved.
    QFile f(corpusDir(target) + QLatin1Char('/') + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(KlineFuzzSeeds, EverySeedRunsThroughItsEntryPoint)
{
    localdbtest::LogMark log; // refused lines are logged, not printed
    struct Target
    {
        const char* name;
        // Shared signature of the entry points: raw bytes and their length in, 0 out.
        int (*entry)(const uint8_t*, size_t);
    } targets[] = {{"kline_text", fuzzKlineTextBytes},
                   {"kline_archive", fuzzKlineArchiveBytes},
                   {"kline_refresh_config", fuzzKlineRefreshConfigBytes}};
    for (const Target& t : targets) {
        const QDir dir(corpusDir(t.name));
        const QStringList seeds = dir.entryList(QDir::Files);
        // entryList gives an empty list for a missing directory, so without this floor the loop
        // below would run nothing and the test would pass.
        EXPECT_GE(seeds.size(), 3) << t.name;
        for (const QString& s : seeds) {
            SCOPED_TRACE((QLatin1String(t.name) + QLatin1Char('/') + s).toStdString());
            QFile f(dir.filePath(s));
            // A failed ASSERT leaves the whole test, so the seeds and targets after this one are
            // not run.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_EQ(t.entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        }
    }
}

TEST(KlineArchives, OnlyARegularWantedEntryUnderTheCapComesOut)
{
    struct Case
    {
        const char* seed;
        bool extracted;
    } const cases[] = {{"good_deflated", true},    {"good_stored", true},      {"symlink_entry", false},
                       {"traversal_entry", false}, {"missing_entry", false},   {"directory_entry", false},
                       {"over_cap", false},        {"not_zip", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // A fresh directory per case, so the listing below shows only what this case left behind.
        QTemporaryDir dir;
        CQuazip zip;
        // The cap is 1 << 20 = 1048576 bytes, set before extraction; the over_cap case depends on
        // it.
        zip.setMaxExtractBytes(1 << 20);
        QString reason;
        // The wanted entry follows from the archive name: SYM.zip with the suffix .txt gives
        // SYM.txt.
        const QString out = zip.saveAndExtract(QStringLiteral("SYM.zip"), seed("kline_archive", c.seed), QStringLiteral(".txt"),
                                               dir.path(), &reason);
        EXPECT_EQ(!out.isEmpty(), c.extracted) << reason.toStdString();
        // Hidden and System widen the listing to dot files and, on Unix, broken symlinks, so a
        // stray link from symlink_entry would show up too.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        if (c.extracted) {
            EXPECT_EQ(out, dir.path() + QStringLiteral("/SYM.txt"));
            EXPECT_EQ(left, QStringList(QStringLiteral("SYM.txt"))); // the archive is gone
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().startsWith("2024-03-05 09:31:00,"));
        } else {
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(left, QStringList(QStringLiteral("SYM.zip"))); // kept for the caller, nothing else
        }
    }

    // A plain name has no directory part on any platform: both slash kinds, a drive prefix and the
    // dot names are refused. The last name is built from pieces with QChar(0), as a plain C string
    // would end at the NUL.
    struct Name
    {
        QString name;
        bool plain;
    } const names[] = {{"HSImain.zip", true}, {"../HSImain.zip", false}, {"a/b.zip", false}, {"a\\b.zip", false},
                       {"/tmp/x.zip", false}, {"C:x.zip", false},        {"..", false},      {".", false},
                       {"", false},           {QStringLiteral("a") + QChar(0) + QStringLiteral(".zip"), false}};
    for (const Name& n : names)
        EXPECT_EQ(CQuazip::isPlainFileName(n.name), n.plain) << n.name.toStdString();
    QTemporaryDir dir;
    CQuazip zip;
    EXPECT_TRUE(zip.saveAndExtract(QStringLiteral(".zip"), "x", QStringLiteral(".txt"), dir.path()).isEmpty());
    // Empty data is refused before anything is written, unlike not_zip above, where the archive
    // stays on disk.
    EXPECT_TRUE(zip.saveAndExtract(QStringLiteral("SYM.zip"), QByteArray(), QStringLiteral(".txt"), dir.path()).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The archive and its entry may share one path here, so removing the archive after extraction must
// not take the output with it. With ABCmain.TXT the two names collide only on a file system that
// ignores case.
TEST(KlineArchives, AnArchiveNamedLikeItsEntryOrASymbolWithADotStillComesOut)
{
    const std::string line = "2024-03-05 09:31:00,3.1,3.2,3.3,3.0,1200,0,0\n";
    struct Case
    {
        const char* what;
        QString name;
        std::string entry;
        QString wanted; // empty: the name's base + ".txt"
    } const cases[] = {
        {"archive named as its entry", QStringLiteral("ABCmain.txt"), "ABCmain.txt", QString()},
        {"same name in another case", QStringLiteral("ABCmain.TXT"), "ABCmain.txt", QString()},
        {"symbol with a dot", QStringLiteral("BRK.B.zip"), "BRK.B.txt", QStringLiteral("BRK.B.txt")},
        {"symbol with a dot, archive named as its entry", QStringLiteral("BRK.B.txt"), "BRK.B.txt",
         QStringLiteral("BRK.B.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        CQuazip zip;
        const std::string archive = sandbox::zipOneEntry(c.entry, line);
        // The length is passed explicitly because zip data contains NUL bytes.
        const QByteArray bytes(archive.data(), int(archive.size()));
        QString reason;
        // With no wanted name, the entry is derived from the archive name, so ABCmain.TXT leads to
        // ABCmain.txt. The dotted symbols name their entry in full, so BRK.B.txt does not depend
        // on where the base name is cut.
        const QString out = c.wanted.isEmpty()
                                ? zip.saveAndExtract(c.name, bytes, QStringLiteral(".txt"), dir.path(), &reason)
                                : zip.saveAndExtractEntry(c.name, bytes, c.wanted, dir.path(), &reason);
        // The result must carry the entry's own spelling, not the archive's. It is an ASSERT
        // because the checks below read the file at this path.
        ASSERT_EQ(out, dir.path() + QLatin1Char('/') + QString::fromStdString(c.entry)) << reason.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), line);
        // Only the extracted file is left: the archive went, the output stayed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList(QString::fromStdString(c.entry)));
    }
}
