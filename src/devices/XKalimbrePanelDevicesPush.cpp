/*
 * Compiles the three older control panels into device images and pushes those images to the mapped
 * unit's proxy. The compile checks the mapping, builds fresh images stamped with the mapped ID,
 * and lets each page write into them. The push first takes the images off the device. It then
 * writes the device's own panel file through the shared work file, reads the file back into an
 * image and hashes it. It passes everything to the static push helper, which the console also
 * calls, and only after that runs the family's base push.
 */
#include "devices/XKalimbrePanelDevices.h"
#include "devices/XDevicePushSteps.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "foundation/XLogger.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XKalimbrePhysicalDevices.h"

// The compile of the three older panels into their images and the push that hands those
// images to the panel's proxy.

const juce::String XKalimbreMiniDevice::C_panelFileName ("PanelSchematic.xml");
// One work file shared by the mini, PC and touch saves, so two saves must never overlap.
const juce::String XKalimbrePagePanelDevice::C_workFileName ("temp_PanelDevice.xml");
// Per-device panel file names; XgetDeviceWorkingFile combines them with the mapped ID.
const juce::String XKalimbrePCDevice::C_panelFileName ("PCPanelDevice.xml");
const juce::String XKalimbreTouchDevice::C_panelFileName ("PanelDevice.xml");

namespace
{
    // The unit's online flag: its proxy's, or its own without a proxy.
    bool xkpanelUnitOnline (XPhysicalDevice& device)
    {
        // A unit with a proxy reports the proxy's online status, so its own flag is only the
        // fallback.
        auto* proxy = device.XgetDeviceProxy();
        return proxy != nullptr ? proxy->XgetProxyOnlineStatus() : device.XgetOnlineStatus();
    }

    // Empty name when the unit has no proxy; the compile still reports it as mapped.
    juce::String xkpanelUnitName (XPhysicalDevice& device)
    {
        auto* proxy = device.XgetDeviceProxy();
        return proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
    }

    // The shared push step of the PC and touch panels: Unit and Proxy are the kind's physical
    // device and proxy classes.
    template <typename Unit, typename Proxy>
    bool xkpanelPushFile (const juce::String& deviceName, XPhysicalDevice* physicalDevice, XKalimbrePanelConfig* configuration,
                         XKalimbrePanelImageConfig* images, juce::Array<XPhysicalDevice*>& devices, juce::String& message)
    {
        // The cast fails for a null device and for a unit of another panel kind; both cases give
        // the not-mapped line.
        auto* unit = dynamic_cast<Unit*> (physicalDevice);
        if (unit == nullptr)
        {
            message << XDevicePushSteps::XnotMappedMessage (deviceName);
            return false;
        }
        // A second push without a new compile gets here: the member image list was cleared by the
        // previous push, so images is null.
        if (configuration == nullptr || images == nullptr)
        {
            message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
            return false;
        }
        // The unit is recorded among the pushed devices before the hand-off, so it stays listed
        // even when the hand-off below fails.
        devices.add (unit);
        configuration->XgenerateHash();
        // A proxy of a different class gives null here; XhandOverToProxy receives that null
        // unchanged.
        auto* proxy = dynamic_cast<Proxy*> (unit->XgetDeviceProxy());
        if (XDevicePushSteps::XhandOverToProxy (*unit, proxy, XPROXY_CMD_PUSH_PANEL_PROJECT,
                                                { juce::var (configuration), juce::var (images), juce::var (deviceName) }))
            return true;
        // A failed hand-off is reported with the panel-configuration row, not the netlist row the
        // mini panel uses.
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingPanelConfig, deviceName);
        return false;
    }
}

// ---- mini panel ----

