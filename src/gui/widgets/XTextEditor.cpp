/*
 * Gaining focus starts a 50 ms timer that highlights the whole text if there is any; losing focus
 * clears the selection before the base class handles it.
 */
#include "gui/widgets/XTextEditor.h"

void XTextEditor::focusGained (FocusChangeType cause)
{
    if (selectAllOnFocus)
        startTimer (50);
    juce::TextEditor::focusGained (cause);
}

void XTextEditor::timerCallback()
{
    stopTimer();
    const auto text = getText();
    if (text.isNotEmpty())
        setHighlightedRegion ({ 0, text.length() });
}

void XTextEditor::focusLost (FocusChangeType cause)
{
    setHighlightedRegion ({ 0, 0 });
    juce::TextEditor::focusLost (cause);
}
