#pragma once
#include "model/XCardConnectivityComponent.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"

// The older family's DSP processor of a design: a DSP device whose presets and module names
// the project asks for.
class XKalimbreDSPDevice : public XCardConnectivityComponent, public XBaseDevice, public XDSPBaseDevice
{
public:
    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_DSP; }
    bool XisDSPDevice() override { return true; }
    // The "KALIMBRE_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_elementName;
};
