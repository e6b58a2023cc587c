/*
 * Loads and saves the binding of one response-graph curve to module parameters as a GRAPH_CONTROL
 * element. In the current form, a GRAPH_TYPE of 0 to 9 picks, through a bit mask, which slot
 * attributes are read. Any other GRAPH_TYPE selects the older form, and the type already set on
 * the object decides what is read from it. FIR types get fixed slot numbers that are never written
 * back. Saving writes the type, the module, the name, each slot from 0 to 6 that holds a
 * parameter, and the band count when it is not zero.
 */
#include "ids/XControlGraphID.h"
#include "ids/XIdentityText.h"

const juce::String XControlGraphID::C_space (" ");
const juce::String XControlGraphID::C_equalQuote ("=\"");
const juce::String XControlGraphID::C_endQuote ("\"");
const juce::StringArray XControlGraphID::C_GEQFreqString {
    "20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K", "6.3K", "8K", "10K", "12.5K", "16K", "20K"
};

// Rows follow the graph type numbering 0 to 9 and columns follow the ParamSlot order. For example,
// row 5 (high-pass) uses frequency, slope, bypass and filter type.
const bool XControlGraphID::C_graphTypeValueParam[10][NUM_PARAM_SLOTS] = {
    //  gain  freq   bw     slope  angle  bypass type   fixed 1 to 5
    { true,  true,  true,  false, false, true,  false, false, false, false, false, false },
    { true,  true,  true,  false, false, true,  false, false, false, false, false, false },
    { true,  true,  true,  false, false, true,  false, false, false, false, false, false },
    { false, true,  false, false, true,  true,  false, false, false, false, false, false },
    { false, true,  true,  false, false, true,  false, false, false, false, false, false },
    { false, true,  false, true,  false, true,  true,  false, false, false, false, false },
    { false, true,  false, true,  false, true,  true,  false, false, false, false, false },
    { true,  false, false, false, false, true,  false, false, false, false, false, false },
    { false, false, false, false, false, false, false, true,  true,  true,  true,  false },
    { false, false, false, false, false, false, false, false, false, false, false, true  }
};

// These are indexed by graph type: the graphic equaliser (7) has 10 to 31 bands, and the peaking
// curve has 1 to 8.
const int XControlGraphID::C_minNumOfBand[10] = { 1, 1, 1, 1, 1, 1, 1, 10, 1, 1 };
const int XControlGraphID::C_maxNumOfBand[10] = { 8, 1, 1, 1, 1, 1, 1, 31, 10, 10 };

const double XControlGraphID::C_GEQFreqValue[31] = {
    20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000
};

namespace
{
    // Current-form attribute of each of the first seven slots.
    const char* const currentFormNames[] = {
        "GRAPH_GAIN_PARAM_ID", "GRAPH_FREQ_PARAM_ID", "GRAPH_BAND_PARAM_ID", "GRAPH_SLOPE_PARAM_ID",
        "GRAPH_ANGLE_PARAM_ID", "GRAPH_BYPASS_PARAM_ID", "GRAPH_TYPE_PARAM_ID"
    };

    constexpr int bit (int slot) { return 1 << slot; }

    // The slots each graph type reads from its current-form attribute.
    const int slotsReadByType[10] = {
        bit (0) | bit (1) | bit (2) | bit (5),
        bit (0) | bit (1) | bit (2) | bit (5),
        bit (0) | bit (1) | bit (2) | bit (5),
        bit (1) | bit (4) | bit (5),
        bit (1) | bit (2) | bit (5),
        bit (1) | bit (3) | bit (5) | bit (6),
        bit (1) | bit (3) | bit (5) | bit (6),
        bit (0) | bit (5),
        0,
        0
    };

    // A parameter number kept to 16 bits; -1 when the attribute is missing.
    juce::int16 readParamID (const juce::XmlElement* element, const char* name)
    {
        if (! element->hasAttribute (name))
            return -1;
        // Casting through uint16 keeps the low 16 bits and reads them as signed, so 65535 becomes
        // -1, the same as a missing attribute.
        return (juce::int16) (juce::uint16) xidAttributeBits (element, name);
    }
}

XControlGraphID::XControlGraphID()
{
    // Slots that a load never reads stay at -1, and save skips them.
    for (auto& id : parameterIDs)
        id = -1;
}

