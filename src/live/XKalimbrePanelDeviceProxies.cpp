/*
 * Implements three older-family panel proxies: mini panels, touch and PC panels that receive a
 * configuration file plus images, and site masters that receive web files, built-in resources and
 * images. Each one turns a push command into a sequence of service calls made on a copy of the
 * device's identity, and sets the ready status from the outcome. Coming online counts as ready at
 * once, though site masters first check the device clock. Every upload resets transferStepTotal
 * and transferStepsDone before sending. The mini proxy also keeps images of the device's
 * configuration and schematic under imageLock, refreshed by reading them back from the device.
 */
#include "live/XKalimbrePanelDeviceProxies.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "ids/XKalimbreWebFileListConfig.h"
#include "ids/XDeviceImageFile.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XUtility.h"
#include "foundation/XLogger.h"
#include "BinaryData.h"
#include <vector>

namespace
{
    const juce::String C_miniLoad ("XKalimbreMiniDeviceProxy::xloadDeviceMiniPanelConfig: ");
    const juce::String C_miniCheck ("XKalimbreMiniDeviceProxy::xcheckMiniDeviceOnlineAction: ");
    const juce::String C_sm ("XKalimbreSMDeviceProxy::xloadDeviceSMConfig: ");

    // Rounds up to a whole number of blocks. Example with a 64-byte block: 100 becomes 128, 128
    // stays 128, and 0 stays 0.
    juce::uint32 xroundUpToBlock (juce::uint32 size)
    {
        const auto block = XKalimbreMiniPanelConfig::C_blockSize;
        return (size + block - 1) / block * block;
    }
}

// ---- Mini panel ----

bool XKalimbreMiniDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    // Coming online marks the panel ready at once; going offline needs no action but still counts
    // as handled.
    if (command == XPROXY_CMD_DEVICE_ONLINE)
    {
        XsetReadyStatus (VELMAR_DEVICE_READY);
        return true;
    }
    if (command == XPROXY_CMD_DEVICE_OFFLINE)
        return true;
    return XKalimbreDeviceProxy::XperformRemoteCommand (command);
}

bool XKalimbreMiniDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4)
{
    // Only a mini-panel push is handled here. a1 is the configuration, a2 the schematic, a3 the
    // device name and a4 the force flag.
    if (command != XPROXY_CMD_PUSH_MINI_PANEL_PROJECT)
        return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1, a2, a3, a4);
    auto* config = dynamic_cast<XKalimbreMiniPanelConfig*> (a1.getObject());
    auto* schematic = dynamic_cast<XDSPVelmarSchematic*> (a2.getObject());
    // Wrong argument types return false without touching the ready status.
    if (config == nullptr || schematic == nullptr)
        return false;
    // The transfer's outcome is the ready state the pushing side waits for.
    const bool loaded = xloadDeviceMiniPanelConfig (*config, *schematic, a3.toString(), (bool) a4);
    XsetReadyStatus (loaded ? VELMAR_DEVICE_READY : VELMAR_DEVICE_READ_FAILED);
    return loaded;
}

juce::String XKalimbreMiniDeviceProxy::XgetConfigHash() const
{
    // Locked because xcheckMiniDeviceOnlineAction rewrites the image.
    const juce::ScopedLock sl (imageLock);
    return configImage.XgetHash();
}

