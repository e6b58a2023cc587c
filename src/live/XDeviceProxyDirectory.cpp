/*
 * Keeps one registered manager per family in atomic slots and answers device lookups by asking
 * each registered family in slot order, older family first, stopping at the first that knows the
 * device.
 */
#include "live/XDeviceProxyDirectory.h"
#include "ids/XDeviceID.h"
#include <atomic>

namespace
{
    std::atomic<XDeviceProxyDirectory*> C_directories[XDeviceProxyDirectory::XNUM_FAMILIES] {};
}

void XDeviceProxyDirectory::XsetDirectory (Family family, XDeviceProxyDirectory* directory)
{
    // An out-of-range family is ignored, so a bad value never writes past the two slots.
    if (family >= 0 && family < XNUM_FAMILIES)
        C_directories[family] = directory;
}

std::shared_ptr<XDeviceID> XDeviceProxyDirectory::XfindDeviceIdentity (juce::uint64 deviceID)
{
    for (auto& slot : C_directories)
        if (auto* directory = slot.load())
            if (auto identity = directory->XcopyDeviceIdentity (deviceID))
                return identity;
    return nullptr;
}

bool XDeviceProxyDirectory::XfindDeviceOnlineStatus (juce::uint64 deviceID, bool& online)
{
    for (auto& slot : C_directories)
        if (auto* directory = slot.load())
            if (directory->XgetDeviceOnlineStatus (deviceID, online))
                return true;
    return false;
}
