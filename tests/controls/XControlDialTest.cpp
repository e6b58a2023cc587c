/*
 * Tests the dial component: the factory defaults for each dial definition ID, XML round trips and
 * older definition names, the remapped display scale, property records and their edits, and the
 * web entries and HTML fragments for every dial type. Each test builds dials with makeKind and
 * checks them through the shared ControlTest helpers. Some steps change a shared parameter
 * definition through definitionOf and restore it before the test ends. Page sets kept in the
 * fixture's hash by runWebPage are released in TearDown.
 */
#include "controls/ControlTestSupport.h"
#include "controls/XControlDialComponent.h"

namespace xcontroldialtest
{

using namespace controltest;

namespace
{
    using Dial = XControlDialComponent;

    // The fixtures cover escaped labels, remap attributes, a generic binding with a quoted option
    // label, a definition name without a dial type, and a radio type with a value; each is
    // round-tripped in both write modes below.
    const char* const C_dialFixtures[] = {
        R"(<COMPONENT DEF_ID="112000" COMP_ID="9" DIAL_TYPE="9" MAX_LABEL="hi &amp; &lt;top&gt;" MIN_LABEL="lo" KNOB_COLOR="Red" RAIL_COLOR="Blue" NO_TEXT_INPUT="TRUE"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="1"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112001" DIAL_TYPE="4" CTL_REMAP="TRUE" CTL_REMAP_MAX="100" CTL_REMAP_MIN="0" CTL_REMAP_DEC="1" CTL_REMAP_UNIT="%"/>)",
        R"(<COMPONENT DEF_ID="112011" GENERIC="TRUE" DIAL_TYPE="7" OPTION_LABEL="'a,b',c"><GENERIC_CONTROL IP="10.77.0.10" DSP_MAX="2" DSP_MIN="0"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112013" DEF_NAME="UpDownScaleDial"/>)",
        R"(<COMPONENT DEF_ID="112000" DIAL_TYPE="12" VALUE="1"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="2"/></COMPONENT>)",
    };
}

class XControlDialTest : public ControlTest
{
protected:
    // Page sets that runWebPage stored in the hash are deleted before the base fixture tears down.
    void TearDown() override
    {
        deletePageSets (hash);
        ControlTest::TearDown();
    }

    XWebControlHash hash;
};

TEST_F (XControlDialTest, TheFactoryMakesVerticalSlidersOfEveryDialID)
{
    // Every listed ID must yield the same defaults: GUI object 501301, dial type 2, offline, 50 by
    // 100.
    for (VelmarObjectID id : { 112000, 112001, 112002, 112009, 112011, 112013, 112014, 112021, 115001, 116001 })
    {
        auto dial = makeKind<Dial> (id);
        ASSERT_NE (dial, nullptr);
        EXPECT_EQ (dial->guiObjectID, 501301);
        EXPECT_EQ (dial->dialType, 2);
        EXPECT_FALSE (dial->onlineState);
        EXPECT_EQ (dial->width, 50);
        EXPECT_EQ (dial->height, 100);
    }
}

TEST_F (XControlDialTest, FixturesRoundTripAndTheOlderNames)
{
    for (const char* fixture : C_dialFixtures)
    {
        SCOPED_TRACE (fixture);
        roundTripKind<Dial> (fixture);
        // The second pass uses the same flag pair as the writtenXML call below that does write
        // DEF_NAME, so both output forms must reload to the same control.
        roundTripKind<Dial> (fixture, false, true);
    }
    // A DEF_NAME alone sets the dial type (UpDownScaleDial gives 6, CompactDial gives 0), but an
    // explicit DIAL_TYPE of 9 wins over DEF_NAME "Dial".
    EXPECT_EQ (loadedKind<Dial> (C_dialFixtures[3])->dialType, 6);
    EXPECT_EQ (loadedKind<Dial> (R"(<COMPONENT DEF_ID="112000" DEF_NAME="CompactDial"/>)")->dialType, 0);
    EXPECT_EQ (loadedKind<Dial> (R"(<COMPONENT DEF_ID="112000" DIAL_TYPE="9" DEF_NAME="Dial"/>)")->dialType, 9);

    // Remap attributes are read even while remapping is off (remapMax becomes 50), but the default
    // write drops them, so reloading that output gives remapMax 1.0 again.
    auto plain = loadedKind<Dial> (R"(<COMPONENT DEF_ID="112000" DEF_NAME="Dial" CTL_REMAP_MAX="50" CTL_REMAP_DEC="2"/>)");
    EXPECT_EQ (plain->remapMax, 50.0);
    const auto own = writtenXML (*plain);
    EXPECT_FALSE (own.contains ("CTL_REMAP") || own.contains ("DEF_NAME"));
    EXPECT_TRUE (writtenXML (*plain, false, true).contains (" DEF_NAME=\"Dial\">"));
    EXPECT_EQ (loadedKind<Dial> (own)->remapMax, 1.0);

    // Once remapping is enabled, the unit is written even when it is empty.
    plain->remapEnabled = true;
    plain->remapUnit.clear();
    EXPECT_TRUE (writtenXML (*plain).contains (" CTL_REMAP_UNIT=\"\""));
}

