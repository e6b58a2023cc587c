/*
 * Holds a panel's configuration and protocol bytes, hashes the configuration and writes it to the
 * device's cache file.
 */
#include "ids/XKalimbrePanelConfig.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"

XKalimbrePanelConfig::XKalimbrePanelConfig() = default;

XKalimbrePanelConfig::~XKalimbrePanelConfig() = default;

juce::String XKalimbrePanelConfig::XgenerateHash()
{
    // The hash covers the configuration only, so the protocol bytes never change it.
    hash = XDeviceImageFile::Xmd5Text (configuration.getData(), configuration.getSize());
    return hash;
}

void XKalimbrePanelConfig::XsetConfiguration (const void* data, juce::uint32 size)
{
    // Resetting first means a null pointer or a zero size leaves the block empty instead of
    // keeping the old bytes.
    configuration.reset();
    if (data != nullptr && size > 0)
        configuration.append (data, size);
}

void XKalimbrePanelConfig::XsetProtocol (const void* data, juce::uint32 size)
{
    protocol.reset();
    if (data != nullptr && size > 0)
        protocol.append (data, size);
}

bool XKalimbrePanelConfig::XwriteToCacheFile()
{
    // A device ID of 0 is refused before any file is touched.
    if (deviceID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKalimbrePanelConfig->XwriteToCacheFile: Cannot read, device ID 0");
        return false;
    }
    const auto file = XDeviceImageFile::XgetCacheFile (deviceID, "_Panel.xml");
    // An empty configuration produces an empty file, because write is not called.
    return XDeviceImageFile::XreplaceFile (file, [this] (juce::OutputStream& out)
                                           { return configuration.getSize() == 0 || out.write (configuration.getData(), configuration.getSize()); },
                                           "XKalimbrePanelConfig->XwriteToCacheFile",
                                           "XKalimbrePanelConfig->XwriteToCacheFile: error removing old panel File:",
                                           true);   // the panel file carries its passwords
}
