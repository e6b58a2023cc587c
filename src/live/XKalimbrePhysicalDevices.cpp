/*
 * Implements the older family's physical device: vendor and image lookups with fallbacks, Dante
 * address queries that prefer an attached Dante card, USB status texts turned into listener calls,
 * login, and the firmware and network operations. Each operation reaches the device through the
 * proxy cast to the older-family type; when that cast gives null, a query falls back to a fixed
 * answer and an operation refuses. Firmware operations fill the firmware slot, check the file
 * against the device definition's boot ID and hand the object to the proxy, and every refusal
 * after the slot is filled empties it again.
 */
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "ids/XIP232DeviceID.h"
#include "foundation/XLogger.h"
#include "localisation/XTextTables.h"
#include <cstdio>
#include <cstring>

const juce::String XKalimbrePhysicalDevice::C_velmarVendorName ("Velmar");

namespace
{
    // Rows of the localised text table that XLiteral::get reads for the refusal messages.
    constexpr int C_notOnlineRow = 210;
    constexpr int C_notSupportedRow = 327;

    // Writes the four address bytes, or four zero bytes when the proxy has no address, so every
    // address field of the record is set.
    void xcopyAddress (juce::uint8* target, const std::optional<XDeviceProxy::XAddress>& address)
    {
        if (address.has_value())
            std::memcpy (target, address->data(), 4);
        else
            std::memset (target, 0, 4);
    }
}

XKalimbrePhysicalDevice::~XKalimbrePhysicalDevice()
{
    // Drops the kept network record first and then the firmware object.
    networkConfig = nullptr;
    firmware = nullptr;
}

XKalimbreDeviceProxy* XKalimbrePhysicalDevice::xkalimbreProxy() const
{
    // Null without a proxy or when the proxy is not an older-family one; every caller below checks
    // for that.
    return dynamic_cast<XKalimbreDeviceProxy*> (deviceProxy.get());
}

juce::uint16 XKalimbrePhysicalDevice::xbootID() const
{
    auto* proxy = xkalimbreProxy();
    const auto* deviceDefinition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    return deviceDefinition != nullptr ? deviceDefinition->bootID : (juce::uint16) 0;
}

// ---- Device information ----

juce::String XKalimbrePhysicalDevice::XgetDeviceVendor()
{
    auto* proxy = xkalimbreProxy();
    // The vendor comes from the cached device definition; without a proxy or a definition the
    // fixed Velmar vendor name is returned.
    if (const auto* deviceDefinition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr)
        return deviceDefinition->manufacturer;
    return C_velmarVendorName;
}

juce::String XKalimbrePhysicalDevice::XgetDeviceImageName()
{
    // A proxy answers for itself; only without one is the definition looked up by this object's
    // ID, and when that is no XOrvaneDeviceDefinition the default image name is returned.
    if (deviceProxy != nullptr)
        return deviceProxy->XgetDeviceImageName();
    auto* own = dynamic_cast<XOrvaneDeviceDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) objectID));
    return own != nullptr ? own->image : C_deviceDefaultImageName;
}

// Without a Dante card the device's own Dante-1 settings stand for either interface (and its
// Dante-2 DHCP flag for the DHCP state).
std::optional<XDeviceProxy::XAddress> XKalimbrePhysicalDevice::XgetDanteDeviceIp (int n)
{
    // An attached Dante card's proxy answers for interface n; otherwise n is not used, and without
    // an older-family proxy there is no address.
    if (danteProxy != nullptr)
        return danteProxy->XgetDanteDeviceIp (n);
    auto* proxy = xkalimbreProxy();
    return proxy != nullptr ? proxy->XgetDeviceDanteIPAddress (1) : std::nullopt;
}

std::optional<XDeviceProxy::XAddress> XKalimbrePhysicalDevice::XgetDanteDeviceSubnetMask (int n)
{
    if (danteProxy != nullptr)
        return danteProxy->XgetDanteDeviceSubnetMask (n);
    auto* proxy = xkalimbreProxy();
    return proxy != nullptr ? proxy->XgetDeviceDanteSubnetMaskAddress (1) : std::nullopt;
}

