#pragma once
#include "devices/XOrvaneBaseDevice.h"
#include "ids/XKalimbrePanelConfig.h"

// The wall controller ("TOLVA_DEVICE"): a newer-family device with one page of controls
// ("TOLVA_PANEL") bound to parameters of other devices, and a four-digit access password. Its
// compile rebinds the page's controls to the project's physical devices; its push writes the
// device with its page as a wall-controller file and loads it into the mapped unit.
class XTolvaDevice : public XOrvaneBaseDevice
{
public:
    // 200 by 300, the wall-controller page only, no password.
    explicit XTolvaDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XTolvaDevice() override;

    // No password, the family's initialisation, then a 200 by 800 container.
    void XobjectInitialize() override;
    // The family's clone; into another wall controller the password goes too.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The family's attributes, then PASSWORD (empty when absent).
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The element: start tag, the component part (attributes, page, points), the card, end tag.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The family's attributes, then the password, escaped, when it is not empty.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The family's properties, then the password (69), editable only when both flags are set
    // and the device is editable.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    // The card part's properties, then 69: empty or four digits, anything else refused with a
    // warning box and the old password kept.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    // Unmapped (or mapped to another kind of unit): status 1, true. Otherwise the pages are
    // rebound to the physical devices of the maps.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // Writes the device file (owner-only: it holds the password), reads it into a new image
    // with the generic protocols the page uses and hands it to the mapped wall controller;
    // then the family's Dante setup. False with one message line at the first failure; no
    // working file stays.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;

    // The page from the definition's template, added to the device; null (logged) otherwise.
    XBaseObject* XcreateDefaultChild() override;
    // The editor (220018) of the first child when it is the page; kind 0. False (logged) when
    // the first child is no wall-controller page.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    // The editor of one of the device's pages; null (logged) for anything else.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    // Writes the device as a wall-controller file (header type 13) to target through the save
    // file; on success the device and its pages count as saved.
    bool XsaveTolvaDeviceXML (const juce::File& target);

    // Whether the text is acceptable as the password: empty, or four characters, each a digit.
    static bool XisValidPassword (const juce::String& text);

    // The image of the push under way; empty between pushes.
    XKalimbrePanelConfig::Ptr panelConfig;
    // PASSWORD: the wall controller's access code.
    juce::String password;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    static const juce::String C_passwordTag;
    static const juce::String C_saveFileName;
    static const juce::String C_deviceFileName;
    static const juce::String C_protocolFileName;
    static constexpr VelmarObjectID C_pageObjectID = 130023;
    static constexpr VelmarObjectID C_pageEditorObjectID = 220018;
};
