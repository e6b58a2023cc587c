#pragma once
#include "modules/dsp/XDSPActionTriggerCompilableComponent.h"
#include "modules/XIOBufferSequenceScope.h"
#include "containers/XBaseContainer.h"
#include "ids/XDSPVelmarNetlist.h"
#include "ids/XDSPVelmarPreset.h"
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include <functional>
#include <memory>

// Drives the DSP modules of a test schematic through one compile in the schematic
// compiler's order of calls: numberings installed for the compile, compile initialisation,
// hop levels from the sources, sequencing level by level with IO buffer numbering, resource
// estimates, cores and dynamic numbers, re-mapping on devices with several cores, then
// module records, parameters (system modules first, then by component ID), presets and
// 3rd-party configurations. It stands in for the compiler in the module tests.
class XModuleCompileDriver
{
public:
    // The device the schematic is compiled for.
    struct Device
    {
        VelmarDSPType family = VELMAR_DSP_TYPE_ORVANE;
        juce::uint32 cores = 1;
        // Older family: the counts the numbering ranges are made from.
        juce::uint16 analogCount = 8, networkCount = 0, reservedCount = 0;
        juce::uint16 logicCount = 8, controlCount = 0, triggerCount = 0;
        // Points of the device, raising the high marks after sequencing.
        juce::uint16 audioPoints = 8, networkAudioPoints = 0, logicPoints = 8, controlPoints = 0, triggerPoints = 0;
        juce::uint32 mipsLimit = 200000;
        juce::uint32 memoryLimits[7] = { 100000, 100000, 100000, 100000, 100000, 100000, 1000000 };
        int samplingRate = 0;
    };

    // The schematic's fixed modules; any may be null. They are not sequenced.
    struct SystemModules
    {
        XDSPCompilableComponent* cpu = nullptr;
        XDSPCompilableComponent* hardware = nullptr;
        XDSPCompilableComponent* system = nullptr;
        XDSPCompilableComponent* systemCore2 = nullptr;
    };

    XModuleCompileDriver (XBaseContainer& schematic, Device device, SystemModules system);
    XModuleCompileDriver (XBaseContainer& container, Device d) : XModuleCompileDriver (container, d, SystemModules()) {}

    // The whole compile. False with the message when it fails.
    bool XcompileSchematic (XDSPVelmarNetlist& netlist, XDSPVelmarPreset* presets = nullptr,
                            XDSPVelmar3rdPartyControlConfig* configuration = nullptr,
                            const juce::StringArray& presetNames = {});

    // The core of each sequenced module (by its position in the sequence); 0 by default.
    std::function<juce::uint32 (XDSPCompilableComponent&, int position)> coreOf;
    // Called while the numberings are installed, before the compile's own steps (nested compiles).
    std::function<void()> beforeSequencing;

    juce::String message;
    juce::Array<XDSPCompilableComponent*> sequence;
    juce::uint16 moduleCounter = 0;
    juce::uint16 pinTally = 0;
    juce::uint16 audioHigh = 0;
    juce::uint16 logicHigh = 0;
    bool reMapped = false;
    XIOBufferReMap audioMap;
    XIOBufferReMap logicMap;
    juce::uint32 parameterCount = 0;
    juce::uint32 meterCount = 0;

    std::unique_ptr<XUniqueAudioIOBufferID> audioNumbering;
    std::unique_ptr<XUniqueLogicIOBufferID> logicNumbering;

    static const juce::String C_invalidSequenceCode;
    static const juce::String C_exhaustedCode;
    static const juce::String C_nestedCompileCode;

private:
    bool xpreCompileSchematic();
    bool xgenerateSchematicNetlist (XDSPVelmarNetlist& netlist);
    bool xfail (const juce::String& text);
    juce::Array<XDSPCompilableComponent*> xmodules() const;
    juce::Array<XDSPCompilableComponent*> xsystemModules() const;

    XBaseContainer& schematic;
    Device device;
    SystemModules systemModules;
    juce::Array<XDSPCompilableComponent*> sortedModules;
};
