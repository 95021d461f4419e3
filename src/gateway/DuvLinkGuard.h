#pragma once
// What the send and receive workers of the gateway link share so that a
// close of our own (a connect to a new address, the close after a loss, the
// shut-down) is never taken for the gateway's: the receive loop reports a
// lost link only when no close of ours came between its look at the link and
// the end of its read. Shared by pointer: a worker left running at shut-down
// keeps it alive.

#include <QtGlobal>

#include <atomic>
#include <mutex>

// Longest wait for one worker thread at shut-down.
inline constexpr int kDuvShutdownWaitMs = 5000;

struct CDuvLinkGuard
{
    // Bumped before a close of ours starts and again once the socket is
    // released: odd while a close is under way.
    std::atomic<quint32> generation{0};
    // Held by the receive loop from its look at the generation until its
    // read returns; a close takes it before it releases the socket, so a read
    // always reads the link of the generation it saw.
    std::mutex readMutex;
    // One close at a time (the send thread and the main thread both close).
    std::mutex closeMutex;
};
