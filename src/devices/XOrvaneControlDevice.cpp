/*
 * Implements the control device that owns touch-panel pages. It holds a configuration password and
 * a remote-loading password, writes them as XML attributes, and exposes them as editable
 * properties. Pages are listed by consecutive display order, and one editor is created per page. A
 * panel configuration file is loaded by finding its device element and passing it to XloadXML.
 */
#include "devices/XOrvaneControlDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XXMLUtility.h"
#include <map>

// Only ORVANE_PANEL elements are accepted as children when loading.
const juce::String XOrvaneControlDevice::C_allowedXMLNode[1] = { "ORVANE_PANEL" };
const juce::String XOrvaneControlDevice::C_elementName ("ORVANE_CONTROL_DEVICE");
const juce::String XOrvaneControlDevice::C_passwordTag (" PASSWORD=\"");
const juce::String XOrvaneControlDevice::C_loadPasswordTag (" LOAD_PASSWORD=\"");

namespace
{
    const auto C_passwordProperty = VELMAR_PROP_DEVICE_CONFIG_PASSWORD;
    const auto C_loadPasswordProperty = VELMAR_PROP_REMOTE_LOADING_PASSWORD;
}

XOrvaneControlDevice::XOrvaneControlDevice (XPhysicalDevice* physicalDevice) : XOrvaneBaseDevice (physicalDevice)
{
    width = 200;
    height = 300;
    allowedXMLNode = C_allowedXMLNode;
    // The count is taken from the array itself, so it stays in step if names are added.
    allowedXMLNodeCount = (juce::int32) std::size (C_allowedXMLNode);
}

XOrvaneControlDevice::~XOrvaneControlDevice()
{
    // Both passwords and the panel configuration are released on destruction.
    loadPassword.clear();
    password.clear();
    panelConfig = nullptr;
}

void XOrvaneControlDevice::XobjectInitialize()
{
    // Cleared before the base initialisation, so a fresh object starts with no passwords.
    password.clear();
    loadPassword.clear();
    XOrvaneBaseDevice::XobjectInitialize();
}

void XOrvaneControlDevice::XobjectClone (XBaseObject* target, bool flag)
{
    XOrvaneBaseDevice::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XOrvaneControlDevice*> (target))
    {
        // The passwords are copied here because the base clone copies only the card part.
        other->password = password;
        other->loadPassword = loadPassword;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneControlDevice::XobjectClone: Invalid object type!");
    }
}

bool XOrvaneControlDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // The base result is ignored. Missing attributes load as empty passwords.
    XOrvaneBaseDevice::XloadXMLAttribute (element);
    password = element->getStringAttribute ("PASSWORD");
    loadPassword = element->getStringAttribute ("LOAD_PASSWORD");
    return true;
}

bool XOrvaneControlDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The card part writes the master card's element after the pages and points.
    return xupdateDeviceElement (stream, C_elementName,
                                 [&] { return XCardConnectivityComponent::XupdateXML (stream, first, second, third); });
}

bool XOrvaneControlDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XOrvaneBaseDevice::XupdateXMLAttribute (stream, second, third))
        return false;
    // Empty passwords are not written, so loading gives them back as empty. Written values are
    // escaped for XML.
    if (password.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_passwordTag + XXMLUtility::XconvertTextForXML (password) + "\""))
        return false;
    return loadPassword.isEmpty()
        || XXMLUtility::XappendText (stream, C_loadPasswordTag + XXMLUtility::XconvertTextForXML (loadPassword) + "\"");
}

bool XOrvaneControlDevice::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XOrvaneBaseDevice::XloadPropertyAttributes (list, first, second);
    // The fields are editable only when both flags are set and the device is not marked
    // non-editable.
    const bool readOnly = ! (first && second && ! nonEditable);
    list.XaddPropertyData (C_passwordProperty, readOnly, juce::var (password));
    list.XaddPropertyData (C_loadPasswordProperty, readOnly, juce::var (loadPassword));
    return true;
}

