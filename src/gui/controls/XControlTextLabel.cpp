/*
 * Static helpers that give a text widget's value label and its editor a consistent look and
 * editing behaviour, and pass modified clicks on to the owning widget. Each call only touches the
 * objects it is given.
 */
#include "gui/controls/XControlTextLabel.h"
#include "gui/controls/XGUIControlComponent.h"

void XControlTextLabel::XapplyLook (XClickableLabel& label, juce::Colour textColour)
{
    // Colour (0u) is fully transparent ARGB.
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0u));
    label.setColour (juce::Label::textColourId, textColour);
    label.setJustificationType (juce::Justification::centred);
}

void XControlTextLabel::XapplyEditing (XClickableLabel& label, bool nonControllable)
{
    label.setEditable (false, ! nonControllable, false);
    label.setWantsKeyboardFocus (! nonControllable);
}

void XControlTextLabel::XstyleEditor (juce::TextEditor& editor, int fontHeight, juce::Colour textColour)
{
    editor.setFont ((float) fontHeight);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0u));
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
}

void XControlTextLabel::XpassModifiedClick (XGUIControlComponent& widget, juce::int32 action, const juce::MouseEvent& e)
{
    // Plain clicks stay with the label. The event is made relative to the widget, so the thumb
    // action sees widget coordinates rather than label coordinates.
    if (! widget.nonControllable && (e.mods.isCtrlDown() || e.mods.isCommandDown()))
        widget.XperformControlThumbAction (action, e.getEventRelativeTo (&widget));
}