std::optional<XDeviceProxy::XAddress> XKalimbrePhysicalDevice::XgetDanteDeviceGateway (int n)
{
    if (danteProxy != nullptr)
        return danteProxy->XgetDanteDeviceGateway (n);
    auto* proxy = xkalimbreProxy();
    return proxy != nullptr ? proxy->XgetDeviceDanteGatewayAddress (1) : std::nullopt;
}

bool XKalimbrePhysicalDevice::XgetDanteDeviceDHCP (int n)
{
    if (danteProxy != nullptr)
        return danteProxy->XgetDanteDeviceDHCP (n);
    auto* proxy = xkalimbreProxy();
    // False without an older-family proxy.
    return proxy != nullptr && proxy->XgetDeviceDanteDHCPEnableFlag (2);
}

void XKalimbrePhysicalDevice::actionListenerCallback (const juce::String& message)
{
    if (xkalimbreProxy() != nullptr)
    {
        const auto& texts = XBaseProxy::C_actionText;
        // Only texts 11 to 13 are handled here: 11 reports both flags false, 12 sets the first and
        // 13 the second; listeners are told, a change message follows and the base handler is
        // skipped. Any other message, or a device without an older-family proxy, goes to the base
        // handler.
        for (int entry = 11; entry <= 13; ++entry)
        {
            if (message != texts[entry])
                continue;
            const bool first = entry == 12, second = entry == 13;
            statusListeners.call ([this, first, second] (XPhysicalDeviceStatusListener& l)
                                  { l.XdeviceUSBStatusChangedHandler (this, first, second); });
            xsendChangeMessage();
            return;
        }
    }
    XPhysicalDevice::actionListenerCallback (message);
}

// ---- Login and Dante interface settings ----

bool XKalimbrePhysicalDevice::XloginToDevice (const juce::String& password, bool force)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = xkalimbreProxy();
    const bool result = proxy != nullptr && proxy->XloginToDevice (password, force);
    // The device list is rebuilt whether or not the login succeeded, whenever a manager exists.
    if (auto* manager = XPhysicalDeviceManager::C_Singleton.load())
        manager->xupdateDeviceListXML();
    return result;
}

bool XKalimbrePhysicalDevice::XsetDeviceDanteEthernet (const juce::uint8* ip1, const juce::uint8* mask1, const juce::uint8* gateway1,
                                                       bool dhcp1, const juce::uint8* ip2, const juce::uint8* mask2,
                                                       const juce::uint8* gateway2, bool dhcp2)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = xkalimbreProxy();
    if (proxy == nullptr)
        return false;
    // A null address refuses the whole request before anything is kept, so the record kept before
    // stays in the slot.
    for (auto* address : { ip1, mask1, gateway1, ip2, mask2, gateway2 })
        if (address == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbrePhysicalDevice::XsetDeviceDanteEthernet: Null address passed in!");
            return false;
        }

    // A fresh record replaces the kept one: the device's current own settings (zeros for a missing
    // address) plus the eight given Dante values, interface 1 at index 0.
    networkConfig = new XVelmarNetworkConfig();
    auto& c = *networkConfig;
    xcopyAddress (c.ip, proxy->XgetDeviceIPAddress());
    xcopyAddress (c.subnetMask, proxy->XgetDeviceSubnetMaskAddress());
    xcopyAddress (c.gateway, proxy->XgetDeviceGatewayAddress());
    c.dhcp = proxy->XgetDeviceDHCPEnableFlag();
    std::memcpy (c.danteIP[0], ip1, 4);
    std::memcpy (c.danteIP[1], ip2, 4);
    std::memcpy (c.danteSubnetMask[0], mask1, 4);
    std::memcpy (c.danteSubnetMask[1], mask2, 4);
    std::memcpy (c.danteGateway[0], gateway1, 4);
    std::memcpy (c.danteGateway[1], gateway2, 4);
    c.danteDhcp[0] = dhcp1;
    c.danteDhcp[1] = dhcp2;
    // Queued for a pooled worker; true only means the hand-over took place, and the record stays
    // reachable through XgetNetworkConfig.
    return proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SET_ETHERNET, juce::var (networkConfig.get()));
}

