#pragma once
#include "containers/XControlPanelContainer.h"

// A page of a panel on a CAN bus ("CAN_PANEL", 130024), held by the project's CAN
// controller: the bus ID and a resource name of its own, no page password.
class XControlPanelCANContainer : public XControlPanelContainer
{
public:
    XControlPanelCANContainer();

    bool XloadContainerXMLFromResource (const char* resourceName) override;
    // Bit 0x20, which no object kind sets: nothing is pasted.
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    // The page's attributes, BUS_ID (kept modulo 256) and RESOURCE.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The base records without the page password.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    // Does nothing: true, arguments unchanged.
    virtual bool XcompileCANPanel (XDeviceIDMap& deviceMap, XDeviceIDMap& secondDeviceMap,
                                   XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                   VelmarResultStatus& status, juce::String& message);

    juce::uint8 canBusID = 0;
    juce::String resource;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_canBusIDTag;
    static const juce::String C_panelResourceTag;
};
