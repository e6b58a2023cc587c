/*
 * Holds an editor's position, size and zoom, read from and written as an EDIT_ATTR element.
 * Loading gives 0 for a missing position or size and 1.0 for a missing scale. Writing emits only a
 * position or size above zero and a scale below 1.0, so default values round-trip by being left
 * out.
 */
#include "model/XComponentEditingAttributes.h"
#include "foundation/XXMLUtility.h"

const juce::String XComponentEditingAttributes::C_elementName ("EDIT_ATTR");
const juce::String XComponentEditingAttributes::C_editorXTag (" X=\"");
const juce::String XComponentEditingAttributes::C_editorXYTag (" Y=\"");
const juce::String XComponentEditingAttributes::C_editorWidthTag (" WIDTH=\"");
const juce::String XComponentEditingAttributes::C_editorHeightTag (" HEIGHT=\"");
const juce::String XComponentEditingAttributes::C_editorScaleTag (" SCALE=\"");

bool XComponentEditingAttributes::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    x = XreadDecimalAttribute (*element, "X", 0);
    y = XreadDecimalAttribute (*element, "Y", 0);
    width = XreadDecimalAttribute (*element, "WIDTH", 0);
    height = XreadDecimalAttribute (*element, "HEIGHT", 0);
    // A SCALE that is present but not numeric reads as 0.0 through getDoubleValue, not as 1.0.
    scale = element->hasAttribute ("SCALE") ? element->getStringAttribute ("SCALE").getDoubleValue() : 1.0;
    return true;
}

// The base writer fills in everything between the opening name and the closing tag. A failed
// append returns false and leaves the element unclosed.
bool XComponentEditingAttributes::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName))
        return false;
    if (! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XComponentEditingAttributes::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XBaseObject::XupdateXMLAttribute (stream, second, third))
        return false;
    // A zero or negative value is not written and reloads as 0.
    if (x > 0 && ! XXMLUtility::XappendText (stream, C_editorXTag + juce::String (x) + C_endQuote))
        return false;
    if (y > 0 && ! XXMLUtility::XappendText (stream, C_editorXYTag + juce::String (y) + C_endQuote))
        return false;
    if (width > 0 && ! XXMLUtility::XappendText (stream, C_editorWidthTag + juce::String (width) + C_endQuote))
        return false;
    if (height > 0 && ! XXMLUtility::XappendText (stream, C_editorHeightTag + juce::String (height) + C_endQuote))
        return false;
    // Only a scale below 1.0 is written; any other scale is left out and reloads as 1.0.
    if (scale < 1.0 && ! XXMLUtility::XappendText (stream, C_editorScaleTag + juce::String (scale) + C_endQuote))
        return false;
    return true;
}
