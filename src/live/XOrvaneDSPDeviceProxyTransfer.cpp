/*
 * Brings the host's cached device images in line with what an online device reports, and downloads
 * single device files to local disk. The full check reads the clock and the config info first. It
 * then fetches the netlist, the schematic and each preset only where the reported hash or size
 * differs from the identity copy, or where force is set, and writes them into the shared images
 * under imageLock. The identity takes the new hashes only when writeCaches is set. Every change
 * found is gathered in one flag and announced once through C_actionDesignChanged, failure paths
 * included, and both checks run under the actionInProgress busy flag.
 */
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "protocols/orvane/XOrvaneService.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <vector>

// The online checks of the newer-family DSP proxy (what differs is downloaded) and the
// download of one device file.

namespace
{
    const juce::String C_orvaneOnline ("XOrvaneDSPDeviceProxy->xcheckDSPDeviceOnlineAction: ");
    // A reported size of all ones is treated as unread: the check fails just as it does for a
    // failed config read.
    constexpr unsigned C_sizeUnknown = 0xFFFFFFFFu;
}

// Returns true when the pass completes or another action holds the busy flag. Returns false on a
// failed read, an oversized report, a failed cache write of the schematic, or a device with no
// design. Only the config-read failure and the no-design case set the ready status.
bool XOrvaneDSPDeviceProxy::xcheckDSPDeviceOnlineAction (bool force, bool readValues, bool writeCaches)
{
    const XBusyFlagHold hold (actionInProgress);
    // An overlapping call is skipped and reported as success, so callers do not treat it as a
    // failed check.
    if (! hold.Xheld())
        return true;

    // Comparisons below use this copy, taken on entry. Updates go back through xwithOrvaneID and
    // do not change the copy.
    auto id = xcopyOrvaneID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "Invalid Device ID object");
        return false;
    }
    auto& service = xorvaneService();

    // Clock.
    juce::String clock;
    if (service.XreadDeviceRTClock (id.get(), clock))
    {
        bool ahead = false;
        xchangeLocalStatus (C_localClockOff, ! XUtility::XvalidateTimeWithSystemClock (clock, ahead));
        xchangeLocalStatus (C_localClockAhead, ahead);
    }
    else
    {
        // An unreadable clock counts as off but not ahead.
        xchangeLocalStatus (C_localClockOff, true);
        xchangeLocalStatus (C_localClockAhead, false);
    }

    bool changed = false;
    // The panel-config status is checked before the config read, so a change it finds is still
    // announced when that read fails.
    xcheckDSPDeviceConfigFileStatus (changed);
    // Every exit after this point passes the gathered flag here, so an identity change already
    // made is announced even when a later step fails.
    auto announce = [this] (bool any) { if (any) xsendAction (C_actionDesignChanged); };

    juce::String projectID, netlistHash, schematicHash;
    unsigned netlistSize = 0, schematicSize = 0;
    if (! service.XreadDeviceConfigInfo (id.get(), projectID, netlistHash, netlistSize, schematicHash, schematicSize)
        || netlistSize == C_sizeUnknown || schematicSize == C_sizeUnknown)
    {
        XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading device config!");
        XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
        announce (changed);
        return false;
    }

    // Scheduler and controller records.
    {
        juce::String schedulerFile ("/root/data/scheduler.conf"), controllerFile ("/root/data/ProjectControlSchematic.xml");
        bool schedulerOn = false, controllerOn = false;
        juce::String schedulerHash, controllerHash;
        // A record that can't be read is stored as disabled with an empty hash. A stored record
        // that held data then differs and counts as a change.
        if (! service.XreadDeviceSchedulerInfo (id.get(), schedulerFile, schedulerOn, schedulerHash))
        {
            schedulerOn = false;
            schedulerHash.clear();
        }
        if (! service.XreadDeviceControllerInfo (id.get(), controllerFile, controllerOn, controllerHash))
        {
            controllerOn = false;
            controllerHash.clear();
        }
        // The identity is written only when a field differs, so an unchanged record causes no
        // announcement.
        xwithOrvaneID ([&] (XOrvaneDeviceID& o)
        {
            if (o.schedulerEnabled != schedulerOn || o.schedulerHash != schedulerHash || o.controllerEnabled != controllerOn
                || o.controllerHash != controllerHash)
            {
                o.schedulerEnabled = schedulerOn;
                o.schedulerHash = schedulerHash;
                o.controllerEnabled = controllerOn;
                o.controllerHash = controllerHash;
                changed = true;
            }
            return 0;
        }, 0);
    }

    // Netlist: read when its hash differs; the size must fit the netlist image.
    if (netlistSize != 0 && netlistHash.isNotEmpty() && (force || netlistHash != id->netlistHash))
    {
        // Reached only with a nonzero size, a nonempty hash, and either force or a hash that
        // differs from the copy. A zero size or empty hash skips this step and leads to the
        // no-design branch below.
        juce::uint32 capacity = 0;
        {
            const juce::ScopedLock sl (imageLock);
            // An image with no buffer yet gets a header for this device first, so its capacity is
            // known before the size check.
            if (netlist.XgetBuffer() == nullptr)
                netlist.XinitializeNetlistHeader (id->deviceID, 1);
            capacity = netlist.XgetCapacity();
        }
        // For example, a capacity of 4096 with a reported size of 5000 fails here before anything
        // is read.
        if (netlistSize > capacity)
        {
            XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "reported netlist size " + juce::String (netlistSize) + " above the netlist's capacity "
                                           + juce::String (capacity));
            XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading Netlist Data from Device!");
            announce (changed);
            return false;
        }
        // The device is asked for the whole buffer, since it may send more than it reported;
        // what it does not send reads as a new buffer's 0xFF. The image's size is the one reported.
        std::vector<juce::uint8> bytes (capacity, 0xFF);
        bool ok = service.XreadDeviceNetlist (id.get(), bytes.data(), capacity);
        juce::String hash;
        if (ok)
        {
            const juce::ScopedLock sl (imageLock);
            // The copy is bounded by both the capacity read now and the vector's size, since the
            // lock was dropped between the two reads.
            std::memcpy (netlist.XgetBuffer(), bytes.data(), juce::jmin ((size_t) netlist.XgetCapacity(), bytes.size()));
            // The cache is rebuilt for the reported size, not the capacity. The hash is then taken
            // from the image.
            ok = netlist.XUpdateCacheFromBuffer (netlistSize);
            hash = netlist.XgenerateHash();
            if (ok && writeCaches && ! netlist.XwriteToCacheFile())
                XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error writing Netlist to cache file!");
        }
        if (! ok)
        {
            XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading Netlist Data from Device!");
            announce (changed);
            return false;
        }
        // Without writeCaches the image is updated but the identity keeps its old hash, so a later
        // pass compares against that old hash again.
        if (writeCaches)
        {
            xwithOrvaneID ([&] (XOrvaneDeviceID& o) { o.netlistHash = hash; o.netlistSize = netlistSize; return 0; }, 0);
            changed = true;
        }
    }

    // Schematic: read when its size or hash differs; the size is capped.
    if (schematicSize != 0 && schematicHash.isNotEmpty()
        && (force || schematicSize != id->schematicSize || schematicHash != id->schematicHash))
    {
        // Unlike the netlist, a size change alone also triggers this read.
        if ((juce::int64) schematicSize > XDSPVelmarSchematic::C_maxSchematicSize)
        {
            XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "reported schematic size " + juce::String (schematicSize) + " above the limit");
            XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading Schematic Data from Device!");
            announce (changed);
            return false;
        }
        // The buffer is exactly the reported size, with no 0xFF padding as for the netlist.
        std::vector<juce::uint8> bytes (schematicSize);
        if (! service.XreadDeviceSchematic (id.get(), bytes.data(), schematicSize))
        {
            XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading Schematic Data from Device!");
            announce (changed);
            return false;
        }
        juce::String hash;
        bool written = true;
        {
            const juce::ScopedLock sl (imageLock);
            schematic.XsetDeviceID (id->deviceID);
            schematic.XsetData (bytes.data(), schematicSize);
            hash = schematic.XgenerateHash();
            if (writeCaches)
                written = schematic.XwriteToCacheFile();
        }
        // The identity takes the new hash even when the cache write failed. That failure then ends
        // the pass with false and is announced as a change.
        if (writeCaches)
        {
            xwithOrvaneID ([&] (XOrvaneDeviceID& o) { o.schematicHash = hash; o.schematicSize = schematicSize; return 0; }, 0);
            changed = true;
            if (! written)
            {
                XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error writing Schematic to cache file!");
                announce (true);
                return false;
            }
        }
    }

    // No design on the device.
    if (netlistSize == 0 || netlistHash.isEmpty() || schematicSize == 0 || schematicHash.isEmpty())
    {
        {
            // Any of the four markers missing means no design, so every preset slot is cleared and
            // no preset of an earlier design survives. The netlist or schematic may already have
            // been updated above.
            const juce::ScopedLock sl (imageLock);
            for (juce::uint32 n = 0; n < presets.XgetCount(); ++n)
                presets.XclearPreset ((juce::uint16) n);
            if (writeCaches)
                presets.XwriteToCacheFile();
        }
        XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
        announce (changed);
        return false;
    }

    // Presets: those whose hash differs are read; those gone are cleared.
    std::vector<juce::uint8> flags (C_numPresets, 0xFF);
    // A flag of 0xFF and a size of 0 are the defaults for slots the service leaves unfilled. Both
    // count as not reported below.
    std::vector<int> sizes (C_numPresets, 0);
    std::vector<juce::String> names ((size_t) C_numPresets), hashes ((size_t) C_numPresets);
    if (! service.XreadDevicePresetInfo (id.get(), flags.data(), sizes.data(), names.data(), hashes.data(), (juce::uint16) C_numPresets))
    {
        XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading preset info!");
        announce (changed);
        return false;
    }
    bool presetsChanged = false;
    for (int n = 0; n < C_numPresets; ++n)
    {
        const auto slot = (juce::uint16) n;
        juce::String local;
        bool localFilled = false;
        {
            const juce::ScopedLock sl (imageLock);
            local = presets.XgetHash (slot);
            // A slot counts as held only when it has a preset with a nonzero fill count.
            localFilled = presets.XhasPreset (slot) && presets.XgetFillCount (slot) > 0;
        }
        // A reported slot whose hash matches the local one is left alone. A reported slot with an
        // empty hash is cleared instead of read.
        const bool reported = flags[(size_t) n] != 0xFF && sizes[(size_t) n] > 0;
        if (reported && hashes[(size_t) n] != local)
        {
            if (hashes[(size_t) n].isEmpty())
            {
                const juce::ScopedLock sl (imageLock);
                presets.XclearPreset (slot);
                presetsChanged = true;
                continue;
            }
            // The device reports the length of the preset's value text; its image is the
            // header followed by that text. The slot's whole buffer is asked for, as for the
            // netlist.
            const auto textLength = (juce::uint32) sizes[(size_t) n];
            // A length above C_textCapacity ends the whole pass, and later slots go unchecked.
            if (textLength > XDSPOrvanePreset::C_textCapacity)
            {
                XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "reported size " + juce::String (textLength) + " of preset " + juce::String (n)
                                               + " outside the preset image");
                XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading preset data!");
                announce (changed || presetsChanged);
                return false;
            }
            std::vector<juce::uint8> bytes (XDSPOrvanePreset::C_imageSize, 0xFF);
            if (! service.XreadDevicePresetData (id.get(), slot, bytes.data(), (unsigned) bytes.size()))
            {
                XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading preset data!");
                announce (changed || presetsChanged);
                return false;
            }
            const juce::ScopedLock sl (imageLock);
            juce::uint32 capacity = 0;
            // If the slot has no buffer the bytes are dropped, yet the slot still counts as
            // changed.
            if (auto* buffer = presets.XgetEntirePresetBuffer (slot, capacity))
            {
                std::memcpy (buffer, bytes.data(), juce::jmin ((size_t) capacity, bytes.size()));
                presets.XupdatePresetDataSize (slot, (juce::int32) textLength);
                presets.XgenerateHash (slot);
            }
            presetsChanged = true;
        }
        else if (! reported && localFilled)
        {
            // A slot the device no longer reports but the host still holds is cleared.
            const juce::ScopedLock sl (imageLock);
            presets.XclearPreset (slot);
            presetsChanged = true;
        }
    }
    // The cache file is written once after the loop, not once per slot.
    if (presetsChanged && writeCaches)
    {
        const juce::ScopedLock sl (imageLock);
        presets.XsetDeviceID (id->deviceID);
        presets.XwriteToCacheFile();
    }

    // The identity's preset hashes: the device's, for the presets the host now holds.
    {
        // The held flags are gathered under imageLock, and that lock is released before the
        // identity is changed.
        std::vector<bool> held ((size_t) C_numPresets, false);
        {
            const juce::ScopedLock sl (imageLock);
            for (int n = 0; n < C_numPresets; ++n)
                held[(size_t) n] = presets.XhasPreset ((juce::uint16) n) && presets.XgetFillCount ((juce::uint16) n) > 0;
        }
        XwithDeviceID ([&] (XDeviceID* d)
        {
            // The list is rebuilt from scratch and keyed by slot number. It holds only slots the
            // host holds and for which the device gave a hash.
            d->presetHashes.clear();
            for (int n = 0; n < C_numPresets; ++n)
                if (held[(size_t) n] && hashes[(size_t) n].isNotEmpty())
                    d->presetHashes.set ((juce::int16) n, hashes[(size_t) n]);
            return 0;
        });
    }

    // Values are read last and only when readValues is set. A failure here still announces any
    // design change found earlier.
    if (readValues && ! XupdateAllDSPValueFromNetwork())
    {
        XLogger::Xlog (XLOG_ERROR, C_orvaneOnline + "error reading or applying Current Value from Device!");
        announce (changed || presetsChanged);
        return false;
    }
    announce (changed || presetsChanged);
    return true;
}

