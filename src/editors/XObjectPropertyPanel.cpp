#include "editors/XObjectPropertyPanel.h"
#include "editors/XComponentSelectionPanel.h"
#include "editors/XObjectPropertyDisplay.h"
#include "gui/XGUIConstant.h"
#include "gui/XLookAndFeel.h"
#include "gui/XWindows.h"
#include "localisation/XTextTables.h"

XObjectPropertyPanel* XObjectPropertyPanel::C_Singleton = nullptr;

namespace
{
    constexpr int C_labelObjectProperty = 239;
    constexpr int C_tipObjectProperty = 172;
    constexpr int C_offScreenLimit = 268435455;
}

XObjectPropertyPanel::XObjectPropertyPanel()
{
    sheet = std::make_unique<XObjectPropertyDisplay>();
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->setViewedComponent (sheet.get(), false);
    addAndMakeVisible (*scrollWindow);

    sizeConstrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
    sizeConstrainer->setMinimumWidth (100);
    sizeConstrainer->setMaximumWidth (350);
    sizeConstrainer->setMinimumHeight (0);
    sizeConstrainer->setMinimumOnscreenAmounts (C_offScreenLimit, C_offScreenLimit, C_offScreenLimit, C_offScreenLimit);
    resizeBorder = std::make_unique<juce::ResizableBorderComponent> (this, sizeConstrainer.get());
    resizeBorder->setBorderThickness (juce::BorderSize<int> (0, 3, 0, 0));
    addAndMakeVisible (*resizeBorder);

    XComponentSelectionPanel::XsetArrowImage (minimiseButton, "RightArrowIcon_png");
    minimiseButton.setSize (20, 20);
    minimiseButton.addListener (this);
    addAndMakeVisible (minimiseButton);

    XComponentSelectionPanel::XsetArrowImage (restoreButton, "LeftArrowIcon_png");
    restoreButton.setSize (20, 20);
    restoreButton.addListener (this);
    addChildComponent (restoreButton);

    const auto& text = XLabelText::get (C_labelObjectProperty);
    sideTitle.text = text;
    sideTitle.textColour = XGUIConstant::C_propertyPanelTitleTextColour;
    sideTitle.backgroundColour = XGUIConstant::C_propertyPanelTitleBackgroundColour;
    sideTitle.rotation = 1;
    sideTitle.alignment = 0;
    sideTitle.fontHeight = 20.0f;
    addChildComponent (sideTitle);

    restoreArea.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    restoreArea.XaddClickListener (this);
    addChildComponent (restoreArea);

    titleLabel.setText (text, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::backgroundColourId, XGUIConstant::C_propertyPanelTitleBackgroundColour);
    titleLabel.setColour (juce::Label::textColourId, XGUIConstant::C_propertyPanelTitleTextColour);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    titleLabel.setTooltip (XTooltips::get (C_tipObjectProperty));
    addAndMakeVisible (titleLabel);
}

XObjectPropertyPanel::~XObjectPropertyPanel()
{
    if (C_Singleton == this)
        C_Singleton = nullptr;
    minimiseButton.removeListener (this);
    restoreButton.removeListener (this);
    resizeBorder.reset();
    scrollWindow->setViewedComponent (nullptr, false);
    scrollWindow.reset();
    sheet.reset();
}

void XObjectPropertyPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    scrollWindow->setBounds (0, 20, w, h - 20);
    sheet->sheetWidth = juce::jmax (w, 200);
    sheet->sheetHeight = h;
    sheet->xrepositionAttributes();
    resizeBorder->setBounds (0, 0, w, h);
    minimiseButton.setBounds (0, 0, 20, 20);
    restoreButton.setBounds (0, 0, 20, 20);
    sideTitle.setBounds (-20, 0, h - 20, 20);
    restoreArea.setBounds (0, 20, w, h - 20);
    titleLabel.setBounds (20, 0, w - 20, 20);
}

void XObjectPropertyPanel::buttonClicked (juce::Button* button)
{
    if (button == &minimiseButton)
        xminimizePanel (true);
    else if (button == &restoreButton)
        xminimizePanel (false);
}

void XObjectPropertyPanel::XclickableLabelMouseUp (const juce::MouseEvent&)
{
    xminimizePanel (false);
}

void XObjectPropertyPanel::xminimizePanel (bool minimise)
{
    if (minimise == minimised)
        return;
    minimised = minimise;
    minimiseButton.setVisible (! minimised);
    restoreButton.setVisible (minimised);
    sideTitle.setVisible (minimised);
    restoreArea.setVisible (minimised);
}
