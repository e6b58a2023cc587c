/*
 * Asks for one line of text in a modal alert with a text field, a confirm button bound to Return
 * and a cancel button bound to Escape. Where modal loops are not permitted, it returns false at
 * once and shows nothing.
 */
#include "foundation/XMessageBox.h"
#include "localisation/XTextTables.h"

bool XMessageBox::XgetUserStringInput (const juce::String& title, const juce::String& message,
                                       juce::String& value, bool masked)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    juce::AlertWindow alert (title, message, juce::MessageBoxIconType::QuestionIcon, nullptr);
    alert.addTextEditor ("UserInput", value, {}, false);
    if (masked)
        if (auto* editor = alert.getTextEditor ("UserInput"))
            editor->setPasswordCharacter ((juce::juce_wchar) 0x2022);
    alert.addButton (XLabelText::get (79), 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert.addButton (XLabelText::get (80), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Cancelling or pressing Escape gives 0, so value is left unchanged.
    if (alert.runModalLoop() == 0)
        return false;
    auto* editor = alert.getTextEditor ("UserInput");
    value = editor != nullptr ? editor->getText() : juce::String();
    return true;
#else
    juce::ignoreUnused (title, message, value, masked);
    return false;
#endif
}
