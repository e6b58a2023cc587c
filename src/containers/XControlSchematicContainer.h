#pragma once
#include "containers/XDocumentContainer.h"

// A project's control-logic schematic ("CTL_SCHEMATIC", 130022): the document of its logic
// modules ("COMPONENT" children), with the highest IO buffer number they use.
class XControlSchematicContainer : public XDocumentContainer
{
public:
    XControlSchematicContainer();

    // The document's attributes, then MAX_IO_BUF (0 when absent).
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The document's attributes, then MAX_IO_BUF.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // MAX_IO_BUF: carried through load and save.
    juce::int32 maxIOBuffer = 0;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_maxIOBufferTag;
};
