/*
 * Keeps one IP-mapping dialog, whose screen is made in the constructor and reached through static
 * pointers. XsetupDialog fills that screen for one device, and OK has the screen apply its edits
 * before the dialog ends with result 0.
 */
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XConsoleDeviceIPMappingScreen.h"
#include "gui/widgets/XWindows.h"

XConsoleDeviceIPMappingDialog* XConsoleDeviceIPMappingDialog::C_Singleton = nullptr;
XConsoleDeviceIPMappingScreen* XConsoleDeviceIPMappingDialog::C_genericScreen = nullptr;
XScrollWindow* XConsoleDeviceIPMappingDialog::C_genericScroll = nullptr;

XConsoleDeviceIPMappingDialog* XConsoleDeviceIPMappingDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleDeviceIPMappingDialog();
    return C_Singleton;
}

void XConsoleDeviceIPMappingDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsoleDeviceIPMappingDialog::XConsoleDeviceIPMappingDialog()
    : XConsoleDesignerDialog ({ C_width, C_plainHeight, 620, true, C_okResult, C_cancelResult })
{
    C_genericScreen = new XConsoleDeviceIPMappingScreen();
    C_genericScroll = xattachScreen (C_genericScreen);
    // The dialog takes focus so that focusGained can pass it on to the screen.
    setWantsKeyboardFocus (true);
}

XConsoleDeviceIPMappingDialog::~XConsoleDeviceIPMappingDialog()
{
    xreleaseScreen();
    C_genericScreen = nullptr;
    C_genericScroll = nullptr;
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsoleDeviceIPMappingDialog::XsetupDialog (const juce::String& address, XDeviceGenericParameterID* parameter,
                                                  const juce::Array<XGenericParameterIDDescription*>* descriptions)
{
    if (C_genericScreen != nullptr)
        C_genericScreen->XsetupScreen (address, parameter, descriptions);
}

void XConsoleDeviceIPMappingDialog::focusGained (FocusChangeType)
{
    // Forwards keyboard focus to the screen.
    if (C_genericScreen != nullptr)
        C_genericScreen->grabKeyboardFocus();
}

bool XConsoleDeviceIPMappingDialog::xapplyOk (int&)
{
    // No null check here: the screen exists from construction until the destructor.
    C_genericScreen->XapplyToCaller();
    return true;
}
