/*
 * Implements the process-wide manager of the newer family's device proxies. It is created lazily
 * and registered in the proxy directory. Heartbeats are deduplicated per device, and information
 * requests are spaced out. A heartbeat that carries a model but has no information reply is turned
 * into an identity and sent down the same path as a real information reply, with online false.
 * Proxies are made through the definition library, and addresses claimed after a failed reply pass
 * through the proxy's address gate. Progress, status words, UDP test replies and DSP update checks
 * are forwarded to the proxy that matches the ID.
 */
#include "live/XOrvaneDeviceProxyManager.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XMessageThreadHold.h"
#include "live/XProxyClock.h"
#include "ids/XOrvaneDeviceID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

// The fast path of XgetInstance reads this without the create lock, so it is atomic.
std::atomic<XOrvaneDeviceProxyManager*> XOrvaneDeviceProxyManager::C_Singleton { nullptr };

namespace orvaneproxymanager
{
    // A function-local static is built on its first call, so the lock already exists however early
    // the first XgetInstance call comes.
    static juce::CriticalSection& xorvaneManagerCreateLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    const juce::String C_prefix ("XOrvaneDeviceProxyManager::");

    static void xlogUnknownModel (const XDeviceID& reported)
    {
        XLogger::Xlog (XLOG_ERROR, "OrvaneDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                       + reported.name + "\" device Model \"" + reported.modelName + "\"");
    }
}

XOrvaneDeviceProxyManager* XOrvaneDeviceProxyManager::XgetInstance()
{
    if (auto* existing = C_Singleton.load())
        return existing;
    const juce::ScopedLock sl (orvaneproxymanager::xorvaneManagerCreateLock());
    // Checked again under the lock, so two threads that both saw null on the fast path still
    // create only one manager.
    if (C_Singleton.load() == nullptr)
    {
        auto* manager = new XOrvaneDeviceProxyManager();
        C_Singleton = manager;
        XDeviceProxyDirectory::XsetDirectory (XNEWER_FAMILY, manager);
    }
    return C_Singleton.load();
}

// The exchange runs under the same lock as creation, so a second call finds null and deletes
// nothing. The directory entry is cleared before the manager is deleted.
void XOrvaneDeviceProxyManager::XdeleteInstance()
{
    const juce::ScopedLock sl (orvaneproxymanager::xorvaneManagerCreateLock());
    if (auto* manager = C_Singleton.exchange (nullptr))
    {
        XDeviceProxyDirectory::XsetDirectory (XNEWER_FAMILY, nullptr);
        delete manager;
    }
}

// These are the base's three log texts: duplicate ID, duplicate name, and no proxy found on
// removal.
XOrvaneDeviceProxyManager::XOrvaneDeviceProxyManager()
    : XFamilyDeviceProxyManager ({ orvaneproxymanager::C_prefix + "xaddDeviceProxy: try to add in duplicate device ID \"",
                                   orvaneproxymanager::C_prefix + "xaddDeviceProxy: try to add in duplicate device Name for ID \"",
                                   orvaneproxymanager::C_prefix + "xremoveDeviceProxy: Cannot find Kalimbre Device Proxy to delete" })
{
}

XOrvaneDeviceProxyManager::~XOrvaneDeviceProxyManager() = default;

// ---- Lookups ----

bool XOrvaneDeviceProxyManager::XgetOrvaneDSPDeviceProxyList (juce::Array<XOrvaneDSPDeviceProxy::Ptr>& list)
{
    // The caller's list is not cleared, so entries it already held also make the result true.
    for (auto& proxy : XgetAllDeviceProxies())
        if (auto* dsp = dynamic_cast<XOrvaneDSPDeviceProxy*> (proxy.get()))
            list.add (dsp);
    return ! list.isEmpty();
}

// ---- Heartbeats ----

void XOrvaneDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 id, bool& duplicate, bool& newDevice, bool& requestInformation)
{
    // The 64-bit ID is reinterpreted as a signed key for the maps.
    const auto deviceID = (juce::int64) id;
    const juce::int64 t = XProxyClock::XgetInstance().XnowMilliseconds();
    const juce::ScopedLock sl (lock);
    // Example: a counted heartbeat at t=1000 followed by one at 1050 gives 50 < 100, a duplicate.
    // The time is not updated, so a heartbeat at 1100 (100, not < 100) counts again.
    if (heartBeatTimes.contains (deviceID) && t - heartBeatTimes[deviceID] < C_duplicateHeartBeatMs)
    {
        duplicate = true;
        newDevice = false;
        requestInformation = false;
        return;
    }
    duplicate = false;
    heartBeatTimes.set (deviceID, t);
    // The locked variant is used because the manager lock is already held here.
    auto proxy = xfindProxyLocked (deviceID);
    if (proxy == nullptr)
    {
        newDevice = true;
        requestInformation = true;
        return;
    }
    newDevice = false;
    // lastInfoRequestTime starts at 0, so an existing proxy first asks for information once t ≥
    // 10001. After a request at t=20000, the next one comes at 30001 or later. The time is stamped
    // under the lock, so concurrent heartbeats do not both ask.
    requestInformation = t - proxy->XgetLastInfoRequestTime() >= C_infoRequestSpacingMs;
    if (requestInformation)
        proxy->XsetLastInfoRequestTime (t);
}

