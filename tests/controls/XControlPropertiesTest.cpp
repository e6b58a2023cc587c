/*
 * Tests which property records a control offers for each binding kind, and how edits to those
 * records are taken or refused. A helper passes each edit through XupdatePropertyAttributes and
 * reports whether it was taken, while the fixture's prompt collects the warning boxes the edits
 * raise. presentRecords gives the listed record ids, with "r" marking read-only ones; cases vary
 * the binding kind, the project parent, the super-user flag, the editing state and nonEditable.
 * The range records convert between the typed text and raw integers using the binding's decimal
 * count: with one decimal, "8.5" is stored as 85.
 */
#include "controls/ControlTestSupport.h"
#include "containers/XProjectContainer.h"
#include "foundation/XSystemSetting.h"

namespace xcontrolpropertiestest
{

using namespace controltest;

namespace
{
    // Works on a copy because XupdatePropertyAttributes takes the value by non-const reference.
    // The copy, possibly rewritten, is returned, and whether the edit was taken comes back through
    // taken.
    juce::var edit (XControlBaseComponent& control, int property, const juce::var& value, bool& taken)
    {
        juce::var v (value);
        taken = control.XupdatePropertyAttributes ((VelmarPropertyID) property, v);
        return v;
    }
}

class XControlPropertiesTest : public ControlTest
{
protected:
    void TearDown() override
    {
        // superUser lives on a process-wide singleton, so it is reset after each test to keep
        // later tests from seeing it.
        XSystemSetting::C_Singleton.superUser = false;
        ControlTest::TearDown();
    }

