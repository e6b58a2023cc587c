#pragma once
#include "ids/XIOBufferNumberSet.h"

// What the audio and logic IO buffer numberings share: the empty input and output numbers
// and generic numbers from the generic start up to 0xFFF3 that can be given back. The
// class name heads the log lines.
class XIOBufferIDPool
{
public:
    static constexpr juce::uint16 C_lastGenericID = 0xFFF3;
    static constexpr juce::uint16 C_invalidID = 0xFFFF;

    virtual ~XIOBufferIDPool() = default;

    juce::uint16 XgetNextIOBufferID();
    juce::uint16 XgetLargestIOBufferID();
    void XreleaseIOBufferID (juce::uint16 number);
    juce::uint16 XgetEmptyInputID() const { return emptyInput; }
    juce::uint16 XgetEmptyOutputID() const { return emptyOutput; }
    juce::uint16 XgetGenericStart() const { return genericStart; }

protected:
    explicit XIOBufferIDPool (const char* className) : logName (className) {}
    // The lowest free number of a kind's range, added to its set; 0xFFFF and the log line
    // when the range is used up or empty.
    static juce::uint16 xnextOfKind (XIOBufferNumberSet& set, const XIOBufferRange& range, const char* exhaustedText);

    juce::uint16 emptyInput = 0;
    juce::uint16 emptyOutput = 0;
    juce::uint16 genericStart = 0;
    XIOBufferNumberSet genericSet;

private:
    const char* logName;
    JUCE_DECLARE_NON_COPYABLE (XIOBufferIDPool)
};
