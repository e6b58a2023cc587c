#pragma once
#include "foundation/XJuceHeaders.h"

// Type of a parameter value converted to or from text.
enum VelmarValueDataType
{
    VELMAR_VALUE_INTEGER = 0,
    VELMAR_VALUE_BOOLEAN = 1,
    VELMAR_VALUE_DOUBLE = 2,
    VELMAR_VALUE_STRING = 3,
    VELMAR_VALUE_BINARY = 4
};

// Stateless helpers shared by the whole system: address, value and text conversions, host
// addresses, clock check, hashes, unzip, version comparison, newer-family message buffer
// segments and the colour-name table. Every operation reports bad input by its result.
class XUtility
{
public:
    // "%4d-%02d-%02d %02d:%02d:%02d.%03d" of the current local time.
    static juce::String XgetCurrentTimeStamp();

    // ---- Addresses ----
    static bool XconvertStringToIPAddress (const juce::String& text, juce::uint8* ip);
    static juce::String XconvertIpAddressToString (const juce::uint8* ip);
    static bool XconvertStringToMacAddress (const juce::String& text, juce::uint8* mac);
    static juce::String XconvertMacAddressToString (const juce::uint8* mac);
    static juce::uint8 XconvertHexToNum (juce::juce_wchar high, juce::juce_wchar low);
    static bool XvalidateEthernetSetup (const juce::uint8* ip, const juce::uint8* gateway,
                                        const juce::uint8* subnetMask, bool dhcp, juce::String& message);

    // ---- Texts and values ----
    static juce::String XconvertFileNameToResourceName (const juce::String& fileName);
    static void XconvertStringToVarDataValue (juce::var& value, VelmarValueDataType type, const juce::String& text);
    static juce::String XconvertVarDataValueToString (const juce::var& value, VelmarValueDataType type);
    static juce::String XconvertStringToHexDisplayStirng (const juce::String& text);
    static juce::String XconvertMemoryBlockToDisplayString (const juce::MemoryBlock& block);
    static juce::String XconvertBinaryDataToDisplayString (const void* data, int length);
    static juce::String XformatHexStringData (const void* data, juce::uint32 length);
    static juce::String XconvertLabelStringToWebLabelString (const juce::String& label);
    static bool XisDoubleNumberString (const juce::String& text);
    // The leading decimal integer of a text as the C library's atoi reads it (blanks, one
    // sign, digits up to the first other character; 0 without digits), held within the int
    // range instead of overflowing.
    static int XparseLeadingInt (const juce::String& text);
    // The same in 64 bits, as atoll reads it; digits past 64 bits wrap.
    static juce::int64 XparseLeadingInt64 (const juce::String& text);
    // The same in 64 bits, held within the 64-bit range instead of wrapping.
    static juce::int64 XparseLeadingInt64Saturating (const juce::String& text);
    // A real truncated toward zero, held within the 32-bit range; NaN gives 0.
    static juce::int32 XtruncateToInt32 (double value);
    static juce::String XcreateStringFromCharArray (const void* data, int length);
    // Reads the framework's base-64 text of a byte block (juce::MemoryBlock::toBase64Encoding:
    // the byte count, ".", the characters). The count is checked before anything is allocated:
    // it must not be negative, not exceed what the characters after the "." can carry, and not
    // exceed maxBytes. False, with output unchanged, for a bad count or a text without ".".
    static bool XdecodeBase64Block (const juce::String& text, juce::MemoryBlock& output, size_t maxBytes);
    // Each byte one character (Latin-1), up to the length or the first zero byte; one pass.
    static juce::String XcreateStringFromLatin1 (const void* data, size_t length);
    // The bytes as UTF-8 when they are valid UTF-8, otherwise as Latin-1; up to the length or
    // the first zero byte. Bytes from outside never make a malformed string.
    static juce::String XcreateStringFromBytes (const void* data, size_t length);
    static bool Xvalidate3rdPartyControlName (const juce::String& name, juce::String& message);
    static void XdumpBuffer (const juce::String& title, const void* data, juce::uint32 length);

