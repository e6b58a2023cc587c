/*
 * Tests the new-preset dialog. XsetupDialog fills the number list with the free preset numbers
 * below the slot count, selects the first one and proposes a name for it. Ok checks the selection
 * and the name, adds the preset to the container and reports the new slot or -1 through the
 * opener. The fixture owns a preset container: take fills slots with "P<id>" names, offered reads
 * the list IDs and checks each text equals its ID, and names lists the occupied slots as
 * "slot=name".
 */
#include "dialogs/DesignerDialogTestSupport.h"
#include "gui/look/XGUIConstant.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "containers/ProjectTestSupport.h"
#include "containers/XProjectPresetContainer.h"

namespace newpresetdialogtest
{

using namespace designerdialogs;

namespace
{
    using Dialog = XConsoleNewPresetDialog;

    struct NewPresetDialog : ::testing::Test
    {
        void TearDown() override
        {
            closeAll();
            Dialog::XdeleteInstance();
            XModalDialog::C_callbackListener.clear();
        }

        // Names the presets of the given IDs "P<id>".
        void take (std::initializer_list<int> ids)
        {
            for (int id : ids)
            {
                juce::String name ("P" + juce::String (id));
                // The ASSERT only leaves this helper, so a refused add still lets the calling test
                // go on.
                ASSERT_TRUE (presets.XaddProjectPresetData ((juce::uint16) id, name, false));
            }
        }

        static juce::Array<int> offered()
        {
            juce::Array<int> numbers;
            auto& list = Dialog::XgetInstance()->numberList;
            for (int i = 0; i < list.getNumItems(); ++i)
            {
                // Each entry's text must be its own ID written out.
                EXPECT_EQ (list.getItemText (i), juce::String (list.getItemId (i)));
                numbers.add (list.getItemId (i));
            }
            return numbers;
        }

        juce::StringArray names() const
        {
            juce::StringArray all;
            // Slots with an empty name count as free and are left out, as the dialog treats them.
            for (juce::uint16 i = 0; i < XProjectPreset::C_numSlots; ++i)
                if (presets.XgetPresetSlotName (i).isNotEmpty())
                    all.add (juce::String (i) + "=" + presets.XgetPresetSlotName (i));
            return all;
        }

        // SetUp initialises the GUI constants; it is called again at the start of cases that need
        // the container rebuilt.
        void SetUp() override { XGUIConstant::XinitializeConstant(); }

        XScriptedUserPrompt prompt;
        XProjectPresetContainer presets;
    };

