#pragma once
#include "containers/XDocumentContainer.h"
#include "containers/XControlPanelChildInterfaces.h"

class XDSPOrvaneNetlist;

// A project's control-logic schematic ("CTL_SCHEMATIC", 130022): the document of its logic
// modules ("COMPONENT" children), with the highest IO buffer number they use.
class XControlSchematicContainer : public XDocumentContainer
{
public:
    XControlSchematicContainer();

    // A logic module takes DSP type 1; then the document's add.
    bool XaddChild (XBaseObject* child) override;
    // The control schematic editor (220017) on this schematic; panel type 4.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    // Bit 8 (value 256) of the paste mask.
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    // The project ID of the logic modules' device: 0xFFFE.
    juce::uint16 XgetAssociatedDeviceProjectID() override { return C_deviceProjectID; }

    // The document's attributes, then MAX_IO_BUF (0 when absent).
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The document's attributes, then MAX_IO_BUF.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // Has every logic module, in child order, write its parameters' starting values into the
    // netlist. On failure: status 2 and one message naming the limit a counter passed (the
    // parameters, the meters, else an internal error).
    bool XgenerateNetlistParam (XDSPOrvaneNetlist* netlist, VelmarResultStatus& status, juce::String& message);

    // MAX_IO_BUF: carried through load and save.
    juce::int32 maxIOBuffer = 0;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_maxIOBufferTag;
    static constexpr VelmarObjectID C_editorID = 220017;
    static constexpr juce::uint16 C_deviceProjectID = 0xFFFE;
    // The maximum the netlist message shows, and the counts above which it names a counter.
    static constexpr juce::uint32 C_shownMaximum = 100;
    static constexpr int C_literalParameterCount = 65;
    static constexpr int C_literalMeterCount = 66;
    static constexpr int C_literalInternalError = 71;
    static constexpr int C_literalMaximum = 164;
};
