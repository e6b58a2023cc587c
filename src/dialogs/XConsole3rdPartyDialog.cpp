/*
 * Keeps a single dialog that edits a control's 3rd-party parameter through XConsole3rdPartyScreen.
 * XsetupDialog points the shared screen at the control and the parameter, loads a working copy,
 * and refreshes the widgets. XopenForControl then shows the dialog. OK copies the working copy
 * back to the parameter.
 */
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyScreen.h"
#include "controls/XControlBaseComponent.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/widgets/XWindows.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "localisation/XTextTables.h"

XConsole3rdPartyDialog* XConsole3rdPartyDialog::C_Singleton = nullptr;
XConsole3rdPartyScreen* XConsole3rdPartyDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyDialog::C_3rdPartyScroll = nullptr;

XConsole3rdPartyDialog* XConsole3rdPartyDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsole3rdPartyDialog();
    return C_Singleton;
}

void XConsole3rdPartyDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsole3rdPartyDialog::XConsole3rdPartyDialog()
    : XConsoleDesignerDialog ({ 845, 610, XConsole3rdPartyScreen::C_leastWidth, true, C_okResult, C_cancelResult })
{
    auto* content = new XConsole3rdPartyScreen();
    C_3rdPartyScreen = content;
    C_3rdPartyScroll = xattachScreen (content);
}

XConsole3rdPartyDialog::~XConsole3rdPartyDialog()
{
    xreleaseScreen();
    C_3rdPartyScreen = nullptr;
    C_3rdPartyScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

bool XConsole3rdPartyDialog::xapplyOk (int&)
{
    if (C_3rdPartyScreen != nullptr)
        C_3rdPartyScreen->XapplyToTarget();
    // OK always closes the dialog; the copy-back cannot be refused.
    return true;
}

void XConsole3rdPartyDialog::XsetupDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                                           bool readApplies, bool writeApplies)
{
    // Getting the instance first makes sure the screen exists before its pointer is used.
    auto* dialog = XgetInstance();
    dialog->control = control;
    dialog->parameter = parameter;
    auto& screen = *C_3rdPartyScreen;
    screen.XsetControl (control);
    screen.XsetTargetParameter (parameter);
    // The flags are set before xreloadValueToScreen, which reads them.
    screen.XsetApplies (readApplies, writeApplies);
    auto& working = screen.XgetWorkingCopy();
    working.XcopyFromIDObject (parameter);
    // A fresh opening always shows the connection test as not yet run.
    working.testStatus = 0;
    // The combos are refilled before the reload so that the stored positions find their items.
    screen.xreconstructComboBox();
    screen.xreloadValueToScreen();
    screen.setSize (screen.getWidth(), XConsole3rdPartyScreen::C_commandTop + 700);
}

void XConsole3rdPartyDialog::XopenForControl (XModalDialogResultListener* opener, XControlBaseComponent* control,
                                              XDSP3rdPartyParameterID* parameter, bool readApplies, bool writeApplies)
{
    XsetupDialog (control, parameter, readApplies, writeApplies);
    auto* dialog = XgetInstance();
    if (opener != nullptr)
        XModalDialog::XaddDialogResultListener (opener);
    dialog->XdisplayDialog (XLabelText::get (C_titleRow), false, C_dialogID);
}
