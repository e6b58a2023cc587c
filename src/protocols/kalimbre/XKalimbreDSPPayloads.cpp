/*
 * Encodes and decodes the 14-byte parameter address shared by the single and multi DSP payloads,
 * and the entry layout of the multi kinds. Each read or write first checks through xwritable or
 * xreadable that its bytes lie inside the frame buffer, so a short frame gives false or writes
 * nothing. Multi entries follow a two-byte count and lie entrySize apart: 14 bytes in the read
 * kind, 18 with a value in the write kind.
 */
#include "protocols/kalimbre/XKalimbreDSPPayloads.h"
#include "ids/XDSPVelmarParameterID.h"

void XKalimbreDSPAddressPayload::xloadAddress (juce::uint32 offset, const XDSPVelmarParameterID* parameter, bool writeFlag)
{
    // The whole 14-byte span is checked once, so no field is ever written partly.
    if (parameter == nullptr || xwritable (offset, C_addressLength) == nullptr)
        return;
    xsetText (offset, 8, parameter->XgetModuleDefinitionName());
    xsetU8 (offset + 8, parameter->XgetDSPModType());
    // Bit 15 carries the write flag, so the ID keeps 15 bits: ID 0x8123 goes out as 0x0123, or as
    // 0x8123 when writeFlag is set.
    const juce::uint16 moduleID = (juce::uint16) (parameter->XgetModulePermID() & 0x7FFF);
    xsetU16 (offset + 9, (juce::uint16) (writeFlag ? (moduleID | 0x8000) : moduleID));
    xsetU8 (offset + 11, parameter->XgetDSPChannelID());
    xsetU8 (offset + 12, parameter->XgetDSPAuxID());
    xsetU8 (offset + 13, parameter->XgetDSPParamID());
}

bool XKalimbreDSPAddressPayload::xreadAddress (juce::uint32 offset, XDSPVelmarParameterID* parameter) const
{
    if (parameter == nullptr || xreadable (offset, C_addressLength) == nullptr)
        return false;
    parameter->XsetModuleDefinitionName (xgetText (offset, 8));
    parameter->XsetDSPModType (xgetU8 (offset + 8));
    // Masking drops the write flag, so the ID read back equals the one that was loaded.
    parameter->XsetModulePermID ((juce::uint16) (xgetU16 (offset + 9) & 0x7FFF));
    parameter->XsetDSPChannelID (xgetU8 (offset + 11));
    parameter->XsetDSPAuxID (xgetU8 (offset + 12));
    parameter->XsetDSPParamID (xgetU8 (offset + 13));
    return true;
}

//==============================================================================
bool XKalimbreDSPWritePayload::XreadDSPParameter (XDSPVelmarParameterID* parameter, juce::int32* value) const
{
    // Needs the address and the 4-byte value: a frame with only the 14 address bytes fails here.
    if (parameter == nullptr || xreadable (0, C_addressLength + 4) == nullptr)
        return false;
    xreadAddress (0, parameter);
    if (value != nullptr)
        *value = XgetValue();
    return true;
}

//==============================================================================
juce::uint16 XKalimbreDSPMultiPayload::XcalculateMessageLength()
{
    // A count above 70 is clamped, so the length never passes the maximum; a write kind with count
    // 3 gives 2 + 18 * 3 = 56.
    const juce::uint32 count = juce::jmin ((juce::uint32) XgetEntryCount(), (juce::uint32) C_maxEntries);
    return (juce::uint16) (2 + entrySize * count);
}

int XKalimbreDSPMultiPayload::XgetCarriedEntryCount() const
{
    // Entries lie between the count and the frame's end byte.
    const juce::int64 room = (juce::int64) readableLength - start - 2 - 1;
    const juce::int64 fitting = room > 0 ? room / entrySize : 0;
    return (int) juce::jmin ((juce::int64) XgetEntryCount(), (juce::int64) C_maxEntries, fitting);
}

bool XKalimbreDSPMultiPayload::XloadEntry (int index, const XDSPVelmarParameterID* parameter, juce::int32 value)
{
    if (index < 0 || index >= C_maxEntries || parameter == nullptr)
        return false;
    // Entry 2 of a write kind starts at 2 + 18 * 2 = 38.
    const juce::uint32 offset = 2 + entrySize * (juce::uint32) index;
    if (xwritable (offset, entrySize) == nullptr)
        return false;
    xloadAddress (offset, parameter, false);
    // Read kinds have entrySize 14, so only write kinds store a value.
    if (entrySize > C_addressLength)
        xsetU32 (offset + C_addressLength, (juce::uint32) value);
    return true;
}

bool XKalimbreDSPMultiPayload::XreadEntry (int index, XDSPVelmarParameterID* parameter, juce::int32* value) const
{
    if (index < 0 || index >= C_maxEntries || parameter == nullptr)
        return false;
    const juce::uint32 offset = 2 + entrySize * (juce::uint32) index;
    if (xreadable (offset, entrySize) == nullptr)
        return false;
    xreadAddress (offset, parameter);
    if (value != nullptr && entrySize > C_addressLength)
        *value = (juce::int32) xgetU32 (offset + C_addressLength);
    return true;
}
