#pragma once
#include <gtest/gtest.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XLookAndFeel.h"

// Fresh settings, edition 1 and the look and feel's static sizes at their load values, so a
// test does not depend on what an earlier test in the same process left behind.
inline void XresetFoundationState()
{
    XOem::C_CurrentOEM = 1;
    XSystemSetting::C_classInitialized = false;
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.lookAndFeel.reset();
    XLookAndFeel::C_fontScaleFactor = 1.0f;
    XLookAndFeel::C_fontSizeTitle = 18.0f;
    XLookAndFeel::C_fontSizeLarge = 15.0f;
    XLookAndFeel::C_fontSizeMedium = 12.0f;
    XLookAndFeel::C_fontSizeSmall = 11.0f;
    XLookAndFeel::C_fontSizeTinny = 10.0f;
}

// A new empty folder under the test's temporary HOME.
inline juce::File XmakeTestFolder (const juce::String& prefix)
{
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto folder = home.getNonexistentChildFile (prefix, "", false);
    folder.createDirectory();
    return folder;
}

// Runs a command; its exit code, or -1 when it could not be started or did not finish.
inline int XrunCommand (const juce::StringArray& arguments, juce::String* output = nullptr, int timeoutMs = 120000)
{
    // Reading the output waits for the command's end, so the time limit is the command's own.
    juce::StringArray limited { "timeout", "-k", "5", juce::String (juce::jmax (1, (timeoutMs + 999) / 1000)) };
    limited.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (limited))
        return -1;
    const auto text = process.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return -1;
    }
    const auto code = (int) process.getExitCode();
    return code == 124 || code == 137 ? -1 : code;
}
