/*
 * Turns single and batched DSP parameter requests into older-family frames, sends each through the
 * exchanger and waits for its reply, or renders a request as text instead of sending it. Reads
 * take the value and address the device echoes in a write-form reply and pass them, with the
 * device's identifier, to every DSP-service listener in reverse order. Writes only check that the
 * exchange succeeded. Batched reads split the parameter list into frames of at most the multi
 * payload's entry limit and reuse one request, one reply and one scratch address across all
 * frames.
 */
#include "protocols/kalimbre/XKalimbreParameterRequests.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "ids/XDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"

XKalimbreParameterRequests::XKalimbreParameterRequests (XKalimbreExchanger& e, XSharedListenerList<XKalimbreDSPServiceListener>& listeners)
    : exchanger (e), dspListeners (listeners)
{
}

namespace xkalimbreparameterrequests
{
    // A write request: the address with the write flag, then the value; a null parameter sends an
    // empty address.
    static void xbuildDSPWrite (XKalimbreDSPWriteMessage& request, const XDSPVelmarParameterID* parameter, juce::int32 value)
    {
        // Initialization comes first so the payload is placed in a buffer before its fields are
        // written.
        request.XinitializeMessage();
        if (parameter == nullptr)
            return;
        auto* payload = request.XgetPayloadAs<XKalimbreDSPWritePayload>();
        payload->XloadDSPParameter (parameter);
        payload->XsetValue (value);
    }
}

using namespace xkalimbreparameterrequests;

bool XKalimbreParameterRequests::XsendDSPReadCommand (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32* value)
{
    XKalimbreDSPReadMessage request;
    request.XinitializeMessage();
    XKalimbreDSPWriteMessage reply;
    reply.XinitializeMessage();
    request.XgetPayloadAs<XKalimbreDSPReadPayload>()->XloadDSPParameter (parameter);

    juce::int32 read = 0;
    XDSPVelmarParameterID echoed;
    // Any of these failures logs and returns false before value, parameter or listeners are
    // touched.
    if (device == nullptr || ! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &request, &reply)
        || ! reply.XreadDSPParameter (&echoed, &read))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!");
        return false;
    }
    if (value != nullptr)
        *value = read;
    // Listeners see the caller's parameter once it holds the echoed address, otherwise the local
    // copy, which lives only for this call.
    auto* reported = &echoed;
    if (parameter != nullptr)
    {
        // The parameter takes the address as the device echoed it.
        parameter->XsetModuleDefinitionName (echoed.XgetModuleDefinitionName());
        parameter->XsetDSPModType (echoed.XgetDSPModType());
        parameter->XsetModulePermID (echoed.XgetModulePermID());
        parameter->XsetDSPChannelID (echoed.XgetDSPChannelID());
        parameter->XsetDSPAuxID (echoed.XgetDSPAuxID());
        parameter->XsetDSPParamID (echoed.XgetDSPParamID());
        reported = parameter;
    }
    const juce::uint64 deviceID = device->deviceID;
    dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPKalimbreDataUpdated (deviceID, reported, read); });
    return true;
}

bool XKalimbreParameterRequests::XsendDSPWriteCommand (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32 value)
{
    XKalimbreDSPWriteMessage request;
    xbuildDSPWrite (request, parameter, value);
    XKalimbreDSPMessage reply;
    reply.XinitializeMessage();
    // The reply is a plain DSP message whose contents are never read, so success means only that
    // the exchange reported success.
    if (device == nullptr || ! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &request, &reply))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->XsendDSPWriteCommand: Error sending DSP write command. Send Aborted!");
        return false;
    }
    return true;
}

bool XKalimbreParameterRequests::XsendDeviceDSPMultiReadRequest (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters)
{
    if (parameters.isEmpty())
        return false;
    const char* failure = "XKalimbreService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!";
    XKalimbreDSPMultiReadMessage request;
    request.XinitializeMessage();
    XKalimbreDSPMultiWriteMessage reply;
    reply.XinitializeMessage();
    XDSPVelmarParameterID scratch;
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, failure);
        return false;
    }
    const juce::uint64 deviceID = device->deviceID;

    // Each pass fills one frame: with a limit of 70, 150 address parameters go out as frames of
    // 70, 70 and 10.
    int next = 0;
    while (next < parameters.size())
    {
        int count = 0;
        // Parameters that are not XDSPVelmarParameterID are skipped without using an entry slot,
        // while next still advances past them.
        for (; next < parameters.size() && count < XKalimbreDSPMultiPayload::C_maxEntries; ++next)
            if (auto* address = dynamic_cast<XDSPVelmarParameterID*> (parameters.getUnchecked (next)))
                request.XloadDSPParameter ((juce::uint16) count++, address);
        request.XgetMultiPayload()->XsetEntryCount ((juce::uint16) count);
        reply.XgetMultiPayload()->XsetEntryCount ((juce::uint16) count);
        // The reply is resized from its new entry count before each send, and its payload type is
        // set again after the regeneration.
        reply.XregenerateMessageBufferFromMessageLength();
        reply.XsetPayloadType (XKALIMBRE_PAYLOAD_DSP_MULTI);

        if (! exchanger.XhasClient() || ! exchanger.XsendCommandAndGetReply (device, &request, &reply))
        {
            XLogger::Xlog (XLOG_ERROR, failure);
            return false;
        }
        // Entries are matched by the address the device echoes; no more than were asked for.
        const int carried = juce::jmin (reply.XgetMultiPayload()->XgetCarriedEntryCount(), count);
        for (int j = 0; j < carried; ++j)
        {
            juce::int32 value = 0;
            // An entry the reply does not carry ends this frame's loop, but later frames are still
            // sent.
            if (! reply.XreadDSPParameter ((juce::uint16) j, &scratch, &value))
                break;
            // scratch is reused for every entry, so listeners get a pointer that the next entry
            // overwrites.
            scratch.XregenerateProxyKey();
            dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPKalimbreDataUpdated (deviceID, &scratch, value); });
        }
    }
    return true;
}

void XKalimbreParameterRequests::XobtainDSPWriteCommandString (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32 value,
                                                               juce::String& text)
{
    XKalimbreDSPWriteMessage request;
    xbuildDSPWrite (request, parameter, value);
    // Nothing is sent; the exchanger turns the built request into text for this device.
    text = exchanger.XrequestText (device, request);
}

void XKalimbreParameterRequests::XobtainDSPReadCommandString (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::String& text)
{
    XKalimbreDSPReadMessage request;
    request.XinitializeMessage();
    request.XgetPayloadAs<XKalimbreDSPReadPayload>()->XloadDSPParameter (parameter);
    text = exchanger.XrequestText (device, request);
}
