#include "live/LiveTestSupport.h"
#include <thread>

namespace xproxyprocessorpooltest
{

using namespace livetest;

namespace
{
    // Command 60 waits for the test's go when gated; every command is counted.
    class GatedProxy : public XBaseProxy
    {
    public:
        using XBaseProxy::XperformRemoteCommand;
        bool XperformRemoteCommand (XProxyCommandType command) override
        {
            ++started;
            if (command == 60)
                go.wait (20000);
            ++runs;
            return true;
        }
        void XpreppareProxyObjectForAsyncProcessing() override { ++prepared; }
        void XfinishProxyObjectForAsyncProcessing() override { ++finished; }

        std::atomic<int> started { 0 }, runs { 0 }, prepared { 0 }, finished { 0 };
        juce::WaitableEvent go { true };
    };

    bool xstart (XProxyProcessor* processor, XBaseProxy* proxy, int command, int count = 0)
    {
        return processor != nullptr && processor->XstartCommand (proxy, (XProxyCommandType) command, count, nullptr);
    }

    bool xhasEnded (XProxyProcessor* processor)
    {
        return ! processor->XisBusy() && ! processor->isThreadRunning();
    }

    // Records the commands it carries out, in order; every command fails.
    class OrderProxy : public XBaseProxy
    {
    public:
        using XBaseProxy::XperformRemoteCommand;
        bool XperformRemoteCommand (XProxyCommandType command) override { return record (juce::String ((int) command)); }
        bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override
        {
            return record (juce::String ((int) command) + ":" + a1.toString());
        }
        void XpreppareProxyObjectForAsyncProcessing() override { record ("prepare"); }
        void XfinishProxyObjectForAsyncProcessing() override { record ("finish"); ++finished; }

        juce::StringArray done() const { const juce::ScopedLock sl (lock); return log; }
        std::atomic<int> finished { 0 };

    private:
        bool record (const juce::String& what)
        {
            const juce::ScopedLock sl (lock);
            log.add (what);
            return false;
        }
        juce::CriticalSection lock;
        juce::StringArray log;
    };

