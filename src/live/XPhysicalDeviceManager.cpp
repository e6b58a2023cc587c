/*
 * Keeps one XPhysicalDevice per device ID, built when a proxy is added and destroyed when it is
 * removed, and pairs Dante card proxies with the devices that host them. A Dante proxy that
 * arrives before its host is parked in one of two pending tables, keyed by a 64-bit hash of its
 * upper-cased name or MAC text; a host that is added or updated later looks itself up there and
 * takes the card. The device map and the pending tables each have their own lock, and the code
 * shown takes them one after the other, never nested. After each change to the set of devices, and
 * on some proxy action texts, the list of device identities is rewritten to a file in the data
 * folder through a temporary file.
 */
#include "live/XPhysicalDeviceManager.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XIP232DeviceProxy.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "ids/XDeviceID.h"
#include "ids/XDanteDeviceID.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XUtility.h"
#include "foundation/XLogger.h"

std::atomic<XPhysicalDeviceManager*> XPhysicalDeviceManager::C_Singleton { nullptr };
const juce::String XPhysicalDeviceManager::C_deviceListFileName ("Devices.xml");
const juce::String XPhysicalDeviceManager::C_temporaryDeviceListFileName ("temp_Devices.xml");

namespace
{
    // A function-local static, so the lock exists on first use, even before the singleton itself
    // does.
    juce::CriticalSection& xphysicalManagerCreateLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    const juce::String C_addPrefix ("XPhysicalDeviceManager::XproxyAddedHandler: ");

    juce::String xmacText (const std::optional<XDeviceProxy::XMacAddress>& mac)
    {
        return mac.has_value() ? XUtility::XconvertMacAddressToString (mac->data()) : juce::String();
    }

    // Checks only the shape: 17 bytes with dashes at 2, 5, 8, 11 and 14, as in
    // "00-1D-C1-0A-0B-0C". The other characters are not checked to be hex digits.
    bool xlooksLikeMacText (const juce::String& text)
    {
        if (text.getNumBytesAsUTF8() != 17)
            return false;
        for (int i : { 2, 5, 8, 11, 14 })
            if (text[i] != '-')
                return false;
        return true;
    }

    // Returns null, and deletes what was built, when the object made for this ID is not a physical
    // device.
    XPhysicalDevice* xcreateDevice (int objectID, XDeviceProxy& proxy)
    {
        auto* object = XBaseObject::XcreateObject ((VelmarObjectID) objectID, nullptr, &proxy);
        auto* device = dynamic_cast<XPhysicalDevice*> (object);
        if (device == nullptr)
            delete object;
        return device;
    }
}

XPhysicalDeviceManager* XPhysicalDeviceManager::XgetInstance()
{
    // Fast path without the lock. The check is repeated under the lock so that two threads racing
    // here create only one instance.
    if (auto* existing = C_Singleton.load())
        return existing;
    const juce::ScopedLock sl (xphysicalManagerCreateLock());
    if (C_Singleton.load() == nullptr)
        C_Singleton = new XPhysicalDeviceManager();
    return C_Singleton.load();
}

void XPhysicalDeviceManager::XdeleteInstance()
{
    const juce::ScopedLock sl (xphysicalManagerCreateLock());
    // The pointer is cleared before the delete, so a later XgetInstance builds a fresh manager
    // rather than returning the deleted one.
    delete C_Singleton.exchange (nullptr);
}

XPhysicalDeviceManager::~XPhysicalDeviceManager()
{
    // The map is swapped out under the lock and the devices are destroyed outside it. The manager
    // stops listening to each proxy before the devices go.
    std::map<juce::int64, std::unique_ptr<XPhysicalDevice>> gone;
    {
        const juce::ScopedLock sl (deviceLock);
        gone.swap (devices);
    }
    for (auto& entry : gone)
        if (auto* proxy = entry.second->XgetDeviceProxy())
            proxy->removeActionListener (this);
    gone.clear();
    const juce::ScopedLock sl (danteLock);
    pendingByName.clear();
    pendingByMac.clear();
}

