#pragma once
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/ScriptedUserPrompt.h"
#include "dialogs/XConsoleDesignerDialog.h"
#include "gui/widgets/XModalDialog.h"
#include "localisation/XTextTables.h"

// Shared pieces of the designer dialog tests: a result listener that unregisters itself as
// the openers do, and the ways a showing can end.
namespace designerdialogs
{
    // Records each result it is told and unregisters itself, as an opener does.
    struct RecordingOpener : XModalDialogResultListener
    {
        ~RecordingOpener() override { XModalDialog::XremoveDialogResultListener (this); }
        void XmodalDialogResultCallback (int dialogID, int result) override
        {
            XModalDialog::XremoveDialogResultListener (this);
            results.push_back ({ dialogID, result });
        }
        void listen() { XModalDialog::XaddDialogResultListener (this); }
        std::vector<std::pair<int, int>> results;
    };

    enum class Ending { ok, cancel, closeButton, escape };

    inline const char* name (Ending e)
    {
        switch (e)
        {
            case Ending::ok: return "OK";
            case Ending::cancel: return "Cancel";
            case Ending::closeButton: return "close button";
            case Ending::escape: return "Escape";
        }
        return "?";
    }

    inline juce::DialogWindow* windowOf (juce::Component& dialog)
    {
        return dialog.findParentComponentOfClass<juce::DialogWindow>();
    }

    inline int numModal()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents();
    }

    // Runs every message posted so far (and those they post in turn, twice over).
    inline void flushMessages()
    {
        for (int round = 0; round < 2; ++round)
        {
            auto done = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([done] { *done = true; });
            XpumpMessageLoopUntil ([done] { return *done; }, 3000);
        }
    }

    // Ends the showing of the dialog the way given (Escape as the window gets it); true when
    // the window's modal state ended.
    inline bool end (XConsoleDesignerDialog& dialog, Ending ending)
    {
        auto* window = windowOf (dialog);
        if (window == nullptr)
            return false;
        switch (ending)
        {
            case Ending::ok: dialog.buttonClicked (&dialog.okButton); break;
            case Ending::cancel: dialog.buttonClicked (&dialog.cancelButton); break;
            case Ending::closeButton: window->closeButtonPressed(); break;
            case Ending::escape: static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); break;
        }
        return numModal() == 0;
    }

    // Closes every window still shown and waits until they have gone.
    inline void closeAll()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        XpumpMessageLoopUntil ([] { return numModal() == 0; }, 5000);
    }

    // The message text of a literal row.
    inline juce::String literal (int row) { return XLiteral::get (row); }
}
