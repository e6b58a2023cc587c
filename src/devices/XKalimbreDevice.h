#pragma once
#include "devices/XOrvaneBaseDevice.h"

// Base of the older family's card-based devices (DSP processor, panels, site master) and of
// the newer family's DSP processor: the card-based device that names its maker, maps itself
// while it loads and writes its master IO card. Its kinds write their own element around
// these steps. 250 by 120.
class XKalimbreDevice : public XOrvaneBaseDevice
{
public:
    explicit XKalimbreDevice (XPhysicalDevice* physicalDevice = nullptr);

    // The card part's load, then the mapping to MAPPED_DEVICE_ID when the map-on-load flag
    // is set and the ID is above 0.
    bool XloadXML (juce::XmlElement* element) override;
    // The family's attributes; always true.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The card part (attributes, ">", children, points, then a master card that is not fixed).
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The model's manufacturer; "Velmar" without a model.
    const juce::String& XgetDeviceVendor() override;
};
