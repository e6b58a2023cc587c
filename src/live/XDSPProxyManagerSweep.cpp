/*
 * Registers the manager with the four DSP services and the network timer, keeps a table from
 * module name and parameter number to value type, and on each timer tick runs two jobs, each gated
 * by its own static flag on XDSPProxy. The value-type table is built without a lock and swapped in
 * whole under valueTypeLock. The read-back job and the sweep both gather proxies under the
 * manager's lock and act on them after releasing it. The sweep edits proxyMap, each device's
 * subscription list and the older family's interest list under that lock, then sends one
 * unsubscription message per device without it.
 */
#include "live/XDSPProxyManager.h"
#include "live/XDSPVelmarProxy.h"
#include "foundation/XLogger.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XParameterDefinition.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceID.h"
#include "network/XNetworkTimerManager.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/X3rdPartyService.h"
#include <map>

// The manager's start and stop, its value-type cache, the older family's interest list, the
// read-backs owed by failed sends and the sweep of unused proxies.

void XDSPProxyManager::xregisterOlderFamilyInterest (juce::int64 deviceID, bool interested)
{
    // Keeps the older family's list of devices whose DSP broadcasts are wanted; the sweep calls
    // this with false for each device it drops and with true for each device still holding
    // proxies.
    if (interested)
        XKalimbreService::C_Singleton.XaddInterestedDSPBroadcastDeviceID (deviceID);
    else
        XKalimbreService::C_Singleton.XremoveInterestedDSPBroadcastDeviceID (deviceID);
}

void XDSPProxyManager::XstartService()
{
    // Filled before the listeners are added; any key missing from it reads as
    // VELMAR_VALUE_INTEGER.
    xconstructParamDataTypeCache();
    XOrvaneService::C_Singleton.XaddDSPServiceListener (this);
    XKalimbreService::C_Singleton.XaddDSPServiceListener (this);
    XGenericDSPService::C_Singleton.XaddDSPServiceListener (this);
    X3rdPartyService::C_Singleton.XaddDSPServiceListener (this);
    // With no timer instance nothing ticks, so owed read-backs and the sweep of unused proxies
    // never run.
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);
}

void XDSPProxyManager::XstopService()
{
    XOrvaneService::C_Singleton.XremoveDSPServiceListener (this);
    XKalimbreService::C_Singleton.XremoveDSPServiceListener (this);
    XGenericDSPService::C_Singleton.XremoveDSPServiceListener (this);
    X3rdPartyService::C_Singleton.XremoveDSPServiceListener (this);
    XNetworkTimerManager::XremoveFromExistingInstance (this);
}

// ---- Value types ----

juce::int64 XDSPProxyManager::xmakeValueTypeKey (const juce::String& moduleDefinitionName, juce::uint8 parameterNumber)
{
    // Hashes the name followed by the parameter number in decimal: module EQ with parameter 7
    // hashes the text EQ7. Pairs that meet on one text or one hash share a key; the table builder
    // keeps the first and logs the rest.
    return (moduleDefinitionName + juce::String ((int) parameterNumber)).hashCode64();
}

VelmarValueDataType XDSPProxyManager::XgetParameterValueType (const juce::String& moduleDefinitionName, juce::uint8 parameterNumber) const
{
    const auto key = xmakeValueTypeKey (moduleDefinitionName, parameterNumber);
    const juce::ScopedLock sl (valueTypeLock);
    return valueTypeCache.contains (key) ? (VelmarValueDataType) valueTypeCache[key] : VELMAR_VALUE_INTEGER;
}

void XDSPProxyManager::xconstructParamDataTypeCache()
{
    // Built locally with 101 hash slots, so readers keep the old table until the swap below and
    // then see the new one whole.
    juce::HashMap<juce::int64, int> cache { 101 };
    auto& definitions = XDefinitionLibraryManager::C_Singleton;

    // Logic modules first (every parameter), then DSP modules (non-integer ones only).
    auto addLibrary = [&] (int libraryType, bool logic)
    {
        for (const auto id : definitions.XgetDefinitionIDList (libraryType))
        {
            auto* module = dynamic_cast<XDSPModuleDefinition*> (definitions.XgetDefinition ((juce::uint32) id));
            if (module == nullptr)
                continue;
            for (const auto number : module->parameterOrder)
            {
                const auto parameterNumber = (juce::uint8) number;
                auto* parameter = module->XgetParameterDefinition ((int) parameterNumber);
                // Logic modules keep every parameter that is a control parameter definition; DSP
                // modules keep only DSP parameter definitions with a nonzero valueType, so a DSP
                // parameter of type 0 falls to the integer default unless a logic entry holds its
                // key.
                if (logic ? dynamic_cast<XCTLParameterDefinition*> (parameter) == nullptr
                          : (dynamic_cast<XDSPParameterDefinition*> (parameter) == nullptr || parameter->valueType == 0))
                    continue;
                const auto key = xmakeValueTypeKey (module->name, parameterNumber);
                // The first entry for a key wins, so a logic entry outranks a DSP entry with the
                // same key.
                if (cache.contains (key))
                {
                    XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID " + module->name
                                                   + " : " + juce::String ((int) parameterNumber));
                    continue;
                }
                cache.set (key, parameter->valueType);
            }
        }
    };
    addLibrary (VELMAR_DEF_LIB_CTL, true);
    addLibrary (VELMAR_DEF_LIB_DSP, false);

    const juce::ScopedLock sl (valueTypeLock);
    valueTypeCache.swapWith (cache);
}

