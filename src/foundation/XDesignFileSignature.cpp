/*
 * Finds the stored signature behind the marker, recomputes the MD5 of the text with that span
 * replaced by the filler, and compares the two strings.
 */
#include "foundation/XDesignFileSignature.h"
#include "foundation/XUtility.h"

int XDesignFileSignature::XfindSignatureStart (const juce::String& text)
{
    const auto& marker = XUtility::C_signatureHashName;
    const int position = marker.isEmpty() ? 0 : text.indexOf (marker);
    return position < 0 ? -1 : position + C_hashOffset;
}

juce::String XDesignFileSignature::XcomputeSignature (const juce::String& text, int start)
{
    // The 32 characters must fit inside the text: for a text of 140 characters, start 108 is the
    // last one allowed, and start 111 gives an empty result.
    if (start < 0 || start > text.length() - C_hashLength)
        return {};
    const auto blanked = text.replaceSection (start, C_hashLength, XUtility::C_signatureEmptyHash);
    return juce::MD5 (blanked.toUTF8()).toHexString().toLowerCase();
}

bool XDesignFileSignature::XisSignatureValid (const juce::String& text)
{
    const int start = XfindSignatureStart (text);
    // A signature that would run past the end of the text is no signature.
    if (start < 0 || start > text.length() - C_hashLength)
        return false;
    const auto stored = text.substring (start, start + C_hashLength);
    const auto computed = XcomputeSignature (text, start);
    return computed.isNotEmpty() && stored == computed;
}