    // ---- Host, clock, hashes, archives, versions ----
    static void XgetSystemFilteredMacAddressList (juce::StringArray& list);
    static void XgetSystemFilteredIPAddressList (juce::StringArray& list);
    static bool XvalidateTimeWithSystemClock (const juce::String& timeText, bool& deviceIsAhead);
    static juce::String XgenerateFileHashCode (const juce::File& file);
    static juce::int64 Xgenerate64BitHashForMemoryBlock (const void* data, juce::int64 length);
    // Unpacks the first entry of a ZIP archive held in memory into output, which then has
    // exactly the entry's length. Entries declaring more than maxOutputSize bytes, or whose
    // data is longer or shorter than declared, are refused.
    static bool XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& output,
                                      size_t maxOutputSize = C_defaultMaxUnzipSize);
    static bool XcheckDeviceVersion (const juce::String& requiredVersion, const juce::String& deviceVersion);

    // ---- Files read as a whole ----
    enum XReadFileResult { XREAD_DONE, XREAD_NOT_FOUND, XREAD_NOT_REGULAR, XREAD_TOO_LARGE, XREAD_FAILED };
    // Reads a regular file (symbolic links followed) of at most maxBytes into data. A missing
    // path or a folder is "not found"; a FIFO, socket or device is never read (it could block
    // or never end); at most maxBytes + 1 bytes are read, so a file growing meanwhile is still
    // refused. size is the file's size (or the bytes read when it grew); data changes only on
    // success.
    static XReadFileResult XreadRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data,
                                             juce::int64& size);
    // True for a regular file (symbolic links followed), never a folder, device or pipe;
    // size, when given, receives its size.
    static bool XisRegularFile (const juce::File& file, juce::int64* size = nullptr);

    // ---- Files replaced as a whole ----
    enum XReplaceResult { XREPLACE_DONE, XREPLACE_NOT_WRITTEN, XREPLACE_NOT_MOVED };
    // Writes the target through the temporary file (in the target's existing folder, created
    // empty first, readable by its owner only when asked) and moves it over the target only
    // when the writer and the flush succeeded. On failure the temporary file is deleted and
    // the target is left as it was.
    static XReplaceResult XreplaceFileThroughTemporary (const juce::File& target, const juce::File& temporary,
                                                        const std::function<bool (juce::FileOutputStream&)>& writer,
                                                        bool ownerOnly = false);

    // ---- Newer-family message buffers: "/target:value" segments joined by ";", ended by CR ----
    static bool XobtainNextTargetDataPairFromBuffer (const juce::uint8* buffer, juce::uint32 bufferLength,
                                                     juce::uint32& position,
                                                     const juce::uint8*& target, juce::uint32& targetLength,
                                                     const juce::uint8*& value, juce::uint32& valueLength);
    static bool XaddNextNumericSegmentToBuffer (juce::uint8* buffer, juce::uint32 bufferSize, juce::uint32& position,
                                                const juce::uint8* target, juce::uint32 targetLength,
                                                const juce::uint8* value, juce::uint32 valueLength);

    // ---- Colour names ----
    static constexpr int C_numColours = 140;
    // RGB (alpha removed) of a colour name, compared without regard to case; white when unknown.
    static juce::uint32 XgetColourRGB (const juce::String& colourName);

    // ---- CRC-32 of zlib and IEEE 802.3 (reflected polynomial 0xEDB88320) ----
    // The table is built at static initialisation, so no caller has to fill it.
    static const juce::uint32 C_crcLookupTable[256];
    // CRC-32 of the bytes: initial value 0xFFFFFFFF, result inverted.
    static juce::uint32 XcalculateCRC32 (const void* data, size_t size);

    static constexpr size_t C_defaultMaxUnzipSize = 256 * 1024 * 1024;

    static const juce::String C_stringEmpty, C_string0, C_string1;
    static const juce::String C_validDecimalChar, C_validDoubleChar, C_validHexChar, C_validMacSeparacter;
    static const juce::String C_minusSignChar, C_decimalChar, C_invalid3rdPartyNameChar;
    static const juce::String C_validDanteDeviceNameChar, C_validSimplePasswordCharacter;
    static const juce::String C_cr, C_escapedCr;
    static const juce::String C_filterOutIPs[2];
    static const juce::String C_filterOutMACs[1];
    static const juce::String C_versionSeparatorChar, C_timeFormat;
    static const juce::String C_ctlTargetPrefix, C_d_bTargetPrefix;
    static const juce::String C_signatureHashName, C_signatureEmptyHash;

    static const juce::String C_colourNameString[C_numColours];
    static const juce::int32 C_colourID[C_numColours];
    static const juce::uint32 C_colourARGB[C_numColours];
    static const juce::String C_defaultColourName, C_transparentColourName;
};
