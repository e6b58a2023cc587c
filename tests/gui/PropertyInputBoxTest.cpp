/*
 * Tests the typed property boxes and the property combo boxes: what text a box keeps after a
 * keystroke, when it reports an accepted value to its listeners, and what the owner's XsetValue
 * shows. A box reacts to its editor's change message only once posted messages are delivered, so
 * type delivers them before any check. Reports happen on return or focus loss, once per changed
 * value, except in the mixed state set by multipleObjects and valuesEqual, where every accepted
 * entry reports.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "gui/widgets/XPropertyInputBox.h"
#include "gui/widgets/XPropertyComboBox.h"

namespace propertyinputboxtest
{

namespace
{
    // Records each report as (propertyID, value) in call order.
    struct Reports : XPropertyInputBoxListener
    {
        void XpropertyDataChangedHandler (int id, juce::var& value) override { values.push_back ({ id, value }); }
        std::vector<std::pair<int, juce::var>> values;
    };

    // Types text into the editor the way a keystroke does: the change message arrives later.
    void type (XBaseInputTextBox& box, const juce::String& text)
    {
        // True sends the editor's change notification; the box's check runs when the posted
        // message is delivered.
        box.editor.setText (text, true);
        XdeliverPostedMessages();
    }
}

// Each row: the text shown before, the text typed, and what the editor holds afterwards. A refused
// entry goes back to the shown text, e.g. 150 above a maximum of 100 leaves "15"; twenty nines lie
// beyond the 64-bit range and leave "".
TEST (PropertyInputBox, NumberValidationTable)
{
    struct Case { juce::int64 min, max; const char* shown; const char* typed; const char* expected; };
    const Case cases[] = {
        { 0, 100, "15", "150", "15" },        // above the maximum
        { -10, 10, "", "-", "-" },            // a lone sign reads 0
        { -10, 10, "5", "5-", "5" },          // sign after a digit
        { 0, 100, "", "+7", "+7" },           // plus before digits
        { 0, 100, "1", "1a", "1" },           // not a number character
        { 0, 100, "<-->", "<-->7", "7" },     // typed into the placeholder
        { -1152921504606846975LL, 1152921504606846975LL, "", "1152921504606846975", "1152921504606846975" },
        { -1152921504606846975LL, 1152921504606846975LL, "", "99999999999999999999", "" },
    };
    for (const auto& c : cases)
    {
        XInt64InputTextBox box;
        box.minimum = c.min;
        box.maximum = c.max;
        // The box's remembered text and the editor both start as the shown text.
        box.editText = c.shown;
        box.editor.setText (c.shown, false);
        type (box, c.typed);
        EXPECT_EQ (box.editor.getText(), juce::String (c.expected)) << c.typed;
    }
}

// A second return with the same 12 reports nothing; in the mixed state the placeholder "<-->" is
// shown, typing after it leaves "12", and each focus loss reports, giving three reports in all.
TEST (PropertyInputBox, AcceptReportsOnceUnlessMixed)
{
    XInt32InputTextBox box;
    Reports r;
    box.propertyID = 42;
    box.XaddPropertyBoxListener (&r);
    box.XsetValue (3);
    EXPECT_EQ (box.editor.getText(), "3");
    type (box, "12");
    box.textEditorReturnKeyPressed (box.editor);
    box.textEditorReturnKeyPressed (box.editor);
    ASSERT_EQ (r.values.size(), 1u);
    EXPECT_EQ (r.values[0].first, 42);
    EXPECT_EQ ((int) r.values[0].second, 12);

    // Mixed state: shows the placeholder; every accepted entry reports.
    box.multipleObjects = true;
    box.valuesEqual = false;
    box.XsetValue (12);
    EXPECT_EQ (box.editor.getText(), "<-->");
    type (box, "<-->12");
    EXPECT_EQ (box.editor.getText(), "12");
    box.textEditorFocusLost (box.editor);
    box.textEditorFocusLost (box.editor);
    EXPECT_EQ (r.values.size(), 3u);
}

// The text is kept as typed, sign included; a lone "+" reports 0, and "+2147483648" is reported as
// 2147483647 by the 32-bit box but unchanged by the 64-bit one.
TEST (PropertyInputBox, ASignedEntryIsReadWithItsSign)
{
    // Typed text, then what the 32-bit and the 64-bit box report.
    struct Case { const char* typed; juce::int64 narrow, wide; };
    const Case cases[] = {
        { "+7", 7, 7 }, { "-7", -7, -7 }, { "+", 0, 0 }, { "+0", 0, 0 }, { "+2147483648", 2147483647, 2147483648LL },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        XInt32InputTextBox narrow;
        XInt64InputTextBox wide;
        // Both boxes run through the same steps by their shared base; the pointer comparison picks
        // the expected value.
        for (auto* box : { (XNumberInputTextBox*) &narrow, (XNumberInputTextBox*) &wide })
        {
            Reports r;
            box->XaddPropertyBoxListener (&r);
            box->multipleObjects = true;     // mixed: every accepted entry reports
            box->valuesEqual = false;
            type (*box, c.typed);
            ASSERT_EQ (box->editor.getText(), juce::String (c.typed));
            box->textEditorReturnKeyPressed (box->editor);
            ASSERT_EQ (r.values.size(), 1u);
            EXPECT_EQ ((juce::int64) r.values[0].second, box == &narrow ? c.narrow : c.wide);
            // r is destroyed at the end of each pass while the boxes live on, so it is removed
            // first.
            box->XremovePropertyBoxListener (&r);
        }
    }
}

// Escape returns to the value the owner last set, not to the last accepted entry: "first" was
// reported, yet escape shows "owner" again and reports nothing more.
TEST (PropertyInputBox, EscapeReturnsToTheOwnersValue)
{
    XStringInputTextBox box;
    Reports r;
    box.XaddPropertyBoxListener (&r);
    box.XsetValue ("owner");
    type (box, "first");
    box.textEditorReturnKeyPressed (box.editor);
    type (box, "second");
    box.textEditorEscapeKeyPressed (box.editor);
    XdeliverPostedMessages();
    EXPECT_EQ (box.editor.getText(), "owner");
    EXPECT_EQ (box.editText, "owner");
    EXPECT_EQ (r.values.size(), 1u);

    // Same value twice changes nothing; after the mixed state it is shown again.
    box.XsetValue ("v");
    box.editor.setText ("changed", false);
    // Setting the same value again leaves the editor untouched, so the edited "changed" stays.
    box.XsetValue ("v");
    EXPECT_EQ (box.editor.getText(), "changed");
    box.XsetMultipleDataValue();
    box.lastValue = "<-->";
    // After the mixed state, with the last value being the placeholder, the same "v" counts as new
    // and is shown.
    box.XsetValue ("v");
    EXPECT_EQ (box.editor.getText(), "v");
}

// Neither typing nor return nor focus loss makes these boxes report.
TEST (PropertyInputBox, DateAndTimeBoxesNeverReport)
{
    XDateSelectorBox date;
    XTimeSelectorBox time;
    Reports r;
    date.XaddPropertyBoxListener (&r);
    time.XaddPropertyBoxListener (&r);
    type (date, "2024-01-01");
    type (time, "12:00");
    date.textEditorReturnKeyPressed (date.editor);
    time.textEditorFocusLost (time.editor);
    EXPECT_TRUE (r.values.empty());
}

TEST (PropertyComboBox, OptionsSelectionAndReports)
{
    XStringComboBox box;
    Reports r;
    box.XaddPropertyBoxListener (&r);
    // Two options give three items: a placeholder "<-->" is put first, so "Red" sits at index 2.
    box.XsetOptions ({ "Blue", "Red" }, { 1, 2 });
    EXPECT_EQ (box.comboBox.getNumItems(), 3);
    EXPECT_EQ (box.comboBox.getItemText (0), "<-->");

    // Selection by the owner is made without a report.
    box.XsetValue ("Red");
    XdeliverPostedMessages();
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 2);
    EXPECT_TRUE (r.values.empty());          // set by the owner: no report

    // Equal lists keep the selection; a different list rebuilds and clears it.
    box.XsetOptions ({ "Blue", "Red" }, { 1, 2 });
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 2);

    // String matching is case-sensitive, so "blue" matches no option and the placeholder is
    // selected.
    box.XsetValue ("blue");                  // case matters for strings: placeholder
    XdeliverPostedMessages();
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), 0);

    box.comboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_EQ (r.values.size(), 1u);
    EXPECT_EQ (r.values[0].second.toString(), "Blue");
    // Choosing the placeholder reports nothing; only a real option reports.
    box.comboBox.setSelectedItemIndex (0, juce::sendNotificationSync);   // placeholder: nothing
    EXPECT_EQ (r.values.size(), 1u);

    // A list that differs from the current one rebuilds the items and leaves nothing selected.
    box.XsetOptions ({ "Blue", "Green" }, { 1, 2 });
    EXPECT_EQ (box.comboBox.getSelectedItemIndex(), -1);

    // Mixed state: a real option reports even when equal to the last value.
    box.multipleObjects = true;
    box.valuesEqual = false;
    box.XsetValue ("Blue");
    XdeliverPostedMessages();
    box.comboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (r.values.size(), 2u);
}

TEST (PropertyComboBox, ColourAndNumberKinds)
{
    XColorComboBox colours;
    EXPECT_EQ (colours.comboBox.getNumItems(), 141);
    EXPECT_EQ (XColorComboBox::C_colourString[0], "DEFAULT");
    EXPECT_EQ (XColorComboBox::C_colourID[139], 140);
    // Colour names match regardless of case, unlike the string combo; an unknown name keeps the
    // colour already chosen.
    colours.XsetValue ("blue");
    XdeliverPostedMessages();
    EXPECT_EQ (colours.comboBox.getText(), "Blue");
    colours.XsetValue ("NoSuchColour");
    XdeliverPostedMessages();
    EXPECT_EQ (colours.comboBox.getText(), "Blue");

    XNumberComboBox numbers;
    Reports r;
    numbers.XaddPropertyBoxListener (&r);
    numbers.XsetOptions ({ "Low", "High" }, { 10, 20 });
    // Number options are chosen by their id; 99 matches no id, so 20 stays selected.
    numbers.XsetValue (20);
    XdeliverPostedMessages();
    EXPECT_EQ (numbers.comboBox.getSelectedId(), 20);
    numbers.XsetValue (99);
    XdeliverPostedMessages();
    EXPECT_EQ (numbers.comboBox.getSelectedId(), 20);
    numbers.comboBox.setSelectedId (10, juce::sendNotificationSync);
    ASSERT_EQ (r.values.size(), 1u);
    EXPECT_EQ ((int) r.values[0].second, 10);

    // A new boolean box shows "False", and choosing index 1 reports true.
    XBooleanComboBox flag;
    XdeliverPostedMessages();
    EXPECT_EQ (flag.comboBox.getText(), "False");
    Reports rb;
    flag.XaddPropertyBoxListener (&rb);
    flag.comboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_EQ (rb.values.size(), 1u);
    EXPECT_TRUE ((bool) rb.values[0].second);
}

} // namespace propertyinputboxtest
