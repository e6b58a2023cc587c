/*
 * Implements the wall-controller device: a device of the newer family that holds a page of
 * controls and a password of four characters, and stores and loads that password in XML and in the
 * property list. Compiling passes every page child to its own compile against the project maps.
 * Pushing writes the device to a working file, reads that file back into a new panel image,
 * attaches the exported generic protocols, and hands the image to the mapped unit's proxy. The
 * panelConfig member holds this image only during a push. The rest creates the default page from
 * the definition's resource and creates editors for it.
 */
#include "devices/XTolvaDevice.h"
#include "devices/XDevicePushSteps.h"
#include "containers/XControlPanelFamilies.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "live/XOrvanePhysicalDevices.h"
#include "localisation/XTextTables.h"

// The page element is the only child element this device accepts when loading.
const juce::String XTolvaDevice::C_allowedXMLNode[1] = { "TOLVA_PANEL" };
const juce::String XTolvaDevice::C_elementName ("TOLVA_DEVICE");
const juce::String XTolvaDevice::C_passwordTag (" PASSWORD=\"");
const juce::String XTolvaDevice::C_saveFileName ("temp_TolvaDevice.xml");
const juce::String XTolvaDevice::C_deviceFileName ("TolvaDevice.xml");
const juce::String XTolvaDevice::C_protocolFileName ("ControlGenericProtocol.xml");

namespace
{
    const auto C_wallPasswordProperty = VELMAR_PROP_DEVICE_CONFIG_PASSWORD;

    // Only children that are wall-controller pages are kept, each returned through its base
    // container pointer.
    juce::Array<XControlPanelContainer*> xwallPages (const juce::Array<XBaseObject*>& children)
    {
        juce::Array<XControlPanelContainer*> pages;
        for (auto* child : children)
            if (auto* page = dynamic_cast<XTolvaPanelContainer*> (child))
                pages.add (page);
        return pages;
    }
}

XTolvaDevice::XTolvaDevice (XPhysicalDevice* physicalDevice) : XOrvaneBaseDevice (physicalDevice)
{
    width = 200;
    height = 300;
    allowedXMLNode = C_allowedXMLNode;
    // The count comes from the array itself (1), so it cannot fall out of step with the table.
    allowedXMLNodeCount = (juce::int32) std::size (C_allowedXMLNode);
}

XTolvaDevice::~XTolvaDevice()
{
    password.clear();
    // Drops this device's reference to any image left from a push.
    panelConfig = nullptr;
}

void XTolvaDevice::XobjectInitialize()
{
    // The password is cleared before the family's initialisation. The container size is assigned
    // afterwards, so 200 by 800 is the size that remains.
    password.clear();
    XOrvaneBaseDevice::XobjectInitialize();
    containerWidth = 200;
    containerHeight = 800;
}

void XTolvaDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XOrvaneBaseDevice::XobjectClone (target, flag);
    // Only another wall controller receives the password; any other target gets the family's clone
    // and an error in the log.
    if (auto* other = dynamic_cast<XTolvaDevice*> (target))
        other->password = password;
    else
        XLogger::Xlog (XLOG_ERROR, "XTolvaDevice::XobjectClone: Invalid object type!");
}

bool XTolvaDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // A null element is refused before the family's attributes are read.
    if (element == nullptr)
        return false;
    XOrvaneBaseDevice::XloadXMLAttribute (element);
    // A missing attribute gives an empty password, which counts as valid.
    password = element->getStringAttribute ("PASSWORD");
    return true;
}

bool XTolvaDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The card part writes the card's element after the page and points.
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}

bool XTolvaDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XOrvaneBaseDevice::XupdateXMLAttribute (stream, second, third))
        return false;
    // Thanks to the short-circuit, an empty password writes nothing and still succeeds. The
    // password "1234", for example, is written as PASSWORD="1234" after the family's attributes.
    return password.isEmpty()
        || XXMLUtility::XappendText (stream, C_passwordTag + XXMLUtility::XconvertTextForXML (password) + "\"");
}

bool XTolvaDevice::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XOrvaneBaseDevice::XloadPropertyAttributes (list, first, second);
    // Editable only when both flags are set and the device is editable. With first true and second
    // false, for example, the field is read-only.
    const bool readOnly = ! (first && second && ! nonEditable);
    list.XaddPropertyData (C_wallPasswordProperty, readOnly, juce::var (password));
    return true;
}

