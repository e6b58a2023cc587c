/*
 * Loads three generic protocol definitions into the generic protocol library. The "Mixer"
 * definition has six key parameters of different data types, one device parameter and four
 * messages in both directions. The "Lamp" definition has one key parameter and two messages, and
 * the "Unnamed" definition has neither. Their IDs are exposed as constants, and entriesOf renders
 * a combo box as "ID:text" strings so whole lists can be compared at once.
 */
#pragma once
#include "dialogs/GenericDialogTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"

// Two generic protocols in the definition libraries, as the generic control dialog offers them.
namespace genericdialogtest
{
    constexpr int C_mixerProtocol = 2600001, C_lampProtocol = 2600002, C_unnamedProtocol = 2600003;

    inline void loadProtocols()
    {
        // If the library is missing, the assertion stops loadProtocols before any text is loaded.
        auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
        ASSERT_NE (library, nullptr);
        ASSERT_TRUE (library->XloadLibraryText (R"(<VELMAR><VELMAR_HEADER XML_TYPE="4"/><LIBRARY>
  <DEFINITION ID="2600001" NAME="Mixer" DESC="Mixer protocol" CUSTOM="TRUE" REMOTE_PORT="5000" TRANSPORT="0">
    <KEY_PARAM_ID ID="0" PARAM_ID_D_TYPE="2" NAME="Channel" DEFAULT="3"/>
    <KEY_PARAM_ID ID="1" PARAM_ID_D_TYPE="1" NAME="Raw" DEFAULT="0a 0b"/>
    <KEY_PARAM_ID ID="2" PARAM_ID_D_TYPE="12" NAME="Command" DEFAULT="VOL"/>
    <KEY_PARAM_ID ID="3" PARAM_ID_D_TYPE="8" NAME="Level" DEFAULT="-5"/>
    <KEY_PARAM_ID ID="4" PARAM_ID_D_TYPE="11" NAME="Mute" DEFAULT="1"/>
    <KEY_PARAM_ID ID="5" PARAM_ID_D_TYPE="13" NAME="Gain" DEFAULT="0.5"/>
    <DEVICE_PARAM_ID ID="0" PARAM_ID_D_TYPE="4" NAME="Unit" DEFAULT="7"/>
    <MSG ID="1" NAME="Set" DESC="Set level" IN_OUT="0"/>
    <MSG ID="2" NAME="SetAck" DESC="Level set" IN_OUT="1"/>
    <MSG ID="3" NAME="Get" DESC="Get level" IN_OUT="0"/>
    <MSG ID="4" NAME="Report" DESC="" IN_OUT="1"/>
  </DEFINITION>
  <DEFINITION ID="2600002" NAME="Lamp" DESC="Lamp protocol" CUSTOM="TRUE" REMOTE_PORT="5001" TRANSPORT="1">
    <KEY_PARAM_ID ID="0" PARAM_ID_D_TYPE="9" NAME="Lamp" DEFAULT="-9000000000"/>
    <MSG ID="3" NAME="Switch" DESC="Switch lamp" IN_OUT="0"/>
    <MSG ID="9" NAME="State" DESC="Lamp state" IN_OUT="1"/>
  </DEFINITION>
  <DEFINITION ID="2600003" NAME="Unnamed" DESC="" CUSTOM="TRUE"/>
</LIBRARY></VELMAR>)", "test"));
    }

    // The entries of a list: "ID:text".
    inline juce::StringArray entriesOf (const juce::ComboBox& box)
    {
        juce::StringArray entries;
        // Both the item ID and its text are kept, so a shifted ID fails the comparison even when
        // the text matches.
        for (int i = 0; i < box.getNumItems(); ++i)
            entries.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));
        return entries;
    }
}
