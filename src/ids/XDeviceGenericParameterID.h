#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XGenericAttributeList.h"

// The device attributes of a generic-protocol device: typed values that describe the device to
// its protocol (addresses, device numbers). Used alone by the device mapping and the generic
// service, and as the second base of every generic parameter address.
class XDeviceGenericParameterID
{
public:
    XDeviceGenericParameterID();
    ~XDeviceGenericParameterID();

    // Appends an attribute of type 1 (binary) with a copy of the bytes.
    void XaddDeviceAttr (const void* data, juce::uint32 count);
    // Replaces the bytes of a type 1 attribute; false (nothing changed) for a missing
    // attribute or another type.
    bool XreplaceDeviceAttr (juce::uint32 index, const void* data, juce::uint32 count);
    // Replaces a type 12 attribute by the text's UTF-8 bytes.
    bool XreplaceDeviceAttr (juce::uint32 index, const juce::String& text);
    void xshiftDeviceBuffer (juce::uint32 index, juce::uint32 oldLength, juce::uint32 newLength);
    // Makes room for `count` more bytes.
    bool xcheckDeviceBufferSize (juce::uint32 count);

    // One DEV_ATTR child per device attribute.
    bool XupdateDeviceParamXML (juce::FileOutputStream* stream) const;
    // Replaces the device attributes by the element's DEV_ATTR children.
    void XloadDeviceParamXMLAttribute (const juce::XmlElement* element);
    void XcopyFromDeviceIDObject (const XDeviceGenericParameterID* other);

    static const juce::StringArray C_paramTypeName;     // index = XGenericAttributeType
    static const juce::String C_attrTypeTag;
    static const juce::String C_attrValueTag;

    XGenericAttributeList deviceAttributes;

    JUCE_DECLARE_NON_COPYABLE (XDeviceGenericParameterID)
};
