/*
 * Holds a schematic as an owned copy of its bytes and moves it to and from the per-device cache
 * file; both cache methods refuse device ID 0. The stored hash is refreshed only by XgenerateHash.
 * It stays stale after XsetData or a load until that method is called.
 */
#include "ids/XDSPVelmarSchematic.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include <cstring>

XDSPVelmarSchematic::XDSPVelmarSchematic() = default;

XDSPVelmarSchematic::~XDSPVelmarSchematic() = default;

juce::String XDSPVelmarSchematic::XgenerateHash()
{
    hash = XDeviceImageFile::Xmd5Text (data.get(), size);
    return hash;
}

void XDSPVelmarSchematic::XsetData (const void* newData, juce::uint32 newSize)
{
    // The old bytes go first, so null or zero-length input leaves the object empty with size 0
    // instead of keeping the previous data.
    data.free();
    size = 0;
    if (newData == nullptr || newSize == 0)
        return;
    data.malloc (newSize);
    std::memcpy (data.get(), newData, newSize);
    size = newSize;
}

bool XDSPVelmarSchematic::XwriteToCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarSchematic->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Schematic.xml");
    // For size 0 the writer returns true without writing anything, so an empty schematic does not
    // fail the replacement.
    return XDeviceImageFile::XreplaceFile (file, [this] (juce::OutputStream& out) { return size == 0 || out.write (data.get(), size); },
                                           "XDSPVelmarSchematic->XwriteToCacheFile",
                                           "XDSPVelmarSchematic->XwriteToCacheFile: error removing old schematic File:");
}

bool XDSPVelmarSchematic::XloadFromCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarSchematic->XloadFromCacheFile: Cannot load, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Schematic.xml");
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarSchematic->XloadFromCacheFile: File Not Found" + file.getFileName());
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarSchematic->XloadFromCacheFile: cannot open File:" + file.getFileName());
        return false;
    }
    const auto length = in.getTotalLength();
    // Files above 64 MiB are refused, which keeps both the allocation and the uint32 size bounded.
    if (length < 0 || length > C_maxSchematicSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarSchematic->XloadFromCacheFile: Invalid file size :" + juce::String (length));
        return false;
    }
    juce::HeapBlock<juce::uint8> newData ((size_t) length + 1);
    if (! XDeviceImageFile::XreadExactly (in, newData.get(), (size_t) length))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmarSchematic->XloadFromCacheFile: short read of File:" + file.getFileName());
        return false;
    }
    // The new bytes are swapped in only after a complete read, so every failure above leaves the
    // previous data and size in place.
    data.swapWith (newData);
    size = (juce::uint32) length;
    return true;
}
