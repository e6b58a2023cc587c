/*
 * Tests the dialog that gives a control's DSP parameter a name on a 3rd-party device, driving it
 * as a user would and checking what reaches the device. The fixture builds one control bound to a
 * module of component 12 with a single parameter whose key is used in every expected request,
 * under an `XThirdPartyNameParent` that records each request and can refuse it. Tests first call
 * `XsetupDialog` to fill the screen from the control, then `show` to make it modal. They then type
 * into the name field and press OK, Return or Escape. A scripted prompt collects the warnings, and
 * a recording opener collects the dialog's end result.
 */
#include "dialogs/DesignerDialogTestSupport.h"
#include "controls/XControlBindingFactory.h"
#include "controls/XControlOwnModuleBinding.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigScreen.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "gui/look/XGUIConstant.h"
#include "ids/XDSPVelmarParameterID.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "support/XThirdPartyNameParent.h"

namespace thirdpartycontrolnamedialogtest
{

using namespace designerdialogs;

namespace
{
    using Dialog = XConsole3rdPartyControlConfigDialog;
    using Screen = XConsole3rdPartyControlConfigScreen;
    using Request = XThirdPartyNameParent::Request;

    // A control whose display texts show which raw value they were asked for.
    struct MarkedControl : XControlBaseComponent
    {
        // Prefixing the raw value with "d" lets the expected info rows tell display texts ("d50")
        // apart from raw numbers ("50").
        juce::String XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 raw) override { return "d" + juce::String (raw); }
    };

    // All tests share this fixture, so `TearDown` must leave the dialog singleton and the static
    // listener list empty for the next one.
    struct ThirdPartyControlName : ::testing::Test
    {
        void SetUp() override
        {
            // The GUI constants are set before any widget is built, because the screen's colours,
            // such as the disabled field colour, come from them.
            XGUIConstant::XinitializeConstant();
            // The module hangs under the recording device, so every request the dialog makes ends
            // up in `device.requests`.
            module.parent = &device;
            // The component ID 12 is the module number that appears in every expected "set" and
            // "remove" request.
            module.componentID = 12;
            auto* parameter = new XDSPVelmarParameterID();
            parameter->description.moduleType = 3;
            parameter->description.param = 9;
            parameter->dspType = VELMAR_DSP_TYPE_ORVANE;
            control.parameterIds.add (parameter);
            control.offlineDSPModule = &module;
            // The key depends on the type, parameter and DSP type set above, so it is taken only
            // after all three are in place. Tests compare requests against it.
            key = (int) parameter->XgenerateParamKey();
        }

        void TearDown() override
        {
            // Modal dialogs are closed before the singleton is deleted, so nothing still shown
            // refers to a deleted instance.
            closeAll();
            Dialog::XdeleteInstance();
            // The listener list is static, so a listener left by one test would otherwise receive
            // the next test's results.
            XModalDialog::C_callbackListener.clear();
        }

        // Reaches the screen through the dialog's static pointer, so it is valid only after
        // `XgetInstance` has created the dialog.
        static Screen& screen() { return *Dialog::C_3rdPartyScreen; }

        // Collects the info fields' texts in row order, so one comparison checks all eight rows at
        // once.
        juce::StringArray infoTexts() const
        {
            juce::StringArray texts;
            for (auto& field : screen().infoFields)
                texts.add (field.getText());
            return texts;
        }

        // Shows the dialog as the popup does, with a recording opener.
        Dialog* show (int dialogID = 2)
        {
            // The opener registers before the dialog is shown, so the end result of this opening
            // is recorded.
            opener.listen();
            auto* dialog = Dialog::XgetInstance();
            // Dialog ID 2 by default; the OK test expects the pair (2, 1) as the opener's result.
            dialog->XdisplayDialog (XLabelText::get (Dialog::C_titleRow), true, dialogID);
            return dialog;
        }

