#pragma once
#include "model/XCardConnectivityComponent.h"
#include "devices/XBaseDevice.h"

// The older family's site master of a design: it runs the project's scheduler, so a project
// holding one gives the scheduler role to no newer-family DSP device.
class XKalimbreSMDevice : public XCardConnectivityComponent, public XBaseDevice
{
public:
    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_SM; }
    // The "KALIMBRE_SITE_MASTER_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_elementName;
};
