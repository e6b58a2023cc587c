#pragma once
#include "foundation/XJuceHeaders.h"

// What a network-audio point asks of the design device that carries the point feeding it:
// the Dante device name of the physical device that design device is mapped to. The design
// device base implements it.
class XDanteSourceDevice
{
public:
    virtual ~XDanteSourceDevice() = default;
    // Empty when the device is not mapped.
    virtual juce::String XgetMappedDanteDeviceName() = 0;
};
