/*
 * Asks the system for its interfaces on each call, so the result can change as adapters go up or
 * down.
 */
#include "NetworkHelper.h"

#include <QNetworkInterface>

QString getMacAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& itf : interfaces) {
        const auto flags = itf.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack))
            return itf.hardwareAddress();
    }
    return QString();
}
