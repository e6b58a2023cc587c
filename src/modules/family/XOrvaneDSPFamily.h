#pragma once
#include "modules/family/XDSPFamily.h"

// The newer family (DSP type 1): 200 preset slots; the device's physical IO through IO card
// modules; IO buffer numbers from 0x1000 with the empty input and output buffers first;
// netlist parameters and preset values by target string; the CPU module's action triggers.
class XOrvaneDSPFamily : public XDSPFamily
{
public:
    XOrvaneDSPFamily() = default;

    int XgetPresetSlotCount() const override;
    bool XisCurrentValueSlot (int) const override { return false; }
    int XgetThirdPartyControlLimit() const override { return 1000; }
    bool XshowsDeviceIOOnIOModules() const override { return false; }
    bool XtakesIOCards() const override { return true; }

    int XgetCostRow() const override { return 1; }
    double XgetMipsReserveFactor() const override;
    // The super user may go further than others.
    double XgetMipsRefusalThreshold (bool superUser) const override;

    bool XcanCompile() const override { return true; }
    XDSPNumberings XmakeNumberings (const XDSPDeviceChannels& channels) const override;
    // The empty input and output buffers.
    juce::Array<juce::uint16> XgetUnmappedBuffers() const override { return { 0x1000, 0x1001 }; }
    XDSPFixedModuleNumbers XgetFixedModuleNumbers() const override { return { 0x401, 0x3FF, 0x13FF, 0x402 }; }
    juce::int32 XgetIOBufferCount (juce::uint16 counter) const override { return (juce::int32) counter - 0xFFF; }
    XDSPNetlistLimits XgetNetlistLimits() const override { return { 0x1FFC, 0x4000, 0x800, -0x1000 }; }
    bool XwritesActionTriggers() const override { return true; }

    // One channel pass per input group.
    int XgetParameterChannels (XDSPCompilableComponent& module) const override;
    // An XIO network module's points name fixed network buffers; others the buffer of the card
    // point linked to the facing point, or the empty buffer of the side.
    XDSPHardwareBuffer XgetHardwareBuffer (const XDSPHardwarePoint& point) const override;
    bool XwritesParametersInto (const XDSPVelmarNetlist& netlist) const override;
    // Integer values as numbers, others as text (a space for none), binary ones by their own target.
    bool XwriteNetlistParameter (XDSPVelmarNetlist& netlist, const XDSPParameterPlace& place,
                                 const juce::var& value) const override;
    // Only values the preset holds are written.
    bool XwritePresetValue (XDSPVelmarPreset& image, juce::uint16 presetNumber, const XDSPParameterPlace& place,
                            const juce::var* stored) const override;
};
