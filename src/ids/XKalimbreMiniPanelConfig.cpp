/*
 * Keeps the mini panel's configuration bytes in a fixed buffer and moves them to and from a
 * per-device cache file, hashing the used part rounded up to whole blocks.
 */
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

XKalimbreMiniPanelConfig::XKalimbreMiniPanelConfig()
{
    // A fresh buffer is all 0xFF, so bytes past the used size that a rounded hash or write covers
    // stay 0xFF until something is written there.
    std::memset (buffer, 0xFF, sizeof (buffer));
}

XKalimbreMiniPanelConfig::~XKalimbreMiniPanelConfig() = default;

bool XKalimbreMiniPanelConfig::xgetCoveredSize (juce::uint32& size, const char* context) const
{
    if (usedSize > C_bufferSize)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (context) + ": Invalid used size :" + juce::String (usedSize));
        return false;
    }
    // Rounds up to a whole block: a used size of 1500 gives (1500 + 1023) / 1024 * 1024 = 2048, 0
    // gives 0 and the full 15360 stays 15360; the test above keeps the sum from overflowing.
    size = (usedSize + C_blockSize - 1) / C_blockSize * C_blockSize;
    return true;
}

juce::String XKalimbreMiniPanelConfig::XgenerateHash()
{
    juce::uint32 size = 0;
    if (! xgetCoveredSize (size, "XKalimbreMiniPanelConfig->XgenerateHash"))
    {
        hash = XUtility::C_stringEmpty;
        return hash;
    }
    hash = XDeviceImageFile::Xmd5Text (buffer, size);
    return hash;
}

bool XKalimbreMiniPanelConfig::XwriteToCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniPanelConfig->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    juce::uint32 size = 0;
    if (! xgetCoveredSize (size, "XKalimbreMiniPanelConfig->XwriteToCacheFile"))
        return false;
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_MiniPanel.dat");
    // A covered size of 0 writes an empty file without calling write.
    return XDeviceImageFile::XreplaceFile (file, [this, size] (juce::OutputStream& out) { return size == 0 || out.write (buffer, size); },
                                           "XKalimbreMiniPanelConfig->XwriteToCacheFile",
                                           "XKalimbreMiniPanelConfig->XwriteToCacheFile: error removing old mini panel File:");
}

bool XKalimbreMiniPanelConfig::XloadFromCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniPanelConfig->XloadFromCacheFile: Cannot load, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_MiniPanel.dat");
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniPanelConfig->XloadFromCacheFile: File Not Found" + file.getFileName());
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniPanelConfig->XloadFromCacheFile: cannot open File:" + file.getFileName());
        return false;
    }
    const auto length = in.getTotalLength();
    // A file longer than the buffer is refused and resets the used size to 0; the buffer's bytes
    // stay as they were.
    if (length > (juce::int64) C_bufferSize || length < 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniPanelConfig->XloadFromCacheFile: cache file size too large");
        usedSize = 0;
        return false;
    }
    // Reading into a local array first means a short read leaves the buffer untouched; only a full
    // read is copied in and sets the used size, and bytes past it keep their earlier contents.
    juce::uint8 data[C_bufferSize];
    if (! XDeviceImageFile::XreadExactly (in, data, (size_t) length))
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbreMiniPanelConfig->XloadFromCacheFile: short read of File:" + file.getFileName());
        usedSize = 0;
        return false;
    }
    std::memcpy (buffer, data, (size_t) length);
    usedSize = (juce::uint32) length;
    return true;
}
