/*
 * Prepares the process when the main content is built and undoes the shared pieces when it goes.
 * The constructor initialises the settings singleton, makes its look and feel the default and
 * sizes the component. The destructor clears that default before it releases the look and feel,
 * and paint shows only the application title.
 */
#include "app/XMainComponent.h"
#include "foundation/XSystemSetting.h"
#include "gui/XLookAndFeel.h"
#include "ids/XDeviceID.h"
#include <csignal>

XMainComponent::XMainComponent()
{
    // Writing to a closed pipe or socket then fails with an error instead of ending the process.
    std::signal (SIGPIPE, SIG_IGN);

    XSystemSetting::XinitializeApplication ("StarharborControl", "Starharbor Control", true, false);

    auto& settings = XSystemSetting::C_Singleton;
    if (settings.lookAndFeel != nullptr)
        juce::LookAndFeel::setDefaultLookAndFeel (settings.lookAndFeel.get());

    // A stored size counts only when both sides are non-zero, so a stored 1024x0 gives 800x480,
    // not 1024x480.
    const bool storedSize = settings.lastControlWidth != 0 && settings.lastControlHeight != 0;
    setSize (storedSize ? settings.lastControlWidth : 800, storedSize ? settings.lastControlHeight : 480);
}

XMainComponent::~XMainComponent()
{
    XSystemSetting::XguardInitialized();
    auto& settings = XSystemSetting::C_Singleton;
    // The default is cleared only while it is still this look and feel, so it never points at the
    // object released two lines below.
    if (settings.lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == settings.lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    settings.systemDevice.reset();
    settings.lookAndFeel.reset();
}

void XMainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::lightgrey);
    g.setColour (juce::Colours::black);
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    g.drawText (XSystemSetting::C_Singleton.applicationTitle, getLocalBounds(), juce::Justification::centred);
}