bool XKalimbreMiniDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                          XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                          VelmarDSPNetlistModifiedType& netlistModified, juce::String& message,
                                          VelmarResultStatus& status)
{
    // A mapped ID of 0 means not mapped, and a unit of another kind counts the same way.
    auto* unit = mappedDeviceID != 0 ? dynamic_cast<XKalimbreMiniPhysicalDevice*> (mappedPhysicalDevice) : nullptr;
    if (unit == nullptr)
    {
        mapped = false;
        // Not being mapped is only a warning: the compile succeeds, no images are made, and any
        // earlier images stay.
        status = VELMAR_RESULT_WARNING;
        return true;
    }
    mapped = true;
    physicalDeviceName = xkpanelUnitName (*unit);

    // Fresh images each compile, so records from a previous compile never leak into this one.
    miniPanelImage = new XKalimbreMiniPanelConfig();
    miniPanelImage->XsetDeviceID ((juce::uint64) mappedDeviceID);
    schematicImage = new XDSPVelmarSchematic();
    schematicImage->XsetDeviceID ((juce::uint64) mappedDeviceID);
    schematicImage->powerOnPreset = 1000;
    netlistModified = VELMAR_NETLIST_NOT_COMPARED;

    // The children are passed as a snapshot, so pages are compiled in child order even if the
    // child list changes during the compile.
    if (! XgenericCompileMiniDevice (deviceMap, allDeviceMap, genericMap, typeMap, XgetChildrenSnapshot(), name, unit,
                                     miniPanelImage.get(), status, message))
    {
        // Both images are dropped together, so a later push finds no compiled data instead of half
        // a compile.
        miniPanelImage = nullptr;
        schematicImage = nullptr;
        return false;
    }
    // The online flag is only ever raised here, never cleared, so a caller's earlier true value
    // survives an offline unit.
    if (xkpanelUnitOnline (*unit))
        online = true;
    return true;
}

bool XKalimbreMiniDevice::XgenericCompileMiniDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                                     XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                                     const juce::Array<XBaseObject*>& childList, const juce::String& deviceName,
                                                     XPhysicalDevice* physicalDevice, XKalimbreMiniPanelConfig* configuration,
                                                     VelmarResultStatus& status, juce::String& message)
{
    // Checks the unit kind itself, because the console calls this without the member compile's
    // check.
    if (dynamic_cast<XKalimbreMiniPhysicalDevice*> (physicalDevice) == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    // Children that are not mini pages are skipped. The first failing page stops the loop, and
    // records from earlier pages stay in the configuration.
    for (auto* child : childList)
        if (auto* page = dynamic_cast<XControlPanelMiniContainer*> (child))
            if (! page->XcompileMiniPanel (deviceMap, allDeviceMap, genericMap, typeMap, configuration, status, message))
                return false;
    return true;
}

bool XKalimbreMiniDevice::XsaveMiniPanelDeviceXML (const juce::File& target)
{
    // The XupdateXML flags are all false for the mini panel; the page panels pass their kind's
    // flags instead.
    const bool saved = XDevicePushSteps::XwriteDocumentFile (
        target, XDevicePushSteps::XgetDataFile (XKalimbrePagePanelDevice::C_workFileName), VELMAR_XML_SMALL_PANEL,
        [this] (juce::FileOutputStream& out) { return XupdateXML (&out, false, false, false); },
        "XKalimbreMiniDevice::XsaveMiniPanelDeviceXML: ", true);
    // The modified state is cleared only when the file was really written.
    if (saved)
        XpropagateChildModifiedState (false);
    return saved;
}

bool XKalimbreMiniDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                        juce::String& message)
{
    // The images leave the device now, whatever the outcome; the proxy keeps its own references.
    XKalimbreMiniPanelConfig::Ptr configuration (std::move (miniPanelImage));
    XDSPVelmarSchematic::Ptr schematic (std::move (schematicImage));
    miniPanelImage = nullptr;
    schematicImage = nullptr;

    // By this point the images have already been taken, so an unmapped push loses them and needs a
    // new compile. The page panels keep theirs in this case.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }
    const auto panelFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, C_panelFileName);
    if (configuration == nullptr || schematic == nullptr)
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        return false;
    }
    // A failed save deletes whatever partial file it left behind before reporting the design row.
    if (! XsaveMiniPanelDeviceXML (panelFile))
    {
        panelFile.deleteFile();
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotSaveDesign, name);
        return false;
    }
    // The read deletes the file whatever it finds.
    juce::MemoryBlock text;
    if (! XDevicePushSteps::XreadBackWorkingFile (panelFile, text))
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        return false;
    }
    // The file's bytes replace the design text, so the text that is pushed is always the freshly
    // saved file. The size check in the push helper caps it at 65535 × 512 = 33,553,920 bytes,
    // which fits the uint32 cast.
    schematic->XsetData (text.getData(), (juce::uint32) text.getSize());
    schematic->XgenerateHash();

    // The family's base push runs only after a successful hand-off. Its own result is ignored, and
    // true is returned.
    if (! XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, configuration.get(), schematic.get(), devices, message))
        return false;
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

