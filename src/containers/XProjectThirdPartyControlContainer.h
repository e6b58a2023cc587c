#pragma once
#include "containers/XNamedContainer.h"
#include "containers/XProjectThirdPartyControlComponent.h"

// The project's 3rd-party control list ("THIRD_PARTY_CONTROL"): named parameters with their
// precision, unique names, edited in the 3rd-party control editor.
class XProjectThirdPartyControlContainer : public XNamedContainer
{
public:
    XProjectThirdPartyControlContainer();

    // The 3rd-party control editor (object ID 220014) on this list; panel type 0.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                              juce::Array<XBaseObject*>& editors) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    // Inserts every entry, in child order, into the list (not emptied first) at its sorted
    // place: by the device project ID of its parameter, or by name (code points, case
    // counted) when byName is set.
    void Xfill3rdPartyControlList (juce::Array<XProjectThirdPartyControlComponent*>& list, bool byName);

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
};
