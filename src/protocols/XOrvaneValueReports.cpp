/*
 * Delivers each segment of a received message as a value report: the target bytes are hashed, the
 * value bytes turned into text, and every DSP listener is told in reverse order.
 */
#include "protocols/XOrvaneValueReports.h"
#include "protocols/XOrvaneMessage.h"
#include "protocols/XOrvaneText.h"

XOrvaneValueReports::XOrvaneValueReports (XSharedListenerList<XOrvaneDSPServiceListener>& dsp) : dspListeners (dsp) {}

void XOrvaneValueReports::XdeliverValues (juce::uint64 deviceID, XOrvaneMessage& message) const
{
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    // Each call yields the next target and value spans; false ends the walk.
    while (message.XinterpretNextSegment (t, tl, v, vl))
    {
        const juce::int64 hash = XOrvaneMessage::XcomputeTargetHash (t, tl);
        juce::String value = XOrvaneText::bytesToText (v, vl);
        dspListeners.XcallReverse ([&] (XOrvaneDSPServiceListener& l) { l.XDSPOrvaneDataUpdated ((juce::int64) deviceID, hash, value); });
    }
}
