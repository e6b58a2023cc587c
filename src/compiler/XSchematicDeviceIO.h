#pragma once
#include "foundation/XJuceHeaders.h"

// The device a DSP schematic is compiled or validated for, as far as the schematic needs it:
// the channel counts from which the IO buffer numberings are made. The design devices
// implement it.
class XSchematicDeviceIO
{
public:
    virtual ~XSchematicDeviceIO() = default;

    virtual juce::uint16 XgetDeviceMaxAudioIO() = 0;
    virtual juce::uint16 XgetDeviceMaxNetworkAudioIO() = 0;
    // Audio buffer numbers kept free after the network outputs.
    virtual juce::uint16 XgetDeviceMaxReservedIO() = 0;
    virtual juce::uint16 XgetDeviceMaxLogicIO() = 0;
    virtual juce::uint16 XgetDeviceMaxControlIO() = 0;
    virtual juce::uint16 XgetDeviceMaxTriggerIO() = 0;
};
