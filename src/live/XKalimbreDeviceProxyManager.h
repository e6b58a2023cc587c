#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XFamilyDeviceProxyManager.h"
#include "protocols/kalimbre/XKalimbreDeviceServiceListener.h"
#include <atomic>
#include <memory>

// The process-wide owner of the older family's device proxies: listens to the older-family
// service, makes one proxy per device from its information reply (the class its model's
// definition names), keeps proxies online while heartbeats arrive and asks again for device
// information when heartbeats come from unknown devices, replaces a proxy whose device came back
// as another model while offline, and hands progress, preset recalls, renewed netlists and UDP
// test replies to the right proxy. The maps and their listeners are the family base's.
class XKalimbreDeviceProxyManager : public XKalimbreDeviceServiceListener,
                                    public XFamilyDeviceProxyManager<XKalimbreDeviceProxy>
{
public:
    static XKalimbreDeviceProxyManager* XgetInstance();
    // Application shut-down (the service no longer calls it): releases every proxy.
    static void XdeleteInstance();
    static std::atomic<XKalimbreDeviceProxyManager*> C_Singleton;

    XKalimbreDeviceProxy::Ptr XgetKalimbreDeviceProxy (juce::int64 deviceID) { return xfindProxy (deviceID); }
    // A copy of the device's identity; null without a proxy.
    std::unique_ptr<XDeviceID> XgetKalimbreDeviceIDObj (juce::int64 deviceID) { return xcopyIdentity (deviceID); }

    // ---- XKalimbreDeviceServiceListener ----
    void XDeviceHeartBeatReceived (juce::uint64 deviceID, juce::uint16 status) override;
    void XDeviceLocalProgressUpdate (juce::uint64 deviceID, bool first, bool last, const juce::String& text, double fraction) override;
    void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool online) override;
    void XDevicePresetRecalled (juce::uint64 deviceID) override;
    void XDeviceNetlistRenewed (juce::uint64 deviceID) override;
    void XDeviceUDPTestResultReceived (juce::uint64 deviceID) override;

    // ---- Seen by tests ----
    int XgetMissedHeartBeatCount (juce::int64 deviceID) const;

private:
    XKalimbreDeviceProxyManager();
    ~XKalimbreDeviceProxyManager() override;

    XKalimbreDeviceProxy::Ptr xcreateProxy (XDeviceID& reported) override;
    void xforgetDeviceLocked (juce::int64 deviceID) override { missedHeartBeats.remove (deviceID); }

    // Heartbeats no proxy took since the last one it took, by device (under the base's lock).
    juce::HashMap<juce::int64, int> missedHeartBeats { 101 };

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDeviceProxyManager)
};
