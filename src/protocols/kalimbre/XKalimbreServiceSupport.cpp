/*
 * Formats command codes for log text and resolves the application data folder from the system
 * settings singleton.
 */
#include "protocols/kalimbre/XKalimbreServiceSupport.h"
#include "foundation/XSystemSetting.h"
#include <cstdio>

juce::String XKalimbreServiceSupport::XformatCommand (juce::uint16 command)
{
    char text[16];
    // Width 4 pads with spaces, not zeros, so 0x1f prints as "0x  1f"; sixteen bytes hold "0xffff"
    // and its terminator.
    std::snprintf (text, sizeof (text), "0x%4x", (unsigned) command);
    return text;
}

juce::File XKalimbreServiceSupport::XapplicationDataFolder()
{
    XSystemSetting::XguardInitialized();
    const auto& folder = XSystemSetting::C_Singleton.dataFolder;
    return folder.isNotEmpty() && juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
}
