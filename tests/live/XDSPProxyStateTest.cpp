#include "live/LiveTestSupport.h"
#include "support/XThreadStartFailure.h"
#include <thread>

namespace xdspproxystatetest
{

using namespace livetest;

namespace
{
    // A parameter proxy kind whose send and read are scripted by the test; the write follows
    // the shared write protocol.
    class ScriptedProxy : public XDSPProxy
    {
    public:
        std::shared_ptr<XDeviceID> XgetDeviceIDCache() override { return nullptr; }
        void XclearDeviceIDCache() override {}

        bool xDSPWrite() override
        {
            ++writeCalls;
            xwaitForWriteSpacing();
            juce::var pending;
            juce::uint32 sendNumber = 0;
            if (! xtakePendingValue (pending, sendNumber))
                return true;
            if (sendNumber == 1)
                firstSendGate.wait (20000);
            sendGate.wait (20000);
            {
                const juce::ScopedLock sl (recordLock);
                sent.push_back (pending);
            }
            if (! sendResult.load() || sendNumber == failingSend.load())
            {
                if (showDeviceValueOnFailure.load())
                    xwriteFailed (sendNumber);
                return false;
            }
            xrecordSentValue (pending);
            xsettleAfterWrite();
            return true;
        }

        bool xDSPRead() override
        {
            if (! readResult.load())
                return false;
            juce::var read (readValue);
            xapplyReadValue (read, false);
            return true;
        }

        void xsendChange() override
        {
            ++changes;
            if (blockNextChange.exchange (false))
            {
                inChange.signal();
                leaveChange.wait (20000);
            }
            XDSPProxy::xsendChange();
        }

        std::vector<juce::var> sentValues() const { const juce::ScopedLock sl (recordLock); return sent; }

        std::atomic<int> writeCalls { 0 }, changes { 0 };
        std::atomic<bool> sendResult { true }, readResult { true }, blockNextChange { false };
        // The own-module kind's handling of a failed send (the base protocol leaves it out).
        std::atomic<bool> showDeviceValueOnFailure { false };
        // The send of this number fails whatever sendResult says.
        std::atomic<juce::uint32> failingSend { 0 };
        juce::var readValue;
        // firstSendGate holds only the proxy's first send.
        juce::WaitableEvent sendGate { true }, firstSendGate { true }, inChange, leaveChange;

    private:
        juce::CriticalSection recordLock;
        std::vector<juce::var> sent;
    };

    class XDSPProxyStateTest : public LiveTest
    {
    protected:
        void SetUp() override
        {
            LiveTest::SetUp();
            proxy = new ScriptedProxy();
            proxy->sendGate.signal();
            proxy->firstSendGate.signal();
            holder = proxy;
            proxy->XobjectInitialize();
        }

        void TearDown() override
        {
            clock.setGated (false);
            proxy->sendGate.signal();
            proxy->firstSendGate.signal();
            proxy->leaveChange.signal();
            XwaitUntil ([&] { return proxy->getReferenceCount() == 1; }, 20000);
            holder = nullptr;
            LiveTest::TearDown();
        }

        bool write (int value, bool force = false)
        {
            juce::var v (value);
            return proxy->XupdateNetwork (v, force);
        }

        bool report (int value)
        {
            juce::var v (value);
            return proxy->XupdateUIObject (v);
        }

        bool waitForState (XDSPProxy::State state) { return XwaitUntil ([&] { return proxy->XgetState() == state; }, 10000); }
        bool waitForSent (size_t n) { return XwaitUntil ([&] { return proxy->sentValues().size() >= n; }, 10000); }
        // The workers of the proxy have all ended (only the test holds it).
        bool waitForWorkers() { return XwaitUntil ([&] { return proxy->getReferenceCount() == 1; }, 10000); }

        static std::vector<int> ints (const std::vector<juce::var>& values)
        {
            std::vector<int> out;
            for (auto& v : values)
                out.push_back ((int) v);
            return out;
        }

