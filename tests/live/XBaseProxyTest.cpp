/*
 * Tests the base proxy's shared machinery: action texts and action messages, the immediate and
 * pooled command modes and the refusal of any other mode, the logging of unknown commands by
 * argument count, the online flag, and ordered command sequences on the processor pool. Two
 * recording proxies stand in for device kinds: RecordingProxy answers single commands, and
 * SequenceProxy logs each step with its thread and can hold its first step until the test signals.
 * The fixture's pool(), countInLog and waitForCommandsToEnd let the tests check, after each call,
 * how many workers exist and which log lines were written.
 */
#include "live/LiveTestSupport.h"
#include "live/XBaseProxy.h"
#include "support/XThreadStartFailure.h"

namespace xbaseproxytest
{

using namespace livetest;

namespace
{
    // A proxy kind that knows command 2 with one argument (answers the argument) and command 50
    // without (waits for the test's go when asked); it records where commands ran and where it
    // was deleted.
    class RecordingProxy : public XBaseProxy
    {
    public:
        // Both pointers may be null, and then deletion goes unrecorded; when given, they must
        // outlive the proxy, because the destructor writes through them.
        explicit RecordingProxy (std::atomic<int>* deletions = nullptr, std::atomic<juce::Thread::ThreadID>* deletedOn = nullptr)
            : deletionCount (deletions), deletionThread (deletedOn) {}

        // Runs wherever the last reference is released, so the tests can check the thread on which
        // that happens.
        ~RecordingProxy() override
        {
            if (deletionThread != nullptr)
                *deletionThread = juce::Thread::getCurrentThreadId();
            if (deletionCount != nullptr)
                ++*deletionCount;
        }

        using XBaseProxy::XperformRemoteCommand;

        // Only command 50 is handled here; every other number goes to the base, which logs it as
        // unknown.
        bool XperformRemoteCommand (XProxyCommandType command) override
        {
            if (command != 50)
                return XBaseProxy::XperformRemoteCommand (command);
            ranOn = juce::Thread::getCurrentThreadId();
            // The wait is bounded at 20 seconds, so a test that never signals fails instead of
            // hanging.
            if (waitForGo)
                go.wait (20000);
            ++runs;
            return false;
        }

        bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override
        {
            if (command != XPROXY_CMD_FLASH)
                return XBaseProxy::XperformRemoteCommand (command, a1);
            ranOn = juce::Thread::getCurrentThreadId();
            lastArgument = a1;
            ++runs;
            // The immediate mode hands this value back to the caller, so passing true or false
            // decides the call's result.
            return (bool) a1;
        }

        // The pooled mode calls this hook and its partner around the command; a count of zero
        // shows that no worker was used.
        void XpreppareProxyObjectForAsyncProcessing() override { ++prepared; }
        void XfinishProxyObjectForAsyncProcessing() override { ++finished; }

        // Atomic because the worker writes these values while the test thread reads them.
        std::atomic<int> runs { 0 }, prepared { 0 }, finished { 0 };
        std::atomic<juce::Thread::ThreadID> ranOn { nullptr };
        juce::var lastArgument;
        bool waitForGo = false;
        // Default auto-reset, so each signal releases one wait.
        juce::WaitableEvent go;

    private:
        std::atomic<int>* deletionCount;
        std::atomic<juce::Thread::ThreadID>* deletionThread;
    };

    // Records every command it carries out as "command:arguments" with the thread it ran on;
    // command 70 waits for the test's go first.
    class SequenceProxy : public XBaseProxy
    {
    public:
        using XBaseProxy::XperformRemoteCommand;
        // Only the counts of none, one, two and eight arguments are overridden; counts of three to
        // seven reach the base's overloads through the using declaration.
        bool XperformRemoteCommand (XProxyCommandType command) override { return record (command, juce::Array<juce::var>()); }
        bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override { return record (command, juce::Array<juce::var> { a1 }); }
        bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override { return record (command, juce::Array<juce::var> { a1, a2 }); }
        bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4, juce::var a5,
                                    juce::var a6, juce::var a7, juce::var a8) override
        {
            return record (command, juce::Array<juce::var> { a1, a2, a3, a4, a5, a6, a7, a8 });
        }
        void XpreppareProxyObjectForAsyncProcessing() override { ++prepared; }
        void XfinishProxyObjectForAsyncProcessing() override { ++finished; }

        // Returns copies under the lock, because the worker may be appending at the same time.
        juce::StringArray done() const { const juce::ScopedLock sl (lock); return log; }
        juce::Array<juce::Thread::ThreadID> threads() const { const juce::ScopedLock sl (lock); return ranOn; }

