/*
 * Models the older family's site-master device as three child containers: web server pages,
 * 3rd-party control entries and schedule entries, each found as the first child of its class. It
 * builds the device's editor list and writes its XML element. Compiling needs a mapped site-master
 * unit and is refused while that unit's proxy is uploading. It then makes fresh file and image
 * lists, collects page images, and runs the web, scheduler and 3rd-party compiles in that order.
 * Any failure drops both lists, so XpushProjectToPhysicalDevice, which reads them, finds nothing
 * to send.
 */
#include "devices/XKalimbreSMDevice.h"
#include "devices/XDevicePushSteps.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectScheduleContainer.h"
#include "containers/XProjectThirdPartyControlContainer.h"
#include "foundation/XLogger.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XKalimbrePhysicalDevices.h"

// Name of the element that XupdateXML wraps the family's output in.
const juce::String XKalimbreSMDevice::C_elementName ("KALIMBRE_SITE_MASTER_DEVICE");
// Child node names this device accepts; the constructor takes their count from the array itself,
// so the two stay in step.
const juce::String XKalimbreSMDevice::C_allowedXMLNode[3] = { "WEB_SERVER", "SCHEDULER", "THIRD_PARTY_CONTROL" };

namespace
{
    // Object type IDs handed to XBaseObject::XcreateObject by XcreateDefaultChild; the casts after
    // creation check that each one gave the expected container class.
    constexpr VelmarObjectID C_webServerContainerID = 130014;
    constexpr VelmarObjectID C_thirdPartyContainerID = 130016;
    constexpr VelmarObjectID C_scheduleContainerID = 130017;
    // Panel kind that XcreateObjectEditor reports, overwriting whatever the containers set.
    constexpr VelmarEditingPanelType C_siteMasterPanelKind = 2;

    template <typename T>
    T* xfirstChildOf (const juce::OwnedArray<XBaseObject>& children)
    {
        // Returns the first match in child order and ignores any later child of the same class;
        // null when none matches.
        for (auto* child : children)
            if (auto* found = dynamic_cast<T*> (child))
                return found;
        return nullptr;
    }

    XKalimbreSMPhysicalDevice* xsiteMasterUnit (XPhysicalDevice* device)
    {
        // Null for a null device and for a physical device of any other class.
        return dynamic_cast<XKalimbreSMPhysicalDevice*> (device);
    }
}

XKalimbreSMDevice::XKalimbreSMDevice (XPhysicalDevice* physicalDevice) : XKalimbreDevice (physicalDevice)
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = (juce::int32) std::size (C_allowedXMLNode);
}

XKalimbreSMDevice::~XKalimbreSMDevice()
{
    panelImageList = nullptr;
    webFileList = nullptr;
}

// ---- XML ----

bool XKalimbreSMDevice::XloadXML (juce::XmlElement* element)
{
    return XKalimbreDevice::XloadXML (element);
}

bool XKalimbreSMDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // Goes straight to XOrvaneBaseDevice, past XKalimbreDevice's attribute loader, and returns
    // true whatever that call returns.
    XOrvaneBaseDevice::XloadXMLAttribute (element);
    return true;
}

bool XKalimbreSMDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The lambda captures the arguments by reference and runs inside xupdateDeviceElement, so the
    // family's XML lands within this device's element.
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XKalimbreDevice::XupdateXML (stream, first, second, third); });
}

bool XKalimbreSMDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // Attributes come from XOrvaneBaseDevice, not from the family level.
    return XOrvaneBaseDevice::XupdateXMLAttribute (stream, second, third);
}

// ---- children and editors ----

XProjectWebServerContainer* XKalimbreSMDevice::XgetWebServerContainer()
{
    return xfirstChildOf<XProjectWebServerContainer> (children);
}

XProjectScheduleContainer* XKalimbreSMDevice::XgetScheduleContainer()
{
    return xfirstChildOf<XProjectScheduleContainer> (children);
}

XProjectThirdPartyControlContainer* XKalimbreSMDevice::XgetThirdPartyControlContainer()
{
    return xfirstChildOf<XProjectThirdPartyControlContainer> (children);
}

XBaseObject* XKalimbreSMDevice::XcreateDefaultChild()
{
    // Each object stays in a unique_ptr until all three pass their checks, so an early return
    // deletes every one that was made.
    std::unique_ptr<XBaseObject> webServer (XBaseObject::XcreateObject (C_webServerContainerID, this, nullptr));
    std::unique_ptr<XBaseObject> thirdParty (XBaseObject::XcreateObject (C_thirdPartyContainerID, this, nullptr));
    std::unique_ptr<XBaseObject> schedule (XBaseObject::XcreateObject (C_scheduleContainerID, this, nullptr));
    auto* server = dynamic_cast<XProjectWebServerContainer*> (webServer.get());
    if (server == nullptr || dynamic_cast<XProjectThirdPartyControlContainer*> (thirdParty.get()) == nullptr
        || dynamic_cast<XProjectScheduleContainer*> (schedule.get()) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }
    // The web server gets its first page before it joins the children.
    server->XcreateDefaultChild();
    // Ownership moves to the child list in this order, which sets the order the three containers
    // are written to XML.
    XaddChild (webServer.release());
    XaddChild (thirdParty.release());
    XaddChild (schedule.release());
    return server;
}

