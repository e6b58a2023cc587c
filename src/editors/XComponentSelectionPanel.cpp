#include "editors/XComponentSelectionPanel.h"
#include "editors/XComponentSelectionDisplay.h"
#include "foundation/XResources.h"
#include "gui/XGUIConstant.h"
#include "gui/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XComponentSelectionPanel* XComponentSelectionPanel::C_Singleton = nullptr;

namespace
{
    constexpr int C_labelComponentLibrary = 238;
    constexpr int C_tipComponentLibrary = 171;
    constexpr int C_offScreenLimit = 268435455;
}

void XComponentSelectionPanel::XsetArrowImage (juce::ImageButton& button, const char* resourceName)
{
    juce::Image image;
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        image = juce::ImageCache::getFromMemory (data, size);
    button.setImages (false, true, false,
                      image, 1.0f, juce::Colours::transparentBlack,
                      image, 0.8f, juce::Colours::transparentBlack,
                      image, 0.8f, juce::Colours::transparentBlack);
}

XComponentSelectionPanel::XComponentSelectionPanel()
{
    libraryTree = std::make_unique<XComponentSelectionDisplay>();
    addAndMakeVisible (*libraryTree);

    sizeLimits = std::make_unique<juce::ComponentBoundsConstrainer>();
    sizeLimits->setMinimumWidth (100);
    sizeLimits->setMaximumWidth (350);
    sizeLimits->setMinimumHeight (0);
    sizeLimits->setMinimumOnscreenAmounts (C_offScreenLimit, C_offScreenLimit, C_offScreenLimit, C_offScreenLimit);
    resizeBorder = std::make_unique<juce::ResizableBorderComponent> (this, sizeLimits.get());
    resizeBorder->setBorderThickness (juce::BorderSize<int> (0, 0, 0, 3));
    addAndMakeVisible (*resizeBorder);

    const auto& text = XLabelText::get (C_labelComponentLibrary);
    title.setText (text, juce::dontSendNotification);
    title.setColour (juce::Label::backgroundColourId, XGUIConstant::C_objectSelectionTitleBackgroundColour);
    title.setColour (juce::Label::textColourId, XGUIConstant::C_objectSelectionTitleTextColour);
    title.setJustificationType (juce::Justification::centred);
    title.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    title.setTooltip (XTooltips::get (C_tipComponentLibrary));
    addAndMakeVisible (title);

    rotatedTitle.text = text;
    rotatedTitle.textColour = XGUIConstant::C_objectSelectionTitleTextColour;
    rotatedTitle.backgroundColour = XGUIConstant::C_objectSelectionTitleBackgroundColour;
    rotatedTitle.rotation = 1;
    addChildComponent (rotatedTitle);

    minimisedStrip.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    minimisedStrip.XaddClickListener (this);
    addChildComponent (minimisedStrip);

    XsetArrowImage (minimiseButton, "LeftArrowIcon_png");
    minimiseButton.setSize (20, 20);
    minimiseButton.addListener (this);
    addAndMakeVisible (minimiseButton);

    XsetArrowImage (expandButton, "RightArrowIcon_png");
    expandButton.setSize (20, 20);
    expandButton.addListener (this);
    addChildComponent (expandButton);
}

XComponentSelectionPanel::~XComponentSelectionPanel()
{
    if (C_Singleton == this)
        C_Singleton = nullptr;
    minimiseButton.removeListener (this);
    expandButton.removeListener (this);
    resizeBorder.reset();
    libraryTree.reset();
}

void XComponentSelectionPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    libraryTree->setBounds (0, 20, w, h - 20);
    resizeBorder->setBounds (0, 0, w, h);
    minimiseButton.setBounds (w - 20, 0, 20, 20);
    expandButton.setBounds (w - 20, 0, 20, 20);
    rotatedTitle.setBounds (-20, 0, h - 20, w);
    minimisedStrip.setBounds (0, 20, w, h - 20);
    title.setBounds (0, 0, w - 20, 20);
}

void XComponentSelectionPanel::buttonClicked (juce::Button* button)
{
    if (button == &minimiseButton)
        xminimizePanel (true);
    else if (button == &expandButton)
        xminimizePanel (false);
}

void XComponentSelectionPanel::XclickableLabelMouseUp (const juce::MouseEvent&)
{
    xminimizePanel (false);
}

void XComponentSelectionPanel::xminimizePanel (bool minimise)
{
    if (minimise == minimised)
        return;
    minimised = minimise;
    minimiseButton.setVisible (! minimised);
    expandButton.setVisible (minimised);
    rotatedTitle.setVisible (minimised);
    minimisedStrip.setVisible (minimised);
}
