#pragma once
// A test executable runs every test in one process (ctest runs each alone):
// the process-wide records a test may change are put back to those of a new
// process before and after every test, so no test sees what another left.
// Each test folder registers its resets once, at static initialisation:
//   static const bool registered = resetProcessStateAroundEachTest([] { ... });
#include <functional>
#include <utility>

#include <gtest/gtest.h>

inline bool resetProcessStateAroundEachTest(std::function<void()> reset)
{
    struct Listener : ::testing::EmptyTestEventListener
    {
        std::function<void()> reset;
        // Before the fixture is made and after it is gone.
        void OnTestStart(const ::testing::TestInfo&) override { reset(); }
        void OnTestEnd(const ::testing::TestInfo&) override { reset(); }
    };
    auto* listener = new Listener;
    listener->reset = std::move(reset);
    ::testing::UnitTest::GetInstance()->listeners().Append(listener);  // owned by gtest
    return true;
}
