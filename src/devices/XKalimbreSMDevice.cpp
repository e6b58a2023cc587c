#include "devices/XKalimbreSMDevice.h"

const juce::String XKalimbreSMDevice::C_elementName ("KALIMBRE_SITE_MASTER_DEVICE");

bool XKalimbreSMDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}
