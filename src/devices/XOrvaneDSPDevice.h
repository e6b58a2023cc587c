#pragma once
#include "devices/XOrvaneDevice.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPOrvanePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "ids/XDSPVelmarSchematic.h"

class XCANControllerContainer;
class XOrvaneControlDevice;

// The newer family's DSP processor of a design ("ORVANE_DSP_DEVICE"): its DSP schematic (its
// only child), the three project-wide options a processor can carry (web server, scheduler
// master, project controller), the control devices associated with it (kept as their project
// IDs and found again among the project's children; 0xFFFF stands for its own), a panel
// design of its own for an attached touch panel, and on models with a CAN bus a CAN
// controller with its panel pages. It keeps the schematic's fixed components and card
// modules in step with its model and card slots, carries its labels to the card modules,
// answers the project's preset and 3rd-party questions from its schematic and holds the
// images a compile makes until the push. Message thread only.
class XOrvaneDSPDevice : public XOrvaneDevice,
                         public XProjectRoleDevice
{
public:
    explicit XOrvaneDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XOrvaneDSPDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_ORVANE_DSP; }

    // ---- object, XML and properties (XOrvaneDSPDevice.cpp) ----
    // Options off, fresh, no associations, no own control device; the family's
    // initialisation; a new CAN controller on a model with CAN.
    void XobjectInitialize() override;
    // The card part's clone; into another processor the options, a copy of the own control
    // device and of the CAN controller; the project's associations are rebuilt.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The card part (mapping when the flag is set), the 3rd-party count and names, the first
    // ORVANE_CONTROL_DEVICE child as the own control device, the own-device association
    // entry, and on a model with CAN the last CAN_CONTROLLER child. False when the card part,
    // the own control device or the CAN controller fails.
    bool XloadXML (juce::XmlElement* element) override;
    // The family's attributes; WEB_OPTION, SCHEDULE_OPTION and CONTROLLER_OPTION (true only
    // for "TRUE"); the association IDs from GLINTA_ID. The device is no longer fresh.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The element: the card part, the own control device, the CAN controller (model with CAN).
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The family's attributes; each option only when set; GLINTA_ID with the association IDs
    // (0xFFFF ones left out) when there are any.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The family's properties, then Scheduler (165) and Project Controller (166) where the
    // model offers them, as "Enable as Master" or "Disable".
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    // The card part's properties; 165 and 166 move the option inside the project, asking
    // before it is taken from another processor.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    // The family's propagation, then every child and the own control device.
    bool XpropagateChildModifiedState (bool modified) override;
    // The children, and the own control device's pages into the target's own control device.
    void XcontainerClone (XBaseContainer* target) override;

    // ---- schematic, cards and labels (XOrvaneDSPDeviceSchematic.cpp) ----
    // Labels the matching point of the card module that stands for the device point.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* other,
                                                                 juce::String& label) override;
    // The schematic's sampling rate; 0 without one.
    VelmarDSPSamplingRate XgetComponentSamplingRate() override;
    // A schematic from the model's template, with its fixed components set, the built-in
    // Dante card, the network GPIO cards and the preset-trigger card placed as the model
    // says; none (logged) when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // Sets the schematics' panel name, fixed components, DSP type, cores and resources from
    // the model.
    void xupdateSchematicPhysicalIO();

    // ---- associated control devices (XOrvaneDSPDeviceAssociations.cpp) ----
    // Makes the 0xFFFF entry agree with the own control device (added first when missing).
    void xaddDefaultControlDeviceToAssociateList();
    // One entry per association ID: the own control device for 0xFFFF, the parent
    // container's child with that ID when it is a device, else none. Nothing happens
    // outside a container.
    void XreGenerateAssociatedControlDeviceObject() override;
    // Drops a control device that is associated here, with its ID, and marks the device
    // modified; anything else changes nothing.
    void XremoveAssoicatedControlDevice (XBaseObject* controlDevice) override;
    // The network view's toggle: drops an associated control device, or associates one whose
    // ID is not held yet. True when the association changed.
    bool XtoggleAssociatedControlDevice (XBaseDevice* controlDevice);

    // ---- compile (XOrvaneDSPDeviceCompile.cpp) ----
    // Fresh netlist, presets, design text and 3rd-party images for the mapped newer-family
    // processor: the project's presets and device list, the controller's logic targets, the
    // schematic compile, the design files, the options and card table; then, when the unit
    // is online, whether it runs at the design's rate and holds what was compiled. Status 1
    // (true) when not mapped to such a unit; a failure after the images were made releases
    // them all.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // The schematic compile into the held images, then the design text and the touch-panel
    // file. False (the images kept for the caller to drop) with the message and status set.
    bool XgenericCompileDSPDevice (juce::String& message, VelmarResultStatus& status);
    // Drops the four images of the last compile.
    void XreleaseCompiledImages();

    // ---- compiled design files (XOrvaneDSPDeviceDesignFiles.cpp) ----
    // The working file of the name for the mapped unit: its ID (0 without a proxy), "temp_"
    // and the name, in the data folder.
    juce::File XgetCompileWorkingFile (const juce::String& fileName) const;
    // The touch-panel configuration file the last compile wrote for the associated panels.
    juce::File XgetTouchPanelFile() const { return XgetCompileWorkingFile (C_touchPanelFileName); }
    // Saves the schematic to its working file and takes the bytes back into the schematic
    // image with their hash; the working file is gone afterwards.
    bool XsaveCompiledDesignText (XSchematicContainer& schematic, juce::String& message, VelmarResultStatus& status);
    // With associated control devices, replaces the touch-panel file (owner-only: it holds
    // their passwords) with their elements and keeps its hash; otherwise nothing.
    bool XwriteTouchPanelFile();

    // MD5 of the touch-panel file the last compile wrote; empty when it wrote none.
    juce::String touchPanelHash;
    static const juce::String C_schematicFileName;
    static const juce::String C_touchPanelFileName;

    // ---- push and read-back (XOrvaneDSPDevicePush.cpp) ----
    // Completes the netlist with the network tables and, on the project controller, the
    // generic protocols of the control logic, then hands the four images to the processor's
    // proxy (command 14 when first is set, else 13). The images are released in every case.
    // False, with one line in the message, when the device is not mapped to a newer-family
    // processor, an image or the schematic is missing, a protocol cannot be exported or the
    // proxy refuses.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;

    // ---- design file (XOrvaneDSPDeviceExport.cpp) ----
    // The schematic without its card modules and the own control device, written through a
    // temporary file that replaces the target only when complete.
    bool XexportSchematic (const juce::File& file) override;
    // Replaces the schematic and the own control device with the file's, places this
    // device's card modules and fits the design to its sampling rate.
    bool XimportSchematic (const juce::File& file, juce::String& message) override;

    // The images of the last compile, released by the push.
    XDSPOrvaneNetlist::Ptr netlistImage;
    XDSPOrvanePreset::Ptr presetImage;
    XDSPVelmarSchematic::Ptr schematicImage;
    XDSPOrvane3rdPartyControlConfig::Ptr thirdPartyImage;
    // WEB_OPTION: the device serves web pages.
    bool webOption = false;
    // Project IDs of the associated control devices; 0xFFFF stands for the device's own.
    juce::Array<juce::uint16> associatedDeviceIDs;
    // The devices of those IDs, once rebuilt; an entry is null for an ID that names none.
    juce::Array<XBaseDevice*> associatedDevices;
    // The panel design the processor carries for an attached touch panel.
    std::unique_ptr<XOrvaneControlDevice> ownControlDevice;
    // The CAN panel pages of a model with a CAN bus.
    std::unique_ptr<XCANControllerContainer> canController;

    static const juce::String C_elementName;
    static const juce::String C_webOptionTag;
    static const juce::String C_scheduleOptionTag;
    static const juce::String C_controllerOptionTag;
    static const juce::String C_glintaAssocTag;
    // The working file of the control logic's generic protocols.
    static const juce::String C_protocolFileName;
    // The association ID of the device's own control device.
    static constexpr juce::uint16 C_ownControlDeviceID = 0xFFFF;
    static constexpr VelmarObjectID C_canControllerObjectID = 130025;
    static constexpr VelmarObjectID C_presetTriggerCardModuleID = 65520;
    static constexpr VelmarPropertyID C_schedulerProperty = VELMAR_PROP_PROJECT_SCHEDULER;
    static constexpr VelmarPropertyID C_controllerProperty = VELMAR_PROP_PROJECT_CONTROLLER;
    // Card-module slots of the Dante, preset-trigger, network-logic and network-control cards.
    static constexpr int C_danteCardSlot = 31;
    static constexpr int C_presetTriggerCardSlot = 32;
    static constexpr int C_networkLogicCardSlot = 33;
    static constexpr int C_networkControlCardSlot = 34;

