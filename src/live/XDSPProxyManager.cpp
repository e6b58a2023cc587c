/*
 * Keeps, per device, a map from parameter key to a counted proxy reference, plus that device's
 * subscribed targets, and routes device reports from the protocol services to the matching proxy.
 * A proxy is made on first demand: a visitor picks the proxy kind from the address, the object
 * factory builds it, and it is set up outside the lock before being entered. The map lock is held
 * only while reading or changing the maps. Paths that act on proxies first copy references into a
 * local array, release the lock, and then call the proxies.
 */
#include "live/XDSPProxyManager.h"
#include "live/XDSPVelmarProxy.h"
#include "live/XDSPGenericProxy.h"
#include "live/XDeviceProxyDirectory.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDeviceID.h"
#include "network/XNetworkTimerManager.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/generic/XGenericDSPService.h"

// Read without any lock on the fast path of XgetInstance; written only while C_managerCreateLock
// is held.
std::atomic<XDSPProxyManager*> XDSPProxyManager::C_Singleton { nullptr };

namespace
{
    // Serialises the creation and the deletion of the singleton so that only one manager is ever
    // built at a time.
    juce::CriticalSection C_managerCreateLock;

    // A newer-family parameter that devices report by subscription.
    bool xisSubscribable (const XDSPParameterID& parameterID)
    {
        return parameterID.XisOnDSPType (VELMAR_DSP_TYPE_ORVANE)
            && (parameterID.XgetDSPModType() == 1 || parameterID.XgetDSPModType() == 9);
    }

    // The object ID of the proxy kind that serves an address of each kind.
    class XProxyKindChooser : public XDSPParameterIDConstVisitor
    {
    public:
        // Each overload records the proxy kind for its address kind; an address whose Xaccept
        // calls none of them leaves VELMAR_NO_OBJECT_ID, and XgetDSPProxyObject then returns null.
        void XvisitVelmar (const XDSPVelmarParameterID&) override { kind = XDSPProxyManager::C_velmarProxyID; }
        void Xvisit3rdParty (const XDSP3rdPartyParameterID&) override { kind = XDSPProxyManager::C_3rdPartyProxyID; }
        void XvisitGeneric (const XDSPGenericParameterID&) override { kind = XDSPProxyManager::C_genericProxyID; }

        VelmarObjectID kind = VELMAR_NO_OBJECT_ID;   // a plain address has none
    };
}

// Double-checked creation: the unlocked load covers the common case, and the second check under
// the lock stops two threads racing on first use from building two managers.
XDSPProxyManager* XDSPProxyManager::XgetInstance()
{
    if (auto* manager = C_Singleton.load())
        return manager;
    const juce::ScopedLock sl (C_managerCreateLock);
    if (C_Singleton.load() == nullptr)
        C_Singleton = new XDSPProxyManager();
    return C_Singleton.load();
}

// The exchange clears the pointer under the lock so later XgetInstance calls stop returning this
// manager; the delete runs after the lock is released, so the destructor never runs while
// C_managerCreateLock is held.
void XDSPProxyManager::XdeleteInstance()
{
    XDSPProxyManager* manager = nullptr;
    {
        const juce::ScopedLock sl (C_managerCreateLock);
        manager = C_Singleton.exchange (nullptr);
    }
    delete manager;
}

XDSPProxyManager::XDSPProxyManager() = default;

// Proxy references are collected and the map cleared under the lock; the listener removal happens
// afterwards, outside it, keeping to the rule that no proxy is touched under the manager's lock.
XDSPProxyManager::~XDSPProxyManager()
{
    juce::Array<XDSPProxy::Ptr> proxies;
    {
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, XDeviceEntry>::Iterator device (proxyMap); device.next();)
            for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator entry (device.getValue()->proxies); entry.next();)
                proxies.add (entry.getValue());
        proxyMap.clear();
    }
    for (auto& proxy : proxies)
        if (auto* velmar = dynamic_cast<XDSPVelmarProxy*> (proxy.get()))
            velmar->XremoveDSPVelmarProxyListener (this);
    // Dropping the local references here may release the last reference to each proxy.
    proxies.clear();
    const juce::ScopedLock sl (valueTypeLock);
    valueTypeCache.clear();
}

