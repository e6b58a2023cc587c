/*
 * Implements the proxy's command dispatch, status and firmware handling, definition-cache loading
 * and current-value reads. Commands with zero, one or seven arguments are switched here, and the
 * rest go to the base proxy. Going online runs the full or partial online check, chosen by
 * C_proxyBehaviour, up to three times. Setting the definition cache loads the netlist, schematic
 * and presets from their cache files under imageLock, then clears the identity hashes that did not
 * match, outside that lock. Value reads run behind a busy flag and valueReadLock, and the
 * parameter proxies they create are held until the destructor.
 */
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XDSPProxyManager.h"
#include "live/XProxyClock.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "protocols/orvane/XOrvaneService.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <vector>

// Loaded once per xgoOnline call and once per xreadAllValues call, so a change takes effect at the
// next online attempt or value read.
std::atomic<int> XOrvaneDSPDeviceProxy::C_proxyBehaviour { 0 };
const juce::String XOrvaneDSPDeviceProxy::C_diagnosticFileName ("/root/report");
const juce::String XOrvaneDSPDeviceProxy::C_projectBackupFileName ("/root/data/ProjectFileBackup.xml");
const juce::String XOrvaneDSPDeviceProxy::C_glintaConfigFileName ("/root/data/GlintaConfig.xml");
const juce::Array<int> XOrvaneDSPDeviceProxy::C_emptySamplingRateList;

namespace
{
    const juce::String C_command ("XOrvaneDSPDeviceProxy->XperformRemoteCommand: ");
    const juce::String C_orvaneCache ("XOrvaneDSPDeviceProxy::XsetDeviceDefinitionCache: ");
    // Both bits are tested against the device status flags, and only a set-to-cleared transition
    // acts on them. C_localMainFirmwareDiffers shares the value 0x20 but belongs to the separate
    // local status word.
    constexpr juce::uint32 C_updateConnectionBit = 0x20;
    constexpr juce::uint32 C_controlConnectionBit = 0x80;
    // Local status: the main board's firmware is not the one the model asks for.
    constexpr juce::uint32 C_localMainFirmwareDiffers = 0x20;

    // Sorts the own-module addresses it visits by their target string: control-logic targets
    // and DSP targets. The other kinds are read through no target string.
    class XTargetSorter : public XDSPParameterIDVisitor
    {
    public:
        // Refreshes the control string before the tag test, so the sort uses the parameter's
        // current address.
        void XvisitVelmar (XDSPVelmarParameterID& velmar) override
        {
            velmar.XupdateVelmarControlString();
            (velmar.controlString.startsWith (XDSPVelmarParameterID::C_ctlStringStartTag) ? ctl : dsp).add (&velmar);
        }
        void Xvisit3rdParty (XDSP3rdPartyParameterID&) override {}
        void XvisitGeneric (XDSPGenericParameterID&) override {}

        // Non-owning pointers into the visited parameters, which must outlive these arrays; in
        // xreadAllValues the OwnedArray keeps them alive.
        juce::Array<XDSPParameterID*> dsp, ctl;
    };
}

// Prepares the 3rd-party buffer and a preset header for 0 before any cache load from
// XsetDeviceDefinitionCache.
XOrvaneDSPDeviceProxy::XOrvaneDSPDeviceProxy (XDeviceID* newIdentity)
    : XOrvaneDeviceProxy (newIdentity)
{
    thirdPartyConfig.XinitializeBuffer();
    presets.XinitializePresetHeader (0);
}

XOrvaneDSPDeviceProxy::~XOrvaneDSPDeviceProxy()
{
    // The uses taken on held parameter proxies go with this proxy, so the sweep can take them.
    const juce::ScopedLock sl (heldLock);
    // Each entry holds exactly one use, because xreadAllValues adds a proxy only when it is not
    // already in the list.
    for (auto& proxy : heldProxies)
        proxy->XreleaseUse();
    heldProxies.clear();
}

// ---- Commands ----

