/*
 * Pins the fixed name tables of several dialog classes. It checks the three CAN panel type names,
 * paired index by index with their template resource names, and the spreadsheet template and
 * temporary-folder names of the third-party and BOM screens.
 */
#include <gtest/gtest.h>
#include "dialogs/XDialogNameTables.h"

namespace dialognametablestest
{

TEST (DialogNameTables, CANPanelTypesAndTheirTemplates)
{
    const juce::StringArray names { "4 Buttons 1 Knob", "4 Buttons", "1 Knob" };
    const juce::StringArray resources { "CAN_S4K1_xml", "CAN_S4_xml", "CAN_K1_xml" };
    // The table sizes are asserted first so the loop's three indices cannot run past either table.
    ASSERT_EQ ((int) std::size (XAsyncCANPanelConfigDialog::C_PanelTypeName), 3);
    ASSERT_EQ ((int) std::size (XAsyncCANPanelConfigDialog::C_PanelTypeResourceName), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (XAsyncCANPanelConfigDialog::C_PanelTypeName[i], names[i]);
        EXPECT_EQ (XAsyncCANPanelConfigDialog::C_PanelTypeResourceName[i], resources[i]);
    }
}

TEST (DialogNameTables, SpreadsheetTemplatesAndTheirTemporaryFolders)
{
    EXPECT_EQ (XConsole3rdPartyControlManagerScreen::C_excelTemplateName, "ThirdParty_Excel_xlsx");
    EXPECT_EQ (XConsole3rdPartyControlManagerScreen::C_excelTempDirectoryName, "ThirdParty_Excel_temp");
    EXPECT_EQ (XConsoleBOMScreen::C_excelTemplateName, "BOM_Excel_xlsx");
    EXPECT_EQ (XConsoleBOMScreen::C_excelTempDirectoryName, "BOM_Excel_temp");
}

} // namespace dialognametablestest