        FakeClock clock;
        ScriptedProxy* proxy = nullptr;
        XDSPProxy::Ptr holder;
    };
}

TEST_F (XDSPProxyStateTest, WritesCloseTogetherAreMergedIntoOneSendAfterTheSpacing)
{
    clock.setGated (true);
    ASSERT_TRUE (write (1));
    // The first send needs no spacing; its settling pause is the first sleep.
    ASSERT_TRUE (clock.waitForSleeps (1));
    EXPECT_EQ (clock.requested()[0], XDSPProxy::C_settleMs);
    clock.release (1);
    ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_IDLE));
    ASSERT_TRUE (waitForWorkers());

    // Two writes 10 ms apart, 50 ms after the last send: one worker, which sleeps 100 ms and
    // then sends the second value only.
    clock.now = proxy->XgetLastSendTime() + 50;
    ASSERT_TRUE (write (2));
    clock.advance (10);
    ASSERT_TRUE (write (3));
    ASSERT_TRUE (clock.waitForSleeps (2));
    EXPECT_EQ (clock.requested()[1], 100);
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
    clock.release (2);
    ASSERT_TRUE (clock.waitForSleeps (3));
    clock.release (3);
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (ints (proxy->sentValues()), (std::vector<int> { 1, 3 }));
    EXPECT_EQ (proxy->writeCalls.load(), 2);
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
}

TEST_F (XDSPProxyStateTest, TheStoredValueIsNotSentAgainUnlessForced)
{
    ASSERT_TRUE (write (5));
    ASSERT_TRUE (waitForWorkers());
    ASSERT_TRUE (write (5));
    EXPECT_EQ (proxy->writeCalls.load(), 1);
    // A value of another type is another value.
    juce::var asDouble (5.0);
    ASSERT_TRUE (proxy->XupdateNetwork (asDouble, false));
    ASSERT_TRUE (waitForWorkers());
    ASSERT_TRUE (write (5, true));
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (proxy->sentValues().size(), 3u);
    EXPECT_EQ (proxy->writeCalls.load(), 3);
}

TEST_F (XDSPProxyStateTest, DeviceReportsWaitUntilTheWriteHasSettled)
{
    clock.setGated (true);
    proxy->sendGate.reset();
    ASSERT_TRUE (write (7));
    // Pending and sending: reports are ignored.
    ASSERT_TRUE (report (9));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (7));
    ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_SENDING));
    ASSERT_TRUE (report (9));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (7));
    proxy->sendGate.signal();
    // During the 200 ms after the send still ignored.
    ASSERT_TRUE (clock.waitForSleeps (1));
    EXPECT_EQ (clock.requested()[0], 200);
    ASSERT_TRUE (report (9));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (7));
    clock.release (1);
    ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_IDLE));
    ASSERT_TRUE (waitForWorkers());

    // Settled: the report is taken with one change message; an equal one sends none.
    const int changes = proxy->changes.load();
    ASSERT_TRUE (report (9));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (9));
    EXPECT_EQ (proxy->changes.load(), changes + 1);
    ASSERT_TRUE (report (9));
    EXPECT_EQ (proxy->changes.load(), changes + 1);
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
}