// ---- Maps ----

XDSPProxyManager::XDeviceProxies& XDSPProxyManager::xensureDevice (juce::int64 deviceID, bool& created)
{
    // The caller must hold the lock; created is only ever set to true, never back to false, so
    // callers reset it before reuse (see XgetDSPProxyObject).
    if (! proxyMap.contains (deviceID))
    {
        proxyMap.set (deviceID, std::make_shared<XDeviceProxies>());
        created = true;
    }
    // The reference points into the shared_ptr's object, so it stays valid even if the HashMap
    // rehashes while the caller still holds it.
    return *proxyMap[deviceID];
}

XDSPProxy::Ptr XDSPProxyManager::xfindProxy (juce::int64 deviceID, juce::int64 proxyKey) const
{
    const juce::ScopedLock sl (lock);
    if (! proxyMap.contains (deviceID))
        return nullptr;
    const auto& proxies = proxyMap[deviceID]->proxies;
    // Returns a counted reference, so report paths can use the proxy after the lock is released
    // even if a sweep removes it from the map.
    return proxies.contains (proxyKey) ? proxies[proxyKey] : XDSPProxy::Ptr();
}

// Same text, same pointer: a second call with "A" returns the String* stored by the first. The
// strings are owned by targetTexts, which this code only ever adds to.
juce::String* XDSPProxyManager::xinternTarget (const juce::String& target)
{
    if (targetIndex.contains (target))
        return targetIndex[target];
    auto* text = targetTexts.add (new juce::String (target));
    targetIndex.set (target, text);
    return text;
}

// ---- Creation and lookup ----

XDSPProxy::Ptr XDSPProxyManager::XgetDSPProxyObject (juce::int64 deviceID, XDSPParameterID* parameterID)
{
    if (parameterID == nullptr)
        return nullptr;
    // The key is unique only within a device; proxies are stored per device entry.
    const auto key = (juce::int64) parameterID->XgenerateProxyKey();
    const bool subscribable = xisSubscribable (*parameterID);
    const bool olderFamily = parameterID->XisOnDSPType (VELMAR_DSP_TYPE_KALIMBRE);

    bool created = false;
    {
        const juce::ScopedLock sl (lock);
        auto& device = xensureDevice (deviceID, created);
        // Interest is registered only when the device entry is new, and this happens under the
        // lock so the older-family service's list changes in the same order as the map.
        if (created && olderFamily)
            xregisterOlderFamilyInterest (deviceID, true);
        // Fast path: an existing proxy is returned without building anything.
        if (device.proxies.contains (key))
            return device.proxies[key];
    }

    // Made, set up and initialised without the lock.
    XProxyKindChooser chooser;
    parameterID->Xaccept (chooser);
    const auto kind = chooser.kind;
    if (kind == VELMAR_NO_OBJECT_ID)
        return nullptr;

    // If the factory's object is not an XDSPProxy, the Ptr does not own it, so it is deleted by
    // hand.
    auto* object = XBaseObject::XcreateObject (kind, nullptr, nullptr);
    XDSPProxy::Ptr proxy (dynamic_cast<XDSPProxy*> (object));
    if (proxy == nullptr)
    {
        delete object;
        return nullptr;
    }
    // Velmar proxies take the device's status from the directory; when the directory does not know
    // the device, the proxy keeps the offline state set by its initialisation. Every other kind
    // starts online.
    if (kind == C_velmarProxyID)
    {
        bool online = false;
        if (XDeviceProxyDirectory::XfindDeviceOnlineStatus ((juce::uint64) deviceID, online))
            proxy->XsetProxyOnlineStatus (online);
    }
    else
    {
        proxy->XsetProxyOnlineStatus (true);
    }
    proxy->XinitializeDSPProxyObject (parameterID);

    // Another thread may have entered a proxy for the key meanwhile: that one wins. A sweep
    // may have removed the device meanwhile: it is entered again.
    XDSPProxy::Ptr result;
    // Reset because xensureDevice never clears the flag; this way the second block registers
    // interest only if a sweep removed the device between the two locked blocks.
    created = false;
    {
        const juce::ScopedLock sl (lock);
        auto& device = xensureDevice (deviceID, created);
        if (created && olderFamily)
            xregisterOlderFamilyInterest (deviceID, true);
        // The proxy built by this call loses the race and is released when the function returns.
        // It was never made a listener, so nothing keeps a pointer to it.
        if (device.proxies.contains (key))
        {
            result = device.proxies[key];
        }
        else
        {
            device.proxies.set (key, proxy);
            // Only newer-family, subscribable Velmar proxies get the manager as a listener.
            if (subscribable)
                if (auto* velmar = dynamic_cast<XDSPVelmarProxy*> (proxy.get()))
                    velmar->XaddDSPVelmarProxyListener (this);
            result = proxy;
        }
    }
    // A new proxy bound while the generic protocol library was being replaced is bound again
    // (the re-binding of the replacement may have missed it). Only the new one: the caller may
    // be a request of an existing proxy.
    if (result == proxy)
        if (auto* generic = dynamic_cast<XDSPGenericProxy*> (result.get()))
            generic->XrenewStaleBinding();
    return result;
}