bool XOrvaneDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    // The manager's calls are keyed by this 64-bit form of the device ID.
    const auto deviceID = (juce::int64) XgetDeviceID();
    switch (command)
    {
        // The manager learns the online state before the check runs, and it keeps that state
        // whatever xgoOnline returns.
        case XPROXY_CMD_DEVICE_ONLINE:
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceID, true);
            return xgoOnline();
        case XPROXY_CMD_DEVICE_OFFLINE:
        {
            XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceID, false);
            auto id = XcopyDeviceID();
            const bool result = xorvaneService().XdisconnectRemoteDevice (id.get(), true, true);
            if (! result)
                XLogger::Xlog (XLOG_ERROR, C_command + "Error performing device offline action");
            // Goes through this class's override, so a connection bit that was set before runs its
            // teardown there, including the configuration check and value re-read for the update
            // bit.
            XsetDeviceIDStatusFlag (0);
            diagnosticReportPresent = false;
            return result;
        }
        case XPROXY_CMD_READ_DEVICE_AGAIN:
            return XupdateAllDSPValueFromNetwork();
        case XPROXY_CMD_READ_RESOURCE_INFO:
        {
            auto id = xcopyOrvaneID();
            // Zero-filled so that nothing undefined is stored if the service leaves any entry
            // untouched.
            int v[8] = {};
            if (id == nullptr || ! xorvaneService().XreadDeviceResourceInfo (id.get(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]))
            {
                XLogger::Xlog (XLOG_ERROR, C_command + "Error reading device usage info");
                return false;
            }
            // The service's order: temperature, PMDA 1, DMDA 1, ExtMem 1, PMDA 2, DMDA 2, ExtMem 2, write errors.
            xwithOrvaneID ([&v] (XOrvaneDeviceID& o)
            {
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_CPU_TEMPERATURE] = v[0];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_PMDA_CORE1] = v[1];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_DMDA_CORE1] = v[2];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_EXTMEM_CORE1] = v[3];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_PMDA_CORE2] = v[4];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_DMDA_CORE2] = v[5];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_EXTMEM_CORE2] = v[6];
                o.resourceUsage[XOrvaneDeviceID::RESOURCE_DSP_WRITE_ERRORS] = v[7];
                return 0;
            }, 0);
            // Sent only after the identity has been updated, so listeners read the new usage
            // values.
            xsendAction (C_actionStatusFlags);
            return true;
        }
        default:
            return XOrvaneDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XOrvaneDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    switch (command)
    {
        case XPROXY_CMD_RECALL_PRESET:
        {
            auto id = XcopyDeviceID();
            return xorvaneService().XsendDevicePresetRecall (id.get(), (unsigned) (int) a1);
        }
        case XPROXY_CMD_READ_DIAGNOSTIC_FILE:
            // The last argument is the unzip flag: of these three downloads, only the project
            // backup is unzipped.
            return xreadDeviceFileToLocalFile (C_diagnosticFileName, a1.toString(), false);
        case XPROXY_CMD_READ_PROJECT_BACKUP:
            return xreadDeviceFileToLocalFile (C_projectBackupFileName, a1.toString(), true);
        case XPROXY_CMD_READ_TOUCH_PANEL_FILE:
            return xreadDeviceFileToLocalFile (C_glintaConfigFileName, a1.toString(), false);
        case XPROXY_CMD_SET_SAMPLING_RATE:
        {
            // Clears user data in the base proxy and every preset slot first. If that fails,
            // nothing is sent. The rate request follows a 3000 ms pause.
            if (! xperformClearAllUserData())
                return false;
            XProxyClock::XgetInstance().Xsleep (C_samplingRatePauseMs);
            auto id = XcopyDeviceID();
            return xorvaneService().XsendDeviceSamplingRateSetRequest (id.get(), (VelmarDSPSamplingRate) (int) a1);
        }
        default:
            return XOrvaneDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XOrvaneDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3,
                                                   juce::var a4, juce::var a5, juce::var a6, juce::var a7)
{
    // For any other command the base proxy runs, but its result is discarded and false is
    // returned.
    if (command != XPROXY_CMD_PUSH_PROJECT && command != XPROXY_CMD_PUSH_PROJECT_FULL)
    {
        XOrvaneDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4, a5, a6, a7);
        return false;
    }
    // Each argument must carry the matching object. dynamic_cast gives null for anything else, and
    // the push is then refused without touching the ready status.
    auto* designNetlist = dynamic_cast<XDSPVelmarNetlist*> (a1.getObject());
    auto* designSchematic = dynamic_cast<XDSPVelmarSchematic*> (a2.getObject());
    auto* designPresets = dynamic_cast<XDSPVelmarPreset*> (a3.getObject());
    auto* designConfig = dynamic_cast<XDSPVelmar3rdPartyControlConfig*> (a4.getObject());
    if (designNetlist == nullptr || designSchematic == nullptr || designPresets == nullptr || designConfig == nullptr)
        return false;
    // A push that fails after taking its images leaves the device's design unknown: the
    // device that handed it over set 3 and waits for the outcome.
    const bool pushed = xloadDeviceNetlistPresetSchematic (designNetlist, designPresets, designSchematic, designConfig, (bool) a5,
                                                           a6.toString(), a7.toString(), command == XPROXY_CMD_PUSH_PROJECT_FULL);
    if (! pushed)
        XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
    return pushed;
}

