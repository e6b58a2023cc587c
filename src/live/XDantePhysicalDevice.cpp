/*
 * Gives a Dante node that is not a known device's card its vendor name and picture, and points the
 * general device's Dante queries at its own proxy when that proxy is a Dante proxy. The picture is
 * found by matching the identity's vendor ID exactly against a fixed table whose logo names pair
 * with the IDs index by index. When nothing matches, the proxy's own picture is used.
 */
#include "live/XDantePhysicalDevice.h"
#include "ids/XDanteDeviceID.h"
#include <cstring>

// Keys as the vendor's bytes read them: some least significant byte first, some most.
const juce::uint64 XDantePhysicalDevice::C_danteKnownVendorID[C_numKnownVendors] = {
    0x72616D6C6556ull, 0x4173686C79000000ull, 0x6168616D6159ull, 0x426F736500000000ull, 0x4C4452ull,
    0x796C687341ull, 0x7466737265776F50ull, 0x546F7265747441ull, 0x4B41727261790000ull
};

// Index i here belongs to C_danteKnownVendorID[i]; two IDs map to the same logo name.
const juce::String XDantePhysicalDevice::C_danteKnownVendorLogo[C_numKnownVendors] = {
    "device_velmar_png", "device_ashley_png", "device_yamaha_png", "device_bose_png", "device_rdl_png",
    "device_ashley_png", "device_powersoft_png", "device_atterotech_png", "device_karray_png"
};

XDanteDeviceProxy* XDantePhysicalDevice::xdanteGetterProxy() const
{
    // The result is null when there is no proxy or when the proxy is not a XDanteDeviceProxy.
    return dynamic_cast<XDanteDeviceProxy*> (deviceProxy.get());
}

juce::String XDantePhysicalDevice::xinterfaceLogPrefix (const char* operation) const
{
    // The two clock-state getters keep the general device's text.
    if (std::strcmp (operation, "XgetDanteDeviceClockState") == 0 || std::strcmp (operation, "XgetDanteDeviceClockStateName") == 0)
        return XPhysicalDevice::xinterfaceLogPrefix (operation);
    return "XDanteDevice->";
}

juce::String XDantePhysicalDevice::XgetDeviceVendor()
{
    if (xdanteGetterProxy() == nullptr)
        return C_3rdPartyVendorName;
    auto identity = xdanteIdentity();
    return identity != nullptr ? identity->danteVendor : juce::String();
}

juce::String XDantePhysicalDevice::XgetDeviceImageName()
{
    if (deviceProxy == nullptr)
        return C_deviceDefaultImageName;
    auto identity = xdanteIdentity();
    // A vendor ID of 0 skips the table. The first entry with an equal ID and a non-empty logo
    // wins.
    if (identity != nullptr && identity->vendorID != 0)
        for (int i = 0; i < C_numKnownVendors; ++i)
            if (C_danteKnownVendorID[i] == identity->vendorID && C_danteKnownVendorLogo[i].isNotEmpty())
                return C_danteKnownVendorLogo[i];
    // For a Dante proxy this is C_defaultDanteDeviceImageName.
    return deviceProxy->XgetDeviceImageName();
}
