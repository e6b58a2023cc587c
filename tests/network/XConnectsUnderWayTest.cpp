/*
 * Tests XConnectsUnderWay::XfindOrConnect with a fake client. Each step counts its calls and
 * records, from another thread, whether the client lock was held while it ran. The connect step
 * blocks on a promise, so the test decides when each connect ends and how. One test has two
 * callers ask for the same key. Another walks through failure, stop, refusal and not-running.
 */
#include "network/XConnectsUnderWay.h"
#include "support/TestEnvironment.h"
#include <atomic>
#include <future>
#include <map>
#include <thread>

namespace xconnectsunderwaytest
{

namespace
{
    struct Connection
    {
        bool active = true;
        int handedOut = 0;
    };

    // True when another thread cannot take the lock at this moment.
    bool heldElsewhere (juce::CriticalSection& lock)
    {
        // juce::CriticalSection can be re-entered by its holder, so the probe must run on another
        // thread. get() makes the probe synchronous for the caller.
        return std::async (std::launch::async, [&lock]
        {
            if (! lock.tryEnter())
                return true;
            lock.exit();
            return false;
        }).get();
    }

    // One client's table and lock, with steps that count their calls and note whether the
    // client lock was held while they ran.
    struct Client
    {
        Client()
        {
            // handOut counts hand-outs on the connection and returns it only while it is active.
            steps.handOut = [this] (Connection& c) -> Connection*
            {
                lockedSteps += heldElsewhere (lock) ? 1 : 0;
                ++c.handedOut;
                return c.active ? &c : nullptr;
            };
            steps.mayConnect = [this] { lockedSteps += heldElsewhere (lock) ? 1 : 0; ++mayConnectCalls; return mayConnect; };
            steps.make = [this] { lockedSteps += heldElsewhere (lock) ? 1 : 0; ++made; return std::make_unique<Connection>(); };
            steps.connect = [this] (Connection&)
            {
                // connect and discard store a flag instead of adding to lockedSteps, because they
                // should run unlocked. Both flags start true, so a check that they ran unlocked
                // fails if they never ran.
                connectLocked = heldElsewhere (lock);
                connectStarted = true;
                return connectResult.get();
            };
            steps.kept = [this] (Connection&) { lockedSteps += heldElsewhere (lock) ? 1 : 0; ++keptCalls; };
            steps.onFailure = [this] { lockedSteps += heldElsewhere (lock) ? 1 : 0; ++failures; };
            steps.discard = [this] (std::unique_ptr<Connection>, bool connected)
            {
                discardLocked = heldElsewhere (lock);
                discarded.push_back (connected);
            };
        }
        Connection* get() { return connects.XfindOrConnect (lock, running, table, "10.77.0.2:3000", steps); }

        juce::CriticalSection lock;
        bool running = true;
        bool mayConnect = true;
        std::map<juce::String, std::unique_ptr<Connection>> table;
        XConnectsUnderWay connects;
        XConnectSteps<Connection> steps;
        std::promise<bool> connectPromise;
        // connect blocks on this shared future until the test sets the promise, whose value
        // becomes connect's result.
        std::shared_future<bool> connectResult { connectPromise.get_future().share() };
        std::atomic<int> lockedSteps { 0 }, mayConnectCalls { 0 }, made { 0 }, keptCalls { 0 }, failures { 0 };
        std::atomic<bool> connectStarted { false }, connectLocked { true }, discardLocked { true };
        std::vector<bool> discarded;
    };

