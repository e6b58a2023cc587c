#pragma once
#include "model/XModuleConnectivityComponent.h"

// One block of the system view: a piece of equipment of an installation ("COMPONENT"), with
// the typed system points its definition gives. It reads the system point elements, may be
// pasted where design devices may (paste bit 0), supplies manufacturer and model to the bill
// of materials and draws its definition's picture into drawings.
class XSystemComponent : public XModuleConnectivityComponent
{
public:
    XSystemComponent() = default;
    ~XSystemComponent() override = default;

    // The module initialisation, then the system point lists and paste bit 0.
    void XobjectInitialize() override;
    bool XloadXML (juce::XmlElement* element) override;
    // The module attributes; true whatever they gave.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // "\n<COMPONENT", the attributes and points, "\n</COMPONENT>"; false at the first failed
    // write (the end tag is then not written).
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The module properties, then manufacturer (20) and model (42), read-only unless editable.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool flag) override;
    // The named block, then the definition's picture inside it.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    // Manufacturer and model into the row, then the block's row and its cables' rows.
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;

    static const juce::String C_elementName;
    // The paste bit of the project container.
    static constexpr juce::uint32 C_projectPasteBit = 1u;

    JUCE_DECLARE_NON_COPYABLE (XSystemComponent)
};
