/*
 * Defines the older family's three panel devices: the mini panel with a single page, and the PC
 * and touch panels. The PC and touch panels share XKalimbrePagePanelDevice and differ only in the
 * page and editor object IDs, element name and panel kind settings their constructors pass. Each
 * kind writes its own element around XKalimbreDevice's XML, accepts one XML child node name,
 * creates a page as its default child and builds editors for its pages. Page panels also compile
 * each page before a save.
 */
#include "devices/XKalimbrePanelDevices.h"
#include "containers/XControlPanelFamilies.h"
#include "containers/XControlPanelMiniContainer.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"

// One allowed child node name per kind; each constructor points the device at its own array.
const juce::String XKalimbreMiniDevice::C_allowedXMLNode[1] = { "MINI_PANEL" };
const juce::String XKalimbreMiniDevice::C_elementName ("KALPANEL_MINI_DEVICE");
const juce::String XKalimbrePCDevice::C_allowedXMLNode[1] = { "PC_PANEL" };
const juce::String XKalimbrePCDevice::C_elementName ("KALPANEL_PC_DEVICE");
const juce::String XKalimbreTouchDevice::C_allowedXMLNode[1] = { "TOUCH_PANEL" };
const juce::String XKalimbreTouchDevice::C_elementName ("KALPANEL_TOUCH_DEVICE");

// ---- mini panel ----

XKalimbreMiniDevice::XKalimbreMiniDevice (XPhysicalDevice* physicalDevice) : XKalimbreDevice (physicalDevice)
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

XKalimbreMiniDevice::~XKalimbreMiniDevice()
{
    // Releases the images before the base destructor runs.
    schematicImage = nullptr;
    miniPanelImage = nullptr;
}

bool XKalimbreMiniDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The kind's element is written around the family's card XML, which the lambda produces.
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XKalimbreDevice::XupdateXML (stream, first, second, third); });
}

XBaseObject* XKalimbreMiniDevice::XcreateDefaultChild()
{
    // Created without a parent, filled from the model's child resource and only then added.
    auto* object = XBaseObject::XcreateObject (C_pageObjectID, this, nullptr);
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (object);
    auto* model = XgetDeviceDefinition();
    if (page == nullptr || model == nullptr || model->childResource.isEmpty()
        || ! page->XloadContainerXMLFromResource (model->childResource.toRawUTF8()) || ! XaddChild (page))
    {
        // Deletes whatever XcreateObject returned, also when the cast, the load or the add failed.
        delete object;
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniDevice::XcreateDefaultChild: Error creating child mini panel");
        return nullptr;
    }
    return page;
}

bool XKalimbreMiniDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String&)
{
    status = VELMAR_RESULT_OK;
    return true;
}

bool XKalimbreMiniDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                               juce::Array<XBaseObject*>& editors)
{
    // Kind 0 with a single editor for the first child; the page panels use kind 1.
    kind = 0;
    // Only the first child is edited; if it is not a mini page, the call fails.
    auto* page = children.isEmpty() ? nullptr : dynamic_cast<XControlPanelMiniContainer*> (children.getFirst());
    if (page == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device");
        return false;
    }
    auto* editor = XBaseObject::XcreateObject (C_editorObjectID, owner, static_cast<XBaseContainer*> (page));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XKalimbreMiniDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (child);
    // Rejects pages owned by another device as well as children of other kinds.
    if (page == nullptr || ! XisChild (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_editorObjectID, owner, static_cast<XBaseContainer*> (page));
}

// ---- PC and touch panels ----

XKalimbrePagePanelDevice::XKalimbrePagePanelDevice (XPhysicalDevice* physicalDevice, const juce::String& element,
                                                    const juce::String& kindName, VelmarObjectID pageID, VelmarObjectID editorID,
                                                    const PanelKind& kind)
    : XKalimbreDevice (physicalDevice), panelKind (kind), elementName (element), className (kindName), pageObjectID (pageID),
      editorObjectID (editorID)
{
}

XKalimbrePagePanelDevice::~XKalimbrePagePanelDevice()
{
    panelImageList = nullptr;
    panelImage = nullptr;
}

bool XKalimbrePagePanelDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateDeviceElement (stream, elementName,
                                 [&] { return XKalimbreDevice::XupdateXML (stream, first, second, third); });
}