protected:
    // A newer-family DSP unit and its proxy.
    XPhysicalDevice* xgetFamilyUnit() const override;
    XBaseProxy* xgetFamilyProxy (XPhysicalDevice& unit) const override;
    void xpostCardSlotChangedAction (int slotNumber, VelmarObjectID cardModuleID, int count) override;
    void xpostDanteCardSlotChangedAction (VelmarObjectID cardModuleID, int count) override;
    void xpostNetworkLogicCardSlotChangedAction (VelmarObjectID cardModuleID, int count) override;
    void xpostNetworkControlCardSlotChangedAction (VelmarObjectID cardModuleID, int count) override;
    // The card part's points, then the schematic's fixed components; always true.
    bool xconstructCardPoints (XDeviceIOCard* card, juce::uint32 limit, int slotNumber, int kind, VelmarIOType type,
                               VelmarIOBehavior direction, juce::Array<XIO*>& oldList, juce::Array<XIO*>& newList,
                               int& cursor, int& count) override;

private:
    // Makes the own control device from its element; false (nothing kept) when it fails.
    bool xloadOwnControlDevice (juce::XmlElement& element);
    // Gives the own control device's pages this device's project ID.
    void xretargetOwnControlDevice (juce::uint16 projectID);
    void xplaceNetworkCard (int slot, VelmarObjectID cardModuleID, int count);
    // The network logic and control tables from the links of the network input points.
    void xfillNetworkTables (XDSPOrvaneNetlist& netlist);
    // The generic protocols of the project's control logic into the netlist; false when they
    // cannot be exported.
    bool xexportControlLogicProtocols (XDSPOrvaneNetlist& netlist, const juce::File& file);
    // The option of property 165 or 166.
    bool& xoption (VelmarPropertyID property);
};
