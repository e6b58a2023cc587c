/*
 * Checks a console before a save and turns its children into the images of its kind for the mapped
 * unit. XcompileDevice first checks the mapping, the model and the project, then branches by
 * console kind: the DSP kind goes through xcompileDSP, touch, PC and newer-family panels through
 * xcompilePages, the small panel through the family's small-device step, and the site manager
 * through xcompileSiteManager. Each branch fills the console's image members, which the push later
 * reads, and clears what it built when it fails. XsaveDevicePreProcessing runs the same page
 * compile so that page controls are re-bound before a save.
 */
#include "devices/XKalConsoleDevice.h"
#include "devices/XKalimbreDSPDevice.h"
#include "devices/XKalimbrePanelDevices.h"
#include "devices/XKalimbreSMDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectScheduleContainer.h"
#include "containers/XProjectThirdPartyControlContainer.h"
#include "containers/XPageGroupContainers.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "localisation/XTextTables.h"

// A console's save checks and its compile into the images of its kind, through the family's
// shared compile steps.

namespace
{
    // The text table row that leads every internal error line; the code and a newline follow it,
    // so "VAL0001" yields row 71's text, then "VAL0001", then "\n".
    constexpr int C_consoleRowInternalError = 71;

    juce::String xconsoleInternalError (const char* code)
    {
        return XLiteral::get (C_consoleRowInternalError) + code + "\n";
    }

    // The unit's online flag: its proxy's, or its own without a proxy.
    bool xconsoleUnitOnline (XPhysicalDevice& device)
    {
        auto* proxy = device.XgetDeviceProxy();
        return proxy != nullptr ? proxy->XgetProxyOnlineStatus() : device.XgetOnlineStatus();
    }

    // Only these three kinds hold XControlPanelContainer pages to compile; the small panel goes
    // through its own device step and the site manager through its web server container.
    bool xconsoleHasPages (XKalConsoleDevice::XConsoleKind kind)
    {
        return kind == XKalConsoleDevice::XCONSOLE_TOUCH || kind == XKalConsoleDevice::XCONSOLE_PC
            || kind == XKalConsoleDevice::XCONSOLE_ORVANE_CONTROL;
    }

    // Returns the first child of type T in child order, or null when none matches; any later child
    // of the same type is ignored.
    template <typename T>
    T* xconsoleFirstOf (const juce::Array<XBaseObject*>& children)
    {
        for (auto* child : children)
            if (auto* found = dynamic_cast<T*> (child))
                return found;
        return nullptr;
    }
}

void XKalConsoleDevice::XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                                  XGenericParameterMap& genericMap, XDSPTypeMap& typeMap)
{
    // The other kinds have no page controls to re-bind, so nothing is done for them.
    if (! xconsoleHasPages (XgetConsoleKind()))
        return;
    for (auto* child : XgetChildrenSnapshot())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
        {
            // The status and message stay local, so the caller sees no page result; the loop stops
            // at the first page that fails, and later pages are not re-bound.
            VelmarResultStatus status = VELMAR_RESULT_OK;
            juce::String message;
            if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
                return;
        }
}

