#pragma once
#include "gui/widgets/XLabels.h"

class XGUIControlComponent;

// What the one-line text widgets share about their value label: its look, its editing rules,
// the look of its editor and the Ctrl or Command clicks it hands to the widget.
class XControlTextLabel
{
public:
    // Transparent background, the widget's text colour and centred text.
    static void XapplyLook (XClickableLabel& label, juce::Colour textColour);
    // Opened by a double click unless non-controllable; losing the focus commits the typed
    // text; it wants the keyboard focus exactly when it can be edited.
    static void XapplyEditing (XClickableLabel& label, bool nonControllable);
    // The label's editor: the font height, a transparent background and a selection drawn as
    // a block in the text colour.
    static void XstyleEditor (juce::TextEditor& editor, int fontHeight, juce::Colour textColour);
    // A press (action 1) or release (action 0) with Ctrl or Command held goes to the widget's
    // thumb action, unless the widget is non-controllable.
    static void XpassModifiedClick (XGUIControlComponent& widget, juce::int32 action, const juce::MouseEvent& e);
};
