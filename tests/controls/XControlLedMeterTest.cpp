#include "controls/ControlTestSupport.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"

namespace xcontrolledmetertest
{

using namespace controltest;

namespace
{
    using Led = XControlLedComponent;
    using Meter = XControlMeterComponent;
}

class XControlLedMeterTest : public ControlTest
{
protected:
    void TearDown() override
    {
        deletePageSets (hash);
        ControlTest::TearDown();
    }

    XWebControlHash hash;
};

TEST_F (XControlLedMeterTest, DefaultsAndTheAttributesTheyWrite)
{
    for (VelmarObjectID id : { 112006, 115003, 116003 })
    {
        auto led = makeKind<Led> (id);
        ASSERT_NE (led, nullptr);
        EXPECT_EQ (led->guiObjectID, 501306);
        EXPECT_EQ (led->width, 70);
        EXPECT_EQ (led->height, 30);
        EXPECT_FALSE (led->onlineState);
    }
    for (VelmarObjectID id : { 112003, 112004, 112007, 112008, 113002, 115002, 116002 })
    {
        auto meter = makeKind<Meter> (id);
        ASSERT_NE (meter, nullptr);
        EXPECT_EQ (meter->guiObjectID, 501302);
        EXPECT_EQ (meter->meterType, 1);
        EXPECT_EQ (meter->numLED, 16);
        EXPECT_EQ (meter->width, 50);
    }
    auto led = makeKind<Led> (112006);
    auto meter = makeKind<Meter> (112003);
    const auto ledText = writtenXML (*led);
    EXPECT_FALSE (ledText.contains ("THRESHOLD") || ledText.contains ("LED_COLOR") || ledText.contains ("REVERSE")) << ledText;
    EXPECT_TRUE (writtenXML (*meter).contains (" METER_TYPE=\"1\">"));
    EXPECT_FALSE (writtenXML (*meter).contains ("NUM_LED"));
}

TEST_F (XControlLedMeterTest, FixturesRoundTripAndTheirEdges)
{
    const char* const ledFixtures[] = {
        R"(<COMPONENT DEF_ID="112006" THRESHOLD="-5" LED_COLOR="Red &amp; &quot;hot&quot;" REVERSE="TRUE"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="1"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="115003" THIRD_PARTY="TRUE" THRESHOLD="1"><THIRD_PARTY_CONTROL IP="10.77.0.9" PORT="23"/></COMPONENT>)",
    };
    for (const char* fixture : ledFixtures)
        roundTripKind<Led> (fixture);
    const char* const meterFixtures[] = {
        R"(<COMPONENT DEF_ID="112003" NUM_LED="0" METER_TYPE="3" LED_COLOR="Lime" LED_OFF_COLOR="Grey&lt;1&gt;" MAX_LABEL="a &amp; &lt;b&gt;" MIN_LABEL="z"/>)",
        R"(<COMPONENT DEF_ID="112004" DEF_NAME="HorizontalPeakMeter"/>)",
        R"(<COMPONENT DEF_ID="116002" GENERIC="TRUE" NUM_LED="40"><GENERIC_CONTROL IP="10.77.0.10" DSP_MAX="100" DSP_MIN="0"/></COMPONENT>)",
    };
    for (const char* fixture : meterFixtures)
    {
        SCOPED_TRACE (fixture);
        roundTripKind<Meter> (fixture);
        roundTripKind<Meter> (fixture, false, true);
    }

    EXPECT_EQ (loadedKind<Led> (ledFixtures[0])->threshold, -5);
    EXPECT_TRUE (writtenXML (*loadedKind<Led> (ledFixtures[0])).contains (" THRESHOLD=\"-5\""));
    EXPECT_FALSE (loadedKind<Led> (R"(<COMPONENT DEF_ID="112006" REVERSE="true"/>)")->reverse);
    EXPECT_FALSE (loadedKind<Led> (R"(<COMPONENT DEF_ID="112006" REVERSE="1"/>)")->reverse);

    EXPECT_EQ (loadedKind<Meter> (meterFixtures[1])->meterType, 4);
    EXPECT_EQ (loadedKind<Meter> (R"(<COMPONENT DEF_ID="112004" DEF_NAME="VerticalTargetMeter"/>)")->meterType, 0);
    EXPECT_EQ (loadedKind<Meter> (R"(<COMPONENT DEF_ID="112004"/>)")->meterType, 0);
    EXPECT_EQ (loadedKind<Meter> (R"(<COMPONENT DEF_ID="112004" METER_TYPE="2" DEF_NAME="VerticalMeter"/>)")->meterType, 2);
    EXPECT_EQ (loadedKind<Meter> (meterFixtures[2])->numLED, 32);
    auto zero = loadedKind<Meter> (meterFixtures[0]);
    EXPECT_EQ (zero->numLED, 0);
    EXPECT_EQ (zero->maxLabel, "a & <b>");
    EXPECT_TRUE (writtenXML (*zero).contains (" NUM_LED=\"0\""));
    auto named = loadedKind<Meter> (meterFixtures[1]);
    EXPECT_FALSE (writtenXML (*named).contains ("DEF_NAME"));
    EXPECT_TRUE (writtenXML (*named, false, true).contains (" DEF_NAME=\"HorizontalPeakMeter\""));
    auto cloned = makeKind<Meter> (112003);
    named->XobjectClone (cloned.get(), false);
    EXPECT_EQ (cloned->meterType, 4);
    EXPECT_FALSE (writtenXML (*cloned, false, true).contains ("DEF_NAME"));
    auto led = makeKind<Led> (112006);
    led->XobjectClone (cloned.get(), false);
    EXPECT_TRUE (log->lines().contains ("XControlLedComponent::XobjectClone: Invalid object type!"));
}

TEST_F (XControlLedMeterTest, PropertyRecordsAndEdits)
{
    auto led = makeKind<Led> (112006);
    XPropertyDataList ledList;
    led->XloadPropertyAttributes (ledList, true, true);
    EXPECT_EQ (presentRecords (ledList), "23 24 25 29 30 32 95");
    EXPECT_TRUE (editProperty (*led, 30, "DEFAULT"));
    EXPECT_EQ (led->ledColor, "");
    EXPECT_TRUE (editProperty (*led, 29, -3));
    EXPECT_EQ (led->threshold, -3);
    EXPECT_TRUE (editProperty (*led, 32, true));
    EXPECT_FALSE (editProperty (*led, 75, 3));

    auto meter = makeKind<Meter> (112003);
    XPropertyDataList meterList;
    meter->XloadPropertyAttributes (meterList, false, true);
    EXPECT_EQ (presentRecords (meterList), "23r 24r 25r 75r 76r 77r 87r 90r 91r 95r");
    meter->modified = false;
    EXPECT_FALSE (editProperty (*meter, 87, 1));
    EXPECT_FALSE (meter->modified);
    EXPECT_TRUE (editProperty (*meter, 75, 16));
    EXPECT_TRUE (meter->modified);
    EXPECT_TRUE (editProperty (*meter, 75, 40));
    EXPECT_EQ (meter->numLED, 40);
    EXPECT_TRUE (editProperty (*meter, 77, "DEFAULT"));
    EXPECT_TRUE (editProperty (*meter, 90, "top"));
    EXPECT_FALSE (editProperty (*meter, 90, "top"));
}

TEST_F (XControlLedMeterTest, TheMeterSegmentRuleOverItsRange)
{
    struct Case { const char* name; juce::int32 min, max, numLED, value; };
    const Case cases[] = {
        { "half", 0, 100, 16, 50 },
        { "below the minimum", 0, 100, 16, -20 },
        { "above the maximum", 0, 100, 16, 200 },
        { "empty range lights none", 5, 5, 16, 5 },
        { "reversed range keeps its inverted scale", 100, 0, 16, 25 },
        { "full range without overflow", -2147483647, 2147483647, 32, 2147483647 },
        { "full range, bottom", -2147483647, 2147483647, 32, -2147483647 },
        { "no segments", 0, 100, 0, 50 },
        { "negative count", 0, 100, -4, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto meter = makeKind<Meter> (112003);
        meter->minValue = c.min;
        meter->maxValue = c.max;
        meter->numLED = c.numLED;
        __extension__ using Wide = __int128;
        Wide lit = 0;
        if (c.max != c.min && c.numLED > 0)
            lit = ((Wide) c.value - c.min) * c.numLED / ((Wide) c.max - c.min);
        lit = lit < 0 ? 0 : (lit > c.numLED ? (c.numLED > 0 ? c.numLED : 0) : lit);
        EXPECT_EQ ((juce::int64) meter->XgetNumLitSegments (c.value), (juce::int64) lit);
    }
}

TEST_F (XControlLedMeterTest, WebEntriesAndFragments)
{
    const auto hostile = hostileText();
    auto led = makeKind<Led> (112006);
    led->componentID = 0;
    led->threshold = -7;
    led->ledColor = hostile;
    led->nonControllable = true;
    juce::OwnedArray<Meter> meters;
    juce::Array<XControlBaseComponent*> controls { led.get() };
    for (int type = 0; type <= 5; ++type)
    {
        auto* meter = meters.add (makeKind<Meter> (112003).release());
        meter->componentID = (juce::uint16) (10 + type);
        meter->meterType = type;
        meter->ledColor = hostile;
        meter->ledOffColor = hostile + "off";
        controls.add (meter);
    }
    juce::String html;
    const auto result = runWebPage (controls, hash, 0, &html);
    const auto& entries = result["entries"];
    EXPECT_EQ (entries[0]["objType"].toString(), "Led");
    EXPECT_EQ (entries[0]["objName"].toString(), "X_0");
    EXPECT_EQ ((int) entries[0]["threshold"], -7);
    EXPECT_FALSE ((bool) entries[0]["reverse"]);
    EXPECT_EQ (entries[0]["ledColor"].toString(), hostile);
    const char* const types[] = { "", "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter", "" };
    for (int type = 0; type <= 5; ++type)
    {
        const auto& e = entries[1 + type];
        EXPECT_EQ (e["objType"].toString(), types[type]);
        EXPECT_EQ (e["objLEDColor"].toString(), hostile);
        EXPECT_EQ (e["objLEDOffColor"].toString(), hostile + "off");
        EXPECT_EQ (html.contains ("id=\"X_" + juce::String (10 + type) + "_Obj\""), type >= 1 && type <= 4);
    }
    EXPECT_TRUE (html.contains ("   <!-- Led -->\n   <div class=\"XLedObject\" id=\"X_0_Obj\" >\n"
                                "   <div class=\"XLedOnMask\" id=\"X_0_OnMask\"></div>\n"
                                "   <div class=\"XLedOffMask\" id=\"X_0_OffMask\"></div>\n"
                                "   <div class=\"XLedValueHolder\" id=\"X_0_ValueHolder\">\n"
                                "   <input class=\"XLedValue\" id=\"X_0_Value\" type=\"text\" readonly></div>\n"
                                "   <div class=\"XControlOff\" id=\"X_0_Off\"></div>\n   </div>\n"));
    EXPECT_TRUE (html.contains ("   <!-- Vertical Meter -->\n   <div class=\"XVerticalMeterObject\" id=\"X_13_Obj\" >\n"
                                "   <div class=\"XVerticalMeterScale\" id=\"X_13_Scale\"></div>\n"
                                "   <div class=\"XVerticalMeterMask\" id=\"X_13_Mask\"></div>\n"
                                "   <div class=\"XVerticalMeterOffMask\" id=\"X_13_OffMask\"></div>\n"
                                "   <div class=\"XVerticalMeterPeak\" id=\"X_13_Peak\"></div>\n"
                                "   <div class=\"XVerticalMeterValueHolder\" id=\"X_13_ValueHolder\">\n"
                                "   <input class=\"XVerticalMeterValue\" id=\"X_13_Value\" type=\"text\" readonly></div>\n"));
    EXPECT_TRUE (html.contains ("<div class=\"XHorizontalMeterObject\" id=\"X_12_Obj\" >"));
}

} // namespace xcontrolledmetertest