bool XKalimbreMiniDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                               XKalimbreMiniPanelConfig* configuration,
                                                               XDSPVelmarSchematic* schematic,
                                                               juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    auto* unit = dynamic_cast<XKalimbreMiniPhysicalDevice*> (physicalDevice);
    if (unit == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    // Built once because both the missing-image case and the too-large case report this same row.
    const auto cannotObtain = XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
    if (configuration == nullptr || schematic == nullptr)
    {
        message << cannotObtain;
        return false;
    }
    // The panel keeps the configuration in one 15360-byte image and the design text in
    // 512-byte blocks with a 16-bit count: what does not fit is not sent at all.
    if (configuration->usedSize > XKalimbreMiniPanelConfig::C_bufferSize || (juce::int64) schematic->XgetSize() > C_maxSchematicTextSize)
    {
        // For example, usedSize 15361 against the 15360-byte buffer, or a text of 33,553,921
        // bytes, is logged here and nothing is recorded or sent.
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniDevice::XgenericPushProjectToPhysicalDevice: Panel data too large: configuration "
                                       + juce::String (configuration->usedSize) + " bytes, schematic text "
                                       + juce::String (schematic->XgetSize()) + " bytes");
        message << cannotObtain;
        return false;
    }
    // Recorded only after the size checks pass, but before the hand-off, so a failed hand-off
    // still leaves the unit listed.
    devices.add (unit);
    // The hash is taken after the compile finished writing and just before the configuration
    // leaves for the proxy.
    configuration->XgenerateHash();

    auto* proxy = dynamic_cast<XKalimbreMiniDeviceProxy*> (unit->XgetDeviceProxy());
    // Unlike the page panels' hand-off, the argument list ends with a true flag.
    if (XDevicePushSteps::XhandOverToProxy (*unit, proxy, XPROXY_CMD_PUSH_MINI_PANEL_PROJECT,
                                            { juce::var (configuration), juce::var (schematic), juce::var (deviceName), juce::var (true) }))
        return true;
    message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingNetlist, deviceName);
    return false;
}

// ---- PC and touch panels ----

bool XKalimbrePagePanelDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                               XGenericParameterMap& genericMap, XDSPTypeMap& typeMap, bool& mapped,
                                               juce::String& physicalDeviceName, bool& online,
                                               VelmarDSPNetlistModifiedType& netlistModified, juce::String& message,
                                               VelmarResultStatus& status)
{
    // XisOwnUnit decides between PC and touch units, so a PC device mapped to a touch unit counts
    // as not mapped.
    auto* unit = mappedDeviceID != 0 && XisOwnUnit (mappedPhysicalDevice) ? mappedPhysicalDevice : nullptr;
    if (unit == nullptr)
    {
        mapped = false;
        status = VELMAR_RESULT_WARNING;
        return true;
    }
    mapped = true;
    physicalDeviceName = xkpanelUnitName (*unit);

    // The configuration is made by the push; the list stays empty for the PC panel.
    panelImageList = new XKalimbrePanelImageConfig();
    panelImageList->XsetDeviceID ((juce::uint64) mappedDeviceID);
    netlistModified = VELMAR_NETLIST_NOT_COMPARED;

    // One snapshot serves both passes, so the picture pass sees exactly the pages that were
    // compiled.
    const auto snapshot = XgetChildrenSnapshot();
    for (auto* child : snapshot)
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
                return false;
    // Pictures are listed only after every page compiled successfully. The result of
    // XgenerateImageList is not checked, so the compile carries on regardless.
    if (panelKind.listsPictures)
        for (auto* child : snapshot)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                page->XgenerateImageList (panelImageList.get(), status, message);

    if (xkpanelUnitOnline (*unit))
        online = true;
    return true;
}

