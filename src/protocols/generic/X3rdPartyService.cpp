/*
 * Carries out the reads, writes and tests of 3rd-party parameters over a pair of TCP and UDP
 * clients that XstartClient installs and XremoveClients drops; every command fails while the
 * needed client is absent. Reads and test reads are TCP only: the reply block is sized from the
 * parameter's binary reply pattern, filled by the exchange, trimmed to what arrived and then
 * interpreted into an integer. Writes go by the parameter's transport type, 1 for UDP and 0 for
 * TCP, and any other type is refused. A plain read tells the listeners, while test commands store
 * their command and reply bytes in the parameter. The thread's loop does no work and only waits to
 * be stopped.
 */
#include "protocols/generic/X3rdPartyService.h"
#include "foundation/XAssertionHook.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "network/XTCPClient.h"
#include "network/XUDPClient.h"

X3rdPartyService::X3rdPartyService() : juce::Thread ("3rd Party Network Service") {}

X3rdPartyService::~X3rdPartyService()
{
    // The flag ends the loop even if the wait is not cut short; stopThread then waits up to 10 s
    // for the thread to end.
    stopFlag = true;
    stopThread (10000);
    // Clients are dropped only after the thread has stopped.
    clients.Xremove();
}

bool X3rdPartyService::XstartClient()
{
    auto freshTCP = std::make_shared<XTCPClient>();
    freshTCP->XsetIdleTimeout (100);
    freshTCP->XstartClient();
    auto freshUDP = std::make_shared<XUDPClient>();
    freshUDP->XstartClient();
    // Both new clients are started before they take the place of the old pair.
    clients.Xreplace (freshTCP, freshUDP);
    return true;
}

void X3rdPartyService::XaddDSPServiceListener (X3rdPartyDSPServiceListener* listener)
{
    listeners.Xadd (listener);
}

void X3rdPartyService::XremoveDSPServiceListener (X3rdPartyDSPServiceListener* listener)
{
    listeners.Xremove (listener);
}

int X3rdPartyService::XgetNumDSPServiceListeners() const
{
    return listeners.Xsize();
}

void X3rdPartyService::XremoveClients()
{
    clients.Xremove();
}

void X3rdPartyService::run()
{
    X_ASSERT_NOT_MESSAGE_THREAD
    stopFlag = false;
    try
    {
        // Asleep until asked to stop: the loop has no work of its own.
        while (! threadShouldExit() && ! stopFlag)
            wait (-1);
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->run: Exception detected! Skipping...");
    }
}

//==============================================================================
juce::MemoryBlock X3rdPartyService::xmakeReplyBuffer (const XDSP3rdPartyParameterID& parameterID)
{
    // A parameter with no raw reply pattern reads into an empty block, so no reply bytes are kept.
    if (parameterID.readResultRaw.isEmpty())
        return {};
    // Zero-filled and as long as the binary form of the pattern: a 6-byte pattern gives a 6-byte
    // block.
    return juce::MemoryBlock (parameterID.readResultBinary.getSize(), true);
}

bool X3rdPartyService::xtcpSendCommandAndGetReply (XTCPClient& client, XDSP3rdPartyParameterID& parameterID, juce::MemoryBlock& command,
                                                   juce::MemoryBlock& reply, bool closeAfterUse)
{
    auto ip = parameterID.deviceIPAddress;
    // The reply can be no longer than the block; the parameter's endByteType and endByte are
    // passed on to say whether an end byte ends the reply.
    const int received = client.XsendMessageAndGetReply (ip, (int) parameterID.port, closeAfterUse, command.getData(),
                                                         (unsigned) command.getSize(), reply.getData(), (unsigned) reply.getSize(),
                                                         true, parameterID.endByteType != 0, parameterID.endByte);
    // Only a negative count is a failure; zero bytes received is still a success.
    if (received < 0)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote.");
        return false;
    }
    // Trimmed to the bytes received and never grown: a 100-byte block with 12 received becomes 12
    // bytes, and a count above the block size leaves the block as it is.
    reply.setSize ((size_t) juce::jmin ((size_t) received, reply.getSize()));
    return true;
}

bool X3rdPartyService::xudpSendCommand (XUDPClient& client, XDSP3rdPartyParameterID& parameterID, juce::MemoryBlock& command)
{
    auto ip = parameterID.deviceIPAddress;
    // Sent from the client's default local port; no reply is awaited.
    if (client.XsendMessage (ip, (int) parameterID.port, client.XgetDefaultLocalPort(), command.getData(), (unsigned) command.getSize()))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xudpSendCommand: Error writing 3rd party UDP message to remote");
    return false;
}

