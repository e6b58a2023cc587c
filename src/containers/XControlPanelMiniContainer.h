#pragma once
#include "containers/XControlPanelContainer.h"

class XKalimbreMiniPanelConfig;

// The older family's small-panel page ("MINI_PANEL"; 130004, 130008, 210000 to 210005): its
// keys and knobs compile into the 64-byte records of a small-panel configuration.
class XControlPanelMiniContainer : public XControlPanelContainer
{
public:
    XControlPanelMiniContainer();
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;
    bool XallowComponentPaste (juce::uint32 pasteMask) override;
    // The base records without the page password.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;

    // Re-binds every small-panel control and writes one record per bound parameter (per
    // device of the second map for a control sent to all devices), a filler record for a
    // control without binding; records past the 240th are left out. False (status 2) only
    // without a configuration.
    virtual bool XcompileMiniPanel (XDeviceIDMap& deviceMap, XDeviceIDMap& secondDeviceMap,
                                    XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                    XKalimbreMiniPanelConfig* configuration, VelmarResultStatus& status,
                                    juce::String& message);

    static constexpr juce::uint32 C_recordSize = 64;

    static const juce::String C_allowedXMLNode[1];
};
