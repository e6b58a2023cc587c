#pragma once
#include "foundation/XJuceHeaders.h"

// How the object model shows a refusal the user must see: a warning box with two buttons
// whose answer nobody uses. The default shows the framework's modal box; tests install a
// recording prompt so that nothing waits on a modal window.
class XModelPrompt
{
public:
    virtual ~XModelPrompt() = default;

    virtual void XshowWarningOkCancel (const juce::String& title, const juce::String& message,
                                       const juce::String& okText, const juce::String& cancelText) = 0;

    // The prompt in use.
    static XModelPrompt& XgetInstance();
    // Installs a prompt (not owned); null restores the framework's box.
    static void XsetInstance (XModelPrompt* prompt);
};