bool XTolvaDevice::XisValidPassword (const juce::String& text)
{
    // Empty means no password. Otherwise the text must have exactly four characters, all from the
    // utility's simple-password set, so "12345" fails on length alone.
    return text.isEmpty() || (text.length() == 4 && text.containsOnly (XUtility::C_validSimplePasswordCharacter));
}

bool XTolvaDevice::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The card part gets the first chance at every property; if it handles the property, the
    // password is never touched.
    if (XCardConnectivityComponent::XupdatePropertyAttributes (property, value))
        return true;
    if (property != C_wallPasswordProperty)
        return false;
    const auto text = value.toString();
    if (! XisValidPassword (text))
    {
        // A rejected value leaves the stored password unchanged and returns false.
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), XLiteral::get (424),
                                                         XLabelText::get (79), XLabelText::get (80));
        return false;
    }
    password = text;
    // A changed password marks the parent as modified so the project counts as unsaved.
    XpropagateParentModifiedState (true);
    return true;
}

bool XTolvaDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String&)
{
    // Saving this device never fails validation.
    status = VELMAR_RESULT_OK;
    return true;
}

// ---- compile and push ----

bool XTolvaDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                   XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                   VelmarDSPNetlistModifiedType& netlistModified, juce::String& message, VelmarResultStatus& status)
{
    // The unit is used only when a mapping ID is set, and the cast yields null when the mapped
    // unit is of another kind.
    auto* unit = mappedDeviceID != 0 ? dynamic_cast<XTolvaPhysicalDevice*> (mappedPhysicalDevice) : nullptr;
    // A missing mapping is not a compile failure; the mapping step reports it through mapped and
    // status, and the compile still returns true.
    if (! XDevicePushSteps::XtakeCompileMapping (unit, mapped, physicalDeviceName, status))
        return true;
    auto* proxy = unit->XgetDeviceProxy();
    // The netlist is not compared for this device.
    netlistModified = VELMAR_NETLIST_NOT_COMPARED;

    // The children are compiled from a snapshot, and only the pages among them.
    for (auto* page : xwallPages (XgetChildrenSnapshot()))
        page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message);

    // Online state is read from the proxy when the unit has one, otherwise from the unit itself;
    // online is only ever set to true, never cleared.
    if (proxy != nullptr ? proxy->XgetProxyOnlineStatus() : unit->XgetOnlineStatus())
        online = true;
    return true;
}

bool XTolvaDevice::XsaveTolvaDeviceXML (const juce::File& target)
{
    // Writes the file through the temporary save file, calling XupdateXML with only the second
    // flag set.
    const bool saved = XDevicePushSteps::XwriteDocumentFile (
        target, XDevicePushSteps::XgetDataFile (C_saveFileName), VELMAR_XML_WALL_CONTROLLER_PROJECT,
        [this] (juce::FileOutputStream& out) { return XupdateXML (&out, false, true, false); },
        "XTolvaDevice::XsaveTolvaDeviceXML: ", true);
    // Modified flags are cleared only after a successful write.
    if (saved)
        XpropagateChildModifiedState (false);
    return saved;
}