    // Builds a control of binding kind 2 with a single third-party parameter. The cases name
    // transport 0 as TCP and 1 as UDP.
    std::unique_ptr<XControlBaseComponent> thirdPartyControl (int transport)
    {
        auto control = makeControl();
        control->XsetBindingKind (2);
        auto* command = thirdPartyParameter (0, 100, 1, "dB").release();
        command->transportType = transport;
        control->parameterIds.add (command);
        // Caching the parameter lets XgetBinding().XgetThirdPartyParameter() return it, which the
        // binding-setting edits and the range display depend on.
        control->xobtainDSPParameterCache (command);
        return control;
    }
};

TEST_F (XControlPropertiesTest, RecordsPerBindingKind)
{
    struct Case { const char* name; std::function<std::unique_ptr<XControlBaseComponent>()> make; bool superUser; std::string records; };
    std::unique_ptr<XBaseObject> project (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    ASSERT_NE (dynamic_cast<XProjectContainer*> (project.get()), nullptr);
    // The parent is set directly rather than through any attach call, which is enough for the
    // records that depend on a project to appear.
    auto inProject = [&project] (std::unique_ptr<XControlBaseComponent> c) { c->parent = project.get(); return c; };
    auto generic = [&] (int count)
    {
        auto c = makeControl();
        c->XsetBindingKind (3);
        for (int i = 0; i < count; ++i)
            c->parameterIds.add (genericParameter (0, 10).release());
        // The cache points at the first of the generic bindings.
        c->xobtainDSPParameterCache (c->parameterIds.getFirst());
        return inProject (std::move (c));
    };
    const Case cases[] = {
        { "own parameter outside a project", [] { auto c = makeControl(); c->XaddDSPParameter (ownParameter (1).release()); return c; },
          false, "23 24 25 95" },
        { "own parameter in a project", [&] { auto c = makeControl(); c->XaddDSPParameter (ownParameter (1).release()); return inProject (std::move (c)); },
          false, "15r 16r 19 23 24 25 95" },
        { "3rd-party over TCP", [this] { return thirdPartyControl (0); }, false, "23 24 25 95 137 138 139 140 141 142 143 144" },
        { "3rd-party over UDP", [this] { return thirdPartyControl (1); }, false, "23 24 25 95 137 138 139 140 142 143 144" },
        { "generic, one binding", [&] { return generic (1); }, false, "13r 23 24 25 95 143r 144r 162r" },
        { "generic, one binding, super user", [&] { return generic (1); }, true, "13r 23 24 25 95 138 142 143 144 159 160 162" },
        { "generic, two bindings", [&] { return generic (2); }, false, "19 23 24 25 95 143r 144r" },
        { "generic outside a project", [&] { auto c = generic (1); c->parent = nullptr; return c; }, false, "23 24 25 95" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XSystemSetting::C_Singleton.superUser = c.superUser;
        auto control = c.make();
        XPropertyDataList list;
        EXPECT_TRUE (control->XloadPropertyAttributes (list, true, true));
        EXPECT_EQ (presentRecords (list), c.records);
        // Slot 0 is expected to be present in every case.
        EXPECT_TRUE (list.slots[0].present);
        control->parent = nullptr;
    }

    // Outside the editing state every record of the control is read-only.
    auto control = thirdPartyControl (0);
    XPropertyDataList list;
    control->XloadPropertyAttributes (list, true, false);
    EXPECT_EQ (presentRecords (list), "23r 24r 25r 95r 137r 138r 139r 140r 141r 142r 143r 144r");
    // Non-editable: rule R applies, the range records (R2) stay editable.
    control->nonEditable = true;
    XPropertyDataList locked;
    control->XloadPropertyAttributes (locked, true, true);
    EXPECT_EQ (presentRecords (locked), "23 24 25 95 137r 138r 139r 140r 141r 142r 143r 144r");
    // The choice records hold the stored value plus one: transport 0 shows as 1, and the decimal
    // count shows one higher.
    EXPECT_EQ (locked.slots[143].value, juce::var (2));
    EXPECT_EQ (locked.slots[140].value, juce::var (1));
}

TEST_F (XControlPropertiesTest, RangeRecordsShowTheEffectiveValues)
{
    auto none = makeControl();
    XPropertyDataList list;
    none->XloadPropertyAttributes (list, true, true);
    EXPECT_EQ (list.slots[25].value, juce::var (""));   // no binding: no display text

    auto third = thirdPartyControl (0);
    third->minValue = -5;
    third->maxValue = 50;
    XPropertyDataList thirdList;
    third->XloadPropertyAttributes (thirdList, true, true);
    // maxValue 50 and minValue -5 are shown with the parameter's single decimal, as "5.0" and
    // "-0.5".
    EXPECT_EQ (thirdList.slots[23].value.toString(), "5.0");
    EXPECT_EQ (thirdList.slots[24].value.toString(), "-0.5");
    // The unset step reads as 2147483647 shown with one decimal.
    EXPECT_EQ (thirdList.slots[25].value.toString(), "214748364.7");   // unset step
}

TEST_F (XControlPropertiesTest, EditsOfTheRangeAndTheirWarnings)
{
    auto control = thirdPartyControl (0);
    // The range 0 to 100 shows as 0.0 to 10.0.
    control->minValue = 0;
    control->maxValue = 100;
    bool taken = false;
    edit (*control, 23, "10.0", taken);
    EXPECT_FALSE (taken);                                   // the current maximum: silently refused
    edit (*control, 23, "abc", taken);
    EXPECT_FALSE (taken);
    edit (*control, 23, "0", taken);
    EXPECT_FALSE (taken);                                   // at the minimum: warning
    EXPECT_EQ (prompt.lines.size(), 1);
    EXPECT_EQ (prompt.lines[0], "Warning Detected!|Max value cannot be smaller than the min value|Ok|Cancel");
    // "8.5" is parsed and multiplied by 10, so 85 is stored.
    edit (*control, 23, "8.5", taken);
    EXPECT_TRUE (taken);
    EXPECT_EQ (control->maxValue, 85);
    // 85 now equals the maximum, so raising the minimum to it warns and is refused.
    edit (*control, 24, "8.5", taken);
    EXPECT_FALSE (taken);
    EXPECT_EQ (prompt.lines[1], "Warning Detected!|Min value cannot be larger than the max value|Ok|Cancel");
    // "-1" is stored as -10 and "0.5" below as 5, by the same factor of 10.
    edit (*control, 24, "-1", taken);
    EXPECT_TRUE (taken);
    EXPECT_EQ (control->minValue, -10);
    edit (*control, 25, "0.5", taken);
    EXPECT_TRUE (taken);
    EXPECT_EQ (control->stepValue, 5);
}

TEST_F (XControlPropertiesTest, EditsOfTheBindingSettings)
{
    auto control = thirdPartyControl (0);
    auto* command = control->XgetBinding().XgetThirdPartyParameter();
    bool taken = false;
    struct Case { int property; juce::var value; bool taken; };
    // Port 0 and port 70000 raise the port warning, while 5000 is refused without a box. A bad IP
    // text warns, and repeating a setting that is already in effect (140 with 2, 142 with false,
    // 159 with 300) is refused, although 143 with 3 is taken twice. An unknown record such as 999,
    // or 162 with "x", is refused.
    const Case cases[] = {
        { 139, 0, false }, { 139, 70000, false }, { 139, 5000, false }, { 139, 6000, true },
        { 138, "1.2.3", false }, { 138, "0.0.0.0", false }, { 138, "10.1.2.3", true },
        { 140, 2, true }, { 140, 2, false }, { 141, false, true }, { 142, false, true }, { 142, false, false },
        { 143, 6, false }, { 143, 3, true }, { 143, 3, true }, { 137, "Beamer", true }, { 144, "%", true },
        { 159, 300, true }, { 159, 300, false }, { 160, true, true }, { 162, "x", false }, { 999, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " " + c.value.toString());
        edit (*control, c.property, c.value, taken);
        EXPECT_EQ (taken, c.taken);
    }
    EXPECT_EQ (command->port, 6000u);
    EXPECT_EQ (command->deviceIPAddress, "10.1.2.3");
    // The choice 2 on record 140 ends up as transportType 1, and the choice 3 on record 143 ends
    // up as two decimals.
    EXPECT_EQ (command->transportType, 1);
    EXPECT_FALSE (command->keepTCPConnection);
    EXPECT_FALSE (command->periodicRead);
    EXPECT_EQ (command->numOfDecimal, 2);
    EXPECT_EQ (command->descriptionName, "Beamer");
    EXPECT_EQ (control->netDelay, 300);
    EXPECT_TRUE (control->nonControllable);
    // Unit: the text is rebuilt with the new unit and the listeners are not told.
    EXPECT_EQ (control->displayString, control->XgetBinding().XgetThirdPartyParameter()->XconvertUIRawToUIString (control->displayRawValue) + "%");
    juce::StringArray expectedBoxes {
        "Warning Detected!|Invalid TCP/UDP port: must be between 1 - 65535. Please retry!|Ok|Cancel",
        "Warning Detected!|Invalid TCP/UDP port: must be between 1 - 65535. Please retry!|Ok|Cancel",
        "Warning Detected!|Invalid IP address format. Please retry!|Ok|Cancel",
        "Warning Detected!|Invalid IP address format. Please retry!|Ok|Cancel" };
    // Exactly four boxes are raised: the two out-of-range ports and the two malformed addresses.
    EXPECT_EQ (prompt.lines, expectedBoxes);
}

TEST_F (XControlPropertiesTest, ShowUnitRebuildsTheTextAndTellsTheWidgets)
{
    auto control = makeControl();
    // Own parameter 3 shows its value with the unit, as "-2.0dB".
    ASSERT_TRUE (control->XaddDSPParameter (ownParameter (3).release()));
    RecordingListener widget;
    control->XaddControlComponentListener (&widget);
    EXPECT_EQ (control->displayString, "-2.0dB");
    bool taken = false;
    // Record 95 turns the unit off and the text is rebuilt without it. Setting it to the same
    // value again is refused and does not tell the widget.
    edit (*control, 95, false, taken);
    EXPECT_TRUE (taken);
    EXPECT_EQ (control->displayString, "-2.0");
    edit (*control, 95, false, taken);
    EXPECT_FALSE (taken);
    edit (*control, 95, true, taken);
    EXPECT_EQ (control->displayString, "-2.0dB");
    // Only the two real changes reach the widget, each as one value notice.
    EXPECT_EQ (widget.calls, (std::vector<std::string> { "L:value", "L:value" }));
}

TEST_F (XControlPropertiesTest, RemovingABindingThroughTheControlList)
{
    auto control = makeControl();
    control->XaddDSPParameter (ownParameter (1).release());
    control->XaddDSPParameter (ownParameter (3).release());
    bool taken = false;
    // 5 is not a valid binding index, so the edit is refused.
    edit (*control, 19, 5, taken);
    EXPECT_FALSE (taken);
    edit (*control, 19, 0, taken);
    EXPECT_TRUE (taken);
    ASSERT_EQ (control->parameterIds.size(), 1);
    // Removing index 0 leaves the parameter-3 binding as the cached definition and the only key in
    // parameterKeySet.
    EXPECT_EQ (control->XgetParameterDefinition(), definitionOf (3));
    EXPECT_EQ (control->parameterKeySet.size(), 1);
    // The removal would leave the control with no binding, so it is refused.
    edit (*control, 19, 0, taken);
    EXPECT_FALSE (taken);   // the only binding stays

    auto third = thirdPartyControl (0);
    third->parameterIds.add (thirdPartyParameter (0, 1).release());
    // Removing one of the third-party control's two bindings fails and raises the error box
    // checked below.
    edit (*third, 19, 0, taken);
    EXPECT_FALSE (taken);
    EXPECT_EQ (prompt.lines[prompt.lines.size() - 1], "Warning Detected!|Error removing some control parameter from control object! Please retry!|Ok|Cancel");

    // A generic control whose first binding is removed forgets its cache into it.
    auto generic = makeControl();
    generic->XsetBindingKind (3);
    generic->parameterIds.add (genericParameter (0, 1).release());
    generic->parameterIds.add (genericParameter (0, 2).release());
    generic->xobtainDSPParameterCache (generic->parameterIds.getFirst());
    // The cached generic binding is the one removed, so the cache moves to the new first binding,
    // whose dspMax is 2.
    edit (*generic, 19, 0, taken);
    EXPECT_TRUE (taken);
    EXPECT_EQ (generic->XgetBinding().XgetGenericParameter(), generic->parameterIds.getFirst());
    EXPECT_EQ (generic->XgetBinding().XgetGenericParameter()->dspMax, 2);
}

} // namespace xcontrolpropertiestest
