/*
 * Defines the look and feel's class-wide font sizes, with a scale factor that starts at 1, meaning
 * unscaled.
 */
#include "gui/XLookAndFeel.h"

float XLookAndFeel::C_fontScaleFactor = 1.0f;
float XLookAndFeel::C_fontSizeTitle = 18.0f;
float XLookAndFeel::C_fontSizeLarge = 15.0f;
float XLookAndFeel::C_fontSizeMedium = 12.0f;
float XLookAndFeel::C_fontSizeSmall = 11.0f;
float XLookAndFeel::C_fontSizeTinny = 10.0f;

XLookAndFeel::XLookAndFeel() = default;
XLookAndFeel::~XLookAndFeel() = default;
