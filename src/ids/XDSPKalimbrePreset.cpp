/*
 * Keeps the older family's presets as fixed-size byte images and stores them in a per-device cache
 * file. Enabling a preset clears its presence byte to 0x00 and writes its name and no-mute flag;
 * values are then appended one position at a time, with fillCounts holding the next position.
 * XhasPreset, XgetPresetName and XgetPresetDataValue all check the presence byte, and value reads
 * also need the position's enable byte to be 0x00. XgenerateHash stores an MD5 text inside the
 * image, and the cache file holds count records of bufferSize bytes back to back.
 */
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>

XDSPKalimbrePreset::XDSPKalimbrePreset() = default;

XDSPKalimbrePreset::~XDSPKalimbrePreset() = default;

void XDSPKalimbrePreset::XinitializePresetHeader (juce::uint64 newDeviceID)
{
    // The buffer size of existing buffers never changes: it is the family's fixed size.
    count = C_numOfDevicePreset;
    // Both are set before the base initialization runs.
    bufferSize = C_imageSize;
    XDSPVelmarPreset::XinitializePresetHeader (newDeviceID);
}

bool XDSPKalimbrePreset::XenablePreset (juce::uint16 n, const juce::String& name, bool noMute)
{
    if (! XDSPVelmarPreset::XenablePreset (n, name, noMute))
        return false;
    auto* image = buffers[n].get();
    // 0x00 is the presence mark tested by XhasPreset and by loading; 0xFF reads as no preset in
    // XgetPresetName.
    image[0] = 0x00;
    XDeviceImageFile::XputFixedText (image + C_nameOffset, C_nameSize, name);
    // The no-mute flag takes a whole byte, 0xFF for true.
    image[C_noMuteOffset] = noMute ? 0xFF : 0x00;
    return true;
}

bool XDSPKalimbrePreset::XhasPreset (juce::uint16 n)
{
    return XDSPVelmarPreset::XhasPreset (n) && buffers[n][0] == 0x00;
}

bool XDSPKalimbrePreset::XwriteNextPresetValue (juce::uint16 n, juce::int32 value)
{
    if (! xisValid (n) || buffers[n] == nullptr)
        return false;
    const auto p = fillCounts[n];
    // fillCounts[n] is the next free position, valid from 0 to 4093; position p = 5 clears enable
    // byte 517 and stores the value big-endian in bytes 4628 to 4631.
    if (p < 0 || p >= (juce::int32) C_numOfWritableValues)
        return false;
    auto* image = buffers[n].get();
    image[C_enableOffset + (juce::uint32) p] = 0x00;
    XDeviceImageFile::XputBE32 (image + C_valueOffset + 4 * (juce::uint32) p, (juce::uint32) value);
    fillCounts[n] = p + 1;
    return true;
}

bool XDSPKalimbrePreset::XwriteNextDisabledPresetValue (juce::uint16 n)
{
    if (! xisValid (n))
        return false;
    const auto p = fillCounts[n];
    // Only advances the position and needs no buffer; the enable byte is not written, so
    // XgetPresetDataValue reports that position only if the byte already held 0x00.
    if (p < 0 || p >= (juce::int32) C_numOfWritableValues)
        return false;
    fillCounts[n] = p + 1;
    return true;
}

juce::String XDSPKalimbrePreset::XgenerateHash (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPKalimbrePreset->XgenerateHash", n);
        return XUtility::C_stringEmpty;
    }
    if (buffers[n] == nullptr)
    {
        // A missing image clears any stored hash text.
        hashTexts[n] = XUtility::C_stringEmpty;
        return hashTexts[n];
    }
    auto* image = buffers[n].get();
    // The hash field is filled with 0xFF before hashing the whole image, so a hash written earlier
    // does not change the result and the same image always gives the same text.
    std::memset (image + C_hashOffset, 0xFF, C_hashSize);
    hashTexts[n] = XDeviceImageFile::Xmd5Text (image, bufferSize);
    // The first 32 bytes of the text then replace the 0xFF fill.
    std::memcpy (image + C_hashOffset, hashTexts[n].toRawUTF8(), C_hashSize);
    return hashTexts[n];
}

juce::String XDSPKalimbrePreset::XgetPresetName (juce::uint16 n)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPKalimbrePreset->XgetPresetName", n);
        return XUtility::C_stringEmpty;
    }
    if (buffers[n] == nullptr || buffers[n][0] == 0xFF)
        return XUtility::C_stringEmpty;
    return XUtility::XcreateStringFromCharArray (buffers[n].get() + C_nameOffset, (int) C_nameSize);
}

bool XDSPKalimbrePreset::XgetPresetDataValue (juce::uint16 n, juce::uint32 i, juce::int32& value)
{
    if (! xisValid (n))
    {
        xlogInvalid ("XDSPKalimbrePreset->XgetPresetDataValue", n);
        return false;
    }
    if (i >= C_numOfWritableValues)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XgetPresetDataValue: Invalid data index:" + juce::String (i));
        return false;
    }
    if (! XhasPreset (n))
        return false;
    const auto* image = buffers[n].get();
    // Position i counts only when its enable byte is 0x00.
    if (image[C_enableOffset + i] != 0x00)
        return false;
    value = (juce::int32) XDeviceImageFile::XgetBE32 (image + C_valueOffset + 4 * i);
    return true;
}

bool XDSPKalimbrePreset::XwriteToCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Preset.dat");
    return XDeviceImageFile::XreplaceFile (file, [this] (juce::OutputStream& out)
    {
        const auto empty = xcreateBuffer();
        // Record n starts at n * bufferSize in the file, e.g. record 3 at 62976; slots without a
        // buffer are written as a freshly created buffer so later records keep their offsets.
        for (juce::uint32 n = 0; n < count && n < (juce::uint32) C_maxNumOfPreset; ++n)
        {
            const auto* record = buffers[n] != nullptr ? buffers[n].get() : empty.get();
            // A failed write stops the loop and returns false.
            if (! out.write (record, bufferSize))
                return false;
            out.flush();
        }
        return true;
    }, "XDSPKalimbrePreset->XwriteToCacheFile", "XDSPKalimbrePreset->XwriteToCacheFile: error removing old preset File:");
}

bool XDSPKalimbrePreset::XloadFromCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XloadFromCacheFile: Cannot load, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Preset.dat");
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XloadFromCacheFile: File Not Found" + file.getFileName());
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XloadFromCacheFile: cannot open File:" + file.getFileName());
        return false;
    }

    bool complete = true;
    for (juce::uint32 n = 0; n < count && n < (juce::uint32) C_maxNumOfPreset; ++n)
    {
        // Each slot's buffer is moved out and put back only when its record was read in full and
        // its presence byte is 0x00; otherwise the slot is left without a buffer.
        auto record = buffers[n] != nullptr ? std::move (buffers[n]) : xcreateBuffer();
        // After the first short read no more records are read, the remaining slots are cleared and
        // the result is false, while records already read stay loaded.
        if (complete && ! XDeviceImageFile::XreadExactly (in, record.get(), bufferSize))
        {
            XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XloadFromCacheFile: short preset File:" + file.getFileName()
                                           + " record:" + juce::String (n));
            complete = false;
        }
        // A record that is cut short, or whose presence byte is not 0x00, is no image.
        if (complete && record[0] == 0x00)
            buffers[n] = std::move (record);
    }
    return complete;
}
