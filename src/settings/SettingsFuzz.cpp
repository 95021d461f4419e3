#include "SettingsFuzz.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

#include "UpgradeRules.h"

int fuzzUpgradeCheckReplyBytes(const uint8_t* data, size_t size)
{
    const upgrade::CheckReply reply =
        upgrade::decodeCheckReply(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    if (reply.hasOffer && (!reply.valid || reply.offer.isEmpty()))
        std::abort();
    return 0;
}

int fuzzUpgradePackageNameBytes(const uint8_t* data, size_t size)
{
    const QString name = upgrade::packageFileName(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    // A name that passes can only mean a file inside the package folder.
    if (!name.isEmpty() && (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')) || name.size() > 128))
        std::abort();
    return 0;
}
