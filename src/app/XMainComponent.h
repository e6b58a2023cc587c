#pragma once
#include "foundation/XJuceHeaders.h"

// The main window's content until the full control component takes its place: prepares the
// process (settings, data folders, look and feel) and takes its size from the settings.
class XMainComponent : public juce::Component
{
public:
    XMainComponent();
    ~XMainComponent() override;

    void paint (juce::Graphics& g) override;
};