// ---- Sweep ----

void XDSPProxyManager::XtimerCallback()
{
    xstartOwedReadBacks();
    xsweepUnusedProxies();
}

void XDSPProxyManager::xstartOwedReadBacks()
{
    // exchange reads and lowers the flag in one step; a raise that lands after it is seen on the
    // next tick.
    if (! XDSPProxy::C_needDSPProxyReadBack.exchange (false))
        return;
    // Proxies whose send failed read the device's value back, one read at a time each, while
    // they are shown and their device is online; the flag stays up while any still owes one.
    juce::Array<XDSPProxy::Ptr> owing;
    {
        // Candidates are collected under the lock and started only after it is released.
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, XDeviceEntry>::Iterator device (proxyMap); device.next();)
            for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator proxy (device.getValue()->proxies); proxy.next();)
                if (auto candidate = proxy.getValue(); candidate != nullptr && candidate->XisReadBackOwed())
                    owing.add (candidate);
    }
    if (owing.isEmpty())
        return;
    // Raised again as soon as any proxy owes a read-back, including the ones skipped below, so the
    // next tick looks again.
    XDSPProxy::C_needDSPProxyReadBack = true;
    // Proxies with no users or an offline device keep their debt and are tried on a later tick.
    for (auto& proxy : owing)
        if (proxy->XgetUseCount() > 0 && proxy->XgetProxyOnlineStatus())
            proxy->XstartReadBack();
}

void XDSPProxyManager::xsweepUnusedProxies()
{
    if (! XDSPProxy::C_needDSPProxyCleanup.exchange (false))
        return;

    juce::Array<XDSPProxy::Ptr> removed;
    {
        // Device IDs are sorted into emptied and kept during the iteration and acted on
        // afterwards, so proxyMap is not edited while it is iterated.
        juce::Array<juce::int64> emptied, kept;
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, XDeviceEntry>::Iterator device (proxyMap); device.next();)
        {
            auto& entry = *device.getValue();
            juce::Array<juce::int64> keys;
            for (juce::HashMap<juce::int64, XDSPProxy::Ptr>::Iterator proxy (entry.proxies); proxy.next();)
            {
                const auto candidate = proxy.getValue();
                // A proxy goes when its use count is zero or below; null entries stay in place and
                // keep their device in the kept list.
                if (candidate != nullptr && candidate->XgetUseCount() <= 0)
                    keys.add (proxy.getKey());
            }
            for (const auto key : keys)
            {
                // The reference is taken before removal, so the proxy lives on in removed until
                // the end of this method.
                XDSPProxy::Ptr proxy = entry.proxies[key];
                entry.proxies.remove (key);
                if (auto* velmar = dynamic_cast<XDSPVelmarProxy*> (proxy.get()))
                {
                    // The subscription entry is found through targetIndex by control string; an
                    // address absent from the index leaves the subscriptions alone.
                    if (auto* address = velmar->XgetVelmarParameterID())
                        if (targetIndex.contains (address->controlString))
                            entry.subscriptions.removeAllInstancesOf (targetIndex[address->controlString]);
                    velmar->XremoveDSPVelmarProxyListener (this);
                }
                removed.add (proxy);
            }
            (entry.proxies.size() == 0 ? emptied : kept).add (device.getKey());
        }
        for (const auto deviceID : emptied)
        {
            proxyMap.remove (deviceID);
            xregisterOlderFamilyInterest (deviceID, false);
        }
        for (const auto deviceID : kept)
            xregisterOlderFamilyInterest (deviceID, true);
    }

    // Withdraw the subscriptions of the removed proxies: one message per device. Sent without
    // the lock; the texts are the manager's own and stay valid.
    struct XGroup
    {
        std::shared_ptr<XDeviceID> identity;
        juce::Array<juce::String*> targets;
    };
    // Removed proxies are grouped by device ID, each group keeping the identity of the first proxy
    // seen for that device.
    std::map<juce::uint64, XGroup> groups;
    for (auto& proxy : removed)
    {
        auto* velmar = dynamic_cast<XDSPVelmarProxy*> (proxy.get());
        auto* address = velmar != nullptr ? velmar->XgetVelmarParameterID() : nullptr;
        // Only Orvane addresses with module type 1 or 9 are unsubscribed; other proxies, and those
        // without a cached identity, are skipped.
        if (address == nullptr || address->dspType != VELMAR_DSP_TYPE_ORVANE
            || (address->XgetDSPModType() != 1 && address->XgetDSPModType() != 9))
            continue;
        auto identity = velmar->XgetDeviceIDCache();
        if (identity == nullptr)
            continue;
        auto& group = groups[identity->deviceID];
        if (group.identity == nullptr)
            group.identity = identity;
        juce::String* text = nullptr;
        {
            const juce::ScopedLock sl (lock);
            // addIfNotAlreadyThere compares pointers, so a control string repeated within one
            // device is listed once when interning gives it the same pointer.
            text = xinternTarget (address->controlString);
        }
        group.targets.addIfNotAlreadyThere (text);
    }
    for (auto& group : groups)
        XOrvaneService::C_Singleton.XsendDSPUnsubscriptionMessage (group.second.identity.get(), group.second.targets);

    // The map's references go here, on the message thread.
    removed.clear();
}
