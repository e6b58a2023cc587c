/*
 * Gives the older-family message kinds their typed operations: each method fetches the message's
 * payload as the kind it expects, forwards to that payload's own field accessors, and logs an
 * error and returns false (or does nothing) when the payload is not of that kind. The data-load
 * methods move one block of a transfer into or out of the frame. The PC-data and DSP-multi kinds
 * set their payload type after base initialization. The preset-info response copies ten entries
 * into caller arrays.
 */
#include "protocols/kalimbre/XKalimbreMessages.h"
#include "foundation/XLogger.h"
#include "ids/XDSPVelmarParameterID.h"

void XKalimbreCPULoadBeginMessage::XloadLoadType (juce::uint8 type)
{
    // A null result means the message holds a payload of another kind, and the type is then left
    // unset.
    if (auto* p = XgetPayloadAs<XKalimbreCPULoadBeginPayload>())
        p->XsetLoadType (type);
    else
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUNetlistLoadMessage->XloadLoadType: Null payload. Command aborted!");
}

//==============================================================================
void XKalimbreCPUDataLoadMessage::XsetupFullMessageSize (juce::uint32 size)
{
    if (auto* p = XgetDataPayload())
        p->XsetFullSize (size);
    else
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUDataLoadMessage->XsetupFullMessageSize: Null payload. Command aborted!");
}

void XKalimbreCPUDataLoadMessage::XsetupCurrentDataSize (juce::uint16 size)
{
    if (auto* p = XgetDataPayload())
        p->XsetCurrentDataSize (size);
    else
        XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUDataLoadMessage->XsetupCurrentDataSize: Null payload. Command aborted!");
}

bool XKalimbreCPUDataLoadMessage::XloadDataSegment (const juce::uint8* data, juce::uint16 size)
{
    // Returns the payload's verdict, so false covers both a missing payload and data that does not
    // fit.
    if (auto* p = XgetDataPayload())
        return p->XloadData (data, size);
    XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUDataLoadMessage->XreadDataSegment: Null payload. Command aborted!");
    return false;
}

bool XKalimbreCPUDataLoadMessage::XreadDataSegment (juce::uint8* destination, juce::uint16 size)
{
    if (auto* p = XgetDataPayload())
        return p->XreadData (destination, size);
    XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUDataLoadMessage->XreadDataSegment: Null payload. Command aborted!");
    return false;
}

bool XKalimbreCPUDataLoadMessage::XgetDataSegmentSizeAndBufferFromMessage (juce::uint16& size, const juce::uint8*& data)
{
    if (auto* p = XgetDataPayload())
    {
        // Size is taken from the current-data-size field even when the data pointer comes back
        // null; only the pointer decides the result.
        size = p->XgetCurrentDataSize();
        data = p->XgetData();
        return data != nullptr;
    }
    XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUDataLoadMessage->XgetDataSegmentSizeAndBufferFromMessage: Null payload. Command aborted!");
    return false;
}

//==============================================================================
void XKalimbreCPUPCDataLoadMessage::XinitializeMessage (juce::uint16* cursor, void* frame, juce::uint32 length)
{
    // The base places the fields first; the PC-data payload type is set afterwards, on the
    // initialized message.
    XKalimbreMessage::XinitializeMessage (cursor, frame, length);
    XsetPayloadType (XKALIMBRE_PAYLOAD_PC_DATA);
}

bool XKalimbreCPUPCDataLoadMessage::XloadData (const juce::String& name, const juce::uint8* data, juce::uint32 size)
{
    if (auto* p = XgetPayloadAs<XKalimbreCPUPCDataLoadPayload>())
        return p->XloadData (name, data, size);
    XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUPCDataLoadMessage->XloadData: Null payload. Command aborted!");
    return false;
}

bool XKalimbreCPUPCDataLoadMessage::XgetDataSizeAndBufferFromMessage (juce::uint32& size, const juce::uint8*& data)
{
    if (auto* p = XgetPayloadAs<XKalimbreCPUPCDataLoadPayload>())
    {
        size = p->XgetDataSize();
        data = p->XgetData();
        return data != nullptr;
    }
    XLogger::Xlog (XLOG_ERROR, "XKalimbreCPUPCDataLoadMessage->XgetDataSizeAndBufferFromMessage: Null payload. Command aborted!");
    return false;
}

//==============================================================================
bool XKalimbreCPUPresetInfoMultiResponseMessage::XreadPresetInfo (juce::uint16 first, juce::uint8* flags, juce::String* names,
                                                                  juce::String* hashes)
{
    // first + 10 must not pass 70, so first = 60 stores entries 60 to 69 while first = 61 is
    // refused.
    if (flags == nullptr || names == nullptr || hashes == nullptr || first + C_entries > C_numPresets)
        return false;
    // Every entry is checked against the received frame before any is copied, so the caller's
    // arrays stay untouched when the tenth entry is cut short.
    for (int k = 0; k < C_entries; ++k)
        if (! XgetEntry (k).XcarriesBytes (XgetEntry (k).XcalculateMessageLength()))
            return false;
    for (int k = 0; k < C_entries; ++k)
    {
        auto& entry = XgetEntry (k);
        // Entry k goes to slot first + k; entry 0 is the message's own payload.
        flags[first + k] = entry.XgetFlag();
        names[first + k] = entry.XgetName();
        hashes[first + k] = entry.XgetHash();
    }
    return true;
}

//==============================================================================
bool XKalimbreDSPWriteMessage::XreadDSPParameter (XDSPVelmarParameterID* parameter, juce::int32* value)
{
    auto* p = XgetPayloadAs<XKalimbreDSPWritePayload>();
    return p != nullptr && p->XreadDSPParameter (parameter, value);
}

void XKalimbreDSPMultiMessage::XinitializeMessage (juce::uint16* cursor, void* frame, juce::uint32 length)
{
    XKalimbreMessage::XinitializeMessage (cursor, frame, length);
    XsetPayloadType (XKALIMBRE_PAYLOAD_DSP_MULTI);
}

bool XKalimbreDSPMultiReadMessage::XloadDSPParameter (juce::uint16 index, const XDSPVelmarParameterID* parameter)
{
    auto* p = XgetMultiPayload();
    // The index range is the payload's to enforce; this only guards against a missing multi
    // payload.
    return p != nullptr && p->XloadEntry (index, parameter);
}

bool XKalimbreDSPMultiWriteMessage::XreadDSPParameter (juce::uint16 index, XDSPVelmarParameterID* parameter, juce::int32* value)
{
    auto* p = XgetMultiPayload();
    // Same guard as the read side; the payload decides whether the entry at index lies inside the
    // received frame.
    return p != nullptr && p->XreadEntry (index, parameter, value);
}
