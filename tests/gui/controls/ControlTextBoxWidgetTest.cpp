/*
 * Tests the on-screen widgets of the plain and the logic text box controls by driving their
 * labels, editors and hex button the way a user would. Each test adds its controls through the
 * WidgetTest fixture and binds most of them to a test module parameter. It then calls makeDisplay
 * and only afterwards looks up each widget. Checks cover the control's dspValue, whether anything
 * reached the proxy, the warnings recorded by the prompt, and the label text. Table-driven tests
 * give each case its own control, laid out in a grid so that a single display holds all of them.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlTextBoxComponent.h"
#include "gui/controls/XGUIControlCTLTextBoxComponent.h"
#include "controls/XControlTextBoxComponent.h"
#include "controls/XControlCTLTextBoxComponent.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XValueEquality.h"

namespace controltextboxwidgettest
{

using namespace widgettest;

namespace
{
    // Model IDs handed to addControl. The first yields a widget read as
    // XGUIControlTextBoxComponent, the second one read as XGUIControlCTLTextBoxComponent.
    constexpr VelmarObjectID C_textBoxModelID = 116004;
    constexpr VelmarObjectID C_logicTextBoxModelID = 116005;
    // Parameters of the test module: 5 takes text, 6 the full 32-bit range.
    constexpr juce::uint8 C_textParameter = 5;
    constexpr juce::uint8 C_wideParameter = 6;

    // Builds a var holding a MemoryBlock, one byte per list entry. An empty list gives an empty
    // block, which the "binary emptied" case uses.
    juce::var bytes (std::initializer_list<int> list)
    {
        juce::MemoryBlock block;
        for (int b : list)
        {
            // The uint8 cast keeps only the low 8 bits of each int, so every entry must lie in
            // 0..255 to mean what it says.
            const auto byte = (juce::uint8) b;
            block.append (&byte, 1);
        }
        return juce::var (block);
    }

    // Fixture that adds helpers for editing a label, binding without a late first report, building
    // double-click events and reading back the warnings shown.
    class ControlTextBoxWidgetTest : public WidgetTest
    {
    protected:
        // Chooses how type ends the edit: with the Return key, or by taking focus away from the
        // editor.
        enum How { RETURN_KEY, FOCUS_LOSS };

        // Opens the label's editor, types a text and ends the edit.
        static void type (juce::Label& label, const juce::String& text, How how = RETURN_KEY)
        {
            label.showEditor();
            auto* editor = label.getCurrentTextEditor();
            // An ASSERT inside this void helper leaves only the helper on failure; the calling
            // test continues.
            ASSERT_NE (editor, nullptr);
            // false suppresses the text-change message, so only the end of the edit below commits
            // the text.
            editor->setText (text, false);
            if (how == RETURN_KEY)
                editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            else
                editor->focusLost (juce::Component::focusChangedDirectly);
            // Pumps the message loop until the label has dropped its editor, so the commit and any
            // value update have finished before the caller checks values.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return label.getCurrentTextEditor() == nullptr; }, 10000));
        }

        // Binds a control and waits for the device's first report (0), so that it cannot
        // arrive over a value a test sets afterwards.
        void bindSettled (XControlBaseComponent& control, juce::uint8 param)
        {
            bind (control, param);
            // Both conditions are needed: a void or text dspValue does not count as the settled
            // first report.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return control.dspValue.isInt() && (int) control.dspValue == 0; }, 10000));
        }

        static juce::MouseEvent doubleClick (juce::Component& c)
        {
            // An event at (5, 5) with the left button, used where a test calls mouseDoubleClick
            // directly.
            return mouse (c, { 5.0f, 5.0f }, left(), { 5.0f, 5.0f }, 2);
        }

        // The warnings shown so far, by message.
        juce::StringArray warnings() const
        {
            // Only prompts matching the warning icon, the title and both button texts count.
            // Callers compare the size before and after an action to find the warnings it added.
            juce::StringArray messages;
            for (auto& s : prompt.shown)
                if (s.icon == XUserPrompt::XICON_WARNING && s.title == "Warning Detected!" && s.okText == "Ok"
                    && s.cancelText == "Cancel")
                    messages.add (s.message);
            return messages;
        }
    };
}

// ---- text box ----

TEST_F (ControlTextBoxWidgetTest, TypedTextGoesToTheControlAndTheBoxShowsWhatTheControlHolds)
{
    // One row per box. sent says whether the typed text should reach the proxy; bound says whether
    // the box gets a parameter at all.
    struct Case { const char* name; How how; bool bound; const char* typed; bool sent; };
    const Case cases[] = {
        { "Return", RETURN_KEY, true, "hello", true },
        { "focus loss commits", FOCUS_LOSS, true, "world", true },
        // No binding takes a text: the control keeps its value and the box shows it again.
        { "refused", RETURN_KEY, false, "nope", false },
    };
    std::vector<XControlTextBoxComponent*> boxes;
    for (const auto& c : cases)
    {
        // Boxes sit 110 apart (x = 10, 120, 230) so every case fits on one display.
        auto* box = addControl<XControlTextBoxComponent> (C_textBoxModelID, 10 + 110 * (int) boxes.size(), 10, 100, 30);
        if (c.bound)
            bindSettled (*box, C_textParameter);
        boxes.push_back (box);
    }
    // Widgets are created here, after every control has been added and bound.
    makeDisplay();
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        auto& box = *boxes[i];
        auto* w = widgetOf<XGUIControlTextBoxComponent> (box);
        ASSERT_NE (w, nullptr);
        // Before any edit the label shows the control's display string.
        EXPECT_EQ (w->textLabel.getText(), box.XgetDisplayString());
        EXPECT_TRUE (w->textLabel.isEditableOnDoubleClick());
        EXPECT_FALSE (w->textLabel.isEditableOnSingleClick());
        // Kept so that the refused case can show the value did not change.
        const auto before = box.dspValue;

        type (w->textLabel, c.typed, c.how);
        EXPECT_EQ (sentToProxy (box), c.sent);
        // A committed text must land in both the control and the proxy.
        if (c.sent)
        {
            EXPECT_EQ (box.dspValue.toString(), c.typed);
            EXPECT_EQ (proxyValue (box).toString(), c.typed);
        }
        else
        {
            EXPECT_TRUE (XValueEquality::XvaluesEqual (box.dspValue, before));
        }
        // In every case the label ends up showing what the control holds. In the refused case,
        // "nope" is therefore replaced by the old value.
        EXPECT_EQ (w->textLabel.getText(), box.dspValue.toString());
    }
}

TEST_F (ControlTextBoxWidgetTest, LookSizeAndADeviceValue)
{
    auto* box = addControl<XControlTextBoxComponent> (C_textBoxModelID, 10, 10, 120, 40);
    // Font size and colour are set before makeDisplay so the widget picks them up when it is
    // created.
    box->fontSize = 19;
    box->textColour = "yellow";
    bindSettled (*box, C_textParameter);
    makeDisplay();
    auto* w = widgetOf<XGUIControlTextBoxComponent> (*box);
    ASSERT_NE (w, nullptr);
    // Minimum and base minimum size are both 40 x 20 for the plain box.
    EXPECT_EQ (w->minimumWidth, 40);
    EXPECT_EQ (w->minimumHeight, 20);
    EXPECT_EQ (w->baseMinimumWidth, 40);
    EXPECT_EQ (w->baseMinimumHeight, 20);
    // The label fills the whole widget (120 x 40) with a transparent background and centred text.
    EXPECT_EQ (w->textLabel.getBounds(), juce::Rectangle<int> (0, 0, 120, 40));
    EXPECT_EQ (w->textLabel.getFont().getHeight(), 19.0f);
    EXPECT_EQ (w->textLabel.findColour (juce::Label::textColourId), juce::Colours::yellow);
    EXPECT_EQ (w->textLabel.findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (w->textLabel.getJustificationType(), juce::Justification::centred);

    // Shrinking the widget to its minimum size makes the label follow, down to 40 x 20.
    w->setSize (40, 20);
    EXPECT_EQ (w->textLabel.getBounds(), juce::Rectangle<int> (0, 0, 40, 20));

    // The editor: the font height, transparent, the selection a block in the text colour.
    w->textLabel.showEditor();
    auto* editor = w->textLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getFont().getHeight(), 19.0f);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), juce::Colours::yellow);
    // true discards the editor's contents, so closing it here sends nothing.
    w->textLabel.hideEditor (true);

    juce::var report ("from device");
    // A value reported from the device replaces the label text without any editing.
    box->xupdateObjectDSPValue (report);
    EXPECT_EQ (w->textLabel.getText(), "from device");
}

TEST_F (ControlTextBoxWidgetTest, NonControllableBoxesOpenNoEditorAndPassNoModifiedClicks)
{
    struct Case { bool nonControllable; bool logic; };
    // All four combinations of nonControllable and logic box, each with its own control.
    const Case cases[] = { { false, false }, { true, false }, { false, true }, { true, true } };
    std::vector<XControlBaseComponent*> controls;
    for (const auto& c : cases)
    {
        const int x = 10 + 110 * (int) controls.size();
        // Both branches are cast to the base pointer so that the conditional expression has a
        // single type.
        XControlBaseComponent* control = c.logic ? (XControlBaseComponent*) addControl<XControlCTLTextBoxComponent> (C_logicTextBoxModelID, x, 10, 100, 30)
                                                 : (XControlBaseComponent*) addControl<XControlTextBoxComponent> (C_textBoxModelID, x, 10, 100, 30);
        control->nonControllable = c.nonControllable;
        // Plain bind is enough here, because no test step depends on the value.
        bind (*control, C_textParameter);
        controls.push_back (control);
    }
    makeDisplay();
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (juce::String (c.logic ? "logic " : "") + (c.nonControllable ? "non-controllable" : "controllable"));
        auto* widget = widgetOf<XGUIControlComponent> (*controls[i]);
        ASSERT_NE (widget, nullptr);
        // The concrete widget type follows the logic flag; both widgets expose textLabel as an
        // XClickableLabel.
        XClickableLabel* label = c.logic ? &dynamic_cast<XGUIControlCTLTextBoxComponent*> (widget)->textLabel
                                         : &dynamic_cast<XGUIControlTextBoxComponent*> (widget)->textLabel;
        // Only controllable boxes take keyboard focus and open an editor on a double click.
        EXPECT_EQ (label->getWantsKeyboardFocus(), ! c.nonControllable);
        // The double click is delivered through the juce::Component base rather than
        // XClickableLabel.
        static_cast<juce::Component*> (label)->mouseDoubleClick (doubleClick (*label));
        EXPECT_EQ (label->getCurrentTextEditor() != nullptr, ! c.nonControllable);
        // Discards any editor opened above so that it cannot commit a value during the clicks that
        // follow.
        label->hideEditor (true);

        // Records the edit calls the widget passes on, so the test can tell whether a click
        // reached an edit listener.
        canvastest::RecordingListener calls;
        widget->XaddGUIComponentEditListener (&calls);
        // Without the modifier the label keeps the click.
        label->mouseDown (mouse (*label, { 3, 3 }, left()));
        label->mouseUp (mouse (*label, { 3, 3 }, left()));
        EXPECT_TRUE (calls.calls.isEmpty());
        // The same click with the modifier reaches the edit listener only on controllable boxes;
        // non-controllable ones record nothing.
        label->mouseDown (mouse (*label, { 3, 3 }, left (true)));
        label->mouseUp (mouse (*label, { 3, 3 }, left (true)));
        EXPECT_EQ (calls.calls.isEmpty(), c.nonControllable) << calls.calls.joinIntoString (",");
        // Removed before calls goes out of scope at the end of the iteration, so the widget keeps
        // no pointer to it.
        widget->XremoveGUIComponentEditListener (&calls);
    }
}

TEST_F (ControlTextBoxWidgetTest, DetailConfigurationEntryForTheSuperUserOnAGenericParameter)
{
    struct Case { const char* name; int binding; bool superUser; bool offered; };
    // Kind of parameter bound to the box; only GENERIC combined with super user offers the entry.
    enum { OWN, GENERIC, THIRD_PARTY };
    const Case cases[] = {
        { "generic, super user", GENERIC, true, true },
        { "generic", GENERIC, false, false },
        { "own module, super user", OWN, true, false },
        { "3rd party, super user", THIRD_PARTY, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Global setting, written per case and reset after the loop so later tests do not inherit
        // it.
        XSystemSetting::C_Singleton.superUser = c.superUser;
        auto* box = addControl<XControlTextBoxComponent> (C_textBoxModelID);
        // release gives up ownership of the parameter, so the unique_ptr does not delete what the
        // list now holds.
        if (c.binding == GENERIC)
            box->parameterIds.add (controltest::genericParameter (0, 100).release());
        else if (c.binding == THIRD_PARTY)
            box->parameterIds.add (controltest::thirdPartyParameter (0, 100).release());
        else
            box->parameterIds.add (onlineParameter (C_textParameter).release());
        // The widget is created directly from the box without makeDisplay; made owns it for the
        // length of the case.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (501317, nullptr, static_cast<XBaseObject*> (box)));
        auto* w = dynamic_cast<XGUIControlTextBoxComponent*> (made.get());
        ASSERT_NE (w, nullptr);
        XPropertyDataList list;
        EXPECT_TRUE (w->XloadPropertyAttributes (list, true, true));
        // The detail config slot is present only in the generic, super user case, where it is
        // writable and reads "Detail Config".
        const auto& slot = list.slots[XGUIControlComponent::C_detailConfigProperty];
        EXPECT_EQ (slot.present, c.offered);
        if (c.offered)
        {
            EXPECT_FALSE (slot.readOnly);
            EXPECT_EQ (slot.value.toString(), "Detail Config");
        }
        // Destroys the widget inside the case, before superUser changes for the next one.
        made.reset();
    }
    XSystemSetting::C_Singleton.superUser = false;
}

// ---- logic text box ----

TEST_F (ControlTextBoxWidgetTest, LogicTextBoxShowsAndTakesEachValueType)
{
    struct Case
    {
        const char* name;
        // type goes into textValueType and hex into hexConversion. From the rows, hex 0 means no
        // button, 1 starts in hex and 2 starts in ASCII.
        juce::int32 type, hex;
        juce::var held;
        const char* shown;
        const char* typed;
        juce::var sent;           // void: nothing sent
        const char* warning;      // empty: none
        const char* shownAfter;
    };
    // A void var marks the rows in which nothing may be sent.
    const juce::var none;
    const Case cases[] = {
        { "text", 0, 0, "AB", "AB", "hello", "hello", "", "hello" },
        { "text in hex mode", 0, 1, "AB", "41 42", "43 44", "CD", "", "43 44" },
        { "text starting in ASCII", 0, 2, "AB", "AB", "xyz", "xyz", "", "xyz" },
        { "integer", 1, 0, 7, "7", "42abc", 42, "", "42" },
        { "integer without digits", 1, 0, 7, "7", "abc", 0, "", "0" },
        { "number", 2, 0, 2.5, "2.5", "3.75", 3.75, "", "3.75" },
        { "percentage cut to one decimal", 3, 0, 20.5, "20.5", "55.55", 55.5, "", "55.5" },
        { "percentage cut toward zero", 3, 0, 20.5, "20.5", "12.37", 12.3, "", "12.3" },
        { "percentage with a binary product below its decimal", 3, 0, 20.5, "20.5", "8.2", 8.2, "", "8.2" },
        { "percentage 100", 3, 0, 20.5, "20.5", "100", 100.0, "", "100" },
        { "percentage below 0", 3, 0, 20.5, "20.5", "-1", none, "Percentage value need to be within 0.0 and 100.0", "20.5" },
        { "percentage above 100", 3, 0, 20.5, "20.5", "100.5", none, "Percentage value need to be within 0.0 and 100.0", "20.5" },
        { "binary as text", 4, 2, bytes ({ 0x41, 0x42, 0x43 }), "ABC", "XYZ", bytes ({ 0x58, 0x59, 0x5a }), "", "XYZ" },
        { "binary in hex mode", 4, 1, bytes ({ 0x41, 0x42 }), "41 42", "ff 00 7f", bytes ({ 0xff, 0x00, 0x7f }), "", "ff 00 7f" },
        { "binary without button", 4, 0, bytes ({ 0x41, 0x42, 0x43 }), "41 42 43", "0a0B", bytes ({ 0x0a, 0x0b }), "", "0a 0b" },
        { "binary emptied", 4, 0, bytes ({ 0x41 }), "41", "", bytes ({}), "", "" },
        { "IP address", 5, 0, "10.0.0.1", "10.0.0.1", "192.168.1.30", "192.168.1.30", "", "192.168.1.30" },
        { "invalid IP address", 5, 0, "10.0.0.1", "10.0.0.1", "192.168.1.300", none, "Invalid IP address!", "10.0.0.1" },
        { "unknown type", 6, 0, "kept", "", "typed", none, "", "typed" },
    };
    std::vector<XControlCTLTextBoxComponent*> boxes;
    for (const auto& c : cases)
    {
        const int n = (int) boxes.size();
        // Six boxes per row, 130 apart and 40 rows down; for example, case 7 sits at (140, 50).
        auto* box = addControl<XControlCTLTextBoxComponent> (C_logicTextBoxModelID, 10 + 130 * (n % 6), 10 + 40 * (n / 6), 120, 30);
        box->textValueType = c.type;
        box->hexConversion = c.hex;
        // Integer, number and percentage boxes bind to the wide parameter; all other types bind to
        // the text parameter.
        bindSettled (*box, c.type == 1 || c.type == 2 || c.type == 3 ? C_wideParameter : C_textParameter);
        // Set after settling, so the device's first report cannot overwrite the held value.
        box->dspValue = c.held;
        // An integer write is compared with the display raw value.
        if (c.type == 1)
            box->displayRawValue = (int) c.held;
        boxes.push_back (box);
    }
    makeDisplay();
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        auto& box = *boxes[i];
        auto* w = widgetOf<XGUIControlCTLTextBoxComponent> (box);
        ASSERT_NE (w, nullptr);
        EXPECT_EQ (w->textLabel.getText(), c.shown);
        // Counted before typing so that only a warning caused by this edit is checked.
        const auto warningsBefore = warnings().size();

        type (w->textLabel, c.typed);
        // (A proxy already holding the value sent, as the device's first report 0, has
        // nothing to write: its value is what counts.)
        if (c.sent.isVoid())
        {
            EXPECT_FALSE (sentToProxy (box));
            EXPECT_TRUE (XValueEquality::XvaluesEqual (box.dspValue, c.held)) << box.dspValue.toString();
        }
        else
        {
            // Worked examples from the rows: "42abc" becomes 42 and "abc" becomes 0. Percentages
            // are cut toward zero to one decimal, so 55.55 becomes 55.5 and 12.37 becomes 12.3,
            // while 8.2 stays 8.2. The range 0..100 includes 100.
            EXPECT_TRUE (XValueEquality::XvaluesEqual (box.dspValue, c.sent)) << box.dspValue.toString();
            EXPECT_TRUE (XValueEquality::XvaluesEqual (proxyValue (box), c.sent)) << proxyValue (box).toString();
        }
        const auto shownWarnings = warnings();
        // An empty warning means no new warning may appear. Otherwise exactly one appears, and it
        // carries the given message.
        if (juce::String (c.warning).isEmpty())
            EXPECT_EQ (shownWarnings.size(), warningsBefore);
        else
        {
            ASSERT_EQ (shownWarnings.size(), warningsBefore + 1);
            EXPECT_EQ (shownWarnings[warningsBefore], c.warning);
        }
        // After a refusal the held value is shown again. For the unknown type, the typed text
        // stays in the label although nothing is sent.
        EXPECT_EQ (w->textLabel.getText(), c.shownAfter);
    }
}

TEST_F (ControlTextBoxWidgetTest, HexButtonSwitchesTheFormAndRefusesUnreadableData)
{
    struct Case
    {
        const char* name;
        juce::int32 type, hex;
        juce::var held;
        bool startsInHex;
        const char* shown;
        bool refused;             // the switch to ASCII shows the warning
        const char* shownAfterClick;
    };
    const Case cases[] = {
        { "binary from ASCII", 4, 2, bytes ({ 0x41, 0x42 }), false, "AB", false, "41 42" },
        { "binary from hex", 4, 1, bytes ({ 0x41, 0x42 }), true, "41 42", false, "AB" },
        // Unreadable data forces hex mode even where ASCII was asked for.
        { "binary with a carriage return", 4, 2, bytes ({ 0x41, 0x0d, 0x42 }), true, "41 0d 42", true, "41 0d 42" },
        { "binary with a line feed", 4, 1, bytes ({ 0x0a }), true, "0a", true, "0a" },
        { "binary with a high byte", 4, 1, bytes ({ 0x41, 0x80 }), true, "41 80", true, "41 80" },
        { "binary up to a zero byte", 4, 1, bytes ({ 0x41, 0x00, 0x42 }), true, "41 00 42", false, "A" },
        { "text from hex", 0, 1, "Hi", true, "48 69", false, "Hi" },
        { "text from ASCII", 0, 2, "Hi", false, "Hi", false, "48 69" },
        { "text with a line break", 0, 1, "a\nb", true, "61 0a 62", true, "61 0a 62" },
        { "integer", 1, 1, 12, true, "12", false, "12" },
    };
    std::vector<XControlCTLTextBoxComponent*> boxes;
    for (const auto& c : cases)
    {
        const int n = (int) boxes.size();
        // Grid of six per row, 110 apart, with each box 100 x 30 to match the bounds checked
        // below.
        auto* box = addControl<XControlCTLTextBoxComponent> (C_logicTextBoxModelID, 10 + 110 * (n % 6), 10 + 40 * (n / 6), 100, 30);
        box->textValueType = c.type;
        box->hexConversion = c.hex;
        // Only the integer box binds to the wide parameter.
        bindSettled (*box, c.type == 1 ? C_wideParameter : C_textParameter);
        box->dspValue = c.held;
        boxes.push_back (box);
    }
    makeDisplay();
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        auto* w = widgetOf<XGUIControlCTLTextBoxComponent> (*boxes[i]);
        ASSERT_NE (w, nullptr);
        EXPECT_TRUE (w->hexButton.isVisible());
        // The label takes 60 of the 100 pixels. The button starts at x = 60 and y = 1 and measures
        // 39 x 28, so it ends at 99 and 29, leaving one pixel at the right and bottom.
        EXPECT_EQ (w->textLabel.getBounds(), juce::Rectangle<int> (0, 0, 60, 30));
        EXPECT_EQ (w->hexButton.getBounds(), juce::Rectangle<int> (60, 1, 39, 28));
        // A box starts in hex when hexConversion is 1, or when its data cannot be shown as ASCII
        // even though hexConversion 2 asked for ASCII.
        EXPECT_EQ (w->hexMode, c.startsInHex);
        EXPECT_EQ (w->hexButton.getButtonText(), c.startsInHex ? "Hex" : "ASCII");
        EXPECT_EQ (w->textLabel.getText(), c.shown);

        const auto warningsBefore = warnings().size();
        // The click is passed straight to the widget's button handler.
        w->buttonClicked (&w->hexButton);
        EXPECT_EQ (warnings().size(), warningsBefore + (c.refused ? 1 : 0));
        if (c.refused)
        {
            EXPECT_EQ (warnings()[warningsBefore], "Hex data contains non ASCII data, cannot switch to ASCII display mode!");
        }
        // A refused switch keeps the mode; any other click toggles it. For the integer box only
        // the mode and the button text change, and "12" stays.
        const bool nowHex = c.refused ? c.startsInHex : ! c.startsInHex;
        EXPECT_EQ (w->hexMode, nowHex);
        EXPECT_EQ (w->hexButton.getButtonText(), nowHex ? "Hex" : "ASCII");
        EXPECT_EQ (w->textLabel.getText(), c.shownAfterClick);
        // Switching the form never writes to the proxy.
        EXPECT_FALSE (sentToProxy (*boxes[i]));
    }
}

TEST_F (ControlTextBoxWidgetTest, LogicTextBoxWithoutHexButtonAndAfterADeviceValue)
{
    auto* plain = addControl<XControlCTLTextBoxComponent> (C_logicTextBoxModelID, 10, 10, 100, 30);
    plain->textValueType = 4;
    // hexConversion 0 gives a box without a hex button; the second box has hexConversion 2 and so
    // starts in ASCII.
    plain->hexConversion = 0;
    bindSettled (*plain, C_textParameter);
    auto* ascii = addControl<XControlCTLTextBoxComponent> (C_logicTextBoxModelID, 120, 10, 100, 30);
    ascii->textValueType = 4;
    ascii->hexConversion = 2;
    bindSettled (*ascii, C_textParameter);
    makeDisplay();

    auto* w = widgetOf<XGUIControlCTLTextBoxComponent> (*plain);
    ASSERT_NE (w, nullptr);
    // The logic box's minimum width is 70; its base minimum height is 20.
    EXPECT_EQ (w->minimumWidth, 70);
    EXPECT_EQ (w->baseMinimumHeight, 20);
    EXPECT_FALSE (w->hexButton.isVisible());
    // Without the button the label spans the full 100 x 30.
    EXPECT_EQ (w->textLabel.getBounds(), juce::Rectangle<int> (0, 0, 100, 30));
    auto report = bytes ({ 0x31, 0x32 });
    // Without a button, device bytes are shown as spaced hex pairs.
    plain->xupdateObjectDSPValue (report);
    EXPECT_EQ (w->textLabel.getText(), "31 32");

    // In ASCII mode a readable device value is shown as text; an unreadable one turns the
    // widget to hex.
    auto* a = widgetOf<XGUIControlCTLTextBoxComponent> (*ascii);
    ASSERT_NE (a, nullptr);
    auto readable = bytes ({ 0x4f, 0x4b });
    ascii->xupdateObjectDSPValue (readable);
    EXPECT_EQ (a->textLabel.getText(), "OK");
    EXPECT_FALSE (a->hexMode);
    auto unreadable = bytes ({ 0x4f, 0xff });
    ascii->xupdateObjectDSPValue (unreadable);
    EXPECT_EQ (a->textLabel.getText(), "4f ff");
    // The unreadable value switches the widget to hex mode, and the button text follows to "Hex".
    EXPECT_TRUE (a->hexMode);
    EXPECT_EQ (a->hexButton.getButtonText(), "Hex");
}

} // namespace controltextboxwidgettest