TEST_F (XDSPProxyStateTest, WriteSpacingTable)
{
    struct Case { int spacing; int sinceLastSend; int expectedSleep; };
    const Case cases[] = {
        { -1, 60, 100 }, { -1, 150, 0 }, { 50, 60, 100 }, { 2500, 60, 100 }, { 2500, 400, 0 },
        { 100, 99, 100 }, { 500, 300, 500 }, { 500, 600, 0 }, { 2000, 1500, 2000 },
    };
    // A first send gives the time the spacing counts from.
    ASSERT_TRUE (write (100));
    int value = 100;
    for (const auto& c : cases)
    {
        ASSERT_TRUE (waitForWorkers());
        const auto sleepsBefore = clock.count();
        clock.now = proxy->XgetLastSendTime() + c.sinceLastSend;
        juce::var v (++value);
        ASSERT_TRUE (proxy->XupdateNetwork (v, false, c.spacing));
        ASSERT_TRUE (waitForWorkers());
        const auto sleeps = clock.requested();
        // Each write ends with its 200 ms pause; anything before it is the spacing sleep.
        const std::vector<int> spacingSleeps (sleeps.begin() + (long) sleepsBefore, sleeps.end() - 1);
        EXPECT_EQ (sleeps.back(), 200);
        if (c.expectedSleep == 0)
            EXPECT_TRUE (spacingSleeps.empty()) << c.spacing << " " << c.sinceLastSend;
        else
            EXPECT_EQ (spacingSleeps, (std::vector<int> { c.expectedSleep })) << c.spacing << " " << c.sinceLastSend;
        const int kept = c.spacing >= 100 && c.spacing <= 2000 ? c.spacing : -1;
        EXPECT_EQ (proxy->XgetWriteSpacing(), kept);
    }
}

TEST_F (XDSPProxyStateTest, AWriteDuringASendStartsASecondWorkerAndTheFirstClearsOnlyItsOwnState)
{
    clock.setGated (true);
    proxy->sendGate.reset();
    ASSERT_TRUE (write (1));
    ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_SENDING));
    ASSERT_TRUE (write (2));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
    // The second worker waits for the spacing (sleep 1); the first finishes its send and
    // pauses (sleep 2).
    ASSERT_TRUE (clock.waitForSleeps (1));
    EXPECT_EQ (clock.requested()[0], 100);
    proxy->sendGate.signal();
    ASSERT_TRUE (clock.waitForSleeps (2));
    EXPECT_EQ (clock.requested()[1], 200);
    clock.release (2);
    // The first worker found a newer write pending and left it.
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->getReferenceCount() == 2; }, 10000));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
    clock.release (1);
    ASSERT_TRUE (clock.waitForSleeps (3));
    clock.release (3);
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (ints (proxy->sentValues()), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
}

TEST_F (XDSPProxyStateTest, AfterAFailedSendReportsWaitForASuccessfulReadOrWrite)
{
    proxy->sendResult = false;
    ASSERT_TRUE (write (1));
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    ASSERT_TRUE (report (5));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (1));

    // A successful read ends it (its own value meets the sending state and is not taken).
    proxy->readValue = 6;
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_TRUE (proxy->XhasReceivedValue());
    ASSERT_TRUE (report (5));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (5));

    // Failed again; a new operator write that succeeds ends it too.
    ASSERT_TRUE (write (2));
    ASSERT_TRUE (waitForWorkers());
    ASSERT_TRUE (report (8));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (2));
    proxy->sendResult = true;
    ASSERT_TRUE (write (3));
    ASSERT_TRUE (waitForWorkers());
    ASSERT_TRUE (report (8));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (8));
}

TEST_F (XDSPProxyStateTest, AFailedSendShowsTheDevicesLastValueUnlessANewerWriteIsUnderWay)
{
    proxy->showDeviceValueOnFailure = true;
    proxy->sendResult = false;
    ASSERT_TRUE (report (4));
    clock.setGated (true);
    proxy->sendGate.reset();

    // The first send is under way when the operator writes again: its failure leaves the newer
    // value pending.
    ASSERT_TRUE (write (1));
    ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_SENDING));
    ASSERT_TRUE (write (2));
    ASSERT_TRUE (clock.waitForSleeps (1));
    const int changesBefore = proxy->changes;
    proxy->sendGate.signal();
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->sentValues().size() == 1 && proxy->writeCalls == 2; }, 10000));
    XwaitUntil ([&] { return proxy->getReferenceCount() <= 2; }, 10000);
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (2));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_WRITE_PENDING);
    EXPECT_FALSE (proxy->XisReadBackOwed());
    EXPECT_EQ (proxy->changes, changesBefore);

    // The newer send fails too: the device's last value is shown (a change message) and a
    // read-back is owed; a device report is still ignored.
    clock.release (1);
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (ints (proxy->sentValues()), (std::vector<int> { 1, 2 }));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (4));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_TRUE (proxy->XisReadBackOwed());
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyReadBack.load());
    EXPECT_EQ (proxy->changes, changesBefore + 1);
    ASSERT_TRUE (report (5));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (4));

    // The read-back's value is taken and ends the sending state.
    proxy->readValue = 2;
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (2));
    EXPECT_TRUE (proxy->XgetDeviceValue().equalsWithSameType (2));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_FALSE (proxy->XisReadBackOwed());
    XDSPProxy::C_needDSPProxyReadBack = false;
}

