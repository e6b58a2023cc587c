/*
 * Implements the older family's behaviour where it needs more than a constant. Buffer numberings
 * are sized by the device's channel counts, and hardware buffer numbers are drawn from the
 * compile's shared audio and logic sequences. Netlist and preset writes act only when the image is
 * the family's own netlist or preset type.
 */
#include "modules/family/XKalimbreDSPFamily.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"

namespace xkalimbredspfamily
{
    // Whether the ranges leave general numbers: the counts are 16-bit, and the numbering adds
    // them in 16 bits, where a large sum would wrap onto the hardware ranges.
    static bool xhasGeneralNumbers (juce::uint32 hardwareNumbers)
    {
        // The sum is taken in 32 bits, so even the largest counts (2 × 65535 + 2 × 65535 + 65535 =
        // 327675) cannot wrap here.
        return hardwareNumbers + 2 <= (juce::uint32) XIOBufferIDPool::C_lastGenericID;
    }
}

using namespace xkalimbredspfamily;

double XKalimbreDSPFamily::XgetMipsReserveFactor() const
{
    // A single-precision constant, widened.
    return (double) 0.13f;
}

double XKalimbreDSPFamily::XgetMipsRefusalThreshold (bool) const
{
    return 120.0;
}

XDSPNumberings XKalimbreDSPFamily::XmakeNumberings (const XDSPDeviceChannels& c) const
{
    const juce::uint32 a = c.audio, n = c.network, r = c.reserved, l = c.logic, k = c.control, t = c.trigger;
    XDSPNumberings numberings;
    // Audio needs two numbers per audio and per network channel plus the reserved ones; logic
    // needs two per logic and control channel plus one per trigger. For example, 8 audio, 4
    // network and 2 reserved give 2·8 + 2·4 + 2 = 26. Both sums must pass.
    numberings.generalNumbersLeft = xhasGeneralNumbers (2 * a + 2 * n + r) && xhasGeneralNumbers (2 * l + 2 * k + t);
    // The numberings are built even when no general numbers are left, so callers must check
    // generalNumbersLeft themselves.
    numberings.audio = std::make_unique<XUniqueKalimbreAudioIOBufferID> (c.audio, c.network, c.reserved);
    numberings.logic = std::make_unique<XUniqueKalimbreLogicIOBufferID> (c.logic, c.control, c.trigger);
    return numberings;
}

int XKalimbreDSPFamily::XgetParameterChannels (XDSPCompilableComponent& module) const
{
    const auto physicalIn = module.XgetPhysicalInputConnection();
    const auto physicalOut = module.XgetPhysicalOutputConnection();
    // A count of 0, or one equal to the module's point count, is passed over. The input side is
    // checked first, so when both sides differ the input count wins; for example, 8 inputs with a
    // hardware input side of 2 give 2 passes.
    if (physicalIn > 0 && physicalIn != module.numInputs)
        return physicalIn;
    if (physicalOut > 0 && physicalOut != module.numOutputs)
        return physicalOut;
    // jmax keeps at least one pass for a module with no input groups.
    return juce::jmax (1, (int) module.numInputGroups);
}

XDSPHardwareBuffer XKalimbreDSPFamily::XgetHardwareBuffer (const XDSPHardwarePoint& point) const
{
    auto* audio = XCompilableComponent::C_audioIOBufferSequencePtr;
    auto* logic = XCompilableComponent::C_logicIOBufferSequencePtr;
    const bool network = point.definition.isNetworkIO;
    // The number stays invalid when the point's sequence is null, yet the result is still marked
    // numbered.
    juce::uint16 number = XIOBufferIDPool::C_invalidID;
    // The sides cross: an output-side point draws from the input ranges and an input-side point
    // from the output ranges, with network modules using the network ranges.
    if (! point.logicPoint && audio != nullptr)
        number = point.outputSide ? (network ? audio->XgetNextNetworkInputID() : audio->XgetNextAnalogInputID())
                                  : (network ? audio->XgetNextNetworkOutputID() : audio->XgetNextAnalogOutputID());
    else if (point.logicPoint && logic != nullptr)
        number = point.outputSide ? logic->XgetNextLogicInputID() : logic->XgetNextLogicOutputID();
    return { XDSPHardwareBuffer::numbered, number };
}

bool XKalimbreDSPFamily::XwritesParametersInto (const XDSPVelmarNetlist& netlist) const
{
    return dynamic_cast<const XDSPKalimbreNetlist*> (&netlist) != nullptr;
}

bool XKalimbreDSPFamily::XwriteNetlistParameter (XDSPVelmarNetlist& netlist, const XDSPParameterPlace& place,
                                                 const juce::var& value) const
{
    // A netlist of another type yields false, so the caller cannot tell it from a failed write.
    auto* own = dynamic_cast<XDSPKalimbreNetlist*> (&netlist);
    return own != nullptr
        && own->XwriteParameterSlot (place.componentID, place.parameter.modType, place.channel, place.aux,
                                     (juce::uint8) place.parameter.definitionID, XModulePreset::XgetIntegerValue (value));
}

bool XKalimbreDSPFamily::XwriteNetlistModuleEntry (XDSPVelmarNetlist& netlist, juce::uint16 componentID,
                                                   juce::uint16 dynamicNumber, const juce::String& moduleName) const
{
    // A netlist of another type falls back to the base entry of component and dynamic numbers.
    if (auto* own = dynamic_cast<XDSPKalimbreNetlist*> (&netlist))
        return own->XwriteModuleEntry (componentID, dynamicNumber, moduleName);
    return XDSPFamily::XwriteNetlistModuleEntry (netlist, componentID, dynamicNumber, moduleName);
}

bool XKalimbreDSPFamily::XwritePresetValue (XDSPVelmarPreset& image, juce::uint16 presetNumber, const XDSPParameterPlace&,
                                            const juce::var* stored) const
{
    auto* own = dynamic_cast<XDSPKalimbrePreset*> (&image);
    // An image of another type counts as nothing to write.
    if (own == nullptr)
        return true;
    // A missing stored value is written as disabled, so a value is written for every place whether
    // or not the preset holds one.
    return stored != nullptr ? own->XwriteNextPresetValue (presetNumber, XModulePreset::XgetIntegerValue (*stored))
                             : own->XwriteNextDisabledPresetValue (presetNumber);
}
