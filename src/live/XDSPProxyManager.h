#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XUtility.h"
#include "network/XNetworkTimerListener.h"
#include "protocols/orvane/XOrvaneDSPServiceListener.h"
#include "protocols/kalimbre/XKalimbreDSPServiceListener.h"
#include "protocols/generic/X3rdPartyDSPServiceListener.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include "live/XDSPProxy.h"
#include "live/XDSPVelmarProxyListener.h"
#include <atomic>
#include <functional>
#include <memory>

class XDSPParameterID;
class XDSPVelmarParameterID;

// The owner of every parameter proxy: one proxy per device and parameter key, made on first
// demand. The protocol services report device values to it on their threads; it hands each
// value to the proxy of that device and parameter. It keeps, per newer-family device, the
// targets currently subscribed, and on the network tick deletes the proxies nothing uses any
// more and withdraws their subscriptions.
//
// Locks: the manager's lock covers the maps only; it is released before a proxy is touched,
// so a proxy's lock is never taken under it. Report paths hold a reference to the proxy they
// found. Subscribed targets are kept as texts of the manager's own that live as long as the
// manager, so the pointers handed to the newer-family service stay valid.
class XDSPProxyManager : public XOrvaneDSPServiceListener,
                         public XKalimbreDSPServiceListener,
                         public X3rdPartyDSPServiceListener,
                         public XGenericDSPServiceListener,
                         public XDSPVelmarProxyListener,
                         public XNetworkTimerListener
{
public:
    // The manager, made once on first use.
    static XDSPProxyManager* XgetInstance();
    // Application shut-down, after XstopService: deletes the manager and its proxies.
    static void XdeleteInstance();
    static std::atomic<XDSPProxyManager*> C_Singleton;

    // ---- Creation and lookup ----
    // The proxy of the device and parameter, made when missing; null for an address kind
    // without a proxy kind or when the factory gives none.
    XDSPProxy::Ptr XgetDSPProxyObject (juce::int64 deviceID, XDSPParameterID* parameterID);
    // The existing proxy or null; never makes one.
    XDSPProxy::Ptr XgetExistingDSPProxyObject (juce::int64 deviceID, XDSPParameterID* parameterID);
    bool XhasDSPProxy (juce::int64 deviceID, XDSPParameterID* parameterID);

    // ---- Values read in bulk by the device proxies ----
    void XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameterID, juce::String& value);
    void XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameterID, int value);

    // ---- Over one device or all ----
    // Copies of the addresses of the device's proxies that are in use and need periodic
    // queries; the copies belong to the caller.
    void XgetAllDSPProxyParametersForDevice (juce::int64 deviceID, juce::OwnedArray<XDSPParameterID>& parameters);
    // What a read of the device's values asks for: the above, and the in-use parameters the
    // device reports by itself that have no value yet (the device reports them only to
    // subscribers, and only as they change; a control that never had a value stays offline
    // and is never subscribed).
    void XgetDSPProxyParametersToReadForDevice (juce::int64 deviceID, juce::OwnedArray<XDSPParameterID>& parameters);
    void XgetAllDSPProxyDeviceID (juce::Array<juce::int64>& deviceIDs);
    void XupdateDSPProxyOnlineStatus (juce::int64 deviceID, bool online);
    void XclearAllProxyObjectDeviceIDCache (juce::int64 deviceID);
    // Every generic proxy looks its protocol and messages up again, each once its running
    // requests have ended. Call after the generic protocol definitions were replaced and
    // before the old ones are deleted.
    void XreInitializeGenericProtocolDescription();

    // ---- Start and stop ----
    // Rebuilds the value-type cache and registers with the newer-family, older-family and
    // generic services and the network timer, in that order.
    void XstartService();
    // Leaves the services' and the timer's listener lists (shut-down, before the services stop).
    void XstopService();

    // The value type of a module's parameter from the cache; integer when absent.
    VelmarValueDataType XgetParameterValueType (const juce::String& moduleDefinitionName, juce::uint8 parameterNumber) const;

    // ---- Service listeners ----
    void XDSPOrvaneDataUpdated (juce::int64 deviceID, juce::int64 proxyKey, juce::String& value) override;
    void XObtainStartupSubscriptionList (juce::int64 deviceID, juce::Array<juce::String*>& targets) override;
    void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& reply) override;
    void XDSPGenericDataUpdated (XDSPGenericParameterID* parameterID, juce::var& value, bool createProxyIfNeeded) override;
    void XDSPSubscriptionStateChangedHandler (juce::uint64 deviceID, juce::String& target, bool subscribed) override;
    void XDSPKalimbreDataUpdated (juce::uint64 deviceID, XDSPVelmarParameterID* parameterID, juce::int32 value) override;
    // Sets interested when the device has a proxy; leaves it otherwise (the flag is shared by
    // the service's listeners).
    void XDSPQueryInterestedInDevice (juce::uint64 deviceID, bool& interested) override;
    // Starts the read-backs that failed sends owe, then sweeps the unused proxies.
    void XtimerCallback() override;

    // ---- Seen by tests ----
    int XgetNumDevices() const;
    int XgetNumProxies (juce::int64 deviceID) const;
    juce::StringArray XgetSubscriptionList (juce::int64 deviceID) const;

    // Object IDs of the proxy kinds.
    static constexpr VelmarObjectID C_velmarProxyID = 310001;
    static constexpr VelmarObjectID C_3rdPartyProxyID = 310002;
    static constexpr VelmarObjectID C_genericProxyID = 310003;

