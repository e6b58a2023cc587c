/*
 * Declares the requester of older-family DSP parameter reads and writes. It is bound at
 * construction to an exchanger and a listener list, which it refers to but does not own, so both
 * must outlive it. It cannot be copied.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/kalimbre/XKalimbreDSPServiceListener.h"
#include "protocols/kalimbre/XKalimbreExchanger.h"

class XDeviceID;
class XDSPParameterID;
class XDSPVelmarParameterID;

// Older-family parameter reads and writes: single values and batches of up to 70; the values
// read go to the DSP-service listeners.
class XKalimbreParameterRequests
{
public:
    XKalimbreParameterRequests (XKalimbreExchanger& exchanger, XSharedListenerList<XKalimbreDSPServiceListener>& dspListeners);

    bool XsendDSPReadCommand (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32* value);
    bool XsendDSPWriteCommand (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32 value);
    bool XsendDeviceDSPMultiReadRequest (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters);
    void XobtainDSPWriteCommandString (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::int32 value, juce::String& text);
    void XobtainDSPReadCommandString (XDeviceID* device, XDSPVelmarParameterID* parameter, juce::String& text);

private:
    // Carries every request and reply; its client is checked before each send.
    XKalimbreExchanger& exchanger;
    // Receives each value read, called in reverse order.
    XSharedListenerList<XKalimbreDSPServiceListener>& dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreParameterRequests)
};