        std::atomic<int> prepared { 0 }, finished { 0 };
        // Manual reset, so once it is signalled every later command 70 passes without waiting.
        juce::WaitableEvent go { true };

    private:
        // Records a command as "command:arguments"; for example, command 72 with "a" and 2 gives
        // "72:a,2", and a command with no arguments gives "70:".
        bool record (XProxyCommandType command, const juce::Array<juce::var>& values)
        {
            juce::StringArray arguments;
            for (const auto& v : values)
                arguments.add (v.toString());
            // The wait comes before the lock is taken, so done() can still be called while the
            // step is held.
            if (command == 70)
                go.wait (20000);
            const juce::ScopedLock sl (lock);
            log.add (juce::String ((int) command) + ":" + arguments.joinIntoString (","));
            ranOn.add (juce::Thread::getCurrentThreadId());
            return command != 70;   // the first step fails; the rest still run
        }

        juce::CriticalSection lock;
        juce::StringArray log;
        juce::Array<juce::Thread::ThreadID> ranOn;
    };

    // Gives the values 1 to count, such as {1,2,3} for 3, and an empty array for 0 or less.
    juce::Array<juce::var> argumentsUpTo (int count)
    {
        juce::Array<juce::var> a;
        for (int n = 1; n <= count; ++n)
            a.add (n);
        return a;
    }

    // Adds nothing to LiveTest; it only names the tests of this file.
    class XBaseProxyTest : public LiveTest {};
}

TEST (XBaseProxyActionTexts, FortyOneCharacterTexts)
{
    for (int i = 0; i < XBaseProxy::C_numActionTexts; ++i)
    {
        // Indices 0 to 25 map to 'a' to 'z' and later indices map upper case letters from 'A'; for
        // example, 39 gives 'A' + 13 = 'N'.
        const char expected = i < 26 ? (char) ('a' + i) : (char) ('A' + i - 26);
        EXPECT_EQ (XBaseProxy::C_actionText[i], juce::String::charToString ((juce::juce_wchar) expected)) << i;
    }
    EXPECT_EQ (XBaseProxy::C_actionText[25], "z");
    EXPECT_EQ (XBaseProxy::C_actionText[26], "A");
    EXPECT_EQ (XBaseProxy::C_actionText[39], "N");
}

TEST_F (XBaseProxyTest, ActionMessagesArriveOnTheMessageThreadOnePerSend)
{
    struct Listener : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& text) override
        {
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            texts.add (text);
        }
        juce::StringArray texts;
        bool onMessageThread = true;
    } listener;
    XBaseProxy::Ptr proxy (new RecordingProxy());
    proxy->addActionListener (&listener);
    // Sent from a thread other than the message thread, so delivery has to cross to the message
    // loop.
    std::thread sender ([&] { proxy->sendActionMessage (XBaseProxy::C_actionText[39]); proxy->sendActionMessage (XBaseProxy::C_actionText[2]); });
    sender.join();
    // Messages arrive only when the loop runs, hence the pumping; the order "N", "c" follows the
    // order of the sends, since index 2 is 'c'.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return listener.texts.size() == 2; }, 5000));
    EXPECT_EQ (listener.texts, (juce::StringArray { "N", "c" }));
    EXPECT_TRUE (listener.onMessageThread);
    proxy->removeActionListener (&listener);
}

TEST_F (XBaseProxyTest, ModesRunHereOnAWorkerOrNowhere)
{
    auto* recording = new RecordingProxy();
    XBaseProxy::Ptr proxy (recording);

    // Mode 1: on this thread, with the command's own result.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_FLASH, true));
    // Immediate mode runs on the calling thread and returns the command's own result.
    EXPECT_EQ (recording->ranOn.load(), juce::Thread::getCurrentThreadId());
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, XPROXY_CMD_FLASH, false));
    // Immediate mode skips the async hooks.
    EXPECT_EQ (recording->prepared.load(), 0);

    // Mode 0: handed over, true even though the command itself fails, run on a worker between
    // the two hooks.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) 50));
    // The finish hook is the only sign that the pooled run has ended.
    ASSERT_TRUE (XwaitUntil ([&] { return recording->finished.load() == 1; }, 10000));
    // Two immediate runs plus the one pooled run of command 50 give 3.
    EXPECT_EQ (recording->runs.load(), 3);
    EXPECT_NE (recording->ranOn.load(), juce::Thread::getCurrentThreadId());
    EXPECT_EQ (recording->prepared.load(), 1);

    // Any other mode: refused, nothing started.
    const int before = pool().XgetNumBusyProcessors() + pool().XgetNumIdleProcessors();
    // Mode 2 is neither immediate nor pooled, so it is refused before any processor is made.
    EXPECT_FALSE (proxy->XprocessRemoteCommand ((XProxyProcessingMode) 2, XPROXY_CMD_FLASH, true));
    EXPECT_EQ (countInLog ("XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!"), 1);
    EXPECT_EQ (pool().XgetNumBusyProcessors() + pool().XgetNumIdleProcessors(), before);
    // Still 3: the refused call ran nothing.
    EXPECT_EQ (recording->runs.load(), 3);
}

