#pragma once
#include "foundation/XJuceHeaders.h"

// One key or device parameter identity of a generic protocol: an attribute that addresses a
// value (KEY_PARAM_ID) or describes the device (DEVICE_PARAM_ID), with its kind (the
// XGenericAttributeType numbers), the name shown when it is entered and its default text.
class XGenericParameterIDDescription
{
public:
    XGenericParameterIDDescription() = default;

    // ID (absent -1), PARAM_ID_D_TYPE, NAME, DEFAULT; returns the ID.
    juce::int32 XloadXML (const juce::XmlElement* element);
    // One element of the given name with the four attributes.
    bool XupdateXML (juce::FileOutputStream* stream, const juce::String& elementName) const;

    juce::int32 paramID = -1;
    juce::int32 dataType = 0;
    juce::String name;
    juce::String defaultValue;
};
