#pragma once
#include "model/XModuleConnectivityComponent.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"

// The older family's console of a design: a DSP device; a console whose model compiles as a
// site manager runs the project's scheduler.
class XKalConsoleDevice : public XModuleConnectivityComponent, public XBaseDevice, public XDSPBaseDevice
{
public:
    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KAL_CONSOLE; }
    bool XisDSPDevice() override { return true; }
    // The "KALCONSOLE_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_elementName;
};