// ---- Adding ----

int XPhysicalDeviceManager::xphysicalDeviceKind (XDeviceProxy& proxy, bool& danteSearch)
{
    danteSearch = false;
    // IP232 proxies are checked before the table. They skip the definition check and never look
    // for a Dante card.
    if (dynamic_cast<XIP232DeviceProxy*> (&proxy) != nullptr)
        return 320010;
    auto* kalimbre = dynamic_cast<XKalimbreDeviceProxy*> (&proxy);
    // Kind, physical device, whether a Dante card is looked for, the line when the definition is missing.
    struct Row { bool matches; int kind; bool dante; const char* missing; };
    // The first row that matches wins, so the order of rows matters if a proxy could match more
    // than one.
    const Row rows[] = {
        { dynamic_cast<XKalimbreDSPDeviceProxy*> (&proxy) != nullptr, 320002, true, "Kalimbre DSP Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XKalimbreMiniDeviceProxy*> (&proxy) != nullptr, 320003, false, "Kalimbre Mini Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XKalimbreTouchDeviceProxy*> (&proxy) != nullptr, 320004, false, "Kalimbre Touch Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XKalimbrePCDeviceProxy*> (&proxy) != nullptr, 320005, false, "Kalimbre PC Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XKalimbreSMDeviceProxy*> (&proxy) != nullptr, 320006, false, "Kalimbre Site Master Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XOrvaneDSPDeviceProxy*> (&proxy) != nullptr, 320008, true, "Orvane DSP Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XOrvaneControlDeviceProxy*> (&proxy) != nullptr, 320009, false, "Orvane Control Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XGlintaDeviceProxy*> (&proxy) != nullptr, 320011, false, "Glinta Device Definition is null. Abort Adding Device!" },
        { dynamic_cast<XTolvaDeviceProxy*> (&proxy) != nullptr, 320012, false, "Tolva Device Definition is null. Abort Adding Device!" },
    };
    for (const auto& row : rows)
        if (row.matches)
        {
            // A matching row whose proxy has no definition cache logs its own line and returns 0,
            // and the add is abandoned.
            if (kalimbre->XgetDeviceDefinitionCache() == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, C_addPrefix + row.missing);
                return 0;
            }
            danteSearch = row.dante;
            return row.kind;
        }
    // No row matched. Returning 0 tells the caller not to build a device.
    XLogger::Xlog (XLOG_ERROR, C_addPrefix + "Unexpected Proxy Type \"" + juce::String ((int) proxy.objectID) + "\". Abort Adding Device!");
    return 0;
}

void XPhysicalDeviceManager::XproxyAddedHandler (XBaseProxy* baseProxy)
{
    auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy);
    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_addPrefix + "Null Device Proxy object to add. Abort Adding Device!");
        return;
    }
    // A Dante proxy never reaches the kind table. It either becomes a stand-alone device or is
    // matched as a card.
    if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
    {
        xmatchDanteProxy (*dante);
        return;
    }
    bool danteSearch = false;
    const int kind = xphysicalDeviceKind (*proxy, danteSearch);
    if (kind == 0)
        return;
    std::unique_ptr<XPhysicalDevice> device (xcreateDevice (kind, *proxy));
    if (device == nullptr)
        return;
    // The card is attached before the device enters the map, so the first file write already sees
    // the device with its card.
    if (danteSearch)
        xsearchDanteComponentForVelmarDevice (proxy, device.get());
    xaddDevice (*proxy, std::move (device));
}

