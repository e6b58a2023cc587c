#pragma once
#include "model/XNamedComponent.h"
#include "ids/XDSPVelmarParameterID.h"

// One entry of the project's 3rd-party control list ("THIRD_PARTY_CONTROL_OBJECT"): a name
// given to a parameter of one of the maker's own modules, with the precision the site master
// writes into its translator table.
class XProjectThirdPartyControlComponent : public XNamedComponent
{
public:
    // Copies the name, the parameter address and the precision.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The named component's attributes, the address's attributes, then PRECISION (0 when
    // absent or no number).
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The named component's attributes, PRECISION, then the address's attributes.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    XDSPVelmarParameterID parameterID;
    juce::int32 precision = 0;

    static const juce::String C_elementName;
};
