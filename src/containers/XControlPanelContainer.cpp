/*
 * Models a control-panel page. It holds a password with two logout flags and a background made of
 * a colour, an image name and the image bytes, which it loads from and saves to XML attributes and
 * exposes as editable property records. Its editor and its display are built through the object
 * factory. A compile re-binds the child controls' parameter addresses to mapped devices. An image
 * list pass registers the background and the children's pictures in an image configuration and
 * renames them. The background bytes come from a file, restricted to the data folder unless the
 * user picked the image this session, and otherwise from an embedded resource.
 */
#include "containers/XControlPanelContainer.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XImageDecoder.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "localisation/XTextTables.h"

const juce::String XControlPanelContainer::C_allowedXMLNode[1] = { "COMPONENT" };
// The three size arrays are parallel, so entry i of each belongs together: index 1 gives "1000 x
// 750", 1000 and 750. The count of 3 passed in the constructor must match them.
const juce::String XControlPanelContainer::C_allowSizeNames[3] = { "800 x 600", "1000 x 750", "1200 x 900" };
const juce::int32 XControlPanelContainer::C_allowWidthList[3] = { 800, 1000, 1200 };
const juce::int32 XControlPanelContainer::C_allowHeightList[3] = { 600, 750, 900 };

// Each tag starts with a space and ends with an opening quote. The escaped value and C_endQuote
// complete the attribute.
const juce::String XControlPanelContainer::C_passwordTag (" PASSWORD=\"");
const juce::String XControlPanelContainer::C_autoLogoutTag (" AUTO_LOGOUT=\"");
const juce::String XControlPanelContainer::C_timeoutLogoutTag (" TIMEOUT_LOGOUT=\"");
const juce::String XControlPanelContainer::C_bgColorTag (" BG_COLOR=\"");
const juce::String XControlPanelContainer::C_imgNameTag (" BG_IMAGE=\"");
const juce::String XControlPanelContainer::C_imgDataTag (" BG_IMAGE_DATA=\"");
const juce::String XControlPanelContainer::C_imgLocationTag (" SYS=\"");

namespace
{
    // The object IDs the factory builds this page's editor and display from.
    constexpr VelmarObjectID C_pageEditorID = 220008;
    constexpr VelmarObjectID C_pageDisplayID = 215000;

    // Literal table rows of the image loaders.
    enum
    {
        // Row numbers in the XLiteral text table that supply the image loaders' user messages.
        LITERAL_NOT_FOUND = 80,
        LITERAL_TOO_LARGE = 81,
        LITERAL_CANNOT_OPEN = 82,
        LITERAL_NO_NAME = 83,
        LITERAL_EMPTY_IMAGE = 84
    };

    // Every page problem is logged at error level.
    void xlogPage (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // Escapes the value for XML and frames it between the tag and the closing quote. Returns false
    // when the write fails.
    bool xappendPageAttribute (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + XXMLUtility::XconvertTextForXML (value) + XBaseObject::C_endQuote);
    }

}

// Makes sure the settings are initialized before reading the data folder. A false result is how
// the caller detects a name that falls outside that folder.
bool XControlPanelContainer::xresolveDataFolderFile (const juce::String& relativeName, juce::File& file)
{
    XSystemSetting::XguardInitialized();
    return XFileConfinement::XresolveInFolder (XSystemSetting::C_Singleton.dataFolder, relativeName, file);
}

XControlPanelContainer::XControlPanelContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    selectionTreeKind = VELMAR_TREE_CONTROL_PANEL;
    // The first listed size replaces the base defaults, so a new page is 800 x 600 rather than
    // 3000 x 2000.
    xsetPageSizes (C_allowSizeNames, C_allowWidthList, C_allowHeightList, 3);
}

