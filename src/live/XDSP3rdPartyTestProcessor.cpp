/*
 * Runs one test command or connection probe for a 3rd-party address on its own thread.
 * Construction copies the address, run() works only on that copy and stores its outcome in a
 * Result guarded by resultLock, and finished is raised last. A screen polls XisFinished or
 * XgetResult while the test runs, then moves the outcome into its own address with XcopyResultTo.
 */
#include "live/XDSP3rdPartyTestProcessor.h"
#include "foundation/XAssertionHook.h"
#include "protocols/generic/X3rdPartyService.h"

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (int testMode, const XDSP3rdPartyParameterID& source)
    : juce::Thread ("3rdPartyTest_Processor"), mode (testMode)
{
    address.XcopyFromIDObject (&source);
}

XDSP3rdPartyTestProcessor::~XDSP3rdPartyTestProcessor()
{
    XstopAndWait();
}

void XDSP3rdPartyTestProcessor::XstopAndWait()
{
    signalThreadShouldExit();
    // A time-out of -1 waits with no limit, so the destructor returns only after run() has left.
    waitForThreadToExit (-1);
}

XDSP3rdPartyTestProcessor::Result XDSP3rdPartyTestProcessor::XgetResult() const
{
    // The blocks are copied under the lock, so the caller never gets a sent message from one stage
    // of run() and a reply from another.
    const juce::ScopedLock sl (resultLock);
    Result copy;
    copy.testStatus = result.testStatus;
    copy.sentMessage.replaceAll (result.sentMessage.getData(), result.sentMessage.getSize());
    copy.reply.replaceAll (result.reply.getData(), result.reply.getSize());
    return copy;
}

void XDSP3rdPartyTestProcessor::XcopyResultTo (XDSP3rdPartyParameterID& target) const
{
    const juce::ScopedLock sl (resultLock);
    if (mode == XTEST_READ || mode == XTEST_WRITE)
    {
        target.lastTestCommand.replaceAll (result.sentMessage.getData(), result.sentMessage.getSize());
        target.lastTestReply.replaceAll (result.reply.getData(), result.reply.getSize());
    }
    else if (result.testStatus != 1)
    {
        target.testStatus = result.testStatus;
    }
}

void XDSP3rdPartyTestProcessor::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    auto& service = X3rdPartyService::C_Singleton;
    if (mode == XTEST_READ || mode == XTEST_WRITE)
    {
        // Cleared before sending, so the buffers read back afterwards hold only what this test
        // sent and received.
        address.lastTestCommand.reset();
        address.lastTestReply.reset();
        juce::MemoryBlock command (mode == XTEST_READ ? address.readBinary : address.writeBinary);
        if (address.checksumType != 0)
            address.xgenerateCheckSum (command);
        // The service keeps what it sends in the copy's buffers; shown while the reply is awaited.
        if (address.transportType == 0 || (mode == XTEST_WRITE && address.transportType == 1))
        {
            const juce::ScopedLock sl (resultLock);
            result.sentMessage.replaceAll (command.getData(), command.getSize());
        }
        int value = 0;
        if (mode == XTEST_READ)
            service.XsendDSPTestReadCommand (&address, command, value);
        else
            service.XsendDSPTestWriteCommand (&address, command, 0);
        // What the service recorded replaces the early copy: the sent message as finally built,
        // plus the reply, or empty blocks if nothing came back.
        const juce::ScopedLock sl (resultLock);
        result.sentMessage.replaceAll (address.lastTestCommand.getData(), address.lastTestCommand.getSize());
        result.reply.replaceAll (address.lastTestReply.getData(), address.lastTestReply.getSize());
    }
    else
    {
        const auto status = service.XtestTCPConnection (&address) ? 2u : 3u;
        const juce::ScopedLock sl (resultLock);
        result.testStatus = status;
    }
    // Set after the result lock is released, so a poller that sees true also sees the complete
    // result.
    finished = true;
}
