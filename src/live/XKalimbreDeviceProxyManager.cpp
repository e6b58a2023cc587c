#include "live/XKalimbreDeviceProxyManager.h"
#include "live/XDSPProxyManager.h"
#include "live/XMessageThreadHold.h"
#include "ids/XKalimbreDeviceID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XLogger.h"

std::atomic<XKalimbreDeviceProxyManager*> XKalimbreDeviceProxyManager::C_Singleton { nullptr };

namespace
{
    juce::CriticalSection& xkalimbreManagerCreateLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    const juce::String C_prefix ("XKalimbreDeviceProxyManager::");
}

XKalimbreDeviceProxyManager* XKalimbreDeviceProxyManager::XgetInstance()
{
    if (auto* existing = C_Singleton.load())
        return existing;
    const juce::ScopedLock sl (xkalimbreManagerCreateLock());
    if (C_Singleton.load() == nullptr)
    {
        auto* manager = new XKalimbreDeviceProxyManager();
        C_Singleton = manager;
        XDeviceProxyDirectory::XsetDirectory (XOLDER_FAMILY, manager);
    }
    return C_Singleton.load();
}

void XKalimbreDeviceProxyManager::XdeleteInstance()
{
    const juce::ScopedLock sl (xkalimbreManagerCreateLock());
    if (auto* manager = C_Singleton.exchange (nullptr))
    {
        XDeviceProxyDirectory::XsetDirectory (XOLDER_FAMILY, nullptr);
        delete manager;
    }
}

XKalimbreDeviceProxyManager::XKalimbreDeviceProxyManager() = default;

XKalimbreDeviceProxyManager::~XKalimbreDeviceProxyManager()
{
    juce::Array<XKalimbreDeviceProxy::Ptr> proxies;
    {
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<juce::int64, XKalimbreDeviceProxy::Ptr>::Iterator it (proxyMap); it.next();)
            proxies.add (it.getValue());
        for (juce::HashMap<int, XKalimbreDeviceProxy::Ptr>::Iterator it (nameMap); it.next();)
            proxies.addIfNotAlreadyThere (it.getValue());
        proxyMap.clear();
        nameMap.clear();
        missedHeartBeats.clear();
    }
    // Off the tick, so that nothing but their other holders keeps them.
    for (auto& proxy : proxies)
        proxy->XdetachFromTimer();
}

void XKalimbreDeviceProxyManager::XaddProxyAddedListener (XProxyListener* l) { addedListeners.Xadd (l); }
void XKalimbreDeviceProxyManager::XremoveProxyAddedListener (XProxyListener* l) { addedListeners.Xremove (l); }
void XKalimbreDeviceProxyManager::XaddProxyRemovedListener (XProxyListener* l) { removedListeners.Xadd (l); }
void XKalimbreDeviceProxyManager::XremoveProxyRemovedListener (XProxyListener* l) { removedListeners.Xremove (l); }

// ---- Lookups ----

XKalimbreDeviceProxy::Ptr XKalimbreDeviceProxyManager::XgetKalimbreDeviceProxy (juce::int64 deviceID)
{
    const juce::ScopedLock sl (lock);
    return proxyMap.contains (deviceID) ? proxyMap[deviceID] : nullptr;
}

std::unique_ptr<XDeviceID> XKalimbreDeviceProxyManager::XgetKalimbreDeviceIDObj (juce::int64 deviceID)
{
    auto proxy = XgetKalimbreDeviceProxy (deviceID);
    return proxy != nullptr ? proxy->XcopyDeviceID() : nullptr;
}

juce::Array<XKalimbreDeviceProxy::Ptr> XKalimbreDeviceProxyManager::XgetAllDeviceProxies()
{
    juce::Array<XKalimbreDeviceProxy::Ptr> all;
    const juce::ScopedLock sl (lock);
    for (juce::HashMap<juce::int64, XKalimbreDeviceProxy::Ptr>::Iterator it (proxyMap); it.next();)
        all.add (it.getValue());
    return all;
}

std::shared_ptr<XDeviceID> XKalimbreDeviceProxyManager::XcopyDeviceIdentity (juce::uint64 deviceID)
{
    auto copy = XgetKalimbreDeviceIDObj ((juce::int64) deviceID);
    return std::shared_ptr<XDeviceID> (std::move (copy));
}

bool XKalimbreDeviceProxyManager::XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online)
{
    auto proxy = XgetKalimbreDeviceProxy ((juce::int64) deviceID);
    if (proxy == nullptr)
        return false;
    online = proxy->XgetProxyOnlineStatus();
    return true;
}

