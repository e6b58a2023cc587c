/*
 * Shows a caller's component in a native-titled dialog window whose modal state is entered without
 * blocking. When the window is dismissed, its modal result goes to XdialogExitCallback together
 * with the dialog ID, but only when the ID is positive. That callback hands the pair to every
 * listener in one static list shared by all dialogs, so each listener must pick out its own IDs.
 * The window deletes itself and never deletes the content.
 */
#include "gui/widgets/XModalDialog.h"
#include "foundation/XListenerList.h"

// One list for every dialog; listeners register once and receive each result.
juce::ListenerList<XModalDialogResultListener> XModalDialog::C_callbackListener;

namespace
{
    // The modal dialog window: its close control (and Escape, when enabled) cancels.
    class XModalDialogWindow : public juce::DialogWindow
    {
    public:
        // Escape can trigger the close control, and the window adds itself to the desktop.
        XModalDialogWindow (const juce::String& title, bool escapeCloses, int cancel)
            : juce::DialogWindow (title,
                                  juce::LookAndFeel::getDefaultLookAndFeel()
                                      .findColour (juce::ResizableWindow::backgroundColourId),
                                  escapeCloses, true),
              escapeCancels (escapeCloses),
              cancelResult (cancel)
        {
        }

        void closeButtonPressed() override { exitModalState (cancelResult); }

        // Returning false leaves the key unused, so it passes on to other handlers.
        bool escapeKeyPressed() override
        {
            if (! escapeCancels)
                return false;
            exitModalState (cancelResult);
            return true;
        }

    private:
        const bool escapeCancels;
        const int cancelResult;
    };
}

void XModalDialog::XaddDialogResultListener (XModalDialogResultListener* listener)
{
    XListenerList::Xadd (C_callbackListener, listener);
}

void XModalDialog::XremoveDialogResultListener (XModalDialogResultListener* listener)
{
    XListenerList::Xremove (C_callbackListener, listener);
}

void XModalDialog::XdisplayModalDialog (juce::Component* content, const juce::String& title,
                                        bool escapeCloses, bool, int dialogID, int cancelResult)
{
    if (content == nullptr)
        return;

    // The window is never deleted here; entering the modal state with delete-when-dismissed frees
    // it.
    auto* window = new XModalDialogWindow (title, escapeCloses, cancelResult);
    window->setUsingNativeTitleBar (true);
    // The window sizes itself to the content but does not own it.
    window->setContentNonOwned (content, true);
    window->setResizable (true, false);
    // A null component centres the window on the screen.
    window->centreAroundComponent (nullptr, window->getWidth(), window->getHeight());
    window->setVisible (true);

    juce::ModalComponentManager::Callback* callback = nullptr;
    // With an ID of 0 or less, no callback is set, and no listener hears the result.
    if (dialogID > 0)
        callback = juce::ModalCallbackFunction::create ([dialogID] (int result)
        {
            XdialogExitCallback (result, dialogID);
        });
    window->enterModalState (true, callback, true);
    // Focus goes to the content so its keys work at once.
    content->grabKeyboardFocus();
}

void XModalDialog::XdialogExitCallback (int result, int dialogID)
{
    // Each registered listener gets the ID and result; the result is the exit code given by
    // exitModalState.
    C_callbackListener.call ([dialogID, result] (XModalDialogResultListener& l)
    {
        l.XmodalDialogResultCallback (dialogID, result);
    });
}
