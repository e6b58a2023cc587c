/*
 * Tests the timer manager singleton and the thread cleanup manager. For the timer, the tests cover
 * the order of listeners, the removal of duplicates and null, changes to the listener list made
 * during a tick, ticks that come from the message loop, the watchdog that restarts a stalled
 * timer, stopping, and registrations that race a shut-down. For the cleanup manager, they cover
 * threads stopped in queue order and a thread that is slow to stop. Listeners live on the test's
 * stack, so each test removes them before returning. Log checks go through countInLog from the
 * shared NetworkTest fixture.
 */
#include "network/NetworkTestSupport.h"
#include <thread>

namespace xnetworktimertest
{

namespace
{
    // Appends its name to the shared log at each tick and then runs onTick if one is set. This
    // lets a test change the listener list from inside a tick.
    struct Recorder : public XNetworkTimerListener
    {
        Recorder (const char* n, std::vector<std::string>& l) : name (n), log (l) {}
        void XtimerCallback() override
        {
            log.push_back (name);
            if (onTick)
                onTick();
        }
        std::string name;
        std::vector<std::string>& log;
        std::function<void()> onTick;
    };

    // Waits until it is asked to exit, then appends its number under orderLock so the test can see
    // the stop order. Its destructor stops the thread with no time limit and then counts one
    // deletion.
    struct StoppableThread : public juce::Thread
    {
        StoppableThread (int id, std::vector<int>& order, juce::CriticalSection& lock, std::atomic<int>& deleted)
            : juce::Thread ("test"), number (id), stopOrder (order), orderLock (lock), deletions (deleted) {}
        ~StoppableThread() override { stopThread (-1); ++deletions; }
        void run() override
        {
            // wait (-1) sleeps with no limit; a request to exit wakes it, so the loop ends only
            // when a stop is asked.
            while (! threadShouldExit())
                wait (-1);
            const juce::ScopedLock sl (orderLock);
            stopOrder.push_back (number);
        }
        int number;
        std::vector<int>& stopOrder;
        juce::CriticalSection& orderLock;
        std::atomic<int>& deletions;
    };
}

class XNetworkTimerTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // C_periodMs is static and one test raises it, so each test starts again from 50 ms.
        XNetworkTimerManager::C_periodMs = 50;
    }
};

TEST_F (XNetworkTimerTest, ListenersAreCalledLastRegisteredFirstAndOnlyOnce)
{
    std::vector<std::string> calls;
    Recorder a ("A", calls), b ("B", calls), c ("C", calls);
    auto* timer = XNetworkTimerManager::XgetInstance();
    ASSERT_NE (timer, nullptr);
    timer->XaddTimerListener (&a);
    timer->XaddTimerListener (&b);
    timer->XaddTimerListener (&c);
    // Adding b a second time and adding nullptr must change nothing: the tick below logs each
    // listener exactly once.
    timer->XaddTimerListener (&b);
    timer->XaddTimerListener (nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! timer->XisStopped(); }, 2000));

    // Calling timerCallback directly gives one tick at a known moment. The expected C, B, A is the
    // reverse of the order of registration.
    timer->timerCallback();
    EXPECT_EQ (calls, (std::vector<std::string> { "C", "B", "A" }));
    timer->XremoveTimerListener (&a);
    timer->XremoveTimerListener (&b);
    timer->XremoveTimerListener (&c);
}

TEST_F (XNetworkTimerTest, SelfRemovalAndAdditionDuringATick)
{
    std::vector<std::string> calls;
    Recorder a ("A", calls), b ("B", calls), c ("C", calls), late ("D", calls);
    auto* timer = XNetworkTimerManager::XgetInstance();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! timer->XisStopped(); }, 2000));
    timer->XaddTimerListener (&a);
    timer->XaddTimerListener (&b);
    timer->XaddTimerListener (&c);
    // During the first tick C runs, then B; B removes itself and adds D, and C has already removed
    // A. So the log is C, B: A is not called and D waits for the next tick. On the second tick D
    // comes before C because D was registered last.
    b.onTick = [&] { timer->XremoveTimerListener (&b); timer->XaddTimerListener (&late); };
    // A listener removed by another during the tick is not called afterwards.
    c.onTick = [&] { timer->XremoveTimerListener (&a); c.onTick = nullptr; };

    timer->timerCallback();
    EXPECT_EQ (calls, (std::vector<std::string> { "C", "B" }));
    calls.clear();
    timer->timerCallback();
    EXPECT_EQ (calls, (std::vector<std::string> { "D", "C" }));
    timer->XremoveTimerListener (&c);
    timer->XremoveTimerListener (&late);
}

TEST_F (XNetworkTimerTest, TicksArriveFromTheMessageLoop)
{
    std::vector<std::string> calls;
    Recorder a ("A", calls);
    auto* timer = XNetworkTimerManager::XgetInstance();
    timer->XaddTimerListener (&a);
    // No tick is called directly here, so three entries can only come from ticks delivered by the
    // message loop.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return calls.size() >= 3; }, 3000));
    timer->XremoveTimerListener (&a);
}

