/*
 * Holds third-party control configurations as one fixed-size image: a record count at the start,
 * then fixed-size records. The base fills the image with 0xFF, keeps the device ID, hashes and
 * caches the whole image, and writes the shared head of a record (name, flags, scale, range). The
 * Kalimbre class keeps a one-byte count in byte 0 and appends records after it with four numeric
 * address fields. The Orvane class keeps a big-endian two-byte count in bytes 0-1 and appends
 * records after them with a fixed-size target text.
 */
#include "ids/XDSPVelmar3rdPartyControlConfig.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include <cstring>

XDSPVelmar3rdPartyControlConfig::XDSPVelmar3rdPartyControlConfig (juce::uint32 newMaxCount, juce::uint32 newBufferSize)
    : maxCount (newMaxCount), bufferSize (newBufferSize)
{
    // Every family count starts in byte 0; the newer family clears byte 1 in its constructor.
    buffer.malloc (bufferSize);
    // Unused bytes, and so unused records, read as 0xFF.
    std::memset (buffer.get(), 0xFF, bufferSize);
    buffer[0] = 0x00;
}

XDSPVelmar3rdPartyControlConfig::~XDSPVelmar3rdPartyControlConfig() = default;

void XDSPVelmar3rdPartyControlConfig::XinitializeBuffer()
{
    // The device ID goes back to 0, so XwriteToCacheFile refuses until an ID is set again; the
    // image is refilled as in the constructor.
    deviceID = 0;
    buffer.free();
    buffer.malloc (bufferSize);
    std::memset (buffer.get(), 0xFF, bufferSize);
    buffer[0] = 0x00;
}

juce::uint32 XDSPVelmar3rdPartyControlConfig::XgetNumOfConfig() const
{
    return buffer[0];
}

juce::String XDSPVelmar3rdPartyControlConfig::XgenerateHash() const
{
    // The hash covers all bufferSize bytes, unused 0xFF records included.
    return XDeviceImageFile::Xmd5Text (buffer.get(), bufferSize);
}

bool XDSPVelmar3rdPartyControlConfig::XwriteToCacheFile()
{
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPVelmar3rdPartyControlConfig->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_3rdParty.dat");
    // The whole image is written, not just the used records.
    return XDeviceImageFile::XreplaceFile (file, [this] (juce::OutputStream& out) { return out.write (buffer.get(), bufferSize); },
                                           "XDSPVelmar3rdPartyControlConfig->XwriteToCacheFile",
                                           "XDSPVelmar3rdPartyControlConfig->XwriteToCacheFile: error removing old 3rd Party Config File:");
}

void XDSPVelmar3rdPartyControlConfig::xwriteRecordHead (juce::uint8* record, const juce::String& name, juce::uint8 flags,
                                                        juce::uint8 stringType, juce::uint8 displayDecimals, juce::uint32 scale,
                                                        juce::int32 minimum, juce::int32 maximum)
{
    // Record head layout: name in 33 bytes at 0, flags at 33, string type at 34, display decimals
    // at 35, then big-endian scale, minimum and maximum at 36, 40 and 44. A minimum of -1 is
    // stored as FF FF FF FF.
    XDeviceImageFile::XputFixedText (record, 33, name);
    record[33] = flags;
    record[34] = stringType;
    record[35] = displayDecimals;
    XDeviceImageFile::XputBE32 (record + 36, scale);
    XDeviceImageFile::XputBE32 (record + 40, (juce::uint32) minimum);
    XDeviceImageFile::XputBE32 (record + 44, (juce::uint32) maximum);
}

//==============================================================================
XDSPKalimbre3rdPartyControlConfig::XDSPKalimbre3rdPartyControlConfig()
    : XDSPVelmar3rdPartyControlConfig (C_maxCount, C_bufferSize)
{
}

bool XDSPKalimbre3rdPartyControlConfig::XwriteKalimbreNextConfigValue (const juce::String& name, juce::uint8 flags,
                                                                       juce::uint8 stringType, juce::uint8 displayDecimals,
                                                                       juce::uint32 scale, juce::int32 minimum, juce::int32 maximum,
                                                                       juce::uint16 modulePermID, juce::uint8 channel,
                                                                       juce::uint8 aux, juce::uint8 paramID)
{
    // Byte 0 is both the count and the slot index of the next record.
    const juce::uint32 k = buffer[0];
    if (k >= maxCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbre3rdPartyControlConfig->XwriteKalimbreNextConfigValue: reached max number of 3rd Party control config :"
                                       + juce::String (maxCount));
        return false;
    }
    // Records start after the one count byte: record k begins at 1 + C_recordSize * k.
    auto* record = buffer.get() + 1 + C_recordSize * k;
    xwriteRecordHead (record, name, flags, stringType, displayDecimals, scale, minimum, maximum);
    // Each address field is widened to four big-endian bytes, filling bytes 48 to 63 of the
    // record.
    XDeviceImageFile::XputBE32 (record + 48, modulePermID);
    XDeviceImageFile::XputBE32 (record + 52, channel);
    XDeviceImageFile::XputBE32 (record + 56, aux);
    XDeviceImageFile::XputBE32 (record + 60, paramID);
    // The count goes up only after the record is complete, so a refused call leaves the image
    // unchanged.
    buffer[0] = (juce::uint8) (k + 1);
    return true;
}

//==============================================================================
XDSPOrvane3rdPartyControlConfig::XDSPOrvane3rdPartyControlConfig()
    : XDSPVelmar3rdPartyControlConfig (C_maxCount, C_bufferSize)
{
    // Clears the second count byte: left at 0xFF, the big-endian count in bytes 0-1 would read
    // 0x00FF = 255 instead of 0.
    buffer[1] = 0x00;
}

void XDSPOrvane3rdPartyControlConfig::XinitializeBuffer()
{
    XDSPVelmar3rdPartyControlConfig::XinitializeBuffer();
    // Needed again because the base refill sets byte 1 back to 0xFF.
    buffer[1] = 0x00;
}

juce::uint32 XDSPOrvane3rdPartyControlConfig::XgetNumOfConfig() const
{
    return XDeviceImageFile::XgetBE16 (buffer.get());
}

bool XDSPOrvane3rdPartyControlConfig::XwriteOrvaneNextConfigValue (const juce::String& name, juce::uint8 flags,
                                                                   juce::uint8 stringType, juce::uint8 displayDecimals,
                                                                   juce::uint32 scale, juce::int32 minimum, juce::int32 maximum,
                                                                   const juce::String& target)
{
    const juce::uint32 k = XgetNumOfConfig();
    if (k >= maxCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPOrvane3rdPartyControlConfig->XwriteOrvaneNextConfigValue: reached max number of 3rd Party control config :"
                                       + juce::String (maxCount));
        return false;
    }
    // Records start after the two count bytes: record k begins at 2 + C_recordSize * k, and the
    // target text fills C_targetSize bytes from offset 48.
    auto* record = buffer.get() + 2 + C_recordSize * k;
    xwriteRecordHead (record, name, flags, stringType, displayDecimals, scale, minimum, maximum);
    XDeviceImageFile::XputFixedText (record + 48, C_targetSize, target);
    // The new count is stored big-endian over bytes 0-1, after the record is written.
    XDeviceImageFile::XputBE16 (buffer.get(), (juce::uint16) (k + 1));
    return true;
}
