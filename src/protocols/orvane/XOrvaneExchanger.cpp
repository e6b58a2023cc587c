/*
 * Sends newer-family requests to one device through the shared service clients. The device-taking
 * methods turn an identity into an address with XaddressOf, and each send checks its port with
 * XOrvaneAnnouncedPorts::XisValid before any connection is used. Control requests go through
 * Xexchange and count only when XisOkReply finds an Ok command in the answer. Update messages go
 * through XsendUpdateMessages, which first has XopenUpdateConnection open the connection, sending
 * the DSP listeners' startup subscriptions or else the keep-alive. The Set, string and binary
 * commands build a single segment and use the control exchange.
 */
#include "protocols/orvane/XOrvaneExchanger.h"
#include "protocols/orvane/XOrvaneAnnouncedPorts.h"
#include "foundation/XLogger.h"
#include "ids/XOrvaneDeviceID.h"
#include <cstring>

XOrvaneExchanger::XOrvaneExchanger (const XOrvaneServiceClients& c, const XOrvaneOwnMessages& own,
                                    XSharedListenerList<XOrvaneDSPServiceListener>& dsp)
    : clients (c), ownMessages (own), dspListeners (dsp)
{
}

// Packs the targets into as few messages as their capacity allows: a new message begins only when
// the current one is full, null targets are skipped, and one message is always added even with no
// targets, so a caller can index messages[0].
void XOrvaneExchanger::XbuildTargetMessages (VelmarOrvaneCommandID command, const juce::Array<juce::String*>& targets,
                                             juce::Array<XOrvaneSharedBytes>& messages)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (command);
    for (auto* target : targets)
    {
        if (target == nullptr)
            continue;
        if (message.XisFull())
        {
            messages.add (XOrvaneOwnMessages::XbytesOf (message));
            // The reset reuses the object for the next batch once its bytes were taken.
            message.XresetMessage (command);
        }
        message.XaddSegment (command, *target, juce::String());
    }
    if (message.XgetSegmentCount() > 0 || messages.isEmpty())
        messages.add (XOrvaneOwnMessages::XbytesOf (message));
}

bool XOrvaneExchanger::XaddressOf (XDeviceID* device, XOrvaneDeviceAddress& address)
{
    // Identities of another family fail the cast and give false, leaving the address untouched.
    auto* orvane = dynamic_cast<XOrvaneDeviceID*> (device);
    if (orvane == nullptr)
        return false;
    address.deviceID = orvane->deviceID;
    address.ip = orvane->ipText;
    address.controlPort = (int) orvane->controlPort;
    address.updatePort = (int) orvane->updatePort;
    return true;
}

int XOrvaneExchanger::Xexchange (const XOrvaneDeviceAddress& address, const void* request, unsigned size, juce::MemoryBlock& reply,
                                 unsigned& replySize)
{
    // Nothing connects to a port no connection can go to (one not known yet is 0).
    const auto client = clients.XgetControlClient();
    // Gives -1 both when no control client exists and when the port is invalid, so callers see a
    // failed exchange without any connection attempt.
    if (client == nullptr || ! XOrvaneAnnouncedPorts::XisValid (address.controlPort))
        return -1;
    juce::String ip (address.ip);
    return client->XsendMessageAndGetReply (address.deviceID, ip, address.controlPort, false, const_cast<void*> (request), size,
                                            reply, replySize);
}

bool XOrvaneExchanger::XisOkReply (int result, const juce::MemoryBlock& reply)
{
    // Accepts only a positive length that fits in the reply block and whose bytes validate as an
    // Ok command; for example -1 from a missing client, or 0, fails before the block is read.
    return result > 0 && reply.getData() != nullptr && (size_t) result <= reply.getSize()
           && XOrvaneMessage::XobtainValidateCommandID (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
                  == VelmarOrvaneCommandOk;
}

bool XOrvaneExchanger::XsendAndGetReply (XDeviceID* device, XOrvaneMessage* request, juce::MemoryBlock& reply, unsigned& replyLength)
{
    XOrvaneDeviceAddress address;
    if (request == nullptr || ! XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!");
        return false;
    }
    // The answer's length is taken from the returned count, not from size.
    unsigned size = 0;
    const int result = Xexchange (address, request->XgetBuildBuffer(), request->XgetBuildLength(), reply, size);
    if (! XisOkReply (result, reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->xtcpSendControlCommandAndGetReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    replyLength = (unsigned) result;
    return true;
}

bool XOrvaneExchanger::XrequestWithOkReply (XDeviceID* device, const XOrvaneMessage& request, juce::MemoryBlock& reply,
                                            unsigned& replyLength, const char* operation)
{
    XOrvaneDeviceAddress address;
    if (! XaddressOf (device, address))
    {
        // operation names the caller in both log lines.
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }
    unsigned size = 0;
    const int result = Xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! XisOkReply (result, reply))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOrvaneService->") + operation
                                       + ": Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    replyLength = (unsigned) result;
    return true;
}

bool XOrvaneExchanger::XsendNoReply (XDeviceID* device, XOrvaneMessage* request)
{
    XOrvaneDeviceAddress address;
    if (request == nullptr || ! XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!");
        return false;
    }
    const auto client = clients.XgetControlClient();
    // Fails, like the exchange, without a control client or with an invalid control port; only
    // then is the message sent, with no wait for an answer.
    if (client == nullptr || ! XOrvaneAnnouncedPorts::XisValid (address.controlPort)
        || ! client->XsendMessage (address.deviceID, address.ip, address.controlPort, false,
                                   const_cast<juce::uint8*> (request->XgetBuildBuffer()), request->XgetBuildLength()))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->xtcpSendControlCommandNoReply: Error writing TCP message to remote. Checking whether need to retry...");
        return false;
    }
    return true;
}

bool XOrvaneExchanger::XsendUpdateMessages (const XOrvaneDeviceAddress& address, const juce::Array<XOrvaneSharedBytes>& messages)
{
    const auto client = clients.XgetUpdateClient();
    // A zero device ID, a missing update client or an invalid update port refuses the whole batch
    // before anything is sent.
    if (address.deviceID == 0 || client == nullptr || ! XOrvaneAnnouncedPorts::XisValid (address.updatePort))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
        return false;
    }
    juce::String ip (address.ip);
    // Opening first means a fresh connection gets its startup subscriptions or keep-alive ahead of
    // these messages; the loop then stops at the first failed send, leaving later messages unsent.
    XopenUpdateConnection (address.deviceID, ip, address.updatePort);
    for (auto& bytes : messages)
        if (! client->XsendMessage (address.deviceID, ip, address.updatePort, false, const_cast<void*> (bytes->getData()),
                                    (unsigned) bytes->getSize()))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendAysncCommand: Error writing TCP async message to remote, null connection or ID");
            return false;
        }
    return true;
}

