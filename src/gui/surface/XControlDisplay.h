#pragma once
#include "gui/surface/XSelectableDisplay.h"
#include "gui/surface/XControlPanelPageChangeListener.h"
#include "gui/surface/XGUIDrawingPageButtonListener.h"

// The runtime's display of one control page: a selectable display fixed in control mode (its
// objects are operated, not edited) that paints the page's background image or colour, passes
// page-button presses on as page-change requests, lets the runtime re-read the page's
// periodically read controls and subscribes the page's newer-family parameters while the page
// is shown. Message thread only.
class XControlDisplay : public XSelectableDisplay,
                        public XGUIDrawingPageButtonListener
{
public:
    explicit XControlDisplay (XBaseContainer* container);
    ~XControlDisplay() override;

    // Every object added is put into control mode, not editable; page buttons tell this
    // display of their presses.
    bool XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XSelectableDisplay::XremoveChild;
    // The mode of a page cannot be changed.
    void XsetGUIContainerMode (VelmarGUIOperatingMode) override {}
    // The image name is always taken from the page container.
    void XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String& imageName) override;
    void paint (juce::Graphics& g) override;
    void XpageButtonPressedHandler (const juce::String& pageName) override;

    void XaddPageChangeListener (XControlPanelPageChangeListener* listener);
    void XremovePageChangeListener (XControlPanelPageChangeListener* listener);
    // Re-reads the page's controls fed by periodic reads (3rd-party and generic bindings).
    void XsynchronizeAll3rdPartyControlWithRemoteDSPValue();
    // Subscribes (both flags set) or unsubscribes the page's newer-family parameters that the
    // devices broadcast; each parameter proxy is subscribed once however many controls or
    // pages hold it.
    void XcheckControlDisplayOrvaneSubscriptionState (bool first, bool second);
    // A control of the page came online: while the page is shown, its parameters are
    // subscribed as if the page had just been shown.
    void XcontrolCameOnline();

    bool subscribed = false;
    juce::Image backgroundImage;
    juce::int32 backgroundImageWidth = 0;
    juce::int32 backgroundImageHeight = 0;
    juce::ListenerList<XControlPanelPageChangeListener> pageChangeListeners;

    // The largest page side a background picture is scaled to in advance.
    static constexpr juce::int32 C_maxScaledSide = 8192;

private:
    void xapplySubscriptionState (bool subscribe);

    JUCE_DECLARE_NON_COPYABLE (XControlDisplay)
};
