#include "devices/XKalimbreDSPDevice.h"

const juce::String XKalimbreDSPDevice::C_allowedXMLNode[1] = { "SCHEMATIC" };
const juce::String XKalimbreDSPDevice::C_elementName ("KALIMBRE_DEVICE");

XKalimbreDSPDevice::XKalimbreDSPDevice (XPhysicalDevice* physicalDevice) : XKalimbreDevice (physicalDevice)
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

bool XKalimbreDSPDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XKalimbreDevice::XupdateXML (stream, first, second, third); });
}
