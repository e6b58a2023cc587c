/*
 * Reads and writes one parameter ID entry of four attributes. The caller supplies the element
 * name, so one description can be written under different tags.
 */
#include "definitions/XGenericParameterIDDescription.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

juce::int32 XGenericParameterIDDescription::XloadXML (const juce::XmlElement* element)
{
    // ID falls back to -1 when absent. The read ID is also the return value.
    paramID = R::XreadInt (element, "ID", -1);
    dataType = R::XreadInt (element, "PARAM_ID_D_TYPE", 0);
    name = R::XreadText (element, "NAME");
    defaultValue = R::XreadText (element, "DEFAULT");
    return paramID;
}

bool XGenericParameterIDDescription::XupdateXML (juce::FileOutputStream* stream, const juce::String& elementName) const
{
    // All four attributes are always written, with NAME and DEFAULT escaped even when empty.
    // Writing stops at the first failed append.
    return XXMLUtility::XappendText (stream, "\n<" + elementName)
        && XXMLUtility::XappendAttribute (stream, "ID", juce::String (paramID))
        && XXMLUtility::XappendAttribute (stream, "PARAM_ID_D_TYPE", juce::String (dataType))
        && XXMLUtility::XappendEscapedAttribute (stream, "NAME", name)
        && XXMLUtility::XappendEscapedAttribute (stream, "DEFAULT", defaultValue)
        && XXMLUtility::XappendText (stream, "></" + elementName + ">");
}
