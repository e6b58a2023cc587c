/*
 * Pushes a console's compiled images to its mapped unit by console kind, reads a DSP unit's
 * current values back, and exports or imports the schematic design file.
 * XpushProjectToPhysicalDevice checks the mapping and definition, then moves the kind's images out
 * of the console and hands them to the matching family's shared push. Panel kinds first write
 * their XML design to a working file and read it back as bytes, which replace the panel
 * configuration or the mini panel's text before sending. The base device's Dante channel step runs
 * only after the kind's own push succeeds.
 */
#include "devices/XKalConsoleDevice.h"
#include "devices/XDevicePushSteps.h"
#include "devices/XDesignFileImport.h"
#include "devices/XKalimbreDSPDevice.h"
#include "devices/XKalimbrePanelDevices.h"
#include "devices/XOrvaneControlDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "localisation/XTextTables.h"

// A console's push of the images of its kind, the read-back of a DSP unit's values and the
// design files of its schematic.

namespace
{
    // Row of the text table used for the internal-error line, followed by the code PSH0001.
    constexpr int C_consolePushRowInternalError = 71;

    bool xconsolePushUnitOnline (XPhysicalDevice& device)
    {
        auto* proxy = device.XgetDeviceProxy();
        // A unit with a proxy reports the proxy's online status; otherwise the device's own status
        // is used.
        return proxy != nullptr ? proxy->XgetProxyOnlineStatus() : device.XgetOnlineStatus();
    }
}

bool XKalConsoleDevice::XgetPanelFileLayout (XConsoleKind kind, XPanelFileLayout& layout)
{
    // Only panel kinds have a design file; for any other kind the function returns false and
    // leaves layout as it was.
    switch (kind)
    {
        case XCONSOLE_TOUCH:
            // The fields are file name, XML element name, XML type, and a flag that
            // xwritePanelFile passes on as the second argument of XupdateXMLWithNodeName.
            layout = { "PanelDevice.xml", "KALPANEL_TOUCH_DEVICE", VELMAR_XML_CONTROL_PANEL, true };
            return true;
        case XCONSOLE_MINI:
            layout = { "PanelSchematic.xml", "KALPANEL_MINI_DEVICE", VELMAR_XML_SMALL_PANEL, false };
            return true;
        case XCONSOLE_PC:
            layout = { "PCPanelDevice.xml", "KALPANEL_PC_DEVICE", VELMAR_XML_CONTROL_PANEL, false };
            return true;
        case XCONSOLE_ORVANE_CONTROL:
            layout = { "OrvaneControlDevice.xml", "ORVANE_CONTROL_DEVICE", VELMAR_XML_CONTROL_PANEL, true };
            return true;
        case XCONSOLE_NONE:
        case XCONSOLE_DSP:
        case XCONSOLE_SITE_MANAGER:
        case XCONSOLE_ORVANE_DSP:
        default:
            return false;
    }
}

// ---- push ----

bool XKalConsoleDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                      juce::String& message)
{
    // Both the mapped ID and the physical device are needed; either one missing ends the push with
    // a not-mapped row.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }
    if (XgetKalimbreDefinition() == nullptr)
    {
        message << XLiteral::get (C_consolePushRowInternalError) << "PSH0001\n";
        return false;
    }

    // Starts true so that kinds with nothing of their own to send (none, Orvane DSP) still reach
    // the base Dante step.
    bool sent = true;
    switch (const auto kind = XgetConsoleKind())
    {
        case XCONSOLE_DSP:
        {
            // The images leave the console now; the proxy holds its own references while it sends.
            XDSPKalimbreNetlist::Ptr netlist (std::move (netlistImage));
            XDSPKalimbrePreset::Ptr presets (std::move (presetImage));
            XDSPVelmarSchematic::Ptr schematic (std::move (schematicImage));
            XDSPKalimbre3rdPartyControlConfig::Ptr configuration (std::move (thirdPartyImage));
            // Clears whatever DSP images the console still holds after the moves, so the push does
            // not leave images on the console.
            XreleaseDSPImages();
            sent = XKalimbreDSPDevice::XgenericPushProjectToPhysicalDevice (name, XgetChildrenSnapshot(), mappedDeviceID,
                                                                            mappedPhysicalDevice, netlist.get(), presets.get(),
                                                                            schematic.get(), configuration.get(), devices,
                                                                            first, message);
            break;
        }
        case XCONSOLE_TOUCH:
        case XCONSOLE_MINI:
        case XCONSOLE_PC:
        case XCONSOLE_ORVANE_CONTROL:
            sent = xpushPanel (kind, devices, message);
            break;
        case XCONSOLE_SITE_MANAGER:
            // The console does not upload a site; its lists are dropped.
            if (webFileList == nullptr || panelImageList == nullptr)
                message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
            webFileList = nullptr;
            panelImageList = nullptr;
            sent = false;
            break;
        case XCONSOLE_NONE:
        case XCONSOLE_ORVANE_DSP:
        default:
            break;
    }
    if (! sent)
        return false;
    // Its result is not checked; once the kind's own push has succeeded, the push returns true.
    XKalimbreBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

bool XKalConsoleDevice::xpushPanel (XConsoleKind kind, juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    // The kind's images leave the console whatever happens.
    XKalimbrePanelConfig::Ptr panel (std::move (panelImage));
    XKalimbrePanelImageConfig::Ptr images (std::move (panelImageList));
    XKalimbreMiniPanelConfig::Ptr mini (std::move (miniPanelImage));
    XDSPVelmarSchematic::Ptr text (std::move (schematicImage));
    XreleasePanelImages();

    auto missing = [&]
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        return false;
    };
    // Mini needs its mini configuration and design text; Orvane control needs only the panel;
    // touch and PC need the panel and its image list.
    const bool complete = kind == XCONSOLE_MINI ? (mini != nullptr && text != nullptr)
                        : kind == XCONSOLE_ORVANE_CONTROL ? panel != nullptr
                        : (panel != nullptr && images != nullptr);
    if (! complete)
        return missing();

    XPanelFileLayout layout {};
    // The result is ignored because each kind that reaches here has a layout in
    // XgetPanelFileLayout.
    XgetPanelFileLayout (kind, layout);
    juce::MemoryBlock bytes;
    if (! xwritePanelFile (layout, bytes, message))
        return false;
    // The file's bytes replace the panel configuration, or the mini panel's design text.
    if (kind == XCONSOLE_MINI)
    {
        text->XsetData (bytes.getData(), (juce::uint32) bytes.getSize());
        // The hash is regenerated after the bytes change so it matches the new content; the same
        // applies to the panel below.
        text->XgenerateHash();
    }
    else
    {
        panel->XsetConfiguration (bytes.getData(), (juce::uint32) bytes.getSize());
        panel->XgenerateHash();
    }

    switch (kind)
    {
        case XCONSOLE_TOUCH:
            return XKalimbreTouchDevice::XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, panel.get(),
                                                                              images.get(), devices, message);
        case XCONSOLE_PC:
            return XKalimbrePCDevice::XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, panel.get(),
                                                                           images.get(), devices, message);
        case XCONSOLE_MINI:
            // The shared step refuses a text or configuration larger than the panel keeps.
            return XKalimbreMiniDevice::XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, mini.get(),
                                                                             text.get(), devices, message);
        case XCONSOLE_ORVANE_CONTROL:
            return XOrvaneControlDevice::XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, panel.get(),
                                                                              devices, message);
        default:
            return false;
    }
}

