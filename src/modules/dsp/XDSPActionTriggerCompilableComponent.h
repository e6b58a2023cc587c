#pragma once
#include "modules/dsp/XDSPCompilableComponent.h"

// The newer family's device CPU module: besides its parameters it writes the preset
// triggers of its channels into the netlist's action-trigger section.
class XDSPActionTriggerCompilableComponent : public XDSPCompilableComponent
{
public:
    // For every channel whose "Trigger Type" is 1 (preset trigger), the trigger record with its
    // "Preset No."; false for a netlist of the other family or without the section, and for
    // an armed channel beyond the 64 records.
    bool XwriteActionTriggerParam (XDSPVelmarNetlist* netlist);

    static constexpr juce::uint8 C_triggerModuleType = 7;
    static constexpr juce::uint8 C_triggerTypeParameter = 7;
    static constexpr juce::uint8 C_presetNumberParameter = 8;
};
