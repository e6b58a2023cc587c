/*
 * Loads parameter definitions: the value type and default, range and step, precision, unit and
 * flags. From these it builds the choice lists and the map of raw values to strings, and picks a
 * printf format for displaying values. XconvertRawValueToDisplayString then uses the string map or
 * that format to turn a raw integer into text. The DSP subclass loads the base fields first and
 * adds control-type fields.
 */
#include "definitions/XParameterDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XUtility.h"
#include <cmath>
#include <cstdio>

using R = XDefinitionAttributeReader;

namespace
{
    juce::StringArray makeStringMapNames()
    {
        juce::StringArray names;
        // The names run STR_0 through STR_256, which is 257 names.
        for (int i = 0; i <= 256; ++i)
            names.add ("STR_" + juce::String (i));
        return names;
    }
}

const juce::StringArray XParameterDefinition::C_stringMapName = makeStringMapNames();
const juce::StringArray XParameterDefinition::C_policyString { "NONE", "MODULE", "CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX" };

XParameterDefinition::XParameterDefinition()
{
    // Parameters may carry ID 0, so the base loader accepts them.
    zeroIDAllowed = true;
}

juce::uint32 XParameterDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XObjectDefinition::XloadXML (element);
    // Loading goes on even when the base refused the ID; only a null element stops it.
    if (element == nullptr)
        return result;

    valueType = R::XreadInt (element, "VT");
    // A value type outside the known ones leaves the default as it was.
    if (valueType >= VELMAR_VALUE_INTEGER && valueType <= VELMAR_VALUE_BINARY)
        XUtility::XconvertStringToVarDataValue (defaultValue, (VelmarValueDataType) valueType,
                                                R::XreadText (element, "DEFAULT"));
    dataMax = R::XreadInt (element, "D_MAX", 1);
    dataMin = R::XreadInt (element, "D_MIN", 0);
    dataStep = R::XreadInt (element, "D_STEP", 1);
    unit = R::XreadText (element, "UNIT");
    precision = (juce::uint16) R::XreadInt (element, "PRECISION");
    noRead = R::XreadBool (element, "NOREAD");
    mapString = R::XreadBool (element, "MAP_STR");
    modType = (juce::uint8) R::XreadInt (element, "MODTYPE");
    nonCurrentValueParam = R::XreadBool (element, "NON_CURRENT_VALUE_PARAM");
    noPreset = R::XreadBool (element, "NO_PRESET");

    xbuildChoices (element);

    duplicatePolicy = 0;
    const auto policy = R::XreadText (element, "DUPLICATE_POLICY");
    // The search starts at 1, so "NONE", an absent policy or any unknown text gives 0.
    for (int i = 1; i < C_policyString.size(); ++i)
        if (policy == C_policyString[i])
        {
            duplicatePolicy = i;
            break;
        }

    // The format is built only while it is empty, so loading again keeps the earlier format.
    if (displayFormat.isEmpty())
        xbuildDisplayFormat();
    return result;
}

void XParameterDefinition::xbuildChoices (const juce::XmlElement* element)
{
    if (mapString)
    {
        // Non-empty text goes into valueStrings unless that index is already mapped, so the first
        // text kept wins. Every index in [dataMin, dataMax] becomes an option with ID index+1,
        // even when its text is empty.
        for (int i = 0; i <= 256; ++i)
        {
            const auto text = element->getStringAttribute (C_stringMapName[i]);
            if (text.isNotEmpty() && ! valueStrings.contains (i))
                valueStrings.set (i, text);
            if (dataMin <= i && i <= dataMax)
            {
                optionTexts.add (text);
                optionIDs.add (i + 1);
            }
        }
        return;
    }

    // Enumerated choices for a small range of whole values. Steps below 1 give none (a
    // negative step would never reach the end of the range).
    if (dataStep > 0 && dataMin >= 0 && precision == 0 && dataMax >= dataMin
        && (dataMax - dataMin) / dataStep <= 19)
    {
        // The 64-bit counter keeps v += dataStep from overflowing near the top of the int range.
        for (juce::int64 v = dataMin; v <= dataMax; v += dataStep)
        {
            optionTexts.add (juce::String (v));
            optionIDs.add ((int) (v + 1));
        }
    }
}

void XParameterDefinition::xbuildDisplayFormat()
{
    int n = 0;
    // Finds the first power of ten above the step. With precision 2 and step 5 that is p=1, so n=2
    // and the format is "%.2f"; with step 50 it is p=2 and "%.1f". A step of at least 10^precision
    // finds no p, so n stays 0.
    for (int p = 0; p <= (int) precision; ++p)
        if (std::pow (10.0, (double) p) > (double) dataStep)
        {
            n = (int) precision + 1 - p;
            break;
        }
    // The cap holds n at or below precision, but a precision above 3 can still give n of 4 or
    // more, which falls to "%.0f" below.
    n = juce::jmin (n, (int) precision);

    switch (n)
    {
        case 1: displayFormat = "%.1f"; displayDecimals = 1; break;
        case 2: displayFormat = "%.2f"; displayDecimals = 2; break;
        case 3: displayFormat = "%.3f"; displayDecimals = 3; break;
        default: displayFormat = "%.0f"; displayDecimals = 0; break;
    }
}

juce::String XParameterDefinition::XconvertRawValueToDisplayString (int rawValue) const
{
    // For 0..256 a mapped string takes priority over the numeric form.
    if (rawValue >= 0 && rawValue <= 256 && mapString && valueStrings.contains (rawValue))
        return valueStrings[rawValue];

    if (displayFormat.isEmpty())
        return {};

    // The format is always one of the four fixed forms built at load.
    char buffer[64] = {};
    // Raw 1234 with precision 2 and "%.2f" displays as "12.34".
    const double value = (double) rawValue / std::pow (10.0, (double) precision);
    std::snprintf (buffer, sizeof (buffer), displayFormat.toRawUTF8(), value);
    return juce::String (buffer);
}

//==============================================================================
juce::uint32 XDSPParameterDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XParameterDefinition::XloadXML (element);
    if (element == nullptr)
        return result;

    micPreParam = R::XreadBool (element, "MIC_PRE_PARAM");
    hwLogicOutParam = R::XreadBool (element, "HW_LOGIC_OUT_PARAM");
    const auto mini = R::XreadText (element, "MINI_CONTROL_TYPE");
    // Unknown or absent text gives 0.
    miniControlType = mini == "MINI_CONTROL_DIAL" ? 1
                    : mini == "MINI_CONTROL_BUTTON" ? 2
                    : mini == "MINI_CONTROL_DIAL_BUTTON" ? 3 : 0;
    thirdType = (juce::uint8) R::XreadInt (element, "THIRD_TYPE");
    thirdStringType = (juce::uint8) R::XreadInt (element, "THIRD_STRING_TYPE");
    thirdToggle = R::XreadBool (element, "THIRD_TOGGLE");
    thirdInc = R::XreadBool (element, "THIRD_INC");
    return result;
}