bool XOrvaneControlDevice::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The card part is asked first. If it handles the property, the passwords are left alone and
    // the parent is not marked here.
    if (XCardConnectivityComponent::XupdatePropertyAttributes (property, value))
        return true;
    if (property == C_loadPasswordProperty)
        loadPassword = value.toString();
    else if (property == C_passwordProperty)
        password = value.toString();
    else
        return false;
    // Only a password change reaches this point and marks the parent modified.
    XpropagateParentModifiedState (true);
    return true;
}

bool XOrvaneControlDevice::XvalidateDeviceForSave (VelmarResultStatus& status, juce::String&)
{
    // Saving is never blocked, and status is reset to OK.
    status = VELMAR_RESULT_OK;
    return true;
}

// ---- pages and their editors ----

juce::Array<XOrvaneControlPanelContainer*> XOrvaneControlDevice::XgetPagesInDisplayOrder() const
{
    // The first child of each order number, so that large or repeated numbers cost nothing.
    std::map<juce::int32, XBaseObject*> byOrder;
    // Keeps the first child at each order and skips negative orders.
    for (auto* child : children)
        if (child != nullptr && child->displayOrder >= 0)
            byOrder.emplace (child->displayOrder, child);

    juce::Array<XOrvaneControlPanelContainer*> pages;
    juce::int32 order = 0;
    // Stops at the first missing number: orders 0, 1, 3 list only the first two. A non-page child
    // at an order is skipped without stopping the walk.
    for (auto it = byOrder.begin(); it != byOrder.end() && it->first == order; ++it, ++order)
        if (auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (it->second))
            pages.add (page);
    return pages;
}

XBaseObject* XOrvaneControlDevice::XcreateDefaultChild()
{
    // The object is deleted if it is not a page, and the page is deleted if adding it fails, so
    // the caller gets only a page that was added.
    auto* object = XBaseObject::XcreateObject (C_pageObjectID, this, nullptr);
    auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (object);
    if (page == nullptr)
    {
        delete object;
        XLogger::Xlog (XLOG_ERROR, "XOrvaneControlDevice::XcreateDefaultChild: Error creating child touch panel");
        return nullptr;
    }
    page->name = C_deviceDefaultScreenName;
    if (! XaddChild (page))
    {
        delete page;
        return nullptr;
    }
    return page;
}

XBaseObject* XOrvaneControlDevice::xcreatePageEditor (XBaseObject* owner, XOrvaneControlPanelContainer* page)
{
    return XBaseObject::XcreateObject (C_pageEditorObjectID, owner, page);
}

bool XOrvaneControlDevice::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                                juce::Array<XBaseObject*>& editors)
{
    kind = 1;
    // One editor per page, in display order. A page whose editor fails is skipped, and the result
    // is still true.
    for (auto* page : XgetPagesInDisplayOrder())
        if (auto* editor = xcreatePageEditor (owner, page))
            editors.add (editor);
    return true;
}

XBaseObject* XOrvaneControlDevice::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (child);
    // Only a page that is a child of this device gets an editor.
    if (page == nullptr || ! XisChild (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneControlDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return xcreatePageEditor (owner, page);
}

// ---- the panel configuration file ----

bool XOrvaneControlDevice::XloadOrvaneControlDeviceXML (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneControlDevice::XloadOrvaneControlDeviceXML: Panel Device file does not exists!");
        return false;
    }
    // The size is checked before parsing, and the same limit is passed to the parser.
    if (file.getSize() > C_maxConfigFileSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneControlDevice::XloadOrvaneControlDeviceXML: Panel Device file too large: "
                                       + juce::String (file.getSize()) + " bytes");
        return false;
    }
    const auto root = XXMLUtility::XparseXMLFile (file, C_maxConfigFileSize);
    if (root == nullptr)
        return false;
    // The first matching element is used, with tag case ignored, and its load result is returned.
    // A file without one gives false.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (C_elementName))
            return XloadXML (child);
    return false;
}
