/*
 * Builds and lays out the runtime's bottom menu strip and turns its clicks into listener calls:
 * image buttons and hide give a menu ID through XmenuButtonActionHandler, previous and next give a
 * page number through XmenuPageChangeHandler. Every click restarts a 10-second one-shot timer, and
 * when it runs out with autoHide on, listeners are asked to hide the bar. XsetCurrentPage keeps
 * currentPage, the page name and the visibility of previous and next in step, and paint uses them
 * for the dots beside the name.
 */
#include "app/XControlMenuBar.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XListenerList.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include "BinaryData.h"

namespace
{
    // Images come from the embedded resources through the image cache; an unknown name yields an
    // empty image instead of failing.
    juce::Image resourceImage (const char* name)
    {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource (name, size))
            return juce::ImageCache::getFromMemory (data, size);
        return {};
    }

    void setUpImageButton (juce::ImageButton& button, const char* resource, float overOpacity, float downOpacity)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::grey);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        // No separate over and down images are given, so those states reuse the normal image at
        // the given opacities.
        button.setImages (true, true, true,
                          resourceImage (resource), 1.0f, juce::Colours::transparentBlack,
                          juce::Image(), overOpacity, juce::Colours::transparentBlack,
                          juce::Image(), downOpacity, juce::Colours::transparentBlack);
    }
}

XControlMenuBar::XControlMenuBar()
{
    // Every button gets this listener, the network one too even when it is never shown.
    for (auto* b : { &configButton, &networkConfigButton, &aboutButton, &screensButton, &lockButton })
        b->addListener (this);

    setUpImageButton (configButton, "ConfigIcon_png", 0.8f, 0.8f);
    addAndMakeVisible (configButton);
    if (xnetworkButtonInUse())
    {
        setUpImageButton (networkConfigButton, "NetworkConfigIcon_png", 0.6f, 0.4f);
        addAndMakeVisible (networkConfigButton);
    }
    setUpImageButton (aboutButton, "AboutIcon_png", 0.8f, 0.8f);
    addAndMakeVisible (aboutButton);
    setUpImageButton (screensButton, "ScreensIcon_png", 0.8f, 0.8f);
    addAndMakeVisible (screensButton);
    setUpImageButton (lockButton, "LockIcon_png", 0.8f, 0.8f);
    // The lock button is added hidden, as are previous and next until XsetCurrentPage decides
    // their visibility.
    addChildComponent (lockButton);

    for (auto* b : { &previousButton, &nextButton })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b->addListener (this);
        addChildComponent (*b);
    }

    hideButton.setButtonText (XLabelText::get (219));
    hideButton.addListener (this);
    addAndMakeVisible (hideButton);

    pageNameLabel.setText (pageName, juce::dontSendNotification);
    pageNameLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (pageNameLabel);
}

XControlMenuBar::~XControlMenuBar()
{
    stopTimer();
}

bool XControlMenuBar::xnetworkButtonInUse() const
{
    // The network configuration button exists only for OEM 0.
    return XOem::C_CurrentOEM == 0;
}

void XControlMenuBar::XaddMenuBarListener (XControlMenuBarListener* listener)    { XListenerList::Xadd (listeners, listener); }
void XControlMenuBar::XremoveMenuBarListener (XControlMenuBarListener* listener) { XListenerList::Xremove (listeners, listener); }

void XControlMenuBar::resized()
{
    // Layout follows barHeight, not the component's height. With the default 50: s is 46 and e 25,
    // config sits at x 2, network at 50, about at 98, screens at 146, and hide 48 px from the
    // right edge.
    const int w = getWidth();
    const int h = barHeight;
    const int s = h - 4;
    const int e = juce::jmin (s, 25);
    configButton.setBounds (2, 2, s, s);
    // Without the network button, about moves into its slot at x = h.
    int x = h;
    if (xnetworkButtonInUse())
    {
        networkConfigButton.setBounds (h, 2, s, s);
        x = 2 * h - 2;
    }
    aboutButton.setBounds (x, 2, s, s);
    screensButton.setBounds (x + h - 2, 2, s, s);
    lockButton.setBounds (w - 2 * h, 2, s, s);
    hideButton.setBounds (w - h + 2, (h - e) / 2, s, e);
    pageNameLabel.setBounds ((w - 100) / 2, 2, juce::jmin (w - 6 * h, 100), s);

    // Previous and next flank the centre: barHeight 50 gives t 150, so each is 100 wide with a 15
    // px gap; barHeight 36 gives t 108, so 100 and 8; barHeight 30 gives 90 and 0.
    const int t = 3 * h;
    int f, g;
    if (t > 114)
    {
        f = 100;
        g = 15;
    }
    else
    {
        f = juce::jmin (t, 100);
        g = t >= 100 ? t - 100 : 0;
    }
    previousButton.setBounds (w / 2 - f - g, 2, f, s);
    nextButton.setBounds (w / 2 + g, 2, f, s);
}

void XControlMenuBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::grey);
    // A dot left or right of the page name shows that there is a page before or after.
    if (currentPage > 0)
        g.fillEllipse ((float) ((w - 100) / 2 - 10), (float) (getHeight() / 2 - 4), 8.0f, 8.0f);
    if (currentPage < pageCount - 1)
        g.fillEllipse ((float) ((w + 100) / 2 + 10), (float) (getHeight() / 2 - 4), 8.0f, 8.0f);
    g.setFont (XLookAndFeel::C_fontSizeTinny);
    // The size text sits in a 100 px box ending 60 px from the right, in the bar's bottom 15 px.
    g.drawText (sizeText, w - 160, barHeight - 15, 100, 15, juce::Justification::centredRight, true);
}

void XControlMenuBar::buttonClicked (juce::Button* button)
{
    // Any click restarts the countdown, so the bar hides only 10 s after the last click.
    startTimer (10000);
    if (button == &nextButton || button == &previousButton)
    {
        const int page = button == &nextButton ? currentPage + 1 : currentPage - 1;
        // currentPage is not changed here; only XsetCurrentPage moves it.
        listeners.call ([page] (XControlMenuBarListener& l) { l.XmenuPageChangeHandler (page); });
        return;
    }

    int id = -1;
    if (button == &hideButton)                id = XMENU_HIDE;
    else if (button == &configButton)         id = XMENU_CONFIG;
    else if (button == &networkConfigButton)  id = XMENU_NETWORK_CONFIG;
    else if (button == &aboutButton)          id = XMENU_ABOUT;
    else if (button == &screensButton)        id = XMENU_SCREENS;
    else if (button == &lockButton)           id = XMENU_LOCK;
    if (id < 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlMenuBar->buttonClicked: Invalid button!");
        return;
    }
    listeners.call ([id] (XControlMenuBarListener& l) { l.XmenuButtonActionHandler (id); });
}

void XControlMenuBar::timerCallback()
{
    // One-shot: the timer is stopped first and only a new click starts it again. autoHide is read
    // when it fires, so turning it off cancels a pending hide.
    stopTimer();
    if (autoHide)
        listeners.call ([] (XControlMenuBarListener& l) { l.XmenuButtonActionHandler (XMENU_HIDE); });
}

void XControlMenuBar::XenableAllButtons (bool enable)
{
    for (juce::Button* b : { (juce::Button*) &configButton, (juce::Button*) &aboutButton, (juce::Button*) &screensButton,
                             (juce::Button*) &lockButton, (juce::Button*) &previousButton, (juce::Button*) &nextButton,
                             (juce::Button*) &hideButton })
        b->setEnabled (enable);
    // The network button is left alone when it is not in use.
    if (xnetworkButtonInUse())
        networkConfigButton.setEnabled (enable);
}

void XControlMenuBar::XsetCurrentPage (int page, const juce::String& name)
{
    // pageCount must be set first; while it is 0 every page is refused. E.g. with 3 pages, page 2
    // shows previous and hides next.
    if (page < 0 || page >= pageCount)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlMenuBar->XsetCurrentPage: Invalid page number:" + juce::String (page));
        return;
    }
    currentPage = page;
    pageName = name;
    previousButton.setVisible (page > 0);
    nextButton.setVisible (page < pageCount - 1);
    pageNameLabel.setText (name, juce::dontSendNotification);
    repaint();
}