void XPhysicalDeviceManager::xaddDevice (XDeviceProxy& proxy, std::unique_ptr<XPhysicalDevice> device)
{
    // The device subscribed to its proxy when it was built.
    proxy.addActionListener (this);
    // The map is keyed by device ID, so a second proxy reporting the same ID counts as a
    // duplicate.
    const auto deviceID = (juce::int64) proxy.XgetDeviceID();
    {
        const juce::ScopedLock sl (deviceLock);
        if (devices.count (deviceID) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager::XaddDevice: try to add in duplicate device");
            // The manager is subscribed only once per proxy. If the stored device wraps this very
            // proxy, removing the listener would cut off the existing device, so it is kept.
            if (devices[deviceID]->XgetDeviceProxy() != &proxy)
                proxy.removeActionListener (this);
            device.reset();
        }
        else
            devices[deviceID] = std::move (device);
    }
    // The list file is rewritten even when the duplicate was dropped.
    xupdateDeviceListXML();
}

void XPhysicalDeviceManager::xattachDante (XPhysicalDevice& device, XDanteDeviceProxy& dante)
{
    device.XsetDanteAuxDeviceProxy (&dante);
    dante.addActionListener (this);
}

void XPhysicalDeviceManager::xmatchDanteProxy (XDanteDeviceProxy& dante)
{
    // Both texts are upper-cased so that the keys hashed later agree with the upper-cased keys a
    // host searches with.
    const auto name = dante.XgetDeviceName().toUpperCase();
    const auto mac = xmacText (dante.XgetDeviceMacAddress()).toUpperCase();
    juce::String product;
    dante.XwithDeviceID ([&] (XDeviceID* d) { if (auto* id = dynamic_cast<XDanteDeviceID*> (d)) product = id->productType; return 0; });

    // A card whose product type is "Orvane Module" is matched by the host's Dante-1 MAC. Otherwise
    // a name shaped like MAC text is matched against the host's own MAC. Any other Dante proxy
    // becomes a device of kind 320007 on its own.
    const bool byMac = product == "Orvane Module";
    const bool byName = ! byMac && xlooksLikeMacText (name);
    if (! byMac && ! byName)
    {
        std::unique_ptr<XPhysicalDevice> device (xcreateDevice (320007, dante));
        if (device != nullptr)
            xaddDevice (dante, std::move (device));
        return;
    }

    XPhysicalDevice* host = nullptr;
    {
        const juce::ScopedLock sl (deviceLock);
        for (auto& entry : devices)
        {
            auto* proxy = entry.second->XgetDeviceProxy();
            if (proxy == nullptr)
                continue;
            if (byMac)
            {
                auto* k = dynamic_cast<XKalimbreDeviceProxy*> (proxy);
                if (k != nullptr && xmacText (k->XgetDeviceDanteMacAddress (1)).toUpperCase() == mac)
                    host = entry.second.get();
            }
            else if (xmacText (proxy->XgetDeviceMacAddress()) == name)
                host = entry.second.get();
            if (host != nullptr)
                break;
        }
    }
    if (host != nullptr)
        xattachDante (*host, dante);
    else
    {
        const juce::ScopedLock sl (danteLock);
        auto& table = byMac ? pendingByMac : pendingByName;
        // When two cards hash to the same key, the first one parked keeps the slot and the later
        // one is not stored.
        const auto key = (juce::int64) (byMac ? mac : name).hashCode64();
        if (table.count (key) == 0)
            table[key] = &dante;
    }
    xupdateDeviceListXML();
}

bool XPhysicalDeviceManager::xsearchDanteComponentForVelmarDevice (XBaseProxy* baseProxy, XPhysicalDevice* device)
{
    auto* proxy = dynamic_cast<XKalimbreDeviceProxy*> (baseProxy);
    if (proxy == nullptr || device == nullptr)
        return false;
    // The newer family's DSP proxies look in the table by MAC with their Dante-1 MAC; the older
    // family's in the table by name with their own MAC.
    const bool newerDSP = proxy->XusesDanteCardByMac();
    // For example, an older-family DSP with MAC text "00-1d-c1-0a-0b-0c" hashes
    // "00-1D-C1-0A-0B-0C" and looks in the by-name table, where a card named that way was parked.
    const auto key = (juce::int64) (newerDSP ? xmacText (proxy->XgetDeviceDanteMacAddress (1)) : xmacText (proxy->XgetDeviceMacAddress()))
                         .toUpperCase().hashCode64();
    XDanteDeviceProxy::Ptr found;
    {
        const juce::ScopedLock sl (danteLock);
        auto& table = newerDSP ? pendingByMac : pendingByName;
        auto it = table.find (key);
        if (it == table.end())
            return false;
        found = it->second;
        // The entry is erased under the lock, so a parked card goes to one host only. The attach
        // itself runs after the lock is released.
        table.erase (it);
    }
    xattachDante (*device, *found);
    return true;
}