bool XTolvaDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                 juce::String& message)
{
    // A missing mapping ID or unit ends the push with one message line and no image.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        panelConfig = nullptr;
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }

    // Each push builds a new image tagged with the mapped unit's ID.
    panelConfig = new XKalimbrePanelConfig();
    panelConfig->XsetDeviceID ((juce::uint64) mappedDeviceID);
    const auto deviceFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, C_deviceFileName);
    const auto protocolFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, C_protocolFileName);
    // On any later failure the working device file is deleted, the image is dropped and one line
    // naming the device is added to the message.
    auto fail = [&] (int row)
    {
        deviceFile.deleteFile();
        panelConfig = nullptr;
        message << XDevicePushSteps::XrowMessage (row, name);
        return false;
    };

    // A stale file from an earlier push is removed first, so a failed save cannot leave old data
    // to be read back.
    if (deviceFile.existsAsFile())
        deviceFile.deleteFile();
    if (! XsaveTolvaDeviceXML (deviceFile))
        return fail (XDevicePushSteps::C_rowCannotSaveDesign);

    juce::MemoryBlock bytes;
    if (! XDevicePushSteps::XreadBackWorkingFile (deviceFile, bytes))
        return fail (XDevicePushSteps::C_rowCannotObtainCompiledData);
    // The hash covers the configuration before any protocol is attached, and the protocol is
    // emptied until the export succeeds.
    panelConfig->XsetConfiguration (bytes.getData(), (juce::uint32) bytes.getSize());
    panelConfig->XgenerateHash();
    panelConfig->XsetProtocol (nullptr, 0);

    // A protocol the page needs but cannot carry would leave its controls dead on the unit.
    // The protocol file of the last push that had protocols stays in the data folder; a push
    // with protocols deletes it first, so a failed export leaves none behind.
    const auto protocols = XDevicePushSteps::XcollectGenericProtocols (xwallPages (XgetChildrenSnapshot()));
    if (! protocols.isEmpty() && protocolFile.existsAsFile())
        protocolFile.deleteFile();
    juce::MemoryBlock protocolBytes;
    // The export fills protocolBytes, and the working protocol file is kept after it has been
    // read.
    if (! XDevicePushSteps::XexportGenericProtocols (protocols, protocolFile, XDevicePushSteps::XgetDataFile ("temp_" + C_protocolFileName),
                                                     protocolBytes, XDevicePushSteps::XKEEP_AFTER_READ))
        return fail (XDevicePushSteps::C_rowCannotObtainCompiledData);
    panelConfig->XsetProtocol (protocolBytes.getData(), (juce::uint32) protocolBytes.getSize());

    bool sent = false;
    // A mapped unit of another kind is reported and not sent to, so sent stays false.
    if (dynamic_cast<XTolvaPhysicalDevice*> (mappedPhysicalDevice) == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
    }
    else
    {
        devices.add (mappedPhysicalDevice);
        // The hash is generated again because the attached protocol changed the image since the
        // first hash.
        panelConfig->XgenerateHash();
        auto* proxy = dynamic_cast<XTolvaDeviceProxy*> (mappedPhysicalDevice->XgetDeviceProxy());
        // The proxy receives the image and the device name as its command arguments.
        sent = XDevicePushSteps::XhandOverToProxy (*mappedPhysicalDevice, proxy, XPROXY_CMD_PUSH_CONTROL_PROJECT,
                                                   { juce::var (panelConfig.get()), juce::var (name) });
        if (! sent)
            message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingNetlist, name);
    }

    // The proxy's command holds its own reference while it runs.
    panelConfig = nullptr;
    if (! sent)
        return false;
    // Once the image is sent, the family's push runs and its result is not used; the call returns
    // true.
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

// ---- page and editors ----

XBaseObject* XTolvaDevice::XcreateDefaultChild()
{
    // The page is created with this device as its parent.
    auto* object = XBaseObject::XcreateObject (C_pageObjectID, this, nullptr);
    auto* page = dynamic_cast<XTolvaPanelContainer*> (object);
    auto* deviceDefinition = XgetDeviceDefinition();
    // The page must be a wall-controller page, the definition must name a resource, the template
    // must load and the page must be added; if any step fails, the created object is deleted.
    if (page != nullptr && deviceDefinition != nullptr && deviceDefinition->childResource.isNotEmpty()
        && page->XloadContainerXMLFromResource (deviceDefinition->childResource.toRawUTF8()) && XaddChild (page))
        return page;
    delete object;
    XLogger::Xlog (XLOG_ERROR, "XTolvaDevice::XcreateDefaultChild: Error creating child Tolva panel");
    return nullptr;
}

bool XTolvaDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors)
{
    kind = 0;
    // Only the first child is examined; any later page is not considered here.
    auto* page = children.isEmpty() ? nullptr : dynamic_cast<XTolvaPanelContainer*> (children.getFirst());
    if (page == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTolvaDevice::XcreateObjectEditor: Not able to obtain Tolva panel for device");
        return false;
    }
    // The editor is created for the page; a failed creation returns false without a log entry.
    auto* editor = XBaseObject::XcreateObject (C_pageEditorObjectID, owner, page);
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XTolvaDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    auto* page = dynamic_cast<XTolvaPanelContainer*> (child);
    // The child must be a page and also one of this device's children.
    if (page == nullptr || ! XisChild (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XTolvaDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_pageEditorObjectID, owner, page);
}