bool XKalimbreMiniDeviceProxy::xloadDeviceMiniPanelConfig (XKalimbreMiniPanelConfig& config, XDSPVelmarSchematic& schematic,
                                                          const juce::String& name, bool force)
{
    // Every service call below uses this copy of the identity; without it nothing is sent.
    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object");
        return false;
    }
    // The size sent and recorded is the used size rounded up to whole blocks, and it must still
    // fit the panel's image buffer.
    const juce::uint32 size = xroundUpToBlock (config.usedSize);
    if (size > XKalimbreMiniPanelConfig::C_bufferSize)
    {
        XLogger::Xlog (XLOG_ERROR, C_miniLoad + "configuration size " + juce::String (config.usedSize) + " above the panel's image");
        return false;
    }
    // Without force, the upload is skipped when the device already reports the same rounded config
    // size and hash and the same schematic size and hash. In that case true is returned without
    // any read-back.
    if (! force)
    {
        unsigned netlistSize = 0, schematicSize = 0;
        juce::String netlistName, schematicName;
        if (! xservice().XsendNetlistInfoRequest (id.get(), &netlistSize, netlistName)
            || ! xservice().XsendSchematicInfoRequest (id.get(), &schematicSize, schematicName))
        {
            XLogger::Xlog (XLOG_ERROR, C_miniLoad + "error reading Config or Schematic info!");
            return false;
        }
        if (size == netlistSize && config.XgetHash() == netlistName && schematic.XgetSize() == schematicSize
            && schematic.XgetHash() == schematicName)
            return true;
    }
    // Progress is reset to four steps before any data moves.
    transferStepTotal = 4;
    transferStepsDone = 0;
    // Order matters. Both info records are first cleared to size 0 with an empty hash, then the
    // config and schematic are sent, and only then are the real sizes and hashes written. A
    // transfer that stops partway therefore leaves the info records cleared rather than describing
    // the previous design.
    const bool sent = xservice().XloadNetlistInfoToDevice (id.get(), 0, {}) && xservice().XloadSchematicInfoToDevice (id.get(), 0, {})
                      && xservice().XloadMiniPanelConfigToDevice (id.get(), config.XgetBuffer(), size)
                      && xservice().XloadSchematicToDevice (id.get(), const_cast<juce::uint8*> (schematic.XgetData()), schematic.XgetSize())
                      && xservice().XloadNetlistInfoToDevice (id.get(), size, config.XgetHash())
                      && xservice().XloadSchematicInfoToDevice (id.get(), schematic.XgetSize(), schematic.XgetHash());
    if (! sent)
    {
        XLogger::Xlog (XLOG_ERROR, C_miniLoad + "error updating device Panel Config!");
        return false;
    }
    // The read-back refreshes both images and compares the config hash. If another check already
    // holds the busy flag, xcheckMiniDeviceOnlineAction returns true without reading, and the
    // comparison uses the image as it stands.
    if (! xcheckMiniDeviceOnlineAction() || XgetConfigHash() != config.XgetHash())
    {
        XLogger::Xlog (XLOG_ERROR, C_miniLoad + "error reading device Panel Config!");
        return false;
    }
    juce::String configHash, schematicHash;
    juce::uint32 schematicSize = 0;
    {
        const juce::ScopedLock sl (imageLock);
        // The schematic hash is compared under the same lock that guards the images.
        if (schematicImage.XgetHash() != schematic.XgetHash())
        {
            XLogger::Xlog (XLOG_ERROR, C_miniLoad + "error reading device Panel Config!");
            return false;
        }
        // The images are tagged with the device's ID before they are written to the cache.
        configImage.XsetDeviceID (id->deviceID);
        schematicImage.XsetDeviceID (id->deviceID);
        if (! configImage.XwriteToCacheFile() || ! schematicImage.XwriteToCacheFile())
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniDeviceProxy->xloadDeviceMiniPanelConfig: error saving config to cache file!");
            return false;
        }
        configHash = configImage.XgetHash();
        schematicHash = schematicImage.XgetHash();
        schematicSize = schematicImage.XgetSize();
    }
    // The proxy's own identity records the read-back hashes and sizes together with the rounded
    // config size. Only a Kalimbre identity is updated.
    XwithDeviceID ([&] (XDeviceID* d)
    {
        if (auto* k = dynamic_cast<XKalimbreDeviceID*> (d))
        {
            k->netlistHash = configHash;
            k->netlistSize = size;
            k->schematicHash = schematicHash;
            k->schematicSize = schematicSize;
        }
        return 0;
    });
    // Listeners hear of the new design before the name change and reset, so a failure in those
    // later steps still leaves the design recorded.
    xsendAction (C_actionDesignChanged);
    if (! xservice().XsendDeviceNameChangeRequest (id.get(), name))
    {
        XLogger::Xlog (XLOG_ERROR, C_miniLoad + "error setting device name!");
        return false;
    }
    if (! xservice().XsendRemoteResetRequest (id.get(), true, false))
    {
        XLogger::Xlog (XLOG_ERROR, C_miniLoad + "error remote reset device!");
        return false;
    }
    return true;
}