int XKalimbreDeviceProxyManager::XgetNumProxies() const
{
    const juce::ScopedLock sl (lock);
    return proxyMap.size();
}

int XKalimbreDeviceProxyManager::XgetMissedHeartBeatCount (juce::int64 deviceID) const
{
    const juce::ScopedLock sl (lock);
    return missedHeartBeats.contains (deviceID) ? missedHeartBeats[deviceID] : 0;
}

XKalimbreDeviceProxy::Ptr XKalimbreDeviceProxyManager::XgetProxyByName (const juce::String& name) const
{
    const juce::ScopedLock sl (lock);
    const int key = name.hashCode();
    return nameMap.contains (key) ? nameMap[key] : nullptr;
}

// ---- Heartbeats ----

void XKalimbreDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 id, juce::uint16 status)
{
    const auto deviceID = (juce::int64) id;
    auto proxy = XgetKalimbreDeviceProxy (deviceID);
    if (proxy != nullptr && ((status & 1) == 0 || proxy->XgetProxyOnlineStatus()))
    {
        {
            const juce::ScopedLock sl (lock);
            missedHeartBeats.remove (deviceID);
        }
        proxy->XsetDeviceIDStatusFlag (status);
        proxy->XsetDeviceOnlineStatus (true);
        return;
    }

    int count = 0;
    {
        const juce::ScopedLock sl (lock);
        count = (missedHeartBeats.contains (deviceID) ? missedHeartBeats[deviceID] : 0) + 1;
        missedHeartBeats.set (deviceID, count);
    }
    if (count <= 128)
    {
        if (juce::isPowerOfTwo (count))
        {
            XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceHeartBeatReceived: *** Sending missed device info request!");
            XKalimbreService::C_Singleton.XsendDeviceInfoRequest();
        }
    }
    else if (count % 128 == 0)
    {
        XKalimbreService::C_Singleton.XsendDeviceInfoRequest();
    }
}

// ---- Device information ----

XKalimbreDeviceProxy::Ptr XKalimbreDeviceProxyManager::xcreateProxy (XDeviceID* reported)
{
    auto* definition = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (reported->modelName));
    const int objectID = definition != nullptr && definition->deviceModel != nullptr ? definition->deviceModel->proxyID : 0;
    if (definition == nullptr || objectID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported->name + "\" device Model \"" + reported->modelName + "\"");
        return nullptr;
    }

    auto* newIdentity = new XKalimbreDeviceID();
    newIdentity->XcopyFromIDObject (reported, false);
    auto* object = XBaseObject::XcreateObject ((VelmarObjectID) objectID, nullptr, newIdentity);
    if (object == nullptr)
    {
        delete newIdentity;
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported->name + "\" device Model \"" + reported->modelName + "\"");
        return nullptr;
    }
    // Held at once, so that a kind refused below is released properly.
    XBaseProxy::Ptr held (dynamic_cast<XBaseProxy*> (object));
    XKalimbreDeviceProxy::Ptr proxy (dynamic_cast<XKalimbreDeviceProxy*> (object));
    if (held == nullptr)
        delete object;
    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported->name + "\" device Model \"" + reported->modelName + "\"");
        return nullptr;
    }
    proxy->XsetDeviceDefinitionCache (definition);
    return proxy;
}

bool XKalimbreDeviceProxyManager::xaddDeviceProxy (const XKalimbreDeviceProxy::Ptr& proxy)
{
    const auto identity = proxy->XcopyDeviceID();
    const auto deviceID = (juce::int64) identity->deviceID;
    bool added = false;
    XKalimbreDeviceProxy::Ptr replaced;
    {
        const juce::ScopedLock sl (lock);
        if (! proxyMap.contains (deviceID))
        {
            proxyMap.set (deviceID, proxy);
            added = true;
        }
        else if (proxyMap[deviceID] != proxy)
        {
            XLogger::Xlog (XLOG_ERROR, "xaddDeviceProxy: try to add in duplicate device ID \"" + juce::String (deviceID)
                                           + "\" device Name \"" + identity->name + "\"");
            replaced = proxyMap[deviceID];
            proxyMap.set (deviceID, proxy);
        }

        if (identity->name.isNotEmpty())
        {
            const int key = identity->name.hashCode();
            if (! nameMap.contains (key))
                nameMap.set (key, proxy);
            else if (nameMap[key] != proxy)
            {
                XLogger::Xlog (XLOG_ERROR, "xaddDeviceProxy: try to add in duplicate device Name \"" + juce::String (deviceID)
                                               + "\" device Name \"" + identity->name + "\"");
                nameMap.set (key, proxy);
            }
        }
    }
    // A proxy another report made meanwhile leaves the tick, which would otherwise keep it alive;
    // parameter proxies that read its identity look the device up again.
    if (replaced != nullptr)
    {
        replaced->XdetachFromTimer();
        XDSPProxyManager::XgetInstance()->XclearAllProxyObjectDeviceIDCache (deviceID);
    }
    return added;
}