// Only the pointers are kept, so the arrays must live as long as the page; static tables do. The
// count must be at least 1, because entry 0 is read unconditionally.
void XControlPanelContainer::xsetPageSizes (const juce::String* names, const juce::int32* widths,
                                            const juce::int32* heights, int count)
{
    allowSizeNames = names;
    allowWidthList = widths;
    allowHeightList = heights;
    allowSizeCount = count;
    sizeListSet = true;
    containerWidth = widths[0];
    containerHeight = heights[0];
}

// The background is reset to transparent black with no image name, and systemImage is set, before
// the base initialization runs.
void XControlPanelContainer::XobjectInitialize()
{
    backgroundColour = C_transparentBlackName;
    backgroundImageName = juce::String();
    systemImage = true;
    imageReload = false;
    XNamedComponent::XobjectInitialize();
}

void XControlPanelContainer::XobjectClone (XBaseObject* target, bool flag)
{
    XNamedComponent::XobjectClone (target, flag);
    // If the target is not a page, only the base fields have been copied at this point, and the
    // mismatch is logged.
    auto* page = dynamic_cast<XControlPanelContainer*> (target);
    if (page == nullptr)
    {
        xlogPage ("XControlPanelContainer::XobjectClone: Invalid object type!");
        return;
    }
    page->password = password;
    page->autoLogout = autoLogout;
    page->timeoutLogout = timeoutLogout;
    page->backgroundColour = backgroundColour;
    // replaceAll, not assignment: assigning an empty block copies from a null pointer.
    page->backgroundImageData.replaceAll (backgroundImageData.getData(), backgroundImageData.getSize());
    page->backgroundImageName = backgroundImageName;
    page->systemImage = systemImage;
    page->imageReload = imageReload;
}

// ---- XML ----

bool XControlPanelContainer::XloadXML (juce::XmlElement* element)
{
    return XSizableComponent::XloadXML (element);
}

bool XControlPanelContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    // A null element fails before anything is read.
    if (element == nullptr)
        return false;
    // The base loader's result is ignored.
    XNamedComponent::XloadXMLAttribute (element);

    password = element->getStringAttribute ("PASSWORD");
    // Only the exact text "TRUE" counts, because the comparison is case-sensitive: "true" reads as
    // false.
    autoLogout = element->getStringAttribute ("AUTO_LOGOUT") == "TRUE";
    timeoutLogout = element->getStringAttribute ("TIMEOUT_LOGOUT") == "TRUE";
    // Only a missing attribute falls back to transparent black; an attribute that is present but
    // empty stays empty.
    backgroundColour = element->hasAttribute ("BG_COLOR") ? element->getStringAttribute ("BG_COLOR")
                                                          : C_transparentBlackName;
    backgroundImageName = element->getStringAttribute ("BG_IMAGE");

    const auto data = element->getStringAttribute ("BG_IMAGE_DATA");
    // Invalid or oversized base64 is logged and skipped, and loading goes on. When the attribute
    // is empty the existing bytes are left untouched.
    if (data.isNotEmpty() && ! XUtility::XdecodeBase64Block (data, backgroundImageData, (size_t) C_maxImageSize))
        xlogPage ("XControlPanelContainer::XloadXMLAttribute: Invalid BG_IMAGE_DATA ignored, page: " + name);

    systemImage = element->getStringAttribute ("SYS") == "TRUE";
    // Without a password both logout flags are cleared, whatever the file said.
    if (password.isEmpty())
        autoLogout = timeoutLogout = false;
    return true;
}

bool XControlPanelContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The object's own element is written first; the children follow only if that succeeded.
    return XBaseObject::XupdateXML (stream, first, second, third)
        && XupdateContainerXML (stream, first, second, third);
}

