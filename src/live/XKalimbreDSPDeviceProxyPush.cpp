/*
 * Pushes a design (netlist, schematic, presets and 3rd-party config) to the device, reads it back
 * to verify it, and then readies the device. By default the netlist and schematic are sent only
 * when the device's info differs, and a preset only when its hash differs from the mirror's. After
 * the push, the mirror is refreshed from the device and compared with the design. The refreshed
 * mirror is then written to the cache files and copied into the identity. The preset mask, name,
 * initialise and (after a new design) run commands follow, and finally a read of the current
 * values.
 */
#include "live/XKalimbreDSPDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XDeviceImageFile.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XLogger.h"
#include <vector>

// The design push of the older-family DSP proxy, with its read-back.

namespace
{
    const juce::String C_pushText ("XKalimbreDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");

    // Clears the shared transferInProgress flag on every return once a transfer has begun. If set
    // stays false, the flag is left as it was.
    struct TransferFlag
    {
        std::atomic<bool>& flag;
        bool set = false;
        ~TransferFlag() { if (set) flag = false; }
    };
}

bool XKalimbreDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPVelmarNetlist* designNetlist, XDSPVelmarPreset* designPresets,
                                                                 XDSPVelmarSchematic* designSchematic,
                                                                 XDSPVelmar3rdPartyControlConfig* designConfig, const juce::String& name,
                                                                 bool force)
{
    // All four design objects are required, even when some of them will not be sent.
    if (designNetlist == nullptr || designPresets == nullptr || designSchematic == nullptr || designConfig == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "Null netlist, preset, schematic or config passed in!");
        return false;
    }
    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "Invalid Device ID object");
        return false;
    }

    // With force, the design is always sent. Otherwise it is sent only when the device's info
    // names, which are the hashes stored by an earlier push, or its schematic size differ from the
    // design.
    bool loadDesign = force;
    if (! force)
    {
        unsigned netlistSize = 0, schematicSize = 0;
        juce::String netlistName, schematicName;
        if (! xservice().XsendNetlistInfoRequest (id.get(), &netlistSize, netlistName)
            || ! xservice().XsendSchematicInfoRequest (id.get(), &schematicSize, schematicName))
        {
            XLogger::Xlog (XLOG_ERROR, C_pushText + "error reading Netlist or Schematic info!");
            return false;
        }
        loadDesign = ! (designNetlist->XgetNetlistHash() == netlistName && designSchematic->XgetSize() == schematicSize
                        && designSchematic->XgetHash() == schematicName);
    }

    // mask[n] is 0x00 for a preset the design holds and 0xFF otherwise. For example, a design with
    // presets 0 and 3 gives 0x00 at those two entries and 0xFF at the other 68. The mask is sent
    // even when nothing else is.
    juce::uint8 mask[C_numPresets];
    juce::Array<int> changed;
    for (int n = 0; n < C_numPresets; ++n)
    {
        // The hash is regenerated before it is compared, so it reflects the design's current data.
        // A preset missing from the design is never sent; it is only masked off.
        const bool has = designPresets->XhasPreset ((juce::uint16) n);
        if (has)
            designPresets->XgenerateHash ((juce::uint16) n);
        mask[n] = has ? 0x00 : 0xFF;
        if (has && designPresets->XgetHash ((juce::uint16) n) != XgetPresetHash (n))
            changed.add (n);
    }
    const auto configCount = designConfig->XgetNumOfConfig();
    TransferFlag transfer { transferInProgress };

    // Any config entries cause a transfer, because the config is not compared with the device
    // before sending.
    if (configCount != 0 || loadDesign || ! changed.isEmpty())
    {
        // For example, a new design with two changed presets and a config gives 1 + 4 + 2·2 + 2 =
        // 11 steps.
        transferStepTotal = 1 + (loadDesign ? 4 : 0) + 2 * changed.size() + (configCount > 0 ? 2 : 0);
        transferStepsDone = 0;
        transferInProgress = true;
        transfer.set = true;

        if (loadDesign)
        {
            // The info is cleared to size 0 and an empty name before the data is sent, and it is
            // given the real hashes only afterwards. A push cut off midway therefore leaves empty
            // info rather than info naming a design the device does not fully hold.
            const bool ok = xservice().XloadNetlistInfoToDevice (id.get(), 0, {})
                            && xservice().XloadSchematicInfoToDevice (id.get(), 0, {})
                            && xservice().XloadNetlistToDevice (id.get(), designNetlist->XgetBuffer(), designNetlist->XgetNetlistSize())
                            && xservice().XloadSchematicToDevice (id.get(), const_cast<juce::uint8*> (designSchematic->XgetData()),
                                                                 designSchematic->XgetSize())
                            && xservice().XloadNetlistInfoToDevice (id.get(), C_netlistInfoSize, designNetlist->XgetNetlistHash())
                            && xservice().XloadSchematicInfoToDevice (id.get(), designSchematic->XgetSize(), designSchematic->XgetHash());
            // An early return here lets TransferFlag clear the in-progress flag.
            if (! ok)
            {
                XLogger::Xlog (XLOG_ERROR, C_pushText + "error updating device Netlist/Schematic!");
                return false;
            }
        }
        for (auto n : changed)
        {
            juce::uint32 size = 0;
            auto* buffer = designPresets->XgetFilledPresetBuffer ((juce::uint16) n, size);
            // A missing or empty filled buffer counts as a failure, just like a rejected send.
            if (buffer == nullptr || size == 0 || ! xservice().XloadPresetDataToDevice (id.get(), (juce::uint16) n, buffer, size))
            {
                XLogger::Xlog (XLOG_ERROR, C_pushText + "error loading preset data for Preset ID:" + juce::String (n));
                return false;
            }
        }
        // A config with entries but no buffer is skipped without error. It is still read back and
        // compared below.
        if (configCount > 0 && designConfig->XgetBuffer() != nullptr && designConfig->XgetBufferSize() != 0
            && ! xservice().Xload3rdPartyConfigToDevice (id.get(), designConfig->XgetBuffer(), designConfig->XgetBufferSize()))
        {
            XLogger::Xlog (XLOG_ERROR, C_pushText + "error updating device 3rd Party Config!");
            return false;
        }

        // Read-back: the mirror is refreshed from the device, then compared with the design.
        if (! xcheckDSPDeviceOnlineAction (loadDesign, false, false)
            || (loadDesign && (XgetNetlistHash() != designNetlist->XgetNetlistHash() || XgetSchematicHash() != designSchematic->XgetHash())))
        {
            XLogger::Xlog (XLOG_ERROR, C_pushText + "Netlist verification error");
            return false;
        }
        {
            // The read-back replaced the mirror's preset data, so its hashes are regenerated under
            // the lock before XgetPresetHash is compared below.
            const juce::ScopedLock sl (imageLock);
            for (int n = 0; n < C_numPresets; ++n)
                if (presets.XhasPreset ((juce::uint16) n))
                    presets.XgenerateHash ((juce::uint16) n);
        }
        // Only presets the design holds are checked; extra presets on the device are not.
        for (int n = 0; n < C_numPresets; ++n)
            if (designPresets->XhasPreset ((juce::uint16) n) && designPresets->XgetHash ((juce::uint16) n) != XgetPresetHash (n))
            {
                XLogger::Xlog (XLOG_ERROR, C_pushText + "Preset:" + juce::String (n) + " verification error!");
                return false;
            }
        if (configCount > 0)
        {
            // The buffer is sized from the mirror's config. The device is read outside the lock,
            // and the result is copied in under it, so readers never see a half-filled buffer.
            std::vector<juce::uint8> readBack (thirdPartyConfig.XgetBufferSize(), 0);
            const bool ok = xservice().Xread3rdPartyConfigFromDevice (id.get(), readBack.data(), (unsigned) readBack.size());
            // same stays false when the read fails, so a failed read is reported as a verification
            // error.
            bool same = false;
            if (ok)
            {
                const juce::ScopedLock sl (imageLock);
                std::memcpy (thirdPartyConfig.XgetBuffer(), readBack.data(), readBack.size());
                same = XDeviceImageFile::Xmd5Text (designConfig->XgetBuffer(), designConfig->XgetBufferSize())
                       == XDeviceImageFile::Xmd5Text (thirdPartyConfig.XgetBuffer(), thirdPartyConfig.XgetBufferSize());
            }
            if (! same)
            {
                XLogger::Xlog (XLOG_ERROR, C_pushText + "3rd party config verification error!");
                return false;
            }
        }
        // The values are copied out under the image lock, so the identity update below runs
        // without holding it.
        juce::String netlistHash, schematicHash;
        juce::uint32 schematicSize = 0;
        {
            const juce::ScopedLock sl (imageLock);
            // The presets are stamped with the device's ID before they are written to the cache.
            presets.XsetDeviceID (id->deviceID);
            const bool ok = netlist.XwriteToCacheFile() && schematic.XwriteToCacheFile() && presets.XwriteToCacheFile()
                            && thirdPartyConfig.XwriteToCacheFile();
            if (! ok)
            {
                XLogger::Xlog (XLOG_ERROR, C_pushText + "error saving netlist, schematic, preset or 3rd party config to cache file!");
                return false;
            }
            netlistHash = netlist.XgetNetlistHash();
            schematicHash = schematic.XgetHash();
            schematicSize = schematic.XgetSize();
        }
        // The identity takes the verified hashes and sizes, so later checks against the identity
        // see a design that matches the mirror.
        XwithDeviceID ([&] (XDeviceID* d)
        {
            if (auto* k = dynamic_cast<XKalimbreDeviceID*> (d))
            {
                k->netlistHash = netlistHash;
                // This is the same fixed info size that was sent with the netlist hash, not the
                // netlist's buffer size.
                k->netlistSize = C_netlistInfoSize;
                k->schematicHash = schematicHash;
                k->schematicSize = schematicSize;
            }
            return 0;
        });
        xsendAction (C_actionDesignChanged);
    }

    // The mask, name and initialise steps run on every call, including when no transfer was
    // needed.
    if (! xservice().XloadPresetMaskToDevice (id.get(), mask))
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "error loading preset mask");
        return false;
    }
    if (! xservice().XsendDeviceNameChangeRequest (id.get(), name))
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "error setting device name!");
        return false;
    }
    if (! xservice().xtcpSendSimpleCPUActionCommandMessage (id.get(), XKALIMBRE_CMD_INITIALISE_DEVICE, 1))
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "error initializing device!");
        return false;
    }
    // The netlist is started again only after a new design was sent.
    if (loadDesign && ! xservice().XsendDeviceNetlistRunRequest (id.get()))
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "error issuing netlist run command to device!");
        return false;
    }
    // The ready status is set only after the current values have been read into the parameter
    // proxies.
    if (! XupdateAllDSPValueFromNetwork())
    {
        XLogger::Xlog (XLOG_ERROR, C_pushText + "error reading back current value from device!");
        return false;
    }
    XsetReadyStatus (VELMAR_DEVICE_READY);
    return true;
}
