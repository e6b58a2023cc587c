/*
 * Tests the module block's new-preset flow. Popup action 401 opens the installed fake dialog and
 * registers the block as a modal dialog result listener. `XdialogExitCallback` then delivers a
 * result and a dialog ID, and the block copies its values into the new preset only when the ID is
 * the one this flow answers to and the result is in range. Every result unregisters the block, and
 * so does deleting it. No project, or no installed dialog, means no registration. The last test
 * drives the display's copy and remove preset handlers directly over the selected blocks.
 */
#include "gui/modules/ModuleBlockTestSupport.h"

namespace newpresetflowtest
{

using namespace dspguitest;

namespace
{
    // The static callback list is the only sign the tests use that a block is waiting for a dialog
    // result.
    bool registered (XModalDialogResultListener* listener)
    {
        return XModalDialog::C_callbackListener.contains (listener);
    }
}

TEST_F (ModuleBlockTest, NewPresetResultsAreActedOnOnlyForTheirDialog)
{
    FakeNewPresetDialog dialog;
    intoProject();
    namePreset (0, "A");
    auto* gain = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE);
    auto* block = blockOf (gain);

    // The expected line shows the fields the fake dialog recorded, joined by " | ", and the dialog
    // is handed the project's own preset list.
    block->XperformPopupAction (401);
    EXPECT_LINES (dialog.shown, (juce::StringArray { "70 | Create a New Preset for the Project | Create New Preset | 1" }));
    EXPECT_EQ (dialog.list, project->presetList.get());
    EXPECT_TRUE (registered (block));
    // A second open while one is pending must not add the block to the list again, so the list
    // size stays 1.
    block->XperformPopupAction (401);                        // registered once only
    EXPECT_EQ (XModalDialog::C_callbackListener.size(), 1);

    // The first argument is the result and the second the dialog ID; dialog 1 with result 7 is
    // acted on and reaches the edit listener as one "copy preset" call.
    XModalDialog::XdialogExitCallback (7, 1);                // the new preset's ID
    EXPECT_LINES (recorder.calls, (juce::StringArray { "copy preset" }));
    EXPECT_FALSE (registered (block));

    // Each case reopens the dialog first, because the previous result already unregistered the
    // block.
    struct Case { int dialogID, result; };
    for (const auto& c : { Case { 1, -1 }, Case { 2, 5 }, Case { 1, 200 } })
    {
        SCOPED_TRACE (juce::String (c.dialogID) + " " + juce::String (c.result));
        recorder.calls.clear();
        block->XperformPopupAction (401);
        XModalDialog::XdialogExitCallback (c.result, c.dialogID);
        EXPECT_TRUE (recorder.calls.isEmpty());              // cancelled, another dialog, out of range
        EXPECT_FALSE (registered (block));                   // any result unregisters
    }

    // The display copies the values into the new preset, as for the preset items.
    recorder.calls.clear();
    // With the display also listening, the copy request reaches it, so preset 9 is created in the
    // gain model and reported once to the display's owner.
    block->XaddGUIComponentEditListener (display.get());
    block->XperformPopupAction (401);
    XModalDialog::XdialogExitCallback (9, 1);
    EXPECT_NE (gain->XgetBankPreset (9), nullptr);
    EXPECT_LINES (owner.calls, (juce::StringArray { "preset 9" }));
}

TEST_F (ModuleBlockTest, ABlockDestroyedBeforeTheResultIsNeverReached)
{
    FakeNewPresetDialog dialog;
    intoProject();
    auto* gain = make (moduletest::C_gain, 20);
    auto* block = blockOf (gain);
    block->XperformPopupAction (401);
    ASSERT_TRUE (registered (block));
    // The block is taken out of the display's selection before the owned array deletes it, so the
    // selection keeps no pointer to a deleted block.
    display->selectedComponents.removeFirstMatchingValue (block);
    blocks.removeObject (block);                              // deleted
    // Deletion alone must empty the callback list, so the later exit callback finds no listener.
    EXPECT_TRUE (XModalDialog::C_callbackListener.isEmpty());
    XModalDialog::XdialogExitCallback (3, 1);                 // reaches nobody
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (ModuleBlockTest, NoNewPresetWithoutProjectOrDialog)
{
    auto* gain = make (moduletest::C_gain, 20);
    auto* block = blockOf (gain);
    {
        FakeNewPresetDialog dialog;
        block->XperformPopupAction (401);                     // outside any project
        EXPECT_TRUE (dialog.shown.isEmpty());
        EXPECT_FALSE (registered (block));
    }
    intoProject();
    block->XperformPopupAction (401);                         // no dialog installed: logged, closed at once
    EXPECT_FALSE (registered (block));
    // Exactly one log line is expected, showing the dialog was requested, found missing and closed
    // without registering.
    EXPECT_EQ (countLog ("XLoggingDialogOpeners->XshowNewPresetDialog: no dialog installed"), 1);
}

TEST_F (ModuleBlockTest, DisplayPresetHooksActOnSelectedModuleBlocks)
{
    auto* gain = make (moduletest::C_gain, 20);
    auto* peq = make (moduletest::C_peq, 21, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* expansion = make (137, 22);
    auto* mixer = make (moduletest::C_mixer, 23, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    blockOf (gain);
    blockOf (peq, false);
    blockOf (expansion);
    blockOf (mixer);

    // The copy handler gives preset 12 only to selected module blocks of a kind that has presets:
    // peq is skipped as unselected, and module 137 gets none.
    display->XguiComponentCopyValueToPresetRequestHandler (12);
    EXPECT_NE (gain->XgetBankPreset (12), nullptr);
    EXPECT_EQ (peq->XgetBankPreset (12), nullptr);            // not selected
    EXPECT_EQ (expansion->XgetBankPreset (12), nullptr);      // a kind without presets
    EXPECT_NE (mixer->XgetBankPreset (12), nullptr);

    display->XguiComponentRemovePresetRequestHandler (12);
    EXPECT_EQ (gain->XgetBankPreset (12), nullptr);
    EXPECT_EQ (mixer->XgetBankPreset (12), nullptr);
    EXPECT_LINES (owner.calls, (juce::StringArray { "preset 12", "preset 12" }));
}

} // namespace newpresetflowtest
