/*
 * Implements the newer family's behaviour where it needs more than a constant. A physical point's
 * hardware buffer comes from the IO card linked to the point facing it, or else from the empty
 * buffer of the compile's numbering; XIO network modules name fixed words instead. Netlist
 * parameters and preset values are addressed by a target string built from the module name,
 * component, parameter, channel and aux. Writes act only on the family's own netlist and preset
 * types.
 */
#include "modules/family/XOrvaneDSPFamily.h"
#include "modules/dsp/XDSPCompilableComponent.h"
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPOrvanePreset.h"

namespace xorvanedspfamily
{
    // The buffer of the card point at the other end of a physical point's link; 0xFFFF when
    // there is none.
    static juce::uint16 xcardBuffer (XIO* entry, bool output)
    {
        // A point of another type, or one not connected, has no card buffer.
        auto* point = dynamic_cast<XDSPPhysicalIO*> (entry);
        if (point == nullptr || ! point->isConnected)
            return XIOBufferIDPool::C_invalidID;
        if (output)
        {
            // On the output side the card is the destination of the point's first output link, and
            // the link's input index picks the card point; any further links are not looked at.
            if (! point->XisOutput() || point->outputLinks.isEmpty())
                return XIOBufferIDPool::C_invalidID;
            auto* link = dynamic_cast<XCompilableLink*> (point->outputLinks.getFirst());
            auto* card = link != nullptr ? dynamic_cast<XDSPPhysicalIOCardComponent*> (link->destComponent) : nullptr;
            return card != nullptr ? card->XgetIOBufferForPhysicalPoint (link->destInIndex) : XIOBufferIDPool::C_invalidID;
        }
        // On the input side the card is the source of the point's input link, and the link's
        // output index picks the card point.
        if (! point->XisInput())
            return XIOBufferIDPool::C_invalidID;
        auto* link = dynamic_cast<XCompilableLink*> (point->inputLink);
        auto* card = link != nullptr ? dynamic_cast<XDSPPhysicalIOCardComponent*> (link->sourceComponent) : nullptr;
        return card != nullptr ? card->XgetIOBufferForPhysicalPoint (link->sourceOutIndex) : XIOBufferIDPool::C_invalidID;
    }

    // The empty input or output buffer of the numbering of a point's kind.
    static juce::uint16 xemptyBuffer (bool logicPoint, bool inputSide)
    {
        // Both sequences are taken as their common pool type, so one call serves either kind.
        XIOBufferIDPool* pool = logicPoint ? static_cast<XIOBufferIDPool*> (XCompilableComponent::C_logicIOBufferSequencePtr)
                                           : static_cast<XIOBufferIDPool*> (XCompilableComponent::C_audioIOBufferSequencePtr);
        // With no sequence set for the kind, the invalid number is returned.
        if (pool == nullptr)
            return XIOBufferIDPool::C_invalidID;
        return inputSide ? pool->XgetEmptyInputID() : pool->XgetEmptyOutputID();
    }

    static juce::String xtargetOf (const XDSPParameterPlace& place, XOrvaneProcessType type)
    {
        return XDSPVelmarParameterID::XgenerateProtocolTargetString (type, place.moduleName, place.componentID,
                                                                     place.parameter.modType, place.channel, place.aux,
                                                                     (juce::uint8) place.parameter.definitionID);
    }
}

using namespace xorvanedspfamily;

int XOrvaneDSPFamily::XgetPresetSlotCount() const
{
    return XModulePreset::C_numBankPresets;
}

double XOrvaneDSPFamily::XgetMipsReserveFactor() const
{
    // A single-precision constant, widened.
    return (double) 0.15f;
}

double XOrvaneDSPFamily::XgetMipsRefusalThreshold (bool superUser) const
{
    // For example, a use of 250 percent is refused without asking for an ordinary user but not for
    // the super user.
    return superUser ? 300.0 : 120.0;
}

// The device's channel counts are ignored, and generalNumbersLeft keeps its default of true.
XDSPNumberings XOrvaneDSPFamily::XmakeNumberings (const XDSPDeviceChannels&) const
{
    XDSPNumberings numberings;
    numberings.audio = std::make_unique<XUniqueOrvaneAudioIOBufferID>();
    numberings.logic = std::make_unique<XUniqueOrvaneLogicIOBufferID>();
    return numberings;
}

int XOrvaneDSPFamily::XgetParameterChannels (XDSPCompilableComponent& module) const
{
    // jmax keeps at least one pass for a module with no input groups.
    return juce::jmax (1, (int) module.numInputGroups);
}

XDSPHardwareBuffer XOrvaneDSPFamily::XgetHardwareBuffer (const XDSPHardwarePoint& point) const
{
    // For example, repetition 3 gives 323 for point type 6 and 67 for any other type.
    if (point.definition.isXIONetworkIO)
        return { XDSPHardwareBuffer::fixedWord, (juce::uint16) (point.repetition + (point.type == 6 ? 320 : 64)) };
    // The facing point is read from the opposite side: for an output-side point its input link is
    // followed, and for an input-side point its output links.
    auto number = xcardBuffer (point.facing, ! point.outputSide);
    if (number == XIOBufferIDPool::C_invalidID)
        number = xemptyBuffer (point.logicPoint, point.outputSide);
    return { XDSPHardwareBuffer::numbered, number };
}

bool XOrvaneDSPFamily::XwritesParametersInto (const XDSPVelmarNetlist& netlist) const
{
    return dynamic_cast<const XDSPOrvaneNetlist*> (&netlist) != nullptr;
}

bool XOrvaneDSPFamily::XwriteNetlistParameter (XDSPVelmarNetlist& netlist, const XDSPParameterPlace& place,
                                               const juce::var& value) const
{
    auto* own = dynamic_cast<XDSPOrvaneNetlist*> (&netlist);
    if (own == nullptr)
        return false;
    const auto valueType = place.parameter.valueType;
    // Integer values are written as numbers, without going through text.
    if (valueType == VELMAR_VALUE_INTEGER)
        return own->XwriteParameterTarget (xtargetOf (place, ORVANE_PROCESS_DSP), XModulePreset::XgetIntegerValue (value));
    auto text = XModulePreset::XvalueToText (value, valueType);
    // An empty text is replaced by the space string, so no target is written with an empty value.
    if (text.isEmpty())
        text = XCompilableComponent::C_spaceString;
    // Binary values get their own process type in the target; every other non-integer type uses
    // the plain one.
    const auto type = valueType == VELMAR_VALUE_BINARY ? ORVANE_PROCESS_DSP_BINARY : ORVANE_PROCESS_DSP;
    return own->XwriteParameterTarget (xtargetOf (place, type), text);
}

bool XOrvaneDSPFamily::XwritePresetValue (XDSPVelmarPreset& image, juce::uint16 presetNumber, const XDSPParameterPlace& place,
                                          const juce::var* stored) const
{
    auto* own = dynamic_cast<XDSPOrvanePreset*> (&image);
    // Unlike the older family, a value the preset does not hold writes nothing and counts as done.
    if (own == nullptr || stored == nullptr)
        return true;
    // The stored value is written as an integer whatever its parameter's value type is.
    return own->XwriteNextPresetValue (presetNumber, xtargetOf (place, ORVANE_PROCESS_DSP), XModulePreset::XgetIntegerValue (*stored));
}
