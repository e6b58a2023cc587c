#pragma once
#include "devices/XKalimbreBaseDevice.h"
#include "devices/XDSPBaseDevice.h"

// The older family's console of a design: a DSP device; a console whose model compiles as a
// site manager runs the project's scheduler.
class XKalConsoleDevice : public XKalimbreBaseDevice, public XDSPBaseDevice
{
public:
    using XKalimbreBaseDevice::XKalimbreBaseDevice;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KAL_CONSOLE; }
    bool XisDSPDevice() override { return true; }
    int XgetNetworkViewGUIObjectID() override { return C_networkViewGUIObjectID; }
    // The "KALCONSOLE_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_elementName;
    static constexpr int C_networkViewGUIObjectID = 410001;
};