bool XKalConsoleDevice::xwritePanelFile (const XPanelFileLayout& layout, juce::MemoryBlock& bytes, juce::String& message)
{
    const auto target = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, layout.fileName);
    // The design is written to a temporary file next to the target, e.g. "part_PanelDevice.xml"
    // beside "PanelDevice.xml".
    const auto temporary = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, juce::String ("part_") + layout.fileName);
    if (target.existsAsFile())
        target.deleteFile();
    // The pages may hold passwords: the file is its owner's only.
    const juce::String elementName (layout.elementName);
    const bool second = layout.second;
    if (! XDevicePushSteps::XwriteDocumentFile (
            target, temporary, layout.xmlType,
            [&] (juce::FileOutputStream& out) { return XupdateXMLWithNodeName (&out, elementName, second, false, false); },
            "XKalConsoleDevice::XpushProjectToPhysicalDevice: ", true))
    {
        // A failed write leaves no target file behind.
        target.deleteFile();
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotSaveDesign, name);
        return false;
    }
    // The bytes of the written file are what the caller installs as the panel configuration or
    // mini text.
    if (XDevicePushSteps::XreadBackWorkingFile (target, bytes))
        return true;
    message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
    return false;
}

// ---- read-back ----

bool XKalConsoleDevice::XretreveDataFromPhysicalDevice (VelmarResultStatus&, juce::String&)
{
    // Only a DSP console mapped to a DSP unit that is online reads values back; every other case
    // returns true without reading.
    auto* unit = XisDSPDevice() ? dynamic_cast<XKalimbreDSPPhysicalDevice*> (mappedPhysicalDevice) : nullptr;
    if (unit == nullptr || ! xconsolePushUnitOnline (*unit))
        return true;
    for (auto* schematic : XgetSchematics())
        if (! schematic->XsetCurrentValueFromPhysicalDevice ((juce::uint64) mappedDeviceID))
            return false;
    return true;
}

// ---- design files ----

bool XKalConsoleDevice::XexportSchematic (const juce::File& file)
{
    auto* schematic = XisDSPDevice() ? XgetSchematic() : nullptr;
    // False for a console of another kind, a console without a schematic, or a failed save.
    return schematic != nullptr && schematic->XsaveSchematicXML (file, true);
}

bool XKalConsoleDevice::XimportSchematic (const juce::File& file, juce::String& message)
{
    // The design is replaced first; only on success are the derived state and counts rebuilt.
    if (! XDesignFileImport::XreplaceSchematic (*this, *this, XisDSPDevice(), file, 0, message))
        return false;
    // The new schematic needs the model's physical IO and fixed components set again.
    xupdateSchematicPhysicalIO();
    // Reset before recounting because Xcheck3rdPartyControlConfigCount only adds to the count.
    thirdPartyCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyCount);
    Xregenerate3rdPartyControlNameChecker();
    if (auto* project = XgetProject())
        project->XregenerateMissingPresetEntry();
    return true;
}
