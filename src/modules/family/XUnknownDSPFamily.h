#pragma once
#include "modules/family/XDSPFamily.h"

// The family of a DSP type no family has (a file may name any): its designs keep their type
// and are costed, but not compiled. Its modules are costed from the newer family's row, with
// no per-core limits and no system reserve; they write no parameters and no hardware
// buffers; the preparation numbers its buffers and fixed modules as the newer family does.
class XUnknownDSPFamily : public XDSPFamily
{
public:
    XUnknownDSPFamily() = default;

    int XgetPresetSlotCount() const override;
    bool XisCurrentValueSlot (int) const override { return false; }
    int XgetThirdPartyControlLimit() const override { return 1000; }
    bool XshowsDeviceIOOnIOModules() const override { return false; }
    bool XtakesIOCards() const override { return false; }

    int XgetCostRow() const override { return 1; }
    const XDSPModuleResource* XgetCoreLimits (const XDSPModuleDefinition&) const override { return nullptr; }
    double XgetMipsReserveFactor() const override { return 0.0; }
    double XgetMipsRefusalThreshold (bool) const override { return 100.0; }

    bool XcanCompile() const override { return false; }
    XDSPNumberings XmakeNumberings (const XDSPDeviceChannels& channels) const override;
    juce::Array<juce::uint16> XgetUnmappedBuffers() const override { return {}; }
    XDSPFixedModuleNumbers XgetFixedModuleNumbers() const override { return { 0x401, 0x3FF, 0x13FF, 0x402 }; }
    juce::int32 XgetIOBufferCount (juce::uint16 counter) const override { return (juce::int32) counter - 0xFFF; }
    XDSPNetlistLimits XgetNetlistLimits() const override { return { 0xFFC, 0xFFE, 0x800, 0 }; }
    bool XwritesActionTriggers() const override { return false; }

    int XgetParameterChannels (XDSPCompilableComponent&) const override { return 0; }
    XDSPHardwareBuffer XgetHardwareBuffer (const XDSPHardwarePoint&) const override { return {}; }
    bool XwritesParametersInto (const XDSPVelmarNetlist&) const override { return false; }
    bool XwriteNetlistParameter (XDSPVelmarNetlist&, const XDSPParameterPlace&, const juce::var&) const override { return false; }
    bool XwritePresetValue (XDSPVelmarPreset&, juce::uint16, const XDSPParameterPlace&, const juce::var*) const override
    {
        return true;
    }
};
