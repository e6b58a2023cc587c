#pragma once
#include "live/XPhysicalDevice.h"

// The physical device of a Dante node that is no known device's Dante card: it answers its
// Dante questions from its own device proxy (the Dante proxy) and shows itself as a Dante box
// with the vendor, picture and version of its Dante identity.
class XDantePhysicalDevice : public XPhysicalDevice
{
public:
    using XPhysicalDevice::XPhysicalDevice;

    // The Dante device box, whatever the proxy.
    static constexpr int C_networkViewID = 410007;
    static constexpr int C_numKnownVendors = 9;
    // Dante vendor IDs with a logo of their own, and the logos (the design side's Dante device
    // reads the same names).
    static const juce::uint64 C_danteKnownVendorID[C_numKnownVendors];
    static const juce::String C_danteKnownVendorLogo[C_numKnownVendors];

    int XgetNetworkViewGUIObjectID() override { return C_networkViewID; }
    juce::String XgetDeviceVendor() override;
    juce::String XgetDeviceImageName() override;
    juce::String XgetDeviceVersionString() override { return XgetDanteDeviceProductVersion(); }
    juce::String XgetDeviceFullVersionString() override { return XgetDanteDeviceProductVersion(); }

protected:
    // Its own proxy when that is a Dante proxy; a Dante card, if ever attached, is not read.
    XDanteDeviceProxy* xdanteGetterProxy() const override;
    juce::String xinterfaceLogPrefix (const char* operation) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (XDantePhysicalDevice)
};
