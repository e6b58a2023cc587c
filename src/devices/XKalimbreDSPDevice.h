#pragma once
#include "devices/XKalimbreDevice.h"
#include "devices/XDSPBaseDevice.h"

// The older family's DSP processor of a design ("KALIMBRE_DEVICE"): a DSP device whose only
// child is its schematic and whose presets and module names the project asks for.
class XKalimbreDSPDevice : public XKalimbreDevice, public XDSPBaseDevice
{
public:
    explicit XKalimbreDSPDevice (XPhysicalDevice* physicalDevice = nullptr);

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_DSP; }
    bool XisDSPDevice() override { return true; }
    // The "KALIMBRE_DEVICE" element around the family's attributes, children, points and
    // master card.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
};
