/*
 * Declares the JUCE application object whose initialise creates the main window and whose shutdown
 * destroys it; the window lives only in the unique pointer mainWindow, set between those two
 * calls.
 */
#pragma once
#include "foundation/XJuceHeaders.h"

// The runtime's application object: opens the main window and quits cleanly.
class XControlApplication : public juce::JUCEApplication
{
public:
    XControlApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

private:
    std::unique_ptr<juce::DocumentWindow> mainWindow;
};
