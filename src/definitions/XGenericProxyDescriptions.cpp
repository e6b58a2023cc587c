/*
 * Loads and writes the hard-coded parameter entries of field proxies and processing proxies, along
 * with the processing proxy's own key field, value field, mask and shift attributes. Both loaders
 * scan the HARDCODE_PARAM_ID children and turn each HARDCODED_VALUE into bytes: text for data
 * types 30 to 32, hexadecimal tokens otherwise. They pass those bytes to XappendEntry, which keeps
 * the four parallel lists of XGenericHardcodedParamList in step. Writing goes back through
 * XgetValueText, so a value is written in the form it was read. Every writer chains its appends
 * and returns false at the first failed write.
 */
#include "definitions/XGenericProxyDescriptions.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

namespace
{
    // One byte per token, each token's hexadecimal digits with the low 8 bits kept.
    juce::MemoryBlock hardcodedHexBytes (const juce::String& text)
    {
        const auto tokens = R::XsplitTokenList (text);
        // A value with more tokens than one whole message yields an empty block, which
        // XappendEntry then rejects, so the entry is dropped.
        if (tokens.size() > XGenericHardcodedParamList::C_maxValueBytes)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericHardcodedParamList->XloadXML: HARDCODED_VALUE too long, entry skipped");
            return {};
        }
        juce::MemoryBlock bytes ((size_t) tokens.size());
        // XparseHex gives each token's value, and only its low 8 bits survive the casts, so a
        // token worth 0x1FF is stored as 0xFF.
        for (int i = 0; i < tokens.size(); ++i)
            bytes[(size_t) i] = (char) (juce::uint8) R::XparseHex (tokens[i]);
        return bytes;
    }

    bool isHardcodedTag (const juce::XmlElement* element)
    {
        // The tag name is matched ignoring case; every other child element is passed over by both
        // loaders.
        return element->getTagName().equalsIgnoreCase ("HARDCODE_PARAM_ID");
    }
}

//==============================================================================
bool XGenericHardcodedParamList::XappendEntry (int keyNumber, const juce::MemoryBlock& value, int dataType)
{
    // A negative key number (the loaders' default of -1 when PARAM_KEY_NUM is absent) or an empty
    // value leaves all four lists untouched and returns false.
    if (keyNumber < 0 || value.getSize() < 1)
        return false;
    // All four lists grow together, so one index names the same entry in each; the width starts as
    // the value's byte count.
    keyNumbers.add (keyNumber);
    values.add (value);
    widths.add ((int) value.getSize());
    dataTypes.add (dataType);
    return true;
}

int XGenericHardcodedParamList::XfindFirst (int keyNumber) const
{
    // A linear search over the key numbers, so with repeated keys the earliest entry is found.
    return keyNumbers.indexOf (keyNumber);
}

juce::String XGenericHardcodedParamList::XgetValueText (int index) const
{
    if (! juce::isPositiveAndBelow (index, size()))
        return {};
    const auto& value = values.getReference (index);
    // The lists are public, so the width is capped at the value's size to keep the read inside its
    // bytes; a width below 1 gives empty text.
    const int width = juce::jmin (widths[index], (int) value.getSize());
    if (width < 1)
        return {};
    if (XisTextType (dataTypes[index]))
        return XUtility::XcreateStringFromBytes (value.getData(), (size_t) width);
    return XUtility::XformatHexStringData (value.getData(), (juce::uint32) width);
}

bool XGenericHardcodedParamList::XupdateXML (juce::FileOutputStream* stream) const
{
    // Each entry becomes its own element; HARDCODED_VALUE goes through the escaping writer because
    // a text entry can hold any characters.
    for (int i = 0; i < size(); ++i)
        if (! (XXMLUtility::XappendText (stream, "\n<HARDCODE_PARAM_ID")
               && XXMLUtility::XappendAttribute (stream, "PARAM_KEY_NUM", juce::String (keyNumbers[i]))
               && XXMLUtility::XappendAttribute (stream, "FIELD_D_TYPE", juce::String (dataTypes[i]))
               && XXMLUtility::XappendEscapedAttribute (stream, "HARDCODED_VALUE", XgetValueText (i))
               && XXMLUtility::XappendAttribute (stream, "VALUE_WIDTH", juce::String (widths[i]))
               && XXMLUtility::XappendText (stream, "></HARDCODE_PARAM_ID>")))
            return false;
    return true;
}

void XGenericHardcodedParamList::XcopyFrom (const XGenericHardcodedParamList& other)
{
    // All four lists are replaced together so the copy's entries stay aligned.
    keyNumbers = other.keyNumbers;
    values = other.values;
    widths = other.widths;
    dataTypes = other.dataTypes;
}

//==============================================================================
void XGenericProxyFieldDescription::XloadXML (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    for (auto* child : element->getChildIterator())
    {
        if (! isHardcodedTag (child))
            continue;
        const int keyNumber = R::XreadInt (child, "PARAM_KEY_NUM", -1);
        const int width = R::XreadInt (child, "VALUE_WIDTH", -1);
        // A missing FIELD_D_TYPE gives 1000, outside 30 to 32, so such a value is read as
        // hexadecimal.
        const int dataType = R::XreadInt (child, "FIELD_D_TYPE", 1000);
        const auto text = R::XreadText (child, "HARDCODED_VALUE");
        if (text.isEmpty())
            continue;

        if (XGenericHardcodedParamList::XisTextType (dataType))
        {
            // Here a text entry needs an explicit positive VALUE_WIDTH, unlike the processing
            // proxy, where the width follows from the text.
            if (width < 1)
                continue;
            if (width > XGenericHardcodedParamList::C_maxValueBytes)
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericProxyFieldDescription->XloadXML: VALUE_WIDTH too large, entry skipped:" + juce::String (width));
                continue;
            }
            // The first VALUE_WIDTH bytes of the text; a shorter text is padded with zero bytes.
            juce::MemoryBlock value ((size_t) width, true);
            // Example: VALUE_WIDTH 4 with text "AB" gives the bytes 'A', 'B', 0, 0, and with
            // "ABCDEF" gives "ABCD". The copy length is the smaller of the width and the text's
            // UTF-8 size, so the read never runs past the text.
            value.copyFrom (text.toRawUTF8(), 0, juce::jmin ((size_t) width, text.getNumBytesAsUTF8()));
            entries.XappendEntry (keyNumber, value, dataType);
        }
        else
        {
            entries.XappendEntry (keyNumber, hardcodedHexBytes (text), dataType);
        }
    }
}

