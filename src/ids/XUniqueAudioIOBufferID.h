#pragma once
#include "ids/XIOBufferIDPool.h"

// Audio IO buffer numbers of one compile run: per-kind numbers for the older family's
// hardware points, the empty input and output numbers, and generic numbers from the
// generic start up to 0xFFF3 that can be given back.
class XUniqueAudioIOBufferID : public XIOBufferIDPool
{
public:

    virtual ~XUniqueAudioIOBufferID();

    virtual juce::uint16 XgetNextAnalogInputID() = 0;
    virtual juce::uint16 XgetNextNetworkInputID() = 0;
    virtual juce::uint16 XgetNextAnalogOutputID() = 0;
    virtual juce::uint16 XgetNextNetworkOutputID() = 0;


protected:
    XUniqueAudioIOBufferID() : XIOBufferIDPool ("XUniqueAudioIOBufferID") {}

    XIOBufferNumberSet analogInputSet, analogOutputSet, networkInputSet, networkOutputSet;
    XIOBufferRange analogInputRange, networkInputRange, analogOutputRange, networkOutputRange;

private:
    JUCE_DECLARE_NON_COPYABLE (XUniqueAudioIOBufferID)
};

// Older family, from the device's analog (a), network (b) and reserved (r) audio counts.
class XUniqueKalimbreAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    XUniqueKalimbreAudioIOBufferID (juce::uint16 analogCount, juce::uint16 networkCount, juce::uint16 reservedCount);

    juce::uint16 XgetNextAnalogInputID() override;
    juce::uint16 XgetNextNetworkInputID() override;
    juce::uint16 XgetNextAnalogOutputID() override;
    juce::uint16 XgetNextNetworkOutputID() override;
};

// Newer family: no per-kind ranges; empty input 0x1000, empty output 0x1001, generic from 0x1002.
class XUniqueOrvaneAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    XUniqueOrvaneAudioIOBufferID();

    juce::uint16 XgetNextAnalogInputID() override;
    juce::uint16 XgetNextNetworkInputID() override;
    juce::uint16 XgetNextAnalogOutputID() override;
    juce::uint16 XgetNextNetworkOutputID() override;
};
