/*
 * Implements the generic and third-party device classes. Beyond the family base they differ only
 * in size, the XML element name and, for the generic device, where its default pages come from.
 */
#include "devices/XGenericDevice.h"
#include "devices/XDefaultPanelPages.h"

const juce::String XGenericDevice::C_elementName ("GENERIC_DEVICE");
const juce::String X3rdPartyDevice::C_elementName ("THIRD_PARTY_DEVICE");

XGenericDevice::XGenericDevice (XPhysicalDevice* physicalDevice) : XOrvaneBaseDevice (physicalDevice)
{
    // Both classes set the same fixed size in their constructors.
    width = 250;
    height = 120;
}

XGenericDevice::~XGenericDevice() = default;

// The element name is given, and the connectivity part writes what goes inside it, passing the
// three flags through unchanged.
bool XGenericDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The card part writes the master card's element after the pages and points.
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}

XBaseObject* XGenericDevice::XcreateDefaultChild()
{
    // Both flags are false, so resources are not searched and a missing configuration is not
    // logged.
    return XDefaultPanelPages::XloadPages (*this, { "XGenericDevice::XcreateDefaultChild", false, false });
}

X3rdPartyDevice::X3rdPartyDevice (XPhysicalDevice* physicalDevice) : XOrvaneBaseDevice (physicalDevice)
{
    width = 250;
    height = 120;
}

X3rdPartyDevice::~X3rdPartyDevice() = default;

bool X3rdPartyDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // The base result is ignored, so loading the attributes does not fail however they turn out.
    XOrvaneBaseDevice::XloadXMLAttribute (element);
    return true;
}

// Same writing as the generic device, only under the third-party element name.
bool X3rdPartyDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}
