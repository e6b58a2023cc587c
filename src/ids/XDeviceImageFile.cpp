/*
 * Static file and byte helpers for device images. File paths are built under the data folder of
 * the XSystemSetting singleton, after its initialization guard has run. Whole-file writes go
 * through a hidden temporary file and XUtility's replace step, and each failure is logged. Reads
 * loop until the buffer is full. MD5 sums become 32 lower-case hex characters, text is packed into
 * zero-padded fixed fields, and LF line ends are expanded to CR LF.
 */
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include <cstring>

juce::File XDeviceImageFile::XgetCacheFile (juce::uint64 deviceID, const juce::String& suffix)
{
    // Example: ID 42 with the suffix ".img" names "42.img" in the data folder.
    return XgetDataFolderFile (juce::String (deviceID) + suffix);
}

juce::File XDeviceImageFile::XgetDataFolderFile (const juce::String& name)
{
    // Runs the settings' initialization guard before their data folder is read.
    XSystemSetting::XguardInitialized();
    return juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + name);
}

bool XDeviceImageFile::XreplaceFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writer,
                                     const juce::String& context, const juce::String& replaceFailure, bool ownerOnly)
{
    // The object names a hidden file beside the target and deletes whatever is left of it.
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    // The lambda hands the replace step's FileOutputStream to the caller's writer as a plain
    // OutputStream.
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temp.getFile(),
                                                                [&writer] (juce::FileOutputStream& out) { return writer (out); },
                                                                ownerOnly);
    // The temporary file could not be written, so the target was never touched; the log names the
    // target, not the temporary file.
    if (result == XUtility::XREPLACE_NOT_WRITTEN)
    {
        XLogger::Xlog (XLOG_ERROR, context + ": cannot write File:" + target.getFileName());
        return false;
    }
    // The temporary file was written but could not be moved over the target.
    if (result == XUtility::XREPLACE_NOT_MOVED)
    {
        XLogger::Xlog (XLOG_ERROR, replaceFailure + target.getFileName());
        return false;
    }
    return true;
}

bool XDeviceImageFile::XreadExactly (juce::InputStream& in, void* destination, size_t size)
{
    auto* p = static_cast<char*> (destination);
    size_t done = 0;
    while (done < size)
    {
        // Reads at most 16 MiB per call because read takes an int count; e.g. 40 MiB takes reads
        // of 16, 16 and 8 MiB when each returns in full.
        const auto chunk = (int) juce::jmin ((size_t) (1 << 24), size - done);
        const auto got = in.read (p + done, chunk);
        // Zero or a negative count means end of stream or an error; the bytes read so far stay in
        // the destination.
        if (got <= 0)
            return false;
        done += (size_t) got;
    }
    return true;
}

juce::String XDeviceImageFile::Xmd5Text (const void* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    // Null data or a zero size hashes the empty input, so the result is still 32 characters.
    const auto md5 = (data != nullptr && size > 0) ? juce::MD5 (data, size) : juce::MD5 ("", 0);
    const auto raw = md5.getRawChecksumData();
    char text[33];
    // Each of the 16 digest bytes becomes two characters, high nibble first; e.g. 0x3C gives "3c".
    for (int i = 0; i < 16; ++i)
    {
        const auto b = static_cast<const juce::uint8*> (raw.getData())[i];
        text[2 * i] = digits[b >> 4];
        text[2 * i + 1] = digits[b & 15];
    }
    text[32] = 0;
    return juce::String (text);
}

void XDeviceImageFile::XputFixedText (juce::uint8* field, size_t width, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // The length counts UTF-8 bytes, not characters; e.g. with width 4, "ab" gives a, b, 0, 0, and
    // "abcdef" gives abcd.
    const size_t length = juce::jmin (width, (size_t) text.getNumBytesAsUTF8());
    std::memcpy (field, utf8.getAddress(), length);
    std::memset (field + length, 0, width - length);
}

void XDeviceImageFile::XappendCrLfText (juce::MemoryOutputStream& out, const char* text)
{
    for (const char* p = text; *p != 0; ++p)
    {
        // A CR is added only before an LF that lacks one, so "a\nb\r\nc" becomes "a\r\nb\r\nc" and
        // existing CR LF pairs are not doubled.
        if (*p == '\n' && (p == text || p[-1] != '\r'))
            out.writeByte ('\r');
        out.writeByte (*p);
    }
}