        // Types the text into the name field and lets its change be checked.
        static void type (const juce::String& text)
        {
            // Passing true sends the change notification, so the screen's check of each change
            // runs. `flushMessages` lets any asynchronous reaction, such as a warning or a cleared
            // field, happen before the caller looks.
            screen().nameField.setText (text, true);
            flushMessages();
        }

        // Pumps the message loop for up to 3000 ms until the opener has a result. It returns false
        // if the dialog never ended.
        bool ended() { return XpumpMessageLoopUntil ([this] { return ! opener.results.empty(); }, 3000); }

        // Created before the dialog so that every warning the dialog shows lands in `prompt.shown`
        // instead of on screen.
        XScriptedUserPrompt prompt;
        XThirdPartyNameParent device;
        XDSPModuleComponent module;
        MarkedControl control;
        RecordingOpener opener;
        // Set in `SetUp` from the parameter's generated key.
        int key = 0;
    };
}

// Each case fills the info rows from a different binding and definition. Rows 3 to 6 show the
// display max, display min, raw max and raw min. The control's own limits are used unless they are
// unset or lie outside the definition's range, where the definition's limits take over.
TEST_F (ThirdPartyControlName, SetupShowsWhatAControllerNeedsToKnow)
{
    // One DSP definition is reused by several cases; each case overwrites its `modType` and
    // `thirdType` first.
    XDSPParameterDefinition dsp;
    dsp.dataMax = 100;
    dsp.dataMin = -10;
    dsp.thirdType = 3;
    dsp.thirdToggle = true;
    XParameterDefinition plain;
    plain.dataMax = 5;
    // `binding` is the binding kind (1 own module, 2 3rd party). `uiMax`/`uiMin` are the control's
    // limits before setup.
    struct Case
    {
        const char* name;
        int binding;
        XParameterDefinition* definition;
        juce::uint8 modType, thirdType;
        juce::int32 uiMax, uiMin;
        juce::StringArray expected;
    };
    // Example: the first case has `uiMax` 50 and an unset min, so the rows show 50 from the
    // control and -10 from the definition's `dataMin`. In the plain case, `uiMax` 10 exceeds
    // `dataMax` 5, so 5 is shown.
    const Case cases[] = {
        { "DSP definition, number", 1, &dsp, 0, 3, 50, XControlBaseComponent::C_unsetMin,
          { "Number", "Read and Write", "d50", "d-10", "50", "-10", "Yes", "No" } },
        { "read-only definition", 1, &dsp, 1, 1, 500, -500,
          { "Boolean", "Read Only", "d100", "d-10", "100", "-10", "Yes", "No" } },
        { "type out of the table", 1, &dsp, 0, 7, 1, 0, { "None", "Read and Write", "d1", "d0", "1", "0", "Yes", "No" } },
        { "plain definition", 1, &plain, 0, 2, 10, -3, { "None", "Read and Write", "d5", "d0", "5", "0", "Yes", "Yes" } },
        { "no definition", 1, nullptr, 0, 2, XControlBaseComponent::C_unsetMax, XControlBaseComponent::C_unsetMin,
          { "None", "Read Only", "d2147483647", "d-2147483647", "2147483647", "-2147483647", "Yes", "Yes" } },
        { "3rd-party binding", 2, &dsp, 0, 2, 50, 0, { "None", "Read Only", "d50", "d0", "50", "0", "Yes", "Yes" } },
    };
    // The same dialog instance is set up again for each case, which also shows that setup clears
    // what the previous case left.
    for (const auto& c : cases)
    {
        dsp.modType = c.modType;
        dsp.thirdType = c.thirdType;
        // A definition is cached whatever the kind, as the dialog is shown it.
        if (c.definition != nullptr)
            control.XsetBinding (std::make_unique<XControlOwnModuleBinding> (c.definition, c.binding));
        else
            control.XsetBinding (XControlBindingFactory::XcreateForKind (c.binding));
        // The limits are set after the binding, so the binding change cannot overwrite them.
        control.maxValue = c.uiMax;
        control.minValue = c.uiMin;
        auto* dialog = Dialog::XgetInstance();
        // Setup must empty the name field even if text was left in it.
        screen().nameField.setText ("left over", false);
        dialog->XsetupDialog (&control);
        EXPECT_EQ (infoTexts(), c.expected) << c.name;
        EXPECT_EQ (screen().nameField.getText(), "") << c.name;
        // The screen height stays 325 whatever the binding or definition.
        EXPECT_EQ (screen().getHeight(), 325) << c.name;
    }
    // The control drops its binding before the null-control setup, so no definition pointer to the
    // local `dsp` outlives this test.
    control.XsetBinding (nullptr);

    // Setup with no control must empty the rows, forget the control, and disable each field with
    // the disabled background colour.
    Dialog::XgetInstance()->XsetupDialog (nullptr);
    EXPECT_EQ (infoTexts(), juce::StringArray ({ "", "", "", "", "", "", "", "" }));
    EXPECT_EQ (screen().control, nullptr);
    for (auto& field : screen().infoFields)
    {
        EXPECT_FALSE (field.isEnabled());
        EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldDisabledColour);
    }
}

