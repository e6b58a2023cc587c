/*
 * Defines the name tables: the three CAN panel type names, each paired by position with its
 * embedded template, and the template and temporary folder names of the two spreadsheet exports.
 */
#include "dialogs/XDialogNameTables.h"

const juce::String XAsyncCANPanelConfigDialog::C_PanelTypeName[C_numPanelTypes] { "4 Buttons 1 Knob", "4 Buttons", "1 Knob" };
const juce::String XAsyncCANPanelConfigDialog::C_PanelTypeResourceName[C_numPanelTypes] { "CAN_S4K1_xml", "CAN_S4_xml", "CAN_K1_xml" };

const juce::String XConsole3rdPartyControlManagerScreen::C_excelTemplateName ("ThirdParty_Excel_xlsx");
const juce::String XConsole3rdPartyControlManagerScreen::C_excelTempDirectoryName ("ThirdParty_Excel_temp");

const juce::String XConsoleBOMScreen::C_excelTemplateName ("BOM_Excel_xlsx");
const juce::String XConsoleBOMScreen::C_excelTempDirectoryName ("BOM_Excel_temp");
