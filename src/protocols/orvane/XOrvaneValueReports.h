#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneDSPServiceListener.h"

class XOrvaneMessage;

// Passes the values a newer-family message carries to the DSP-service listeners, target by target.
class XOrvaneValueReports
{
public:
    explicit XOrvaneValueReports (XSharedListenerList<XOrvaneDSPServiceListener>& dspListeners);

    // Every remaining segment of the interpreted message, as the target's hash and the value's text.
    void XdeliverValues (juce::uint64 deviceID, XOrvaneMessage& message) const;

private:
    XSharedListenerList<XOrvaneDSPServiceListener>& dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneValueReports)
};
