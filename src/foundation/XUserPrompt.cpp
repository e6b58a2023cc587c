#include "foundation/XUserPrompt.h"
#include "foundation/XMessageBox.h"
#include "localisation/XTextTables.h"

namespace
{
    juce::MessageBoxIconType toIcon (XUserPrompt::XIcon icon)
    {
        switch (icon)
        {
            case XUserPrompt::XICON_WARNING:  return juce::MessageBoxIconType::WarningIcon;
            case XUserPrompt::XICON_QUESTION: return juce::MessageBoxIconType::QuestionIcon;
            default:                          return juce::MessageBoxIconType::InfoIcon;
        }
    }

    class XFrameworkPrompt : public XUserPrompt
    {
    public:
        void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                                  const juce::String& okText, const juce::String& cancelText) override
        {
            juce::AlertWindow::showOkCancelBox (toIcon (icon), title, message, okText, cancelText, nullptr, nullptr);
        }

        void XshowMessage (XIcon icon, const juce::String& title, const juce::String& message,
                           const juce::String& buttonText) override
        {
            juce::AlertWindow::showMessageBoxAsync (toIcon (icon), title, message, buttonText);
        }

        void XaskOkCancel (XIcon icon, const juce::String& title, const juce::String& message,
                           const juce::String& okText, const juce::String& cancelText,
                           std::function<void (bool)> answer) override
        {
            juce::AlertWindow::showOkCancelBox (toIcon (icon), title, message, okText, cancelText, nullptr,
                                                juce::ModalCallbackFunction::create ([answer] (int result)
                                                {
                                                    if (answer)
                                                        answer (result != 0);
                                                }));
        }

        bool XaskOkCancelAndWait (XIcon icon, const juce::String& title, const juce::String& message,
                                  const juce::String& okText, const juce::String& cancelText) override
        {
            // Without a callback the box runs its own modal loop and returns the answer.
            return juce::AlertWindow::showOkCancelBox (toIcon (icon), title, message, okText, cancelText, nullptr, nullptr);
        }

        bool XaskText (const juce::String& title, const juce::String& message,
                       juce::String& value, bool masked) override
        {
            return XMessageBox::XgetUserStringInput (title, message, value, masked);
        }

        void XchooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                std::function<void (const juce::File&)> chosen) override
        {
            auto chooser = std::make_shared<juce::FileChooser> (title, start, pattern);
            chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                  [chooser, chosen] (const juce::FileChooser& fc)
                                  {
                                      if (chosen)
                                          chosen (fc.getResult());
                                  });
        }

        void XchooseFileToSave (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                std::function<void (const juce::File&)> chosen) override
        {
            auto chooser = std::make_shared<juce::FileChooser> (title, start, pattern);
            chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::warnAboutOverwriting,
                                  [chooser, chosen] (const juce::FileChooser& fc)
                                  {
                                      if (chosen)
                                          chosen (fc.getResult());
                                  });
        }

        void XchooseMenuItem (const juce::PopupMenu& menu, std::function<void (int)> chosen) override
        {
            juce::PopupMenu shown (menu);
            shown.showMenuAsync (juce::PopupMenu::Options(), [chosen] (int result)
                                 {
                                     if (chosen)
                                         chosen (result);
                                 });
        }
    };

    XFrameworkPrompt frameworkPrompt;
    std::atomic<XUserPrompt*> currentPrompt { nullptr };
}

void XUserPrompt::XshowMessage (XIcon icon, const juce::String& title, const juce::String& message)
{
    constexpr int okRow = 79;
    XshowMessage (icon, title, message, XLabelText::get (okRow));
}

XUserPrompt& XUserPrompt::XgetInstance()
{
    auto* prompt = currentPrompt.load();
    return prompt != nullptr ? *prompt : frameworkPrompt;
}

void XUserPrompt::XsetInstance (XUserPrompt* prompt)
{
    currentPrompt = prompt;
}
