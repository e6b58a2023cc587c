/*
 * Tests the Tolva slot control in five areas: loading it from a COMPONENT element and writing it
 * back, choosing its action type through the property sheet, naming the steps of a generic range
 * with option texts, the property edits it accepts, and cloning. The fixture installs a
 * RecordingPrompt as the user-prompt instance for every test, so warnings raised by a control are
 * captured as lines. Controls come either from load, which parses XML, or from make, after which
 * fields are set directly. bindGeneric attaches one generic parameter and its binding to a made
 * control.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlOwnModuleBinding.h"
#include "controls/XControl3rdPartyBinding.h"
#include "controls/XControlGenericBinding.h"
#include "controls/XControlTolvaControlComponent.h"
#include "ids/XDSPGenericParameterID.h"
#include "support/ScriptedUserPrompt.h"

namespace xcontroltolvacontrolcomponenttest
{

using namespace kindstest;

namespace
{
    using Tolva = XControlTolvaControlComponent;

    class XControlTolvaControlComponentTest : public KindsTest
    {
    protected:
        void SetUp() override
        {
            KindsTest::SetUp();
            // Installed after the base setup, so every control in the test prompts into this
            // recorder.
            XUserPrompt::XsetInstance (&prompt);
        }
        void TearDown() override
        {
            // Cleared before the base teardown because prompt is a member that is destroyed with
            // the fixture, and a later prompt would otherwise reach a dangling pointer.
            XUserPrompt::XsetInstance (nullptr);
            KindsTest::TearDown();
        }

        // A slot bound to one generic-protocol parameter with a device range.
        static void bindGeneric (Tolva& control, juce::int32 dspMin, juce::int32 dspMax)
        {
            // The same id object goes into parameterIds and into the binding, so later edits
            // through XgetGenericParameter() change the range the binding maps through.
            auto* id = new XDSPGenericParameterID();
            id->dspMin = dspMin;
            id->dspMax = dspMax;
            control.XsetBindingKind (XCTLControlLimits::C_genericBinding);
            control.parameterIds.add (id);
            control.XsetBinding (std::make_unique<XControlGenericBinding> (id));
        }

        modeltest::RecordingPrompt prompt;
    };
}

TEST_F (XControlTolvaControlComponentTest, OptionTextsKeepQuotedCommasAndEmptyEntriesAndWriteBackUnchanged)
{
    // The second option holds a comma inside single quotes, and the third option is empty.
    const juce::String element = "<COMPONENT DEF_ID=\"113003\" COMP_ID=\"4\" ACTION_TYPE=\"4\" CONTROLLER_ID=\"258\""
                                 " OPT_STR=\"Off,'Low, quiet',,High\"/>";
    auto control = load<Tolva> (element);
    ASSERT_NE (control, nullptr);
    // Splitting keeps the quotes around 'Low, quiet' and keeps the empty entry, which gives four
    // texts.
    EXPECT_EQ (modeltest::toLines (control->optionStrings), (modeltest::Lines { "Off", "'Low, quiet'", "", "High" }));
    // 258 is 0x102, and its low byte is 2.
    EXPECT_EQ (control->controllerId, 2);       // 258 keeps its low 8 bits
    const auto text = elementText (*control);
    // On write, the apostrophes are escaped as &apos; and the rest of the text is unchanged, so
    // reloading gives the same list.
    EXPECT_TRUE (text.contains (" OPT_STR=\"Off,&apos;Low, quiet&apos;,,High\"")) << text;
    auto again = load<Tolva> (text);
    EXPECT_EQ (again->optionStrings, control->optionStrings);
}

TEST_F (XControlTolvaControlComponentTest, ActionTypeReadFromXmlDecidesForcedWrites)
{
    struct Case { const char* type; bool force; };
    // Only type 2 forces writes, and a non-numeric type such as x counts as not forcing.
    const Case cases[] = { { "2", true }, { "3", false }, { "0", false }, { "x", false } };
    for (const auto& c : cases)
    {
        auto control = load<Tolva> (juce::String ("<COMPONENT DEF_ID=\"113003\" ACTION_TYPE=\"") + c.type + "\"/>");
        EXPECT_EQ (control->forceWrite, c.force) << c.type;
        // An edit of the type leaves it.
        control->parameterIds.add (ownAddress (1, "GAIN___0", 0).release());
        juce::var slider (4);
        control->XupdatePropertyAttributes (VELMAR_PROP_WALL_CONTROL_TYPE, slider);
        EXPECT_EQ (control->forceWrite, c.force) << c.type;
    }
}

TEST_F (XControlTolvaControlComponentTest, TypeChangesThroughThePropertySheet)
{
    struct Case
    {
        const char* name;
        juce::int32 min, max, step;
        int from;           // actionType before
        int option;         // the property's option ID
        bool taken;
        int type;           // actionType after
        juce::int32 value;  // configuredValue after
        bool warned;
    };
    // In these cases the option is the new actionType plus one: 3 gives 2, 4 gives 3 and 5 gives 4
    // (a selection list). A selection list is accepted only with a positive step and at most 64
    // steps. 0..64 step 1 has 64 steps and is taken, while 0..65 and the widest range at step 2
    // (2147483647 steps) are refused with the warning. A refusal keeps type and configuredValue 7.
    // Option 1 and the current type are declined silently.
    const Case cases[] = {
        { "selection list of exactly 64 steps", 0, 64, 1, 1, 5, true, 4, -1, false },
        { "selection list of 65 steps", 0, 65, 1, 1, 5, false, 1, 7, true },
        { "selection list over the widest range", -2147483647, 2147483647, 2, 1, 5, false, 1, 7, true },
        { "selection list with step 0", 0, 10, 0, 1, 5, false, 1, 7, true },
        { "selection list with step -1", 0, 10, -1, 1, 5, false, 1, 7, true },
        { "None is no choice", 0, 10, 1, 1, 1, false, 1, 7, false },
        { "the current type again", 0, 10, 1, 3, 4, false, 3, 7, false },
        { "action button starts at MIN", -5, 10, 1, 1, 3, true, 2, -5, false },
        { "slider resets the value", -5, 10, 1, 2, 4, true, 3, -1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = make<Tolva> (C_tolvaID);
        control->minValue = c.min;
        control->maxValue = c.max;
        control->stepValue = c.step;
        control->actionType = c.from;
        control->configuredValue = 7;
        // Cleared for each case, so the size check counts only this case's warning.
        prompt.lines.clear();
        juce::var option (c.option);
        EXPECT_EQ (control->XupdatePropertyAttributes (VELMAR_PROP_WALL_CONTROL_TYPE, option), c.taken);
        EXPECT_EQ (control->actionType, c.type);
        EXPECT_EQ (control->configuredValue, c.value);
        EXPECT_EQ (prompt.lines.size() == 1, c.warned);
        if (c.warned)
        {
            EXPECT_EQ (prompt.lines[0], "Warning Detected!|Selection list has too many values. Max supported items : 64|Ok|Cancel");
        }
    }
}

TEST_F (XControlTolvaControlComponentTest, GenericOptionsNameTheStepsOfTheRange)
{
    auto control = make<Tolva> (C_tolvaID);
    bindGeneric (*control, 0, 1);
    control->optionStrings = juce::StringArray { "Off", "On" };
    control->minValue = 0;
    control->maxValue = 1;
    control->stepValue = 1;
    // With a generic binding, the parameter's string list is the option texts.
    EXPECT_EQ (control->XgetParameterStringList(), control->optionStrings);
    // The option index is (raw - min) / step, so raw 1 gives index 1, "On". Raw 2 is past the last
    // option, so the base text is returned.
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (1), "On");
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (0), "Off");
    const auto base = control->XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (2);
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (2), base);
    // Device values through the device range: 1 of 0..1 is the second option.
    EXPECT_EQ (control->XgetDSPDisplayStringFromDSPValue (1), "On");

    // Without a usable step, or over the widest range, the base text is shown (no division).
    for (juce::int32 step : { 0, -1 })
    {
        control->stepValue = step;
        EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (1),
                   control->XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (1)) << step;
    }
    control->stepValue = 1;
    control->minValue = -2147483647;
    control->maxValue = 2147483647;
    // -2147483647 is the minimum, index 0. At the top, (2147483647 + 2147483647) / 1 = 4294967294
    // exceeds 32 bits, and the check only requires that this does not fail fatally.
    EXPECT_EQ (control->XgetDSPDisplayStirngFromDisplayRawValue (-2147483647), "Off");
    EXPECT_NO_FATAL_FAILURE (control->XgetDSPDisplayStirngFromDisplayRawValue (2147483647));
    // A device range that is empty maps to the display minimum.
    control->XgetBinding().XgetGenericParameter()->dspMin = control->XgetBinding().XgetGenericParameter()->dspMax = 5;
    control->minValue = 0;
    control->maxValue = 1;
    EXPECT_EQ (control->XgetDSPDisplayStringFromDSPValue (5), "Off");

    // Another binding kind keeps the base's list.
    auto own = make<Tolva> (C_tolvaID);
    // Made without bindGeneric, so the set option texts do not appear in the list.
    own->optionStrings = juce::StringArray { "x" };
    EXPECT_TRUE (own->XgetParameterStringList().isEmpty());
}

TEST_F (XControlTolvaControlComponentTest, PropertyEditsOfTheSlot)
{
    auto control = make<Tolva> (C_tolvaID);
    struct Case { int id; juce::var value; bool taken; };
    // IDs 32, 33, 78, 79 and 179 are accepted and set reverse, the label, the on text, the off
    // text and advance, as the checks after the loop show. IDs 26, 27 and 180 are declined.
    const Case cases[] = {
        { 32, true, true }, { 33, "Label", true }, { 78, "ON", true }, { 79, "OFF", true }, { 179, true, true },
        { 26, "abc", false }, { 27, "Missing", false }, { 180, 1, false },
    };
    for (const auto& c : cases)
    {
        // Reset each time, so modified reflects only this edit; it must be set exactly when the
        // edit is taken.
        control->modified = false;
        juce::var value (c.value);
        EXPECT_EQ (control->XupdatePropertyAttributes ((VelmarPropertyID) c.id, value), c.taken) << c.id;
        EXPECT_EQ (control->modified, c.taken) << c.id;
    }
    EXPECT_EQ (control->reverse, 1);
    EXPECT_EQ (control->tolvaLabel, "Label");
    EXPECT_EQ (control->toggleOnText, "ON");
    EXPECT_EQ (control->toggleOffText, "OFF");
    EXPECT_TRUE (control->advance);

    // A numeric action value without a definition: the base's conversion decides.
    control->configuredValue = -1;
    juce::var number ("12");
    // The expected value comes from the base conversion itself, and the edit counts as taken only
    // when that result differs from -1.
    const auto expected = control->XconvertDisplayDoubleToDisplayRawValue (12.0);
    EXPECT_EQ (control->XupdatePropertyAttributes (VELMAR_PROP_CONTROL_ACTION_VALUE, number), expected != -1);
    EXPECT_EQ (control->configuredValue, expected);
}

TEST_F (XControlTolvaControlComponentTest, CloneCopiesEverySlotFieldIntoASlotOnly)
{
    auto control = make<Tolva> (C_tolvaID);
    control->controllerId = 9;
    control->tolvaLabel = "L";
    control->reverse = 1;
    control->actionType = 5;
    control->toggleOnText = "a";
    control->toggleOffText = "b";
    control->advance = true;
    control->optionStrings = juce::StringArray { "x", "y" };
    auto copy = make<Tolva> (C_tolvaID);
    control->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->controllerId, 9);
    EXPECT_EQ (copy->tolvaLabel, "L");
    EXPECT_EQ (copy->reverse, 1);
    EXPECT_EQ (copy->actionType, 5);
    EXPECT_EQ (copy->toggleOnText, "a");
    EXPECT_EQ (copy->toggleOffText, "b");
    EXPECT_TRUE (copy->advance);
    EXPECT_EQ (copy->optionStrings, control->optionStrings);

    // Captures the log while cloning into a non-Tolva target; the clone is refused with the
    // message checked below.
    LogCapture log;
    auto other = make<XControlBaseComponent> (C_canDialID);
    control->XobjectClone (other.get(), false);
    EXPECT_TRUE (log.lines().contains ("XControlTolvaControlComponent::XobjectClone: Invalid object type!"));
}

} // namespace xcontroltolvacontrolcomponenttest
