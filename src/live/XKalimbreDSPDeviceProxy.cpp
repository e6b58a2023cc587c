/*
 * Keeps a DSP unit's design images (netlist, schematic, presets, third-party configuration) in
 * step with the device and feeds the unit's current parameter values to the DSP parameter proxies.
 * The shared behaviour setting picks how online and recheck commands work. One choice is a full
 * check that compares the reported names and sizes with the hashes in the identity and reads only
 * what differs. The other is a read of the values in use. imageLock guards the images, while
 * network reads run outside it, and busy flags stop overlapping actions on one proxy. The tick
 * drives periodic re-reads and owed online retries through the pooled command path.
 */
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyClock.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XLogger.h"
#include <vector>

// Shared by every proxy: 0 selects the full online check and 1 the read of values in use; any
// other value makes the online and online-again commands fail.
std::atomic<int> XKalimbreDSPDeviceProxy::C_proxyBehaviour { 0 };

namespace
{

    const juce::String C_kalimbreOnline ("XKalimbreDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ");
    const juce::String C_apply ("XKalimbreDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: ");
    const juce::String C_kalimbreCache ("XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache: ");

    juce::int32 xreadBE32 (const juce::uint8* p)
    {
        // Big-endian: bytes 00 00 01 2C read as 300.
        return (juce::int32) (((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]);
    }
}

XKalimbreDSPDeviceProxy::XKalimbreDSPDeviceProxy (XDeviceID* newIdentity)
    : XKalimbreDeviceProxy (newIdentity)
{
    thirdPartyConfig.XinitializeBuffer();
    // Presets start with a header for device ID 0 until XsetDeviceDefinitionCache re-initializes
    // them for the real device.
    presets.XinitializePresetHeader (0);
}

XKalimbreDSPDeviceProxy::~XKalimbreDSPDeviceProxy()
{
    // Gives back each use this proxy took on a parameter proxy while applying current values,
    // under the same lock that guarded taking them.
    const juce::ScopedLock sl (heldLock);
    for (auto& proxy : heldProxies)
        proxy->XreleaseUse();
    heldProxies.clear();
}

// ---- Commands ----

bool XKalimbreDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    const auto deviceID = (juce::int64) XgetDeviceID();
    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
        {
            // The device's parameter proxies are marked online first; the online action then gets
            // up to three attempts, and the retry tracker hears when it starts and how it ended.
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceID, true);
            onlineRetry.XactionStarted();
            const bool ok = xgoOnline();
            onlineRetry.XactionEnded (ok);
            return ok;
        }
        case XPROXY_CMD_DEVICE_OFFLINE:
            // The retry tracker hears of the offline device before its parameter proxies are
            // marked offline.
            onlineRetry.XdeviceOffline();
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceID, false);
            return true;
        case (int) C_onlineAgainCommand:
        {
            // The tick sends this when a retry is owed: a single attempt with no retry loop, and
            // its outcome goes back to the tracker.
            const int behaviour = C_proxyBehaviour.load();
            const bool ok = (behaviour == 0 || behaviour == 1) && xrunOnlineAction (behaviour);
            if (ok)
                XsetReadyStatus (VELMAR_DEVICE_READY);
            onlineRetry.XactionEnded (ok);
            return ok;
        }
        case (int) C_recheckCommand:
        {
            // Behaviour 0 re-runs the full check without forcing and with cache updates; any other
            // value only reads the current values.
            const int behaviour = C_proxyBehaviour.load();
            const bool ok = behaviour == 0 ? xcheckDSPDeviceOnlineAction (false, true, true) : XupdateAllDSPValueFromNetwork();
            if (ok)
                XsetReadyStatus (VELMAR_DEVICE_READY);
            return ok;
        }
        case XPROXY_CMD_READ_DEVICE_AGAIN:
            return XupdateAllDSPValueFromNetwork();
        default:
            return XKalimbreDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XKalimbreDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    if (command == XPROXY_CMD_RECALL_PRESET)
    {
        auto id = XcopyDeviceID();
        // The preset number comes as the var's integer cut to 16 bits and is sent with a fresh
        // copy of the identity.
        return xservice().XsendDevicePresetRecallRequest (id.get(), (juce::uint16) (int) a1);
    }
    return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1);
}

