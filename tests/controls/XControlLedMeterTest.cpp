/*
 * Tests the LED and meter control kinds: their constructor defaults per factory id, the attributes
 * they write, XML round trips and edge readings, and property records and edits. It also covers
 * the meter's lit-segment count, and the script entry and HTML fragment each kind writes when
 * exported to a web page. The fixture's hash collects the page sets that exports record. TearDown
 * empties it, and the per-case loops empty it after each export so no case sees another's records.
 * The fragment constants are expected HTML templates, filled in by fragment() with each case's web
 * id.
 */
#include "controls/ControlTestSupport.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"
#include "controls/WebExportTestSupport.h"
#include <limits>

namespace xcontrolledmetertest
{

using namespace controltest;
using namespace webtest;

namespace
{
    using Led = XControlLedComponent;
    using Meter = XControlMeterComponent;

    // The fragments written out with "@" for the web id and "%" for the end of the value line.
    const char* const C_ledFragment = "   <!-- Led -->\n"
                                      "   <div class=\"XLedObject\" id=\"@_Obj\" >\n"
                                      "   <div class=\"XLedOnMask\" id=\"@_OnMask\"></div>\n"
                                      "   <div class=\"XLedOffMask\" id=\"@_OffMask\"></div>\n"
                                      "   <div class=\"XLedValueHolder\" id=\"@_ValueHolder\">\n"
                                      "   <input class=\"XLedValue\" id=\"@_Value\" type=\"text\" %\n"
                                      "   <div class=\"XControlOff\" id=\"@_Off\"></div>\n"
                                      "   </div>\n";
    // Both meter templates end their value line with readonly themselves, so unlike the LED
    // template they take no value ending.
    const char* const C_verticalMeterFragment = "   <!-- Vertical Meter -->\n"
                                                "   <div class=\"XVerticalMeterObject\" id=\"@_Obj\" >\n"
                                                "   <div class=\"XVerticalMeterScale\" id=\"@_Scale\"></div>\n"
                                                "   <div class=\"XVerticalMeterMask\" id=\"@_Mask\"></div>\n"
                                                "   <div class=\"XVerticalMeterOffMask\" id=\"@_OffMask\"></div>\n"
                                                "   <div class=\"XVerticalMeterPeak\" id=\"@_Peak\"></div>\n"
                                                "   <div class=\"XVerticalMeterValueHolder\" id=\"@_ValueHolder\">\n"
                                                "   <input class=\"XVerticalMeterValue\" id=\"@_Value\" type=\"text\" readonly></div>\n"
                                                "   <div class=\"XControlOff\" id=\"@_Off\"></div>\n"
                                                "   </div>\n";
    // Used for meter types 2 and 4; types 1 and 3 use the vertical template, as the web tests
    // below expect.
    const char* const C_horizontalMeterFragment = "   <!-- Horizontal Meter -->\n"
                                                  "   <div class=\"XHorizontalMeterObject\" id=\"@_Obj\" >\n"
                                                  "   <div class=\"XHorizontalMeterScale\" id=\"@_Scale\"></div>\n"
                                                  "   <div class=\"XHorizontalMeterMask\" id=\"@_Mask\"></div>\n"
                                                  "   <div class=\"XHorizontalMeterOffMask\" id=\"@_OffMask\"></div>\n"
                                                  "   <div class=\"XHorizontalMeterPeak\" id=\"@_Peak\"></div>\n"
                                                  "   <div class=\"XHorizontalMeterValueHolder\" id=\"@_ValueHolder\">\n"
                                                  "   <input class=\"XHorizontalMeterValue\" id=\"@_Value\" type=\"text\" readonly></div>\n"
                                                  "   <div class=\"XControlOff\" id=\"@_Off\"></div>\n"
                                                  "   </div>\n";

