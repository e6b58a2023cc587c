#pragma once
#include "foundation/XJuceHeaders.h"

// One line of text asked for in a synchronous modal alert.
class XMessageBox
{
public:
    // True with the entered text in value when confirmed; false, value unchanged, when cancelled.
    static bool XgetUserStringInput (const juce::String& title, const juce::String& message,
                                     juce::String& value, bool masked);
};