// ---- Removing and updating ----

void XPhysicalDeviceManager::xforgetDanteProxy (XDanteDeviceProxy& dante)
{
    {
        const juce::ScopedLock sl (danteLock);
        // Erase-while-walking: erase returns the next iterator, and only non-matching entries are
        // stepped over.
        for (auto* table : { &pendingByName, &pendingByMac })
            for (auto it = table->begin(); it != table->end();)
                it = it->second.get() == &dante ? table->erase (it) : std::next (it);
    }
    // The hosts are gathered under the lock and detached after it is released, so
    // XsetDanteAuxDeviceProxy never runs with the device lock held.
    juce::Array<XPhysicalDevice*> hosts;
    {
        const juce::ScopedLock sl (deviceLock);
        for (auto& entry : devices)
            if (entry.second->XgetDanteAuxDeviceProxy() == &dante)
                hosts.add (entry.second.get());
    }
    for (auto* host : hosts)
        host->XsetDanteAuxDeviceProxy (nullptr);
}

void XPhysicalDeviceManager::XproxyRemovedHandler (XBaseProxy* baseProxy)
{
    auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy);
    if (proxy != nullptr)
    {
        // The card is first dropped from the pending tables and from every host, and only then is
        // any device of its own looked up.
        if (auto* dante = dynamic_cast<XDanteDeviceProxy*> (proxy))
            xforgetDanteProxy (*dante);
        std::unique_ptr<XPhysicalDevice> gone;
        {
            const juce::ScopedLock sl (deviceLock);
            const auto deviceID = (juce::int64) proxy->XgetDeviceID();
            auto it = devices.find (deviceID);
            // A device is removed only when it wraps this exact proxy, so a duplicate proxy
            // sharing the ID cannot take the original device away.
            if (it != devices.end() && it->second->XgetDeviceProxy() == proxy)
            {
                gone = std::move (it->second);
                devices.erase (it);
            }
            else
                XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager::xremoveDevice: cannot find device to remove");
            // The manager unsubscribes even when no device was found.
            proxy->removeActionListener (this);
        }
        // The device is destroyed outside the lock.
        gone.reset();
    }
    xupdateDeviceListXML();
}

void XPhysicalDeviceManager::XproxyUpdatedHandler (XBaseProxy* baseProxy)
{
    auto* proxy = dynamic_cast<XDeviceProxy*> (baseProxy);
    XPhysicalDevice* device = proxy != nullptr ? XgetDevice ((juce::int64) proxy->XgetDeviceID()) : nullptr;
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager::XproxyUpdatedHandler: Null Device Proxy object to update. Abort operation!");
        return;
    }
    // The search runs again because the update may have changed the MAC text a device searches
    // with, letting a card parked earlier find its host now.
    xsearchDanteComponentForVelmarDevice (proxy, device);
}

void XPhysicalDeviceManager::actionListenerCallback (const juce::String& message)
{
    const auto& t = XBaseProxy::C_actionText;
    // Only these five entries of the proxies' action texts trigger a rewrite of the list file;
    // every other message is ignored.
    if (message == t[0] || message == t[3] || message == t[8] || message == t[9] || message == t[10])
        xupdateDeviceListXML();
}

// ---- Queries ----

XPhysicalDevice* XPhysicalDeviceManager::XgetDevice (juce::int64 deviceID)
{
    const juce::ScopedLock sl (deviceLock);
    auto it = devices.find (deviceID);
    return it != devices.end() ? it->second.get() : nullptr;
}

