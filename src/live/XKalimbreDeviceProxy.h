#pragma once
#include "live/XDeviceProxy.h"
#include <functional>

class XKalimbreDeviceID;
class XKalimbreService;
class XOrvaneDeviceDefinition;
class XVelmarFirmware;
class XVelmarNetworkConfig;

// The proxy of one older-family device, and the base of that family's DSP, panel and
// site-master proxies and of the newer family's proxies: the device commands routed to the
// older-family service, the firmware status against the model's required version, the three
// firmware loaders, password and login, the TCP and UDP network tests driven by the tick, and
// the device definition of the model.
//
// Service operations are given a copy of the identity, so a long exchange never holds the
// identity lock. The network-test fields are shared with the service thread (UDP replies) and
// the message thread (tick): they sit under the test lock.
class XKalimbreDeviceProxy : public XDeviceProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKalimbreDeviceProxy>;

    explicit XKalimbreDeviceProxy (XDeviceID* identity);
    ~XKalimbreDeviceProxy() override;

    void XobjectInitialize() override;

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;
    using XDeviceProxy::XperformRemoteCommand;

    bool XsetProxyOnlineStatus (bool online) override;
    bool XcheckAndUpdateDeviceID (XDeviceID* newIdentity) override;
    juce::String XgetDeviceModelDescription() override;
    int XgetNetworkViewGUIObjectID() override;
    juce::String XgetDeviceImageName() override;
    juce::String XgetDeviceFullVersionString() override;
    int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour) override;
    void XsetDeviceOnlineStatus (bool online) override;
    void XtimerCallback() override;

    virtual void XupdateDeviceFirmwareStatus();
    virtual juce::String XgetDevicePassword();
    virtual juce::String XgetDeviceLocalPassword();
    virtual bool XisDeviceHasPassword();
    virtual bool XisDevicePasswordValid();
    virtual bool XloginToDevice (const juce::String& password, bool force);
    virtual bool XisFirmwareUpgrading();
    // The Dante interfaces (1 and 2) of the identity; the MAC getters give none.
    virtual std::optional<XMacAddress> XgetDeviceDanteMacAddress (int interfaceNumber);
    virtual std::optional<XAddress> XgetDeviceDanteIPAddress (int interfaceNumber);
    virtual std::optional<XAddress> XgetDeviceDanteSubnetMaskAddress (int interfaceNumber);
    virtual std::optional<XAddress> XgetDeviceDanteGatewayAddress (int interfaceNumber);
    virtual bool XgetDeviceDanteDHCPEnableFlag (int interfaceNumber);
    virtual std::optional<XAddress> XgetDeviceDNSIP();
    virtual bool XgetDeviceNTPEnabled();
    virtual juce::String XgetDeviceTimeZone();
    virtual void XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* definition);
    const XOrvaneDeviceDefinition* XgetDeviceDefinitionCache() const { return definition.load(); }

    // Queue a firmware load (command 23) or a USB image preparation (24) on a pooled worker;
    // the worker shares the firmware. False with message 214 when it could not be queued.
    bool XloadFirmwareFile (XVelmarFirmware* firmware, juce::String& errorText);
    bool XloadUSBFirmwareFile (XVelmarFirmware* firmware, juce::String& errorText);

    // Whether the device's Dante card is found by the card's MAC (the newer family's DSP
    // devices) rather than by a card named after the device's own MAC.
    virtual bool XusesDanteCardByMac() const { return false; }

    // Reports of the device that only the DSP kinds act on (service thread).
    virtual void XdevicePresetRecalled() {}
    virtual void XdeviceNetlistRenewed() {}

    // ---- Network tests ----
    struct XNetworkTestRecord
    {
        juce::uint32 tcpTestState = 0;      // 0 none, 1 running, 2 passed, 3 failed
        juce::uint32 udpTestState = 0;
        juce::int32 udpReplyWait = -1;      // ticks since the outstanding request; -1 none
        juce::String udpTestInterface;
        bool repeatedUdpTest = false;
        juce::int64 udpRequestTime = 0;
        juce::uint32 udpRequestsSent = 0;
        juce::uint32 udpRepliesReceived = 0;
        juce::uint32 udpRepliesLost = 0;
        juce::uint32 histogram[13] = {};
    };
    XNetworkTestRecord XgetNetworkTestRecord() const;
    // A UDP test reply of the device (service thread); false when it was ignored.
    bool XcountUDPTestReply();
    // Histogram entry of a round trip in milliseconds.
    static int XgetRoundTripBucket (juce::int64 milliseconds);

    static constexpr juce::uint32 C_maxUSBImageSize = 2101262;
    static constexpr int C_usbTrailerSize = 14;
    static constexpr juce::uint32 C_maxAndroidImageSize = 40000000;

