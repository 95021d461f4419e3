#pragma once
// Helpers of the workspace tab tests: the user's right 22, the current
// language of the tab texts, a pump of pending deletes.
#include <QString>

namespace tabtest {

// Logs a user in with or without right 22 (the session is reset after every
// test).
void loginWithTradeRight(bool tradeRight);
// Runs the deferred deletes and posted events queued so far.
void processPendingEvents();

} // namespace tabtest
