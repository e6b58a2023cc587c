/*
 * Tests further property widgets and the table cells: the check box, the file selector, the action
 * list, the percentage bar, the action button, and the combo, text and button cells of a table
 * screen. Each widget reports accepted user input to its listeners, recorded by Reports, and most
 * report only a value that differs from the last one. The table cells instead pass each entry to
 * their XBaseTableScreen, and an entry it refuses returns the cell to its last accepted state.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/ScriptedUserPrompt.h"
#include "gui/widgets/XPropertyWidgets.h"
#include "gui/widgets/XTableCells.h"

namespace propertywidgetstest
{

namespace
{
    struct Reports : XPropertyInputBoxListener
    {
        void XpropertyDataChangedHandler (int, juce::var& value) override { values.push_back (value); }
        std::vector<juce::var> values;
    };
}

TEST (PropertyWidgets, CheckBox)
{
    // Set to false first, the button has no text; true shows "ON", and a user change to false
    // reports once, the second accept adding nothing, and shows "OFF".
    XBooleanCheckBox box;
    Reports r;
    box.XaddPropertyBoxListener (&r);
    box.XsetValue (false);
    EXPECT_TRUE (box.toggleButton.getButtonText().isEmpty());
    box.XsetValue (true);
    EXPECT_EQ (box.toggleButton.getButtonText(), "ON");
    box.toggleButton.setToggleState (false, juce::dontSendNotification);
    box.xacceptInput (box.toggleButton);
    box.xacceptInput (box.toggleButton);
    ASSERT_EQ (r.values.size(), 1u);
    EXPECT_FALSE ((bool) r.values[0]);
    EXPECT_EQ (box.toggleButton.getButtonText(), "OFF");

    box.multipleObjects = true;
    box.valuesEqual = false;
    box.XsetMultipleDataValue();
    EXPECT_EQ (box.toggleButton.getButtonText(), "<-->");
    // In the mixed state, setting false again resets state and text although false was the last
    // value.
    box.XsetValue (false);   // mixed: state and text set again
    EXPECT_EQ (box.toggleButton.getButtonText(), "OFF");
}

TEST (PropertyWidgets, FileSelection)
{
    XScriptedUserPrompt prompt;
    XFileSelectionBox box;
    Reports r;
    box.XaddPropertyBoxListener (&r);
    // The path editor takes the top 20 rows; the two 85-wide buttons sit below it at y 21 and end
    // at the right edge: 115 + 85 = 200.
    box.XsetSizeAndPosition (5, 6, 200, 40);
    EXPECT_EQ (box.container.getBounds(), juce::Rectangle<int> (5, 6, 200, 40));
    EXPECT_EQ (box.pathEditor.getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_EQ (box.selectButton.getBounds(), juce::Rectangle<int> (30, 21, 85, 19));
    EXPECT_EQ (box.clearButton.getBounds(), juce::Rectangle<int> (115, 21, 85, 19));

    const auto home = XTestEnvironment::home();
    const auto image = home.getChildFile ("pic.png");
    image.replaceWithText ("x");

    // A folder, a missing file and no answer from the prompt all leave the value unreported.
    for (const auto& notReported : { home, home.getChildFile ("absent.png"), juce::File() })
    {
        prompt.fileAnswer = notReported;
        box.buttonClicked (&box.selectButton);
    }
    EXPECT_TRUE (r.values.empty());

    prompt.fileAnswer = image;
    box.buttonClicked (&box.selectButton);
    box.buttonClicked (&box.selectButton);   // the same file again: nothing
    ASSERT_EQ (r.values.size(), 1u);
    EXPECT_EQ (r.values[0].toString(), image.getFullPathName());

    // Unlike selecting the same file, each clear reports, giving two empty values after the one
    // path.
    box.buttonClicked (&box.clearButton);
    box.buttonClicked (&box.clearButton);
    ASSERT_EQ (r.values.size(), 3u);
    EXPECT_TRUE (r.values[2].toString().isEmpty());
}

TEST (PropertyWidgets, ActionListButtonAndBar)
{
    XBaseActionList list;
    Reports r;
    list.XaddPropertyBoxListener (&r);
    juce::var entries;
    for (int i = 0; i < 3; ++i)
        entries.append (juce::var ("entry " + juce::String (i)));
    list.setSize (200, 200);
    // Three entries need a height of 123; delete buttons step 35 apart from y 18, and a fourth
    // button is not attached to any parent.
    list.XsetValue (entries);
    EXPECT_EQ (list.XgetRequiredHeight(), 123);
    EXPECT_EQ (list.deleteButtons[0].getY(), 18);
    EXPECT_EQ (list.deleteButtons[1].getY(), 53);
    EXPECT_EQ (list.deleteButtons[2].getY(), 88);
    EXPECT_EQ (list.deleteButtons[3].getParentComponent(), nullptr);
    // Deleting reports the entry's index, here 1.
    list.buttonClicked (&list.deleteButtons[1]);
    ASSERT_EQ (r.values.size(), 1u);
    EXPECT_EQ ((int) r.values[0], 1);

    juce::var one;
    one.append (juce::var ("only"));
    // With keepLastEntry, the only remaining entry cannot be deleted.
    list.keepLastEntry = true;
    list.XsetValue (one);
    EXPECT_FALSE (list.deleteButtons[0].isEnabled());

    XBasePercentageBar bar;
    // 100 % is kept just below 1, as 0.9999.
    bar.XsetValue (100.0);
    EXPECT_DOUBLE_EQ (bar.progress, 0.9999);
    bar.XsetValue (12.5);
    bar.warningLevel = 0.7;
    // 80 % lies above the warning level 0.7, giving yellow; once alarmLevel is set to 0.75 the
    // same value gives red.
    bar.XsetValue (80.0);
    EXPECT_EQ (bar.progressBar->findColour (juce::ProgressBar::foregroundColourId), juce::Colours::yellow);
    bar.alarmLevel = 0.75;
    bar.XsetValue (80.0);
    EXPECT_EQ (bar.progressBar->findColour (juce::ProgressBar::foregroundColourId), juce::Colours::red);

    XBaseActionButton action;
    Reports ra;
    action.XaddPropertyBoxListener (&ra);
    action.XsetValue ("Run");
    // A click reports the button's own text.
    action.buttonClicked (&action.button);
    ASSERT_EQ (ra.values.size(), 1u);
    EXPECT_EQ (ra.values[0].toString(), "Run");
}

namespace
{
    // A table screen that refuses the string "bad" and records each action as row, column and
    // action.
    struct RefusingScreen : XBaseTableScreen
    {
        int getNumRows() override { return 1; }
        void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
        void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
        bool XupdateStringValue (int, int, juce::String& text) override { return text != "bad"; }
        bool XperformAction (int row, int column, VelmarTableAction action) override { actions.push_back ({ row, column, action }); return true; }
        std::vector<std::array<int, 3>> actions;
    };
}

TEST (TableCells, RefusedEntriesSnapBack)
{
    RefusingScreen screen;
    // A cell at row 2, column 3 that passes its entries to the screen.
    XComboBoxTableComponent combo (2, 3, &screen);
    const juce::String names[] = { "A", "B", "Never" };
    const int ids[] = { 1, 2, 9999 };
    combo.XsetOptions (names, ids, 3);
    combo.comboBox.setSelectedId (2, juce::sendNotificationSync);   // base screen refuses
    XdeliverPostedMessages();
    EXPECT_EQ (combo.comboBox.getSelectedId(), 0);
    combo.comboBox.setSelectedId (9999, juce::sendNotificationSync);
    XdeliverPostedMessages();
    EXPECT_EQ (combo.comboBox.getSelectedId(), 0);

    // With no screen, a choice is simply kept as lastID.
    XComboBoxTableComponent free (0, 0, nullptr);
    free.XsetOptions (names, ids, 2);
    free.comboBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (free.lastID, 2);

    XTextEditorTableComponent text (1, 1, &screen);
    text.editor.setText ("good", false);
    text.textEditorReturnKeyPressed (text.editor);
    text.editor.setText ("bad", false);
    // The refused "bad" returns the editor to "good", the last accepted text; escape does the
    // same.
    text.textEditorFocusLost (text.editor);
    EXPECT_EQ (text.editor.getText(), "good");
    text.editor.setText ("other", false);
    text.textEditorEscapeKeyPressed (text.editor);
    EXPECT_EQ (text.editor.getText(), "good");

    XButtonTableComponent button (4, 5, &screen, "Delete", 0);
    button.setSize (50, 20);
    // The button is inset 2 pixels on each side: 50 x 20 gives 46 x 16.
    EXPECT_EQ (button.button.getBounds(), juce::Rectangle<int> (2, 2, 46, 16));
    button.buttonClicked (&button.button);
    ASSERT_EQ (screen.actions.size(), 1u);
    EXPECT_EQ (screen.actions[0], (std::array<int, 3> { 4, 5, 0 }));
}

} // namespace propertywidgetstest
