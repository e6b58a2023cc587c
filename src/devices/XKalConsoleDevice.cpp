#include "devices/XKalConsoleDevice.h"

const juce::String XKalConsoleDevice::C_elementName ("KALCONSOLE_DEVICE");

bool XKalConsoleDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XModuleConnectivityComponent::XupdateXML (stream, first, second, third); });
}