bool XOrvaneExchanger::XsendUpdateAsync (XDeviceID* device, XOrvaneMessage* request)
{
    XOrvaneDeviceAddress address;
    if (request == nullptr || ! XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    // A single request becomes a one-element batch for the shared update path.
    messages.add (XOrvaneOwnMessages::XbytesOf (*request));
    return XsendUpdateMessages (address, messages);
}

void XOrvaneExchanger::XopenUpdateConnection (juce::uint64 deviceID, juce::String& ip, int updatePort)
{
    const auto client = clients.XgetUpdateClient();
    if (deviceID == 0 || client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xcheckAndCreateUpdateTCPConnection: Error writing TCP async message to remote, null connection or ID");
        return;
    }
    // Returns early when the client reports the connection exists, so the subscriptions or
    // keep-alive go only to a connection it reports missing.
    if (! XOrvaneAnnouncedPorts::XisValid (updatePort) || client->XcheckTCPConnectionExists (deviceID, ip, updatePort))
        return;

    juce::Array<juce::String*> targets;
    // Listeners are called in reverse order, and each may append target pointers for this device
    // to the same array.
    dspListeners.XcallReverse ([&] (XOrvaneDSPServiceListener& l) { l.XObtainStartupSubscriptionList ((juce::int64) deviceID, targets); });
    if (! targets.isEmpty())
    {
        juce::Array<XOrvaneSharedBytes> messages;
        XbuildTargetMessages (VelmarOrvaneCommandSubscribe, targets, messages);
        // The first message goes as the startup message and the rest as plain messages; ok turns
        // false at the first failure and ends the loop, which gives one log line.
        bool ok = client->XsendStartupMessage (deviceID, ip, updatePort, false, const_cast<void*> (messages[0]->getData()),
                                               (unsigned) messages[0]->getSize());
        for (int n = 1; ok && n < messages.size(); ++n)
            ok = client->XsendMessage (deviceID, ip, updatePort, false, const_cast<void*> (messages[n]->getData()),
                                       (unsigned) messages[n]->getSize());
        if (! ok)
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xcheckAndCreateUpdateTCPConnection: Error sending initial startup subscription message");
        // Once subscriptions were sent, no keep-alive follows, even after a failure.
        return;
    }
    // Without subscriptions the shared keep-alive opens the connection; a missing keep-alive is
    // logged like a failed send.
    auto keepAlive = ownMessages.XgetKeepAlive();
    if (keepAlive == nullptr
        || ! client->XsendMessage (deviceID, ip, updatePort, false, const_cast<void*> (keepAlive->getData()), (unsigned) keepAlive->getSize()))
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xhandleDeviceInfoReplyMessage: Error connectin update TCP connection");
}

bool XOrvaneExchanger::XsendSet (XDeviceID* device, const juce::String& target, const juce::String& value)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandSet);
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // XaddSegment returning 0 counts as failure, so a segment that was not added is never sent;
    // every failure here adds this log line after any that XsendAndGetReply writes.
    if (request.XaddSegment (VelmarOrvaneCommandSet, target, value) == 0 || ! XsendAndGetReply (device, &request, reply, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendTCPCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneExchanger::XsendStringCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                           const juce::String& value)
{
    XOrvaneStringMessage request;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // Unlike the Set path, a failed initialization also stops the send.
    if (! request.XinitializeMessage (command) || request.XaddSegment (command, target, value) == 0
        || ! XsendAndGetReply (device, &request, reply, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendTCPStringCommand: Error sending message");
        return false;
    }
    return true;
}

bool XOrvaneExchanger::XsendBinaryCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target,
                                           const juce::uint8* data, int size)
{
    XOrvaneBinaryMessage request;
    juce::MemoryBlock reply (1024);
    unsigned length = 0;
    // The target goes as its UTF-8 bytes without the terminating NUL, with its length from strlen,
    // and a negative data size is sent as 0.
    const char* t = target.toRawUTF8();
    if (! request.XinitializeMessage (command)
        || request.XaddSegment (command, reinterpret_cast<const juce::uint8*> (t), (unsigned) std::strlen (t), data,
                                (unsigned) juce::jmax (0, size)) == 0
        || ! XsendAndGetReply (device, &request, reply, length))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendTCPBinaryCommand: Error sending message");
        return false;
    }
    return true;
}
