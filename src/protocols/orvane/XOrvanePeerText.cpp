/*
 * Decides whether a peer's text value may be taken, measuring it up to its first 0 byte, and logs
 * only the first refusal made by this object.
 */
#include "protocols/orvane/XOrvanePeerText.h"
#include "network/XNetworkLimits.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

bool XOrvanePeerText::XisShortEnough (const juce::uint8* target, unsigned targetLength, const juce::uint8* value, unsigned valueLength)
{
    if (value == nullptr)
        return true;
    // Example: a 300-byte value with a 0 at index 10 counts as 10 bytes.
    if (const void* zero = std::memchr (value, 0, valueLength))
        valueLength = (unsigned) (static_cast<const juce::uint8*> (zero) - value);
    if (valueLength <= XNetworkLimits::C_maxPeerTextLength)
        return true;
    // Later refusals by the same object are silent.
    if (! logged)
    {
        logged = true;
        // The target as far as a target can sensibly go; it comes from the peer too.
        const auto name = XUtility::XcreateStringFromBytes (target, juce::jmin (targetLength, 64u));
        XLogger::Xlog (XLOG_ERROR, juce::String (operation) + ": Value of " + name + " too long (" + juce::String (valueLength)
                                       + " bytes, at most " + juce::String (XNetworkLimits::C_maxPeerTextLength) + "). Ignored");
    }
    return false;
}
