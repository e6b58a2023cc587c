/*
 * Loads one DSP processor definition once the base object definition succeeds. Counts, IO maxima
 * and module IDs come from single attributes. MAX_MEM and SAMPLE_RATES are split into tokens, and
 * each token is parsed as a number.
 */
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"

using R = XDefinitionAttributeReader;

juce::uint32 XDeviceProcessorDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XObjectDefinition::XloadXML (element);
    if (result == 0)
        return 0;

    // 1 is passed as the fallback, matching the member's default core count.
    numCores = R::XreadInt (element, "NUM_OF_DSP_CORE", 1);
    maxMIPS = R::XreadInt (element, "MAX_MIPS");
    const auto memory = R::XsplitTokens (R::XreadText (element, "MAX_MEM"), false);
    // Only the first seven MAX_MEM tokens are used. With fewer tokens the remaining kinds keep
    // their earlier values: for example, tokens 64 and 128 set maxMemory[0]=64 and
    // maxMemory[1]=128 only.
    for (int k = 0; k < C_numMemoryKinds && k < memory.size(); ++k)
        maxMemory[k] = R::XparseInt (memory[k]);

    // Each IO maximum and module ID is read as an int and truncated to 16 bits.
    auto u16 = [element] (const char* attribute) { return (juce::uint16) R::XreadInt (element, attribute); };
    maxAudioIO = u16 ("MAX_AUDIO_IO");
    maxNetworkIO = u16 ("MAX_NETWORK_IO");
    maxReservedIO = u16 ("MAX_RESERVED_IO");
    maxLogicIO = u16 ("MAX_LOGIC_IO");
    maxControlIO = u16 ("MAX_CONTROL_IO");
    maxTriggerIO = u16 ("MAX_TRIGGER_IO");
    hwModuleID = u16 ("HW_MOD_ID");
    hwModuleDefinition = u16 ("HW_MOD_DEF");
    sysModuleID = u16 ("SYS_MOD_ID");
    sysModuleDefinition = u16 ("SYS_MOD_DEF");
    cpuModuleID = u16 ("CPU_MOD_ID");
    cpuModuleDefinition = u16 ("CPU_MOD_DEF");

    // Each SAMPLE_RATES token is appended as one rate, so the list keeps the token order.
    for (const auto& token : R::XsplitTokens (R::XreadText (element, "SAMPLE_RATES"), false))
        sampleRates.add (R::XparseInt (token));
    return result;
}
