#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"

XKalimbreDeviceProxy* XKalimbrePhysicalDevice::xkalimbreProxy() const
{
    return dynamic_cast<XKalimbreDeviceProxy*> (deviceProxy.get());
}

bool XKalimbrePhysicalDevice::XloginToDevice (const juce::String& password, bool force)
{
    auto* proxy = xkalimbreProxy();
    if (proxy == nullptr)
        return false;
    const bool result = proxy->XloginToDevice (password, force);
    if (auto* manager = XPhysicalDeviceManager::C_Singleton.load())
        manager->xupdateDeviceListXML();
    return result;
}