    juce::Array<int> range (int first, int last)
    {
        juce::Array<int> numbers;
        for (int n = first; n <= last; ++n)
            numbers.add (n);
        return numbers;
    }
}

TEST_F (NewPresetDialog, SetupOffersTheFreeNumbersBelowTheSlotCountAndProposesAName)
{
    struct Case { const char* name; std::vector<int> taken; juce::uint32 slots; juce::Array<int> numbers; const char* proposed; };
    std::vector<int> all70;
    for (int i = 0; i < 70; ++i)
        all70.push_back (i);
    // List IDs are slot numbers plus one, so taking slots 0 to 2 of 70 offers IDs 4 to 70. The
    // list stops at the table's slot count even when more slots are asked for, which is why 250
    // slots offer IDs only up to 199. The proposed name uses the first offered ID, and with
    // nothing offered it becomes "Preset 0" with no selection.
    const Case cases[] = {
        { "first three taken, older family", { 0, 1, 2 }, 70, range (4, 70), "Preset 4" },
        { "gaps", { 1, 3, 69 }, 70, [] { auto r = range (1, 69); r.removeAllInstancesOf (2); r.removeAllInstancesOf (4); return r; }(), "Preset 1" },
        { "newer family", { 0 }, 200, range (2, 200), "Preset 2" },
        { "more slots than the table", { 199 }, 250, range (1, 199), "Preset 1" },
        { "every slot taken", all70, 70, {}, "Preset 0" },
    };
    for (const auto& c : cases)
    {
        presets.XclearContainer();
        for (int id : c.taken)
        {
            juce::String name ("P" + juce::String (id));
            presets.XaddProjectPresetData ((juce::uint16) id, name, false);
        }
        auto* dialog = Dialog::XgetInstance();
        // The text typed before setup must be replaced by the proposed name.
        dialog->nameField.setText ("typed before");
        dialog->XsetupDialog (&presets, c.slots, "Create a New Preset for the Project");
        EXPECT_EQ (offered(), c.numbers) << c.name;
        EXPECT_EQ (dialog->numberList.getSelectedItemIndex(), c.numbers.isEmpty() ? -1 : 0) << c.name;
        EXPECT_EQ (dialog->nameField.getText(), c.proposed) << c.name;
        EXPECT_EQ (dialog->caption.getText(), "Create a New Preset for the Project") << c.name;
    }
}

TEST_F (NewPresetDialog, OkChecksNumberAndNameBeforeAddingThePreset)
{
    struct Case
    {
        const char* name;
        int selectedNumber;         // 0: none selected
        const char* typed;
        bool mute;
        int warning;                // literal row, 0 for none
        int result;                 // result reported, or -2 while open
        const char* fieldAfter;
    };
    // The preset is stored in the slot one below the selected ID, so selecting 5 reports 4. The
    // duplicate check is case-sensitive: "p0" is accepted beside "P0". A duplicate name clears the
    // field, while an empty name or a missing selection keeps it.
    const Case cases[] = {
        { "free number", 5, "Evening", false, 0, 4, "Evening" },
        { "same name other case", 5, "p0", false, 0, 4, "p0" },
        { "empty name", 5, "", false, 87, -2, "" },
        { "duplicate name", 5, "P1", false, 88, -2, "" },
        { "no number selected", 0, "Evening", false, 86, -2, "Evening" },
        { "muted", 6, "Night", true, 0, 5, "Night" },
    };
    for (const auto& c : cases)
    {
        presets.XclearContainer();
        take ({ 0, 1 });
        const auto before = names();
        RecordingOpener opener;
        opener.listen();
        auto* dialog = Dialog::XgetInstance();
        dialog->XsetupDialog (&presets, 200, "caption");
        dialog->numberList.setSelectedId (c.selectedNumber, juce::dontSendNotification);
        dialog->nameField.setText (c.typed);
        dialog->muteToggle.setToggleState (c.mute, juce::dontSendNotification);
        dialog->XdisplayDialog ("Create New Preset", true, 1);
        // Cleared so that only the warnings triggered by ok are counted.
        prompt.shown.clear();
        dialog->buttonClicked (&dialog->okButton);
        // A refusal leaves the dialog open with its warning shown and the container unchanged.
        if (c.result == -2)
        {
            EXPECT_EQ (numModal(), 1) << c.name;
            ASSERT_EQ (prompt.shown.size(), 1u) << c.name;
            EXPECT_EQ (prompt.shown[0].message, literal (c.warning)) << c.name;
            EXPECT_EQ (names(), before) << c.name;
            closeAll();
        }
        else
        {
            EXPECT_TRUE (prompt.shown.empty()) << c.name;
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty(); }, 3000)) << c.name;
            EXPECT_EQ (opener.results[0], std::make_pair (1, c.result)) << c.name;
            auto expected = before;
            expected.add (juce::String (c.result) + "=" + c.typed);
            EXPECT_EQ (names(), expected) << c.name;
            auto* preset = dynamic_cast<XProjectPreset*> (presets.children.getLast());
            ASSERT_NE (preset, nullptr);
            // noMute is stored equal to the toggle state.
            EXPECT_EQ (preset->noMute, c.mute) << c.name;
        }
        EXPECT_EQ (dialog->nameField.getText(), c.fieldAfter) << c.name;
    }
}

TEST_F (NewPresetDialog, TheMuteToggleIsSavedAsNoMute)
{
    for (bool mute : { true, false })
    {
        presets.XclearContainer();
        auto* dialog = Dialog::XgetInstance();
        dialog->XsetupDialog (&presets, 70, "caption");
        dialog->muteToggle.setToggleState (mute, juce::dontSendNotification);
        // Ok adds the preset even though the dialog was never displayed.
        dialog->buttonClicked (&dialog->okButton);
        auto* preset = dynamic_cast<XProjectPreset*> (presets.children.getFirst());
        ASSERT_NE (preset, nullptr);
        auto xml = juce::parseXML (projecttest::elementText (*preset));
        ASSERT_NE (xml, nullptr);
        // The stored NOMUTE attribute is "TRUE" exactly when the toggle was on.
        EXPECT_EQ (xml->getStringAttribute ("NOMUTE"), mute ? "TRUE" : "FALSE");
    }
}