bool XOrvaneDSPDeviceProxy::xgoOnline()
{
    const int behaviour = C_proxyBehaviour.load();
    // At most three tries. The 5000 ms pause also follows the last failure, so a complete failure
    // spends at least 15 s sleeping before the log line.
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        // Full mode runs the check unforced, with value reading and cache writing on.
        const bool ok = behaviour == 0 ? xcheckDSPDeviceOnlineAction (false, true, true) : xcheckDSPDeviceOnlineParticalReadAction();
        if (ok)
        {
            XsetReadyStatus (VELMAR_DEVICE_READY);
            return true;
        }
        XProxyClock::XgetInstance().Xsleep (C_retryPauseMs);
    }
    XLogger::Xlog (XLOG_ERROR, behaviour == 0 ? C_command + "Online Full Read action failed after all retry."
                                              : C_command + "Online Partial Read action failed after all retry.");
    return false;
}

// ---- Status, firmware and definition ----

bool XOrvaneDSPDeviceProxy::XsetDeviceIDStatusFlag (unsigned int flags)
{
    // Captured before the base call so that transitions can be seen. For example, before 0xA0 and
    // flags 0x80: the update bit dropped, so it disconnects, checks the configuration file and
    // re-reads; the control bit stays set, so nothing happens for it.
    const juce::uint32 before = XgetDeviceStatusFlags();
    if (! XOrvaneDeviceProxy::XsetDeviceIDStatusFlag (flags))
        return false;
    if ((before & C_updateConnectionBit) != 0 && (flags & C_updateConnectionBit) == 0)
    {
        auto id = XcopyDeviceID();
        xorvaneService().XdisconnectRemoteDevice (id.get(), false, true);
        bool changed = false;
        xcheckDSPDeviceConfigFileStatus (changed);
        if (changed)
            xsendAction (C_actionDesignChanged);
        XupdateAllDSPValueFromNetwork();
    }
    if ((before & C_controlConnectionBit) != 0 && (flags & C_controlConnectionBit) == 0)
    {
        auto id = XcopyDeviceID();
        xorvaneService().XdisconnectRemoteDevice (id.get(), true, true);
    }
    return true;
}

void XOrvaneDSPDeviceProxy::XupdateDeviceFirmwareStatus()
{
    XOrvaneDeviceProxy::XupdateDeviceFirmwareStatus();
    // Bails out when there is no definition or xwithOrvaneID yields false, leaving the local bit
    // as it was.
    const auto* def = definition.load();
    juce::String mainVersion;
    if (def == nullptr || ! xwithOrvaneID ([&] (XOrvaneDeviceID& o) { mainVersion = o.mainVersion; return true; }, false))
        return;
    // A missing device model gives an empty required version. The local bit is set whenever
    // XcheckDeviceVersion rejects the pair and cleared when it accepts it.
    const juce::String required = def->deviceModel != nullptr ? def->deviceModel->analogFirmware : juce::String();
    xchangeLocalStatus (C_localMainFirmwareDiffers, ! XUtility::XcheckDeviceVersion (required, mainVersion));
}