bool XKalimbreDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3,
                                                    juce::var a4, juce::var a5)
{
    if (command != XPROXY_CMD_PUSH_PROJECT && command != XPROXY_CMD_PUSH_PROJECT_FULL)
        return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4, a5);
    // Both push commands need all four design parts as var objects of the exact types; if any part
    // is missing, the push is refused before the device is touched.
    auto* designNetlist = dynamic_cast<XDSPVelmarNetlist*> (a1.getObject());
    auto* designSchematic = dynamic_cast<XDSPVelmarSchematic*> (a2.getObject());
    auto* designPresets = dynamic_cast<XDSPVelmarPreset*> (a3.getObject());
    auto* designConfig = dynamic_cast<XDSPVelmar3rdPartyControlConfig*> (a4.getObject());
    if (designNetlist == nullptr || designSchematic == nullptr || designPresets == nullptr || designConfig == nullptr)
        return false;
    // A transfer that stops part-way leaves the unit with no known design.
    const bool pushed = xloadDeviceNetlistPresetSchematic (designNetlist, designPresets, designSchematic, designConfig,
                                                           a5.toString(), command == XPROXY_CMD_PUSH_PROJECT_FULL);
    if (! pushed)
        XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
    return pushed;
}

bool XKalimbreDSPDeviceProxy::xgoOnline()
{
    const int behaviour = C_proxyBehaviour.load();
    if (behaviour != 0 && behaviour != 1)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDeviceProxy->XperformRemoteCommand: Unknown proxy behaviour");
        return false;
    }
    // Three attempts with C_retryPauseMs between them; the pause also follows the last failure,
    // before the error is logged.
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        if (xrunOnlineAction (behaviour))
        {
            XsetReadyStatus (VELMAR_DEVICE_READY);
            return true;
        }
        XProxyClock::XgetInstance().Xsleep (C_retryPauseMs);
    }
    XLogger::Xlog (XLOG_ERROR, behaviour == 0 ? "XKalimbreDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."
                                              : "XKalimbreDSPDeviceProxy->XperformRemoteCommand: Online Partial Read action failed after all retry.");
    return false;
}

bool XKalimbreDSPDeviceProxy::xrunOnlineAction (int behaviour)
{
    return behaviour == 0 ? xcheckDSPDeviceOnlineAction (false, true, true) : xcheckDSPDeviceOnlineParticalReadAction();
}

bool XKalimbreDSPDeviceProxy::xisDeviceReachable() const
{
    // The device counts as reachable when a TCP client exists and has not barred the device's
    // address on the configured device port; without an identity the address is empty.
    auto client = xservice().XgetTCPClient();
    if (client == nullptr)
        return false;
    const auto address = XwithDeviceID ([] (XDeviceID* d) { return d != nullptr ? d->ipText : juce::String(); });
    return ! client->XisBarred (address, xservice().XgetSettings().deviceTcpPort);
}

// ---- Online action ----

