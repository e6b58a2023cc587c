/*
 * Loads the IO data of a connectivity kind after the base definition has loaded. Dimension names
 * and group attribute names are built once into static tables. Each dimension's point count is
 * kept in a hash map keyed by dimension index, and its labels in one keyed by index * 256 + point;
 * the getters read these maps back and give 0 or an empty text for missing keys.
 */
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"

using R = XDefinitionAttributeReader;

namespace
{
    juce::StringArray makeDimensionNames()
    {
        static const char* directionName[3] = { "IN", "OUT", "INOUT" };
        juce::StringArray names;
        // The loops nest g, t, d so that list position equals XgetDimensionIndex: 0 is
        // "G_0_T_0_IN", 1 "G_0_T_0_OUT", 3 "G_0_T_1_IN".
        for (int g = 0; g < XConnectivityObjectDefinition::C_numGroups; ++g)
            for (int t = 0; t < XConnectivityObjectDefinition::C_numIOTypes; ++t)
                for (int d = 0; d < XConnectivityObjectDefinition::C_numDirections; ++d)
                    names.add ("G_" + juce::String (g) + "_T_" + juce::String (t) + "_" + directionName[d]);
        return names;
    }

    juce::StringArray makeGroupNames (const char* stem)
    {
        juce::StringArray names;
        // 128 named entries followed by empty ones up to 257; the group loops below skip the empty
        // ones, so only the first 128 group numbers can be chosen.
        for (int i = 0; i < 257; ++i)
            names.add (i < 128 ? juce::String (stem) + juce::String (i + 1) : juce::String());
        return names;
    }
}

const juce::StringArray XConnectivityObjectDefinition::C_dimensionName = makeDimensionNames();
const juce::StringArray XConnectivityObjectDefinition::C_inGroupName = makeGroupNames ("IN_");
const juce::StringArray XConnectivityObjectDefinition::C_outGroupName = makeGroupNames ("OUT_");

juce::uint32 XConnectivityObjectDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XDragableDefinition::XloadXML (element);
    // When the base load fails, 0 is returned and no IO element is read.
    if (result == 0)
        return 0;

    // Every IO child loads into the same fields: a second one overwrites the propagation mark and
    // offset, appends its group counts, and has its dimensions already seen logged as duplicates.
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("IO"))
            xloadIOElement (child);
    return result;
}

void XConnectivityObjectDefinition::xloadIOElement (const juce::XmlElement* io)
{
    // Any value but exactly "FALSE", including a missing attribute, turns propagation on.
    supportsPropagation = io->getStringAttribute ("SUPPORT_PROPAGATE") != "FALSE";
    inputOutputOffset = R::XreadInt (io, "INPUTOUTPUT_OFFSET");

    // Dimensions, d innermost and g outermost (the order of C_dimensionName).
    if (io->getNumAttributes() > 0)
    {
        for (int index = 0; index < C_numDimensions; ++index)
        {
            const auto& attributeName = C_dimensionName[index];
            if (! io->hasAttribute (attributeName))
                continue;
            const int count = R::XparseInt (io->getStringAttribute (attributeName));
            // Counts of 0 or below are skipped and mark no group, type or direction as used.
            if (count <= 0)
                continue;

            // The inverse of XgetDimensionIndex. Example: index 65 gives g = 1, t = 21 % 20 = 1, d
            // = 2, and 1 * 60 + 1 * 3 + 2 = 65.
            const int g = index / (C_numIOTypes * C_numDirections);
            const int t = (index / C_numDirections) % C_numIOTypes;
            const int d = index % C_numDirections;
            groupUsed[g] = true;
            ioTypeUsed[t] = true;
            directionUsed[d] = true;

            if (pointCounts.contains (index))
            {
                XLogger::Xlog (XLOG_ERROR, "XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :"
                                               + attributeName + ". Skipping!");
                continue;
            }
            pointCounts.set (index, count);

            // Labels are keyed per dimension with 256 points each; a larger count reads no
            // further labels (and cannot stall the load).
            for (int i = 0; i < juce::jmin (count, 256); ++i)
            {
                const auto label = io->getStringAttribute (attributeName + "_" + juce::String (i));
                // Example: dimension 65, point 3 gives key 16643. Only the first label of a key is
                // kept, and empty labels are never stored.
                const juce::int64 key = (juce::int64) index * 256 + i;
                if (label.isNotEmpty() && ! pointLabels.contains (key))
                    pointLabels.set (key, label);
            }
        }
    }

    auto appendCount = [] (juce::Array<int>& counts, juce::StringArray& texts, int n)
    {
        counts.add (n);
        texts.add (juce::String (n));
    };

    // IN_1_TO_64 takes precedence over IN_2_TO_64, and either preset replaces the single IN_n
    // flags; outputs have only the 1-to-64 preset.
    if (io->getStringAttribute ("IN_1_TO_64") == "TRUE")
    {
        for (int n = 1; n <= 64; ++n)
            appendCount (inputGroupCounts, inputGroupCountTexts, n);
    }
    else if (io->getStringAttribute ("IN_2_TO_64") == "TRUE")
    {
        for (int n = 2; n <= 64; ++n)
            appendCount (inputGroupCounts, inputGroupCountTexts, n);
    }
    else
    {
        for (int n = 1; n <= 256; ++n)
            if (C_inGroupName[n - 1].isNotEmpty() && io->getStringAttribute (C_inGroupName[n - 1]) == "TRUE")
                appendCount (inputGroupCounts, inputGroupCountTexts, n);
    }

    if (io->getStringAttribute ("OUT_1_TO_64") == "TRUE")
    {
        for (int n = 1; n <= 64; ++n)
            appendCount (outputGroupCounts, outputGroupCountTexts, n);
    }
    else
    {
        for (int n = 1; n <= 256; ++n)
            if (C_outGroupName[n - 1].isNotEmpty() && io->getStringAttribute (C_outGroupName[n - 1]) == "TRUE")
                appendCount (outputGroupCounts, outputGroupCountTexts, n);
    }
}

int XConnectivityObjectDefinition::XgetPointCount (int dimensionIndex) const
{
    // The map gives 0 for a dimension that was never loaded.
    return pointCounts[dimensionIndex];
}

juce::String XConnectivityObjectDefinition::XgetPointLabel (int dimensionIndex, int pointNumber) const
{
    // pointNumber is expected in 0..255, the range the load stores labels for.
    return pointLabels[(juce::int64) dimensionIndex * 256 + pointNumber];
}
