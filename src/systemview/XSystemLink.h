#pragma once
#include "model/XLink.h"
#include "model/XKindDeclarations.h"
#include "foundation/XPropertyDataList.h"

// A cable of the system view (the generic kind is object ID 90002): a link with five texts a
// designer types in, written as attributes of the cable's element, shown in the bill of
// materials (all but the colour) and in drawings (the colour for the line, type and ID as a
// label beside its start).
class XSystemLink : public XLink
{
public:
    XSystemLink() = default;
    ~XSystemLink() override = default;

    void XobjectInitialize() override;
    // The link part, then the five texts into another system cable (logged for any other target).
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The link attributes, then the five cable attributes (names compared with case); true.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The link attributes, then each non-empty cable text, escaped; false at the first failed write.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The link properties, then 34, 38, 39, 40 and 41, read-only exactly when not editable.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool flag) override;
    // Edits the link takes, else the five texts ("DEFAULT" and "TransparentBlack" clear the
    // colour); false for any other property.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // The line in the cable's colour, then the type and ID as a label beside the start.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* position,
                             juce::uint32& handle, juce::uint32 colour) override;
    // Copies of type, ID, length and description into the row, then the row's numbering;
    // reports the row as taken even when it was not appended.
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;

    // The ARGB colour the cable is drawn in: its colour name, or the given default when the
    // name is empty or not a known colour (an unknown name is logged once per cable).
    juce::uint32 XresolveCableColour (juce::uint32 defaultColour) const;

    juce::String cableID;            // CABLE
    juce::String cableType;          // CABLE_TYPE
    juce::String cableLength;        // CABLE_LENGTH
    juce::String cableDescription;   // CABLE_DESC
    juce::String cableColour;        // CABLE_COLOR, a colour name; empty for the default

    static const juce::String C_cableIDTag;
    static const juce::String C_cableTypeTag;
    static const juce::String C_cableLengthTag;
    static const juce::String C_cableDescTag;
    static const juce::String C_cableColorTag;
    // The colour of a cable drawn without a colour of its own.
    static constexpr juce::uint32 C_defaultCableColour = 0xFF2020A0u;

private:
    // The unknown colour name last logged, so that each is logged once.
    mutable juce::String loggedUnknownColour;

    JUCE_DECLARE_NON_COPYABLE (XSystemLink)
};

XDECLARE_LINK_KIND (XSystemNetworkAudioLink, XSystemLink, "NA_LNK")
XDECLARE_LINK_KIND (XSystemNetworkLogicLink, XSystemLink, "NL_LNK")
XDECLARE_LINK_KIND (XSystemAudioLink, XSystemLink, "SA_LNK")
XDECLARE_LINK_KIND (XSystemLogicLink, XSystemLink, "SL_LNK")
XDECLARE_LINK_KIND (XSystemNetworkControlLink, XSystemLink, "NC_LNK")
XDECLARE_LINK_KIND (XSystemControlLink, XSystemLink, "SC_LNK")
XDECLARE_LINK_KIND (XSystemEthernetLink, XSystemLink, "SE_LNK")
XDECLARE_LINK_KIND (XSystemRS232Link, XSystemLink, "S232_LNK")
XDECLARE_LINK_KIND (XSystemRS485Link, XSystemLink, "S485_LNK")
XDECLARE_LINK_KIND (XSystemPotLink, XSystemLink, "SPOT_LNK")