bool XKalimbreSMDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors)
{
    // All of the web server's editors are kept.
    if (auto* server = XgetWebServerContainer())
        server->XcreateObjectEditor (owner, kind, editors);

    // Of the schedule and the 3rd-party table only the first editor counts.
    auto addFirstEditor = [&] (XBaseContainer* editorContainer)
    {
        if (editorContainer == nullptr)
            return;
        juce::Array<XBaseObject*> own;
        editorContainer->XcreateObjectEditor (owner, kind, own);
        if (own.isEmpty())
            return;
        editors.add (own.getFirst());
        // Editors past the first are deleted here because nothing else holds them once the local
        // array goes.
        for (int i = 1; i < own.size(); ++i)
            delete own.getUnchecked (i);
    };
    addFirstEditor (XgetScheduleContainer());
    addFirstEditor (XgetThirdPartyControlContainer());
    kind = C_siteMasterPanelKind;
    // True even when none of the three containers exists.
    return true;
}

XBaseObject* XKalimbreSMDevice::XcreateObjectEditorForChild (XBaseObject*, XBaseObject*)
{
    return nullptr;
}

bool XKalimbreSMDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String&)
{
    status = VELMAR_RESULT_OK;
    return true;
}

// ---- compile ----

bool XKalimbreSMDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                        XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                        VelmarDSPNetlistModifiedType& netlistModified, juce::String& message, VelmarResultStatus& status)
{
    // A zero mapped ID gives no unit, and so does a unit of another class.
    auto* unit = mappedDeviceID != 0 ? xsiteMasterUnit (mappedPhysicalDevice) : nullptr;
    if (! XDevicePushSteps::XtakeCompileMapping (unit, mapped, physicalDeviceName, status))
        return true;
    // The running upload reads the files this compile would rewrite.
    auto* proxy = dynamic_cast<XKalimbreSMDeviceProxy*> (unit->XgetDeviceProxy());
    // A proxy of another class casts to null and is not checked.
    if (proxy != nullptr && proxy->XisUploadRunning())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreSMDevice::XcompileDevice: Upload to the device still running. Compile refused");
        status = VELMAR_RESULT_ERROR;
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingPanelConfig, name);
        return false;
    }

    // The fresh lists replace any from an earlier compile, so a later push sees only this
    // compile's files.
    webFileList = new XKalimbreWebFileListConfig();
    webFileList->XsetDeviceID ((juce::uint64) mappedDeviceID);
    webFileList->XclearArrays();
    panelImageList = new XKalimbrePanelImageConfig();
    panelImageList->XsetDeviceID ((juce::uint64) mappedDeviceID);
    netlistModified = VELMAR_NETLIST_NOT_COMPARED;

    // A failed compile leaves nothing a push could send.
    auto fail = [this]
    {
        webFileList = nullptr;
        panelImageList = nullptr;
        return false;
    };

    XProjectContainer* project = nullptr;
    // Walks up from this device itself to the nearest XProjectContainer ancestor.
    for (const XBaseObject* up = this; up != nullptr && project == nullptr; up = up->parent)
        project = dynamic_cast<XProjectContainer*> (const_cast<XBaseObject*> (up));
    auto* server = XgetWebServerContainer();
    auto* schedule = XgetScheduleContainer();
    auto* thirdParty = XgetThirdPartyControlContainer();
    if (project == nullptr || server == nullptr || schedule == nullptr || thirdParty == nullptr)
        return fail();

    // One snapshot serves both the image pass and the web compile, so the two see the same pages.
    const auto pages = server->XgetChildrenSnapshot();
    for (auto* child : pages)
        if (auto* page = dynamic_cast<XControlPanelWebContainer*> (child))
            page->XgenerateImageList (panelImageList.get(), status, message);

    // The compiles short-circuit: a failed web compile skips the scheduler and the translator, but
    // files already written stay on disk.
    if (! XgenericCompileWebPanels (project, deviceMap, allDeviceMap, genericMap, typeMap, pages, status, message)
        || ! XgenericCompileScheduler (schedule->XgetChildrenSnapshot(), status, message)
        || ! XgenericCompile3rdPartyControl (thirdParty->XgetChildrenSnapshot(), deviceMap, status, message))
        return fail();

    auto* deviceProxy = unit->XgetDeviceProxy();
    // Online status comes from the proxy when there is one, else from the unit; online is only
    // ever set true here, never reset.
    if (deviceProxy != nullptr ? deviceProxy->XgetProxyOnlineStatus() : unit->XgetOnlineStatus())
        online = true;
    return true;
}
