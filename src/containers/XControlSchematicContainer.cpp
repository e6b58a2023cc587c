/*
 * Holds a control-logic schematic. It accepts "COMPONENT" children, marks each logic module with
 * the Orvane DSP type as it is added, and carries MAX_IO_BUF through XML load and save. For
 * compiling, it has each logic module write its parameters into a netlist. Two running counters
 * are shared across the modules, and the first failure becomes one user message and an error
 * status.
 */
#include "containers/XControlSchematicContainer.h"
#include "containers/XControlLogicModule.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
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

bool XControlSchematicContainer::XaddChild (XBaseObject* child)
{
    if (auto* module = dynamic_cast<XControlLogicModule*> (child))
        module->XsetLogicModuleDSPType (VELMAR_DSP_TYPE_ORVANE);
    return XDocumentContainer::XaddChild (child);
}

bool XControlSchematicContainer::XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind,
                                                      juce::Array<XBaseObject*>& editors)
{
    // On failure the editors array is left untouched and false is returned, though kind is already
    // set.
    kind = 4;
    auto* editor = XBaseObject::XcreateObject (C_editorID, owner, static_cast<XBaseContainer*> (this));
    if (editor == nullptr)
        return false;
    editors.add (editor);
    return true;
}

bool XControlSchematicContainer::XallowComponentPaste (juce::uint32 mask)
{
    return (mask & 0x100u) != 0;
}

bool XControlSchematicContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    // Read only after the document's attributes loaded; a null element has already returned false
    // in the document's load.
    maxIOBuffer = XUtility::XparseLeadingInt (element->getStringAttribute ("MAX_IO_BUF"));
    return true;
}

bool XControlSchematicContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, C_elementName, first, second, third);
}

bool XControlSchematicContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // MAX_IO_BUF is written on every save, 0 included, whereas the document's title, number and
    // date are left out when empty.
    return XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_maxIOBufferTag + juce::String (maxIOBuffer) + C_endQuote);
}

bool XControlSchematicContainer::XgenerateNetlistParam (XDSPOrvaneNetlist* netlist, VelmarResultStatus& status,
                                                        juce::String& message)
{
    // Running totals across all modules: each module adds to them through the references, so a
    // limit counts the whole schematic.
    juce::uint32 parameterCount = 0, meterCount = 0;
    for (auto* child : XgetChildrenSnapshot())
    {
        auto* module = dynamic_cast<XControlLogicModule*> (child);
        // Children that are not logic modules are skipped. The first module that fails stops the
        // walk, so the modules after it write nothing.
        if (module == nullptr || module->XwriteNetlistParam (parameterCount, meterCount, netlist))
            continue;

        // Whatever stopped the module, the user is told of the limit a counter has passed.
        const auto maximum = XLiteral::get (C_literalMaximum) + juce::String (C_shownMaximum) + "\n";
        // The parameter count is checked first. With 120 parameters and 130 meters, only the
        // parameters are named, as 120 against the shown maximum of 100.
        if (parameterCount > C_shownMaximum)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:"
                                           + juce::String (parameterCount));
            message += XLiteral::get (C_literalParameterCount) + juce::String (parameterCount) + "\n" + maximum;
        }
        else if (meterCount > C_shownMaximum)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::XgenerateNetlistParam: Meter count exceed system limit. Count is:"
                                           + juce::String (meterCount));
            message += XLiteral::get (C_literalMeterCount) + juce::String (meterCount) + "\n" + maximum;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XControlSchematicContainer::XgenerateNetlistParam: Unknown compile error!");
            // Neither counter passed 100, so the message names an internal error with the code
            // SCH0006.
            message += XLiteral::get (C_literalInternalError) + "SCH0006\n";
        }
        // The message was appended to rather than replaced, so text the caller already gathered is
        // kept.
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    return true;
}
