#pragma once
#include "foundation/XJuceHeaders.h"
#include <memory>

class XDeviceID;

// What the parameter proxies and their manager ask of a device proxy manager: a copy of a
// device's identity (so that no pointer into a device proxy leaves its manager) and the device
// proxy's online flag. The older-family manager is asked first, the newer-family one second;
// each registers itself here while it exists.
class XDeviceProxyDirectory
{
public:
    enum Family { XOLDER_FAMILY = 0, XNEWER_FAMILY = 1, XNUM_FAMILIES = 2 };

    virtual ~XDeviceProxyDirectory() = default;

    // A copy of the device's identity, of its family's kind; null when the manager has no
    // proxy of the device.
    virtual std::shared_ptr<XDeviceID> XcopyDeviceIdentity (juce::uint64 deviceID) = 0;
    // True, with the device proxy's online flag, when the manager has a proxy of the device.
    virtual bool XgetDeviceOnlineStatus (juce::uint64 deviceID, bool& online) = 0;

    // Registers a family's manager (null: none). Unregister before the manager is deleted and
    // once nothing can ask any more (the proxy workers have ended).
    static void XsetDirectory (Family family, XDeviceProxyDirectory* directory);
    // The first family whose manager knows the device gives the identity; null when none does.
    static std::shared_ptr<XDeviceID> XfindDeviceIdentity (juce::uint64 deviceID);
    // Whether a family's manager knows the device, with its device proxy's online flag.
    static bool XfindDeviceOnlineStatus (juce::uint64 deviceID, bool& online);
};