void XOrvaneDeviceProxyManager::XNewDeviceHeartBeatReceived (juce::uint64 id, const juce::String& model, const juce::String& ip,
                                                            const juce::String& gateway, const juce::String& subnetMask, bool dhcp)
{
    // A heartbeat that names no model cannot choose a proxy class, so it is dropped.
    if (model.isEmpty())
        return;
    XOrvaneDeviceID reported;
    reported.deviceID = id;
    reported.modelName = model;
    // The MAC is the ID's low 48 bits, most significant byte first. For example, ID 0xAABBCCDDEEFF
    // gives AA BB CC DD EE FF.
    for (int i = 0; i < 6; ++i)
        reported.mac[i] = (juce::uint8) (id >> (8 * (5 - i)));
    juce::uint8 bytes[4] = {};
    if (XUtility::XconvertStringToIPAddress (ip, bytes))
    {
        std::memcpy (reported.ip, bytes, 4);
        reported.ipText = XUtility::XconvertIpAddressToString (bytes);
        reported.XsetDeviceSubnetMask (reported.subnetMask[0], reported.subnetMask[1], reported.subnetMask[2], reported.subnetMask[3]);
    }
    if (XUtility::XconvertStringToIPAddress (gateway, bytes))
        std::memcpy (reported.gateway, bytes, 4);
    // A mask that parses overrides the one set in the IP branch above.
    if (XUtility::XconvertStringToIPAddress (subnetMask, bytes))
        reported.XsetDeviceSubnetMask (bytes);
    reported.dhcp = dhcp ? 1 : 0;
    // Passing false means the proxy is made or updated, but the heartbeat alone does not take it
    // online.
    XDeviceInfoReceived (id, &reported, false);
}

// ---- Device information ----

XOrvaneDeviceProxy::Ptr XOrvaneDeviceProxyManager::xcreateProxy (XDeviceID& reported)
{
    // A model missing from the library, or whose definition is of another family, gets no proxy.
    auto* definition = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (reported.modelName));
    if (definition == nullptr)
    {
        orvaneproxymanager::xlogUnknownModel (reported);
        return nullptr;
    }
    auto* newIdentity = new XOrvaneDeviceID();
    newIdentity->XcopyFromIDObject (&reported, false);
    XOrvaneDeviceProxy::XfillCardDefinitionIDs (*newIdentity, definition);
    // Without a device model the object ID is 0 and nothing is created.
    const int objectID = definition->deviceModel != nullptr ? definition->deviceModel->proxyID : 0;

    auto* object = objectID != 0 ? XBaseObject::XcreateObject ((VelmarObjectID) objectID, nullptr, newIdentity) : nullptr;
    // Only a device proxy takes the identity over; any other object is let go again.
    if (dynamic_cast<XDeviceProxy*> (object) == nullptr)
        delete newIdentity;
    // An object that is a base proxy but not of this family stays referenced only by held and
    // proxy, and those references are released when this returns.
    XBaseProxy::Ptr held (dynamic_cast<XBaseProxy*> (object));
    if (object != nullptr && held == nullptr)
        delete object;
    XOrvaneDeviceProxy::Ptr proxy (dynamic_cast<XOrvaneDeviceProxy*> (object));
    if (proxy == nullptr)
    {
        orvaneproxymanager::xlogUnknownModel (reported);
        return nullptr;
    }
    // The definition is cached before the proxy is handed back to the base to be added.
    proxy->XsetDeviceDefinitionCache (definition);
    return proxy;
}

void XOrvaneDeviceProxyManager::XDeviceInfoReceived (juce::uint64 id, XDeviceID* identity, bool online)
{
    if (identity == nullptr)
        return;
    const auto deviceID = (juce::int64) id;
    auto proxy = XgetOrvaneDeviceProxy (deviceID);

    // An existing proxy is updated in place while it is online or still reports the same model. An
    // offline proxy that comes back as another model is replaced.
    if (proxy != nullptr && (proxy->XgetProxyOnlineStatus() || proxy->XgetDeviceModelName() == identity->modelName))
    {
        proxy->XcheckAndUpdateDeviceID (identity);
        // The addition listeners hear of the update only if the message-thread hold was gained;
        // otherwise no notification is sent.
        XMessageThreadHold hold;
        if (hold.gained)
            addedListeners.XcallReverse ([&] (XProxyListener& l) { l.XproxyUpdatedHandler (proxy.get()); });
    }
    else
    {
        // New, or another model came back.
        proxy = xreplaceProxy (deviceID, proxy, *identity);
        // A failed replacement, such as an unknown model, leaves the online status untouched.
        if (proxy == nullptr)
            return;
    }

    // A device that is online again after a failed read reruns its online command. This runs
    // before XsetDeviceOnlineStatus, which receives the reported flag.
    if (online && proxy->XgetProxyOnlineStatus() && proxy->XgetReadyStatus() == VELMAR_DEVICE_READ_FAILED)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_DEVICE_ONLINE);
    proxy->XsetDeviceOnlineStatus (online);
    xdetachIfReplaced (deviceID, proxy);
}