void XOrvaneDSPDeviceProxy::XsetDeviceDefinitionCache (const XOrvaneDeviceDefinition* newDefinition)
{
    // The base runs first; without an Orvane identity nothing here is loaded.
    XOrvaneDeviceProxy::XsetDeviceDefinitionCache (newDefinition);
    auto id = xcopyOrvaneID();
    if (id == nullptr)
        return;
    // At least one core. A definition reporting 0 cores, or no definition at all, gives 1.
    const int cores = newDefinition != nullptr ? juce::jmax (1, newDefinition->XgetNumberOfDSPCores()) : 1;

    // Decided under imageLock but applied to the identity only after the lock is released.
    bool clearNetlist = false, clearSchematic = false;
    {
        const juce::ScopedLock sl (imageLock);
        // Re-initialised with this device's ID and core count before the cache load.
        netlist.XinitializeNetlistHeader (id->deviceID, (juce::uint32) cores);
        // A failed load or a hash different from the identity's marks the netlist for clearing.
        if (! netlist.XloadFromCacheFile() || netlist.XgenerateHash() != id->netlistHash)
        {
            XLogger::Xlog (XLOG_ERROR, C_orvaneCache + "netlist local cache and hash mismatch. Device : " + id->name);
            XLogger::Xlog (XLOG_ERROR, C_orvaneCache + "clearing device ID netlist hash value");
            clearNetlist = true;
        }
        schematic.XsetDeviceID (id->deviceID);
        schematic.projectID = {};
        schematic.powerOnPreset = 1000;
        // The schematic must also match the identity's size, not only its hash.
        if (! schematic.XloadFromCacheFile() || schematic.XgenerateHash() != id->schematicHash || schematic.XgetSize() != id->schematicSize)
        {
            XLogger::Xlog (XLOG_ERROR, C_orvaneCache + "schematic local cache and hash mismatch. Device : " + id->name);
            XLogger::Xlog (XLOG_ERROR, C_orvaneCache + "clearing device ID schematic hash value");
            clearSchematic = true;
        }
        presets.XsetDeviceID (id->deviceID);
        // A failed preset load is only logged; the hashes are still regenerated below for each
        // slot up to the count.
        if (! presets.XloadFromCacheFile())
            XLogger::Xlog (XLOG_ERROR, C_orvaneCache + "Error loading preset local cache");
        for (juce::uint32 n = 0; n < presets.XgetCount(); ++n)
            presets.XgenerateHash ((juce::uint16) n);
        thirdPartyConfig.XsetDeviceID (id->deviceID);
    }
    xwithOrvaneID ([&] (XOrvaneDeviceID& o)
    {
        if (clearNetlist)
            o.netlistHash = {};
        if (clearSchematic)
            o.schematicHash = {};
        return 0;
    }, 0);
}

// Taking and dropping valueReadLock blocks the caller until any value read in progress has
// finished.
void XOrvaneDSPDeviceProxy::XwaitUntilUpdateAllowed()
{
    const juce::ScopedLock sl (valueReadLock);
}

bool XOrvaneDSPDeviceProxy::xperformClearAllUserData()
{
    // If the base clear fails, the preset slots are left intact.
    if (! XOrvaneDeviceProxy::xperformClearAllUserData())
        return false;
    const juce::ScopedLock sl (imageLock);
    for (juce::uint32 n = 0; n < presets.XgetCount(); ++n)
        presets.XclearPreset ((juce::uint16) n);
    return true;
}

// ---- Current values ----

bool XOrvaneDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    // When another read already holds the busy flag, this returns true at once without reading, so
    // callers see success.
    const XBusyFlagHold hold (valueReadInProgress);
    if (! hold.Xheld())
        return true;
    const juce::ScopedLock sl (valueReadLock);
    return xreadAllValues();
}

void XOrvaneDSPDeviceProxy::xfinishRead()
{
    transferInProgress = false;
    transferStepTotal = 0;
    transferStepsDone = 0;
}

