#pragma once
#include <gtest/gtest.h>
#include "support/XProcessRunner.h"

// Runs the independent device image decoder (tests/images/image_decoder.py) with the
// arguments and parses its JSON answer.
inline juce::var XdecodeImage (const juce::StringArray& arguments)
{
    juce::StringArray command { XdebianPython(), juce::String (STARHARBOR_TEST_SOURCE_DIR) + "/images/image_decoder.py" };
    command.addArray (arguments);
    int exitCode = -1;
    const auto output = XrunProcess (command, exitCode);
    EXPECT_EQ (exitCode, 0) << output.toString();
    return juce::JSON::parse (output.toString());
}
