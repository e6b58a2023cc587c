#include "app/XControlApplication.h"
#include "app/XMainWindow.h"

const juce::String XControlApplication::getApplicationName()    { return "StarharborControl"; }
const juce::String XControlApplication::getApplicationVersion() { return "4.0.0"; }
bool XControlApplication::moreThanOneInstanceAllowed()          { return true; }

void XControlApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<XMainWindow> (getApplicationName());
}

void XControlApplication::shutdown()
{
    mainWindow.reset();
}

void XControlApplication::systemRequestedQuit()
{
    quit();
}

void XControlApplication::anotherInstanceStarted (const juce::String&) {}
