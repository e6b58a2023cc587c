#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDeviceProxy.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "ids/XOrvaneFirmware.h"
#include "ids/XOrvaneRecoveryFirmware.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include <cstdio>

namespace
{
    constexpr int C_recoveryFileTypeRow = 213;
    constexpr int C_loadErrorRow = 214;
    constexpr int C_bootIDNotSupportedRow = 301;

    // Kinds 4 and 5 take their image without the boot ID check.
    bool xrecoveryKindChecksBootID (VelmarOrvaneRecoveryType kind)
    {
        return kind != 4 && kind != 5;
    }
}

XOrvaneDeviceProxy* XOrvanePhysicalDevice::xorvaneProxy() const
{
    return dynamic_cast<XOrvaneDeviceProxy*> (deviceProxy.get());
}

juce::uint16 XOrvanePhysicalDevice::XreadRecoveryFileBootID (const juce::File& file)
{
    if (! file.existsAsFile())
        return 0;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != file.getSize() || bytes.getSize() < 6)
        return 0;
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    if (XUtility::XcalculateCRC32 (b + 4, bytes.getSize() - 4) != XDeviceImageFile::XgetBE32 (b))
        return 0;
    return XDeviceImageFile::XgetBE16 (b + 4);
}

bool XOrvanePhysicalDevice::XperformDeviceFirmwareUpgrade (VelmarFirmwareType type, juce::File& file, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = xorvaneProxy();
    if (! xupgradeMayStart (proxy, errorText))
        return false;

    firmware = new XOrvaneFirmware();
    if (! firmware->XloadFirmwareFile (type, file, errorText))
        return xreleaseFirmware();
    // The family's images carry no boot text; the model must still name its boot ID.
    if (type == VELMAR_FIRMWARE_ORVANE_XFW && xbootID() == 0)
        return xreleaseFirmware();
    return proxy->XloadFirmwareFile (firmware.get(), errorText);
}

bool XOrvanePhysicalDevice::XperformDeviceNetworkRecovery (VelmarFirmwareType type, juce::File& file, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = xorvaneProxy();
    if (! xupgradeMayStart (proxy, errorText))
        return false;

    // A file whose CRC does not hold, or made for another model, is refused before anything is
    // built from it; the slot keeps what it held.
    const auto bootID = xbootID();
    if (type != VELMAR_FIRMWARE_ORVANE_XFW || bootID == 0 || XreadRecoveryFileBootID (file) != bootID)
    {
        errorText = XLiteral::get (C_bootIDNotSupportedRow);
        return false;
    }

    // The recovery files stay in the data folder whatever happens; the next recovery replaces them.
    XOrvaneRecoveryFirmware::Ptr recovery (new XOrvaneRecoveryFirmware (XOrvaneRecoveryFirmware::C_networkRecovery));
    firmware = recovery.get();
    if (! recovery->XloadDataFromFirmwareFile (file) || ! recovery->XprepareNetworkRecoveryBuffer())
    {
        errorText = XLiteral::get (C_loadErrorRow);
        return xreleaseFirmware();
    }
    return proxy->XloadFirmwareFile (firmware.get(), errorText);
}

bool XOrvanePhysicalDevice::XperformDeviceUSBFirmwareRecovery (VelmarOrvaneRecoveryType kind, const juce::String& port,
                                                               juce::File& file, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // A device in recovery is not on the network: no online check.
    auto* proxy = xorvaneProxy();
    if (proxy == nullptr)
        return false;

    XOrvaneRecoveryFirmware::Ptr recovery (new XOrvaneRecoveryFirmware (kind));
    firmware = recovery.get();
    const auto bootID = xbootID();
    if (bootID == 0 || ! recovery->XloadDataFromFirmwareFile (file))
    {
        errorText = XLiteral::get (C_loadErrorRow);
        return xreleaseFirmware();
    }
    const auto high = (juce::uint8) (bootID >> 8), low = (juce::uint8) (bootID & 0xFF);
    if (xrecoveryKindChecksBootID (kind) && (recovery->XgetIDByte1() != high || recovery->XgetIDByte2() != low))
    {
        char found[8] = {};
        std::snprintf (found, sizeof (found), "%2x%2x", (unsigned) recovery->XgetIDByte1(), (unsigned) recovery->XgetIDByte2());
        errorText = XLiteral::get (C_recoveryFileTypeRow) + juce::String::toHexString ((int) bootID) + "->" + juce::String (found);
        return xreleaseFirmware();
    }
    recovery->XsetSerialPortName (port);
    return proxy->XloadUSBFirmwareFile (firmware.get(), errorText);
}

// ---- Touch-screen panel ----

bool XGlintaPhysicalDevice::XperformDeviceFirmwareUpgrade (VelmarFirmwareType type, juce::File& file, juce::String& errorText)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* proxy = dynamic_cast<XGlintaDeviceProxy*> (deviceProxy.get());
    if (! xupgradeMayStart (proxy, errorText))
        return false;

    // Only the panel's system package; another kind is refused without a text.
    firmware = new XVelmarFirmware();
    if (type != VELMAR_FIRMWARE_ANDROID_ZIP || ! firmware->XloadFirmwareFile (type, file, errorText))
        return xreleaseFirmware();
    return proxy->XloadFirmwareFile (firmware.get(), errorText);
}
