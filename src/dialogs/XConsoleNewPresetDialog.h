#pragma once
#include "dialogs/XConsoleDesignerDialog.h"
#include "gui/widgets/XTextEditor.h"

class XProjectPresetContainer;

// The dialog that creates a project preset: a free preset number, a name no other preset has
// and the mute choice. OK adds the preset and ends with its ID; Cancel, a closed window and
// a preset the container refused end with -1. Its widgets sit on the dialog itself.
class XConsoleNewPresetDialog : public XConsoleDesignerDialog,
                                public juce::TextEditor::Listener
{
public:
    static XConsoleNewPresetDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsoleNewPresetDialog() override;

    // Lists the free preset numbers below the slot count, selects the first and proposes
    // "Preset " with its number. A null container leaves the widgets as they were.
    void XsetupDialog (XProjectPresetContainer* presets, juce::uint32 slotCount, const juce::String& captionText);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    XProjectPresetContainer* presetContainer = nullptr;
    juce::uint32 numSlots = 0;
    juce::Label caption, numberLabel, nameLabel;
    juce::ComboBox numberList;
    XTextEditor nameField;
    juce::ToggleButton muteToggle;

    static constexpr int C_cancelResult = -1;
    static constexpr int C_dialogID = 1, C_titleRow = 307, C_captionRow = 309;
    // Slot counts of the older device family and of the others.
    static constexpr juce::uint32 C_olderFamilySlots = 70, C_slots = 200;

    static XConsoleNewPresetDialog* C_Singleton;

protected:
    bool xapplyOk (int& result) override;

private:
    XConsoleNewPresetDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsoleNewPresetDialog)
};
