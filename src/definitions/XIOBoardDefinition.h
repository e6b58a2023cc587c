#pragma once
#include "definitions/XConnectivityObjectDefinition.h"

// One kind of IO card: its points, point counts, sampling rate, master and fixed flags,
// related boards and stock-keeping number.
class XIOBoardDefinition : public XConnectivityObjectDefinition
{
public:
    // Longest list of point-count choices built from one definition.
    static constexpr int C_maxPointCountChoices = 1024;

    juce::uint32 XloadXML (juce::XmlElement* element) override;

    bool ioFix = false;                 // IOFIX
    bool master = false;                // MASTER
    int cardModuleID = 9999999;         // CARD_MODULE_ID
    int numPoints = 0;                  // NUM_OF_POINTS
    int minNumPoints = 0;               // MIN_NUM_OF_POINTS (NUM_OF_POINTS when absent)
    int supportRate = 4;                // SUPPORT_RATE, 4 = every rate
    juce::Array<int> affiliates;        // AFFELIATES
    juce::String sku;                   // SKU
    juce::Array<int> pointCountChoices;
    juce::StringArray pointCountTexts;
};
