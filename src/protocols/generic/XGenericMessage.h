#pragma once
#include "foundation/XJuceHeaders.h"
#include "definitions/XGenericMessageDescription.h"
#include "protocols/generic/XGenericChecksum.h"
#include <vector>

class XDSPGenericParameterID;
class XGenericAttributeList;

// One message of a generic protocol, made from one message description. Building loads every
// field's value (from the parameter address, the value, other parameters' values, the dynamic
// UDP port and a sequence counter) and writes the bytes; reading takes a received message
// apart into per-field values, judges it against the description (validated fields and the
// checksum) and lets each processing proxy fill a parameter address and a value. Values are
// kept in host byte order; byte order applies on the wire only. Used by one thread at a time.
class XGenericMessage
{
public:
    explicit XGenericMessage (const XGenericMessageDescription* description);
    ~XGenericMessage();

    // Fills the value slots for building. proxyValues are the values of the parameters behind
    // the IS_PROXY fields, in field order; the sequence counter advances by one per
    // sequence-number field. False without an address or description, or when the values do
    // not fit the value area.
    bool XloadMessageParamID (XDSPGenericParameterID* parameterID, const juce::Array<juce::var*>* proxyValues,
                              const juce::var& value, const juce::var& dynamicUDPPort, int& sequenceNumber);
    // Writes the message from the value slots; null with length 0 without a description or
    // when the message would pass C_maxMessageBytes. Valid until the next build.
    unsigned char* XgenerateMessageBuffer (unsigned& length);

    // Reads one received message into the value slots; true when it fits the description.
    bool XinterpretMessageBuffer (const void* data, int count);
    // After a successful read: replaces the key attributes the proxy names and sets the value
    // from its value field. False only when an argument or the description is missing.
    bool XreadMessageProxyParam (const XGenericProxyParamDescription* proxy, XDSPGenericParameterID* parameterID,
                                 juce::var& value) const;
    // Stores bytes of a field of the given data type as key attribute keyNumber, when that
    // attribute exists and has the kind the data type maps to.
    static void XreplaceParamIDKeyAttribute (XDSPGenericParameterID* parameterID, int fieldDataType, unsigned keyNumber,
                                             const unsigned char* bytes, unsigned count);

    const XGenericMessageDescription* XgetDescription() const { return description; }
    // The bytes of the last message built; null (length 0) before the first build.
    const unsigned char* XgetMessageBuffer (unsigned& length) const;
    // The value of a field after a load or read; null (length 0) when it has none.
    const juce::uint8* XgetFieldValue (int field, unsigned& length) const;

    // The value width of a data type in bytes; -1 for a type whose width the field gives or
    // that holds no value.
    static int XgetValueWidth (int fieldDataType);

    static constexpr int C_maxMessageBytes = 1024;
    static constexpr int C_valueAreaBytes = 1024;

private:
    struct Slot
    {
        int start = -1;
        unsigned length = 0;
    };

    int xloadDataValue (const XGenericFieldDescription& field, const juce::var& value, int decimals, int position);
    int xloadMessageValue (const XGenericFieldDescription& field, const XGenericAttributeList& attributes,
                           unsigned index, int position);
    bool xbuildField (const XGenericFieldDescription& field, const Slot& slot, int& checksumField);
    bool xappendOutput (const void* data, int count);
    bool xappendZeros (int count);
    // Reads field i at position; false when the message does not fit (result false).
    bool xreadField (int index, const juce::uint8* data, int count, int& position, int& area, bool& result);
    bool xstoreValue (int index, const void* data, unsigned length, int& area);
    void xclearSlots();

    const XGenericMessageDescription* description = nullptr;
    juce::uint8 valueArea[C_valueAreaBytes] {};
    std::vector<Slot> slots;
    juce::uint8 outputBuffer[C_maxMessageBytes] {};
    int outputLength = 0;
    XGenericChecksum checksum;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessage)
};