    // Fills a template by turning every "@" into webID, then every "%" into valueEnd. For example,
    // fragment (C_ledFragment, "X_5", "readonly></div>") gives id="X_5_Obj" and a value line
    // ending type="text" readonly></div>. A template without "%" only receives its ids.
    juce::String fragment (const char* text, const juce::String& webID, const char* valueEnd = "")
    {
        return juce::String (text).replace ("@", webID).replace ("%", valueEnd);
    }
}

class XControlLedMeterTest : public ControlTest
{
protected:
    // Empties the page sets this test's exports recorded before the base fixture tears down.
    void TearDown() override
    {
        deletePageSets (hash);
        ControlTest::TearDown();
    }

    // Receives the page sets recorded by exportOne and runWebPage; the failure test expects it to
    // stay empty.
    XWebControlHash hash;
};

TEST_F (XControlLedMeterTest, DefaultsAndTheAttributesTheyWrite)
{
    // Each listed id must make the requested kind with the same defaults.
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
    // At their defaults the LED writes no THRESHOLD, LED_COLOR or REVERSE, and the meter writes
    // METER_TYPE but not NUM_LED at 16. The ">" in the pattern requires METER_TYPE to be the last
    // attribute of the opening tag.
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
        // Each meter fixture is also round-tripped with the same flags that, in writtenXML below,
        // make the written text include DEF_NAME.
        roundTripKind<Meter> (fixture, false, true);
    }

    EXPECT_EQ (loadedKind<Led> (ledFixtures[0])->threshold, -5);
    EXPECT_TRUE (writtenXML (*loadedKind<Led> (ledFixtures[0])).contains (" THRESHOLD=\"-5\""));
    // Lower-case true and the number 1 are both read as false for REVERSE.
    EXPECT_FALSE (loadedKind<Led> (R"(<COMPONENT DEF_ID="112006" REVERSE="true"/>)")->reverse);
    EXPECT_FALSE (loadedKind<Led> (R"(<COMPONENT DEF_ID="112006" REVERSE="1"/>)")->reverse);

    // Without METER_TYPE the type comes from DEF_NAME: HorizontalPeakMeter gives 4, and an unknown
    // name or no name gives 0. An explicit METER_TYPE of 2 wins over the name VerticalMeter, which
    // the web type list below pairs with 1.
    EXPECT_EQ (loadedKind<Meter> (meterFixtures[1])->meterType, 4);
    EXPECT_EQ (loadedKind<Meter> (R"(<COMPONENT DEF_ID="112004" DEF_NAME="VerticalTargetMeter"/>)")->meterType, 0);
    EXPECT_EQ (loadedKind<Meter> (R"(<COMPONENT DEF_ID="112004"/>)")->meterType, 0);
    EXPECT_EQ (loadedKind<Meter> (R"(<COMPONENT DEF_ID="112004" METER_TYPE="2" DEF_NAME="VerticalMeter"/>)")->meterType, 2);
    // NUM_LED="40" is read back as 32, yet the property edit further down sets 40 directly, so
    // this 32 is not applied to that edit.
    EXPECT_EQ (loadedKind<Meter> (meterFixtures[2])->numLED, 32);
    auto zero = loadedKind<Meter> (meterFixtures[0]);
    // A zero count is kept and, because it differs from the default 16, is written.
    EXPECT_EQ (zero->numLED, 0);
    EXPECT_EQ (zero->maxLabel, "a & <b>");
    EXPECT_TRUE (writtenXML (*zero).contains (" NUM_LED=\"0\""));
    auto named = loadedKind<Meter> (meterFixtures[1]);
    EXPECT_FALSE (writtenXML (*named).contains ("DEF_NAME"));
    EXPECT_TRUE (writtenXML (*named, false, true).contains (" DEF_NAME=\"HorizontalPeakMeter\""));
    auto cloned = makeKind<Meter> (112003);
    // Cloning carries meter type 4 but not the DEF_NAME read from the element.
    named->XobjectClone (cloned.get(), false);
    EXPECT_EQ (cloned->meterType, 4);
    EXPECT_FALSE (writtenXML (*cloned, false, true).contains ("DEF_NAME"));
    auto led = makeKind<Led> (112006);
    // An LED cloned into a meter is refused, and a line naming the source class goes to the
    // fixture's log.
    led->XobjectClone (cloned.get(), false);
    EXPECT_TRUE (log->lines().contains ("XControlLedComponent::XobjectClone: Invalid object type!"));
}