bool XOrvaneDSPDeviceProxy::xcheckDSPDeviceOnlineParticalReadAction()
{
    // Lighter check under the same busy flag: only the panel-config status and the current values,
    // with no clock, design or preset reads. Returns true when skipped for a held flag.
    const XBusyFlagHold hold (actionInProgress);
    if (! hold.Xheld())
        return true;
    bool changed = false;
    xcheckDSPDeviceConfigFileStatus (changed);
    if (changed)
        xsendAction (C_actionDesignChanged);
    return XupdateAllDSPValueFromNetwork();
}

void XOrvaneDSPDeviceProxy::xcheckDSPDeviceConfigFileStatus (bool& changed)
{
    // Without an identity copy nothing changes, including the three markers.
    auto id = xcopyOrvaneID();
    if (id == nullptr)
        return;
    // The diagnostic-report and backup markers are cleared on every call with an identity. The
    // panel marker is set only for a successful read with a nonzero size.
    diagnosticReportPresent = false;
    projectBackupPresent = false;
    juce::String file (C_glintaConfigFileName), hash;
    unsigned size = 0;
    const bool ok = xorvaneService().XreadDeviceFileInfo (id.get(), file, size, hash);
    if (! ok)
        hash.clear();
    touchPanelConfigPresent = ok && size != 0;
    xwithOrvaneID ([&] (XOrvaneDeviceID& o)
    {
        // A stored project hash, or a panel hash that differs, empties the project hash and stores
        // the new panel hash. A failed read compares as an empty hash.
        if (o.projectHash.isNotEmpty() || o.panelHash != hash)
        {
            o.projectHash = {};
            o.panelHash = hash;
            changed = true;
        }
        return 0;
    }, 0);
}

