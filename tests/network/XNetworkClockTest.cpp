#include <gtest/gtest.h>
#include "network/XNetworkClock.h"
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace xnetworkclocktest
{

namespace
{
    // A clock whose reading takes a while and notes whether it ended after the clock was gone.
    class SlowClock : public XNetworkClock
    {
    public:
        SlowClock (const std::atomic<bool>& goneFlag, std::atomic<int>& lateCount) : gone (goneFlag), late (lateCount)
        {
            XNetworkClock::XsetInstance (this);
        }
        ~SlowClock() override { XNetworkClock::XsetInstance (nullptr); }

        juce::int64 XnowMilliseconds() override
        {
            const auto* flag = &gone;
            auto* count = &late;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
            if (flag->load())
                ++*count;
            return 0;
        }

    private:
        const std::atomic<bool>& gone;
        std::atomic<int>& late;
    };
}

// Threads read the clock throughout while clocks are installed and destroyed: once a clock is
// gone no reading of it is still under way.
TEST (XNetworkClock, ReplacingTheClockWaitsForItsReaders)
{
    std::atomic<bool> stop { false };
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back ([&]
        {
            while (! stop)
                XNetworkClock::Xnow();
        });

    std::atomic<int> late { 0 };
    std::vector<std::atomic<bool>> gone (50);
    for (auto& flag : gone)
    {
        flag = false;
        {
            SlowClock clock (flag, late);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        flag = true;
        // The readers are now on the system's clock, until the next round installs another.
        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ (late.load(), 0);
    EXPECT_GT (XNetworkClock::Xnow(), 0);
}

} // namespace xnetworkclocktest
