#pragma once
#include "foundation/XUserPrompt.h"
#include <deque>
#include <optional>

// A user prompt for tests: records every box and answers from a script, never blocks.
// Queued answers are used first, one per box of their kind; then the fixed answer.
class XScriptedUserPrompt : public XUserPrompt
{
public:
    struct Shown
    {
        XIcon icon;
        juce::String title, message;
        juce::String okText {}, cancelText {};   // the buttons' captions (okText: a one-button box's)
        bool masked = false;                     // of the text prompts
        juce::String pattern {};                 // of the file choosers
    };

    XScriptedUserPrompt()  { XUserPrompt::XsetInstance (this); }
    ~XScriptedUserPrompt() override { XUserPrompt::XsetInstance (nullptr); }

    void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& okText, const juce::String& cancelText) override
    {
        shown.push_back ({ icon, title, message, okText, cancelText });
        // What happens while the real box runs its modal loop (run from a copy: it may clear
        // itself).
        if (auto hook = whileNoticeShown)
            hook();
    }

    using XUserPrompt::XshowMessage;
    void XshowMessage (XIcon icon, const juce::String& title, const juce::String& message, const juce::String& buttonText) override
    {
        shown.push_back ({ icon, title, message, buttonText });
    }

    void XaskOkCancel (XIcon icon, const juce::String& title, const juce::String& message,
                       const juce::String& okText, const juce::String& cancelText,
                       std::function<void (bool)> answer) override
    {
        shown.push_back ({ icon, title, message, okText, cancelText });
        const auto ok = nextOk();
        if (answer)
            answer (ok);
    }

    bool XaskOkCancelAndWait (XIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& okText, const juce::String& cancelText) override
    {
        shown.push_back ({ icon, title, message, okText, cancelText });
        // What happens while a real box would run its modal loop.
        if (whileWaiting)
            whileWaiting();
        return nextOk();
    }

    bool XaskText (const juce::String& title, const juce::String& message, juce::String& value, bool masked) override
    {
        shown.push_back ({ XICON_QUESTION, title, message, {}, {}, masked });
        std::optional<juce::String> text;
        if (! textAnswers.empty())
        {
            text = textAnswers.front();
            textAnswers.pop_front();
        }
        else if (okAnswer)
        {
            text = textAnswer;
        }
        if (! text)
            return false;
        value = *text;
        return true;
    }

    void XchooseFileToOpen (const juce::String& title, const juce::File&, const juce::String& pattern,
                            std::function<void (const juce::File&)> chosen) override
    {
        shown.push_back ({ XICON_QUESTION, title, {}, {}, {}, false, pattern });
        const auto file = nextFile();
        if (chosen)
            chosen (file);
    }

    void XchooseFileToSave (const juce::String& title, const juce::File&, const juce::String& pattern,
                            std::function<void (const juce::File&)> chosen) override
    {
        shown.push_back ({ XICON_QUESTION, title, "save", {}, {}, false, pattern });
        const auto file = nextFile();
        if (chosen)
            chosen (file);
    }

    // Records the menu (a copy in menus), runs whileWaiting, then answers with the next queued
    // item ID, else menuAnswer (0: dismissed).
    void XchooseMenuItem (const juce::PopupMenu& menu, std::function<void (int)> chosen) override
    {
        shown.push_back ({ XICON_QUESTION, {}, "menu" });
        menus.push_back (menu);
        // What happens while the real menu is open.
        if (whileWaiting)
            whileWaiting();
        int result = menuAnswer;
        if (! menuAnswers.empty())
        {
            result = menuAnswers.front();
            menuAnswers.pop_front();
        }
        if (chosen)
            chosen (result);
    }

    std::vector<Shown> shown;
    bool okAnswer = true;
    std::function<void()> whileWaiting;
    // Runs while a notice (a modal box without an answer that counts) is shown.
    std::function<void()> whileNoticeShown;
    juce::String textAnswer;
    juce::File fileAnswer;

    // Queued answers: Ok/Cancel boxes, text prompts (nullopt cancels) and file choosers.
    std::deque<bool> okAnswers;
    std::deque<std::optional<juce::String>> textAnswers;
    std::deque<juce::File> fileAnswers;
    std::deque<int> menuAnswers;
    int menuAnswer = 0;
    std::vector<juce::PopupMenu> menus;

private:
    bool nextOk()
    {
        if (okAnswers.empty())
            return okAnswer;
        const auto ok = okAnswers.front();
        okAnswers.pop_front();
        return ok;
    }

    juce::File nextFile()
    {
        if (fileAnswers.empty())
            return fileAnswer;
        auto file = fileAnswers.front();
        fileAnswers.pop_front();
        return file;
    }
};
