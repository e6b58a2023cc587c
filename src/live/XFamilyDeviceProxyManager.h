#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XLogger.h"
#include "foundation/XSharedListenerList.h"
#include "ids/XDeviceID.h"
#include "live/XDSPProxyManager.h"
#include "live/XDeviceProxyDirectory.h"
#include "live/XMessageThreadHold.h"
#include "live/XProxyListener.h"
#include <memory>

// What the device proxy managers of both families share: one proxy per device, found by device
// ID and by name; the listeners told of added and removed proxies; the directory's view of the
// proxies; and the making of a device's proxy anew when a device is new or came back as another
// model. Each family says how its proxy is made, keeps its heartbeat accounting under the same
// lock and names its log lines.
//
// Maps hold references; lookups hand out references or identity copies, so a removed proxy
// lives on until its last holder (a running command, a physical device) lets go.
template <typename ProxyType>
class XFamilyDeviceProxyManager : public XDeviceProxyDirectory
{
public:
    using ProxyPtr = juce::ReferenceCountedObjectPtr<ProxyType>;

    // References to every proxy.
    juce::Array<ProxyPtr> XgetAllDeviceProxies() const
    {
        juce::Array<ProxyPtr> all;
        const juce::ScopedLock sl (lock);
        for (typename ProxyMap::Iterator it (proxyMap); it.next();)
            all.add (it.getValue());
        return all;
    }

    // Listeners told of added (and, by the newer family, updated) proxies, and of removed ones;
    // the same object may be both.
    void XaddProxyAddedListener (XProxyListener* listener) { addedListeners.Xadd (listener); }
    void XremoveProxyAddedListener (XProxyListener* listener) { addedListeners.Xremove (listener); }
    void XaddProxyRemovedListener (XProxyListener* listener) { removedListeners.Xadd (listener); }
    void XremoveProxyRemovedListener (XProxyListener* listener) { removedListeners.Xremove (listener); }

    // ---- XDeviceProxyDirectory ----
    std::shared_ptr<XDeviceID> XcopyDeviceIdentity (juce::uint64 deviceID) override
    {
        return std::shared_ptr<XDeviceID> (xcopyIdentity ((juce::int64) deviceID));
    }

    bool XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online) override
    {
        auto proxy = xfindProxy ((juce::int64) deviceID);
        if (proxy == nullptr)
            return false;
        online = proxy->XgetProxyOnlineStatus();
        return true;
    }

    // ---- Seen by tests ----
    int XgetNumProxies() const
    {
        const juce::ScopedLock sl (lock);
        return proxyMap.size();
    }

    ProxyPtr XgetProxyByName (const juce::String& name) const
    {
        const juce::ScopedLock sl (lock);
        const int key = name.hashCode();
        return nameMap.contains (key) ? nameMap[key] : nullptr;
    }

protected:
    // A family's log lines of the maps: the start of the line of a second proxy for a device ID
    // and for a name (the ID and the name follow), and the whole line of a removal that found
    // nothing.
    struct XMapLogTexts
    {
        juce::String duplicateID;
        juce::String duplicateName;
        juce::String notFound;
    };

    explicit XFamilyDeviceProxyManager (XMapLogTexts texts) : logTexts (std::move (texts)) {}

    ~XFamilyDeviceProxyManager() override
    {
        juce::Array<ProxyPtr> proxies;
        {
            const juce::ScopedLock sl (lock);
            // Proxies that lost their device entry to a duplicate, and the mapped ones.
            for (typename NameMap::Iterator it (nameMap); it.next();)
                proxies.addIfNotAlreadyThere (it.getValue());
            for (typename ProxyMap::Iterator it (proxyMap); it.next();)
                proxies.addIfNotAlreadyThere (it.getValue());
            proxyMap.clear();
            nameMap.clear();
        }
        // Off the tick, so that nothing but their other holders keeps them.
        for (auto& proxy : proxies)
            proxy->XdetachFromTimer();
    }

    // The family's proxy of a reported device, with its model's definition; null, logged, when
    // the model has none.
    virtual ProxyPtr xcreateProxy (XDeviceID& reported) = 0;
    // The family forgets what it keeps of a device whose proxy leaves the maps; under the lock.
    virtual void xforgetDeviceLocked (juce::int64 deviceID) { juce::ignoreUnused (deviceID); }

    ProxyPtr xfindProxy (juce::int64 deviceID) const
    {
        const juce::ScopedLock sl (lock);
        return xfindProxyLocked (deviceID);
    }

    // The same, for a caller that holds the lock.
    ProxyPtr xfindProxyLocked (juce::int64 deviceID) const
    {
        return proxyMap.contains (deviceID) ? proxyMap[deviceID] : nullptr;
    }

    // A copy of the device's identity; null without a proxy.
    std::unique_ptr<XDeviceID> xcopyIdentity (juce::int64 deviceID) const
    {
        auto proxy = xfindProxy (deviceID);
        return proxy != nullptr ? proxy->XcopyDeviceID() : nullptr;
    }

    // A new device, or one that came back as another model: the old proxy goes only when the
    // message thread can be held while its holders are told (otherwise it stays mapped and the
    // next report retries); then the family makes the new one, which is entered and announced.
    // Null when nothing was made.
    ProxyPtr xreplaceProxy (juce::int64 deviceID, const ProxyPtr& old, XDeviceID& reported)
    {
        if (old != nullptr)
        {
            XMessageThreadHold hold;
            if (! hold.gained)
                return nullptr;
            xremoveDeviceProxy (deviceID, old);
        }
        auto proxy = xcreateProxy (reported);
        if (proxy == nullptr)
            return nullptr;
        if (xaddDeviceProxy (proxy))
        {
            XMessageThreadHold hold;
            if (hold.gained)
                addedListeners.XcallReverse ([&] (XProxyListener& l) { l.XproxyAddedHandler (proxy.get()); });
        }
        return proxy;
    }

    // A report on another thread may have replaced the proxy meanwhile: it leaves the tick again.
    void xdetachIfReplaced (juce::int64 deviceID, const ProxyPtr& proxy)
    {
        if (xfindProxy (deviceID) != proxy)
            proxy->XdetachFromTimer();
    }

    mutable juce::CriticalSection lock;
    XSharedListenerList<XProxyListener> addedListeners;

