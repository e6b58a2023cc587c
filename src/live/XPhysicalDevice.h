#pragma once
#include "model/XNamedComponent.h"
#include "live/XDeviceProxy.h"
#include "live/XDanteDeviceProxy.h"
#include "live/XPhysicalDeviceStatusListener.h"

// The stable object the rest of the system holds for one device found on the network: it
// wraps the device's proxy (and the proxy of its Dante card, when the manager attaches one),
// turns the proxies' action texts into calls on its listener lists and change messages, and
// answers questions about the device by asking the proxies. It holds references to both
// proxies, so they live as long as the device does. Everything runs on the message thread.
class XPhysicalDevice : public XNamedComponent
{
public:
    explicit XPhysicalDevice (XDeviceProxy* proxy);
    ~XPhysicalDevice() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    void actionListenerCallback (const juce::String& message) override;

    XDeviceProxy* XgetDeviceProxy() const { return deviceProxy.get(); }
    XDanteDeviceProxy* XgetDanteAuxDeviceProxy() const { return danteProxy.get(); }
    bool XgetOnlineStatus() const { return online; }
    VelmarDeviceReadyStatus XgetReadyStatus() const { return readyStatus; }
    // Records the ready state without telling the listeners (a push that handed its images over).
    void XsetReadyStatus (VelmarDeviceReadyStatus status) { readyStatus = status; }

    // ---- Device information ----
    virtual int XgetNetworkViewGUIObjectID();
    virtual juce::String XgetDeviceVendor();
    virtual juce::String XgetDeviceImageName();
    virtual juce::String XgetDeviceVersionString();
    virtual juce::String XgetDeviceFullVersionString();
    virtual int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour);

    // ---- Dante state, from the device's own Dante proxy or its Dante card ----
    virtual juce::String XgetDanteDeviceName();
    virtual juce::String XgetDanteDeviceVendor();
    virtual juce::String XgetDanteDeviceProductType();
    virtual juce::String XgetDanteDeviceProductVersion();
    virtual juce::String XgetDanteDeviceModelName();
    virtual juce::String XgetDanteDeviceSWVersion();
    virtual juce::String XgetDanteDeviceFWVersion();
    virtual juce::uint64 XgetDanteDeviceSRate();
    virtual juce::Array<juce::uint64> XgetDanteDeviceAvailableSRate();
    virtual juce::uint64 XgetDanteDeviceEnc();
    virtual juce::Array<juce::uint64> XgetDanteDeviceAvailabeEnc();
    virtual juce::uint64 XgetDanteDeviceUnicastLatency();
    virtual juce::uint64 XgetDanteDeviceLatencyFPP();
    virtual juce::uint64 XgetDanteDeviceLatencyMin();
    virtual juce::uint32 XgetDanteDeviceCapability();
    virtual int XgetDanteDeviceClockState (int n);
    virtual int XgetDanteDeviceClockServoState();
    virtual juce::String XgetDanteDeviceClockStateName (int n);
    virtual juce::String XgetDanteDeviceClockServoStateName();
    virtual bool XgetDanteDeviceClockPreferredMaster();
    virtual juce::int32 XgetDanteDeviceClockDrift();
    virtual juce::int32 XgetDanteDeviceClockMaxDrift();
    virtual juce::uint16 XgetDanteDeviceClockCapabilityFlag();
    virtual int XgetDanteNumOfInterface();
    virtual bool XgetDanteInterfaceOnline (int n);
    virtual std::optional<XDeviceProxy::XAddress> XgetDanteDeviceIp (int n);
    virtual std::optional<XDeviceProxy::XAddress> XgetDanteDeviceSubnetMask (int n);
    virtual std::optional<XDeviceProxy::XAddress> XgetDanteDeviceGateway (int n);
    virtual std::optional<XDeviceProxy::XAddress> XgetDanteDeviceDNS (int n);
    virtual bool XgetDanteDeviceDHCP (int n);
    virtual std::optional<XDeviceProxy::XMacAddress> XgetDanteDeviceMac (int n);
    virtual int XgetDanteInterfaceSpeed (int n);
    virtual int XgetDanteInterfaceTxUtil (int n);
    virtual int XgetDanteInterfaceTxError (int n);
    virtual int XgetDanteInterfaceRxUtil (int n);
    virtual int XgetDanteInterfaceRxError (int n);
    virtual juce::uint16 XgetDanteInterfaceFlags (int n);
    virtual int XgetDanteNumOfInput();
    virtual int XgetDanteNumOfOutput();
    virtual juce::StringArray XgetDanteTransmitChannelNames();
    virtual juce::StringArray XgetDanteTransmitChannelLabels();
    virtual juce::Array<bool> XgetDanteTransmitChannelMuteStates();
    virtual juce::Array<bool> XgetDanteTransmitChannelEnableStates();
    virtual juce::Array<int> XgetDanteTransmitChannelSamplingRates();
    virtual juce::StringArray XgetDanteReceiveChannelNames();
    virtual juce::StringArray XgetDanteReceiveConnectionNames();
    virtual juce::Array<bool> XgetDanteReceiveChannelMuteStates();
    virtual juce::Array<int> XgetDanteReceiveChannelSamplingRates();
    virtual juce::String XgetDanteTransmitChannelName (int n);
    virtual juce::String XgetDanteTransmitChannelLabel (int n);
    virtual bool XgetDanteTransmitChannelMuteState (int n);
    virtual bool XgetDanteTransmitChannelEnableState (int n);
    virtual int XgetDanteTransmitChannelSamplingRate (int n);
    virtual juce::String XgetDanteReceiveChannelName (int n);
    virtual juce::String XgetDanteReceiveConnectionName (int n);
    virtual bool XgetDanteReceiveChannelMuteState (int n);
    virtual int XgetDanteReceiveChannelSamplingRate (int n);

    // ---- Dante operations (no device kind gives them an effect) ----
    virtual void XenableDanteIfstatPeriodicQuery (bool enable);
    virtual void XcleanupAndDisconnectDevice() {}
    virtual void XsendDeviceSoftReset() {}
    virtual void XsendDeviceIdentify() {}
    virtual void XsendDeviceIfstatQuery() {}
    virtual void XsendDeviceIfstatClearError() {}
    virtual void XconfigDeviceClockingPerferredMaster (bool) {}
    virtual void XconfigDeviceClockingSlaveOnly (bool) {}
    virtual void XconfigDeviceSamplingRate (juce::uint64) {}
    virtual void XconfigDeviceEncodingFormat (juce::uint64) {}
    virtual void XconfigDeviceInterfaceDynamic (int) {}
    virtual void XconfigDeviceInterfaceStatic (int, int, int, int, int) {}
    virtual void XconfigDeviceUnicastPerformance (juce::uint64, juce::uint64) {}
    virtual void XconfigConnectDeviceReceiveChannel (unsigned int, const juce::String&, const juce::String&) {}
    virtual void XconfigClearDeviceReceiveChannel (unsigned int) {}
    virtual void XconfigSetDeviceReceiveChannelName (unsigned int, const juce::String&) {}
    virtual void XconfigSetDeviceTransmitChannelLabel (unsigned int, const juce::String&) {}
    virtual void XconfigSetDeviceReceiveChannelMute (unsigned int, bool) {}
    virtual void XconfigSetDeviceTransmitChannelMute (unsigned int, bool) {}
    virtual void XconfigSetDeviceTransmitChannelEnable (unsigned int, bool) {}
    virtual void XconfigSetDeviceName (const juce::String&) {}

    // ---- Listeners (null and repeated registrations are ignored) ----
    void XaddOnlineStatusChangedListener (XPhysicalDeviceStatusListener* listener);
    void XremoveOnlineStatusChangedListener (XPhysicalDeviceStatusListener* listener);
    void XaddDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);
    void XremoveDanteUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);
    void XaddDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);
    void XremoveDanteDetailUpdatedListener (XPhysicalDanteDeviceStatusListener* listener);

    // Attaches (or with null, detaches) the proxy of the device's Dante card.
    void XsetDanteAuxDeviceProxy (XDanteDeviceProxy* proxy);

    static const juce::String C_deviceDefaultImageName;
    static const juce::String C_3rdPartyVendorName;
    static const juce::Array<juce::uint64> C_emptyAvailableList;