    bool lockFreeWithin (juce::CriticalSection& lock, int milliseconds)
    {
        // Polls, because a caller may still be on its way out of the lock.
        return XwaitUntil ([&] { return ! heldElsewhere (lock); }, milliseconds);
    }
}

// The connect runs without the client lock; a second caller for the key waits for it without
// the lock too, then gets the connection the first one kept.
TEST (XConnectsUnderWayTest, TheConnectAndASecondCallersWaitRunWithoutTheClientLock)
{
    Client client;
    std::promise<Connection*> first, second;
    std::thread firstCaller ([&] { first.set_value (client.get()); });
    EXPECT_TRUE (XwaitUntil ([&] { return client.connectStarted.load(); }, 10000));
    EXPECT_FALSE (client.connectLocked);

    std::thread secondCaller ([&] { second.set_value (client.get()); });
    // Two mayConnect calls show that the second caller got past that step. A free lock then means
    // it waits for the connect without holding the lock, while one connect is still under way.
    EXPECT_TRUE (XwaitUntil ([&] { return client.mayConnectCalls == 2; }, 10000));
    EXPECT_TRUE (lockFreeWithin (client.lock, 10000));
    EXPECT_EQ (client.connects.XgetCount(), 1);

    // A successful connect lets the first caller keep the connection, and the second gets the same
    // one, so handOut ran twice on it.
    client.connectPromise.set_value (true);
    auto* firstConnection = first.get_future().get();
    auto* secondConnection = second.get_future().get();
    firstCaller.join();
    secondCaller.join();

    ASSERT_NE (firstConnection, nullptr);
    EXPECT_EQ (secondConnection, firstConnection);
    EXPECT_EQ (firstConnection->handedOut, 2);
    EXPECT_EQ (client.made.load(), 1);
    EXPECT_EQ (client.keptCalls.load(), 1);
    EXPECT_EQ (client.table.size(), 1u);
    EXPECT_TRUE (client.discarded.empty());
    EXPECT_EQ (client.connects.XgetCount(), 0);
    // handOut twice, mayConnect twice, make and kept once each: all under the client lock.
    EXPECT_EQ (client.lockedSteps.load(), 6);
}

// What a caller gets, and which steps run, when the connect fails, the client stops during
// the connect, the caller is refused, or the client is not running.
TEST (XConnectsUnderWayTest, FailureStopRefusalAndNotRunning)
{
    enum class Case { connectFails, stopDuringConnect, refused, notRunning };
    // discarded lists the connected flag of each discard call. A failed connect gives false, a
    // stop during a successful connect gives true, and refusal or not running discards nothing.
    struct Expected { Case which; int made, failures, kept; std::vector<bool> discarded; };
    const Expected cases[] = {
        { Case::connectFails,      1, 1, 0, { false } },
        { Case::stopDuringConnect, 1, 0, 0, { true } },
        { Case::refused,           0, 0, 0, {} },
        { Case::notRunning,        0, 0, 0, {} },
    };
    for (const auto& expected : cases)
    {
        SCOPED_TRACE ((int) expected.which);
        Client client;
        client.mayConnect = expected.which != Case::refused;
        client.running = expected.which != Case::notRunning;

        std::promise<Connection*> got;
        std::thread caller ([&] { got.set_value (client.get()); });
        if (expected.which == Case::connectFails || expected.which == Case::stopDuringConnect)
        {
            EXPECT_TRUE (XwaitUntil ([&] { return client.connectStarted.load(); }, 10000));
            if (expected.which == Case::stopDuringConnect)
            {
                // running is changed under the client lock while connect is blocked. The connect
                // then succeeds, so the stop alone causes the discard.
                const juce::ScopedLock sl (client.lock);
                client.running = false;
            }
            client.connectPromise.set_value (expected.which == Case::stopDuringConnect);
        }
        EXPECT_EQ (got.get_future().get(), nullptr);
        caller.join();

        EXPECT_EQ (client.made.load(), expected.made);
        EXPECT_EQ (client.failures.load(), expected.failures);
        EXPECT_EQ (client.keptCalls.load(), expected.kept);
        EXPECT_EQ (client.discarded, expected.discarded);
        if (! expected.discarded.empty())
        {
            EXPECT_FALSE (client.discardLocked);
        }
        EXPECT_TRUE (client.table.empty());
        EXPECT_EQ (client.connects.XgetCount(), 0);
        // Every step except connect and discard runs locked. For connectFails with one mayConnect
        // call, that is 1 + 1 + 1 = 3.
        EXPECT_EQ (client.lockedSteps.load(), client.mayConnectCalls.load() + expected.made + expected.failures);
    }
}

}
