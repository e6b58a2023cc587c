#pragma once
#include "drawing/XGUIDrawingComponent.h"
#include "drawing/XWebBrowserChildProcess.h"

// Shows an embedded web browser on a control page: the framework's web view opened at the
// model's home address (kept loaded while hidden), with an optional bar of home, back,
// forward and reload buttons below it. Where the web browser setting is off no view is made
// and a placeholder picture with the caption "Embedded Web Browser" is painted instead.
class XGUIDrawingWebBrowserComponent : public XGUIDrawingComponent,
                                       public juce::Button::Listener
{
public:
    explicit XGUIDrawingWebBrowserComponent (XComponent* modelObject);
    ~XGUIDrawingWebBrowserComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // Whether the view is made (the setting at construction).
    static bool XisBrowserEnabled();

    static const juce::String C_placeholderCaption;

    // The framework's web view, keeping the address of the last page it finished loading.
    class WebView : public juce::WebBrowserComponent
    {
    public:
        using juce::WebBrowserComponent::WebBrowserComponent;
        void pageFinishedLoading (const juce::String& address) override { lastLoadedURL = address; }

        juce::String lastLoadedURL;
    };

    juce::String url;
    std::unique_ptr<WebView> browser;
    // The process the view shows its pages from, ended before the view is deleted; null when it
    // was not found.
    std::unique_ptr<XWebBrowserChildProcess> browserProcess;
    bool showMenuBar = false, showBack = false, showForward = false, showReload = false;
    std::unique_ptr<juce::ImageButton> homeButton, backButton, forwardButton, reloadButton;

private:
    int xbottomMargin() const { return showMenuBar ? 34 : 4; }
    void xupdateButton (bool modelFlag, bool& flag, std::unique_ptr<juce::ImageButton>& button, const char* resource);
};
