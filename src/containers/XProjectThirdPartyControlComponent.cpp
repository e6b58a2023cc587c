/*
 * Holds one 3rd-party control entry: a DSP parameter address plus a precision, on top of the named
 * component's attributes. Cloning copies the address through the ID object's own copy method.
 * Loading and writing delegate the address attributes to that object, with PRECISION handled here.
 */
#include "containers/XProjectThirdPartyControlComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XProjectThirdPartyControlComponent::C_elementName ("THIRD_PARTY_CONTROL_OBJECT");

void XProjectThirdPartyControlComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XNamedComponent::XobjectClone (target, flag);
    if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (target))
    {
        // The address is copied with the ID object's own copy method, not by assignment.
        entry->parameterID.XcopyFromIDObject (&parameterID);
        // A copy without its precision would send 0 to the translator table.
        entry->precision = precision;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!");
}

bool XProjectThirdPartyControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // The base result is ignored; only a null element fails.
    XNamedComponent::XloadXMLAttribute (element);
    parameterID.XloadDSPParamXMLAttribute (element);
    // PRECISION is read after the address, which the header gives as 0 when absent or not a
    // number.
    precision = XUtility::XparseLeadingInt (element->getStringAttribute ("PRECISION"));
    return true;
}

bool XProjectThirdPartyControlComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateLeafElement (stream, C_elementName, first, second, third);
}

bool XProjectThirdPartyControlComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The write order differs from the load order; attributes are read back by name, so this does
    // not matter.
    return XNamedComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendAttribute (stream, "PRECISION", juce::String (precision))
        && parameterID.XupdateDSPParamXMLAttribute (stream);
}