bool XKalimbreMiniDeviceProxy::xcheckMiniDeviceOnlineAction()
{
    // Only one check runs at a time: a call made while another holds the flag returns true without
    // reading anything.
    const XBusyFlagHold hold (actionInProgress);
    if (! hold.Xheld())
        return true;

    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_miniCheck + "Invalid Device ID object");
        return false;
    }
    unsigned configSize = 0, schematicSize = 0;
    juce::String configName, schematicName;
    if (! xservice().XsendNetlistInfoRequest (id.get(), &configSize, configName)
        || ! xservice().XsendSchematicInfoRequest (id.get(), &schematicSize, schematicName))
    {
        XLogger::Xlog (XLOG_ERROR, C_miniCheck + "error reading Config or Schematic info!");
        return false;
    }
    // All bits set in either reported size means the device holds no design, so the proxy is
    // marked as having none.
    if (configSize == 0xFFFFFFFFu || schematicSize == 0xFFFFFFFFu)
    {
        XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
        return false;
    }
    // The device's sizes are checked against the panel's image and the schematic limit.
    if (configSize > XKalimbreMiniPanelConfig::C_bufferSize || (juce::int64) schematicSize > XDSPVelmarSchematic::C_maxSchematicSize)
    {
        XLogger::Xlog (XLOG_ERROR, C_miniCheck + "reported size above the limit: config " + juce::String (configSize)
                                       + " schematic " + juce::String (schematicSize));
        return false;
    }
    // The buffers are sized from the device's reported sizes, which have already been bounded
    // above.
    std::vector<juce::uint8> configBytes (configSize), schematicBytes (schematicSize);
    if (! xservice().XreadMiniPanelConfigFromDevice (id.get(), configBytes.data(), configSize))
    {
        XLogger::Xlog (XLOG_ERROR, C_miniCheck + "error reading Config Data from Device!");
        return false;
    }
    // The schematic is read before imageLock is taken, so no service call runs while the lock is
    // held.
    const bool schematicRead = xservice().XreadSchematicFromDevice (id.get(), schematicBytes.data(), schematicSize);
    const juce::ScopedLock sl (imageLock);
    // An empty configuration has no bytes to copy (and no buffer to copy from).
    if (configSize > 0)
        std::memcpy (configImage.XgetBuffer(), configBytes.data(), configSize);
    // The config image is replaced even if the schematic read failed. In that case the schematic
    // image keeps its old contents and the check reports failure.
    configImage.usedSize = configImage.writePosition = configSize;
    configImage.XgenerateHash();
    if (! schematicRead)
        return false;
    schematicImage.XsetData (schematicBytes.data(), schematicSize);
    schematicImage.XgenerateHash();
    return true;
}

// ---- Touch and PC panels ----

XKalimbrePanelFileDeviceProxy::XKalimbrePanelFileDeviceProxy (XDeviceID* deviceIdentity, const char* name, const char* fileName,
                                                              const char* cacheText)
    : XKalimbreDeviceProxy (deviceIdentity), className (name), deviceFileName (fileName), cacheFailure (cacheText)
{
}

// Online and offline are handled the same way as for the mini panel.
bool XKalimbrePanelFileDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == XPROXY_CMD_DEVICE_ONLINE)
    {
        XsetReadyStatus (VELMAR_DEVICE_READY);
        return true;
    }
    if (command == XPROXY_CMD_DEVICE_OFFLINE)
        return true;
    return XKalimbreDeviceProxy::XperformRemoteCommand (command);
}

bool XKalimbrePanelFileDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    // a1 is the panel configuration, a2 the images and a3 the device name. As with the mini push,
    // wrong argument types return false without touching the ready status.
    if (command != XPROXY_CMD_PUSH_PANEL_PROJECT)
        return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);
    auto* config = dynamic_cast<XKalimbrePanelConfig*> (a1.getObject());
    auto* images = dynamic_cast<XKalimbrePanelImageConfig*> (a2.getObject());
    if (config == nullptr || images == nullptr)
        return false;
    return xloadDevicePanelConfig (*config, images, a3.toString());
}

bool XKalimbrePanelFileDeviceProxy::xloadDevicePanelConfig (XKalimbrePanelConfig& config, XKalimbrePanelImageConfig* images,
                                                            const juce::String& name)
{
    const auto scoped = className + "::xloadDevicePanelConfig: ", arrow = className + "->xloadDevicePanelConfig: ";
    // Every exit below sets the ready status from its outcome through this helper.
    auto result = [this] (bool ok) { XsetReadyStatus (ok ? VELMAR_DEVICE_READY : VELMAR_DEVICE_READ_FAILED); return ok; };
    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, scoped + "Invalid Device ID object");
        return result (false);
    }
    // The images object may be absent. The total is one step for the configuration plus one per
    // image; for example, three images give 4.
    const int numImages = images != nullptr ? images->XgetNumOfImages() : 0;
    transferStepTotal = numImages + 1;
    transferStepsDone = 0;
    if (! xservice().XloadPCPanelConfigToDevice (id.get(), deviceFileName, const_cast<juce::uint8*> (config.XgetConfiguration()),
                                                 config.XgetConfigurationSize()))
    {
        XLogger::Xlog (XLOG_ERROR, scoped + "error updating device Panel Config!");
        return result (false);
    }
    // The cache is written only after the device has accepted the configuration.
    if (! config.XwriteToCacheFile())
    {
        XLogger::Xlog (XLOG_ERROR, arrow + cacheFailure);
        return result (false);
    }
    for (int i = 0; i < numImages; ++i)
    {
        auto* image = images->XgetImage (i);
        // Missing images are skipped. Device names are numbered from 1, so index 0 goes out as
        // PanelImage_1.
        if (image == nullptr)
            continue;
        if (! xservice().XloadPCImageFileToDevice (id.get(), "PanelImage_" + juce::String (i + 1), static_cast<juce::uint8*> (image->getData()),
                                                   (unsigned) image->getSize()))
        {
            XLogger::Xlog (XLOG_ERROR, arrow + "error loading image to device!");
            return result (false);
        }
    }
    if (! xservice().XsendDeviceNameChangeRequest (id.get(), name))
    {
        XLogger::Xlog (XLOG_ERROR, scoped + "error setting device name!");
        return result (false);
    }
    if (! xservice().XsendRemoteResetRequest (id.get(), true, false))
    {
        XLogger::Xlog (XLOG_ERROR, scoped + "error remote reset device!");
        return result (false);
    }
    return result (true);
}

