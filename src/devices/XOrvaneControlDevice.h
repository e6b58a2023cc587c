#pragma once
#include "model/XCardConnectivityComponent.h"
#include "devices/XBaseDevice.h"

// The newer-family control device of a design: the runtime's own kind of device, with its
// panel pages. A project drops it from the DSP devices' associations when it is removed.
class XOrvaneControlDevice : public XCardConnectivityComponent, public XBaseDevice
{
public:
    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_ORVANE_CONTROL; }
    // The "ORVANE_CONTROL_DEVICE" element with the component part's attributes, children and points.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_elementName;
};
