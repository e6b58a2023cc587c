#pragma once
#include "foundation/XJuceHeaders.h"

// The hard-coded parameter entries of a field proxy or a processing proxy (HARDCODE_PARAM_ID
// children): four parallel lists, one element per entry.
class XGenericHardcodedParamList
{
public:
    int size() const { return keyNumbers.size(); }
    // Appends an entry when keyNumber is 0 or more and the value has at least one byte.
    bool XappendEntry (int keyNumber, const juce::MemoryBlock& value, int dataType);
    // The first entry for the key attribute number; -1 when there is none.
    int XfindFirst (int keyNumber) const;
    // One HARDCODE_PARAM_ID element per entry, each on a new line.
    bool XupdateXML (juce::FileOutputStream* stream) const;
    // HARDCODED_VALUE as written: the text of a text entry, hexadecimal bytes otherwise.
    juce::String XgetValueText (int index) const;
    void XcopyFrom (const XGenericHardcodedParamList& other);

    // Data types whose hard-coded value is text.
    static bool XisTextType (int dataType) { return dataType >= 30 && dataType <= 32; }
    // Longest hard-coded value accepted from a file: one whole message.
    static constexpr int C_maxValueBytes = 1024;

    juce::Array<int> keyNumbers;
    juce::Array<juce::MemoryBlock> values;
    juce::Array<int> widths;
    juce::Array<int> dataTypes;
};

// The FIELD_PROXY of an IS_PROXY field: which key attributes of the address being built are
// replaced to give the address of the parameter whose value fills the field.
class XGenericProxyFieldDescription
{
public:
    XGenericProxyFieldDescription() = default;
    ~XGenericProxyFieldDescription() = default;

    void XloadXML (const juce::XmlElement* element);
    // The FIELD_PROXY element with its entries.
    bool XupdateXML (juce::FileOutputStream* stream) const;

    XGenericHardcodedParamList entries;

    JUCE_DECLARE_NON_COPYABLE (XGenericProxyFieldDescription)
};

// A PROCESS_PROXY: how the fields of a received message become a parameter address (key
// fields and hard-coded entries) and a value (value field, mask and shift).
class XGenericProxyParamDescription
{
public:
    XGenericProxyParamDescription() = default;
    ~XGenericProxyParamDescription() = default;

    // Reads the element; the ID is the element's position among its message's children.
    void XloadXML (const juce::XmlElement* element, int position);
    bool XupdateXML (juce::FileOutputStream* stream) const;
    void XcopyFrom (const XGenericProxyParamDescription& other);

    juce::uint8 proxyID = 0;
    juce::Array<int> keyFields;
    juce::int32 valueField = 0;
    bool createProxyIfNeeded = false;
    juce::uint8 valueBitMask = 0;
    juce::uint8 valueBitShift = 0;
    XGenericHardcodedParamList entries;

    JUCE_DECLARE_NON_COPYABLE (XGenericProxyParamDescription)
};
