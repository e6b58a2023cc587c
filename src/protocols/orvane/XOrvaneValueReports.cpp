/*
 * Collects every remaining segment of a message as a target hash paired with the value's text,
 * then hands all pairs, in message order, to each DSP-service listener.
 */
#include "protocols/orvane/XOrvaneValueReports.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneText.h"
#include <vector>

XOrvaneValueReports::XOrvaneValueReports (XSharedListenerList<XOrvaneDSPServiceListener>& dsp) : dspListeners (dsp) {}

void XOrvaneValueReports::XdeliverValues (juce::uint64 deviceID, XOrvaneMessage& message) const
{
    // Read once, then one walk per message: each listener takes the values in their order.
    std::vector<std::pair<juce::int64, juce::String>> values;
    const juce::uint8* t; const juce::uint8* v; unsigned tl, vl;
    while (message.XinterpretNextSegment (t, tl, v, vl))
        values.emplace_back (XOrvaneMessage::XcomputeTargetHash (t, tl), XOrvaneText::bytesToText (v, vl));
    // A message with no segments reaches no listener.
    if (values.empty())
        return;
    dspListeners.XcallReverse ([&] (XOrvaneDSPServiceListener& l)
    {
        for (auto& value : values)
            l.XDSPOrvaneDataUpdated ((juce::int64) deviceID, value.first, value.second);
    });
}
