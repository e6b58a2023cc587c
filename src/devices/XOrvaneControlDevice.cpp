#include "devices/XOrvaneControlDevice.h"

const juce::String XOrvaneControlDevice::C_elementName ("ORVANE_CONTROL_DEVICE");

bool XOrvaneControlDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}
