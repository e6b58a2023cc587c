#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XParameterDefinition.h"

// Processing and memory cost of a module kind on one device family (figures at the lowest
// sampling rate, in the units of the processor definition).
struct XDSPModuleResource
{
    static constexpr int C_numMemoryKinds = 7;

    int mipsBase = 0;
    int mips1Channel = 0;
    int mipsAddChannel = 0;
    int memBase[C_numMemoryKinds] = {};
    int mem1Channel[C_numMemoryKinds] = {};
    int memAddChannel[C_numMemoryKinds] = {};
    bool channelOnly = false;
    bool mipsHardcode = false;
    bool dmHardcode = false;
    int perCoreLimit = 0;
    bool singleMips = false;
    int singleMipsGroup = 0;
    int singleDMGroup = 0;
    int singleDMBase[C_numMemoryKinds] = {};
};

// A DSP or logic module kind: IO points, parameters, costs per device family, processor and
// sampling-rate restrictions, exclusive modules, band and delay choices and flags.
class XDSPModuleDefinition : public XConnectivityObjectDefinition
{
public:
    XDSPModuleDefinition() = default;
    ~XDSPModuleDefinition() override;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    bool XisModuleSupportByProcessor (const juce::String& processorName) const;
    bool XisModuleSupportSamplingRate (int samplingRate) const;

    // The parameter of that ID, or null.
    XParameterDefinition* XgetParameterDefinition (int parameterID) const;

    static const juce::StringArray C_frequencyName;  // "FRQ_1" .. "FRQ_32"
    static const juce::StringArray C_delayName;      // "DELAY_1" .. "DELAY_8"
    static constexpr int C_maxExclusiveModules = 255;

    juce::String supportedProcessor;
    juce::String excludedProcessor;
    juce::String excludedSamplingRate;
    juce::Array<int> exclusiveModuleIDs;
    bool obsolete = false;
    bool isSignalSource = false;
    bool isSignalOutput = false;
    bool isUseAux = false;
    bool isMultiFrequency = false;
    bool isPhysicalIO = false;
    bool isNetworkIO = false;
    bool isXIONetworkIO = false;
    bool noPreset = false;
    bool supportExportConfig = false;

    // 0 older family (DSP_KALIMBRE_MIPS), 1 newer family (DSP_ORVANE_MIPS).
    XDSPModuleResource resources[2];

    juce::Array<int> bandCounts;
    juce::StringArray bandTexts;
    juce::Array<int> delayCounts;
    juce::StringArray delayTexts;

    // Parameter ID (0..127) -> owned definition, and the IDs in the order added.
    juce::HashMap<int, XParameterDefinition*> parameters { 101 };
    juce::Array<juce::int8> parameterOrder;

private:
    void xloadResource (const juce::XmlElement* child, XDSPModuleResource& resource);
    template <class ParameterKind>
    void xloadParameters (juce::XmlElement* element, const char* tag);
};
