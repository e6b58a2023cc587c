#pragma once
#include "foundation/XJuceHeaders.h"

// The house text editor: with its flag set it selects its whole text 50 ms after gaining focus,
// so that typing replaces it; losing focus removes the selection.
class XTextEditor : public juce::TextEditor, private juce::Timer
{
public:
    explicit XTextEditor (const juce::String& name = {}) : juce::TextEditor (name) {}

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    bool selectAllOnFocus = false;

private:
    void timerCallback() override;
};
