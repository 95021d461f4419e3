#pragma once
// Ends a data centre's worker thread within a bound: a centre busy in a long
// slot must not hold the program's exit. The thread is left running (and
// reported) when the bound passes; its owner must then not delete it.
#include <QString>

class QThread;

namespace datacenter {

constexpr int kCentreShutDownMs = 5000;

// true when the thread is not running afterwards.
bool stopCentreThread(QThread* thread, const QString& centre, int waitMs);

// Deletes the thread only when it has ended (deleting a running QThread aborts).
void deleteCentreThread(QThread* thread, const QString& centre);

} // namespace datacenter
