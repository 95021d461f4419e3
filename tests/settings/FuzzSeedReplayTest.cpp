// Every seed of the upgrade decoders' and the SFTP client's fuzz corpora
// through their entry points.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "SettingsFuzz.h"

TEST(SettingsFuzzSeeds, ReplayEverySeed)
{
    const std::pair<const char*, int (*)(const uint8_t*, size_t)> targets[] = {
        {"upgrade_check_reply", fuzzUpgradeCheckReplyBytes},
        {"upgrade_package_name", fuzzUpgradePackageNameBytes},
        {"upgrade_signature", fuzzUpgradeSignatureBytes},
        {"sftp_server_reply", fuzzSftpServerReplyBytes},
    };
    for (const auto& target : targets) {
        const QDir dir(QStringLiteral(TERMINAL_SOURCE_DIR "/tests/fuzz/corpus/") + QString::fromLatin1(target.first));
        const QStringList seeds = dir.entryList(QDir::Files);
        EXPECT_GE(seeds.size(), 5) << target.first;
        for (const QString& seed : seeds) {
            QFile file(dir.filePath(seed));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_EQ(target.second(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
        }
    }
}
