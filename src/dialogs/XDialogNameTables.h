#pragma once
#include "foundation/XJuceHeaders.h"

// Name tables of design-tool dialogs whose operations this program does not carry: the panel
// types of the CAN panel configuration with their embedded templates, and the spreadsheet
// templates and temporary folders of the 3rd-party control list and bill-of-materials exports.

class XAsyncCANPanelConfigDialog
{
public:
    static constexpr int C_numPanelTypes = 3;
    static const juce::String C_PanelTypeName[C_numPanelTypes];
    // The embedded panel template of each type, in the same order.
    static const juce::String C_PanelTypeResourceName[C_numPanelTypes];
};

class XConsole3rdPartyControlManagerScreen
{
public:
    static const juce::String C_excelTemplateName;
    static const juce::String C_excelTempDirectoryName;
};

class XConsoleBOMScreen
{
public:
    static const juce::String C_excelTemplateName;
    static const juce::String C_excelTempDirectoryName;
};
