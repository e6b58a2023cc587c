#pragma once
#include "model/XModuleConnectivityComponent.h"
#include "devices/XBaseDevice.h"

class XKalimbreDeviceDefinition;
class XSystemNetworkAudioIO;

// Base of the older family's devices whose points a user configures within the model's
// limits (the console): the module-connectivity component joined with the design-device
// part. It answers the device questions from the older-family definition, saves the mapping
// (MAPPED_DEVICE_ID, MAPPED_CONTROL_IP), lists the device in the bill of materials, sets up
// the mapped Dante unit's channels around a push and opens the editors of its first child's
// kind. Abstract: the subclass names its network-view counterpart.
class XKalimbreBaseDevice : public XModuleConnectivityComponent, public XBaseDevice
{
public:
    explicit XKalimbreBaseDevice (XPhysicalDevice* physicalDevice = nullptr) : XBaseDevice (physicalDevice) {}

    // ---- object and component ----
    // The module part, the device point tables and paste bit 0.
    void XobjectInitialize() override;
    // The module part's clone; the mapping and control address are not copied.
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The module part's attributes, then MAPPED_DEVICE_ID when not 0 and MAPPED_CONTROL_IP
    // (escaped) when not empty.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The module part's properties, then manufacturer (20) and model (42).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XpropagateChildModifiedState (bool modified) override;
    // The component's drawing, then the device picture fitted to the box below the title.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    // The definition's manufacturer and description unless the component overrides them,
    // then the component's row; no card rows.
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;
    // Refuses an empty label or a duplicate among this device's Dante outputs for a Dante
    // output point; otherwise the connectivity component decides.
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                      juce::String& name, juce::String& refusal) override;
    juce::uint16 XgetAssociatedDeviceProjectID() override { return componentID; }

    // ---- design device ----
    VelmarDSPType XgetDSPDeviceType() override;
    // True, with the three-part message, when the address is this device's control address.
    bool XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message) override;
    // Crossed on purpose: import answers the definition's export flag and export its import flag.
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    juce::uint16 XgetDeviceProjectPermID() override { return componentID; }
    juce::String XgetDeviceModel() override;
    juce::String XgetDevicePhysicalModelName() override;
    juce::String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    bool XmapPhysicalDevice (juce::int64 deviceID) override;
    bool XunMapPhysicalDevice() override;
    bool XsetControlDeviceID (const juce::String& ipAddress) override;
    bool XclearControlDeviceID() override;
    // Names the Dante points after the mapped Dante unit's channels.
    void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs) override;
    int XgetNetworkViewGUIObjectID() override = 0;
    // Dante channel setup around a push, only with a mapped Dante unit: transmit channels
    // muted before, labels, names and subscriptions set, unmuted after. Always true.
    bool XpushProjectPreProcessing (VelmarResultStatus& status, juce::String& message) override;
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    bool XpushProjectPostProcessing (VelmarResultStatus& status, juce::String& message) override;
    // Audio (4), Dante (2) and logic (5) counts from the definition; any other kind from the
    // mapped physical device (0 when none).
    int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour) override;
    juce::uint16 XgetDeviceMaxAudioIO() override;
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override;
    juce::uint16 XgetDeviceMaxLogicIO() override;
    juce::uint16 XgetDeviceMaxReservedIO() override;
    juce::uint16 XgetDeviceMaxHWChannel() override;
    juce::uint16 XgetDeviceHWModuleID() override;
    juce::uint16 XgetDeviceMaxCPUChannel() override;
    juce::uint16 XgetDeviceCPUModuleID() override;
    juce::uint16 XgetDeviceMaxSysChannel() override;
    juce::uint16 XgetDeviceSysModuleID() override;

    // ---- editors ----
    // Editors for the first child's kind: the schematic or the mini page alone (panel type
    // 0), or the pages of the first child's kind in display order from 0 up to the first gap
    // (panel type 1). False, logged, without a child of those kinds.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    // The editor of one child: schematic, mini, PC, touch, web or newer-family page.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    // The definition when it is an older-family one, else null.
    XKalimbreDeviceDefinition* XgetKalimbreDefinition() const;

    // Object IDs of the editors the factory makes.
    static constexpr VelmarObjectID C_schematicEditorID = 220001;
    static constexpr VelmarObjectID C_pcPanelEditorID = 220004;
    static constexpr VelmarObjectID C_miniPanelEditorID = 220005;
    static constexpr VelmarObjectID C_touchPanelEditorID = 220011;
    static constexpr VelmarObjectID C_webPanelEditorID = 220013;

protected:
    // The Dante-capable mapped physical device, or null.
    XPhysicalDevice* xdanteDevice() const;
    // The network-audio points among the first count entries of a point list, in order.
    static juce::Array<XSystemNetworkAudioIO*> xnetworkAudioPoints (const juce::Array<XIO*>& list, int count);
    void xsetTransmitMute (bool muted);
};