TEST_F (XControlLedMeterTest, PropertyRecordsAndEdits)
{
    auto led = makeKind<Led> (112006);
    XPropertyDataList ledList;
    led->XloadPropertyAttributes (ledList, true, true);
    // With the second argument true the LED's records carry no suffix; the meter below, read with
    // false, gets an "r" on each id.
    EXPECT_EQ (presentRecords (ledList), "23 24 25 29 30 32 95");
    // "DEFAULT" sets the colour back to the empty string.
    EXPECT_TRUE (editProperty (*led, 30, "DEFAULT"));
    EXPECT_EQ (led->ledColor, "");
    EXPECT_TRUE (editProperty (*led, 29, -3));
    EXPECT_EQ (led->threshold, -3);
    EXPECT_TRUE (editProperty (*led, 32, true));
    // Record 75 is not among the LED's records, so the edit is refused.
    EXPECT_FALSE (editProperty (*led, 75, 3));

    auto meter = makeKind<Meter> (112003);
    XPropertyDataList meterList;
    meter->XloadPropertyAttributes (meterList, false, true);
    EXPECT_EQ (presentRecords (meterList), "23r 24r 25r 75r 76r 77r 87r 90r 91r 95r");
    // modified is cleared first so the checks show which edits set it; the refused record 87
    // leaves it clear.
    meter->modified = false;
    EXPECT_FALSE (editProperty (*meter, 87, 1));
    EXPECT_FALSE (meter->modified);
    // Setting numLED to its present value of 16 is still accepted and marks the control modified,
    // whereas repeating "top" on record 90 is refused the second time.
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
        // The 128-bit type keeps the expected value free of overflow: in the full-range cases max
        // − min is 4294967294, beyond juce::int32. __extension__ quiets the pedantic warning for
        // this compiler extension.
        __extension__ using Wide = __int128;
        Wide lit = 0;
        // Expected rule: lit = (value − min) × numLED ÷ (max − min), truncated. For "half", 50 ×
        // 16 ÷ 100 = 8; for the reversed range, (25 − 100) × 16 ÷ (0 − 100) = 12. "below the
        // minimum" gives −320 ÷ 100 = −3, and "above the maximum" gives 32, both clamped on the
        // next line.
        if (c.max != c.min && c.numLED > 0)
            lit = ((Wide) c.value - c.min) * c.numLED / ((Wide) c.max - c.min);
        // Clamps to 0..numLED, and gives 0 whenever the count is not positive: for numLED −4, lit
        // 0 > −4 takes the upper branch, which then yields 0, not −4.
        lit = lit < 0 ? 0 : (lit > c.numLED ? (c.numLED > 0 ? c.numLED : 0) : lit);
        // Both sides are compared as juce::int64; every expected value in these cases lies between
        // 0 and 32.
        EXPECT_EQ ((juce::int64) meter->XgetNumLitSegments (c.value), (juce::int64) lit);
    }
}

