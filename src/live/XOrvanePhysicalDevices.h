#pragma once
#include "live/XKalimbrePhysicalDevices.h"

class XOrvaneDeviceProxy;

// Physical device of a newer-family device: the family's firmware upgrade, the network
// recovery from a recovery file whose CRC and boot ID must match the device, and the USB
// recovery of every recovery kind. Never built itself; its kinds below are. Message thread
// only.
class XOrvanePhysicalDevice : public XKalimbrePhysicalDevice
{
public:
    using XKalimbrePhysicalDevice::XKalimbrePhysicalDevice;

    bool XperformDeviceFirmwareUpgrade (VelmarFirmwareType type, juce::File& file, juce::String& errorText) override;
    bool XperformDeviceNetworkRecovery (VelmarFirmwareType type, juce::File& file, juce::String& errorText) override;
    bool XperformDeviceUSBFirmwareRecovery (VelmarOrvaneRecoveryType kind, const juce::String& port, juce::File& file,
                                            juce::String& errorText) override;

    // The boot ID a recovery file carries: bytes 4 and 5, big-endian, when the file is at least
    // 6 bytes long and its first four bytes hold the CRC-32 of the rest; else 0.
    static juce::uint16 XreadRecoveryFileBootID (const juce::File& file);

protected:
    XOrvaneDeviceProxy* xorvaneProxy() const;
};

class XOrvaneDSPPhysicalDevice : public XKalimbrePhysicalDeviceKind<410008, XOrvanePhysicalDevice>
{
public:
    using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind;
    // Writes the design the device runs, with its presets and current values, as a schematic
    // file without card modules; true when the file was written.
    bool XexportDeviceSchamaticAndPresetToFile (juce::File& file);
};

// A wall controller.
class XTolvaPhysicalDevice : public XKalimbrePhysicalDeviceKind<410011, XOrvanePhysicalDevice>
{
public:
    using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind;
};

// A touch-screen panel: its upgrade takes only a system package; the recoveries are the
// family's.
class XGlintaPhysicalDevice : public XKalimbrePhysicalDeviceKind<410009, XOrvanePhysicalDevice>
{
public:
    using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind;
    bool XperformDeviceFirmwareUpgrade (VelmarFirmwareType type, juce::File& file, juce::String& errorText) override;
};