TEST_F (XDSPProxyStateTest, AnOlderSendEndingAfterANewerOneFailedLeavesTheReadBackToDecide)
{
    proxy->showDeviceValueOnFailure = true;
    ASSERT_TRUE (report (4));
    proxy->firstSendGate.reset();
    proxy->failingSend = 2;

    // The first send is held; the second, written meanwhile, fails and owes a read-back.
    ASSERT_TRUE (write (1));
    ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_SENDING));
    ASSERT_TRUE (write (2));
    ASSERT_TRUE (XwaitUntil ([&] { return proxy->XisReadBackOwed(); }, 10000));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (4));

    // The first send then succeeds: the proxy still waits for the read-back, and device
    // reports wait with it.
    proxy->firstSendGate.signal();
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (ints (proxy->sentValues()), (std::vector<int> { 2, 1 }));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_SENDING);
    EXPECT_TRUE (proxy->XisReadBackOwed());
    ASSERT_TRUE (report (5));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (4));

    // The read-back settles it once: nothing more is owed, so no further read is started.
    proxy->readValue = 1;
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (1));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
    EXPECT_FALSE (proxy->XisReadBackOwed());
    EXPECT_FALSE (proxy->XstartReadBack());
    XDSPProxy::C_needDSPProxyReadBack = false;
}

TEST_F (XDSPProxyStateTest, AWriteThatCannotBeQueuedShowsTheDevicesValueAndLeavesASendUnderWayToEnd)
{
    struct Case
    {
        const char* name;
        bool sendUnderWay, sendSucceeds;
        int shownAtEnd;
        XDSPProxy::State stateAtEnd;
        bool owedAtEnd;
    };
    const Case cases[] = {
        { "idle", false, true, 4, XDSPProxy::XSTATE_IDLE, false },
        { "the send under way succeeds", true, true, 1, XDSPProxy::XSTATE_IDLE, false },
        { "the send under way fails", true, false, 4, XDSPProxy::XSTATE_SENDING, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        proxy->XobjectInitialize();
        proxy->showDeviceValueOnFailure = true;
        proxy->sendResult = c.sendSucceeds;
        ASSERT_TRUE (report (4));
        const auto sentBefore = proxy->sentValues().size();
        proxy->sendGate.reset();
        if (c.sendUnderWay)
        {
            ASSERT_TRUE (write (1));
            ASSERT_TRUE (waitForState (XDSPProxy::XSTATE_SENDING));
        }

        const int changesBefore = proxy->changes;
        {
            XThreadStartFailure noThreads;
            ASSERT_TRUE (noThreads.active);
            EXPECT_FALSE (write (2));
        }
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (4));
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
        EXPECT_EQ (proxy->changes, changesBefore + 1);

        proxy->sendGate.signal();
        ASSERT_TRUE (waitForWorkers());
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (c.shownAtEnd)) << proxy->XgetValue().toString();
        EXPECT_EQ (proxy->XgetState(), c.stateAtEnd);
        EXPECT_EQ (proxy->XisReadBackOwed(), c.owedAtEnd);

        // Threads start again: the next write is sent.
        proxy->sendResult = true;
        ASSERT_TRUE (write (3));
        ASSERT_TRUE (waitForSent (sentBefore + (c.sendUnderWay ? 2 : 1)));
        ASSERT_TRUE (waitForWorkers());
        EXPECT_EQ (ints (proxy->sentValues()).back(), 3);
        EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (3));
        EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
    }
    XDSPProxy::C_needDSPProxyReadBack = false;
}

