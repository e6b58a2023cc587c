#include "gui/XDialogOpeners.h"

namespace dialogopeners
{
    XDialogOpeners* installed = nullptr;
}

XDialogOpeners* XDialogOpeners::XgetInstance()
{
    return dialogopeners::installed;
}

void XDialogOpeners::XsetInstance (XDialogOpeners* openers)
{
    JUCE_ASSERT_MESSAGE_THREAD
    dialogopeners::installed = openers;
}
