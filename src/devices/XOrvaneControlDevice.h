#pragma once
#include "devices/XOrvaneBaseDevice.h"
#include "ids/XKalimbrePanelConfig.h"

class XOrvaneControlPanelContainer;

// The newer family's control device ("ORVANE_CONTROL_DEVICE"): a device without DSP whose
// content is its control-panel pages ("ORVANE_PANEL") with their controls and drawing
// objects, a configuration password and the load password of its panel design. The runtime
// builds one from its panel configuration file and shows its pages; a design edits, compiles
// and pushes it. A project drops it from the DSP devices' associations when it is removed.
class XOrvaneControlDevice : public XOrvaneBaseDevice
{
public:
    // 200 by 300, pages only, both passwords empty. The map-on-load flag waits for
    // XobjectInitialize.
    explicit XOrvaneControlDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XOrvaneControlDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_ORVANE_CONTROL; }

    // Both passwords empty, then the family's initialisation.
    void XobjectInitialize() override;
    // The family's clone; into another control device the two passwords go too.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The family's attributes, then PASSWORD and LOAD_PASSWORD (empty when absent).
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The element: start tag, the component part (attributes, pages, points), the master
    // card, end tag. False at the first failed write.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The family's attributes, then each non-empty password, escaped.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The family's properties, the password (69) and the load password (172); both editable
    // only when both flags are set and the device is editable.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    // The card part's properties, then 172 (load password) and 69 (password).
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;

    // Compiles every page in child order (false at the first that fails); mapped when the
    // device is mapped to a control or touch-panel unit, else status 1 and the compile goes on.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // Compiles the pages with a status and message of its own, up to the first that fails.
    void XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                   XDSPTypeMap& typeMap) override;
    // Writes the panel file (owner-only: it holds the passwords), reads it into a new image
    // with the generic protocols the controls use and hands it to the mapped unit; then the
    // family's Dante setup. False with one message line at the first failure; no working file
    // stays.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;

    // The send step of a panel image: to a control or touch-panel unit only, through its
    // proxy's command 19 with the image and the name. The unit is added to devices once it is
    // of the right kind. False with one message line when the unit is of another kind, there
    // is no image, or no proxy took the command.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* device,
                                                     XKalimbrePanelConfig* image, juce::Array<XPhysicalDevice*>& devices,
                                                     juce::String& message);

    // Writes the device as a panel configuration file (header type 3) to target through the
    // work file; on success the pages count as saved.
    bool XsaveOrvaneControlDeviceXML (const juce::File& target);

    // A page named "Page 1" added to the device; null (logged) when none can be made.
    XBaseObject* XcreateDefaultChild() override;
    // One page editor (220011) per page, in the page order of XgetPagesInDisplayOrder; kind 1.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    // The editor of one of the device's pages; null (logged) for anything else.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    // Reads the first ORVANE_CONTROL_DEVICE element (any case) of a panel configuration file
    // into this device. False, logged, for a missing file, a folder or a file over the size
    // cap; false without a log line for an unparsable file or one without the element;
    // otherwise the result of XloadXML (pages read before a failure stay).
    bool XloadOrvaneControlDeviceXML (const juce::File& file);

    // The pages in display order: the children with order 0, 1, 2 ... up to the first number
    // no child has; a child there that is not a page is passed over. Costs the number of
    // children, whatever numbers they carry.
    juce::Array<XOrvaneControlPanelContainer*> XgetPagesInDisplayOrder() const;

    // The image the last push built.
    XKalimbrePanelConfig::Ptr panelConfig;
    // PASSWORD: asked before the runtime opens its device configuration screens.
    juce::String password;
    // LOAD_PASSWORD: the password of the panel design itself.
    juce::String loadPassword;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_passwordTag;
    static const juce::String C_loadPasswordTag;
    static constexpr VelmarObjectID C_pageObjectID = 130020;
    static constexpr VelmarObjectID C_pageEditorObjectID = 220011;
    // The largest panel configuration file read.
    static constexpr juce::int64 C_maxConfigFileSize = 64 * 1024 * 1024;
    // Names of the push's working files in the data folder.
    static const juce::String C_workFileName;
    static const juce::String C_panelFileName;
    static const juce::String C_protocolFileName;

private:
    XBaseObject* xcreatePageEditor (XBaseObject* owner, XOrvaneControlPanelContainer* page);
};
