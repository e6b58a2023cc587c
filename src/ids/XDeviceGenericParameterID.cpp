/*
 * Thin forwarding to one XGenericAttributeList. Adds and replacements fix the type to binary (1)
 * or string (12), and the list is written as DEV_ATTR children that loading reads back through the
 * same list.
 */
#include "ids/XDeviceGenericParameterID.h"
#include "foundation/XXMLUtility.h"

// Indexed by attribute type number, so entry 1 is the binary type and entry 12 the string type
// used below.
const juce::StringArray XDeviceGenericParameterID::C_paramTypeName {
    "Unknown", "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer",
    "Unsigned 32 bit Integer", "Unsigned 64 bit Integer", "Signed 8 bit Integer", "Signed 16 bit Integer",
    "Signed 32 bit Integer", "Signed 64 bit Integer", "Double 64 bit", "Boolean 8 bit", "String", "Float 32 bit"
};
const juce::String XDeviceGenericParameterID::C_attrTypeTag (" T=\"");
const juce::String XDeviceGenericParameterID::C_attrValueTag (" V=\"");

XDeviceGenericParameterID::XDeviceGenericParameterID() = default;
XDeviceGenericParameterID::~XDeviceGenericParameterID() = default;

void XDeviceGenericParameterID::XaddDeviceAttr (const void* data, juce::uint32 count)
{
    deviceAttributes.XappendAttribute (GENERIC_ATTR_BINARY, data, count);
}

bool XDeviceGenericParameterID::XreplaceDeviceAttr (juce::uint32 index, const void* data, juce::uint32 count)
{
    return deviceAttributes.XreplaceAttribute (index, GENERIC_ATTR_BINARY, data, count);
}

bool XDeviceGenericParameterID::XreplaceDeviceAttr (juce::uint32 index, const juce::String& text)
{
    // The count is UTF-8 bytes without a terminating zero, not characters: a one-character "é"
    // stores 2 bytes.
    return deviceAttributes.XreplaceAttribute (index, GENERIC_ATTR_STRING, text.toRawUTF8(),
                                               (juce::uint32) text.getNumBytesAsUTF8());
}

void XDeviceGenericParameterID::xshiftDeviceBuffer (juce::uint32 index, juce::uint32 oldLength, juce::uint32 newLength)
{
    deviceAttributes.XshiftBuffer (index, oldLength, newLength);
}

bool XDeviceGenericParameterID::xcheckDeviceBufferSize (juce::uint32 count)
{
    return deviceAttributes.XmakeRoom (count);
}

bool XDeviceGenericParameterID::XupdateDeviceParamXML (juce::FileOutputStream* stream) const
{
    // Each attribute becomes a DEV_ATTR element on a new line, with its value text escaped for
    // XML. The first failed append returns false and leaves a partial element in the stream.
    for (juce::uint32 i = 0; i < deviceAttributes.count; ++i)
    {
        const auto value = XXMLUtility::XconvertTextForXML (deviceAttributes.XgetValueText (i));
        if (! XXMLUtility::XappendText (stream, "\n<DEV_ATTR ")
            || ! XXMLUtility::XappendText (stream, C_attrTypeTag + juce::String (deviceAttributes.types[(int) i]) + "\"")
            || ! XXMLUtility::XappendText (stream, C_attrValueTag + value + "\"")
            || ! XXMLUtility::XappendText (stream, "> </DEV_ATTR>"))
            return false;
    }
    return true;
}

void XDeviceGenericParameterID::XloadDeviceParamXMLAttribute (const juce::XmlElement* element)
{
    deviceAttributes.XloadXML (element, "DEV_ATTR");
}

void XDeviceGenericParameterID::XcopyFromDeviceIDObject (const XDeviceGenericParameterID* other)
{
    // A null source is ignored; otherwise the whole attribute list is copied over this one.
    if (other != nullptr)
        deviceAttributes.XcopyFrom (other->deviceAttributes);
}
