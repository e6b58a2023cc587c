/*
 * Styles the three local link kinds (audio, logic and control) through one stroke rule: a 4-pixel
 * stroke in a given colour when highlighted, otherwise a 1-pixel stroke in the local link colour.
 * Selection and loop display both end in xsetLocalStroke. Selection passes the highlight colour
 * and loop display passes red.
 */
#include "modules/gui/XGUIDSPLink.h"
#include "gui/XGUIConstant.h"

XGUIDSPLink::~XGUIDSPLink() = default;
XGUIDSPLocalAudioLink::~XGUIDSPLocalAudioLink() = default;
XGUIDSPLocalLogicLink::~XGUIDSPLocalLogicLink() = default;
XGUIDSPLocalControlLink::~XGUIDSPLocalControlLink() = default;

void XGUIDSPLink::xsetLocalStroke (bool highlighted, juce::Colour highlight)
{
    setStrokeFill (juce::FillType (highlighted ? highlight : XGUIConstant::C_localLinkColour));
    setStrokeThickness (highlighted ? 4.0f : 1.0f);
    repaint();
}

void XGUIDSPLink::xselectLocalLink (bool isSelected)
{
    // Returns early when the state is unchanged, so repeated calls cause no restyle or repaint.
    if (selected == isSelected)
        return;
    XGUILink::XsetSelectState (isSelected);
    // The stroke follows wholeSelected, not the isSelected argument, so a link shows the highlight
    // only when wholeSelected holds after the base call.
    xsetLocalStroke (wholeSelected, XGUIConstant::C_highlightedLinkColour);
}

void XGUIDSPLocalAudioLink::XsetSelectState (bool isSelected) { xselectLocalLink (isSelected); }
void XGUIDSPLocalLogicLink::XsetSelectState (bool isSelected) { xselectLocalLink (isSelected); }
void XGUIDSPLocalControlLink::XsetSelectState (bool isSelected) { xselectLocalLink (isSelected); }

void XGUIDSPLocalAudioLink::XshowLinkLoop (bool show) { xsetLocalStroke (show, juce::Colours::red); }
void XGUIDSPLocalLogicLink::XshowLinkLoop (bool show) { xsetLocalStroke (show, juce::Colours::red); }
void XGUIDSPLocalControlLink::XshowLinkLoop (bool show) { xsetLocalStroke (show, juce::Colours::red); }
