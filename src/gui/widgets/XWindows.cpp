/*
 * Both windows fill their background with the set colour only when their flag is on; changing the
 * scroll-bar thickness lays the viewport out again at once.
 */
#include "gui/widgets/XWindows.h"

XScrollWindow::XScrollWindow()
{
    setScrollBarThickness (12);
}

void XScrollWindow::XsetScrollBarThickness (int thickness)
{
    setScrollBarThickness (thickness);
    juce::Viewport::resized();
}

void XScrollWindow::paint (juce::Graphics& g)
{
    if (fillBackground)
        g.fillAll (fillColour);
}

void XScrollWindow::resized()
{
    juce::Viewport::resized();
}

void XWorkAreaWindow::paint (juce::Graphics& g)
{
    if (fillBackground)
        g.fillAll (fillColour);
}
