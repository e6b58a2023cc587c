#pragma once
#include "modules/family/XDSPFamily.h"

// The older family (DSP type 0): 70 preset slots, the 71st holding the current values of a
// file that stored them there; the device's physical IO on the schematic's IO modules; IO
// buffer numbers in per-kind ranges after the device's own channels; netlist parameters in
// slots by module, channel, aux and parameter, and module entries by name.
class XKalimbreDSPFamily : public XDSPFamily
{
public:
    XKalimbreDSPFamily() = default;

    int XgetPresetSlotCount() const override { return C_presetSlots; }
    bool XisCurrentValueSlot (int presetNumber) const override { return presetNumber == C_presetSlots; }
    int XgetThirdPartyControlLimit() const override { return 100; }
    bool XshowsDeviceIOOnIOModules() const override { return true; }
    bool XtakesIOCards() const override { return false; }

    int XgetCostRow() const override { return 0; }
    double XgetMipsReserveFactor() const override;
    double XgetMipsRefusalThreshold (bool superUser) const override;

    bool XcanCompile() const override { return true; }
    XDSPNumberings XmakeNumberings (const XDSPDeviceChannels& channels) const override;
    juce::Array<juce::uint16> XgetUnmappedBuffers() const override { return {}; }
    XDSPFixedModuleNumbers XgetFixedModuleNumbers() const override { return { 0x201, 0x1FF, 0, 0x202 }; }
    juce::int32 XgetIOBufferCount (juce::uint16 counter) const override { return (juce::int32) counter + 1; }
    XDSPNetlistLimits XgetNetlistLimits() const override { return { 0xFFC, 0xFFE, 0x400, 0 }; }
    bool XwritesActionTriggers() const override { return false; }

    // A physical IO module whose hardware side differs from its point count walks as many
    // channels as its hardware side has; any other module one per input group.
    int XgetParameterChannels (XDSPCompilableComponent& module) const override;
    // The next number of the point's kind in the device's ranges.
    XDSPHardwareBuffer XgetHardwareBuffer (const XDSPHardwarePoint& point) const override;
    bool XwritesParametersInto (const XDSPVelmarNetlist& netlist) const override;
    bool XwriteNetlistParameter (XDSPVelmarNetlist& netlist, const XDSPParameterPlace& place,
                                 const juce::var& value) const override;
    bool XwriteNetlistModuleEntry (XDSPVelmarNetlist& netlist, juce::uint16 componentID, juce::uint16 dynamicNumber,
                                   const juce::String& moduleName) const override;
    // A value the preset does not hold is written as disabled.
    bool XwritePresetValue (XDSPVelmarPreset& image, juce::uint16 presetNumber, const XDSPParameterPlace& place,
                            const juce::var* stored) const override;

private:
    static constexpr int C_presetSlots = 70;
};