TEST_F (XBaseProxyTest, UnknownCommandsAreRefusedWithTheirArgumentCount)
{
    XBaseProxy::Ptr proxy (new RecordingProxy());
    const juce::var v (1);
    // Each count from zero to eight arguments is logged with that count, which the loop below
    // checks once each.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v, v, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v, v, v, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v, v, v, v, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v, v, v, v, v, v));
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_IMMEDIATE, (XProxyCommandType) 777, v, v, v, v, v, v, v, v));
    // Known numbers with another argument count are unknown too.
    EXPECT_FALSE (proxy->XperformRemoteCommand (XPROXY_CMD_FLASH, v, v));
    for (int n = 0; n <= 8; ++n)
        EXPECT_EQ (countInLog ("XBaseProxy->XperformRemoteCommand: unknown command with " + juce::String (n) + " argument :777"), 1) << n;
    EXPECT_EQ (countInLog ("XBaseProxy->XperformRemoteCommand: unknown command with 2 argument :2"), 1);
}

TEST_F (XBaseProxyTest, OnlineFlagReportsChangesOnly)
{
    XBaseProxy::Ptr proxy (new RecordingProxy());
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());
    EXPECT_FALSE (proxy->XsetProxyOnlineStatus (false));
    EXPECT_TRUE (proxy->XsetProxyOnlineStatus (true));
    EXPECT_FALSE (proxy->XsetProxyOnlineStatus (true));
    EXPECT_TRUE (proxy->XsetProxyOnlineStatus (false));
    proxy->XsetProxyOnlineStatus (true);
    // Initializing the object clears the online flag, even after it was set to true.
    proxy->XobjectInitialize();
    EXPECT_FALSE (proxy->XgetProxyOnlineStatus());

    RecordingProxy target;
    target.componentID = 7;
    proxy->componentID = 9;
    // Cloning is refused and logged, and the target's componentID stays at 7.
    proxy->XobjectClone (&target, true);
    EXPECT_EQ (target.componentID, 7);
    EXPECT_EQ (countInLog ("XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!"), 1);
}

TEST_F (XBaseProxyTest, AWorkerHoldsTheProxyUntilItsCommandEndsAndTheLastReleaseRunsOnTheMessageThread)
{
    std::atomic<int> deletions { 0 };
    std::atomic<juce::Thread::ThreadID> deletedOn { nullptr };
    auto* recording = new RecordingProxy (&deletions, &deletedOn);
    // Holds the command on the worker, so the worker's own reference can be seen.
    recording->waitForGo = true;
    {
        XBaseProxy::Ptr proxy (recording);
        ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) 50));
        // Waits until the command has started, so that the worker holds the proxy before the test
        // drops its reference.
        ASSERT_TRUE (XwaitUntil ([&] { return recording->ranOn.load() != nullptr; }, 10000));
    }
    // The test's reference is gone; the running command still holds one.
    EXPECT_EQ (deletions.load(), 0);
    // The one remaining reference belongs to the worker.
    EXPECT_EQ (recording->getReferenceCount(), 1);
    recording->go.signal();
    // The final release happens through the message loop, so the loop has to be pumped for the
    // deletion to occur.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return deletions.load() == 1; }, 10000));
    EXPECT_EQ (deletedOn.load(), juce::Thread::getCurrentThreadId());
}

