#pragma once
#include "foundation/XJuceHeaders.h"

// A 3rd-party controller's connections and messages; the listener writes the reply.
class XOrvane3rdPartyControlListener
{
public:
    virtual ~XOrvane3rdPartyControlListener() = default;
    virtual void X3rdPartyConnectionCreatedHandler (juce::uint32 connectionID) = 0;
    virtual void X3rdPartyConnectionRemovedHandler (juce::uint32 connectionID) = 0;
    // replyBuffer holds bufferSize bytes; replySize receives the reply's length.
    virtual void X3rdPartyMessageHandler (juce::uint32 connectionID, const juce::uint8* message, unsigned size,
                                          juce::uint8* replyBuffer, unsigned bufferSize, unsigned& replySize) = 0;
};
