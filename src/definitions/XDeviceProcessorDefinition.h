#pragma once
#include "definitions/XObjectDefinition.h"

// One DSP processor: cores, processing power, memory per memory kind, IO maxima, system
// module IDs and sampling rates.
class XDeviceProcessorDefinition : public XObjectDefinition
{
public:
    static constexpr int C_numMemoryKinds = 7;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    int numCores = 1;                          // NUM_OF_DSP_CORE
    int maxMIPS = 0;                           // MAX_MIPS
    int maxMemory[C_numMemoryKinds] = {};      // MAX_MEM
    juce::uint16 maxAudioIO = 0;               // MAX_AUDIO_IO
    juce::uint16 maxNetworkIO = 0;             // MAX_NETWORK_IO
    juce::uint16 maxReservedIO = 0;            // MAX_RESERVED_IO
    juce::uint16 maxLogicIO = 0;               // MAX_LOGIC_IO
    juce::uint16 maxControlIO = 0;             // MAX_CONTROL_IO
    juce::uint16 maxTriggerIO = 0;             // MAX_TRIGGER_IO
    juce::uint16 hwModuleID = 0;               // HW_MOD_ID
    juce::uint16 hwModuleDefinition = 0;       // HW_MOD_DEF
    juce::uint16 sysModuleID = 0;              // SYS_MOD_ID
    juce::uint16 sysModuleDefinition = 0;      // SYS_MOD_DEF
    juce::uint16 cpuModuleID = 0;              // CPU_MOD_ID
    juce::uint16 cpuModuleDefinition = 0;      // CPU_MOD_DEF
    juce::Array<int> sampleRates;              // SAMPLE_RATES
};
