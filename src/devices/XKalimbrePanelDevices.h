#pragma once
#include "devices/XKalimbreDevice.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XKalimbrePanelImageConfig.h"

class XPhysicalDevice;

// The older family's three control panels of a design: the small wall panel, the PC panel
// and the touch-screen panel. Each owns its pages of one kind as children, writes its own
// element around the family's attributes, children, points and master card, makes its first
// page when placed, opens the page editors and holds the two images a compile makes until
// the push. The compile checks that the device is mapped to a panel of its own kind and
// turns the pages into those images; the push writes the device's panel file, reads it back
// into an image and hands both images to the panel's proxy, which sends them on a pooled
// worker. Message thread only (the statics too: they share one temporary file).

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

    // ---- compile and push (XKalimbrePanelDevicesPush.cpp) ----
    // Not mapped to a mini panel: mapped false, status 1, true, images untouched. Otherwise
    // new images (a blank configuration, an empty design text) filled from the mini pages;
    // a page that fails drops both images and gives false.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // The panel file becomes the design text; both images go to the panel's proxy and are
    // dropped whatever happens; then the family's own push. False with a message line when
    // it cannot.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    // Writes the device's panel file (small-panel header) to target through the shared
    // temporary file and clears the modified state; false, logged, when it cannot.
    bool XsaveMiniPanelDeviceXML (const juce::File& target);

    // The compile's work, shared with the console: each mini page in child order writes its
    // records into the configuration. False with the not-mapped line when the unit is not a
    // mini panel, or with the first failing page's status and message.
    static bool XgenericCompileMiniDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                           XDSPTypeMap& typeMap, const juce::Array<XBaseObject*>& childList,
                                           const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                           XKalimbreMiniPanelConfig* configuration, VelmarResultStatus& status,
                                           juce::String& message);
    // The push's work, shared with the console: checks the unit, the images and their sizes,
    // records the unit among the pushed devices, hashes the configuration and queues command
    // 18 (forced) on the unit's proxy. False with a message line when it cannot.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                     XKalimbreMiniPanelConfig* configuration, XDSPVelmarSchematic* schematic,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    // The images of the last compile: the mini-panel configuration and the design text.
    XKalimbreMiniPanelConfig::Ptr miniPanelImage;
    XDSPVelmarSchematic::Ptr schematicImage;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    // The panel file's name after the mapped ID and "temp_".
    static const juce::String C_panelFileName;
    static constexpr VelmarObjectID C_pageObjectID = 130008;
    static constexpr VelmarObjectID C_editorObjectID = 220005;
    // Largest design text the panel stores: 65535 blocks of 512 bytes.
    static constexpr juce::int64 C_maxSchematicTextSize = 65535LL * 512;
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

    // ---- compile and push (XKalimbrePanelDevicesPush.cpp) ----
    // Not mapped to a panel of the device's kind: mapped false, status 1, true, images
    // untouched. Otherwise a new, empty image list, the pages' bindings compiled and, for the
    // touch panel, the pages' pictures listed; false at the first page that fails.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // The panel file becomes the panel configuration; it and the image list go to the
    // panel's proxy and are dropped whatever happens (kept when not mapped); then the
    // family's own push. False with a message line when it cannot.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    // Writes the device's panel file (control-panel header) to target through the shared
    // temporary file and clears the modified state; false, logged, when it cannot.
    bool XsavePanelDeviceXML (const juce::File& target);

    // Whether the object is a page of this device's kind.
    virtual bool XisOwnPage (XBaseObject* object) const = 0;
    // Whether the physical device is a panel of this device's kind.
    virtual bool XisOwnUnit (XPhysicalDevice* device) const = 0;

    // The images of the last compile: the panel configuration and the panel image list.
    XKalimbrePanelConfig::Ptr panelImage;
    XKalimbrePanelImageConfig::Ptr panelImageList;

    // The temporary file every panel file is written through, in the data folder.
    static const juce::String C_workFileName;

protected:
    // What tells the PC and touch panels apart in the compile and push.
    struct PanelKind
    {
        juce::String panelFileName;     // after the mapped ID and "temp_"
        juce::String saveLogPrefix;     // "Class::Operation: "
        bool secondFlag;                // the second XML-writing flag of the panel file
        bool listsPictures;             // the compile lists the pages' pictures
    };

    XKalimbrePagePanelDevice (XPhysicalDevice* physicalDevice, const juce::String& elementName, const juce::String& className,
                              VelmarObjectID pageObjectID, VelmarObjectID editorObjectID, const PanelKind& panelKind);

    // The kind's shared push step.
    virtual bool xgenericPush (const juce::String& deviceName, XPhysicalDevice* physicalDevice, XKalimbrePanelConfig* configuration,
                               XKalimbrePanelImageConfig* images, juce::Array<XPhysicalDevice*>& devices,
                               juce::String& message) = 0;

    const PanelKind panelKind;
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
    bool XisOwnUnit (XPhysicalDevice* device) const override;

    // The push's work, shared with the console: checks the unit and the images, records the
    // unit among the pushed devices, hashes the configuration and queues command 17 on the
    // unit's proxy. False with a message line when it cannot.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                     XKalimbrePanelConfig* configuration, XKalimbrePanelImageConfig* images,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_panelFileName;

protected:
    bool xgenericPush (const juce::String& deviceName, XPhysicalDevice* physicalDevice, XKalimbrePanelConfig* configuration,
                       XKalimbrePanelImageConfig* images, juce::Array<XPhysicalDevice*>& devices, juce::String& message) override
    {
        return XgenericPushProjectToPhysicalDevice (deviceName, physicalDevice, configuration, images, devices, message);
    }
};

// The touch-screen panel ("KALPANEL_TOUCH_DEVICE").
class XKalimbreTouchDevice : public XKalimbrePagePanelDevice
{
public:
    explicit XKalimbreTouchDevice (XPhysicalDevice* physicalDevice = nullptr);
    bool XisOwnPage (XBaseObject* object) const override;
    bool XisOwnUnit (XPhysicalDevice* device) const override;

    // As the PC panel's, for a touch panel and its proxy.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                     XKalimbrePanelConfig* configuration, XKalimbrePanelImageConfig* images,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_panelFileName;

protected:
    bool xgenericPush (const juce::String& deviceName, XPhysicalDevice* physicalDevice, XKalimbrePanelConfig* configuration,
                       XKalimbrePanelImageConfig* images, juce::Array<XPhysicalDevice*>& devices, juce::String& message) override
    {
        return XgenericPushProjectToPhysicalDevice (deviceName, physicalDevice, configuration, images, devices, message);
    }
};