TEST_F (XBaseProxyTest, QueuedStepsRunInOrderOnOneWorkerAfterTheCallReturns)
{
    auto* sequence = new SequenceProxy();
    XBaseProxy::Ptr proxy (sequence);
    sequence->go.reset();
    const juce::Array<XBaseProxy::XCommandStep> steps {
        XBaseProxy::XCommandStep { (XProxyCommandType) 70, {} },
        XBaseProxy::XCommandStep { (XProxyCommandType) 71, { juce::var (5) } },
        XBaseProxy::XCommandStep { (XProxyCommandType) 72, { juce::var ("a"), juce::var (2) } },
        XBaseProxy::XCommandStep { (XProxyCommandType) 73, argumentsUpTo (8) },
    };
    // Returns at once; the steps run later, one after another, on a single worker.
    ASSERT_TRUE (proxy->XqueueCommandsInOrder (steps));
    // The first step waits on the worker; the caller is already back.
    EXPECT_TRUE (sequence->done().isEmpty());
    sequence->go.signal();
    // The finish hook runs once for the whole sequence, not once per step.
    ASSERT_TRUE (XwaitUntil ([&] { return sequence->finished.load() == 1; }, 10000));
    // Step 70 returns false, yet the steps after it still run.
    EXPECT_EQ (sequence->done(), (juce::StringArray { "70:", "71:5", "72:a,2", "73:1,2,3,4,5,6,7,8" }));
    const auto threads = sequence->threads();
    ASSERT_EQ (threads.size(), 4);
    for (auto thread : threads)
        EXPECT_EQ (thread, threads.getFirst());
    EXPECT_NE (threads.getFirst(), juce::Thread::getCurrentThreadId());
    // One prepare call shows that the sequence used one worker.
    EXPECT_EQ (sequence->prepared.load(), 1);
}

TEST_F (XBaseProxyTest, AStepWithMoreThanEightArgumentsRefusesTheWholeSequence)
{
    auto* sequence = new SequenceProxy();
    XBaseProxy::Ptr proxy (sequence);
    const int busyBefore = pool().XgetNumBusyProcessors();
    const juce::Array<XBaseProxy::XCommandStep> steps {
        XBaseProxy::XCommandStep { (XProxyCommandType) 71, { juce::var (1) } },
        XBaseProxy::XCommandStep { (XProxyCommandType) 73, argumentsUpTo (9) },
    };
    // A step with nine arguments makes the whole sequence fail, including the valid first step.
    EXPECT_FALSE (proxy->XqueueCommandsInOrder (steps));
    EXPECT_EQ (countInLog ("XBaseProxy->XqueueCommandsInOrder: Invalid number of argument :9"), 1);
    // Refused before any worker was taken: nothing is running or will run.
    EXPECT_EQ (pool().XgetNumBusyProcessors(), busyBefore);
    EXPECT_EQ (sequence->prepared.load(), 0);
    EXPECT_TRUE (sequence->done().isEmpty());
}

TEST_F (XBaseProxyTest, AnEmptySequenceIsAcceptedAndTakesNoWorker)
{
    auto* sequence = new SequenceProxy();
    XBaseProxy::Ptr proxy (sequence);
    const int before = pool().XgetNumBusyProcessors() + pool().XgetNumIdleProcessors();
    // An empty sequence counts as success, but no worker runs and no reference is added.
    EXPECT_TRUE (proxy->XqueueCommandsInOrder ({}));
    EXPECT_EQ (pool().XgetNumBusyProcessors() + pool().XgetNumIdleProcessors(), before);
    EXPECT_EQ (sequence->prepared.load(), 0);
    EXPECT_EQ (proxy->getReferenceCount(), 1);
}

TEST_F (XBaseProxyTest, ACommandWhoseWorkerCannotStartIsNotReportedAsQueued)
{
    auto* sequence = new SequenceProxy();
    XBaseProxy::Ptr proxy (sequence);
    // Makes sure the pool exists before thread starts are made to fail.
    pool();
    {
        XThreadStartFailure noThreads;
        ASSERT_TRUE (noThreads.active);
        EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) 71, juce::var (1)));
        EXPECT_FALSE (proxy->XqueueCommandsInOrder ({ XBaseProxy::XCommandStep { (XProxyCommandType) 72, { juce::var ("a"), juce::var (2) } },
                                                      XBaseProxy::XCommandStep { (XProxyCommandType) 73, {} } }));
    }
    // One log line for each refused call: the single command and the sequence.
    EXPECT_EQ (countInLog ("XProxyProcessor->XstartCommand: Cannot start processor thread"), 2);
    // Nothing ran or will run, and no worker holds the proxy.
    EXPECT_EQ (sequence->prepared.load(), 0);
    EXPECT_EQ (proxy->getReferenceCount(), 1);

    // Once threads start again, so do commands, on the processors that could not start.
    ASSERT_TRUE (waitForCommandsToEnd());
    // Both processors whose threads failed stay in the pool as idle processors.
    EXPECT_EQ (pool().XgetNumIdleProcessors(), 2);
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) 71, juce::var (5)));
    // The new command reuses one of those idle processors instead of adding a third.
    EXPECT_EQ (pool().XgetNumBusyProcessors() + pool().XgetNumIdleProcessors(), 2);
    ASSERT_TRUE (XwaitUntil ([&] { return sequence->finished.load() == 1; }, 10000));
    EXPECT_EQ (sequence->done(), (juce::StringArray { "71:5" }));
}

} // namespace xbaseproxytest
