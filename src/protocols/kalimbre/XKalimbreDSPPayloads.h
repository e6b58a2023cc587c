#pragma once
#include "protocols/kalimbre/XKalimbrePayload.h"

class XDSPVelmarParameterID;

// Payloads that carry parameter addresses: module definition name (8 bytes), module type,
// module ID (bit 15: write flag of single payloads), channel, aux and parameter number.
class XKalimbreDSPAddressPayload : public XKalimbrePayload
{
protected:
    static constexpr juce::uint32 C_addressLength = 14;
    // Writes the address at the offset; a null ID writes nothing.
    void xloadAddress (juce::uint32 offset, const XDSPVelmarParameterID* parameter, bool writeFlag);
    // Reads the address at the offset into the ID; false when the frame does not carry it.
    bool xreadAddress (juce::uint32 offset, XDSPVelmarParameterID* parameter) const;
};

// One parameter address: a read request (write flag off).
class XKalimbreDSPReadPayload : public XKalimbreDSPAddressPayload
{
public:
    XKalimbreDSPReadPayload() = default;

    juce::uint16 XcalculateMessageLength() override { return (juce::uint16) C_addressLength; }
    juce::uint16 XcalculateMaxMessageLength() override { return (juce::uint16) C_addressLength; }

    void XloadDSPParameter (const XDSPVelmarParameterID* parameter) { xloadAddress (0, parameter, writeFlag); }
    bool XreadDSPParameter (XDSPVelmarParameterID* parameter) const { return xreadAddress (0, parameter); }
    bool XisWritePayload() const { return writeFlag; }

protected:
    explicit XKalimbreDSPReadPayload (bool write) : writeFlag (write) {}
    bool writeFlag = false;
};

// One parameter address with its signed 32-bit value (write flag on).
class XKalimbreDSPWritePayload : public XKalimbreDSPReadPayload
{
public:
    XKalimbreDSPWritePayload() : XKalimbreDSPReadPayload (true) {}

    juce::uint16 XcalculateMessageLength() override { return (juce::uint16) (C_addressLength + 4); }
    juce::uint16 XcalculateMaxMessageLength() override { return (juce::uint16) (C_addressLength + 4); }

    void XsetValue (juce::int32 value) { xsetU32 (C_addressLength, (juce::uint32) value); }
    juce::int32 XgetValue() const { return (juce::int32) xgetU32 (C_addressLength); }
    // Address and value; false when the frame does not carry both.
    bool XreadDSPParameter (XDSPVelmarParameterID* parameter, juce::int32* value) const;
};

// An entry count and up to 70 entries of addresses (with values in the write kind).
class XKalimbreDSPMultiPayload : public XKalimbreDSPAddressPayload
{
public:
    static constexpr int C_maxEntries = 70;

    juce::uint16 XcalculateMessageLength() override;
    juce::uint16 XcalculateMaxMessageLength() override { return (juce::uint16) (2 + entrySize * C_maxEntries); }

    void XsetEntryCount (juce::uint16 count) { xsetU16 (0, count); }
    juce::uint16 XgetEntryCount() const { return xgetU16 (0); }
    // Entries the frame carries: the count, at most 70 and at most what fits inside the frame.
    int XgetCarriedEntryCount() const;
    // Entry index 0 to 69; the module ID is written with bit 15 clear.
    bool XloadEntry (int index, const XDSPVelmarParameterID* parameter, juce::int32 value = 0);
    // Entry index 0 to 69 inside the frame; value only in the write kind (may be null).
    bool XreadEntry (int index, XDSPVelmarParameterID* parameter, juce::int32* value) const;

protected:
    explicit XKalimbreDSPMultiPayload (juce::uint32 entryLength) : entrySize (entryLength) {}
    juce::uint32 entrySize;
};

class XKalimbreDSPMultiReadPayload : public XKalimbreDSPMultiPayload
{
public:
    XKalimbreDSPMultiReadPayload() : XKalimbreDSPMultiPayload (C_addressLength) {}
};

class XKalimbreDSPMultiWritePayload : public XKalimbreDSPMultiPayload
{
public:
    XKalimbreDSPMultiWritePayload() : XKalimbreDSPMultiPayload (C_addressLength + 4) {}
};
