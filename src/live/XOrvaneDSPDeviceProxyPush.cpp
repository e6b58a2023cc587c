/*
 * Pushes a project design to the device and reads it back to verify it.
 * xloadDeviceNetlistPresetSchematic checks its arguments and the identity, then hands over to
 * xpushDesign. xpushDesign compares the device's configuration info and the proxy's preset hashes
 * to decide what goes, then sends, in order, netlist and schematic, changed and deleted presets,
 * 3rd-party configuration, network files, group IDs, option files, project backup and touch-panel
 * configuration. Only after the online check and the hash comparisons pass are the cache files
 * written, the identity updated, and the power-on preset, name, netlist run and value re-read
 * sent. transferInProgress is raised for the push and lowered on most failures through fail.
 */
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XDeviceImageFile.h"
#include "protocols/orvane/XOrvaneService.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <vector>

// The project push of the newer-family DSP proxy, with its read-back.

namespace
{
    // Prefix of every log line the push writes.
    const juce::String C_push ("XOrvaneDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: ");

    // A network configuration table that holds at least one entry.
    bool xhasEntries (const juce::uint8* table, juce::uint32 size)
    {
        // Any non-zero byte counts as an entry. A null table or a size of 0 gives false, and the
        // file is then not uploaded.
        for (juce::uint32 i = 0; table != nullptr && i < size; ++i)
            if (table[i] != 0)
                return true;
        return false;
    }
}

bool XOrvaneDSPDeviceProxy::xuploadLocalFile (const juce::File& file, const juce::String& deviceFile)
{
    juce::MemoryBlock data;
    juce::int64 size = 0;
    // The read is capped at the schematic size limit. Returning true lets the push go on without
    // this file.
    if (XUtility::XreadRegularFile (file, XDSPVelmarSchematic::C_maxSchematicSize, data, size) != XUtility::XREAD_DONE)
        return true;   // a missing or unreadable local file is passed over
    auto id = XcopyDeviceID();
    juce::String name (deviceFile);
    return xorvaneService().XloadDeviceFile (id.get(), name, static_cast<const juce::uint8*> (data.getData()), (unsigned) data.getSize());
}

bool XOrvaneDSPDeviceProxy::xloadDeviceNetlistPresetSchematic (XDSPVelmarNetlist* designNetlist, XDSPVelmarPreset* designPresets,
                                                               XDSPVelmarSchematic* designSchematic,
                                                               XDSPVelmar3rdPartyControlConfig* designConfig, bool touchPanelConfig,
                                                               const juce::String& deviceName, const juce::String& projectPath,
                                                               bool force)
{
    // These early failures return before any transfer progress is set.
    if (designNetlist == nullptr || designPresets == nullptr || designSchematic == nullptr || designConfig == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_push + "Null netlist, preset, schematic or config passed in!");
        return false;
    }
    // Only an Orvane identity can be pushed to; xpushDesign fetches it again for its own use.
    if (xcopyOrvaneID() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_push + "Invalid Device ID object");
        return false;
    }
    return xpushDesign (*designNetlist, *designPresets, *designSchematic, *designConfig, touchPanelConfig, deviceName, projectPath,
                        force);
}