bool XKalimbreDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool updateCaches)
{
    // If an online action is already running on this proxy, a second one returns true at once and
    // reads nothing.
    const XBusyFlagHold hold (actionInProgress);
    if (! hold.Xheld())
        return true;

    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "Invalid Device ID object");
        return false;
    }

    unsigned netlistSize = 0, schematicSize = 0;
    juce::String netlistName, schematicName;
    if (! xservice().XsendNetlistInfoRequest (id.get(), &netlistSize, netlistName)
        || ! xservice().XsendSchematicInfoRequest (id.get(), &schematicSize, schematicName))
    {
        XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading Netlist or Schematic info!");
        XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
        return false;
    }
    // If either part reports C_noDesign, the unit is marked as holding no design and the check
    // stops; the tick's retries then skip the device.
    if (netlistSize == C_noDesign || schematicSize == C_noDesign)
    {
        XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
        return false;
    }

    bool designChanged = false;

    // Netlist: read whole when its name differs from the known hash.
    if (force || id->netlistHash != netlistName)
    {
        // The read size is the netlist buffer's capacity, taken under the lock; a missing buffer
        // first gets a one-core header so that a capacity exists, and a capacity of zero fails the
        // read.
        juce::uint32 capacity = 0;
        {
            const juce::ScopedLock sl (imageLock);
            if (netlist.XgetBuffer() == nullptr)
                netlist.XinitializeNetlistHeader (id->deviceID, 1);
            capacity = netlist.XgetCapacity();
        }
        std::vector<juce::uint8> bytes (capacity, 0xFF);
        if (capacity == 0 || ! xservice().XreadNetlistFromDevice (id.get(), bytes.data(), capacity))
        {
            XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading Netlist Data from Device!");
            XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
            return false;
        }
        juce::String hash;
        {
            const juce::ScopedLock sl (imageLock);
            // The copy is bounded by the current capacity, which may have changed while the lock
            // was released for the network read.
            std::memcpy (netlist.XgetBuffer(), bytes.data(), juce::jmin ((size_t) netlist.XgetCapacity(), bytes.size()));
            netlist.XUpdateCacheFromBuffer (netlist.XgetCapacity());
            hash = netlist.XgenerateHash();
            if (updateCaches && ! netlist.XwriteToCacheFile())
                XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error writing Netlist to cache file!");
        }
        if (updateCaches)
        {
            // The identity's hash changes only when caches are updated, so a check without updates
            // leaves the old hash to compare next time; the stored size is C_netlistInfoSize, not
            // a reported one.
            XwithDeviceID ([&] (XDeviceID* d) { if (auto* k = dynamic_cast<XKalimbreDeviceID*> (d)) { k->netlistHash = hash; k->netlistSize = C_netlistInfoSize; } return 0; });
            designChanged = true;
        }
    }

    // Schematic: read when size or name differ; the size the device reports is capped.
    if (force || schematicSize != id->schematicSize || schematicName != id->schematicHash)
    {
        // A reported size one byte above the limit fails the whole check before any buffer is
        // allocated.
        if ((juce::int64) schematicSize > XDSPVelmarSchematic::C_maxSchematicSize)
        {
            XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "reported schematic size " + juce::String (schematicSize) + " above the limit");
            XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading Schematic Data from Device!");
            XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
            return false;
        }
        std::vector<juce::uint8> bytes (schematicSize);
        bool ok = xservice().XreadSchematicFromDevice (id.get(), bytes.data(), schematicSize);
        juce::String hash;
        if (ok)
        {
            const juce::ScopedLock sl (imageLock);
            schematic.XsetDeviceID (id->deviceID);
            schematic.XsetData (bytes.data(), schematicSize);
            // With cache updates, a failed cache write counts as a failed read, and the identity
            // is left unchanged.
            ok = ! updateCaches || schematic.XwriteToCacheFile();
            hash = schematic.XgenerateHash();
        }
        if (! ok)
        {
            XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading Schematic Data from Device!");
            XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
            return false;
        }
        if (updateCaches)
        {
            XwithDeviceID ([&] (XDeviceID* d) { if (auto* k = dynamic_cast<XKalimbreDeviceID*> (d)) { k->schematicHash = hash; k->schematicSize = schematicSize; } return 0; });
            designChanged = true;
            const juce::ScopedLock sl (imageLock);
            if (! schematic.XwriteToCacheFile())
            {
                XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error writing Schematic to cache file!");
                return false;
            }
        }
    }

    // Presets: those whose hash differs are read; those gone are cleared.
    juce::uint8 flags[C_numPresets] = {};
    juce::String names[C_numPresets], hashes[C_numPresets];
    // One request fills the flags, names and hashes of every preset slot; if it fails, the check
    // ends without changing the ready status.
    if (! xservice().XsendPresetInfoRequest (id.get(), flags, names, hashes))
    {
        XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading preset info!");
        return false;
    }
    bool presetsChanged = false;
    for (int n = 0; n < C_numPresets; ++n)
    {
        juce::String cached;
        bool cachedPresent = false;
        {
            const juce::ScopedLock sl (imageLock);
            cached = presets.XgetHash ((juce::uint16) n);
            cachedPresent = presets.XhasPreset ((juce::uint16) n);
        }
        // Per slot: a slot whose flag is not 0xFF and whose hash is new and non-empty is read
        // whole; one reporting an empty hash clears a cached preset; a slot flagged 0xFF clears
        // what is cached; a matching hash leaves the slot untouched.
        if (flags[n] != 0xFF && hashes[n].isNotEmpty() && hashes[n] != cached)
        {
            std::vector<juce::uint8> bytes (XDSPKalimbrePreset::C_imageSize, 0xFF);
            if (! xservice().XreadPresetDataFromDevice (id.get(), (juce::uint16) n, bytes.data(), (unsigned) bytes.size()))
            {
                XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading preset data!");
                return false;
            }
            // The device read happens outside the lock; the copy is bounded by the slot buffer's
            // size, a missing buffer skips the copy, and the hash is regenerated either way.
            const juce::ScopedLock sl (imageLock);
            juce::uint32 size = 0;
            if (auto* buffer = presets.XgetEntirePresetBuffer ((juce::uint16) n, size))
                std::memcpy (buffer, bytes.data(), juce::jmin ((size_t) size, bytes.size()));
            presets.XgenerateHash ((juce::uint16) n);
            presetsChanged = true;
        }
        else if (flags[n] != 0xFF && hashes[n].isEmpty() && cached.isNotEmpty())
        {
            const juce::ScopedLock sl (imageLock);
            presets.XclearPreset ((juce::uint16) n);
            presetsChanged = true;
        }
        else if (flags[n] == 0xFF && cachedPresent)
        {
            const juce::ScopedLock sl (imageLock);
            presets.XclearPreset ((juce::uint16) n);
            presetsChanged = true;
        }
    }
    if (presetsChanged && updateCaches)
    {
        const juce::ScopedLock sl (imageLock);
        // The presets cache gets the device ID before it is written.
        presets.XsetDeviceID (id->deviceID);
        presets.XwriteToCacheFile();
    }

    {
        // The identity's preset hashes are rebuilt from scratch: a slot is listed only when the
        // images hold it and the device reported a non-empty hash, so cleared slots drop out.
        juce::Array<bool> present;
        {
            const juce::ScopedLock sl (imageLock);
            for (int n = 0; n < C_numPresets; ++n)
                present.add (presets.XhasPreset ((juce::uint16) n));
        }
        XwithDeviceID ([&] (XDeviceID* d)
        {
            d->presetHashes.clear();
            for (int n = 0; n < C_numPresets; ++n)
                if (present[n] && hashes[n].isNotEmpty())
                    d->presetHashes.set ((juce::int16) n, hashes[n]);
            return 0;
        });
    }

    // Values are read after the design, so the apply step finds its addresses in the netlist just
    // read.
    if (readValues && ! XupdateAllDSPValueFromNetwork())
    {
        XLogger::Xlog (XLOG_ERROR, C_kalimbreOnline + "error reading or applying Current Value from Device!");
        return false;
    }
    // Listeners hear of a design change only when everything, including the values, succeeded; an
    // earlier failure skips the action even when images were already changed.
    if (presetsChanged || designChanged)
        xsendAction (C_actionDesignChanged);
    return true;
}

