#pragma once
#include "ids/XIOBufferNumberSet.h"

// Audio IO buffer numbers of one compile run: per-kind numbers for the older family's
// hardware points, the empty input and output numbers, and generic numbers from the
// generic start up to 0xFFF3 that can be given back.
class XUniqueAudioIOBufferID
{
public:
    static constexpr juce::uint16 C_lastGenericID = 0xFFF3;
    static constexpr juce::uint16 C_invalidID = 0xFFFF;

    virtual ~XUniqueAudioIOBufferID();

    virtual juce::uint16 XgetNextAnalogInputID() = 0;
    virtual juce::uint16 XgetNextNetworkInputID() = 0;
    virtual juce::uint16 XgetNextAnalogOutputID() = 0;
    virtual juce::uint16 XgetNextNetworkOutputID() = 0;

    juce::uint16 XgetNextIOBufferID();
    juce::uint16 XgetLargestIOBufferID();
    void XreleaseIOBufferID (juce::uint16 number);
    juce::uint16 XgetEmptyInputID() const { return emptyInput; }
    juce::uint16 XgetEmptyOutputID() const { return emptyOutput; }
    juce::uint16 XgetGenericStart() const { return genericStart; }

protected:
    XUniqueAudioIOBufferID() = default;
    // The lowest free number of a kind's range, added to its set; 0xFFFF and the log line
    // when the range is used up or empty.
    static juce::uint16 xnextOfKind (XIOBufferNumberSet& set, const XIOBufferRange& range, const char* exhaustedText);

    XIOBufferNumberSet analogInputSet, analogOutputSet, networkInputSet, networkOutputSet;
    XIOBufferRange analogInputRange, networkInputRange, analogOutputRange, networkOutputRange;
    juce::uint16 emptyInput = 0;
    juce::uint16 emptyOutput = 0;
    juce::uint16 genericStart = 0;
    XIOBufferNumberSet genericSet;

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
