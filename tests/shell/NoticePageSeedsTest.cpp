// The notice page builder's fuzz seeds, replayed through its bytes entry
// point (which aborts when a page breaks its rules).
#include "ShellFuzz.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

TEST(NoticePageSeeds, EverySeedBuildsAPageOfOwnTagsOnly)
{
    const QDir dir(testsupport::sourcePath(QStringLiteral("tests/fuzz/corpus/notice_page")));
    const QStringList seeds = dir.entryList(QDir::Files);
    ASSERT_GE(seeds.size(), 5);
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(fuzzNoticePageBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}

// Texts made of the marks the link walk looks at, in random order: the
// page keeps its rules for every one (a fixed seed, so a failure repeats).
TEST(NoticePageSeeds, RandomMarkSoupKeepsTheRules)
{
    const QList<QByteArray> pieces = {"[", "]", "(", ")", "<", ">", "\"", "&", "http://", "https://", "HTTPS://",
                                      "javascript:", "%2F", "%1", "x", " ", "\xe5\x85\xac", QByteArray(1, '\0')};
    QRandomGenerator random(42);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes;
        const int length = int(random.bounded(1, 40));
        for (int i = 0; i < length; ++i)
            bytes += pieces.at(int(random.bounded(pieces.size())));
        ASSERT_EQ(fuzzNoticePageBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
    }
}
