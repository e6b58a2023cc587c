/*
 * Supplies the default service hooks. Start sets both families' proxy read behaviour from the
 * full-parameter-read setting and wires both device-family proxy managers between their service
 * and the physical device manager. Unregister undoes that wiring and then stops the parameter
 * proxy manager, and stop deletes the worker pool and the managers. Start creates the managers
 * through XgetInstance, while resume and unregister use the loaded singleton pointers and skip any
 * that are null.
 */
#include "app/XControlServices.h"
#include "live/XDSPProxyManager.h"
#include "live/XKalimbreDeviceProxyManager.h"
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "foundation/XSystemSetting.h"
#include "live/XProxyProcessorPool.h"
#include "live/XPhysicalDeviceManager.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/orvane/XOrvaneService.h"

// The live devices as Control starts and stops them.

void XControlServiceHooks::XstartServices()
{
    XSystemSetting::XguardInitialized();
    // Behaviour 0 when full parameter reads are set, 1 otherwise.
    XKalimbreDSPDeviceProxy::C_proxyBehaviour = XSystemSetting::C_Singleton.fullParamRead ? 0 : 1;
    XOrvaneDSPDeviceProxy::C_proxyBehaviour = XSystemSetting::C_Singleton.fullParamRead ? 0 : 1;
    XDSPProxyManager::XgetInstance()->XstartService();
    // Physical devices follow the proxies from the first device information on.
    auto* proxies = XKalimbreDeviceProxyManager::XgetInstance();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    proxies->XaddProxyAddedListener (physical);
    proxies->XaddProxyRemovedListener (physical);
    // The proxy manager joins the service only after the physical manager listens to it.
    XKalimbreService::C_Singleton.XaddDeviceServiceListener (proxies);
    auto* newer = XOrvaneDeviceProxyManager::XgetInstance();
    newer->XaddProxyAddedListener (physical);
    newer->XaddProxyRemovedListener (physical);
    XOrvaneService::C_Singleton.XaddDeviceServiceListener (newer);
}

void XControlServiceHooks::XresumeClients()
{
    // Values may have changed while the application slept: read them again.
    auto* proxies = XKalimbreDeviceProxyManager::C_Singleton.load();
    auto* parameters = XDSPProxyManager::C_Singleton.load();
    // Returns quietly when either singleton is null.
    if (proxies == nullptr || parameters == nullptr)
        return;
    juce::Array<juce::int64> deviceIDs;
    parameters->XgetAllDSPProxyDeviceID (deviceIDs);
    // Only devices that have both parameter proxies and an older-family proxy get a read, queued
    // in pooled mode rather than run here.
    for (auto deviceID : deviceIDs)
        if (auto proxy = proxies->XgetKalimbreDeviceProxy (deviceID))
            proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_DEVICE_AGAIN);
}

void XControlServiceHooks::XunregisterProxyManagers()
{
    if (auto* manager = XKalimbreDeviceProxyManager::C_Singleton.load())
    {
        XKalimbreService::C_Singleton.XremoveDeviceServiceListener (manager);
        if (auto* physical = XPhysicalDeviceManager::C_Singleton.load())
        {
            manager->XremoveProxyAddedListener (physical);
            manager->XremoveProxyRemovedListener (physical);
        }
    }
    if (auto* manager = XOrvaneDeviceProxyManager::C_Singleton.load())
    {
        XOrvaneService::C_Singleton.XremoveDeviceServiceListener (manager);
        if (auto* physical = XPhysicalDeviceManager::C_Singleton.load())
        {
            manager->XremoveProxyAddedListener (physical);
            manager->XremoveProxyRemovedListener (physical);
        }
    }
    // The parameter service stops only after both families' listeners are gone.
    if (auto* manager = XDSPProxyManager::C_Singleton.load())
        manager->XstopService();
}

void XControlServiceHooks::XstopServices()
{
    // The worker pool goes before the managers that its pooled commands, such as the read queued
    // on resume, work through.
    XProxyProcessorPool::XshutdownInstance();
    XKalimbreDeviceProxyManager::XdeleteInstance();
    XOrvaneDeviceProxyManager::XdeleteInstance();
    XPhysicalDeviceManager::XdeleteInstance();
    XDSPProxyManager::XdeleteInstance();
}