// ---- Site master ----

bool XKalimbreSMDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == XPROXY_CMD_DEVICE_ONLINE)
    {
        // The clock is checked before the proxy reports ready.
        xcheckClock();
        XsetReadyStatus (VELMAR_DEVICE_READY);
        return true;
    }
    if (command == XPROXY_CMD_DEVICE_OFFLINE)
        return true;
    return XKalimbreDeviceProxy::XperformRemoteCommand (command);
}

void XKalimbreSMDeviceProxy::xcheckClock()
{
    const auto* def = XgetDeviceDefinitionCache();
    auto id = xcopyKalimbreID();
    // Nothing is done unless the cached definition asks for a clock check.
    if (id == nullptr || def == nullptr || ! def->checkClock)
        return;
    juce::String clock;
    // A failed clock read or time-zone check leaves both clock status flags unchanged.
    if (! xservice().XreadDeviceRTClock (id.get(), clock) || ! xcheckDNSTimeZoneFromDevice())
        return;
    bool ahead = false;
    const bool valid = XUtility::XvalidateTimeWithSystemClock (clock, ahead);
    // The clock-off flag is set when the time does not validate; the ahead flag follows the value
    // the utility reports.
    xchangeLocalStatus (C_localClockOff, ! valid);
    xchangeLocalStatus (C_localClockAhead, ahead);
}

bool XKalimbreSMDeviceProxy::XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1,
                                                    juce::var a2, juce::var a3)
{
    if (command != XPROXY_CMD_PUSH_SITE_MASTER_PROJECT)
        return XKalimbreDeviceProxy::XprocessRemoteCommand (mode, command, a1, a2, a3);
    // uploadRunning is set before the base decides on the command and is cleared here only if the
    // base does not take it. Otherwise XperformRemoteCommand clears it when the upload ends.
    uploadRunning = true;
    const bool taken = XKalimbreDeviceProxy::XprocessRemoteCommand (mode, command, a1, a2, a3);
    if (! taken)
        uploadRunning = false;
    return taken;
}

bool XKalimbreSMDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_CMD_PUSH_SITE_MASTER_PROJECT)
        return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);
    auto* files = dynamic_cast<XKalimbreWebFileListConfig*> (a1.getObject());
    auto* images = dynamic_cast<XKalimbrePanelImageConfig*> (a2.getObject());
    // Wrong argument types fail like a failed upload, but without setting the ready status.
    const bool loaded = files != nullptr && images != nullptr && xloadDeviceSMConfig (*files, images, a3.toString());
    // Cleared on every outcome.
    uploadRunning = false;
    return loaded;
}

void XKalimbreSMDeviceProxy::xcountStep()
{
    // Resource and image entries advance the count even when skipped; local files advance it only
    // when sent.
    const int total = transferStepTotal.load();
    const int done = ++transferStepsDone;
    XwithDeviceID ([&] (XDeviceID* d)
    {
        d->progressText = {};
        // While steps remain, the transfer flag is set and progress is the fraction done; for
        // example, 2 of 5 gives 0.4. Reaching the total clears the flag and resets progress to 0.
        if (total > 0 && done < total)
        {
            d->localStatusFlags |= C_localTransfer;
            d->progress = (double) done / (double) total;
        }
        else
        {
            d->localStatusFlags &= ~(juce::uint32) C_localTransfer;
            d->progress = 0.0;
        }
        return 0;
    });
    xsendAction (C_actionLocalStatus);
}

