/*
 * Provides labels. The clickable label forwards mouse presses to registered listeners and can open
 * a multi-line editor. The rotatable label paints its text aligned to the top and sets a component
 * transform from its rotation each time it is resized. The list subclass paints fixed-height rows
 * from an external array of texts and lets non-empty entries of a second array stand in for them.
 * Both rotatable classes share the alignment mapping in xjustification.
 */
#include "gui/widgets/XLabels.h"
#include "foundation/XListenerList.h"

void XClickableLabel::XaddClickListener (XClickableLabelListener* listener)
{
    XListenerList::Xadd (clickListeners, listener);
}

void XClickableLabel::mouseDown (const juce::MouseEvent& e)
{
    // The base Label mouse handlers are not called, so the label's own click behaviour does not
    // run; each listener is told in turn.
    clickListeners.call ([&e] (XClickableLabelListener& l) { l.XclickableLabelMouseDown (e); });
}

void XClickableLabel::mouseUp (const juce::MouseEvent& e)
{
    clickListeners.call ([&e] (XClickableLabelListener& l) { l.XclickableLabelMouseUp (e); });
}

juce::TextEditor* XClickableLabel::createEditorComponent()
{
    // The base class builds the editor. Multi-line labels switch it to wrapped multi-line text in
    // which Return starts a new line.
    auto* made = juce::Label::createEditorComponent();
    if (multiLine && made != nullptr)
    {
        made->setMultiLine (true, true);
        made->setReturnKeyStartsNewLine (true);
    }
    return made;
}

juce::Justification XRotatableLabel::xjustification() const
{
    if (alignment == 0)
        return juce::Justification::centredTop;
    if (alignment == 1)
        return juce::Justification::topLeft;
    return juce::Justification::topRight;
}

void XRotatableLabel::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour);
    g.fillRect (g.getClipBounds());
    g.setFont (fontHeight);
    g.setColour (textColour);
    // Fits the text into the bounds with at most 100 lines.
    g.drawFittedText (text, 0, 0, getWidth(), getHeight(), xjustification(), 100);
}

void XRotatableLabel::resized()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    switch (rotation)
    {
        // For case 1, x' = y and y' = w - x. With w = 100, the top-left corner maps to (0, 100)
        // and the top-right to (0, 0), so text reads upward. Resizing recomputes it because w and
        // h change. A rotation of 0 or any other value leaves the current transform as it is.
        case 1: setTransform (juce::AffineTransform (0.0f, 1.0f, 0.0f, -1.0f, 0.0f, w)); break;
        case 2: setTransform (juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, -1.0f, h)); break;
        case 3: setTransform (juce::AffineTransform (0.0f, -1.0f, w, 1.0f, 0.0f, 0.0f)); break;
        default: break;
    }
}

void XRotatableLabelList::paint (juce::Graphics& g)
{
    // Paints nothing without a text array or rows; texts must hold at least numRows entries.
    if (texts == nullptr || numRows < 1)
        return;
    g.setColour (backgroundColour);
    for (int i = 0; i < numRows; ++i)
        g.fillRect (1, i * rowHeight, getWidth() - 2, rowHeight - 1);
    // The font is as tall as a row.
    g.setFont ((float) rowHeight);
    g.setColour (textColour);
    for (int i = 0; i < numRows; ++i)
    {
        // A row shows its replacement only if the replacement array exists and that entry is
        // non-empty.
        const bool replaced = replacementTexts != nullptr && replacementTexts[i].isNotEmpty();
        const juce::String& rowText = replaced ? replacementTexts[i] : texts[i];
        g.drawText (rowText, 5, i * rowHeight, getWidth() - 10, rowHeight, xjustification(), true);
    }
}
