#include "compiler/XSchematicIOBufferNumberings.h"

namespace
{
    // Whether the older family's ranges leave general numbers: the counts are 16-bit, and the
    // numbering adds them in 16 bits, where a large sum would wrap onto the hardware ranges.
    bool xhasGeneralNumbers (juce::uint32 hardwareNumbers)
    {
        return hardwareNumbers + 2 <= (juce::uint32) XIOBufferIDPool::C_lastGenericID;
    }
}

XSchematicIOBufferNumberings::XSchematicIOBufferNumberings (XSchematicDeviceIO& device, VelmarDSPType family)
{
    bool room = true;
    if (family == VELMAR_DSP_TYPE_KALIMBRE)
    {
        const juce::uint32 a = device.XgetDeviceMaxAudioIO(), n = device.XgetDeviceMaxNetworkAudioIO();
        const juce::uint32 r = device.XgetDeviceMaxReservedIO();
        const juce::uint32 l = device.XgetDeviceMaxLogicIO(), c = device.XgetDeviceMaxControlIO();
        const juce::uint32 t = device.XgetDeviceMaxTriggerIO();
        room = xhasGeneralNumbers (2 * a + 2 * n + r) && xhasGeneralNumbers (2 * l + 2 * c + t);
        audio = std::make_unique<XUniqueKalimbreAudioIOBufferID> ((juce::uint16) a, (juce::uint16) n, (juce::uint16) r);
        logic = std::make_unique<XUniqueKalimbreLogicIOBufferID> ((juce::uint16) l, (juce::uint16) c, (juce::uint16) t);
    }
    else
    {
        audio = std::make_unique<XUniqueOrvaneAudioIOBufferID>();
        logic = std::make_unique<XUniqueOrvaneLogicIOBufferID>();
    }

    scope = std::make_unique<XIOBufferSequenceScope> (audio.get(), logic.get());
    if (! scope->XisInstalled() || ! room)
        return;
    audioCounter = xfirstFreeGeneral (*audio);
    logicCounter = xfirstFreeGeneral (*logic);
}

XSchematicIOBufferNumberings::~XSchematicIOBufferNumberings()
{
    // The modules let go of the numberings before they are deleted.
    scope.reset();
}

juce::uint16 XSchematicIOBufferNumberings::xfirstFreeGeneral (XIOBufferIDPool& numbering)
{
    const auto largest = numbering.XgetLargestIOBufferID();
    return largest == XIOBufferIDPool::C_invalidID ? 0 : (juce::uint16) (largest + 1);
}