bool X3rdPartyService::XtestTCPConnection (XDSP3rdPartyParameterID* parameterID)
{
    juce::uint8 address[4] = {};
    if (parameterID == nullptr || parameterID->deviceIPAddress.isEmpty()
        || ! XUtility::XconvertStringToIPAddress (parameterID->deviceIPAddress, address)
        || (address[0] | address[1] | address[2] | address[3]) == 0
        || parameterID->port < 1 || parameterID->port > 65535)
        return false;
    auto client = clients.XgetTCPClient();
    if (client == nullptr)
        return false;
    auto ip = parameterID->deviceIPAddress;
    return client->XtestTCPConnection (ip, (int) parameterID->port);
}

bool X3rdPartyService::XsendDSPReadCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int& value)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Null param ID Send Aborted!");
        return false;
    }
    // Only transport type 0 (TCP) can carry a reply.
    if (parameterID->transportType != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!");
        return false;
    }
    auto client = clients.XgetTCPClient();
    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        return false;
    }

    auto reply = xmakeReplyBuffer (*parameterID);
    // The connection stays open only when the parameter asks to keep it; a failed exchange and a
    // reply that cannot be interpreted both fail the read, and then no listener is told.
    if (! xtcpSendCommandAndGetReply (*client, *parameterID, command, reply, ! parameterID->keepTCPConnection)
        || ! parameterID->XinterpretReadResultString (reply, value))
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        return false;
    }
    // Listeners are called on this thread with the trimmed reply.
    listeners.XcallReverse ([&] (X3rdPartyDSPServiceListener& l) { l.XDSP3rdPartyDataUpdated (parameterID, reply); });
    return true;
}

bool X3rdPartyService::XsendDSPWriteCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
        return false;
    }
    // Transport type 1 is UDP and 0 is TCP; any other type falls through to the refusal at the
    // end.
    if (parameterID->transportType == 1)
    {
        auto client = clients.XgetUDPClient();
        if (client != nullptr && xudpSendCommand (*client, *parameterID, command))
            return true;
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!");
        return false;
    }
    if (parameterID->transportType == 0)
    {
        auto client = clients.XgetTCPClient();
        // The write reads into an empty block, so no reply bytes are kept.
        juce::MemoryBlock noReply;
        if (client != nullptr && xtcpSendCommandAndGetReply (*client, *parameterID, command, noReply, ! parameterID->keepTCPConnection))
            return true;
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!");
        return false;
    }
    XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!");
    return false;
}

bool X3rdPartyService::XsendDSPTestReadCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int& value)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Null param ID Send Aborted!");
        return false;
    }
    if (parameterID->transportType != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!");
        return false;
    }
    auto client = clients.XgetTCPClient();
    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!");
        return false;
    }

    auto reply = xmakeReplyBuffer (*parameterID);
    // The command is stored before sending, so a failed test still shows what was sent.
    parameterID->lastTestCommand.replaceAll (command.getData(), command.getSize());
    // A test always closes the connection afterwards, whatever keepTCPConnection says.
    if (! xtcpSendCommandAndGetReply (*client, *parameterID, command, reply, true))
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Send Aborted!");
        return false;
    }
    // Unlike the plain read, a reply that cannot be interpreted does not fail the test: the reply
    // is still stored and true returned, with value as the interpreter left it.
    parameterID->XinterpretReadResultString (reply, value);
    parameterID->lastTestReply.replaceAll (reply.getData(), reply.getSize());
    return true;
}

bool X3rdPartyService::XsendDSPTestWriteCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending DSP Test write command. Send Aborted!");
        return false;
    }
    if (parameterID->transportType == 1)
    {
        auto client = clients.XgetUDPClient();
        if (client == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. null value. Send Aborted!");
            return false;
        }
        // A UDP test has no reply, so lastTestReply keeps whatever it held before.
        parameterID->lastTestCommand.replaceAll (command.getData(), command.getSize());
        if (xudpSendCommand (*client, *parameterID, command))
            return true;
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. Send Aborted!");
        return false;
    }
    if (parameterID->transportType == 0)
    {
        auto client = clients.XgetTCPClient();
        if (client == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. null value. Send Aborted!");
            return false;
        }
        auto& reply = parameterID->lastTestReply;
        // The test reply is read straight into the parameter: with no end byte the block is
        // emptied, so nothing is kept; otherwise a block under 100 bytes is grown to 100 with the
        // new bytes zeroed, and a longer one keeps its size.
        if (parameterID->endByteType == 0)
            reply.reset();
        else if (reply.getSize() < 100)
            reply.setSize (100, true);
        parameterID->lastTestCommand.replaceAll (command.getData(), command.getSize());
        if (xtcpSendCommandAndGetReply (*client, *parameterID, command, reply, true))
            return true;
        // On failure the stored reply is cleared, so no stale bytes are shown.
        reply.reset();
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. Send Aborted!");
        return false;
    }
    // Refused like the plain write.
    XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Invalid transport type. Send Aborted!");
    return false;
}
