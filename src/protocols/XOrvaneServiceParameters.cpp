/*
 * Reads, writes, subscribes to and tests device parameters. Most requests build an
 * XOrvaneNumericMessage (DSP values) or XOrvaneStringMessage (CTL text), resolve the device
 * through xdeviceCheck, trade bytes with xexchange, and parse the reply segment by segment. Single
 * reads match the reply's target hash and decode the value with the XOrvaneText helpers. Batched
 * reads hand each whole reply to xdeliverValues under the device's ID. Subscriptions go through
 * xbuildTargetMessages and xsendUpdateMessages, and the UDP tests broadcast a Run message without
 * waiting for a reply.
 */
#include "protocols/XOrvaneService.h"
#include "protocols/XOrvaneText.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "network/XUDPClient.h"

// Parameter access: single and batched reads and writes, subscriptions, and the UDP tests.

using namespace XOrvaneText;

// The integer travels as its decimal text, so a value of -5 is sent as "-5".
bool XOrvaneService::XsendDSPWrite (XDeviceID* device, juce::String& target, int value)
{
    return XsendTCPCommand (device, target, juce::String (value));
}

// The caller may pass a null value; the exchange, the reply check and the hash match still run,
// and the result only reports success.
bool XOrvaneService::XsendDSPRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, int* value)
{
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGet);
    request.XaddSegment (VelmarOrvaneCommandGet, target, juce::String());
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::XsendDSPRead: Null device to send to! Operation aborted!");
        return false;
    }
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    // The reply is parsed over the `result` bytes this call returns, not over `size`.
    const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        xlogError ("XOrvaneService->XsendDSPRead: Error sending message");
        return false;
    }
    XOrvaneNumericMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    // Only the first reply segment is read. If its target hashes differently from targetHash, the
    // reply belongs to another parameter, and the method fails without logging.
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || XOrvaneMessage::XcomputeTargetHash (t, tl) != targetHash)
        return false;
    if (value != nullptr)
        *value = v != nullptr ? (int) bytesToNumber (v, vl) : 0;
    return true;
}

// Same flow as XsendDSPRead, but it uses the string message and the Get-string command, and the
// value is kept as text.
bool XOrvaneService::XsendCTLRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, juce::String& value)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetStr);
    request.XaddSegment (VelmarOrvaneCommandGetStr, target, juce::String());
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::XsendCTLRead: Null device to send to! Operation aborted!");
        return false;
    }
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! xisOkReply (result, reply))
    {
        xlogError ("XOrvaneService->XsendCTLRead: Error sending message");
        return false;
    }
    XOrvaneStringMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || XOrvaneMessage::XcomputeTargetHash (t, tl) != targetHash)
        return false;
    // The text stops at the value's length or its first 0 byte, and a null value gives an empty
    // string.
    value = bytesToText (v, vl);
    return true;
}

namespace
{
    // Refreshes controlString before it is read into a request. Parameters that are not
    // XDSPVelmarParameterID yield null and are skipped by both batched reads.
    XDSPVelmarParameterID* velmarParameter (XDSPParameterID* parameter)
    {
        auto* velmar = dynamic_cast<XDSPVelmarParameterID*> (parameter);
        if (velmar != nullptr)
            velmar->XupdateVelmarControlString();
        return velmar;
    }
}

// An empty list returns true before the device is checked. The parameter count is logged at error
// level on every call.
bool XOrvaneService::XsendDeviceDSPMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;
    xlogError ("XOrvaneService::XsendDeviceDSPMultipleRead: ************ Using DSP Periodic Sync ************ Trying to sync number of parameters : "
              + juce::String (parameters.size()));
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::XsendDeviceDSPMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    // Requests hold at most 20 parameters. With 45 parameters, batches start at positions 0, 20
    // and 40 and hold 20, 20 and 5. Skipped non-Velmar entries still count toward a batch, so a
    // message can carry fewer segments.
    const int batch = 20;
    for (int position = 0; position < parameters.size(); position += batch)
    {
        XOrvaneNumericMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandGet);
        for (int n = position; n < position + batch && n < parameters.size(); ++n)
            if (auto* velmar = velmarParameter (parameters[n]))
                request.XaddSegment (VelmarOrvaneCommandGet, velmar->controlString, juce::String());
        juce::MemoryBlock reply (1024);
        unsigned size = 0;
        const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
        if (! xisOkReply (result, reply))
        {
            xlogError ("XOrvaneService->XsendDeviceDSPMultipleRead: Error sending message");
            return false;
        }
        XOrvaneNumericMessage answer;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
            return false;
        // Values are delivered batch by batch. If a later batch fails, the method returns false,
        // but the values already delivered stay applied.
        xdeliverValues (address.deviceID, answer);
        // The pause follows every batch, including the last one.
        juce::Thread::sleep (settings.batchPauseMs);
    }
    return true;
}

