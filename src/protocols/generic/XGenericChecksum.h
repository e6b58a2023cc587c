#pragma once
#include "foundation/XJuceHeaders.h"

// The running checksums of one generic message, built or read: the additive sum (kinds 0 and
// 1), CRC-16/ARC (kind 2) and the XOR of the covered bytes (kind 3). Covered fields feed the
// value their own CS_TYPE names; the message's kind decides what the checksum field holds.
class XGenericChecksum
{
public:
    void Xreset();
    void Xfeed (int checksumType, const juce::uint8* data, int count);
    void XsetMessageKind (int checksumType) { messageKind = checksumType; }
    int XgetMessageKind() const { return messageKind; }

    // The bytes a checksum field of the given width holds under the message's kind; false
    // (nothing written) for a kind that fills nothing.
    bool XfillField (juce::uint8* field, int width, bool littleEndian) const;
    // Whether received checksum bytes are right: all bytes for kinds 0 and 2, the first for
    // kinds 1 and 3; another kind checks nothing.
    bool XmatchesField (const juce::uint8* field, int width, bool littleEndian) const;

    // A checksum field lies inside one message.
    static constexpr int C_maxFieldWidth = 1024;

    static juce::uint16 XcalculateCRC16 (juce::uint16 crc, const juce::uint8* data, int count);

private:
    juce::uint32 sum = 0;
    juce::uint16 crc = 0;
    juce::uint8 exclusiveOr = 0;
    int messageKind = -1;
};
