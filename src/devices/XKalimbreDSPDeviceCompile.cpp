/*
 * Turns the processor's schematic into the four device images and hands them to the unit.
 * XcompileDevice builds new images stamped with the mapped device ID and fills the preset table
 * from the project. It then runs XgenericCompileDSPDevice and, for an online unit, compares hashes
 * through XcompareWithUnit; the images stay in the device's members. XpushProjectToPhysicalDevice
 * moves them out of those members and passes them through XgenericPushProjectToPhysicalDevice to
 * the proxy, so each push needs a compile before it, and a second push without a new compile finds
 * no images. Export and import write out and replace the schematic as a design file.
 */
#include "devices/XKalimbreDSPDevice.h"
#include "devices/XDevicePushSteps.h"
#include "devices/XDesignFileImport.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectPreset.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "ids/XKalimbreDeviceID.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "localisation/XTextTables.h"

// The processor's compile into device images, their hand-over to the unit's proxy and the
// design file of its schematic.

namespace
{
    // Row of the message table reported when the children hold no schematic; both the compile and
    // the push use it.
    constexpr int C_kdspRowCannotLocateDesign = 69;

    XKalimbreDSPPhysicalDevice* xkdspUnit (XPhysicalDevice* device)
    {
        // Null for any other kind of physical device, so such a unit counts as not mapped.
        return dynamic_cast<XKalimbreDSPPhysicalDevice*> (device);
    }

    XSchematicContainer* xkdspFirstSchematic (const juce::Array<XBaseObject*>& children)
    {
        // Only the first schematic in child order is found; later ones are never compiled or
        // checked.
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                return schematic;
        return nullptr;
    }

    juce::String xkdspRow (int row, const juce::String& deviceName)
    {
        return XDevicePushSteps::XrowMessage (row, deviceName);
    }
}

// ---- compile ----

