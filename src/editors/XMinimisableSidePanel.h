#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XLabels.h"

// The frame of an editor's side panel: a title row with an arrow that minimises the panel to a
// strip (the title turned on its side; a click on the strip expands it again) and a border on
// the edge that faces the editor, by which the user makes the panel wider or narrower (100 to
// 350). The panel's content lies below the title row; the host gives the panel its size.
class XMinimisableSidePanel : public XClickableLabelListener,
                              public juce::Component,
                              public juce::Button::Listener
{
public:
    // Where the panel stands beside the editor.
    enum class XSide { left, right };

    ~XMinimisableSidePanel() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // A click on the minimised strip expands the panel.
    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    // Minimises (true) or expands (false) the panel; its size is the host's to change.
    void xminimizePanel (bool minimise);

    std::unique_ptr<juce::ResizableBorderComponent> resizeBorder;
    std::unique_ptr<juce::ComponentBoundsConstrainer> sizeLimits;
    juce::Label title;
    XRotatableLabel rotatedTitle;
    XClickableLabel minimisedStrip;
    juce::ImageButton minimiseButton;
    juce::ImageButton expandButton;
    bool minimised = false;

    // The embedded picture of a name through the image cache (invalid when missing), set on an
    // arrow button for all of its states.
    static void XsetArrowImage (juce::ImageButton& button, const char* resourceName);

protected:
    XMinimisableSidePanel (XSide side, const juce::String& titleText, const juce::String& tooltip,
                           juce::Colour titleBackground, juce::Colour titleTextColour);

    // Shows the content below the title row, behind the frame's pieces.
    void xaddContent (juce::Component& content);
    // Lays the content out in (0, 20, width, height - 20).
    virtual void xlayOutContent (int width, int height) = 0;

    // The turned title covers the whole strip (true) or a title row's width only.
    bool sideTitleFillsStrip = true;

private:
    const XSide side;

    JUCE_DECLARE_NON_COPYABLE (XMinimisableSidePanel)
};
