/*
 * Adds CAN-bus panel page specifics to the panel page. It keeps its own one-entry child table,
 * searches resources for a "CAN_PANEL" element and writes under that tag. On top of the base
 * page's attributes it loads and saves BUS_ID and RESOURCE. Its compile hook does nothing.
 */
#include "containers/XControlPanelCANContainer.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlPanelCANContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlPanelCANContainer::C_canBusIDTag (" BUS_ID=\"");
const juce::String XControlPanelCANContainer::C_panelResourceTag (" RESOURCE=\"");

XControlPanelCANContainer::XControlPanelCANContainer()
{
    // The base constructor has already set its own table, so this only repoints the container at
    // this class's copy. The page sizes stay as the base set them.
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

bool XControlPanelCANContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    // The class name only appears in the log text. Loading stops at the first element whose tag
    // matches.
    return xloadPageFromResource (resourceName, "CAN_PANEL", "XControlPanelCANContainer");
}

bool XControlPanelCANContainer::XallowComponentPaste (juce::uint32 mask)
{
    return (mask & 0x20u) != 0;
}

bool XControlPanelCANContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlPanelContainer::XloadXMLAttribute (element))
        return false;
    // The parsed number is masked to its low 8 bits, so "300" is stored as 44. An absent attribute
    // gives empty text.
    canBusID = (juce::uint8) (XUtility::XparseLeadingInt (element->getStringAttribute ("BUS_ID")) & 0xFF);
    // An absent RESOURCE attribute leaves the resource empty.
    resource = element->getStringAttribute ("RESOURCE");
    return true;
}

bool XControlPanelCANContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "CAN_PANEL", first, second, third);
}

bool XControlPanelCANContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // Base attributes come first, then BUS_ID as a decimal, then the escaped RESOURCE. The &&
    // chain stops writing at the first failed append.
    return XControlPanelContainer::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_canBusIDTag + juce::String ((int) canBusID) + C_endQuote)
        && XXMLUtility::XappendText (stream, C_panelResourceTag + XXMLUtility::XconvertTextForXML (resource) + C_endQuote);
}

bool XControlPanelCANContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // The base result is ignored; the password record it added is reset after it.
    XControlPanelContainer::XloadPropertyAttributes (list, first, second);
    list.XresetPropertyData (VELMAR_PROP_PASSWORD);
    return true;
}

bool XControlPanelCANContainer::XcompileCANPanel (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&,
                                                  VelmarResultStatus&, juce::String&)
{
    return true;
}
