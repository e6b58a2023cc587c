#pragma once
#include "foundation/XJuceHeaders.h"
#include "compiler/XSchematicFacts.h"
#include "containers/XControlPanelChildInterfaces.h"
#include "compiler/XSchematicFixedModules.h"
#include "modules/dsp/XDSPCompilableComponent.h"

class XDSPVelmarNetlist;

// The netlist of a compile: module records in execution order, the parameters of the fixed
// modules, the action triggers, the parameters of the DSP modules by component ID, and the
// core headers, within the device's netlist, parameter, meter and IO pin limits.
class XSchematicNetlistWriter
{
public:
    XSchematicNetlistWriter (const XSchematicFacts& facts, const XSchematicFixedModules& fixedModules);

    bool xwrite (const juce::Array<XDSPCompilableComponent*>& sequence, const juce::Array<XDSPCompilableComponent*>& sortedModules,
                 XDSPVelmarNetlist* netlist, juce::uint32 numCores, juce::uint16 audioCounter, juce::uint16 logicCounter,
                 juce::uint16& lastInterCoreAudioBuffer, bool multiCore, XIOBufferReMap& audioReMap, XIOBufferReMap& logicReMap,
                 VelmarResultStatus& status, juce::String& message);

private:
    const XSchematicFacts& facts;
    const XSchematicFixedModules& fixedModules;

    JUCE_DECLARE_NON_COPYABLE (XSchematicNetlistWriter)
};