bool XKalimbreSMDeviceProxy::xloadDeviceSMConfig (XKalimbreWebFileListConfig& files, XKalimbrePanelImageConfig* images,
                                                  const juce::String& name)
{
    auto result = [this] (bool ok) { XsetReadyStatus (ok ? VELMAR_DEVICE_READY : VELMAR_DEVICE_READ_FAILED); return ok; };
    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_sm + "Invalid Device ID object");
        return result (false);
    }
    // Lists 0 and 1 pair local paths with device names, and lists 2 and 3 pair resource names with
    // device targets. The shorter list of each pair bounds its loop.
    const auto& localPaths = files.lists[0];
    const auto& localNames = files.lists[1];
    const auto& resourceNames = files.lists[2];
    const auto& resourceTargets = files.lists[3];
    const int numImages = images != nullptr ? images->XgetNumOfImages() : 0;
    // The step total counts every path, resource name and image.
    transferStepTotal = localPaths.size() + resourceNames.size() + numImages;
    transferStepsDone = 0;
    // The device's site configuration is cleared before any file is sent.
    if (! xservice().XsendDeviceSiteManagerClearConfigRequest (id.get()))
    {
        XLogger::Xlog (XLOG_ERROR, C_sm + "error sending config clear command!");
        return result (false);
    }

    // Sends one file unless the device holds the same size and MD5 text.
    auto sendFile = [&] (juce::String deviceName, const juce::uint8* data, size_t size, const char* infoFailure, const char* loadFailure)
    {
        // The file is sent only when the device's reported size or MD5 text differs from the
        // data's; a match sends nothing. The data is copied into a buffer before loading.
        juce::String hash = XDeviceImageFile::Xmd5Text (data, size), info;
        unsigned reported = 0;
        if (! xservice().XreadFileInfoFromDevice (id.get(), deviceName, info, &reported))
        {
            XLogger::Xlog (XLOG_ERROR, C_sm + infoFailure);
            return false;
        }
        if (reported == size && info == hash)
            return true;
        std::vector<juce::uint8> bytes (data, data + size);
        if (! xservice().XloadFileToDevice (id.get(), deviceName, hash, bytes.data(), (unsigned) size))
        {
            XLogger::Xlog (XLOG_ERROR, C_sm + loadFailure);
            return false;
        }
        return true;
    };

    for (int i = 0; i < localPaths.size() && i < localNames.size(); ++i)
    {
        // Relative or empty paths become the default File and are skipped below.
        const juce::File file (juce::File::isAbsolutePath (localPaths[i]) ? localPaths[i] : juce::String());
        juce::MemoryBlock data;
        juce::int64 size = 0;
        // Files that do not read back as XREAD_DONE within C_maxFileSize are skipped rather than
        // failing the upload.
        if (localPaths[i].isEmpty() || file == juce::File()
            || XUtility::XreadRegularFile (file, C_maxFileSize, data, size) != XUtility::XREAD_DONE)
            continue;
        if (! sendFile (localNames[i], static_cast<const juce::uint8*> (data.getData()), data.getSize(),
                        "error reading file info from device!", "error loading files to device!"))
            return result (false);
        xcountStep();
    }
    for (int i = 0; i < resourceNames.size() && i < resourceTargets.size(); ++i)
    {
        int size = 0;
        // Resource file names are converted to the embedded-resource name form before lookup. A
        // missing or empty resource is skipped.
        const auto* data = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (resourceNames[i]).toRawUTF8(), size);
        if (data != nullptr && size > 0
            && ! sendFile (resourceTargets[i], reinterpret_cast<const juce::uint8*> (data), (size_t) size,
                           "error reading resources info from device!", "error loading resources to device!"))
            return result (false);
        xcountStep();
    }
    for (int i = 0; i < numImages; ++i)
    {
        auto* image = images->XgetImage (i);
        if (image != nullptr && image->getSize() > 0
            && ! sendFile ("images/PanelImage_" + juce::String (i + 1), static_cast<const juce::uint8*> (image->getData()), image->getSize(),
                           "error reading image file info from device!", "error loading image to device!"))
            return result (false);
        xcountStep();
    }
    if (! xservice().XsendDeviceNameChangeRequest (id.get(), name))
    {
        XLogger::Xlog (XLOG_ERROR, C_sm + "error setting device name!");
        return result (false);
    }
    // The device is asked to reload its configuration only after all files and the name are in
    // place.
    if (! xservice().XsendDeviceSiteManagerConfigReloadRequest (id.get()))
    {
        XLogger::Xlog (XLOG_ERROR, C_sm + "error sending config reload command!");
        return result (false);
    }
    return result (true);
}
