/*
 * Embeds a web view when the system setting enables it, and otherwise paints the blank picture
 * with a caption in its place. XobtainDataFromModel takes the home URL, navigates to it, adds or
 * removes the four image buttons as the model's flags change, and lays everything out. The buttons
 * drive home, back, forward and reload. The child process that the view starts is identified by
 * comparing process lists from before and after creation, and it is ended before the view is
 * destroyed.
 */
#include "drawing/XGUIDrawingWebBrowserComponent.h"
#include "drawing/XDrawingWebBrowserComponent.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"

const juce::String XGUIDrawingWebBrowserComponent::C_placeholderCaption ("Embedded Web Browser");

namespace
{
    juce::Image xresourceImage (const char* name)
    {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource (name, size))
            return juce::ImageCache::getFromMemory (data, size);
        return {};
    }
}

bool XGUIDrawingWebBrowserComponent::XisBrowserEnabled()
{
    XSystemSetting::XguardInitialized();
    return XSystemSetting::C_Singleton.webBrowserEnabled;
}

XGUIDrawingWebBrowserComponent::XGUIDrawingWebBrowserComponent (XComponent* modelObject)
    : XGUIDrawingComponent (modelObject)
{
    if (XisBrowserEnabled())
    {
        // The children are listed before the view exists, so that XfindNew can pick out the
        // process the new view starts.
        const auto childrenBefore = XWebBrowserChildProcess::XlistChildren();
        browser = std::make_unique<WebView> (
            juce::WebBrowserComponent::Options().withKeepPageLoadedWhenBrowserIsHidden());
        browserProcess = XWebBrowserChildProcess::XfindNew (childrenBefore);
        addAndMakeVisible (browser.get());
    }
}

XGUIDrawingWebBrowserComponent::~XGUIDrawingWebBrowserComponent()
{
    // Each button stops notifying this component before it is released.
    for (auto* button : { &reloadButton, &forwardButton, &backButton, &homeButton })
    {
        if (*button != nullptr)
            (*button)->removeListener (this);
        button->reset();
    }
    // The framework's teardown of the view waits for its process; that process is ended first,
    // whichever way it then ends.
    if (browserProcess != nullptr)
        browserProcess->XendBeforeViewTeardown();
    browser.reset();
    browserProcess.reset();
}

void XGUIDrawingWebBrowserComponent::XobjectInitialize()
{
    // All flags start false, so the first XobtainDataFromModel sees a change for each button the
    // model enables.
    url.clear();
    showMenuBar = showBack = showForward = showReload = false;
    XGUIDrawingComponent::XobjectInitialize();
    icon = xresourceImage ("BlankImage_png");
    iconWidth = icon.isValid() ? icon.getWidth() : 0;
    iconHeight = icon.isValid() ? icon.getHeight() : 0;
}

void XGUIDrawingWebBrowserComponent::xupdateButton (bool modelFlag, bool& flag, std::unique_ptr<juce::ImageButton>& button,
                                                    const char* resource)
{
    // Only a changed flag does anything. An existing button is removed, or a missing one is
    // created with the named resource image, at full opacity normally and at 0.8 when hovered or
    // pressed.
    if (modelFlag == flag)
        return;
    flag = modelFlag;
    if (button != nullptr)
    {
        button->removeListener (this);
        removeChildComponent (button.get());
        button.reset();
    }
    else if (flag)
    {
        button = std::make_unique<juce::ImageButton> (juce::String());
        button->addListener (this);
        const auto picture = xresourceImage (resource);
        button->setImages (false, true, true, picture, 1.0f, juce::Colour(), picture, 0.8f, juce::Colour(), picture, 0.8f,
                           juce::Colour());
        addAndMakeVisible (button.get());
    }
}

void XGUIDrawingWebBrowserComponent::XobtainDataFromModel()
{
    XGUISizableComponent::XobtainDataFromModel();
    auto* web = dynamic_cast<XDrawingWebBrowserComponent*> (model);
    if (web != nullptr)
        url = web->homeURL;
    // Navigation to the home URL happens on every refresh while the URL is non-empty.
    if (browser != nullptr && url.isNotEmpty())
        browser->goToURL (url);
    if (web != nullptr)
    {
        xupdateButton (web->showMenuBar, showMenuBar, homeButton, "WebHome_png");
        xupdateButton (web->showBack, showBack, backButton, "WebBack_png");
        xupdateButton (web->showForward, showForward, forwardButton, "WebForward_png");
        xupdateButton (web->showReload, showReload, reloadButton, "WebRefresh_png");
    }
    resized();
}

void XGUIDrawingWebBrowserComponent::resized()
{
    XGUIDrawingComponent::resized();
    const int w = getWidth(), h = getHeight();
    if (browser != nullptr)
        browser->setBounds (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - xbottomMargin()));
    if (! showMenuBar)
        return;

    juce::Array<juce::ImageButton*> placed;
    if (homeButton != nullptr)
        placed.add (homeButton.get());
    if (showBack && backButton != nullptr)
        placed.add (backButton.get());
    if (showForward && forwardButton != nullptr)
        placed.add (forwardButton.get());
    if (showReload && reloadButton != nullptr)
        placed.add (reloadButton.get());
    const int n = placed.size();
    const int available = w - 4;
    // When there is room, the buttons are centred with a pitch of 45 (25 wide plus a 20 gap). For
    // w = 204 and n = 4: available is 200, spare is 200 - 100 - 60 = 40, start is 20, and the
    // buttons sit at 20, 65, 110 and 155. Otherwise they start at 0, with the leftover room split
    // among the gaps.
    const int spare = available - 25 * n - 20 * (n - 1);
    int start = 0, step = 25;
    if (spare >= 0)
    {
        start = spare / 2;
        step = 45;
    }
    else if (n >= 2)
        step = 25 + juce::jmax (0, (available - 25 * n) / (n - 1));
    int position = start;
    for (auto* button : placed)
    {
        // Each button is a 25-pixel square whose top lies 29 pixels above the bottom edge.
        button->setBounds (position, h - 29, 25, 25);
        position += step;
    }
}

void XGUIDrawingWebBrowserComponent::paint (juce::Graphics& g)
{
    fillColour = bodyColour;
    XGUIDrawingComponent::paint (g);
    if (browser != nullptr)
        return;
    // The placeholder picture fills the area the view would take, and only while that area is
    // positive; the caption is centred over the whole box.
    if (icon.isValid() && getWidth() > 4 && getHeight() > xbottomMargin())
        g.drawImage (icon, 2, 2, getWidth() - 4, getHeight() - xbottomMargin(), 0, 0, icon.getWidth(), icon.getHeight());
    g.drawText (C_placeholderCaption, 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
}

void XGUIDrawingWebBrowserComponent::buttonClicked (juce::Button* button)
{
    // Clicks do nothing without a view or when the URL is empty.
    if (browser == nullptr || url.isEmpty())
        return;
    if (button == homeButton.get())
        browser->goToURL (url);
    else if (button == backButton.get())
        browser->goBack();
    else if (button == forwardButton.get())
        browser->goForward();
    else if (button == reloadButton.get())
        browser->refresh();
}
