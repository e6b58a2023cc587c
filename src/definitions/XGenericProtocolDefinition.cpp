/*
 * Loads, writes and copies one generic protocol's library record. The manufacturer-definition base
 * handles the common attributes first, and the CUSTOM flag and the embedded protocol description
 * follow. Writing leaves the DEFINITION start tag open across three writers: the base, then
 * CUSTOM, then the description, which closes it with ">". That makes the call order fixed. Loading
 * a custom protocol also raises the shared maximum custom ID.
 */
#include "definitions/XGenericProtocolDefinition.h"
#include "foundation/XXMLUtility.h"

// Shared by every instance. Loads only raise it and never lower it, and the starting value acts as
// its floor.
std::atomic<juce::uint32> XGenericProtocolDefinition::C_maxCustomProtocolID { 2500000 };

juce::uint32 XGenericProtocolDefinition::XloadXML (juce::XmlElement* element)
{
    // The base returns 0 for an element it rejects. In that case neither CUSTOM nor the
    // description is read.
    const auto result = XManufacturerDefinition::XloadXML (element);
    if (result == 0)
        return 0;

    custom = element->getStringAttribute ("CUSTOM") == "TRUE";
    if (custom)
    {
        // compare_exchange_weak reloads current with the stored value when it fails, so the loop
        // re-tests whether this ID is still larger. Spurious failures just retry. Example: if
        // 2500010 is stored and this ID is 2500005, the loop body never runs and the value stays
        // 2500010.
        auto current = C_maxCustomProtocolID.load();
        while (definitionID > current && ! C_maxCustomProtocolID.compare_exchange_weak (current, definitionID))
        {
        }
    }
    // The description adds to what it already holds, so a load is meant for a fresh record. Its
    // return value, always 0, carries no status.
    protocolDescription.XloadXML (element);
    return result;
}

bool XGenericProtocolDefinition::XupdateXML (juce::FileOutputStream* stream)
{
    if (! (XXMLUtility::XappendText (stream, "\n") && XXMLUtility::XappendText (stream, "<")
           && XXMLUtility::XappendText (stream, "DEFINITION")))
        return false;
    if (! XManufacturerDefinition::XupdateXML (stream))
        return false;
    // CUSTOM is written only when true. On load anything other than the exact text TRUE reads as
    // false, so leaving it out round-trips.
    if (custom
        && ! (XXMLUtility::XappendText (stream, " ") && XXMLUtility::XappendText (stream, "CUSTOM")
              && XXMLUtility::XappendText (stream, "=") && XXMLUtility::XappendText (stream, "\"")
              && XXMLUtility::XappendText (stream, "TRUE") && XXMLUtility::XappendText (stream, "\"")))
        return false;
    // Must come after the base and CUSTOM attributes, because this call writes more attributes and
    // then closes the start tag.
    if (! protocolDescription.XupdateXML (stream))
        return false;
    return XXMLUtility::XappendText (stream, "\n") && XXMLUtility::XappendText (stream, "</")
        && XXMLUtility::XappendText (stream, "DEFINITION") && XXMLUtility::XappendText (stream, ">");
}

void XGenericProtocolDefinition::XcloneObject (XObjectDefinition* target)
{
    if (target == nullptr)
        return;
    XManufacturerDefinition::XcloneObject (target);
    // A target of another definition type gets only the base fields.
    if (auto* other = dynamic_cast<XGenericProtocolDefinition*> (target))
    {
        other->custom = custom;
        protocolDescription.XcloneObject (&other->protocolDescription);
    }
}

const XGenericValueTable* XGenericProtocolDefinition::XgetLookupTable (
    juce::uint32 writeMessageID, juce::uint32 writeReplyID, juce::uint32 readMessageID, juce::uint32 readReplyID) const
{
    // The search order is write, read, write reply, read reply, which differs from the parameter
    // order. A zero ID means no message. A message with a negative lookup ID, or whose table ID
    // has no table, passes the turn to the next ID.
    for (const auto messageID : { writeMessageID, readMessageID, writeReplyID, readReplyID })
    {
        if (messageID == 0)
            continue;
        const auto* message = protocolDescription.XgetMessageDescription ((int) messageID);
        if (message == nullptr || message->lookupTableID < 0)
            continue;
        if (const auto* table = protocolDescription.XgetValueTable (message->lookupTableID))
            return table;
    }
    return nullptr;
}
