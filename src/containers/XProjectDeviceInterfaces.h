#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;

// The design device kinds a project tells apart.
enum VelmarProjectDeviceKind : juce::int32
{
    VELMAR_PROJECT_DEVICE_OTHER = 0,
    VELMAR_PROJECT_DEVICE_ORVANE_CONTROL,   // XOrvaneControlDevice
    VELMAR_PROJECT_DEVICE_ORVANE_DSP,       // XOrvaneDSPDevice
    VELMAR_PROJECT_DEVICE_KALIMBRE_DSP,     // XKalimbreDSPDevice
    VELMAR_PROJECT_DEVICE_KAL_CONSOLE,      // XKalConsoleDevice
    VELMAR_PROJECT_DEVICE_KALIMBRE_SM       // XKalimbreSMDevice
};

// What a project asks of every design device among its children: its kind, whether it is a
// DSP device and takes control mapping, and whether it uses a configuration IP address.
// The design device base implements it.
class XProjectDevice
{
public:
    virtual ~XProjectDevice() = default;
    virtual VelmarProjectDeviceKind XgetProjectDeviceKind() const = 0;
    virtual bool XisDSPDevice() = 0;
    virtual bool XisSupportControlMapping() = 0;
    // True, with message filled in, when the IP is the device's configured IP.
    virtual bool XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message) = 0;
};

// What a project asks of a DSP design device: its 3rd-party control configurations, its
// presets and the names of its modules and parameters. The DSP device interface extends it.
class XProjectDSPDevice
{
public:
    virtual ~XProjectDSPDevice() = default;
    // True when no 3rd-party control configuration of the device uses the name.
    virtual bool Xcheck3rdPartyControlConfigName (juce::String& name) = 0;
    virtual juce::uint32 Xget3rdPartyControlConfigCount() = 0;
    virtual bool Xset3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID, juce::String& name) = 0;
    virtual bool Xremove3rdPartyControlConfig (juce::int32 index, juce::uint16 moduleID) = 0;
    virtual bool XhasPresetDefined (juce::uint16 presetID) = 0;
    virtual juce::String XgetDSPModuleName (juce::uint16 moduleID) = 0;
    virtual juce::String XgetDSPModuleParamName (juce::uint16 moduleID, juce::uint8 parameter) = 0;
};

// What a project keeps with a newer-family DSP device: the project's scheduler and controller
// roles, the flag of a device placed new (set by its initialisation, cleared by its XML
// reading), and its associated control devices, found among the project's children.
class XProjectRoleDevice
{
public:
    virtual ~XProjectRoleDevice() = default;
    // Rebuilds the associated control devices from their stored project IDs.
    virtual void XreGenerateAssociatedControlDeviceObject() = 0;
    // Drops the control device from the associated devices and their stored IDs.
    virtual void XremoveAssoicatedControlDevice (XBaseObject* controlDevice) = 0;

    // SCHEDULE_OPTION: the device runs the project's scheduler.
    bool scheduleOption = false;
    // CONTROLLER_OPTION: the device runs the project's control logic.
    bool controllerOption = false;
    bool freshDevice = true;
};