protected:
    // The Dante proxy whose action texts count: the device's own when it is one, else the
    // Dante card's.
    XDanteDeviceProxy* xdanteProxy() const;
    // The Dante proxy the Dante getters read: the Dante card's.
    virtual XDanteDeviceProxy* xdanteGetterProxy() const { return danteProxy.get(); }
    // How an interface getter's log line begins.
    virtual juce::String xinterfaceLogPrefix (const char*) const { return "XPhysicalDevice->"; }
    // Whether n names an interface; logs the prefix, op, ": Invalid interface Number " and n.
    bool xcheckInterface (int n, const char* operation) const;
    // The Dante identity copy of the getters' Dante proxy; null without one.
    std::unique_ptr<XDanteDeviceID> xdanteIdentity() const;
    void xsubscribe (XBaseProxy* proxy);
    void xunsubscribe (XBaseProxy* proxy);

    XDeviceProxy::Ptr deviceProxy;
    XDanteDeviceProxy::Ptr danteProxy;
    bool online = false;
    VelmarDeviceReadyStatus readyStatus = VELMAR_DEVICE_NOT_READY;
    // Walked last registered first (call); a listener removed during a walk is not called by it.
    juce::ListenerList<XPhysicalDeviceStatusListener> statusListeners;
    juce::ListenerList<XPhysicalDanteDeviceStatusListener> danteListeners;
    juce::ListenerList<XPhysicalDanteDeviceStatusListener> danteDetailListeners;

private:
    void xhandleDanteText (const juce::String& message);

    JUCE_DECLARE_NON_COPYABLE (XPhysicalDevice)
};
