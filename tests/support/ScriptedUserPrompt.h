#pragma once
#include "foundation/XUserPrompt.h"

// A user prompt for tests: records every box and answers from a script, never blocks.
class XScriptedUserPrompt : public XUserPrompt
{
public:
    struct Shown
    {
        XIcon icon;
        juce::String title, message;
        juce::String okText {}, cancelText {};   // of the Ok/Cancel boxes
    };

    XScriptedUserPrompt()  { XUserPrompt::XsetInstance (this); }
    ~XScriptedUserPrompt() override { XUserPrompt::XsetInstance (nullptr); }

    void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& okText, const juce::String& cancelText) override
    {
        shown.push_back ({ icon, title, message, okText, cancelText });
    }

    void XshowMessage (XIcon icon, const juce::String& title, const juce::String& message) override
    {
        shown.push_back ({ icon, title, message });
    }

    void XaskOkCancel (XIcon icon, const juce::String& title, const juce::String& message,
                       const juce::String& okText, const juce::String& cancelText,
                       std::function<void (bool)> answer) override
    {
        shown.push_back ({ icon, title, message, okText, cancelText });
        if (answer)
            answer (okAnswer);
    }

    bool XaskOkCancelAndWait (XIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& okText, const juce::String& cancelText) override
    {
        shown.push_back ({ icon, title, message, okText, cancelText });
        // What happens while a real box would run its modal loop.
        if (whileWaiting)
            whileWaiting();
        return okAnswer;
    }

    bool XaskText (const juce::String& title, const juce::String& message, juce::String& value, bool) override
    {
        shown.push_back ({ XICON_QUESTION, title, message });
        if (! okAnswer)
            return false;
        value = textAnswer;
        return true;
    }

    void XchooseFileToOpen (const juce::String& title, const juce::File&, const juce::String&,
                            std::function<void (const juce::File&)> chosen) override
    {
        shown.push_back ({ XICON_QUESTION, title, {} });
        if (chosen)
            chosen (fileAnswer);
    }

    void XchooseFileToSave (const juce::String& title, const juce::File&, const juce::String&,
                            std::function<void (const juce::File&)> chosen) override
    {
        shown.push_back ({ XICON_QUESTION, title, "save" });
        if (chosen)
            chosen (fileAnswer);
    }

    std::vector<Shown> shown;
    bool okAnswer = true;
    std::function<void()> whileWaiting;
    juce::String textAnswer;
    juce::File fileAnswer;
};
