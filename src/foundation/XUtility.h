#pragma once
#include "foundation/XJuceHeaders.h"

// Small process-wide helpers of the foundation.
class XUtility
{
public:
    // "%4d-%02d-%02d %02d:%02d:%02d.%03d" of the current local time.
    static juce::String XgetCurrentTimeStamp();

    // UTF-8 text of at most length bytes, ending before the first 0x00 or 0xFF byte.
    static juce::String XcreateStringFromCharArray (const void* data, int length);

    // Unpacks the first entry of a ZIP archive held in memory into output, which then has
    // exactly the entry's length. Entries declaring more than maxOutputSize bytes, or whose
    // data is longer or shorter than declared, are refused.
    static bool XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& output,
                                      size_t maxOutputSize = C_defaultMaxUnzipSize);

    // ---- Newer-family message buffers: "/target:value" segments joined by ";", ended by CR ----
    static bool XobtainNextTargetDataPairFromBuffer (const juce::uint8* buffer, juce::uint32 bufferLength,
                                                     juce::uint32& position,
                                                     const juce::uint8*& target, juce::uint32& targetLength,
                                                     const juce::uint8*& value, juce::uint32& valueLength);
    static bool XaddNextNumericSegmentToBuffer (juce::uint8* buffer, juce::uint32 bufferSize, juce::uint32& position,
                                                const juce::uint8* target, juce::uint32 targetLength,
                                                const juce::uint8* value, juce::uint32 valueLength);

    // ---- CRC-32 of zlib and IEEE 802.3 (reflected polynomial 0xEDB88320) ----
    // The table is built once at static initialisation, so no caller has to fill it.
    static const juce::uint32 C_crcLookupTable[256];
    // CRC-32 of the bytes: initial value 0xFFFFFFFF, result inverted.
    static juce::uint32 XcalculateCRC32 (const void* data, size_t size);

    static constexpr size_t C_defaultMaxUnzipSize = 256 * 1024 * 1024;

    static const juce::String C_stringEmpty;
    static const juce::String C_ctlTargetPrefix, C_d_bTargetPrefix;
};
