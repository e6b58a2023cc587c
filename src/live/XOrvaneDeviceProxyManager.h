#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "live/XOrvaneDeviceProxy.h"
#include "live/XDeviceProxyDirectory.h"
#include "live/XProxyListener.h"
#include "protocols/orvane/XOrvaneDeviceServiceListener.h"
#include <atomic>
#include <memory>

// The process-wide owner of the newer family's device proxies: listens to the newer-family
// service, counts heartbeats (those of one device less than 100 ms apart count once), makes one
// proxy per device from its first heartbeat or information reply (the class its model's
// definition names), keeps proxies online, replaces a proxy whose device came back as another
// model while offline, and hands progress, status words and UDP test replies to the right proxy.
//
// Maps hold references; lookups hand out references or identity copies, so a replaced proxy
// lives on until its last holder (a running command, a physical device) lets go.
class XOrvaneDSPDeviceProxy;

class XOrvaneDeviceProxyManager : public XOrvaneDeviceServiceListener, public XDeviceProxyDirectory
{
public:
    static XOrvaneDeviceProxyManager* XgetInstance();
    // Application shut-down (the service no longer calls it): releases every proxy.
    static void XdeleteInstance();
    static std::atomic<XOrvaneDeviceProxyManager*> C_Singleton;

    XOrvaneDeviceProxy::Ptr XgetOrvaneDeviceProxy (juce::int64 deviceID);
    // A copy of the device's identity; null without a proxy.
    std::unique_ptr<XDeviceID> XgetOrvaneDeviceIDObj (juce::int64 deviceID);
    // References to every proxy.
    juce::Array<XOrvaneDeviceProxy::Ptr> XgetAllDeviceProxies();
    // Appends every DSP device proxy; true when the list is not empty afterwards.
    bool XgetOrvaneDSPDeviceProxyList (juce::Array<juce::ReferenceCountedObjectPtr<XOrvaneDSPDeviceProxy>>& list);

    // Listeners told of added and updated proxies, and of removed ones.
    void XaddProxyAddedListener (XProxyListener* listener);
    void XremoveProxyAddedListener (XProxyListener* listener);
    void XaddProxyRemovedListener (XProxyListener* listener);
    void XremoveProxyRemovedListener (XProxyListener* listener);

    // ---- XOrvaneDeviceServiceListener ----
    void XDeviceHeartBeatReceived (juce::uint64 deviceID, bool& duplicate, bool& newDevice, bool& requestInformation) override;
    void XNewDeviceHeartBeatReceived (juce::uint64 deviceID, const juce::String& model, const juce::String& ip,
                                      const juce::String& gateway, const juce::String& subnetMask, bool dhcp) override;
    void XUpdateDeviceIPConfigAfterFailed (juce::uint64 deviceID, const juce::String& ip, const juce::String& gateway,
                                           const juce::String& subnetMask, bool dhcp) override;
    void XupdateDeviceOnlineCount (juce::uint64 deviceID, unsigned status) override;
    void XDeviceLocalProgressUpdate (juce::uint64 deviceID, bool start, bool end, const juce::String& text, double fraction) override;
    void XDeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool online) override;
    void XDeviceUDPTestResultReceived (juce::uint64 deviceID) override;
    void XDeviceCheckDSPAllowUpdate (juce::uint64 deviceID) override;

    // ---- XDeviceProxyDirectory ----
    std::shared_ptr<XDeviceID> XcopyDeviceIdentity (juce::uint64 deviceID) override;
    bool XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online) override;

    // ---- Seen by tests ----
    int XgetNumProxies() const;
    XOrvaneDeviceProxy::Ptr XgetProxyByName (const juce::String& name) const;

    // Heartbeats of one device closer than this count once; information is asked again after
    // this long.
    static constexpr juce::int64 C_duplicateHeartBeatMs = 100;
    static constexpr juce::int64 C_infoRequestSpacingMs = 10001;

private:
    XOrvaneDeviceProxyManager();
    ~XOrvaneDeviceProxyManager() override;

    XOrvaneDeviceProxy::Ptr xcreateProxy (XDeviceID* identity);
    // Enters the proxy in the maps; true when the ID had no other proxy.
    bool xaddDeviceProxy (const XOrvaneDeviceProxy::Ptr& proxy);
    // Takes the proxy out of the maps and tells the removal listeners; false when it was not there.
    bool xremoveDeviceProxy (juce::int64 deviceID, const XOrvaneDeviceProxy::Ptr& proxy);

    mutable juce::CriticalSection lock;
    juce::HashMap<juce::int64, XOrvaneDeviceProxy::Ptr> proxyMap { 101 };
    juce::HashMap<int, XOrvaneDeviceProxy::Ptr> nameMap { 101 };
    juce::HashMap<juce::int64, juce::int64> heartBeatTimes { 101 };
    XSharedListenerList<XProxyListener> addedListeners;
    XSharedListenerList<XProxyListener> removedListeners;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceProxyManager)
};
