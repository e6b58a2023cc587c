/*
 * Reads, writes and copies one generic message field. XloadXML sets every attribute, turns
 * DEFINED_V into bytes through XsetupDataValue, and loads the optional FIELD_PROXY child.
 * XupdateXML writes the same attributes back, leaving out those in their unwritten state.
 * XcopyFrom duplicates a field and rebuilds its defined value from the text. The defined-value
 * bytes are derived from definedValueText and dataType, so the text is what gets stored and
 * copied, and the bytes are rebuilt from it. Load and copy both clear the string table reference.
 */
#include "definitions/XGenericFieldDescription.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

namespace
{
    // Copies the value's bytes as they lie in memory, so numbers keep host byte order: a uint16 of
    // 0x0102 on a little-endian host gives bytes 02 01.
    template <typename T>
    juce::MemoryBlock hostBytes (T value)
    {
        return juce::MemoryBlock (&value, sizeof (T));
    }
}

XGenericFieldDescription::XGenericFieldDescription() = default;
XGenericFieldDescription::~XGenericFieldDescription() = default;

void XGenericFieldDescription::XloadXML (const juce::XmlElement* element)
{
    // A null element leaves every member unchanged.
    if (element == nullptr)
        return;
    fieldID = (juce::uint8) R::XreadInt (element, "ID", 0);
    isKey = R::XreadBool (element, "IS_KEY");
    isDeviceKey = R::XreadBool (element, "IS_DEVICE_KEY");
    isValue = R::XreadBool (element, "IS_VALUE");
    isProxy = R::XreadBool (element, "IS_PROXY");
    isDynamicUDPPort = R::XreadBool (element, "IS_DYNAMIC_UDP_PORT");
    isSequenceNumber = R::XreadBool (element, "IS_SEQUENCE_NUMBER");
    // PARAM_NUM falls back to 255 when absent. It is written back only for key or device-key
    // fields whose number is below 128.
    paramNum = (juce::uint8) R::XreadInt (element, "PARAM_NUM", 255);
    width = R::XreadInt (element, "WIDTH", -1);

    littleEndian = R::XreadBool (element, "BYTE_ORDER_LE");
    // A WIDTH below 1, including the -1 fallback, makes the field variable width, which
    // XisTerminatedField requires.
    fixedWidth = width >= 1;
    writeTerm = R::XreadBool (element, "WRITE_TERM");
    readTerm = R::XreadBool (element, "READ_TERM");
    // TERM_BYTE is hexadecimal text truncated to one byte.
    termByte = (juce::uint8) R::XparseHex (R::XreadText (element, "TERM_BYTE"));
    stringFormat = R::XreadText (element, "STR_FORMAT");
    dataType = R::XreadInt (element, "FIELD_D_TYPE", X_FIELD_UNKNOW_TYPE);
    valueDecimals = R::XreadInt (element, "VALUE_NUM_DEC", 0);
    checksumType = R::XreadInt (element, "CS_TYPE", 0);
    checksumRequired = R::XreadBool (element, "CS_REQ");
    validate = R::XreadBool (element, "VALIDATE");
    stringLookupTableID = R::XreadInt (element, "STRING_LOOKUP_TABLE", -1);

    definedValueText = R::XreadText (element, "DEFINED_V");
    // The old bytes are dropped first, so a field without DEFINED_V ends with no defined value.
    definedValue.reset();
    hasDefinedValue = false;
    if (definedValueText.isNotEmpty())
        XsetupDataValue (definedValueText);

    fieldProxy.reset();
    // The proxy child is loaded only when IS_PROXY is set, and only the first FIELD_PROXY child is
    // used.
    if (isProxy)
    {
        for (auto* child : element->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase ("FIELD_PROXY"))
            {
                fieldProxy = std::make_unique<XGenericProxyFieldDescription>();
                fieldProxy->XloadXML (child);
                break;
            }
        }
    }
    stringTable = nullptr;
}

