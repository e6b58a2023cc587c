#pragma once
#include "foundation/XJuceHeaders.h"

// The MD5 signature a design file carries behind the signature marker: 32 lower-case hex
// digits that begin a fixed distance after the start of the marker. The digest is taken over
// the whole text with those 32 characters replaced by the filler.
class XDesignFileSignature
{
public:
    // Distance from the start of the marker to the first digit of the signature.
    static constexpr int C_hashOffset = 11;
    static constexpr int C_hashLength = 32;

    // True when the text carries the marker, the 32 characters after it lie inside the text and
    // they equal the digest of the text with them replaced by the filler.
    static bool XisSignatureValid (const juce::String& text);
    // The digest of the text with the 32 characters at position start replaced by the filler;
    // empty when they do not lie inside the text.
    static juce::String XcomputeSignature (const juce::String& text, int start);
    // Where the stored signature begins; -1 without marker.
    static int XfindSignatureStart (const juce::String& text);
};