bool XKalimbreDeviceProxyManager::xremoveDeviceProxy (juce::int64 deviceID, const XKalimbreDeviceProxy::Ptr& proxy)
{
    {
        const juce::ScopedLock sl (lock);
        if (! proxyMap.contains (deviceID) || proxyMap[deviceID] != proxy)
        {
            XLogger::Xlog (XLOG_ERROR, "xremoveDeviceProxy: Cannot find Kalimbre Device Proxy to delete");
            return false;
        }
        proxyMap.remove (deviceID);
        juce::Array<int> keys;
        for (juce::HashMap<int, XKalimbreDeviceProxy::Ptr>::Iterator it (nameMap); it.next();)
            if (it.getValue() == proxy)
                keys.add (it.getKey());
        for (auto key : keys)
            nameMap.remove (key);
        missedHeartBeats.remove (deviceID);
    }
    removedListeners.XcallReverse ([&] (XProxyListener& l) { l.XproxyRemovedHandler (proxy.get()); });
    XDSPProxyManager::XgetInstance()->XclearAllProxyObjectDeviceIDCache (deviceID);
    // Off the tick; the last holder's release deletes it.
    proxy->XdetachFromTimer();
    return true;
}

void XKalimbreDeviceProxyManager::XDeviceInfoReceived (juce::uint64 id, XDeviceID* identity, bool online)
{
    if (identity == nullptr)
        return;
    const auto deviceID = (juce::int64) id;
    auto existing = XgetKalimbreDeviceProxy (deviceID);

    if (existing != nullptr
        && (existing->XgetProxyOnlineStatus() || existing->XgetDeviceModelName() == identity->modelName))
    {
        existing->XcheckAndUpdateDeviceID (identity);
        existing->XsetDeviceOnlineStatus (online);
        return;
    }

    if (existing != nullptr)
    {
        // Another model came back: the old proxy goes only when the message thread can be held
        // while its holders are told; otherwise it stays mapped and the next report retries.
        XMessageThreadHold hold;
        if (! hold.gained)
            return;
        xremoveDeviceProxy (deviceID, existing);
    }

    auto proxy = xcreateProxy (identity);
    if (proxy == nullptr)
        return;

    if (xaddDeviceProxy (proxy))
    {
        XMessageThreadHold hold;
        if (hold.gained)
            addedListeners.XcallReverse ([&] (XProxyListener& l) { l.XproxyAddedHandler (proxy.get()); });
    }
    proxy->XsetDeviceOnlineStatus (online);
    // A report on another thread may have replaced this proxy meanwhile: it leaves the tick again.
    if (XgetKalimbreDeviceProxy (deviceID) != proxy)
        proxy->XdetachFromTimer();
}

// ---- Reports handed to the proxies ----

void XKalimbreDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 id, bool first, bool last, const juce::String& text,
                                                             double fraction)
{
    auto proxy = XgetKalimbreDeviceProxy ((juce::int64) id);
    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceLocalProgressUpdate: Error locating device proxy object");
        return;
    }
    proxy->XupdateDeviceIDLocalProgress (first, last, text, fraction);
}

void XKalimbreDeviceProxyManager::XDevicePresetRecalled (juce::uint64 id)
{
    if (auto proxy = XgetKalimbreDeviceProxy ((juce::int64) id))
        proxy->XdevicePresetRecalled();
}

void XKalimbreDeviceProxyManager::XDeviceNetlistRenewed (juce::uint64 id)
{
    if (auto proxy = XgetKalimbreDeviceProxy ((juce::int64) id))
        proxy->XdeviceNetlistRenewed();
}

void XKalimbreDeviceProxyManager::XDeviceUDPTestResultReceived (juce::uint64 id)
{
    if (auto proxy = XgetKalimbreDeviceProxy ((juce::int64) id))
        proxy->XcountUDPTestReply();
}
