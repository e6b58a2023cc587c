#include "foundation/XUtility.h"
#include "foundation/XLogger.h"
#include <sys/time.h>
#include <array>
#include <cstring>
#include <ctime>

const juce::String XUtility::C_stringEmpty ("");
const juce::String XUtility::C_ctlTargetPrefix ("/CTL");
const juce::String XUtility::C_d_bTargetPrefix ("/D_B");

namespace
{
    bool isBinaryTarget (const juce::uint8* target, juce::uint32 length)
    {
        return length >= 4 && (std::memcmp (target, "/CTL", 4) == 0 || std::memcmp (target, "/D_B", 4) == 0);
    }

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

juce::String XUtility::XgetCurrentTimeStamp()
{
    struct timeval tv {};
    ::gettimeofday (&tv, nullptr);
    const long long ms = (long long) tv.tv_sec * 1000 + tv.tv_usec / 1000;
    const time_t seconds = (time_t) (ms / 1000);

    struct tm local {};
    if (::localtime_r (&seconds, &local) == nullptr)
    {
        local = {};
        local.tm_year = 0;
    }
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%4d-%02d-%02d %02d:%02d:%02d.%03d",
                   local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   (int) ((ms / 1000) % 60), (int) (ms % 1000));
    return buffer;
}

juce::String XUtility::XcreateStringFromCharArray (const void* data, int length)
{
    if (data == nullptr || length <= 0)
        return C_stringEmpty;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    int end = 0;
    while (end < length && bytes[end] != 0x00 && bytes[end] != 0xFF)
        ++end;
    const auto* chars = reinterpret_cast<const char*> (bytes);
    if (juce::CharPointer_UTF8::isValidString (chars, end))
        return juce::String::fromUTF8 (chars, end);

    // Not UTF-8: take the bytes as Latin-1 rather than decode garbage.
    juce::String text;
    text.preallocateBytes ((size_t) end * 2);
    for (int i = 0; i < end; ++i)
        text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    return text;
}

bool XUtility::XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& output, size_t maxOutputSize)
{
    if (data == nullptr || size == 0)
        return false;

    juce::MemoryInputStream source (data, size, false);
    juce::ZipFile zip (source);
    const auto* entry = zip.getEntry (0);
    if (entry == nullptr)
        return false;

    const auto declared = entry->uncompressedSize;
    if (declared < 1)
        return false;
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
    if (buffer == nullptr || p >= n || buffer[p] != '/')
        return false;

    juce::uint32 colon = p + 1;
    for (; colon < n; ++colon)
    {
        const auto c = buffer[colon];
        if (c == ':')
            break;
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
        while (e < n && buffer[e] != ';' && buffer[e] != '\r')
            ++e;
        if (e >= n)
            return false;
        next = e + (buffer[e] == ';' ? 1u : 0u);
    }
    else
    {
        while (e < n - 1 && buffer[e] != 0x00)
            ++e;
        next = e + 1;
        if (next < n && buffer[next] == ';')
            ++next;
    }

    target = buffer + p;
    targetLength = colon - p;
    valueLength = e - v;
    value = valueLength > 0 ? buffer + v : nullptr;
    position = next;
    return true;
}

bool XUtility::XaddNextNumericSegmentToBuffer (juce::uint8* buffer, juce::uint32 bufferSize, juce::uint32& position,
                                               const juce::uint8* target, juce::uint32 targetLength,
                                               const juce::uint8* value, juce::uint32 valueLength)
{
    if (buffer == nullptr || (target == nullptr && targetLength > 0) || (value == nullptr && valueLength > 0))
        return false;
    if ((juce::uint64) position + targetLength + valueLength + 2 > (juce::uint64) bufferSize)
        return false;

    if (target != nullptr && isBinaryTarget (target, targetLength))
        XLogger::Xlog (XLOG_ERROR, "Detected writing numeric data to CTL and D_B target. Warning this can cause error !!!!");

    auto p = position;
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

juce::uint32 XUtility::XcalculateCRC32 (const void* data, size_t size)
{
    juce::uint32 crc = 0xFFFFFFFFu;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes != nullptr)
        for (size_t i = 0; i < size; ++i)
            crc = crcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
