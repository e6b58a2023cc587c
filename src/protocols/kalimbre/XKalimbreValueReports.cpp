/*
 * Turns an older-family DSP write frame, single or multi, into parameter and value reports for the
 * DSP-service listeners, tagged with the device ID read from the frame. A single frame is parsed
 * as a write message. A multi frame is first checked so that its carried entry count equals its
 * declared count, and is then passed on only if some listener says it is interested in the device.
 * Each parameter gets its proxy key regenerated before listeners see it. When lastAddress is
 * given, it is overwritten with each parameter in turn, so it ends holding the last one read.
 */
#include "protocols/kalimbre/XKalimbreValueReports.h"
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"

XKalimbreValueReports::XKalimbreValueReports (XSharedListenerList<XKalimbreDSPServiceListener>& listeners) : dspListeners (listeners) {}

bool XKalimbreValueReports::XhandleDSPValues (juce::uint8* frame, unsigned frameBytes, bool multi,
                                              XDSPVelmarParameterID* lastAddress) const
{
    // The device ID is read with frameBytes - 2 as the length, cast to 16 bits.
    const juce::uint64 deviceID = XKalimbreMessage::XgetDeviceID (frame, (juce::uint16) (frameBytes - 2));
    if (! multi)
    {
        XKalimbreDSPWriteMessage message;
        message.XinitializeMessage (nullptr, frame, frameBytes);
        XDSPVelmarParameterID parameter;
        juce::int32 value = 0;
        if (! message.XreadDSPParameter (&parameter, &value))
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleDSPValues: Parameter frame of " + juce::String (frameBytes)
                                           + " bytes carries no value. Skipping");
            return false;
        }
        parameter.XregenerateProxyKey();
        dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPKalimbreDataUpdated (deviceID, &parameter, value); });
        if (lastAddress != nullptr)
            lastAddress->XcopyFromIDObject (&parameter);
        return true;
    }

    XKalimbreDSPMultiWriteMessage message;
    message.XinitializeMessage (nullptr, frame, frameBytes);
    // The count is checked against the frame before anything is passed on.
    const int entries = message.XgetMultiPayload()->XgetCarriedEntryCount();
    if (entries != (int) message.XgetMultiPayload()->XgetEntryCount())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreService->xhandleDSPValues: Frame of " + juce::String (frameBytes) + " bytes cannot carry "
                                       + juce::String ((int) message.XgetMultiPayload()->XgetEntryCount()) + " entries. Skipping");
        return false;
    }
    bool interested = false;
    // interested starts false and any listener may set it; when none does, the frame still counts
    // as handled and true is returned.
    dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPQueryInterestedInDevice (deviceID, interested); });
    if (! interested)
        return true;
    for (int i = 0; i < entries; ++i)
    {
        XDSPVelmarParameterID parameter;
        juce::int32 value = 0;
        // A failing read ends the loop but the method still returns true; values already passed to
        // listeners stay reported and lastAddress keeps the last good one.
        if (! message.XreadDSPParameter ((juce::uint16) i, &parameter, &value))
            break;
        parameter.XregenerateProxyKey();
        dspListeners.XcallReverse ([&] (XKalimbreDSPServiceListener& l) { l.XDSPKalimbreDataUpdated (deviceID, &parameter, value); });
        if (lastAddress != nullptr)
            lastAddress->XcopyFromIDObject (&parameter);
    }
    return true;
}
