/*
 * Builds newer-family parameter requests and runs them through the exchanger, which resolves a
 * device to an address and carries out the request and reply. Single reads hand the value back to
 * the caller, batched reads pass each reply to the value reports, and subscriptions go out through
 * the exchanger's update messages. Every exchange uses a fresh 1024-byte reply block, and the
 * exchange's return value is both checked by XisOkReply and used as the reply length when parsing.
 * The UDP tests skip the exchanger and send a Run message through the datagram sender, with the
 * runtime's own MAC as source.
 */
#include "protocols/orvane/XOrvaneParameterRequests.h"
#include "foundation/XLogger.h"
#include "protocols/orvane/XOrvaneText.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"

using namespace XOrvaneText;

XOrvaneParameterRequests::XOrvaneParameterRequests (const XOrvaneServiceSettings& s, XOrvaneExchanger& e, const XOrvaneValueReports& v,
                                                    const XOrvaneOwnMessages& own, XOrvaneDatagramSender& d)
    : settings (s), exchanger (e), values (v), ownMessages (own), sender (d)
{
}

// The value is sent as its decimal text; addressing and any reply check are left to XsendSet.
bool XOrvaneParameterRequests::XsendDSPWrite (XDeviceID* device, juce::String& target, int value)
{
    return exchanger.XsendSet (device, target, juce::String (value));
}

bool XOrvaneParameterRequests::XsendDSPRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, int* value)
{
    // A Get with an empty value asks for the target's current value.
    XOrvaneNumericMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGet);
    request.XaddSegment (VelmarOrvaneCommandGet, target, juce::String());
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDSPRead: Null device to send to! Operation aborted!");
        return false;
    }
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    const int result = exchanger.Xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! XOrvaneExchanger::XisOkReply (result, reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendDSPRead: Error sending message");
        return false;
    }
    XOrvaneNumericMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    // Only the first segment of the reply is read, and its target hash must equal targetHash, so a
    // reply about another target counts as a failure. Example: asking for target A and getting a
    // reply that begins with target B returns false and leaves value unchanged.
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || XOrvaneMessage::XcomputeTargetHash (t, tl) != targetHash)
        return false;
    // value may be null when only success matters; a segment without a value reads as 0.
    if (value != nullptr)
        *value = v != nullptr ? (int) bytesToNumber (v, vl) : 0;
    return true;
}

// Works like XsendDSPRead but with GetStr messages, and the value is returned as text.
bool XOrvaneParameterRequests::XsendCTLRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, juce::String& value)
{
    XOrvaneStringMessage request;
    request.XinitializeMessage (VelmarOrvaneCommandGetStr);
    request.XaddSegment (VelmarOrvaneCommandGetStr, target, juce::String());
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendCTLRead: Null device to send to! Operation aborted!");
        return false;
    }
    juce::MemoryBlock reply (1024);
    unsigned size = 0;
    const int result = exchanger.Xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
    if (! XOrvaneExchanger::XisOkReply (result, reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendCTLRead: Error sending message");
        return false;
    }
    XOrvaneStringMessage answer;
    const juce::uint8* t; const juce::uint8* v; unsigned tl = 0, vl = 0;
    if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result)
        || ! answer.XinterpretNextSegment (t, tl, v, vl) || XOrvaneMessage::XcomputeTargetHash (t, tl) != targetHash)
        return false;
    // value is changed only after the hash has matched.
    value = bytesToText (v, vl);
    return true;
}

namespace xorvaneparameterrequests
{
    // Non-Velmar parameters give null and are left out of batched requests; for Velmar ones the
    // control string is refreshed first, since it becomes the request target.
    static XDSPVelmarParameterID* velmarParameter (XDSPParameterID* parameter)
    {
        auto* velmar = dynamic_cast<XDSPVelmarParameterID*> (parameter);
        if (velmar != nullptr)
            velmar->XupdateVelmarControlString();
        return velmar;
    }
}

using namespace xorvaneparameterrequests;

// Returns true at once for an empty list, without resolving the device.
bool XOrvaneParameterRequests::XsendDeviceDSPMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;
    XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDeviceDSPMultipleRead: ************ Using DSP Periodic Sync ************ Trying to sync number of parameters : "
              + juce::String (parameters.size()));
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDeviceDSPMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    // Parameters go in groups of 20. Example: 45 parameters give requests at positions 0, 20 and
    // 40 with 20, 20 and 5 targets, and each request is followed by a pause of
    // settings.batchPauseMs, the last one included.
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
        const int result = exchanger.Xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
        // A failed batch returns false at once; the values from earlier batches have already been
        // delivered.
        if (! XOrvaneExchanger::XisOkReply (result, reply))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendDeviceDSPMultipleRead: Error sending message");
            return false;
        }
        XOrvaneNumericMessage answer;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
            return false;
        // The whole reply goes to the value reports under the device ID taken from the address.
        values.XdeliverValues (address.deviceID, answer);
        juce::Thread::sleep (settings.batchPauseMs);
    }
    return true;
}

