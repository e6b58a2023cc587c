#pragma once
#include "devices/XSchematicDSPDevice.h"

// Base of the newer family's DSP processor; it adds nothing to the schematic-holding DSP
// device.
class XOrvaneDevice : public XSchematicDSPDevice
{
public:
    explicit XOrvaneDevice (XPhysicalDevice* physicalDevice = nullptr)
        : XSchematicDSPDevice (physicalDevice, "XOrvaneDSPDevice")
    {
    }
};
