#pragma once
#include "foundation/XJuceHeaders.h"

// Told of presses on a clickable label; both operations are optional.
class XClickableLabelListener
{
public:
    virtual ~XClickableLabelListener() = default;
    virtual void XclickableLabelMouseUp (const juce::MouseEvent&) {}
    virtual void XclickableLabelMouseDown (const juce::MouseEvent&) {}
};

// A label that reports mouse presses instead of opening its editor on a single click.
class XClickableLabel : public juce::Label
{
public:
    XClickableLabel() = default;
    explicit XClickableLabel (bool multiLineEditing) : multiLine (multiLineEditing) {}

    void XaddClickListener (XClickableLabelListener* listener);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool multiLine = false;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    juce::ListenerList<XClickableLabelListener> clickListeners;
};

// A label drawn turned: 0 none, 1 quarter turn (bottom to top), 2 half turn, 3 quarter turn
// (top to bottom). Alignment 0 centred, 1 left, other right.
class XRotatableLabel : public juce::Component
{
public:
    XRotatableLabel() = default;
    XRotatableLabel (juce::Colour background, juce::Colour foreground) : textColour (foreground), backgroundColour (background) {}

    void paint (juce::Graphics& g) override;
    void resized() override;

    int rotation = 0;
    int alignment = 0;
    juce::Colour textColour { juce::Colours::black };
    juce::Colour backgroundColour { juce::Colours::white };
    int rowHeight = 20;
    juce::String text;
    float fontHeight = 20.0f;

protected:
    juce::Justification xjustification() const;
};

// A rotatable list of rows; the second array's non-empty entries replace the first's texts.
class XRotatableLabelList : public XRotatableLabel
{
public:
    using XRotatableLabel::XRotatableLabel;

    void paint (juce::Graphics& g) override;

    int numRows = 0;
    const juce::String* texts = nullptr;            // not owned
    const juce::String* replacementTexts = nullptr; // not owned, may be null
};
