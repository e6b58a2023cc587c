/*
 * Gives each card kind its name, its buffer numbering and its system-module reset. Names are
 * rebuilt on every XsetCardSlotNumber call, after the base has stored the slot and point count.
 * Buffers come from xbufferOf with a step of the point count, a fixed 4, or 0 where every slot
 * shares one range. Resets go through xresetChannels, except on the action-trigger card, which
 * resets the CPU module's channels directly.
 */
#include "modules/dsp/XDSPPhysicalIOCardKinds.h"

void XDSPAudioPhysicalIOCardComponent::XobjectInitialize()
{
    XDSPPhysicalIOCardComponent::XobjectInitialize();
    if (XgetDSPModuleDefinition() == nullptr)
        return;
    // Object IDs 65514 and 65515 give kind 1, 65512 and 65513 kind 2, any other ID 0; without a
    // definition the kind keeps its previous value.
    audioCardKind = (objectID == 65514 || objectID == 65515) ? 1 : (objectID == 65512 || objectID == 65513) ? 2 : 0;
}

void XDSPAudioPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    static const char* const stems[3] = { "Analog Audio Card S", "AES/EBU Card S", "USB Card S" };
    // The kind is clamped to 0..2 before indexing, so kind 1 in slot 3 is named "AES/EBU Card S3".
    name = juce::String (stems[juce::jlimit (0, 2, (int) audioCardKind)]) + juce::String (slot);
}

juce::uint16 XDSPAudioPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Slot 2 with 8 points per card: point 1 is buffer 0 + 1 + 8 = 9.
    return xbufferOf (index, pointsPerCard);
}

void XDSPAudioPhysicalIOCardComponent::XresetSystemModuleParameters()
{
    // Only input cards reset, with the hardware module before the system module on each channel.
    if (inputCard)
        xresetChannels ({ hardwareComponent, systemComponent });
}

//==============================================================================
void XDSPNetworkPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "Dante Card";
}

juce::uint16 XDSPNetworkPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Step 0, so every slot uses 64 + index.
    return xbufferOf (index, 0);
}

//==============================================================================
void XDSPLogicPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "GPIO Card S" + juce::String (slot);
}

juce::uint16 XDSPLogicPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    return xbufferOf (index, pointsPerCard);
}

void XDSPLogicPhysicalIOCardComponent::XresetSystemModuleParameters()
{
    // Only non-input GPIO cards reset, and only on the hardware module.
    if (! inputCard)
        xresetChannels ({ hardwareComponent });
}

//==============================================================================
void XDSPRelayPhysicalOutputCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "Relay Card S" + juce::String (slot);
}

juce::uint16 XDSPRelayPhysicalOutputCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Four buffers per slot whatever the point count: in slot 3, point 1 is buffer 9.
    return xbufferOf (index, 4);
}

//==============================================================================
void XDSPControlPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "GPIO Voltage Card S" + juce::String (slot);
}

juce::uint16 XDSPControlPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Counts from 256: slot 2 with 8 points per card puts point 0 at 264.
    return xbufferOf (index, pointsPerCard);
}

//==============================================================================
void XDSPSerialPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "Serial";
}

juce::uint16 XDSPSerialPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Four buffers per slot as on the relay card, while the channel offset steps by one per slot.
    return xbufferOf (index, 4);
}

//==============================================================================
void XDSPNetworkLogicPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "Network Logic";
}

juce::uint16 XDSPNetworkLogicPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Slot is ignored: 64 + index.
    return xbufferOf (index, 0);
}

//==============================================================================
void XDSPNetworkControlPhysicalIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "Network Voltage";
}

juce::uint16 XDSPNetworkControlPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Slot is ignored: 320 + index.
    return xbufferOf (index, 0);
}

//==============================================================================
bool XDSPTriggerActionIOCardComponent::XreConstructIOPointsFromDefinition()
{
    if (! XDSPPhysicalIOCardComponent::XreConstructIOPointsFromDefinition())
        return false;
    // After a successful rebuild with fewer than 64 groups, the CPU channels past the card's
    // points are reset, e.g. 16 groups resets channels 16 to 63; a negative count starts from 0.
    if (! inputCard && cpuComponent != nullptr && numInputGroups <= C_numTriggerChannels - 1)
        for (int channel = juce::jmax (0, (int) numInputGroups); channel < C_numTriggerChannels; ++channel)
            cpuComponent->XresetNoPresetValueParamToModule ((juce::uint8) channel);
    return true;
}

void XDSPTriggerActionIOCardComponent::XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points)
{
    XDSPPhysicalIOCardComponent::XsetCardSlotNumber (slot, points);
    name = "Action Trigger Module";
}

juce::uint16 XDSPTriggerActionIOCardComponent::XgetIOBufferForPhysicalPoint (int index)
{
    // Buffers 128 + index, whatever the slot.
    return xbufferOf (index, 0);
}

void XDSPTriggerActionIOCardComponent::XresetSystemModuleParameters()
{
    // Resets all 64 CPU channels, not only the card's, and only on a non-input card.
    if (! inputCard && cpuComponent != nullptr)
        for (int channel = 0; channel < C_numTriggerChannels; ++channel)
            cpuComponent->XresetNoPresetValueParamToModule ((juce::uint8) channel);
}
