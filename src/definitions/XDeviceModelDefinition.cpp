/*
 * Loads one device-model series from an XML element. The base definition loads first, and only
 * when it returns non-zero are the firmware texts, IDs, model names and IO-board types read from
 * attributes. The base result is then passed through unchanged.
 */
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"

using R = XDefinitionAttributeReader;

namespace
{
    // Builds the attribute names T_1 through T_16, so up to sixteen model names can be looked up.
    juce::StringArray makeModelTypeNames()
    {
        juce::StringArray names;
        for (int i = 1; i <= 16; ++i)
            names.add ("T_" + juce::String (i));
        return names;
    }
}

const juce::StringArray XDeviceModelDefinition::C_modelTypeNames = makeModelTypeNames();

juce::uint32 XDeviceModelDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XManufacturerDefinition::XloadXML (element);
    // A zero result from the base load ends loading before any attribute of this class is read.
    if (result == 0)
        return 0;

    cpuFirmware = R::XreadText (element, "CPU_FW");
    analogFirmware = R::XreadText (element, "ANALOG_FW");
    panelFirmware = R::XreadText (element, "PANEL_FW");
    // BOOT_ID is hexadecimal text, and the parsed value is truncated to 16 bits.
    bootID = (juce::uint16) R::XparseHex (R::XreadText (element, "BOOT_ID"));
    proxyID = R::XreadInt (element, "PROXY_ID");
    nvGUI = R::XreadInt (element, "NV_GUI");
    // Empty T_n attributes are skipped, so modelNames holds only the given names in T_1..T_16
    // order, and a name's index need not equal n minus one.
    for (const auto& attributeName : C_modelTypeNames)
    {
        const auto modelName = R::XreadText (element, attributeName);
        if (modelName.isNotEmpty())
            modelNames.add (modelName);
    }
    // IO_BOARD_T_0 .. IO_BOARD_T_22 fill the 23 slots by index.
    for (int i = 0; i < C_numIOBoardTypes; ++i)
        ioBoardTypes[i] = R::XreadInt (element, "IO_BOARD_T_" + juce::String (i));
    return result;
}
