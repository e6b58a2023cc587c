#pragma once
#include "definitions/XObjectDefinition.h"

class XDeviceModelDefinition;
class XDeviceProcessorDefinition;

// The cards one slot (or the Dante card) may take at one sampling rate: card names,
// descriptions shown to the user and stable option numbers, in step.
struct XIOCardOptionTable
{
    juce::StringArray cardNames;
    juce::StringArray descriptions;
    juce::Array<int> optionNumbers;

    int size() const { return cardNames.size(); }
    void clear()
    {
        cardNames.clear();
        descriptions.clear();
        optionNumbers.clear();
    }
    void add (const juce::String& cardName, const juce::String& description, int optionNumber)
    {
        cardNames.add (cardName);
        descriptions.add (description);
        optionNumbers.add (optionNumber);
    }
};

// One model of a networked device (newer family, older family, 3rd-party, Dante and generic
// models): processor, point counts, channel limits, supported operations, control protocol,
// firmware kind, and its IO-card slots and options.
class XOrvaneDeviceDefinition : public XDragableDefinition
{
public:
    static constexpr int C_numSlots = 24;
    static constexpr int C_numRates = 3;
    static constexpr int C_numMemoryKinds = 7;

    XOrvaneDeviceDefinition() = default;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    // The processor's DSP core count; 1 without a processor definition.
    int XgetNumberOfDSPCores() const;

    // Tables for a rate index; indices above 2 (or below 0) use 0.
    static int XclampRateIndex (int rateIndex) { return (rateIndex < 0 || rateIndex >= C_numRates) ? 0 : rateIndex; }

    static const juce::String C_noProcessorString;                 // "NO_PROCESSOR"
    static const juce::Array<int> C_emptySamplingArray;
    static const juce::uint32 C_emptyDeviceMemory[C_numMemoryKinds];

    juce::String processorName;
    juce::String physicalModel;
    // The physical models a design of this model maps to; empty: physicalModel alone. No
    // definition attribute carries the list; whoever builds a definition may fill it.
    juce::StringArray acceptedPhysicalModels;
    juce::uint16 bootID = 0;
    juce::String childResource;
    juce::uint16 numIn = 0;
    juce::uint16 numOut = 0;
    juce::uint16 numNetIn = 0;
    juce::uint16 numNetOut = 0;
    juce::uint16 numLogIn = 0;
    juce::uint16 numLogOut = 0;
    juce::uint16 maxHWMicPreChannels = 0;
    juce::uint16 maxHWLogicOutChannels = 0;
    juce::uint16 maxHWChannels = 0;
    juce::String hwPanelName;
    juce::uint16 maxSysChannels = 0;
    juce::uint16 maxCPUChannels = 0;
    juce::uint16 maxAnalogIn = 0;
    juce::uint16 maxAnalogOut = 0;
    bool checkClock = false;
    bool dante = false;
    bool fixedArchitecture = false;
    bool fixedModules = false;
    juce::String baseName;
    bool clearData = false;
    bool exportDesign = false;
    bool importDesign = false;
    bool flash = false;
    bool mute = false;
    bool scheduler = false;
    bool controller = false;
    bool can = false;
    bool presetTrigger = false;
    bool firmwareUpgrade = false;
    bool setNetwork = false;
    bool networkTest = false;
    bool setPassword = false;
    bool remoteReset = false;
    bool orvaneControl = false;
    bool configMapping = false;
    bool controlMapping = false;
    int controlProtocol = 0;        // CTL_PCOL, 9999999 when absent
    int dspDeviceType = 0;
    int firmwareType = 0;           // FWTYPE: 1 Kalimbre_img .. 4 Orvane_xfw, 0 none
    const XDeviceModelDefinition* deviceModel = nullptr;
    const XDeviceProcessorDefinition* processor = nullptr;

    // IO cards
    bool ioCardConfigurable = false;
    int ioCardMax = 0;
    juce::String masterIOCard;
    juce::String fixedIOCard[C_numSlots];
    XIOCardOptionTable slotCardOptions[C_numSlots][C_numRates];
    bool danteOptionAvailable = false;
    juce::String danteDefaultCard[C_numRates];
    bool networkGPIOAvailable = false;
    juce::String networkLogicCard;
    juce::String networkVoltageCard;
    XIOCardOptionTable danteCardOptions[C_numRates];
    bool ioCardHardcoded = false;
    juce::Array<int> ioCardHardcode;

private:
    void xloadIOCards (const juce::XmlElement* element);
};
