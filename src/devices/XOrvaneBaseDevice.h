#pragma once
#include "model/XCardConnectivityComponent.h"
#include "devices/XBaseDevice.h"

class XSystemNetworkAudioIO;

// Base of the card-based devices: the card-connectivity component joined with the design-
// device part. It answers the design-device questions from the newer-family device
// definition, saves the mapping (MAPPED_DEVICE_ID, MAPPED_CONTROL_IP), maps itself after
// loading when its map-on-load flag is set, checks Dante output labels, and carries the
// family's generic compile step and the Dante channel setup around a push.
class XOrvaneBaseDevice : public XCardConnectivityComponent, public XBaseDevice
{
public:
    explicit XOrvaneBaseDevice (XPhysicalDevice* physicalDevice = nullptr) : XBaseDevice (physicalDevice) {}

    // ---- object and component ----
    // Sets the map-on-load flag, then the card part, the device point tables and paste bit 0.
    void XobjectInitialize() override;
    // The card part's clone; mapping, control address and the flag are not copied.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // The card part's load, then the mapping when the flag is set and the ID is above 0 (its
    // result does not count).
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The card part's attributes, then MAPPED_DEVICE_ID when not 0 and MAPPED_CONTROL_IP
    // (escaped) when not empty.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    // The card part's properties, then manufacturer (20) and model (42).
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XpropagateChildModifiedState (bool modified) override;
    // The component's drawing, then the device picture fitted to the box below the title.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override;
    // The device's manufacturer and model (the definition's, unless the component overrides
    // them), the component's row, then its IO cards counted by name in the configuration.
    void XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                       bool newItem, int& itemNumber, int& subNumber) override;
    // Refuses an empty label or a duplicate among this device's Dante outputs for a Dante
    // output point; otherwise the connectivity component decides.
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                      juce::String& name, juce::String& refusal) override;
    bool XtriggerConnectivityComponentLabelChange (bool, XComponent*, XComponent*, bool, juce::String&) override { return true; }
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, juce::String&) override
    {
        return true;
    }
    juce::uint16 XgetAssociatedDeviceProjectID() override { return componentID; }

    // ---- design device ----
    juce::uint16 XgetDeviceProjectPermID() override { return componentID; }
    juce::String XgetDeviceModel() override;
    juce::String XgetDevicePhysicalModelName() override;
    juce::String XgetDevicePhysicalProcessorName() override;
    bool XisDeviceFixedArchitecture() override;
    bool XisDeviceFixedModules() override;
    // True, with the three-part message, when the address is this device's control address.
    bool XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message) override;
    int XgetNetworkViewGUIObjectID() override;
    bool XmapPhysicalDevice (juce::int64 deviceID) override;
    bool XunMapPhysicalDevice() override;
    bool XsetControlDeviceID (const juce::String& ipAddress) override;
    bool XclearControlDeviceID() override;
    // Crossed on purpose: import answers the definition's export flag and export its import flag.
    bool XisSupportImportDesign() override;
    bool XisSupportExportDesign() override;
    bool XisSupportConfigMapping() override;
    bool XisSupportControlMapping() override;
    // Names the Dante points after the mapped Dante-capable device's channels.
    void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs) override;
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
    // Dante channel setup around a push, only with a mapped Dante-capable device: transmit
    // channels muted before, labels, names and subscriptions set, unmuted after.
    bool XpushProjectPreProcessing (VelmarResultStatus& status, juce::String& message) override;
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    bool XpushProjectPostProcessing (VelmarResultStatus& status, juce::String& message) override;

    // When set, loading maps the device to the physical device the file names. Set by
    // XobjectInitialize; the runtime clears it before it loads its panel configuration.
    bool mapOnLoad = false;

    static const juce::StringArray C_emptyStringArray;

protected:
    // The Dante-capable mapped physical device, or null.
    XPhysicalDevice* xdanteDevice() const;
    // The network-audio points among the first count entries of a point list, in order.
    static juce::Array<XSystemNetworkAudioIO*> xnetworkAudioPoints (const juce::Array<XIO*>& list, int count);
    void xsetTransmitMute (bool muted);
};
