#pragma once
#include "definitions/XObjectDefinition.h"

// A kind that carries IO points: point counts and default labels per dimension (group 0-3,
// IO type 0-19, direction 0-2), the selectable numbers of input and output groups, and
// whether label changes propagate through the kind.
class XConnectivityObjectDefinition : public XDragableDefinition
{
public:
    static constexpr int C_numGroups = 4;
    static constexpr int C_numIOTypes = 20;
    static constexpr int C_numDirections = 3;
    static constexpr int C_numDimensions = C_numGroups * C_numIOTypes * C_numDirections;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    // g * 60 + t * 3 + d
    static int XgetDimensionIndex (int group, int ioType, int direction)
    {
        return group * (C_numIOTypes * C_numDirections) + ioType * C_numDirections + direction;
    }
    // Count of the dimension; 0 when it has none.
    int XgetPointCount (int dimensionIndex) const;
    int XgetPointCount (int group, int ioType, int direction) const
    {
        return XgetPointCount (XgetDimensionIndex (group, ioType, direction));
    }
    // Default label of one point; empty when it has none.
    juce::String XgetPointLabel (int dimensionIndex, int pointNumber) const;

    // "G_<g>_T_<t>_IN|OUT|INOUT" for the 240 dimensions.
    static const juce::StringArray C_dimensionName;
    // "IN_1".."IN_128" / "OUT_1".."OUT_128", then empty texts up to 257 entries.
    static const juce::StringArray C_inGroupName;
    static const juce::StringArray C_outGroupName;

    int inputOutputOffset = 0;
    bool supportsPropagation = true;
    juce::HashMap<juce::int64, int> pointCounts { 101 };
    juce::HashMap<juce::int64, juce::String> pointLabels { 101 };
    juce::Array<int> inputGroupCounts;
    juce::Array<int> outputGroupCounts;
    juce::StringArray inputGroupCountTexts;
    juce::StringArray outputGroupCountTexts;
    bool groupUsed[C_numGroups] = {};
    bool ioTypeUsed[C_numIOTypes] = {};
    bool directionUsed[C_numDirections] = {};

private:
    void xloadIOElement (const juce::XmlElement* io);
};
