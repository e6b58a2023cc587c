#pragma once
#include "devices/XKalimbreDevice.h"

// Base of the newer family's DSP processor; it adds nothing to the card-based device.
class XOrvaneDevice : public XKalimbreDevice
{
public:
    using XKalimbreDevice::XKalimbreDevice;
};