// The batch size is set by XisFull rather than a fixed count, and messages are sent back to back
// with no pause.
bool XOrvaneService::XsendDeviceCTLMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;
    DeviceAddress address;
    if (! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::XsendDeviceCTLMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    // The segment counter is 8-bit: long lists go in several messages of at most 255 segments.
    int position = 0;
    // The do-while sends at least one message. If every parameter is non-Velmar, a request with no
    // segments is still exchanged.
    do
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandGetStr);
        // XisFull is tested before a parameter is taken, so position stops at the first parameter
        // not yet added, and the next message starts there.
        for (; position < parameters.size() && ! request.XisFull(); ++position)
            if (auto* velmar = velmarParameter (parameters[position]))
                request.XaddSegment (VelmarOrvaneCommandGetStr, velmar->controlString, juce::String());
        juce::MemoryBlock reply (1024);
        unsigned size = 0;
        const int result = xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
        if (! xisOkReply (result, reply))
        {
            xlogError ("XOrvaneService->XsendDeviceCTLMultipleRead: Error sending message");
            return false;
        }
        XOrvaneStringMessage answer;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
            return false;
        xdeliverValues (address.deviceID, answer);
    }
    while (position < parameters.size());
    return true;
}

namespace
{
    // Returns the built buffer without its first and last byte, cut at the first 0 byte. A 10-byte
    // buffer yields at most the 8 bytes from offset 1, and a buffer under 3 bytes yields empty
    // text.
    juce::String messageText (const XOrvaneMessage& message)
    {
        const unsigned length = message.XgetBuildLength();
        if (message.XgetBuildBuffer() == nullptr || length < 3)
            return {};
        const auto* data = message.XgetBuildBuffer() + 1;
        unsigned n = 0;
        while (n < length - 2 && data[n] != 0)
            ++n;
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) n);
    }
}

// The device is ignored. The Set message is only rendered to text, never sent.
void XOrvaneService::XobtainDSPWriteCommandString (XDeviceID*, juce::String& target, int value, juce::String& text)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandSet);
    message.XaddSegment (VelmarOrvaneCommandSet, target, juce::String (value));
    text = messageText (message);
}

// Same as the write variant, with a Get segment and an empty value.
void XOrvaneService::XobtainDSPReadCommandString (XDeviceID*, juce::String& target, juce::String& text)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandGet);
    message.XaddSegment (VelmarOrvaneCommandGet, target, juce::String());
    text = messageText (message);
}

// Fails without sending on a null device, an empty target list, or an address that xdeviceCheck
// rejects, checked in that order.
bool XOrvaneService::XsendDSPSubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets)
{
    DeviceAddress address;
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::XsendDSPSubscriptionMessage: Null device to send to! Operation aborted!");
        return false;
    }
    if (targets.isEmpty())
    {
        xlogError ("XOrvaneService::XsendDSPSubscriptionMessage: empty subscription list! Operation aborted!");
        return false;
    }
    if (! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    // The targets may be split over several messages; the result is whatever xsendUpdateMessages
    // reports.
    xbuildTargetMessages (VelmarOrvaneCommandSubscribe, targets, messages);
    return xsendUpdateMessages (address, messages);
}

// Mirrors XsendDSPSubscriptionMessage with the Unsubscribe command.
bool XOrvaneService::XsendDSPUnsubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets)
{
    DeviceAddress address;
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::XsendDSPUnsubscriptionMessage: Null device to send to! Operation aborted!");
        return false;
    }
    if (targets.isEmpty())
    {
        xlogError ("XOrvaneService::XsendDSPUnsubscriptionMessage: empty subscription list! Operation aborted!");
        return false;
    }
    if (! xdeviceCheck (device, address))
    {
        xlogError ("XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    xbuildTargetMessages (VelmarOrvaneCommandUnsubscribe, targets, messages);
    return xsendUpdateMessages (address, messages);
}

// Only a null device gives false. The device needs no resolved address because the test is
// broadcast, and send errors do not change the result.
bool XOrvaneService::XperformUdpTest (XDeviceID* device)
{
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::XperformUdpTest: Null device to send to! Operation aborted!");
        return false;
    }
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandRun);
    // The three segments name this host's MAC, the device's MAC and the test flag "1", in that
    // order.
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", xownMacText());
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTest", "1");
    xudpSendBroadcastCommandToAllInterfaces (&message);
    return true;
}

bool XOrvaneService::XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress)
{
    if (device == nullptr)
    {
        xlogError ("XOrvaneService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!");
        return false;
    }
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandRun);
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", xownMacText());
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTest", "1");
    // The settings singleton must be initialised before hostIPAddressList is read.
    XSystemSetting::XguardInitialized();
    // An address that is not one of this host's IPs falls back to C_emptyInterfaceIP instead of
    // failing.
    const juce::String chosen = XSystemSetting::C_Singleton.hostIPAddressList.contains (interfaceAddress)
                                    ? interfaceAddress : XUDPClientConnection::C_emptyInterfaceIP;
    const auto client = clients.XgetUDPClient();
    // A missing client or a failed send is only logged; the method still returns true.
    if (client == nullptr
        || ! client->XsendMessageToInterface (XUDPClientConnection::C_broadcastIP, chosen, settings.deviceUdpPort,
                                              const_cast<juce::uint8*> (message.XgetBuildBuffer()), message.XgetBuildLength()))
        xlogError ("XOrvaneService::xudpSendBroadcastCommandToSpecificInterfaces: *** Error writing UDP message to interface :" + interfaceAddress);
    return true;
}
