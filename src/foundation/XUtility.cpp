/*
 * Shared static helpers for address parsing, value conversion, number parsing, file reading and
 * writing, and network-interface listing. They also build and split the target:value text stream
 * and keep the colour and CRC tables. Most helpers are independent; a few work as pairs.
 * XaddNextNumericSegmentToBuffer writes the segments that XobtainNextTargetDataPairFromBuffer
 * reads back. XparseLeadingInt underlies the IPv4, version and Base64 parsing. XreadRegularFile
 * and XreplaceFileThroughTemporary are the read and write halves for files on disk. The IP and MAC
 * list builders both draw on the same host-interface source and rebuild their output list from
 * scratch on each call.
 */
#include "foundation/XUtility.h"
#include <array>
#include "foundation/XHostInterfaces.h"
#include "foundation/XLogger.h"
#include "localisation/XTextTables.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

// Returned by many helpers below for null or empty input, so callers can compare against one
// shared empty value.
const juce::String XUtility::C_stringEmpty ("");
const juce::String XUtility::C_string0 ("0");
const juce::String XUtility::C_string1 ("1");
// Character set for IPv4 fields; parseIPField also limits where the minus sign may appear.
const juce::String XUtility::C_validDecimalChar ("0123456789-");
const juce::String XUtility::C_validDoubleChar ("0123456789.-");
const juce::String XUtility::C_validHexChar ("0123456789AaBbCcDdEeFf");
// Either separator is accepted at each MAC position, so "01:23-45:67-89:AB" parses too.
const juce::String XUtility::C_validMacSeparacter (":-");
const juce::String XUtility::C_minusSignChar ("-");
const juce::String XUtility::C_decimalChar (".");
// Checked one character at a time by Xvalidate3rdPartyControlName, which reads exactly indices 0,
// 1 and 2.
const juce::String XUtility::C_invalid3rdPartyNameChar ("=\" ");
const juce::String XUtility::C_validDanteDeviceNameChar ("ABCDEFGHIJKLMONPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-0123456789");
const juce::String XUtility::C_validSimplePasswordCharacter ("0123456789");
const juce::String XUtility::C_cr ("\r");
const juce::String XUtility::C_escapedCr ("\\r");
// Dropped from XgetSystemFilteredIPAddressList after conversion to dotted text, so the comparison
// is textual.
const juce::String XUtility::C_filterOutIPs[2] = { "127.0.0.1", "0.0.0.0" };
const juce::String XUtility::C_filterOutMACs[1] = { "00-00-00-00-00-00" };
// Every character here ends one version part in XcheckDeviceVersion, so "1.2-3", "1 2 3" and
// "1_2_3" all split the same way.
const juce::String XUtility::C_versionSeparatorChar (" .-_");
// Fixed-width fields, so two texts in this format order by time under plain string comparison,
// which XvalidateTimeWithSystemClock relies on.
const juce::String XUtility::C_timeFormat ("%Y-%m-%d %H:%M:%S");
// The same four bytes that isBinaryTarget compares against, along with the next prefix.
const juce::String XUtility::C_ctlTargetPrefix ("/CTL");
const juce::String XUtility::C_d_bTargetPrefix ("/D_B");
const juce::String XUtility::C_signatureHashName ("FILE_HASH");
// 32 spaces, the same width as the MD5 hex text that XgenerateFileHashCode returns.
const juce::String XUtility::C_signatureEmptyHash ("                                ");

namespace
{
    // One field of an IPv4 text: digits with at most a leading minus sign, at most three
    // digits, value 0 to 255 ("-0" and "-" read as 0).
    bool parseIPField (const juce::String& field, juce::uint8& out)
    {
        // Examples: "-0" and "-" give 0; "-1", "256", "1-2" and "0255" are rejected. The last
        // fails because only three digits are allowed.
        if (field.isEmpty() || ! field.containsOnly (XUtility::C_validDecimalChar))
            return false;
        // A minus sign anywhere but the first position fails here.
        if (field.lastIndexOfChar ('-') > 0)
            return false;
        const auto digits = field.startsWithChar ('-') ? field.substring (1) : field;
        if (digits.length() > 3)
            return false;
        const int value = digits.isEmpty() ? 0 : XUtility::XparseLeadingInt (digits);
        if (field.startsWithChar ('-') && value != 0)
            return false;
        if (value > 255)
            return false;
        out = (juce::uint8) value;
        return true;
    }