private:
    XDSPProxyManager();
    ~XDSPProxyManager() override;

    struct XDeviceProxies
    {
        juce::HashMap<juce::int64, XDSPProxy::Ptr> proxies { 101 };
        juce::Array<juce::String*> subscriptions;
    };
    using XDeviceEntry = std::shared_ptr<XDeviceProxies>;

    // The device's entry, made when missing (created true). Under the lock.
    XDeviceProxies& xensureDevice (juce::int64 deviceID, bool& created);
    XDSPProxy::Ptr xfindProxy (juce::int64 deviceID, juce::int64 proxyKey) const;
    // Enters the device in (or removes it from) the older-family service's list of devices
    // whose value broadcasts are passed on. Called under the lock (the service's list has a lock of
    // its own that calls out to nobody), so the list follows the map's order of changes.
    static void xregisterOlderFamilyInterest (juce::int64 deviceID, bool interested);
    // The manager's own copy of a target text (same text, same pointer). Under the lock.
    juce::String* xinternTarget (const juce::String& target);
    // Applies a device report to a found proxy (outside the lock).
    static void xapplyReport (XDSPProxy& proxy, juce::var& value);
    static void xapplyReport (XDSPProxy& proxy, const juce::String& text);
    // Copies of the addresses of the device's proxies that are in use and pass the test.
    void xcopyParametersInUse (juce::int64 deviceID, const std::function<bool (const XDSPProxy&, const XDSPParameterID&)>& wanted,
                               juce::OwnedArray<XDSPParameterID>& parameters);
    // A read for every shown, online proxy whose send failed and that has none running.
    void xstartOwedReadBacks();
    void xsweepUnusedProxies();
    void xconstructParamDataTypeCache();
    static juce::int64 xmakeValueTypeKey (const juce::String& moduleDefinitionName, juce::uint8 parameterNumber);

    mutable juce::CriticalSection lock;
    juce::HashMap<juce::int64, XDeviceEntry> proxyMap { 101 };
    juce::OwnedArray<juce::String> targetTexts;
    juce::HashMap<juce::String, juce::String*> targetIndex { 101 };

    mutable juce::CriticalSection valueTypeLock;
    juce::HashMap<juce::int64, int> valueTypeCache { 101 };

    JUCE_DECLARE_NON_COPYABLE (XDSPProxyManager)
};