bool XGenericProxyFieldDescription::XupdateXML (juce::FileOutputStream* stream) const
{
    // The entries sit between the opening and closing FIELD_PROXY tags, each closing tag on its
    // own line.
    return XXMLUtility::XappendText (stream, "\n<FIELD_PROXY>")
        && entries.XupdateXML (stream)
        && XXMLUtility::XappendText (stream, "\n</FIELD_PROXY>");
}

//==============================================================================
void XGenericProxyParamDescription::XloadXML (const juce::XmlElement* element, int position)
{
    if (element == nullptr)
        return;
    // The position is cast to a byte, so it wraps at 256.
    proxyID = (juce::uint8) position;

    // Each token of KEY_FIELDS becomes one field number, kept in token order and appended to the
    // list.
    for (const auto& token : R::XsplitTokenList (R::XreadText (element, "KEY_FIELDS")))
        keyFields.add (R::XparseInt (token));
    valueField = R::XreadInt (element, "VALUE_FIELD", -1);
    createProxyIfNeeded = R::XreadBool (element, "CREATE_PROXY_IF_NEEDED");
    // VALUE_BIT_MASK is hexadecimal text, and only its low 8 bits are kept.
    valueBitMask = (juce::uint8) R::XparseHex (R::XreadText (element, "VALUE_BIT_MASK"));
    valueBitShift = (juce::uint8) R::XreadInt (element, "VALUE_BIT_SHIFT", 0);

    for (auto* child : element->getChildIterator())
    {
        if (! isHardcodedTag (child))
            continue;
        const int keyNumber = R::XreadInt (child, "PARAM_KEY_NUM", -1);
        const int dataType = R::XreadInt (child, "FIELD_D_TYPE", 1000);
        const auto text = R::XreadText (child, "HARDCODED_VALUE");
        if (text.isEmpty())
            continue;
        if (XGenericHardcodedParamList::XisTextType (dataType))
        {
            // The width follows from the text: its UTF-8 bytes.
            const auto length = juce::jmin (text.getNumBytesAsUTF8(), (size_t) XGenericHardcodedParamList::C_maxValueBytes);
            // A text longer than C_maxValueBytes is cut to its first 1024 bytes rather than
            // skipped, as the field proxy loader would do.
            entries.XappendEntry (keyNumber, juce::MemoryBlock (text.toRawUTF8(), length), dataType);
        }
        else
        {
            entries.XappendEntry (keyNumber, hardcodedHexBytes (text), dataType);
        }
    }
}

bool XGenericProxyParamDescription::XupdateXML (juce::FileOutputStream* stream) const
{
    juce::StringArray fields;
    for (auto field : keyFields)
        fields.add (juce::String (field));

    // Mask, shift and CREATE_PROXY_IF_NEEDED are written only when they differ from their
    // defaults, because the || short-circuits the append otherwise. A mask of 15 is written as
    // 0x0f.
    if (! (XXMLUtility::XappendText (stream, "\n<PROCESS_PROXY")
           && XXMLUtility::XappendAttribute (stream, "ID", juce::String ((int) proxyID))
           && XXMLUtility::XappendAttribute (stream, "KEY_FIELDS", fields.joinIntoString (" "))
           && XXMLUtility::XappendAttribute (stream, "VALUE_FIELD", juce::String (valueField))
           && (valueBitMask == 0 || XXMLUtility::XappendAttribute (stream, "VALUE_BIT_MASK", "0x" + juce::String::toHexString ((int) valueBitMask).paddedLeft ('0', 2)))
           && (valueBitShift == 0 || XXMLUtility::XappendAttribute (stream, "VALUE_BIT_SHIFT", juce::String ((int) valueBitShift)))
           && (! createProxyIfNeeded || XXMLUtility::XappendAttribute (stream, "CREATE_PROXY_IF_NEEDED", XXMLUtility::C_strue))
           && XXMLUtility::XappendText (stream, ">")
           && entries.XupdateXML (stream)))
        return false;
    // Each entry starts with its own newline, so the closing tag moves to a new line only after
    // entries; with none, the element closes on the line it opened.
    if (entries.size() > 0 && ! XXMLUtility::XappendText (stream, "\n"))
        return false;
    return XXMLUtility::XappendText (stream, "</PROCESS_PROXY>");
}

void XGenericProxyParamDescription::XcopyFrom (const XGenericProxyParamDescription& other)
{
    // Every member is copied, including the entries through their own list copy.
    proxyID = other.proxyID;
    keyFields = other.keyFields;
    valueField = other.valueField;
    createProxyIfNeeded = other.createProxyIfNeeded;
    valueBitMask = other.valueBitMask;
    valueBitShift = other.valueBitShift;
    entries.XcopyFrom (other.entries);
}
