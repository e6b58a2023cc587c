/*
 * Keeps one lazily created generic-control dialog whose screen does the work. XsetupDialog
 * forwards the control and parameter to the screen, and xapplyOk asks the screen to write back.
 * The constructor sets the static screen and scroll pointers, and the destructor clears them
 * together with the singleton pointer.
 */
#include "dialogs/XConsoleGenericControlDialog.h"
#include "dialogs/XConsoleGenericControlScreen.h"
#include "gui/widgets/XWindows.h"

XConsoleGenericControlDialog* XConsoleGenericControlDialog::C_Singleton = nullptr;
XConsoleGenericControlScreen* XConsoleGenericControlDialog::C_genericScreen = nullptr;
XScrollWindow* XConsoleGenericControlDialog::C_genericScroll = nullptr;

XConsoleGenericControlDialog* XConsoleGenericControlDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleGenericControlDialog();
    return C_Singleton;
}

void XConsoleGenericControlDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsoleGenericControlDialog::XConsoleGenericControlDialog()
    : XConsoleDesignerDialog ({ 845, 610, 825, true, C_okResult, C_cancelResult })
{
    C_genericScreen = new XConsoleGenericControlScreen();
    C_genericScroll = xattachScreen (C_genericScreen);
}

XConsoleGenericControlDialog::~XConsoleGenericControlDialog()
{
    // The screen is released before the static pointers to it are cleared.
    xreleaseScreen();
    C_genericScreen = nullptr;
    C_genericScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsoleGenericControlDialog::XsetupDialog (XControlBaseComponent* newControl, XDSPGenericParameterID* newParameter)
{
    control = newControl;
    parameter = newParameter;
    C_genericScreen->XsetupScreen (newControl, newParameter);
}

bool XConsoleGenericControlDialog::xapplyOk (int&)
{
    // Writes the working copy back and fills in the control's unset range. The result code is not
    // changed, and the method always returns true.
    C_genericScreen->XapplyToTarget();
    return true;
}