    // Any character that is not a hex digit counts as 0, so callers must check the characters
    // first, as XconvertStringToMacAddress does.
    int hexDigitValue (juce::juce_wchar c)
    {
        if (c >= '0' && c <= '9') return (int) (c - '0');
        if (c >= 'A' && c <= 'F') return (int) (c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return (int) (c - 'a' + 10);
        return 0;
    }

    // A prefix match: any target of four or more bytes that starts with "/CTL" or "/D_B" counts,
    // for example "/CTLX".
    bool isBinaryTarget (const juce::uint8* target, juce::uint32 length)
    {
        return length >= 4 && (std::memcmp (target, "/CTL", 4) == 0 || std::memcmp (target, "/D_B", 4) == 0);
    }

    // Renders a millisecond time as local time through strftime; returns empty if the conversion
    // fails or the result does not fit in 64 bytes.
    juce::String formatLocalTime (juce::int64 milliseconds, const juce::String& format)
    {
        // Rounds towards negative infinity so a time just before the epoch falls in the previous
        // second, for example -1 ms gives (-1 - 999) / 1000 = -1 s.
        const auto seconds = (time_t) (milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000);
        struct tm local {};
        if (::localtime_r (&seconds, &local) == nullptr)
            return {};
        char buffer[64] = {};
        if (std::strftime (buffer, sizeof (buffer), format.toRawUTF8(), &local) == 0)
            return {};
        return buffer;
    }
}

// Local time with milliseconds, as "YYYY-MM-DD HH:MM:SS.mmm".
juce::String XUtility::XgetCurrentTimeStamp()
{
    struct timeval tv {};
    ::gettimeofday (&tv, nullptr);
    // Microseconds are cut down to whole milliseconds, for example tv_usec 123999 gives 123.
    const long long ms = (long long) tv.tv_sec * 1000 + tv.tv_usec / 1000;
    const time_t seconds = (time_t) (ms / 1000);

    struct tm local {};
    // If localtime fails, every field is zero, so the date part prints with year 1900.
    if (::localtime_r (&seconds, &local) == nullptr)
    {
        local = {};
        local.tm_year = 0;
    }
    char buffer[64];
    // The seconds come from the epoch time modulo 60, not from tm_sec; the milliseconds are the
    // remainder of ms modulo 1000.
    std::snprintf (buffer, sizeof (buffer), "%4d-%02d-%02d %02d:%02d:%02d.%03d",
                   local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   (int) ((ms / 1000) % 60), (int) (ms % 1000));
    return buffer;
}

//==============================================================================
bool XUtility::XconvertStringToIPAddress (const juce::String& text, juce::uint8* ip)
{
    if (ip == nullptr)
        return false;
    std::memset (ip, 0, 4);

    const int dot1 = text.indexOfChar ('.');
    // Rejects a missing first dot and an empty first field (text starting with a dot).
    if (dot1 < 1)
        return false;
    const int dot2 = text.indexOfChar (dot1 + 1, '.');
    if (dot2 < 0)
        return false;
    const int dot3 = text.indexOfChar (dot2 + 1, '.');
    if (dot3 < 0)
        return false;

    // The fourth field runs to the end, so any extra dot lands in it and parseIPField rejects it,
    // because '.' is not a decimal character.
    const juce::String fields[4] = { text.substring (0, dot1), text.substring (dot1 + 1, dot2),
                                     text.substring (dot2 + 1, dot3), text.substring (dot3 + 1) };
    juce::uint8 bytes[4] = {};
    for (int i = 0; i < 4; ++i)
        if (! parseIPField (fields[i], bytes[i]))
            return false;

    std::memcpy (ip, bytes, 4);
    return true;
}

juce::String XUtility::XconvertIpAddressToString (const juce::uint8* ip)
{
    if (ip == nullptr)
        return C_stringEmpty;
    return juce::String (ip[0]) + "." + juce::String (ip[1]) + "." + juce::String (ip[2]) + "." + juce::String (ip[3]);
}

// Reads six hex pairs at offsets 0, 3, 6, 9, 12 and 15 of text such as "01-23-45-67-89-AB", with a
// separator after each of the first five. Characters past the sixth pair are not looked at.
bool XUtility::XconvertStringToMacAddress (const juce::String& text, juce::uint8* mac)
{
    if (mac == nullptr)
        return false;

    juce::uint8 bytes[6] = {};
    const int length = text.length();
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i)
    {
        const int start = 3 * i;
        // If the text ends one character into the last pair, substring yields one character, read
        // as a single hex digit; for example "...-89-A" gives 0x0A.
        const auto pair = text.substring (start, start + 2);
        if (pair.isEmpty() || ! pair.containsOnly (C_validHexChar))
        {
            ok = false;
            break;
        }
        bytes[i] = pair.length() == 2 ? XconvertHexToNum (pair[0], pair[1]) : (juce::uint8) hexDigitValue (pair[0]);
        if (i < 5)
        {
            // The separator must exist and be ':' or '-'; a miss ends the loop before the next
            // pair is read.
            if (start + 2 >= length || ! C_validMacSeparacter.containsChar (text[start + 2]))
                ok = false;
        }
    }

    if (! ok)
    {
        // On failure mac is zeroed; on success all six bytes are written at once.
        std::memset (mac, 0, 6);
        return false;
    }
    std::memcpy (mac, bytes, 6);
    return true;
}

