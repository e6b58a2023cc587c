#pragma once
#include "model/XCardConnectivityComponent.h"
#include "devices/XConnectedDevice.h"

// Base of the card-based devices: the card-connectivity component joined with the design-
// device part. It answers the design-device questions from the newer-family device
// definition, saves the mapping (MAPPED_DEVICE_ID, MAPPED_CONTROL_IP), maps itself after
// loading when its map-on-load flag is set, checks Dante output labels, and carries the
// family's generic compile step and the Dante channel setup around a push.
class XOrvaneBaseDevice : public XConnectedDevice<XCardConnectivityComponent>
{
public:
    explicit XOrvaneBaseDevice (XPhysicalDevice* physicalDevice = nullptr) : XConnectedDevice (physicalDevice) {}

    // ---- object and component ----
    // Sets the map-on-load flag, then the card part, the device point tables and paste bit 0.
    void XobjectInitialize() override;
    // The card part's clone; mapping, control address and the flag are not copied.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The card part's load, then the mapping when the flag is set and the ID is above 0 (its
    // result does not count).
    bool XloadXML (juce::XmlElement* element) override;
    // The device's manufacturer and model (the definition's, unless the component overrides
    // them), the component's row, then its IO cards counted by name in the configuration.
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;
    bool XtriggerConnectivityComponentLabelChange (bool, XComponent*, XComponent*, bool, juce::String&) override { return true; }
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, juce::String&) override
    {
        return true;
    }

    // ---- design device ----
    juce::String XgetDeviceModel() override;
    juce::String XgetDevicePhysicalModelName() override;
    juce::String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    bool XisDeviceFixedModules() override;
    int XgetNetworkViewGUIObjectID() override;
    // Crossed on purpose: import answers the definition's export flag and export its import flag.
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    juce::String XgetDeviceImageName() override;
    VelmarDSPType XgetDSPDeviceType() override;
    int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour) override;
    juce::uint16 XgetDeviceMaxAudioIO() override;
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override;
    juce::uint16 XgetDeviceMaxReservedIO() override;
    juce::uint16 XgetDeviceMaxLogicIO() override;
    juce::uint16 XgetDeviceMaxControlIO() override;
    juce::uint16 XgetDeviceMaxTriggerIO() override;
    juce::uint16 XgetDeviceHWModuleID() override;
    juce::uint16 XgetDeviceSysModuleID() override;
    juce::uint16 XgetDeviceCPUModuleID() override;
    juce::uint16 XgetDeviceMaxHWChannel() override;
    juce::uint16 XgetDeviceMaxSysChannel() override;
    juce::uint16 XgetDeviceMaxCPUChannel() override;
    // The family's generic step: whether the device is mapped (or has a control address) and
    // what the unit is; the maps are not used.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // The Dante unit's channels set after the points (a text whenever it differs from the
    // unit's), only with a mapped Dante-capable device and not with the second flag.
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;

    // When set, loading maps the device to the physical device the file names. Set by
    // XobjectInitialize; the runtime clears it before it loads its panel configuration.
    bool mapOnLoad = false;

    static const juce::StringArray C_emptyStringArray;

protected:
    // The newer-family device definition.
    const XManufacturerDefinition* xmodelDefinition() const override;
};