XDSPProxy::Ptr XDSPProxyManager::XgetExistingDSPProxyObject (juce::int64 deviceID, XDSPParameterID* parameterID)
{
    if (parameterID == nullptr)
        return nullptr;
    return xfindProxy (deviceID, (juce::int64) parameterID->XgenerateProxyKey());
}

bool XDSPProxyManager::XhasDSPProxy (juce::int64 deviceID, XDSPParameterID* parameterID)
{
    return XgetExistingDSPProxyObject (deviceID, parameterID) != nullptr;
}

// ---- Reports ----

void XDSPProxyManager::xapplyReport (XDSPProxy& proxy, juce::var& value)
{
    // The value is offered first, so the online and first-received change messages follow it. The
    // proxy may ignore the value while a write of its own is pending or being sent, but it is
    // still marked online and received.
    proxy.XupdateUIObject (value);
    proxy.XsetProxyOnlineStatus (true);
    proxy.XmarkValueReceived();
}

void XDSPProxyManager::xapplyReport (XDSPProxy& proxy, const juce::String& text)
{
    juce::var value;
    // Velmar proxies convert the text according to their value data type; every other kind goes
    // through XUtility::XparseLeadingInt.
    if (auto* velmar = dynamic_cast<XDSPVelmarProxy*> (&proxy))
        XUtility::XconvertStringToVarDataValue (value, velmar->XgetValueDataType(), text);
    else
        value = XUtility::XparseLeadingInt (text);
    xapplyReport (proxy, value);
}

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameterID, juce::String& text)
{
    if (parameterID == nullptr)
        return;
    // Unlike the service callbacks below, these bulk-read paths create the proxy when it is
    // missing. The device is taken from the address's physical ID.
    if (auto proxy = XgetDSPProxyObject ((juce::int64) parameterID->XgetDevicePhysicalID(), parameterID))
        xapplyReport (*proxy, text);
}

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameterID, int number)
{
    if (parameterID == nullptr)
        return;
    if (auto proxy = XgetDSPProxyObject ((juce::int64) parameterID->XgetDevicePhysicalID(), parameterID))
    {
        juce::var value (number);
        xapplyReport (*proxy, value);
    }
}

void XDSPProxyManager::XDSPOrvaneDataUpdated (juce::int64 deviceID, juce::int64 proxyKey, juce::String& text)
{
    // A report for a key with no proxy is dropped; this path never creates one.
    if (auto proxy = xfindProxy (deviceID, proxyKey))
        xapplyReport (*proxy, text);
}

