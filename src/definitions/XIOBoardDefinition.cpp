/*
 * Reads one IO board definition on top of the common connectivity-object attributes and derives
 * from its point limits the list of selectable point counts with their texts.
 */
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"

using R = XDefinitionAttributeReader;

juce::uint32 XIOBoardDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);
    // A zero result from the base loader means failure, and none of this class's attributes are
    // read then.
    if (result == 0)
        return 0;

    ioFix = R::XreadBool (element, "IOFIX");
    master = R::XreadBool (element, "MASTER");
    cardModuleID = R::XreadInt (element, "CARD_MODULE_ID", 9999999);
    numPoints = R::XreadInt (element, "NUM_OF_POINTS");
    minNumPoints = R::XreadInt (element, "MIN_NUM_OF_POINTS", numPoints);
    supportRate = R::XreadInt (element, "SUPPORT_RATE", 4);
    for (const auto& token : R::XsplitTokens (R::XreadText (element, "AFFELIATES"), false))
        affiliates.add (R::XparseInt (token));
    sku = R::XreadText (element, "SKU");

    const auto low = (juce::uint32) minNumPoints;
    const auto high = (juce::uint32) numPoints;
    // Choices exist only when the minimum is nonzero and below NUM_OF_POINTS. A minimum of 2 with
    // 8 points gives seven choices, 2 to 8, with texts "2" to "8". An absent minimum equals the
    // maximum, so no choices are made. The 64-bit counter keeps n <= high from wrapping.
    if (low != 0 && low < high)
        for (juce::uint64 n = low; n <= high && pointCountChoices.size() < C_maxPointCountChoices; ++n)
        {
            pointCountChoices.add ((int) n);
            pointCountTexts.add (juce::String ((juce::uint32) n));
        }
    return result;
}
