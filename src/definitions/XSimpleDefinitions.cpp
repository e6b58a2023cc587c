/*
 * Loads the two definition kinds that add fields. Each runs its base record's loading first, stops
 * with 0 when that gives 0, and otherwise reads its own attributes and passes the base's ID on.
 */
#include "definitions/XSimpleDefinitions.h"
#include "definitions/XDefinitionAttributeReader.h"

using R = XDefinitionAttributeReader;

juce::uint32 XControlDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XDragableDefinition::XloadXML (element);
    // A 0 from the base leaves this kind's own fields at their defaults.
    if (result == 0)
        return 0;
    templateName = R::XreadText (element, "TEMPLATE");
    orvaneOnly = R::XreadBool (element, "ORVANE_ONLY");
    return result;
}

juce::uint32 XMiniPanelDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);
    if (result == 0)
        return 0;
    width = R::XreadInt (element, "WIDTH");
    height = R::XreadInt (element, "HEIGHT");
    return result;
}
