#pragma once
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"

// The look the typed pins and links of the module schematics share: a pin filled in the colour
// of its state with the shape of its point's behaviour, and a link stroked thin in its plain
// colour or 4 wide in a highlight colour.
struct XGUISchematicLook
{
    // The fill of a pin by its state: drop target, selected, connected, else unconnected.
    static juce::Colour XgetStateColour (const XGUIIO& pin, const XIO& point, juce::Colour connected,
                                         juce::Colour unconnected);
    // The pin's shape for its point's behaviour in the colour of its state; red over the whole
    // pin without a point or for an unknown behaviour.
    static void XpaintShapedPin (juce::Graphics& g, const XGUIIO& pin, const juce::Path* inputShape,
                                 const juce::Path* outputShape, const juce::Path* inOutShape, juce::Colour connected,
                                 juce::Colour unconnected);
    // Highlighted: the highlight colour 4 wide; else the plain colour 1 wide. Repaints.
    static void XstrokeLink (XGUILink& link, bool highlighted, juce::Colour highlight, juce::Colour plain);
    // A selection change of the link (nothing when unchanged): orange and 4 wide while the whole
    // link is selected, else the plain colour.
    static void XselectLink (XGUILink& link, bool isSelected, juce::Colour plain);
    // A block popup's Copy and Delete items under a separator.
    static void XaddCopyAndDelete (juce::PopupMenu& menu, int copyItem, bool allowCopy, int deleteItem, bool allowDelete);
};