private:
    using ProxyMap = juce::HashMap<juce::int64, ProxyPtr>;
    using NameMap = juce::HashMap<int, ProxyPtr>;

    // Enters the proxy in the maps; true when the ID had no entry. A proxy it replaces leaves
    // the tick, which would otherwise keep it alive, and parameter proxies that read its
    // identity look the device up again.
    bool xaddDeviceProxy (const ProxyPtr& proxy)
    {
        const auto identity = proxy->XcopyDeviceID();
        const auto deviceID = (juce::int64) identity->deviceID;
        bool added = false;
        ProxyPtr replaced;
        {
            const juce::ScopedLock sl (lock);
            if (! proxyMap.contains (deviceID))
            {
                added = true;
            }
            else if (proxyMap[deviceID] != proxy)
            {
                XLogger::Xlog (XLOG_ERROR, logTexts.duplicateID + juce::String (deviceID) + "\" device Name \"" + identity->name + "\"");
                replaced = proxyMap[deviceID];
            }
            proxyMap.set (deviceID, proxy);

            if (identity->name.isNotEmpty())
            {
                const int key = identity->name.hashCode();
                if (nameMap.contains (key) && nameMap[key] != proxy)
                    XLogger::Xlog (XLOG_ERROR, logTexts.duplicateName + juce::String (deviceID) + "\" device Name \"" + identity->name + "\"");
                nameMap.set (key, proxy);
            }
        }
        if (replaced != nullptr)
        {
            replaced->XdetachFromTimer();
            XDSPProxyManager::XgetInstance()->XclearAllProxyObjectDeviceIDCache (deviceID);
        }
        return added;
    }

    // Takes the proxy out of the maps and tells the removal listeners; false when it was not there.
    bool xremoveDeviceProxy (juce::int64 deviceID, const ProxyPtr& proxy)
    {
        {
            const juce::ScopedLock sl (lock);
            if (! proxyMap.contains (deviceID) || proxyMap[deviceID] != proxy)
            {
                XLogger::Xlog (XLOG_ERROR, logTexts.notFound);
                return false;
            }
            proxyMap.remove (deviceID);
            juce::Array<int> keys;
            for (typename NameMap::Iterator it (nameMap); it.next();)
                if (it.getValue() == proxy)
                    keys.add (it.getKey());
            for (auto key : keys)
                nameMap.remove (key);
            xforgetDeviceLocked (deviceID);
        }
        removedListeners.XcallReverse ([&] (XProxyListener& l) { l.XproxyRemovedHandler (proxy.get()); });
        XDSPProxyManager::XgetInstance()->XclearAllProxyObjectDeviceIDCache (deviceID);
        // Off the tick; the last holder's release deletes it.
        proxy->XdetachFromTimer();
        return true;
    }

    const XMapLogTexts logTexts;
    ProxyMap proxyMap { 101 };
    NameMap nameMap { 101 };
    XSharedListenerList<XProxyListener> removedListeners;

    JUCE_DECLARE_NON_COPYABLE (XFamilyDeviceProxyManager)
};
