/*
 * Reads and writes the response-graph settings of a DSP module's editing attributes on top of the
 * base attributes. Loading falls back to the defaults when a range attribute is absent. Writing
 * emits a range only when it differs from its default and a switch only when it is non-zero, so an
 * untouched graph adds nothing to the file.
 */
#include "modules/dsp/XDSPComponentEditingAttributes.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XDSPComponentEditingAttributes::C_graphMaxTag (" GRAPH_MAX=\"");
const juce::String XDSPComponentEditingAttributes::C_graphMinTag (" GARPH_MIN=\"");
const juce::String XDSPComponentEditingAttributes::C_graphShowMagTag (" GRAPH_SHOW_MAG=\"");
const juce::String XDSPComponentEditingAttributes::C_graphShowPhaseTag (" GRAPH_SHOW_PHASE=\"");

bool XDSPComponentEditingAttributes::XloadXMLAttribute (juce::XmlElement* element)
{
    // A failed base load stops here and leaves the graph fields as they were.
    if (! XComponentEditingAttributes::XloadXMLAttribute (element))
        return false;
    graphMaximum = element->hasAttribute ("GRAPH_MAX") ? element->getStringAttribute ("GRAPH_MAX").getDoubleValue()
                                                        : C_defaultGraphMaximum;
    graphMinimum = element->hasAttribute ("GARPH_MIN") ? element->getStringAttribute ("GARPH_MIN").getDoubleValue()
                                                        : C_defaultGraphMinimum;
    showMagnitude = XUtility::XparseLeadingInt (element->getStringAttribute ("GRAPH_SHOW_MAG"));
    showPhase = XUtility::XparseLeadingInt (element->getStringAttribute ("GRAPH_SHOW_PHASE"));
    return true;
}

bool XDSPComponentEditingAttributes::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XComponentEditingAttributes::XupdateXMLAttribute (stream, second, third))
        return false;
    // The comparison is exact, so a maximum of 40 is not written and reloading restores it from
    // the default.
    if (graphMaximum != C_defaultGraphMaximum
        && ! XXMLUtility::XappendText (stream, C_graphMaxTag + juce::String (graphMaximum) + C_endQuote))
        return false;
    if (graphMinimum != C_defaultGraphMinimum
        && ! XXMLUtility::XappendText (stream, C_graphMinTag + juce::String (graphMinimum) + C_endQuote))
        return false;
    // Zero switches are skipped; only non-zero values get a tag.
    if (showMagnitude != 0 && ! XXMLUtility::XappendText (stream, C_graphShowMagTag + juce::String (showMagnitude) + C_endQuote))
        return false;
    if (showPhase != 0 && ! XXMLUtility::XappendText (stream, C_graphShowPhaseTag + juce::String (showPhase) + C_endQuote))
        return false;
    return true;
}
