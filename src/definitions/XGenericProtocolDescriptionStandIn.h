#pragma once
#include "foundation/XJuceHeaders.h"

// STAND-IN for the generic protocol description until the generic-protocol subsystem lands.
// It keeps only what the definition library needs: the lookup-table ID of every message
// (MSG ID / LOOKUP_TABLE), the value tables (VALUE_TABLE with TABLE_ID, NUM_DECIMAL and ENTRY
// rows), and the protocol's own attributes and child elements as read, so that a custom
// protocol is written back unchanged.
class XGenericProtocolDescriptionStandIn
{
public:
    struct ValueTableEntry
    {
        int dsp = 0;
        int ui = 0;
        juce::String ds;
    };

    struct ValueTable
    {
        int tableID = -1;
        int numDecimals = 0;   // values above 3 stored as 4
        juce::Array<ValueTableEntry> entries;
    };

    XGenericProtocolDescriptionStandIn() = default;
    ~XGenericProtocolDescriptionStandIn() = default;

    // Reads the protocol from its DEFINITION element. Attributes of the definition record
    // itself are not part of the description.
    bool XloadXML (const juce::XmlElement* element);
    // Writes the description's attributes into the open DEFINITION start tag, the ">" that
    // closes it, then its child elements; false at the first failed write.
    bool XupdateXML (juce::FileOutputStream* stream) const;
    // Makes the target a deep copy of this description (old contents released first).
    void XcloneObject (XGenericProtocolDescriptionStandIn* target) const;

    // Lookup-table ID of a message; false when the protocol has no message of that ID.
    bool XgetMessageLookupTable (juce::uint32 messageID, int& lookupTableID) const;
    const ValueTable* XgetValueTable (int tableID) const;

    int XgetNumMessages() const { return messageLookupTables.size(); }
    int XgetNumValueTables() const { return valueTables.size(); }

    // Same attributes (in order) and same child elements.
    bool XisEquivalentTo (const XGenericProtocolDescriptionStandIn& other) const;

    // Attribute names that belong to the definition record, not to the description.
    static const juce::StringArray C_definitionAttributes;

private:
    void xclear();

    juce::StringArray attributeNames;
    juce::StringArray attributeValues;
    juce::OwnedArray<juce::XmlElement> children;
    juce::HashMap<juce::int64, int> messageLookupTables { 101 };
    juce::OwnedArray<ValueTable> valueTables;
    juce::HashMap<int, ValueTable*> valueTablesByID { 101 };

    JUCE_DECLARE_NON_COPYABLE (XGenericProtocolDescriptionStandIn)
};
