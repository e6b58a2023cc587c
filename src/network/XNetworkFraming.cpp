#include "network/XNetworkFraming.h"
#include <cstring>

int XNetworkFraming::XfindByte (const juce::uint8* data, int from, int to, juce::uint8 byte)
{
    if (data == nullptr || from >= to)
        return -1;
    const auto* found = static_cast<const juce::uint8*> (std::memchr (data + from, byte, (size_t) (to - from)));
    return found != nullptr ? (int) (found - data) : -1;
}

int XNetworkFraming::XfindSequence (const juce::uint8* data, int count, const juce::uint8* sequence, int sequenceSize)
{
    if (data == nullptr || sequence == nullptr || sequenceSize <= 0)
        return -1;
    for (int i = 0; i + sequenceSize <= count; ++i)
        if (std::memcmp (data + i, sequence, (size_t) sequenceSize) == 0)
            return i;
    return -1;
}