bool XKalimbreDSPDeviceProxy::xcheckDSPDeviceOnlineParticalReadAction()
{
    const XBusyFlagHold hold (actionInProgress);
    if (! hold.Xheld())
        return true;
    // The action is done only when the device answered the read of the values in use.
    bool answered = true;
    // A read skipped because another was running still counts as done here, since answered stays
    // true.
    return xreadValuesInUse (answered) && answered;
}

// ---- Current values ----

bool XKalimbreDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    bool answered = true;
    // Unlike the partial action, this reports success in behaviour 1 even when the multi-read went
    // unanswered.
    return xreadValuesInUse (answered);
}

bool XKalimbreDSPDeviceProxy::xreadValuesInUse (bool& answered)
{
    answered = true;
    // If a read is already running on this proxy, this one returns true with answered left true.
    const XBusyFlagHold hold (fullReadGuard);
    if (! hold.Xheld())
        return true;

    const auto deviceID = (juce::int64) XgetDeviceID();
    // Behaviour 1 asks for the values of the parameter proxies that already exist for this device
    // in one multi-read; with none, nothing is sent and the call still succeeds.
    if (C_proxyBehaviour.load() == 1)
    {
        juce::OwnedArray<XDSPParameterID> parameters;
        XDSPProxyManager::XgetInstance()->XgetAllDSPProxyParametersForDevice (deviceID, parameters);
        if (! parameters.isEmpty())
        {
            juce::Array<XDSPParameterID*> list;
            for (auto* p : parameters)
                list.add (p);
            auto id = XcopyDeviceID();
            answered = xservice().XsendDeviceDSPMultiReadRequest (id.get(), list);
        }
        return true;
    }
    // Otherwise the whole value block is read and applied, and success means the device answered.
    answered = xapplyDeviceCurrentValueToDSPProxy();
    return answered;
}

