/*
 * Reads and writes the attributes shared by every definition record, in a chain of three levels:
 * the base record (ID, HIDDEN, NAME, DESC, CAT1, CAT2), the manufacturer record (MANUFACTURER,
 * OEM, REGION) and the dragable record (image, drag cursor and type, display order, limit). Each
 * derived loader calls its base loader first and stops with 0 when the base refused the element,
 * so a refused ID stops the whole chain. Writing appends attributes in a fixed order and stops at
 * the first failed write. Cloning copies the base fields, then the derived ones when the target's
 * dynamic type allows.
 */
#include "definitions/XObjectDefinition.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

juce::uint32 XObjectDefinition::XloadXML (juce::XmlElement* element)
{
    // A null element gives 0, which callers treat as a refused record.
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!");
        return 0;
    }

    definitionID = (juce::uint32) R::XreadInt (element, "ID");
    // A zero ID is refused unless the subclass set zeroIDAllowed before loading, as
    // XParameterDefinition does in its constructor.
    if (definitionID == 0 && ! zeroIDAllowed)
    {
        definitionID = 0;
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!");
        return 0;
    }

    hidden = R::XreadBool (element, "HIDDEN");
    name = R::XreadText (element, "NAME");
    description = R::XreadText (element, "DESC");
    category1 = R::XreadText (element, "CAT1");
    category2 = R::XreadText (element, "CAT2");
    // When zeroIDAllowed lets a zero ID through, the return value is 0 here as well, so a caller
    // that tests for 0 cannot tell it from a refusal; XParameterDefinition tests the element
    // instead.
    return definitionID;
}

bool XObjectDefinition::xwriteAttribute (juce::FileOutputStream* stream, const juce::String& attributeName,
                                         const juce::String& value)
{
    // The && chain stops at the first failed append; for NAME and Foo the output is ` NAME="Foo"`,
    // and any escaping is left to the caller.
    return XXMLUtility::XappendText (stream, XXMLUtility::C_sspace)
        && XXMLUtility::XappendText (stream, attributeName)
        && XXMLUtility::XappendText (stream, XXMLUtility::C_sequal)
        && XXMLUtility::XappendText (stream, XXMLUtility::C_squot)
        && XXMLUtility::XappendText (stream, value)
        && XXMLUtility::XappendText (stream, XXMLUtility::C_squot);
}

bool XObjectDefinition::XupdateXML (juce::FileOutputStream* stream)
{
    // Only ID, NAME and DESC are written back; HIDDEN and the categories are not. Text values go
    // through XconvertTextForXML, while the numeric ID needs no escaping.
    return xwriteAttribute (stream, "ID", juce::String (definitionID))
        && xwriteAttribute (stream, "NAME", XXMLUtility::XconvertTextForXML (name))
        && xwriteAttribute (stream, "DESC", XXMLUtility::XconvertTextForXML (description));
}

void XObjectDefinition::XcloneObject (XObjectDefinition* target)
{
    if (target == nullptr)
        return;
    target->definitionID = definitionID;
    target->name = name;
    target->description = description;
    // zeroIDAllowed is copied too, so the clone follows the same ID rule if it is loaded again.
    target->zeroIDAllowed = zeroIDAllowed;
    target->hidden = hidden;
    target->category1 = category1;
    target->category2 = category2;
}

//==============================================================================
juce::uint32 XManufacturerDefinition::XloadXML (juce::XmlElement* element)
{
    // The base loader runs first, and its refusal ends this loader before any manufacturer
    // attribute is read.
    const auto result = XObjectDefinition::XloadXML (element);
    if (result == 0)
        return 0;
    manufacturer = R::XreadText (element, "MANUFACTURER");
    oem = R::XreadText (element, "OEM");
    region = R::XreadText (element, "REGION");
    return result;
}

bool XManufacturerDefinition::XupdateXML (juce::FileOutputStream* stream)
{
    // A failed base write stops here, so no manufacturer attribute follows a partly written
    // record.
    if (! XObjectDefinition::XupdateXML (stream))
        return false;
    return xwriteAttribute (stream, "MANUFACTURER", XXMLUtility::XconvertTextForXML (manufacturer))
        && xwriteAttribute (stream, "OEM", XXMLUtility::XconvertTextForXML (oem))
        && xwriteAttribute (stream, "REGION", XXMLUtility::XconvertTextForXML (region));
}

void XManufacturerDefinition::XcloneObject (XObjectDefinition* target)
{
    if (target == nullptr)
        return;
    XObjectDefinition::XcloneObject (target);
    // A target that is only a base-type record receives just the base fields.
    if (auto* other = dynamic_cast<XManufacturerDefinition*> (target))
    {
        other->manufacturer = manufacturer;
        other->oem = oem;
        other->region = region;
    }
}

//==============================================================================
juce::uint32 XDragableDefinition::XloadXML (juce::XmlElement* element)
{
    // Loads the manufacturer and base attributes first, and stops with 0 if they were refused.
    const auto result = XManufacturerDefinition::XloadXML (element);
    if (result == 0)
        return 0;
    image = R::XreadText (element, "IMAGE");
    dragCursor = R::XreadText (element, "DRAG_CUR");
    dragType = R::XreadText (element, "DRAG_TYPE");
    displayOrder = R::XreadInt (element, "DISPLAY_ORDER");
    limited = R::XreadBool (element, "LIMITED_OBJ");
    totalLimit = R::XreadInt (element, "TOTAL_LIMIT");
    return result;
}