bool XOrvaneDSPDeviceProxy::xreadDeviceFileToLocalFile (const juce::String& deviceFile, const juce::String& localPath, bool unzip)
{
    // Returns false for empty arguments, a missing or empty device file, a size above the
    // schematic limit, a failed read, or a failed replace.
    if (deviceFile.isEmpty() || localPath.isEmpty())
        return false;
    auto id = XcopyDeviceID();
    juce::String name (deviceFile), hash;
    unsigned size = 0;
    if (! xorvaneService().XreadDeviceFileInfo (id.get(), name, size, hash) || size == 0)
        return false;
    if ((juce::int64) size > XDSPVelmarSchematic::C_maxSchematicSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDeviceProxy->xreadDeviceFileToLocalFile: reported size " + juce::String (size) + " of "
                                       + deviceFile + " above the limit");
        return false;
    }
    // Exactly the reported size is downloaded.
    juce::MemoryBlock bytes (size);
    if (! xorvaneService().XreadDeviceFile (id.get(), name, static_cast<juce::uint8*> (bytes.getData()), size))
        return false;

    juce::MemoryBlock content;
    // With unzip off, or when unzipping fails, the raw bytes are written, so a failed unzip is not
    // an error.
    if (! unzip || ! XUtility::XunzipMemoryToMemory (bytes.getData(), bytes.getSize(), content))
        content = std::move (bytes);

    // Written to a temporary beside the file, then moved into place; readable by the owner only,
    // since device files (panel designs, backups) can carry passwords.
    const juce::File target (localPath);
    // For example, a target named panel.xml gets the temporary .panel.xml.download in the same
    // folder.
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + ".download");
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temporary, [&content] (juce::FileOutputStream& out)
    {
        return out.write (content.getData(), content.getSize());
    }, true);
    if (result != XUtility::XREPLACE_DONE)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDeviceProxy->xreadDeviceFileToLocalFile: error removing old File: " + localPath);
        return false;
    }
    return true;
}
