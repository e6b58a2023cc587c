#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XDeviceProxyDirectory.h"
#include "foundation/XSharedListenerList.h"
#include "live/XProxyListener.h"
#include "protocols/kalimbre/XKalimbreDeviceServiceListener.h"
#include <atomic>
#include <memory>

// The process-wide owner of the older family's device proxies: listens to the older-family
// service, makes one proxy per device from its information reply (the class its model's
// definition names), keeps proxies online while heartbeats arrive and asks again for device
// information when heartbeats come from unknown devices, replaces a proxy whose device came back
// as another model while offline, and hands progress, preset recalls, renewed netlists and UDP
// test replies to the right proxy.
//
// Maps hold references; lookups hand out references or identity copies, so a removed proxy
// lives on until its last holder lets go.
class XKalimbreDeviceProxyManager : public XKalimbreDeviceServiceListener, public XDeviceProxyDirectory
{
public:
    static XKalimbreDeviceProxyManager* XgetInstance();
    // Application shut-down (the service no longer calls it): releases every proxy.
    static void XdeleteInstance();
    static std::atomic<XKalimbreDeviceProxyManager*> C_Singleton;

    XKalimbreDeviceProxy::Ptr XgetKalimbreDeviceProxy (juce::int64 deviceID);
    // A copy of the device's identity; null without a proxy.
    std::unique_ptr<XDeviceID> XgetKalimbreDeviceIDObj (juce::int64 deviceID);
    // References to every proxy.
    juce::Array<XKalimbreDeviceProxy::Ptr> XgetAllDeviceProxies();

    // Listeners told of added proxies and of removed ones (the same object may be both).
    void XaddProxyAddedListener (XProxyListener* listener);
    void XremoveProxyAddedListener (XProxyListener* listener);
    void XaddProxyRemovedListener (XProxyListener* listener);
    void XremoveProxyRemovedListener (XProxyListener* listener);

    // ---- XKalimbreDeviceServiceListener ----
    void XDeviceHeartBeatReceived (juce::uint64 deviceID, juce::uint16 status) override;
    void XDeviceLocalProgressUpdate (juce::uint64 deviceID, bool first, bool last, const juce::String& text, double fraction) override;
    void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool online) override;
    void XDevicePresetRecalled (juce::uint64 deviceID) override;
    void XDeviceNetlistRenewed (juce::uint64 deviceID) override;
    void XDeviceUDPTestResultReceived (juce::uint64 deviceID) override;

    // ---- XDeviceProxyDirectory ----
    std::shared_ptr<XDeviceID> XcopyDeviceIdentity (juce::uint64 deviceID) override;
    bool XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online) override;

    // ---- Seen by tests ----
    int XgetNumProxies() const;
    int XgetMissedHeartBeatCount (juce::int64 deviceID) const;
    XKalimbreDeviceProxy::Ptr XgetProxyByName (const juce::String& name) const;

private:
    XKalimbreDeviceProxyManager();
    ~XKalimbreDeviceProxyManager() override;

    XKalimbreDeviceProxy::Ptr xcreateProxy (XDeviceID* identity);
    // Enters the proxy in the maps; true when the ID had no entry.
    bool xaddDeviceProxy (const XKalimbreDeviceProxy::Ptr& proxy);
    // Takes the proxy out of the maps and tells the removal listeners; false when it was not there.
    bool xremoveDeviceProxy (juce::int64 deviceID, const XKalimbreDeviceProxy::Ptr& proxy);

    mutable juce::CriticalSection lock;
    juce::HashMap<juce::int64, XKalimbreDeviceProxy::Ptr> proxyMap { 101 };
    juce::HashMap<int, XKalimbreDeviceProxy::Ptr> nameMap { 101 };
    juce::HashMap<juce::int64, int> missedHeartBeats { 101 };
    XSharedListenerList<XProxyListener> addedListeners;
    XSharedListenerList<XProxyListener> removedListeners;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDeviceProxyManager)
};