bool XGenericFieldDescription::XsetupDataValue (const juce::String& text)
{
    definedValue.reset();
    // A value past the bound is not used, but its text is kept so that the field is written
    // back as it was read.
    bool overLong = false;
    switch (dataType)
    {
        case X_FIELD_BINARY:
        {
            // Each token is parsed as hexadecimal and stored as one byte: tokens 0A and FF give
            // bytes 0x0A and 0xFF.
            const auto tokens = R::XsplitTokenList (text);
            overLong = tokens.size() > XGenericHardcodedParamList::C_maxValueBytes;
            if (overLong)
                break;
            definedValue.setSize ((size_t) tokens.size());
            for (int i = 0; i < tokens.size(); ++i)
                definedValue[(size_t) i] = (char) (juce::uint8) R::XparseHex (tokens[i]);
            break;
        }
        case X_FIELD_UINT8: case X_FIELD_INT8: case X_FIELD_ASCII_HEX_BYTE:
            // Signed and unsigned kinds of one width share the same stored width, and the parsed
            // int is truncated to it: 300 as UINT8 becomes 44.
            definedValue = hostBytes ((juce::uint8) R::XparseInt (text));
            break;
        case X_FIELD_UINT16: case X_FIELD_INT16:
            definedValue = hostBytes ((juce::uint16) R::XparseInt (text));
            break;
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_ASCII_INT32:
            definedValue = hostBytes ((juce::int32) R::XparseInt (text));
            break;
        case X_FIELD_UINT64: case X_FIELD_INT64:
            definedValue = hostBytes ((juce::int64) R::XparseInt64 (text));
            break;
        case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            // Doubles keep eight bytes.
            definedValue = hostBytes (R::XparseReal (text));
            break;
        case X_FIELD_FLOAT:
            // FLOAT narrows the parsed value to four bytes.
            definedValue = hostBytes ((float) R::XparseReal (text));
            break;
        case X_FIELD_BOOL_TRUE_FALSE:
            // The boolean codes store a 32-bit 1 only for the matching word, ignoring case. Any
            // other text stores 0, which is still four bytes and so still counts as a defined
            // value.
            definedValue = hostBytes ((juce::int32) (text.equalsIgnoreCase ("TRUE") ? 1 : 0));
            break;
        case X_FIELD_BOOL_YES_NO:
            definedValue = hostBytes ((juce::int32) (text.equalsIgnoreCase ("YES") ? 1 : 0));
            break;
        case X_FIELD_BOOL_ON_OFF:
            definedValue = hostBytes ((juce::int32) (text.equalsIgnoreCase ("ON") ? 1 : 0));
            break;
        case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
            // Text is stored as its UTF-8 bytes without a terminator, and the bound counts bytes
            // rather than characters.
            overLong = text.getNumBytesAsUTF8() > (size_t) XGenericHardcodedParamList::C_maxValueBytes;
            if (! overLong)
                definedValue.replaceAll (text.toRawUTF8(), text.getNumBytesAsUTF8());
            break;
        // The PQ kinds, checksum and unknown types get no bytes, so their text is cleared below.
        default:
            break;
    }

    // Empty text of a text or binary type yields zero bytes and therefore no defined value.
    hasDefinedValue = definedValue.getSize() > 0;
    if (hasDefinedValue || overLong)
        definedValueText = text;
    else
        definedValueText.clear();
    return hasDefinedValue;
}

bool XGenericFieldDescription::XisTerminatedField() const
{
    // Both ranges rely on the enum numbering: 20..22 are the boolean words and 30..35 the ASCII
    // kinds, so any code added inside those ranges also becomes terminated.
    return ! fixedWidth && ((dataType >= X_FIELD_BOOL_TRUE_FALSE && dataType <= X_FIELD_BOOL_ON_OFF)
                            || (dataType >= X_FIELD_ASCII && dataType <= X_FIELD_ASCII_INT32));
}