bool XOrvaneParameterRequests::XsendDeviceCTLMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return true;
    XOrvaneDeviceAddress address;
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDeviceCTLMultipleRead: Null device to send to! Operation aborted!");
        return false;
    }
    // The segment counter is 8-bit: long lists go in several messages of at most 255 segments.
    int position = 0;
    // position advances over every parameter, Velmar or not, and carries over from one message to
    // the next. Example: if a message fills at 255 segments, 600 Velmar parameters go out as 255,
    // 255 and 90 targets. Unlike the DSP batches, there is no pause between messages.
    do
    {
        XOrvaneStringMessage request;
        request.XinitializeMessage (VelmarOrvaneCommandGetStr);
        for (; position < parameters.size() && ! request.XisFull(); ++position)
            if (auto* velmar = velmarParameter (parameters[position]))
                request.XaddSegment (VelmarOrvaneCommandGetStr, velmar->controlString, juce::String());
        juce::MemoryBlock reply (1024);
        unsigned size = 0;
        const int result = exchanger.Xexchange (address, request.XgetBuildBuffer(), request.XgetBuildLength(), reply, size);
        if (! XOrvaneExchanger::XisOkReply (result, reply))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService->XsendDeviceCTLMultipleRead: Error sending message");
            return false;
        }
        XOrvaneStringMessage answer;
        if (! answer.XinterpretMessageBuffer (static_cast<const juce::uint8*> (reply.getData()), (unsigned) result))
            return false;
        values.XdeliverValues (address.deviceID, answer);
    }
    while (position < parameters.size());
    return true;
}

namespace xorvaneparameterrequests
{
    // Gives the text form of a built message: it skips the first byte and takes the bytes up to
    // the first 0 byte, at most length - 2 of them. Example: a 10-byte buffer yields at most bytes
    // 1 to 8, and a buffer shorter than 3 bytes yields an empty string.
    static juce::String messageText (const XOrvaneMessage& message)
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

// Nothing is sent: the device is ignored and only the text of the Set message is returned.
void XOrvaneParameterRequests::XobtainDSPWriteCommandString (XDeviceID*, juce::String& target, int value, juce::String& text)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandSet);
    message.XaddSegment (VelmarOrvaneCommandSet, target, juce::String (value));
    text = messageText (message);
}

void XOrvaneParameterRequests::XobtainDSPReadCommandString (XDeviceID*, juce::String& target, juce::String& text)
{
    XOrvaneNumericMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandGet);
    message.XaddSegment (VelmarOrvaneCommandGet, target, juce::String());
    text = messageText (message);
}

// The checks run in order: null device, empty target list, then address lookup, and each one logs
// and returns false on failure; otherwise the result is that of XsendUpdateMessages.
bool XOrvaneParameterRequests::XsendDSPSubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets)
{
    XOrvaneDeviceAddress address;
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDSPSubscriptionMessage: Null device to send to! Operation aborted!");
        return false;
    }
    if (targets.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDSPSubscriptionMessage: empty subscription list! Operation aborted!");
        return false;
    }
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    XOrvaneExchanger::XbuildTargetMessages (VelmarOrvaneCommandSubscribe, targets, messages);
    return exchanger.XsendUpdateMessages (address, messages);
}

// Same checks and sending as the subscription, with the Unsubscribe command.
bool XOrvaneParameterRequests::XsendDSPUnsubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets)
{
    XOrvaneDeviceAddress address;
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDSPUnsubscriptionMessage: Null device to send to! Operation aborted!");
        return false;
    }
    if (targets.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XsendDSPUnsubscriptionMessage: empty subscription list! Operation aborted!");
        return false;
    }
    if (! XOrvaneExchanger::XaddressOf (device, address))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::xtcpSendAysncCommand: Null device to send to! Operation aborted!");
        return false;
    }
    juce::Array<XOrvaneSharedBytes> messages;
    XOrvaneExchanger::XbuildTargetMessages (VelmarOrvaneCommandUnsubscribe, targets, messages);
    return exchanger.XsendUpdateMessages (address, messages);
}

// Sends a Run message whose /Int/UdpTest target is 1, from the own MAC to the device's MAC. No
// reply is awaited here, and true is returned for any non-null device.
bool XOrvaneParameterRequests::XperformUdpTest (XDeviceID* device)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XperformUdpTest: Null device to send to! Operation aborted!");
        return false;
    }
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandRun);
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", ownMessages.XownMacText());
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTest", "1");
    sender.XsendToAllInterfaces (&message);
    return true;
}

// Same message as XperformUdpTest, sent only through the interface with the given address.
bool XOrvaneParameterRequests::XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress)
{
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XperformUdpTestOnInterface: Null device to send to! Operation aborted!");
        return false;
    }
    XOrvaneStringMessage message;
    message.XinitializeMessage (VelmarOrvaneCommandRun);
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/SrcMac", ownMessages.XownMacText());
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/DestMac", XUtility::XconvertMacAddressToString (device->mac));
    message.XaddSegment (VelmarOrvaneCommandRun, "/Int/UdpTest", "1");
    sender.XsendOnInterface (message, interfaceAddress);
    return true;
}
