#pragma once
#include "foundation/XJuceHeaders.h"

using VelmarControlMenuButtonID = int;

// The menu buttons' IDs.
enum XControlMenuButton : VelmarControlMenuButtonID
{
    XMENU_EXIT = 0,
    XMENU_CONFIG = 1,
    XMENU_NETWORK_CONFIG = 2,
    XMENU_ABOUT = 3,
    XMENU_SCREENS = 4,   // the list of pages
    XMENU_LOCK = 5,      // locks the shown page
    XMENU_HIDE = 6       // hides the bar
};

class XControlMenuBarListener
{
public:
    virtual ~XControlMenuBarListener() = default;
    virtual void XmenuButtonActionHandler (VelmarControlMenuButtonID id) = 0;
    virtual void XmenuPageChangeHandler (int page) = 0;
};

// The strip across the bottom of the runtime: configuration, about, screens, lock and hide
// buttons, previous and next around the page name, and the screen size. It hides itself
// after 10 s without use when auto-hide is on.
class XControlMenuBar : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    XControlMenuBar();
    ~XControlMenuBar() override;

    void XaddMenuBarListener (XControlMenuBarListener* listener);
    void XremoveMenuBarListener (XControlMenuBarListener* listener);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    void XenableAllButtons (bool enable);
    void XsetCurrentPage (int page, const juce::String& name);

    juce::ImageButton configButton, networkConfigButton, aboutButton, screensButton, lockButton;
    juce::Label pageNameLabel;
    juce::TextButton previousButton, nextButton, hideButton;

    int pageCount = 0;
    int currentPage = -1;
    juce::String pageName;
    int width = 0, height = 0;
    juce::String sizeText;
    int barHeight = 50;
    bool autoHide = false;

private:
    bool xnetworkButtonInUse() const;
    juce::ListenerList<XControlMenuBarListener> listeners;
};
