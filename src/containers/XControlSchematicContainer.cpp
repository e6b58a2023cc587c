#include "containers/XControlSchematicContainer.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlSchematicContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlSchematicContainer::C_elementName ("CTL_SCHEMATIC");
const juce::String XControlSchematicContainer::C_maxIOBufferTag (" MAX_IO_BUF=\"");

XControlSchematicContainer::XControlSchematicContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    selectionTreeKind = VELMAR_TREE_CONTROL_SCHEMATIC;
    growOnPaste = true;
}

bool XControlSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    maxIOBuffer = XUtility::XparseLeadingInt (element->getStringAttribute ("MAX_IO_BUF"));
    return true;
}

bool XControlSchematicContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, C_elementName, first, second, third);
}

bool XControlSchematicContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_maxIOBufferTag + juce::String (maxIOBuffer) + C_endQuote);
}
