#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericProxyDescriptions.h"

class XGenericStringToValueTable;

// How the bytes of a generic message field are formed (FIELD_D_TYPE).
enum VelmarGenericFieldDataType : juce::int32
{
    X_FIELD_BINARY = 0,
    X_FIELD_UINT8 = 10,
    X_FIELD_UINT16 = 11,
    X_FIELD_UINT32 = 12,
    X_FIELD_UINT64 = 13,
    X_FIELD_INT8 = 14,
    X_FIELD_INT16 = 15,
    X_FIELD_INT32 = 16,
    X_FIELD_INT64 = 17,
    X_FIELD_DOUBLE = 18,
    X_FIELD_FLOAT = 19,
    X_FIELD_BOOL_TRUE_FALSE = 20,
    X_FIELD_BOOL_YES_NO = 21,
    X_FIELD_BOOL_ON_OFF = 22,
    X_FIELD_ASCII = 30,
    X_FIELD_QUOTED_ASCII = 31,
    X_FIELD_DOUBLE_QUOTED_ASCII = 32,
    X_FIELD_ASCII_HEX_BYTE = 33,
    X_FIELD_ASCII_DOUBLE = 34,
    X_FIELD_ASCII_INT32 = 35,
    X_FIELD_PQ_INT = 40,
    X_FIELD_PQ_BYTE = 41,
    X_FIELD_PQ_DEVICE_ID = 42,
    X_FIELD_CHECKSUM = 100,
    X_FIELD_UNKNOW_TYPE = 1000
};

// One field of a generic message description: where its value comes from when a message is
// built, how its bytes are shaped, and what a received message must hold there. Numbers of a
// defined value are kept in host byte order.
class XGenericFieldDescription
{
public:
    XGenericFieldDescription();
    ~XGenericFieldDescription();

    // Sets every member from a FIELD element (and its first FIELD_PROXY when IS_PROXY).
    void XloadXML (const juce::XmlElement* element);
    // Replaces the defined value by the stored form of the text for the current data type;
    // without a resulting value the defined-value text becomes empty, except for a value that
    // would pass XGenericHardcodedParamList::C_maxValueBytes: none is used then, and the text
    // is kept so that the field is written back as it was read. True when a value resulted.
    bool XsetupDataValue (const juce::String& text);
    bool XupdateXML (juce::FileOutputStream* stream) const;
    // Every member but the string table reference; the defined value is set up again.
    void XcopyFrom (const XGenericFieldDescription& other);

    // A variable-width field of a text or boolean code, whose terminator attributes are written.
    bool XisTerminatedField() const;

    juce::uint8 fieldID = 0;
    bool isKey = false;
    bool isDeviceKey = false;
    bool isValue = false;
    bool hasDefinedValue = false;
    bool isProxy = false;
    bool isDynamicUDPPort = false;
    bool isSequenceNumber = false;
    juce::uint8 paramNum = 255;
    bool fixedWidth = true;
    juce::int32 width = 1;
    bool littleEndian = false;
    bool writeTerm = false;
    bool readTerm = false;
    juce::uint8 termByte = 0;
    juce::String stringFormat;
    juce::int32 dataType = X_FIELD_UNKNOW_TYPE;
    juce::int32 valueDecimals = 0;
    bool checksumRequired = false;
    juce::int32 checksumType = 0;
    bool validate = false;
    juce::int32 stringLookupTableID = -1;
    // The protocol's table named by stringLookupTableID; set by the protocol description.
    const XGenericStringToValueTable* stringTable = nullptr;
    std::unique_ptr<XGenericProxyFieldDescription> fieldProxy;
    juce::String definedValueText;
    juce::MemoryBlock definedValue;

    JUCE_DECLARE_NON_COPYABLE (XGenericFieldDescription)
};
