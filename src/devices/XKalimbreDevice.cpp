/*
 * Loads and writes the family's card-based device by delegating to the card part and the Orvane
 * base, adding the mapping step after a load and the vendor lookup.
 */
#include "devices/XKalimbreDevice.h"
#include "definitions/XOrvaneDeviceDefinition.h"

XKalimbreDevice::XKalimbreDevice (XPhysicalDevice* physicalDevice) : XOrvaneBaseDevice (physicalDevice)
{
    width = 250;
    height = 120;
}

bool XKalimbreDevice::XloadXML (juce::XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;
    // Runs after the card load, so the mapped ID is the one just read; a failed load skips
    // mapping.
    if (mapOnLoad && mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);
    return true;
}

bool XKalimbreDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XOrvaneBaseDevice::XloadXMLAttribute (element);
    return true;
}

bool XKalimbreDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return XCardConnectivityComponent::XupdateXML (stream, first, second, third);
}

bool XKalimbreDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XOrvaneBaseDevice::XupdateXMLAttribute (stream, second, third);
}

const juce::String& XKalimbreDevice::XgetDeviceVendor()
{
    // The returned reference points into the model's definition, so it lives only as long as that
    // definition.
    if (auto* device = XgetDeviceDefinition())
        return device->manufacturer;
    return C_velmarVendorName;
}