bool XOrvaneDSPDeviceProxy::xreadAllValues()
{
    const auto deviceID = (juce::int64) XgetDeviceID();
    auto* manager = XDSPProxyManager::XgetInstance();
    juce::OwnedArray<XDSPParameterID> parameters;
    // The list owns the parameters, which are deleted when this method returns.
    manager->XgetDSPProxyParametersToReadForDevice (deviceID, parameters);

    // Partial mode: no block read and no transfer progress. The request is written before && ok,
    // so both batch requests are sent even when the first fails.
    if (C_proxyBehaviour.load() == 1)
    {
        XTargetSorter sorter;
        for (auto* p : parameters)
            p->Xaccept (sorter);
        auto id = XcopyDeviceID();
        bool ok = true;
        if (! sorter.dsp.isEmpty())
            ok = xorvaneService().XsendDeviceDSPMultipleRead (id.get(), sorter.dsp) && ok;
        if (! sorter.ctl.isEmpty())
            ok = xorvaneService().XsendDeviceCTLMultipleRead (id.get(), sorter.ctl) && ok;
        return ok;
    }

    // The progress total is set to 1 only when no transfer is already running, so a push's own
    // step count is kept until xfinishRead.
    if (! transferInProgress.load())
    {
        transferStepTotal = 1;
        transferStepsDone = 0;
    }
    // With nothing in use, no block is read and the read counts as done.
    if (parameters.isEmpty())
    {
        xfinishRead();
        return true;
    }
    auto id = XcopyDeviceID();
    // A 1 MiB (0x100000) buffer. size goes in as the capacity and is then the length the pair
    // parser walks.
    juce::HeapBlock<juce::uint8> block (C_valueBlockSize);
    unsigned size = C_valueBlockSize;
    if (! xorvaneService().XreadDeviceCurrentDSPValue (id.get(), block.get(), size))
    {
        xfinishRead();
        return false;
    }
    {
        const juce::ScopedLock sl (imageLock);
        juce::uint32 modules = 0;
        // The core count is capped at C_maxNumOfCore. With 2 cores and a module limit of 100, the
        // limit is 200; a module total of 0, or a limit of 0, means the netlist is invalid and the
        // read stops.
        for (juce::uint32 core = 0; core < netlist.XgetNumOfCores() && core < XDSPVelmarNetlist::C_maxNumOfCore; ++core)
            modules += netlist.XgetModuleCount (core);
        const auto limit = (juce::uint16) (netlist.XgetNumOfCores() * netlist.XgetModuleLimit());
        if (juce::jmin ((juce::uint16) modules, limit) == 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDeviceProxy->xapplyDeviceCurrentValueToDSPProxy: Invalid Netlist Data");
            xfinishRead();
            return false;
        }
    }

    // One scratch parameter serves every pair. Device and DSP type stay fixed, and the key is
    // regenerated after each decode so lookups use that pair's address.
    XDSPVelmarParameterID scratch;
    scratch.devicePhysicalID = id->deviceID;
    scratch.dspType = VELMAR_DSP_TYPE_ORVANE;
    juce::uint32 position = 0;
    const juce::uint8* target; const juce::uint8* value;
    juce::uint32 targetLength = 0, valueLength = 0;
    while (XUtility::XobtainNextTargetDataPairFromBuffer (block.get(), size, position, target, targetLength, value, valueLength))
    {
        // Pairs without a target, or whose target does not decode, are skipped. A missing value
        // becomes an empty string.
        if (target == nullptr || targetLength == 0)
            continue;
        if (! scratch.XdecodeParameterFromControlString (XUtility::XcreateStringFromLatin1 (target, targetLength)))
            continue;
        scratch.XregenerateProxyKey();
        juce::String text = value != nullptr ? XUtility::XcreateStringFromLatin1 (value, valueLength) : juce::String();
        // The manager creates a proxy when it has none for this address. This device takes one use
        // on it, so the new proxy stays alive until the destructor releases it.
        if (! manager->XhasDSPProxy (deviceID, &scratch))
        {
            auto proxy = manager->XgetDSPProxyObject (deviceID, &scratch);
            if (proxy == nullptr)
                continue;
            const juce::ScopedLock sl (heldLock);
            if (! heldProxies.contains (proxy))
            {
                heldProxies.add (proxy);
                proxy->XaddUse();
            }
        }
        // Applied for each decoded pair whose proxy exists or was just created.
        manager->XupdateDSPProxyValueFromNetwork (&scratch, text);
    }
    xfinishRead();
    return true;
}

int XOrvaneDSPDeviceProxy::XgetNumHeldParameterProxies() const
{
    const juce::ScopedLock sl (heldLock);
    return heldProxies.size();
}

// ---- Tick ----

void XOrvaneDSPDeviceProxy::XtimerCallback()
{
    // Keeps this object alive while the base callback and the queued command run.
    const Ptr keep (this);
    XOrvaneDeviceProxy::XtimerCallback();
    // The re-read is told whether the offline countdown is running. When it reports due, a full
    // re-read is queued through the pooled command path.
    if (periodicReRead.Xtick (XgetOfflineCountdown() > 0)
        && ! XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_READ_DEVICE_AGAIN))
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDeviceProxy::timerCallback: Error trying to sync DSP data!");
}

// ---- Copies ----

juce::String XOrvaneDSPDeviceProxy::XgetNetlistHash() const { const juce::ScopedLock sl (imageLock); return netlist.XgetNetlistHash(); }
juce::String XOrvaneDSPDeviceProxy::XgetSchematicHash() const { const juce::ScopedLock sl (imageLock); return schematic.XgetHash(); }

juce::String XOrvaneDSPDeviceProxy::XgetPresetHash (int n) const
{
    const juce::ScopedLock sl (imageLock);
    // Out-of-range slots give an empty hash. The const_cast is needed because XgetHash is not
    // const.
    if (n < 0 || n >= C_numPresets)
        return {};
    return const_cast<XDSPOrvanePreset&> (presets).XgetHash ((juce::uint16) n);
}

XDSPOrvanePreset::Ptr XOrvaneDSPDeviceProxy::XcopyPresets() const
{
    const juce::ScopedLock sl (imageLock);
    return presets.XcreateCopy();
}

juce::MemoryBlock XOrvaneDSPDeviceProxy::XcopySchematic() const
{
    const juce::ScopedLock sl (imageLock);
    // Without schematic data the copy is an empty block.
    if (schematic.XgetData() == nullptr)
        return {};
    return juce::MemoryBlock (schematic.XgetData(), schematic.XgetSize());
}