juce::String XUtility::XconvertMacAddressToString (const juce::uint8* mac)
{
    if (mac == nullptr)
        return C_stringEmpty;
    char buffer[24];
    // Upper-case, hyphen-separated, for example "0A-1B-2C-3D-4E-5F".
    std::snprintf (buffer, sizeof (buffer), "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return buffer;
}

juce::uint8 XUtility::XconvertHexToNum (juce::juce_wchar high, juce::juce_wchar low)
{
    // Example: '3','f' gives 16*3 + 15 = 63; non-hex characters count as 0.
    return (juce::uint8) (16 * hexDigitValue (high) + hexDigitValue (low));
}

// With DHCP nothing is checked. Otherwise all three addresses must be non-zero, and ip and gateway
// must agree on every bit the mask sets. On failure, message gets one of two localised texts.
bool XUtility::XvalidateEthernetSetup (const juce::uint8* ip, const juce::uint8* gateway,
                                       const juce::uint8* subnetMask, bool dhcp, juce::String& message)
{
    if (dhcp)
        return true;

    // A null pointer counts as all zero, so the loop below never reads through a null pointer.
    auto isZero = [] (const juce::uint8* a) { return a == nullptr || (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0); };
    if (isZero (ip) || isZero (gateway) || isZero (subnetMask))
    {
        message = XLiteral::get (351);
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (((ip[i] ^ gateway[i]) & subnetMask[i]) != 0)
        {
            message = XLiteral::get (352);
            return false;
        }
    }
    return true;
}

//==============================================================================
juce::String XUtility::XconvertFileNameToResourceName (const juce::String& fileName)
{
    // Example: "logo-big.png" becomes "logo_big_png".
    return fileName.replaceCharacter ('-', '_').replaceCharacter ('.', '_');
}

// Parses text into value according to type; value is left untouched for any type not listed.
void XUtility::XconvertStringToVarDataValue (juce::var& value, VelmarValueDataType type, const juce::String& text)
{
    switch (type)
    {
        case VELMAR_VALUE_INTEGER: value = XUtility::XparseLeadingInt (text); break;
        // Only the exact text "1" is true; "true", "yes" and "2" are all false.
        case VELMAR_VALUE_BOOLEAN: value = (text == C_string1); break;
        case VELMAR_VALUE_DOUBLE:  value = text.getDoubleValue(); break;
        case VELMAR_VALUE_STRING:  value = text; break;
        case VELMAR_VALUE_BINARY:
        {
            juce::MemoryBlock block;
            // Reads the same ungrouped hex text that XconvertVarDataValueToString writes for
            // binary values, so the two round-trip.
            block.loadFromHexString (text);
            value = juce::var (block);
            break;
        }
        default: break;
    }
}

// The inverse of XconvertStringToVarDataValue: booleans become "1" or "0", and binary becomes
// ungrouped hex.
juce::String XUtility::XconvertVarDataValueToString (const juce::var& value, VelmarValueDataType type)
{
    switch (type)
    {
        case VELMAR_VALUE_INTEGER: return juce::String ((int) value);
        case VELMAR_VALUE_BOOLEAN: return (bool) value ? C_string1 : C_string0;
        case VELMAR_VALUE_DOUBLE:  return juce::String ((double) value);
        case VELMAR_VALUE_STRING:  return value.toString();
        case VELMAR_VALUE_BINARY:
            // A var that holds no binary block gives the empty string.
            if (const auto* block = value.getBinaryData())
                return juce::String::toHexString (block->getData(), (int) block->getSize(), 0);
            return C_stringEmpty;
        default: return C_stringEmpty;
    }
}

juce::String XUtility::XconvertStringToHexDisplayStirng (const juce::String& text)
{
    // Shows the string's UTF-8 bytes as hex, so a non-ASCII character shows as two or more bytes.
    return XconvertBinaryDataToDisplayString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
}

juce::String XUtility::XconvertMemoryBlockToDisplayString (const juce::MemoryBlock& block)
{
    return XconvertBinaryDataToDisplayString (block.getData(), (int) juce::jmin (block.getSize(), (size_t) INT_MAX));
}

// Hex with a space between bytes, for example the bytes of "AB" give "41 42"; null data or a
// length of zero or less gives the empty string.
juce::String XUtility::XconvertBinaryDataToDisplayString (const void* data, int length)
{
    if (data == nullptr || length <= 0)
        return C_stringEmpty;
    return juce::String::toHexString (data, length, 1);
}

// Lengths above INT_MAX are clamped to INT_MAX before formatting.
juce::String XUtility::XformatHexStringData (const void* data, juce::uint32 length)
{
    return XconvertBinaryDataToDisplayString (data, (int) juce::jmin (length, (juce::uint32) INT_MAX));
}

juce::String XUtility::XconvertLabelStringToWebLabelString (const juce::String& label)
{
    return label.replaceCharacter ('\n', ' ');
}

namespace
{
    // Moves past the white space and the one sign that atoi reads before the digits; true for
    // a minus sign.
    bool xskipToLeadingDigits (juce::String::CharPointerType& p)
    {
        // Skips the same white-space characters isspace treats as space in the C locale, so the
        // parsers accept the prefixes atoi accepts.
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
            ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        return negative;
    }
}

// Parses with saturation and then clamps to int, so "99999999999" gives INT_MAX rather than a
// wrapped value; text without leading digits gives 0.
int XUtility::XparseLeadingInt (const juce::String& text)
{
    return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, XparseLeadingInt64Saturating (text));
}

// Parses without a range check: the digits accumulate in unsigned 64-bit arithmetic, which wraps
// modulo 2^64, and a minus sign negates the result the same way.
juce::int64 XUtility::XparseLeadingInt64 (const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = xskipToLeadingDigits (p);
    juce::uint64 value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10u + (juce::uint64) (*p - '0');
        ++p;
    }
    return (juce::int64) (negative ? (juce::uint64) 0 - value : value);
}

juce::int64 XUtility::XparseLeadingInt64Saturating (const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = xskipToLeadingDigits (p);
    // Counted towards the negative end, which holds one more value than the positive one.
    constexpr auto lowest = std::numeric_limits<juce::int64>::min();
    juce::int64 value = 0;
    while (*p >= '0' && *p <= '9')
    {
        const int digit = (int) (*p - '0');
        // Accumulates as a negative number: before each step, value must not be below ceil((lowest
        // + digit) / 10), which C++ division towards zero gives. Otherwise value sticks at lowest
        // for the remaining digits.
        value = value < (lowest + digit) / 10 ? lowest : value * 10 - digit;
        ++p;
    }
    if (negative)
        return value;
    // For positive text, lowest means the count saturated (or reached 2^63), so the positive
    // maximum is returned instead of a negation that would overflow.
    return value == lowest ? std::numeric_limits<juce::int64>::max() : -value;
}

