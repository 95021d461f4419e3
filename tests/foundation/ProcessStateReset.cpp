// The process-wide records the foundation tests change, reset around each
// test: the session record, and the time zone that the exchange-time tests
// pin through TZ.
#include "ProcessStateReset.h"
#include "SessionInfo.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace {

const bool hadZone = qEnvironmentVariableIsSet("TZ");
const QByteArray zone = qgetenv("TZ");

const bool registered = resetProcessStateAroundEachTest([] {
    CSessionInfo::instance()->reset();
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    ::tzset();
});

} // namespace
