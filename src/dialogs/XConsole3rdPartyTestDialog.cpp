/*
 * Keeps one test dialog, built on first use, whose scrolled screen is reached through static
 * pointers. XopenTest records the parameter, starts the test on the screen and then shows the
 * dialog, returning without waiting for it to close.
 */
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "dialogs/XConsole3rdPartyTestScreen.h"
#include "gui/widgets/XWindows.h"
#include "localisation/XTextTables.h"

XConsole3rdPartyTestDialog* XConsole3rdPartyTestDialog::C_Singleton = nullptr;
XConsole3rdPartyTestScreen* XConsole3rdPartyTestDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyTestDialog::C_3rdPartyScroll = nullptr;

XConsole3rdPartyTestDialog* XConsole3rdPartyTestDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsole3rdPartyTestDialog();
    return C_Singleton;
}

void XConsole3rdPartyTestDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsole3rdPartyTestDialog::XConsole3rdPartyTestDialog()
    : XConsoleDesignerDialog ({ 700, 430, XConsole3rdPartyTestScreen::C_leastWidth, false, C_okResult, C_okResult })
{
    auto* content = new XConsole3rdPartyTestScreen();
    C_3rdPartyScreen = content;
    C_3rdPartyScroll = xattachScreen (content);
}

XConsole3rdPartyTestDialog::~XConsole3rdPartyTestDialog()
{
    xreleaseScreen();
    // The statics are cleared so a later XgetInstance builds a new dialog and screen rather than
    // reaching deleted ones.
    C_3rdPartyScreen = nullptr;
    C_3rdPartyScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsole3rdPartyTestDialog::XopenTest (XDSP3rdPartyParameterID* parameter, bool readTest)
{
    auto* dialog = XgetInstance();
    dialog->parameter = parameter;
    // The screen is activated before the dialog is displayed, so the first paint already sees the
    // new parameter.
    C_3rdPartyScreen->XactivateScreen (parameter, readTest);
    dialog->XdisplayDialog (XLabelText::get (readTest ? C_readTitleRow : C_writeTitleRow), false, 0);
}
