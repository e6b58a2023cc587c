#include "devices/XKalimbreDSPDevice.h"

const juce::String XKalimbreDSPDevice::C_elementName ("KALIMBRE_DEVICE");

bool XKalimbreDSPDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}
