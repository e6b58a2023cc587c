#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XProxyListener.h"
#include "live/XPhysicalDevice.h"
#include <atomic>
#include <map>
#include <memory>

// The process-wide registry of physical devices by 64-bit device ID. As proxy listener of the
// device proxy managers it builds a physical device for every announced proxy and deletes it
// when the proxy goes; it pairs Dante cards with their host devices, answers the lookups of
// the network view, setup dialogs and design devices, and rewrites the device list file
// "Devices.xml" after every change of its table and after some proxy events.
class XPhysicalDeviceManager : public XProxyListener, public juce::ActionListener
{
public:
    // The manager, made on first use; null after XdeleteInstance.
    static XPhysicalDeviceManager* XgetInstance();
    static void XdeleteInstance();
    static std::atomic<XPhysicalDeviceManager*> C_Singleton;

    void XproxyAddedHandler (XBaseProxy* proxy) override;
    void XproxyRemovedHandler (XBaseProxy* proxy) override;
    void XproxyUpdatedHandler (XBaseProxy* proxy) override;
    void actionListenerCallback (const juce::String& message) override;

    // The device of an ID; valid on the message thread until its proxy is removed.
    XPhysicalDevice* XgetDevice (juce::int64 deviceID);
    bool XgetDeviceListForModel (const juce::String& modelName, juce::Array<juce::int64>& deviceIDs);
    bool XgetDeviceListForDante (unsigned int inputs, unsigned int outputs, juce::Array<juce::int64>& deviceIDs);
    bool XcheckAvailableDeviceName (const juce::String& name);
    int XgetNumDevices() const;
    int XgetNumPendingDanteCards() const;

    // Writes "Devices.xml" through "temp_Devices.xml" in the data folder.
    void xupdateDeviceListXML();
    bool xsearchDanteComponentForVelmarDevice (XBaseProxy* proxy, XPhysicalDevice* device);

    static const juce::String C_deviceListFileName;
    static const juce::String C_temporaryDeviceListFileName;

private:
    XPhysicalDeviceManager() = default;
    ~XPhysicalDeviceManager() override;

    // The object ID of the physical device kind of a proxy; 0 (logged) when there is none.
    static int xphysicalDeviceKind (XDeviceProxy& proxy, bool& danteSearch);
    void xaddDevice (XDeviceProxy& proxy, std::unique_ptr<XPhysicalDevice> device);
    void xmatchDanteProxy (XDanteDeviceProxy& dante);
    void xattachDante (XPhysicalDevice& device, XDanteDeviceProxy& dante);
    // Drops a removed Dante proxy from the pending tables and from the device it served.
    void xforgetDanteProxy (XDanteDeviceProxy& dante);

    mutable juce::CriticalSection deviceLock;
    mutable juce::CriticalSection danteLock;
    std::map<juce::int64, std::unique_ptr<XPhysicalDevice>> devices;
    std::map<juce::int64, XDanteDeviceProxy::Ptr> pendingByName;
    std::map<juce::int64, XDanteDeviceProxy::Ptr> pendingByMac;

    JUCE_DECLARE_NON_COPYABLE (XPhysicalDeviceManager)
};
