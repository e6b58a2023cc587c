/*
 * Keeps a protocol's XML so it can be written back unchanged. It holds every attribute outside the
 * definition's own set and a copy of every child element. Alongside these it keeps an index from
 * message ID to lookup-table ID and parsed value tables for lookups. Loading adds to what is held,
 * cloning clears the target first, and equivalence compares only the kept attributes and children.
 */
#include "definitions/XGenericProtocolDescriptionStandIn.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

// Attributes the definition record handles itself; they are not kept here. Matching is exact and
// case-sensitive.
const juce::StringArray XGenericProtocolDescriptionStandIn::C_definitionAttributes
    { "ID", "HIDDEN", "NAME", "DESC", "CAT1", "CAT2", "MANUFACTURER", "OEM", "REGION", "CUSTOM" };

void XGenericProtocolDescriptionStandIn::xclear()
{
    attributeNames.clear();
    attributeValues.clear();
    children.clear();
    messageLookupTables.clear();
    valueTablesByID.clear();
    valueTables.clear();
}

bool XGenericProtocolDescriptionStandIn::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    for (int i = 0; i < element->getNumAttributes(); ++i)
    {
        const auto attributeName = element->getAttributeName (i);
        // The first occurrence of a name wins, and names are compared with their letter case.
        if (! C_definitionAttributes.contains (attributeName) && ! attributeNames.contains (attributeName))
        {
            attributeNames.add (attributeName);
            attributeValues.add (element->getAttributeValue (i));
        }
    }

    for (auto* child : element->getChildIterator())
    {
        // Every child is copied, including text elements and repeated IDs. Only the indexes below
        // skip repeats.
        children.add (new juce::XmlElement (*child));

        if (child->getTagName().equalsIgnoreCase ("MSG"))
        {
            const auto messageID = R::XreadInt (child, "ID");
            // The first message with a given ID wins. A missing LOOKUP_TABLE is stored as -1.
            if (messageID > 0 && ! messageLookupTables.contains (messageID))
                messageLookupTables.set (messageID, R::XreadInt (child, "LOOKUP_TABLE", -1));
        }
        else if (child->getTagName().equalsIgnoreCase ("VALUE_TABLE"))
        {
            const auto tableID = R::XreadInt (child, "TABLE_ID", -1);
            // A skipped table is still kept in children, so it is written back unchanged.
            if (tableID < 0 || valueTablesByID.contains (tableID))
                continue;
            auto* table = valueTables.add (new ValueTable());
            table->tableID = tableID;
            // Capped at 4 but with no lower bound. For example, 6 becomes 4.
            table->numDecimals = juce::jmin (R::XreadInt (child, "NUM_DECIMAL"), 4);
            for (auto* entry : child->getChildIterator())
                if (entry->getTagName().equalsIgnoreCase ("ENTRY"))
                    table->entries.add ({ R::XreadInt (entry, "DSP"), R::XreadInt (entry, "UI"),
                                          R::XreadText (entry, "DS") });
            // The index holds non-owning pointers into valueTables, which owns the tables.
            valueTablesByID.set (tableID, table);
        }
    }
    return true;
}

bool XGenericProtocolDescriptionStandIn::XupdateXML (juce::FileOutputStream* stream) const
{
    // Values are escaped for XML; names are written as loaded.
    for (int i = 0; i < attributeNames.size(); ++i)
        if (! (XXMLUtility::XappendText (stream, " " + attributeNames[i] + "=\"")
               && XXMLUtility::XappendText (stream, XXMLUtility::XconvertTextForXML (attributeValues[i]))
               && XXMLUtility::XappendText (stream, "\"")))
            return false;

    if (! XXMLUtility::XappendText (stream, ">"))
        return false;

    // Each child is written on its own line, as one line with no XML header.
    const auto format = juce::XmlElement::TextFormat().withoutHeader().singleLine();
    for (auto* child : children)
        if (! (XXMLUtility::XappendText (stream, "\n") && XXMLUtility::XappendText (stream, child->toString (format))))
            return false;
    return true;
}

void XGenericProtocolDescriptionStandIn::XcloneObject (XGenericProtocolDescriptionStandIn* target) const
{
    if (target == nullptr || target == this)
        return;
    // Clearing first makes the copy replace the target's content.
    target->xclear();
    target->attributeNames = attributeNames;
    target->attributeValues = attributeValues;
    for (auto* child : children)
        target->children.add (new juce::XmlElement (*child));
    for (juce::HashMap<juce::int64, int>::Iterator it (messageLookupTables); it.next();)
        target->messageLookupTables.set (it.getKey(), it.getValue());
    for (auto* table : valueTables)
    {
        auto* copy = target->valueTables.add (new ValueTable (*table));
        // The index is rebuilt against the target's own copies.
        target->valueTablesByID.set (copy->tableID, copy);
    }
}

bool XGenericProtocolDescriptionStandIn::XgetMessageLookupTable (juce::uint32 messageID, int& lookupTableID) const
{
    if (! messageLookupTables.contains ((juce::int64) messageID))
        return false;
    lookupTableID = messageLookupTables[(juce::int64) messageID];
    return true;
}

const XGenericProtocolDescriptionStandIn::ValueTable* XGenericProtocolDescriptionStandIn::XgetValueTable (int tableID) const
{
    // A missing ID yields HashMap's default value, a null pointer.
    return valueTablesByID[tableID];
}

bool XGenericProtocolDescriptionStandIn::XisEquivalentTo (const XGenericProtocolDescriptionStandIn& other) const
{
    // The index and tables are derived from the children, so they are not compared. The comparison
    // is order-sensitive: for the children and, since false is passed, for their attributes.
    if (attributeNames != other.attributeNames || attributeValues != other.attributeValues
        || children.size() != other.children.size())
        return false;
    for (int i = 0; i < children.size(); ++i)
        if (! children[i]->isEquivalentTo (other.children[i], false))
            return false;
    return true;
}
