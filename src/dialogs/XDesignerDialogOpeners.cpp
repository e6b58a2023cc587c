/*
 * Opens the designer dialogs on behalf of the lower layer by forwarding each access call to a
 * dialog singleton. Xinstall points both access slots at one function-local static instance.
 * Xuninstall clears only the slots that still point at it. Each show method fetches its dialog,
 * sets it up for the given presets or control, then displays it with a title and dialog ID.
 */
#include "dialogs/XDesignerDialogOpeners.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "localisation/XTextTables.h"

namespace
{
    XDesignerDialogOpeners& xopeners()
    {
        // A function-local static is built on first use, so Xinstall and Xuninstall always compare
        // and store the same address, and a second Xinstall just stores it again.
        static XDesignerDialogOpeners openers;
        return openers;
    }
}

void XDesignerDialogOpeners::Xinstall()
{
    XNewPresetDialogAccess::XsetInstance (&xopeners());
    XControlDialogAccess::XsetInstance (&xopeners());
}

void XDesignerDialogOpeners::Xuninstall()
{
    // A slot is cleared only while it still holds this instance, so an access installed by other
    // code is left in place.
    if (XNewPresetDialogAccess::XgetInstance() == &xopeners())
        XNewPresetDialogAccess::XsetInstance (nullptr);
    if (XControlDialogAccess::XgetInstance() == &xopeners())
        XControlDialogAccess::XsetInstance (nullptr);
}

void XDesignerDialogOpeners::XshowNewPresetDialog (XProjectPresetContainer& presets, int slotCount,
                                                   const juce::String& caption, const juce::String& title, int dialogID)
{
    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    // A negative slot count is clamped to 0 before the unsigned cast. For example, -3 becomes 0
    // rather than a huge uint32.
    dialog->XsetupDialog (&presets, (juce::uint32) juce::jmax (0, slotCount), caption);
    dialog->XdisplayDialog (title, true, dialogID);
}

void XDesignerDialogOpeners::XshowControlNameDialog (XControlBaseComponent* control, int dialogID)
{
    auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
    dialog->XsetupDialog (control);
    dialog->XdisplayDialog (XLabelText::get (XConsole3rdPartyControlConfigDialog::C_titleRow), true, dialogID);
}

void XDesignerDialogOpeners::XshowNativeControlStringDialog (XControlBaseComponent* control)
{
    auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
    // This dialog is set up through its static screen rather than through the dialog itself. It is
    // displayed with false where the other two pass true, under its own fixed dialog ID.
    XConsoleNativeControlStringDialog::C_nativeScreen->XshowControl (control);
    dialog->XdisplayDialog (XLabelText::get (XConsoleNativeControlStringDialog::C_titleRow), false,
                            XConsoleNativeControlStringDialog::C_dialogID);
}
