#pragma once
#include "devices/XKalimbreDevice.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"

// The older family's three control panels of a design: the small wall panel, the PC panel
// and the touch-screen panel. Each owns its pages of one kind as children, writes its own
// element around the family's attributes, children, points and master card, makes its first
// page when placed, opens the page editors and holds the two images a compile makes until
// the push. Message thread only.

// The small wall panel ("KALPANEL_MINI_DEVICE"): one mini page, loaded from the model's
// embedded template.
class XKalimbreMiniDevice : public XKalimbreDevice
{
public:
    explicit XKalimbreMiniDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XKalimbreMiniDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_OTHER; }
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // A mini page from the model's template resource (CHILD); none, logged, without it.
    XBaseObject* XcreateDefaultChild() override;
    // Status 0, message untouched; true.
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;
    // The mini-panel editor (220005) for the first child when it is a mini page; kind 0.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    // The images of the last compile: the mini-panel configuration and the design text.
    XKalimbreMiniPanelConfig::Ptr miniPanelImage;
    XDSPVelmarSchematic::Ptr schematicImage;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static constexpr VelmarObjectID C_pageObjectID = 130008;
    static constexpr VelmarObjectID C_editorObjectID = 220005;
};

// What the PC and touch panels share: pages of one kind in display order, a first empty page
// named "Page 1", the bindings compiled before a save, and the panel configuration and image
// list of the last compile.
class XKalimbrePagePanelDevice : public XKalimbreDevice
{
public:
    ~XKalimbrePagePanelDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_OTHER; }
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // An empty page of the device's kind named "Page 1"; none, logged, when none is made.
    XBaseObject* XcreateDefaultChild() override;
    // Each page, in child order, re-binds its controls; the first page that fails ends it.
    void XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                   XDSPTypeMap& typeMap) override;
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;
    // Kind 1; page editors in display order 0, 1, 2 ... up to the first gap (none without a
    // page of order 0); always true.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    // Whether the object is a page of this device's kind.
    virtual bool XisOwnPage (XBaseObject* object) const = 0;

    // The images of the last compile: the panel configuration and the panel image list.
    XKalimbrePanelConfig::Ptr panelImage;
    XKalimbrePanelImageConfig::Ptr panelImageList;

protected:
    XKalimbrePagePanelDevice (XPhysicalDevice* physicalDevice, const juce::String& elementName, const juce::String& className,
                              VelmarObjectID pageObjectID, VelmarObjectID editorObjectID);

    const juce::String elementName;
    // The class name the log lines start with.
    const juce::String className;
    const VelmarObjectID pageObjectID;
    const VelmarObjectID editorObjectID;
};

// The PC control panel ("KALPANEL_PC_DEVICE").
class XKalimbrePCDevice : public XKalimbrePagePanelDevice
{
public:
    explicit XKalimbrePCDevice (XPhysicalDevice* physicalDevice = nullptr);
    bool XisOwnPage (XBaseObject* object) const override;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
};

// The touch-screen panel ("KALPANEL_TOUCH_DEVICE").
class XKalimbreTouchDevice : public XKalimbrePagePanelDevice
{
public:
    explicit XKalimbreTouchDevice (XPhysicalDevice* physicalDevice = nullptr);
    bool XisOwnPage (XBaseObject* object) const override;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
};
