#pragma once
#include "devices/XKalimbreDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XUniqueName.h"

class XSchematicContainer;
class XProjectContainer;

// The older family's DSP processor of a design ("KALIMBRE_DEVICE"): a DSP device whose only
// child is its schematic. It keeps the schematic's fixed components and available IO in step
// with its model, carries its point labels to the schematic's IO modules, answers the
// project's preset and 3rd-party questions from the schematic, compiles the schematic into
// four images (netlist, presets, design text, 3rd-party configuration) that it holds until
// the push hands them to the unit's proxy, and writes and reads its schematic as a file.
// Message thread only.
class XKalimbreDSPDevice : public XKalimbreDevice, public XDSPBaseDevice
{
public:
    explicit XKalimbreDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XKalimbreDSPDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_DSP; }
    bool XisDSPDevice() override { return true; }

    // ---- XML and model (XKalimbreDSPDevice.cpp) ----
    // The "KALIMBRE_DEVICE" element around the family's attributes, children, points and
    // master card.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The card part (mapping when the flag is set), the schematic's fixed components from
    // the model, then the 3rd-party count and names rebuilt.
    bool XloadXML (juce::XmlElement* element) override;
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceKey, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceKey) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey, juce::uint16 componentID,
                                                          juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceKey,
                                                             juce::uint16 componentID) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* other,
                                                   bool byOrdinal, juce::String& label) override;
    // Labels the schematic's IO module point that stands for the device point.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* other,
                                                                 juce::String& label) override;
    // A schematic from the model's template with its fixed components set; none (logged)
    // when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // The schematic editor (220001); panel type 0.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // Sets the schematics' panel name, fixed components, DSP type, cores, available IO (type
    // 0 models) and resources from the model.
    void xupdateSchematicPhysicalIO();

    // ---- presets and 3rd-party control configurations (XKalimbreDSPDevicePresets.cpp) ----
    juce::String XgetDSPModuleName (juce::uint16 moduleID) override;
    juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter) override;
    void XgetDSPModuleParameterRange (juce::uint16 moduleID, juce::uint8 parameter, double& minimum, double& maximum,
                                      int& rawMinimum, int& rawMaximum, juce::String& unit) override;
    // Online: command 21 to the older-family unit's proxy (a unit of another kind: true,
    // nothing sent); offline: the schematic applies the preset.
    bool XactivateDevicePreset (bool online, juce::uint16 presetID) override;
    bool XhasPresetDefined (juce::uint16 presetID) override;
    bool Xhas3rdPartyConfigDefined() override;
    bool XsetCurrentValueToPreset (juce::uint16 presetID) override;
    bool XcopyPresetValues (juce::uint16 sourceID, juce::uint16 targetID) override;
    bool XremovePresetValues (juce::uint16 presetID) override;
    bool Xcheck3rdPartyControlConfigName (juce::String& name) override;
    void Xcheck3rdPartyControlConfigCount (juce::uint32& count) override;
    void Xregenerate3rdPartyControlNameChecker() override;
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override;
    void XfillDevicePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID) override;
    juce::uint32 Xget3rdPartyControlConfigCount() override { return thirdPartyCount; }
    bool Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& name) override;
    bool Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID) override;

    // ---- compile, push and schematic files (XKalimbreDSPDeviceCompile.cpp) ----
    // Makes the four images for the mapped older-family DSP unit and, when it is online,
    // compares them with what it reports (modified 1 or 2). Not mapped: status 1, true. No
    // project or preset list: status 2, false, the old images kept. A failed compile drops
    // all four images.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // Hands the images to the unit's proxy (command 14 with the first flag, else 13), drops
    // them whatever happens, then sets up the Dante channels. False with a message line when
    // not mapped, without images or when the proxy refuses.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;
    // The unit's current values into the schematic when it is an older-family DSP unit online.
    bool XretreveDataFromPhysicalDevice (VelmarResultStatus& status, juce::String& message) override;
    // The schematic as a design file; false without one.
    bool XexportSchematic (const juce::File& file) override;
    // Replaces the schematic by the file's when it is for the model's DSP type; the message
    // is replaced by the reason on failure, and the old schematic stays.
    bool XimportSchematic (const juce::File& file, juce::String& message) override;

    // The compile's work, shared with the console: the schematic (the first in the child
    // list) compiled into the images for the unit, its design text written to a working file
    // and read back into the schematic image with its hash. False with a message line (and
    // status 2 unless the unit is not mapped) on failure; the working file never stays.
    static bool XgenericCompileDSPDevice (XSchematicDeviceIO* device, const juce::Array<XBaseObject*>& children,
                                          const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                          XDSPKalimbreNetlist* netlist, XDSPKalimbrePreset* presets,
                                          XDSPVelmarSchematic* schematic, XDSPKalimbre3rdPartyControlConfig* configuration,
                                          VelmarResultStatus& status, juce::String& message);
    // The push's work, shared with the console: checks the unit, the images and the
    // schematic, records the unit among the pushed devices and queues the transfer on its
    // proxy (command 14 when full, else 13). False with a message line when it cannot.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, const juce::Array<XBaseObject*>& children,
                                                     juce::int64 deviceID, XPhysicalDevice* physicalDevice,
                                                     XDSPKalimbreNetlist* netlist, XDSPKalimbrePreset* presets,
                                                     XDSPVelmarSchematic* schematic,
                                                     XDSPKalimbre3rdPartyControlConfig* configuration,
                                                     juce::Array<XPhysicalDevice*>& devices, bool full, juce::String& message);

    // The first child when it is a schematic.
    XSchematicContainer* XgetSchematic() const;
    // The children that are schematics, in child order.
    juce::Array<XSchematicContainer*> XgetSchematics() const;
    // The project the device lies in, walking up the parents; null outside one.
    XProjectContainer* XgetProject() const;
    // Releases the four images.
    void XreleaseImages();

    // The images of the last compile, released by the push.
    XDSPKalimbreNetlist::Ptr netlistImage;
    XDSPKalimbrePreset::Ptr presetImage;
    XDSPVelmarSchematic::Ptr schematicImage;
    XDSPKalimbre3rdPartyControlConfig::Ptr thirdPartyImage;
    // The names of the schematic's 3rd-party control configurations, and their number.
    XUniqueName thirdPartyNames;
    juce::uint32 thirdPartyCount = 0;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    // The working file's name after the device ID and "temp_".
    static const juce::String C_schematicTempFileName;
    static constexpr VelmarObjectID C_schematicObjectID = 130005;
    static constexpr VelmarObjectID C_schematicEditorObjectID = 220001;
    // Presets 0 to 69 go to the unit and are compared.
    static constexpr int C_numDevicePresets = 70;
    // Largest design text handed over: 65535 blocks of 512 bytes.
    static constexpr juce::int64 C_maxSchematicTextSize = 65535LL * 512;
};