TEST_F (XControlDialTest, TheRemappedScaleShowsAndTakesNumbers)
{
    // A parameter of 0..200 (precision 0) shown as 0..100 %.
    auto* level = definitionOf (1);
    // The shared definition's range is saved here and restored at the end of this block, so the
    // code after it sees the original values.
    const auto saved = std::make_tuple (level->dataMax, level->dataStep);
    level->dataMax = 200;
    level->dataStep = 1;
    auto dial = makeKind<Dial> (112000);
    ASSERT_TRUE (dial->XaddDSPParameter (ownParameter (1).release()));
    dial->remapEnabled = true;
    dial->remapMax = 100;
    dial->remapMin = 0;
    dial->remapUnit = "%";
    dial->dspValue = 50;
    // Worked example: 50 of the raw 0..200 is a quarter, and a quarter of 0..100 is 25, hence
    // "25%"; 200 maps to "100%".
    EXPECT_EQ (dial->XgetDisplayString(), "25%");
    EXPECT_EQ (dial->XgetDSPDisplayStringFromDSPValue (200), "100%");
    // Going back, display 25 is a quarter of 0..100, which is raw 50, both as a display raw value
    // and as a DSP value of the same type.
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValue (25.0), 50);
    EXPECT_TRUE (dial->XconvertDisplayDoubleToDSPRawValue (25.0).equalsWithSameType (50));
    EXPECT_EQ (dial->XconvertDisplayRawValueToDisplayDouble (25), 50.0);
    dial->showUnit = false;
    EXPECT_EQ (dial->XgetDisplayString(), "25");

    // An empty remap is not applied: the unremapped operations answer.
    dial->remapMin = dial->remapMax;
    EXPECT_EQ (dial->XgetDisplayString(), dial->displayString);
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValue (25.0), 25);
    dial->remapMin = 0;
    level->dataMax = 0;
    EXPECT_EQ (dial->XconvertDisplayDoubleToDisplayRawValue (0.0), 0);   // empty raw range: no division
    std::tie (level->dataMax, level->dataStep) = saved;

    // A remap on a 3rd-party binding and one with huge decimals stay finite and short.
    auto third = makeKind<Dial> (115001);
    // Binding kind 2 with a -80..20 parameter and a 0..100 control: -30 lies halfway, so the 0..10
    // remap shows 5, and a decimals setting of 1000000 still yields only nine decimals.
    third->XsetBindingKind (2);
    third->minValue = 0;
    third->maxValue = 100;
    auto* command = thirdPartyParameter (-80, 20).release();
    third->parameterIds.add (command);
    third->xobtainDSPParameterCache (command);
    third->remapEnabled = true;
    third->remapMax = 10;
    third->remapMin = 0;
    third->remapDecimals = 1000000;
    EXPECT_EQ (third->XgetDSPDisplayStringFromDSPValue (-30), "5.000000000");
    // Display 5 is half of the remap, which is raw 50 of 0..100.
    EXPECT_EQ (third->XconvertDisplayDoubleToDisplayRawValue (5.0), 50);
}

