/*
 * Default behaviour of the root object, which derived kinds override and chain to: it initialises
 * and clones the shared fields, loads XML through the attribute hook, writes the DEF_ID attribute,
 * publishes the component ID, and leaves DXF output empty. Also holds the decimal attribute
 * reader.
 */
#include "model/XBaseObject.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"

const juce::String XBaseObject::C_space (" ");
const juce::String XBaseObject::C_equalQuote ("=\"");
const juce::String XBaseObject::C_endQuote ("\"");
const juce::String XBaseObject::C_objectIDTag (" DEF_ID=\"");

void XBaseObject::XobjectInitialize()
{
    // Resets the display order, GUI counterpart ID and undo retention flag; the component ID and
    // object ID are left as they are.
    displayOrder = -1;
    guiObjectID = VELMAR_NO_OBJECT_ID;
    keptForUndo = false;
}

void XBaseObject::XobjectClone (XBaseObject* target, bool)
{
    // A null target is logged and receives nothing.
    if (target == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseObject::XobjectClone: null target");
        return;
    }
    // The object ID, parent and undo retention flag are not copied; the target keeps its own.
    target->componentID = componentID;
    target->displayOrder = displayOrder;
    target->guiObjectID = guiObjectID;
}

bool XBaseObject::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseObject::XloadXML: null element");
        return false;
    }
    // The base attribute hook accepts any element, so a kind that does not override it loads with
    // true.
    return XloadXMLAttribute (element);
}

bool XBaseObject::XloadXMLAttribute (juce::XmlElement*)
{
    return true;
}

bool XBaseObject::XupdateXML (juce::FileOutputStream* stream, bool, bool second, bool third)
{
    // The first flag is not used here; only the second and third reach the attribute chain.
    if (! XupdateXMLAttribute (stream, second, third))
        return false;
    return XXMLUtility::XappendText (stream, ">");
}

bool XBaseObject::xupdateLeafElement (juce::FileOutputStream* stream, const juce::String& tag, bool first, bool second,
                                      bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + tag)
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}

bool XBaseObject::XupdateXMLAttribute (juce::FileOutputStream* stream, bool, bool)
{
    // E.g. object ID 130005 writes ` DEF_ID="130005"`; it is the first attribute of every element.
    return XXMLUtility::XappendText (stream, C_objectIDTag + juce::String (objectID) + C_endQuote);
}

bool XBaseObject::XloadPropertyAttributes (XPropertyDataList& list, bool, bool)
{
    list.XaddPropertyData (VELMAR_PROP_ID, true, juce::var ((int) componentID));
    return true;
}

bool XBaseObject::XupdatePropertyAttributes (VelmarPropertyID, juce::var&)
{
    // False: the base object accepts no property change.
    return false;
}

bool XBaseObject::XprintDXF (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle)
{
    return XprintDXFAttribute (stream, origin, size, handle, 0xFF000000u);
}

bool XBaseObject::XprintDXFAttribute (juce::FileOutputStream*, juce::Point<int>*, juce::Point<int>*,
                                      juce::uint32&, juce::uint32)
{
    return true;
}

juce::int32 XreadDecimalAttribute (const juce::XmlElement& element, const char* name, juce::int32 absentValue)
{
    // A missing attribute gives absentValue, so the caller can tell it from a present attribute
    // that reads as 0.
    if (! element.hasAttribute (name))
        return absentValue;
    return XUtility::XparseLeadingInt (element.getStringAttribute (name));
}
