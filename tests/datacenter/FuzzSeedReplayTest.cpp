// Every seed of the client-configuration fuzz corpus through its entry point,
// on a store with a user folder behind it.
#include <QDir>

#include "DataCenterFuzz.h"
#include "DataCenterTestSupport.h"

TEST_F(UserFolderTest, ClientConfigDocumentSeedsReplay)
{
    const QDir dir(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/client_config_document"));
    const QStringList seeds = dir.entryList(QDir::Files);
    ASSERT_GE(seeds.size(), 5);
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        const QByteArray bytes = readFile(dir.filePath(seed));
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(0, fuzzClientConfigDocumentBytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                   size_t(bytes.size())));
    }
}