// Truncates towards zero and clamps to the int32 range; NaN gives 0 and infinities give the
// matching limit.
juce::int32 XUtility::XtruncateToInt32 (double value)
{
    // NaN is the only value not equal to itself.
    if (! (value == value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<juce::int32>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<juce::int32>::min();
    return (juce::int32) value;
}

// Expects "count.characters", where count is the byte length given before the dot. Output is
// replaced only when the decode succeeds.
bool XUtility::XdecodeBase64Block (const juce::String& text, juce::MemoryBlock& output, size_t maxBytes)
{
    const int dot = text.indexOfChar ('.');
    if (dot < 0)
        return false;
    const int count = XparseLeadingInt (text.substring (0, dot));
    // Everything after the dot counts, including any padding or white space.
    const auto characters = (size_t) (text.length() - dot - 1);
    // Each character carries 6 bits; the last byte may be carried in part (the framework's
    // decoder fills the rest with zeros).
    if (count < 0 || (size_t) count > maxBytes || (size_t) count > (characters * 6 + 7) / 8)
        return false;
    // Example: 4 characters carry 24 bits, so (24 + 7) / 8 = 3 bytes at most; a count of 4 would
    // be rejected above.
    juce::MemoryBlock decoded;
    // Rebuilt as the count read above plus the original text from the dot on, so leading white
    // space or a sign before the count does not reach the framework's decoder.
    if (! decoded.fromBase64Encoding (juce::String (count) + text.substring (dot)))
        return false;
    output = std::move (decoded);
    return true;
}

// Only digits, '.' and '-', a minus sign only in front, and at most one point: "-1.5" passes,
// while "1-2" and "1.2.3" fail.
bool XUtility::XisDoubleNumberString (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly (C_validDoubleChar))
        return false;
    if (text.lastIndexOfChar ('-') > 0)
        return false;
    return text.indexOfChar ('.') == text.lastIndexOfChar ('.');
}

// Stops at the first 0x00 or 0xFF byte, so fixed-size fields filled with either byte give only
// their text.
juce::String XUtility::XcreateStringFromCharArray (const void* data, int length)
{
    if (data == nullptr || length <= 0)
        return C_stringEmpty;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    int end = 0;
    while (end < length && bytes[end] != 0x00 && bytes[end] != 0xFF)
        ++end;
    return XcreateStringFromBytes (bytes, (size_t) end);
}

// Stops at the first zero byte; valid UTF-8 is decoded as UTF-8 and anything else is read as
// Latin-1.
juce::String XUtility::XcreateStringFromBytes (const void* data, size_t length)
{
    if (data == nullptr || length == 0)
        return C_stringEmpty;
    const auto* chars = static_cast<const char*> (data);
    if (const void* zero = std::memchr (chars, 0, length))
        length = (size_t) (static_cast<const char*> (zero) - chars);
    const int count = (int) juce::jmin (length, (size_t) INT_MAX);
    if (juce::CharPointer_UTF8::isValidString (chars, count))
        return juce::String::fromUTF8 (chars, count);
    // Not UTF-8: take the bytes as Latin-1 rather than decode garbage.
    return XcreateStringFromLatin1 (chars, (size_t) count);
}

juce::String XUtility::XcreateStringFromLatin1 (const void* data, size_t length)
{
    if (data == nullptr || length == 0)
        return C_stringEmpty;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (const void* zero = std::memchr (bytes, 0, length))
        length = (size_t) (static_cast<const juce::uint8*> (zero) - bytes);
    // Bytes below 0x80 are their own UTF-8; the others take two bytes.
    juce::HeapBlock<char> utf8 (length * 2 + 1);
    size_t used = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const auto b = bytes[i];
        if (b < 0x80)
        {
            utf8[used++] = (char) b;
        }
        else
        {
            utf8[used++] = (char) (0xC0 | (b >> 6));
            utf8[used++] = (char) (0x80 | (b & 0x3F));
        }
    }
    return juce::String::fromUTF8 (utf8.get(), (int) juce::jmin (used, (size_t) INT_MAX));
}

// Returns false if the name holds any of '=', '"' or space; message then lists the offending
// characters, each once, in that order.
bool XUtility::Xvalidate3rdPartyControlName (const juce::String& name, juce::String& message)
{
    juce::String offending;
    for (auto c : { C_invalid3rdPartyNameChar[0], C_invalid3rdPartyNameChar[1], C_invalid3rdPartyNameChar[2] })
        if (name.containsChar (c))
            offending += juce::String::charToString (c);
    if (offending.isEmpty())
        return true;
    message = offending;
    return false;
}

void XUtility::XdumpBuffer (const juce::String& title, const void* data, juce::uint32 length)
{
    juce::ignoreUnused (title, data, length);
}

//==============================================================================
void XUtility::XgetSystemFilteredMacAddressList (juce::StringArray& list)
{
    // The list is cleared first, so a failing interface query leaves it empty.
    list.clear();
    juce::Array<XHostInterfaceEntry> entries;
    if (! XHostInterfaces::XgetSource()->XlistAddresses (entries))
        return;

    juce::Array<juce::MACAddress> addresses;
    for (const auto& e : entries)
    {
        // Only Ethernet link-layer entries with a six-byte hardware address count; null addresses
        // and repeats are dropped.
        if (e.kind != XHostInterfaceEntry::LINK || ! e.ethernet || e.hardwareAddressLength != 6)
            continue;
        const juce::MACAddress address (e.hardwareAddress);
        if (address.isNull())
            continue;
        addresses.addIfNotAlreadyThere (address);
    }
    for (const auto& address : addresses)
    {
        const auto text = address.toString();
        // The all-zero address in its text form is dropped as well.
        if (text != C_filterOutMACs[0])
            list.add (text);
    }
}

void XUtility::XgetSystemFilteredIPAddressList (juce::StringArray& list)
{
    list.clear();
    juce::Array<XHostInterfaceEntry> entries;
    if (! XHostInterfaces::XgetSource()->XlistAddresses (entries))
        return;

    juce::Array<juce::uint32> addresses;
    juce::Array<XHostInterfaceEntry> unique;
    for (const auto& e : entries)
    {
        if (e.kind != XHostInterfaceEntry::IPV4)
            continue;
        // Packs the four bytes into one number so that duplicates can be found by value.
        const auto key = (juce::uint32) e.ipv4[0] << 24 | (juce::uint32) e.ipv4[1] << 16
                       | (juce::uint32) e.ipv4[2] << 8 | (juce::uint32) e.ipv4[3];
        if (key == 0xFFFFFFFFu || addresses.contains (key))
            continue;
        addresses.add (key);
        unique.add (e);
    }
    for (const auto& e : unique)
    {
        const auto text = XconvertIpAddressToString (e.ipv4);
        if (text == C_filterOutIPs[0] || text == C_filterOutIPs[1])
            continue;
        // First octet 224 to 239 is the IPv4 multicast range.
        if (e.ipv4[0] >= 224 && e.ipv4[0] <= 239)
            continue;
        list.add (text);
    }
}

