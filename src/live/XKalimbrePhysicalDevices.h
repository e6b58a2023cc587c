#pragma once
#include "live/XPhysicalDevice.h"

class XKalimbreDeviceProxy;

// Physical device of an older-family device: the local login, after which the device list
// file is written again.
class XKalimbrePhysicalDevice : public XPhysicalDevice
{
public:
    explicit XKalimbrePhysicalDevice (XDeviceProxy* proxy) : XPhysicalDevice (proxy) {}

    // Logs in with the password typed on this host; true when it is the device's (or forced).
    bool XloginToDevice (const juce::String& password, bool force);

protected:
    XKalimbreDeviceProxy* xkalimbreProxy() const;
};

// The family's kinds, told apart by the network view and the setup dialogs.
class XKalimbreDSPPhysicalDevice : public XKalimbrePhysicalDevice { public: using XKalimbrePhysicalDevice::XKalimbrePhysicalDevice; };
class XKalimbreMiniPhysicalDevice : public XKalimbrePhysicalDevice { public: using XKalimbrePhysicalDevice::XKalimbrePhysicalDevice; };
class XKalimbreTouchPhysicalDevice : public XKalimbrePhysicalDevice { public: using XKalimbrePhysicalDevice::XKalimbrePhysicalDevice; };
class XKalimbrePCPhysicalDevice : public XKalimbrePhysicalDevice { public: using XKalimbrePhysicalDevice::XKalimbrePhysicalDevice; };
class XKalimbreSMPhysicalDevice : public XKalimbrePhysicalDevice { public: using XKalimbrePhysicalDevice::XKalimbrePhysicalDevice; };

// A Dante node shown as a device of its own.
class XDantePhysicalDevice : public XPhysicalDevice { public: using XPhysicalDevice::XPhysicalDevice; };

// An RS232-over-IP bridge.
class XIP232PhysicalDevice : public XPhysicalDevice { public: using XPhysicalDevice::XPhysicalDevice; };