TEST_F (XControlDialTest, PropertyRecordsAndEdits)
{
    // Each case gives a dial type, a binding kind and the record numbers expected to be present,
    // joined by spaces.
    struct Case { juce::int32 type; int kind; std::string records; };
    const Case cases[] = {
        { 2, 1, "23 24 25 86 90 91 95 163" },
        { 7, 1, "23 24 25 86 90 91 95" },
        { 7, 3, "23 24 25 86 90 91 92 95" },
        { 10, 1, "23 24 25 86 90 91 93 94 95 163" },
        { 12, 1, "23 24 25 26 86 95" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto dial = makeKind<Dial> (112000);
        dial->dialType = c.type;
        dial->XsetBindingKind (c.kind);
        XPropertyDataList list;
        dial->XloadPropertyAttributes (list, true, true);
        EXPECT_EQ (presentRecords (list), c.records);
    }

    // A radio button on a parameter with value texts 0..2 (step 1).
    auto radio = makeKind<Dial> (112000);
    // Radio type 12 with max 2: record 27 lists one option per step from highest to lowest, with
    // option IDs equal to value plus one; editing by name sets the configured value, and an
    // unknown name is refused.
    radio->dialType = 12;
    radio->maxValue = 2;
    radio->XaddDSPParameter (ownParameter (2).release());
    XPropertyDataList list;
    radio->XloadPropertyAttributes (list, true, true);
    EXPECT_EQ (list.slots[27].optionNames.joinIntoString ("|"), "Mid (2)|Low (1)|Off (0)");
    EXPECT_EQ (list.slots[27].optionIDs, (juce::Array<int> { 3, 2, 1 }));
    EXPECT_FALSE (list.slots[90].present || list.slots[91].present || list.slots[163].present || list.slots[144].present);
    EXPECT_TRUE (editProperty (*radio, 27, "Low (1)"));
    EXPECT_EQ (radio->configuredValue, 1);
    EXPECT_FALSE (editProperty (*radio, 27, "Nope (9)"));
    // A step of 0 offers no choices and takes none.
    radio->stepValue = 0;
    auto* mode = definitionOf (2);
    mode->dataStep = 0;
    XPropertyDataList noSteps;
    radio->XloadPropertyAttributes (noSteps, true, true);
    EXPECT_TRUE (noSteps.slots[27].optionNames.isEmpty());
    EXPECT_FALSE (editProperty (*radio, 27, "Low (1)"));
    mode->dataStep = 1;

    auto dial = makeKind<Dial> (112000);
    dial->remapEnabled = true;
    dial->remapMax = 10;
    dial->remapMin = 0;
    XPropertyDataList remapped;
    dial->XloadPropertyAttributes (remapped, true, true);
    // With remapping on, records 168 to 171 appear; 168 holds the maximum and must stay above the
    // minimum, 169 holds the minimum and must stay below the maximum.
    EXPECT_EQ (presentRecords (remapped), "86 95 163 168 169 170 171");
    EXPECT_EQ (remapped.slots[168].value.toString(), "10");
    EXPECT_FALSE (editProperty (*dial, 168, "0"));    // not above the minimum
    EXPECT_FALSE (editProperty (*dial, 169, "10"));   // not below the maximum
    EXPECT_TRUE (editProperty (*dial, 168, "20"));
    // Edit value 3 stores remapDecimals 2, and repeating an edit with an unchanged value returns
    // false, as for records 86 and 90 below.
    EXPECT_TRUE (editProperty (*dial, 170, 3));
    EXPECT_EQ (dial->remapDecimals, 2);
    EXPECT_FALSE (editProperty (*dial, 170, 3));
    // "DEFAULT" clears the knob colour, and an empty colour is then left out of the written XML.
    EXPECT_TRUE (editProperty (*dial, 93, "DEFAULT"));
    EXPECT_EQ (dial->knobColor, "");
    EXPECT_FALSE (writtenXML (*dial).contains ("KNOB_COLOR"));
    EXPECT_TRUE (editProperty (*dial, 86, 5));
    EXPECT_FALSE (editProperty (*dial, 86, 5));
    EXPECT_TRUE (editProperty (*dial, 90, "top"));
    EXPECT_FALSE (editProperty (*dial, 90, "top"));

    auto clone = makeKind<Dial> (112000);
    dial->definitionName = "Dial";
    dial->remapText = "x";
    // The clone takes the remap maximum and text but not the definition name.
    dial->XobjectClone (clone.get(), false);
    EXPECT_EQ (clone->remapMax, 20.0);
    EXPECT_EQ (clone->remapText, "x");
    EXPECT_EQ (clone->definitionName, "");
}

TEST_F (XControlDialTest, WebEntriesAndFragmentsOfEveryType)
{
    const auto hostile = hostileText();
    juce::OwnedArray<Dial> dials;
    juce::Array<XControlBaseComponent*> controls;
    // One dial per type 0..13, with component ID equal to type so the HTML IDs can be checked; odd
    // types are non-controllable.
    for (int type = 0; type <= 13; ++type)
    {
        auto* dial = dials.add (makeKind<Dial> (112000).release());
        dial->componentID = (juce::uint16) type;
        dial->dialType = type;
        dial->knobColor = hostile;
        dial->railColor = hostile + "r";
        dial->nonControllable = type % 2 == 1;
        controls.add (dial);
    }
    juce::String html;
    const auto result = runWebPage (controls, hash, 0, &html);
    const auto& entries = result["entries"];
    const char* const types[] = { "", "Dial", "VerticalSlider", "HorizontalSlider", "TextDial", "UpDownDial", "UpDownScaleDial",
                                  "OptionDial", "CompactDial", "VerticalSimpleSlider", "HorizontalSimpleSlider", "SimpleDial",
                                  "OptionDial", "" };
    for (int type = 0; type <= 13; ++type)
    {
        SCOPED_TRACE (type);
        EXPECT_EQ (entries[type]["objType"].toString(), types[type]);
        const bool simple = type >= 9 && type <= 11;
        // Only the simple types 9 to 11 carry colours, and the hostile text must come through
        // unchanged.
        EXPECT_EQ (entries[type].hasProperty ("objKnobColor"), simple);
        if (simple)
        {
            EXPECT_EQ (entries[type]["objKnobColor"].toString(), hostile);
            EXPECT_EQ (entries[type]["objRailColor"].toString(), hostile + "r");
        }
        // Types 0 and 13 produce no HTML object.
        EXPECT_EQ (html.contains ("id=\"X_" + juce::String (type) + "_Obj\""), type >= 1 && type <= 12);
    }
    EXPECT_TRUE (html.contains ("   <!-- Text Dial -->\n   <div class=\"XDialObject\" id=\"X_8_Obj\" >\n"
                                "   <div class=\"XDialThumb\" id=\"X_8_Thumb\" ></div>\n"
                                "   <div class=\"XDialIndicator\" id=\"X_8_Indicator\" ></div>\n"
                                "   <div class=\"XDialValueHolder\" id=\"X_8_ValueHolder\">\n"
                                "   <input class=\"XDialValue\" id=\"X_8_Value\" type=\"text\" ></div>\n"
                                "   <div class=\"XControlOff\" id=\"X_8_Off\"></div>\n   </div>\n"));
    // Type 5 is odd, so non-controllable: its text input is readonly and type 7's select is
    // disabled, while the even types 8 and 12 are not.
    EXPECT_TRUE (html.contains ("<input class=\"XDialValue\" id=\"X_5_Value\" type=\"text\" readonly></div>"));
    EXPECT_TRUE (html.contains ("   <!-- Option Dial -->\n   <div class=\"XOptionObject\" id=\"X_7_Obj\" >\n"
                                "   <select class=\"XOptionSelect\" id=\"X_7_Select\" disabled></select>\n"));
    EXPECT_TRUE (html.contains ("   <!-- Radio Button Dial TEMP use Option menu -->\n   <div class=\"XOptionObject\" id=\"X_12_Obj\" >\n"
                                "   <select class=\"XOptionSelect\" id=\"X_12_Select\" ></select>\n"));
    EXPECT_TRUE (html.contains ("   <div class=\"XDialSimpleRotateThumb\" id=\"X_11_RotateThumb\" >\n"
                                "        <div class=\"XDialSimpleRotateMark\" id=\"X_11_RotateMark\" ></div>\n</div>\n"));
    EXPECT_TRUE (html.contains ("<div class=\"XVerticalSimpleSliderThumb\" id=\"X_9_Thumb\"></div>"));
}

} // namespace xcontroldialtest
