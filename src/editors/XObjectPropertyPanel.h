#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XLabels.h"

class XObjectPropertyDisplay;
class XScrollWindow;

// The side panel on an editor's right that holds the property sheet in a scroll window: a
// title row with an arrow that minimises the panel (a transparent area then catches the clicks
// below the title and expands it again), and a border on the left edge by which the user makes
// it wider or narrower (100 to 350). One panel per process, made by the first editor that
// refreshes its side panels; the hosting window gives it a parent and its size.
class XObjectPropertyPanel : public XClickableLabelListener,
                             public juce::Component,
                             public juce::Button::Listener
{
public:
    XObjectPropertyPanel();
    ~XObjectPropertyPanel() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    void xminimizePanel (bool minimise);

    std::unique_ptr<XScrollWindow> scrollWindow;
    std::unique_ptr<XObjectPropertyDisplay> sheet;
    std::unique_ptr<juce::ResizableBorderComponent> resizeBorder;
    std::unique_ptr<juce::ComponentBoundsConstrainer> sizeConstrainer;
    juce::Label titleLabel;
    XRotatableLabel sideTitle;
    XClickableLabel restoreArea;
    juce::ImageButton minimiseButton;
    juce::ImageButton restoreButton;
    bool minimised = false;

    // Null until the first editor refreshes its side panels.
    static XObjectPropertyPanel* C_Singleton;

private:
    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyPanel)
};
