/*
 * Holds the installed openers in a file-level pointer and falls back to log-only openers created
 * on first call, so XgetInstance never returns null.
 */
#include "gui/XDialogOpeners.h"
#include "gui/XLoggingDialogOpeners.h"

namespace
{
    XDialogOpeners* installedDialogOpeners = nullptr;

    XDialogOpeners& loggingDialogOpeners()
    {
        static XLoggingDialogOpeners openers;
        return openers;
    }
}

XDialogOpeners* XDialogOpeners::XgetInstance()
{
    return installedDialogOpeners != nullptr ? installedDialogOpeners : &loggingDialogOpeners();
}

void XDialogOpeners::XsetInstance (XDialogOpeners* openers)
{
    JUCE_ASSERT_MESSAGE_THREAD
    installedDialogOpeners = openers;
}
