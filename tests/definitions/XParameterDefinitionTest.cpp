/*
 * Tests DSP parameter definitions loaded from DSP_PARAMETER elements: the static name tables,
 * defaults, how PRECISION and D_STEP choose the display format, when enumerated choices are built,
 * the STR_n value map, value types, duplicate policy names and the remaining flags. load wraps the
 * given attributes into one element and returns the loaded parameter, so each case names only what
 * it changes.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XParameterDefinition.h"

namespace xparameterdefinitiontest
{

using D = XDefinitionTestData;

namespace
{
    std::unique_ptr<XDSPParameterDefinition> load (const juce::String& attributes)
    {
        auto parameter = std::make_unique<XDSPParameterDefinition>();
        auto element = D::xml ("<DSP_PARAMETER " + attributes + "/>");
        parameter->XloadXML (element.get());
        return parameter;
    }
}

TEST (XParameterDefinition, StaticTables)
{
    // 257 names, STR_0 to STR_256, so index 256 is the highest mapped value string, as the "big"
    // case below shows.
    ASSERT_EQ (XParameterDefinition::C_stringMapName.size(), 257);
    EXPECT_EQ (XParameterDefinition::C_stringMapName[0], "STR_0");
    EXPECT_EQ (XParameterDefinition::C_stringMapName[256], "STR_256");
    // A duplicate policy's number is its position in this list.
    EXPECT_EQ (XParameterDefinition::C_policyString,
               juce::StringArray ({ "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" }));
}

TEST (XParameterDefinition, Defaults)
{
    // With only an ID, the range 0 to 1 in steps of 1 yields the two choices "0" and "1".
    auto p = load ("ID=\"3\"");
    EXPECT_EQ (p->definitionID, 3u);
    EXPECT_EQ (p->dataMax, 1);
    EXPECT_EQ (p->dataMin, 0);
    EXPECT_EQ (p->dataStep, 1);
    EXPECT_EQ (p->valueType, 0);
    EXPECT_TRUE (p->defaultValue.isInt());
    EXPECT_EQ ((int) p->defaultValue, 0);
    EXPECT_EQ (p->displayFormat, "%.0f");
    EXPECT_EQ (p->optionTexts, juce::StringArray ({ "0", "1" }));
    EXPECT_EQ (p->duplicatePolicy, 0);
    EXPECT_EQ (p->miniControlType, 0);
}

TEST (XParameterDefinition, DisplayFormatTable)
{
    struct Case { int precision; int step; const char* format; int decimals; };
    // Decimals fall by one per factor of ten in the step: precision 3 with step 100 gives one
    // decimal, step 50 with precision 2 also drops one, step 5 drops none; zero and negative steps
    // leave the precision as is, and precision 4 keeps decimals only with step 10.
    const Case cases[] = {
        { 3, 1, "%.3f", 3 }, { 3, 10, "%.2f", 2 }, { 3, 100, "%.1f", 1 }, { 3, 1000, "%.0f", 0 },
        { 0, 1, "%.0f", 0 }, { 0, 100, "%.0f", 0 }, { 4, 10, "%.3f", 3 }, { 4, 1, "%.0f", 0 },
        { 2, 0, "%.2f", 2 }, { 1, -5, "%.1f", 1 }, { 2, 5, "%.2f", 2 }, { 2, 50, "%.1f", 1 },
    };
    for (const auto& c : cases)
    {
        auto p = load ("ID=\"1\" PRECISION=\"" + juce::String (c.precision) + "\" D_STEP=\"" + juce::String (c.step) + "\"");
        EXPECT_EQ (p->displayFormat, c.format) << c.precision << "/" << c.step;
        EXPECT_EQ (p->displayDecimals, c.decimals) << c.precision << "/" << c.step;
    }

    // Raw values are divided by ten to the precision and shown with the chosen decimals: -80000
    // over 1000 prints "-80.0".
    auto gain = load ("ID=\"0\" PRECISION=\"3\" D_STEP=\"100\" D_MIN=\"-80000\" D_MAX=\"12000\"");
    EXPECT_EQ (gain->XconvertRawValueToDisplayString (-80000), "-80.0");
    EXPECT_EQ (gain->XconvertRawValueToDisplayString (12000), "12.0");
    // The range spans far more than 20 values, so no choices are built.
    EXPECT_TRUE (gain->optionTexts.isEmpty());
}

TEST (XParameterDefinition, EnumeratedChoices)
{
    struct Case { const char* attributes; int count; int firstID; int lastID; const char* lastText; };
    // Choices are built only for at most 20 values from a non-negative minimum up to the maximum,
    // with a positive step and zero precision; each text is the value and each ID the value plus
    // one, e.g. 3 to 10 in steps of 4 gives values 3 and 7 with IDs 4 and 8.
    const Case cases[] = {
        { "D_MIN=\"0\" D_MAX=\"19\" D_STEP=\"1\"", 20, 1, 20, "19" },
        { "D_MIN=\"0\" D_MAX=\"20\" D_STEP=\"1\"", 0, 0, 0, "" },
        { "D_MIN=\"0\" D_MAX=\"100\" D_STEP=\"10\"", 11, 1, 101, "100" },
        { "D_MIN=\"-10\" D_MAX=\"0\" D_STEP=\"1\"", 0, 0, 0, "" },
        { "D_MIN=\"0\" D_MAX=\"5\" D_STEP=\"1\" PRECISION=\"1\"", 0, 0, 0, "" },
        { "D_MIN=\"5\" D_MAX=\"2\" D_STEP=\"1\"", 0, 0, 0, "" },
        { "D_MIN=\"0\" D_MAX=\"5\" D_STEP=\"0\"", 0, 0, 0, "" },
        { "D_MIN=\"0\" D_MAX=\"5\" D_STEP=\"-1\"", 0, 0, 0, "" },
        { "D_MIN=\"3\" D_MAX=\"10\" D_STEP=\"4\"", 2, 4, 8, "7" },
    };
    for (const auto& c : cases)
    {
        auto p = load (juce::String ("ID=\"1\" ") + c.attributes);
        // ASSERT stops the test here, so the element checks below never read past a list of the
        // wrong size.
        ASSERT_EQ (p->optionTexts.size(), c.count) << c.attributes;
        ASSERT_EQ (p->optionIDs.size(), c.count) << c.attributes;
        if (c.count > 0)
        {
            EXPECT_EQ (p->optionIDs.getFirst(), c.firstID) << c.attributes;
            EXPECT_EQ (p->optionIDs.getLast(), c.lastID) << c.attributes;
            EXPECT_EQ (p->optionTexts[c.count - 1], c.lastText) << c.attributes;
        }
    }
}

TEST (XParameterDefinition, ValueStringMap)
{
    auto p = load ("ID=\"1\" MAP_STR=\"TRUE\" D_MIN=\"1\" D_MAX=\"3\" STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\"");
    // STR_0 is stored although it lies below D_MIN; choices cover only 1 to 3, with IDs one above
    // each value.
    EXPECT_EQ (p->valueStrings.size(), 4);
    EXPECT_EQ (p->optionTexts, juce::StringArray ({ "Low", "Mid", "High" }));
    EXPECT_EQ (p->optionIDs, juce::Array<int> ({ 2, 3, 4 }));
    // Display uses the map for any stored value, in range or not.
    EXPECT_EQ (p->XconvertRawValueToDisplayString (0), "Off");
    EXPECT_EQ (p->XconvertRawValueToDisplayString (3), "High");

    auto gap = load ("ID=\"1\" MAP_STR=\"TRUE\" D_MIN=\"0\" D_MAX=\"3\" STR_0=\"a\" STR_1=\"b\" STR_3=\"d\" PRECISION=\"1\" D_STEP=\"1\"");
    // The missing STR_2 leaves an empty choice, and the map builds choices even with precision 1.
    EXPECT_EQ (gap->optionTexts, juce::StringArray ({ "a", "b", "", "d" }));
    // Without a mapped string the value falls back to the scaled number: 2 at precision 1 shows
    // "0.2".
    EXPECT_EQ (gap->XconvertRawValueToDisplayString (2), "0.2");
    EXPECT_EQ (gap->XconvertRawValueToDisplayString (257), "25.7");
    EXPECT_EQ (gap->XconvertRawValueToDisplayString (-1), "-0.1");

    auto big = load ("ID=\"1\" MAP_STR=\"TRUE\" D_MIN=\"250\" D_MAX=\"300\" STR_256=\"top\" STR_257=\"never\"");
    // Choices run from 250 only up to 256, the last mapped index: seven texts, the last "top".
    EXPECT_EQ (big->optionTexts.size(), 7);
    EXPECT_EQ (big->optionTexts.getReference (6), "top");
    EXPECT_EQ (big->XconvertRawValueToDisplayString (256), "top");
    // STR_257 has no table name, so it is never read and 257 shows as a plain number.
    EXPECT_EQ (big->XconvertRawValueToDisplayString (257), "257");

    auto lower = load ("ID=\"1\" MAP_STR=\"true\" STR_0=\"Off\" D_MIN=\"0\" D_MAX=\"1\"");
    // Lower-case "true" does not turn mapping on, so STR_0 is ignored and default choices remain.
    EXPECT_FALSE (lower->mapString);
    EXPECT_EQ (lower->XconvertRawValueToDisplayString (0), "0");
    EXPECT_EQ (lower->optionTexts, juce::StringArray ({ "0", "1" }));
}

TEST (XParameterDefinition, ValueTypesPolicyAndFlags)
{
    // For the bool type the default is read as a number, so "1" is true and "TRUE" is false.
    EXPECT_TRUE ((bool) load ("VT=\"1\" DEFAULT=\"1\"")->defaultValue);
    EXPECT_FALSE ((bool) load ("VT=\"1\" DEFAULT=\"TRUE\"")->defaultValue);
    // The int type reads leading digits and ignores trailing text.
    EXPECT_EQ ((int) load ("VT=\"0\" DEFAULT=\"-12x\"")->defaultValue, -12);
    EXPECT_DOUBLE_EQ ((double) load ("VT=\"2\" DEFAULT=\"1000.5\"")->defaultValue, 1000.5);
    auto text = load ("VT=\"3\"");
    EXPECT_TRUE (text->defaultValue.isString());
    EXPECT_EQ (text->defaultValue.toString(), "");
    // The binary type reads the default as hex pairs, one byte each: four characters give two
    // bytes.
    auto binary = load ("VT=\"4\" DEFAULT=\"0D0A\"");
    ASSERT_NE (binary->defaultValue.getBinaryData(), nullptr);
    EXPECT_EQ (binary->defaultValue.getBinaryData()->getSize(), 2u);
    EXPECT_EQ (((const juce::uint8*) binary->defaultValue.getBinaryData()->getData())[1], 0x0A);
    // An unknown type gives an int 0 and ignores DEFAULT.
    auto other = load ("VT=\"9\" DEFAULT=\"5\"");
    EXPECT_TRUE (other->defaultValue.isInt());
    EXPECT_EQ ((int) other->defaultValue, 0);

    struct Policy { const char* text; int policy; };
    // Only the exact upper-case names match; an unknown or lower-case policy falls back to 0.
    for (const auto& c : { Policy { "NONE", 0 }, Policy { "MODULE", 1 }, Policy { "CHANNEL", 2 }, Policy { "AUX", 3 },
                           Policy { "AUX_CHNL0", 4 }, Policy { "CHANNEL_AUX", 5 }, Policy { "PER_AUX_CHNL0", 0 },
                           Policy { "module", 0 } })
        EXPECT_EQ (load (juce::String ("DUPLICATE_POLICY=\"") + c.text + "\"")->duplicatePolicy, c.policy) << c.text;

    auto p = load ("MODTYPE=\"261\" PRECISION=\"65539\" NOREAD=\"TRUE\" NON_CURRENT_VALUE_PARAM=\"TRUE\" NO_PRESET=\"TRUE\""
                   " MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL_BUTTON\" MIC_PRE_PARAM=\"TRUE\" HW_LOGIC_OUT_PARAM=\"TRUE\""
                   " THIRD_TOGGLE=\"TRUE\" THIRD_INC=\"true\" THIRD_TYPE=\"3\" THIRD_STRING_TYPE=\"2\"");
    // 261 is read back as 5 and 65539 as 3, the low 8 and low 16 bits of the written numbers.
    EXPECT_EQ (p->modType, 5);
    EXPECT_EQ (p->precision, 3);
    EXPECT_TRUE (p->noRead && p->nonCurrentValueParam && p->noPreset && p->micPreParam && p->hwLogicOutParam && p->thirdToggle);
    // THIRD_INC is written in lower case, so it stays false while the other flags are set.
    EXPECT_FALSE (p->thirdInc);
    EXPECT_EQ (p->miniControlType, 3);
    EXPECT_EQ (p->thirdType, 3);
    EXPECT_EQ (p->thirdStringType, 2);
    EXPECT_EQ (load ("MINI_CONTROL_TYPE=\"MINI_CONTROL_DIAL\"")->miniControlType, 1);
    EXPECT_EQ (load ("MINI_CONTROL_TYPE=\"MINI_CONTROL_BUTTON\"")->miniControlType, 2);
    EXPECT_EQ (load ("MINI_CONTROL_TYPE=\"DIAL\"")->miniControlType, 0);
}

} // namespace xparameterdefinitiontest
