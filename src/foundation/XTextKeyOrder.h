#pragma once
#include "foundation/XJuceHeaders.h"
#include <cstring>

// Orders texts by their UTF-8 bytes, which is the order of their code points (the framework's
// comparison), without decoding them character by character: for maps looked up on every
// message.
struct XTextKeyOrder
{
    bool operator() (const juce::String& a, const juce::String& b) const noexcept
    {
        return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0;
    }
};
