#pragma once
#include "foundation/XJuceHeaders.h"

class XGenericAttributeList;

// The text of a generic-protocol attribute in an editor of the designer dialogs, and the
// reading of an accepted text back into it, by the value type of the attribute's description:
// hexadecimal bytes, decimal integers cut to their width, the framework's texts of doubles and
// floats, "1"/"0" for booleans and the string's own text. Message thread only.
class XGenericAttributeEditText
{
public:
    // The attribute's value as the editor shows it; empty when the list has no attribute at
    // the index, when the attribute is of another type, or for the unknown type.
    static juce::String XgetText (const XGenericAttributeList& list, juce::uint32 index, juce::int32 type);

    // Reads the text by the type and stores it: binary and string attributes take the new
    // bytes and length, the others are overwritten in place at their width. Decimal readings
    // are held within the 64-bit range before the low bits are kept; a double narrowed to
    // a float is held within the float range. False, nothing stored, when the attribute is
    // missing or of another type, for the unknown type and types past 13, and for an empty
    // binary text.
    static bool XstoreText (XGenericAttributeList& list, juce::uint32 index, juce::int32 type, const juce::String& text);
};