// Each text is set through the field with notification, and the change is checked at once.
// Accepted names stay; refused ones empty the field and show one warning titled by label 341 with
// the warning icon.
TEST_F (ThirdPartyControlName, EveryChangeOfTheNameIsChecked)
{
    struct Case { juce::String typed; juce::String warning; juce::String after; };
    // 32 characters is the longest accepted name; the 33-character case is refused with warning
    // 280.
    const juce::String thirtyTwo = juce::String::repeatedString ("n", 32);
    // The é case holds 32 characters but 33 UTF-8 bytes and is accepted, so the limit counts
    // characters. For forbidden characters, warning 154 is followed by each offending character
    // once, in the fixed order '=', '"', space, whatever order they were typed in.
    const Case cases[] = {
        { thirtyTwo, {}, thirtyTwo },
        { thirtyTwo + "x", literal (280), "" },
        { juce::String::fromUTF8 ("\xc3\xa9") + juce::String::repeatedString ("n", 31), {}, juce::String::fromUTF8 ("\xc3\xa9") + juce::String::repeatedString ("n", 31) },
        { "two words", literal (154) + " ", "" },
        { "a=\"b\"", literal (154) + "=\"", "" },
        { "\"x\" = 1", literal (154) + "=\" ", "" },
    };
    // The messages are flushed once so that setup's own field change does not count as a typed
    // name in the first case.
    Dialog::XgetInstance()->XsetupDialog (&control);
    flushMessages();
    for (const auto& c : cases)
    {
        // Cleared per case so each case sees only its own warnings.
        prompt.shown.clear();
        type (c.typed);
        EXPECT_EQ (screen().nameField.getText(), c.after) << c.typed;
        if (c.warning.isEmpty())
        {
            EXPECT_TRUE (prompt.shown.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ (prompt.shown.size(), 1u) << c.typed;
        EXPECT_EQ (prompt.shown[0].message, c.warning) << c.typed;
        EXPECT_EQ (prompt.shown[0].title, XLabelText::get (341));
        EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    }
}

// The steps build on each other: the device's stored name and the screen's current name carry from
// one step to the next. A count request comes only before creating a new name. A change sends only
// "set", and an empty field with a current name sends "remove". A refused request warns, keeps the
// dialog open and puts the current name back in the field.
TEST_F (ThirdPartyControlName, OkCreatesChangesAndRemovesTheNameThroughTheDevice)
{
    // `script` adjusts the device before the step. `fieldAfter`, `currentAfter` and `deviceName`
    // are the name field, the screen's current name and the name the device holds afterwards.
    struct Step
    {
        const char* name;
        juce::String typed;
        std::function<void (ThirdPartyControlName&)> script;
        std::vector<Request> requests;
        juce::String warning;     // empty: none
        bool ends;
        juce::String fieldAfter, currentAfter, deviceName;
    };
    // Copied so the step table's initialisers can use the key without capturing the fixture.
    const int k = key;
    // Each "set" and "remove" request carries the parameter key, 0 and the module component 12.
    const std::vector<Step> steps = {
        { "empty, no name yet", "", nullptr, {}, {}, false, "", "", "" },
        { "set refused", "Gain", [] (auto& t) { t.device.acceptSet = false; },
          { { "count", 0, 0, 0 }, { "set", k, 0, 12, "Gain" } }, literal (152), false, "", "", "" },
        { "create", "Gain", nullptr, { { "count", 0, 0, 0 }, { "set", k, 0, 12, "Gain" } }, {}, true, "Gain", "Gain", "Gain" },
        { "unchanged", "Gain", nullptr, {}, {}, false, "Gain", "Gain", "Gain" },
        { "change", "Level", nullptr, { { "set", k, 0, 12, "Level" } }, {}, true, "Level", "Level", "Level" },
        { "change refused", "Trim", [] (auto& t) { t.device.acceptSet = false; },
          { { "set", k, 0, 12, "Trim" } }, literal (152), false, "Level", "Level", "Level" },
        { "removal refused", "", [] (auto& t) { t.device.acceptRemove = false; },
          { { "remove", k, 0, 12 } }, literal (153), false, "Level", "Level", "Level" },
        { "removal", "", nullptr, { { "remove", k, 0, 12 } }, {}, true, "", "", "" },
    };
    // Setup happens once, so the current name found after one step carries into the next.
    Dialog::XgetInstance()->XsetupDialog (&control);
    for (const auto& s : steps)
    {
        // Both kinds of request are accepted unless the step's script refuses one.
        device.acceptSet = device.acceptRemove = true;
        if (s.script)
            s.script (*this);
        opener.results.clear();
        auto* dialog = show();
        type (s.typed);
        // Requests and warnings from typing are dropped, so only those caused by OK are compared.
        device.requests.clear();
        prompt.shown.clear();
        // The OK handler is called directly, not through a mouse click.
        dialog->buttonClicked (&dialog->okButton);
        // Example: "change" after "create" sends only the set with "Level"; no count, because a
        // name already exists.
        EXPECT_EQ (device.requests, s.requests) << s.name;
        EXPECT_EQ (prompt.shown.size(), s.warning.isEmpty() ? 0u : 1u) << s.name;
        if (! prompt.shown.empty())
        {
            EXPECT_EQ (prompt.shown[0].message, s.warning) << s.name;
        }
        // A step that ends must close with the opener seeing dialog ID 2 and result 1. The other
        // steps must leave exactly one modal dialog open, which is then closed by hand.
        if (s.ends)
        {
            ASSERT_TRUE (ended()) << s.name;
            EXPECT_EQ (opener.results[0], std::make_pair (2, 1)) << s.name;
        }
        else
        {
            EXPECT_EQ (numModal(), 1) << s.name;
            closeAll();
        }
        // Lets any restoring of the field after a refusal happen before the field is read.
        flushMessages();
        EXPECT_EQ (screen().nameField.getText(), s.fieldAfter) << s.name;
        EXPECT_EQ (screen().currentName, s.currentAfter) << s.name;
        // `count` guards the lookup so a missing key reads as empty instead of inserting an entry.
        EXPECT_EQ (device.names.count (k) ? device.names[k] : juce::String(), s.deviceName) << s.name;
    }
}

// The DSP type decides how many names the device allows: 100 for `VELMAR_DSP_TYPE_KALIMBRE` and
// 1000 for `VELMAR_DSP_TYPE_ORVANE`. The dialog refuses to create a name once `extraCount` reaches
// that limit.
TEST_F (ThirdPartyControlName, CreationStopsAtTheDevicesLimitByFamily)
{
    struct Case { VelmarDSPType family; int alreadyNamed; bool created; juce::String warning; };
    // Example: Kalimbre with 99 names creates the hundredth; with 100 it warns 156 followed by
    // "100" and creates nothing.
    const Case cases[] = {
        { VELMAR_DSP_TYPE_KALIMBRE, 99, true, {} },
        { VELMAR_DSP_TYPE_KALIMBRE, 100, false, literal (156) + "100" },
        { VELMAR_DSP_TYPE_ORVANE, 100, true, {} },
        { VELMAR_DSP_TYPE_ORVANE, 999, true, {} },
        { VELMAR_DSP_TYPE_ORVANE, 1000, false, literal (156) + "1000" },
    };
    for (const auto& c : cases)
    {
        device.names.clear();
        // `extraCount` stands for names already on the device, so the limit is reached without
        // creating them one by one.
        device.extraCount = c.alreadyNamed;
        // The family is switched on the fixture's one parameter. Setup runs again afterwards so
        // the dialog sees the new type.
        dynamic_cast<XDSPVelmarParameterID*> (control.parameterIds[0])->dspType = c.family;
        auto* dialog = Dialog::XgetInstance();
        dialog->XsetupDialog (&control);
        prompt.shown.clear();
        opener.results.clear();
        show();
        type ("Gain");
        dialog->buttonClicked (&dialog->okButton);
        // Only `names` shows what was created, since `extraCount` is not stored as names.
        EXPECT_EQ (device.names.size(), c.created ? 1u : 0u) << c.alreadyNamed;
        if (c.created)
        {
            EXPECT_TRUE (ended()) << c.alreadyNamed;
        }
        else
        {
            ASSERT_EQ (prompt.shown.size(), 1u) << c.alreadyNamed;
            EXPECT_EQ (prompt.shown[0].message, c.warning) << c.alreadyNamed;
            // The warning's text between "!\n\n" and ":" must be this sentence, with the limit
            // appended after it.
            EXPECT_EQ (c.warning.fromFirstOccurrenceOf ("!\n\n", false, false).upToFirstOccurrenceOf (":", false, false),
                       "The number of 3rd Party Control for this device has reached its maximum of ");
            flushMessages();
            EXPECT_EQ (screen().nameField.getText(), "") << c.alreadyNamed;
        }
        closeAll();
    }
}

// Naming needs an own-module binding, a module and exactly one parameter. Without any of these, OK
// warns 152, stores no name and leaves the dialog open.
TEST_F (ThirdPartyControlName, ANameCannotBeGivenWithoutAUsableParameter)
{
    struct Case { const char* name; std::function<void()> arrange; bool countAsked; };
    // With the wrong binding or no module, no request is sent. With two parameters, the count
    // request is still sent before the refusal.
    const Case cases[] = {
        { "3rd-party binding", [this] { control.XsetBindingKind (2); }, false },
        { "no module", [this] { control.offlineDSPModule = nullptr; }, false },
        { "two parameters", [this] { control.parameterIds.add (new XDSPVelmarParameterID()); }, true },
    };
    for (const auto& c : cases)
    {
        control.XsetBindingKind (1);
        control.offlineDSPModule = &module;
        // Each case starts again from one parameter by removing every parameter after the first.
        control.parameterIds.removeRange (1, control.parameterIds.size());
        c.arrange();
        auto* dialog = Dialog::XgetInstance();
        dialog->XsetupDialog (&control);
        show();
        type ("Gain");
        device.requests.clear();
        prompt.shown.clear();
        dialog->buttonClicked (&dialog->okButton);
        // Requests from typing were cleared, so this counts only what OK sent.
        EXPECT_EQ (device.requests.size(), c.countAsked ? 1u : 0u) << c.name;
        ASSERT_EQ (prompt.shown.size(), 1u) << c.name;
        EXPECT_EQ (prompt.shown[0].message, literal (152)) << c.name;
        EXPECT_TRUE (device.names.empty()) << c.name;
        EXPECT_EQ (numModal(), 1) << c.name;
        closeAll();
    }
}

// Return first asks the device whether the name is taken. A taken name warns 155 and empties the
// field. A free one goes on as OK would, with count and set, and ends the dialog. Return with the
// current name unchanged sends nothing.
TEST_F (ThirdPartyControlName, ReturnConfirmsAFreeNameAndRefusesATakenOne)
{
    device.takenNames.add ("MASTER");
    struct Case { juce::String typed; std::vector<Request> requests; juce::String warning; bool ends; juce::String fieldAfter; };
    // "master" is refused although the device holds "MASTER", so the taken-name check ignores
    // case.
    const Case cases[] = {
        { "master", { { "check", 0, 0, 0, "master" } }, literal (155), false, "" },
        { "Gain", { { "check", 0, 0, 0, "Gain" }, { "count", 0, 0, 0 }, { "set", key, 0, 12, "Gain" } }, {}, true, "Gain" },
        // The name is now the current one: Return does nothing.
        { "Gain", {}, {}, false, "Gain" },
    };
    Dialog::XgetInstance()->XsetupDialog (&control);
    for (const auto& c : cases)
    {
        opener.results.clear();
        show();
        type (c.typed);
        device.requests.clear();
        prompt.shown.clear();
        // The key press goes straight to the name field's handler, not through the dialog.
        screen().nameField.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        flushMessages();
        EXPECT_EQ (device.requests, c.requests) << c.typed;
        EXPECT_EQ (prompt.shown.size(), c.warning.isEmpty() ? 0u : 1u) << c.typed;
        if (! prompt.shown.empty())
        {
            EXPECT_EQ (prompt.shown[0].message, c.warning) << c.typed;
        }
        if (c.ends)
            EXPECT_TRUE (ended()) << c.typed;
        else
            EXPECT_EQ (numModal(), 1) << c.typed;
        // Checked while the dialog may still be open; the refused name has already been removed
        // from the field.
        EXPECT_EQ (screen().nameField.getText(), c.fieldAfter) << c.typed;
        closeAll();
    }
}

// Escape in the field drops the typed text and puts the screen's current name back.
TEST_F (ThirdPartyControlName, EscapeInTheFieldPutsTheCurrentNameBack)
{
    Dialog::XgetInstance()->XsetupDialog (&control);
    screen().currentName = "Gain";
    type ("Gai");
    // The current name was set directly above, so no device request was needed to have one.
    screen().nameField.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    flushMessages();
    EXPECT_EQ (screen().nameField.getText(), "Gain");
}

// The dialog takes keyboard focus and hands it to the name field once shown; the loop waits up to
// 3000 ms for that.
TEST_F (ThirdPartyControlName, TheDialogHandsItsFocusToTheNameField)
{
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetupDialog (&control);
    EXPECT_TRUE (dialog->getWantsKeyboardFocus());
    show();
    // `hasKeyboardFocus (false)` requires the field itself to hold the focus, not one of its
    // children.
    ASSERT_TRUE (XpumpMessageLoopUntil ([] { return screen().nameField.hasKeyboardFocus (false); }, 3000));
}

// Labels keep a fixed place and width, while the name and info fields stretch with the dialog.
// With the dialog 24 wider than `w`, each field starts at x 175 and is `w - 260` wide.
TEST_F (ThirdPartyControlName, LayoutOfTheScreen)
{
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetupDialog (&control);
    for (int w : { 580, 700 })
    {
        // Example: `w` 580 gives a 604-wide dialog and 320-wide fields; `w` 700 gives a 724-wide
        // dialog and 440-wide fields.
        dialog->setSize (w + 24, 380);
        EXPECT_EQ (screen().nameField.getBounds(), juce::Rectangle<int> (175, 30, w - 260, 20)) << w;
        EXPECT_EQ (screen().nameLabel.getBounds(), juce::Rectangle<int> (70, 30, 100, 20)) << w;
        for (int i = 0; i < Screen::C_numInfoRows; ++i)
        {
            // Info rows start at y 95 and step 25 down, so the row with index 7 sits at y 270.
            EXPECT_EQ (screen().infoLabels[i].getBounds(), juce::Rectangle<int> (70, 95 + 25 * i, 100, 20)) << i;
            EXPECT_EQ (screen().infoFields[i].getBounds(), juce::Rectangle<int> (175, 95 + 25 * i, w - 260, 20)) << i;
        }
    }
}

} // namespace thirdpartycontrolnamedialogtest
