#pragma once
#include "model/XModuleConnectivityComponent.h"
#include "devices/XConnectedDevice.h"

class XKalimbreDeviceDefinition;

// Base of the older family's devices whose points a user configures within the model's
// limits (the console): the module-connectivity component joined with the design-device
// part. It answers the device questions from the older-family definition, saves the mapping
// (MAPPED_DEVICE_ID, MAPPED_CONTROL_IP), lists the device in the bill of materials, sets up
// the mapped Dante unit's channels around a push and opens the editors of its first child's
// kind. Abstract: the subclass names its network-view counterpart.
class XKalimbreBaseDevice : public XConnectedDevice<XModuleConnectivityComponent>
{
public:
    explicit XKalimbreBaseDevice (XPhysicalDevice* physicalDevice = nullptr) : XConnectedDevice (physicalDevice) {}

    // ---- object and component ----
    // The module part's clone; the mapping and control address are not copied.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The definition's manufacturer and description unless the component overrides them,
    // then the component's row; no card rows.
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;

    // ---- design device ----
    VelmarDSPType XgetDSPDeviceType() override;
    // Crossed on purpose: import answers the definition's export flag and export its import flag.
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    juce::String XgetDeviceModel() override;
    juce::String XgetDevicePhysicalModelName() override;
    juce::String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    int XgetNetworkViewGUIObjectID() override = 0;
    // The Dante unit's channels set after the points (a text only when it is set and differs
    // from the unit's), only with a mapped Dante unit; neither flag counts. Always true.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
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
    // The older-family definition.
    const XManufacturerDefinition* xmodelDefinition() const override;
};
