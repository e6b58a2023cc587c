/*
 * Provides the default XUserPrompt, built on the framework's alert windows, file choosers and
 * popup menus, together with the process-wide switch to another implementation. XgetInstance
 * returns the prompt installed through XsetInstance or, while none is installed, the built-in one;
 * the atomic pointer lets any thread read it. Every box goes through showBox, which runs on the
 * message thread, moving there from other threads. It shows the box through the optional
 * presenter, then either waits in a modal loop or returns at once and leaves the answer to a
 * callback.
 */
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
            // Any other icon value, including the information one, gets the information icon.
            default:                          return juce::MessageBoxIconType::InfoIcon;
        }
    }

    // Puts a box's content on the display at once; nothing until the application installs it.
    std::function<void (juce::Component&)> boxPresenter;

    // A box of the default look and feel with one button (result 0) or Ok (1) and Cancel (0),
    // shown: its content is presented before it takes the keyboard focus or any input.
    // Without a callback the box runs its own modal loop and its result is returned; with one,
    // the box deletes itself when answered and 0 is returned at once.
    int showBox (XUserPrompt::XIcon icon, const juce::String& title, const juce::String& message,
                 const juce::String& okText, const juce::String& cancelText, int numButtons,
                 juce::ModalComponentManager::Callback* callback)
    {
        auto* messageManager = juce::MessageManager::getInstance();
        if (! messageManager->isThisTheMessageThread())
        {
            // As the framework's own boxes: another thread waits while the message thread shows it.
            std::function<int()> show = [&] { return showBox (icon, title, message, okText, cancelText, numButtons, callback); };
            // callFunctionOnMessageThread blocks until the call has run, so capturing by reference
            // is valid. The int result travels back through the void* return value.
            return (int) (juce::pointer_sized_int) messageManager->callFunctionOnMessageThread (
                [] (void* call) -> void* { return (void*) (juce::pointer_sized_int) (*static_cast<std::function<int()>*> (call)) (); },
                &show);
        }
        std::unique_ptr<juce::AlertWindow> box (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
            title, message, okText, cancelText, {}, toIcon (icon), numButtons, nullptr));
        // When the look and feel creates no window, the result is 0, the same as Cancel.
        if (box == nullptr)
            return 0;
        const bool waits = callback == nullptr;
        // Self-deletion on dismissal is requested only in callback mode. In waiting mode the
        // unique_ptr deletes the box once runModalLoop returns.
        box->enterModalState (false, callback, ! waits);
        if (boxPresenter)
            boxPresenter (*box);
        box->grabKeyboardFocus();
        if (! waits)
        {
            // Ownership is given up here because the modal manager now deletes the box when it is
            // dismissed.
            box.release();
            return 0;
        }
        return box->runModalLoop();
    }

    juce::ModalComponentManager::Callback* answerCallback (std::function<void (bool)> answer)
    {
        // Any non-zero result counts as yes: Ok gives 1, Cancel 0. An empty answer function
        // ignores the result.
        return juce::ModalCallbackFunction::create ([answer] (int result)
                                                    {
                                                        if (answer)
                                                            answer (result != 0);
                                                    });
    }

    class XFrameworkPrompt : public XUserPrompt
    {
    public:
        void XshowOkCancelNotice (XIcon icon, const juce::String& title, const juce::String& message,
                                  const juce::String& okText, const juce::String& cancelText) override
        {
            // Waits for the answer but discards it.
            showBox (icon, title, message, okText, cancelText, 2, nullptr);
        }

        void XshowMessage (XIcon icon, const juce::String& title, const juce::String& message,
                           const juce::String& buttonText) override
        {
            // The do-nothing callback makes the box return at once and delete itself, instead of
            // blocking the caller.
            showBox (icon, title, message, buttonText, {}, 1, juce::ModalCallbackFunction::create ([] (int) {}));
        }

        void XaskOkCancel (XIcon icon, const juce::String& title, const juce::String& message,
                           const juce::String& okText, const juce::String& cancelText,
                           std::function<void (bool)> answer) override
        {
            showBox (icon, title, message, okText, cancelText, 2, answerCallback (std::move (answer)));
        }

        bool XaskOkCancelAndWait (XIcon icon, const juce::String& title, const juce::String& message,
                                  const juce::String& okText, const juce::String& cancelText) override
        {
            // Only Ok, result 1, gives true.
            return showBox (icon, title, message, okText, cancelText, 2, nullptr) == 1;
        }

        bool XaskText (const juce::String& title, const juce::String& message,
                       juce::String& value, bool masked) override
        {
            return XMessageBox::XgetUserStringInput (title, message, value, masked);
        }

        void XchooseFileToOpen (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                std::function<void (const juce::File&)> chosen) override
        {
            // The shared_ptr captured by the callback keeps the chooser alive after this function
            // returns, until its dialog has finished.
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
            // A copy is needed because showMenuAsync is not const and the menu arrives as a const
            // reference.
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

// Delegates to the four-argument virtual, taking the button text from XLabelText's table.
void XUserPrompt::XshowMessage (XIcon icon, const juce::String& title, const juce::String& message)
{
    constexpr int okRow = 79;
    XshowMessage (icon, title, message, XLabelText::get (okRow));
}

XUserPrompt& XUserPrompt::XgetInstance()
{
    // Loaded once, so the null check and the returned reference use the same pointer.
    auto* prompt = currentPrompt.load();
    return prompt != nullptr ? *prompt : frameworkPrompt;
}

void XUserPrompt::XsetInstance (XUserPrompt* prompt)
{
    // Only the pointer is stored; the caller keeps ownership and must keep the prompt alive while
    // it is installed. Null restores the built-in prompt.
    currentPrompt = prompt;
}

void XUserPrompt::XsetBoxPresenter (std::function<void (juce::Component&)> presenter)
{
    // showBox reads this std::function on the message thread without a lock, so it is changed only
    // on that thread, which is asserted in debug builds.
    JUCE_ASSERT_MESSAGE_THREAD
    boxPresenter = std::move (presenter);
}

bool XUserPrompt::XhasBoxPresenter()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return static_cast<bool> (boxPresenter);
}