protected:
    // A TCP exchange at the candidate's address whose reply comes from the device's ID; never
    // while the device is still heard at the address the proxy holds.
    bool XconfirmDeviceAddress (const XDeviceID& candidate) override;
    // Whether the device is still heard at the address the proxy holds (known gets it): a
    // device heard there does not move, whoever else answers with its ID elsewhere.
    bool xisStillHeardAtKnownAddress (juce::uint64 deviceID, juce::String& known) const;
    // Whether the family's service hears the device at ip.
    virtual bool xisDeviceHeardAt (juce::uint64 deviceID, const juce::String& ip) const;

    virtual bool xremoteResetDevice();
    virtual bool xperformClearAllUserData();
    virtual bool xperformTCPTest();
    virtual bool xperformUDPTest();
    virtual bool xperformUDPTestOnInterface (juce::String& interfaceAddress);
    virtual bool xsetDeviceName (const juce::String& name);
    virtual bool xsetDevicePassword (const juce::String& password);
    virtual bool xsetDeviceEthernet (XVelmarNetworkConfig* config);
    virtual bool xflashDeviceFrontPanel (bool on);
    virtual bool xmuteDevice (bool on);
    virtual bool xsendUDPTestResponse();
    virtual bool xsyncDeviceRealTimeClock();
    virtual bool xsetDNSIP (unsigned int address);
    virtual bool xsetTimeZone (bool ntp, const juce::String& zone);
    virtual bool xcheckDNSTimeZoneFromDevice();
    virtual bool xloadDeviceFirmware (XVelmarFirmware* firmware);
    virtual bool xloadDeviceUSBFirmware (XVelmarFirmware* firmware);
    virtual bool xloadAndroidDeviceFirmware (XVelmarFirmware* firmware);

    // The older-family service every command goes through.
    static XKalimbreService& xservice();
    // A copy of the identity when it is of the older family; null otherwise.
    std::unique_ptr<XKalimbreDeviceID> xcopyKalimbreID() const;
    bool xhasKalimbreID() const;
    // Address 0 (IP), 1 (mask) or 2 (gateway) of Dante interface n (1 or 2).
    std::optional<XAddress> xdanteAddress (int n, int which);
    // Sets or clears UPGRADING on the held identity.
    void xsetUpgrading (bool upgrading);
    // One UDP test request: state 1 and the request recorded as outstanding, then the send
    // (given a copy of the identity); a failed send takes the request back and fails the test.
    // Returns whether it was sent.
    bool xrunUdpTestSend (const std::function<bool (XDeviceID*)>& send);
    // Rewrites a USB image's model-name bytes; false (logged) for a trailer that does not fit.
    bool xrewriteUSBImage (juce::uint8* text, juce::uint32 length);

    mutable juce::CriticalSection testLock;
    XNetworkTestRecord tests;
    std::atomic<const XOrvaneDeviceDefinition*> definition { nullptr };
    std::atomic<bool> usbLoading { false };

private:
    bool xstartRepeatedUdpTest (const juce::String& interfaceAddress);
    juce::String fullVersionText;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDeviceProxy)
};
