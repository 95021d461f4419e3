// The notice page builder's fuzz seeds, replayed through its bytes entry
// point (which aborts when a page breaks its rules).
#include "ShellFuzz.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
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
