/*
 * Creates and tears down the single process-wide manager and registers it in the proxy directory
 * under the older family. It turns the service's per-device callbacks into actions on proxies that
 * the family base finds by ID. Heartbeats from devices with no usable proxy are counted per device
 * and trigger device-information requests on a back-off schedule. An information reply either
 * refreshes the existing proxy or builds a new one from the model's definition. The miss counts
 * are guarded by the base's lock.
 */
#include "live/XKalimbreDeviceProxyManager.h"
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
    // Fast path: once the manager exists, the pointer is read without taking the lock.
    if (auto* existing = C_Singleton.load())
        return existing;
    const juce::ScopedLock sl (xkalimbreManagerCreateLock());
    // Checked again under the lock, so two threads that both miss the fast path still create only
    // one manager.
    if (C_Singleton.load() == nullptr)
    {
        auto* manager = new XKalimbreDeviceProxyManager();
        // Published before the directory registration, so a caller that arrives through the fast
        // path already sees the manager.
        C_Singleton = manager;
        XDeviceProxyDirectory::XsetDirectory (XOLDER_FAMILY, manager);
    }
    return C_Singleton.load();
}

void XKalimbreDeviceProxyManager::XdeleteInstance()
{
    const juce::ScopedLock sl (xkalimbreManagerCreateLock());
    // exchange clears the pointer before deletion, so a later XgetInstance call builds a fresh
    // manager rather than returning this one. A second XdeleteInstance call finds null and does
    // nothing.
    if (auto* manager = C_Singleton.exchange (nullptr))
    {
        // The directory entry is dropped before deletion, so lookups through the directory stop
        // reaching this manager.
        XDeviceProxyDirectory::XsetDirectory (XOLDER_FAMILY, nullptr);
        delete manager;
    }
}

// The three texts are the base's messages for a duplicate ID, a duplicate name and a failed
// removal.
XKalimbreDeviceProxyManager::XKalimbreDeviceProxyManager()
    : XFamilyDeviceProxyManager ({ C_prefix + "xaddDeviceProxy: try to add in duplicate device ID \"",
                                   C_prefix + "xaddDeviceProxy: try to add in duplicate device Name \"",
                                   C_prefix + "xremoveDeviceProxy: Cannot find Kalimbre Device Proxy to delete" })
{
}

XKalimbreDeviceProxyManager::~XKalimbreDeviceProxyManager() = default;

int XKalimbreDeviceProxyManager::XgetMissedHeartBeatCount (juce::int64 deviceID) const
{
    const juce::ScopedLock sl (lock);
    // A device with no entry reports zero misses.
    return missedHeartBeats.contains (deviceID) ? missedHeartBeats[deviceID] : 0;
}

// ---- Heartbeats ----

void XKalimbreDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 id, juce::uint16 status)
{
    // The service's unsigned ID is reinterpreted as the signed key used by the proxy maps.
    const auto deviceID = (juce::int64) id;
    auto proxy = XgetKalimbreDeviceProxy (deviceID);
    // A heartbeat is accepted when a proxy exists and either bit 0 of the status is clear or the
    // proxy is already online. A heartbeat with bit 0 set for an offline proxy falls through and
    // is counted as missed.
    if (proxy != nullptr && ((status & 1) == 0 || proxy->XgetProxyOnlineStatus()))
    {
        {
            const juce::ScopedLock sl (lock);
            // Accepting a heartbeat resets the device's miss count.
            missedHeartBeats.remove (deviceID);
        }
        proxy->XsetDeviceIDStatusFlag (status);
        proxy->XsetDeviceOnlineStatus (true);
        return;
    }

    int count = 0;
    {
        const juce::ScopedLock sl (lock);
        // Read and incremented under the lock, so concurrent heartbeats for one device each get
        // their own count.
        count = (missedHeartBeats.contains (deviceID) ? missedHeartBeats[deviceID] : 0) + 1;
        missedHeartBeats.set (deviceID, count);
    }
    // Back-off: up to 128 misses, a request goes out at counts 1, 2, 4, ..., 128, which makes 8
    // requests. After that, one request goes out every 128 misses, at 256, 384 and so on.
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

XKalimbreDeviceProxy::Ptr XKalimbreDeviceProxyManager::xcreateProxy (XDeviceID& reported)
{
    // The reported model name selects a definition. Only an Orvane definition whose model has a
    // non-zero proxyID can produce a proxy.
    auto* definition = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (reported.modelName));
    const int objectID = definition != nullptr && definition->deviceModel != nullptr ? definition->deviceModel->proxyID : 0;
    if (definition == nullptr || objectID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported.name + "\" device Model \"" + reported.modelName + "\"");
        return nullptr;
    }

    // The new object is built around a fresh copy of the reported identity.
    auto* newIdentity = new XKalimbreDeviceID();
    newIdentity->XcopyFromIDObject (&reported, false);
    auto* object = XBaseObject::XcreateObject ((VelmarObjectID) objectID, nullptr, newIdentity);
    if (object == nullptr)
    {
        // No object took the identity, so it is freed here.
        delete newIdentity;
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported.name + "\" device Model \"" + reported.modelName + "\"");
        return nullptr;
    }
    // Held at once, so that a kind refused below is released properly.
    XBaseProxy::Ptr held (dynamic_cast<XBaseProxy*> (object));
    XKalimbreDeviceProxy::Ptr proxy (dynamic_cast<XKalimbreDeviceProxy*> (object));
    // An object that is not a proxy at all is held by no Ptr, so it is deleted directly.
    if (held == nullptr)
        delete object;
    // A proxy of another kind is released when held goes out of scope on return.
    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_prefix + "XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported.name + "\" device Model \"" + reported.modelName + "\"");
        return nullptr;
    }
    // The definition found above is cached on the proxy; the site master's clock check reads it
    // back from there.
    proxy->XsetDeviceDefinitionCache (definition);
    return proxy;
}

void XKalimbreDeviceProxyManager::XDeviceInfoReceived (juce::uint64 id, XDeviceID* identity, bool online)
{
    // A reply without an identity is ignored.
    if (identity == nullptr)
        return;
    const auto deviceID = (juce::int64) id;
    auto existing = XgetKalimbreDeviceProxy (deviceID);

    // An online proxy is kept whatever model is reported; an offline one is kept only if the model
    // name matches. Example: an offline proxy for model A that receives a reply for model B is
    // replaced.
    if (existing != nullptr
        && (existing->XgetProxyOnlineStatus() || existing->XgetDeviceModelName() == identity->modelName))
    {
        existing->XcheckAndUpdateDeviceID (identity);
        existing->XsetDeviceOnlineStatus (online);
        return;
    }

    // New, or another model came back.
    auto proxy = xreplaceProxy (deviceID, existing, *identity);
    if (proxy == nullptr)
        return;
    // The new proxy's online status is set before the base's detach step runs for the replaced
    // proxy.
    proxy->XsetDeviceOnlineStatus (online);
    xdetachIfReplaced (deviceID, proxy);
}

// ---- Reports handed to the proxies ----

void XKalimbreDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 id, bool first, bool last, const juce::String& text,
                                                             double fraction)
{
    auto proxy = XgetKalimbreDeviceProxy ((juce::int64) id);
    // Progress for an unknown device is logged as an error, whereas the three reports below are
    // dropped silently.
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
