#pragma once
#include "model/XBaseObject.h"

// An editor's position, size and scale for the object it belongs to, saved as the child
// element "EDIT_ATTR" of that object.
class XComponentEditingAttributes : public XBaseObject
{
public:
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    juce::int32 x = 0;
    juce::int32 y = 0;
    juce::int32 width = 0;
    juce::int32 height = 0;
    double scale = 1.0;

    static const juce::String C_elementName;
    static const juce::String C_editorXTag;
    static const juce::String C_editorXYTag;
    static const juce::String C_editorWidthTag;
    static const juce::String C_editorHeightTag;
    static const juce::String C_editorScaleTag;
};

// The editing record of a container (object ID 231001).
class XContainerEditingAttributes : public XComponentEditingAttributes
{
};