void XKalimbreDSPDeviceProxy::xfinishRead()
{
    // Resets the transfer progress; every exit of the apply step calls it, whether it succeeded or
    // failed.
    transferInProgress = false;
    transferStepTotal = 0;
    transferStepsDone = 0;
}

bool XKalimbreDSPDeviceProxy::xapplyDeviceCurrentValueToDSPProxy()
{
    // With no transfer under way, the apply counts as a one-step transfer; a running transfer
    // keeps its own totals.
    if (! transferInProgress.load())
    {
        transferStepTotal = 1;
        transferStepsDone = 0;
    }
    auto id = XcopyDeviceID();
    std::vector<juce::uint8> block (C_valueBlockSize, 0);
    if (! xservice().XreadCurrentDSPValueFromDevice (id.get(), block.data(), C_valueBlockSize))
    {
        xfinishRead();
        return false;
    }

    // The addresses and values are copied out of the netlist under its lock, applied outside.
    std::vector<std::pair<std::unique_ptr<XDSPVelmarParameterID>, juce::int32>> updates;
    {
        const juce::ScopedLock sl (imageLock);
        int modules = 0;
        for (juce::uint32 core = 0; core < netlist.XgetNumOfCores(); ++core)
            modules += netlist.XgetModuleCount (core);
        // The module count is capped at 512 per core and serves only to reject an empty netlist.
        modules = juce::jmin (modules, (int) netlist.XgetNumOfCores() * 512);
        if (modules == 0 || netlist.XgetBuffer() == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, C_apply + "Invalid Netlist Data");
            xfinishRead();
            return false;
        }
        // Any nonzero first byte of the block stops the apply before a single value is used.
        if (block[0] != 0x00)
        {
            XLogger::Xlog (XLOG_ERROR, C_apply + "Current Preset Value not enabled");
            xfinishRead();
            return false;
        }
        // Slots are walked in order until the netlist has no parameter for one; slot k's value is
        // the big-endian 32-bit integer at C_valueOffset + 4·k, so slot 2 reads from C_valueOffset
        // + 8.
        for (juce::uint32 slot = 0; slot < XDSPKalimbreNetlist::C_numOfWritableSlots; ++slot)
        {
            auto address = std::make_unique<XDSPVelmarParameterID>();
            juce::uint32 s = slot;
            if (! netlist.XobtainParamIDFromIndex (s, *address))
                break;
            // Each address takes the device's ID before its key is regenerated, so the key belongs
            // to this device.
            address->devicePhysicalID = (juce::uint64) id->deviceID;
            address->XregenerateProxyKey();
            updates.emplace_back (std::move (address), xreadBE32 (block.data() + C_valueOffset + 4 * slot));
        }
    }

    auto* manager = XDSPProxyManager::XgetInstance();
    const auto deviceID = (juce::int64) id->deviceID;
    for (auto& [address, value] : updates)
    {
        // For an address with no parameter proxy yet, the manager is asked for one, and the first
        // time this device proxy takes a use of it, held until destruction; the value is applied
        // either way.
        if (! manager->XhasDSPProxy (deviceID, address.get()))
        {
            if (auto proxy = manager->XgetDSPProxyObject (deviceID, address.get()))
            {
                const juce::ScopedLock sl (heldLock);
                if (! heldProxies.contains (proxy))
                {
                    heldProxies.add (proxy);
                    proxy->XaddUse();
                }
            }
        }
        manager->XupdateDSPProxyValueFromNetwork (address.get(), (int) value);
    }
    xfinishRead();
    return true;
}