bool XControlPanelContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XNamedComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    const juce::String trueText ("TRUE");
    // The logout flags are written only together with a password, which matches the loader
    // clearing them when there is none.
    if (password.isNotEmpty())
    {
        if (! xappendPageAttribute (stream, C_passwordTag, password))
            return false;
        if (autoLogout && ! xappendPageAttribute (stream, C_autoLogoutTag, trueText))
            return false;
        if (timeoutLogout && ! xappendPageAttribute (stream, C_timeoutLogoutTag, trueText))
            return false;
    }
    if (backgroundColour.isNotEmpty() && ! xappendPageAttribute (stream, C_bgColorTag, backgroundColour))
        return false;
    if (backgroundImageName.isNotEmpty() && ! xappendPageAttribute (stream, C_imgNameTag, backgroundImageName))
        return false;

    // The bytes of an embedded resource are not written: the name finds them.
    int resourceSize = 0;
    // The name is looked up as stored, with no resource-name conversion.
    const bool resource = BinaryData::getNamedResource (backgroundImageName.toRawUTF8(), resourceSize) != nullptr;
    if (! resource && ! backgroundImageData.isEmpty()
        && ! xappendPageAttribute (stream, C_imgDataTag, backgroundImageData.toBase64Encoding()))
        return false;

    if (systemImage && ! xappendPageAttribute (stream, C_imgLocationTag, trueText))
        return false;
    return true;
}

bool XControlPanelContainer::xloadPageFromResource (const char* resourceName, const juce::String& tag,
                                                    const juce::String& className)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName, size);
    // A missing resource yields empty text. Parsing that fails, so the failure is logged with the
    // parse error.
    const auto text = data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();

    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();
    if (root == nullptr)
    {
        xlogPage (className + "->XloadContainerXMLFromResource: Cannot Parse XML from resource:" + juce::String (resourceName)
              + " *** Error : " + document.getLastParseError());
        return false;
    }
    // The tag match ignores case, and the first match is loaded through the virtual XloadXML, so
    // the concrete page class reads it.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return XloadXML (child);

    xlogPage (className + "->XloadContainerXMLFromResource: Node NOT found:");
    return false;
}

// ---- properties ----

bool XControlPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // After the base records are added, the records with the listed IDs are reset.
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    for (int property : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22 })
        list.XresetPropertyData ((VelmarPropertyID) property);

    // The password records are editable only when first and second are both true and the page is
    // editable. For example, first true with second false makes them read-only.
    const bool readOnly = ! (first && second && ! nonEditable);
    list.XaddPropertyData (VELMAR_PROP_PASSWORD, readOnly, juce::var (password));
    // The logout records are offered only while a password is set.
    if (password.isNotEmpty())
    {
        list.XaddPropertyData (VELMAR_PROP_AUTO_LOGOUT, readOnly, juce::var (autoLogout));
        list.XaddPropertyData (VELMAR_PROP_TIMEOUT_LOGOUT, readOnly, juce::var (timeoutLogout));
    }
    return true;
}

bool XControlPanelContainer::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A property the base handles stops here, without reaching the switch below.
    if (XNamedComponent::XupdatePropertyAttributes (property, value))
        return true;

    switch ((int) property)
    {
        case VELMAR_PROP_AUTO_LOGOUT:
            autoLogout = (bool) value;
            break;
        case VELMAR_PROP_TIMEOUT_LOGOUT:
            timeoutLogout = (bool) value;
            break;
        case VELMAR_PROP_PASSWORD:
            password = value.toString();
            if (password.isEmpty())
                autoLogout = timeoutLogout = false;
            break;
        // An unknown property returns false and leaves the modified state alone.
        default:
            return false;
    }
    // Any change made in this switch marks the parent as modified.
    XpropagateParentModifiedState (true);
    return true;
}

void XControlPanelContainer::xsendBackgroundChanged()
{
    // The listeners receive references to the members themselves.
    xcallListeners (listeners, [this] (XContainerListener& l)
    {
        l.XcontainerBackgroundChangedHandler (backgroundColour, backgroundImageName);
    });
}

// ---- editors and display ----

