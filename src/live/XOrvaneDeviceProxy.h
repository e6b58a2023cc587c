#pragma once
#include "live/XKalimbreDeviceProxy.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "ids/XOrvaneDeviceID.h"
#include <atomic>
#include <memory>

class XOrvaneService;

// The proxy of one newer-family device and the base of that family's DSP, touch-panel and
// wall-controller proxies: the device commands as text messages through the newer-family
// service, the identity getters of the family's record, the point cache built from the
// installed IO cards, the network tests and the firmware upload with its read-back check.
//
// Like its older-family base it hands the service copies of the identity; the point cache sits
// under its own lock. A new address that a report claims is only taken once the device
// answered a device-information request there with its own MAC.
class XOrvaneDeviceProxy : public XKalimbreDeviceProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOrvaneDeviceProxy>;

    // Takes the identity (owned; null gives an empty newer-family identity).
    explicit XOrvaneDeviceProxy (XDeviceID* identity);
    ~XOrvaneDeviceProxy() override;

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    using XKalimbreDeviceProxy::XperformRemoteCommand;

    bool XcheckAndUpdateDeviceID (XDeviceID* newIdentity) override;
    // Not taken online (so no online action runs) while no connection can go to the device.
    void XsetDeviceOnlineStatus (bool online) override;
    // Whether the identity holds a control port a connection can go to; until the device's
    // information announced one it is 0.
    bool XhasControlPort() const;
    juce::String XgetDeviceFullVersionString() override;
    int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour) override;
    bool XsetDeviceIDStatusFlag (unsigned int flags) override;
    juce::String XgetDevicePassword() override;
    juce::String XgetDeviceLocalPassword() override;
    bool XisDevicePasswordValid() override;
    bool XloginToDevice (const juce::String& password, bool force) override;
    bool XisFirmwareUpgrading() override;
    std::optional<XMacAddress> XgetDeviceDanteMacAddress (int interfaceNumber) override;
    std::optional<XAddress> XgetDeviceDanteIPAddress (int interfaceNumber) override;
    std::optional<XAddress> XgetDeviceDanteSubnetMaskAddress (int interfaceNumber) override;
    std::optional<XAddress> XgetDeviceDanteGatewayAddress (int interfaceNumber) override;
    bool XgetDeviceDanteDHCPEnableFlag (int interfaceNumber) override;
    std::optional<XAddress> XgetDeviceDNSIP() override;
    bool XgetDeviceNTPEnabled() override;
    juce::String XgetDeviceTimeZone() override;
    void XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* definition) override;

    // Returns once no update of the device's values runs (the DSP kind); the others at once.
    virtual void XwaitUntilUpdateAllowed() {}

    // Rebuilds the point cache from the cards of the identity (only for a definition whose IO
    // cards are configurable).
    void XreconstructCachedIOPoints();
    // The twelve point counters: Audio, Dante, Logic, Net Logic, Control and Net Control, each
    // inputs then outputs.
    static constexpr int C_numPointCounters = 12;
    juce::uint32 XgetPointCounter (int index) const;

    // When the manager last asked the device for its information (milliseconds since the epoch).
    juce::int64 XgetLastInfoRequestTime() const { return lastInfoRequestTime.load(); }
    void XsetLastInfoRequestTime (juce::int64 time) { lastInfoRequestTime = time; }

    // The card-definition IDs of the record from its card-type codes, through the definition's
    // device model (9999999 for all without one, and for a code the model has no entry for).
    static void XfillCardDefinitionIDs (XOrvaneDeviceID& identity, const XOrvaneDeviceDefinition* definition);

    static const juce::String C_deviceFirmwarePath;
    static constexpr juce::int32 C_noCard = 9999999;

protected:
    bool XconfirmDeviceAddress (const XDeviceID& candidate) override;
    bool xisDeviceHeardAt (juce::uint64 deviceID, const juce::String& ip) const override;

    bool xremoteResetDevice() override;
    bool xperformClearAllUserData() override;
    bool xperformTCPTest() override;
    bool xperformUDPTest() override;
    bool xperformUDPTestOnInterface (juce::String& interfaceAddress) override;
    bool xsetDeviceName (const juce::String& name) override;
    bool xsetDevicePassword (const juce::String& password) override;
    bool xsetDeviceEthernet (XVelmarNetworkConfig* config) override;
    bool xflashDeviceFrontPanel (bool on) override;
    bool xmuteDevice (bool on) override;
    bool xsendUDPTestResponse() override;
    bool xsyncDeviceRealTimeClock() override;
    bool xsetDNSIP (unsigned int address) override;
    bool xsetTimeZone (bool ntp, const juce::String& zone) override;
    bool xloadDeviceFirmware (XVelmarFirmware* firmware) override;
    bool xloadDeviceUSBFirmware (XVelmarFirmware* firmware) override;

    // The newer-family service every command goes through.
    static XOrvaneService& xorvaneService();
    // A copy of the identity when it is of the newer family; null otherwise.
    std::unique_ptr<XOrvaneDeviceID> xcopyOrvaneID() const;
    // Runs fn with the newer-family identity under the identity lock; fallback without one.
    template <typename Fn, typename R>
    R xwithOrvaneID (Fn&& fn, R fallback) const
    {
        const juce::ScopedLock sl (identityLock);
        if (auto* o = dynamic_cast<XOrvaneDeviceID*> (identity.get()))
            return fn (*o);
        return fallback;
    }
    // One string message ("SetStr", "Run") or numeric Set with one segment, reply awaited.
    bool xsendString (VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value);
    bool xsendSet (const juce::String& target, const juce::String& value);
    void xsetOrvaneUpgrading (bool upgrading);

private:
    const juce::String deviceFirmwarePath;
    mutable juce::CriticalSection pointLock;
    juce::uint32 pointCounters[C_numPointCounters] = {};
    juce::uint32 pointTable[20][3] = {};
    std::atomic<juce::int64> lastInfoRequestTime { 0 };

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceProxy)
};