bool XKalConsoleDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message)
{
    // The model check comes first, so a console without a model fails before its kind is looked
    // at.
    if (XgetKalimbreDefinition() == nullptr)
    {
        message << xconsoleInternalError ("VAL0001");
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    switch (XgetConsoleKind())
    {
        case XCONSOLE_DSP:
            // Each schematic child, in order, validates itself against this console; the first to
            // fail ends the check with the status and message it wrote.
            for (auto* schematic : XgetSchematics())
                if (! schematic->XvalidateSchematic (this, status, message))
                    return false;
            return true;
        case XCONSOLE_TOUCH:
        case XCONSOLE_MINI:
        case XCONSOLE_PC:
        case XCONSOLE_SITE_MANAGER:
        case XCONSOLE_ORVANE_CONTROL:
            status = VELMAR_RESULT_OK;
            return true;
        // These kinds return true without touching status.
        case XCONSOLE_NONE:
        case XCONSOLE_ORVANE_DSP:
        default:
            return true;
    }
}

bool XKalConsoleDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                        XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                        VelmarDSPNetlistModifiedType& netlistModified, juce::String& message,
                                        VelmarResultStatus& status)
{
    // An unmapped console is not an error: it reports a warning and true, and no image member is
    // built.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        mapped = false;
        status = VELMAR_RESULT_WARNING;
        return true;
    }
    mapped = true;
    auto* proxy = mappedPhysicalDevice->XgetDeviceProxy();
    // The name comes only from the proxy; without one the caller gets an empty string.
    physicalDeviceName = proxy != nullptr ? proxy->XgetDeviceName() : juce::String();

    auto* project = XgetProject();
    // mapped is already true here, so the caller sees a mapped console even when this internal
    // error follows.
    if (XgetKalimbreDefinition() == nullptr || project == nullptr)
    {
        message << xconsoleInternalError ("COM0001");
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    // Every image gets the mapped ID widened to 64 bits; a mapped ID of 12 puts device ID 12 on
    // each image built below.
    const auto deviceID = (juce::uint64) mappedDeviceID;
    const auto kind = XgetConsoleKind();
    switch (kind)
    {
        case XCONSOLE_DSP:
            // The DSP branch returns on its own and sets online itself, so the online check at the
            // end is never reached for it.
            return xcompileDSP (message, status, online, netlistModified);

        case XCONSOLE_TOUCH:
        case XCONSOLE_PC:
            panelImage = new XKalimbrePanelConfig();
            panelImage->XsetDeviceID (deviceID);
            panelImageList = new XKalimbrePanelImageConfig();
            panelImageList->XsetDeviceID (deviceID);
            // On failure both panel images are dropped, so no half-built image stays on the
            // console.
            if (! xcompilePages (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
            {
                panelImage = nullptr;
                panelImageList = nullptr;
                return false;
            }
            // The image list is filled only after every page compiled; the result of
            // XgenerateImageList is not checked.
            for (auto* child : XgetChildrenSnapshot())
                if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                    page->XgenerateImageList (panelImageList.get(), status, message);
            break;

        case XCONSOLE_MINI:
            miniPanelImage = new XKalimbreMiniPanelConfig();
            miniPanelImage->XsetDeviceID (deviceID);
            schematicImage = new XDSPVelmarSchematic();
            schematicImage->XsetDeviceID (deviceID);
            // The small panel's schematic image carries the project's power-on preset, as in the
            // DSP branch.
            schematicImage->powerOnPreset = project->powerOnPreset;
            if (! XKalimbreMiniDevice::XgenericCompileMiniDevice (deviceMap, allDeviceMap, genericMap, typeMap,
                                                                  XgetChildrenSnapshot(), name, mappedPhysicalDevice,
                                                                  miniPanelImage.get(), status, message))
            {
                miniPanelImage = nullptr;
                schematicImage = nullptr;
                return false;
            }
            break;

        case XCONSOLE_SITE_MANAGER:
            webFileList = new XKalimbreWebFileListConfig();
            webFileList->XsetDeviceID (deviceID);
            webFileList->XclearArrays();
            panelImageList = new XKalimbrePanelImageConfig();
            panelImageList->XsetDeviceID (deviceID);
            // Any site manager failure, including a missing child container, adds the COM0001 line
            // after whatever the failing step wrote.
            if (! xcompileSiteManager (*project, deviceMap, allDeviceMap, genericMap, typeMap, status, message))
            {
                webFileList = nullptr;
                panelImageList = nullptr;
                message << xconsoleInternalError ("COM0001");
                status = VELMAR_RESULT_ERROR;
                return false;
            }
            break;

        case XCONSOLE_ORVANE_CONTROL:
            // Newer-family control panels build only the panel image, with no image list.
            panelImage = new XKalimbrePanelConfig();
            panelImage->XsetDeviceID (deviceID);
            if (! xcompilePages (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
            {
                panelImage = nullptr;
                return false;
            }
            break;

        case XCONSOLE_NONE:
        case XCONSOLE_ORVANE_DSP:
        default:
            // These kinds build nothing and still pass.
            return true;
    }

    // online is only ever raised here, never cleared, and only for a unit of the older family's
    // physical type that reports online through its proxy or itself.
    if (dynamic_cast<XKalimbrePhysicalDevice*> (mappedPhysicalDevice) != nullptr && xconsoleUnitOnline (*mappedPhysicalDevice))
        online = true;
    return true;
}

bool XKalConsoleDevice::xcompileDSP (juce::String& message, VelmarResultStatus& status, bool& online,
                                     VelmarDSPNetlistModifiedType& netlistModified)
{
    auto* unit = dynamic_cast<XKalimbreDSPPhysicalDevice*> (mappedPhysicalDevice);
    auto* project = XgetProject();
    // Needs an older-family DSP unit, a project and that project's preset list; a failure here
    // sets an error status but adds no message.
    if (unit == nullptr || project == nullptr || project->presetList == nullptr)
    {
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    const auto deviceID = (juce::uint64) mappedDeviceID;
    netlistImage = new XDSPKalimbreNetlist();
    netlistImage->XinitializeNetlistHeader (deviceID, 1);
    presetImage = new XDSPKalimbrePreset();
    presetImage->XsetDeviceID (deviceID);
    schematicImage = new XDSPVelmarSchematic();
    schematicImage->XsetDeviceID (deviceID);
    schematicImage->powerOnPreset = project->powerOnPreset;
    thirdPartyImage = new XDSPKalimbre3rdPartyControlConfig();
    thirdPartyImage->XinitializeBuffer();
    thirdPartyImage->XsetDeviceID (deviceID);
    // The preset image is filled from the project's preset list before the shared compile step
    // receives it.
    XKalimbreDSPDevice::XfillDevicePresets (*presetImage, *project->presetList);

    if (! XKalimbreDSPDevice::XgenericCompileDSPDevice (this, XgetChildrenSnapshot(), name, unit, netlistImage.get(),
                                                         presetImage.get(), schematicImage.get(), thirdPartyImage.get(),
                                                         status, message))
    {
        // A failed compile drops all four DSP images together.
        XreleaseDSPImages();
        return false;
    }
    // An offline unit is not compared, and netlistModified keeps the value the caller passed in.
    if (xconsoleUnitOnline (*unit))
    {
        online = true;
        // Only the netlist and the schematic are compared for a console.
        netlistModified = XKalimbreDSPDevice::XcompareWithUnit (*unit, *netlistImage, *schematicImage, *presetImage, false);
    }
    return true;
}

bool XKalConsoleDevice::xcompilePages (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                       XDSPTypeMap& typeMap, VelmarResultStatus& status, juce::String& message)
{
    // The first failing page stops the loop, and its status and message reach the caller
    // unchanged.
    for (auto* child : XgetChildrenSnapshot())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
                return false;
    return true;
}

bool XKalConsoleDevice::xcompileSiteManager (XProjectContainer& project, XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                             XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                             VelmarResultStatus& status, juce::String& message)
{
    // Each generator takes its container's entries, as the site master hands them over.
    const auto own = XgetChildrenSnapshot();
    // All three containers must be children of the console; if any one is missing, the compile
    // fails before any step runs.
    auto* server = xconsoleFirstOf<XProjectWebServerContainer> (own);
    auto* schedule = xconsoleFirstOf<XProjectScheduleContainer> (own);
    auto* thirdParty = xconsoleFirstOf<XProjectThirdPartyControlContainer> (own);
    if (server == nullptr || schedule == nullptr || thirdParty == nullptr)
        return false;

    // The web pages are the web server container's children, not the console's own children.
    const auto pages = server->XgetChildrenSnapshot();
    if (! XKalimbreSMDevice::XgenericCompileWebPanels (&project, deviceMap, allDeviceMap, genericMap, typeMap, pages, status,
                                                       message))
        return false;
    // The image list is built from each web page only after all web panels compiled.
    for (auto* child : pages)
        if (auto* page = dynamic_cast<XControlPanelWebContainer*> (child))
            page->XgenerateImageList (panelImageList.get(), status, message);
    // The scheduler compiles first, and the && short-circuits, so a failing scheduler compile
    // skips the 3rd-party control step.
    return XKalimbreSMDevice::XgenericCompileScheduler (schedule->XgetChildrenSnapshot(), status, message)
        && XKalimbreSMDevice::XgenericCompile3rdPartyControl (thirdParty->XgetChildrenSnapshot(), deviceMap, status, message);
}
