/*
 * Writes the action-trigger records of an Orvane netlist from the module's current values, one for
 * each channel whose trigger type reads 1, carrying that channel's preset number. Any other
 * netlist type fails, and with no current values nothing is written and the call succeeds.
 */
#include "modules/dsp/XDSPActionTriggerCompilableComponent.h"
#include "ids/XDSPOrvaneNetlist.h"

bool XDSPActionTriggerCompilableComponent::XwriteActionTriggerParam (XDSPVelmarNetlist* netlist)
{
    auto* orvane = dynamic_cast<XDSPOrvaneNetlist*> (netlist);
    if (orvane == nullptr)
        return false;
    if (currentValues == nullptr)
        return true;
    for (int channel = 0; channel < numInputGroups; ++channel)
    {
        juce::var triggerType, presetNumber;
        const auto c = (juce::uint8) channel;
        if (! currentValues->XgetValue (C_triggerModuleType, c, 0, C_triggerTypeParameter, triggerType)
            || ! currentValues->XgetValue (C_triggerModuleType, c, 0, C_presetNumberParameter, presetNumber)
            || XModulePreset::XgetIntegerValue (triggerType) != 1)
            continue;
        // Only armed channels are checked against the record count, so unarmed channels past it
        // cause no failure; a refused record fails the whole write.
        if (channel >= XDSPOrvaneNetlist::C_numOfActionTrigger
            || ! orvane->XwriteActionTrigger (channel, (juce::uint16) XModulePreset::XgetIntegerValue (presetNumber)))
            return false;
    }
    return true;
}
