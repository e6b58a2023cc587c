/*
 * Groups pages of one kind under a project element: the web server holds web pages and the CAN
 * controller holds CAN panels. XPageGroupContainer does the shared work. It writes the group's
 * element and creates one page editor per child that the subclass's xisPage accepts, using the
 * editor ID given at construction. The web server can make a fresh default page; the CAN
 * controller refuses to.
 */
#include "containers/XPageGroupContainers.h"
#include "containers/XControlPanelCANContainer.h"
#include "containers/XControlPanelWebContainer.h"
#include "foundation/XLogger.h"

const juce::String XProjectWebServerContainer::C_allowedXMLNode[1] = { "WEB_PANEL" };
const juce::String XCANControllerContainer::C_allowedXMLNode[1] = { "CAN_PANEL" };

namespace
{
    constexpr VelmarEditingPanelType C_editorPerPage = 1;
    constexpr VelmarObjectID C_webPageEditorID = 220013;
    constexpr VelmarObjectID C_smallPanelEditorID = 220019;
    constexpr VelmarObjectID C_webPageID = 130015;
}

XPageGroupContainer::XPageGroupContainer (const juce::String& element, VelmarObjectID editorID, const char* className)
    : elementName (element), pageEditorID (editorID), ownClassName (className)
{
}

XBaseObject* XPageGroupContainer::xcreatePageEditor (XBaseObject* owner, XBaseObject* page)
{
    // A page that is not an XBaseContainer is passed on as null.
    return XBaseObject::XcreateObject (pageEditorID, owner, dynamic_cast<XBaseContainer*> (page));
}

bool XPageGroupContainer::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                               juce::Array<XBaseObject*>& editors)
{
    kind = C_editorPerPage;
    // Children that are not pages, and pages whose editor cannot be made, are skipped; the result
    // is true even with no editors at all.
    for (auto* child : children)
        if (xisPage (child))
            if (auto* editor = xcreatePageEditor (owner, child))
                editors.add (editor);
    return true;
}

XBaseObject* XPageGroupContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    // A null, foreign or non-page child is logged under the class name given at construction.
    if (child == nullptr || ! XisChild (child) || ! xisPage (child))
    {
        XLogger::Xlog (XLOG_ERROR, ownClassName + "->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return xcreatePageEditor (owner, child);
}

bool XPageGroupContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, elementName, first, second, third);
}

// ---- web server ----

XProjectWebServerContainer::XProjectWebServerContainer()
    : XPageGroupContainer ("WEB_SERVER", C_webPageEditorID, "XProjectWebServerContainer")
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

bool XProjectWebServerContainer::xisPage (const XBaseObject* child) const
{
    return dynamic_cast<const XControlPanelWebContainer*> (child) != nullptr;
}

XBaseObject* XProjectWebServerContainer::XcreateDefaultChild()
{
    // The page is owned here until the add succeeds; after a failed add, the unique_ptr deletes
    // it.
    std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_webPageID, this, nullptr));
    if (page == nullptr || ! XaddChild (page.get()))
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }
    // Released only after a successful add, so the pointer handed back is still live.
    return page.release();
}

// ---- CAN controller ----

XCANControllerContainer::XCANControllerContainer()
    : XPageGroupContainer ("CAN_CONTROLLER", C_smallPanelEditorID, "XCANControllerContainer")
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
}

bool XCANControllerContainer::xisPage (const XBaseObject* child) const
{
    return dynamic_cast<const XControlPanelCANContainer*> (child) != nullptr;
}

XBaseObject* XCANControllerContainer::XcreateDefaultChild()
{
    // Every call logs an error and returns null.
    XLogger::Xlog (XLOG_ERROR, "XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child");
    return nullptr;
}