bool XGenericFieldDescription::XupdateXML (juce::FileOutputStream* stream) const
{
    // Writes the true string only for a set flag; a false flag is left out and reads back as
    // false.
    auto flag = [stream] (const char* name, bool value)
    {
        return ! value || XXMLUtility::XappendAttribute (stream, name, XXMLUtility::C_strue);
    };
    auto number = [stream] (const char* name, int value)
    {
        return XXMLUtility::XappendAttribute (stream, name, juce::String (value));
    };
    const bool terminated = XisTerminatedField();

    // The && chain stops at the first failed write and returns false. WIDTH is skipped at -1, the
    // terminator attributes appear only for terminated fields, and CS_TYPE appears only for
    // checksum fields or when a checksum is required.
    const bool ok = XXMLUtility::XappendText (stream, "\n<FIELD")
        && number ("ID", (int) fieldID)
        && flag ("IS_KEY", isKey)
        && flag ("IS_DEVICE_KEY", isDeviceKey)
        && flag ("IS_VALUE", isValue)
        && flag ("IS_PROXY", isProxy)
        && flag ("IS_DYNAMIC_UDP_PORT", isDynamicUDPPort)
        && flag ("IS_SEQUENCE_NUMBER", isSequenceNumber)
        && (! ((isKey || isDeviceKey) && paramNum < 128) || number ("PARAM_NUM", (int) paramNum))
        && (width == -1 || number ("WIDTH", width))
        && flag ("BYTE_ORDER_LE", littleEndian)
        && flag ("WRITE_TERM", terminated && writeTerm)
        && flag ("READ_TERM", terminated && readTerm)
        && (! terminated || XXMLUtility::XappendAttribute (stream, "TERM_BYTE", juce::String::toHexString ((int) termByte).paddedLeft ('0', 2)))
        && (stringFormat.isEmpty() || XXMLUtility::XappendEscapedAttribute (stream, "STR_FORMAT", stringFormat))
        && number ("FIELD_D_TYPE", dataType)
        && flag ("CS_REQ", checksumRequired)
        && (! (dataType == X_FIELD_CHECKSUM || checksumRequired) || number ("CS_TYPE", checksumType))
        && (valueDecimals == 0 || number ("VALUE_NUM_DEC", valueDecimals))
        && flag ("VALIDATE", validate)
        && (stringLookupTableID < 0 || number ("STRING_LOOKUP_TABLE", stringLookupTableID))
        && (definedValueText.isEmpty() || XXMLUtility::XappendEscapedAttribute (stream, "DEFINED_V", definedValueText))
        && XXMLUtility::XappendText (stream, ">");
    if (! ok)
        return false;
    // The proxy is written inside FIELD, before its closing tag, and only when IS_PROXY is set.
    if (isProxy && fieldProxy != nullptr && ! fieldProxy->XupdateXML (stream))
        return false;
    return XXMLUtility::XappendText (stream, "</FIELD>");
}

void XGenericFieldDescription::XcopyFrom (const XGenericFieldDescription& other)
{
    fieldID = other.fieldID;
    isKey = other.isKey;
    isDeviceKey = other.isDeviceKey;
    isValue = other.isValue;
    isProxy = other.isProxy;
    isDynamicUDPPort = other.isDynamicUDPPort;
    isSequenceNumber = other.isSequenceNumber;
    paramNum = other.paramNum;
    fixedWidth = other.fixedWidth;
    width = other.width;
    littleEndian = other.littleEndian;
    writeTerm = other.writeTerm;
    readTerm = other.readTerm;
    termByte = other.termByte;
    stringFormat = other.stringFormat;
    dataType = other.dataType;
    valueDecimals = other.valueDecimals;
    checksumRequired = other.checksumRequired;
    checksumType = other.checksumType;
    validate = other.validate;
    stringLookupTableID = other.stringLookupTableID;
    // The protocol sets the table reference again after a copy.
    stringTable = nullptr;

    fieldProxy.reset();
    if (other.fieldProxy != nullptr)
    {
        fieldProxy = std::make_unique<XGenericProxyFieldDescription>();
        // The new proxy receives only the copied entries.
        fieldProxy->entries.XcopyFrom (other.fieldProxy->entries);
    }

    definedValueText = other.definedValueText;
    definedValue.reset();
    hasDefinedValue = false;
    // The bytes are rebuilt from the copied text under the copied data type, which is why dataType
    // is assigned earlier.
    if (definedValueText.isNotEmpty())
        XsetupDataValue (definedValueText);
}
