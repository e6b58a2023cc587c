#pragma once
#include "containers/XUndoableContainer.h"
#include "containers/XControlPanelChildInterfaces.h"

class XKalimbrePanelImageConfig;

// The model of one control-panel page: an undoable named container of panel controls and
// drawing objects with the page's own settings (password and the two log-out flags, the
// background colour and image, the page sizes its family offers). Base of every page
// family; the factory builds only the families.
class XControlPanelContainer : public XUndoableContainer
{
public:
    XControlPanelContainer();

    void XobjectInitialize() override;
    // Copies the page settings (not the children) into another page.
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The page's attributes and children, without element tags (each family adds its own).
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // The page editor (object ID 220008) through the object factory.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                              juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    // The run-time page display (object ID 215000) of this page.
    virtual XBaseObject* XcreateControlDisplay (XBaseObject* parent);
    // Re-binds every panel control to the mapped devices; always true, status untouched.
    virtual bool XcompilePanel (XDeviceIDMap& deviceMap, XDeviceIDMap& secondDeviceMap,
                                XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                VelmarResultStatus& status, juce::String& message);

    // Loads the background bytes for the image name: a name the user just picked opens as
    // given, a name read from a file only inside the data folder; then the embedded
    // resource of that name. False with the reason in message; the bytes stay as they were.
    bool XloadBackgroundImageDataFromImageName (juce::String& message);
    // Loads the background bytes from one regular file of at most 2 MiB (relative paths
    // from the working folder). False with the reason in message.
    bool XloadBackgroundImageDataFromFile (const juce::String& path, juce::String& message);
    // The background picture decoded from the page's bytes, which are loaded for the image
    // name first when missing or when the name changed. False when they could not be loaded
    // (the picture is left as it was); a picture that does not decode is an invalid image.
    bool XdecodeBackgroundImage (juce::Image& picture);
    // Registers the page's pictures (background, then the children's) with an older-family
    // panel image list; empty named pictures give status 1 and a message line each.
    void XgenerateImageList (XKalimbrePanelImageConfig* images, VelmarResultStatus& status, juce::String& message);
    // Sets the device of every newer-family binding of the page's own-parameter controls.
    void XupdateOrvaneControlObjectTargetDeviceID (juce::uint16 deviceNumber, juce::uint64 deviceID);

    juce::String backgroundColour;
    juce::MemoryBlock backgroundImageData;
    juce::String backgroundImageName;
    // The image name is resolved by the system (an embedded resource or a panel image).
    bool systemImage = true;
    // The image name changed: the bytes must be loaded again before they are shown.
    bool imageReload = false;
    juce::String password;
    // The page's login is dropped when the operator leaves the page.
    bool autoLogout = false;
    // The page's login is dropped by the runtime's auto-lock count-down.
    bool timeoutLogout = false;

    // The page sizes the family offers; the first is its default.
    const juce::String* allowSizeNames = C_allowSizeNames;
    const juce::int32* allowWidthList = C_allowWidthList;
    const juce::int32* allowHeightList = C_allowHeightList;
    juce::int32 allowSizeCount = 3;
    bool sizeListSet = true;

    // The largest background image file, in bytes.
    static constexpr juce::int64 C_maxImageSize = 0x200000;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_allowSizeNames[3];
    static const juce::int32 C_allowWidthList[3];
    static const juce::int32 C_allowHeightList[3];

    static const juce::String C_passwordTag;
    static const juce::String C_autoLogoutTag;
    static const juce::String C_timeoutLogoutTag;
    static const juce::String C_bgColorTag;
    static const juce::String C_imgNameTag;
    static const juce::String C_imgDataTag;
    static const juce::String C_imgLocationTag;

protected:
    // The file a name read from a file names inside the data folder (relative, no "." or ".."
    // parts, no symbolic link leading out); false when it names none there.
    static bool xresolveDataFolderFile (const juce::String& relativeName, juce::File& file);
    // A family's template: the first child of the resource's root element named the tag
    // (without regard to case) is loaded as this page. The log texts start with className.
    bool xloadPageFromResource (const char* resourceName, const juce::String& tag, const juce::String& className);
    // Tells the container listeners that the background changed.
    void xsendBackgroundChanged();
    // Sets the page size and the offered sizes of a family.
    void xsetPageSizes (const juce::String* names, const juce::int32* widths, const juce::int32* heights, int count);
};
