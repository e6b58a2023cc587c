#pragma once
#include "foundation/XJuceHeaders.h"

// Small pieces the older-family service's collaborators share.
namespace XKalimbreServiceSupport
{
    // The result codes of refused requests: a payload type (and a parameter frame that does not
    // carry what it claims) and a command (and a command frame too short for its data).
    constexpr juce::uint8 C_refusedPayload = 0x82;
    constexpr juce::uint8 C_refusedCommand = 0x83;

    // The command as printf's "0x%4x" gives it.
    juce::String XformatCommand (juce::uint16 command);

    // The application data folder when it is an absolute path, otherwise juce::File().
    juce::File XapplicationDataFolder();
}
