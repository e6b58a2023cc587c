/*
 * Builds the single main window around a new main component that it owns, and switches the window
 * to full screen at once; the close button asks the application to quit.
 */
#include "app/XMainWindow.h"
#include "app/XMainComponent.h"

XMainWindow::XMainWindow (const juce::String& name)
    : juce::DocumentWindow (name, juce::Colours::lightgrey, juce::DocumentWindow::allButtons)
{
    setResizable (true, false);
    setUsingNativeTitleBar (true);
    setResizeLimits (480, 272, 8192, 8192);
    setContentOwned (new XMainComponent(), true);
    // The window already has the content's size here, because setContentOwned was asked to resize
    // to it.
    centreWithSize (getWidth(), getHeight());
    setFullScreen (true);
    setVisible (true);
}

void XMainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