bool XOrvaneDSPDeviceProxy::xpushDesign (XDSPVelmarNetlist& n, XDSPVelmarPreset& p, XDSPVelmarSchematic& s,
                                         XDSPVelmar3rdPartyControlConfig& c, bool touchPanelConfig, const juce::String& deviceName,
                                         const juce::String& projectPath, bool force)
{
    auto id = xcopyOrvaneID();
    auto& service = xorvaneService();
    // Logs the line, lowers transferInProgress (leaving the step counts as they are) and returns
    // false, so each failing step can simply return fail(...).
    auto fail = [this] (const juce::String& line)
    {
        XLogger::Xlog (XLOG_ERROR, C_push + line);
        transferInProgress = false;
        return false;
    };

    // Netlist and schematic go only when the device holds others (or when forced).
    bool upload = true;
    // A forced push always sends netlist and schematic.
    if (! force)
    {
        juce::String netlistHash, schematicHash;
        unsigned netlistSize = 0, schematicSize = 0;
        // An info read failure aborts before transfer progress is raised.
        if (! service.XreadDeviceConfigInfo (id.get(), s.projectID, netlistHash, netlistSize, schematicHash, schematicSize))
        {
            XLogger::Xlog (XLOG_ERROR, C_push + "error reading Netlist or Schematic info!");
            return false;
        }
        // All three must match to skip the upload. An equal schematic hash with a different size
        // still uploads.
        if (netlistHash == n.XgetNetlistHash() && schematicSize == s.XgetSize() && schematicHash == s.XgetHash())
            upload = false;
    }

    // Presets: the design's that differ from the proxy's go; the proxy's the design lacks are deleted.
    juce::Array<int> differing;
    juce::Array<juce::uint16> deleted;
    // For example, if the design has slots 0 and 1, the proxy has 0, 1 and 5, and slot 1 differs,
    // then differing is {1} and deleted is {5}. The design's hash is generated before the compare.
    for (int slot = 0; slot < C_numPresets; ++slot)
    {
        const auto k = (juce::uint16) slot;
        const bool has = (juce::uint32) slot < p.XgetCount() && p.XhasPreset (k);
        if (has)
        {
            p.XgenerateHash (k);
            if (p.XgetHash (k) != XgetPresetHash (slot))
                differing.add (slot);
        }
        else if (XgetPresetHash (slot).isNotEmpty())
            deleted.add (k);
    }
    const bool presetsChanged = ! differing.isEmpty() || ! deleted.isEmpty();

    // Without records, two zero bytes go: the 16-bit record count that the read-back parses.
    const juce::uint8 noConfig[2] = { 0, 0 };
    const bool hasConfig = c.XgetNumOfConfig() != 0 && c.XgetBuffer() != nullptr;
    const juce::uint8* configBytes = hasConfig ? c.XgetBuffer() : noConfig;
    const juce::uint32 configLength = hasConfig ? c.XgetBufferSize() : 2;

    // For example, an upload with 2 changed presets gives 3 + 4 + 4 = 11 steps.
    transferStepTotal = 3 + (upload ? 4 : 0) + 2 * differing.size();
    transferStepsDone = 0;
    transferInProgress = true;

    if (upload)
    {
        juce::String empty, blanks = juce::String::repeatedString (" ", 32);
        juce::String netlistHash = n.XgetNetlistHash(), schematicHash = s.XgetHash();
        // The info is blanked (empty project, 32-space hashes, sizes 0) before the images go, and
        // set to the design's values only after both arrive. The chain stops at the first failure.
        const bool ok = service.XsendTCPStringCommand (id.get(), VelmarOrvaneCommandRun, "/Dev/NetlistInit", "1")
                        && service.XsetDeviceConfigInfo (id.get(), empty, blanks, 0, blanks, 0)
                        && service.XloadDeviceNetlist (id.get(), n.XgetBuffer(), n.XgetNetlistSize())
                        && service.XloadDeviceSchematic (id.get(), s.XgetData(), s.XgetSize())
                        && service.XsetDeviceConfigInfo (id.get(), s.projectID, netlistHash, n.XgetNetlistSize(), schematicHash,
                                                         s.XgetSize());
        if (! ok)
            return fail ("error updating device Netlist/Schematic!");
        // Card slot data goes only for an Orvane netlist and only when there is any.
        if (auto* orvane = dynamic_cast<XDSPOrvaneNetlist*> (&n))
        {
            const auto cards = orvane->XgetCardSlotData();
            if (cards.getSize() > 0
                && ! service.XloadDeviceCardConfigInfo (id.get(), static_cast<const juce::uint8*> (cards.getData()), (unsigned) cards.getSize()))
                return fail ("error loading card config to device");
        }
    }

    if (presetsChanged)
    {
        // A slot whose filled buffer is null or empty fails the push just like a send error.
        for (auto slot : differing)
        {
            juce::uint32 size = 0;
            auto* bytes = p.XgetFilledPresetBuffer ((juce::uint16) slot, size);
            if (bytes == nullptr || size == 0 || ! service.XloadDevicePresetData (id.get(), (juce::uint16) slot, bytes, size))
                return fail ("error loading preset data for Preset ID:" + juce::String (slot));
        }
        // All deletions go in one request.
        if (! deleted.isEmpty() && ! service.XremoveDevicePreset (id.get(), deleted))
            return fail ("error deleting old preset data");
    }

    // Sent on every push, whether it changed or not.
    if (! service.XloadDevice3rdPartyConfig (id.get(), configBytes, configLength))
        return fail ("error updating device 3rd Party Config!");

    if (auto* orvane = dynamic_cast<XDSPOrvaneNetlist*> (&n))
    {
        juce::String logicFile ("/root/data/NetworkLogicConfig.xml"), voltageFile ("/root/data/NetworkVoltageConfig.xml");
        // Network file errors are only logged; the push continues.
        if (xhasEntries (orvane->XgetNetworkLogicConfig(), orvane->XgetNetworkLogicConfigSize())
            && ! service.XloadDeviceFile (id.get(), logicFile, orvane->XgetNetworkLogicConfig(), orvane->XgetNetworkLogicConfigSize()))
            XLogger::Xlog (XLOG_ERROR, C_push + "error uploading Logic network config buffer");
        if (xhasEntries (orvane->XgetNetworkVoltageConfig(), orvane->XgetNetworkVoltageConfigSize())
            && ! service.XloadDeviceFile (id.get(), voltageFile, orvane->XgetNetworkVoltageConfig(), orvane->XgetNetworkVoltageConfigSize()))
            XLogger::Xlog (XLOG_ERROR, C_push + "error uploading Voltage network config buffer");
    }

    // Group IDs, 8 bytes each, big-endian; the device takes at most 256.
    if (s.groupIDs.isEmpty())
        return fail ("error updating empty device group ID!");
    // Group IDs must number from 1 to 256.
    if (s.groupIDs.size() > C_maxGroupIDs)
        return fail ("error updating device group ID! " + juce::String (s.groupIDs.size()) + " group IDs, at most "
                     + juce::String (C_maxGroupIDs));
    {
        // For example, 3 IDs give a 24-byte table.
        std::vector<juce::uint8> groups ((size_t) s.groupIDs.size() * 8);
        for (int i = 0; i < s.groupIDs.size(); ++i)
            XDeviceImageFile::XputBE64 (groups.data() + (size_t) i * 8, s.groupIDs[i]);
        if (! service.XloadDeviceGroupID (id.get(), groups.data(), (unsigned) groups.size()))
            return fail ("error updating device group ID!");
    }

    // A missing local scheduler file does not fail the push, because xuploadLocalFile passes it
    // over.
    if (n.scheduleOption && ! xuploadLocalFile (XDeviceImageFile::XgetDataFolderFile ("systemScheduler.conf"), "/root/data/scheduler.conf"))
        return fail ("error loading scheduler config file");
    if (n.controllerOption)
    {
        if (! xuploadLocalFile (XDeviceImageFile::XgetDataFolderFile ("ProjectControlSchematic.xml"), "/root/data/ProjectControlSchematic.xml"))
            return fail ("error loading controller config file");
        juce::String protocolFile ("/root/data/CustomGenericProtocolConf.xml");
        auto* orvane = dynamic_cast<XDSPOrvaneNetlist*> (&n);
        // The protocol text goes when it is non-empty; otherwise the device copy is deleted.
        if (orvane != nullptr && orvane->XgetGenericProtocolTextSize() != 0)
        {
            const auto& text = orvane->XgetGenericProtocolText();
            if (! service.XloadDeviceFile (id.get(), protocolFile, static_cast<const juce::uint8*> (text.getData()), (unsigned) text.getSize()))
            {
                // Same effect as fail, with its own log line.
                XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDeviceProxy::xloadDeviceNetlistPresetSchematic error updating device generic protocol definition!");
                transferInProgress = false;
                return false;
            }
        }
        else if (! service.XdeleteDeviceFile (id.get(), protocolFile))
            return fail ("error deleting device generic protocol definition!");
    }

    // Both option flags are written on every push. The second is skipped when the first fails.
    if (! service.XsendTCPCommand (id.get(), VelmarOrvaneCommandSet, "/Dev/Scheduler/Enable", n.scheduleOption ? "1" : "0")
        || ! service.XsendTCPCommand (id.get(), VelmarOrvaneCommandSet, "/Dev/Controller/Enable", n.controllerOption ? "1" : "0"))
        return fail ("Device option setup error");

    // Project backup: a zip archive of the project file, sent when it differs from the device's.
    if (projectPath.isNotEmpty())
    {
        // A stale archive is removed first, so only a freshly written one is hashed.
        const auto archive = XDeviceImageFile::XgetDataFolderFile ("TempProjectXML.zip");
        if (archive.existsAsFile())
            archive.deleteFile();
        const juce::File project (projectPath);
        if (project.existsAsFile())
        {
            bool written = false;
            {
                // The scope closes the stream before the archive is hashed or uploaded.
                juce::FileOutputStream out (archive, 32768);
                if (out.openedOk())
                {
                    juce::ZipFile::Builder builder;
                    // Compression level 9, with the entry stored as "zipFile.zip".
                    builder.addFile (project, 9, "zipFile.zip");
                    written = builder.writeToStream (out, nullptr);
                    out.flush();
                    written = written && out.getStatus().wasOk();
                }
            }
            if (! written)
            {
                archive.deleteFile();
                return fail ("error writing project backup archive");
            }
            // Uploaded only when the archive's hash differs from the identity's projectHash.
            if (XUtility::XgenerateFileHashCode (archive) != id->projectHash
                && ! xuploadLocalFile (archive, C_projectBackupFileName))
                return fail ("error loading project backup file");
        }
    }
    else if (projectBackupPresent.load())
    {
        // Deletion result ignored; the push goes on.
        juce::String backup (C_projectBackupFileName);
        service.XdeleteDeviceFile (id.get(), backup);
    }

    // Touch-panel configuration written by the design device for this device.
    juce::String panelFile (C_glintaConfigFileName);
    // The delete happens only when the proxy has seen a panel file on the device; its result is
    // ignored.
    if (! touchPanelConfig)
    {
        if (touchPanelConfigPresent.load())
            service.XdeleteDeviceFile (id.get(), panelFile);
    }
    else
    {
        // The local file name is the device ID followed by temp_GlintaConfig.xml. It is uploaded
        // when its hash differs from panelHash.
        const auto local = XDeviceImageFile::XgetDataFolderFile (juce::String (id->deviceID) + "temp_GlintaConfig.xml");
        if (XUtility::XgenerateFileHashCode (local) != id->panelHash && ! xuploadLocalFile (local, panelFile))
            return fail ("error loading touch panel config file");
    }

    // Read back and verify.
    if (! xcheckDSPDeviceOnlineAction (upload, false, false) || XgetNetlistHash() != n.XgetNetlistHash()
        || XgetSchematicHash() != s.XgetHash())
        return fail ("Netlist verification error");
    {
        // Regenerated so that XgetPresetHash reflects the images the online check left in the
        // proxy.
        const juce::ScopedLock sl (imageLock);
        for (juce::uint32 k = 0; k < presets.XgetCount(); ++k)
            presets.XgenerateHash ((juce::uint16) k);
    }
    // Each preset the design holds must match the proxy's hash; deleted slots are not checked
    // here.
    for (int slot = 0; slot < C_numPresets; ++slot)
        if ((juce::uint32) slot < p.XgetCount() && p.XhasPreset ((juce::uint16) slot) && p.XgetHash ((juce::uint16) slot) != XgetPresetHash (slot))
            return fail ("Preset:" + juce::String (slot) + " verification error!");
    {
        // The 3rd-party configuration is read back into the proxy's whole image: a device may
        // answer with its whole table whatever was pushed. What it does not send reads as a new
        // image's 0xFF. The counts must agree, and the whole images when there are records.
        std::vector<juce::uint8> readBack (XDSPOrvane3rdPartyControlConfig::C_bufferSize, 0xFF);
        bool same = service.XreadDevice3rdPartyConfig (id.get(), readBack.data(), (unsigned) readBack.size());
        if (same)
        {
            const juce::ScopedLock sl (imageLock);
            // Copies no more than the proxy image can hold.
            std::memcpy (thirdPartyConfig.XgetBuffer(), readBack.data(), juce::jmin ((size_t) thirdPartyConfig.XgetBufferSize(), readBack.size()));
            // The record count is the first two bytes, big-endian.
            const auto count = (juce::uint32) XDeviceImageFile::XgetBE16 (readBack.data());
            same = count == c.XgetNumOfConfig()
                   && (count == 0 || XDeviceImageFile::Xmd5Text (configBytes, configLength) == XDeviceImageFile::Xmd5Text (readBack.data(), readBack.size()));
        }
        if (! same)
            return fail ("3rd party config verification error!");
    }

    juce::String netlistHash, schematicHash;
    juce::uint32 schematicSize = 0;
    {
        const juce::ScopedLock sl (imageLock);
        // Device IDs are set before the cache writes.
        presets.XsetDeviceID (id->deviceID);
        thirdPartyConfig.XsetDeviceID (id->deviceID);
        // A failed cache write stops the push before the identity is updated or the device is
        // started.
        if (! (netlist.XwriteToCacheFile() && schematic.XwriteToCacheFile() && presets.XwriteToCacheFile()
               && thirdPartyConfig.XwriteToCacheFile()))
        {
            XLogger::Xlog (XLOG_ERROR, C_push + "error saving netlist, schematic, preset or 3rd party config to cache file!");
            return false;
        }
        netlistHash = netlist.XgetNetlistHash();
        schematicHash = schematic.XgetHash();
        schematicSize = schematic.XgetSize();
    }
    // The identity is updated outside imageLock with copied values; netlistSize comes from the
    // design.
    xwithOrvaneID ([&] (XOrvaneDeviceID& o)
    {
        o.netlistHash = netlistHash;
        o.netlistSize = n.XgetNetlistSize();
        o.schematicHash = schematicHash;
        o.schematicSize = schematicSize;
        return 0;
    }, 0);
    // Announced only after the caches and identity agree with the pushed design.
    xsendAction (C_actionDesignChanged);

    if (! service.XsendDevicePowerOnPresetRequest (id.get(), s.powerOnPreset))
    {
        XLogger::Xlog (XLOG_ERROR, C_push + "error setting device power on preset!");
        return false;
    }
    if (! service.XsendTCPStringCommand (id.get(), VelmarOrvaneCommandSetStr, "/Dev/Name", deviceName))
    {
        XLogger::Xlog (XLOG_ERROR, C_push + "error setting device name!");
        return false;
    }
    // The netlist run goes only when the images were uploaded.
    if (upload && ! service.XsendTCPStringCommand (id.get(), VelmarOrvaneCommandRun, "/Dev/NetlistRun", "1"))
    {
        XLogger::Xlog (XLOG_ERROR, C_push + "error issuing netlist run command to device!");
        return false;
    }
    // In full-read mode, the xfinishRead at the end of the read also clears the transfer progress
    // raised at the start of the push.
    if (! XupdateAllDSPValueFromNetwork())
    {
        XLogger::Xlog (XLOG_ERROR, C_push + "error reading back current value from device!");
        return false;
    }
    // Ready only after every step, including the value read, has succeeded.
    XsetReadyStatus (VELMAR_DEVICE_READY);
    return true;
}
