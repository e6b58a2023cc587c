/*
 * Keeps a list of warning kinds whose box is up. A kind already in the list is logged and refused;
 * any other kind is added for as long as its modal box runs, and a guard removes it however the
 * call ends.
 */
#include "app/XControlWarnings.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

namespace controlwarnings
{
    // Label rows of the warning box.
    constexpr int C_okRow = 79, C_cancelRow = 80, C_warningTitleRow = 341;
}

bool XControlWarnings::XshowWarning (int kind, const juce::String& message, const juce::String& operation)
{
    using namespace controlwarnings;
    JUCE_ASSERT_MESSAGE_THREAD
    if (shown.contains (kind))
    {
        // Newlines become spaces so the repeat fits on one log line.
        XLogger::Xlog (XLOG_ERROR, "Control->" + operation + ": Warning already shown, repeat not shown: "
                                       + message.replaceCharacters ("\n", " ").trim());
        return false;
    }
    shown.add (kind);
    // Removed again however the box ends.
    const struct Up
    {
        juce::Array<int>& shown;
        int kind;
        ~Up() { shown.removeFirstMatchingValue (kind); }
    } up { shown, kind };
    // The guard's destructor removes the kind even if showing the box throws.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow), message,
                                                     XLabelText::get (C_okRow), XLabelText::get (C_cancelRow));
    return true;
}
