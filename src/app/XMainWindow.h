#pragma once
#include "foundation/XJuceHeaders.h"

// The runtime's single main window: native title bar, resizable 480x272 to 8192x8192,
// full screen, with the main component as its content.
class XMainWindow : public juce::DocumentWindow
{
public:
    explicit XMainWindow (const juce::String& name);
    void closeButtonPressed() override;
};
