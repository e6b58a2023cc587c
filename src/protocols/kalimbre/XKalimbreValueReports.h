#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/kalimbre/XKalimbreDSPServiceListener.h"

class XDSPVelmarParameterID;

// Passes the parameter values an older-family frame carries to the DSP-service listeners.
class XKalimbreValueReports
{
public:
    explicit XKalimbreValueReports (XSharedListenerList<XKalimbreDSPServiceListener>& dspListeners);

    // One value (payload type 0) or a batch (2) to the listeners; lastAddress, when given, takes
    // the last address read. False for a frame that does not carry its value.
    bool XhandleDSPValues (juce::uint8* frame, unsigned frameBytes, bool multi, XDSPVelmarParameterID* lastAddress) const;

private:
    XSharedListenerList<XKalimbreDSPServiceListener>& dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreValueReports)
};
