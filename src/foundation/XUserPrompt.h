#pragma once
#include "foundation/XJuceHeaders.h"

// The one road to the user's prompts: message and question boxes, text input and file
// choosers. The default shows the framework's dialogs; tests install a scripted prompt so
// that no code waits on a modal box.
class XUserPrompt
{
public:
    enum XIcon { XICON_INFO, XICON_WARNING, XICON_QUESTION };

    virtual ~XUserPrompt() = default;

    // An Ok/Cancel box whose answer nobody uses.
    virtual void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                                      const juce::String& okText, const juce::String& cancelText) = 0;
    // A box with one button, captioned buttonText; the call returns at once.
    virtual void XshowMessage (XIcon icon, const juce::String& title, const juce::String& message,
                               const juce::String& buttonText) = 0;
    // The information box: one button captioned with the current language's "Ok" (label row 79).
    void XshowMessage (XIcon icon, const juce::String& title, const juce::String& message);
    // An Ok/Cancel question; the answer (true for Ok) arrives through the callback.
    virtual void XaskOkCancel (XIcon icon, const juce::String& title, const juce::String& message,
                               const juce::String& okText, const juce::String& cancelText,
                               std::function<void (bool)> answer) = 0;
    // An Ok/Cancel question the caller waits for (a modal loop runs meanwhile); true for Ok.
    virtual bool XaskOkCancelAndWait (XIcon icon, const juce::String& title, const juce::String& message,
                                      const juce::String& okText, const juce::String& cancelText) = 0;
    // One line of text; true with the text in value when confirmed.
    virtual bool XaskText (const juce::String& title, const juce::String& message,
                           juce::String& value, bool masked) = 0;
    // A file to open; the chosen file (or a default File when cancelled) arrives through the
    // callback.
    virtual void XchooseFileToOpen (const juce::String& title, const juce::File& start,
                                    const juce::String& pattern, std::function<void (const juce::File&)> chosen) = 0;
    // A file to save to, with a warning before an existing file is chosen; as above.
    virtual void XchooseFileToSave (const juce::String& title, const juce::File& start,
                                    const juce::String& pattern, std::function<void (const juce::File&)> chosen) = 0;
    // A popup menu at the mouse; the chosen item ID (0 when dismissed) arrives through the
    // callback.
    virtual void XchooseMenuItem (const juce::PopupMenu& menu, std::function<void (int)> chosen) = 0;

    // The prompt in use.
    static XUserPrompt& XgetInstance();
    // Installs a prompt (not owned); null restores the framework's dialogs.
    static void XsetInstance (XUserPrompt* prompt);

    // What the framework's dialogs call with each box they put on the screen, before the box
    // takes the keyboard focus or any input: the application's windowing installs what puts
    // the box's content on the display at once, so that a box over another never shows the
    // other's content meanwhile. Message thread only; an empty function removes it.
    static void XsetBoxPresenter (std::function<void (juce::Component&)> presenter);
    static bool XhasBoxPresenter();
};
