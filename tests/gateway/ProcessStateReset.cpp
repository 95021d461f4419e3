// The process-wide records the link tests change (the session record, the
// request-id counter), reset around each test.
#include "DuvPkg.h"
#include "ProcessStateReset.h"
#include "SessionInfo.h"

namespace {
const bool registered = resetProcessStateAroundEachTest([] {
    CSessionInfo::instance()->reset();
    CDuvPkg::resetRequestIds();
});
} // namespace