TEST_F (XNetworkTimerTest, WatchdogRestartsAStalledTimerAndLeavesARunningOneAlone)
{
    // A period long enough that a busy host does not stall the message loop for five of them.
    XNetworkTimerManager::C_periodMs = 200;
    std::vector<std::string> calls;
    Recorder a ("A", calls);
    auto* timer = XNetworkTimerManager::XgetInstance();
    timer->XaddTimerListener (&a);
    const char* restart = "***** Detected failed timer, need to restart timer";
    // Ticks flow: no restart while they do.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return calls.size() >= 8; }, 20000));
    EXPECT_EQ (countInLog (restart), 0);

    // The message thread blocks, so no tick runs: the watchdog restarts the timer.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (countInLog (restart) == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);
    const int restarts = countInLog (restart);
    ASSERT_GE (restarts, 1);

    // Once the message thread runs again, ticks resume and the watchdog stays quiet.
    calls.clear();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return calls.size() >= 8; }, 20000));
    // The count saved before must not grow while ticks flow again.
    EXPECT_EQ (countInLog (restart), restarts);
    timer->XremoveTimerListener (&a);
}

TEST_F (XNetworkTimerTest, StoppedManagerCallsNoListenerAndItsWatchdogEnds)
{
    std::vector<std::string> calls;
    Recorder a ("A", calls);
    const int restartsBefore = countInLog ("Detected failed timer");
    auto* timer = XNetworkTimerManager::XgetInstance();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! timer->XisStopped(); }, 2000));
    timer->XaddTimerListener (&a);
    // Once the manager is stopped, a tick calls no listener. Its thread then exits, sets
    // C_timerExited and leaves no instance, and no restart is logged.
    timer->XsetStopped (true);
    timer->timerCallback();
    EXPECT_TRUE (calls.empty());

    EXPECT_TRUE (timer->waitForThreadToExit (2000));
    EXPECT_TRUE (XNetworkTimerManager::C_timerExited);
    EXPECT_EQ (XNetworkTimerManager::XgetInstance(), nullptr);
    EXPECT_EQ (countInLog ("Detected failed timer"), restartsBefore);
    timer->XremoveTimerListener (&a);

    // Calling XshutdownInstance after the thread has already ended still leaves no instance.
    XNetworkTimerManager::XshutdownInstance();
    EXPECT_EQ (XNetworkTimerManager::XgetInstance(), nullptr);
}

// Adds and removes on other threads while the manager is shut down: none reaches the deleted
// manager (shown under AddressSanitizer), and none creates a manager once the shut-down began.
TEST_F (XNetworkTimerTest, RegistrationsRacingTheShutDownNeverReachADeletedManager)
{
    std::vector<std::string> calls;
    Recorder a ("A", calls);
    for (int round = 0; round < 20; ++round)
    {
        XNetworkTimerManager::C_timerExited = false;
        ASSERT_NE (XNetworkTimerManager::XgetInstance(), nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&a]
            {
                // Each thread adds and removes until XaddToInstance returns false. So the four
                // threads end only after the shut-down has begun, and each of their calls overlaps
                // it.
                while (XNetworkTimerManager::XaddToInstance (&a))
                    XNetworkTimerManager::XremoveFromExistingInstance (&a);
            });
        XNetworkTimerManager::XshutdownInstance();
        for (auto& thread : threads)
            thread.join();
        // After the joins, both the static pointer and XgetInstance are null: no racing add
        // created a new manager.
        EXPECT_EQ (XNetworkTimerManager::C_Singleton, nullptr);
        EXPECT_EQ (XNetworkTimerManager::XgetInstance(), nullptr);
    }
}

TEST_F (XNetworkTimerTest, CleanupStopsThreadsInOrderAndDeletesThem)
{
    std::vector<int> order;
    juce::CriticalSection lock;
    std::atomic<int> deleted { 0 };
    auto* cleanup = XNetworkThreadCleanupManager::XgetInstance();
    ASSERT_EQ (cleanup, XNetworkThreadCleanupManager::XgetInstance());

    std::vector<StoppableThread*> threads;
    for (int n = 1; n <= 3; ++n)
    {
        threads.push_back (new StoppableThread (n, order, lock, deleted));
        threads.back()->startThread();
    }
    cleanup->XaddThreadToCleanup (threads[0]);
    // A null entry in the queue is skipped: the threads still stop as 1, 2, 3.
    cleanup->XaddThreadToCleanup (nullptr);
    cleanup->XaddThreadToCleanup (threads[1]);
    cleanup->XaddThreadToCleanup (threads[2]);
    // A count of three deletions shows that the manager deleted each thread, not only stopped it.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return deleted == 3; }, 5000));
    // The threads write order under this lock, so the test reads it under the same lock.
    const juce::ScopedLock sl (lock);
    EXPECT_EQ (order, (std::vector<int> { 1, 2, 3 }));
}

TEST_F (XNetworkTimerTest, CleanupNeverKillsAThreadThatIsSlowToStop)
{
    struct Stubborn : public juce::Thread
    {
        Stubborn() : juce::Thread ("stubborn") {}
        ~Stubborn() override { stopThread (-1); }
        void run() override
        {
            while (! release)
                juce::Thread::sleep (5);
            finished = true;
        }
        std::atomic<bool> release { false };
        std::atomic<bool> finished { false };
    };
    // The thread checks release every 5 ms and does not stop until it is set, so it outlasts the
    // 100 ms limit. The manager must log a retry and leave the thread running.
    XNetworkThreadCleanupManager::C_stopLimitMs = 100;
    auto* stubborn = new Stubborn();
    stubborn->startThread();
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (stubborn);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return countInLog ("did not stop within 100ms, retrying later") >= 1; }, 3000));
    EXPECT_TRUE (stubborn->isThreadRunning());
    stubborn->release = true;
    // Once released, the thread ends, the queue drains to zero and no overrun of 200 ms is logged.
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return XNetworkThreadCleanupManager::XgetInstance()->XgetQueueSize() == 0; }, 3000));
    EXPECT_EQ (countInLog ("XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms"), 0);
}

} // namespace xnetworktimertest