bool XControlPanelContainer::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                                  juce::Array<XBaseObject*>& editors)
{
    // The kind is set to 0 even when creation fails.
    kind = 0;
    auto* editor = XBaseObject::XcreateObject (C_pageEditorID, owner, static_cast<XBaseContainer*> (this));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

XBaseObject* XControlPanelContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    // Only this page's own children are accepted. The child is checked but not passed on: its
    // editor is built the same way as the page's editor.
    if (child == nullptr || ! XisChild (child))
    {
        xlogPage ("XControlPanelContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (C_pageEditorID, owner, static_cast<XBaseContainer*> (this));
}

XBaseObject* XControlPanelContainer::XcreateControlDisplay (XBaseObject* displayParent)
{
    return XBaseObject::XcreateObject (C_pageDisplayID, displayParent, static_cast<XBaseContainer*> (this));
}

// ---- compiling ----

bool XControlPanelContainer::XcompilePanel (XDeviceIDMap& deviceMap, XDeviceIDMap& secondDeviceMap,
                                            XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                            VelmarResultStatus&, juce::String&)
{
    // Children without the binding interface are skipped. Status and message are never touched,
    // and the result is always true.
    for (int i = 0; i < children.size(); ++i)
        if (auto* control = dynamic_cast<XPanelControlBinding*> (children.getUnchecked (i)))
            control->XupdateDSPParameterPhysicalDeviceID (deviceMap, secondDeviceMap, genericMap, typeMap);
    return true;
}

void XControlPanelContainer::XupdateOrvaneControlObjectTargetDeviceID (juce::uint16 deviceNumber, juce::uint64 deviceID)
{
    for (auto* child : children)
    {
        auto* control = dynamic_cast<XPanelControlBinding*> (child);
        // Only controls that target their own parameters are changed.
        if (control == nullptr || control->XgetControlTargetType() != XPanelControlBinding::XTARGET_OWN_PARAMETERS)
            continue;
        for (int i = 0; i < control->XgetNumParameterIDs(); ++i)
        {
            auto* address = control->XgetParameterID (i);
            // Null addresses, and addresses that are not on the Orvane DSP type, keep their device
            // IDs.
            if (address == nullptr || ! address->XisOnDSPType (VELMAR_DSP_TYPE_ORVANE))
                continue;
            address->XsetDeviceProjectPermID (deviceNumber);
            address->XsetDevicePhysicalID (deviceID);
        }
    }
}

void XControlPanelContainer::XgenerateImageList (XKalimbrePanelImageConfig* images, VelmarResultStatus& status,
                                                 juce::String& message)
{
    // A null configuration sets the error status and changes nothing else.
    if (images == nullptr)
    {
        xlogPage ("XControlPanelContainer::XgenerateImageList: No image configuration");
        status = VELMAR_RESULT_ERROR;
        return;
    }

    // The background is registered only when it has both a name and bytes and was not picked again
    // this session. Its name is replaced by the one the configuration returns.
    if (backgroundImageName.isNotEmpty() && ! backgroundImageData.isEmpty() && ! imageReload)
    {
        backgroundImageName = images->XsetNextImage (&backgroundImageData);
        systemImage = true;
    }

    for (auto* child : children)
    {
        auto* holder = dynamic_cast<XPanelImageHolder*> (child);
        if (holder == nullptr)
            continue;
        for (const auto& image : holder->XgetPanelImages())
        {
            // A picture with any null pointer is skipped without a message.
            if (image.name == nullptr || image.bytes == nullptr || image.systemImage == nullptr)
                continue;
            // A picture is registered when its name is empty or its bytes are present. A name with
            // no bytes adds a warning line instead.
            if (image.name->isEmpty() || ! image.bytes->isEmpty())
            {
                *image.name = images->XsetNextImage (image.bytes);
                *image.systemImage = true;
            }
            else
            {
                // This only raises OK to a warning; an error status of 2 stays 2.
                if (status == VELMAR_RESULT_OK)
                    status = VELMAR_RESULT_WARNING;
                message << XLiteral::get (LITERAL_EMPTY_IMAGE) << *image.name << "\n";
            }
        }
    }
}

// ---- background image ----

bool XControlPanelContainer::XloadBackgroundImageDataFromImageName (juce::String& message)
{
    // An empty name fails with the no-name message and nothing is read.
    if (backgroundImageName.isEmpty())
    {
        message = XLiteral::get (LITERAL_NO_NAME);
        return false;
    }
    XSystemSetting::XguardInitialized();
    // This path is the second attempt for a re-picked image and the path named in the not-found
    // message.
    const auto folderPath = XSystemSetting::C_Singleton.dataFolder + "/" + backgroundImageName;

    bool loaded = false;
    if (imageReload)
    {
        // Picked by the user in this session: opens where it is.
        loaded = XloadBackgroundImageDataFromFile (backgroundImageName, message)
              || XloadBackgroundImageDataFromFile (folderPath, message);
    }
    else
    {
        // Read from a file, which may come from a peer: only inside the data folder.
        juce::File file;
        if (xresolveDataFolderFile (backgroundImageName, file))
            loaded = XloadBackgroundImageDataFromFile (file.getFullPathName(), message);
        else
            xlogPage ("XControlPanelContainer::XloadBackgroundImageDataFromImageName: Image name outside the data folder: "
                  + backgroundImageName);
    }

    // If no file was read, the bytes come from the embedded resource under the converted name.
    if (! loaded)
    {
        const auto resourceName = XUtility::XconvertFileNameToResourceName (backgroundImageName);
        int size = 0;
        const char* resource = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
        if (resource == nullptr)
        {
            message = XLiteral::get (LITERAL_NOT_FOUND) + folderPath;
            return false;
        }
        backgroundImageData.replaceAll (resource, (size_t) size);
    }
    // On success the reload flag is cleared, so the next decode reuses the stored bytes instead of
    // reading again.
    imageReload = false;
    return true;
}

bool XControlPanelContainer::XdecodeBackgroundImage (juce::Image& picture)
{
    // The bytes are (re)loaded when there are none or when the image was picked again. If loading
    // fails, the picture is left unchanged.
    if (backgroundImageData.isEmpty() || imageReload)
    {
        juce::String message;
        if (! XloadBackgroundImageDataFromImageName (message))
            return false;
    }
    // Decoded directly: the image cache keys bytes by their address, which a later picture
    // may reuse.
    picture = XImageDecoder::XdecodeImage (backgroundImageData.getData(), backgroundImageData.getSize());
    // Once bytes are available the result is true; the decoded picture itself is not inspected
    // here.
    return true;
}

bool XControlPanelContainer::XloadBackgroundImageDataFromFile (const juce::String& path, juce::String& message)
{
    // An empty path fails without any file access.
    if (path.isEmpty())
    {
        message = XLiteral::get (LITERAL_NOT_FOUND) + path;
        return false;
    }
    // A relative path is taken from the working directory; an absolute path is used as it is.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    juce::int64 size = 0;
    // The file is read into the background bytes, capped at C_maxImageSize. The too-large message
    // reports the size the read found.
    switch (XUtility::XreadRegularFile (file, C_maxImageSize, backgroundImageData, size))
    {
        case XUtility::XREAD_DONE:
            return true;
        case XUtility::XREAD_NOT_FOUND:
            message = XLiteral::get (LITERAL_NOT_FOUND) + path;
            return false;
        case XUtility::XREAD_TOO_LARGE:
            message = XLiteral::get (LITERAL_TOO_LARGE) + juce::String (size);
            return false;
        // A target that is not a regular file, a failed read and any other outcome all give the
        // cannot-open message.
        case XUtility::XREAD_NOT_REGULAR:
        case XUtility::XREAD_FAILED:
        default:
            message = XLiteral::get (LITERAL_CANNOT_OPEN) + path;
            return false;
    }
}
