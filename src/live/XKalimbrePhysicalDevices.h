#pragma once
#include "live/XPhysicalDevice.h"
#include "live/XDantePhysicalDevice.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "ids/XVelmarFirmware.h"
#include "ids/XVelmarNetworkConfig.h"

class XKalimbreDeviceProxy;

// USB recovery kinds: 0 a device-specific image, 1 a generic image rewritten to the device's
// boot ID; the newer family knows more.
constexpr VelmarOrvaneRecoveryType VELMAR_RECOVERY_DEVICE_IMAGE = 0;
constexpr VelmarOrvaneRecoveryType VELMAR_RECOVERY_GENERIC_IMAGE = 1;

// Physical device of an older-family device: its vendor and picture, the Dante addresses of
// the device itself when no Dante card is attached, the USB status texts, login, the Dante
// interface settings and the firmware operations. Each operation checks the device and the
// file, keeps the firmware object it made in its slot and hands it to the proxy, which
// transfers it on a pooled worker; a true result only says that the hand-over took place.
// Message thread only.
class XKalimbrePhysicalDevice : public XPhysicalDevice
{
public:
    explicit XKalimbrePhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy) {}
    ~XKalimbrePhysicalDevice() override;

    int XgetNetworkViewGUIObjectID() override { return 410001; }
    juce::String XgetDeviceVendor() override;
    juce::String XgetDeviceImageName() override;
    std::optional<XDeviceProxy::XAddress> XgetDanteDeviceIp (int n) override;
    std::optional<XDeviceProxy::XAddress> XgetDanteDeviceSubnetMask (int n) override;
    std::optional<XDeviceProxy::XAddress> XgetDanteDeviceGateway (int n) override;
    bool XgetDanteDeviceDHCP (int n) override;
    void actionListenerCallback (const juce::String& message) override;

    // Logs in with the password typed on this host; true when it is the device's (or forced).
    bool XloginToDevice (const juce::String& password, bool force);
    // Queues the device's own address settings with the given Dante interface settings
    // (interface 1 first; four bytes per address).
    bool XsetDeviceDanteEthernet (const juce::uint8* ip1, const juce::uint8* mask1, const juce::uint8* gateway1, bool dhcp1,
                                  const juce::uint8* ip2, const juce::uint8* mask2, const juce::uint8* gateway2, bool dhcp2);

    // ---- Firmware; errorText gets the text to show on a refusal ----
    virtual bool XperformDeviceFirmwareUpgrade (VelmarFirmwareType type, juce::File& file, juce::String& errorText);
    virtual bool XperformDeviceNetworkRecovery (VelmarFirmwareType type, juce::File& file, juce::String& errorText);
    virtual bool XperformDeviceUSBFirmwareRecovery (VelmarOrvaneRecoveryType kind, const juce::String& port, juce::File& file,
                                                    juce::String& errorText);

    // The firmware object of the last operation that kept one; null when none.
    XVelmarFirmware* XgetFirmwareObject() const { return firmware.get(); }
    XVelmarNetworkConfig* XgetNetworkConfig() const { return networkConfig.get(); }
    // Keeps the record of the latest network setup request (replacing the one kept before).
    void XsetNetworkConfig (XVelmarNetworkConfig* config) { networkConfig = config; }

    static const juce::String C_velmarVendorName;
    // Boot text of a generic USB recovery image.
    static constexpr juce::uint16 C_genericBootID = 0x4040;

protected:
    XKalimbreDeviceProxy* xkalimbreProxy() const;
    // BOOT_ID of the proxy's device definition; 0 without one.
    juce::uint16 xbootID() const;
    // Whether an upgrade may start: false without the proxy, and with the "not online" text
    // when the device is offline.
    static bool xupgradeMayStart (const XDeviceProxy* proxy, juce::String& errorText);
    // Empties the firmware slot; false, for the refusal it ends.
    bool xreleaseFirmware();

    XVelmarNetworkConfig::Ptr networkConfig;
    XVelmarFirmware::Ptr firmware;

private:
    JUCE_DECLARE_NON_COPYABLE (XKalimbrePhysicalDevice)
};

// The families' kinds, told apart by their network-view boxes.
template <int BoxID, typename Base = XKalimbrePhysicalDevice>
class XKalimbrePhysicalDeviceKind : public Base
{
public:
    using Base::Base;
    int XgetNetworkViewGUIObjectID() override { return BoxID; }
};

class XKalimbreDSPPhysicalDevice : public XKalimbrePhysicalDeviceKind<410002>
{
public:
    using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind;
    // Writes the design the device runs, with its presets and current values, as a schematic
    // file; true when the file was written.
    bool XexportDeviceSchamaticAndPresetToFile (juce::File& file);
};

class XKalimbreMiniPhysicalDevice : public XKalimbrePhysicalDeviceKind<410003> { public: using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind; };
class XKalimbreTouchPhysicalDevice : public XKalimbrePhysicalDeviceKind<410004> { public: using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind; };
class XKalimbrePCPhysicalDevice : public XKalimbrePhysicalDeviceKind<410005> { public: using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind; };
class XKalimbreSMPhysicalDevice : public XKalimbrePhysicalDeviceKind<410006> { public: using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind; };
// A newer-family control device: the older family's firmware operations.
class XOrvaneControlPhysicalDevice : public XKalimbrePhysicalDeviceKind<410009> { public: using XKalimbrePhysicalDeviceKind::XKalimbrePhysicalDeviceKind; };

// An RS232-over-IP bridge.
class XIP232PhysicalDevice : public XPhysicalDevice
{
public:
    using XPhysicalDevice::XPhysicalDevice;
    int XgetNetworkViewGUIObjectID() override { return 410010; }
    juce::String XgetDeviceVendor() override;
};