int XKalimbreDSPDeviceProxy::XgetNumHeldParameterProxies() const
{
    const juce::ScopedLock sl (heldLock);
    return heldProxies.size();
}

// ---- Definition and caches ----

void XKalimbreDSPDeviceProxy::XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* newDefinition)
{
    // The base stores the definition first; each image is then reloaded from its cache file for
    // this device and checked against the identity.
    XKalimbreDeviceProxy::XsetDeviceDefinitionCache (newDefinition);
    auto id = xcopyKalimbreID();
    if (id == nullptr)
        return;
    // Without a definition the netlist is laid out for one core.
    const int cores = newDefinition != nullptr ? newDefinition->XgetNumberOfDSPCores() : 1;

    juce::String netlistHash, schematicHash;
    bool clearNetlist = false, clearSchematic = false;
    {
        const juce::ScopedLock sl (imageLock);
        netlist.XinitializeNetlistHeader (id->deviceID, (juce::uint32) cores);
        // A missing cache or a hash mismatch clears the identity's netlist hash, which the online
        // check compares with the name the device reports.
        if (! netlist.XloadFromCacheFile() || netlist.XgenerateHash() != id->netlistHash)
        {
            XLogger::Xlog (XLOG_ERROR, C_kalimbreCache + "netlist local cache and hash mismatch");
            XLogger::Xlog (XLOG_ERROR, C_kalimbreCache + "clearing device ID hash value");
            clearNetlist = true;
        }
        schematic.XsetDeviceID (id->deviceID);
        // The schematic cache must also match the identity's size, not only its hash.
        if (! schematic.XloadFromCacheFile() || schematic.XgenerateHash() != id->schematicHash
            || schematic.XgetSize() != id->schematicSize)
        {
            XLogger::Xlog (XLOG_ERROR, C_kalimbreCache + "schematic local cache and hash mismatch");
            XLogger::Xlog (XLOG_ERROR, C_kalimbreCache + "clearing device ID schematic hash value");
            clearSchematic = true;
        }
        presets.XinitializePresetHeader (id->deviceID);
        if (! presets.XloadFromCacheFile())
            XLogger::Xlog (XLOG_ERROR, C_kalimbreCache + "Error loading preset local cache");
        // Each loaded preset's hash is regenerated from its data.
        for (int n = 0; n < C_numPresets; ++n)
            if (presets.XhasPreset ((juce::uint16) n))
                presets.XgenerateHash ((juce::uint16) n);
        thirdPartyConfig.XsetDeviceID (id->deviceID);
    }
    // The identity is changed only after the image lock is released.
    XwithDeviceID ([&] (XDeviceID* d)
    {
        if (auto* k = dynamic_cast<XKalimbreDeviceID*> (d))
        {
            if (clearNetlist)
                k->netlistHash = {};
            if (clearSchematic)
                k->schematicHash = {};
        }
        return 0;
    });
}

