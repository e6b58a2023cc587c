#pragma once
#include "definitions/XObjectDefinition.h"

// One series of device models: expected firmware versions, boot ID, the proxy and
// network-view kinds of a live device, its model names and its IO-board types.
class XDeviceModelDefinition : public XManufacturerDefinition
{
public:
    static constexpr int C_numIOBoardTypes = 23;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    // "T_1" .. "T_16"
    static const juce::StringArray C_modelTypeNames;

    juce::String cpuFirmware;      // CPU_FW
    juce::String analogFirmware;   // ANALOG_FW
    juce::String panelFirmware;    // PANEL_FW
    juce::uint16 bootID = 0;       // BOOT_ID (hexadecimal)
    int proxyID = 0;               // PROXY_ID
    int nvGUI = 0;                 // NV_GUI
    juce::StringArray modelNames;  // non-empty T_1 .. T_16
    int ioBoardTypes[C_numIOBoardTypes] = {};  // IO_BOARD_T_0 .. IO_BOARD_T_22
};