TEST_F (NewPresetDialog, ReturnInTheNameFieldActsAsOk)
{
    RecordingOpener opener;
    opener.listen();
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetupDialog (&presets, 70, "caption");
    dialog->XdisplayDialog ("Create New Preset", true, 1);
    dialog->nameField.grabKeyboardFocus();
    // Return in the single-line name field triggers ok. With the default selection (ID 1) this
    // stores "Preset 1" in slot 0 and reports 0.
    dialog->nameField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty(); }, 3000));
    EXPECT_EQ (opener.results[0], std::make_pair (1, 0));
    EXPECT_EQ (names(), juce::StringArray ({ "0=Preset 1" }));
}

TEST_F (NewPresetDialog, ARefusalOfTheContainerWarnsAndEndsWithMinusOne)
{
    // A preset with an empty name leaves its slot free for the dialog, but the container
    // refuses its ID.
    auto* unnamed = dynamic_cast<XProjectPreset*> (XBaseObject::XcreateObject (78101, &presets, nullptr));
    ASSERT_NE (unnamed, nullptr);
    // Slot 0 looks free to the dialog because its name is empty, so ID 1 is selected, but adding
    // the preset at ID 0 is refused.
    unnamed->presetID = 0;
    presets.XaddChild (unnamed);
    RecordingOpener opener;
    opener.listen();
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetupDialog (&presets, 70, "caption");
    ASSERT_EQ (dialog->numberList.getSelectedId(), 1);
    dialog->XdisplayDialog ("Create New Preset", true, 1);
    dialog->buttonClicked (&dialog->okButton);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty(); }, 3000));
    EXPECT_EQ (opener.results[0], std::make_pair (1, -1));
    ASSERT_EQ (prompt.shown.size(), 1u);
    // The refusal shows literal 89 and reports -1 instead of a slot.
    EXPECT_EQ (prompt.shown[0].message, literal (89));
    EXPECT_TRUE (names().isEmpty());
}

TEST_F (NewPresetDialog, WithoutAContainerOkEndsWithMinusOneAndTheWidgetsStay)
{
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetupDialog (&presets, 70, "first");
    // Setup with a null container changes nothing: the caption and the 70 offered numbers from the
    // first setup stay.
    dialog->XsetupDialog (nullptr, 200, "second");
    EXPECT_EQ (dialog->caption.getText(), "first");
    EXPECT_EQ (dialog->numberList.getNumItems(), 70);
    RecordingOpener opener;
    opener.listen();
    dialog->XdisplayDialog ("Create New Preset", true, 1);
    dialog->buttonClicked (&dialog->okButton);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty(); }, 3000));
    EXPECT_EQ (opener.results[0], std::make_pair (1, -1));
    EXPECT_TRUE (names().isEmpty());
}

TEST_F (NewPresetDialog, LayoutFollowsTheSize)
{
    auto* dialog = Dialog::XgetInstance();
    struct Case { int w, h, left, column; };
    // The column is 400 wide but at most the width less 40, and it is centred. For example, 480
    // gives left (480 − 400) / 2 = 40, and 300 gives a 260 column at 20.
    for (auto c : { Case { 480, 260, 40, 400 }, Case { 300, 300, 20, 260 }, Case { 900, 260, 250, 400 } })
    {
        dialog->setSize (c.w, c.h);
        EXPECT_EQ (dialog->caption.getBounds(), juce::Rectangle<int> (c.left, 20, c.column, 25)) << c.w;
        EXPECT_EQ (dialog->numberList.getBounds(), juce::Rectangle<int> (c.left, 75, c.column, 20)) << c.w;
        EXPECT_EQ (dialog->nameField.getBounds(), juce::Rectangle<int> (c.left, 125, c.column, 20)) << c.w;
        EXPECT_EQ (dialog->muteToggle.getBounds(), juce::Rectangle<int> (c.left, 165, c.column, 20)) << c.w;
        // Ok and cancel are 70 by 30 and sit 40 above the bottom, at the centre less 110 and plus
        // 40. At 480 by 260, ok sits at (130, 220).
        EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (c.w / 2 - 110, c.h - 40, 70, 30)) << c.w;
        EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> (c.w / 2 + 40, c.h - 40, 70, 30)) << c.w;
    }
}

} // namespace newpresetdialogtest