bool XKalimbreDSPDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&, bool& mapped,
                                         juce::String& physicalDeviceName, bool& online,
                                         VelmarDSPNetlistModifiedType& netlistModified, juce::String& message,
                                         VelmarResultStatus& status)
{
    const auto deviceName = name;
    // A mapped ID of 0 counts as not mapped, whatever mappedPhysicalDevice still points to; a unit
    // of another kind also gives null.
    auto* unit = mappedDeviceID != 0 ? xkdspUnit (mappedPhysicalDevice) : nullptr;
    // When it reports no mapping, the compile counts as done, not failed, and the previous images
    // are left untouched.
    if (! XDevicePushSteps::XtakeCompileMapping (unit, mapped, physicalDeviceName, status))
        return true;

    auto* project = XgetProject();
    // Checked before the images are rebuilt, so this error keeps the images from the previous
    // compile.
    if (project == nullptr || project->presetList == nullptr)
    {
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    // Each compile starts from new images; reassigning the Ptr members releases the old ones.
    netlistImage = new XDSPKalimbreNetlist();
    netlistImage->XinitializeNetlistHeader ((juce::uint64) mappedDeviceID, 1);
    presetImage = new XDSPKalimbrePreset();
    presetImage->XsetDeviceID ((juce::uint64) mappedDeviceID);
    schematicImage = new XDSPVelmarSchematic();
    schematicImage->XsetDeviceID ((juce::uint64) mappedDeviceID);
    // The power-on preset travels in the schematic image and is taken from the project at compile
    // time.
    schematicImage->powerOnPreset = project->powerOnPreset;
    thirdPartyImage = new XDSPKalimbre3rdPartyControlConfig();
    thirdPartyImage->XinitializeBuffer();
    thirdPartyImage->XsetDeviceID ((juce::uint64) mappedDeviceID);

    // Filled before the schematic compile, which is handed the same preset image.
    XfillDevicePresets (*presetImage, *project->presetList);

    if (! XgenericCompileDSPDevice (this, XgetChildrenSnapshot(), deviceName, unit, netlistImage.get(), presetImage.get(),
                                    schematicImage.get(), thirdPartyImage.get(), status, message))
    {
        // Drops all four images, including those just created, so a push after a failed compile
        // finds none.
        XreleaseImages();
        return false;
    }

    // An offline unit leaves online false and the modified value as the caller passed it.
    if (! xisUnitOnline (*unit))
        return true;
    online = true;
    netlistModified = XcompareWithUnit (*unit, *netlistImage, *schematicImage, *presetImage);
    return true;
}

void XKalimbreDSPDevice::XfillDevicePresets (XDSPKalimbrePreset& image, const XProjectPresetContainer& presets)
{
    // A named preset with its preset object is enabled.
    for (int n = 0; n < C_numDevicePresets; ++n)
    {
        // A slot needs both a non-empty name and a child preset with that ID; for example, slot 3
        // with a name but no preset object whose presetID is 3 is cleared.
        const auto& presetName = presets.XgetPresetSlotName ((juce::uint16) n);
        const XProjectPreset* preset = nullptr;
        // Unnamed slots skip the child search.
        if (presetName.isNotEmpty())
            for (auto* child : presets.XgetChildrenSnapshot())
                if (auto* candidate = dynamic_cast<XProjectPreset*> (child); candidate != nullptr && candidate->presetID == n)
                {
                    // If two children share an ID, the first one in child order wins.
                    preset = candidate;
                    break;
                }
        if (preset != nullptr)
            image.XenablePreset ((juce::uint16) n, presetName, preset->noMute);
        else
            image.XclearPreset ((juce::uint16) n);
    }
}

VelmarDSPNetlistModifiedType XKalimbreDSPDevice::XcompareWithUnit (XPhysicalDevice& unit, XDSPKalimbreNetlist& netlist,
                                                                   XDSPVelmarSchematic& schematic, XDSPKalimbrePreset& presets,
                                                                   bool comparePresets)
{
    auto* proxy = unit.XgetDeviceProxy();
    // The unique_ptr owns the copied identity and deletes it on every return path; without a proxy
    // there is no identity.
    std::unique_ptr<XDeviceID> identity (proxy != nullptr ? proxy->XcopyDeviceID() : nullptr);
    auto* reported = dynamic_cast<XKalimbreDeviceID*> (identity.get());
    const juce::String none;
    // Without a reported identity, each hash is compared with an empty string, so any non-empty
    // compiled hash counts as modified.
    if (netlist.XgetNetlistHash() != (reported != nullptr ? reported->netlistHash : none)
        || schematic.XgetHash() != (reported != nullptr ? reported->schematicHash : none))
        return VELMAR_NETLIST_MODIFIED;
    if (! comparePresets)
        return VELMAR_NETLIST_SAME;
    // Hashes are generated for every preset the image holds before any is read, including any
    // beyond the 70 that are compared.
    for (juce::uint32 n = 0; n < presets.XgetCount(); ++n)
        presets.XgenerateHash ((juce::uint16) n);
    // Every preset the unit keeps is compared, whatever the kind read before.
    for (int n = 0; n < C_numDevicePresets; ++n)
    {
        const auto key = (juce::int16) n;
        // A preset the unit does not report is compared with an empty string; for example, a
        // non-empty image hash for preset 5 against a report without key 5 gives modified.
        const auto theirs = reported != nullptr && reported->presetHashes.contains (key) ? reported->presetHashes[key] : none;
        if (presets.XgetHash ((juce::uint16) n) != theirs)
            return VELMAR_NETLIST_MODIFIED;
    }
    return VELMAR_NETLIST_SAME;
}

bool XKalimbreDSPDevice::XgenericCompileDSPDevice (XSchematicDeviceIO* device, const juce::Array<XBaseObject*>& childList,
                                                   const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                   XDSPKalimbreNetlist* netlist, XDSPKalimbrePreset* presets,
                                                   XDSPVelmarSchematic* schematic,
                                                   XDSPKalimbre3rdPartyControlConfig* configuration,
                                                   VelmarResultStatus& status, juce::String& message)
{
    // Returns before the status is touched, so an unmapped unit leaves the caller's status as it
    // was.
    auto* unit = xkdspUnit (physicalDevice);
    if (unit == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    // Used for the failures found here: adds the line, sets the error status and yields false.
    auto fail = [&] (const juce::String& line)
    {
        message << line;
        status = VELMAR_RESULT_ERROR;
        return false;
    };
    if (netlist == nullptr || presets == nullptr || schematic == nullptr || configuration == nullptr)
        return fail (xkdspRow (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName));

    auto* proxy = unit->XgetDeviceProxy();
    // The working file is named after the proxy's device ID, or 0 when the unit has no proxy.
    const auto file = XDevicePushSteps::XgetDeviceWorkingFile (proxy != nullptr ? (juce::int64) proxy->XgetDeviceID() : 0,
                                                                C_schematicTempFileName);
    auto* design = xkdspFirstSchematic (childList);
    if (design == nullptr)
        return fail (xkdspRow (C_kdspRowCannotLocateDesign, deviceName));
    // On a schematic compile failure, the compiler has written its own message and status, so fail
    // is not used.
    if (! design->XcompileSchematic (device, netlist, presets, configuration, status, message))
        return false;

    // The final step; its result is the whole compile's result.
    return XsaveDesignText (*design, file, *schematic, deviceName, "XKalimbreDSPDevice", message, status);
}

// ---- push ----

bool XKalimbreDSPDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                       juce::String& message)
{
    const auto deviceName = name;
    // Both an ID and a pointer are needed; when unmapped, any compiled images are dropped as well.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        XreleaseImages();
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    // The images leave the device now; the proxy holds its own references while it sends.
    XDSPKalimbreNetlist::Ptr netlist (std::move (netlistImage));
    XDSPKalimbrePreset::Ptr presets (std::move (presetImage));
    XDSPVelmarSchematic::Ptr schematic (std::move (schematicImage));
    XDSPKalimbre3rdPartyControlConfig::Ptr configuration (std::move (thirdPartyImage));
    // Called after the moves, so it cannot release what the locals hold; the members are empty
    // whether or not the push below succeeds.
    XreleaseImages();
    if (! XgenericPushProjectToPhysicalDevice (deviceName, XgetChildrenSnapshot(), mappedDeviceID, mappedPhysicalDevice, netlist.get(),
                                               presets.get(), schematic.get(), configuration.get(), devices, first, message))
        return false;
    // Runs only after a successful hand-over; its result does not change the true returned here.
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

bool XKalimbreDSPDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName,
                                                              const juce::Array<XBaseObject*>& childList, juce::int64,
                                                              XPhysicalDevice* physicalDevice, XDSPKalimbreNetlist* netlist,
                                                              XDSPKalimbrePreset* presets, XDSPVelmarSchematic* schematic,
                                                              XDSPKalimbre3rdPartyControlConfig* configuration,
                                                              juce::Array<XPhysicalDevice*>& devices, bool full,
                                                              juce::String& message)
{
    auto* unit = xkdspUnit (physicalDevice);
    if (unit == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    // From this device, null images follow either a failed compile or an earlier push.
    if (netlist == nullptr || presets == nullptr || schematic == nullptr || configuration == nullptr)
    {
        message << xkdspRow (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
        return false;
    }
    // The unit stores the design text in 512-byte blocks with a 16-bit count.
    if ((juce::int64) schematic->XgetSize() > C_maxSchematicTextSize)
    {
        // The limit is 65535 × 512 = 33,553,920 bytes; a text of 33,553,921 bytes is refused here,
        // logged and reported with the compiled-data row.
        XLogger::Xlog (XLOG_ERROR, "XKalimbreDSPDevice::XgenericPushProjectToPhysicalDevice: Schematic text too large: "
                                       + juce::String (schematic->XgetSize()) + " bytes");
        message << xkdspRow (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
        return false;
    }
    // The push only checks that a schematic exists; it does not compile it.
    if (xkdspFirstSchematic (childList) == nullptr)
    {
        message << xkdspRow (C_kdspRowCannotLocateDesign, deviceName);
        return false;
    }
    // The unit is recorded before the proxy is tried, so it stays in the list even when the
    // hand-over fails.
    devices.add (unit);

    auto* proxy = dynamic_cast<XKalimbreDSPDeviceProxy*> (unit->XgetDeviceProxy());
    // juce::var holds a reference to each reference-counted image, so the images outlive the
    // caller's pointers while the command waits.
    const juce::Array<juce::var> arguments { juce::var (netlist), juce::var (schematic), juce::var (presets),
                                             juce::var (configuration), juce::var (deviceName) };
    // A unit without an older-family DSP proxy is reported the same way as a refused hand-over.
    if (proxy == nullptr
        || ! XDevicePushSteps::XhandOverToProxy (*unit, proxy, full ? XPROXY_CMD_PUSH_PROJECT_FULL : XPROXY_CMD_PUSH_PROJECT,
                                                 arguments))
    {
        message << xkdspRow (XDevicePushSteps::C_rowErrorLoadingNetlist, deviceName);
        return false;
    }
    return true;
}

// ---- design files ----

bool XKalimbreDSPDevice::XexportSchematic (const juce::File& file)
{
    auto* schematic = XgetSchematic();
    return schematic != nullptr && schematic->XsaveSchematicXML (file, true);
}

bool XKalimbreDSPDevice::XimportSchematic (const juce::File& file, juce::String& message)
{
    auto* model = XgetDeviceDefinition();
    // Without a model, the type-check flag is false and type 0 is passed.
    if (! XDesignFileImport::XreplaceSchematic (*this, *this, model != nullptr, file, model != nullptr ? model->dspDeviceType : 0,
                                                message))
        return false;
    // These run only after a successful replacement, in this order: the new schematic takes the
    // model's IO first, then the 3rd-party count and the project's preset entries are rebuilt from
    // it.
    xupdateSchematicPhysicalIO();
    XrecountThirdPartyConfigs();
    if (auto* project = XgetProject())
        project->XregenerateMissingPresetEntry();
    return true;
}
