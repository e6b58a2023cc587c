/*
 * Drives a module block's popup actions by ID through XperformPopupAction and checks what reaches
 * the fixture's recorders, prompts, value listeners and the module itself. Plain editor commands
 * and preset saves are only passed on as requests. Preset removal and 3rd-party removal go up
 * through the display or the schematic's parent. Copy, paste, reset, export and import change or
 * read the module's values and report through message boxes. Each test that points
 * schematic.parent at a local recorder sets it back to null before returning, so the fixture never
 * keeps a pointer to a destroyed local.
 */
#include "gui/modules/ModuleBlockTestSupport.h"
#include "localisation/XTextTables.h"

namespace moduleblockactiontest
{

using namespace dspguitest;

namespace
{
    // Reads one value from the module's current value preset, with the first index fixed at 0, so
    // a test can check what a paste, reset or import left behind.
    juce::var valueOf (XCompilableComponent& module, juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter)
    {
        juce::var out;
        module.XgetCurrentValuePreset()->XgetValue (0, channel, aux, parameter, out);
        return out;
    }
}

TEST_F (ModuleBlockTest, EditorCommandsAndPresetItemsOnlyPassTheRequestOn)
{
    auto* gain = make (moduletest::C_gain, 20);
    auto* block = blockOf (gain);
    // The IDs map in order onto the recorded calls: 40 delete, 41 copy, 42 top, 43 back. The two
    // ends of the preset range, 200 and 399, each give "copy preset".
    for (int id : { 40, 41, 42, 43, 200, 399 })
        block->XperformPopupAction (id);
    EXPECT_LINES (recorder.calls, (juce::StringArray { "delete", "copy", "top", "back", "copy preset", "copy preset" }));

    // ID 0 is passed over silently, while the unknown ID 87 leaves exactly one log line and no
    // recorded call.
    modeltest::LogCapture capture;
    block->XperformPopupAction (0);
    block->XperformPopupAction (87);
    EXPECT_LINES (capture.lines(), (juce::StringArray { "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=87" }));
}

TEST_F (ModuleBlockTest, PresetRequestsReachTheDisplayAndTheModule)
{
    intoProject();
    namePreset (4, "Four");
    auto* gain = make (moduletest::C_gain, 20);
    auto* block = blockOf (gain);
    block->XaddGUIComponentEditListener (display.get());

    ASSERT_EQ (gain->XgetBankPreset (4), nullptr);
    // 204 is 200 plus preset 4, so the module's values are saved into preset 4: its bank preset
    // goes from null to present, and the owner hears about preset 4.
    block->XperformPopupAction (204);
    ASSERT_NE (gain->XgetBankPreset (4), nullptr);
    EXPECT_LINES (owner.calls, (juce::StringArray { "preset 4" }));

    // Remove from the current preset: nothing while none is current, then preset 4 goes.
    block->XperformPopupAction (80);
    EXPECT_NE (gain->XgetBankPreset (4), nullptr);
    // With preset 4 current, the same action 80 now removes it and tells the owner a second time.
    project->presetList->currentPresetID = 4;
    block->XperformPopupAction (80);
    EXPECT_EQ (gain->XgetBankPreset (4), nullptr);
    EXPECT_LINES (owner.calls, (juce::StringArray { "preset 4", "preset 4" }));

    // A display request above 199 removes nothing.
    gain->XsetCurrentValueToPreset (5);
    display->XguiComponentRemovePresetRequestHandler (1000);
    EXPECT_NE (gain->XgetBankPreset (5), nullptr);
}

TEST_F (ModuleBlockTest, RemovingThe3rdPartyConfigurationsAsksUpTheParents)
{
    RequestRecorder above;
    schematic.parent = &above;
    auto* gain = make (moduletest::C_gain, 23, VELMAR_DSP_TYPE_KALIMBRE);
    auto* block = blockOf (gain);
    // On the older family, action 81 becomes one request to the schematic's parent. It ends with
    // the 23 the module was made with.
    block->XperformPopupAction (81);
    EXPECT_LINES (above.requests, (juce::StringArray { "-1 0 23" }));
    schematic.parent = nullptr;
}

TEST_F (ModuleBlockTest, CopyAndPasteBetweenModulesOfOneKind)
{
    auto* from = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* to = make (moduletest::C_gain, 21, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* bigger = make (moduletest::C_gain, 22, VELMAR_DSP_TYPE_ORVANE, 3, 3);
    // Only channel 1 of the source is changed, so the paste must carry that channel's -600 across,
    // not just defaults.
    ASSERT_TRUE (from->XsetCurrentValue (0, 1, 0, 0, -600));
    auto* fromBlock = blockOf (from);
    // 82 fills the copy buffer without any prompt.
    fromBlock->XperformPopupAction (82);
    EXPECT_TRUE (prompt.shown.empty());

    RequestRecorder above;
    schematic.parent = &above;
    moduletest::RecordingListener first ("a "), second ("b ");
    to->XaddValueChangedListener (&first);
    to->XaddValueChangedListener (&second);
    auto* toBlock = blockOf (to, false);
    // Cleared so that the check after the paste shows the paste itself marked the module.
    to->modified = false;
    // The paste writes the copied -600 into channel 1 and tells each listener once, with one "all"
    // notice rather than one per value.
    toBlock->XperformPopupAction (83);
    EXPECT_EQ ((int) valueOf (*to, 1, 0, 0), -600);
    EXPECT_LINES (first.own, (juce::StringArray { "a value 0 all" }));
    EXPECT_LINES (second.own, (juce::StringArray { "b value 0 all" }));
    EXPECT_TRUE (to->modified);
    EXPECT_TRUE (prompt.shown.empty());

    // Another size: the warning, nothing changed.
    auto* biggerBlock = blockOf (bigger, false);
    // bigger was made 3 by 3, so the copy from a 2 by 2 module is refused: its value stays 0 and
    // only the warning box appears.
    biggerBlock->XperformPopupAction (83);
    EXPECT_EQ ((int) valueOf (*bigger, 1, 0, 0), 0);
    EXPECT_LINES (boxes(), (juce::StringArray { "Warning Detected!: Error trying to paste DSP module parameter value to module! Please try again!" }));
    EXPECT_EQ (prompt.shown[0].okText, "Ok");
    EXPECT_EQ (prompt.shown[0].cancelText, "Cancel");
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    schematic.parent = nullptr;
    to->XremoveValueChangedListener (&first);
    to->XremoveValueChangedListener (&second);
}

TEST_F (ModuleBlockTest, CopyWithoutAModuleShowsItsWarning)
{
    auto* gain = make (moduletest::C_gain, 20);
    auto* block = blockOf (gain);
    // With no model behind the block, copy and paste each show their own warning.
    loseModel (*block);     // the block lost its model
    block->XperformPopupAction (82);
    block->XperformPopupAction (83);
    // None of these IDs adds a box, so the expected lines hold just the two warnings.
    for (int id : { 80, 81, 84, 85, 86, 401 })
        block->XperformPopupAction (id);           // nothing without a module
    EXPECT_LINES (boxes(), (juce::StringArray {
        "Warning Detected!: Error copying DSP module parameter value! Please try again!",
        "Warning Detected!: Error trying to paste DSP module parameter value to module! Please try again!" }));
}

TEST_F (ModuleBlockTest, ResetTellsEachListenerOnceAndMarksTheModule)
{
    RequestRecorder above;
    schematic.parent = &above;
    auto* gain = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    // A non-default value on channel 0 lets the reset be seen as a return to 0.
    ASSERT_TRUE (gain->XsetCurrentValue (0, 0, 0, 0, -1200));
    gain->modified = false;
    moduletest::RecordingListener a ("a "), b ("b ");
    gain->XaddValueChangedListener (&a);
    gain->XaddValueChangedListener (&b);
    // 84 resets the values, tells each listener once and marks the module modified.
    blockOf (gain)->XperformPopupAction (84);
    EXPECT_EQ ((int) valueOf (*gain, 0, 0, 0), 0);
    EXPECT_LINES (a.own, (juce::StringArray { "a value 0 all" }));
    EXPECT_LINES (b.own, (juce::StringArray { "b value 0 all" }));
    EXPECT_TRUE (gain->modified);
    gain->XremoveValueChangedListener (&a);
    gain->XremoveValueChangedListener (&b);
    schematic.parent = nullptr;
}

TEST_F (ModuleBlockTest, ExportReplacesAFileOnlyWhenItSucceeds)
{
    auto* peq = make (moduletest::C_peq, 20, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* block = blockOf (peq);

    // Success: the box names the file without its folder.
    const auto target = file ("values.dspxml");
    // The target is filled with "old" so the DSP_PARAMETER check shows the export replaced it.
    target.replaceWithText ("old");
    prompt.fileAnswer = target;
    block->XperformPopupAction (85);
    // The first box is the file prompt, in save mode. The success box names the file without its
    // folder.
    EXPECT_LINES (boxes(), (juce::StringArray { "Please select the DSP module parameter file: save",
                                                "Application Information: Successfully exported DSP module parameters to values.dspxml" }));
    EXPECT_TRUE (target.loadFileAsString().contains ("DSP_PARAMETER"));

    // Failure (the module has no definition): the warning with the export's text, the file kept.
    prompt.shown.clear();
    target.replaceWithText ("keep me");
    auto* definition = peq->definition;
    // Taking the definition away makes the export fail. It is put back right after, so later steps
    // and teardown see the module whole.
    peq->definition = nullptr;
    block->XperformPopupAction (85);
    peq->definition = definition;
    // Two boxes: the file prompt and the warning carrying the export's DSP0009 text. The old file
    // text is kept.
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, "Warning Detected!");
    EXPECT_TRUE (prompt.shown[1].message.contains ("DSP0009")) << prompt.shown[1].message;
    EXPECT_EQ (target.loadFileAsString(), "keep me");

    // A folder that does not exist: the export's own error text.
    prompt.shown.clear();
    // The parent folder "missing" is never created, so the export fails with its DSP0008 text.
    prompt.fileAnswer = file ("missing").getChildFile ("values.dspxml");
    block->XperformPopupAction (85);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_TRUE (prompt.shown[1].message.contains ("DSP0008")) << prompt.shown[1].message;

    // Cancelled: nothing more.
    prompt.shown.clear();
    // An empty File stands for a cancelled dialog: only the file prompt is shown, with no result
    // box.
    prompt.fileAnswer = juce::File();
    block->XperformPopupAction (85);
    EXPECT_EQ (prompt.shown.size(), 1u);
}

TEST_F (ModuleBlockTest, ImportTellsTheListenersAndMarksTheModule)
{
    auto* source = make (moduletest::C_peq, 20, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* target = make (moduletest::C_peq, 21, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    auto* other = make (moduletest::C_gain, 22, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    // Parameter 2 of channel 0 is set to 440 and exported, so the import has a value that differs
    // from the target's default.
    ASSERT_TRUE (source->XsetCurrentValue (0, 0, 0, 2, 440));
    const auto values = file ("peq.dspxml");
    juce::String error;
    ASSERT_TRUE (source->XexportCurrentValueToFile (values, error)) << error;

    RequestRecorder above;
    schematic.parent = &above;
    moduletest::RecordingListener a ("a ");
    target->XaddValueChangedListener (&a);
    auto* block = blockOf (target);
    target->modified = false;
    prompt.fileAnswer = values;
    // The import loads 440 into the target, tells its listener once, marks it modified, asks the
    // editor to be destroyed and shows the prompt, then the success box.
    block->XperformPopupAction (86);
    EXPECT_EQ ((int) valueOf (*target, 0, 0, 2), 440);
    EXPECT_LINES (a.own, (juce::StringArray { "a value 0 all" }));
    EXPECT_TRUE (target->modified);
    EXPECT_LINES (recorder.calls, (juce::StringArray { "destroy editor" }));
    EXPECT_LINES (boxes(), (juce::StringArray { "Please select the DSP module parameter file: ",
                                                "Application Information: Successfully imported DSP module parameters from file." }));

    // A file of another kind of module: its text, nothing told.
    prompt.shown.clear();
    // Cleared so that the final isEmpty shows that neither failed import told the listener
    // anything.
    a.own.clear();
    auto* otherBlock = blockOf (other, false);
    // A gain module given the peq file gets the warning with text 292.
    otherBlock->XperformPopupAction (86);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, "Warning Detected!");
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (292));   // the file is for another module

    // Not an exported value file: its own text.
    prompt.shown.clear();
    const auto plain = file ("plain.dspxml");
    plain.replaceWithText ("<?xml version=\"1.0\"?><NOTHING/>");
    prompt.fileAnswer = plain;
    // A well-formed XML file without exported values gets text 291 on the target block itself.
    block->XperformPopupAction (86);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].title, "Warning Detected!");
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (291));   // not a module value file
    EXPECT_TRUE (a.own.isEmpty());
    target->XremoveValueChangedListener (&a);
    schematic.parent = nullptr;
}

} // namespace moduleblockactiontest
