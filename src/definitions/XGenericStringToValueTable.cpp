/*
 * Maps the texts of one STRING_TO_INT_TABLE to integers and back. Loading fills two integer maps
 * in step, one from a text's hash code to its integer and one from the integer to its text, so
 * each lookup is a single map find. Writing walks the integer-to-text map, so entries come out in
 * that map's order rather than the file's.
 */
#include "definitions/XGenericStringToValueTable.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

XGenericStringToValueTable::XGenericStringToValueTable() = default;
XGenericStringToValueTable::~XGenericStringToValueTable() = default;

void XGenericStringToValueTable::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    tableID = R::XreadInt (element, "TABLE_ID", -1);

    for (auto* entry : element->getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase ("ENTRY"))
            continue;
        const auto text = R::XreadText (entry, "DSP_STR");
        const int value = R::XreadInt (entry, "DSP_INT", 0);
        if (text.isEmpty())
            continue;

        const auto hash = XhashCode (text);
        // An entry whose text hash or integer is already present is logged and dropped, so both
        // maps hold the same pairs and the first entry wins. Two different texts with equal hashes
        // also count as duplicates.
        if (hashToValue.contains (hash) || valueToString.contains (value))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericStringToValueTable::XloadXML: Duplicate table entry:" + text + " : " + juce::String (value));
            continue;
        }
        hashToValue.set (hash, value);
        valueToString.set (value, text);
    }
}

bool XGenericStringToValueTable::XupdateXML (juce::FileOutputStream* stream) const
{
    if (! (XXMLUtility::XappendText (stream, "\n<STRING_TO_INT_TABLE")
           && XXMLUtility::XappendAttribute (stream, "TABLE_ID", juce::String (tableID))
           && XXMLUtility::XappendText (stream, ">")))
        return false;

    bool ok = true;
    // Once a write fails, ok stays false and && skips every later append, though the iteration
    // itself runs on.
    valueToString.forEach ([&] (juce::int32 value, const juce::String& text)
    {
        ok = ok && XXMLUtility::XappendText (stream, "\n<ENTRY")
                && XXMLUtility::XappendEscapedAttribute (stream, "DSP_STR", text)
                && XXMLUtility::XappendAttribute (stream, "DSP_INT", juce::String (value))
                && XXMLUtility::XappendText (stream, "></ENTRY>");
    });
    return ok && XXMLUtility::XappendText (stream, "\n</STRING_TO_INT_TABLE>");
}

void XGenericStringToValueTable::XcloneObject (XGenericStringToValueTable* target) const
{
    // Cloning onto itself returns at once, since clearing the target's maps would also clear the
    // source.
    if (target == nullptr || target == this)
        return;
    target->tableID = tableID;
    target->hashToValue.clear();
    target->valueToString.clear();
    hashToValue.forEach ([target] (juce::int32 hash, int value) { target->hashToValue.set (hash, value); });
    valueToString.forEach ([target] (juce::int32 value, const juce::String& text) { target->valueToString.set (value, text); });
}

bool XGenericStringToValueTable::XgetValueFromDeviceString (const juce::String& text, int& value) const
{
    // Only the hash is looked up; the stored text is not compared.
    const auto* found = hashToValue.find (XhashCode (text));
    if (found == nullptr)
        return false;
    value = *found;
    return true;
}

bool XGenericStringToValueTable::XgetValueFromDeviceString (const juce::uint8* text, int length, int& value) const
{
    // A negative length is treated as zero bytes.
    return XgetValueFromDeviceString (XUtility::XcreateStringFromBytes (text, (size_t) juce::jmax (0, length)), value);
}

bool XGenericStringToValueTable::XgetDeviceStringFromValue (int value, juce::String& text) const
{
    const auto* found = valueToString.find (value);
    if (found == nullptr)
        return false;
    text = *found;
    return true;
}
