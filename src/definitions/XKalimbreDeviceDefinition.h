#pragma once
#include "definitions/XConnectivityObjectDefinition.h"

// One model of the older device family for the design side: DSP resources, point counts,
// module IDs, feature flags and the compile type of the console unit.
class XKalimbreDeviceDefinition : public XConnectivityObjectDefinition
{
public:
    static constexpr int C_numMemoryKinds = 7;

    XKalimbreDeviceDefinition();

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    static const juce::String C_noProcessorString;  // "NO_PROCESSOR"

    juce::String processorName;
    juce::String physicalModel;
    juce::String childResource;
    juce::uint16 numIn = 0;
    juce::uint16 numOut = 0;
    juce::uint16 numNetIn = 0;
    juce::uint16 numNetOut = 0;
    juce::uint16 numLogIn = 0;
    juce::uint16 numLogOut = 0;
    int maxMIPS = 0;
    juce::uint32 deviceMemory[C_numMemoryKinds] = {};  // MAX_DM -> 0, MAX_PM -> 2, MAX_EM -> 6
    juce::uint16 maxAudioIO = 0;
    juce::uint16 maxNetworkAudioIO = 0;
    juce::uint16 maxReservedIO = 0;
    juce::uint16 maxLogicIO = 0;
    juce::uint16 hwModuleID = 0;
    juce::uint16 maxHWChannels = 0;
    juce::String hwPanelName;
    juce::uint16 sysModuleID = 0;
    juce::uint16 maxSysChannels = 0;
    juce::uint16 cpuModuleID = 0;
    juce::uint16 maxCPUChannels = 0;
    bool fixedArchitecture = false;
    bool exportDesign = false;
    bool importDesign = false;
    bool orvaneControl = false;
    bool configMapping = false;
    bool controlMapping = false;
    int dspDeviceType = 0;
    int compileType = 0;       // 1 DSP .. 7 newer-family DSP, 0 other
    juce::Array<int> samplingRates;  // always { 0 }
};
