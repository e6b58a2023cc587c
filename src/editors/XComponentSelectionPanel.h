#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XLabels.h"

class XComponentSelectionDisplay;

// The side panel on an editor's left that holds the object library: a title row with an
// arrow that minimises the panel to a strip (the title turned on its side, a click on the
// strip expands it again), and a border on the right edge by which the user makes it wider
// or narrower (100 to 350). One panel per process, made by the first editor that refreshes
// its side panels; the hosting window gives it a parent and its size.
class XComponentSelectionPanel : public XClickableLabelListener,
                                 public juce::Component,
                                 public juce::Button::Listener
{
public:
    XComponentSelectionPanel();
    ~XComponentSelectionPanel() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // A click on the minimised strip expands the panel.
    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    // Minimises (true) or expands (false) the panel; its size is the host's to change.
    void xminimizePanel (bool minimise);

    std::unique_ptr<XComponentSelectionDisplay> libraryTree;
    std::unique_ptr<juce::ResizableBorderComponent> resizeBorder;
    std::unique_ptr<juce::ComponentBoundsConstrainer> sizeLimits;
    juce::Label title;
    XRotatableLabel rotatedTitle;
    XClickableLabel minimisedStrip;
    juce::ImageButton minimiseButton;
    juce::ImageButton expandButton;
    bool minimised = false;

    // Null until the first editor refreshes its side panels.
    static XComponentSelectionPanel* C_Singleton;

    // The embedded picture of a name through the image cache (invalid when missing), set on an
    // arrow button for all of its states.
    static void XsetArrowImage (juce::ImageButton& button, const char* resourceName);

private:
    JUCE_DECLARE_NON_COPYABLE (XComponentSelectionPanel)
};
