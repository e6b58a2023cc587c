#pragma once
#include "containers/XBaseContainer.h"
#include "containers/XProjectDeviceInterfaces.h"
#include "containers/XControlPanelChildInterfaces.h"
#include "compiler/XSchematicDeviceIO.h"
#include "live/XPhysicalDevice.h"
#include "live/XPhysicalDeviceStatusListener.h"
#include "model/XDanteSourceDevice.h"
#include "ids/XDeviceGenericParameterID.h"
#include <optional>

class XGenericParameterIDDescription;

// What a compile found on the unit: 0 no comparison made, 1 the unit holds what was compiled,
// 2 the netlist, design text, touch-panel file or a preset differs, 3 the device is driven
// through its control address, 4 the unit runs at another sampling rate.
enum VelmarDSPNetlistModifiedType : juce::int32
{
    VELMAR_NETLIST_NOT_COMPARED = 0,
    VELMAR_NETLIST_SAME = 1,
    VELMAR_NETLIST_MODIFIED = 2,
    VELMAR_NETLIST_CONTROL_ADDRESS = 3,
    VELMAR_NETLIST_OTHER_RATE = 4
};

// The part every device of a design shares, whatever its family: the container of the
// device's documents (schematic, panel pages, web server, scheduler, 3rd-party control list),
// its mapping to one physical device found on the network (whose status and Dante events it
// then listens to), the address of a unit reached by IP (its control device ID) and the
// answers editors, the project, the compile and push drivers and the runtime ask of any
// device. A device class puts its connectivity component first and this part second; the
// defaults here are those of a device without definition.
// Message thread only.
class XBaseDevice : public XBaseContainer,
                    public XProjectDevice,
                    public XSchematicDeviceIO,
                    public XPhysicalDeviceStatusListener,
                    public XPhysicalDanteDeviceStatusListener,
                    public XDanteSourceDevice
{
public:
    // Listens to the physical device when one is given and takes its ID from the device's
    // proxy (0 without a proxy). Allows the children of C_allowedXMLNode; a kind narrows them.
    explicit XBaseDevice (XPhysicalDevice* physicalDevice = nullptr);
    // Lets go of the mapped physical device; the container part deletes the children.
    ~XBaseDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_OTHER; }

    virtual juce::uint16 XgetDeviceProjectPermID() { return 0; }
    // The model in the mapped physical device's identity; empty when there is none.
    virtual juce::String XgetDeviceModel();
    virtual juce::String XgetDevicePhysicalModelName() { return {}; }
    virtual juce::String XgetDevicePhysicalProcessorName() { return {}; }
    virtual bool XisDeviceFixedArchitecture() { return true; }
    virtual bool XisDeviceFixedModules() { return false; }
    // Mapped (ID not 0) to a physical device with a proxy that is online.
    virtual bool XisOnline();
    // No configured IP here.
    bool XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message) override;
    virtual int XgetNetworkViewGUIObjectID() { return C_defaultNetworkViewGUIObjectID; }
    // Unmaps first (through the virtual unmapping) when mapped; then maps to the manager's
    // device of that ID. False, without a log line, when the manager knows no such device.
    virtual bool XmapPhysicalDevice (juce::int64 deviceID);
    // Stops listening to the mapped device; not mapped afterwards, ID 0. True.
    virtual bool XunMapPhysicalDevice();
    // Stores the address text; the control device ID is 0x0F in the top byte with the IPv4
    // address in the low 32 bits, or the bare top byte when the text is no address. True.
    virtual bool XsetControlDeviceID (const juce::String& ipAddress);
    // Empty address, control device ID 0. True.
    virtual bool XclearControlDeviceID();
    bool XisDSPDevice() override { return false; }
    virtual bool XisSupportImportDesign() { return false; }
    virtual bool XisSupportExportDesign() { return false; }
    virtual bool XisSupportConfigMapping() { return false; }
    bool XisSupportControlMapping() override { return false; }
    virtual XDeviceGenericParameterID* XgetGenericControlDeviceParameter() { return genericControlParameter.get(); }
    virtual const juce::OwnedArray<XGenericParameterIDDescription>* XgetGenericControlDeviceParamDescription() { return nullptr; }
    // Nothing here; the card-based devices name their Dante points after the physical device.
    virtual void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs) { juce::ignoreUnused (inputs, outputs); }
    virtual const juce::String& XgetDeviceVendor() { return C_3rdPartyVendorName; }
    // The mapped physical device's picture; the default picture when not mapped.
    virtual juce::String XgetDeviceImageName();
    virtual VelmarDSPType XgetDSPDeviceType() { return (VelmarDSPType) 0; }
    // The mapped physical device's count; 0 when not mapped.
    virtual int XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour);

    juce::uint16 XgetDeviceMaxAudioIO() override { return 0; }
    juce::uint16 XgetDeviceMaxNetworkAudioIO() override { return 0; }
    juce::uint16 XgetDeviceMaxLogicIO() override { return 0; }
    juce::uint16 XgetDeviceMaxControlIO() override { return 0; }
    juce::uint16 XgetDeviceMaxTriggerIO() override { return 0; }
    juce::uint16 XgetDeviceMaxReservedIO() override { return 0; }
    virtual juce::uint16 XgetDeviceMaxHWChannel() { return 0; }
    virtual juce::uint16 XgetDeviceHWModuleID() { return 0; }
    virtual juce::uint16 XgetDeviceMaxCPUChannel() { return 0; }
    virtual juce::uint16 XgetDeviceCPUModuleID() { return 0; }
    virtual juce::uint16 XgetDeviceMaxSysChannel() { return 0; }
    virtual juce::uint16 XgetDeviceSysModuleID() { return 0; }

    // Compile and push steps; here each does nothing and succeeds. The four maps go from a
    // device project ID to its mapped device ID (twice), to its generic device attributes and
    // to its processor kind.
    virtual void XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                           XGenericParameterMap& genericMap, XDSPTypeMap& typeMap);
    virtual bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                 XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                 VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status);
    virtual bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message);
    virtual bool XpushProjectPreProcessing (VelmarResultStatus& status, juce::String& message);
    virtual bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                               juce::String& message);
    virtual bool XpushProjectPostProcessing (VelmarResultStatus& status, juce::String& message);
    virtual bool XretreveDataFromPhysicalDevice (VelmarResultStatus& status, juce::String& message);

    // The mapped physical device going away unmaps this device; any other is ignored.
    void XdeviceDestroyedHandler (XComponent* device) override;

    // The Dante device name of the mapped physical device; empty when not mapped.
    juce::String XgetMappedDanteDeviceName() override;

    // Dante address getters of the setup screens: nothing for a null device; interface 0 or
    // 1 as the physical device answers; any other number is logged and gives nothing.
    static std::optional<XDeviceProxy::XAddress> XgetDanteDeviceIp (XPhysicalDevice* device, int interfaceNumber);
    static std::optional<XDeviceProxy::XAddress> XgetDanteDeviceSubnetMask (XPhysicalDevice* device, int interfaceNumber);
    static std::optional<XDeviceProxy::XAddress> XgetDanteDeviceGateway (XPhysicalDevice* device, int interfaceNumber);
    static bool XgetDanteDeviceDHCP (XPhysicalDevice* device, int interfaceNumber);

    // Whether the physical device counts as a Dante device: a Dante physical device, or one
    // with a Dante proxy of its own or of its Dante card.
    static bool XisDanteCapable (XPhysicalDevice* device);

    XPhysicalDevice* XgetMappedPhysicalDevice() const { return mappedPhysicalDevice; }

    // The physical device ID mapped to; 0 when not mapped (or an ID read from a file that
    // is not found on the network).
    juce::int64 mappedDeviceID = 0;
    // Not owned: the physical-device manager owns it.
    XPhysicalDevice* mappedPhysicalDevice = nullptr;
    // The dotted IPv4 address of a unit driven by IP (MAPPED_CONTROL_IP).
    juce::String controlIPText;
    // 0x0F in the top byte, the address in the low 32 bits; 0 when cleared.
    juce::int64 controlDeviceID = 0;
    std::unique_ptr<XDeviceGenericParameterID> genericControlParameter;

    static const juce::String C_allowedXMLNode[9];
    static const juce::String C_velmarVendorName;
    static const juce::String C_3rdPartyVendorName;
    static const juce::String C_deviceDefaultImageName;
    static const juce::String C_deviceDefaultScreenName;
    static const juce::Array<juce::uint64> C_emptyAvailableList;
    static constexpr int C_defaultNetworkViewGUIObjectID = 410000;
    static constexpr juce::int64 C_controlDeviceIDTag = 0x0F00000000000000LL;

protected:
    // The device's element: line feed, "<" and tag, what body writes (the component part's
    // attributes, ">", children and points), then line feed, "</", tag and ">".
    static bool xupdateDeviceElement (juce::FileOutputStream* stream, const juce::String& tag,
                                      const std::function<bool()>& body);
    // The control device ID of an address text (the bare tag when it is no address).
    static juce::int64 xcontrolDeviceIDFromText (const juce::String& ipAddress);
    // The status list always, the two Dante lists for a Dante-capable device.
    void xlistenTo (XPhysicalDevice& device);
    void xstopListeningTo (XPhysicalDevice& device);
};