TEST_F (XControlLedMeterTest, WebEntriesAndFragments)
{
    const auto hostile = hostileText();
    auto led = makeKind<Led> (112006);
    // The LED has component id 0 and the meters 10 to 15, so each web name X_<id> identifies its
    // control in the HTML.
    led->componentID = 0;
    led->threshold = -7;
    led->ledColor = hostile;
    led->nonControllable = true;
    juce::OwnedArray<Meter> meters;
    // The LED is first in the list, so its entry is entries[0] and the meter of type t is
    // entries[1 + t].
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
    // Exports every control into hash and returns the parsed result, with the page HTML passed
    // back through html.
    const auto result = runWebPage (controls, hash, 0, &html);
    const auto& entries = result["entries"];
    EXPECT_EQ (entries[0]["objType"].toString(), "Led");
    EXPECT_EQ (entries[0]["objName"].toString(), "X_0");
    EXPECT_EQ ((int) entries[0]["threshold"], -7);
    // reverse was never set, and nonControllable makes the LED's value input readonly in the
    // fragment checked below.
    EXPECT_FALSE ((bool) entries[0]["reverse"]);
    // The hostile colour must come back equal to the stored text once the entries are parsed.
    EXPECT_EQ (entries[0]["ledColor"].toString(), hostile);
    // Meter types 1 to 4 have an object type name; 0 and 5 get an empty one and, as checked below,
    // no HTML fragment.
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
    // The type-3 meter (X_13) uses the vertical template, while the type-2 meter (X_12) uses the
    // horizontal one.
    EXPECT_TRUE (html.contains ("   <!-- Vertical Meter -->\n   <div class=\"XVerticalMeterObject\" id=\"X_13_Obj\" >\n"
                                "   <div class=\"XVerticalMeterScale\" id=\"X_13_Scale\"></div>\n"
                                "   <div class=\"XVerticalMeterMask\" id=\"X_13_Mask\"></div>\n"
                                "   <div class=\"XVerticalMeterOffMask\" id=\"X_13_OffMask\"></div>\n"
                                "   <div class=\"XVerticalMeterPeak\" id=\"X_13_Peak\"></div>\n"
                                "   <div class=\"XVerticalMeterValueHolder\" id=\"X_13_ValueHolder\">\n"
                                "   <input class=\"XVerticalMeterValue\" id=\"X_13_Value\" type=\"text\" readonly></div>\n"));
    EXPECT_TRUE (html.contains ("<div class=\"XHorizontalMeterObject\" id=\"X_12_Obj\" >"));
}