TEST_F (XDSPProxyStateTest, GoingOfflineClearsTheReceivedValue)
{
    ASSERT_TRUE (proxy->XsetProxyOnlineStatus (true));
    proxy->readValue = 4;
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    ASSERT_TRUE (proxy->XhasReceivedValue());

    int changes = proxy->changes.load();
    ASSERT_TRUE (proxy->XsetProxyOnlineStatus (false));
    EXPECT_FALSE (proxy->XhasReceivedValue());
    EXPECT_EQ (proxy->changes.load(), changes + 1);
    EXPECT_FALSE (proxy->XsetProxyOnlineStatus (false));
    ASSERT_TRUE (proxy->XsetProxyOnlineStatus (true));

    // The first value after coming back counts though it equals the stored one: the change
    // of the received flag and the settling; a second equal read only settles.
    changes = proxy->changes.load();
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_TRUE (proxy->XhasReceivedValue());
    EXPECT_EQ (proxy->changes.load(), changes + 2);
    ASSERT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_EQ (proxy->changes.load(), changes + 3);
}

TEST_F (XDSPProxyStateTest, CommandsOtherThanWriteAndReadAreRefused)
{
    proxy->sendResult = false;
    proxy->readResult = false;
    ASSERT_TRUE (write (1));
    ASSERT_TRUE (waitForWorkers());
    // Both report true whatever the write or read gave.
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_WRITE_PARAMETER));
    EXPECT_TRUE (proxy->XperformRemoteCommand (XPROXY_CMD_READ_PARAMETER));
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_REMOTE_RESET));
    EXPECT_EQ (countInLog ("XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!"), 1);
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_FLASH, true));
    EXPECT_EQ (countInLog ("XBaseProxy->XperformRemoteCommand: unknown command with 1 argument :2"), 1);

    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_WRITE_PARAMETER));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_FLASH, true));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_SET_TIME_ZONE, true, "UTC"));
    EXPECT_EQ (countInLog ("XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!"), 3);
}

TEST_F (XDSPProxyStateTest, AnOperatorWriteDuringADeviceUpdateReachesTheDevice)
{
    proxy->blockNextChange = true;
    std::thread device ([&] { report (9); });
    ASSERT_TRUE (proxy->inChange.wait (10000));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_UI_UPDATE);

    // The operator's value is taken as from idle and sent.
    ASSERT_TRUE (write (4));
    ASSERT_TRUE (waitForSent (1));
    proxy->leaveChange.signal();
    device.join();
    ASSERT_TRUE (waitForWorkers());
    EXPECT_EQ (ints (proxy->sentValues()), (std::vector<int> { 4 }));
    EXPECT_TRUE (proxy->XgetValue().equalsWithSameType (4));
    EXPECT_EQ (proxy->XgetState(), XDSPProxy::XSTATE_IDLE);
}

TEST_F (XDSPProxyStateTest, UseCountNeverDropsBelowZeroAndItsLastReleaseAsksForTheSweep)
{
    proxy->XaddUse();
    proxy->XaddUse();
    proxy->XreleaseUse();
    EXPECT_FALSE (XDSPProxy::C_needDSPProxyCleanup.load());
    proxy->XreleaseUse();
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());
    XDSPProxy::C_needDSPProxyCleanup = false;
    proxy->XreleaseUse();
    EXPECT_EQ (proxy->XgetUseCount(), 0);
    EXPECT_TRUE (XDSPProxy::C_needDSPProxyCleanup.load());

    // Many users on many threads end at zero.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&] { for (int n = 0; n < 1000; ++n) { proxy->XaddUse(); proxy->XreleaseUse(); } });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (proxy->XgetUseCount(), 0);
}

} // namespace xdspproxystatetest