// ---- Firmware ----

bool XKalimbrePhysicalDevice::xupgradeMayStart (const XDeviceProxy* proxy, juce::String& errorText)
{
    // A null proxy refuses without setting errorText.
    if (proxy == nullptr)
        return false;
    if (! proxy->XgetProxyOnlineStatus())
    {
        errorText = XLiteral::get (C_notOnlineRow);
        return false;
    }
    return true;
}

bool XKalimbrePhysicalDevice::xreleaseFirmware()
{
    // Returning false lets each refusal path end in a single return statement.
    firmware = nullptr;
    return false;
}

bool XKalimbrePhysicalDevice::XperformDeviceFirmwareUpgrade (VelmarFirmwareType type, juce::File& file, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = xkalimbreProxy();
    if (! xupgradeMayStart (proxy, errorText))
        return false;

    firmware = new XVelmarFirmware();
    // A file that fails to load leaves its own errorText, and the slot is emptied.
    if (! firmware->XloadFirmwareFile (type, file, errorText))
        return xreleaseFirmware();
    if (type == VELMAR_FIRMWARE_KALIMBRE_IMG)
    {
        // Device images must match the definition's boot ID; a device without a definition (boot
        // ID 0) is refused without setting errorText. Other firmware types skip this check.
        const auto bootID = xbootID();
        if (bootID == 0 || ! firmware->XvalidateFirmwareData (bootID, 0, errorText))
            return xreleaseFirmware();
    }
    return proxy->XloadFirmwareFile (firmware.get(), errorText);
}

bool XKalimbrePhysicalDevice::XperformDeviceNetworkRecovery (VelmarFirmwareType, juce::File&, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    errorText = XLiteral::get (C_notSupportedRow);
    return false;
}

bool XKalimbrePhysicalDevice::XperformDeviceUSBFirmwareRecovery (VelmarOrvaneRecoveryType kind, const juce::String& port,
                                                                 juce::File& file, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (kind != VELMAR_RECOVERY_DEVICE_IMAGE && kind != VELMAR_RECOVERY_GENERIC_IMAGE)
        return false;
    auto* proxy = xkalimbreProxy();
    if (proxy == nullptr)
        return false;

    firmware = new XVelmarFirmware();
    const auto bootID = xbootID();
    // The slot is filled first, so a boot ID of 0 refuses and empties it before the file is read.
    if (bootID == 0 || ! firmware->XloadFirmwareFile (VELMAR_FIRMWARE_KALIMBRE_IMG, file, errorText))
        return xreleaseFirmware();
    firmware->XsetSerialPortName (port);

    // A device image must carry the device's own boot ID, a generic image C_genericBootID.
    const auto expected = kind == VELMAR_RECOVERY_DEVICE_IMAGE ? bootID : C_genericBootID;
    if (! firmware->XvalidateFirmwareData (expected, 0, errorText))
        return xreleaseFirmware();
    // The size check keeps the trailer offset from going below the start of the data.
    if (kind == VELMAR_RECOVERY_GENERIC_IMAGE && firmware->XgetSize() >= (juce::uint32) XVelmarFirmware::C_trailerSize)
    {
        // The generic image takes the device's boot text: "%4x", blank-padded.
        char text[8] = {};
        std::snprintf (text, sizeof (text), "%4x", (unsigned) bootID);
        // For boot ID 0x1a3 the text is " 1a3"; only those four characters, not the terminator,
        // overwrite the first four trailer bytes.
        std::memcpy (firmware->XgetWritableData() + firmware->XgetSize() - XVelmarFirmware::C_trailerSize, text, 4);
    }
    // The serial port name set above travels with the object to the proxy.
    return proxy->XloadUSBFirmwareFile (firmware.get(), errorText);
}

// ---- RS232-over-IP bridge ----

juce::String XIP232PhysicalDevice::XgetDeviceVendor()
{
    // The bridge always reports the ID class's default manufacturer name.
    return XIP232DeviceID::C_defaultManufacture;
}