    class XProxyProcessorPoolTest : public LiveTest {};
}

TEST_F (XProxyProcessorPoolTest, EveryCommandInFlightHasItsOwnProcessor)
{
    XBaseProxy::Ptr proxy (new GatedProxy());
    auto& gated = static_cast<GatedProxy&> (*proxy);
    juce::Array<XProxyProcessor*> handed;
    for (int n = 0; n < 4; ++n)
    {
        auto* processor = pool().XgetProcessor();
        ASSERT_NE (processor, nullptr);
        EXPECT_FALSE (handed.contains (processor));
        EXPECT_EQ (processor->getThreadName(), "Proxy_Processor");
        handed.add (processor);
        ASSERT_TRUE (xstart (processor, proxy.get(), 60));
    }
    // All four run at once; none waited for another.
    ASSERT_TRUE (XwaitUntil ([&] { return gated.started.load() == 4; }, 10000));
    EXPECT_EQ (pool().XgetNumBusyProcessors(), 4);
    gated.go.signal();
    ASSERT_TRUE (XwaitUntil ([&] { return gated.finished.load() == 4; }, 10000));
}

TEST_F (XProxyProcessorPoolTest, IdleProcessorsAreReusedFirstInFirstOutAndDeletedAfterThirtyTicks)
{
    XBaseProxy::Ptr proxy (new GatedProxy());
    auto* first = pool().XgetProcessor();
    auto* second = pool().XgetProcessor();
    ASSERT_TRUE (xstart (first, proxy.get(), 61));
    ASSERT_TRUE (XwaitUntil ([&] { return xhasEnded (first); }, 10000));
    pool().XtimerCallback();
    ASSERT_TRUE (xstart (second, proxy.get(), 61));
    ASSERT_TRUE (XwaitUntil ([&] { return xhasEnded (second); }, 10000));
    pool().XtimerCallback();
    EXPECT_EQ (pool().XgetIdleProcessors(), (juce::Array<XProxyProcessor*> { first, second }));
    EXPECT_EQ (pool().XgetNumBusyProcessors(), 0);

    // The one that went idle first is handed out first; handed out again, it survives.
    EXPECT_EQ (pool().XgetProcessor(), first);
    ASSERT_TRUE (xstart (first, proxy.get(), 61));
    ASSERT_TRUE (XwaitUntil ([&] { return xhasEnded (first); }, 10000));

    // second went idle at the last tick: 29 more ticks keep it, the 30th deletes it. first
    // goes idle again at the next tick and counts from there.
    for (int tick = 1; tick <= 29; ++tick)
        pool().XtimerCallback();
    EXPECT_EQ (pool().XgetIdleProcessors(), (juce::Array<XProxyProcessor*> { second, first }));
    pool().XtimerCallback();
    EXPECT_EQ (pool().XgetIdleProcessors(), (juce::Array<XProxyProcessor*> { first }));
    pool().XtimerCallback();
    EXPECT_EQ (pool().XgetNumIdleProcessors(), 0);
}

TEST_F (XProxyProcessorPoolTest, AHandOutWhileAThreadWindsDownStillRuns)
{
    // Commands end and ticks move processors back while new commands are handed out: every
    // command handed out runs.
    XBaseProxy::Ptr proxy (new GatedProxy());
    auto& gated = static_cast<GatedProxy&> (*proxy);
    std::atomic<bool> stop { false };
    std::thread ticker ([&]
    {
        while (! stop)
            pool().XtimerCallback();
    });
    const int commands = 1500;
    int handedOut = 0;
    for (int n = 0; n < commands; ++n)
    {
        if (xstart (pool().XgetProcessor(), proxy.get(), 61))
            ++handedOut;
        if (n % 3 == 0)
            juce::Thread::yield();
    }
    EXPECT_EQ (handedOut, commands);
    const bool allRan = XwaitUntil ([&] { return gated.finished.load() == commands; }, 60000);
    stop = true;
    ticker.join();
    EXPECT_TRUE (allRan) << gated.finished.load() << " of " << commands;
    EXPECT_EQ (gated.runs.load(), commands);
    pool().XtimerCallback();
    EXPECT_EQ (pool().XgetNumBusyProcessors(), 0);
}

TEST_F (XProxyProcessorPoolTest, ShutDownHandsOutNothingAndWaitsForARunningCommand)
{
    XBaseProxy::Ptr proxy (new GatedProxy());
    auto& gated = static_cast<GatedProxy&> (*proxy);
    gated.go.reset();
    auto* processor = pool().XgetProcessor();
    ASSERT_TRUE (xstart (processor, proxy.get(), 60));
    ASSERT_TRUE (XwaitUntil ([&] { return gated.started.load() == 1; }, 10000));
    // Handed out before the shut-down, started only after the running command has ended.
    auto* late = pool().XgetProcessor();
    ASSERT_NE (late, nullptr);

    auto* shuttingDown = XProxyProcessorPool::C_Singleton.load();
    std::atomic<bool> done { false };
    std::thread shutdown ([&] { XProxyProcessorPool::XshutdownInstance(); done = true; });
    // Once shutting down the pool hands out nothing, without waiting for the command. One
    // handed out before that is started, as every caller does.
    ASSERT_TRUE (XwaitUntil ([&]
    {
        auto* handedOut = shuttingDown->XgetProcessor();
        xstart (handedOut, nullptr, 0);
        return handedOut == nullptr;
    }, 10000));
    EXPECT_FALSE (done.load());
    EXPECT_EQ (gated.runs.load(), 0);

    gated.go.signal();
    ASSERT_TRUE (XwaitUntil ([&] { return gated.finished.load() == 1; }, 20000));
    // The shut-down also waits for the late processor's command (it is not deleted under it).
    ASSERT_TRUE (xstart (late, proxy.get(), 61));
    ASSERT_TRUE (XwaitUntil ([&] { return done.load(); }, 20000));
    shutdown.join();
    EXPECT_EQ (gated.runs.load(), 2);
    EXPECT_EQ (gated.finished.load(), 2);
    EXPECT_EQ (XProxyProcessorPool::C_Singleton.load(), nullptr);
}

TEST_F (XProxyProcessorPoolTest, AnInvalidArgumentCountRunsTheHooksButNoCommand)
{
    XBaseProxy::Ptr proxy (new GatedProxy());
    auto& gated = static_cast<GatedProxy&> (*proxy);
    ASSERT_TRUE (xstart (pool().XgetProcessor(), proxy.get(), 61, 9));
    ASSERT_TRUE (XwaitUntil ([&] { return gated.finished.load() == 1; }, 10000));
    EXPECT_EQ (gated.prepared.load(), 1);
    EXPECT_EQ (gated.runs.load(), 0);
    EXPECT_EQ (countInLog ("XProxyProcessor->run: Invalid number of argument :9 Operation Skipped"), 1);

    // A processor without a proxy runs nothing and is taken back like any other.
    auto* empty = pool().XgetProcessor();
    ASSERT_TRUE (xstart (empty, nullptr, 61));
    ASSERT_TRUE (XwaitUntil ([&] { return xhasEnded (empty); }, 10000));
    pool().XtimerCallback();
    EXPECT_EQ (pool().XgetNumBusyProcessors(), 0);
}

TEST_F (XProxyProcessorPoolTest, FollowingStepsRunAfterTheFirstCommandAndAreNotKeptForTheNextOne)
{
    auto* order = new OrderProxy();
    XBaseProxy::Ptr proxy (order);
    auto* processor = pool().XgetProcessor();
    ASSERT_NE (processor, nullptr);
    const juce::Array<XBaseProxy::XCommandStep> following { XBaseProxy::XCommandStep { (XProxyCommandType) 81, { juce::var (7) } },
                                                            XBaseProxy::XCommandStep { (XProxyCommandType) 82, {} } };
    const juce::var first ("x");
    ASSERT_TRUE (processor->XstartCommand (proxy.get(), (XProxyCommandType) 80, 1, &first, following));
    ASSERT_TRUE (XwaitUntil ([&] { return order->finished.load() == 1 && xhasEnded (processor); }, 10000));
    // Each step runs though the one before failed, all between the two hooks.
    EXPECT_EQ (order->done(), (juce::StringArray { "prepare", "80:x", "81:7", "82", "finish" }));

    // The same worker, handed out again, carries out only its new command.
    pool().XtimerCallback();
    ASSERT_EQ (pool().XgetProcessor(), processor);
    ASSERT_TRUE (xstart (processor, proxy.get(), 83));
    ASSERT_TRUE (XwaitUntil ([&] { return order->finished.load() == 2; }, 10000));
    EXPECT_EQ (order->done(), (juce::StringArray { "prepare", "80:x", "81:7", "82", "finish", "prepare", "83", "finish" }));
}

} // namespace xproxyprocessorpooltest