bool XKalimbrePagePanelDevice::XsavePanelDeviceXML (const juce::File& target)
{
    const bool saved = XDevicePushSteps::XwriteDocumentFile (
        target, XDevicePushSteps::XgetDataFile (C_workFileName), VELMAR_XML_CONTROL_PANEL,
        [this] (juce::FileOutputStream& out) { return XupdateXML (&out, false, panelKind.secondFlag, true); },
        panelKind.saveLogPrefix, true);
    if (saved)
        XpropagateChildModifiedState (false);
    return saved;
}

bool XKalimbrePagePanelDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                             juce::String& message)
{
    // Not mapped: the images stay for a push after mapping.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }
    // The configuration is always rebuilt from the saved file; a panelImage left by the compile is
    // discarded below.
    XKalimbrePanelConfig::Ptr configuration (new XKalimbrePanelConfig());
    configuration->XsetDeviceID ((juce::uint64) mappedDeviceID);
    XKalimbrePanelImageConfig::Ptr images (std::move (panelImageList));
    // Both members are cleared, so a repeated push without a compile reaches the push helper with
    // a null image list and stops at its compiled-data check.
    panelImage = nullptr;
    panelImageList = nullptr;

    const auto panelFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, panelKind.panelFileName);
    // A stale file from an earlier push is removed before the save writes the new one.
    if (panelFile.existsAsFile())
        panelFile.deleteFile();
    if (! XsavePanelDeviceXML (panelFile))
    {
        panelFile.deleteFile();
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotSavePanelConfig, name);
        return false;
    }
    // The read deletes the file whatever it finds.
    juce::MemoryBlock bytes;
    if (! XDevicePushSteps::XreadBackWorkingFile (panelFile, bytes))
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        return false;
    }
    // The whole panel file becomes the configuration bytes, then gets hashed before the hand-off.
    configuration->XsetConfiguration (bytes.getData(), (juce::uint32) bytes.getSize());
    configuration->XgenerateHash();

    // Dispatches to the kind's static helper, which is the same path the console uses.
    if (! xgenericPush (name, mappedPhysicalDevice, configuration.get(), images.get(), devices, message))
        return false;
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

// The PC and touch checks differ only in the unit class they cast to.
bool XKalimbrePCDevice::XisOwnUnit (XPhysicalDevice* device) const
{
    return dynamic_cast<XKalimbrePCPhysicalDevice*> (device) != nullptr;
}

bool XKalimbrePCDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                             XKalimbrePanelConfig* configuration, XKalimbrePanelImageConfig* images,
                                                             juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    return xkpanelPushFile<XKalimbrePCPhysicalDevice, XKalimbrePCDeviceProxy> (deviceName, physicalDevice, configuration, images,
                                                                             devices, message);
}

bool XKalimbreTouchDevice::XisOwnUnit (XPhysicalDevice* device) const
{
    return dynamic_cast<XKalimbreTouchPhysicalDevice*> (device) != nullptr;
}

bool XKalimbreTouchDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                                XKalimbrePanelConfig* configuration,
                                                                XKalimbrePanelImageConfig* images,
                                                                juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    return xkpanelPushFile<XKalimbreTouchPhysicalDevice, XKalimbreTouchDeviceProxy> (deviceName, physicalDevice, configuration,
                                                                                   images, devices, message);
}
