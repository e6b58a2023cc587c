/*
 * Builds the audio and logic numberings from the device's six channel counts through the family
 * and installs them through a scope. The counters are set only when the install succeeded and the
 * family reports general numbers left.
 */
#include "compiler/XSchematicIOBufferNumberings.h"

XSchematicIOBufferNumberings::XSchematicIOBufferNumberings (XSchematicDeviceIO& device, const XDSPFamily& family)
{
    XDSPDeviceChannels channels;
    channels.audio = device.XgetDeviceMaxAudioIO();
    channels.network = device.XgetDeviceMaxNetworkAudioIO();
    channels.reserved = device.XgetDeviceMaxReservedIO();
    channels.logic = device.XgetDeviceMaxLogicIO();
    channels.control = device.XgetDeviceMaxControlIO();
    channels.trigger = device.XgetDeviceMaxTriggerIO();
    auto made = family.XmakeNumberings (channels);
    audio = std::move (made.audio);
    logic = std::move (made.logic);

    scope = std::make_unique<XIOBufferSequenceScope> (audio.get(), logic.get());
    // Otherwise both counters keep their default of 0.
    if (! scope->XisInstalled() || ! made.generalNumbersLeft)
        return;
    audioCounter = xfirstFreeGeneral (*audio);
    logicCounter = xfirstFreeGeneral (*logic);
}

// Scope is declared last, so it would be destroyed first anyway; the explicit reset keeps the
// numberings alive until the scope has let go of them.
XSchematicIOBufferNumberings::~XSchematicIOBufferNumberings()
{
    // The modules let go of the numberings before they are deleted.
    scope.reset();
}

juce::uint16 XSchematicIOBufferNumberings::xfirstFreeGeneral (XIOBufferIDPool& numbering)
{
    const auto largest = numbering.XgetLargestIOBufferID();
    // Example: a largest ID of 41 gives a counter of 42, and an empty pool gives 0.
    return largest == XIOBufferIDPool::C_invalidID ? 0 : (juce::uint16) (largest + 1);
}