// True if timeText lies strictly within 30 seconds either side of the local clock; deviceIsAhead
// is set when it is more than 30 seconds ahead. Comparing as text needs timeText in C_timeFormat.
bool XUtility::XvalidateTimeWithSystemClock (const juce::String& timeText, bool& deviceIsAhead)
{
    const auto now = juce::Time::currentTimeMillis();
    const auto upper = formatLocalTime (now + 30000, C_timeFormat);
    const auto lower = formatLocalTime (now - 30000, C_timeFormat);
    deviceIsAhead = timeText.compare (upper) > 0;
    return timeText.compare (lower) > 0 && timeText.compare (upper) < 0;
}

juce::String XUtility::XgenerateFileHashCode (const juce::File& file)
{
    // A missing, unreadable or empty file gives the empty string, as does one that could not be
    // read to the end.
    if (! file.existsAsFile())
        return C_stringEmpty;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return C_stringEmpty;
    const auto size = in.getTotalLength();
    if (size <= 0)
        return C_stringEmpty;

    juce::BufferedInputStream buffered (in, 1 << 16);
    // A length of -1 reads the stream to its end; the position check below confirms the whole file
    // went into the digest.
    const juce::MD5 md5 (buffered, -1);
    if (buffered.getPosition() != size)
        return C_stringEmpty;
    return md5.toHexString();
}

// Folds the MD5 hex text of the data into 64 bits as h * 101 + character, wrapping modulo 2^64.
// Null data or a length of zero or less hashes as empty input.
juce::int64 XUtility::Xgenerate64BitHashForMemoryBlock (const void* data, juce::int64 length)
{
    const auto size = (data == nullptr || length <= 0) ? (size_t) 0 : (size_t) length;
    const auto hex = juce::MD5 (size > 0 ? data : "", size).toHexString();
    juce::uint64 h = 0;
    for (auto p = hex.getCharPointer(); ! p.isEmpty(); )
        h = h * 101 + (juce::uint64) p.getAndAdvance();
    return (juce::int64) h;
}

// Decompresses only the first entry of a zip held in memory, if it declares 1 to maxOutputSize
// bytes; output is replaced only on success.
bool XUtility::XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& output, size_t maxOutputSize)
{
    if (data == nullptr || size == 0)
        return false;

    // The false flag reads the caller's bytes in place, so data must stay valid until this
    // function returns.
    juce::MemoryInputStream source (data, size, false);
    juce::ZipFile zip (source);
    const auto* entry = zip.getEntry (0);
    if (entry == nullptr)
        return false;

    const auto declared = entry->uncompressedSize;
    if (declared < 1)
        return false;
    // The declared size is checked before any allocation, so an oversized directory entry never
    // allocates its claimed size.
    if ((juce::uint64) declared > (juce::uint64) maxOutputSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipMemoryToMemory: Entry size " + juce::String (declared)
                                       + " exceeds the limit of " + juce::String ((juce::int64) maxOutputSize));
        return false;
    }

    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
    if (in == nullptr)
        return false;

    juce::MemoryBlock result;
    try
    {
        result.setSize ((size_t) declared, false);
    }
    catch (const std::bad_alloc&)
    {
        XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipMemoryToMemory: Cannot allocate " + juce::String (declared) + " bytes");
        return false;
    }

    juce::int64 done = 0;
    while (done < declared)
    {
        // Reads at most 1 MiB per call; a read of zero or less ends the loop early, and the size
        // check below then fails the call.
        const auto chunk = (int) juce::jmin ((juce::int64) (1 << 20), declared - done);
        const auto got = in->read (static_cast<char*> (result.getData()) + done, chunk);
        if (got <= 0)
            break;
        done += got;
    }
    if (done != declared)
        return false;

    // More data than the entry declares: the directory lies, refuse the entry.
    char extra = 0;
    if (in->read (&extra, 1) > 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XUtility::XunzipMemoryToMemory: Entry holds more data than its declared size");
        return false;
    }

    output = std::move (result);
    return true;
}

// True if deviceVersion is at least requiredVersion, compared as three numbers. An empty
// requirement always passes, and an empty device version otherwise fails.
bool XUtility::XcheckDeviceVersion (const juce::String& requiredVersion, const juce::String& deviceVersion)
{
    if (requiredVersion.isEmpty())
        return true;
    if (deviceVersion.isEmpty())
        return false;

    // One pass over the text (indexing a String by position walks it from the start each time).
    auto split = [] (const juce::String& text, int* parts)
    {
        parts[0] = parts[1] = parts[2] = 0;
        int index = 0;
        auto start = text.getCharPointer();
        for (auto p = start; index < 3; ++p)
        {
            const auto c = *p;
            if (c == 0 || C_versionSeparatorChar.containsChar (c))
            {
                // Each part is parsed by its leading digits, so "3rc1" gives 3 and a part without
                // digits gives 0.
                parts[index++] = XUtility::XparseLeadingInt (juce::String (start, p));
                if (c == 0)
                    break;
                start = p + 1;
            }
        }
    };

    int r[3], d[3];
    split (requiredVersion, r);
    split (deviceVersion, d);
    // Example: required "2.0.5" and device "2.1" differ first in the second part, 1 > 0, so the
    // result is true.
    if (d[0] != r[0])
        return d[0] > r[0];
    if (d[1] != r[1])
        return d[1] > r[1];
    return d[2] >= r[2];
}

// stat follows symbolic links, so a link to a regular file passes; size, if asked for, gets the
// file's size.
bool XUtility::XisRegularFile (const juce::File& file, juce::int64* size)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;
    if (size != nullptr)
        *size = (juce::int64) info.st_size;
    return true;
}