void XControlGraphID::XloadControlGraphParamXML (const juce::XmlElement* element)
{
    // A null element leaves the binding unchanged.
    if (element == nullptr)
        return;

    // Any value outside 0 to 9, negative ones included, falls through to the older form below.
    const auto type = (juce::int32) (juce::uint32) xidAttributeBits (element, "GRAPH_TYPE");
    moduleID = (juce::uint16) xidAttributeBits (element, "GRAPH_MODULE_ID");
    moduleDefinitionName = element->getStringAttribute ("GRAPH_MODULE_DEF_NAME");

    if (type >= 0 && type <= 9)
    {
        // Only the current form overwrites graphType; the older form keeps the value already set
        // and uses it to choose a curve.
        graphType = type;
        // Slots 0 to 6 are read only where the type's mask has their bit set. For type 3 that
        // means frequency, angle and bypass.
        for (int slot = 0; slot <= SLOT_FILTER_TYPE; ++slot)
            if ((slotsReadByType[type] & bit (slot)) != 0)
                parameterIDs[slot] = readParamID (element, currentFormNames[slot]);

        // FIR types get fixed slot contents instead of attributes. Save never writes slots above
        // 6, so this code supplies them on every load.
        if (type == VELMAR_GRAPH_FIR_DESIGNED)
        {
            parameterIDs[SLOT_FIXED_1] = 0;
            parameterIDs[SLOT_FIXED_2] = 1;
            parameterIDs[SLOT_FIXED_3] = 3;
            parameterIDs[SLOT_FIXED_4] = 4;
        }
        else if (type == VELMAR_GRAPH_FIR_COEFFICIENTS)
        {
            parameterIDs[SLOT_FIXED_5] = 6;
        }

        // High-pass and low-pass curves have one band whatever GRAPH_NUM_BAND says; other types
        // take the attribute cut to 8 bits.
        if (type == VELMAR_GRAPH_HIGH_PASS || type == VELMAR_GRAPH_LOW_PASS)
            numOfBand = 1;
        else
            numOfBand = (juce::uint8) xidAttributeBits (element, "GRAPH_NUM_BAND");
        return;
    }

    // Older form: one element carries an equaliser, a high-pass and a low-pass curve; this
    // binding's own type picks its curve.
    if (graphType == VELMAR_GRAPH_PEAKING)
    {
        // In the older equaliser form the attribute names carry no prefix and there are always
        // eight bands.
        parameterIDs[SLOT_GAIN] = readParamID (element, "GRAPH_GAIN_PARAM_ID");
        parameterIDs[SLOT_FREQUENCY] = readParamID (element, "GRAPH_FREQ_PARAM_ID");
        parameterIDs[SLOT_BANDWIDTH] = readParamID (element, "GRAPH_BAND_PARAM_ID");
        parameterIDs[SLOT_BYPASS] = readParamID (element, "GRAPH_BYPASS_PARAM_ID");
        numOfBand = 8;
    }
    else if (graphType == VELMAR_GRAPH_HIGH_PASS || graphType == VELMAR_GRAPH_LOW_PASS)
    {
        // High-pass and low-pass share one element and differ only by prefix; for example,
        // high-pass reads GRAPH_HP_FREQ_PARAM_ID. Any other graph type reads nothing from an
        // older-form element.
        const juce::String prefix (graphType == VELMAR_GRAPH_HIGH_PASS ? "GRAPH_HP_" : "GRAPH_LP_");
        parameterIDs[SLOT_FREQUENCY] = readParamID (element, (prefix + "FREQ_PARAM_ID").toRawUTF8());
        parameterIDs[SLOT_SLOPE] = readParamID (element, (prefix + "SLOPE_PARAM_ID").toRawUTF8());
        parameterIDs[SLOT_BYPASS] = readParamID (element, (prefix + "BYPASS_PARAM_ID").toRawUTF8());
        parameterIDs[SLOT_FILTER_TYPE] = readParamID (element, (prefix + "TYPE_PARAM_ID").toRawUTF8());
        numOfBand = 1;
    }
}

bool XControlGraphID::XupdateControlGraphParamXML (juce::FileOutputStream* stream) const
{
    // Writes an element with no children and an explicit closing tag; the && chain stops at the
    // first failed write and returns false.
    return XXMLUtility::XappendText (stream, "\n<GRAPH_CONTROL")
        && XupdateControlGraphParamXMLAttribute (stream)
        && XXMLUtility::XappendText (stream, ">")
        && XXMLUtility::XappendText (stream, "\n</GRAPH_CONTROL>");
}

bool XControlGraphID::XupdateControlGraphParamXMLAttribute (juce::FileOutputStream* stream) const
{
    auto write = [stream] (const char* name, const juce::String& value)
    {
        // Each attribute comes out as, for example, GRAPH_TYPE="5" preceded by a space.
        return XXMLUtility::XappendText (stream, C_space + name + C_equalQuote + value + C_endQuote);
    };

    if (! write ("GRAPH_TYPE", juce::String (graphType))
        || ! write ("GRAPH_MODULE_ID", juce::String ((int) moduleID))
        || ! write ("GRAPH_MODULE_DEF_NAME", XXMLUtility::XconvertTextForXML (moduleDefinitionName)))
        return false;

    // Only slots 0 to 6 that hold a parameter are written, under the current-form names, so a
    // binding loaded from the older form is saved in the current form.
    for (int slot = 0; slot <= SLOT_FILTER_TYPE; ++slot)
        if (parameterIDs[slot] >= 0 && ! write (currentFormNames[slot], juce::String ((int) parameterIDs[slot])))
            return false;

    // A band count of 0 writes no attribute.
    return numOfBand == 0 || write ("GRAPH_NUM_BAND", juce::String ((int) numOfBand));
}
