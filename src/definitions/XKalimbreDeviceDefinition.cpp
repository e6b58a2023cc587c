/*
 * Reads one device definition. After the common connectivity-object attributes, it fills the
 * processor name, I/O counts, memory sizes, module and channel limits and capability flags, and
 * turns the COMPILE_TYPE text into a number.
 */
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"

using R = XDefinitionAttributeReader;

const juce::String XKalimbreDeviceDefinition::C_noProcessorString ("NO_PROCESSOR");

XKalimbreDeviceDefinition::XKalimbreDeviceDefinition()
{
    // Before any load, the sampling-rate list holds a single 0.
    samplingRates.add (0);
}

juce::uint32 XKalimbreDeviceDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);
    // A zero result from the base loader means failure, so no device attributes are read.
    if (result == 0)
        return 0;

    // Each attribute is read as an int and keeps only its low 16 bits, so 70000 becomes 4464.
    auto u16 = [element] (const char* attribute) { return (juce::uint16) R::XreadInt (element, attribute); };

    // An absent PROCESSOR gives C_noProcessorString.
    processorName = R::XreadText (element, "PROCESSOR", C_noProcessorString);
    physicalModel = R::XreadText (element, "PHYSICAL_MODEL");
    childResource = R::XreadText (element, "CHILD");
    numIn = u16 ("NUM_IN");
    numOut = u16 ("NUM_OUT");
    numNetIn = u16 ("NUM_NET_IN");
    numNetOut = u16 ("NUM_NET_OUT");
    numLogIn = u16 ("NUM_LOG_IN");
    numLogOut = u16 ("NUM_LOG_OUT");
    maxMIPS = R::XreadInt (element, "MAX_MIPS");
    // Only slots 0, 2 and 6 of deviceMemory are set here; the other slots keep whatever they
    // already held.
    deviceMemory[0] = (juce::uint32) R::XreadInt (element, "MAX_DM");
    deviceMemory[2] = (juce::uint32) R::XreadInt (element, "MAX_PM");
    deviceMemory[6] = (juce::uint32) R::XreadInt (element, "MAX_EM");
    maxAudioIO = u16 ("MAX_IO");
    maxNetworkAudioIO = u16 ("MAX_NETWORK_IO");
    maxReservedIO = u16 ("MAX_RESERVED_IO");
    maxLogicIO = u16 ("MAX_LOGIC_IO");
    hwModuleID = u16 ("HW_MOD_ID");
    maxHWChannels = u16 ("MAX_HW_CHNL");
    hwPanelName = R::XreadText (element, "HW_PANEL_NAME");
    sysModuleID = u16 ("SYS_MOD_ID");
    maxSysChannels = u16 ("MAX_SYS_CHNL");
    cpuModuleID = u16 ("CPU_MOD_ID");
    maxCPUChannels = u16 ("MAX_CPU_CHNL");
    fixedArchitecture = R::XreadBool (element, "FIXED_ARCHI");
    exportDesign = R::XreadBool (element, "EXPORT_DSG");
    importDesign = R::XreadBool (element, "IMPORT_DSG");
    orvaneControl = R::XreadBool (element, "ORVANE_CTL");
    configMapping = R::XreadBool (element, "CONF_MAP");
    controlMapping = R::XreadBool (element, "CTL_MAP");
    dspDeviceType = R::XreadInt (element, "DSP_D_TYPE");

    static const juce::StringArray compileTypes { "KALIMBRE_DSP", "KALIMBRE_TOUCH", "KALIMBRE_MINI", "KALIMBRE_PC",
                                                  "KALIMBRE_SITE_MANAGER", "ORVANE_CONTROL", "ORVANE_DSP" };
    const auto compileText = R::XreadText (element, "COMPILE_TYPE");
    // compileType is the 1-based position of COMPILE_TYPE in the list, so KALIMBRE_MINI gives 3.
    // The comparison is case sensitive, and absent or unknown text leaves 0.
    compileType = 0;
    for (int i = 0; i < compileTypes.size(); ++i)
        if (compileText == compileTypes[i])
        {
            compileType = i + 1;
            break;
        }
    return result;
}
