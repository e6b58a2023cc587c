#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericIntegerMap.h"

// A string lookup table of a generic protocol: the texts a device sends or expects and the
// integers the rest of the system uses. A text is found by its hash code (hash x 31 + code
// point over its code points, wrapping at 32 bits). Built once when its protocol loads.
class XGenericStringToValueTable
{
public:
    XGenericStringToValueTable();
    ~XGenericStringToValueTable();

    // TABLE_ID and the ENTRY children (DSP_STR, DSP_INT); entries without text are skipped.
    void XloadXML (const juce::XmlElement* element);
    // The STRING_TO_INT_TABLE element with one ENTRY per integer in map order.
    bool XupdateXML (juce::FileOutputStream* stream) const;
    void XcloneObject (XGenericStringToValueTable* target) const;

    juce::int32 XgetTableID() const { return tableID; }

    bool XgetValueFromDeviceString (const juce::String& text, int& value) const;
    // The same for UTF-8 bytes as received.
    bool XgetValueFromDeviceString (const juce::uint8* text, int length, int& value) const;
    bool XgetDeviceStringFromValue (int value, juce::String& text) const;

    static juce::int32 XhashCode (const juce::String& text) { return (juce::int32) text.hashCode(); }

private:
    juce::int32 tableID = -1;
    XGenericIntegerMap<int> hashToValue;
    XGenericIntegerMap<juce::String> valueToString;

    JUCE_DECLARE_NON_COPYABLE (XGenericStringToValueTable)
};
