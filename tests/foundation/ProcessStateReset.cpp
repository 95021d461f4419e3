// The process-wide records the foundation tests change, reset around each test.
#include "ProcessStateReset.h"
#include "SessionInfo.h"

namespace {
const bool registered = resetProcessStateAroundEachTest([] { CSessionInfo::instance()->reset(); });
} // namespace