void XDSPProxyManager::XDSPKalimbreDataUpdated (juce::uint64 deviceID, XDSPVelmarParameterID* parameterID, juce::int32 number)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XDSPKalimbreDataUpdated: Parameter ID not valid");
        return;
    }
    if (auto proxy = xfindProxy ((juce::int64) deviceID, (juce::int64) parameterID->XgenerateProxyKey()))
    {
        juce::var value ((int) number);
        xapplyReport (*proxy, value);
    }
}

void XDSPProxyManager::XDSPQueryInterestedInDevice (juce::uint64 deviceID, bool& interested)
{
    const juce::ScopedLock sl (lock);
    // The flag is only ever raised here; a device entry whose proxy map is empty counts as not
    // interested.
    if (proxyMap.contains ((juce::int64) deviceID) && proxyMap[(juce::int64) deviceID]->proxies.size() > 0)
        interested = true;
}

void XDSPProxyManager::XDSPGenericDataUpdated (XDSPGenericParameterID* parameterID, juce::var& value, bool createProxyIfNeeded)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid");
        return;
    }
    const auto deviceID = (juce::int64) parameterID->XgetDevicePhysicalID();
    auto proxy = xfindProxy (deviceID, (juce::int64) parameterID->XgenerateProxyKey());
    // A proxy is created only when the service asks for it; otherwise a report for an unknown
    // parameter is dropped.
    if (proxy == nullptr && createProxyIfNeeded)
        proxy = XgetDSPProxyObject (deviceID, parameterID);
    if (proxy == nullptr)
        return;
    // A proxy made here takes the value before it counts as received.
    proxy->XupdateUIObject (value);
    proxy->XmarkValueReceived();
}

// The reply's contents are not used; the report only marks the proxy as having received a value.
void XDSPProxyManager::XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock&)
{
    if (parameterID == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid");
        return;
    }
    if (auto proxy = xfindProxy ((juce::int64) parameterID->XgetDevicePhysicalID(), (juce::int64) parameterID->XgenerateProxyKey()))
        proxy->XmarkValueReceived();
}

// ---- Subscriptions ----

void XDSPProxyManager::XDSPSubscriptionStateChangedHandler (juce::uint64 deviceID, juce::String& target, bool subscribed)
{
    // Changes for a device with no entry are logged and dropped. The target is interned even for
    // an unsubscribe, so its text stays in targetTexts.
    const juce::ScopedLock sl (lock);
    if (! proxyMap.contains ((juce::int64) deviceID))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list");
        return;
    }
    auto& list = proxyMap[(juce::int64) deviceID]->subscriptions;
    auto* text = xinternTarget (target);
    if (subscribed)
    {
        // Subscribing twice to the same target keeps a single entry, because interned texts
        // compare by pointer.
        list.addIfNotAlreadyThere (text);
        return;
    }
    if (list.removeAllInstancesOf (text) == 0)
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe");
}

void XDSPProxyManager::XObtainStartupSubscriptionList (juce::int64 deviceID, juce::Array<juce::String*>& targets)
{
    const juce::ScopedLock sl (lock);
    // Copies the pointer array; the strings themselves stay owned by the manager.
    if (proxyMap.contains (deviceID))
        targets = proxyMap[deviceID]->subscriptions;
}

// ---- Over one device or all ----

void XDSPProxyManager::xcopyParametersInUse (juce::int64 deviceID,
                                             const std::function<bool (const XDSPProxy&, const XDSPParameterID&)>& wanted,
                                             juce::OwnedArray<XDSPParameterID>& parameters)
{
    // A snapshot is taken under the lock, and the filter runs outside it, since the filter reads
    // proxy state and use counts.
    juce::Array<XDSPProxy::Ptr> proxies;
    {
        const juce::ScopedLock sl (lock);
        if (! proxyMap.contains (deviceID))
            return;
        for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator entry (proxyMap[deviceID]->proxies); entry.next();)
            proxies.add (entry.getValue());
    }
    for (auto& proxy : proxies)
    {
        auto* address = proxy->XgetParameterID();
        // Proxies with no users are skipped. A proxy without an address, or whose copy comes back
        // null, adds nothing.
        if (proxy->XgetUseCount() > 0 && address != nullptr && wanted (*proxy, *address))
            if (auto copy = address->XcreateCopy())
                parameters.add (copy.release());
    }
}

