/*
 * Supplies the prompt the model uses: an installed prompt when one is set, otherwise a built-in
 * one that shows the framework's warning box.
 */
#include "model/XModelPrompt.h"

namespace
{
    class XFrameworkModelPrompt : public XModelPrompt
    {
    public:
        void XshowWarningOkCancel (const juce::String& title, const juce::String& message,
                                   const juce::String& okText, const juce::String& cancelText) override
        {
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message,
                                                okText, cancelText, nullptr, nullptr);
        }
    };

    XFrameworkModelPrompt frameworkPrompt;
    // Atomic so that installing and reading the pointer never see a torn value; null selects the
    // built-in prompt.
    std::atomic<XModelPrompt*> currentPrompt { nullptr };
}

XModelPrompt& XModelPrompt::XgetInstance()
{
    auto* prompt = currentPrompt.load();
    return prompt != nullptr ? *prompt : frameworkPrompt;
}

void XModelPrompt::XsetInstance (XModelPrompt* prompt)
{
    currentPrompt = prompt;
}
