/*
 * XgetInstance returns the installed openers, or else log-only openers built on first use as a
 * function-local static. XsetInstance only swaps the pointer, on the message thread.
 */
#include "gui/XDialogOpeners.h"
#include "gui/XLoggingDialogOpeners.h"

namespace dialogopeners
{
    XDialogOpeners& defaults()
    {
        static XLoggingDialogOpeners openers;
        return openers;
    }

    XDialogOpeners* installed = nullptr;
}

XDialogOpeners* XDialogOpeners::XgetInstance()
{
    return dialogopeners::installed != nullptr ? dialogopeners::installed : &dialogopeners::defaults();
}

void XDialogOpeners::XsetInstance (XDialogOpeners* openers)
{
    JUCE_ASSERT_MESSAGE_THREAD
    dialogopeners::installed = openers;
}