// Reads a whole regular file of at most maxBytes bytes. size gets the size stat reported, or on
// success the bytes read. data is replaced only on success.
XUtility::XReadFileResult XUtility::XreadRegularFile (const juce::File& file, juce::int64 maxBytes,
                                                      juce::MemoryBlock& data, juce::int64& size)
{
    size = 0;
    const auto path = file.getFullPathName();
    struct stat info {};
    // Missing paths and directories both count as not found; other non-regular kinds (devices,
    // pipes) get XREAD_NOT_REGULAR below.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || S_ISDIR (info.st_mode))
        return XREAD_NOT_FOUND;
    size = (juce::int64) info.st_size;
    if (! S_ISREG (info.st_mode))
        return XREAD_NOT_REGULAR;
    if (size > maxBytes)
        return XREAD_TOO_LARGE;

    // Not blocking on open, and checked again on what was opened (the path may have changed).
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return XREAD_FAILED;
    struct stat opened {};
    if (::fstat (fd, &opened) != 0 || ! S_ISREG (opened.st_mode))
    {
        ::close (fd);
        return XREAD_NOT_REGULAR;
    }

    // One byte more than the stated size (capped at maxBytes + 1), so the read that returns 0
    // confirms the end without growing the buffer.
    juce::MemoryBlock buffer ((size_t) juce::jlimit ((juce::int64) 0, maxBytes + 1, (juce::int64) opened.st_size + 1));
    juce::int64 total = 0;
    for (;;)
    {
        // The buffer grows only when full: by doubling plus 4096, never past maxBytes + 1. Filling
        // maxBytes + 1 bytes means the file grew past the limit.
        if (total == (juce::int64) buffer.getSize())
        {
            // Example: maxBytes 100 and a file stated as 50 bytes give a 51-byte buffer. If the
            // file has grown, it fills, grows to 101 and fills again, and the read ends with
            // XREAD_TOO_LARGE.
            if (total > maxBytes)
                break;
            buffer.setSize ((size_t) juce::jmin (maxBytes + 1, total * 2 + 4096));
        }
        const auto got = ::read (fd, static_cast<char*> (buffer.getData()) + total, (size_t) ((juce::int64) buffer.getSize() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            ::close (fd);
            return XREAD_FAILED;
        }
        if (got == 0)
            break;
        total += got;
    }
    ::close (fd);
    if (total > maxBytes)
    {
        // Reports at least the bytes actually read, which can exceed the size stat gave before the
        // read.
        size = juce::jmax (size, total);
        return XREAD_TOO_LARGE;
    }
    buffer.setSize ((size_t) total);
    data = std::move (buffer);
    size = total;
    return XREAD_DONE;
}

// Writes through writer into temporary, checks the result on disk, then renames it over target.
// temporary is deleted on each failure path after it is created.
XUtility::XReplaceResult XUtility::XreplaceFileThroughTemporary (const juce::File& target, const juce::File& temporary,
                                                                 const std::function<bool (juce::FileOutputStream&)>& writer,
                                                                 bool ownerOnly)
{
    if (! temporary.getParentDirectory().isDirectory() || ! temporary.create().wasOk() || ! temporary.existsAsFile())
        return XREPLACE_NOT_WRITTEN;
    if (ownerOnly)
        ::chmod (temporary.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR);

    bool written = false;
    juce::int64 expectedSize = -1;
    {
        juce::FileOutputStream stream (temporary, 32768);
        // An existing file is opened at its end: start it afresh. A fresh one is empty already
        // (the stream's truncation would sync it to disk once more for nothing).
        if (stream.openedOk() && (stream.getPosition() == 0 || (stream.setPosition (0) && stream.truncate().wasOk())))
        {
            // A null writer, or one returning false, fails the write; the stream is still flushed
            // so its state is final.
            written = writer != nullptr && writer (stream);
            // Buffered writes fail only when flushed: the file counts as written only then.
            stream.flush();
            written = written && stream.getStatus().wasOk();
            // The stream position after writing is the byte count the file must hold; the stream
            // closes at the end of this block, before the size is read.
            expectedSize = stream.getPosition();
        }
    }
    // A short write (a full disk, a file size limit) is no error to the stream: the file
    // on disk must hold every byte.
    written = written && temporary.getSize() >= expectedSize;
    if (! written)
    {
        temporary.deleteFile();
        return XREPLACE_NOT_WRITTEN;
    }
    // A rename over the target, so a reader sees the old file or the new one, never a part.
    if (target.isDirectory() || ! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return XREPLACE_NOT_MOVED;
    }
    return XREPLACE_DONE;
}

//==============================================================================
bool XUtility::XobtainNextTargetDataPairFromBuffer (const juce::uint8* buffer, juce::uint32 bufferLength,
                                                    juce::uint32& position,
                                                    const juce::uint8*& target, juce::uint32& targetLength,
                                                    const juce::uint8*& value, juce::uint32& valueLength)
{
    target = nullptr;
    targetLength = 0;
    value = nullptr;
    valueLength = 0;

    const auto n = bufferLength;
    const auto p = position;
    // Each pair must start with '/'; parsing stops at the end of the buffer or at anything else.
    if (buffer == nullptr || p >= n || buffer[p] != '/')
        return false;

    juce::uint32 colon = p + 1;
    for (; colon < n; ++colon)
    {
        const auto c = buffer[colon];
        if (c == ':')
            break;
        // A ';' or '\r' before any colon means the segment has no value part.
        if (c == ';' || c == '\r')
            return false;
    }
    if (colon >= n)
        return false;

    const juce::uint32 v = colon + 1;
    if (v >= n)
        return false;

    const bool binary = isBinaryTarget (buffer + p, colon - p);
    juce::uint32 e = v;
    juce::uint32 next = 0;
    if (! binary)
    {
        // Example: "/A:5;/B:6\r" at position 0 gives target "/A", value "5" and next position 5.
        // At position 5 it gives "/B", "6" and position 9, still on the '\r', so a call there
        // returns false.
        while (e < n && buffer[e] != ';' && buffer[e] != '\r')
            ++e;
        if (e >= n)
            return false;
        // Only ';' is stepped over; after '\r' the next call starts on the '\r' and fails, which
        // ends the stream.
        next = e + (buffer[e] == ';' ? 1u : 0u);
    }
    else
    {
        // Binary values may hold ';' and '\r', so only a zero byte ends them; without one, the
        // value stops before the buffer's last byte.
        while (e < n - 1 && buffer[e] != 0x00)
            ++e;
        next = e + 1;
        // A ';' straight after the zero byte is skipped too.
        if (next < n && buffer[next] == ';')
            ++next;
    }

    target = buffer + p;
    targetLength = colon - p;
    valueLength = e - v;
    // An empty value is returned as null with length 0.
    value = valueLength > 0 ? buffer + v : nullptr;
    position = next;
    return true;
}

// Appends "target:value\r" at position, the form that XobtainNextTargetDataPairFromBuffer reads.
// Returns false, writing nothing, if the bytes do not fit.
bool XUtility::XaddNextNumericSegmentToBuffer (juce::uint8* buffer, juce::uint32 bufferSize, juce::uint32& position,
                                               const juce::uint8* target, juce::uint32 targetLength,
                                               const juce::uint8* value, juce::uint32 valueLength)
{
    if (buffer == nullptr || (target == nullptr && targetLength > 0) || (value == nullptr && valueLength > 0))
        return false;
    // The two extra bytes are the ':' and the closing '\r'; 64-bit arithmetic keeps the sum from
    // wrapping.
    if ((juce::uint64) position + targetLength + valueLength + 2 > (juce::uint64) bufferSize)
        return false;

    if (target != nullptr && isBinaryTarget (target, targetLength))
        XLogger::Xlog (XLOG_ERROR, "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!");

    auto p = position;
    // Turns the previous segment's closing '\r' into ';'. Example: after "/A:5\r" at position 5,
    // adding "/B","6" gives "/A:5;/B:6\r" and position 10.
    if (p > 0)
        buffer[p - 1] = ';';
    if (targetLength > 0)
        std::memcpy (buffer + p, target, targetLength);
    p += targetLength;
    buffer[p++] = ':';
    if (valueLength > 0)
        std::memcpy (buffer + p, value, valueLength);
    p += valueLength;
    buffer[p++] = '\r';
    position = p;
    return true;
}

//==============================================================================
const juce::String XUtility::C_defaultColourName ("DEFAULT");
const juce::String XUtility::C_transparentColourName ("TransparentBlack");

// Case-insensitive lookup by colour name; the alpha byte is masked off, and an unknown name gives
// 0xFFFFFF.
juce::uint32 XUtility::XgetColourRGB (const juce::String& colourName)
{
    for (int i = 0; i < C_numColours; ++i)
        if (colourName.equalsIgnoreCase (C_colourNameString[i]))
            return C_colourARGB[i] & 0xFFFFFFu;
    return 0xFFFFFFu;
}

// Index i holds ID i + 1; C_colourNameString and C_colourARGB are read with the same index.
const juce::int32 XUtility::C_colourID[XUtility::C_numColours] =
{
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
    57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70,
    71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
    85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98,
    99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
    113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
    127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
};

const juce::String XUtility::C_colourNameString[XUtility::C_numColours] =
{
    "DEFAULT", "TransparentBlack", "AliceBlue", "AntiqueWhite", "Aqua",
    "Aquamarine", "Azure", "Beige", "Bisque", "Black",
    "BlanchedAlmond", "Blue", "BlueViolet", "Brown", "BurlyWood",
    "CadetBlue", "Chartreuse", "Chocolate", "Coral", "CornflowerBlue",
    "Cornsilk", "Crimson", "Cyan", "DarkBlue", "DarkCyan",
    "DarkGoldenRod", "DarkGrey", "DarkGreen", "DarkKhaki", "DarkMagenta",
    "DarkOliveGreen", "DarkOrange", "DarkOrchid", "DarkRed", "DarkSalmon",
    "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGrey", "DarkTurquoise", "DarkViolet",
    "DeepPink", "DeepSkyBlue", "DimGrey", "DodgerBlue", "FireBrick",
    "FloralWhite", "ForestGreen", "Fuchsia", "Gainsboro", "Gold",
    "GoldenRod", "Grey", "Green", "GreenYellow", "HoneyDew",
    "HotPink", "IndianRed", "Indigo", "Ivory", "Khaki",
    "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon", "LightBlue",
    "LightCoral", "LightCyan", "LightGoldenRodYellow", "LightGrey", "LightGreen",
    "LightPink", "LightSalmon", "LightSeaGreen", "LightSkyBlue", "LightSlateGrey",
    "LightSteelBlue", "LightYellow", "Lime", "LimeGreen", "Linen",
    "Magenta", "Maroon", "MediumAquaMarine", "MediumBlue", "MediumOrchid",
    "MediumPurple", "MediumSeaGreen", "MediumSlateBlue", "MediumSpringGreen", "MediumTurquoise",
    "MediumVioletRed", "MidnightBlue", "MintCream", "MistyRose", "NavajoWhite",
    "Navy", "OldLace", "Olive", "OliveDrab", "Orange",
    "OrangeRed", "Orchid", "PaleGoldenRod", "PaleGreen", "PaleTurquoise",
    "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru", "Pink",
    "Plum", "PowderBlue", "Purple", "Red", "RosyBrown",
    "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen",
    "SeaShell", "Sienna", "Silver", "SkyBlue", "SlateBlue",
    "SlateGrey", "Snow", "SpringGreen", "SteelBlue", "Tan",
    "Teal", "Thistle", "Tomato", "Turquoise", "Violet",
    "Wheat", "White", "WhiteSmoke", "Yellow", "YellowGreen",
};

const juce::uint32 XUtility::C_colourARGB[XUtility::C_numColours] =
{
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFF0F8FF, 0xFFFAEBD7, 0xFF00FFFF, 0xFF7FFFD4, 0xFFF0FFFF,
    0xFFF5F5DC, 0xFFFFE4C4, 0xFF000000, 0xFFFFEBCD, 0xFF0000FF, 0xFF8A2BE2, 0xFFA52A2A,
    0xFFDEB887, 0xFF5F9EA0, 0xFF7FFF00, 0xFFD2691E, 0xFFFF7F50, 0xFF6495ED, 0xFFFFF8DC,
    0xFFDC143C, 0xFF00FFFF, 0xFF00008B, 0xFF008B8B, 0xFFB8860B, 0xFFA9A9A9, 0xFF006400,
    0xFFBDB76B, 0xFF8B008B, 0xFF556B2F, 0xFFFF8C00, 0xFF9932CC, 0xFF8B0000, 0xFFE9967A,
    0xFF8FBC8F, 0xFF483D8B, 0xFF2F4F4F, 0xFF00CED1, 0xFF9400D3, 0xFFFF1493, 0xFF00BFFF,
    0xFF696969, 0xFF1E90FF, 0xFFB22222, 0xFFFFFAF0, 0xFF228B22, 0xFFFF00FF, 0xFFDCDCDC,
    0xFFFFD700, 0xFFDAA520, 0xFF808080, 0xFF008000, 0xFFADFF2F, 0xFFF0FFF0, 0xFFFF69B4,
    0xFFCD5C5C, 0xFF4B0082, 0xFFFFFFF0, 0xFFF0E68C, 0xFFE6E6FA, 0xFFFFF0F5, 0xFF7CFC00,
    0xFFFFFACD, 0xFFADD8E6, 0xFFF08080, 0xFFE0FFFF, 0xFFFAFAD2, 0xFFD3D3D3, 0xFF90EE90,
    0xFFFFB6C1, 0xFFFFA07A, 0xFF20B2AA, 0xFF87CEFA, 0xFF778899, 0xFFB0C4DE, 0xFFFFFFE0,
    0xFF00FF00, 0xFF32CD32, 0xFFFAF0E6, 0xFFFF00FF, 0xFF800000, 0xFF66CDAA, 0xFF0000CD,
    0xFFBA55D3, 0xFF9370DB, 0xFF3CB371, 0xFF7B68EE, 0xFF00FA9A, 0xFF48D1CC, 0xFFC71585,
    0xFF191970, 0xFFF5FFFA, 0xFFFFE4E1, 0xFFFFDEAD, 0xFF000080, 0xFFFDF5E6, 0xFF808000,
    0xFF6B8E23, 0xFFFFA500, 0xFFFF4500, 0xFFDA70D6, 0xFFEEE8AA, 0xFF98FB98, 0xFFAFEEEE,
    0xFFDB7093, 0xFFFFEFD5, 0xFFFFDAB9, 0xFFCD853F, 0xFFFFC0CB, 0xFFDDA0DD, 0xFFB0E0E6,
    0xFF800080, 0xFFFF0000, 0xFFBC8F8F, 0xFF4169E1, 0xFF8B4513, 0xFFFA8072, 0xFFF4A460,
    0xFF2E8B57, 0xFFFFF5EE, 0xFFA0522D, 0xFFC0C0C0, 0xFF87CEEB, 0xFF6A5ACD, 0xFF708090,
    0xFFFFFAFA, 0xFF00FF7F, 0xFF4682B4, 0xFFD2B48C, 0xFF008080, 0xFFD8BFD8, 0xFFFF6347,
    0xFF40E0D0, 0xFFEE82EE, 0xFFF5DEB3, 0xFFFFFFFF, 0xFFF5F5F5, 0xFFFFFF00, 0xFF9ACD32,
};

namespace
{
    // Builds, at compile time, each byte's remainder after eight shift-and-xor steps with the
    // reflected polynomial 0xEDB88320.
    constexpr std::array<juce::uint32, 256> makeCrcTable()
    {
        std::array<juce::uint32, 256> table {};
        for (juce::uint32 i = 0; i < 256; ++i)
        {
            juce::uint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }

    constexpr auto crcTable = makeCrcTable();
}

// The same 256 values as crcTable, copied eight per row into the class's public table.
const juce::uint32 XUtility::C_crcLookupTable[256] =
{
#define XCRC_ROW(i) crcTable[i], crcTable[i + 1], crcTable[i + 2], crcTable[i + 3], \
                    crcTable[i + 4], crcTable[i + 5], crcTable[i + 6], crcTable[i + 7]
    XCRC_ROW (0), XCRC_ROW (8), XCRC_ROW (16), XCRC_ROW (24), XCRC_ROW (32), XCRC_ROW (40), XCRC_ROW (48), XCRC_ROW (56),
    XCRC_ROW (64), XCRC_ROW (72), XCRC_ROW (80), XCRC_ROW (88), XCRC_ROW (96), XCRC_ROW (104), XCRC_ROW (112), XCRC_ROW (120),
    XCRC_ROW (128), XCRC_ROW (136), XCRC_ROW (144), XCRC_ROW (152), XCRC_ROW (160), XCRC_ROW (168), XCRC_ROW (176), XCRC_ROW (184),
    XCRC_ROW (192), XCRC_ROW (200), XCRC_ROW (208), XCRC_ROW (216), XCRC_ROW (224), XCRC_ROW (232), XCRC_ROW (240), XCRC_ROW (248)
#undef XCRC_ROW
};

// Table-driven CRC-32: starts at all ones, takes one byte per step, and inverts the result. Null
// data or zero size gives 0.
juce::uint32 XUtility::XcalculateCRC32 (const void* data, size_t size)
{
    juce::uint32 crc = 0xFFFFFFFFu;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes != nullptr)
        for (size_t i = 0; i < size; ++i)
            crc = crcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
