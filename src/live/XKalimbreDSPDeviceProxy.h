#pragma once
#include "live/XKalimbreDeviceProxy.h"
#include "live/XPeriodicReRead.h"
#include "live/XOnlineActionRetry.h"
#include "live/XDSPProxy.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "ids/XDSPVelmarParameterID.h"
#include <vector>

class XDSPVelmarNetlist;
class XDSPVelmarPreset;

// The proxy of one older-family DSP processor: a mirror of the design running on the device
// (netlist, schematic, presets, 3rd-party configuration), each with its cache file and checked
// against the identity's hashes; the online action that reads only what differs and then the
// current values into the parameter proxies; the periodic full read; the design push with
// read-back; preset recall.
//
// The images are shared with the export and other readers: they change only under the image
// lock, and readers take copies (XcopySchematic, XcopyPresetBuffer).
class XKalimbreDSPDeviceProxy : public XKalimbreDeviceProxy
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKalimbreDSPDeviceProxy>;

    explicit XKalimbreDSPDeviceProxy (XDeviceID* identity);
    ~XKalimbreDSPDeviceProxy() override;

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                juce::var a5) override;
    using XKalimbreDeviceProxy::XperformRemoteCommand;
    void XtimerCallback() override;
    void XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* definition) override;
    void XdevicePresetRecalled() override { XupdateAllDSPValueFromNetwork(); }
    void XdeviceNetlistRenewed() override { XprocessRemoteCommand (XPROXY_MODE_POOLED, C_recheckCommand); }

    // Reads the current values into the parameter proxies (full block or the ones in use).
    bool XupdateAllDSPValueFromNetwork();

    // ---- Copies of the mirror ----
    // The schematic bytes; empty without one.
    juce::MemoryBlock XcopySchematic() const;
    // Preset n's whole buffer; empty when the mirror has no preset n.
    juce::MemoryBlock XcopyPresetBuffer (int n) const;
    // The parameter addresses of the netlist's slots from slot 0 up to the first slot that
    // gives none.
    std::vector<std::unique_ptr<XDSPVelmarParameterID>> XcopyNetlistParameterIDs() const;
    // The preset images' preset count.
    juce::uint32 XgetPresetCount() const;
    juce::String XgetNetlistHash() const;
    juce::String XgetSchematicHash() const;
    juce::String XgetPresetHash (int n) const;
    int XgetNumHeldParameterProxies() const;
    int XgetPeriodicReadCountdown() const { return periodicReRead.XgetCounter(); }
    // The online action failed since the device came online and has not succeeded yet.
    bool XisOnlineActionOwed() const { return onlineRetry.XisOwed(); }

    // 0 full read, 1 partial read (the values in use).
    static std::atomic<int> C_proxyBehaviour;
    static constexpr XProxyCommandType C_recheckCommand = (XProxyCommandType) 8;
    // Internal: one more try of the online action that an earlier go-online failed.
    static constexpr XProxyCommandType C_onlineAgainCommand = (XProxyCommandType) 201;
    static constexpr int C_numPresets = 70;
    static constexpr juce::uint32 C_valueBlockSize = 20992;
    static constexpr juce::uint32 C_valueOffset = 4608;
    static constexpr juce::uint32 C_netlistInfoSize = 4096;
    static constexpr juce::uint32 C_noDesign = 0xFFFFFFFFu;
    // Pause between two tries of the online action, in milliseconds.
    static constexpr int C_retryPauseMs = 5000;

    bool xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool updateCaches);
    bool xcheckDSPDeviceOnlineParticalReadAction();
    bool xloadDeviceNetlistPresetSchematic (XDSPVelmarNetlist* netlist, XDSPVelmarPreset* presets, XDSPVelmarSchematic* schematic,
                                            XDSPVelmar3rdPartyControlConfig* config, const juce::String& name, bool force);

private:
    bool xgoOnline();
    // One try of the online action of the read behaviour.
    bool xrunOnlineAction (int behaviour);
    // Whether requests can reach the device now: no connect bar on its address.
    bool xisDeviceReachable() const;
    // The values in use (partial read): false when the device did not answer the read.
    bool xreadValuesInUse (bool& answered);
    bool xapplyDeviceCurrentValueToDSPProxy();
    void xfinishRead();

    mutable juce::CriticalSection imageLock;
    XDSPKalimbreNetlist netlist;
    XDSPVelmarSchematic schematic;
    XDSPKalimbre3rdPartyControlConfig thirdPartyConfig;
    XDSPKalimbrePreset presets;

    XPeriodicReRead periodicReRead;
    XOnlineActionRetry onlineRetry;
    std::atomic<bool> fullReadGuard { false };

    juce::CriticalSection heldLock;
    juce::Array<XDSPProxy::Ptr> heldProxies;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreDSPDeviceProxy)
};
