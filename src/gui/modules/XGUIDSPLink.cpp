/*
 * Strokes the links between local points of a DSP schematic. The three kinds share two helpers on
 * their base. Selection goes to the schematic look with the local link colour, and a loop display
 * strokes the link in red or back in the local colour.
 */
#include "gui/modules/XGUIDSPLink.h"
#include "gui/modules/XGUISchematicLook.h"
#include "gui/look/XGUIConstant.h"

XGUIDSPLink::~XGUIDSPLink() = default;
XGUIDSPLocalAudioLink::~XGUIDSPLocalAudioLink() = default;
XGUIDSPLocalLogicLink::~XGUIDSPLocalLogicLink() = default;
XGUIDSPLocalControlLink::~XGUIDSPLocalControlLink() = default;

void XGUIDSPLink::xsetLocalStroke (bool highlighted, juce::Colour highlight)
{
    XGUISchematicLook::XstrokeLink (*this, highlighted, highlight, XGUIConstant::C_localLinkColour);
}

void XGUIDSPLink::xselectLocalLink (bool isSelected)
{
    XGUISchematicLook::XselectLink (*this, isSelected, XGUIConstant::C_localLinkColour);
}

// All three kinds behave the same way; each override only forwards to the shared helper.
void XGUIDSPLocalAudioLink::XsetSelectState (bool isSelected) { xselectLocalLink (isSelected); }
void XGUIDSPLocalLogicLink::XsetSelectState (bool isSelected) { xselectLocalLink (isSelected); }
void XGUIDSPLocalControlLink::XsetSelectState (bool isSelected) { xselectLocalLink (isSelected); }

void XGUIDSPLocalAudioLink::XshowLinkLoop (bool show) { xsetLocalStroke (show, juce::Colours::red); }
void XGUIDSPLocalLogicLink::XshowLinkLoop (bool show) { xsetLocalStroke (show, juce::Colours::red); }
void XGUIDSPLocalControlLink::XshowLinkLoop (bool show) { xsetLocalStroke (show, juce::Colours::red); }