void XDSPProxyManager::XgetAllDSPProxyParametersForDevice (juce::int64 deviceID, juce::OwnedArray<XDSPParameterID>& parameters)
{
    xcopyParametersInUse (deviceID, [] (const XDSPProxy&, const XDSPParameterID& address)
    {
        return address.XneedPeriodicQueryFromNetwork();
    }, parameters);
}

void XDSPProxyManager::XgetDSPProxyParametersToReadForDevice (juce::int64 deviceID, juce::OwnedArray<XDSPParameterID>& parameters)
{
    xcopyParametersInUse (deviceID, [] (const XDSPProxy& proxy, const XDSPParameterID& address)
    {
        // Also asks for in-use proxies that have never received a value; for example, a subscribed
        // parameter that has not changed since the control attached.
        return address.XneedPeriodicQueryFromNetwork() || ! proxy.XhasReceivedValue();
    }, parameters);
}

void XDSPProxyManager::XgetAllDSPProxyDeviceID (juce::Array<juce::int64>& deviceIDs)
{
    const juce::ScopedLock sl (lock);
    for (juce::HashMap<juce::int64, XDeviceEntry>::Iterator device (proxyMap); device.next();)
        deviceIDs.add (device.getKey());
}

void XDSPProxyManager::XupdateDSPProxyOnlineStatus (juce::int64 deviceID, bool online)
{
    juce::Array<XDSPProxy::Ptr> proxies;
    {
        const juce::ScopedLock sl (lock);
        if (! proxyMap.contains (deviceID))
            return;
        for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator entry (proxyMap[deviceID]->proxies); entry.next();)
            proxies.add (entry.getValue());
    }
    // This runs outside the lock because setting the status may send a change message.
    for (auto& proxy : proxies)
        proxy->XsetProxyOnlineStatus (online);
}

void XDSPProxyManager::XclearAllProxyObjectDeviceIDCache (juce::int64 deviceID)
{
    const juce::ScopedLock sl (lock);
    if (! proxyMap.contains (deviceID))
        return;
    for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator entry (proxyMap[deviceID]->proxies); entry.next();)
        entry.getValue()->XclearDeviceIDCache();
}

void XDSPProxyManager::XreInitializeGenericProtocolDescription()
{
    // Collected under the lock, re-bound without it: a re-binding waits for the proxy's
    // running requests, and a running TCP request reports through this manager.
    ++XDSPGenericProxy::C_bindingEpoch;
    juce::Array<XDSPProxy::Ptr> generic;
    {
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, XDeviceEntry>::Iterator device (proxyMap); device.next();)
            for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator entry (device.getValue()->proxies); entry.next();)
                if (dynamic_cast<XDSPGenericProxy*> (entry.getValue().get()) != nullptr)
                    generic.add (entry.getValue());
    }
    for (auto& proxy : generic)
        static_cast<XDSPGenericProxy*> (proxy.get())->XreInitializeGenericProtocolDescription();
}

// ---- Seen by tests ----

int XDSPProxyManager::XgetNumDevices() const
{
    const juce::ScopedLock sl (lock);
    return proxyMap.size();
}

int XDSPProxyManager::XgetNumProxies (juce::int64 deviceID) const
{
    const juce::ScopedLock sl (lock);
    return proxyMap.contains (deviceID) ? proxyMap[deviceID]->proxies.size() : 0;
}

juce::StringArray XDSPProxyManager::XgetSubscriptionList (juce::int64 deviceID) const
{
    // Returns copies of the texts rather than the interned pointers, so the caller holds strings
    // of its own.
    juce::StringArray texts;
    const juce::ScopedLock sl (lock);
    if (proxyMap.contains (deviceID))
        for (auto* text : proxyMap[deviceID]->subscriptions)
            texts.add (*text);
    return texts;
}
