#pragma once
#include "modules/dsp/XDSPModuleComponent.h"
#include "definitions/XDSPModuleDefinition.h"

class XCompilableIO;
class XDSPVelmarNetlist;
class XDSPVelmarPreset;
class XDSPVelmar3rdPartyControlConfig;

// The regular DSP processing module: the core it runs on, its resource estimate (costs and
// percentages of one core), its part in compile sequencing and the records it writes into
// the device's netlist, presets and 3rd-party control configuration.
class XDSPCompilableComponent : public XDSPModuleComponent
{
public:
    XDSPCompilableComponent();
    ~XDSPCompilableComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XreConstructIOPointsFromDefinition() override;
    bool XisSource() override;
    bool XisOutput() override;
    juce::int32 XgetCoreNumber() override { return (juce::int32) coreNumber; }

    // ---- Resource estimate ----
    // Costs from the definition's coefficients (or the fixed tables), the module's size, its
    // DSP type and the sampling rate (0 48 kHz, 1 96 kHz, 2 192 kHz); a limit of 0 leaves
    // that percentage as it was.
    void XcalculateModuleResource (juce::uint32 mipsLimit, const juce::uint32* memoryLimits, int samplingRate);
    juce::uint64 XgetMIPSCost() const { return mipsCost; }
    juce::uint64 XgetMemoryCost (int kind) const { return (kind >= 0 && kind < C_numMemoryKinds) ? memoryCosts[kind] : 0; }
    double XgetMIPSFigure() const { return mipsFigure; }
    double XgetMemoryFigure (int kind) const { return (kind >= 0 && kind < C_numMemoryKinds) ? memoryFigures[kind] : 0.0; }

    // ---- Compile sequencing ----
    bool XcompileInitialization (juce::uint16& moduleCounter, juce::uint16& pinTally);
    void XfillInSequenceArray (juce::int32 level, juce::Array<XDSPCompilableComponent*>& sequence, juce::int32& sequenced,
                               juce::uint16& audioHigh, juce::uint16& logicHigh);
    void XreMapInterCoreIOBuffers (XIOBufferReMap& audioMap, juce::uint16& audioCounter, XIOBufferReMap& logicMap,
                                   juce::uint16& logicCounter);
    void XreMapOtherIOBuffers (XIOBufferReMap& audioMap, juce::uint16& audioCounter, XIOBufferReMap& logicMap,
                               juce::uint16& logicCounter);

    // ---- Device images ----
    // The module record at its core's write position; returns the position after it. A
    // null netlist, an invalid core or a missing definition give 0xFFFF, which the
    // overflow check refuses; a word the core block refuses ends the record.
    juce::uint16 XwriteNetlistData (XDSPVelmarNetlist* netlist, bool reMapped, XIOBufferReMap& audioMap,
                                    XIOBufferReMap& logicMap);
    bool XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPVelmarNetlist* netlist);
    bool XwritePresetData (juce::uint16 presetNumber, XDSPVelmarPreset* presetImage);
    bool Xwrite3rdPartyControlConfigData (XDSPVelmar3rdPartyControlConfig* config);

    void XsetCoreNumber (juce::uint32 core) { coreNumber = core; }
    void XsetDynamicModuleNumber (juce::uint16 number) { dynamicModuleNumber = number; }
    juce::uint16 XgetDynamicModuleNumber() const { return dynamicModuleNumber; }
    XDSPModuleDefinition* XgetCachedDefinition() const { return moduleDefinition; }

    static constexpr int C_numMemoryKinds = XDSPModuleResource::C_numMemoryKinds;
    static const juce::int32 C_roomCombinerMIPs[2][32];
    static const juce::int32 C_roomCombinerDM[2][32];
    static const juce::int32 C_firMIPs[2][12];
    static const juce::int32 C_firDM[2][12];
    static const juce::int32 C_firPM[2][12];

    static const juce::String C_compileCoreTag;
    static const juce::String C_compileMIPSTag;
    static const juce::String C_compileMemoryTag;

    juce::uint32 coreNumber = 0;
    double mipsFigure = 0.0;
    double memoryFigures[C_numMemoryKinds] = {};

protected:
    // Walks the parameters of the module in the order the device images expect: channel
    // passes, then the module pass; within a pass every aux, within an aux the parameters in
    // declaration order. Calls visit for every parameter its policy admits; stops when visit
    // returns false and then returns false.
    bool xwalkParameters (const std::function<bool (XDSPParameterDefinition&, juce::uint8 channelByte, juce::uint8 aux,
                                                    int pass)>& visit,
                          const char* missingDefinitionText);

    XDSPModuleDefinition* moduleDefinition = nullptr;
    juce::uint64 mipsCost = 0;
    juce::uint64 memoryCosts[C_numMemoryKinds] = {};
    juce::uint16 dynamicModuleNumber = 0;

private:
    bool xwritePointWords (XDSPVelmarNetlist& netlist, juce::uint32 core, bool reMapped, XIOBufferReMap& audioMap,
                           XIOBufferReMap& logicMap);
    void xreMapPoint (XCompilableIO& point, XIOBufferReMap& audioMap, juce::uint16& audioCounter,
                      XIOBufferReMap& logicMap, juce::uint16& logicCounter, const char* invalidTypeText);
};
