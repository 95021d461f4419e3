// Stopping the customer-centre link while its session thread is busy writing
// (a heartbeat every millisecond): the send the shut-down makes fail is no
// lost link, so nothing reconnects and no new connection reaches the centre.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "CustomerReceiveSession.h"
#include "SessionsTestSupport.h"
#include "TestSupport.h"

namespace {

using testsupport::waitUntil;

TEST(CustomerCenterShutDown, AShutDownRacingASendNeverReconnects)
{
    LogCapture log(4);
    CcsLink link;
    link.timing.heartbeatIntervalMs = 1;
    std::mt19937 rng(1213);
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        if (round > 0) {
            link.got.reset();
            link.holder = std::make_unique<CCustomerCenterThread>();
            link.got = std::make_unique<LinkRecorder>(link.holder->getSession());
        }
        link.start();
        ASSERT_TRUE(link.connect()) << round;
        ASSERT_TRUE(waitUntil([&] { return link.holder->getReceiveSession()->isRunning(); })) << round;
        const size_t beats = link.ccs.heartbeatCount();
        emit link.session()->inStartCCSHeartbeatSignal();
        ASSERT_TRUE(waitUntil([&] { return link.ccs.heartbeatCount() > beats; })) << round;

        // Lands anywhere in the session thread's cycle of sends.
        const auto delay = std::chrono::microseconds(rng() % 2000);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < delay) {
        }
        ASSERT_TRUE(link.holder->shutDown(3000)) << round;
        EXPECT_FALSE(link.holder->getReceiveSession()->isRunning()) << round;
        // The link was up once and never reported lost.
        EXPECT_EQ(link.got->statuses(), QList<bool>{true}) << round;
    }
    link.got.reset();
    link.holder.reset();
    // One connection per round, each closed; no reconnect announced.
    EXPECT_TRUE(link.ccs.peer().waitForOpenConnections(0));
    EXPECT_EQ(link.ccs.peer().acceptedCount(), kRounds);
    EXPECT_TRUE(link.ccs.reconnects().empty());
    EXPECT_EQ(log.count("[CCustomerCenterSession] Send CCS Reconnect request"), 0);
}

} // namespace