bool XPhysicalDeviceManager::XgetDeviceListForModel (const juce::String& modelName, juce::Array<juce::int64>& deviceIDs)
{
    // Appends to deviceIDs without clearing it first, and reports whether anything was added.
    bool appended = false;
    const juce::ScopedLock sl (deviceLock);
    for (auto& entry : devices)
        if (auto* proxy = entry.second->XgetDeviceProxy())
            if (proxy->XgetDeviceModelName() == modelName)
            {
                deviceIDs.add ((juce::int64) proxy->XgetDeviceID());
                appended = true;
            }
    return appended;
}

bool XPhysicalDeviceManager::XgetDeviceListForDante (unsigned int inputs, unsigned int outputs, juce::Array<juce::int64>& deviceIDs)
{
    bool appended = false;
    const juce::ScopedLock sl (deviceLock);
    for (auto& entry : devices)
        if (auto* dante = dynamic_cast<XDantePhysicalDevice*> (entry.second.get()))
            if ((unsigned int) dante->XgetDanteNumOfInput() == inputs && (unsigned int) dante->XgetDanteNumOfOutput() == outputs)
            {
                auto* proxy = dante->XgetDeviceProxy();
                // A matching device without a proxy contributes ID 0.
                deviceIDs.add (proxy != nullptr ? (juce::int64) proxy->XgetDeviceID() : 0);
                appended = true;
            }
    return appended;
}

bool XPhysicalDeviceManager::XcheckAvailableDeviceName (const juce::String& name)
{
    const juce::ScopedLock sl (deviceLock);
    for (auto& entry : devices)
    {
        auto* proxy = entry.second->XgetDeviceProxy();
        // The comparison is exact and case-sensitive. A device without a proxy compares as an
        // empty name, which makes "" unavailable.
        if ((proxy != nullptr ? proxy->XgetDeviceName() : juce::String()) == name)
            return false;
    }
    return true;
}

int XPhysicalDeviceManager::XgetNumDevices() const
{
    const juce::ScopedLock sl (deviceLock);
    return (int) devices.size();
}

int XPhysicalDeviceManager::XgetNumPendingDanteCards() const
{
    const juce::ScopedLock sl (danteLock);
    // Counts the cards still waiting for a host in both tables.
    return (int) (pendingByName.size() + pendingByMac.size());
}

// ---- Device list file ----

void XPhysicalDeviceManager::xupdateDeviceListXML()
{
    // Must run before the data folder is read.
    XSystemSetting::XguardInitialized();
    // Before the start-up has fixed the data folder there is no place for the list (an empty
    // folder would put it at the file system's root).
    if (XSystemSetting::C_Singleton.dataFolder.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file");
        return;
    }
    const juce::File folder (XSystemSetting::C_Singleton.dataFolder);
    const auto target = folder.getChildFile (C_deviceListFileName);
    const auto temporary = folder.getChildFile (C_temporaryDeviceListFileName);

    // Copies of the identities, so that the file is written without the device lock.
    std::vector<std::unique_ptr<XDeviceID>> identities;
    {
        const juce::ScopedLock sl (deviceLock);
        for (auto& entry : devices)
            if (auto* proxy = entry.second->XgetDeviceProxy())
                identities.push_back (proxy->XcopyDeviceID());
    }

    // The lambda stops at the first failed write and returns false. Any result other than
    // XREPLACE_DONE is logged with the same line used when the data folder is missing.
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temporary, [&] (juce::FileOutputStream& out)
    {
        if (! XXMLUtility::XwriteXMLHeader (&out, (VelmarXMLType) 4) || ! XXMLUtility::XappendText (&out, "\n<DEVICES>"))
            return false;
        for (auto& id : identities)
            if (! id->XupdateDeviceIDXML (&out))
                return false;
        return XXMLUtility::XappendText (&out, "\n</DEVICES>") && XXMLUtility::XwriteXMLFooter (&out);
    });
    if (result != XUtility::XREPLACE_DONE)
        XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file");
}
