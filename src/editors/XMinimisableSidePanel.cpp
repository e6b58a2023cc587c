/*
 * Builds and lays out the frame of a side panel: a title row with a fold arrow, a turned title and
 * a click strip for the folded state, and a resize border that keeps the width between 100 and
 * 350. Folding only swaps which pieces are visible. The host sets the size, and resized then hands
 * the area under the title row to the derived class's xlayOutContent.
 */
#include "editors/XMinimisableSidePanel.h"
#include "foundation/XResources.h"
#include "gui/look/XLookAndFeel.h"

namespace
{
    // Passed as all four minimum on-screen amounts. Because it is far larger than any panel, the
    // constrainer keeps the whole panel inside its parent while the user drags the border.
    constexpr int C_sidePanelOffScreenLimit = 268435455;
    constexpr int C_sidePanelTitleHeight = 20;
}

void XMinimisableSidePanel::XsetArrowImage (juce::ImageButton& button, const char* resourceName)
{
    // Stays an invalid image when the resource is missing or has no bytes; the button then gets
    // that invalid image for all three states.
    juce::Image image;
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        image = juce::ImageCache::getFromMemory (data, size);
    // The button keeps its own size and scales the image to it without keeping proportions. The
    // image is fully opaque normally and 0.8 opaque when hovered or pressed.
    button.setImages (false, true, false,
                      image, 1.0f, juce::Colours::transparentBlack,
                      image, 0.8f, juce::Colours::transparentBlack,
                      image, 0.8f, juce::Colours::transparentBlack);
}

XMinimisableSidePanel::XMinimisableSidePanel (XSide panelSide, const juce::String& titleText, const juce::String& tooltip,
                                              juce::Colour titleBackground, juce::Colour titleTextColour)
    : side (panelSide)
{
    const bool onLeft = side == XSide::left;

    // The constrainer is owned here and must outlive the border that points to it; see the
    // destructor.
    sizeLimits = std::make_unique<juce::ComponentBoundsConstrainer>();
    sizeLimits->setMinimumWidth (100);
    sizeLimits->setMaximumWidth (350);
    sizeLimits->setMinimumHeight (0);
    sizeLimits->setMinimumOnscreenAmounts (C_sidePanelOffScreenLimit, C_sidePanelOffScreenLimit,
                                           C_sidePanelOffScreenLimit, C_sidePanelOffScreenLimit);
    // The border resizes this panel's own bounds, limited by sizeLimits.
    resizeBorder = std::make_unique<juce::ResizableBorderComponent> (this, sizeLimits.get());
    // Only the edge towards the editor resizes.
    resizeBorder->setBorderThickness (onLeft ? juce::BorderSize<int> (0, 0, 0, 3) : juce::BorderSize<int> (0, 3, 0, 0));
    addAndMakeVisible (*resizeBorder);

    title.setText (titleText, juce::dontSendNotification);
    title.setColour (juce::Label::backgroundColourId, titleBackground);
    title.setColour (juce::Label::textColourId, titleTextColour);
    title.setJustificationType (juce::Justification::centred);
    title.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    title.setTooltip (tooltip);
    addAndMakeVisible (title);

    rotatedTitle.text = titleText;
    rotatedTitle.textColour = titleTextColour;
    rotatedTitle.backgroundColour = titleBackground;
    rotatedTitle.rotation = 1;
    // Added hidden, like the strip and the expand arrow; only the folded state shows them.
    addChildComponent (rotatedTitle);

    minimisedStrip.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // A click on the strip reaches XclickableLabelMouseUp, which expands the panel.
    minimisedStrip.XaddClickListener (this);
    addChildComponent (minimisedStrip);

    // The arrows point the way the panel folds and unfolds.
    XsetArrowImage (minimiseButton, onLeft ? "LeftArrowIcon_png" : "RightArrowIcon_png");
    minimiseButton.setSize (C_sidePanelTitleHeight, C_sidePanelTitleHeight);
    minimiseButton.addListener (this);
    addAndMakeVisible (minimiseButton);

    XsetArrowImage (expandButton, onLeft ? "RightArrowIcon_png" : "LeftArrowIcon_png");
    expandButton.setSize (C_sidePanelTitleHeight, C_sidePanelTitleHeight);
    expandButton.addListener (this);
    addChildComponent (expandButton);
}

XMinimisableSidePanel::~XMinimisableSidePanel()
{
    minimiseButton.removeListener (this);
    expandButton.removeListener (this);
    // sizeLimits is declared after resizeBorder, so it would be destroyed first while the border
    // still points to it. Resetting the border here removes it while the constrainer still exists.
    resizeBorder.reset();
}

void XMinimisableSidePanel::xaddContent (juce::Component& content)
{
    addAndMakeVisible (content);
    // addAndMakeVisible puts the content on top. toBack moves it behind the border, title and
    // arrows added in the constructor, so they stay above it and keep taking clicks.
    content.toBack();
}

void XMinimisableSidePanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int t = C_sidePanelTitleHeight;
    // The derived class lays its content out first; the frame's pieces are then placed over it.
    xlayOutContent (w, h);
    // The border spans the whole panel, but only its 3-pixel edge that faces the editor reacts.
    resizeBorder->setBounds (0, 0, w, h);
    // The arrow sits at the title row's end next to the editor.
    const int arrowX = side == XSide::left ? w - t : 0;
    minimiseButton.setBounds (arrowX, 0, t, t);
    // Both arrows share one spot; xminimizePanel keeps exactly one of them visible.
    expandButton.setBounds (arrowX, 0, t, t);
    // The height, less the title row, sets its length: a 500-high panel gives 480. Its other side
    // is the panel width w or just 20, depending on sideTitleFillsStrip.
    rotatedTitle.setBounds (-t, 0, h - t, sideTitleFillsStrip ? w : t);
    minimisedStrip.setBounds (0, t, w, h - t);
    title.setBounds (side == XSide::left ? 0 : t, 0, w - t, t);
}

void XMinimisableSidePanel::buttonClicked (juce::Button* button)
{
    if (button == &minimiseButton)
        xminimizePanel (true);
    else if (button == &expandButton)
        xminimizePanel (false);
}

void XMinimisableSidePanel::XclickableLabelMouseUp (const juce::MouseEvent&)
{
    xminimizePanel (false);
}

void XMinimisableSidePanel::xminimizePanel (bool minimise)
{
    // A request for the state the panel is already in changes nothing and returns early.
    if (minimise == minimised)
        return;
    minimised = minimise;
    // Only visibility changes here; the content stays laid out and the host decides any new size.
    minimiseButton.setVisible (! minimised);
    expandButton.setVisible (minimised);
    rotatedTitle.setVisible (minimised);
    minimisedStrip.setVisible (minimised);
}