TEST_F (XControlLedMeterTest, LedWholeEntryAndFragment)
{
    struct Case
    {
        const char* name;
        juce::uint16 componentID;
        const char* webID;
        // The index passed to the export, which must return one more, even when negative: −2 comes
        // back as −1.
        int objectIndex;
        bool reverse;
        juce::int32 threshold;
        const char* ledColor;
        bool nonControllable;
        // head and tail are the exact start and end of the script entry; the text between them is
        // returned in common.
        const char* head;
        const char* tail;
        // How the value input line ends, which depends only on nonControllable: "></div>" or
        // "readonly></div>".
        const char* valueEnd;
    };
    // The cases reach the extremes: component id 65535, the top of juce::uint16; thresholds at
    // both ends of juce::int32; and a negative index written as G_objectList[-2].
    const Case cases[] = {
        { "not reversed, threshold 0, no colour, controllable", 0, "X_0", 0, false, 0, "", false,
          "G_objectList[0] =\n{\nobjType:\"Led\", objName:\"X_0\", \n",
          ",\nreverse:false, threshold:0, ledColor:\"\"\n\n};\n", "></div>" },
        { "reversed, negative threshold, colour, non-controllable", 5, "X_5", 3, true, -7, "Red", true,
          "G_objectList[3] =\n{\nobjType:\"Led\", objName:\"X_5\", \n",
          ",\nreverse:true, threshold:-7, ledColor:\"Red\"\n\n};\n", "readonly></div>" },
        { "reversed, highest threshold, controllable", 65535, "X_65535", 12, true, 2147483647, "00FF00", false,
          "G_objectList[12] =\n{\nobjType:\"Led\", objName:\"X_65535\", \n",
          ",\nreverse:true, threshold:2147483647, ledColor:\"00FF00\"\n\n};\n", "></div>" },
        { "lowest threshold, negative object index, non-controllable", 21, "X_21", -2, false,
          std::numeric_limits<juce::int32>::min(), "Blue", true,
          "G_objectList[-2] =\n{\nobjType:\"Led\", objName:\"X_21\", \n",
          ",\nreverse:false, threshold:-2147483648, ledColor:\"Blue\"\n\n};\n", "readonly></div>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto led = makeKind<Led> (112006);
        ASSERT_NE (led, nullptr);
        led->componentID = c.componentID;
        led->reverse = c.reverse;
        led->threshold = c.threshold;
        led->ledColor = c.ledColor;
        led->nonControllable = c.nonControllable;
        led->parameterIds.add (ownParameter (1).release());

        const auto share = exportOne (*led, c.objectIndex, hash);
        EXPECT_TRUE (share.written);
        EXPECT_EQ (share.objectIndex, c.objectIndex + 1);
        juce::String common;
        EXPECT_TRUE (entryIs (share.script, c.head, c.tail, &common));
        // nonControl sits in neither head nor tail, so it is searched for in the middle text, with
        // a newline before it and a comma and newline after.
        EXPECT_TRUE (common.contains (juce::String ("\nnonControl:") + (c.nonControllable ? "true" : "false") + ",\n")) << common;
        EXPECT_EQ (share.html, fragment (C_ledFragment, c.webID, c.valueEnd));
        deletePageSets (hash);
    }
}

TEST_F (XControlLedMeterTest, MeterWholeEntryAndFragment)
{
    struct Case
    {
        const char* name;
        juce::int32 meterType;
        juce::uint16 componentID;
        const char* webID;
        int objectIndex;
        const char* ledColor;
        const char* ledOffColor;
        bool nonControllable;
        const char* head;
        const char* tail;
        const char* html;       // null: none
    };
    // Types 0, 5 and −1 still write an entry, with an empty objType, but no HTML. The meter tail
    // has one newline before the closing brace, where the LED tail has two.
    const Case cases[] = {
        { "type 1, vertical", 1, 10, "X_10", 0, "Lime", "Grey", false,
          "G_objectList[0] =\n{\nobjType:\"VerticalMeter\", objName:\"X_10\", \n",
          ",\nobjLEDColor:\"Lime\", objLEDOffColor:\"Grey\"\n};\n", C_verticalMeterFragment },
        { "type 3, vertical, non-controllable", 3, 13, "X_13", 4, "Red", "Black", true,
          "G_objectList[4] =\n{\nobjType:\"VerticalPeakMeter\", objName:\"X_13\", \n",
          ",\nobjLEDColor:\"Red\", objLEDOffColor:\"Black\"\n};\n", C_verticalMeterFragment },
        { "type 2, horizontal, no colours", 2, 0, "X_0", 1, "", "", false,
          "G_objectList[1] =\n{\nobjType:\"HorizontalMeter\", objName:\"X_0\", \n",
          ",\nobjLEDColor:\"\", objLEDOffColor:\"\"\n};\n", C_horizontalMeterFragment },
        { "type 4, horizontal, non-controllable", 4, 65535, "X_65535", 9, "Blue", "Navy", true,
          "G_objectList[9] =\n{\nobjType:\"HorizontalPeakMeter\", objName:\"X_65535\", \n",
          ",\nobjLEDColor:\"Blue\", objLEDOffColor:\"Navy\"\n};\n", C_horizontalMeterFragment },
        { "type 0: no object type, no HTML", 0, 20, "X_20", 2, "Lime", "Grey", false,
          "G_objectList[2] =\n{\nobjType:\"\", objName:\"X_20\", \n",
          ",\nobjLEDColor:\"Lime\", objLEDOffColor:\"Grey\"\n};\n", nullptr },
        { "type 5: no object type, no HTML", 5, 25, "X_25", 3, "A1", "B2", true,
          "G_objectList[3] =\n{\nobjType:\"\", objName:\"X_25\", \n",
          ",\nobjLEDColor:\"A1\", objLEDOffColor:\"B2\"\n};\n", nullptr },
        { "type -1: no object type, no HTML", -1, 26, "X_26", 0, "", "Grey", false,
          "G_objectList[0] =\n{\nobjType:\"\", objName:\"X_26\", \n",
          ",\nobjLEDColor:\"\", objLEDOffColor:\"Grey\"\n};\n", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto meter = makeKind<Meter> (112003);
        ASSERT_NE (meter, nullptr);
        meter->meterType = c.meterType;
        meter->componentID = c.componentID;
        meter->ledColor = c.ledColor;
        meter->ledOffColor = c.ledOffColor;
        meter->nonControllable = c.nonControllable;
        meter->parameterIds.add (ownParameter (4).release());

        const auto share = exportOne (*meter, c.objectIndex, hash);
        EXPECT_TRUE (share.written);
        EXPECT_EQ (share.objectIndex, c.objectIndex + 1);
        EXPECT_TRUE (entryIs (share.script, c.head, c.tail));
        // A null template means the export must write empty HTML; the meter templates have no "%",
        // so no value ending is passed.
        EXPECT_EQ (share.html, c.html != nullptr ? fragment (c.html, c.webID) : juce::String());
        deletePageSets (hash);
    }
}

// When the common entry refuses (a missing page stream, list stream or object definition),
// the kind returns false having written only the opening and the type line, with the object
// index advanced: no own fields, no closing, no HTML, nothing recorded in the page map.
TEST_F (XControlLedMeterTest, LedAndMeterFailures)
{
    // Which resource the export lacks: noPageStream and noListStream pass false for the matching
    // flag of exportOne, while noDefinition builds the control without the factory.
    enum Fault { noPageStream, noListStream, noDefinition };
    struct Case
    {
        const char* name;
        bool led;
        juce::int32 meterType;
        Fault fault;
        const char* script;     // the list stream's whole text
    };
    // With no list stream nothing can reach it, so the expected script is empty; in the other
    // cases the script stops right after objName.
    const Case cases[] = {
        { "LED, no page stream", true, 0, noPageStream, "G_objectList[7] =\n{\nobjType:\"Led\", objName:\"X_4\", \n" },
        { "LED, no list stream", true, 0, noListStream, "" },
        { "LED, no object definition", true, 0, noDefinition, "G_objectList[7] =\n{\nobjType:\"Led\", objName:\"X_4\", \n" },
        { "vertical meter, no page stream", false, 1, noPageStream,
          "G_objectList[7] =\n{\nobjType:\"VerticalMeter\", objName:\"X_4\", \n" },
        { "horizontal meter, no list stream", false, 2, noListStream, "" },
        { "horizontal peak meter, no object definition", false, 4, noDefinition,
          "G_objectList[7] =\n{\nobjType:\"HorizontalPeakMeter\", objName:\"X_4\", \n" },
        { "meter of type 0, no object definition", false, 0, noDefinition, "G_objectList[7] =\n{\nobjType:\"\", objName:\"X_4\", \n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Made by the factory, or by the kind's constructor alone, which gives no definition.
        std::unique_ptr<XControlBaseComponent> control;
        if (c.fault == noDefinition)
            control = c.led ? std::unique_ptr<XControlBaseComponent> (new Led()) : std::unique_ptr<XControlBaseComponent> (new Meter());
        else if (c.led)
            control = makeKind<Led> (112006);
        else
            control = makeKind<Meter> (112003);
        ASSERT_NE (control, nullptr);
        // Confirms the construction path matches the case: only the bare constructors leave
        // definition null.
        ASSERT_EQ (control->definition == nullptr, c.fault == noDefinition);
        control->componentID = 4;
        control->parameterIds.add (ownParameter (1).release());
        // Own fields get non-default values, so any of them appearing in the script would show the
        // export went past its type line.
        if (auto* led = dynamic_cast<Led*> (control.get()))
        {
            led->reverse = true;
            led->threshold = -3;
            led->ledColor = "Red";
        }
        if (auto* meter = dynamic_cast<Meter*> (control.get()))
        {
            meter->meterType = c.meterType;
            meter->ledColor = "Lime";
        }

        const auto share = exportOne (*control, 7, hash, c.fault != noPageStream, c.fault != noListStream);
        EXPECT_FALSE (share.written);
        // Index 7 is still advanced to 8 even though the export returned false.
        EXPECT_EQ (share.objectIndex, 8);
        EXPECT_EQ (share.script, c.script);
        EXPECT_EQ (share.html, "");
        EXPECT_EQ (hash.size(), 0);
        deletePageSets (hash);
    }
}

} // namespace xcontrolledmetertest