XBaseObject* XKalimbrePagePanelDevice::XcreateDefaultChild()
{
    auto* object = XBaseObject::XcreateObject (pageObjectID, this, nullptr);
    // XisOwnPage accepts only this panel's page kind; any other object is deleted.
    auto* page = XisOwnPage (object) ? dynamic_cast<XControlPanelContainer*> (object) : nullptr;
    if (page == nullptr)
    {
        delete object;
        // 130007 is the page ID the PC kind passes to its constructor, so any other ID is logged
        // as touch.
        XLogger::Xlog (XLOG_ERROR, className + "::XcreateDefaultChild: Error creating child "
                                       + (pageObjectID == 130007 ? "PC" : "touch") + " panel");
        return nullptr;
    }
    page->name = C_deviceDefaultScreenName;
    if (! XaddChild (page))
    {
        // A page that was not added is not owned, so it is deleted here.
        delete page;
        return nullptr;
    }
    return page;
}

void XKalimbrePagePanelDevice::XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                                         XGenericParameterMap& genericMap, XDSPTypeMap& typeMap)
{
    JUCE_ASSERT_MESSAGE_THREAD
    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    // Pages compile in child order and the first failure ends the loop; the status and message
    // stay local and are discarded.
    for (auto* child : XgetChildrenSnapshot())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
                return;
}

bool XKalimbrePagePanelDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String&)
{
    status = VELMAR_RESULT_OK;
    return true;
}

bool XKalimbrePagePanelDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                                    juce::Array<XBaseObject*>& editors)
{
    // Kind 1: one editor per own page, in display order.
    kind = 1;
    auto withOrder = [this] (juce::int64 order) -> XBaseObject*
    {
        for (auto* child : children)
            if (child != nullptr && (juce::int64) child->displayOrder == order)
                return child;
        return nullptr;
    };
    // Display orders 0, 1, 2 ... up to the first number no child has.
    for (juce::int64 order = 0;; ++order)
    {
        // For example, children with display orders 0, 1 and 3 give editors for 0 and 1 only,
        // since order 2 ends the loop; a child of another kind at some order is skipped without
        // ending it.
        auto* page = withOrder (order);
        if (page == nullptr)
            return true;
        if (XisOwnPage (page))
            if (auto* editor = XBaseObject::XcreateObject (editorObjectID, owner, dynamic_cast<XBaseContainer*> (page)))
                editors.add (editor);
    }
}

XBaseObject* XKalimbrePagePanelDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XisChild (child) || ! XisOwnPage (child))
    {
        XLogger::Xlog (XLOG_ERROR, className + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (editorObjectID, owner, dynamic_cast<XBaseContainer*> (child));
}

// PC kind: page ID 130007 and editor ID 220004; the panel kind carries the panel file name, a log
// prefix and two flags set to false.
XKalimbrePCDevice::XKalimbrePCDevice (XPhysicalDevice* physicalDevice)
    : XKalimbrePagePanelDevice (physicalDevice, C_elementName, "XKalimbrePCDevice", 130007, 220004,
                                { C_panelFileName, "XKalimbrePCDevice::XsavePCDeviceXML: ", false, false })
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

// Only PC pages count as this device's own.
bool XKalimbrePCDevice::XisOwnPage (XBaseObject* object) const
{
    return dynamic_cast<XControlPanelPCContainer*> (object) != nullptr;
}

// Touch kind: page ID 130013 and editor ID 220011, with both panel-kind flags set to true.
XKalimbreTouchDevice::XKalimbreTouchDevice (XPhysicalDevice* physicalDevice)
    : XKalimbrePagePanelDevice (physicalDevice, C_elementName, "XKalimbreTouchDevice", 130013, 220011,
                                { C_panelFileName, "XKalimbreTouchDevice::XsaveTouchDeviceXML: ", true, true })
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

bool XKalimbreTouchDevice::XisOwnPage (XBaseObject* object) const
{
    return dynamic_cast<XControlPanelTouchContainer*> (object) != nullptr;
}