// ---- Tick ----

void XKalimbreDSPDeviceProxy::XtimerCallback()
{
    // The reference keeps the proxy alive for the whole tick, even if its manager drops it during
    // the tick.
    const Ptr keep (this);
    XKalimbreDeviceProxy::XtimerCallback();
    // A positive offline countdown counts as having heard the device; this feeds the periodic
    // re-read and the online retry, which also weighs reachability and ticks only while a retry is
    // owed.
    const bool heard = XgetOfflineCountdown() > 0;
    // When the periodic re-read falls due it goes through the pooled command path; only a failed
    // hand-off is logged, and a failed hand-off of the retry is reported back to the tracker.
    if (periodicReRead.Xtick (heard)
        && ! XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_DEVICE_AGAIN))
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
    // A device that holds no design is not asked again until it reports a new one.
    if (onlineRetry.XisOwed() && onlineRetry.Xtick (heard && XgetReadyStatus() != VELMAR_DEVICE_NO_DESIGN, xisDeviceReachable())
        && ! XprocessRemoteCommand (XPROXY_MODE_POOLED, C_onlineAgainCommand))
        onlineRetry.XqueueFailed();
}

// ---- Copies ----

juce::MemoryBlock XKalimbreDSPDeviceProxy::XcopySchematic() const
{
    const juce::ScopedLock sl (imageLock);
    // A schematic with no data gives an empty block.
    if (schematic.XgetData() == nullptr)
        return {};
    return juce::MemoryBlock (schematic.XgetData(), schematic.XgetSize());
}

juce::MemoryBlock XKalimbreDSPDeviceProxy::XcopyPresetBuffer (int n) const
{
    const juce::ScopedLock sl (imageLock);
    auto& p = const_cast<XDSPKalimbrePreset&> (presets);
    // A slot number out of range or an empty slot gives an empty block.
    if (n < 0 || n >= C_numPresets || ! p.XhasPreset ((juce::uint16) n))
        return {};
    juce::uint32 size = 0;
    auto* buffer = p.XgetEntirePresetBuffer ((juce::uint16) n, size);
    return buffer != nullptr ? juce::MemoryBlock (buffer, size) : juce::MemoryBlock();
}

std::vector<std::unique_ptr<XDSPVelmarParameterID>> XKalimbreDSPDeviceProxy::XcopyNetlistParameterIDs() const
{
    const juce::ScopedLock sl (imageLock);
    auto& n = const_cast<XDSPKalimbreNetlist&> (netlist);
    std::vector<std::unique_ptr<XDSPVelmarParameterID>> addresses;
    // These addresses carry neither the device ID nor a regenerated key, unlike those built in the
    // apply step.
    for (juce::uint32 slot = 0; slot < XDSPKalimbreNetlist::C_numOfWritableSlots; ++slot)
    {
        auto address = std::make_unique<XDSPVelmarParameterID>();
        if (! n.XobtainParamIDFromIndex (slot, *address))
            break;
        addresses.push_back (std::move (address));
    }
    return addresses;
}

juce::uint32 XKalimbreDSPDeviceProxy::XgetPresetCount() const
{
    const juce::ScopedLock sl (imageLock);
    return presets.XgetCount();
}

juce::String XKalimbreDSPDeviceProxy::XgetNetlistHash() const { const juce::ScopedLock sl (imageLock); return netlist.XgetNetlistHash(); }
juce::String XKalimbreDSPDeviceProxy::XgetSchematicHash() const { const juce::ScopedLock sl (imageLock); return schematic.XgetHash(); }

juce::String XKalimbreDSPDeviceProxy::XgetPresetHash (int n) const
{
    const juce::ScopedLock sl (imageLock);
    // A preset number out of range gives an empty string.
    if (n < 0 || n >= C_numPresets)
        return {};
    return const_cast<XDSPKalimbrePreset&> (presets).XgetHash ((juce::uint16) n);
}
