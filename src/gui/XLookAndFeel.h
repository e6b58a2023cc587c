/*
 * Declares the application's LookAndFeel_V3 subclass; its only additions are class-wide font sizes
 * and a font scale factor.
 */
#pragma once
#include "foundation/XJuceHeaders.h"

// The application's look and feel.
class XLookAndFeel : public juce::LookAndFeel_V3
{
public:
    XLookAndFeel();
    ~XLookAndFeel() override;

    static float C_fontScaleFactor;
    static float C_fontSizeTitle, C_fontSizeLarge, C_fontSizeMedium, C_fontSizeSmall, C_fontSizeTinny;
};
