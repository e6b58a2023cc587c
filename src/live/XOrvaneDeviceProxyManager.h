#pragma once
#include "foundation/XJuceHeaders.h"
#include "live/XOrvaneDeviceProxy.h"
#include "live/XFamilyDeviceProxyManager.h"
#include "protocols/orvane/XOrvaneDeviceServiceListener.h"
#include <atomic>
#include <memory>

class XOrvaneDSPDeviceProxy;

// The process-wide owner of the newer family's device proxies: listens to the newer-family
// service, counts heartbeats (those of one device less than 100 ms apart count once), makes one
// proxy per device from its first heartbeat or information reply (the class its model's
// definition names), keeps proxies online, replaces a proxy whose device came back as another
// model while offline, and hands progress, status words and UDP test replies to the right proxy.
// The maps and their listeners are the family base's; this family also tells the addition
// listeners of updated proxies.
class XOrvaneDeviceProxyManager : public XOrvaneDeviceServiceListener,
                                  public XFamilyDeviceProxyManager<XOrvaneDeviceProxy>
{
public:
    static XOrvaneDeviceProxyManager* XgetInstance();
    // Application shut-down (the service no longer calls it): releases every proxy.
    static void XdeleteInstance();
    static std::atomic<XOrvaneDeviceProxyManager*> C_Singleton;

    XOrvaneDeviceProxy::Ptr XgetOrvaneDeviceProxy (juce::int64 deviceID) { return xfindProxy (deviceID); }
    // Appends every DSP device proxy; true when the list is not empty afterwards.
    bool XgetOrvaneDSPDeviceProxyList (juce::Array<juce::ReferenceCountedObjectPtr<XOrvaneDSPDeviceProxy>>& list);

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

    // Heartbeats of one device closer than this count once; information is asked again after
    // this long.
    static constexpr juce::int64 C_duplicateHeartBeatMs = 100;
    static constexpr juce::int64 C_infoRequestSpacingMs = 10001;

private:
    XOrvaneDeviceProxyManager();
    ~XOrvaneDeviceProxyManager() override;

    XOrvaneDeviceProxy::Ptr xcreateProxy (XDeviceID& reported) override;

    // When each device's last counted heartbeat came (under the base's lock).
    juce::HashMap<juce::int64, juce::int64> heartBeatTimes { 101 };

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceProxyManager)
};
