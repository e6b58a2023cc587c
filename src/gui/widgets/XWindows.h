#pragma once
#include "foundation/XJuceHeaders.h"

// The viewport that holds a dialog screen; scroll bars 12 units thick unless set otherwise.
class XScrollWindow : public juce::Viewport
{
public:
    XScrollWindow();

    void XsetScrollBarThickness (int thickness);
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool fillBackground = false;
    juce::Colour fillColour { juce::Colours::white };
};

// The plain screen component of simple dialogs.
class XWorkAreaWindow : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;

    bool fillBackground = false;
    juce::Colour fillColour { juce::Colours::transparentBlack };
};
