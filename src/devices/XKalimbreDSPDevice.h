#pragma once
#include "devices/XSchematicDSPDevice.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "ids/XDSPVelmarSchematic.h"

class XProjectPresetContainer;

// The older family's DSP processor of a design ("KALIMBRE_DEVICE"): a DSP device whose only
// child is its schematic. It keeps the schematic's fixed components and available IO in step
// with its model, carries its point labels to the schematic's IO modules, answers the
// project's preset and 3rd-party questions from the schematic, compiles the schematic into
// four images (netlist, presets, design text, 3rd-party configuration) that it holds until
// the push hands them to the unit's proxy, and writes and reads its schematic as a file.
// Message thread only.
class XKalimbreDSPDevice : public XSchematicDSPDevice
{
public:
    explicit XKalimbreDSPDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XKalimbreDSPDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_DSP; }

    // ---- XML and model (XKalimbreDSPDevice.cpp) ----
    // The "KALIMBRE_DEVICE" element around the family's attributes, children, points and
    // master card.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The card part (mapping when the flag is set), the schematic's fixed components from
    // the model, then the 3rd-party count and names rebuilt.
    bool XloadXML (juce::XmlElement* element) override;
    // Labels the schematic's IO module point that stands for the device point.
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point, XComponent* other,
                                                                 juce::String& label) override;
    // A schematic from the model's template with its fixed components set; none (logged)
    // when it cannot be made.
    XBaseObject* XcreateDefaultChild() override;
    // Sets the schematics' panel name, fixed components, DSP type, cores, available IO (type
    // 0 models) and resources from the model.
    void xupdateSchematicPhysicalIO();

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
    // The schematic as a design file; false without one.
    bool XexportSchematic (const juce::File& file) override;
    // Replaces the schematic by the file's when it is for the model's DSP type; the message
    // is replaced by the reason on failure, and the old schematic stays.
    bool XimportSchematic (const juce::File& file, juce::String& message) override;

    // The compile's work, shared with the console: the schematic (the first in the child
    // list) compiled into the images for the unit, its design text written to a working file
    // and read back into the schematic image with its hash. False with a message line (and
    // status 2 unless the unit is not mapped) on failure; the working file never stays.
    static bool XgenericCompileDSPDevice (XSchematicDeviceIO* device, const juce::Array<XBaseObject*>& childList,
                                          const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                          XDSPKalimbreNetlist* netlist, XDSPKalimbrePreset* presets,
                                          XDSPVelmarSchematic* schematic, XDSPKalimbre3rdPartyControlConfig* configuration,
                                          VelmarResultStatus& status, juce::String& message);
    // The push's work, shared with the console: checks the unit, the images and the
    // schematic, records the unit among the pushed devices and queues the transfer on its
    // proxy (command 14 when full, else 13). False with a message line when it cannot.
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, const juce::Array<XBaseObject*>& childList,
                                                     juce::int64 deviceID, XPhysicalDevice* physicalDevice,
                                                     XDSPKalimbreNetlist* netlist, XDSPKalimbrePreset* presets,
                                                     XDSPVelmarSchematic* schematic,
                                                     XDSPKalimbre3rdPartyControlConfig* configuration,
                                                     juce::Array<XPhysicalDevice*>& devices, bool full, juce::String& message);

    // Enables in the image each of the project's presets 0 to 69 that has a name and its
    // preset object; clears the others.
    static void XfillDevicePresets (XDSPKalimbrePreset& image, const XProjectPresetContainer& presets);
    // Compares the compiled images with the hashes the unit's identity reports: netlist,
    // design text, then (unless told not to) presets 0 to 69. Same (1) or modified (2).
    static VelmarDSPNetlistModifiedType XcompareWithUnit (XPhysicalDevice& unit, XDSPKalimbreNetlist& netlist,
                                                          XDSPVelmarSchematic& schematic, XDSPKalimbrePreset& presets,
                                                          bool comparePresets = true);

    // Releases the four images.
    void XreleaseImages();

    // The images of the last compile, released by the push.
    XDSPKalimbreNetlist::Ptr netlistImage;
    XDSPKalimbrePreset::Ptr presetImage;
    XDSPVelmarSchematic::Ptr schematicImage;
    XDSPKalimbre3rdPartyControlConfig::Ptr thirdPartyImage;

    static const juce::String C_elementName;
    // The working file's name after the device ID and "temp_".
    static const juce::String C_schematicTempFileName;
    // Presets 0 to 69 go to the unit and are compared.
    static constexpr int C_numDevicePresets = 70;
    // Largest design text handed over: 65535 blocks of 512 bytes.
    static constexpr juce::int64 C_maxSchematicTextSize = 65535LL * 512;

protected:
    // An older-family DSP unit and its proxy.
    XPhysicalDevice* xgetFamilyUnit() const override;
    XBaseProxy* xgetFamilyProxy (XPhysicalDevice& unit) const override;
};