void XOrvaneDeviceProxyManager::XUpdateDeviceIPConfigAfterFailed (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                                                 const juce::String& subnetMask, bool dhcp)
{
    auto proxy = XgetOrvaneDeviceProxy ((juce::int64) id);
    if (proxy == nullptr)
        return;
    auto current = proxy->XcopyDeviceID();
    // The candidate is built only for a newer-family identity whose reported configuration differs
    // in some field. Otherwise only the ready status below changes.
    if (dynamic_cast<XOrvaneDeviceID*> (current.get()) != nullptr
        && ! (ip == current->ipText && gateway == XUtility::XconvertIpAddressToString (current->gateway)
              && subnetMask == XUtility::XconvertIpAddressToString (current->subnetMask) && (dhcp ? 1 : 0) == current->dhcp))
    {
        // Any sender may claim the device's ID in a heartbeat: its address goes through the
        // proxy's address gate like every reported address.
        auto candidate = XDeviceProxy::XmakeIdentityCopy (*current);
        // Edits go to a copy, so the proxy's identity changes only if XcheckAndUpdateDeviceID
        // accepts the candidate.
        juce::uint8 bytes[4] = {};
        if (XUtility::XconvertStringToIPAddress (ip, bytes))
        {
            std::memcpy (candidate->ip, bytes, 4);
            candidate->ipText = XUtility::XconvertIpAddressToString (bytes);
            candidate->XsetDeviceSubnetMask (candidate->subnetMask[0], candidate->subnetMask[1], candidate->subnetMask[2],
                                             candidate->subnetMask[3]);
        }
        if (XUtility::XconvertStringToIPAddress (gateway, bytes))
            std::memcpy (candidate->gateway, bytes, 4);
        if (XUtility::XconvertStringToIPAddress (subnetMask, bytes))
            candidate->XsetDeviceSubnetMask (bytes);
        candidate->dhcp = dhcp ? 1 : 0;
        XLogger::Xlog (XLOG_ERROR, orvaneproxymanager::C_prefix + "XUpdateDeviceIPConfigAfterFailed: device " + juce::String ((juce::int64) id)
                                       + " did not answer at " + current->ipText + ", heartbeat claims " + ip);
        // A moved address waits for the gate; anything else reported is taken now ("a").
        const bool moved = candidate->ipText != current->ipText;
        // A moved address sends no change message here, because taking it waits on the gate's
        // confirmation.
        if (proxy->XcheckAndUpdateDeviceID (candidate.get()) && ! moved)
            proxy->sendActionMessage (XBaseProxy::C_actionText[XDeviceProxy::C_actionIDChanged]);
    }
    // The read is marked failed in every case, even with no change. A later online information
    // reply then reruns the online command at the check above.
    proxy->XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
}

// ---- Reports handed to the proxies ----

void XOrvaneDeviceProxyManager::XupdateDeviceOnlineCount (juce::uint64 id, unsigned status)
{
    // A proxy whose device has not announced a control port (one made from a heartbeat whose
    // information answer was refused) is not counted: nothing may connect to it yet.
    auto proxy = XgetOrvaneDeviceProxy ((juce::int64) id);
    if (proxy == nullptr || ! proxy->XhasControlPort())
        return;
    // The device is marked online before its status word is applied.
    proxy->XsetDeviceOnlineStatus (true);
    proxy->XsetDeviceIDStatusFlag (status);
}

void XOrvaneDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 id, bool start, bool end, const juce::String& text,
                                                           double fraction)
{
    auto proxy = XgetOrvaneDeviceProxy ((juce::int64) id);
    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, orvaneproxymanager::C_prefix + "XDeviceLocalProgressUpdate: Error locating device proxy object");
        return;
    }
    proxy->XupdateDeviceIDLocalProgress (start, end, text, fraction);
}

void XOrvaneDeviceProxyManager::XDeviceUDPTestResultReceived (juce::uint64 id)
{
    // A reply for an unknown ID is ignored without logging, unlike progress updates.
    if (auto proxy = XgetOrvaneDeviceProxy ((juce::int64) id))
        proxy->XcountUDPTestReply();
}

void XOrvaneDeviceProxyManager::XDeviceCheckDSPAllowUpdate (juce::uint64 id)
{
    // The service's thread blocks here for a DSP proxy; the base version returns at once.
    if (auto proxy = XgetOrvaneDeviceProxy ((juce::int64) id))
        proxy->XwaitUntilUpdateAllowed();
}
